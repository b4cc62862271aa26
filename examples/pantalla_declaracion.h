#pragma once
// The sample host's declaration screen: its own form F_DECLARACION (text boxes, a control array
// of amounts, combo boxes of codes, a check box, option buttons in a frame, labels, a menu and
// the host's own controls), the edits its user makes, and the road through the screen library:
// the form set up from its screen interface and captions, an instance shown, edited by the user,
// read back.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/collection.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_user.h"

namespace qm::muestra {

class F_DECLARACION : public Dispatchable<F_DECLARACION, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_DECLARACION";
    static void describe(Members<F_DECLARACION>& m);
    static ui::FormDecl diseno();

    F_DECLARACION();

    // Set when the user leaves with Aceptar.
    bool booAceptado = false;
};

// The user's edits: amounts typed with "." grouping and "," decimals, a date typed as DDMMYY,
// a municipality chosen from the combo (its code is above 32767), the joint-taxation check box,
// direct debit among the payment options, then Aceptar.
void guionDeclaracion(ui::WindowScript& guion);

// What those edits leave in the declaration, by property.
std::vector<std::pair<Text, Variant>> valoresEditados();

struct Edicion {
    bool inicializada = false;  // the captions written (booInicializarPantalla)
    bool mostrada = false;      // the values shown (booMEM_PAN)
    bool aceptada = false;      // the user left with Aceptar
    bool leida = false;         // the controls read back (booPAN_MEM)
};

// Sets the form up (InicializarInterfaz, centred captions in the language), shows the values of
// `valores` (a colObjetos holding a DECLARACION), shows the form modal for the user's edits and,
// once accepted, reads the controls back into the instance; then unloads the form. `mostrado`
// is called with the form as it is shown, before the user edits it.
Edicion editarDeclaracion(const ObjectRef& pantallas, const ObjectRef& gestor, const CollectionRef& valores,
                          const Text& idioma, const std::shared_ptr<F_DECLARACION>& form,
                          const std::function<void(F_DECLARACION&)>& mostrado = nullptr);

}  // namespace qm::muestra
