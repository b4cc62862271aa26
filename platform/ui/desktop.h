#pragma once
// The one desktop service every user interaction goes through, and message boxes.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/system/text.h"

namespace qm::ui {

// Message box styles and results, with the platform's codes.
namespace mb {
inline constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
inline constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
inline constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
inline constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace mb

struct MessageBox {
    Text prompt;
    int style = 0;
    std::optional<Text> title;  // as given: nullopt when left out, "" when given empty
    Text shownTitle;            // what the box shows: the title, or the library's name when left out

    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
    // The result of the default button the style names.
    int defaultResult() const;
};

// Answers every window and box of the process. The platform in effect hands it out
// (qm::platform().desktop()); tests replace it through a ForwardingPlatform.
class DesktopService {
public:
    virtual ~DesktopService() = default;
    virtual int messageBox(const MessageBox& box) = 0;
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

private:
    std::vector<MessageBox> boxes_;
    std::deque<int> answers_;
};

// The desktop service of the platform in effect.
DesktopService& desktop();

// Shows a modal message box. `libraryTitle` is what a box whose title is left out shows.
int MsgBox(const Text& prompt, int style, const std::optional<Text>& title, const Text& libraryTitle);

// The screen's mouse pointer (0 default, 11 hourglass).
int screenMousePointer();
void setScreenMousePointer(int pointer);

}  // namespace qm::ui
