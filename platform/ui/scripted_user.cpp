/*
 * Plays scripted user actions against forms and records what happened. A test queues scripts by
 * window name; when a window is shown, modelChanged takes the first matching script and ties it to
 * that form. runModal then plays the steps in a loop, while doEvents plays one per call, and both
 * go through perform, which turns a step into a call on the form. Refused actions, handler
 * failures and windows that ran out of script are collected for the test to read. Playing can
 * re-enter this code, because an action may show, hide or unload windows.
 */
#include "platform/ui/scripted_user.h"

#include <algorithm>

#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/tree_view.h"

namespace qm::ui {

using Kind = WindowScript::Step::Kind;

// --- Scripts ------------------------------------------------------------------------------

WindowScript& WindowScript::click(const Text& control, int16_t index) { return add({Kind::Click, control, index}); }
WindowScript& WindowScript::dblClick(const Text& control, int16_t index) {
    return add({Kind::DblClick, control, index});
}
WindowScript& WindowScript::focus(const Text& control, int16_t index) { return add({Kind::Focus, control, index}); }
// Steps are filled by position: kind, control, index, text, a, b. A step for the form as a whole
// leaves the control name empty, which makes perform skip the control lookup.
WindowScript& WindowScript::type(const Text& text) { return add({Kind::Type, Text(), -1, text}); }
WindowScript& WindowScript::pressEnter() { return press(key::Return); }
WindowScript& WindowScript::pressEsc() { return press(key::Escape); }
WindowScript& WindowScript::pressTab() { return press(key::Tab); }
WindowScript& WindowScript::press(int16_t key) { return add({Kind::Key, Text(), -1, Text(), key}); }
WindowScript& WindowScript::choose(const Text& control, int16_t index, int32_t entry) {
    return add({Kind::Choose, control, index, Text(), entry});
}
// The text is kept as it is and turned into a position only when the step is played, so the list
// may be filled after the script is written.
WindowScript& WindowScript::choose(const Text& control, int16_t index, const Text& entry) {
    return add({Kind::ChooseText, control, index, entry});
}
WindowScript& WindowScript::selectRows(const Text& control, int16_t index, int32_t from, int32_t to) {
    return add({Kind::SelectRows, control, index, Text(), from, to});
}
WindowScript& WindowScript::dblClickRow(const Text& control, int16_t index, int32_t row) {
    return add({Kind::DblClickRow, control, index, Text(), row});
}
WindowScript& WindowScript::colWidth(const Text& control, int16_t index, int32_t col, int32_t width) {
    return add({Kind::ColWidth, control, index, Text(), col, width});
}
WindowScript& WindowScript::clickNode(const Text& control, int16_t index, const Text& key) {
    return add({Kind::ClickNode, control, index, key});
}
WindowScript& WindowScript::toggleNode(const Text& control, int16_t index, const Text& key) {
    return add({Kind::ToggleNode, control, index, key});
}
WindowScript& WindowScript::close() { return add({Kind::Close}); }
WindowScript& WindowScript::resize(int32_t width, int32_t height) {
    return add({Kind::Resize, Text(), -1, Text(), width, height});
}
WindowScript& WindowScript::maximize() { return add({Kind::Maximize}); }
WindowScript& WindowScript::answer(int result) { return add({Kind::Answer, Text(), -1, Text(), result}); }
WindowScript& WindowScript::idle() { return add({Kind::Idle}); }
// The function runs when the step is played, not here, so whatever it captures by reference must
// live until then.
WindowScript& WindowScript::check(std::function<void(Form&)> read) {
    Step s{Kind::Check};
    s.read = std::move(read);
    return add(std::move(s));
}

namespace {

// A negative index means the control is not part of an array: "cmd" with -1 stays "cmd", with 0 it
// becomes "cmd(0)".
Text controlName(const WindowScript::Step& s) {
    return s.index < 0 ? s.control : s.control + L"(" + std::to_wstring(s.index) + L")";
}

// The wording is used three times by perform: in the journal, in the list of refusals and as the
// action name given to userInput. Tests that compare those texts depend on it.
Text describe(const WindowScript::Step& s) {
    switch (s.kind) {
        case Kind::Click: return L"click " + controlName(s);
        case Kind::DblClick: return L"double-click " + controlName(s);
        case Kind::Focus: return L"focus " + controlName(s);
        case Kind::Type: return L"type \"" + s.text + L"\"";
        case Kind::Key:
            switch (s.a) {
                case key::Return: return L"press Enter";
                case key::Escape: return L"press Esc";
                case key::Tab: return L"press Tab";
                default: return L"press " + std::to_wstring(s.a);
            }
        case Kind::Choose: return L"choose " + std::to_wstring(s.a) + L" in " + controlName(s);
        case Kind::ChooseText: return L"choose \"" + s.text + L"\" in " + controlName(s);
        case Kind::SelectRows:
            return L"select rows " + std::to_wstring(s.a) + L" to " + std::to_wstring(s.b) + L" in " + controlName(s);
        case Kind::DblClickRow: return L"double-click row " + std::to_wstring(s.a) + L" in " + controlName(s);
        case Kind::ColWidth:
            return L"width of column " + std::to_wstring(s.a) + L" in " + controlName(s) + L" to " +
                std::to_wstring(s.b);
        case Kind::ClickNode: return L"click node \"" + s.text + L"\" in " + controlName(s);
        case Kind::ToggleNode: return L"expand or collapse node \"" + s.text + L"\" in " + controlName(s);
        case Kind::Close: return L"close";
        case Kind::Resize: return L"resize " + std::to_wstring(s.a) + L" x " + std::to_wstring(s.b);
        case Kind::Maximize: return L"maximize";
        case Kind::Answer: return L"answer " + std::to_wstring(s.a);
        case Kind::Idle: return L"idle";
        case Kind::Check: return L"check";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new kind is not handled.
    return Text();
}

}  // namespace

// --- The user -----------------------------------------------------------------------------

WindowScript& ScriptedUser::script(const Text& window) {
    // Scripts are held by pointer, so the returned reference stays valid while more are queued and
    // while the script is being played. It ends with that showing of the window, when the last
    // holder lets go.
    queued_.push_back(std::make_shared<WindowScript>(window));
    return *queued_.back();
}

bool ScriptedUser::ranOutOfScript() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const WindowRecord& w) { return w.ranOutOfScript; });
}

