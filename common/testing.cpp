#include "common/testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace qm::testing {

ScopedDesktop::ScopedDesktop() : scripted_(std::make_shared<ui::ScriptedDesktop>()) {
    previous_ = ui::setDesktop(scripted_);
}

ScopedDesktop::~ScopedDesktop() { ui::setDesktop(previous_); }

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
