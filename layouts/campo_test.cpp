// Field types: formatting, defaults, rejections, the numeric encoders and the definition check.
#include "layouts/campo.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "layouts/procesador_ficheros.h"

namespace qm::layouts {
namespace {

// Builds the keyed items of one field definition, which the tests then hand to ClsCampo or alter
// item by item. Type and length come first because they vary most; a test that leaves out name and
// counter gets "C" and "-", and the rejection messages quote that "C".
CollectionRef definicion(const Text& tipo, const Text& longitud, const Text& ciego = L"", const Text& nombre = L"C",
                         const Text& contador = L"-") {
    auto d = Collection::create();
    d->add(Variant(contador), L"CPO_CON");
    d->add(Variant(nombre), L"CPO_NOM");
    d->add(Variant(tipo), L"CPO_TIP");
    d->add(Variant(longitud), L"CPO_LON");
    d->add(Variant(ciego), L"CPO_CIE");
    d->add(Variant(L""), L"CPO_DEF");
    // The blanks around the accented description are deliberate: DefinicionCampo expects this text
    // back unchanged, whereas name, type and blind value come back trimmed and in capitals.
    d->add(Variant(L"  descripción  "), L"CPO_DES");
    d->add(Variant(L"N"), L"CPO_OBL");
    d->add(Variant(L""), L"CPO_OBJ");
    d->add(Variant(L""), L"CPO_PRO");
    d->add(Variant(L""), L"CPO_VIS");
    return d;
}

// Makes a field from its type and length alone. The expectation inside does not stop the calling
// test, and it must hold for the unlisted type "XYZ" too: taking such a definition succeeds, and
// only formatting complains.
ClsCampo campo(const Text& tipo, int longitud, const Text& ciego = L"") {
    ClsCampo c;
    EXPECT_TRUE(c.AsignarPropiedades(*definicion(tipo, std::to_wstring(longitud), ciego), true));
    return c;
}

// One formatting row. `esperado` is the complete text at the field's real width, also when
// `aceptado` is false, because a refused value still yields a filled field.
struct Caso {
    const wchar_t* tipo;
    int longitud;
    const wchar_t* valor;
    const wchar_t* esperado;
    bool aceptado;
};

TEST(TiposCampo, FormatThePartsOfEachTypeToTheRealWidth) {
    // How the declared length counts depends on the type. NE+ with 5 gives "*@+00012#": five
    // digits, with sign, prefix and closing mark added, so nine characters. NE+- with 3 gives
    // "*@+01#", where the sign takes one of the three. CENT stores hundredths, so 12345 becomes
    // 1234500 and no longer fits six digits. DEC3+- drops trailing zeros before counting decimals:
    // 12.3450 passes and 12.3456 does not.
    const Caso casos[] = {
        {L"NUM", 5, L"123", L"00123", true},
        {L"NUM", 5, L" 000123 ", L"00123", true},
        {L"NUM", 5, L"", L"00000", true},
        {L"NUM", 5, L"123456", L"00000", false},
        {L"NUM", 5, L"-1", L"00000", false},
        {L"NUM", 5, L"1.5", L"00000", false},
        {L"NUM+-", 5, L"-12", L"-0012", true},
        {L"NUM+-", 5, L"12", L"+0012", true},
        {L"NUM+-", 5, L"", L"+0000", true},
        {L"NUM+-", 5, L"+", L"+0000", false},
        {L"NUM+-", 5, L"-0", L"-0000", true},
        {L"NE+", 5, L"12", L"*@+00012#", true},
        {L"NNE+", 3, L"7", L"*&+007#", true},
        {L"NE+-", 3, L"+1", L"*@+01#", true},
        {L"NNE+-", 4, L"-5", L"*&-005#", true},
        {L"DEC3+-", 9, L"12.5", L"+0012.500", true},
        {L"DEC3+-", 9, L"-3", L"-0003.000", true},
        {L"DEC3+-", 9, L"12.3450", L"+0012.345", true},
        {L"DEC3+-", 9, L"12.3456", L"+0000.000", false},
        {L"DEC3+-", 9, L"12345.1", L"+0000.000", false},
        {L"DEC3+-", 9, L"1,5", L"+0000.000", false},
        {L"DEC3+-", 9, L" 1.5", L"+0000.000", false},
        {L"DEC3+-", 9, L"", L"+0000.000", true},
        {L"CENT", 6, L"12.5", L"001250", true},
        {L"CENT", 6, L"1234.56", L"123456", true},
        {L"CENT", 6, L"+7", L"000700", true},
        {L"CENT", 6, L"-1", L"000000", false},
        {L"CENT", 6, L"12345", L"000000", false},
        {L"CENT+-", 6, L"-12.5", L"-01250", true},
        {L"CENT+-", 6, L"999.99", L"+99999", true},
        {L"CENT+-", 6, L"1000", L"+00000", false},
        {L"TXT", 4, L"ab", L"ab  ", true},
        {L"TXT", 4, L"abcdef", L"abcd", true},
        {L"TXT", 4, L"a\tb\r\nc", L"abc ", true},
        {L"TXT", 6, L"Ñandú", L"Ñandú ", true},
        // Fields too short for their type's sign, point and decimals: nothing fits, nothing crashes.
        {L"CENT", 1, L"5", L"0", false},
        {L"CENT+-", 2, L"", L"+0", false},
        {L"DEC3+-", 3, L"1", L"+.0", false},
        {L"NUM+-", 1, L"", L"+", false},
        {L"NUM+-", 1, L"5", L"+", false},
    };
    for (const Caso& c : casos) {
        // A new desktop for each row keeps the box count below from including boxes of earlier
        // rows. It is made before the field, so a box raised while taking the definition would be
        // counted as well.
        testing::ScopedDesktop desk;
        ClsCampo f = campo(c.tipo, c.longitud);
        // Starting from true means a refused row passes only when the formatter itself writes
        // false.
        bool aceptado = true;
        Text r = f.strFormatearValorFichero(c.valor, &aceptado);
        EXPECT_EQ(r, c.esperado) << c.tipo << " " << c.longitud << " '" << std::wstring(c.valor) << "'";
        EXPECT_EQ(aceptado, c.aceptado) << c.tipo << " '" << std::wstring(c.valor) << "'";
        // The width must hold for refused values too; a shorter or longer text would shift the
        // fields that follow it in a record.
        EXPECT_EQ(static_cast<int32_t>(r.size()), f.lngLongRealCampo());
        EXPECT_EQ(desk->boxes().size(), c.aceptado ? 0u : 1u);
        // The count check above does not end the test, so the emptiness test keeps the indexing
        // below within range.
        if (!c.aceptado && !desk->boxes().empty()) {
            EXPECT_EQ(desk->boxes()[0].title, Text(L"Formatear Valor Fichero"));
            EXPECT_EQ(desk->boxes()[0].icon(), ui::mb::Information);
        }
    }
}

TEST(TiposCampo, RejectionMessagesNameTheValueAndTheField) {
    testing::ScopedDesktop desk;
    ClsCampo f;
    auto d = definicion(L"NUM", L"3", L"", L"IMPORTE");
    f.AsignarPropiedades(*d, true);
    // The tab is dropped before the value is judged, so the message quotes '12x' and not the text
    // as it was passed. The accepted flag is left out here, which the call allows.
    f.strFormatearValorFichero(L"1\t2x");
    ClsCampo cent = campo(L"CENT", 4);
    // "-1" is a number, but CENT takes no minus sign, so it gets the "incorrecto" wording instead
    // of "no numérico".
    cent.strFormatearValorFichero(L"-1");
    // This has to be an ASSERT: the next two lines index both boxes.
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Intenta asignar un valor no numérico '12x' en un campo numérico 'IMPORTE'");
    EXPECT_EQ(desk->boxes()[1].prompt, L"Intenta asignar un valor incorrecto '-1' en el campo 'C'");
}

TEST(TiposCampo, DefaultsComeFromTheBlindValueOrTheClass) {
    testing::ScopedDesktop desk;
    EXPECT_EQ(campo(L"NUM", 4, L"").strFormatearValorFichero(campo(L"NUM", 4, L"").strValorDefecto()), L"0000");
    // "filler" is no signed number with three decimals, so the default is the type's own "+0.000".
    // That short form is then widened by the formatter to the nine characters of the field.
    ClsCampo dec = campo(L"DEC3+-", 9, L"filler");
    EXPECT_EQ(dec.strValorDefecto(), L"+0.000");
    EXPECT_EQ(dec.strFormatearValorFichero(dec.strValorDefecto()), L"+0000.000");
    EXPECT_EQ(campo(L"TXT", 3, L"").strFormatearValorFichero(L""), L"   ");
    EXPECT_EQ(campo(L"NUM+-", 3, L"").strValorDefecto(), L"+0");
    // The blind value has already been trimmed and put in capitals when the default is asked for,
    // hence "AB" and not " ab ".
    EXPECT_EQ(campo(L"TXT", 3, L" ab ").strValorDefecto(), L"AB");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST(TiposCampo, AnUnlistedTypeIsTextAndSaysSoEachTime) {
    testing::ScopedDesktop desk;
    ClsCampo f = campo(L"XYZ", 3);
    EXPECT_EQ(f.lngLongRealCampo(), 3);
    EXPECT_EQ(f.strFormatearValorFichero(L"abcd"), L"abc");
    EXPECT_EQ(f.strFormatearValorFichero(L"z"), L"z  ");
    // Two formatting calls give two boxes, so neither taking the definition nor asking for the
    // real width reports the unlisted type.
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Tipo de campo desconocido 'XYZ'");
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::OKOnly);
    EXPECT_FALSE(desk->boxes()[0].title.has_value());
}

TEST(TiposCampo, NumericTextTests) {
    EXPECT_TRUE(ClsCampo::booNumeroDecimal(L"+0.000", 3));
    EXPECT_TRUE(ClsCampo::booNumeroDecimal(L"", 3));
    // The sign is compulsory in this test of decimals: "+0.000" passes, the same digits without it
    // do not, while an empty text counts as valid.
    EXPECT_FALSE(ClsCampo::booNumeroDecimal(L"0.000", 3));
    EXPECT_FALSE(ClsCampo::booNumeroDecimal(L"+.000", 4));
    EXPECT_TRUE(ClsCampo::booNumeroConSigno(L"-01"));
    EXPECT_FALSE(ClsCampo::booNumeroConSigno(L"+"));
    // Stripping zeros keeps one digit, so "000" becomes "0" and not an empty text; an empty text
    // stays empty. The right-hand version serves decimals, where "500" and "5" mean the same.
    EXPECT_EQ(ClsCampo::strQuitarCerosIzquierda(L"000"), L"0");
    EXPECT_EQ(ClsCampo::strQuitarCerosIzquierda(L""), L"");
    EXPECT_EQ(ClsCampo::strQuitarCerosDerecha(L"500"), L"5");
    EXPECT_EQ(ClsCampo::strQuitarCerosDerecha(L"00"), L"0");
    Text s, e, d;
    // The parts come back already stripped: "-0012.3400" splits into "-", "12" and "34". A second
    // point, or a sign after the first digit, makes the split fail.
    EXPECT_TRUE(ClsCampo::booDescomponerNumero(L"-0012.3400", L'.', s, e, d));
    EXPECT_EQ(s + L"|" + e + L"|" + d, L"-|12|34");
    EXPECT_FALSE(ClsCampo::booDescomponerNumero(L"1.2.3", L'.', s, e, d));
    EXPECT_FALSE(ClsCampo::booDescomponerNumero(L"1-2", L'.', s, e, d));
}

TEST(Codificadores, AmountsIntegersAndFlags) {
    testing::ScopedDesktop desk;
    clsProcesadorFicheros p;
    // Currency keeps four decimals as whole units, so -3.455 is held as -34550. With two decimals
    // that is 345 and a remainder of exactly half, which rounds away from zero to "-3.46".
    auto cur = [](double v) { return Currency::fromDouble(v); };
    EXPECT_EQ(p.strCUR_FIC(cur(1234.5), 2, L",", false), L"1234,50");
    EXPECT_EQ(p.strCUR_FIC(cur(-3.455), 2, L".", false), L"-3.46");
    EXPECT_EQ(p.strCUR_FIC(cur(0), 3, L",", false), L"0,000");
    EXPECT_EQ(p.strCUR_FIC(cur(-0.004), 2, L".", false), L"-0.00");  // the sign of an amount that rounds to zero
    EXPECT_EQ(p.strCUR_FIC(cur(-0.0001), 0, L",", false), L"-0,");
    EXPECT_EQ(p.strCUR_FIC(cur(-0.005), 2, L".", false), L"-0.01");
    EXPECT_EQ(p.strCUR_FIC(cur(7.25), 0, L".", false), L"7.");
    // More decimals than the amount holds are filled with zeros, and an empty separator leaves the
    // comma in place.
    EXPECT_EQ(p.strCUR_FIC(cur(1.5), 5, L"", false), L"1,50000");
    EXPECT_TRUE(desk->boxes().empty());
    // A negative number of decimals is the failing case: the result is an empty text and the box
    // carries the method's name as title.
    EXPECT_EQ(p.strCUR_FIC(cur(1), -1, L".", false), L"");
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"strCUR_FIC"));
    EXPECT_EQ(p.strLNG_FIC(-42), L"-42");
    EXPECT_EQ(p.strLNG_FIC(0), L"0");
    EXPECT_EQ(p.strBOO_FIC_SN(true) + p.strBOO_FIC_SN(false), L"SN");
    EXPECT_EQ(p.strBOO_FIC_X(true) + p.strBOO_FIC_X(false), L"X ");

