// Registration entry point of QM47_Outputs: makes its public classes creatable by name.
#include <memory>

#include "outputs/arbol_errores.h"
#include "outputs/ges_msg.h"
#include "outputs/ges_presentacion.h"
#include "outputs/grupo_errores.h"
#include "platform/automation/registry.h"
#include "toolkit/val_fecha.h"

namespace {
// T must have a kClassName and a default constructor; the factory makes a new object at each
// creation.
template <class T>
void registrar() {
    qm::RegisterClass(L"QM47_Outputs", T::kClassName, [] { return std::make_shared<T>(); });
}
}  // namespace

// C linkage and default visibility keep the symbol findable by its plain name. A class must be
// listed here to be creatable by name.
extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    registrar<qm::outputs::clsGesPresentacion>();
    registrar<qm::outputs::clsGrupoErrores>();
    registrar<qm::outputs::clsGesMSG>();
    registrar<qm::outputs::clsArbolErrores>();
    registrar<qm::toolkit::clsValFecha>();
}
