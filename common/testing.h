#pragma once
// Test support: a scripted desktop installed for the life of a scope, and scratch folders.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/system/text.h"
#include "platform/ui/desktop.h"

namespace qm::testing {

// Installs a ScriptedDesktop while alive; the previous service comes back afterwards.
class ScopedDesktop {
public:
    ScopedDesktop();
    ~ScopedDesktop();
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

    ui::ScriptedDesktop& operator*() { return *scripted_; }
    ui::ScriptedDesktop* operator->() { return scripted_.get(); }

private:
    std::shared_ptr<ui::ScriptedDesktop> scripted_;
    std::shared_ptr<ui::DesktopService> previous_;
};

// The error number a call raises, or 0 when it raises none.
int32_t errorOf(const std::function<void()>& f);

// A fresh empty folder under the temporary folder, removed with its contents on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const Text& path() const { return path_; }
    Text file(const Text& name) const { return path_ + L"/" + name; }

private:
    Text path_;
};

}  // namespace qm::testing
