#pragma once
// The standard controls: text box, combo box, list box, check box, option button, label,
// command button, frame, menu item, picture box and image (the grid, the tree view and the image
// list have headers of their own). Each type's member table names only the members that type has.

#include <vector>

#include "platform/ui/control.h"

namespace qm::ui {

// Creates the control a declaration names (any type of window_decl.h).
ControlRef makeControl(Form& form, const ControlDecl& decl);

class TextBox : public Dispatchable<TextBox, Control> {
public:
    static constexpr const wchar_t* kClassName = L"TextBox";
    static void describe(Members<TextBox>& m);
    TextBox(Form& form, const ControlDecl& decl);

    const Text& text() const { return text_; }
    // Raises Change when the text changes; a text longer than MaxLength is cut to it.
    void setText(const Text& v);
    int32_t MaxLength() const { return maxLength_; }
    void setMaxLength(int32_t v);  // 0 none; 380 when negative
    int16_t Alignment() const { return static_cast<int16_t>(alignment_); }
    void setAlignment(int16_t v);  // 0 left, 1 right, 2 centre; else 380
    bool Locked() const { return locked_; }
    void setLocked(bool v);
    bool MultiLine() const { return design_.multiLine; }
    int16_t ScrollBars() const { return static_cast<int16_t>(design_.scrollBars); }
    void setMultiLine(bool v);  // 382: design only
    int32_t SelStart() const { return selStart_; }
    void setSelStart(int32_t v);  // 380 when negative; the selection length becomes 0
    int32_t SelLength() const { return selLength_; }
    void setSelLength(int32_t v);
    Text SelText() const;
    void setSelText(const Text& v);

    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;
    void defaultKey(int16_t key) override;

private:
    void replaceSelection(const Text& with);

    Text text_;
    int32_t maxLength_ = 0;
    int alignment_ = 0;
    bool locked_ = false;
    int32_t selStart_ = 0, selLength_ = 0;
};

// Entries with their item data, shared by the combo box and the list box.
class ListControl : public Control {
public:
    ListControl(Form& form, const ControlDecl& decl) : Control(form, decl) {}

    // Adds an entry at the end or at `index` (0..ListCount, else 5); NewIndex tells where.
    void AddItem(const Text& item, const Variant& index);
    void RemoveItem(int16_t index);  // 5 when out of range
    void Clear();                    // no entry stays selected
    int16_t ListCount() const { return static_cast<int16_t>(items_.size()); }
    int16_t ListIndex() const { return listIndex_; }
    // Selects an entry (-1: none) and raises Click at once; 380 when out of range.
    virtual void setListIndex(int16_t v);
    int16_t NewIndex() const { return newIndex_; }
    Text List(int16_t index) const;  // 381 when out of range
    void setList(int16_t index, const Text& v);
    int32_t ItemData(int16_t index) const;  // 381 when out of range
    void setItemData(int16_t index, int32_t v);
    // The first entry of that text, compared without regard to case; -1 when none.
    int16_t findEntry(const Text& text) const;
    const Text& entry(int16_t index) const { return items_.at(static_cast<std::size_t>(index)).text; }

    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void defaultKey(int16_t key) override;
    virtual void selectionMoved() {}  // the selected entry's text changed place or went

    struct Item {
        Text text;
        int32_t data = 0;
    };
    std::vector<Item> items_;
    int16_t listIndex_ = -1;
    int16_t newIndex_ = -1;
};

class ComboBox : public Dispatchable<ComboBox, ListControl> {
public:
    static constexpr const wchar_t* kClassName = L"ComboBox";
    static void describe(Members<ComboBox>& m);
    ComboBox(Form& form, const ControlDecl& decl);

    int16_t Style() const { return static_cast<int16_t>(design_.style); }
    void setStyle(int16_t v);  // 382: design only
    bool isDropDownList() const { return design_.style == combo::DropDownList; }
    // The selected entry's text (a drop-down list), or the text typed or set.
    Text text() const;
    // A drop-down list selects the entry of that text (Click), or raises 383 for a text it does
    // not hold (also ""), leaving the selection; other styles take any text (Change).
    void setText(const Text& v);
    void setHeight(int32_t v) override;  // 383: a drop-down's height follows its font
    bool Locked() const { return locked_; }
    void setLocked(bool v);
    void setListIndex(int16_t v) override;

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;
    void defaultKey(int16_t key) override;
    void selectionMoved() override;

private:
    Text typed_;  // the text of the editable styles
    bool locked_ = false;
};

class ListBox : public Dispatchable<ListBox, ListControl> {
public:
    static constexpr const wchar_t* kClassName = L"ListBox";
    static void describe(Members<ListBox>& m);
    ListBox(Form& form, const ControlDecl& decl);

    Text text() const;  // the selected entry's text, "" when none
};

class CheckBox : public Dispatchable<CheckBox, Control> {
public:
    static constexpr const wchar_t* kClassName = L"CheckBox";
    static void describe(Members<CheckBox>& m);
    CheckBox(Form& form, const ControlDecl& decl);

