// The date validator: taking a date text apart in both orders, centuries, ranges, the fixed
// forms and the rules that re-check the held text.
#include <gtest/gtest.h>

#include <sstream>

#include "common/testing.h"
#include "toolkit/val_fecha.h"

namespace qm::toolkit {
namespace {

// Puts the state in one line so that a single comparison covers flags, error and parts. The date
// prints as day/month/year whatever the input order, followed by the completed year and the
// separator. A refused form ends after the error code.
std::wstring resumen(const clsValFecha& v) {
    std::wostringstream o;
    o << L"fmt=" << v.booFmt_Correcto() << L" val=" << v.booVal_Correcto() << L" err=" << v.intError();
    if (v.booFmt_Correcto())
        o << L" " << v.intDia() << L"/" << v.intMes() << L"/" << v.intAno() << L" " << v.intAno_con_siglo() << L" '"
          << v.strSeparador() << L"'";
    return o.str();
}

struct Caso {
    const wchar_t* texto;
    const wchar_t* esperado;
};

// Works on the caller's validator, so rules set beforehand apply and consecutive calls also test
// replacing one text with another.
void comprobar(clsValFecha& v, const Caso& c) {
    v.strValor(c.texto);
    EXPECT_EQ(resumen(v), c.esperado) << L"'" << c.texto << L"'";
}

// Runs under the default rules. In the expected lines the third number is the year as typed and
// the fourth the completed one, so "1/2/50" shows 50 and then 1950; '0' as separator means none
// was typed.
TEST(ValFecha, DayMonthYear) {
    const Caso casos[] = {
        {L"1/2/2000", L"fmt=1 val=1 err=0 1/2/2000 2000 '/'"},
        {L"01022000", L"fmt=1 val=1 err=0 1/2/2000 2000 '0'"},
        {L"1-2-5", L"fmt=1 val=1 err=0 1/2/5 2005 '-'"},
        {L"1.2.49", L"fmt=1 val=1 err=0 1/2/49 2049 '.'"},
        {L"1/2/50", L"fmt=1 val=1 err=0 1/2/50 1950 '/'"},
        {L"1/2/499", L"fmt=1 val=1 err=0 1/2/499 2499 '/'"},
        {L"1/2/500", L"fmt=1 val=1 err=0 1/2/500 1500 '/'"},
        {L"1/022000", L"fmt=1 val=1 err=0 1/2/2000 2000 '/'"},
        // 29 February with two-digit years: 2000 and 1996 are leap, 1900 (four digits), 2001 and
        // 1999 are not.
        {L"29/02/00", L"fmt=1 val=1 err=0 29/2/0 2000 '/'"},
        {L"29/2/96", L"fmt=1 val=1 err=0 29/2/96 1996 '/'"},
        {L"29/02/04", L"fmt=1 val=1 err=0 29/2/4 2004 '/'"},
        {L"29/02/01", L"fmt=1 val=0 err=16 29/2/1 2001 '/'"},
        {L"29/02/99", L"fmt=1 val=0 err=16 29/2/99 1999 '/'"},
        {L"29/2/1900", L"fmt=1 val=0 err=16 29/2/1900 1900 '/'"},
        {L"29/2/2000", L"fmt=1 val=1 err=0 29/2/2000 2000 '/'"},
        // Ranges (the form stays right, the parts readable); day 0 and month 0 are refused like
        // the other days and months out of range.
        {L"32/1/2000", L"fmt=1 val=0 err=10 32/1/2000 2000 '/'"},
        {L"00/05/2000", L"fmt=1 val=0 err=10 0/5/2000 2000 '/'"},
        {L"1/13/2000", L"fmt=1 val=0 err=11 1/13/2000 2000 '/'"},
        {L"10/00/2000", L"fmt=1 val=0 err=11 10/0/2000 2000 '/'"},
        {L"1/1/2501", L"fmt=1 val=0 err=12 1/1/2501 2501 '/'"},
        {L"1/1/1499", L"fmt=1 val=0 err=13 1/1/1499 1499 '/'"},
        {L"1/1/0005", L"fmt=1 val=0 err=13 1/1/5 5 '/'"},
        {L"31/4/2000", L"fmt=1 val=0 err=14 31/4/2000 2000 '/'"},
        {L"31/2/2000", L"fmt=1 val=0 err=14 31/2/2000 2000 '/'"},
        {L"31/12/2000", L"fmt=1 val=1 err=0 31/12/2000 2000 '/'"},
        {L"30/2/2000", L"fmt=1 val=0 err=15 30/2/2000 2000 '/'"},
        // Forms.
        {L"1-2/2000", L"fmt=0 val=0 err=2"},
        {L"1/2/20001", L"fmt=0 val=0 err=4"},
        {L"1/2/2000/", L"fmt=0 val=0 err=3"},
        {L"1 2 2000", L"fmt=0 val=0 err=1"},
        {L"/2/2000", L"fmt=0 val=0 err=1"},
        {L"1//2000", L"fmt=0 val=0 err=2"},
        {L"1/2/", L"fmt=0 val=0 err=3"},
        {L"2000/12/31", L"fmt=0 val=0 err=2"},
        {L" 1/2/2000", L"fmt=0 val=0 err=1"},
    };
    for (const Caso& c : casos) {
        // A fresh validator for each row keeps flags and errors of an earlier text from hiding a
        // mistake.
        clsValFecha v;
        comprobar(v, c);
    }
}

// Error codes name the kind of part: with the year first, "x/1/2" reports 3 and "2000/1/2x"
// reports 1.
TEST(ValFecha, YearMonthDayAndOtherSeparators) {
    const Caso casos[] = {
        {L"2000/02/29", L"fmt=1 val=1 err=0 29/2/2000 2000 '/'"},
        {L"20000229", L"fmt=1 val=1 err=0 29/2/2000 2000 '0'"},
        {L"99/1/2", L"fmt=1 val=1 err=0 2/1/99 1999 '/'"},
        {L"2001/02/29", L"fmt=1 val=0 err=16 29/2/2001 2001 '/'"},
        {L"x/1/2", L"fmt=0 val=0 err=3"},
        {L"2000/1/2x", L"fmt=0 val=0 err=1"},
    };
    for (const Caso& c : casos) {
        clsValFecha v;
        // The order is set while nothing is held, so the text that follows is analysed just once,
        // already under this rule.
        v.Formato(tipffAAAAMMDD);
        comprobar(v, c);
    }
    clsValFecha v;
    // With no list any character that is not a digit separates, but the second separator must
    // still equal the first. The refused text comes after a valid one on the same object, so it
    // also shows that the old flags are cleared.
    v.strSeparadores_Validos(L"");
    comprobar(v, {L"1x2x2000", L"fmt=1 val=1 err=0 1/2/2000 2000 'x'"});
    comprobar(v, {L"1x2y2000", L"fmt=0 val=0 err=2"});
}

TEST(ValFecha, FixedForms) {
    // Collects the message boxes, so the end of the test can assert that none appeared.
    testing::ScopedDesktop desk;
    clsValFecha v;
    const Variant sin = Variant::missing();
    v.strValor(L"1/2/2000");
    EXPECT_EQ(v.strFecha_ddmmaaaa(), L"01022000");
    EXPECT_EQ(v.strFecha_ddmmaa(), L"010200");
    EXPECT_EQ(v.strFecha_aaaammdd(), L"20000201");
    EXPECT_EQ(v.strFecha_aammdd(), Variant(L"000201"));
    EXPECT_EQ(v.strFecha(), L"01022000");
    EXPECT_EQ(v.strFechaS(), L"01/02/2000");
    EXPECT_EQ(v.strFechaS_ddmmaa(sin), L"01/02/00");
    EXPECT_EQ(v.strFechaS_aammdd(Variant(L"-")), L"00-02-01");
    // A blank counts as no choice and the typed "/" is used; the empty text on the next line
    // behaves the same.
    EXPECT_EQ(v.strFechaS_aaaammdd(Variant(L" ")), L"2000/02/01");
    EXPECT_EQ(v.strFechaS_ddmmaaaa(Variant(L"")), L"01/02/2000");
    // A number is read as text and its first character separates: 01, 5, 02, 5, 2000.
    EXPECT_EQ(v.strFechaS_ddmmaaaa(Variant(int32_t{5})), L"0150252000");
    EXPECT_EQ(v.strDia(), L"1");
    EXPECT_EQ(v.strDia_dd(), L"01");
    EXPECT_EQ(v.strMes_mm(), L"02");
    EXPECT_EQ(v.strAno_aa(), L"00");
    EXPECT_EQ(v.strAno_con_Siglo(), L"2000");
    EXPECT_EQ(v.intNum_Digitos_Dia(), 1);
    EXPECT_EQ(v.intNum_Digitos_Mes(), 1);
    EXPECT_EQ(v.intNum_Digitos_Ano(), 4);
    EXPECT_TRUE(v.booHay_Separador());

    // Without a typed separator the getter reports "0", yet the forms fall back to "/" instead of
    // using that filler.
    v.strValor(L"01022000");
    EXPECT_FALSE(v.booHay_Separador());
    EXPECT_EQ(v.strSeparador(), L"0");
    EXPECT_EQ(v.strFechaS_ddmmaaaa(sin), L"01/02/2000");
    EXPECT_EQ(v.strFechaS_ddmmaaaa(Variant(L"-")), L"01-02-2000");

    v.strValor(L"5.6.7");
    EXPECT_EQ(v.strFechaS_ddmmaa(sin), L"05.06.07");
    EXPECT_EQ(v.strAno_con_Siglo(), L"2007");
    v.strValor(L"5.6.789");
    EXPECT_EQ(v.strAno_aaaa(), L"1789");
    // The held "5.6.789" is checked again here as year 5, month 6, day 78 with a 9 left over, and
    // fails. The next assignment replaces it.
    v.Formato(tipffAAAAMMDD);
    v.strValor(L"2024-3-9");
    EXPECT_EQ(v.strFecha(), L"20240309");
    EXPECT_EQ(v.strFechaS(), L"2024-03-09");

    // Nothing held, or a form refused: every form is empty.
    v.strValor(L"");
    EXPECT_EQ(v.strFecha(), L"");
    EXPECT_EQ(v.strFechaS_ddmmaa(sin), L"");
    EXPECT_TRUE(v.strFecha_aammdd().isEmpty());
    // An empty text counts as nothing held, so there is no error, unlike the unreadable month
    // assigned next.
    EXPECT_EQ(v.intError(), 0);
    v.strValor(L"1/x/2000");
    EXPECT_EQ(v.strAno_aa(), L"");
    EXPECT_EQ(v.intDia(), 0);
    // Refusing a date is an ordinary result reported by flags and code; the box is kept for
    // unexpected failures.
    EXPECT_TRUE(desk->boxes().empty());
}

// A separator argument that cannot be read as text fails the getter with the error box and
// code 100.
TEST(ValFecha, SeparatorThatIsNoTextShowsTheBox) {
    testing::ScopedDesktop desk;
    clsValFecha v;
    v.strValor(L"1/2/2000");
    EXPECT_EQ(v.strFechaS_ddmmaa(Variant::null()), L"");
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"[94]:Uso no válido de Null");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Get_strFechaS_ddmmaa"));
    EXPECT_EQ(desk->boxes()[0].style, 10);
    // The getter's failure is recorded on the validator itself, although the date it holds had
    // passed.
    EXPECT_EQ(v.intError(), 100);
}

TEST(ValFecha, RulesRecheckTheHeldText) {
    clsValFecha v;
    // Read with the day first, this gives day 20 and month 00, and then the "/" is refused because
    // the day ended without a separator: code 2.
    v.strValor(L"2000/12/31");
    EXPECT_EQ(v.intError(), 2);
    // Changing the order is enough to check the held text again; it is not assigned a second time.
    v.Formato(tipffAAAAMMDD);
    EXPECT_TRUE(v.booVal_Correcto());
    // Only the two orders are taken.
    v.Formato(7);
    EXPECT_EQ(v.Formato(), tipffAAAAMMDD);
    EXPECT_TRUE(v.booVal_Correcto());
    v.Formato(-1);
    EXPECT_EQ(v.Formato(), tipffAAAAMMDD);

    clsValFecha w;
    w.strValor(L"1/1/2400");
    // The text stays the same while the limit moves: 2400 is beyond 2300, and valid again once
    // 2500 returns.
    w.intAno_Mayor_Valido(2300);
    EXPECT_EQ(w.intError(), 12);
    w.intAno_Mayor_Valido(2500);
    EXPECT_TRUE(w.booVal_Correcto());
    // The "/" after the day is no longer in the list, so the first part fails with code 1.
    w.strSeparadores_Validos(L"-");
    EXPECT_EQ(w.intError(), 1);
    w.strSeparadores_Validos(L"/");
    EXPECT_TRUE(w.booVal_Correcto());

    // Bounds outside 1500..2500, or that would cross each other, are ignored.
    clsValFecha b;
    b.intAno_Menor_Valido(1400);
    b.intAno_Mayor_Valido(2600);
    EXPECT_EQ(b.intAno_Menor_Valido(), 1500);
    EXPECT_EQ(b.intAno_Mayor_Valido(), 2500);
    // With the latest year now 1600, an earliest of 1600 is refused and 1599 taken; afterwards a
    // latest of 1599 is refused too. Equal bounds are not allowed from either side.
    b.intAno_Mayor_Valido(1600);
    b.intAno_Menor_Valido(1600);
    EXPECT_EQ(b.intAno_Menor_Valido(), 1500);
    b.intAno_Menor_Valido(1599);
    EXPECT_EQ(b.intAno_Menor_Valido(), 1599);
    b.intAno_Mayor_Valido(1599);
    EXPECT_EQ(b.intAno_Mayor_Valido(), 1600);
    // Nothing held: rules change no flag.
    EXPECT_EQ(resumen(b), L"fmt=0 val=0 err=0");
}

// The check another window shares: the rules of a new validator.
TEST(ValFecha, SharedDateCheck) {
    EXPECT_TRUE(booFechaValida(L"29/02/2024"));
    EXPECT_TRUE(booFechaValida(L"1-1-26"));
    EXPECT_FALSE(booFechaValida(L"29/02/2023"));
    EXPECT_FALSE(booFechaValida(L"0/1/2000"));
    // This function analyses even an empty text and refuses it, whereas the validator object
    // leaves one unexamined with error 0.
    EXPECT_FALSE(booFechaValida(L""));
    // The shared check reads the day first, so a year-first date needs analizarFecha with its own
    // rules, as below.
    EXPECT_FALSE(booFechaValida(L"2024/02/29"));
    ReglasFecha anoPrimero;
    anoPrimero.Formato = tipffAAAAMMDD;
    EXPECT_TRUE(analizarFecha(L"2024/02/29", anoPrimero).booValor_Correcto);
    EXPECT_EQ(analizarFecha(L"2024/02/30", anoPrimero).intError, 15);
}

}  // namespace
}  // namespace qm::toolkit
