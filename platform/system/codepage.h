#pragma once
// Encodings at the system's edges: Windows-1252 text files, code page 850 OEM texts and UTF-8.

#include <string>
#include <string_view>

#include "platform/system/text.h"

namespace qm::codepage {

// Windows-1252. A character the code page cannot hold is written as "?"; the five undefined
// bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to U+0081, U+008D, U+008F, U+0090, U+009D and back.
std::string toCp1252(TextView s);
Text fromCp1252(std::string_view bytes);

// Code page 850 (OEM). Unmappable characters become "?".
std::string toCp850(TextView s);
Text fromCp850(std::string_view bytes);

// UTF-8. Invalid sequences decode to U+FFFD.
std::string toUtf8(TextView s);
Text fromUtf8(std::string_view bytes);
// The same, appended to `out` with one allocation (the readers of the database's texts).
void appendFromUtf8(Text& out, std::string_view bytes);

// The platform's one UTF-8 decoder, a character at a time: the code point at the start of
// `s` (n >= 1 bytes) and the bytes it takes. A sequence that is not UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF) is not valid; its
// length is then what a reader skips: the lead byte with the continuation bytes that did follow
// it, or the lead byte alone for a complete form that is refused.
struct Utf8Char {
    char32_t codePoint;
    std::size_t length;
    bool valid;
};
inline Utf8Char decodeUtf8Char(const unsigned char* s, std::size_t n) noexcept {
    unsigned char b = s[0];
    if (b < 0x80) return {b, 1, true};
    std::size_t extra;
    char32_t cp;
    if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1Fu, extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0Fu, extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07u, extra = 3;
    } else {
        return {0, 1, false};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if (k >= n || (s[k] & 0xC0) != 0x80) return {0, k, false};
        cp = (cp << 6) | (s[k] & 0x3Fu);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 1, false};
    return {cp, extra + 1, true};
}

}  // namespace qm::codepage
