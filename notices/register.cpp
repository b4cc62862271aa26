// Registration entry point of QM47_Notices: makes its public classes creatable by name.
#include <memory>

#include "notices/gestor_mensajes.h"
#include "notices/tabla_mensajes.h"
#include "platform/automation/registry.h"

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    using namespace qm::notices;
    qm::RegisterClass(L"QM47_Notices", L"clsGestorMensajes", [] { return std::make_shared<clsGestorMensajes>(); });
    qm::RegisterClass(L"QM47_Notices", L"clsTablaMensajes", [] { return std::make_shared<clsTablaMensajes>(); });
}
