#pragma once
// Pictures: the system's own, drawn by the project and built into the platform from the XPM files
// in pictures/, reached by name wherever a window names a picture (a button's Picture, the
// pictures of an image list). A view draws them from their pixels.

#include <cstdint>
#include <vector>

#include "platform/system/text.h"

namespace qm::ui {

struct Picture {
    Text name;
    int32_t width = 0, height = 0;  // pixels
    // Row by row from the top, each 0xAARRGGBB; alpha 0 is transparent.
    std::vector<uint32_t> pixels;

    uint32_t pixel(int32_t x, int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The names of the system's pictures: the error, group and information signs of the error tree,
// the printer of print buttons and the picture of a window (its icon).
namespace picture {
inline constexpr const wchar_t* Error = L"error";
inline constexpr const wchar_t* Group = L"group";
inline constexpr const wchar_t* Information = L"information";
inline constexpr const wchar_t* Printer = L"printer";
inline constexpr const wchar_t* Window = L"window";
}  // namespace picture

// The system's picture of that name (matched without regard to case), nullptr for any other.
const Picture* systemPicture(const Text& name);

// Reads a picture in XPM form (the strings of its C array: the values line, the colours, the
// pixel rows), colours given as "#RRGGBB" or "None". 481 when it is not such a picture.
Picture readXpm(const Text& name, const char* const* lines, std::size_t count);

}  // namespace qm::ui
