#pragma once
// F_ORDEN, the ordering window: the fields by which a presentation's list of declarations is
// sorted. The left list holds the orderable fields not used yet, the right one the fields of the
// current ordering in sequence; four arrow buttons move fields between them, changing the
// presentation manager's colOrden at once.
//
// The selection window creates it, sets objGesPresentacion, shows it modally and, once it has
// closed, reloads its list when booDatosModificados is True. The manager is reached by member
// name: colCampos, colOrden and objGestorMensajes, and of each field strNombre, booOrdenable and
// strDescripcion.

#include <vector>

#include "platform/ui/form.h"

namespace qm::outputs {

class F_ORDEN : public Dispatchable<F_ORDEN, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_ORDEN";
    static void describe(Members<F_ORDEN>& m);
    static ui::FormDecl diseno();

    F_ORDEN();

    bool booDatosModificados = false;  // a field was moved since the window loaded
    // The presentation manager; a back reference, so releasing the manager still ends it.
    WeakRef<Object> objGesPresentacion;

private:
    ObjectRef gestor() const;
    void CargarCamposDisponibles();
    void CargarCamposOrden();
    bool booCampoEnOrden(const ObjectRef& p_Campo);
    void mover(int16_t boton);
};

}  // namespace qm::outputs
