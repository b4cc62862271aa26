#include "platform/automation/convert.h"

#include <gtest/gtest.h>

#include "common/testing.h"

#include <cmath>
#include <functional>

#include "platform/system/codepage.h"

#include "platform/automation/error.h"

namespace qm {
namespace {

using testing::errorOf;

// Halves next to both even and odd numbers are needed to tell this rounding from others: 2.5 goes
// down to 2 but 3.5 goes up to 4. Texts go through the regional reading first, so "2,5" is a half
// while "1.5" loses its grouping point and becomes 15. Currency counts ten-thousandths, so 25000
// units are 2.5 and give 2.
TEST(Convert, WholeNumbersRoundHalvesToEven) {
    struct Case {
        Variant in;
        int32_t out;
    };
    const Case cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(-3.5), -4},
        {Variant(0.5), 0},
        {Variant(1.5), 2},
        {Variant(2.4999), 2},
        {Variant(L"2,5"), 2},
        {Variant(L"1,5"), 2},
        {Variant(L"1.5"), 15},
        {Variant(L" 12 "), 12},
        {Variant(L"1.234.567"), 1234567},
        {Variant(L"-7"), -7},
        {Variant(L"7-"), -7},
        {Variant(L"(7)"), -7},
        {Variant(true), -1},
        {Variant(), 0},
        {Variant(Currency{25000}), 2},
        {Variant(Currency{35000}), 4},
        {Variant(Currency{-25000}), -2},
        {Variant(L"1E3"), 1000},
    };
    // The text after << is built just when the comparison fails, and shows which input broke.
    for (const auto& c : cases) EXPECT_EQ(CLng(c.in), c.out) << codepage::toUtf8(CStr(c.in));
    EXPECT_EQ(CInt(Variant(2.5)), 2);
    EXPECT_EQ(CInt(Variant(L"-2,5")), -2);
}

TEST(Convert, SpanishDecimalReading) {
    EXPECT_DOUBLE_EQ(CDbl(Variant(L"1,5")), 1.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant(L"1.5")), 15.0);
    EXPECT_DOUBLE_EQ(CDbl(Variant(L"-1.234,25")), -1234.25);
    // 12,34565 is 123456.5 units, a tie that goes to the even 123456; 12,34575 is 123457.5 units
    // and goes up to 123458.
    EXPECT_EQ(CCur(Variant(L"12,34565")).units, 123456);  // half to even at four decimals
    EXPECT_EQ(CCur(Variant(L"12,34575")).units, 123458);
    EXPECT_EQ(CCur(Variant(L"0,00005")).units, 0);
    // This is the largest Currency, 19 digits in units. A double would round it to 2^63, so the
    // text must reach Currency without passing through one.
    EXPECT_EQ(CCur(Variant(L"922337203685477,5807")).units, INT64_MAX);
    EXPECT_TRUE(IsNumeric(Variant(L"1.234,5")));
    EXPECT_TRUE(IsNumeric(Variant(L" -3 ")));
    EXPECT_FALSE(IsNumeric(Variant(L"1,2,3")));
    EXPECT_FALSE(IsNumeric(Variant(L"abc")));
    // An empty text is not a number, but the Empty value checked below is, since it converts to 0.
    EXPECT_FALSE(IsNumeric(Variant(L"")));
    EXPECT_FALSE(IsNumeric(Variant::null()));
    EXPECT_TRUE(IsNumeric(Variant()));
}

TEST(Convert, OverflowAndMismatchErrors) {
    struct Case {
        std::function<void()> f;
        int number;
    };
    // Range is checked after rounding: 2147483647.5 is a tie whose even neighbour, 2147483648, no
    // longer fits. The text 922337203685478 passes the limit once scaled by 10000, and INT64_MIN
    // has no positive counterpart to negate into.
    const Case cases[] = {
        {[] { CLng(Variant(2147483647.5)); }, err::Overflow},
        {[] { CLng(Variant(L"3000000000")); }, err::Overflow},
        {[] { CInt(Variant(32767.6)); }, err::Overflow},
        {[] { CInt(Variant(int32_t{40000})); }, err::Overflow},
        {[] { CByte(Variant(int32_t{-1})); }, err::Overflow},
        {[] { CCur(Variant(1e20)); }, err::Overflow},
        {[] { CCur(Variant(L"922337203685478")); }, err::Overflow},
        {[] { CLng(Variant(L"abc")); }, err::TypeMismatch},
        {[] { CLng(Variant(L"")); }, err::TypeMismatch},
        {[] { CDbl(Variant(L"1,2,3")); }, err::TypeMismatch},
        {[] { CBool(Variant(L"quizá")); }, err::TypeMismatch},
        {[] { CLng(Variant::null()); }, err::InvalidUseOfNull},
        {[] { CStr(Variant::null()); }, err::InvalidUseOfNull},
        {[] { CStr(Variant::nothing()); }, err::ObjectNotSet},
        {[] { (void)(-Currency{INT64_MIN}); }, err::Overflow},
        {[] { Val(L"1E400"); }, err::Overflow},
        {[] { Val(L"-12.5e399"); }, err::Overflow},
    };
    // A lambda has no printable form, so a failure is identified by its zero-based position in the
    // table.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(errorOf(cases[i].f), cases[i].number) << "case " << i;
}

