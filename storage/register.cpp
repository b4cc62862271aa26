// Registration entry point of QM47_Storage: makes its public classes creatable by name.
#include "platform/automation/registry.h"
#include "storage/interfaz_almac_dao36.h"

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    qm::RegisterClass(L"QM47_Storage", L"clsInterfazAlmacDAO36",
                      [] { return std::make_shared<qm::storage::clsInterfazAlmacDAO36>(); });
}
