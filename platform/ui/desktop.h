#pragma once
// The one desktop service every user interaction goes through, and message boxes.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/system/text.h"

namespace qm::ui {

// Message box styles and results, with the platform's codes.
namespace mb {
inline constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
                     CancelTryContinue = 6;
inline constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
inline constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
inline constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, TryAgain = 10,
                     Continue = 11;
}  // namespace mb

struct MessageBox {
    Text prompt;
    int style = 0;
    std::optional<Text> title;  // as given: nullopt when left out, "" when given empty
    Text shownTitle;            // what the box shows: the title, or the library's name when left out

    // The button set: 0 to 6 are defined; any other code (such as 10) shows OK only, with no icon.
    int buttons() const { return definedButtons() ? style & 0xF : mb::OKOnly; }
    int icon() const { return definedButtons() ? style & 0x70 : 0; }
    bool definedButtons() const { return (style & 0xF) <= mb::CancelTryContinue; }
    // The result of the default button the style names.
    int defaultResult() const;
};

class Form;
class Control;
class ScriptedUser;

// What the window model announces, so a view follows it without polling.
struct ModelChange {
    enum class Kind : uint8_t {
        Loaded,           // the form's controls exist (before its Load event runs)
        Shown,            // it became visible
        Hidden,           // it was hidden (also the first step of an unload)
        Unloaded,         // its controls are gone
        Property,         // `property` of `control` changed (`control` nullptr: the form's own)
        Focus,            // `control` has the focus now (nullptr: none)
        ControlLoaded,    // a run-time element of a control array was created
        ControlUnloaded,  // one was removed
        MousePointer,     // the screen's mouse pointer changed (no form)
    };
    Kind kind;
    Form* form = nullptr;
    Control* control = nullptr;
    const wchar_t* property = nullptr;  // the member's name as its class declares it
};

// A top-level window of the desktop: its handle, its parent's handle (0: none) and the process
// that owns it. Handles are 32-bit integers, never 0.
struct TopLevelWindow {
    int32_t handle = 0;
    int32_t parent = 0;
    int32_t process = 0;
};

// Answers every window and box of the process. The platform in effect hands it out
// (qm::platform().desktop()); tests replace it through a ForwardingPlatform.
// The window members' defaults are the headless behaviour (there is no user): a modal window
// is closed through its close box at once, a window waited on with DoEvents is closed through
// its close box when the program only idles, and each is written to standard error.
class DesktopService {
public:
    virtual ~DesktopService() = default;
    virtual int messageBox(const MessageBox& box) = 0;

    virtual void modelChanged(const ModelChange& change) {}
    // Runs the user's part of a modal window; returns once the window is no longer shown.
    virtual void runModal(Form& form);
    // Plays pending user input of the modeless windows; true when something was done.
    virtual bool doEvents() { return false; }
    // The program calls DoEvents with nothing to do while `waitedOn` is shown.
    virtual void idle(Form& waitedOn);
    // An event handler run by user input failed and nothing caught it.
    virtual void handlerFailed(Form* form, const Text& action, int32_t number, const Text& description);
    // The screen in twips: 1024 × 768 pixels at 15 twips a pixel.
    virtual int32_t screenWidth() { return 15360; }
    virtual int32_t screenHeight() { return 11520; }

    // The top-level windows the service can see, in window order (the front one first). By
    // default the windows of this process it has shown; a service that sees the whole desktop
    // lists those of other processes too.
    virtual std::vector<TopLevelWindow> topLevelWindows() const;

    // Keeps the list of the windows shown from what the model announces: a form shown gets a
    // handle it keeps until it is unloaded, its owner (if any) as its parent; the window activated
    // last is in front.
    void followWindows(const ModelChange& change);
    // The handle of a form this service has shown and not seen unloaded; 0 for any other.
    int32_t windowHandle(const Form* form) const;

private:
    struct Shown {
        const Form* form;
        TopLevelWindow window;
    };
    std::vector<Shown> shown_;
};

// Answers each box with its default button and writes it to standard error.
class HeadlessDesktop : public DesktopService {
public:
    int messageBox(const MessageBox& box) override;
};

// Records every box and answers from a script (the default button once the script runs out).
class ScriptedDesktop : public DesktopService {
public:
    int messageBox(const MessageBox& box) override;

    void answerNext(int result) { answers_.push_back(result); }
    const std::vector<MessageBox>& boxes() const { return boxes_; }
    void clear() {
        boxes_.clear();
        answers_.clear();
    }

    // The scripted user of windows (scripted_user.h).
    ScriptedUser& user();
    void modelChanged(const ModelChange& change) override;
    void runModal(Form& form) override;
    bool doEvents() override;
    void idle(Form& waitedOn) override;
    void handlerFailed(Form* form, const Text& action, int32_t number, const Text& description) override;

    // What tests look at: the boxes' texts, their titles as given ("<none>" for a title left
    // out), how many boxes had a title, and the last box shown (an empty box when there is none).
    std::vector<Text> boxTexts() const {
        std::vector<Text> v;
        for (const auto& b : boxes_) v.push_back(b.prompt);
        return v;
    }
    std::vector<Text> boxTitles() const {
        std::vector<Text> v;
        for (const auto& b : boxes_) v.push_back(b.title.value_or(L"<none>"));
        return v;
    }
    std::size_t countBoxes(const Text& title) const {
        std::size_t n = 0;
        for (const auto& b : boxes_) n += b.title == title;
        return n;
    }
    const MessageBox& lastBox() const {
        static const MessageBox none;
        return boxes_.empty() ? none : boxes_.back();
    }

private:
    std::vector<MessageBox> boxes_;
    std::deque<int> answers_;
    std::shared_ptr<ScriptedUser> user_;
};

// The desktop service of the platform in effect.
DesktopService& desktop();

// Shows a modal message box. `libraryTitle` is what a box whose title is left out shows.
int MsgBox(const Text& prompt, int style, const std::optional<Text>& title, const Text& libraryTitle);

// The screen's mouse pointer (0 default, 11 hourglass).
int screenMousePointer();
void setScreenMousePointer(int pointer);

}  // namespace qm::ui
