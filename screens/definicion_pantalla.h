#pragma once
// clsDefinicionPantalla: one screen definition, the captions of a form's controls in Spanish and
// Basque (rows of DEFINICIONES_PAN), written in the user's language; it can centre the form.

#include "common/collection.h"

namespace qm::screens {

class clsDefinicionPantalla : public Dispatchable<clsDefinicionPantalla> {
public:
    static constexpr const wchar_t* kClassName = L"clsDefinicionPantalla";
    static void describe(Members<clsDefinicionPantalla>& m);

    // The screen name as read (case kept).
    Text strPantalla;
    // The screen's rows of DEFINICIONES_PAN as FilaDatos, in read order, without keys: 2 CONTROL,
    // 3 INDICE, 4 DES_CAS, 5 DES_EUS, 6 TIPOCONTROL.
    CollectionRef Controles = Collection::create();

    const Text& strKey() const { return strPantalla; }
    // Centres the form on the screen when asked, then writes each row's caption: Basque when the
    // language is exactly "E", Spanish otherwise. True when no step failed.
    bool booInicializarPantalla(const Variant& p_Form, const Text& p_strIdioma, bool p_booCentrar);
};

}  // namespace qm::screens
