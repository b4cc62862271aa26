/*
 * Checks the amount conversions from end to end, then each helper, then an integer part too large
 * for the currency type. The functions report failures in a box instead of throwing, so each test
 * holds a ScopedDesktop and also checks its boxes: a right result with an unexpected box still
 * fails the test.
 */
#include "outputs/importes.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/testing.h"

namespace qm::outputs {
namespace {

using testing::ScopedDesktop;

// Each row gives the database text, the mode and the screen text. For "0.995" in mode "E" the kept
// 99 is raised to 100 hundredths, the value becomes 1, and the screen pads it to "1,00".
TEST(ImportesTest, DatabaseTextsShownOnScreenByMode) {
    ScopedDesktop desk;
    const std::vector<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>> casos = {
        {L"1234.891", L"E", L"1.234,89"},
        {L"0.125", L"E", L"0,13"},  // halves away from zero
        {L"0.124999", L"E", L"0,12"},
        {L"-0.125", L"E", L"-0,13"},
        {L"0.995", L"E", L"1,00"},  // the fraction carries into the units
        {L"1234.5", L"E", L"1.234,50"},
        {L"1.234,56", L"E", L"1.234,56"},  // the last non-digit is the decimal mark
        {L"1,234.56", L"E", L"1.234,56"},
        {L"1.234", L"E", L"1,23"},
        {L"1234567", L"E", L"1.234.567,00"},
        {L"12a34", L"E", L"12,34"},
        {L"+5", L"E", L"5,00"},
        {L"  -7.5 ", L"E", L"-7,50"},
        {L"", L"E", L""},  // zero shows as an empty text
        {L"   ", L"E", L""},
        {L"0", L"E", L""},
        {L"0.00", L"E", L""},
        {L"-0", L"E", L""},
        {L"-0.001", L"E", L""},
        {L"1234.5", L"P", L"1.235"},
        {L"0.4", L"P", L""},
        {L"-2.5", L"P", L"-3"},
        {L"1234.56", L"e", L"1.235,00"},  // the mode is compared exactly
        {L"1234.56", L"X", L"1.235,00"},
        {L"0.4", L"X", L""},
    };
    // The text and the mode are added to the message because the loop would otherwise not show
    // which row failed.
    for (const auto& [bas, modo, pan] : casos) EXPECT_EQ(strCurrencyBAS_PAN(bas, modo), pan) << bas << " " << modo;
    EXPECT_TRUE(desk->boxes().empty());
}

// Units are ten-thousandths, so 12345678 stands for 1234.5678: mode "E" rounds it to 1234.57 and
// mode "P" to 1235.
TEST(ImportesTest, ValuesWrittenBackAsDatabaseTexts) {
    ScopedDesktop desk;
    EXPECT_EQ(strCurrencyVAL_BAS(Currency::fromUnits(12345678), L"E"), L"1234.57");
    EXPECT_EQ(strCurrencyVAL_BAS(Currency::fromUnits(12345678), L"P"), L"1235");
    EXPECT_EQ(strCurrencyVAL_BAS(Currency::fromUnits(-5000), L"E"), L"-0.5");
    EXPECT_EQ(strCurrencyVAL_BAS(Currency(), L"E"), L"0");
    EXPECT_EQ(curBAS_VAL(L"1.234,567", L"E"), Currency::fromUnits(12345700));
    // Halves move away from zero on the negative side too: 1.5 rounds to 2 and then takes the
    // sign, giving -20000 units.
    EXPECT_EQ(curBAS_VAL(L"-1,5", L"P"), Currency::fromUnits(-20000));
    EXPECT_TRUE(desk->boxes().empty());
}

TEST(ImportesTest, ThePiecesOfTheConversion) {
    ScopedDesktop desk;
    // The rows cover signs without a value, zeros at both ends, repeated marks, letters alone and
    // a mark with nothing after it.
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> formas = {
        {L"", L"0"},          {L"-0", L"0"},       {L"+", L"0"},
        {L"007.500", L"7.5"}, {L"-0.50", L"-0.5"}, {L"1.234.567", L"1234.567"},
        {L"abc", L"0"},       {L"12.", L"12"},
    };
    for (const auto& [texto, bas] : formas) EXPECT_EQ(strFormalizarValorBaseDatos(texto), bas) << texto;

    Text signo, entero, decimal;
    // The blanks around the sign and the zeros at both ends must go, while the comma passed as
    // separator is the one that splits.
    voidTrocearNumero(L" - 0012,3400 ", signo, entero, decimal, L",");
    EXPECT_EQ((std::vector<Text>{signo, entero, decimal}), (std::vector<Text>{L"-", L"12", L"34"}));
    voidTrocearNumero(L"", signo, entero, decimal, L".");
    EXPECT_EQ((std::vector<Text>{signo, entero, decimal}), (std::vector<Text>{L"+", L"0", L"0"}));

    // These four cases cover more digits than asked for, none kept, fewer and exactly as many. The
    // expected texts use a decimal comma because the function writes the platform's regional mark.
    EXPECT_EQ(strRedondearDecimales(L"125", 2), L"0,13");
    EXPECT_EQ(strRedondearDecimales(L"5", 0), L"1");
    EXPECT_EQ(strRedondearDecimales(L"4", 2), L"0,4");
    EXPECT_EQ(strRedondearDecimales(L"12", 2), L"0,12");
    EXPECT_EQ(curCrearCurrency(L"-", L"3", L"995", L"E"), Currency::fromUnits(-40000));

    // A negative exponent gives 0 without a box, which the check at the end of this test confirms.
    EXPECT_EQ(lngPotencia(10, -1), 0);
    EXPECT_EQ(lngPotencia(10, 0), 1);
    EXPECT_EQ(lngPotencia(2, 10), 1024);

    // Cutting is expected here, as 1234.567 would round to 1234,57; rounding belongs to the steps
    // before StrValorPantalla.
    EXPECT_EQ(StrValorPantalla(L"+", L"1234", L"567", 2, false), L"1234,56");  // cut, not rounded
    EXPECT_EQ(StrValorPantalla(L"-", L"0", L"5", 2, true), L"-0,50");
    EXPECT_EQ(StrValorPantalla(L"-", L"1234", L"9", 0, true), L"-1.234");
    EXPECT_EQ(StrValorPantalla(L"+", L"", L"", 2, true), L"");

    for (auto [cifras, conMiles] : {std::pair{L"1234567", L"1.234.567"}, std::pair{L"123", L"123"},
                                    std::pair{L"1234", L"1.234"}, std::pair{L" 123456 ", L"123.456"}})
        EXPECT_EQ(strIncorporarSeparadoresDeMiles(cifras, L"."), conMiles);
    EXPECT_EQ(strEliminarCaracteresNoNumericos(L"a1.2-3"), L"123");
    EXPECT_EQ(strEliminarCaracteresNoNumericos(L"abc"), L"0");
    EXPECT_EQ(strEliminarCerosIzquierda(L"000"), L"0");
    EXPECT_EQ(strEliminarCerosIzquierda(L"0070"), L"70");
    EXPECT_EQ(strEliminarCerosDerecha(L"000"), L"0");
    EXPECT_EQ(strEliminarCerosDerecha(L"0700"), L"07");
    EXPECT_EQ(strEliminarCerosDerecha(L""), L"");
    EXPECT_EQ(strCeroSiVacio(L"   "), L"0");
    EXPECT_EQ(strCeroSiVacio(L" 12 "), L"12");
    EXPECT_TRUE(desk->boxes().empty());
}

// The twenty nines overflow in the first step of curCrearCurrency, which leaves 0; the second step
// still adds 0.5, so "0,50" is shown.
TEST(ImportesTest, IntegerDigitsBeyondTheCurrencyRangeKeepTheFraction) {
    ScopedDesktop desk;
    EXPECT_EQ(strCurrencyBAS_PAN(L"99999999999999999999.5", L"E"), L"0,50");
    // One box is expected, since the later steps work on 0.5 and succeed. ASSERT ends the test
    // here if the count is wrong, before lastBox is read.
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->lastBox().title, Text(L"Funciones generales de conversión de formatos:curCrearCurrency"));
    EXPECT_EQ(desk->lastBox().prompt, L"Desbordamiento");
    EXPECT_EQ(desk->lastBox().icon(), ui::mb::Information);
    // Emptied so that the count below covers the next call alone.
    desk->clear();
    // The sign step also survives the overflow: 0 + 0.25, negated, is -2500 units.
    EXPECT_EQ(curCrearCurrency(L"-", L"99999999999999999999", L"25", L"E"), Currency::fromUnits(-2500));
    EXPECT_EQ(desk->boxes().size(), 1u);
}

}  // namespace
}  // namespace qm::outputs
