#pragma once
// The screen as the libraries reach it by name: Width and Height in twips, the mouse pointer
// (0 default, 11 hourglass), the twips per pixel, the active form and control.

#include "platform/automation/object.h"

namespace qm::ui {

class ScreenObject : public Dispatchable<ScreenObject> {
public:
    static constexpr const wchar_t* kClassName = L"Screen";
    static void describe(Members<ScreenObject>& m);

    int32_t Width() const;
    int32_t Height() const;
    int16_t MousePointer() const;
    void setMousePointer(int16_t pointer);
    int32_t TwipsPerPixelX() const;
    int32_t TwipsPerPixelY() const;
    ObjectRef ActiveForm() const;     // Nothing when no form is shown
    ObjectRef ActiveControl() const;  // the active form's focused control, or Nothing
};

// The one screen object of the process.
ObjectRef Screen();

}  // namespace qm::ui
