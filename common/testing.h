#pragma once
// Test support: a platform of the test's own for the life of a scope, and scratch folders.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "platform/system/text.h"
#include "platform/ui/desktop.h"

namespace qm::testing {

// Installs a ForwardingPlatform over the platform in effect while alive, with a ScriptedDesktop
// that records every box; the previous platform comes back afterwards. Everything else forwards
// until the test replaces it or makes a call fail through platform():
//     ScopedPlatform p;
//     p->setClock(Date{...});
//     p->failCalls(FileOp::Rename, EACCES);
//     ... code under test ...
//     EXPECT_EQ(p.desktop().boxes().size(), 1u);
// Scopes nest; end them in reverse order.
class ScopedPlatform {
public:
    ScopedPlatform();
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

    ForwardingPlatform& platform() { return platform_; }
    ForwardingPlatform* operator->() { return &platform_; }
    ui::ScriptedDesktop& desktop() { return *scripted_; }

private:
    std::shared_ptr<ui::ScriptedDesktop> scripted_;
    ForwardingPlatform platform_;
    PlatformInstallation installed_{platform_};
};

// A ScopedPlatform seen through its scripted desktop, for tests that only read the boxes.
class ScopedDesktop {
public:
    ui::ScriptedDesktop& operator*() { return scope_.desktop(); }
    ui::ScriptedDesktop* operator->() { return &scope_.desktop(); }
    ForwardingPlatform& platform() { return scope_.platform(); }

private:
    ScopedPlatform scope_;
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
