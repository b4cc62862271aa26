// Registration entry point of QM47_Layouts: makes its public classes creatable by name.
#include "layouts/procesador_ficheros.h"
#include "platform/automation/registry.h"

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    qm::RegisterClass(L"QM47_Layouts", L"clsProcesadorFicheros",
                      [] { return std::make_shared<qm::layouts::clsProcesadorFicheros>(); });
}