void ScriptedUser::note(const Form& form, const Text& what) { journal_.push_back(form.Name() + L": " + what); }

// Returns a shared pointer because modelChanged may remove the entry from the list while a caller
// is still playing it.
std::shared_ptr<ScriptedUser::Running> ScriptedUser::runningFor(const Form& form) const {
    for (const auto& r : running_)
        if (r->key == &form) return r;
    return nullptr;
}

// Being shown, hidden or unloaded each ends the form's current script, including steps not yet
// played. With two scripts queued for one name, hiding the window drops the rest of the first, and
// the next showing starts the second.
void ScriptedUser::modelChanged(const ModelChange& change) {
    using K = ModelChange::Kind;
    if (change.kind != K::Shown && change.kind != K::Hidden && change.kind != K::Unloaded) return;
    Form& form = *change.form;
    running_.erase(std::remove_if(running_.begin(), running_.end(), [&](const auto& r) { return r->key == &form; }),
                   running_.end());
    if (change.kind == K::Unloaded) note(form, L"unloaded");
    if (change.kind != K::Shown) return;
    auto r = std::make_shared<Running>();
    // The search runs from the oldest script, and the one found leaves the queue, so it serves a
    // single showing.
    auto q = std::find_if(queued_.begin(), queued_.end(),
                          [&](const auto& s) { return equalsNoCase(s->window(), form.Name()); });
    if (q != queued_.end()) {
        r->script = *q;
        queued_.erase(q);
    } else {
        r->script = std::make_shared<WindowScript>(form.Name());
    }
    r->form = std::static_pointer_cast<Form>(form.shared_from_this());
    r->key = &form;
    windows_.push_back(WindowRecord{form.Name(), form.Caption(), form.isModal()});
    // An index is kept, not a pointer, because the vector may move its records when another window
    // is added.
    r->record = windows_.size() - 1;
    running_.push_back(r);
    note(form, form.isModal() ? L"shown modal" : L"shown");
}

