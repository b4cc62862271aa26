/*
 * Implements the standard control types and the factory that turns a declaration into a control.
 * For each type, describe() lists the members reachable by name, applyDesign() sets the state at
 * load and copyFrom() fills a run-time element; the overrides here call a base version first and
 * then add their own fields. Setters store the value, announce it and then fire the event if there
 * is one, so a handler sees the new state. User input arrives through defaultKey() and userClick()
 * and ends in the same setters or events that program code uses.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/automation/convert.h"
#include "platform/ui/custom_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/tree_view.h"

namespace qm::ui {

namespace {
// Shared by the text box and the label. It relies on align::Left being the lowest and
// align::Center the highest alignment value; check boxes and option buttons accept only 0 and 1
// and test that themselves.
void checkAlignment(int16_t v) {
    if (v < align::Left || v > align::Center) raise(err::InvalidPropertyValue);
}
}  // namespace

const wchar_t* controlClassName(ControlType type) {
    // A new control type needs a case here and in makeControl(). One left out here yields the
    // general name "Control", while makeControl() raises an error for it.
    switch (type) {
        case ControlType::TextBox: return TextBox::kClassName;
        case ControlType::ComboBox: return ComboBox::kClassName;
        case ControlType::ListBox: return ListBox::kClassName;
        case ControlType::CheckBox: return CheckBox::kClassName;
        case ControlType::OptionButton: return OptionButton::kClassName;
        case ControlType::Label: return Label::kClassName;
        case ControlType::CommandButton: return CommandButton::kClassName;
        case ControlType::Frame: return Frame::kClassName;
        case ControlType::Menu: return Menu::kClassName;
        case ControlType::PictureBox: return PictureBox::kClassName;
        case ControlType::Image: return Image::kClassName;
        case ControlType::CustomTextBox: return CustomTextBox::kClassName;
        case ControlType::CustomSiNo: return CustomSiNo::kClassName;
        case ControlType::Grid: return Grid::kClassName;
        case ControlType::TreeView: return TreeView::kClassName;
        case ControlType::ImageList: return ImageList::kClassName;
    }
    return L"Control";
}

// The constructors defined in this file do not apply the design, so such a control holds its
// member defaults until applyDesign() runs.
ControlRef makeControl(Form& form, const ControlDecl& d) {
    switch (d.type) {
        case ControlType::TextBox: return std::make_shared<TextBox>(form, d);
        case ControlType::ComboBox: return std::make_shared<ComboBox>(form, d);
        case ControlType::ListBox: return std::make_shared<ListBox>(form, d);
        case ControlType::CheckBox: return std::make_shared<CheckBox>(form, d);
        case ControlType::OptionButton: return std::make_shared<OptionButton>(form, d);
        case ControlType::Label: return std::make_shared<Label>(form, d);
        case ControlType::CommandButton: return std::make_shared<CommandButton>(form, d);
        case ControlType::Frame: return std::make_shared<Frame>(form, d);
        case ControlType::Menu: return std::make_shared<Menu>(form, d);
        case ControlType::PictureBox: return std::make_shared<PictureBox>(form, d);
        case ControlType::Image: return std::make_shared<Image>(form, d);
        case ControlType::CustomTextBox: return std::make_shared<CustomTextBox>(form, d);
        case ControlType::CustomSiNo: return std::make_shared<CustomSiNo>(form, d);
        case ControlType::Grid: return std::make_shared<Grid>(form, d);
        case ControlType::TreeView: return std::make_shared<TreeView>(form, d);
        case ControlType::ImageList: return std::make_shared<ImageList>(form, d);
    }
    raise(err::InvalidCall);
}

// --- Text box -----------------------------------------------------------------------------

void TextBox::describe(Members<TextBox>& m) {
    // ScrollBars is registered with a getter alone. MultiLine does have a setter, but it only
    // raises an error.
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    m.property(L"Text", &TextBox::text, &TextBox::setText)
        .property(L"MaxLength", &TextBox::MaxLength, &TextBox::setMaxLength)
        .property(L"Alignment", &TextBox::Alignment, &TextBox::setAlignment)
        .property(L"Locked", &TextBox::Locked, &TextBox::setLocked)
        .property(L"MultiLine", &TextBox::MultiLine, &TextBox::setMultiLine)
        .get(L"ScrollBars", &TextBox::ScrollBars)
        .property(L"SelStart", &TextBox::SelStart, &TextBox::setSelStart)
        .property(L"SelLength", &TextBox::SelLength, &TextBox::setSelLength)
        .property(L"SelText", &TextBox::SelText, &TextBox::setSelText);
}

TextBox::TextBox(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void TextBox::applyDesign() {
    Control::applyDesign();
    maxLength_ = design_.maxLength;
    // The design's caption serves as the initial text. A limit of 0 means unlimited; with a limit
    // of 3, "abcd" starts as "abc". maxLength_ must therefore be set before this line.
    text_ = maxLength_ > 0 ? design_.caption.substr(0, static_cast<std::size_t>(maxLength_)) : design_.caption;
    alignment_ = design_.alignment;
    locked_ = design_.locked;
    selStart_ = selLength_ = 0;
}

void TextBox::copyFrom(const Control& element) {
    Control::copyFrom(element);
    // The cast is unchecked, so the caller must pass an element of the same type; the same holds
    // for the other copyFrom() overrides.
    const auto& e = static_cast<const TextBox&>(element);
    // The selection is not copied, as it belongs to the user's work in the source element.
    text_ = e.text_, maxLength_ = e.maxLength_, alignment_ = e.alignment_, locked_ = e.locked_;
}

void TextBox::setText(const Text& v) {
    // Text that is too long is cut to the limit here, whereas replaceSelection() refuses it as a
    // whole.
    Text t = maxLength_ > 0 && v.size() > static_cast<std::size_t>(maxLength_)
        ? v.substr(0, static_cast<std::size_t>(maxLength_))
        : v;
    // The comparison uses the cut text: with a limit of 3 and "abc" present, assigning "abcd"
    // changes nothing and fires no Change.
    if (t == text_) return;
    text_ = std::move(t);
    // The old selection may lie beyond the new text, so it is reset before the announcement and
    // the handler can read it.
    selStart_ = selLength_ = 0;
    changed(L"Text");
    fire(Event::Change);
}

void TextBox::setMaxLength(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    if (maxLength_ == v) return;
    // The text already present is not cut; the new limit applies from the next assignment or
    // insertion.
    maxLength_ = v;
    changed(L"MaxLength");
}

void TextBox::setAlignment(int16_t v) {
    checkAlignment(v);
    if (alignment_ == v) return;
    alignment_ = v;
    changed(L"Alignment");
}

void TextBox::setLocked(bool v) {
    if (locked_ == v) return;
    locked_ = v;
    changed(L"Locked");
}

void TextBox::setMultiLine(bool) { raise(err::NotAtRunTime); }

void TextBox::setSelStart(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    // A start beyond the end becomes the end: 9 in a text of 5 characters gives 5. The length is
    // then cleared, since it was measured from the old start.
    selStart_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()));
    selLength_ = 0;
    changed(L"SelStart");
}

void TextBox::setSelLength(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    // The selection cannot run past the text: with 5 characters and a start of 3, the length is at
    // most 2.
    selLength_ = std::min<int32_t>(v, static_cast<int32_t>(text_.size()) - selStart_);
    changed(L"SelLength");
}

Text TextBox::SelText() const {
    // substr throws when its start is beyond the end, hence the limit; a length that is too large
    // it shortens by itself.
    std::size_t start = std::min(static_cast<std::size_t>(selStart_), text_.size());
    return text_.substr(start, static_cast<std::size_t>(selLength_));
}

void TextBox::setSelText(const Text& v) { replaceSelection(v); }

// The single path for typing, deleting and assigning SelText. For example, "hello" with start 1
// and length 3, replaced with "a", becomes "hao" with the caret at 2.
void TextBox::replaceSelection(const Text& with) {
    selStart_ = std::min<int32_t>(selStart_, static_cast<int32_t>(text_.size()));
    selLength_ = std::min<int32_t>(selLength_, static_cast<int32_t>(text_.size()) - selStart_);
    // The change is made on a copy, so a result over the limit can be dropped whole, with the text
    // unchanged and no event fired.
    Text t = text_;
    t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), with);
    if (maxLength_ > 0 && t.size() > static_cast<std::size_t>(maxLength_)) return;
    // Worked out before the event, because a Change handler may assign the text and so reset
    // selStart_.
    int32_t caret = selStart_ + static_cast<int32_t>(with.size());
    // Replacing a selection with the same text still moves the caret, but announces nothing and
    // fires no Change.
    if (t != text_) {
        text_ = std::move(t);
        changed(L"Text");
        fire(Event::Change);
    }
    // The Change handler may have shortened the text, so the caret is limited to the length it has
    // now.
    selStart_ = std::min<int32_t>(caret, static_cast<int32_t>(text_.size()));
    selLength_ = 0;
}

void TextBox::defaultKey(int16_t key) {
    if (locked_) return;
    if (key == key::Back) {
        // With nothing selected, Back first selects the character before the caret, so one
        // replacement covers both cases. At the start of the text nothing gets selected and
        // nothing changes.
        if (selLength_ == 0 && selStart_ > 0) --selStart_, selLength_ = 1;
        replaceSelection(Text());
    } else if (key == key::Return) {
        // In a single-line box Return inserts nothing.
        if (design_.multiLine) replaceSelection(L"\r\n");
    } else if (key >= key::Space) {
        replaceSelection(Text(1, static_cast<wchar_t>(key)));
    }
}

// --- Lists --------------------------------------------------------------------------------

void ListControl::applyDesign() {
    Control::applyDesign();
    // applyDesign() runs at every load, so entries added since the last one must go before the
    // design's list is read in.
    items_.clear();
    for (const Text& t : design_.list) items_.push_back(Item{t, 0});
    listIndex_ = -1;
    newIndex_ = -1;
}

void ListControl::AddItem(const Text& item, const Variant& index) {
    // Without an index the entry goes to the end.
    std::size_t at = items_.size();
    if (!index.isMissing() && !index.isEmpty()) {
        int32_t i = CLng(index);
        // An index equal to the number of entries is valid and also appends.
        if (i < 0 || i > static_cast<int32_t>(items_.size())) raise(err::InvalidCall);
        at = static_cast<std::size_t>(i);
    }
    // Positions and counts are handled as int16_t, whose largest value is 32767.
    if (items_.size() >= 32767) raise(err::OutOfMemory);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{item, 0});
    newIndex_ = static_cast<int16_t>(at);
    // Keeps the same entry selected: with entry 2 selected, an insertion at 2 or before moves it
    // to 3. The selection itself has not changed, so no Click is fired.
    if (listIndex_ >= 0 && static_cast<std::size_t>(listIndex_) >= at) ++listIndex_;
    changed(L"List");
}

void ListControl::RemoveItem(int16_t index) {
    if (index < 0 || index >= ListCount()) raise(err::InvalidCall);
    items_.erase(items_.begin() + index);
    // Removing the selected entry leaves nothing selected. Removing an earlier one shifts the
    // number: with 3 selected, removing 1 makes it 2.
    if (listIndex_ == index) {
        listIndex_ = -1;
        // Called after listIndex_ is updated, because a drop-down combo box announces its Text
        // here and works that text out from listIndex_.
        selectionMoved();
        changed(L"ListIndex");
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    // The remembered position of the last added entry no longer holds once entries have shifted.
    newIndex_ = -1;
    changed(L"List");
}

void ListControl::Clear() {
    // Noted before the reset, so that ListIndex is announced only if an entry really was selected.
    bool selected = listIndex_ >= 0;
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    selectionMoved();
    changed(L"List");
    if (selected) changed(L"ListIndex");
}

void ListControl::setListIndex(int16_t v) {
    // -1 is valid and removes the selection.
    if (v < -1 || v >= ListCount()) raise(err::InvalidPropertyValue);
    if (listIndex_ != v) {
        listIndex_ = v;
        selectionMoved();
        changed(L"ListIndex");
    }
    // Click fires even if the index stays the same, and for -1 too; only the announcement depends
    // on a change.
    fire(Event::Click);
}

Text ListControl::List(int16_t index) const {
    if (index < 0 || index >= ListCount()) raise(err::InvalidPropertyIndex);
    return items_[static_cast<std::size_t>(index)].text;
}

void ListControl::setList(int16_t index, const Text& v) {
    if (index < 0 || index >= ListCount()) raise(err::InvalidPropertyIndex);
    items_[static_cast<std::size_t>(index)].text = v;
    // Rewriting the selected entry also changes what a drop-down combo box shows as its text.
    if (index == listIndex_) selectionMoved();
    changed(L"List");
}

int32_t ListControl::ItemData(int16_t index) const {
    if (index < 0 || index >= ListCount()) raise(err::InvalidPropertyIndex);
    return items_[static_cast<std::size_t>(index)].data;
}

void ListControl::setItemData(int16_t index, int32_t v) {
    if (index < 0 || index >= ListCount()) raise(err::InvalidPropertyIndex);
    items_[static_cast<std::size_t>(index)].data = v;
    changed(L"ItemData");
}

// Compares whole texts without regard to case; the first of several equal entries wins, and -1
// means none.
int16_t ListControl::findEntry(const Text& text) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (equalsNoCase(items_[i].text, text)) return static_cast<int16_t>(i);
    return -1;
}

void ListControl::defaultKey(int16_t key) {
    // A character selects the next entry that begins with it.
    if (key < key::Space || items_.empty()) return;
    wchar_t k = foldUpper(static_cast<wchar_t>(key));
    const std::size_t n = items_.size();
    // With nothing selected, starting from the last entry makes the first step wrap round to entry
    // 0: with 4 entries, (3 + 1) % 4 is 0.
    std::size_t start = listIndex_ < 0 ? n - 1 : static_cast<std::size_t>(listIndex_);
    // Running to n inclusive tries the selected entry last. With entry 1 of 4 selected the order
    // is 2, 3, 0, 1, so a sole match is chosen again and fires Click once more.
    for (std::size_t s = 1; s <= n; ++s) {
        std::size_t i = (start + s) % n;
        if (!items_[i].text.empty() && foldUpper(items_[i].text[0]) == k) {
            setListIndex(static_cast<int16_t>(i));
            return;
        }
    }
}

void ComboBox::describe(Members<ComboBox>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    // The missing default is what AddItem() recognises as "no index given".
    m.method(L"AddItem", &ComboBox::AddItem, {Variant::missing()})
        .method(L"RemoveItem", &ComboBox::RemoveItem)
        .method(L"Clear", &ComboBox::Clear)
        .get(L"ListCount", &ComboBox::ListCount)
        .property(L"ListIndex", &ComboBox::ListIndex, &ComboBox::setListIndex)
        .get(L"NewIndex", &ComboBox::NewIndex)
        .property(L"List", &ComboBox::List, &ComboBox::setList)
        .property(L"ItemData", &ComboBox::ItemData, &ComboBox::setItemData)
        .property(L"Text", &ComboBox::text, &ComboBox::setText)
        .property(L"Style", &ComboBox::Style, &ComboBox::setStyle)
        .property(L"Locked", &ComboBox::Locked, &ComboBox::setLocked);
}

ComboBox::ComboBox(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void ComboBox::applyDesign() {
    ListControl::applyDesign();
    // A drop-down list has no text of its own, since text() reads the selected entry; the other
    // styles start with the design's caption.
    typed_ = isDropDownList() ? Text() : design_.caption;
    locked_ = design_.locked;
}

void ComboBox::copyFrom(const Control& element) {
    Control::copyFrom(element);
    // Entries and selection are not taken over here, only the lock and, for an editable style, the
    // typed text.
    const auto& e = static_cast<const ComboBox&>(element);
    locked_ = e.locked_;
    typed_ = isDropDownList() ? Text() : e.typed_;
}

void ComboBox::setStyle(int16_t) { raise(err::NotAtRunTime); }

Text ComboBox::text() const {
    if (!isDropDownList()) return typed_;
    return listIndex_ < 0 ? Text() : items_[static_cast<std::size_t>(listIndex_)].text;
}

void ComboBox::setText(const Text& v) {
    if (isDropDownList()) {
        // Assigning text to a drop-down list means selecting the entry that matches it, so this
        // fires Click even if that entry is already selected. Text that matches no entry raises an
        // error.
        int16_t i = findEntry(v);
        if (i < 0) raise(err::ReadOnlyProperty);
        setListIndex(i);
        return;
    }
    // In an editable combo the selection follows the text, -1 when nothing matches. listIndex_ is
    // set directly because setListIndex() would fire Click and put the entry's spelling in place
    // of what was typed.
    int16_t match = findEntry(v);
    if (listIndex_ != match) {
        listIndex_ = match;
        changed(L"ListIndex");
    }
    // Unlike the search above, this comparison respects case: "ana" replaced with "Ana" can keep
    // the same entry selected and still fire Change.
    if (typed_ == v) return;
    typed_ = v;
    changed(L"Text");
    fire(Event::Change);
}

void ComboBox::setListIndex(int16_t v) {
    // The typed text is replaced before the base call fires Click, so the handler reads the new
    // text. Selecting -1 leaves the typed text alone, and an index out of range is left for the
    // base call to reject.
    if (!isDropDownList() && v >= 0 && v < ListCount()) {
        Text t = items_[static_cast<std::size_t>(v)].text;
        if (typed_ != t) typed_ = std::move(t), changed(L"Text");
    }
    ListControl::setListIndex(v);
}

void ComboBox::selectionMoved() {
    // Only a drop-down list takes its text from the selection; the editable styles announce Text
    // where they change typed_.
    if (isDropDownList()) changed(L"Text");
}

void ComboBox::setHeight(int32_t v) {
    // The height can be set only in the simple style. Move() with a height reaches this check too,
    // through the virtual call.
    if (design_.style != combo::Simple) raise(err::ReadOnlyProperty);
    Control::setHeight(v);
}

void ComboBox::setLocked(bool v) {
    if (locked_ == v) return;
    locked_ = v;
    changed(L"Locked");
}

void ComboBox::defaultKey(int16_t key) {
    if (locked_) return;
    if (isDropDownList()) {
        // A drop-down list cannot be typed into, so a key searches the entries instead.
        ListControl::defaultKey(key);
        return;
    }
    if (key == key::Back) {
        // There is no caret in this control's state: Back removes the last character and other
        // keys add at the end.
        if (!typed_.empty()) setText(typed_.substr(0, typed_.size() - 1));
    } else if (key >= key::Space) {
        // Going through setText() matches the entries again at each key: "An" plus "a" selects an
        // entry "ANA" without firing Click.
        setText(typed_ + static_cast<wchar_t>(key));
    }
}

void ListBox::describe(Members<ListBox>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    // Text is registered with a getter alone, so by name it can be read but not assigned; the
    // selection is changed through ListIndex.
    m.method(L"AddItem", &ListBox::AddItem, {Variant::missing()})
        .method(L"RemoveItem", &ListBox::RemoveItem)
        .method(L"Clear", &ListBox::Clear)
        .get(L"ListCount", &ListBox::ListCount)
        .property(L"ListIndex", &ListBox::ListIndex, &ListBox::setListIndex)
        .get(L"NewIndex", &ListBox::NewIndex)
        .property(L"List", &ListBox::List, &ListBox::setList)
        .property(L"ItemData", &ListBox::ItemData, &ListBox::setItemData)
        .get(L"Text", &ListBox::text);
}

ListBox::ListBox(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

// With nothing selected the text is empty rather than an error.
Text ListBox::text() const { return listIndex_ < 0 ? Text() : items_[static_cast<std::size_t>(listIndex_)].text; }

// --- Check box and option button ----------------------------------------------------------

void CheckBox::describe(Members<CheckBox>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    m.property(L"Caption", &CheckBox::Caption, &CheckBox::setCaption)
        .property(L"Value", &CheckBox::Value, &CheckBox::setValue)
        .property(L"Alignment", &CheckBox::Alignment, &CheckBox::setAlignment);
}

CheckBox::CheckBox(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void CheckBox::applyDesign() {
    Control::applyDesign();
    caption_ = design_.caption;
    value_ = static_cast<int16_t>(design_.value);
    alignment_ = design_.alignment;
}

void CheckBox::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const CheckBox&>(element);
    caption_ = e.caption_, value_ = e.value_, alignment_ = e.alignment_;
}

void CheckBox::setCaption(const Text& v) {
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

void CheckBox::setValue(int16_t v) {
    // Three states are accepted, although Space and clicks only ever set 0 or 1.
    if (v < 0 || v > 2) raise(err::InvalidPropertyValue);
    if (value_ == v) return;
    value_ = v;
    changed(L"Value");
    // An assignment from code fires Click just as a user's click does, provided the value changes.
    fire(Event::Click);
}

void CheckBox::setAlignment(int16_t v) {
    if (v < 0 || v > 1) raise(err::InvalidPropertyValue);
    if (alignment_ == v) return;
    alignment_ = v;
    changed(L"Alignment");
}

void CheckBox::defaultKey(int16_t key) {
    // Only 1 goes to 0; both 0 and 2 go to 1.
    if (key == key::Space) setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::userClick() {
    focusHere();
    // setValue() already fires Click, so calling Control::userClick() here would fire it twice.
    if (form_ && shownOnScreen() && enabledForUser()) setValue(value_ == 1 ? 0 : 1);
}

void OptionButton::describe(Members<OptionButton>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    m.property(L"Caption", &OptionButton::Caption, &OptionButton::setCaption)
        .property(L"Value", &OptionButton::Value, &OptionButton::setValue)
        .property(L"Alignment", &OptionButton::Alignment, &OptionButton::setAlignment);
}

OptionButton::OptionButton(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void OptionButton::applyDesign() {
    Control::applyDesign();
    caption_ = design_.caption;
    // A non-zero design value counts as selected.
    value_ = design_.value != 0;
    alignment_ = design_.alignment;
}

void OptionButton::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const OptionButton&>(element);
    caption_ = e.caption_, alignment_ = e.alignment_;
    value_ = false;  // one selected option per container
}

void OptionButton::setCaption(const Text& v) {
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

void OptionButton::setValue(bool v) {
    // Choosing an option that is already selected does nothing, so it fires no second Click.
    if (value_ == v) return;
    value_ = v;
    changed(L"Value");
    // Clearing an option is announced but fires no Click and leaves the others as they are.
    if (!v) return;
    // Options exclude each other only within one container, so a frame forms its own group; those
    // placed directly on the form have a null container_ and form another.
    if (form_)
        for (const ControlRef& c : form_->controls())
            if (auto* o = dynamic_cast<OptionButton*>(c.get());
                o && o != this && o->container_ == container_ && o->value_) {
                // The field is written directly, with the change announced by hand, and no Click
                // is fired for the option that loses the selection.
                o->value_ = false;
                o->changed(L"Value");
            }
    // Click comes last, so the handler finds the other options of the group already cleared.
    fire(Event::Click);
}

void OptionButton::setAlignment(int16_t v) {
    if (v < 0 || v > 1) raise(err::InvalidPropertyValue);
    if (alignment_ == v) return;
    alignment_ = v;
    changed(L"Alignment");
}

void OptionButton::defaultKey(int16_t key) {
    // Space can select an option but never clear it, unlike in a check box.
    if (key == key::Space) setValue(true);
}

void OptionButton::userClick() {
    focusHere();
    if (form_ && shownOnScreen() && enabledForUser()) setValue(true);
}

// --- Label --------------------------------------------------------------------------------

void Label::describe(Members<Label>& m) {
    // Without kFocus a label has no SetFocus or TabStop, yet it keeps a TabIndex and so a place in
    // the tab order.
    describeControl(m, kPlace | kFont | kBack | kFore | kTabIndex | kToolTip | kEnabled);
    m.property(L"Caption", &Label::Caption, &Label::setCaption)
        .property(L"Alignment", &Label::Alignment, &Label::setAlignment)
        .property(L"BackStyle", &Label::BackStyle, &Label::setBackStyle);
}

Label::Label(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void Label::applyDesign() {
    Control::applyDesign();
    caption_ = design_.caption;
    alignment_ = design_.alignment;
    backStyle_ = design_.backStyle;
}

void Label::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const Label&>(element);
    caption_ = e.caption_, alignment_ = e.alignment_, backStyle_ = e.backStyle_;
}

void Label::setCaption(const Text& v) {
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

void Label::setAlignment(int16_t v) {
    checkAlignment(v);
    if (alignment_ == v) return;
    alignment_ = v;
    changed(L"Alignment");
}

void Label::setBackStyle(int16_t v) {
    if (v < 0 || v > 1) raise(err::InvalidPropertyValue);
    if (backStyle_ == v) return;
    backStyle_ = v;
    changed(L"BackStyle");
}

// --- Command button -----------------------------------------------------------------------

void CommandButton::describe(Members<CommandButton>& m) {
    // kFore is left out, so ForeColor cannot be reached by name on a button.
    describeControl(m, kPlace | kFont | kBack | kFocus | kTabIndex | kToolTip | kEnabled);
    m.property(L"Caption", &CommandButton::Caption, &CommandButton::setCaption)
        .property(L"Default", &CommandButton::Default, &CommandButton::setDefault)
        .property(L"Cancel", &CommandButton::Cancel, &CommandButton::setCancel)
        .get(L"Style", &CommandButton::Style)
        .property(L"Picture", &CommandButton::Picture, &CommandButton::setPicture)
        .property(L"Value", &CommandButton::Value, &CommandButton::setValue);
}

CommandButton::CommandButton(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void CommandButton::applyDesign() {
    Control::applyDesign();
    caption_ = design_.caption;
    picture_ = design_.picture;
    default_ = design_.isDefault;
    cancel_ = design_.isCancel;
}

void CommandButton::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const CommandButton&>(element);
    caption_ = e.caption_, picture_ = e.picture_;
    default_ = cancel_ = false;  // one default and one cancel button per form
}

void CommandButton::setCaption(const Text& v) {
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

void CommandButton::setDefault(bool v) {
    if (default_ == v) return;
    // Any other default button on the whole form gives way first, whatever its container, unlike
    // option buttons. Setting false touches no other button and may leave the form without a
    // default.
    if (v && form_)
        for (const ControlRef& c : form_->controls())
            if (auto* b = dynamic_cast<CommandButton*>(c.get()); b && b != this && b->default_) {
                b->default_ = false;
                b->changed(L"Default");
            }
    default_ = v;
    changed(L"Default");
}

void CommandButton::setCancel(bool v) {
    if (cancel_ == v) return;
    // The same rule as for Default, tracked separately, so one button can be both.
    if (v && form_)
        for (const ControlRef& c : form_->controls())
            if (auto* b = dynamic_cast<CommandButton*>(c.get()); b && b != this && b->cancel_) {
                b->cancel_ = false;
                b->changed(L"Cancel");
            }
    cancel_ = v;
    changed(L"Cancel");
}

void CommandButton::setPicture(const Text& v) {
    if (picture_ == v) return;
    picture_ = v;
    changed(L"Picture");
}

void CommandButton::setValue(bool v) {
    // Assigning True acts as a press of the button; False does nothing, and neither is stored.
    if (v) fire(Event::Click);
}

void CommandButton::defaultKey(int16_t key) {
    if (key == key::Space) fire(Event::Click);
}

void CommandButton::userClick() { Control::userClick(); }

// --- Frame and menu -----------------------------------------------------------------------

void Frame::describe(Members<Frame>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kTabIndex | kToolTip | kEnabled);
    m.property(L"Caption", &Frame::Caption, &Frame::setCaption);
}

Frame::Frame(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void Frame::applyDesign() {
    Control::applyDesign();
    caption_ = design_.caption;
}

void Frame::copyFrom(const Control& element) {
    Control::copyFrom(element);
    caption_ = static_cast<const Frame&>(element).caption_;
}

void Frame::setCaption(const Text& v) {
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

void Menu::describe(Members<Menu>& m) {
    // Only Enabled is asked for. Name, Index, Visible, Tag and Parent come along because
    // describeControl() adds them for every type.
    describeControl(m, kEnabled);
    m.property(L"Caption", &Menu::Caption, &Menu::setCaption).property(L"Checked", &Menu::Checked, &Menu::setChecked);
}

Menu::Menu(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void Menu::applyDesign() {
    Control::applyDesign();
    caption_ = design_.caption;
    // Menus have no design field of their own for the check mark; a non-zero value means checked.
    checked_ = design_.value != 0;
}

void Menu::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const Menu&>(element);
    caption_ = e.caption_, checked_ = e.checked_;
}

void Menu::setCaption(const Text& v) {
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

// Setting the mark only announces it and fires no Click, so a Click handler can toggle it without
// calling itself.
void Menu::setChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    changed(L"Checked");
}

// --- Picture box and image ----------------------------------------------------------------

void PictureBox::describe(Members<PictureBox>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    m.property(L"Picture", &PictureBox::Picture, &PictureBox::setPicture)
        .property(L"ScaleMode", &PictureBox::ScaleMode, &PictureBox::setScaleMode)
        .method(L"TextWidth", &PictureBox::TextWidth)
        .method(L"TextHeight", &PictureBox::TextHeight)
        .method(L"Cls", &PictureBox::Cls);
}

PictureBox::PictureBox(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void PictureBox::applyDesign() {
    Control::applyDesign();
    picture_ = design_.picture;
    // The scale goes back to twips at each load, whatever was set before.
    scaleMode_ = scale::Twips;
}

void PictureBox::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const PictureBox&>(element);
    picture_ = e.picture_, scaleMode_ = e.scaleMode_;
}

void PictureBox::setPicture(const Text& v) {
    if (picture_ == v) return;
    picture_ = v;
    changed(L"Picture");
}

void PictureBox::setScaleMode(int16_t v) {
    // The range test relies on the scale constants running without gaps from User to Centimeters.
    if (v < scale::User || v > scale::Centimeters) raise(err::InvalidPropertyValue);
    if (scaleMode_ == v) return;
    scaleMode_ = v;
    changed(L"ScaleMode");
}

// There are 1440 twips to an inch, so 1440 gives 72 points, 96 pixels, 12 characters, 1 inch,
// about 25.4 millimetres or 2.54 centimetres. The pixel case takes a fixed 15 twips per pixel,
// which is 96 to the inch.
double PictureBox::inScale(int32_t twips) const {
    switch (scaleMode_) {
        case scale::Points: return twips / 20.0;
        case scale::Pixels: return twips / 15.0;
        case scale::Characters: return twips / 120.0;
        case scale::Inches: return twips / 1440.0;
        case scale::Millimeters: return twips / 56.7;
        case scale::Centimeters: return twips / 567.0;
        default: return twips;  // twips, and a user scale left at its default
    }
}

// Measured with the control's current font, so the result changes with FontName and FontSize as
// well as with ScaleMode.
double PictureBox::TextWidth(const Text& text) const { return inScale(textWidthTwips(font_, text)); }

double PictureBox::TextHeight(const Text& text) const { return inScale(textHeightTwips(font_, text)); }

void Image::describe(Members<Image>& m) {
    // An image has no font, colours, focus or tab position by name, which sets it apart from a
    // picture box.
    describeControl(m, kPlace | kToolTip | kEnabled);
    m.property(L"Picture", &Image::Picture, &Image::setPicture)
        .property(L"Stretch", &Image::Stretch, &Image::setStretch);
}

Image::Image(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

void Image::applyDesign() {
    Control::applyDesign();
    picture_ = design_.picture;
    // Not read from the design: each load starts unstretched, while copyFrom() takes over the
    // source's current setting.
    stretch_ = false;
}

void Image::copyFrom(const Control& element) {
    Control::copyFrom(element);
    const auto& e = static_cast<const Image&>(element);
    picture_ = e.picture_, stretch_ = e.stretch_;
}

void Image::setPicture(const Text& v) {
    if (picture_ == v) return;
    picture_ = v;
    changed(L"Picture");
}

void Image::setStretch(bool v) {
    if (stretch_ == v) return;
    stretch_ = v;
    changed(L"Stretch");
}

}  // namespace qm::ui