    // A text made with "." is read by the decimal formatters.
    desk->clear();
    EXPECT_EQ(campo(L"DEC3+-", 9).strFormatearValorFichero(p.strCUR_FIC(cur(-3.455), 3, L".", false)), L"-0003.455");
    // The comma makes the same amount unreadable for CENT, so the field comes back as zeros. The
    // line before added no box, which is why one is expected in total.
    EXPECT_EQ(campo(L"CENT", 6).strFormatearValorFichero(p.strCUR_FIC(cur(12.5), 2, L",", false)), L"000000");
    EXPECT_EQ(desk->boxes().size(), 1u);
}

TEST(Codificadores, ListaTiposDeCampoLeavesTheTenTypes) {
    clsProcesadorFicheros p;
    auto c = Collection::create();
    // The old entry must be gone afterwards: the list is replaced, not extended. Positions start
    // at 1, so TXT is first and CENT tenth.
    c->add(Variant(L"viejo"));
    p.ListaTiposDeCampo(c);
    ASSERT_EQ(c->Count(), 10);
    EXPECT_EQ(c->at(1), Variant(L"TXT"));
    EXPECT_EQ(c->at(10), Variant(L"CENT"));
}

// One definition to check, its texts named after the CPO_ items they fill. An empty `errores`
// marks a definition that must pass.
struct CasoCheck {
    const wchar_t* con;
    const wchar_t* nom;
    const wchar_t* tip;
    const wchar_t* lon;
    const wchar_t* cie;
    const wchar_t* errores;  // "CAMPO:MENSAJE" joined by ";"
};