// Notes the action before trying it, so whatever its handlers cause appears after it in the
// journal. A step that fails is noted again as refused, and the script goes on with the next one.
void ScriptedUser::perform(Form& form, const WindowScript::Step& step) {
    const Text what = describe(step);
    note(form, what);
    Control* c = nullptr;
    if (!step.control.empty()) {
        c = form.findControl(step.control, step.index);
        // An action on a control the form lacks is refused here and never reaches userInput; the
        // code below can then use the pointer without testing it.
        if (!c) {
            refused_.push_back(form.Name() + L": " + what + L": no such control");
            note(form, L"refused " + what);
            return;
        }
    }
    bool ok = true;
    switch (step.kind) {
        case Kind::Click: ok = userInput(form, what, [&] { return form.userClick(*c); }); break;
        case Kind::DblClick: ok = userInput(form, what, [&] { return form.userDblClick(*c); }); break;
        case Kind::Focus: ok = userInput(form, what, [&] { return form.userFocus(*c); }); break;
        case Kind::Type: ok = userInput(form, what, [&] { return form.userType(step.text); }); break;
        case Kind::Key: ok = userInput(form, what, [&] { return form.userKey(static_cast<int16_t>(step.a)); }); break;
        case Kind::Choose: ok = userInput(form, what, [&] { return form.userChoose(*c, step.a); }); break;
        // Looks for the first entry with exactly this text, so of two equal entries the upper one
        // is chosen. If nothing matches, or the control is not a list, the position stays -1 and
        // the step is refused without any input.
        case Kind::ChooseText: {
            int32_t entry = -1;
            if (auto* list = dynamic_cast<ListControl*>(c))
                for (int16_t i = 0; i < list->ListCount() && entry < 0; ++i)
                    if (list->entry(i) == step.text) entry = i;
            ok = entry >= 0 && userInput(form, what, [&] { return form.userChoose(*c, entry); });
            break;
        }
        case Kind::SelectRows:
        case Kind::DblClickRow:
        case Kind::ColWidth: {
            // A control of another type gives null here, which refuses the step before any input
            // is sent.
            auto* grid = dynamic_cast<Grid*>(c);
            ok = grid && userInput(form, what, [&] {
                     return form.userInControl(*c, [&] {
                         if (step.kind == Kind::SelectRows) return grid->userSelectRows(step.a, step.b);
                         if (step.kind == Kind::DblClickRow) return grid->userDblClickRow(step.a);
                         return grid->userColWidth(step.a, step.b);
                     });
                 });
            break;
        }
        case Kind::ClickNode:
        case Kind::ToggleNode: {
            auto* tree = dynamic_cast<TreeView*>(c);
            ok = tree && userInput(form, what, [&] {
                     return form.userInControl(*c, [&] {
                         return step.kind == Kind::ClickNode ? tree->userClickNode(step.text)
                                                             : tree->userToggleNode(step.text);
                     });
                 });
            break;
        }
        case Kind::Close: ok = userInput(form, what, [&] { return form.userClose(); }); break;
        case Kind::Resize: ok = userInput(form, what, [&] { return form.userResize(step.a, step.b); }); break;
        case Kind::Maximize: ok = userInput(form, what, [&] { return form.userMaximize(); }); break;
        // Leaves the answer with the desktop for a later box, so in a script this step must come
        // before the action that opens the box.
        case Kind::Answer: desktop_.answerNext(step.a); break;
        case Kind::Idle: break;
        case Kind::Check:
            // The result is not used: reading back is not something a window can refuse.
            userInput(form, what, [&] {
                step.read(form);
                return true;
            });
            break;
    }
    if (!ok) {
        refused_.push_back(form.Name() + L": " + what);
        note(form, L"refused " + what);
    }
}

