/*
 * Builds folded or trimmed copies of text, and orders and hashes text without regard to case.
 * Comparison and hash fold each character as they go, so neither allocates.
 */
#include "platform/system/text.h"

#include <cstdint>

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
        // Order follows the folded character's number, not the alphabet: Ñ (0xD1) sorts after Z
        // (0x5A).
        wchar_t x = foldUpper(a[i]), y = foldUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::size_t NoCaseHash::operator()(TextView s) const noexcept {
    // Two folded characters per multiply: keys are hashed on every add and look-up.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    std::size_t i = 0, n = s.size();
    // Stops before an unpaired last character, which is mixed in after the loop.
    for (; i + 1 < n; i += 2) {
        uint64_t w = static_cast<uint32_t>(foldUpper(s[i])) |
            (static_cast<uint64_t>(static_cast<uint32_t>(foldUpper(s[i + 1]))) << 32);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    if (i < n) { h = (h ^ static_cast<uint32_t>(foldUpper(s[i]))) * 0xFF51AFD7ED558CCDull; }
    // Multiplying carries changes only towards higher bits; these shifts bring them back down to
    // the low ones.
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

Text trimBlanks(TextView s) { return Text(blanksTrimmed(s)); }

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
    // Through `unsigned char`, a byte of 0x80 or more stays positive when widened.
    for (unsigned char c : ascii) r.push_back(static_cast<wchar_t>(c));
    return r;
}

}  // namespace qm
