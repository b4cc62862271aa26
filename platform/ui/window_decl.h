#pragma once
// A window declared as data: the form's design attributes and its controls, each with its type,
// name, index, container, place and size in twips and its design settings. The system's windows
// are declared once this way; tests declare host forms the same way in a few lines.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/system/text.h"

namespace qm::ui {

enum class ControlType : uint8_t {
    TextBox,
    ComboBox,
    ListBox,
    CheckBox,
    OptionButton,
    Label,
    CommandButton,
    Frame,
    Menu,
    PictureBox,
    Image,
    CustomTextBox,  // recording doubles of the host's own controls
    CustomSiNo,
    Grid,
    TreeView,
    ImageList,
};

// The class name TypeName shows for a control of the type ("TextBox", "ComboBox", ...).
const wchar_t* controlClassName(ControlType type);

namespace border {
inline constexpr int None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4,
                     SizableToolWindow = 5;
}
namespace startup {
inline constexpr int Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3;
}
namespace winstate {
inline constexpr int Normal = 0, Minimized = 1, Maximized = 2;
}
namespace align {
inline constexpr int Left = 0, Right = 1, Center = 2;
}
namespace combo {
inline constexpr int DropDown = 0, Simple = 1, DropDownList = 2;  // DropDownList: no typing
}
namespace button {
inline constexpr int Standard = 0, Graphical = 1;
}
namespace scale {
inline constexpr int User = 0, Twips = 1, Points = 2, Pixels = 3, Characters = 4, Inches = 5, Millimeters = 6,
                     Centimeters = 7;
}
namespace key {
inline constexpr int16_t Back = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
}
// Colours: RGB as &HBBGGRR, and the system colours.
namespace color {
inline constexpr int32_t White = 0xFFFFFF, Black = 0, LightYellow = 0xC0FFFF, DarkBlue = 0x800000;
inline constexpr int32_t ButtonFace = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t ButtonText = static_cast<int32_t>(0x80000012u);
inline constexpr int32_t Window = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t WindowText = static_cast<int32_t>(0x80000008u);
}  // namespace color

struct FontDecl {
    Text name = L"MS Sans Serif";
    float size = 8.25f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int16_t charset = 0;  // 2: symbol
};

struct ControlDecl {
    ControlType type = ControlType::Label;
    Text name;
    int16_t index = -1;  // 0 or more: an element of the control array `name`
    Text container;      // the frame or picture box holding it ("" the form), by name
    int16_t containerIndex = -1;
    int32_t left = 0, top = 0, width = 0, height = 0;  // in the container's coordinates
    Text caption;                                      // the caption, or the text of a text box or combo box
    Text tag;
    Text toolTip;
    std::optional<FontDecl> font;  // the form's font when not given
    std::optional<int32_t> backColor, foreColor;
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;
    bool isDefault = false;  // command buttons: takes Enter
    bool isCancel = false;   // command buttons: takes Esc
    int alignment = align::Left;
    int style = 0;  // combo box style; command button, check box, option button style
    int32_t maxLength = 0;
    bool locked = false;
    bool multiLine = false;
    int scrollBars = 0;  // 0 none, 1 horizontal, 2 vertical, 3 both
    int backStyle = 1;   // labels: 0 transparent, 1 opaque
    Text picture;        // the name of the picture supplied with the window
    int value = 0;       // check box 0/1/2; option button non-zero = selected
    // The entries of a list or combo box; the pictures of an image list, by name (picture.h).
    std::vector<Text> list;
    // Grids: the rows and columns, the fixed ones included.
    int32_t rows = 2, cols = 2, fixedRows = 1, fixedCols = 1;
    Text imageList;  // tree views: the image list of the form their pictures come from

    ControlDecl& place(int32_t l, int32_t t, int32_t w, int32_t h) {
        left = l, top = t, width = w, height = h;
        return *this;
    }
    ControlDecl& in(Text holder, int16_t holderIndex = -1) {
        container = std::move(holder);
        containerIndex = holderIndex;
        return *this;
    }
    ControlDecl& text(Text t) {
        caption = std::move(t);
        return *this;
    }
    ControlDecl& withTag(Text t) {
        tag = std::move(t);
        return *this;
    }
    ControlDecl& withToolTip(Text t) {
        toolTip = std::move(t);
        return *this;
    }
    ControlDecl& withFont(Text fontName, float size, bool bold = false) {
        FontDecl f;
        f.name = std::move(fontName), f.size = size, f.bold = bold;
        font = f;
        return *this;
    }
    ControlDecl& back(int32_t c) {
        backColor = c;
        return *this;
    }
    ControlDecl& fore(int32_t c) {
        foreColor = c;
        return *this;
    }
    ControlDecl& hidden() {
        visible = false;
        return *this;
    }
    ControlDecl& disabled() {
        enabled = false;
        return *this;
    }
    ControlDecl& noTabStop() {
        tabStop = false;
        return *this;
    }
    ControlDecl& asDefault() {
        isDefault = true;
        return *this;
    }
    ControlDecl& asCancel() {
        isCancel = true;
        return *this;
    }
    ControlDecl& aligned(int a) {
        alignment = a;
        return *this;
    }
    ControlDecl& styled(int s) {
        style = s;
        return *this;
    }
    ControlDecl& maxLen(int32_t n) {
        maxLength = n;
        return *this;
    }
    ControlDecl& readOnly() {
        locked = true;
        return *this;
    }
    ControlDecl& multiline(int bars = 0) {
        multiLine = true;
        scrollBars = bars;
        return *this;
    }
    ControlDecl& transparent() {
        backStyle = 0;
        return *this;
    }
    ControlDecl& withPicture(Text p) {
        picture = std::move(p);
        return *this;
    }
    ControlDecl& withValue(int v) {
        value = v;
        return *this;
    }
    ControlDecl& items(std::vector<Text> entries) {
        list = std::move(entries);
        return *this;
    }
    ControlDecl& cells(int32_t rowCount, int32_t colCount, int32_t fixedRowCount, int32_t fixedColCount) {
        rows = rowCount, cols = colCount, fixedRows = fixedRowCount, fixedCols = fixedColCount;
        return *this;
    }
    ControlDecl& withImages(Text imageListName) {
        imageList = std::move(imageListName);
        return *this;
    }
};

struct FormDecl {
    Text name;
    Text caption;
    int32_t left = 0, top = 0, width = 4800, height = 3600;
    int borderStyle = border::Sizable;
    bool controlBox = true;
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    int startUpPosition = startup::Manual;
    int windowState = winstate::Normal;
    Text icon;
    bool keyPreview = false;
    FontDecl font;
    int32_t backColor = color::ButtonFace;
    int32_t foreColor = color::ButtonText;
    Text tag;
    // The controls in design order (a deque: adding keeps earlier references valid). A
    // container is declared before what it holds; a control declared later lies over those
    // declared before it.
    std::deque<ControlDecl> controls;

    explicit FormDecl(Text formName = Text()) : name(std::move(formName)) {}

    ControlDecl& add(ControlType type, Text controlName, int16_t index = -1) {
        ControlDecl& c = controls.emplace_back();
        c.type = type;
        c.name = std::move(controlName);
        c.index = index;
        return c;
    }
    FormDecl& place(int32_t l, int32_t t, int32_t w, int32_t h) {
        left = l, top = t, width = w, height = h;
        return *this;
    }
    FormDecl& titled(Text c) {
        caption = std::move(c);
        return *this;
    }
};

}  // namespace qm::ui
