// Registration entry point of QM47_Screens: makes its public classes creatable by name.
#include "platform/automation/registry.h"
#include "screens/controlador_grid.h"
#include "screens/formato.h"
#include "screens/gestor_pantallas.h"

// C linkage and default visibility keep the function exported under its plain name, so a loader
// can look it up by that name. The factories build a new object on every call, so callers share no
// state.
extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    qm::RegisterClass(L"QM47_Screens", L"clsGestorPantallas",
                      [] { return std::make_shared<qm::screens::clsGestorPantallas>(); });
    qm::RegisterClass(L"QM47_Screens", L"clsControladorGrid",
                      [] { return std::make_shared<qm::screens::clsControladorGrid>(); });
    qm::RegisterClass(L"QM47_Screens", L"clsFormato", [] { return std::make_shared<qm::screens::clsFormato>(); });
}
