// The tax identifier validator: person and entity identifiers, their classes and control
// characters, completion, the unknown-form switch and re-analysis.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "common/testing.h"
#include "toolkit/val_nif.h"

namespace qm::toolkit {
namespace {

// The class getters that read True, by their class letter ("PF0", "PJB", ...).
std::wstring clases(const clsValNIF& v) {
    const std::vector<std::pair<const wchar_t*, bool (clsValNIF::*)() const noexcept>> todas = {
        {L"PF0", &clsValNIF::booPFNormal},
        {L"PFK", &clsValNIF::booPFMenorDeEdad},
        {L"PFL", &clsValNIF::booPFResidenteEnExtranjero},
        {L"PFX", &clsValNIF::booPFExtranjeroConNie},
        {L"PFM", &clsValNIF::booPFExtranjeroConNieNoResidente},
        {L"PFT", &clsValNIF::booPFExtranjeroSinNie},
        {L"PFW", &clsValNIF::booPFProvisionalQzr},
        {L"PJA", &clsValNIF::booPJSociedadAnonima},
        {L"PJB", &clsValNIF::booPJSociedadLimitada},
        {L"PJC", &clsValNIF::booPJSociedadColectiva},
        {L"PJD", &clsValNIF::booPJSociedadComanditaria},
        {L"PJE", &clsValNIF::booPJComunidadDeBienes},
        {L"PJF", &clsValNIF::booPJSociedadCooperativa},
        {L"PJG", &clsValNIF::booPJAsociacion},
        {L"PJH", &clsValNIF::booPJComunidadDePropietarios},
        {L"PJN", &clsValNIF::booPJEntidadNoResidente},
        {L"PJP", &clsValNIF::booPJCorporacionLocal},
        {L"PJQ", &clsValNIF::booPJOrganismoAutonomo},
        {L"PJS", &clsValNIF::booPJOrganoDeLaAdministracion},
        {L"PJW", &clsValNIF::booPJProvisionalQzr},
        {L"estatal", &clsValNIF::booPJOrganismoEstatalLocal},
    };
    std::wstring r;
    for (const auto& [nombre, getter] : todas)
        if ((v.*getter)()) r += (r.empty() ? L"" : L"+") + std::wstring(nombre);
    return r;
}

std::wstring resumen(const clsValNIF& v) {
    std::wostringstream o;
    o << v.strValor() << L" fmt=" << v.booFmt_Correcto() << L" val=" << v.booVal_Correcto() << L" err=" << v.intError();
    if (v.booPF()) o << L" PF";
    if (v.booPJ()) o << L" PJ";
    o << L" letra='" << v.strLetra_Control() << L"' digito='" << v.strDigito_Control() << L"' " << clases(v);
    return o.str();
}

enum Como { kValor, kNIF, kCIF };

void asignar(clsValNIF& v, Como como, const Text& t) {
    if (como == kValor) v.strValor(t);
    if (como == kNIF) v.strValorNIF(t);
    if (como == kCIF) v.strValorCIF(t);
}

struct Caso {
    Como como;
    const wchar_t* texto;
    const wchar_t* esperado;
};

TEST(ValNif, PersonIdentifiers) {
    const Caso casos[] = {
        // Class "0" (a leading digit) and each accepted class letter.
        {kValor, L"12345678Z", L"12345678Z fmt=1 val=1 err=0 PF letra='Z' digito='' PF0"},
        {kValor, L"12345678A", L"12345678A fmt=1 val=0 err=0 PF letra='Z' digito='' PF0"},
        {kValor, L" x1234567l ", L"X1234567L fmt=1 val=1 err=0 PF letra='L' digito='' PFX"},
        {kValor, L"K1234567L", L"K1234567L fmt=1 val=1 err=0 PF letra='L' digito='' PFK"},
        {kValor, L"L7654321J", L"L7654321J fmt=1 val=1 err=0 PF letra='J' digito='' PFL"},
        {kValor, L"M1234567L", L"M1234567L fmt=1 val=1 err=0 PF letra='L' digito='' PFM"},
        {kValor, L"T1234567L", L"T1234567L fmt=1 val=1 err=0 PF letra='L' digito='' PFT"},
        {kValor, L"W1234567L", L"W1234567L fmt=1 val=1 err=0 PF letra='L' digito='' PFW"},
        // The foreigner's numbers: X with its own seven digits; Y and Z are not in the list.
        {kNIF, L"X0000023T", L"X0000023T fmt=1 val=1 err=0 PF letra='T' digito='' PFX"},
        {kNIF, L"Y1234567X", L"Y1234567X fmt=0 val=0 err=4 letra='' digito='' "},
        {kNIF, L"Z1234567R", L"Z1234567R fmt=0 val=0 err=4 letra='' digito='' "},
        // Remainder 0 gives T; the number 1 gets its letter R like any other.
        {kValor, L"00000046T", L"00000046T fmt=1 val=1 err=0 PF letra='T' digito='' PF0"},
        {kValor, L"00000001R", L"00000001R fmt=1 val=1 err=0 PF letra='R' digito='' PF0"},
        {kNIF, L"00000000T", L"00000000T fmt=1 val=1 err=0 PF letra='T' digito='' PF0"},
        // Refused forms.
        {kNIF, L"123456789Z", L"123456789Z fmt=0 val=0 err=1 letra='' digito='' "},
        {kNIF, L"1234567Z", L"1234567Z fmt=0 val=0 err=2 letra='' digito='' "},
        {kNIF, L"B12345674", L"B12345674 fmt=0 val=0 err=4 letra='' digito='' "},
        {kNIF, L"1234A678Z", L"1234A678Z fmt=0 val=0 err=5 letra='' digito='' "},
        {kNIF, L"X12345678", L"X12345678 fmt=1 val=0 err=0 PF letra='L' digito='' PFX"},
        {kNIF, L"Ñ1234567L", L"Ñ1234567L fmt=0 val=0 err=4 letra='' digito='' "},
        // Kind 0: the person analysis fails with 5, the entity one with 3, which stays.
        {kValor, L"1234A678Z", L"1234A678Z fmt=0 val=0 err=3 letra='' digito='' "},
    };
    for (const Caso& c : casos) {
        clsValNIF v;
        asignar(v, c.como, c.texto);
        EXPECT_EQ(resumen(v), c.esperado) << c.texto;
    }
}

TEST(ValNif, EntityIdentifiers) {
    const Caso casos[] = {
        // Control digit or control letter, for the classes that take either.
        {kCIF, L"B12345674", L"B12345674 fmt=1 val=1 err=0 PJ letra='D' digito='4' PJB"},
        {kCIF, L"B1234567D", L"B1234567D fmt=1 val=1 err=0 PJ letra='D' digito='4' PJB"},
        {kCIF, L"B12345675", L"B12345675 fmt=1 val=0 err=0 PJ letra='D' digito='4' PJB"},
        {kValor, L"A58818501", L"A58818501 fmt=1 val=1 err=0 PJ letra='A' digito='1' PJA"},
        {kValor, L"G0000000J", L"G0000000J fmt=1 val=1 err=0 PJ letra='J' digito='0' PJG"},
        {kValor, L"H00000000", L"H00000000 fmt=1 val=1 err=0 PJ letra='J' digito='0' PJH"},
        // Public bodies and non-residents end with the letter only.
        {kValor, L"P1234567D", L"P1234567D fmt=1 val=1 err=0 PJ letra='D' digito='4' PJP+estatal"},
        {kValor, L"P12345674", L"P12345674 fmt=1 val=0 err=0 PJ letra='D' digito='4' PJP+estatal"},
        {kValor, L"Q2345678C", L"Q2345678C fmt=1 val=1 err=0 PJ letra='C' digito='3' PJQ+estatal"},
        {kValor, L"S23456783", L"S23456783 fmt=1 val=0 err=0 PJ letra='C' digito='3' PJS+estatal"},
        {kValor, L"N1234567D", L"N1234567D fmt=1 val=1 err=0 PJ letra='D' digito='' PJN"},
        {kValor, L"N12345674", L"N12345674 fmt=1 val=0 err=0 PJ letra='D' digito='' PJN"},
        // W is a person's class with kind 0, an entity's only as an entity.
        {kValor, L"W1234567D", L"W1234567D fmt=1 val=0 err=0 PF letra='L' digito='' PFW"},
        {kCIF, L"W1234567D", L"W1234567D fmt=1 val=1 err=0 PJ letra='D' digito='4' PJW"},
        // Refused forms.
        {kCIF, L"12345678Z", L"12345678Z fmt=0 val=0 err=3 letra='' digito='' "},
        {kCIF, L"I12345674", L"I12345674 fmt=0 val=0 err=4 letra='' digito='' "},
        {kCIF, L"B1234567", L"B1234567 fmt=0 val=0 err=2 letra='' digito='' "},
        {kCIF, L"B1234A674", L"B1234A674 fmt=0 val=0 err=5 letra='' digito='' "},
    };
    for (const Caso& c : casos) {
        clsValNIF v;
        asignar(v, c.como, c.texto);
        EXPECT_EQ(resumen(v), c.esperado) << c.texto;
    }
}

// An entity identifier whose form is right never carries the person analysis's code, even
// when its control character is wrong.
TEST(ValNif, KindZeroClearsThePersonCode) {
    clsValNIF v;
    v.strValor(L"B12345675");
    EXPECT_TRUE(v.booFmt_Correcto());
    EXPECT_FALSE(v.booVal_Correcto());
    EXPECT_EQ(v.intError(), 0);
}

TEST(ValNif, Completion) {
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> casos = {
        {L"1234", L"00001234 fmt=0 val=0 err=2 letra='' digito='' "},
        {L"123z", L"00000123Z fmt=1 val=0 err=0 PF letra='P' digito='' PF0"},
        {L"123p", L"00000123P fmt=1 val=1 err=0 PF letra='P' digito='' PF0"},
        {L"1r", L"00000001R fmt=1 val=1 err=0 PF letra='R' digito='' PF0"},
        {L"X123L", L"X0000123L fmt=1 val=0 err=0 PF letra='P' digito='' PFX"},
        {L"b1234567", L"B01234567 fmt=1 val=0 err=0 PJ letra='F' digito='6' PJB"},
        {L"12345678", L"12345678 fmt=0 val=0 err=2 letra='' digito='' "},
        {L"123456789", L"123456789 fmt=1 val=0 err=0 PF letra='Z' digito='' PF0"},
    };
    for (const auto& [texto, esperado] : casos) {
        clsValNIF v;
        v.booAutoFormato(true);
        v.strValor(texto);
        EXPECT_EQ(resumen(v), esperado) << texto;
    }
    clsValNIF sin;
    sin.strValor(L"1234567");
    EXPECT_EQ(sin.intError(), 2);
}

TEST(ValNif, UnknownFormSwitch) {
    clsValNIF v;
    v.booAutoFormato(true);
    v.booDesconocido(true);
    v.strValor(L"  hola ");
    EXPECT_EQ(resumen(v), L"HOLA fmt=1 val=1 err=0 letra='' digito='' ");
    v.strValor(L"123");  // no completion while the switch is on
    EXPECT_EQ(v.strValor(), L"123");
    EXPECT_TRUE(v.booVal_Correcto());
    v.strValor(L"12345678A");
    EXPECT_EQ(resumen(v), L"12345678A fmt=1 val=1 err=0 PF letra='Z' digito='' PF0");
    // Switching it off checks the held text again, as a person's or an entity's identifier.
    v.booDesconocido(false);
    EXPECT_EQ(resumen(v), L"12345678A fmt=1 val=0 err=0 PF letra='Z' digito='' PF0");
    v.strValorCIF(L"W1234567D");
    v.booDesconocido(true);
    v.booDesconocido(false);
    EXPECT_EQ(resumen(v), L"W1234567D fmt=1 val=0 err=0 PF letra='L' digito='' PFW");
}

// The same text assigned as another kind is analysed again as that kind.
TEST(ValNif, ChangeOfKindReanalyses) {
    clsValNIF v;
    v.strValor(L"W1234567D");
    EXPECT_TRUE(v.booPF());
    v.strValorCIF(L"W1234567D");
    EXPECT_EQ(resumen(v), L"W1234567D fmt=1 val=1 err=0 PJ letra='D' digito='4' PJW");
    v.strValorNIF(L"W1234567D");
    EXPECT_EQ(resumen(v), L"W1234567D fmt=1 val=0 err=0 PF letra='L' digito='' PFW");
    v.strValorCIF(L"12345678Z");
    EXPECT_EQ(v.intError(), 3);
    v.strValorNIF(L"12345678Z");
    EXPECT_EQ(resumen(v), L"12345678Z fmt=1 val=1 err=0 PF letra='Z' digito='' PF0");
    v.strValor(L"");
    EXPECT_EQ(resumen(v), L" fmt=0 val=0 err=0 letra='' digito='' ");
}

}  // namespace
}  // namespace qm::toolkit
