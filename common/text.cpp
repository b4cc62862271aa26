/*
 * Cuts, searches, joins and compares texts for callers that count characters from 1. Mid and InStr
 * subtract 1 from the start to index the text, and a search adds 1 to the index it finds, which
 * leaves 0 free for an absent text. A length, count or start that makes no sense raises
 * err::InvalidCall before the text is touched, and no state is kept between calls.
 */
#include "common/text.h"

#include "platform/automation/error.h"

namespace qm {

Text Left(TextView s, int32_t length) {
    if (length < 0) raise(err::InvalidCall);
    return Text(s.substr(0, static_cast<std::size_t>(length)));
}

Text Right(TextView s, int32_t length) {
    if (length < 0) raise(err::InvalidCall);
    auto n = static_cast<std::size_t>(length);
    // Returning here keeps s.size() - n from wrapping below zero.
    if (n >= s.size()) return Text(s);
    return Text(s.substr(s.size() - n));
}

Text Mid(TextView s, int32_t start, int32_t length) {
    if (start < 1) raise(err::InvalidCall);
    auto from = static_cast<std::size_t>(start - 1);
    if (from >= s.size()) return Text();
    if (length < 0) return Text(s.substr(from));
    return Text(s.substr(from, static_cast<std::size_t>(length)));
}

int32_t InStr(int32_t start, TextView s, TextView find, bool noCase) {
    if (start < 1) raise(err::InvalidCall);
    auto from = static_cast<std::size_t>(start - 1);
    // A start one past the end passes, so an empty text is found there: start 4 in "abc" gives 4,
    // start 5 gives 0.
    if (from > s.size()) return 0;
    if (find.empty()) return start;
    if (!noCase) {
        auto p = s.find(find, from);
        return p == TextView::npos ? 0 : static_cast<int32_t>(p + 1);
    }
    for (std::size_t i = from; i + find.size() <= s.size(); ++i)
        if (equalsNoCase(s.substr(i, find.size()), find)) return static_cast<int32_t>(i + 1);
    return 0;
}

int32_t InStrRev(TextView s, TextView find, int32_t start) {
    if (start == 0 || start < -1) raise(err::InvalidCall);
    // A match must end at or before limit: "/" in "a/b/c" from 3 looks at "a/b" and gives 2.
    std::size_t limit = start == -1 ? s.size() : static_cast<std::size_t>(start);
    if (limit > s.size()) return 0;
    if (find.empty()) return static_cast<int32_t>(limit);
    if (find.size() > limit) return 0;
    auto p = s.substr(0, limit).rfind(find);
    return p == TextView::npos ? 0 : static_cast<int32_t>(p + 1);
}

Text Replace(TextView s, TextView find, TextView with) {
    if (find.empty()) return Text(s);
    Text out;
    std::size_t i = 0;
    while (true) {
        auto p = s.find(find, i);
        if (p == TextView::npos) break;
        out.append(s.substr(i, p - i));
        out.append(with);
        // Going on after the match in s means inserted text is not searched, so ' can become ''
        // without looping.
        i = p + find.size();
    }
    out.append(s.substr(i));
    return out;
}

Text Space(int32_t n) {
    if (n < 0) raise(err::InvalidCall);
    return Text(static_cast<std::size_t>(n), L' ');
}

Text String(int32_t n, wchar_t c) {
    if (n < 0) raise(err::InvalidCall);
    return Text(static_cast<std::size_t>(n), c);
}

int StrComp(TextView a, TextView b, bool textual) {
    int c = textual ? compareNoCase(a, b) : a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Text keyK(int64_t n) { return L"K_" + std::to_wstring(n); }
Text keyK(const Text& code) { return L"K_" + code; }

}  // namespace qm
