#include "platform/system/text.h"

namespace qm {

Text toUpper(TextView s) {
    Text r(s);
    for (auto& c : r) c = foldUpper(c);
    return r;
}

Text toLower(TextView s) {
    Text r(s);
    for (auto& c : r) c = foldLower(c);
    return r;
}

int compareNoCase(TextView a, TextView b) noexcept {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        wchar_t x = foldUpper(a[i]), y = foldUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(TextView a, TextView b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && foldUpper(a[i]) != foldUpper(b[i])) return false;
    return true;
}

std::size_t NoCaseHash::operator()(TextView s) const noexcept {
    // FNV-1a over the folded characters.
    std::size_t h = 1469598103934665603ull;
    for (wchar_t c : s) {
        h ^= static_cast<std::size_t>(foldUpper(c));
        h *= 1099511628211ull;
    }
    return h;
}

Text trimBlanks(TextView s) { return trimRightBlanks(trimLeftBlanks(s)); }

Text trimLeftBlanks(TextView s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == L' ') ++i;
    return Text(s.substr(i));
}

Text trimRightBlanks(TextView s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == L' ') --n;
    return Text(s.substr(0, n));
}

Text widen(std::string_view ascii) {
    Text r;
    r.reserve(ascii.size());
    for (unsigned char c : ascii) r.push_back(static_cast<wchar_t>(c));
    return r;
}

}  // namespace qm
