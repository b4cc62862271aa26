/*
 * Checks the conversions to screen, database and record-file texts with tables of values, options
 * and expected texts. Most screen cases go through one helper that spreads a set of named options
 * over the long parameter list, so a case states just what differs from the defaults. Tests that
 * care about message boxes open a scoped desktop first and read the boxes it has recorded. The
 * build switch selects either the tests of the full forms or those of the shorter ones, while the
 * database, file and point-removal tests run in both.
 */
#include "conversions/to_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "conversions/test_util.h"

namespace qm::conv {
namespace {

using test::amount;
using test::expectOneBox;

// Default options for a case: length 6 and everything else off. Cases name the fields they change,
// and designated initializers must follow the order of declaration here.
struct Options {
    int32_t length = 6;
    int32_t decimals = 0;
    bool showZero = false, code = false, thousands = false;
    Text generic = Text();
    bool zerosInFront = false;
    int32_t zerosAfter = 0;
};

#if !QM47_CONVERSIONS_LEGACY
// The one place that maps the named options to positions; several neighbouring parameters are
// bool, so a swap here would still compile.
Text pan(const Variant& v, const Options& o) {
    return strMEM_PAN(v, o.length, o.decimals, o.showZero, o.code, o.thousands, o.generic, o.zerosInFront,
                      o.zerosAfter);
}

TEST(MemPan, WholeNumbers) {
    testing::ScopedDesktop desktop;
    struct Case {
        int32_t value;
        Options options;
        Text expected;
    };
    // The first two rows show that zero is empty unless asked for. The code rows cover filling,
    // cutting and the lost sign, and a code with neither zero option stays "1234". The lowest
    // 32-bit value has 10 digits once its sign is gone, so length 12 adds two zeros. Length -3
    // acts as no length, which leaves 7 unfilled.
    const Case cases[] = {
        {0, {}, L""},
        {0, {.showZero = true}, L"0"},
        {-1234, {.thousands = true}, L"1.234-"},
        {1234, {.code = true, .zerosInFront = true}, L"001234"},
        {1234, {.code = true, .zerosAfter = 1}, L"123400"},
        {1234, {.code = true, .zerosInFront = true, .zerosAfter = -1}, L"001234"},
        {-42, {.length = 4, .code = true, .zerosInFront = true}, L"0042"},
        {123456, {.length = 3, .code = true}, L"123"},
        {1234, {.code = true, .thousands = true, .zerosInFront = true}, L"001.234"},
        {1234, {.code = true}, L"1234"},
        {-1234, {}, L"-1234"},
        {std::numeric_limits<int32_t>::min(), {.length = 12, .code = true, .zerosInFront = true}, L"002147483648"},
        {7, {.length = -3, .code = true, .zerosInFront = true}, L"7"},
    };
    // The value is printed on a failure, because the loop gives the same source position for each
    // row.
    for (const Case& c : cases) EXPECT_EQ(pan(Variant(c.value), c.options), c.expected) << c.value;
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(MemPan, Amounts) {
    struct Case {
        const char* value;
        Options options;
        Text expected;
    };
    // 2.345 shows the half rounded away from zero, to "2,35". 0.4 and -0.004 round to zero but
    // were not zero before, so they are written even without show-zero, and without a sign. 9
    // decimals are limited to 4. The last row is the lowest amount that 64 bits hold.
    const Case cases[] = {
        {"1234.5", {.decimals = 2, .thousands = true}, L"1.234,50"},
        {"-1234.5", {.decimals = 2, .thousands = true}, L"-1.234,50"},
        {"0", {.decimals = 2, .showZero = true}, L"0,00"},
        {"0", {.decimals = 2}, L""},
        {"2.345", {.decimals = 2}, L"2,35"},
        {"1234567.891", {.decimals = 0, .thousands = true}, L"1.234.568"},
        {"0.4", {.decimals = 0}, L"0"},
        {"-0.004", {.decimals = 2}, L"0,00"},
        {"1.2345", {.decimals = 9}, L"1,2345"},
        {"-922337203685477.5808", {.decimals = 4, .thousands = true}, L"-922.337.203.685.477,5808"},
    };
    for (const Case& c : cases) EXPECT_EQ(pan(Variant(amount(c.value)), c.options), c.expected) << c.value;
}

TEST(MemPan, Texts) {
    struct Case {
        Text value;
        Options options;
        Text expected;
    };
    // "A BCD" checks the trim after the cut. "123" without the code option and "12A" with it both
    // stay unfilled. 31-02-2023 is no real date and gives "". The generic format is ignored at
    // length 0 and is matched without regard to blanks or case, as " hora " shows.
    const Case cases[] = {
        {L"  ABC  ", {.length = 0}, L"ABC"},
        {L"ABCDEF", {.length = 3}, L"ABC"},
        {L"A BCD", {.length = 2}, L"A"},
        {L"123", {.length = 5, .code = true, .zerosInFront = true}, L"00123"},
        {L"123", {.length = 5, .code = true, .zerosAfter = 1}, L"12300"},
        // Both zero options fill once, in front, so the code keeps its length.
        {L"123", {.length = 5, .code = true, .zerosInFront = true, .zerosAfter = 1}, L"00123"},
        {L"123", {.length = 5, .code = true}, L"123"},
        {L"123", {.length = 5, .zerosInFront = true}, L"123"},
        {L"12A", {.length = 5, .code = true, .zerosInFront = true}, L"12A"},
        {L"170523", {.length = 10, .generic = L"FECHA"}, L"17-05-2023"},
        {L"31-02-2023", {.length = 10, .generic = L"FECHA"}, L""},
        {L"170523", {.length = 0, .generic = L"FECHA"}, L"170523"},
        {L"9:5", {.length = 8, .generic = L" hora "}, L"09:05:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(pan(Variant(c.value), c.options), c.expected) << c.value;
}

TEST(MemPan, BooleansAndUnconvertedKinds) {
    testing::ScopedDesktop desktop;
    EXPECT_EQ(pan(Variant(true), {}), L"S");
    EXPECT_EQ(pan(Variant(false), {}), L"N");
    EXPECT_TRUE(desktop->boxes().empty());
    // A 16-bit integer is a kind of its own, code 2, and is not treated as a Long even though its
    // value would fit.
    EXPECT_EQ(pan(Variant(static_cast<int16_t>(5)), {}), L"");
    expectOneBox(*desktop, L"Variable de tipo no tratable '2'", ui::mb::Information, std::nullopt);
}

TEST(MemPan, DecimalsBeyondSixteenBitsFailUnderItsCaption) {
    testing::ScopedDesktop desktop;
    // 40000 is above 32767, so the dispatcher raises the overflow itself and the box bears its
    // caption, not that of the amount conversion.
    EXPECT_EQ(pan(Variant(amount("1")), {.decimals = 40000}), L"");
    expectOneBox(*desktop, L"Desbordamiento", ui::mb::Information, Text(L"MEM->PAN"));
}
#else
// The older forms: codes always get their zeros in front, texts get no code handling.
TEST(MemPanLegacy, ShorterForms) {
    // The calls have no zero options, yet 1234 as a code of length 6 is filled in front. Zero is
    // still "" for a code.
    EXPECT_EQ(str_longMEM_PAN(1234, 6, false, false, true), L"001234");
    EXPECT_EQ(str_longMEM_PAN(-42, 4, false, false, true), L"0042");
    EXPECT_EQ(str_longMEM_PAN(123456, 3, false, false, true), L"123");
    EXPECT_EQ(str_longMEM_PAN(-1234, 6, false, true, false), L"1.234-");
    EXPECT_EQ(str_longMEM_PAN(0, 6, false, false, true), L"");
    // Length 5 leaves "123" unfilled, unlike the full form with the code option and a zero option
    // set.
    EXPECT_EQ(str_stringMEM_PAN(L" 123 ", 5, L""), L"123");
    EXPECT_EQ(str_stringMEM_PAN(L"ABCDEF", 3, L""), L"ABC");
    EXPECT_EQ(str_stringMEM_PAN(L"170523", 10, L"FECHA"), L"17-05-2023");
}
#endif

TEST(MemBas, DatabaseTexts) {
    testing::ScopedDesktop desktop;
    struct Case {
        Variant value;
        int32_t number;
        Text expected;
    };
    // The number is a length for texts and decimals for amounts. It plays no part for whole
    // numbers, so -1234 with 2 is not cut, nor for Booleans.
    const Case cases[] = {
        {Variant(L"ABCDEF"), 3, L"ABC"},
        {Variant(L"  AB  "), 0, L"AB"},
        {Variant(L"123"), 6, L"123"},  // no code, no zero fill
        {Variant(0), 6, L""},
        {Variant(-1234), 2, L"-1234"},
        {Variant(Currency{}), 2, L""},
        {Variant(amount("1234.5")), 2, L"1234.50"},
        {Variant(false), 0, L"N"},
        {Variant(true), 0, L"S"},
    };
    for (const Case& c : cases) EXPECT_EQ(strMEM_BAS(c.value, c.number), c.expected) << c.number;
    // Must come before the failing call below, whose check expects exactly one box on this same
    // desktop.
    EXPECT_TRUE(desktop->boxes().empty());
    // A double is not converted, not even as an amount; its kind code is the 5 in the message.
    EXPECT_EQ(strMEM_BAS(Variant(1.5), 2), L"");
    expectOneBox(*desktop, L"Variable de tipo no tratable '5'", ui::mb::Information, std::nullopt);
    EXPECT_EQ(desktop->boxes().at(0).shownTitle, QM47_LIBRARY);  // the library's own name
}

TEST(CurrencyMemBas, DatabaseAndFileTexts) {
    struct Case {
        const char* value;
        int32_t decimals;
        Text expected;
    };
    // -0.005 rounds away from zero to -0.01. 70000 decimals are limited to 4 here, where the
    // screen dispatcher would refuse them.
    const Case cases[] = {
        {"1234.5", 2, L"1234.50"},       {"-0.005", 2, L"-0.01"},   {"7", 0, L"7"}, {"0", 2, L""},
        {"1234567.5", 2, L"1234567.50"}, {"1.5", 70000, L"1.5000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str_currencyMEM_BAS(amount(c.value), c.decimals), c.expected) << c.value;
        EXPECT_EQ(str_currencyMEM_FIC(amount(c.value), c.decimals), c.expected) << c.value;
    }
    // The same amount on screen, for contrast: "," before the decimals and "." between the groups.
    EXPECT_EQ(str_currencyMEM_PAN(amount("1234.5"), true, 2, false), L"1.234,50");
}

TEST(QuitarPuntoDecimal, DropsTheFirstPoint) {
    // "12" has no point and gives "", while "1.2.3" loses only the first of its two.
    const std::pair<Text, Text> cases[] = {
        {L"1234.50", L"123450"}, {L"-0.01", L"-001"}, {L"12", L""}, {L"1.2.3", L"12.3"}, {L".5", L"5"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strQuitarPuntoDecimal(in), out) << in;
}

}  // namespace
}  // namespace qm::conv
