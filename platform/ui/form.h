#pragma once
// A form: a window built from its declaration, with its controls, its life (Initialize at
// creation, Load when shown or touched while unloaded, Resize, Unload, Terminate at the last
// release), modal and modeless showing, focus and keys. Every state change is announced to the
// desktop service.
//
// A form is created with createForm, which runs its Initialize; the shared_ptr it returns runs
// its Terminate when the last reference goes. While loaded, the process's form list holds it.
// A window class of the system derives from Dispatchable<Class, Form>, declares its design in
// its constructor's FormDecl, attaches its handlers with on(), and its member table starts with
// Form::describeForm(m).

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/window_decl.h"

namespace qm::ui {

class Form;
using FormRef = std::shared_ptr<Form>;

namespace detail {
struct FormDeleter {
    void operator()(Form* form) const noexcept;
};
}  // namespace detail

class Form : public Dispatchable<Form> {
public:
    static constexpr const wchar_t* kClassName = L"Form";
    template <class T>
    static void describeForm(Members<T>& m);
    static void describe(Members<Form>& m) { describeForm(m); }

    explicit Form(FormDecl decl);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Its class members first (a built-in one loads the form when it is unloaded); then its
    // controls as members: frm.txtNombre, frm.cmd(0), frm.cmd (the array).
    Variant Invoke(const Text& name, CallKind kind, Args& args) override;
    Text typeName() const override { return decl_.name; }
    // A public member of a window class assigned by name is announced like a property.
    void memberChanged(const Text& name) override;

    // Handlers: the form's own events, or a control's (every element of an array of that name).
    void on(Event e, Handler h);
    void on(const Text& control, Event e, Handler h);

    // --- Life ---------------------------------------------------------------------------
    bool isLoaded() const { return loaded_; }
    bool isShown() const { return loaded_ && visible_; }
    bool isModal() const { return isShown() && modal_; }
    int modalLevel() const { return modalLevel_; }  // modeless: the modal depth it was shown at
    void Load();                                    // loads it when unloaded
    // 0 modeless (returns at once), 1 modal (returns when it is no longer shown). 400 for a modal
    // showing of a shown form, 401 for a modeless showing while a modal window is shown.
    void Show(int16_t modal = 0, const Variant& owner = Variant());
    void Hide();
    // Unloads it (by code or by the host): Unload runs, it disappears, its run-time elements go;
    // the object and its members stay.
    void Unload();
    Form* owner() const;

    // --- Controls -------------------------------------------------------------------------
    // A control by name (index -1) or an element of a control array; loads the form. 730 for a
    // name it lacks, 340 for an element that does not exist, 343 for an index on a control not
    // in an array.
    ControlRef control(const Text& name, int16_t index = -1);
    template <class T>
    std::shared_ptr<T> controlAs(const Text& name, int16_t index = -1) {
        return std::dynamic_pointer_cast<T>(control(name, index));
    }
    // The same without loading; nullptr when missing.
    Control* findControl(const Text& name, int16_t index = -1) const;
    // Every control: design order, then the run-time elements in the order they were loaded.
    const std::vector<ControlRef>& controls() const { return controls_; }
    // The elements of a control array, by index (empty for a name that is not an array).
    std::vector<Control*> elements(const Text& name) const;
    bool isArray(const Text& name) const;
    // Creates a run-time element of a control array as a copy of its lowest element (element 0),
    // hidden, next after the array's previous element in the tab order. 360 when it exists, 343
    // for a name that is not an array.
    ControlRef loadElement(const Text& name, int16_t index);
    void unloadElement(const Text& name, int16_t index);  // 362 for a design element
    // By name: the collection (no argument), a control by name or position, an element.
    ObjectRef Controls(const Variant& nameOrPosition, const Variant& index);
    int16_t Count() const { return static_cast<int16_t>(controls_.size()); }

    // --- Properties -----------------------------------------------------------------------
    const Text& Name() const { return decl_.name; }
    const Text& Caption() const { return caption_; }
    void setCaption(const Text& v);
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Size and place: 380 for a negative size, 384 while minimised or maximised. A change of
    // size raises Resize at once when the form is loaded.
    void setLeft(int32_t v);
    void setTop(int32_t v);
    void setWidth(int32_t v);
    void setHeight(int32_t v);
    void Move(int32_t left, const Variant& top, const Variant& width, const Variant& height);
    int16_t WindowState() const { return static_cast<int16_t>(windowState_); }
    void setWindowState(int16_t v);  // 0 normal, 1 minimised, 2 maximised (the screen); else 380
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool v);
    bool Visible() const { return visible_; }
    void setVisible(bool v);  // True shows it modeless, False hides it
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    const Text& Tag() const { return tag_; }
    void setTag(const Text& v);
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t v);
    const Text& FontName() const { return font_.name; }
    float FontSize() const { return font_.size; }
    bool FontBold() const { return font_.bold; }
    int16_t BorderStyle() const { return static_cast<int16_t>(decl_.borderStyle); }
    bool ControlBox() const { return decl_.controlBox; }
    bool MinButton() const { return decl_.minButton; }
    bool MaxButton() const { return decl_.maxButton; }
    bool ShowInTaskbar() const { return decl_.showInTaskbar; }
    int16_t StartUpPosition() const { return static_cast<int16_t>(decl_.startUpPosition); }
    const Text& Icon() const { return decl_.icon; }
    ObjectRef ActiveControl() const;  // Nothing when no control has the focus
    void Refresh();
    void SetFocus();  // activates the form; 5 when it is not shown
    const FormDecl& design() const { return decl_; }

    // --- Focus ------------------------------------------------------------------------------
    Control* focused() const { return focus_; }
    // The next control that can take the focus with Tab after `from` (nullptr: from the start).
    Control* nextInTabOrder(Control* from, bool forward = true) const;
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }
    Control* defaultButton() const;
    Control* cancelButton() const;

    // --- User input (the desktop service or a view feeds it) ----------------------------------
    // Each returns false when the form or the control is not available to the user (hidden,
    // disabled, behind a modal window); handlers run as for the real input.
    bool acceptsUserInput() const;
    bool userClick(Control& c);
    bool userDblClick(Control& c);
    bool userFocus(Control& c);                  // puts the focus in it (a click into a text box)
    bool userChoose(Control& c, int32_t entry);  // chooses an entry of a list or combo box
    bool userKey(int16_t key);                   // one keystroke to the focused control
    bool userType(const Text& text);             // characters, one keystroke each
    bool userClose(bool force = false);          // the close box (force: even without one)
    bool userResize(int32_t width, int32_t height);
    bool userMaximize();
    // Acts on a part of a control (a grid's rows, a tree's nodes): the form is activated and the
    // focus moves into the control first; `act` returns false for a part the user cannot reach.
    bool userInControl(Control& c, const std::function<bool()>& act);