TEST(ValidarCampo, ReportsEveryFaultInOrder) {
    // The minimum length leaves room for one digit: 6 for DEC3+- is sign, digit, point and three
    // decimals, and 2 for NE+- is sign and digit. The counter takes " tab " but not " 12". The
    // type is compared as written, so "txt" is not found. In the last row the unknown type leaves
    // the blind value "ABC" unjudged, so two faults appear and not three.
    const CasoCheck casos[] = {
        {L"12", L"IMPORTE", L"DEC3+-", L"9", L"", L""},
        {L" tab ", L"X", L"TXT", L"1", L"", L""},
        {L" 12", L"X", L"TXT", L"1", L"", L"CPO_CON:Dato No Numérico, Ni Guión"},
        {L"", L"X", L"TXT", L"1", L"", L"CPO_CON:Falta Dato Obligatorio"},
        {L"-", L"X", L"txt", L"1", L"", L"CPO_TIP:No se encuentra el tipo del campo 'txt'"},
        {L"-", L"   ", L"TXT", L"", L"", L"CPO_LON:La longitud de un campo no puede ser 0"},
        {L"-", L"X", L"DEC3+-", L"5", L"", L"CPO_LON:La longitud del campo no puede ser inferior a 6"},
        {L"-", L"X", L"NE+-", L"1", L"", L"CPO_LON:La longitud del campo no puede ser inferior a 2"},
        {L"-", L"X", L"CENT", L"1", L"", L""},
        {L"-", L"X", L"NUM", L"4", L"ABC", L"CPO_CIE:Dato no Numérico"},
        {L"-", L"X", L"DEC3+-", L"6", L"+0.000", L""},
        {L"-", L"X", L"DEC3+-", L"6", L"0.000", L"CPO_CIE:Dato no Numérico con 3 decimales"},
        {L"-", L"X", L"NUM", L"4", L"12345",
         L"CPO_CIE:La longitud del valor ciego no puede superar la longitud del campo"},
        {L"-", L"", L"BAD", L"4", L"ABC",
         L"CPO_NOM:Falta Dato Obligatorio;CPO_TIP:No se encuentra el tipo del campo 'BAD'"},
    };
    for (const CasoCheck& c : casos) {
        testing::ScopedDesktop desk;
        auto errores = Collection::create();
        // A leftover entry shows that the check empties the collection first; otherwise it would
        // turn up in the joined text below.
        errores->add(Variant(L"antiguo"));
        // The arguments follow the order of `definicion` (type, length, blind value, name,
        // counter), not that of the row's members.
        bool ok = ClsCampo().booValidarCampo(*definicion(c.tip, c.lon, c.cie, c.nom, c.con), *errores);
        Text got;
        for (const Variant& e : *errores) {
            auto ec = asCollection(e);
            if (!got.empty()) got += L";";
            got += ec->at(Text(L"CAMPO")).text() + L":" + ec->at(Text(L"MENSAJE")).text();
        }
        EXPECT_EQ(got, c.errores) << c.tip << " " << c.lon;
        EXPECT_EQ(ok, Text(c.errores).empty());
        // Faults in a definition are handed back in the collection only; a box is kept for a
        // definition that cannot be read, as the next test shows.
        EXPECT_TRUE(desk->boxes().empty());
    }
}

