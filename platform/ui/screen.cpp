/*
 * Makes the screen's size, mouse pointer, active form and active control reachable by name. The
 * object holds no state: describe ties each name to a member, and the members ask the user
 * interface's functions at every call.
 */
#include "platform/ui/screen.h"

#include "platform/ui/desktop.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::ui {

void ScreenObject::describe(Members<ScreenObject>& m) {
    m.get(L"Width", &ScreenObject::Width)
        .get(L"Height", &ScreenObject::Height)
        .property(L"MousePointer", &ScreenObject::MousePointer, &ScreenObject::setMousePointer)
        .get(L"TwipsPerPixelX", &ScreenObject::TwipsPerPixelX)
        .get(L"TwipsPerPixelY", &ScreenObject::TwipsPerPixelY)
        .get(L"ActiveForm", &ScreenObject::ActiveForm)
        .get(L"ActiveControl", &ScreenObject::ActiveControl);
}

int32_t ScreenObject::Width() const { return screenWidth(); }
int32_t ScreenObject::Height() const { return screenHeight(); }
int16_t ScreenObject::MousePointer() const { return static_cast<int16_t>(screenMousePointer()); }

void ScreenObject::setMousePointer(int16_t pointer) {
    // The check comes first, so a refused value such as 16 or -1 leaves the current pointer in
    // place.
    if (pointer < 0 || (pointer > 15 && pointer != 99)) raise(err::InvalidPropertyValue);
    setScreenMousePointer(pointer);
}

int32_t ScreenObject::TwipsPerPixelX() const { return kTwipsPerPixel; }
int32_t ScreenObject::TwipsPerPixelY() const { return kTwipsPerPixel; }

ObjectRef ScreenObject::ActiveForm() const {
    Form* f = activeForm();
    // Shares ownership, so the caller may hold the form after it stops being active.
    return f ? f->shared_from_this() : nullptr;
}

ObjectRef ScreenObject::ActiveControl() const {
    Form* f = activeForm();
    return f ? f->ActiveControl() : nullptr;
}

ObjectRef Screen() {
    // Created at the first call; later calls return the same object.
    static const ObjectRef screen = std::make_shared<ScreenObject>();
    return screen;
}

}  // namespace qm::ui
