/*
 * Runs the window model's loop: it tracks loaded, modal and activated forms, plays queued keys and
 * closes windows that nobody is there to close. SendKeys fills the queue and runPendingInput gives
 * each key to the form active at that moment. DoEvents plays input, lets the desktop act, and
 * calls idle when nothing has moved since the previous call. The detail functions feed the shared
 * LoopState as forms load, activate, go modal and unload, and announce passes changes on to the
 * desktop.
 */
#include "platform/ui/event_loop.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "platform/automation/error.h"
#include "platform/system/codepage.h"
#include "platform/ui/form.h"

namespace qm::ui {

namespace {

struct LoopState {
    std::vector<std::shared_ptr<Form>> loaded;  // holds every loaded form
    std::vector<Form*> modal;                   // modal windows being shown, innermost last
    std::unordered_map<const Form*, uint64_t> activation;
    uint64_t activations = 0;
    uint64_t changes = 0;
    // Starts at a value the counter does not hold at first, so the first DoEvents never counts as
    // idle.
    uint64_t changesAtLastDoEvents = ~uint64_t{0};
    std::deque<int16_t> pendingKeys;
    bool runningKeys = false;
};

// Never destroyed: forms still loaded when the process ends are not unloaded at exit.
LoopState& loop() {
    static LoopState* s = new LoopState;
    return *s;
}

void logLine(const Form& form, const Text& what) {
    std::string line = "[" + codepage::toUtf8(form.Name()) + "] " + codepage::toUtf8(what);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// SendKeys names of keys, upper case.
int16_t namedKey(const Text& name) {
    static const std::pair<const wchar_t*, int16_t> kNames[] = {
        {L"TAB", key::Tab}, {L"ENTER", key::Return}, {L"ESC", key::Escape},     {L"ESCAPE", key::Escape},
        {L"BS", key::Back}, {L"BKSP", key::Back},    {L"BACKSPACE", key::Back},
    };
    for (const auto& [n, k] : kNames)
        if (name == n) return k;
    // A single character stands for itself, which is how characters with a special meaning in
    // SendKeys are typed.
    if (name.size() == 1) return static_cast<int16_t>(name[0]);  // {+}, {{}, {~} ...
    raise(err::InvalidCall);
}

}  // namespace

// --- The headless desktop's windows (the service's defaults) --------------------------------

void DesktopService::runModal(Form& form) {
    logLine(form, L"ventana modal sin usuario: se cierra");
    // Goes through userInput so that a failing close handler is reported instead of leaving
    // runModal as an exception.
    userInput(form, L"close", [&] { return form.userClose(true); });
}

void DesktopService::idle(Form& waitedOn) {
    logLine(waitedOn, L"espera sin usuario: se cierra");
    userInput(waitedOn, L"close", [&] { return waitedOn.userClose(true); });
}

void DesktopService::handlerFailed(Form* form, const Text& action, int32_t number, const Text& description) {
    std::string line = "[" + (form ? codepage::toUtf8(form->Name()) : std::string()) + "] " + codepage::toUtf8(action) +
        ": " + std::to_string(number) + " " + codepage::toUtf8(description);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// --- The loop -----------------------------------------------------------------------------

void DoEvents() {
    LoopState& s = loop();
    runPendingInput();
    bool acted = desktop().doEvents();
    runPendingInput();
    // Idle needs two things: the desktop did nothing, and no change was announced since the last
    // DoEvents ended. A loop that keeps changing a form between calls is therefore not cut short.
    if (!acted && s.changes == s.changesAtLastDoEvents) {
        if (Form* waited = waitedForm()) {
            // Closing the form may drop the loop's reference to it; this one keeps it alive until
            // idle and the keys after it are done.
            ObjectRef keep = waited->shared_from_this();
            desktop().idle(*waited);
            runPendingInput();
        }
    }
    // Read after idle, so changes made by the closing itself do not make the next call look busy.
    s.changesAtLastDoEvents = s.changes;
}

void SendKeys(const Text& keys, bool wait) {
    // Keys are collected here first, so a malformed string raises without queueing part of it.
    std::vector<int16_t> parsed;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        wchar_t c = keys[i];
        if (c == L'+' || c == L'^' || c == L'%' || c == L'(' || c == L')' || c == L'[' || c == L']' || c == L'}')
            raise(err::InvalidCall);
        if (c == L'~') {
            parsed.push_back(key::Return);
            continue;
        }
        if (c != L'{') {
            parsed.push_back(static_cast<int16_t>(c));
            continue;
        }
        // {NAME} or {NAME n}; the name may itself be "}" ("{}}").
        std::size_t close = keys.find(L'}', i + 2);
        // The search starts two places on, so "{}}" yields the name "}", while "{}" finds no
        // closing brace and raises.
        if (close == Text::npos) raise(err::InvalidCall);
        Text inside = keys.substr(i + 1, close - i - 1);
        int repeat = 1;
        std::size_t blank = inside.find(L' ');
        // For "{TAB 3}" inside is "TAB 3" and blank is 3, which gives three Tabs. A blank at
        // position 0 is the key itself, as in "{ }".
        if (blank != Text::npos && blank > 0) {
            Text count = inside.substr(blank + 1);
            // Digits only and at most four of them, so stoi cannot fail or overflow; a count of 0
            // queues nothing.
            if (count.empty() || count.size() > 4 ||
                !std::all_of(count.begin(), count.end(), [](wchar_t d) { return d >= L'0' && d <= L'9'; }))
                raise(err::InvalidCall);
            repeat = std::stoi(count);
            inside = inside.substr(0, blank);
        }
        int16_t k = namedKey(toUpper(inside));
        parsed.insert(parsed.end(), static_cast<std::size_t>(repeat), k);
        i = close;
    }
    LoopState& s = loop();
    s.pendingKeys.insert(s.pendingKeys.end(), parsed.begin(), parsed.end());
    if (wait) runPendingInput();
}

void runPendingInput() {
    LoopState& s = loop();
    // A handler run by a key may call DoEvents or SendKeys. The nested call returns here, and the
    // outer loop plays the remaining keys in order.
    if (s.runningKeys) return;
    s.runningKeys = true;
    // Clears the flag on every way out, including an exception from handlerFailed; left set, it
    // would stop all later keys.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{s.runningKeys};
    while (!s.pendingKeys.empty()) {
        int16_t k = s.pendingKeys.front();
        s.pendingKeys.pop_front();
        // Looked up anew for each key, since the previous one may have closed or activated a
        // window. With no active form the key is dropped.
        Form* f = activeForm();
        if (!f) continue;
        ObjectRef keep = f->shared_from_this();
        try {
            f->userKey(k);
        } catch (...) {
            FailureInfo fi = describeCurrentException();
            desktop().handlerFailed(f, L"SendKeys", fi.number, fi.description);
        }
    }
}

bool userInput(Form& form, const Text& action, const std::function<bool()>& input) {
    // lock() gives null instead of throwing when no shared_ptr owns the form.
    ObjectRef keep = form.weak_from_this().lock();
    bool result = false;
    try {
        result = input();
    } catch (...) {
        FailureInfo f = describeCurrentException();
        desktop().handlerFailed(&form, action, f.number, f.description);
    }
    // Plays keys the handler queued, even after a failure, in which case the result stays false.
    runPendingInput();
    return result;
}

int32_t screenWidth() { return desktop().screenWidth(); }
int32_t screenHeight() { return desktop().screenHeight(); }

std::vector<std::shared_ptr<Form>> loadedForms() { return loop().loaded; }

Form* activeForm() {
    LoopState& s = loop();
    // The innermost modal window takes the input whatever the activation stamps say.
    if (!s.modal.empty()) return s.modal.back();
    Form* best = nullptr;
    uint64_t bestAt = 0;
    for (const auto& f : s.loaded) {
        uint64_t at = detail::activationOf(f.get());
        // Testing best first lets a shown form that was never activated, with stamp 0, still be
        // chosen.
        if (f->isShown() && (!best || at > bestAt)) best = f.get(), bestAt = at;
    }
    return best;
}

Form* modalForm() {
    LoopState& s = loop();
    return s.modal.empty() ? nullptr : s.modal.back();
}

int modalDepth() { return static_cast<int>(loop().modal.size()); }

Form* waitedForm() {
    LoopState& s = loop();
    int depth = modalDepth();
    Form* best = nullptr;
    uint64_t bestAt = 0;
    for (const auto& f : s.loaded) {
        // Only modeless windows whose level equals the current modal depth qualify, so one opened
        // beneath a modal window is not closed while that window is up.
        if (!f->isShown() || f->isModal() || f->modalLevel() != depth) continue;
        uint64_t at = detail::activationOf(f.get());
        if (!best || at > bestAt) best = f.get(), bestAt = at;
    }
    return best;
}

void unloadAllForms() {
    // Unloading runs handlers that may load or unload other forms: take one at a time.
    for (int guard = 0; guard < 1000 && !loop().loaded.empty(); ++guard) {
        std::shared_ptr<Form> f = loop().loaded.back();
        // The local shared_ptr keeps the form valid while its handlers change the list.
        f->Unload();
        if (f->isLoaded()) detail::formUnloaded(f.get());  // its Unload refused: let go of it anyway
    }
    loop().pendingKeys.clear();
}

uint64_t modelChanges() { return loop().changes; }

namespace detail {

void announce(const ModelChange& change) {
    ++loop().changes;
    // The window list is updated first, so a service handling Shown can already ask for the form's
    // handle.
    desktop().followWindows(change);
    desktop().modelChanged(change);
}

void formLoaded(const std::shared_ptr<Form>& form) {
    auto& v = loop().loaded;
    if (std::find(v.begin(), v.end(), form) == v.end()) v.push_back(form);
}

void formUnloaded(Form* form) {
    LoopState& s = loop();
    // Stamps are keyed by address; a leftover one would pass to a later form created at the same
    // place.
    s.activation.erase(form);
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& f) { return f.get() == form; });
    if (it == s.loaded.end()) return;
    std::shared_ptr<Form> last = std::move(*it);  // released after the list is consistent
    s.loaded.erase(it);
}

// The counter is raised before use, so stamps start at 1 and 0 is left to mean never activated.
void activated(Form* form) { loop().activation[form] = ++loop().activations; }

uint64_t activationOf(const Form* form) {
    auto& a = loop().activation;
    auto it = a.find(form);
    return it == a.end() ? 0 : it->second;
}

void enterModal(Form* form) { loop().modal.push_back(form); }

void leaveModal(Form* form) {
    auto& m = loop().modal;
    auto it = std::find(m.rbegin(), m.rend(), form);
    // Removes the innermost entry for the form. base() points one past the element a reverse
    // iterator names, hence the next(): for {A, B} and B it yields B's own position.
    if (it != m.rend()) m.erase(std::next(it).base());
}

}  // namespace detail

}  // namespace qm::ui
