/*
 * Checks how one storage row becomes a loaded clsFormato and how a loaded format is copied. Each
 * row starts as a FilaFormato, valores turns it into a collection keyed by column name, and
 * booCargar reads that into the fields the tests compare. The fixture's desktop records the
 * message boxes, so a test can tell a silent load from one that warned or failed. Further tests
 * cover the flag reading on its own, access to the members by name, and CopiarFormato through a
 * screen manager.
 */
#include "screens/formato.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "screens/gestor_pantallas.h"
#include "screens/testdata/almacen_pantallas.h"

namespace qm::screens {
namespace {

using prueba::FilaFormato;

// Position matters: valores gives the i-th name to the i-th text of FilaFormato::columnas(), so
// both must keep the same order and the list must be at least as long. The order is also that of
// Formatos_Campos in the manager.
const wchar_t* const kColumnas[] = {L"FORMATO",     L"FORMATO_GENERICO", L"SEPARADORES_MILES", L"SIGNO",
                                    L"LONGITUD",    L"DECIMALES",        L"CEROS_IZQUIERDA",   L"CEROS_DERECHA",
                                    L"MAYUSCULAS",  L"MOSTRAR_CERO",     L"PUNTO_COMA",        L"CUALQUIER_CARACTER",
                                    L"ALFABETICOS", L"DIGITOS",          L"ESPACIOS",          L"OTROS_CARACTERES",
                                    L"PROHIBIDOS"};

// Builds the same shape booCargarFormatos hands to booCargar: each value stored under its column
// name. The first text goes in under FORMATO, the second under FORMATO_GENERICO, and so on.
Variant valores(const FilaFormato& f) {
    auto c = Collection::create();
    const auto columnas = f.columnas();
    for (std::size_t i = 0; i < columnas.size(); ++i) c->add(Variant(columnas[i]), Text(kColumnas[i]));
    return Variant(c);
}

// Filled by position in the case table, so reordering these members silently changes what the rows
// mean. The name and lngNumeroMaximoDigitos are absent because every case expects the same value
// for them.
struct Esperado {
    Text generico;
    int32_t longitud, decimales;
    bool signo, miles, cerosIzq, cerosDer, mostrarCero, puntoComa, mayusculas;
    bool cualquiera, alfabeticos, digitos, espacios;
    Text otros, prohibidos;
};

// The name is only for SCOPED_TRACE, which prints it with a failed check so the failing row can be
// told apart in the loop.
struct Caso {
    const char* nombre;
    FilaFormato fila;
    Esperado esperado;
};

class FormatoTest : public ::testing::Test {
protected:
    // Declared in the fixture so that every test starts with its own recorder of boxes; a test
    // that provokes a second box calls clear() first, and index 0 is then the new one.
    testing::ScopedDesktop desk;
};

// Every generic kind reads only its own columns; a field the kind does not name keeps its
// creation value.
TEST_F(FormatoTest, EachKindReadsItsOwnColumns) {
    // Every flag column set to yes, so that a column read by the wrong kind shows.
    auto todo = [](Text generico) {
        // The padded lower-case name must come out as "FMT" in every case. Length 7 and decimals 3
        // differ from the fixed values of the kinds (10, 8, 20 and 2), so a kind that wrongly read
        // the columns would be noticed.
        FilaFormato f;
        f.formato = L" fmt ";
        f.generico = std::move(generico);
        f.miles = f.signo = f.cerosIzq = f.cerosDer = f.mayusculas = f.mostrarCero = f.puntoComa = L"S";
        f.longitud = L"7";
        f.decimales = L"3";
        f.cualquiera = L"N";
        f.alfabeticos = f.digitos = f.espacios = L"S";
        // The two texts are treated differently: " -/ " is expected back trimmed as "-/", while "
        // |" keeps its leading space, since a space can itself be a prohibited character.
        f.otros = L" -/ ";
        f.prohibidos = L" |";
        return f;
    };
    // An empty length gives 20 for this kind, and the decimals column, still "3", is ignored in
    // favour of 2. The lower-case "n" must turn the sign off.
    FilaFormato importeSinLongitud = todo(L"IMPORTE");
    importeSinLongitud.longitud = L"";
    importeSinLongitud.signo = L"n";
    // A length of -4 is brought up to 0 without a box, while the decimals are taken from the row
    // as 3. The padded kind also has to be recognised.
    FilaFormato numeroNegativo = todo(L" numero ");
    numeroNegativo.longitud = L"-4";
    // "0" is none of the flag letters, so it is read as a Boolean and gives False; the left-zero
    // flag stays "S" and shows that the two are read separately.
    FilaFormato codigo = todo(L"CODIGO");
    codigo.cerosDer = L"0";
    // The narrower character options are emptied here, because together with any-character they
    // would raise the warning box and break the final check for no boxes.
    FilaFormato textoLibre = todo(L"TEXTO");
    textoLibre.cualquiera = L"x";
    textoLibre.alfabeticos = textoLibre.digitos = textoLibre.espacios = L"";
    textoLibre.otros = L"";
    FilaFormato textoRestringido = todo(L"texto");
    textoRestringido.espacios = L"N";

    // After the kind, each expectation lists length, decimals, the seven flags from signo to
    // mayusculas, the four character flags, and the two texts.
    const Caso casos[] = {
        {"fecha",
         todo(L"FECHA"),
         {L"FECHA", 10, 0, true, false, false, false, false, false, false, true, false, false, false, L"", L""}},
        {"hora",
         todo(L"Hora"),
         {L"HORA", 8, 0, true, false, false, false, false, false, false, true, false, false, false, L"", L""}},
        {"importe without length: 20 and always 2 decimals",
         importeSinLongitud,
         {L"IMPORTE", 20, 2, false, true, false, false, true, true, false, true, false, false, false, L"", L""}},
        {"numero with a negative length",
         numeroNegativo,
         {L"NUMERO", 0, 3, true, true, false, false, true, true, false, true, false, false, false, L"", L""}},
        {"codigo",
         codigo,
         {L"CODIGO", 7, 3, true, false, true, false, true, false, false, true, false, false, false, L"", L""}},
        {"texto of any character",
         textoLibre,
         {L"TEXTO", 0, 0, true, false, false, false, false, false, true, true, false, false, false, L"", L" |"}},
        {"texto of chosen characters",
         textoRestringido,
         {L"TEXTO", 0, 0, true, false, false, false, false, false, true, false, true, true, false, L"-/", L" |"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsFormato f;
        Variant v = valores(c.fila);
        EXPECT_TRUE(f.booCargar(v));
        const Esperado& e = c.esperado;
        EXPECT_EQ(f.strFormato, L"FMT");
        EXPECT_EQ(f.strFormatoGenerico, e.generico);
        EXPECT_EQ(f.lngLongitud, e.longitud);
        EXPECT_EQ(f.lngDecimales, e.decimales);
        EXPECT_EQ(f.booSigno, e.signo);
        EXPECT_EQ(f.booSeparadoresMiles, e.miles);
        EXPECT_EQ(f.booCerosIZQ, e.cerosIzq);
        EXPECT_EQ(f.booCerosDER, e.cerosDer);
        EXPECT_EQ(f.booMostrarCero, e.mostrarCero);
        EXPECT_EQ(f.booPuntoComa, e.puntoComa);
        EXPECT_EQ(f.booMayusculas, e.mayusculas);
        EXPECT_EQ(f.booCualquierCaracter, e.cualquiera);
        EXPECT_EQ(f.booAlfabeticos, e.alfabeticos);
        EXPECT_EQ(f.booDigitos, e.digitos);
        EXPECT_EQ(f.booEspacios, e.espacios);
        EXPECT_EQ(f.strOtrosCaracteres, e.otros);
        EXPECT_EQ(f.strProhibidos, e.prohibidos);
        // No column feeds this field, so a load must leave it at its creation value.
        EXPECT_EQ(f.lngNumeroMaximoDigitos, 0);
    }
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(FormatoTest, WarningsLeaveTheFormatLoaded) {
    FilaFormato conflicto;
    conflicto.formato = L"nif";
    conflicto.cualquiera = L"S";
    conflicto.digitos = L"S";
    clsFormato f;
    Variant v = valores(conflicto);
    EXPECT_TRUE(f.booCargar(v));
    EXPECT_TRUE(f.booCualquierCaracter);
    // The conflict is settled in favour of any-character: the row asked for digits, yet the flag
    // ends False.
    EXPECT_FALSE(f.booDigitos);
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt,
              L"Error al cargar el formato de pantalla 'NIF'\r\nEn un campo del tipo 'TEXTO' si ha marcado la "
              L"opción 'Cualquier Caracter', no puede utilizar ninguna de las siguientes opciones: 'Alfabetico', "
              L"'Digitos', 'Espacios', 'Otros Caracteres'.");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Cargar Formato"));

    desk->clear();
    FilaFormato sinTipo;
    // A blank kind is trimmed before it is quoted, hence the empty quotes in the prompt. With no
    // kind recognised the length column is not read, so "9" leaves lngLongitud at 0.
    sinTipo.generico = L"  ";
    sinTipo.longitud = L"9";
    clsFormato g;
    Variant w = valores(sinTipo);
    EXPECT_TRUE(g.booCargar(w));
    EXPECT_EQ(g.lngLongitud, 0);
    EXPECT_TRUE(g.booSigno);
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Formato Genérico desconocido: ''");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Cargar Formatos"));
}

TEST_F(FormatoTest, AColumnThatCannotBeReadFailsTheLoadAndTheRestGoesOn) {
    // A number beyond 32 bits.
    FilaFormato grande;
    grande.generico = L"NUMERO";
    // 99999999999 exceeds 2147483647, the largest int32_t. Decimals must still arrive as 2, which
    // shows that one failed column does not end the load.
    grande.longitud = L"99999999999";
    grande.decimales = L"2";
    clsFormato f;
    Variant v = valores(grande);
    EXPECT_FALSE(f.booCargar(v));
    EXPECT_EQ(f.lngDecimales, 2);
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Cargar"));
    EXPECT_EQ(desk->boxes()[0].prompt, L"Desbordamiento");

    // A column missing from the row.
    desk->clear();
    auto sinMiles = asCollection(valores(
        FilaFormato{.formato = L"IMP", .generico = L"IMPORTE", .miles = L"S", .signo = L"N", .longitud = L"12"}));
    // Removing the key makes the lookup itself fail, unlike an empty value, which reads as "no".
    // Sign and length are still expected from the row.
    sinMiles->Remove(Variant(L"SEPARADORES_MILES"));
    clsFormato g;
    Variant w(sinMiles);
    EXPECT_FALSE(g.booCargar(w));
    EXPECT_FALSE(g.booSigno);
    EXPECT_EQ(g.lngLongitud, 12);
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Cargar"));
}

TEST(FormatoFlags, ReadLikeTheirTrimmedUpperCaseFormOrAsBooleans) {
    // Only the single letters are special: "si" and "yes" are neither flag letters nor readable
    // Booleans, so they give False, while "-1" and "2,5" count as nonzero numbers.
    const std::pair<const wchar_t*, bool> casos[] = {
        {L" s ", true},    {L"x", true},   {L"N", false},   {L"", false},         {L"  ", false},
        {L"1", true},      {L"0", false},  {L"-1", true},   {L"2,5", true},       {L"true", true},
        {L"FALSE", false}, {L"si", false}, {L"yes", false}, {L"Verdadero", true},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(booValor(texto), esperado) << codepage::toUtf8(texto);
}

TEST_F(FormatoTest, ByNameInInterfaceOrderWithItsCreationValues) {
    ObjectRef f = std::make_shared<clsFormato>();
    EXPECT_EQ(f->classInfo()->memberNames(),
              (std::vector<Text>{L"strFormato", L"strFormatoGenerico", L"booSigno", L"booSeparadoresMiles",
                                 L"lngNumeroMaximoDigitos", L"booCerosIZQ", L"booCerosDER", L"booCualquierCaracter",
                                 L"booAlfabeticos", L"booDigitos", L"booEspacios", L"strOtrosCaracteres",
                                 L"strProhibidos", L"lngLongitud", L"lngDecimales", L"booPuntoComa", L"booMostrarCero",
                                 L"booMayusculas", L"booCargar"}));
    // The upper-case spelling shows that member lookup by name ignores case.
    EXPECT_EQ(getProperty(f, L"BOOSIGNO"), Variant(true));
    EXPECT_EQ(getProperty(f, L"booCualquierCaracter"), Variant(true));
    EXPECT_EQ(getProperty(f, L"lngLongitud"), Variant(int32_t{0}));
    // Set before the load so that the last check can show booCargar leaves a host's value of 7
    // alone.
    letProperty(f, L"lngNumeroMaximoDigitos", Variant(int32_t{7}));
    Args a{valores(FilaFormato{.formato = L"F", .generico = L"FECHA"})};
    EXPECT_EQ(callMethod(f, L"booCargar", a), Variant(true));
    EXPECT_EQ(getProperty(f, L"lngLongitud"), Variant(int32_t{10}));
    EXPECT_EQ(getProperty(f, L"lngNumeroMaximoDigitos"), Variant(int32_t{7}));
}

TEST_F(FormatoTest, CopiarFormatoCopiesAllButTheMaximumDigits) {
    auto gp = std::make_shared<clsGestorPantallas>();
    auto cargado = std::make_shared<clsFormato>();
    Variant v = valores(FilaFormato{.formato = L"IMP",
                                    .generico = L"IMPORTE",
                                    .miles = L"S",
                                    .signo = L"N",
                                    .longitud = L"15",
                                    .decimales = L"",
                                    .cerosIzq = L"",
                                    .cerosDer = L"",
                                    .mayusculas = L"",
                                    .mostrarCero = L"S",
                                    .puntoComa = L"S"});
    cargado->booCargar(v);
    // Source 3 and destination 9 differ, so the final 9 proves that the field was skipped and not
    // copied by chance.
    cargado->lngNumeroMaximoDigitos = 3;
    gp->Formatos->add(Variant(cargado), Text(L"IMP"));

    auto destino = std::make_shared<clsFormato>();
    destino->lngNumeroMaximoDigitos = 9;
    // The source has an empty text here; the copy must overwrite "#" with it, not merely fill in
    // fields that have a value.
    destino->strProhibidos = L"#";
    Variant d(destino);
    // Lower case finds the entry stored under "IMP", and the copied decimals are 2 although the
    // row's column was empty, because IMPORTE fixes them at load.
    gp->CopiarFormato(L"imp", d);
    EXPECT_EQ(destino->strFormato, L"IMP");
    EXPECT_EQ(destino->lngLongitud, 15);
    EXPECT_EQ(destino->lngDecimales, 2);
    EXPECT_TRUE(destino->booSeparadoresMiles);
    EXPECT_FALSE(destino->booSigno);
    EXPECT_TRUE(destino->booMostrarCero);
    EXPECT_TRUE(destino->booPuntoComa);
    EXPECT_EQ(destino->strProhibidos, L"");
    EXPECT_EQ(destino->lngNumeroMaximoDigitos, 9);
    EXPECT_TRUE(desk->boxes().empty());

    // A name it does not hold (the key is not trimmed): the box has an empty title, nothing moves.
    destino->strFormato = L"OTRO";
    gp->CopiarFormato(L" IMP", d);
    EXPECT_EQ(destino->strFormato, L"OTRO");
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L""));
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::Information);
}

}  // namespace
}  // namespace qm::screens
