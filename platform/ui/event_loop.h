#pragma once
// The event loop: pending window messages (DoEvents), keystrokes sent to the active window
// (SendKeys), the forms loaded in the process, the active and the modal windows, and the one
// door through which user input reaches the model. All windows run on the caller's thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/system/text.h"
#include "platform/ui/desktop.h"

namespace qm::ui {

class Form;

// Processes the pending window messages: the keystrokes sent with SendKeys, then the user's
// pending input to the modeless windows (the desktop service plays it). When neither happened
// and nothing in the model changed since the previous DoEvents, the program is only waiting:
// the desktop service is told (idle) about the modeless window it waits on.
void DoEvents();

// Keystrokes to the active window: plain characters, "~" or "{ENTER}", "{TAB}", "{ESC}",
// "{BS}", "{{}" for a brace and the like, "{TAB 3}" for a repeat. They run with the next pending
// messages, or at once with `wait`. An unknown key name or a modifier ("+", "^", "%") raises 5.
void SendKeys(const Text& keys, bool wait = false);

// The screen, in twips.
int32_t screenWidth();
int32_t screenHeight();
inline constexpr int32_t kTwipsPerPixel = 15;

// The forms loaded in the process, in the order they were loaded.
std::vector<std::shared_ptr<Form>> loadedForms();
// The window the user works in: the innermost modal window, else the shown form activated last.
Form* activeForm();
// The innermost modal window being shown, and how many are.
Form* modalForm();
int modalDepth();
// The modeless window the program's DoEvents serves: the last activated of those shown at the
// innermost modal level (a modal window blocks the modeless ones beneath it).
Form* waitedForm();
// Unloads every loaded form (test teardown).
void unloadAllForms();

// Runs one piece of user input for `form`, named `action` in reports. A failure that no
// handler caught goes to the desktop service's handlerFailed; keystrokes sent meanwhile run
// afterwards. Returns what the input returned (false: refused).
bool userInput(Form& form, const Text& action, const std::function<bool()>& input);
// Runs the keystrokes sent and not yet run.
void runPendingInput();
// How many changes the model has announced.
uint64_t modelChanges();

namespace detail {
void announce(const ModelChange& change);
void formLoaded(const std::shared_ptr<Form>& form);
void formUnloaded(Form* form);
void activated(Form* form);
uint64_t activationOf(const Form* form);
void enterModal(Form* form);
void leaveModal(Form* form);
}  // namespace detail

}  // namespace qm::ui
