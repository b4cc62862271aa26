#pragma once
// clsGesMSG: the caption table. Holds the interface texts of the presentation windows in Spanish
// and Basque, keyed by text code exactly as read, hands out the text of one code in its current
// language, and captions a whole window at once (its title from a code, each control's caption
// from the code in its Tag).

#include "common/collection.h"
#include "platform/dao/dao.h"

namespace qm::outputs {

class clsGesMSG : public Dispatchable<clsGesMSG> {
public:
    static constexpr const wchar_t* kClassName = L"clsGesMSG";
    static void describe(Members<clsGesMSG>& m);

    clsGesMSG();

    Text strIdioma = L"C";  // "C" Spanish, "E" Basque; any other finds no text
    // One entry per code: a collection of the Spanish text under "C" and the Basque under "E".
    CollectionRef colMensajes;
    Text strCampoCodigo = L"CODIGO";
    Text strCampoCas = L"DES_CAS";
    Text strCampoEus = L"DES_EUS";
    Text strTabla = L"MENSAJES";

    // Empties colMensajes and loads one entry per row of strTabla. False when a step failed
    // (what loaded before the failure stays); the database is not kept.
    bool booCargar(dao::DatabaseRef& p_Dtb);
    // The text of the code (case ignored, blanks significant) in strIdioma; "" and a box when
    // there is none.
    Text strMensaje(const Text& p_strCodigo);
    // The window's Caption from p_strCodigoCaption (unless ""), then each control's Caption from
    // its Tag (unless ""). Windows and controls are reached by member name; one that lacks a
    // member is passed over.
    void CargarMensajes(ObjectRef& p_Form, const Text& p_strCodigoCaption);
};

}  // namespace qm::outputs
