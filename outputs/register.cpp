// Registration entry point of QM47_Outputs: makes its public classes creatable by name.
#include "platform/automation/registry.h"

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {}