TEST(Convert, ToText) {
    struct Case {
        Variant in;
        const wchar_t* out;
    };
    // 0.1 + 0.2 is 0.30000000000000004 as a double; 15 significant digits bring it back to 0,3. A
    // date with a time is the sum of two serials, days plus a fraction of a day.
    const Case cases[] = {
        {Variant(), L""},
        {Variant(1.5), L"1,5"},
        {Variant(-0.25), L"-0,25"},
        {Variant(1e20), L"1E+20"},
        {Variant(0.1 + 0.2), L"0,3"},
        {Variant(int16_t{-5}), L"-5"},
        {Variant(Currency{125000}), L"12,5"},
        {Variant(Currency{-5}), L"-0,0005"},
        {Variant(Currency{120000}), L"12"},
        {Variant(true), L"Verdadero"},
        {Variant(false), L"Falso"},
        {Variant(DateSerial(2026, 3, 7)), L"07/03/2026"},
        {Variant(Date{DateSerial(2026, 3, 7).serial + TimeSerial(13, 5, 9).serial}), L"07/03/2026 13:05:09"},
        {Variant(L"año"), L"año"},
    };
    for (const auto& c : cases) EXPECT_EQ(CStr(c.in), c.out);
}

TEST(Convert, BooleansAndDates) {
    EXPECT_TRUE(CBool(Variant(L"Verdadero")));
    EXPECT_TRUE(CBool(Variant(L"TRUE")));
    EXPECT_FALSE(CBool(Variant(L"falso")));
    EXPECT_TRUE(CBool(Variant(L"2")));
    EXPECT_FALSE(CBool(Variant(L"0")));
    EXPECT_TRUE(CBool(Variant(int32_t{-3})));
    EXPECT_EQ(CDate(Variant(L"29/02/2024")).serial, DateSerial(2024, 2, 29).serial);
    // An impossible day in a text is a type mismatch (13), unlike DateSerial, which raises 5 for
    // bad parts.
    EXPECT_EQ(errorOf([] { CDate(Variant(L"30/02/2024")); }), err::TypeMismatch);
    EXPECT_TRUE(IsDate(Variant(L"1-1-2000")));
    EXPECT_FALSE(IsDate(Variant(L"2000")));
    DateParts p = splitDate(DateSerial(1899, 12, 30));
    EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 18991230);
    // Fixes the origin of serials: 1 January 1900 is 2, so 30 December 1899 is day 0.
    EXPECT_EQ(DateSerial(1900, 1, 1).serial, 2.0);
}

// A date outside the years 100 to 9999, or NaN, has no text: it raises overflow as CDate does.
TEST(Convert, DatesOutsideTheCalendarHaveNoText) {
    EXPECT_EQ(CStr(Variant(DateSerial(100, 1, 1))), L"01/01/0100");
    EXPECT_EQ(CStr(Variant(Date{DateSerial(9999, 12, 31).serial + 0.5})), L"31/12/9999 12:00:00");
    for (double serial : {-657435.0, 2958466.0, 1e12, -1e300, std::nan("")}) {
        EXPECT_EQ(errorOf([&] { CStr(Variant(Date{serial})); }), err::Overflow) << serial;
        EXPECT_EQ(errorOf([&] { splitDate(Date{serial}); }), err::Overflow) << serial;
        EXPECT_EQ(errorOf([&] { CDate(Variant(serial)); }), err::Overflow) << serial;
    }
}

TEST(Convert, LeadingNumber) {
    struct Case {
        const wchar_t* in;
        double out;
    };
    // Val ignores the regional settings: "1,5" stops at the comma and gives 1. Blanks between
    // digits are skipped, "&H10" is read as hexadecimal, and a value too small for a double
    // becomes 0, whereas one too large raises 6 in the error table above.
    const Case cases[] = {
        {L"12.5", 12.5}, {L"  -3.25abc", -3.25}, {L"1,5", 1.0},    {L"abc", 0.0},         {L"", 0.0},
        {L"+7", 7.0},    {L"1 2 3", 123.0},      {L"1.2.3", 1.2},  {L"2e3", 2000.0},      {L"-", 0.0},
        {L"&H10", 16.0}, {L".5", 0.5},           {L"1E-400", 0.0}, {L"0.0001e-320", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << codepage::toUtf8(c.in);
}

}  // namespace
}  // namespace qm
