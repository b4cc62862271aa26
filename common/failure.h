#pragma once
// Reporting failures as the system's operations do: a message box with the failure's
// description under the operation's caption, then the next step or the operation's empty result.
//
// Every public operation of a deliverable runs its body through `guard` (an operation with a
// result) or `step` (one step of several), or their quiet forms for operations that pass failures
// over without a word, so that no exception leaves it.
//
// Allocation failure (std::bad_alloc) is decided once for the whole system: inside an operation it
// is a failure like any other, shown as error 7 "Memoria insuficiente" under the caption of the
// step that met it, which then gives its empty result. Constructors do not catch it: an object
// that cannot make its parts is not created (the exception reaches whoever creates it, and
// CreateObject passes it on), so no member ever meets a part that is missing.
//
// A box whose title is left out shows the name of the library that shows it, so these helpers
// are compiled into each deliverable with QM47_LIBRARY set to its name.

#include <optional>
#include <utility>

#include "platform/automation/error.h"
#include "platform/ui/desktop.h"

#ifndef QM47_LIBRARY
#define QM47_LIBRARY L"QM47"
#endif

namespace qm {

namespace {
// Shows a message box from this library (title left out: the library's name).
[[maybe_unused]] int box(const Text& prompt, int style = 0) {
    return ui::MsgBox(prompt, style, std::nullopt, QM47_LIBRARY);
}
// Shows a message box with the title given (possibly "").
[[maybe_unused]] int box(const Text& prompt, int style, TextView title) {
    return ui::MsgBox(prompt, style, Text(title), QM47_LIBRARY);
}

// Shows the current exception's description under `caption` with the information icon.
// Call only inside a catch block.
[[maybe_unused]] void reportCurrentFailure(TextView caption) {
    FailureInfo f = describeCurrentException();
    box(f.description, ui::mb::Information, caption);
}
[[maybe_unused]] void reportCurrentFailure(TextView caption, int style) {
    FailureInfo f = describeCurrentException();
    box(f.description, style, caption);
}
// The same with the title left out (the box shows the library's name).
[[maybe_unused]] void reportCurrentFailureUntitled(int style = ui::mb::Information) {
    FailureInfo f = describeCurrentException();
    box(f.description, style);
}

// Runs an operation's body and returns what it returns; on failure shows the failure's
// description under `caption` (information icon) and returns `fallback`, the operation's empty
// result (False, "", 0 ...). The caption (a literal, a pointer or a text) is only read when a
// box is shown, so a guarded call that succeeds costs no more than its body.
template <class Caption, class R, class F>
R guard(const Caption& caption, R fallback, F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        reportCurrentFailure(TextView(caption));
        return fallback;
    }
}

// The same for an operation that also tells its caller whether it succeeded: on failure `*ok`
// (when given) becomes false, then the box is shown.
template <class Caption, class R, class F>
R guard(const Caption& caption, R fallback, bool* ok, F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        if (ok) *ok = false;
        reportCurrentFailure(TextView(caption));
        return fallback;
    }
}

// The same for operations that pass their failures over: returns `fallback` without a word.
template <class R, class F>
R quietGuard(R fallback, F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (...) { return fallback; }
}

// Runs one step; on failure shows its description under `caption` (information icon) and
// returns false so the operation goes on with its next step.
template <class Caption, class F>
bool step(const Caption& caption, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportCurrentFailure(TextView(caption));
        return false;
    }
}

// Runs one step; on failure returns false without a word (steps whose failures are passed over).
template <class F>
bool quietStep(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) { return false; }
}
}  // namespace

}  // namespace qm