TEST(ValidarCampo, AMissingKeyIsReportedAndFails) {
    testing::ScopedDesktop desk;
    auto d = definicion(L"TXT", L"3");
    // Without its counter item the definition cannot be read through. That differs from an empty
    // counter, which is an ordinary fault without a box.
    d->Remove(Variant(L"CPO_CON"));
    auto errores = Collection::create();
    EXPECT_FALSE(ClsCampo().booValidarCampo(*d, *errores));
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Validar Campo"));
    EXPECT_EQ(errores->Count(), 1);
}

TEST(DefinicionCampo, ReadByKeyOrPosition) {
    testing::ScopedDesktop desk;
    ClsCampo f;
    // Blanks and small letters surround the texts so that the expectations below prove the
    // clean-up: "SALDO", "NNE+-" and "X".
    auto d = definicion(L" nne+- ", L"4", L" x ", L" saldo ", L"15");
    d->Remove(Variant(L"CPO_DEF"));
    // The item is put back before CPO_DES, so the definition keeps its order for a reader by
    // position. The small "s" must still be read as true.
    d->Add(Variant(L"s"), Variant(L"CPO_DEF"), Variant(L"CPO_DES"));
    EXPECT_TRUE(f.AsignarPropiedades(*d, true));
    EXPECT_EQ(f.strNombreCampo(), L"SALDO");
    EXPECT_EQ(f.strTipoCampo(), L"NNE+-");
    EXPECT_EQ(f.lngContador(), 15);
    // Declared length 4 plus the two-character prefix and the closing mark gives 7; the sign is
    // already part of the 4.
    EXPECT_EQ(f.lngLongRealCampo(), 7);
    EXPECT_EQ(f.strCampoCiego(), L"X");
    EXPECT_TRUE(f.booDefineTipo());
    EXPECT_EQ(f.strCampoDescripcion(), L"  descripción  ");

    // A field that was never given a definition still lists its items, with "-" as counter and "N"
    // for the mandatory flag, but without a CPO_VIS key.
    auto lista = Collection::create();
    ClsCampo vacio;
    vacio.CargarColPropiedades(*lista);
    EXPECT_EQ(lista->at(Text(L"CPO_CON")), Variant(L"-"));
    EXPECT_EQ(lista->at(Text(L"CPO_DEF")), Variant(L""));
    EXPECT_EQ(lista->at(Text(L"CPO_OBL")), Variant(L"N"));
    EXPECT_FALSE(lista->contains(L"CPO_VIS"));

    // Taking a definition again: a flag whose item is missing is reported and left False.
    d->Remove(Variant(L"CPO_DEF"));
    // The same object held True from the first definition. The failed second one must not leave
    // that old value behind.
    EXPECT_FALSE(f.AsignarPropiedades(*d, true));
    EXPECT_FALSE(f.booDefineTipo());
    EXPECT_EQ(desk->boxes().size(), 1u);
    desk->clear();

    // A length beyond 16 bits or below zero is reported and left as it was.
    ClsCampo g;
    // 40000 exceeds the 16-bit maximum of 32767. Both refusals leave the length at its initial 0,
    // with one box for each.
    EXPECT_FALSE(g.AsignarPropiedades(*definicion(L"TXT", L"40000"), true));
    EXPECT_FALSE(g.AsignarPropiedades(*definicion(L"TXT", L"-3"), true));
    EXPECT_EQ(g.intLongCampo(), 0);
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[1].title, Text(L"Asignar Propiedades"));
}

}  // namespace
}  // namespace qm::layouts
