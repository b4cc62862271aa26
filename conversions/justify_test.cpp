/*
 * Checks the fitted result for a table of texts, types, codes and widths, and separately the
 * message box and result of a negative width. Each test has its own desktop, whose boxes show
 * whether anything was reported.
 */
#include "conversions/justify.h"

#include <gtest/gtest.h>

#include "conversions/test_util.h"

namespace qm::conv {
namespace {

TEST(Justificar, FitsTextsAndNumbersToTheWidth) {
    testing::ScopedDesktop desktop;
    struct Case {
        Text text;
        int16_t type, code;
        int32_t width;
        Text expected;
    };
    // Zeros filled after a number change its value, so "+7" of type 33 gives "700", while type 31
    // keeps the plus. Code 13 matches no justification and adds no fill.
    const Case cases[] = {
        {L" 42 ", 33, 10, 5, L"00042"},  {L"-42", 33, 10, 5, L"00042"},   {L"", 33, 10, 3, L"000"},
        {L"123456", 33, 10, 4, L"3456"}, {L"ABCDEF", 31, 11, 4, L"ABCD"}, {L"AB", 31, 11, 5, L"AB   "},
        {L"AB", 31, 10, 5, L"   AB"},    {L"AB", 31, 12, 5, L" AB  "},    {L"ABC", 31, 12, 6, L" ABC  "},
        {L"AB", 31, 13, 5, L"AB"},       {L"+7", 31, 10, 3, L" +7"},      {L"AB CD", 31, 11, 3, L"AB "},
        {L"ABC", 31, 10, 0, L""},        {L"+7", 33, 11, 3, L"700"},      {L"12 3", 33, 10, 2, L"03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strJustificar(c.text, c.type, c.code, c.width), c.expected) << c.text << " " << c.width;
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(Justificar, ANegativeWidthIsReportedAndGivesTheTrimmedText) {
    testing::ScopedDesktop desktop;
    // Trimming comes before the width test, so the blanks are gone although the call fails.
    EXPECT_EQ(strJustificar(L"  AB  ", 31, 10, -1), L"AB");
    test::expectOneBox(*desktop, L"Argumento o llamada a procedimiento no válida", ui::mb::Information,
                       Text(L"Funciones generales de cadenas de caracteres:strJustificar"));
}

}  // namespace
}  // namespace qm::conv
