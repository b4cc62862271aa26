/*
 * Checks the text helpers at the edges of their ranges: lengths and starts past the end, absent
 * and empty search texts, accented letters with and without case, and arguments that must raise.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include "platform/automation/error.h"

namespace qm {
namespace {

TEST(TextHelpers, ClampingAsThePlatform) {
    EXPECT_EQ(Left(L"año", 10), L"año");
    EXPECT_EQ(Right(L"año", 2), L"ño");
    EXPECT_EQ(Mid(L"abcdef", 3), L"cdef");
    EXPECT_EQ(Mid(L"abcdef", 3, 2), L"cd");
    EXPECT_EQ(Mid(L"abc", 9, 2), L"");
    EXPECT_EQ(Mid(L"abc", 2, 99), L"bc");
    EXPECT_EQ(InStr(L"abcabc", L"c"), 3);
    EXPECT_EQ(InStr(4, L"abcabc", L"c"), 6);
    EXPECT_EQ(InStr(1, L"AÑO", L"ñ", true), 2);
    EXPECT_EQ(InStr(1, L"AÑO", L"ñ", false), 0);
    EXPECT_EQ(InStr(2, L"abc", L""), 2);
    EXPECT_EQ(InStr(9, L"abc", L"a"), 0);
    EXPECT_EQ(InStrRev(L"a/b/c", L"/"), 4);
    EXPECT_EQ(Trim(L"  a  "), L"a");
    EXPECT_EQ(UCase(L"ñandú"), L"ÑANDÚ");
    EXPECT_EQ(StrComp(L"Ñu", L"ñU", true), 0);
    EXPECT_EQ(keyK(12), L"K_12");
    EXPECT_EQ(Replace(L"a'b'", L"'", L"''"), L"a''b''");
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type to deduce; a call that returns normally reaches ADD_FAILURE.
    for (auto f : {+[] { Left(L"a", -1); }, +[] { Mid(L"a", 0); }, +[] { InStr(0, L"a", L"a"); }}) {
        try {
            f();
            ADD_FAILURE();
        } catch (const AutomationError& e) { EXPECT_EQ(e.number(), err::InvalidCall); }
    }
}

}  // namespace
}  // namespace qm
