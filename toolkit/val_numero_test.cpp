// The number validator, and through it the validator base's contract.
#include <gtest/gtest.h>

#include <sstream>

#include "common/testing.h"
#include "toolkit/val_numero.h"

namespace qm::toolkit {
namespace {

// Every result in one line, so a table can state them all.
std::wstring resumen(const clsValNumero& v) {
    std::wostringstream o;
    o << L"fmt=" << v.booFmt_Correcto() << L" val=" << v.booVal_Correcto() << L" err=" << v.intError();
    // Stops here when the form is wrong, as the getters would give just 0, "" or False; a failing
    // row states the flags and the code alone.
    if (!v.booFmt_Correcto()) return o.str();
    o << L" signo='" << v.strSigno() << L"' ceros=" << v.intNum_Ceros_Izquierda() << L" ent='" << v.strValor_Entero()
      << L"'/" << v.intNum_Enteros() << L" sep='" << v.strSeparador_Decimal() << L"' dec='" << v.strValor_Decimal()
      << L"'/" << v.intNum_Decimales() << L"/" << v.dblValor_Decimal() << L" valor=" << v.dblValor_Numerico()
      << L" neg=" << v.booNegativo() << L" pos=" << v.booPositivo() << L" cero=" << v.booEs_Cero();
    return o.str();
}

TEST(ValNumero, FormsAndParts) {
    struct Caso {
        const wchar_t* texto;
        const wchar_t* separadores;  // nullptr: the list as created
        const wchar_t* esperado;
    };
    // In the first row two zeros are set aside, 50 is divided by 100 and the sign is applied last,
    // giving -12.5. In "-0,00" the negative flag stays on although the value is 0. A bare ",5"
    // fails with 1 because a separator cannot come first, while "+,5" passes.
    const Caso casos[] = {
        {L"-0012,50", nullptr,
         L"fmt=1 val=1 err=0 signo='-' ceros=2 ent='12'/2 sep=',' dec='50'/2/50 valor=-12.5 neg=1 pos=0 cero=0"},
        {L"000", nullptr,
         L"fmt=1 val=1 err=0 signo='' ceros=2 ent='0'/1 sep=' ' dec=''/0/0 valor=0 neg=0 pos=1 cero=1"},
        {L"-", nullptr, L"fmt=1 val=1 err=0 signo='-' ceros=0 ent=''/0 sep=' ' dec=''/0/0 valor=0 neg=1 pos=0 cero=1"},
        {L"-0,00", nullptr,
         L"fmt=1 val=1 err=0 signo='-' ceros=0 ent='0'/1 sep=',' dec='00'/2/0 valor=0 neg=1 pos=0 cero=1"},
        {L"+", nullptr, L"fmt=1 val=1 err=0 signo='+' ceros=0 ent=''/0 sep=' ' dec=''/0/0 valor=0 neg=0 pos=1 cero=1"},
        {L" ", nullptr, L"fmt=1 val=1 err=0 signo=' ' ceros=0 ent=''/0 sep=' ' dec=''/0/0 valor=0 neg=0 pos=1 cero=1"},
        {L" 12", nullptr,
         L"fmt=1 val=1 err=0 signo=' ' ceros=0 ent='12'/2 sep=' ' dec=''/0/0 valor=12 neg=0 pos=1 cero=0"},
        {L"+,5", nullptr,
         L"fmt=1 val=1 err=0 signo='+' ceros=0 ent=''/0 sep=',' dec='5'/1/5 valor=0.5 neg=0 pos=1 cero=0"},
        {L"5,", nullptr, L"fmt=1 val=1 err=0 signo='' ceros=0 ent='5'/1 sep=',' dec=''/0/0 valor=5 neg=0 pos=1 cero=0"},
        {L"1.5", nullptr,
         L"fmt=1 val=1 err=0 signo='' ceros=0 ent='1'/1 sep='.' dec='5'/1/5 valor=1.5 neg=0 pos=1 cero=0"},
        {L"1005", nullptr,
         L"fmt=1 val=1 err=0 signo='' ceros=0 ent='1005'/4 sep=' ' dec=''/0/0 valor=1005 neg=0 pos=1 cero=0"},
        {L"0,05", nullptr,
         L"fmt=1 val=1 err=0 signo='' ceros=0 ent='0'/1 sep=',' dec='05'/2/5 valor=0.05 neg=0 pos=1 cero=0"},
        {L"12x5", L"",
         L"fmt=1 val=1 err=0 signo='' ceros=0 ent='12'/2 sep='x' dec='5'/1/5 valor=12.5 neg=0 pos=1 cero=0"},
        {L",5", nullptr, L"fmt=0 val=0 err=1"},
        {L"a1", nullptr, L"fmt=0 val=0 err=1"},
        {L"1 000", nullptr, L"fmt=0 val=0 err=2"},
        {L"12 ", nullptr, L"fmt=0 val=0 err=2"},
        {L"1.000,5", nullptr, L"fmt=0 val=0 err=3"},
        {L"1,5-", nullptr, L"fmt=0 val=0 err=3"},
        {L"1,5", L".", L"fmt=0 val=0 err=2"},
    };
    for (const Caso& c : casos) {
        clsValNumero v;
        // The list is set before the text, so the text is analysed once under it. The test is on
        // the pointer: L"" is not null and does set an empty list, which the "12x5" row relies on.
        if (c.separadores) v.strSeparadores_Decimales_Validos(c.separadores);
        v.strValor(c.texto);
        EXPECT_EQ(resumen(v), c.esperado) << L"'" << c.texto << L"'";
        // The text reads back as typed, blanks and leading zeros included, even when it was
        // refused.
        EXPECT_EQ(v.strValor(), c.texto);
    }
}

TEST(ValNumero, ThousandsGrouping) {
    clsValNumero v;
    // Nothing is held yet, so the form flag is off and the result is empty.
    EXPECT_EQ(v.strEntero_con_miles(), L"");
    v.strValor(L"1234567");
    EXPECT_EQ(v.strEntero_con_miles(), L"1.234.567");
    EXPECT_EQ(v.strEntero_con_miles(L"'"), L"1'234'567");
    EXPECT_EQ(v.strEntero_con_miles(L""), L"1234567");
    v.strValor(L"123");
    EXPECT_EQ(v.strEntero_con_miles(), L"123");
    v.strValor(L"-0012,50");
    // Grouping works on the integer digits alone: sign, leading zeros and decimals are left out.
    EXPECT_EQ(v.strEntero_con_miles(), L"12");
    v.strValor(L"+,5");
    // Empty for a different reason than "x" below: the form is right, but there are no integer
    // digits to group.
    EXPECT_EQ(v.strEntero_con_miles(), L"");
    v.strValor(L"x");
    EXPECT_EQ(v.strEntero_con_miles(), L"");
}

// The states of the validator base, seen through the number validator.
TEST(ValNumero, AssignmentContract) {
    testing::ScopedDesktop desk;
    clsValNumero v;
    EXPECT_EQ(resumen(v), L"fmt=0 val=0 err=0");
    EXPECT_EQ(v.strValor(), L"");

    v.strValor(L"1,5");
    v.strValor(L"");
    // Emptying the text also clears the code. The 1.5 computed before is still in its member, but
    // the getter gives 0 while no text is held.
    EXPECT_EQ(resumen(v), L"fmt=0 val=0 err=0");
    EXPECT_EQ(v.strValor(), L"");
    EXPECT_EQ(v.dblValor_Numerico(), 0);
    // The same text as before the emptying is analysed again, because the base compares with the
    // held text, which is now "".
    v.strValor(L"1,5");
    EXPECT_EQ(v.dblValor_Numerico(), 1.5);

    // A rule change while a text is held checks it again at once; the same rule does nothing.
    v.strValor(L"1.5");
    v.strSeparadores_Decimales_Validos(L",");
    // With "," alone accepted, the point after the 1 is refused, so the same text now fails with
    // 2.
    EXPECT_EQ(resumen(v), L"fmt=0 val=0 err=2");
    EXPECT_EQ(v.strValor(), L"1.5");
    v.strSeparadores_Decimales_Validos(L",");
    EXPECT_EQ(v.intError(), 2);
    v.strSeparadores_Decimales_Validos(L".,");
    EXPECT_EQ(v.dblValor_Numerico(), 1.5);

    // Nothing held: the rule is kept for the next text.
    clsValNumero otro;
    // With no text held, marcarParaRevisar returns false and no analysis runs, which matters
    // because Analizar reads the first character.
    otro.strSeparadores_Decimales_Validos(L"");
    EXPECT_EQ(resumen(otro), L"fmt=0 val=0 err=0");
    EXPECT_EQ(otro.strSeparadores_Decimales_Validos(), L"");
    EXPECT_TRUE(desk->boxes().empty());
}

// Digits beyond a double's range fail the analysis with the error box and code 100; assigning
// the same text again analyses nothing (no second box).
TEST(ValNumero, UnexpectedFailureShowsTheBox) {
    testing::ScopedDesktop desk;
    clsValNumero v;
    // 400 digits fit the 16-bit count, so the failure comes from converting them to a double, not
    // from counting them.
    const Text enorme(400, L'9');
    v.strValor(enorme);
    EXPECT_EQ(resumen(v), L"fmt=0 val=0 err=100");
    ASSERT_EQ(desk->boxes().size(), 1u);
    // The box shows the number of the failure itself, 6, whereas intError takes the fixed code 100
    // of the step.
    EXPECT_EQ(desk->boxes()[0].prompt, L"[6]:Desbordamiento");
    // The title is that of the inner step: Analizar catches the exception, so the assignment
    // around it sees no failure and shows no box of its own.
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Analizar"));
    EXPECT_EQ(desk->boxes()[0].style, 10);
    v.strValor(enorme);
    EXPECT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(v.intError(), 100);

    // Here the digits convert without trouble, to 1 and 1; it is the scale of 401 decimals that
    // overflows.
    v.strValor(L"1," + Text(400, L'0') + L"1");
    EXPECT_EQ(v.intError(), 100);
    EXPECT_EQ(desk->boxes().size(), 2u);
    // A good text after a failure starts afresh, with the code back to 0 and nothing left of the
    // earlier digits.
    v.strValor(L"7");
    EXPECT_EQ(resumen(v),
              L"fmt=1 val=1 err=0 signo='' ceros=0 ent='7'/1 sep=' ' dec=''/0/0 valor=7 neg=0 pos=1 cero=0");
}

}  // namespace
}  // namespace qm::toolkit