protected:
    friend class Control;
    friend struct detail::FormDeleter;
    template <class T, class... A>
    friend std::shared_ptr<T> createForm(A&&... args);

    void initialize();
    void terminate() noexcept;
    void ensureLoaded();
    void fire(Control* c, EventArgs& args);
    void fire(Event e);
    void fireResize();
    void changed(const wchar_t* property);
    void moveFocus(Control* to);
    void focusCannotStay(Control& c);   // c can no longer hold the focus
    void clickButton(Control& button);  // Enter / Esc: Click without moving the focus

private:
    struct Entry {
        Control* single = nullptr;
        std::map<int16_t, Control*> elements;
    };
    void buildControls();
    void applyFormDesign();
    void indexControl(Control* c);
    void unindexControl(Control* c);
    void becomeVisible(Form* owner, bool modal);
    void runModal();
    void setSize(int32_t width, int32_t height);  // one Resize for both
    bool loadsOnTouch(const Text& member) const;

    FormDecl decl_;
    HandlerSet formHandlers_;
    std::unordered_map<Text, HandlerSet, NoCaseHash, NoCaseEqual> controlHandlers_;
    std::vector<ControlRef> controls_;  // design order, then run-time elements
    std::size_t designCount_ = 0;
    std::unordered_map<Text, Entry, NoCaseHash, NoCaseEqual> byName_;
    std::vector<Control*> tabOrder_;
    Control* focus_ = nullptr;
    WeakRef<Form> owner_;
    ObjectRef controlsCollection_;

    bool initialized_ = false, terminated_ = false, built_ = false;
    bool loaded_ = false, loading_ = false, unloading_ = false;
    bool visible_ = false, modal_ = false, shownSinceLoad_ = false;
    int modalLevel_ = 0;  // a modeless form: the depth of modal windows it was shown at

    Text caption_;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int32_t normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 0, normalHeight_ = 0;
    int windowState_ = winstate::Normal;
    bool keyPreview_ = false, enabled_ = true;
    Text tag_;
    FontDecl font_;
    int32_t backColor_ = 0;
};

// Creates a form (Form itself from a declaration, or a window class) and runs its Initialize.
template <class T, class... A>
std::shared_ptr<T> createForm(A&&... args) {
    std::shared_ptr<T> form(new T(std::forward<A>(args)...), detail::FormDeleter{});
    form->initialize();
    return form;
}

template <class T>
void Form::describeForm(Members<T>& m) {
    m.get(L"Name", &Form::Name)
        .property(L"Caption", &Form::Caption, &Form::setCaption)
        .property(L"Left", &Form::Left, &Form::setLeft)
        .property(L"Top", &Form::Top, &Form::setTop)
        .property(L"Width", &Form::Width, &Form::setWidth)
        .property(L"Height", &Form::Height, &Form::setHeight)
        .method(L"Move", &Form::Move, {Variant::missing(), Variant::missing(), Variant::missing()})
        .property(L"WindowState", &Form::WindowState, &Form::setWindowState)
        .property(L"KeyPreview", &Form::KeyPreview, &Form::setKeyPreview)
        .property(L"Visible", &Form::Visible, &Form::setVisible)
        .property(L"Enabled", &Form::Enabled, &Form::setEnabled)
        .property(L"Tag", &Form::Tag, &Form::setTag)
        .property(L"BackColor", &Form::BackColor, &Form::setBackColor)
        .get(L"FontName", &Form::FontName)
        .get(L"FontSize", &Form::FontSize)
        .get(L"FontBold", &Form::FontBold)
        .get(L"BorderStyle", &Form::BorderStyle)
        .get(L"ControlBox", &Form::ControlBox)
        .get(L"MinButton", &Form::MinButton)
        .get(L"MaxButton", &Form::MaxButton)
        .get(L"ShowInTaskbar", &Form::ShowInTaskbar)
        .get(L"StartUpPosition", &Form::StartUpPosition)
        .get(L"Icon", &Form::Icon)
        .method(L"Controls", &Form::Controls, {Variant::missing(), Variant::missing()})
        .get(L"Count", &Form::Count)
        .get(L"ActiveControl", &Form::ActiveControl)
        .method(L"Show", &Form::Show, {Variant(int16_t{0}), Variant::missing()})
        .method(L"Hide", &Form::Hide)
        .method(L"Unload", &Form::Unload)
        .method(L"Refresh", &Form::Refresh)
        .method(L"SetFocus", &Form::SetFocus);
}

}  // namespace qm::ui
