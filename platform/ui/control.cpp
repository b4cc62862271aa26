/*
 * Implements the state and behaviour that the control types share. A plain property setter rejects
 * a bad value, returns if nothing changes, stores the value and then calls changed(), which
 * announces it only while the form is loaded. Events leave through fire() or fireKeyPress(), which
 * need a loaded form and a handler for that event. The form keeps the focus and the tab order, so
 * the methods for these work on the form's data and test form_ for null first.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/automation/convert.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::ui {

namespace {
bool editsText(ControlType t) {
    return t == ControlType::TextBox || t == ControlType::ComboBox || t == ControlType::ListBox ||
        t == ControlType::CustomTextBox;
}
}  // namespace

Control::Control(Form& form, const ControlDecl& decl) : form_(&form), design_(decl), index_(decl.index) {}

Control::~Control() = default;

Variant Control::Invoke(const Text& name, CallKind kind, Args& args) {
    if (!form_) raise(err::ObjectUnloaded);
    // Loading comes before the dispatch so that the member works on the design values and not on
    // the constructor's defaults.
    if (!form_->loaded_) form_->ensureLoaded();
    return classInfo()->dispatch(*this, name, kind, args);
}

// Writes the fields directly instead of calling the setters, so applying the design announces
// nothing.
void Control::applyDesign() {
    const ControlDecl& d = design_;
    left_ = d.left, top_ = d.top, width_ = d.width, height_ = d.height;
    visible_ = d.visible, enabled_ = d.enabled, tabStop_ = d.tabStop;
    tag_ = d.tag, toolTip_ = d.toolTip;
    // A control without a font of its own takes the one from the form's design.
    font_ = d.font ? *d.font : form_->design().font;
    bool text = editsText(d.type);
    // Colours left unset depend on the type: those that edit or list text get the window colours,
    // the others the button colours.
    backColor_ = d.backColor.value_or(text ? color::Window : color::ButtonFace);
    foreColor_ = d.foreColor.value_or(text ? color::WindowText : color::ButtonText);
}

void Control::copyFrom(const Control& e) {
    left_ = e.left_, top_ = e.top_, width_ = e.width_, height_ = e.height_;
    // The copy starts hidden even if its source is visible, so code has to show it.
    visible_ = false;
    enabled_ = e.enabled_, tabStop_ = e.tabStop_;
    tag_ = e.tag_, toolTip_ = e.toolTip_;
    font_ = e.font_;
    backColor_ = e.backColor_, foreColor_ = e.foreColor_;
}

void Control::focusHere() {
    // A click on a control that cannot hold the focus leaves the focus where it is, without the
    // error that SetFocus() raises.
    if (form_ && takesFocus() && canHoldFocus()) form_->moveFocus(this);
}

void Control::userClick() {
    focusHere();
    // A handler run by the focus change may have taken the control away from the user.
    if (form_ && shownOnScreen() && enabledForUser()) fire(Event::Click);
}

void Control::changed(const wchar_t* property) {
    if (form_ && form_->loaded_) detail::announce(ModelChange{ModelChange::Kind::Property, form_, this, property});
}

void Control::fire(Event e) {
    // handlers_ may be null and a slot may hold an empty function, so both are tested before the
    // call.
    if (!form_ || !form_->loaded_ || !handlers_ || !handlers_->of[static_cast<std::size_t>(e)]) return;
    EventArgs a{e, *form_, this, index_};
    form_->fire(this, a);
}

int16_t Control::fireKeyPress(int16_t key) {
    if (!form_ || !form_->loaded_ || !handlers_ || !handlers_->of[static_cast<std::size_t>(Event::KeyPress)])
        return key;
    EventArgs a{Event::KeyPress, *form_, this, index_};
    a.keyAscii = key;
    form_->fire(this, a);
    // The handler writes its answer into a.keyAscii; without a handler the key comes back
    // unchanged above.
    return a.keyAscii;
}

void Control::visibilityChanged() {
    if (!form_ || !form_->isShown()) return;
    // It is the focused control that gets tested, not this one: hiding or disabling a frame must
    // also take the focus from a text box inside it.
    Control* f = form_->focus_;
    if (f && !f->canHoldFocus()) form_->focusCannotStay(*f);
}

int16_t Control::Index() const {
    if (index_ < 0) raise(err::NotAnArray);
    return index_;
}

ObjectRef Control::Container() const {
    if (container_) return container_->shared_from_this();
    return form_ ? form_->shared_from_this() : nullptr;
}

ObjectRef Control::Parent() const { return form_ ? form_->shared_from_this() : nullptr; }

void Control::setLeft(int32_t v) {
    if (left_ == v) return;
    left_ = v;
    changed(L"Left");
}

void Control::setTop(int32_t v) {
    if (top_ == v) return;
    top_ = v;
    changed(L"Top");
}

void Control::setWidth(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    if (width_ == v) return;
    width_ = v;
    changed(L"Width");
}

void Control::setHeight(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    if (height_ == v) return;
    height_ = v;
    changed(L"Height");
}

void Control::Move(int32_t left, const Variant& top, const Variant& width, const Variant& height) {
    // An empty Variant counts as an omitted argument, just like a missing one.
    auto given = [](const Variant& v) { return !v.isMissing() && !v.isEmpty(); };
    // Both sizes are converted and checked before the first setter runs, so a negative width or
    // height raises before the control has moved.
    int32_t w = given(width) ? CLng(width) : width_;
    int32_t h = given(height) ? CLng(height) : height_;
    if (w < 0 || h < 0) raise(err::InvalidPropertyValue);
    setLeft(left);
    if (given(top)) setTop(CLng(top));
    // Width and height go through virtual setters, so a type's own rules for them apply to Move()
    // as well.
    if (given(width)) setWidth(w);
    if (given(height)) setHeight(h);
}

void Control::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed(L"Visible");
    if (!v) visibilityChanged();
}

void Control::setEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    changed(L"Enabled");
    if (!v) visibilityChanged();
}

void Control::setTag(const Text& v) {
    if (tag_ == v) return;
    tag_ = v;
    changed(L"Tag");
}

void Control::setToolTipText(const Text& v) {
    if (toolTip_ == v) return;
    toolTip_ = v;
    changed(L"ToolTipText");
}

int16_t Control::TabIndex() const {
    if (!form_) return 0;
    const auto& order = form_->tabOrder_;
    // The index is not stored but is the control's position in the form's tab order; a control not
    // listed there reports 0.
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? int16_t{0} : static_cast<int16_t>(it - order.begin());
}

void Control::setTabIndex(int16_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    if (!form_) return;
    auto& order = form_->tabOrder_;
    auto it = std::find(order.begin(), order.end(), this);
    if (it == order.end()) return;
    // Removing the control first makes v a position among the others: in A, B, C, moving A to 2
    // gives B, C, A, and any larger number also puts it last.
    order.erase(it);
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(v), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
    changed(L"TabIndex");
}

void Control::setTabStop(bool v) {
    if (tabStop_ == v) return;
    tabStop_ = v;
    changed(L"TabStop");
}

void Control::setFontName(const Text& v) {
    if (font_.name == v) return;
    font_.name = v;
    changed(L"FontName");
}

void Control::setFontSize(float v) {
    // The range test is negated as a whole so that NaN, which fails both comparisons, is rejected
    // too.
    if (!(v > 0 && v <= 2048)) raise(err::InvalidPropertyValue);
    if (font_.size == v) return;
    font_.size = v;
    changed(L"FontSize");
}

void Control::setFontBold(bool v) {
    if (font_.bold == v) return;
    font_.bold = v;
    changed(L"FontBold");
}

void Control::setFontItalic(bool v) {
    if (font_.italic == v) return;
    font_.italic = v;
    changed(L"FontItalic");
}

void Control::setFontUnderline(bool v) {
    if (font_.underline == v) return;
    font_.underline = v;
    changed(L"FontUnderline");
}

void Control::setBackColor(int32_t v) {
    if (backColor_ == v) return;
    backColor_ = v;
    changed(L"BackColor");
}

void Control::setForeColor(int32_t v) {
    if (foreColor_ == v) return;
    foreColor_ = v;
    changed(L"ForeColor");
}

void Control::SetFocus() {
    if (!form_ || !form_->isShown() || !canHoldFocus()) raise(err::InvalidCall);
    form_->moveFocus(this);
}

bool Control::shownOnScreen() const {
    if (!form_ || !form_->isShown()) return false;
    // The walk starts at the control itself and goes outwards, so a visible control in a hidden
    // frame does not count as shown.
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_) return false;
    return true;
}

bool Control::enabledForUser() const {
    if (!form_ || !form_->Enabled()) return false;
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::canHoldFocus() const { return takesFocus() && shownOnScreen() && enabledForUser(); }

bool Control::hasFocus() const { return form_ && form_->focused() == this; }

}  // namespace qm::ui
