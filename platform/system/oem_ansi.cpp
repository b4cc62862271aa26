/*
 * Translates text between the two code pages one byte at a time through 256-entry tables. Each
 * direction has its own table, built on first use by decoding every byte with one code page and
 * encoding the result with the other, then kept for later calls. The text goes to Windows-1252
 * bytes, through the table and back.
 */
#include "platform/system/oem_ansi.h"

#include <array>
#include <string>

#include "platform/system/codepage.h"

namespace qm::codepage {
namespace {

// The nearest plain character of one the other code page lacks; 0 for none.
char nearest(wchar_t c) {
    switch (c) {
        case 0x2500:
        case 0x2550: return '-';  // ─ ═
        case 0x2502:
        case 0x2551: return '|';  // │ ║
        case 0x0131: return 'i';  // ı
        case 0x2017: return '_';  // ‗
        case 0x201A: return ',';  // ‚
        case 0x201E:
        case 0x201C:
        case 0x201D: return '"';
        case 0x2018:
        case 0x2019: return '\'';
        case 0x2026: return '.';  // …
        case 0x02C6: return '^';
        case 0x2030: return '%';  // ‰
        case 0x2039: return '<';
        case 0x203A: return '>';
        case 0x2013:
        case 0x2014: return '-';  // – —
        case 0x02DC: return '~';
        case 0x0160: return 'S';
        case 0x0161: return 's';
        case 0x0152: return 'O';
        case 0x0153: return 'o';
        case 0x017D: return 'Z';
        case 0x017E: return 'z';
        case 0x0178: return 'Y';
        default: break;
    }
    // ═ and ║ (0x2550 and 0x2551) lie inside this range, so the switch has to answer for them
    // first or they would become "+".
    if (c >= 0x250C && c <= 0x256C) return '+';  // corners, tees and crossings
    return 0;
}

// Byte by byte from one single-byte code page to the other.
using ByteMap = std::array<char, 256>;

template <class Decode, class Encode>
ByteMap buildMap(Decode decode, Encode encode) {
    ByteMap m{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const Text c = decode(std::string_view(&byte, 1));
        const std::string out = encode(c);
        // A "?" from encode means no counterpart, unless the byte itself decoded to "?". Byte 0xC4
        // of page 850 decodes to 0x2500, encodes to "?" and so ends as "-".
        if (out != "?" || c == L"?") {
            m[static_cast<std::size_t>(b)] = out[0];
        } else {
            const char n = nearest(c[0]);
            m[static_cast<std::size_t>(b)] = n ? n : '?';
        }
    }
    return m;
}

Text convert(TextView s, const ByteMap& m) {
    std::string bytes = toCp1252(s);
    // A plain char may be negative; the cast keeps the index within 0 to 255.
    for (char& b : bytes) b = m[static_cast<unsigned char>(b)];
    return fromCp1252(bytes);
}

}  // namespace

Text oemToAnsi(TextView s) {
    static const ByteMap m = buildMap(fromCp850, toCp1252);
    return convert(s, m);
}

Text ansiToOem(TextView s) {
    static const ByteMap m = buildMap(fromCp1252, toCp850);
    return convert(s, m);
}

}  // namespace qm::codepage
