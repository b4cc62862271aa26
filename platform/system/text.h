#pragma once
// The system's text type and the locale-independent case folding every layer shares.

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// One element is one character: lengths, cuts and fixed widths count characters.
using Text = std::wstring;
using TextView = std::wstring_view;

// Upper/lower case of one character: ASCII and the Latin letters with accents of Latin-1 and
// Latin Extended-A (á/Á, ñ/Ñ, ü/Ü, ç/Ç, œ/Œ, š/Š ...). Never depends on the machine's locale.
namespace detail {
constexpr wchar_t computeUpper(wchar_t c) noexcept {
    if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 32);
    if (c == 0xFF) return 0x178;  // ÿ
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower as even/odd, shifted by one in 0x139-0x148 and
        // 0x179-0x17E; ı, ĸ, ŉ and ſ have no simple pair.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 0) ? static_cast<wchar_t>(c - 1) : c;
        return (c % 2 == 1) ? static_cast<wchar_t>(c - 1) : c;
    }
    return c;
}
constexpr wchar_t computeLower(wchar_t c) noexcept {
    if (c < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? static_cast<wchar_t>(c + 1) : c;
        return (c % 2 == 0) ? static_cast<wchar_t>(c + 1) : c;
    }
    return c;
}
struct CaseTable {
    wchar_t v[0x180];
};
template <wchar_t (*F)(wchar_t) noexcept>
constexpr CaseTable makeCaseTable() {
    CaseTable t{};
    for (unsigned i = 0; i < 0x180; ++i) t.v[i] = F(static_cast<wchar_t>(i));
    return t;
}
inline constexpr CaseTable kUpper = makeCaseTable<computeUpper>();
inline constexpr CaseTable kLower = makeCaseTable<computeLower>();
}  // namespace detail

inline wchar_t foldUpper(wchar_t c) noexcept { return static_cast<unsigned>(c) < 0x180 ? detail::kUpper.v[c] : c; }
inline wchar_t foldLower(wchar_t c) noexcept { return static_cast<unsigned>(c) < 0x180 ? detail::kLower.v[c] : c; }

Text toUpper(TextView s);
Text toLower(TextView s);

// Case-insensitive comparison with the folding above; accent-sensitive ("año" != "ano").
int compareNoCase(TextView a, TextView b) noexcept;
// Inline: entity, property and member look-ups compare names on every call.
inline bool equalsNoCase(TextView a, TextView b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && foldUpper(a[i]) != foldUpper(b[i])) return false;
    return true;
}

// Hash and equality for case-insensitive keys, without building a folded copy.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(TextView s) const noexcept;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(TextView a, TextView b) const noexcept { return equalsNoCase(a, b); }
};

// The part of `s` without blanks (U+0020 only) at either end, without a copy.
inline TextView blanksTrimmed(TextView s) noexcept {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == L' ') ++a;
    while (b > a && s[b - 1] == L' ') --b;
    return s.substr(a, b - a);
}

// Removes blanks (U+0020 only) from both ends / the start / the end.
Text trimBlanks(TextView s);
Text trimLeftBlanks(TextView s);
Text trimRightBlanks(TextView s);

// ASCII-only narrow/wide conversions for literals and diagnostics.
Text widen(std::string_view ascii);

}  // namespace qm
