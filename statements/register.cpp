// Registration entry point of QM47_Statements: makes its public classes creatable by name.
#include "platform/automation/registry.h"
#include "statements/gestor_conex_sql.h"

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    qm::RegisterClass(L"QM47_Statements", L"clsGestorConexSQL",
                      [] { return std::make_shared<qm::statements::clsGestorConexSQL>(); });
}
