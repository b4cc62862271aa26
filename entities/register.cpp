// Registration entry point of QM47_Entities: makes its public classes creatable by name.
#include "entities/gestor_objetos.h"
#include "platform/automation/registry.h"

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    qm::RegisterClass(L"QM47_Entities", L"clsgestorObjetos",
                      [] { return std::make_shared<qm::entities::clsgestorObjetos>(); });
}
