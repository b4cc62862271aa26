#pragma once
// The scripted user of the tests: a script per window, by window name and in the order the
// windows appear, of the user's actions (click, type, press Enter / Esc / Tab, choose an entry,
// select grid rows, double-click a grid row, change a grid column's width, click or expand a tree
// node, close by the close box, resize, answer a box, read back). Every window shown is recorded.
//
// A modal window plays its script when it is shown; a modeless window plays one action at each
// DoEvents of the program. A window whose script runs out is closed through its close box and
// recorded as having run out (a modeless one once the program only idles in DoEvents), so a
// test fails instead of hanging. The scripted desktop (desktop.h) runs it.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/system/text.h"
#include "platform/ui/desktop.h"

namespace qm::ui {

class WindowScript {
public:
    explicit WindowScript(Text window) : window_(std::move(window)) {}
    const Text& window() const { return window_; }

    WindowScript& click(const Text& control, int16_t index = -1);
    WindowScript& dblClick(const Text& control, int16_t index = -1);
    WindowScript& focus(const Text& control, int16_t index = -1);  // puts the focus in it
    WindowScript& type(const Text& text);                          // to the focused control
    WindowScript& pressEnter();
    WindowScript& pressEsc();
    WindowScript& pressTab();
    WindowScript& press(int16_t key);
    // Chooses an entry of a list or combo box, by position or by its text.
    WindowScript& choose(const Text& control, int16_t index, int32_t entry);
    WindowScript& choose(const Text& control, int16_t index, const Text& entry);
    // A grid: selects whole rows from `from` (the current row) to `to`, either way up; one row;
    // double-clicks a row; drags a column's border to a width.
    WindowScript& selectRows(const Text& control, int16_t index, int32_t from, int32_t to);
    WindowScript& selectRow(const Text& control, int16_t index, int32_t row) {
        return selectRows(control, index, row, row);
    }
    WindowScript& dblClickRow(const Text& control, int16_t index, int32_t row);
    WindowScript& colWidth(const Text& control, int16_t index, int32_t col, int32_t width);
    // A tree view: clicks the node of that key; expands or collapses it by the box beside it.
    WindowScript& clickNode(const Text& control, int16_t index, const Text& key);
    WindowScript& toggleNode(const Text& control, int16_t index, const Text& key);
    WindowScript& close();  // the close box
    WindowScript& resize(int32_t width, int32_t height);
    WindowScript& maximize();
    WindowScript& answer(int result);  // the next message box gets this answer
    WindowScript& idle();              // lets one DoEvents pass with nothing done
    // Reads back at this point (the handler runs like the user's input; a failure is recorded).
    WindowScript& check(std::function<void(Form&)> read);
    // When the script has run out, the window stays for the program to close (a splash window
    // the program updates while it works).
    WindowScript& staysOpen() {
        staysOpen_ = true;
        return *this;
    }

    struct Step {
        enum class Kind {
            Click,
            DblClick,
            Focus,
            Type,
            Key,
            Choose,
            ChooseText,
            SelectRows,
            DblClickRow,
            ColWidth,
            ClickNode,
            ToggleNode,
            Close,
            Resize,
            Maximize,
            Answer,
            Idle,
            Check
        };
        Kind kind = Kind::Idle;
        Text control = Text();
        int16_t index = -1;
        Text text = Text();
        int32_t a = 0, b = 0;
        std::function<void(Form&)> read = nullptr;
    };
    const std::vector<Step>& steps() const { return steps_; }
    bool keepsOpen() const { return staysOpen_; }

private:
    WindowScript& add(Step s) {
        steps_.push_back(std::move(s));
        return *this;
    }
    Text window_;
    std::vector<Step> steps_;
    bool staysOpen_ = false;
};

struct WindowRecord {
    Text name;
    Text caption;  // when it was shown
    bool modal = false;
    bool ranOutOfScript = false;  // closed through its close box because its script ran out
};

class ScriptedUser {
public:
    explicit ScriptedUser(ScriptedDesktop& desktop) : desktop_(desktop) {}

    // A script for the next showing of the window of that name (matched without regard to
    // case); several for one name serve its showings in order. A window shown without a script
    // of its own has an empty one.
    WindowScript& script(const Text& window);

    const std::vector<WindowRecord>& windows() const { return windows_; }
    bool ranOutOfScript() const;
    // What the user did, in order ("F_LISTA: click cmd(0)"), including refusals.
    const std::vector<Text>& journal() const { return journal_; }
    // Actions the window did not accept (a hidden or disabled control, a control it lacks).
    const std::vector<Text>& refused() const { return refused_; }
    // Failures of handlers that nothing caught.
    const std::vector<Text>& failures() const { return failures_; }

    // The scripted desktop's window members.
    void modelChanged(const ModelChange& change);
    void runModal(Form& form);
    bool doEvents();
    void idle(Form& waitedOn);
    void handlerFailed(Form* form, const Text& action, int32_t number, const Text& description);

private:
    struct Running {
        std::weak_ptr<Form> form;
        const Form* key;
        std::shared_ptr<WindowScript> script;
        std::size_t next = 0;
        std::size_t record = 0;
        bool done() const { return next >= script->steps().size(); }
    };
    std::shared_ptr<Running> runningFor(const Form& form) const;
    void perform(Form& form, const WindowScript::Step& step);
    void closeRunOut(Form& form, Running& r);
    void note(const Form& form, const Text& what);

    ScriptedDesktop& desktop_;
    std::deque<std::shared_ptr<WindowScript>> queued_;
    std::vector<std::shared_ptr<Running>> running_;
    std::vector<WindowRecord> windows_;
    std::vector<Text> journal_, refused_, failures_;
    bool playing_ = false;
};

}  // namespace qm::ui