void ScriptedUser::closeRunOut(Form& form, Running& r) {
    // Callers with no running entry pass windows_.size() as the record, which fails this test:
    // with three windows recorded the index is 3, and none is marked.
    if (r.record < windows_.size()) windows_[r.record].ranOutOfScript = true;
    note(form, L"closed by its close box: its script ran out");
    userInput(form, L"close", [&] { return form.userClose(true); });
}

// Plays steps until the form is no longer shown or the script has run out. The form is asked again
// before each step, since any of them may have closed it; steps left over are then not played.
void ScriptedUser::runModal(Form& form) {
    // This copy keeps the entry alive when a step hides the form and modelChanged drops it from
    // the list.
    std::shared_ptr<Running> r = runningFor(form);
    if (!r) {
        // A form without an entry is closed at once, so the program does not wait on it for ever.
        Running none{};
        none.record = windows_.size();
        closeRunOut(form, none);
        return;
    }
    while (form.isShown()) {
        if (r->done()) {
            closeRunOut(form, *r);
            return;
        }
        // The position moves on before the step is played, so a nested call continues with the
        // following step and does not repeat this one. The step is copied because the script could
        // grow meanwhile, which may move its steps.
        WindowScript::Step step = r->script->steps()[r->next++];
        perform(form, step);
    }
}

// Plays at most one step for the form being waited on. True means the script still had something
// to do or is in the middle of it; false means there is no such form, no entry for it, or no step
// left.
bool ScriptedUser::doEvents() {
    Form* waited = waitedForm();
    if (!waited) return false;
    std::shared_ptr<Running> r = runningFor(*waited);
    if (!r || r->done()) return false;
    // Without this test, a handler that calls DoEvents would start the next step inside the
    // current one.
    if (playing_) return true;  // DoEvents inside the user's own action
    playing_ = true;
    // Clears the flag on every way out, exceptions included; if it stayed set, later calls would
    // return true without playing anything.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{playing_};
    // The step may unload the form, so a reference is held until it has finished.
    ObjectRef keep = waited->shared_from_this();
    WindowScript::Step step = r->script->steps()[r->next++];
    perform(*waited, step);
    return true;
}

void ScriptedUser::idle(Form& waitedOn) {
    std::shared_ptr<Running> r = runningFor(waitedOn);
    // A script marked to stay open leaves the closing to the program; otherwise the window is
    // closed here and recorded as having run out.
    if (r && r->script->keepsOpen()) return;
    Running none{};
    none.record = windows_.size();
    closeRunOut(waitedOn, r ? *r : none);
}

void ScriptedUser::handlerFailed(Form* form, const Text& action, int32_t number, const Text& description) {
    // Without a form the name is empty and the line starts with the colon. For form F_LISTA,
    // action "click cmd(0)" and number 380 it reads "F_LISTA: click cmd(0): 380 " and then the
    // description.
    Text line = (form ? form->Name() : Text()) + L": " + action + L": " + std::to_wstring(number) + L" " + description;
    failures_.push_back(line);
    journal_.push_back(L"failed " + line);
}

// --- The scripted desktop's windows -------------------------------------------------------

ScriptedUser& ScriptedDesktop::user() {
    // Created on first use and tied to this desktop by reference, so the user must not be called
    // once the desktop is gone.
    if (!user_) user_ = std::make_shared<ScriptedUser>(*this);
    return *user_;
}

// These calls go through user(), so a window event creates the user even if the test never asked
// for one; windows then get empty scripts.
void ScriptedDesktop::modelChanged(const ModelChange& change) { user().modelChanged(change); }
void ScriptedDesktop::runModal(Form& form) { user().runModal(form); }
bool ScriptedDesktop::doEvents() { return user().doEvents(); }
void ScriptedDesktop::idle(Form& waitedOn) { user().idle(waitedOn); }
void ScriptedDesktop::handlerFailed(Form* form, const Text& action, int32_t number, const Text& description) {
    user().handlerFailed(form, action, number, description);
}

}  // namespace qm::ui
