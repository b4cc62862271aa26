#pragma once
// Text helpers with the platform's rules: positions are 1-based and count characters.

#include <cstdint>

#include "platform/system/codepage.h"
#include "platform/system/text.h"

namespace qm {

inline Text Trim(TextView s) { return trimBlanks(s); }
inline Text LTrim(TextView s) { return trimLeftBlanks(s); }
inline Text RTrim(TextView s) { return trimRightBlanks(s); }
inline Text UCase(TextView s) { return toUpper(s); }
inline Text LCase(TextView s) { return toLower(s); }

inline int32_t Len(TextView s) { return static_cast<int32_t>(s.size()); }
// Left/Right: a length past the text gives the whole text; a negative length raises 5.
Text Left(TextView s, int32_t length);
Text Right(TextView s, int32_t length);
// Mid: start from 1 (below 1 raises 5); start past the end gives ""; length past the end or
// omitted (negative) takes the rest.
Text Mid(TextView s, int32_t start, int32_t length = -1);
// InStr: the 1-based position of `find` in `s` from `start` (1 or more, else 5); 0 when absent.
// An empty `find` gives `start` (when start <= Len + 1). `noCase` compares with the Latin folding.
int32_t InStr(int32_t start, TextView s, TextView find, bool noCase = false);
inline int32_t InStr(TextView s, TextView find) { return InStr(1, s, find, false); }
// Last occurrence, searching from `start` backwards (-1 for the end); 0 when absent.
int32_t InStrRev(TextView s, TextView find, int32_t start = -1);
Text Replace(TextView s, TextView find, TextView with);
Text Space(int32_t n);
Text String(int32_t n, wchar_t c);
// StrComp: -1, 0, 1; textual (case-insensitive with the Latin folding) or binary.
int StrComp(TextView a, TextView b, bool textual);

// Keys built from a number: "K_" followed by the number in decimal.
Text keyK(int64_t n);
Text keyK(const Text& code);

}  // namespace qm
