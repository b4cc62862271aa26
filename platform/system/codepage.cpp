/*
 * Converts between wide text and bytes in Windows-1252, code page 850 and UTF-8. The single-byte
 * pages decode by indexing a table and encode through a map built from that same table on first
 * use, so the two directions stay in step. UTF-8 is encoded here by hand, while decoding leaves
 * multibyte sequences to decodeUtf8Char. Bad input raises no error: what cannot be converted
 * becomes a question mark or U+FFFD.
 */
#include "platform/system/codepage.h"

#include <cstdint>
#include <unordered_map>

namespace qm::codepage {
namespace {

// Windows-1252 bytes 0x80-0x9F (0x81, 0x8D, 0x8F, 0x90, 0x9D map to the same code points).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code page 850 bytes 0x80-0xFF.
constexpr char32_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Entry i of the table stands for byte first + i: entry 0 of kCp1252High, U+20AC, maps back to
// 0x80. N is deduced from the array, so the loop cannot run past it.
template <std::size_t N>
std::unordered_map<wchar_t, unsigned char> reverse(const char32_t (&table)[N], unsigned first) {
    std::unordered_map<wchar_t, unsigned char> m;
    for (std::size_t i = 0; i < N; ++i)
        m.emplace(static_cast<wchar_t>(table[i]), static_cast<unsigned char>(first + i));
    return m;
}

}  // namespace

// Encodes with a single-byte code page: characters below `direct` (and 0xA0-0xFF when
// `latin1Direct`) are their own byte, the rest come from the reversed table or become "?".
static std::string encodeSingleByte(TextView s, const std::unordered_map<wchar_t, unsigned char>& high, wchar_t direct,
                                    bool latin1Direct) {
    std::string out;
    out.reserve(s.size());
    for (wchar_t c : s) {
        // For Windows-1252 this leaves U+0080 to U+009F to the map: U+0081 is found there and
        // keeps its byte, while U+0080 is not in the table and becomes a question mark.
        if (c < direct || (latin1Direct && c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
        } else if (auto it = high.find(c); it != high.end()) {
            out.push_back(static_cast<char>(it->second));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

std::string toCp1252(TextView s) {
    // Built once, on the first call; the language makes this initialization safe between threads.
    static const auto high = reverse(kCp1252High, 0x80);
    return encodeSingleByte(s, high, 0x80, true);
}

Text fromCp1252(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    // The unsigned type matters: as a signed char, byte 0x80 would be negative and miss the table
    // range.
    for (unsigned char b : bytes)
        out.push_back(b >= 0x80 && b < 0xA0 ? static_cast<wchar_t>(kCp1252High[b - 0x80]) : static_cast<wchar_t>(b));
    return out;
}

std::string toCp850(TextView s) {
    static const auto high = reverse(kCp850High, 0x80);
    // Latin-1 characters must go through the map here: é (U+00E9) is byte 0x82, and passed
    // straight through as 0xE9 it would read back as Ú.
    return encodeSingleByte(s, high, 0x80, false);
}

Text fromCp850(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes)
        out.push_back(b >= 0x80 ? static_cast<wchar_t>(kCp850High[b - 0x80]) : static_cast<wchar_t>(b));
    return out;
}

std::string toUtf8(TextView s) {
    std::string out;
    out.reserve(s.size());
    for (wchar_t wc : s) {
        auto c = static_cast<uint32_t>(wc);
        // Must come before the length is chosen, so that surrogates and values out of range are
        // written as the three bytes of U+FFFD. Surrogate pairs are not joined: each half is
        // replaced.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // ñ (U+00F1) gives 0xC3 0xB1: the top bits go in the lead byte and the low six in the
            // continuation byte.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

Text fromUtf8(std::string_view bytes) {
    Text out;
    appendFromUtf8(out, bytes);
    return out;
}

void appendFromUtf8(Text& out, std::string_view bytes) {
    // Never more characters than bytes: room for all of them at once, the rest given back after.
    std::size_t base = out.size(), n = bytes.size();
    out.resize(base + n);
    // Taken after the resize, which may move the buffer.
    wchar_t* w = out.data() + base;
    auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0, k = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            w[k++] = static_cast<wchar_t>(s[i++]);
            continue;
        }
        // n - i is at least 1 here, as the decoder requires, and its length is at least 1, so the
        // loop moves on even over bad bytes. E2 82 41 gives one U+FFFD for the first two bytes,
        // then "A".
        Utf8Char c = decodeUtf8Char(s + i, n - i);
        w[k++] = c.valid ? static_cast<wchar_t>(c.codePoint) : L'\uFFFD';
        i += c.length;
    }
    // k counts the characters written: é takes two bytes, so one of its two reserved places is
    // given back.
    out.resize(base + k);
}

}  // namespace qm::codepage
