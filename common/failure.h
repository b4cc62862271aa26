#pragma once
// Reporting failures as the system's operations do: a message box with the failure's
// description under the operation's caption, then the next step.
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
[[maybe_unused]] int box(const Text& prompt, int style, const Text& title) {
    return ui::MsgBox(prompt, style, title, QM47_LIBRARY);
}

// Shows the current exception's description under `caption` with the information icon.
// Call only inside a catch block.
[[maybe_unused]] void reportCurrentFailure(const Text& caption) {
    FailureInfo f = describeCurrentException();
    box(f.description, ui::mb::Information, caption);
}
[[maybe_unused]] void reportCurrentFailure(const Text& caption, int style) {
    FailureInfo f = describeCurrentException();
    box(f.description, style, caption);
}
// The same with the title left out (the box shows the library's name).
[[maybe_unused]] void reportCurrentFailureUntitled(int style = ui::mb::Information) {
    FailureInfo f = describeCurrentException();
    box(f.description, style);
}

// Runs one step; on failure shows its description under `caption` (information icon) and
// returns false so the operation goes on with its next step.
template <class F>
bool step(const Text& caption, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportCurrentFailure(caption);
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
