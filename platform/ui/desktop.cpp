#include "platform/ui/desktop.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/platform.h"
#include "platform/system/codepage.h"

namespace qm::ui {

int MessageBox::defaultResult() const {
    int which = (style >> 8) & 3;  // 0 first, 1 second, 2 third button
    static constexpr int kButtons[7][3] = {
        {mb::OK, mb::OK, mb::OK},
        {mb::OK, mb::Cancel, mb::OK},
        {mb::Abort, mb::Retry, mb::Ignore},
        {mb::Yes, mb::No, mb::Cancel},
        {mb::Yes, mb::No, mb::Yes},
        {mb::Retry, mb::Cancel, mb::Retry},
        {mb::Cancel, mb::TryAgain, mb::Continue},
    };
    int b = buttons();
    if (which > 2) which = 0;
    return kButtons[b][which];
}

int32_t DesktopService::addTopLevelWindow(int32_t parent) {
    // Handles are unique in the process, whichever service shows the window.
    static std::atomic<int32_t> last{0x10000};
    const int32_t handle = last.fetch_add(2) + 2;
    shown_.insert(shown_.begin(), TopLevelWindow{handle, parent, static_cast<int32_t>(::getpid())});
    return handle;
}

void DesktopService::removeTopLevelWindow(int32_t handle) {
    std::erase_if(shown_, [handle](const TopLevelWindow& w) { return w.handle == handle; });
}

int HeadlessDesktop::messageBox(const MessageBox& box) {
    std::string line = "[" + codepage::toUtf8(box.shownTitle) + "] " + codepage::toUtf8(box.prompt);
    std::fprintf(stderr, "%s\n", line.c_str());
    return box.defaultResult();
}

int ScriptedDesktop::messageBox(const MessageBox& box) {
    boxes_.push_back(box);
    if (!answers_.empty()) {
        int r = answers_.front();
        answers_.pop_front();
        return r;
    }
    return box.defaultResult();
}

namespace {
struct State {
    std::mutex mutex;
    int mousePointer = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

DesktopService& desktop() { return platform().desktop(); }

int MsgBox(const Text& prompt, int style, const std::optional<Text>& title, const Text& libraryTitle) {
    MessageBox box;
    box.prompt = prompt;
    box.style = style;
    box.title = title;
    box.shownTitle = title ? *title : libraryTitle;
    return platform().desktop().messageBox(box);
}

int screenMousePointer() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().mousePointer;
}

void setScreenMousePointer(int pointer) {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().mousePointer == pointer) return;
        state().mousePointer = pointer;
    }
    platform().desktop().modelChanged(ModelChange{ModelChange::Kind::MousePointer});
}

}  // namespace qm::ui
