/*
 * Turns XPM string arrays into ARGB pixels and finds the built-in pictures by name. The XPM files
 * are included inside the unnamed namespace, which keeps their arrays private to this source. The
 * first call of systemPicture runs readXpm on all of them and keeps the results until the program
 * ends, so callers may store the pointers it returns. Malformed data raises InvalidPicture, while
 * an unknown name just gives nullptr.
 */
#include "platform/ui/picture.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/automation/error.h"

namespace qm::ui {

namespace {

#include "platform/ui/pictures/error.xpm"
#include "platform/ui/pictures/group.xpm"
#include "platform/ui/pictures/information.xpm"
#include "platform/ui/pictures/printer.xpm"
#include "platform/ui/pictures/window.xpm"

[[noreturn]] void notAPicture() { raise(err::InvalidPicture); }

// Accepts exactly six hex digits and then the end of the string. A shorter string stops the loop
// at its terminator, which is no digit, so nothing past it is read.
bool readHex(const char* s, uint32_t& out) {
    uint32_t v = 0;
    for (int i = 0; i < 6; ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'   ? c - 'a' + 10
            : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                     : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    out = v;
    return s[6] == '\0';
}

}  // namespace

Picture readXpm(const Text& name, const char* const* lines, std::size_t count) {
    if (count < 1 || !lines[0]) notAPicture();
    long width = 0, height = 0, colours = 0, perPixel = 0;
    {
        // Each strtol starts where the one before stopped. A missing number reads as 0, which the
        // range check below refuses.
        char* end = nullptr;
        const char* s = lines[0];
        width = std::strtol(s, &end, 10);
        height = std::strtol(s = end, &end, 10);
        colours = std::strtol(s = end, &end, 10);
        perPixel = std::strtol(s = end, &end, 10);
    }
    // The count must match exactly, since the loops below index lines by it: 16 rows and 3 colours
    // need 1 + 3 + 16 = 20 strings.
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || colours <= 0 || perPixel < 1 || perPixel > 2 ||
        count != static_cast<std::size_t>(1 + colours + height))
        notAPicture();
    const std::size_t cpp = static_cast<std::size_t>(perPixel);
    std::map<std::string, uint32_t> palette;
    for (long i = 0; i < colours; ++i) {
        const char* line = lines[1 + i];
        if (!line || std::strlen(line) < cpp + 3) notAPicture();
        // Taken by length, not by splitting at blanks, because a blank may itself be a pixel code.
        std::string code(line, cpp);
        const char* rest = line + cpp;
        if (std::strncmp(rest, " c ", 3) != 0) notAPicture();
        rest += 3;
        uint32_t argb = 0;
        if (std::strcmp(rest, "None") == 0) {
            argb = 0;
        } else if (rest[0] == '#' && readHex(rest + 1, argb)) {
            // A "#RRGGBB" colour is fully opaque: "#FF8000" becomes 0xFFFF8000. "None" stays 0, so
            // its alpha is 0.
            argb |= 0xFF000000u;
        } else {
            notAPicture();
        }
        if (!palette.emplace(code, argb).second) notAPicture();
    }
    Picture p;
    p.name = name;
    p.width = static_cast<int32_t>(width);
    p.height = static_cast<int32_t>(height);
    p.pixels.reserve(static_cast<std::size_t>(width * height));
    for (long y = 0; y < height; ++y) {
        const char* row = lines[1 + colours + y];
        if (!row || std::strlen(row) != static_cast<std::size_t>(width) * cpp) notAPicture();
        for (long x = 0; x < width; ++x) {
            // With two characters per pixel, x = 3 reads characters 6 and 7 of the row; a code
            // without a colour line is refused.
            auto it = palette.find(std::string(row + static_cast<std::size_t>(x) * cpp, cpp));
            if (it == palette.end()) notAPicture();
            p.pixels.push_back(it->second);
        }
    }
    return p;
}

const Picture* systemPicture(const Text& name) {
    struct Source {
        const wchar_t* name;
        const char* const* lines;
        std::size_t count;
    };
    static const std::array<Picture, 5> pictures = [] {
        const Source sources[] = {
            {picture::Error, error_xpm, std::size(error_xpm)},
            {picture::Group, group_xpm, std::size(group_xpm)},
            {picture::Information, information_xpm, std::size(information_xpm)},
            {picture::Printer, printer_xpm, std::size(printer_xpm)},
            {picture::Window, window_xpm, std::size(window_xpm)},
        };
        std::array<Picture, 5> all;
        // Runs to the array's size, so a new picture needs both a row in sources and a larger
        // array.
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = readXpm(sources[i].name, sources[i].lines, sources[i].count);
        return all;
    }();
    for (const Picture& p : pictures)
        if (equalsNoCase(p.name, name)) return &p;
    return nullptr;
}

}  // namespace qm::ui
