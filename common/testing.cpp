#include "common/testing.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/automation/error.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace qm::testing {

int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) { return e.number(); }
    return 0;
}

ScopedPlatform::ScopedPlatform() : scripted_(std::make_shared<ui::ScriptedDesktop>()), platform_(qm::platform()) {
    platform_.setDesktop(scripted_);
}

ScopedPlatform::~ScopedPlatform() = default;

ScratchDir::ScratchDir() {
    std::string tmpl = sys::nativePath(sys::tempDirectory()) + "/qm47-test-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    path_ = codepage::fromUtf8(tmpl);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(sys::nativePath(path_), ec);
}

}  // namespace qm::testing

namespace {
// Every test process gets folders of its own (CTest runs the cases of one executable in parallel
// processes): the temporary, print, Windows and system folders point below a per-process folder,
// removed when the process ends.
struct ProcessFolders {
    std::string root;
    ProcessFolders() {
        std::string base = std::filesystem::current_path().string();
        root = base + "/run-" + std::to_string(::getpid());
        std::filesystem::create_directories(root);
        const std::pair<const char*, const char*> vars[] = {{"TMPDIR", "tmp"},
                                                            {"QM47_PRINT_DIR", "print"},
                                                            {"QM47_WINDOWS_DIR", "windows"},
                                                            {"QM47_SYSTEM_DIR", "system"}};
        for (const auto& [var, sub] : vars) {
            std::string dir = root + "/" + sub;
            std::filesystem::create_directories(dir);
            ::setenv(var, dir.c_str(), 1);
        }
    }
    ~ProcessFolders() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};
const ProcessFolders gProcessFolders;
}  // namespace
