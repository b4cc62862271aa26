/*
 * Checks the number functions mostly through tables of inputs and expected results. Amounts are
 * written as decimal texts and converted by a test helper, while the two extremes are built
 * directly from units. Failure tests check three things together: the result given back, the
 * cleared flag and the single message box. Success tests of the currency functions also require
 * that no box appeared.
 */
#include "conversions/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "conversions/test_util.h"

namespace qm::conv {
namespace {

using test::amount;
using test::expectOneBox;

// The extremes differ in magnitude by one unit, so code that negates an amount carelessly fails on
// kMin alone.
const Currency kMin = Currency::fromUnits(std::numeric_limits<int64_t>::min());
const Currency kMax = Currency::fromUnits(std::numeric_limits<int64_t>::max());

TEST(SepararNumeroEnPartes, SplitsSignIntegerAndDecimalDigits) {
    struct Case {
        Text number;
        int16_t maximum;
        Text sign, whole, decimals;
    };
    // The two "1,23456" cases differ only in the maximum: 4 cuts the last digit without rounding,
    // 0 sets no limit. In "12-" the minus is not the first character and is skipped.
    const Case cases[] = {
        {L"  -1.234,5678  ", 4, L"-", L"1234", L"5678"},
        {L"+12", 4, L"", L"12", L"0"},
        {L"", 4, L"", L"0", L"0"},
        {L"12,34,56", 4, L"", L"12", L"3456"},
        {L"1,23456", 4, L"", L"1", L"2345"},
        {L"1,23456", 0, L"", L"1", L"23456"},
        {L"12-", 4, L"", L"12", L"0"},
        {L"-,5", 4, L"-", L"0", L"5"},
    };
    for (const Case& c : cases) {
        // The outputs start with a leftover text to show that they are cleared, not appended to.
        Text sign = L"x", whole = L"x", decimals = L"x";
        voidSepararNumeroEnPartes(c.number, L",", sign, whole, decimals, c.maximum);
        EXPECT_EQ(sign, c.sign) << c.number;
        EXPECT_EQ(whole, c.whole) << c.number;
        EXPECT_EQ(decimals, c.decimals) << c.number;
    }
}

TEST(FormarCurrency, FormsTheAmountThePartsSpell) {
    testing::ScopedDesktop desktop;
    struct Case {
        Text sign, whole, decimals;
        const char* expected;
    };
    // The two largest cases sit exactly on the limits, where the negative side allows a final 5808
    // and the positive side 5807. "00005" and "00015" are both exact halves: the first goes down
    // to the even 0, the second up to the even 2.
    const Case cases[] = {
        {L"-", L"12", L"05", "-12.05"},
        {L"", L"", L"", "0"},
        {L"+", L"3", L"", "3"},
        {L" - ", L"007", L"5", "-7.5"},
        {L"x", L"1", L"1234", "1.1234"},
        {L"", L"922337203685477", L"5807", "922337203685477.5807"},
        {L"-", L"922337203685477", L"5808", "-922337203685477.5808"},
        {L"", L"1", L"00005", "1"},
        {L"", L"1", L"00015", "1.0002"},  // beyond four digits: halves to even
    };
    for (const Case& c : cases) {
        // Starts as false so that the flag must really be set by the call.
        bool ok = false;
        EXPECT_EQ(curFormarCurrency(c.sign, c.whole, c.decimals, &ok), amount(c.expected)) << c.whole;
        EXPECT_TRUE(ok);
    }
    EXPECT_TRUE(desktop->boxes().empty());
}

// An amount too large is no amount at all: neither the fraction nor 0 passes for it.
TEST(FormarCurrency, AnAmountBeyondTheRangeFailsWithItsBox) {
    struct Case {
        Text sign, whole, decimals;
    };
    // The long integer parts overflow while their digits are read. With 5808 each part is in range
    // and only the sum is one unit too large. 922337203685478 is one above the largest integer
    // part.
    const Case cases[] = {
        {L"", L"99999999999999999999", L"5"},   // integer part too large
        {L"-", L"99999999999999999999", L"5"},  //
        {L"", L"922337203685477", L"5808"},     // the sum overflows
        {L"", L"922337203685478", L""},
    };
    for (const Case& c : cases) {
        // A fresh desktop for each case, so that exactly one box can be expected every time.
        testing::ScopedDesktop desktop;
        bool ok = true;
        EXPECT_EQ(curFormarCurrency(c.sign, c.whole, c.decimals, &ok), Currency{}) << c.whole;
        EXPECT_FALSE(ok);
#if QM47_CONVERSIONS_LEGACY
        expectOneBox(*desktop, L"Desbordamiento", ui::mb::Information, Text(L"Formar Currency"));
#else
        expectOneBox(*desktop, L"Importe demasiado grande", ui::mb::Information, Text(L""));
#endif
    }
}

TEST(FormarCurrency, TextsThatAreNoDigitsFailUnderItsCaption) {
    testing::ScopedDesktop desktop;
    bool ok = true;
    // The decimals are held to digits alone, unlike the integer part, which may also be read as a
    // platform number.
    EXPECT_EQ(curFormarCurrency(L"", L"1", L"2a", &ok), Currency{});
    EXPECT_FALSE(ok);
    expectOneBox(*desktop, L"No coinciden los tipos", ui::mb::Information, Text(L"Formar Currency"));
}

TEST(Redondear, RoundsHalfAwayFromZero) {
    testing::ScopedDesktop desktop;
    struct Case {
        const char* value;
        int16_t decimals;
        const char* expected;
    };
    // Decimal counts of -1 and 7 act as 0 and 4. "9.9995" carries through every kept digit up to
    // 10. The smallest amount can be rounded to 2 decimals because its next digit is 0 and the
    // magnitude only shrinks.
    const Case cases[] = {
        {"2.345", 2, "2.35"},
        {"-2.345", 2, "-2.35"},
        {"2.3449", 2, "2.34"},
        {"0.0049", 2, "0"},
        {"0.5", 0, "1"},
        {"-0.5", 0, "-1"},
        {"1.25", -1, "1"},
        {"1.2345", 7, "1.2345"},
        {"2.5", 0, "3"},
        {"0", 2, "0"},
        {"9.9995", 3, "10"},
        {"-0.0005", 3, "-0.001"},
        {"-922337203685477.5808", 2, "-922337203685477.58"},
        {"-922337203685477.5808", 4, "-922337203685477.5808"},
    };
    for (const Case& c : cases) EXPECT_EQ(curRedondear(amount(c.value), c.decimals), amount(c.expected)) << c.value;
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(Redondear, ARoundingBeyondTheRangeReportsOverflowAndKeepsTheAmount) {
    for (Currency extreme : {kMin, kMax}) {
        testing::ScopedDesktop desktop;
        bool ok = true;
        // The dropped fractions, 5808 and 5807 units, both begin with a 5, so each extreme rounds
        // away from zero and out of the range.
        EXPECT_EQ(curRedondear(extreme, 0, &ok), extreme);
        EXPECT_FALSE(ok);
        expectOneBox(*desktop, L"Desbordamiento", ui::mb::Information, Text(L"Redondear"));
    }
}

TEST(PonerSeparadoresMiles, GroupsAndPutsTheMinusAfter) {
    // A text of exactly three or six digits must not begin with a separator, and the blanks around
    // " -12 " must not count as digits.
    const std::pair<Text, Text> cases[] = {
        {L"1234567", L"1.234.567"}, {L"-1234", L"1.234-"},   {L"+123", L"123"},  {L"123", L"123"}, {L"-", L""},
        {L"1234", L"1.234"},        {L"123456", L"123.456"}, {L" -12 ", L"12-"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strPonerSeparadoresMiles(in), out) << in;
}

TEST(Separadores, ScreenSeparators) {
    EXPECT_EQ(strSeparadorDecimalesPantalla(), L",");
    EXPECT_EQ(strSeparadorMilesPantalla(), L".");
}

TEST(ConversionPuntoSeparadorDecimal, OnlyALonePointBecomesTheComma) {
    // "1.234,5" is left alone because it already has a comma, "1.234.567" because it has more than
    // one point.
    const std::pair<Text, Text> cases[] = {
        {L"1.5", L"1,5"}, {L"1.234", L"1,234"}, {L"1.234,5", L"1.234,5"}, {L"1.234.567", L"1.234.567"}, {L"15", L"15"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strConversionPuntoSeparadorDecimal(in), out) << in;
}

TEST(TodoNumeros, DigitsOnly) {
    // Signs and blanks are not digits, so "-1" and "1 2" fail, while the empty text passes.
    const std::pair<Text, bool> cases[] = {
        {L"", true}, {L"0123", true}, {L"12a", false}, {L"-1", false}, {L"1 2", false},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(booTodoNumeros(in), out) << in;
}

TEST(CuatroDecimales, WritesFourDecimals) {
    EXPECT_EQ(strCuatroDecimales(amount("1234.5")), L"1234,5000");
    EXPECT_EQ(strCuatroDecimales(amount("-0.25")), L"-0,2500");
    EXPECT_EQ(strCuatroDecimales(Currency{}), L"0,0000");
    // The smallest amount has no positive counterpart in 64 signed bits, so this fails if the
    // magnitude is taken by plain negation.
    EXPECT_EQ(strCuatroDecimales(kMin), L"-922337203685477,5808");
}

}  // namespace
}  // namespace qm::conv
