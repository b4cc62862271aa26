/*
 * Checks how screen and database texts are read into whole numbers, amounts, texts and flags,
 * mostly through tables of inputs with the value each must give. A scripted desktop records the
 * message boxes, so a test can assert both the value and whether the reading stayed silent. Boxes
 * add up on a desktop, so a check for exactly one box needs a desktop that has shown none before.
 * One test compares two ways of reading the same number with each other instead of with fixed
 * results.
 */
#include "conversions/from_text.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "conversions/test_util.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"

namespace qm::conv {
namespace {

using test::amount;
using test::expectOneBox;

// One call of varPAN_MEM and its outcome. The decimals are not a column: the loop passes 2 for
// every case.
struct PanCase {
    Text text;
    Text type;
    int32_t length;
    Text generic;
    bool puntoComa, signo;
    Variant expected;
    // What the in-out text must hold after the call: the trimmed input, not a rendering of the
    // value. "ABCDEF" stays whole here although its value is cut to "ABC".
    Text textAfter;
};

TEST(PanMem, ConvertsToTheMemoryType) {
    testing::ScopedDesktop desktop;
    // With puntoComa off, the point in "1.5" counts as a thousands mark and is skipped, giving 15;
    // with it on, the text first becomes "1,5" and gives 1.5. With signo off, "-3" gives 0, not 3.
    // "SI" is false because the whole text must be "S", and "  cur " shows that blanks and case in
    // the type do not matter.
    const PanCase cases[] = {
        {L"  12,5  ", L"CUR", 0, L"", false, false, Variant(amount("12.5")), L"12,5"},
        {L"1.5", L"CUR", 0, L"", false, false, Variant(amount("15")), L"1.5"},
        {L"1.5", L"CUR", 0, L"", true, false, Variant(amount("1.5")), L"1,5"},
        {L"1.234,567", L"CUR", 0, L"", false, false, Variant(amount("1234.57")), L"1.234,567"},
        {L"-3", L"CUR", 0, L"", false, false, Variant(Currency{}), L"-3"},
        {L"-3", L"CUR", 0, L"", false, true, Variant(amount("-3")), L"-3"},
        {L"-3", L"LNG", 0, L"", false, false, Variant(0), L"-3"},
        {L"-3", L"LNG", 0, L"", false, true, Variant(-3), L"-3"},
        {L"1.234", L"LNG", 0, L"", false, true, Variant(1234), L"1.234"},
        {L"1.234-", L"LNG", 0, L"", false, true, Variant(-1234), L"1.234-"},
        {L"s", L"BOO", 0, L"", false, false, Variant(true), L"s"},
        {L"SI", L"BOO", 0, L"", false, false, Variant(false), L"SI"},
        {L"", L"BOO", 0, L"", false, false, Variant(false), L""},
        {L"ABCDEF", L"STR", 3, L"", false, false, Variant(L"ABC"), L"ABCDEF"},
        {L"170523", L"STR", 10, L"FECHA", false, false, Variant(L"17-05-2023"), L"170523"},
        {L"x", L"  cur ", 0, L"", false, false, Variant(Currency{}), L"x"},
    };
    for (const PanCase& c : cases) {
        // varPAN_MEM writes to its text argument and the table is const, so each case works on a
        // copy.
        Text text = c.text;
        EXPECT_EQ(varPAN_MEM(text, c.type, c.length, 2, c.generic, c.puntoComa, c.signo), c.expected) << c.text;
        EXPECT_EQ(text, c.textAfter) << c.text;
    }
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(PanMem, AnUnknownMemoryTypeGivesTheText) {
    testing::ScopedDesktop desktop;
    Text text = L" x ";
    EXPECT_EQ(varPAN_MEM(text, L"DBL", 0, 2, L"", false, false), Variant(L"x"));
    EXPECT_EQ(text, L"x");
    // The nullopt leaves the title unchecked; the prompt, the icon and the count of boxes still
    // are.
    expectOneBox(*desktop, L"Variable de tipo no tratable 'DBL'", ui::mb::Information, std::nullopt);
}

// A number its type cannot hold gives no value, so the caller keeps the one it had.
TEST(PanMem, ANumberBeyondItsTypeGivesNoValue) {
    {
        // Each block has its own desktop, because expectOneBox would count the box of the block
        // before.
        testing::ScopedDesktop desktop;
        Text text = L"99999999999999999999,5";
        // Both builds must give Empty here; only the wording and the title of the box differ
        // between them.
        EXPECT_TRUE(varPAN_MEM(text, L"CUR", 0, 2, L"", false, true).isEmpty());
#if QM47_CONVERSIONS_LEGACY
        expectOneBox(*desktop, L"Desbordamiento", ui::mb::Information, Text(L"Formar Currency"));
#else
        expectOneBox(*desktop, L"Importe demasiado grande", ui::mb::Information, Text(L""));
#endif
    }
    {
        testing::ScopedDesktop desktop;
        Text text = L"99999999999";
        EXPECT_TRUE(varPAN_MEM(text, L"LNG", 0, 0, L"", false, true).isEmpty());
        expectOneBox(*desktop, L"Desbordamiento", ui::mb::Information, Text(L"PAN->MEM (long)"));
    }
}

TEST(LngPanMem, ReadsScreenWholeNumbers) {
    testing::ScopedDesktop desktop;
    const std::pair<Text, int32_t> cases[] = {
        {L"12", 12},
        {L"", 0},
        {L"12abc", 12},
        {L"1.234", 1234},
        {L"1.234-", -1234},
        {L"-1.234", -1234},
        {L"1.234.567", 1234567},
        {L"1,5", 1},
        {L"1 000", 1000},
        {L"\t 42\r\n", 42},
        {L"25E-1", 2},
        {L"35e-1", 4},
        {L"1E3", 1000},
        {L"1 E 3", 1000},
        {L"1E-400", 0},  // too small: rounds to 0
        {L"12E", 12},
        {L"12-5", 12},
        {L"abc", 0},
        {L"+7", 7},
        {L"-", 0},
        {L"2147483647", 2147483647},
        {L"2.147.483.648-", INT32_MIN},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(lngPAN_MEM(in), out) << in;
    EXPECT_TRUE(desktop->boxes().empty());
    // Beyond 32 bits, however far (beyond the range of a double too), is an overflow.
    for (const Text& tooLarge : {Text(L"99999999999"), Text(L"1E400"), L"1" + Text(400, L'0')}) {
        // A fresh desktop for each text keeps the count at one box per overflow.
        testing::ScopedDesktop overflow;
        // Starts true so that the false expected below can only come from the call.
        bool ok = true;
        // Only the start of the text goes into the failure message, since the longest input has
        // 401 digits.
        EXPECT_EQ(lngPAN_MEM(tooLarge, &ok), 0) << tooLarge.substr(0, 12);
        EXPECT_FALSE(ok);
        expectOneBox(*overflow, L"Desbordamiento", ui::mb::Information, Text(L"PAN->MEM (long)"));
    }
}

TEST(CurPanMem, ReadsScreenAmounts) {
    testing::ScopedDesktop desktop;
    struct Case {
        Text text;
        int32_t decimals;
        const char* expected;
    };
    // "-0,5" with 0 decimals gives -1, half away from zero. Digits past the fourth decimal are
    // dropped before rounding: "0,00005" gives 0 and "12,3456789" gives 12.3456, not 12.3457.
    // Counts of decimals outside 0 to 4 clamp, so 9 acts as 4 and -2 as 0.
    const Case cases[] = {
        {L"-0,5", 0, "-1"},   {L"abc", 2, "0"},
        {L"0,00005", 4, "0"}, {L"1.234,5678", 2, "1234.57"},
        {L"", 2, "0"},        {L"12,3456789", 9, "12.3456"},
        {L"+1,5", -2, "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(curPAN_MEM(c.text, c.decimals), amount(c.expected)) << c.text;
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(StrBooPanMem, TextsAndFlags) {
    EXPECT_EQ(strPAN_MEM(L" ABCDEF ", 3, L""), L"ABC");
    // Without a length above 0 the generic format is ignored and the date text comes back as
    // typed.
    EXPECT_EQ(strPAN_MEM(L"170523", 0, L"FECHA"), L"170523");
    EXPECT_EQ(strPAN_MEM(L"170523", 6, L"fecha"), L"17-05-2023");
    EXPECT_EQ(strPAN_MEM(L"25:00", 8, L"HORA"), L"");
    EXPECT_TRUE(booPAN_MEM(L" s "));
    EXPECT_FALSE(booPAN_MEM(L"N"));
}

TEST(BasMem, DatabaseTexts) {
    testing::ScopedDesktop desktop;
    EXPECT_EQ(stringBAS_MEM(L"2023-05-17", 0, L"FEC"), L"17-05-2023");
    EXPECT_EQ(stringBAS_MEM(L"2023-02-30", 0, L" fec "), L"");
    EXPECT_EQ(stringBAS_MEM(L"  ABCDEF  ", 3, L"TXT"), L"ABC");
    // The cut to 3 leaves "AB " and a second trim removes the blank that the cut exposed.
    EXPECT_EQ(stringBAS_MEM(L"AB C", 3, L"NUM"), L"AB");

    EXPECT_EQ(longBAS_MEM(L" 42 ", 20), 42);
    EXPECT_EQ(longBAS_MEM(L"", 20), 0);
    EXPECT_EQ(longBAS_MEM(L"123456", 3), 123);
    EXPECT_EQ(longBAS_MEM(L"12.0", 20), 12);  // a database number's point is its decimal point
    EXPECT_EQ(longBAS_MEM(L"-7", 20), -7);

    EXPECT_TRUE(booleanBAS_MEM(L"s "));
    EXPECT_FALSE(booleanBAS_MEM(L"N"));
    EXPECT_FALSE(booleanBAS_MEM(L""));

    EXPECT_EQ(currencyBAS_MEM(L"1234.5", 2), amount("1234.5"));
    EXPECT_EQ(currencyBAS_MEM(L"-0.005", 2), amount("-0.01"));
    // Only the last point is the decimal mark; the earlier one is skipped.
    EXPECT_EQ(currencyBAS_MEM(L"1.234.5", 2), amount("1234.5"));
    EXPECT_EQ(currencyBAS_MEM(L"", 2), Currency{});
    EXPECT_EQ(currencyBAS_MEM(L"7", 0), amount("7"));
    EXPECT_TRUE(desktop->boxes().empty());

    // This reading may share the desktop only because the line above has proved it empty; an
    // overflow moved further up would break both checks.
    EXPECT_EQ(longBAS_MEM(L"99999999999", 20), 0);
    expectOneBox(*desktop, L"Desbordamiento", ui::mb::Information, Text(L"(long) BAS -> MEM"));
}

// A database number reads as the same number read the general way: an amount as the screen
// reading with its last "." as the decimal mark, a whole number as Val rounded.
TEST(BasMem, NumbersReadAsTheGeneralReadingReadsThem) {
    testing::ScopedDesktop desktop;
    for (const wchar_t* t : {L"0",
                             L"-0",
                             L"7",
                             L" 12.5 ",
                             L"-12.34",
                             L"0.0049",
                             L"0.005",
                             L"-0.005",
                             L"99.995",
                             L"12345678901234.9999",
                             L"123456789012345.5",
                             L"1.23456",
                             L"007.50",
                             L"-.5",
                             L"5.",
                             L"1e3",
                             L"+3",
                             L"1 2",
                             L"--1",
                             L"1.2.3",
                             L"12,5"}) {
        for (int32_t decimales : {0, 2, 4, 7}) {
            Text pantalla = t;
            // Turning the last "." into "," makes the text a screen amount with the same meaning:
            // "1.2.3" becomes "1.2,3", and both readings must give 12.3.
            std::size_t punto = pantalla.rfind(L'.');
            if (punto != Text::npos) pantalla[punto] = L',';
            bool okBAS = true, okPAN = true;
            EXPECT_EQ(currencyBAS_MEM(t, decimales, &okBAS), curPAN_MEM(pantalla, decimales, &okPAN))
                << codepage::toUtf8(t) << " " << decimales;
            EXPECT_EQ(okBAS, okPAN) << codepage::toUtf8(t);
        }
    }
    for (const wchar_t* t : {L"0", L"-0", L"42", L"-7", L"999999999", L"-999999999", L"1234567890", L"2.5", L"3.5",
                             L"-2.5", L"12abc", L"&H10", L"1e3", L" -12 "}) {
        EXPECT_EQ(longBAS_MEM(t, 20), roundToLong(Val(Trim(t)))) << codepage::toUtf8(t);
        // Mirrors the order trim, cut, trim: " -12 " becomes "-12", then "-1", and gives -1.
        EXPECT_EQ(longBAS_MEM(t, 2), roundToLong(Val(Trim(Trim(t).substr(0, 2))))) << codepage::toUtf8(t);
    }
    // The last text is a letter outside ASCII whose Unicode capital is "S". The expectation is
    // computed with toUpper, so a shortcut for plain letters must still agree with it.
    for (const wchar_t* t : {L"S", L"s", L" S ", L"SS", L"N", L"", L"X", L"\u017f"})
        EXPECT_EQ(booleanBAS_MEM(t), toUpper(Trim(t)) == L"S") << codepage::toUtf8(t);
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(BasMem, AnAmountBeyondTheRangeIsReportedAsNotRead) {
    testing::ScopedDesktop desktop;
    bool ok = true;
    EXPECT_EQ(currencyBAS_MEM(L"99999999999999999999.5", 2, &ok), Currency{});
    EXPECT_FALSE(ok);
    // Only the count is checked, as the wording and title of this box depend on the build.
    EXPECT_EQ(desktop->boxes().size(), 1u);
}

}  // namespace
}  // namespace qm::conv
