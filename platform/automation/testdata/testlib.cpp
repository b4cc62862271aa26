// A small deliverable-shaped library for the registry tests: libQM47_TestLib.so.
#include "platform/automation/registry.h"

namespace {

class clsEco : public qm::Dispatchable<clsEco> {
public:
    static constexpr const wchar_t* kClassName = L"clsEco";
    static void describe(qm::Members<clsEco>& m) { m.method(L"strEco", &clsEco::strEco); }
    qm::Text strEco(const qm::Text& s) { return L"eco:" + s; }
};

}  // namespace

// C linkage keeps the symbol name unmangled and default visibility keeps it exported even when the
// build hides symbols, so the loader can find the function by name.
extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    qm::RegisterClass(L"QM47_TestLib", L"clsEco", [] { return std::make_shared<clsEco>(); });
}