    const Text& Caption() const { return caption_; }
    void setCaption(const Text& v);
    int16_t Value() const { return value_; }
    void setValue(int16_t v);  // 0 unchecked, 1 checked, 2 grayed, else 380; a change raises Click
    int16_t Alignment() const { return static_cast<int16_t>(alignment_); }
    void setAlignment(int16_t v);

    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;
    void defaultKey(int16_t key) override;
    void userClick() override;

private:
    Text caption_;
    int16_t value_ = 0;
    int alignment_ = 0;
};

class OptionButton : public Dispatchable<OptionButton, Control> {
public:
    static constexpr const wchar_t* kClassName = L"OptionButton";
    static void describe(Members<OptionButton>& m);
    OptionButton(Form& form, const ControlDecl& decl);

    const Text& Caption() const { return caption_; }
    void setCaption(const Text& v);
    bool Value() const { return value_; }
    // True clears the other option buttons of its container and raises Click when it changes.
    void setValue(bool v);
    int16_t Alignment() const { return static_cast<int16_t>(alignment_); }
    void setAlignment(int16_t v);

    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;
    void defaultKey(int16_t key) override;
    void userClick() override;

private:
    Text caption_;
    bool value_ = false;
    int alignment_ = 0;
};

class Label : public Dispatchable<Label, Control> {
public:
    static constexpr const wchar_t* kClassName = L"Label";
    static void describe(Members<Label>& m);
    Label(Form& form, const ControlDecl& decl);

    const Text& Caption() const { return caption_; }  // may span lines with CR LF
    void setCaption(const Text& v);
    int16_t Alignment() const { return static_cast<int16_t>(alignment_); }
    void setAlignment(int16_t v);
    int16_t BackStyle() const { return static_cast<int16_t>(backStyle_); }
    void setBackStyle(int16_t v);  // 0 transparent, 1 opaque; else 380

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    Text caption_;
    int alignment_ = 0;
    int backStyle_ = 1;
};

class CommandButton : public Dispatchable<CommandButton, Control> {
public:
    static constexpr const wchar_t* kClassName = L"CommandButton";
    static void describe(Members<CommandButton>& m);
    CommandButton(Form& form, const ControlDecl& decl);

    const Text& Caption() const { return caption_; }
    void setCaption(const Text& v);
    bool Default() const { return default_; }
    void setDefault(bool v);  // one default button per form: the others stop being it
    bool Cancel() const { return cancel_; }
    void setCancel(bool v);
    int16_t Style() const { return static_cast<int16_t>(design_.style); }
    const Text& Picture() const { return picture_; }
    void setPicture(const Text& v);
    bool Value() const { return false; }
    void setValue(bool v);  // True raises Click

    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;
    void defaultKey(int16_t key) override;
    void userClick() override;

private:
    Text caption_;
    Text picture_;
    bool default_ = false, cancel_ = false;
};

// A container: what it holds is placed in its coordinates, hidden when it is hidden and
// unavailable when it is disabled.
class Frame : public Dispatchable<Frame, Control> {
public:
    static constexpr const wchar_t* kClassName = L"Frame";
    static void describe(Members<Frame>& m);
    Frame(Form& form, const ControlDecl& decl);

    const Text& Caption() const { return caption_; }
    void setCaption(const Text& v);

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    Text caption_;
};

class Menu : public Dispatchable<Menu, Control> {
public:
    static constexpr const wchar_t* kClassName = L"Menu";
    static void describe(Members<Menu>& m);
    Menu(Form& form, const ControlDecl& decl);

    const Text& Caption() const { return caption_; }
    void setCaption(const Text& v);
    bool Checked() const { return checked_; }
    void setChecked(bool v);

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    Text caption_;
    bool checked_ = false;
};

// Also measures texts in its font (headless: the deterministic widths of text_metrics.h).
class PictureBox : public Dispatchable<PictureBox, Control> {
public:
    static constexpr const wchar_t* kClassName = L"PictureBox";
    static void describe(Members<PictureBox>& m);
    PictureBox(Form& form, const ControlDecl& decl);

    const Text& Picture() const { return picture_; }
    void setPicture(const Text& v);
    int16_t ScaleMode() const { return static_cast<int16_t>(scaleMode_); }
    void setScaleMode(int16_t v);  // 0..7, else 380
    // The width and height of a text in the box's font, in its scale mode.
    double TextWidth(const Text& text) const;
    double TextHeight(const Text& text) const;
    void Cls() {}

    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    double inScale(int32_t twips) const;

    Text picture_;
    int scaleMode_ = scale::Twips;
};

class Image : public Dispatchable<Image, Control> {
public:
    static constexpr const wchar_t* kClassName = L"Image";
    static void describe(Members<Image>& m);
    Image(Form& form, const ControlDecl& decl);

    const Text& Picture() const { return picture_; }
    void setPicture(const Text& v);
    bool Stretch() const { return stretch_; }
    void setStretch(bool v);

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    Text picture_;
    bool stretch_ = false;
};

}  // namespace qm::ui
