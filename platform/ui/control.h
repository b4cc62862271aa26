#pragma once
// A control of a form: an automation object whose members are those of its type (a member the
// type lacks raises 438), with the place, size, visibility, state, font and colours every control
// type shares. Touching a control by name loads its form when it is not loaded.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/automation/object.h"
#include "platform/ui/window_decl.h"

namespace qm::ui {

class Form;
class Control;
using ControlRef = std::shared_ptr<Control>;

enum class Event : uint8_t {
    Initialize,
    Load,
    Resize,
    Unload,
    Terminate,
    Click,
    DblClick,
    Change,
    GotFocus,
    LostFocus,
    KeyPress,
};
inline constexpr std::size_t kEventCount = 11;

// What a handler receives. One handler serves every element of a control array: `index` tells
// which (-1 for a control not in an array and for the form's own events).
struct EventArgs {
    Event event;
    Form& form;
    Control* control;  // nullptr for the form's own events
    int16_t index = -1;
    int16_t keyAscii = 0;  // KeyPress: the key, which the handler may change; 0 discards it
    bool cancel = false;   // Unload: true keeps the form loaded
};
using Handler = std::function<void(EventArgs&)>;

struct HandlerSet {
    std::array<Handler, kEventCount> of;
};

class Control : public Object {
public:
    Control(Form& form, const ControlDecl& decl);
    ~Control() override;

    // By name: loads the form when it is not loaded; a control whose form has ended, or a
    // run-time element that was unloaded, raises 364.
    Variant Invoke(const Text& name, CallKind kind, Args& args) override;
    // A member of its own assigned by name (a host control's) is announced like a property.
    void memberChanged(const Text& name) override { changed(name.c_str()); }

    ControlType type() const { return design_.type; }
    const ControlDecl& design() const { return design_; }
    Form* form() const { return form_; }
    Control* container() const { return container_; }
    bool isRunTimeElement() const { return runTime_; }
    int16_t arrayIndex() const { return index_; }  // -1 when not in an array

    // Members shared by the control types (each type's table names those it has).
    const Text& Name() const { return design_.name; }
    int16_t Index() const;  // 343 when not in an array
    ObjectRef Container() const;
    ObjectRef Parent() const;
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void setLeft(int32_t v);
    void setTop(int32_t v);
    virtual void setWidth(int32_t v);  // 380 when negative
    virtual void setHeight(int32_t v);
    void Move(int32_t left, const Variant& top, const Variant& width, const Variant& height);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    const Text& Tag() const { return tag_; }
    void setTag(const Text& v);
    const Text& ToolTipText() const { return toolTip_; }
    void setToolTipText(const Text& v);
    int16_t TabIndex() const;
    void setTabIndex(int16_t v);
    bool TabStop() const { return tabStop_; }
    void setTabStop(bool v);
    const Text& FontName() const { return font_.name; }
    void setFontName(const Text& v);
    float FontSize() const { return font_.size; }
    void setFontSize(float v);  // above 0 and at most 2048, else 380
    bool FontBold() const { return font_.bold; }
    void setFontBold(bool v);
    bool FontItalic() const { return font_.italic; }
    void setFontItalic(bool v);
    bool FontUnderline() const { return font_.underline; }
    void setFontUnderline(bool v);
    const FontDecl& font() const { return font_; }
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t v);
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t v);
    // Gives the control the focus; 5 when it cannot take it (hidden, disabled, a type that takes
    // no focus, its form not shown).
    void SetFocus();

    // State as the user sees it.
    bool shownOnScreen() const;   // it and every container visible, on a shown form
    bool enabledForUser() const;  // it and every container enabled
    bool canHoldFocus() const;    // takes the focus and is shown and enabled
    virtual bool takesFocus() const { return false; }
    bool hasFocus() const;

protected:
    friend class Form;

    // Members every type's table may name; `Features` says which groups a type has.
    enum Features : unsigned {
        kPlace = 1,      // Left, Top, Width, Height, Move, Container
        kFont = 2,       // FontName, FontSize, FontBold, FontItalic, FontUnderline
        kBack = 4,       // BackColor
        kFore = 8,       // ForeColor
        kFocus = 16,     // SetFocus, TabStop
        kTabIndex = 32,  // TabIndex
        kToolTip = 64,   // ToolTipText
        kEnabled = 128,  // Enabled
    };
    template <class T>
    static void describeControl(Members<T>& m, unsigned features);

    // Sets the design values (at every load). Types extend it with their own.
    virtual void applyDesign();
    // A run-time element takes the settings of the element it is made from.
    virtual void copyFrom(const Control& element);
    // Default handling of a key the handlers let through, and of a click by the user.
    virtual void defaultKey(int16_t key) {}
    virtual void userClick();

    // Announces a change of `property` to the desktop service (when the form is loaded).
    void changed(const wchar_t* property);
    // Runs the handler of the event (nothing while the form is not loaded).
    void fire(Event e);
    // Runs KeyPress; returns the key as the handler left it.
    int16_t fireKeyPress(int16_t key);
    void visibilityChanged();  // the focus leaves a control that can no longer hold it
    void focusHere();          // the user's click moves the focus here

    Form* form_;
    ControlDecl design_;
    Control* container_ = nullptr;
    const HandlerSet* handlers_ = nullptr;
    int16_t index_ = -1;
    bool runTime_ = false;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true, enabled_ = true, tabStop_ = true;
    Text tag_, toolTip_;
    FontDecl font_;
    int32_t backColor_ = 0, foreColor_ = 0;
};

template <class T>
void Control::describeControl(Members<T>& m, unsigned features) {
    m.get(L"Name", &Control::Name).get(L"Index", &Control::Index);
    if (features & kPlace) {
        m.property(L"Left", &Control::Left, &Control::setLeft)
            .property(L"Top", &Control::Top, &Control::setTop)
            .property(L"Width", &Control::Width, &Control::setWidth)
            .property(L"Height", &Control::Height, &Control::setHeight)
            .method(L"Move", &Control::Move, {Variant::missing(), Variant::missing(), Variant::missing()})
            .get(L"Container", &Control::Container);
    }
    m.property(L"Visible", &Control::Visible, &Control::setVisible);
    if (features & kEnabled) m.property(L"Enabled", &Control::Enabled, &Control::setEnabled);
    m.property(L"Tag", &Control::Tag, &Control::setTag).get(L"Parent", &Control::Parent);
    if (features & kToolTip) m.property(L"ToolTipText", &Control::ToolTipText, &Control::setToolTipText);
    if (features & kTabIndex) m.property(L"TabIndex", &Control::TabIndex, &Control::setTabIndex);
    if (features & kFocus)
        m.method(L"SetFocus", &Control::SetFocus).property(L"TabStop", &Control::TabStop, &Control::setTabStop);
    if (features & kFont) {
        m.property(L"FontName", &Control::FontName, &Control::setFontName)
            .property(L"FontSize", &Control::FontSize, &Control::setFontSize)
            .property(L"FontBold", &Control::FontBold, &Control::setFontBold)
            .property(L"FontItalic", &Control::FontItalic, &Control::setFontItalic)
            .property(L"FontUnderline", &Control::FontUnderline, &Control::setFontUnderline);
    }
    if (features & kBack) m.property(L"BackColor", &Control::BackColor, &Control::setBackColor);
    if (features & kFore) m.property(L"ForeColor", &Control::ForeColor, &Control::setForeColor);
}

}  // namespace qm::ui
