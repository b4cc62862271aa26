#pragma once
// The sample host's presentation of declarations: the presentation IRPF of the bundled sample
// data run through the presentation manager, in Basque. The host's callback object prints the
// declarations the user selects (the print-options window, then the outside print program),
// files one through the internet (the file name from the manager, the file written by the host)
// and changes a declaration's form of payment; a scripted user filters, orders, selects, prints,
// files and prints the list in the selection window.

#include <string>
#include <vector>

#include "common/collection.h"
#include "platform/ui/scripted_user.h"

namespace qm::muestra {

// The host's callback object (iPresentacion), called by the selection window by member name.
class clsPresentacionIRPF : public Dispatchable<clsPresentacionIRPF> {
public:
    static constexpr const wchar_t* kClassName = L"clsPresentacionIRPF";
    static void describe(Members<clsPresentacionIRPF>& m);

    // A declaration goes through the internet only while it is pending, and one file holds the
    // declarations of one year.
    bool booValidarSeleccion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_colErrores);
    bool booRealizarPresentacion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_objGesPresentacion);
    bool booModificarFormaPago(Variant& p_colDeclaracion);

    // The manager (a back reference: the manager holds this object) and the internet folder.
    std::weak_ptr<Object> gestor;
    Text carpetaInternet;
    std::vector<Text> hechos;  // what the host did, for the transcript
};

// The user's work: the scripts of the selection window and of the windows it opens.
void guionPresentacion(ui::ScriptedUser& usuario);

// Builds the presentation's two databases in `carpeta`, creates the manager by name, loads it,
// shows the selection window until the user closes it and closes the manager, printing each
// step; raises host::StepFailed when a step does not give what it should.
void presentarDeclaraciones(const Text& datosMuestra, const Text& carpeta, ui::ScriptedUser& usuario);

}  // namespace qm::muestra
