// Record verification over the fixture layouts: the entry of every check, their order, the
// identification of the layout and records that end early or run on.
#include <gtest/gtest.h>

#include "layouts/formatos_fixture.h"

namespace qm::layouts {
namespace {

using prueba::lineas;

class Verificacion : public prueba::ConFormatos {
protected:
    // The record with `texto` written over it from the 1-based position `desde`.
    static Text con(Text registro, std::size_t desde, const Text& texto) {
        registro.replace(desde - 1, texto.size(), texto);
        return registro;
    }
    // What booFTO_Validar appends for the record, one entry a line, and its result.
    std::pair<Text, bool> validar(const Text& registro) {
        auto errores = Collection::create();
        const bool ok = p.booFTO_Validar(registro, errores);
        return {lineas(*errores), ok};
    }
};

// DEC: TIPO 1-3, BASE NE+ 4-12, TIPO_IVA DEC3+- 13-21, CUOTA CENT 22-27, AJUSTE CENT+- 28-33,
// SALDO NNE+- 34-40, RELLENO 41-42, LINEAS 3 rows of CONCEPTO (5) and CANTIDAD NUM (3) from 43,
// MARCA 67. FIR: TOTAL NUM 4-8, CONTROL NNE+ 9-16, DIFERENCIA NUM+- 17-21. INI: AÑO NUM 4-7 and
// NIF 8-16 mandatory.
TEST_F(Verificacion, EachCheckAddsItsEntry) {
    struct Caso {
        const wchar_t* que;
        Text registro;
        const wchar_t* entradas;
    };
    const Caso casos[] = {
        {L"sound DEC", dec, L""},
        {L"sound INI", ini, L""},
        {L"sound FIR", fir, L""},
        {L"prefix", con(dec, 4, L"*@-"), L"El prefijo de campo no es correcto BASE 4\n"},
        {L"suffix", con(dec, 12, L" "), L"El sufijo de campo no es correcto BASE 4\n"},
        {L"NE+ digits", con(dec, 8, L"a"), L"Contenido Alfanumerico en un Campo numérico BASE 4\n"},
        {L"NUM of blanks", con(ini, 4, L"    "), L"Contenido Alfanumerico en un Campo numérico AÑO 4\n"},
        {L"NUM+- without sign", con(fir, 17, L"0"), L"Contenido Erroneo en un Campo numérico con signoDIFERENCIA 17\n"},
        {L"NNE+- digits", con(dec, 37, L"x"), L"Contenido Erroneo en un Campo numérico con signoSALDO 34\n"},
        {L"DEC3+- comma", con(dec, 18, L","), L"Contenido Erroneo en un Campo numérico con 3 decimalesTIPO_IVA 13\n"},
        {L"CENT letter", con(dec, 26, L"x"), L"Contenido Alfanumerico en un Campo numérico con 2 decimales CUOTA 22\n"},
        {L"CENT sign", con(dec, 22, L"+"), L"Contenido Alfanumerico en un Campo numérico con 2 decimales CUOTA 22\n"},
        {L"CENT+- without sign", con(dec, 28, L"0"),
         L"Contenido Erroneo en un Campo numérico con signo y 2 decimales AJUSTE 28\n"},
        {L"CENT+- letter", con(dec, 33, L"O"),
         L"Contenido Erroneo en un Campo numérico con signo y 2 decimales AJUSTE 28\n"},
        {L"TXT holds anything", con(dec, 43, L"12#@!"), L""},
        {L"table row 2", con(dec, 56, L"0a0"), L"Contenido Alfanumerico en un Campo numérico CANTIDAD 56\n"},
        {L"table row 3", con(dec, 64, L"-1 "), L"Contenido Alfanumerico en un Campo numérico CANTIDAD 64\n"},
        // Fields in layout order; within one field prefix, suffix, content.
        {L"order", con(con(dec, 4, L"#@+0x"), 13, L"0"),
         L"El prefijo de campo no es correcto BASE 4\n"
         L"Contenido Alfanumerico en un Campo numérico BASE 4\n"
         L"Contenido Erroneo en un Campo numérico con 3 decimalesTIPO_IVA 13\n"},
        {L"runs on past the layout", dec + L"sobra", L""},
        // NIF lies wholly past the end: only its mandatory entry (a text has no other test).
        {L"mandatory past the end", ini.substr(0, 7), L"El campo NIFes obligatorio. No tiene valor.\n"},
        {L"mandatory cut by the end", ini.substr(0, 10), L""},
        // Ends inside BASE: its suffix is missing; the empty signed slices fail their tests.
        {L"ends early", dec.substr(0, 8),
         L"El sufijo de campo no es correcto BASE 4\n"
         L"Contenido Erroneo en un Campo numérico con signo y 2 decimales AJUSTE 28\n"
         L"El prefijo de campo no es correcto SALDO 34\n"
         L"El sufijo de campo no es correcto SALDO 34\n"
         L"Contenido Erroneo en un Campo numérico con signoSALDO 34\n"},
        {L"no layout", L"XYZ" + dec.substr(3), L"El registro no pertenece a ninguno de los formatos posibles.\n"},
    };
    for (const Caso& c : casos) {
        auto [entradas, ok] = validar(c.registro);
        EXPECT_EQ(entradas, c.entradas) << c.que;
        EXPECT_EQ(ok, Text(c.entradas).empty()) << c.que;
    }
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

TEST_F(Verificacion, EntriesFollowThoseTheListHeld) {
    auto errores = prueba::textos({L"anterior"});
    EXPECT_TRUE(p.booVerificarRegistro(dec, errores));
    EXPECT_EQ(lineas(*errores), L"anterior\n");
    EXPECT_FALSE(p.booVerificarRegistro(con(dec, 8, L"a"), errores));
    EXPECT_EQ(lineas(*errores), L"anterior\nContenido Alfanumerico en un Campo numérico BASE 4\n");
}

TEST_F(Verificacion, TheLayoutIsFoundOrNamed) {
    auto errores = Collection::create();
    Text formato = L"previo";
    EXPECT_TRUE(p.booFTO_Validar_Extendida(fir, errores, formato));
    EXPECT_EQ(formato, L"FIR");
    EXPECT_TRUE(p.booVerificarRegistro_Extendida(dec, errores, formato));
    EXPECT_EQ(formato, L"DEC");
    EXPECT_FALSE(p.booVerificarRegistro_Extendida(L"???", errores, formato));
    EXPECT_EQ(formato, L"");
    EXPECT_EQ(lineas(*errores), L"El registro no pertenece a ninguno de los formatos posibles.\n");

    // Against a named layout: the field entries, then the not-belonging entry.
    errores = Collection::create();
    EXPECT_TRUE(p.booFTO_VerificarRegistro(dec, errores, L"dec"));
    EXPECT_FALSE(p.booFTO_VerificarRegistro(con(dec, 26, L"x"), errores, L"DEC"));
    EXPECT_EQ(lineas(*errores),
              L"Contenido Alfanumerico en un Campo numérico con 2 decimales CUOTA 22\n"
              L"El registro no pertenece a ninguno de los formatos posibles.\n");
    // An INI record checked as FIR: its blind values are not compared, TOTAL holds the digits
    // "20261", CONTROL "2345678Z" and DIFERENCIA a name.
    errores = Collection::create();
    EXPECT_FALSE(p.booFTO_VerificarRegistro(ini, errores, L"FIR"));
    EXPECT_EQ(lineas(*errores),
              L"El prefijo de campo no es correcto CONTROL 9\n"
              L"El sufijo de campo no es correcto CONTROL 9\n"
              L"Contenido Erroneo en un Campo numérico con signoDIFERENCIA 17\n"
              L"El registro no pertenece a ninguno de los formatos posibles.\n");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});

    errores = Collection::create();
    EXPECT_FALSE(p.booFTO_VerificarRegistro(dec, errores, L"NADA"));
    EXPECT_EQ(lineas(*errores), L"El registro no pertenece a ninguno de los formatos posibles.\n");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"FTO_VerificarRegistro"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Argumento o llamada a procedimiento no válida"}));
}

TEST_F(Verificacion, AnUnlistedTypeIsCheckedAsTextAfterItsBox) {
    const Text f = dir.file(L"raro.txt");
    prueba::escribir(f, "A|-|TIPO|TXT|1|A|S||S\nA|-|X|RARO|3\nA|-|N|NE+-|2||||S\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    desk->clear();
    // N (mandatory, signed with prefix and suffix) lies past the end: every test fails.
    auto [entradas, ok] = validar(L"Aab");
    EXPECT_FALSE(ok);
    EXPECT_EQ(entradas,
              L"El campo Nes obligatorio. No tiene valor.\n"
              L"El prefijo de campo no es correcto N 5\n"
              L"El sufijo de campo no es correcto N 5\n"
              L"Contenido Erroneo en un Campo numérico con signoN 5\n");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"<none>"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Tipo de campo desconocido 'RARO'"}));
}

}  // namespace
}  // namespace qm::layouts
