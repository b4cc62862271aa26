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
wchar_t foldUpper(wchar_t c) noexcept;
wchar_t foldLower(wchar_t c) noexcept;

Text toUpper(TextView s);
Text toLower(TextView s);

// Case-insensitive comparison with the folding above; accent-sensitive ("año" != "ano").
int compareNoCase(TextView a, TextView b) noexcept;
bool equalsNoCase(TextView a, TextView b) noexcept;

// Hash and equality for case-insensitive keys, without building a folded copy.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(TextView s) const noexcept;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(TextView a, TextView b) const noexcept { return equalsNoCase(a, b); }
};

// Removes blanks (U+0020 only) from both ends / the start / the end.
Text trimBlanks(TextView s);
Text trimLeftBlanks(TextView s);
Text trimRightBlanks(TextView s);

// ASCII-only narrow/wide conversions for literals and diagnostics.
Text widen(std::string_view ascii);

}  // namespace qm
