/*
 * Checks the SQL text helpers against tables of inputs and exact results, with the refused inputs
 * beside the accepted ones. A failing case prints its input as UTF-8, since the loops would not
 * otherwise show which row failed.
 */
#include "common/sql_text.h"

#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/system/codepage.h"

namespace qm {
namespace {

TEST(SqlText, PlainNumbersAndTextLiterals) {
    struct Case {
        const wchar_t* in;
        bool plain;
    };
    const Case cases[] = {{L"12", true},   {L"-12.50", true}, {L"0.5", true},  {L"", false},      {L"-", false},
                          {L"1.", false},  {L".5", false},    {L"1e5", false}, {L"1.2.3", false}, {L" 1", false},
                          {L"--1", false}, {L"+1", false},    {L"1;", false},  {L"1,5", false}};
    for (const auto& c : cases) EXPECT_EQ(isPlainNumber(c.in), c.plain) << codepage::toUtf8(c.in);
    EXPECT_EQ(sqlTextLiteral(L"O'Donnell"), L"'O''Donnell'");
    // The result opens with three quotes: the literal's own, then the text's quote doubled, so the
    // rest stays inside the literal.
    EXPECT_EQ(sqlTextLiteral(L"'; DROP TABLE T; --"), L"'''; DROP TABLE T; --'");
    EXPECT_EQ(sqlTextLiteral(L""), L"''");
}

TEST(SqlText, NamesInBracketsAndNamesThatBracketsCannotHold) {
    EXPECT_EQ(sqlBracketed(L"DES_CAS"), L"[DES_CAS]");
    EXPECT_EQ(sqlQuotedName(L"Año de alta"), std::optional<Text>(L"[Año de alta]"));
    // "[A]" is refused here although sqlConfiguredName accepts it, because sqlQuotedName does not
    // strip an outer pair first.
    for (const wchar_t* hostile : {L"A]; DROP TABLE T; --", L"[A]", L"A[B"})
        EXPECT_EQ(sqlQuotedName(hostile), std::nullopt) << codepage::toUtf8(hostile);
}

TEST(SqlText, ConfiguredNamesAreBracketedOrRefused) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;  // null: refused with 3125
    };
    // "[A]B]" loses its outer pair and is refused for the bracket left in "A]B"; "[  ]" is refused
    // because only blanks remain.
    const Case cases[] = {
        {L"DES_CAS", L"[DES_CAS]"},
        {L"  Año de alta ", L"[Año de alta]"},
        {L"[NIF]", L"[NIF]"},
        {L" [ NIF ] ", L"[ NIF ]"},
        {L"", nullptr},
        {L"   ", nullptr},
        {L"[]", nullptr},
        {L"[  ]", nullptr},
        {L"A\tB", nullptr},
        {L"T]; DROP TABLE T; --", nullptr},
        {L"[A]B]", nullptr},
        {L"A[B", nullptr},
    };
    for (const auto& c : cases) {
        if (c.out) {
            EXPECT_EQ(sqlConfiguredName(c.in), c.out) << codepage::toUtf8(c.in);
            continue;
        }
        try {
            sqlConfiguredName(c.in);
            // Reached only when no error was raised; without it a wrongly accepted name would pass
            // the test.
            ADD_FAILURE() << codepage::toUtf8(c.in);
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), 3125) << codepage::toUtf8(c.in);
            // The message quotes the name as the caller gave it, before blanks or brackets are
            // removed.
            EXPECT_EQ(e.description(),
                      L"'" + Text(c.in) +
                          L"' no es un nombre válido. Asegúrese de que no incluye caracteres o "
                          L"signos de puntuación no válidos y que no es demasiado largo.");
        }
    }
}

}  // namespace
}  // namespace qm
