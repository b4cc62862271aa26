/*
 * Shows message boxes through the platform's desktop service and keeps that service's list of
 * shown windows. MsgBox builds a box and the service in effect answers it, from a script or with
 * the default button. followWindows maintains the list from model changes, and topLevelWindows and
 * windowHandle read it. The screen's mouse pointer is shared by the process behind a mutex.
 */
#include "platform/ui/desktop.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::ui {

int MessageBox::defaultResult() const {
    int which = (style >> 8) & 3;  // 0 first, 1 second, 2 third button
    // Rows are button sets 0 to 6, columns the default button; sets with fewer than three buttons
    // repeat the first one. YesNo with DefaultButton2 is 4 + 256 = 260, so which is 1, the row is
    // 4 and the result is No.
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
    // Two bits can also give 3, which has no column and falls back to the first button.
    if (which > 2) which = 0;
    return kButtons[b][which];
}

std::vector<TopLevelWindow> DesktopService::topLevelWindows() const {
    // Window order is the order of activation: the window activated last is in front.
    std::vector<Shown> order = shown_;
    // Sorts the copy, latest activation first; forms with equal stamps, such as 0 for never
    // activated, keep the order they were first shown in.
    std::stable_sort(order.begin(), order.end(), [](const Shown& a, const Shown& b) {
        return detail::activationOf(a.form) > detail::activationOf(b.form);
    });
    std::vector<TopLevelWindow> v;
    v.reserve(order.size());
    for (const Shown& s : order) v.push_back(s.window);
    return v;
}

void DesktopService::followWindows(const ModelChange& change) {
    if (!change.form) return;
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.form == change.form; });
    // Only an unload drops the entry. Hiding keeps it, so a form shown again has the same handle.
    if (change.kind == ModelChange::Kind::Unloaded) {
        if (it != shown_.end()) shown_.erase(it);
        return;
    }
    if (change.kind != ModelChange::Kind::Shown) return;
    if (it == shown_.end()) {
        // Handles are unique in the process, whichever service shows the window.
        static std::atomic<int32_t> last{0x10000};
        // fetch_add returns the value before the addition, so the first handle is 0x10002 and the
        // next 0x10004.
        TopLevelWindow w{last.fetch_add(2) + 2, 0, static_cast<int32_t>(::getpid())};
        it = shown_.insert(shown_.end(), Shown{change.form, w});
    }
    // Read again at each showing, since the owner may differ; it is 0 when this service has not
    // shown the owner.
    it->window.parent = windowHandle(change.form->owner());
}

int32_t DesktopService::windowHandle(const Form* form) const {
    if (!form) return 0;
    for (const Shown& s : shown_)
        if (s.form == form) return s.window.handle;
    return 0;
}

int HeadlessDesktop::messageBox(const MessageBox& box) {
    std::string line = "[" + codepage::toUtf8(box.shownTitle) + "] " + codepage::toUtf8(box.prompt);
    std::fprintf(stderr, "%s\n", line.c_str());
    return box.defaultResult();
}

int ScriptedDesktop::messageBox(const MessageBox& box) {
    boxes_.push_back(box);
    // Answers are used in order and are not matched against the box's buttons.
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
        // The lock ends with this block: a service that reads screenMousePointer() from
        // modelChanged would otherwise lock the same mutex twice.
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().mousePointer == pointer) return;
        state().mousePointer = pointer;
    }
    platform().desktop().modelChanged(ModelChange{ModelChange::Kind::MousePointer});
}

}  // namespace qm::ui
