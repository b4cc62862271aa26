// The record-file processor over the fixture layouts: loading and saving, positions,
// identification, field access, generation and taking records apart.
#include "layouts/procesador_ficheros.h"

#include <gtest/gtest.h>

#include <functional>

#include "layouts/formatos_fixture.h"
#include "platform/automation/registry.h"

namespace qm::layouts {
namespace {

using prueba::escribir;
using prueba::kDatos;
using prueba::kFormatos;
using prueba::leerBytes;
using prueba::unir;

// Builds the input of strMAC_FTO: values keyed by field counter, so {1, L"2026"} is stored under
// "K_1". Fields are found through that key, which lets a test leave a counter out by omitting its
// pair.
CollectionRef mac(std::initializer_list<std::pair<int, const wchar_t*>> valores) {
    auto c = Collection::create();
    for (auto& [k, v] : valores) c->add(Variant(v), L"K_" + std::to_wstring(k));
    return c;
}

// GoogleTest builds a new fixture object for each TEST_F, so layouts added, renamed or lost by one
// test do not reach the next. Tests start with p already loaded from kFormatos, and with the
// records ini, dec and fir, the scratch folder dir and the recording desk at hand.
class Procesador : public prueba::ConFormatos {};

// --- Loading, positions, saving ------------------------------------------------------------

TEST_F(Procesador, LoadsThreeLayoutsWithPositionsAndLengths) {
    // No load is called here: the fixture has done it, and the path it loaded from is kept as
    // given.
    EXPECT_EQ(p.strFicheroCargado(), kFormatos);
    ASSERT_EQ(p.colFormatos().Count(), 3);
    EXPECT_EQ(p.strNombreFormato(1), Variant(L"INI"));
    EXPECT_EQ(p.strNombreFormato(3), Variant(L"FIR"));
    // Layout numbers run from 1 to the count. Either side of that range gives an empty Variant and
    // no box, which the check for an empty desk further down confirms.
    EXPECT_TRUE(p.strNombreFormato(0).isEmpty());
    EXPECT_TRUE(p.strNombreFormato(4).isEmpty());
    EXPECT_EQ(p.formato(L"ini")->lnglongitud(), 36);
    EXPECT_EQ(p.formato(L"DEC")->lnglongitud(), 67);
    EXPECT_EQ(p.formato(L"FIR")->lnglongitud(), 21);
    // The records of the fixture must be as long as their layouts: 36 for ini, 36 + 31 = 67 for
    // dec, 36 - 15 = 21 for fir. The comparisons count as 0 or 1, so one expression serves the
    // three.
    for (const Text& r : {ini, dec, fir}) EXPECT_EQ(r.size(), 36u + (r == dec) * 31u - (r == fir) * 15u);

    auto filas = Collection::create();
    // An item put in beforehand shows that ObtenerDatosFormato appends and does not empty the
    // collection. The count is then this item, the seven fields before the table, two fields in
    // each of three rows, and the one field after it: 15.
    filas->add(Variant(L"previa"));
    p.ObtenerDatosFormato(L"dec", filas);
    ASSERT_EQ(filas->Count(), 1 + 7 + 3 * 2 + 1);
    // Item 1 is "previa", so the description lines start at 2. Within a line the second value is a
    // running index from 0, followed by start, end and length; item i therefore carries index i -
    // 2.
    auto fila = [&](int i) { return unir(*asCollection(filas->at(i))); };
    EXPECT_EQ(fila(2), L"DEC|0|1|3|3|TXT|DEC|TIPO|Tipo de registro|Verdadero|Verdadero|3|");
    // The length of a field need not be the room it takes. BASE has length 5 but runs from 4 to
    // 12, nine characters, because its type puts four more around the digits: 12 is stored as
    // "*@+00012#". Positions must be counted with the nine.
    EXPECT_EQ(fila(3), L"DEC|1|4|12|5|NE+|0|BASE|Base imponible|Falso|Falso|5|");
    EXPECT_EQ(fila(8), L"DEC|6|41|42|2|TXT||RELLENO|Relleno|Falso|Falso|2|");
    // The table starts at 43 and a row is 5 + 3 = 8 wide, so CONCEPTO lies at 43, 51 and 59. The
    // last CANTIDAD ends at 66 and MARCA takes 67, the length of the layout.
    EXPECT_EQ(fila(9), L"DEC|7|43|47|5|TXT||CONCEPTO|Concepto|Falso|Falso|5|");
    EXPECT_EQ(fila(11), L"DEC|9|51|55|5|TXT||CONCEPTO|Concepto|Falso|Falso|5|");
    EXPECT_EQ(fila(14), L"DEC|12|64|66|3|NUM|0|CANTIDAD|Cantidad|Falso|Falso|3|");
    EXPECT_EQ(fila(15), L"DEC|13|67|67|1|TXT||MARCA|Marca de cierre|Falso|Falso|1|");
    auto fini = Collection::create();
    p.ObtenerDatosFormato(L"INI", fini);
    EXPECT_EQ(unir(*asCollection(fini->at(4))), L"INI|3|17|36|20|TXT||NOMBRE|Nombre y apellidos|Falso|Falso|20|TEXTO");

    // A field inside a table is asked for with its table's name, one outside with an empty table
    // name. The answer is the defined length, 5 for BASE, and not the nine characters it fills in
    // the record.
    EXPECT_EQ(p.lngLongitudCampo(L"DEC", L"LINEAS", L"CANTIDAD"), 3);
    EXPECT_EQ(p.lngLongitudCampo(L"DEC", L"", L"BASE"), 5);
    EXPECT_EQ(p.lngContadorCampo(L"ini", L"año"), 1);
    EXPECT_EQ(p.lngNumFilasTabla(L"DEC", L"lineas"), 3);
    // Checked before the failing calls below, so that the boxes compared afterwards belong to
    // those four calls alone.
    EXPECT_TRUE(desk->boxes().empty());
    // Four lookups that cannot be answered: an unknown layout, a table asked for as if it were a
    // field, an empty layout name and an empty table name. Each returns 0 and shows one box. A 0
    // alone does not tell a caller that something failed.
    EXPECT_EQ(p.lngLongitudCampo(L"NADA", L"", L"BASE"), 0);
    EXPECT_EQ(p.lngContadorCampo(L"DEC", L"LINEAS"), 0);
    EXPECT_EQ(p.lngNumFilasTabla(L"", L"LINEAS"), 0);
    EXPECT_EQ(p.lngNumFilasTabla(L"DEC", L""), 0);
    EXPECT_EQ(
        desk->boxTitles(),
        (std::vector<Text>{L"Longitud Campo", L"Contador Campo", L"Número Filas Tabla", L"Número de Filas Tabla"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"Argumento o llamada a procedimiento no válida", L"No coinciden los tipos",
                                 L"Nombre de Formato vácio", L"Nombre de Tabla vácio"}));
}

TEST_F(Procesador, PositionsLieEndToEndAcrossTableRows) {
    const Text f = dir.file(L"pos.txt");
    // The table line gives rows first and fields per row second: T has 3 rows of 2 fields. A row
    // is 2 + 3 = 5 wide.
    escribir(f, "A|-|C1|TXT|4\nA|TAB|T|3|2\nA|-|T1|TXT|2\nA|-|T2|TXT|3\nA|-|C2|TXT|1\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    auto filas = Collection::create();
    p.ObtenerDatosFormato(L"A", filas);
    Text starts;
    // Item 3 of a description line is the start position. C1 fills 1 to 4, the rows begin at 5, 10
    // and 15 with T2 two characters further on, and C2 lands on 20, which is also the total: 4 + 3
    // * 5 + 1.
    for (const Variant& v : *filas) starts += CStr(asCollection(v)->at(3)) + L" ";
    EXPECT_EQ(starts, L"1 5 7 10 12 15 17 20 ");
    EXPECT_EQ(p.formato(L"A")->lnglongitud(), 20);
}

TEST_F(Procesador, SavesAndReloadsTheSameLayouts) {
    auto antes = Collection::create();
    // The three layouts go into one collection, one after another, which works because
    // ObtenerDatosFormato appends. The reloaded side is gathered in the same order so that items
    // can be compared by position.
    for (const wchar_t* f : {L"INI", L"DEC", L"FIR"}) p.ObtenerDatosFormato(f, antes);
    const Text copia = dir.file(L"copia.txt");
    ASSERT_TRUE(p.booFicheroFor_Guardar(copia));
    const std::string bytes = leerBytes(copia);
    // The written file opens with a line holding one blank. The loader passes over blank lines, so
    // it does no harm on reading back.
    EXPECT_EQ(bytes.substr(0, 3), " \r\n");
    EXPECT_NE(bytes.find(" INI  |     1 | A\xD1O  "), std::string::npos);  // "Ñ" is one byte
    // The name column is 32 characters wide: the six of LINEAS and 26 blanks. The numbers after it
    // are the rows, 3, and the fields per row, 2, aligned to the right.
    EXPECT_NE(bytes.find(" DEC  | TAB | LINEAS" + std::string(26, ' ') + "|   3 |  2\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);

    // A second processor reads the copy, so what is compared comes from the file and not from the
    // layouts p still holds.
    clsProcesadorFicheros q;
    ASSERT_TRUE(q.booFormatos_Cargar(copia));
    auto despues = Collection::create();
    for (const wchar_t* f : {L"INI", L"DEC", L"FIR"}) q.ObtenerDatosFormato(f, despues);
    ASSERT_EQ(antes->Count(), despues->Count());
    for (int i = 1; i <= antes->Count(); ++i) {
        auto a = asCollection(antes->at(i)), b = asCollection(despues->at(i));
        for (int k = 1; k <= 12; ++k) EXPECT_EQ(a->at(k), b->at(k)) << i << "," << k;
        EXPECT_EQ(b->at(13), Variant(L""));  // the viewer type is not written
    }
    // Saving to the loaded path writes the file there.
    ASSERT_TRUE(q.booFicheroFor_GuardarCambios());
    // Saving what was loaded from a saved file gives the same bytes, so repeated saves do not make
    // a definition drift.
    EXPECT_EQ(leerBytes(copia), bytes);
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// Saving checks the layouts and the separator, and a refusal must leave an existing destination
// byte for byte as it was. The definitions load without trouble; it is the save, mostly with
// another separator, that is refused.
TEST_F(Procesador, SavingRefusesWhatWouldNotReadBackAndLeavesTheFile) {
    const Text destino = dir.file(L"destino.txt");
    escribir(destino, "ANTIGUO\n");
    const std::string original = leerBytes(destino);
    struct Caso {
        const char* fichero;
        const wchar_t* separador;
        std::vector<Text> titulos, textos;  // of the boxes shown
    };
    // The separator may not occur in what is written: "/" stands in a description, "-" in the
    // counter column of a field, and "-" again in the table name T-1. That last case gives its
    // field the counter 5, so the table name is what holds the hyphen. Separators of two
    // characters or of a blank are refused as such, with a box of their own. A length of 0 loads
    // but cannot be saved.
    const Caso casos[] = {
        {"A|-|C1|TXT|0\n", L"|", {L"Campo"}, {L"CPO_LON - La longitud de un campo no puede ser 0"}},
        {"A|-|C1|TXT|3|||con / barra\n",
         L"/",
         {L"Campo"},
         {L"El campo 'C1' del formato 'A' contiene el separador '/'"}},
        {"A|-|C1|TXT|3\n", L"-", {L"Campo"}, {L"El campo 'C1' del formato 'A' contiene el separador '-'"}},
        {"A|TAB|T-1|1|1\nA|5|C1|TXT|3\n",
         L"-",
         {L"Fichero Formato"},
         {L"La tabla 'T-1' del formato 'A' contiene el separador '-'"}},
        {"A|-|C1|TXT|3\n", L"||", {L"Guardar Formatos"}, {L"El separador '||' no permite guardar los formatos"}},
        {"A|-|C1|TXT|3\n", L" ", {L"Guardar Formatos"}, {L"El separador ' ' no permite guardar los formatos"}},
    };
    const Text f = dir.file(L"caso.txt");
    for (const Caso& c : casos) {
        // The definitions are written with bars, and the case before has left another separator in
        // p. Without this reset the next load would split its lines at the wrong character.
        p.strSeparador = L"|";
        escribir(f, c.fichero);
        ASSERT_TRUE(p.booFormatos_Cargar(f)) << desk->lastBox().prompt;
        // Drops whatever the load may have shown, so the boxes compared belong to the save.
        desk->clear();
        p.strSeparador = c.separador;
        EXPECT_FALSE(p.booFormatos_Guardar(destino)) << c.fichero;
        EXPECT_EQ(desk->boxTitles(), c.titulos);
        EXPECT_EQ(desk->boxTexts(), c.textos);
        // The content from before the loop is compared after each case, so a save that emptied or
        // half wrote the file before refusing would show up here.
        EXPECT_EQ(leerBytes(destino), original);
    }

    // A number wider than its column is written whole and reads back.
    desk->clear();
    p.strSeparador = L"|";
    escribir(f, "A|123456|C1|TXT|3\nA|TAB|T|1234|1\nA|-|T1|TXT|1\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    ASSERT_TRUE(p.booFormatos_Guardar(destino));
    // Read by a new processor: p holds the numbers 123456 and 1234 in memory and would answer
    // correctly even if the file had cut them.
    clsProcesadorFicheros q;
    ASSERT_TRUE(q.booFormatos_Cargar(destino));
    EXPECT_EQ(q.lngContadorCampo(L"A", L"C1"), 123456);
    EXPECT_EQ(q.lngNumFilasTabla(L"A", L"T"), 1234);
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// One definition file that must not load, with the boxes expected in the order shown. Titles and
// texts are compared character by character, so a change of wording in the loader has to be
// repeated here.
struct CasoCarga {
    const char* nombre;
    // Null stands for a file that does not exist; the loop then removes the one left by the case
    // before.
    const char* fichero;
    std::vector<Text> titulos, textos;  // of the boxes shown
};

TEST_F(Procesador, EachLoaderFailureFailsTheLoadWithItsBox) {
    // A table opened with "A|TAB|T|2|3" expects three field lines. It is short if a new layout,
    // another table line or the end of the file comes first, and with 0 expected fields it is full
    // at once, so the next field line is refused. Going back to layout A after B counts as a
    // second A. Names that differ in case alone, T1 and t1, count as repeated. The length 99999 is
    // numeric but passes 32767, the largest signed 16-bit value, and shows the overflow box.
    const CasoCarga casos[] = {
        {"layouts split by another",
         "A|-|C|TXT|1\nB|-|C|TXT|1\nA|-|D|TXT|1\n",
         {L"Error del Formato"},
         {L"Ya hay un formato con el mismo código"}},
        {"table short at a new layout",
         "A|TAB|T|2|3\nA|-|T1|TXT|1\nA|-|T2|TXT|1\nB|-|C|TXT|1\n",
         {L"Preocesador Ficheros"},
         {L"La tablaTno ha sido cargado correctamente"}},
        {"table short at the end",
         "A|TAB|T|2|3\nA|-|T1|TXT|1\n",
         {L"Procesador Ficheros"},
         {L"La tablaTno ha sido cargado correctamente"}},
        {"table line inside an open table",
         "A|TAB|T|2|2\nA|-|T1|TXT|1\nA|TAB|U|1|1\nA|-|U1|TXT|1\n",
         {L"Procesador Ficheros"},
         {L"La tablaTno ha sido cargado correctamente"}},
        {"repeated field in a table",
         "A|TAB|T|2|2\nA|-|T1|TXT|1\nA|-|t1|TXT|1\n",
         {L"Agregar Campo"},
         {L"Esta clave ya está asociada a un elemento de esta colección"}},
        {"repeated field in a layout",
         "A|-|C|TXT|1\nA|-|c|NUM|2\n",
         {L"Agregar Campo"},
         {L"Esta clave ya está asociada a un elemento de esta colección"}},
        {"repeated table name",
         "A|TAB|T|1|1\nA|-|T1|TXT|1\nA|TAB|T|1|1\nA|-|T2|TXT|1\n",
         {L"Agregar Tabla"},
         {L"Esta clave ya está asociada a un elemento de esta colección"}},
        {"length not a number", "A|-|C|TXT|x3\n", {L"Carga Formatos"}, {L"CPO_LON - Dato no Numérico"}},
        {"length missing", "A|-|C|TXT\n", {L"Carga Formatos"}, {L"CPO_LON - Dato no Numérico"}},
        {"length beyond 16 bits", "A|-|C|TXT|99999\n", {L"Asignar Propiedades"}, {L"Desbordamiento"}},
        {"table expecting no fields",
         "A|TAB|T|2|0\nA|-|C|TXT|1\n",
         {L"Norvela"},
         {L"La tabla 'T' ya tiene los campos que necesita."}},
        {"rows not a number",
         "A|TAB|T|dos|1\nA|-|C|TXT|1\n",
         {L"Carga Formatos"},
         {L"El número de filas 'dos' de la tabla 'T' no es válido"}},
        {"table without a name",
         "A|TAB||2|1\nA|-|C|TXT|1\n",
         {L"Carga Formatos"},
         {L"Falta el nombre de la tabla en la línea 1"}},
        {"missing file", nullptr, {L"Carga Formatos"}, {L"No se ha encontrado el archivo"}},
    };
    for (const CasoCarga& c : casos) {
        desk->clear();
        const Text f = dir.file(L"carga.txt");
        // The cases share one path. Writing replaces the previous content; the case without
        // content has to delete the file, or it would load the definition of the case before.
        if (c.fichero)
            escribir(f, c.fichero);
        else
            std::remove(sys::nativePath(f).c_str());
        EXPECT_FALSE(p.booFormatos_Cargar(f)) << c.nombre;
        EXPECT_EQ(desk->boxTitles(), c.titulos) << c.nombre;
        EXPECT_EQ(desk->boxTexts(), c.textos) << c.nombre;
        // A failed load also clears the loaded path. The fixture had loaded kFormatos, so this is
        // not just the initial state, and it keeps a later save of changes from writing to the
        // earlier file.
        EXPECT_EQ(p.strFicheroCargado(), L"") << c.nombre;
    }
    desk->clear();
    // Relies on the loop having ended in a failed load: with no loaded path there is nowhere to
    // save to. The empty file name on the next line is refused separately, under the same title.
    EXPECT_FALSE(p.booFicheroFor_GuardarCambios());
    EXPECT_FALSE(p.booTratarFicheroFor(L""));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Guardar Cambios", L"Guardar Cambios"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"No se pueden guardar los cambios si no se ha cargado previamente el formato",
                                 L"No se pueden abrir el fichero ' ' nombre Vacío"}));
}

TEST_F(Procesador, LoaderAcceptsBlankAndSkippedLinesAndSpareTableLines) {
    const Text f = dir.file(L"ok.txt");
    // Lines that must not fail a load: blanks alone, a line with an empty layout name, a closing
    // separator after the last value, and a line ending in CR LF among others ending in LF.
    escribir(f, "   \n|x|y\nA|-|C|TXT|1|\nA|TAB|T|2|2\nA|-|T1|TXT|1\nA|-|T2|TXT|1\nA|-|D|TXT|1\r\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f)) << desk->lastBox().prompt;
    // A table counts as one entry beside the fields, so C, T and D make three. In the length it
    // counts with its rows: 2 rows of 2 fields of one character, 4 in all.
    EXPECT_EQ(p.formato(L"A")->colCamposFormato().Count(), 3);
    EXPECT_EQ(p.formato(L"A")->lnglongitud(), 1 + 4 + 1);
}

// --- Identification and field access ----------------------------------------------------

TEST_F(Procesador, IdentifiesByTypeFieldsIgnoringCaseAndBlanks) {
    Text f;
    auto d = Collection::create();
    // The third argument of booFTO_MAO is a result. It still holds the layout found by the
    // previous call when the next record goes in, and the record decides nonetheless: with "DEC"
    // in f, the fir record gives "FIR". booFTO_MAC treats it differently and reads by a layout
    // named there.
    EXPECT_TRUE(p.booFTO_MAO(dec, d, f));
    EXPECT_EQ(f, L"DEC");
    EXPECT_TRUE(p.booFTO_MAO(L"fir" + fir.substr(3), d, f));
    EXPECT_EQ(f, L"FIR");
    EXPECT_TRUE(p.booFTO_MAO(L"ini", d, f));  // shorter than the layout
    EXPECT_EQ(f, L"INI");
    // With no layout found, both results are cleared: the name becomes empty and the collection
    // loses what the call before had put in it.
    EXPECT_FALSE(p.booFTO_MAO(L"XXX" + dec.substr(3), d, f));
    EXPECT_EQ(f, L"");
    EXPECT_EQ(d->Count(), 0);

    // Blanks around the type slice do not count; a layout without type-defining fields takes
    // every record that reaches it.
    const Text g = dir.file(L"libre.txt");
    // The sixth column is the value the type slice is compared with and the "S" in the seventh
    // makes the field define the type. OTRO therefore takes records starting with AB, and LIBRE,
    // without such a field, takes the rest.
    escribir(g, "OTRO|-|TIPO|TXT|3|AB|S\nLIBRE|-|X|TXT|3\n");
    clsProcesadorFicheros q;
    ASSERT_TRUE(q.booFormatos_Cargar(g));
    EXPECT_TRUE(q.booFTO_MAO(L" ab", d, f));
    EXPECT_EQ(f, L"OTRO");
    EXPECT_TRUE(q.booFTO_MAO(dec, d, f));
    EXPECT_EQ(f, L"LIBRE");
    // The same two layouts the other way round. They are tried in file order and the first that
    // fits wins, so LIBRE in front now takes the record that OTRO took before. Layouts without
    // type-defining fields belong at the end of a file.
    escribir(g, "LIBRE|-|X|TXT|3\nOTRO|-|TIPO|TXT|3|AB|S\n");
    ASSERT_TRUE(q.booFormatos_Cargar(g));
    EXPECT_TRUE(q.booFTO_MAO(L"AB", d, f));
    EXPECT_EQ(f, L"LIBRE");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Procesador, ReadsAndWritesNamedFields) {
    // The last argument of strFTO_ExtraerCampo names the layout to read by. Empty, as in sin, it
    // leaves the layout to be found from the record.
    Text sin, conFormato = L"INI";
    EXPECT_EQ(p.strFTO_ExtraerCampo(ini, L"nombre", L"", 0, sin), L"MUÑOZ IBÁÑEZ, MARÍA ");
    EXPECT_EQ(p.strFTO_ExtraerCampo(dec, L"CONCEPTO", L"LINEAS", 2, sin), L"PAN  ");
    // The row is not checked against the three the table has. Row 4 would start at 43 + 3 * 8 =
    // 67, the last character of the record, so the five asked for shrink to the "X" of MARCA.
    EXPECT_EQ(p.strFTO_ExtraerCampo(dec, L"CONCEPTO", L"LINEAS", 4, sin), L"X");  // where row 4 would lie
    EXPECT_EQ(p.strFTO_ExtraerCampo(dec, L"AÑO", L"", 0, conFormato), L"*@+0");   // read by the named layout
    // One character short of the layout's 36, the record gives nothing for NOMBRE, not even the 19
    // characters that are there. Row 4 above could give a part because that record had its full
    // length.
    EXPECT_EQ(p.strFTO_ExtraerCampo(ini.substr(0, 35), L"NOMBRE", L"", 0, sin), L"");
    EXPECT_EQ(p.lngFTO_ExtraerCampo(ini, L"AÑO", L"", 0), 2026);
    EXPECT_EQ(p.lngFTO_ExtraerCampo(dec, L"CANTIDAD", L"LINEAS", 2), 10);
    // Blanks read as 0 without a box. Text that is not a number, such as LIBRO further down, also
    // gives 0 but shows one.
    EXPECT_EQ(p.lngFTO_ExtraerCampo(dec, L"RELLENO", L"", 0), 0);
    EXPECT_TRUE(p.booFTO_ExtraerCampo(dec, L"MARCA", L"", 0));
    EXPECT_FALSE(p.booFTO_ExtraerCampo(ini, L"TIPO", L"", 0));
    // The last argument decides on implied decimals. The record holds 000252: with 1 the last two
    // digits are decimals and the result is 2.52, with zero the digits are taken whole as 252.
    EXPECT_EQ(p.curFTO_ExtraerCampo(dec, L"CUOTA", L"", 0, Currency::fromWhole(1)), Currency::fromDouble(2.52));
    EXPECT_EQ(p.curFTO_ExtraerCampo(dec, L"CUOTA", L"", 0, Currency{}), Currency::fromWhole(252));
    // The decimal reading takes the text as it stands and moves no point: "+0021.000" is 21, and
    // "-00050" is -50 although it was generated from -0.5. Which reading fits depends on how the
    // field is stored.
    EXPECT_EQ(p.curFTO_ExtraerCampoDecimal(dec, L"TIPO_IVA", L"", 0), Currency::fromWhole(21));
    EXPECT_EQ(p.curFTO_ExtraerCampoDecimal(dec, L"AJUSTE", L"", 0), Currency::fromWhole(-50));
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});

    Text r = dec;
    // Assigning formats the value for its field before putting it in: -7.25 becomes the sign and
    // five digits, "-00725", with the two decimals implied. The record keeps its length, so the
    // fields behind stay in place.
    EXPECT_TRUE(p.booFTO_AsignarValor(r, L"-7.25", L"AJUSTE", L"", 0));
    EXPECT_TRUE(p.booFTO_AsignarValor(r, L"ZUMO", L"CONCEPTO", L"LINEAS", 3));
    EXPECT_EQ(r.size(), dec.size());
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, L"AJUSTE", L"", 0, sin), L"-00725");
    EXPECT_EQ(p.strFTO_ExtraerCampo(r, L"CONCEPTO", L"LINEAS", 3, sin), L"ZUMO ");
    const Text antes = r;
    EXPECT_FALSE(p.booFTO_AsignarValor(r, L"12,5", L"CUOTA", L"", 0));  // refused: the record stays
    EXPECT_EQ(r, antes);
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Formatear Valor Fichero"));
    desk->clear();
    // A record that ends before the field is not filled up to the field's start. NOMBRE begins at
    // 17, yet the padded "Ana" goes straight behind the five characters present, so the result no
    // longer lies in the layout's positions.
    Text corto = L"INI20";
    EXPECT_TRUE(p.booFTO_AsignarValor(corto, L"Ana", L"NOMBRE", L"", 0));
    EXPECT_EQ(corto, L"INI20Ana                 ");

    // Table rows count from 1, so row 0 for a table field is refused, in reading and in writing.
    // The five calls here show six boxes because the failed assignment shows two: the one for the
    // position and then its own.
    EXPECT_EQ(p.strFTO_ExtraerCampo(dec, L"CONCEPTO", L"LINEAS", 0, sin), L"");
    EXPECT_FALSE(p.booFTO_AsignarValor(r, L"1", L"CANTIDAD", L"LINEAS", 0));
    EXPECT_EQ(p.strFTO_ExtraerCampo(dec, L"LINEAS", L"", 0, sin), L"");
    EXPECT_EQ(p.lngFTO_ExtraerCampo(dec, L"CONCEPTO", L"LINEAS", 1), 0);
    EXPECT_EQ(p.strFTO_ExtraerCampo(dec, L"", L"", 0, sin), L"");
    EXPECT_EQ(desk->boxTitles(),
              (std::vector<Text>{L"Posición Inicial", L"Posición Inicial", L"Asignar Valor", L"Identificar Campo",
                                 L"FTO_ExtraerCampo", L"Extraer Campo"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"Debe especificar el número de la fila del campo que desea recuperar.",
                                 L"Debe especificar el número de la fila del campo que desea recuperar.",
                                 L"Argumento o llamada a procedimiento no válida",
                                 L"El Nombre del Campo LINEAS no existe en el Formato DEC", L"No coinciden los tipos",
                                 L"Nombre de Campo vacío"}));
}

// --- Generation -----------------------------------------------------------------------------

CollectionRef macDec() {
    auto m = mac({{11, L"12"}, {12, L"21"}, {13, L"2.52"}, {14, L"-0.5"}, {15, L"-5"}, {16, L"X"}});
    auto filas = Collection::create();
    auto f1 = Collection::create();
    f1->add(Variant(L"LIBRO"), L"CONCEPTO");
    f1->add(Variant(L"2"), L"CANTIDAD");
    auto f2 = Collection::create();
    f2->add(Variant(L"PAN"), L"concepto");
    f2->add(Variant(L"10"), L"CANTIDAD");
    filas->add(Variant(f1));
    filas->add(Variant(f2));
    m->add(Variant(filas), L"LINEAS");
    return m;
}

TEST_F(Procesador, GeneratesTheRecordFromMAC) {
    // The layout name is taken without its surrounding blanks and in either case.
    // strGenerarRegistro must give the same record from the same data.
    EXPECT_EQ(p.strMAC_FTO(L" dec ", macDec()), dec);
    EXPECT_EQ(p.strGenerarRegistro(L"DEC", macDec()), dec);
    EXPECT_EQ(p.strMAC_FTO(L"INI", mac({{1, L"2026"}, {2, L"12345678Z"}, {3, L"Muñoz Ibáñez, María"}})),
              L"INI202612345678ZMuñoz Ibáñez, María ");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});

    // A non-mandatory value missing takes its default after one message.
    EXPECT_EQ(p.strMAC_FTO(L"INI", mac({{1, L"2026"}, {2, L"12345678Z"}})), L"INI202612345678Z" + Text(20, L' '));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Valor Fichero"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"No se encuentra el contador '3' en el objeto 'DECLARACION'."}));
}

// Generation gives a whole record or an empty text, so a caller never gets a record with a bad
// field in it. Each case lists the boxes that explain the empty result.
TEST_F(Procesador, GenerationGivesNothingForBadValuesOrMissingData) {
    struct Caso {
        const wchar_t* nombre;
        const wchar_t* tipo;
        CollectionRef datos;
        std::vector<Text> titulos, textos;  // of the boxes shown
    };
    auto sinFilas = macDec();
    sinFilas->Remove(Variant(L"LINEAS"));
    auto rechazado = macDec();
    // The key is taken, so the value has to be removed before a new one can go in under it. It
    // ends up last in the collection, which does not matter since values are looked up by key.
    // CUOTA is stored without a sign and refuses -2.52.
    rechazado->Remove(Variant(L"K_13"));
    rechazado->Add(Variant(L"-2.52"), Variant(L"K_13"));
    // Problems are reported beyond the first: with the NIF empty and the name missing, there is a
    // box for each, although the NIF alone already spoils the record. The layout name given as
    // "dec" appears as 'DEC' in the message, while a layout that is not loaded is quoted as asked
    // for.
    const Caso casos[] = {
        {L"mandatory value missing",
         L"INI",
         mac({{1, L"2026"}, {3, L"Ana"}}),
         {L"Carga Maestro", L"Valor Fichero"},
         {L"El campo NIFes obligatorio. No tiene valor",
          L"No se encuentra el contador '2' en el objeto 'DECLARACION'."}},
        {L"mandatory value empty",
         L"INI",
         mac({{1, L"2026"}, {2, L""}}),
         {L"Carga Maestro", L"Valor Fichero"},
         {L"El campo NIFes obligatorio. No tiene valor",
          L"No se encuentra el contador '3' en el objeto 'DECLARACION'."}},
        {L"rejected value",
         L"DEC",
         rechazado,
         {L"Formatear Valor Fichero"},
         {L"Intenta asignar un valor incorrecto '-2.52' en el campo 'CUOTA'"}},
        {L"table rows missing",
         L"DEC",
         sinFilas,
         {L"Fichero Datos", L"Valor Fichero"},
         {L"Argumento o llamada a procedimiento no válida",
          L"No se encuentra la Tabla 'LINEAS' en el objeto 'LINEAS'."}},
        {L"no data",
         L"dec",
         Collection::create(),
         {L"Generar Registro"},
         {L"Intenta generar un registro del tipo 'DEC' sin datos."}},
        {L"layout not loaded",
         L"NADA",
         mac({{1, L"1"}}),
         {L"MAC_FTO", L"Generar registro"},
         {L"Argumento o llamada a procedimiento no válida", L"No se encuentra el formato 'NADA'."}},
    };
    for (const Caso& c : casos) {
        desk->clear();
        EXPECT_EQ(p.strMAC_FTO(c.tipo, c.datos), L"") << c.nombre;
        EXPECT_EQ(desk->boxTitles(), c.titulos) << c.nombre;
        EXPECT_EQ(desk->boxTexts(), c.textos) << c.nombre;
    }
}

TEST_F(Procesador, GeneratesFromMAOAndCOL) {
    auto detalle = Collection::create();
    // The first entry spells out std::pair so that the type of the list can be deduced; the others
    // can then be bare braces. The values are keyed by field name, in place of the counters used
    // by strMAC_FTO. AJUSTE is given as "-.5" and must come out like "-0.5".
    for (auto [k, v] : {std::pair{L"BASE", L"12"},
                        {L"TIPO", L"21"},
                        {L"CUOTA", L"2.52"},
                        {L"AJUSTE", L"-.5"},
                        {L"SALDO", L"-5"},
                        {L"MARCA", L"X"}})
        detalle->add(Variant(v), k);
    auto mao = Collection::create();
    mao->add(Variant(detalle), L"DETALLE");
    mao->add(macDec()->at(Text(L"LINEAS")), L"LINEAS");
    EXPECT_EQ(p.strMAO_FTO(L"DEC", mao), dec);
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});

    // COL: by item position, the table's rows as one item at its place.
    auto col = Collection::create();
    // Here position is what counts, so the fields that the other shapes leave out need their place
    // too: DEC for TIPO first and an empty text for RELLENO seventh. The rows then stand as item 8
    // and MARCA as item 9.
    for (const wchar_t* v : {L"DEC", L"12", L"21", L"2.52", L"-0.5", L"-5", L""}) col->add(Variant(v));
    col->add(macDec()->at(Text(L"LINEAS")), L"LINEAS");
    col->add(Variant(L"X"));
    EXPECT_EQ(p.strCOL_FTO(L"DEC", col), dec);
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
    // With item 9 gone, MARCA falls back to a blank in position 67. No box is shown, unlike
    // strMAC_FTO, which reports a counter it cannot find.
    col->Remove(Variant(9));
    EXPECT_EQ(p.strCOL_FTO(L"DEC", col), dec.substr(0, 66) + L" ");  // a missing position takes its default
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// --- Taking records apart ---------------------------------------------------------------------

TEST_F(Procesador, TakesRecordsApartInEveryShape) {
    auto d = Collection::create();
    ASSERT_TRUE(p.booFTO_COL(dec, d));
    // Values come out as they stand in the record, with their filling blanks, zeros and signs.
    // Each table row is one nested item, shown by unir in parentheses, which makes 7 + 3 + 1 = 11
    // items; the unused third row is there as well.
    EXPECT_EQ(unir(*d), L"DEC|*@+00012#|+0021.000|000252|-00050|*&-005#|  |(LIBRO|002)|(PAN  |010)|(     |000)|X");

    Text f;
    ASSERT_TRUE(p.booFTO_MAC(dec, d, f));
    EXPECT_EQ(f, L"DEC");
    // This shape holds just the fields with a counter, 11 to 16. TIPO, RELLENO and the table are
    // missing from it, so it does not hold all that strMAC_FTO needs to build the record again.
    EXPECT_EQ(unir(*d), L"*@+00012#|+0021.000|000252|-00050|*&-005#|X");
    EXPECT_EQ(d->keyAt(1), L"K_11");
    // A name in f is followed without comparing the record's type. The DEC record is cut at the
    // INI positions 4 to 7, 8 to 16 and 17 to 36, and the pieces run across its own fields.
    f = L"INI";
    ASSERT_TRUE(p.booFTO_MAC(dec, d, f));  // by the layout named
    EXPECT_EQ(unir(*d), L"*@+0|0012#+002|1.000000252-00050*&-");
    EXPECT_EQ(f, L"INI");

    ASSERT_TRUE(p.booFTO_MAO(ini, d, f));
    // Fields are grouped under the object they belong to and keyed by name. Both keys are found in
    // lower and in upper case.
    EXPECT_EQ(asCollection(d->at(Text(L"declaracion")))->at(Text(L"año")), Variant(L"2026"));
    EXPECT_EQ(asCollection(d->at(Text(L"DECLARACION")))->at(Text(L"NOMBRE")), Variant(L"MUÑOZ IBÁÑEZ, MARÍA "));
    ASSERT_TRUE(p.booFTO_MAO(dec, d, f));
    ASSERT_EQ(d->Count(), 1 + 3);  // DETALLE, then one entry per table row
    EXPECT_EQ(d->keyAt(1), L"DETALLE");
    EXPECT_EQ(unir(*asCollection(d->at(1))), L"*@+00012#|+0021.000|000252|-00050|*&-005#|X");
    EXPECT_EQ(unir(*asCollection(d->at(3))), L"(PAN  |010)");
    // A row entry wraps its values once more: its single item, keyed "LINEA", is the collection
    // with the values, hence the parentheses in the line above.
    EXPECT_EQ(asCollection(d->at(3))->keyAt(1), L"LINEA");

    ASSERT_TRUE(p.booFTO_MAP(fir, d));
    // One item for each property, made of object, property and value, with the value under the key
    // "VALOR".
    ASSERT_EQ(d->Count(), 3);
    EXPECT_EQ(unir(*asCollection(d->at(2))), L"RESUMEN|CONTROL|*&+0001#");
    EXPECT_EQ(asCollection(d->at(2))->keyAt(3), L"VALOR");

    auto cv = Collection::create();
    Text nombre;
    ASSERT_TRUE(p.booFTO_CamposValoresCOL(ini, cv, nombre));
    // This call adds to the collection, unlike the others here, which start it afresh. The DEC
    // record is also read by its own layout although nombre went through the INI call first: by
    // INI it would have added 4 items, not 14.
    ASSERT_TRUE(p.booFTO_CamposValoresCOL(dec, cv, nombre));
    ASSERT_EQ(cv->Count(), 4 + 7 + 6 + 1);
    EXPECT_EQ(unir(*asCollection(cv->at(2))), L"AÑO|2026");
    // Table fields carry their row number behind the name. After 4 items of INI and 7 of DEC come
    // CONCEPTO1, CANTIDAD1, CONCEPTO2 and, as item 15, CANTIDAD2.
    EXPECT_EQ(unir(*asCollection(cv->at(15))), L"CANTIDAD2|010");
    EXPECT_EQ(asCollection(cv->at(15))->keyAt(1), L"CAMPO");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

TEST_F(Procesador, AnEmptyMandatoryFieldKeepsItsPlaceAndFails) {
    auto d = Collection::create();
    // A mandatory field cut short still has a value: "123" is enough for the NIF. NOMBRE is empty
    // but not mandatory, so the call succeeds.
    EXPECT_TRUE(p.booFTO_COL(ini.substr(0, 10), d));  // ends inside the NIF
    EXPECT_EQ(unir(*d), L"INI|2026|123|");
    // AÑO and NIF are both empty now. Each shows its box and the call fails, yet the collection
    // has its four items, so reading by position stays right even after a failure.
    EXPECT_FALSE(p.booFTO_COL(ini.substr(0, 3), d));
    EXPECT_EQ(d->Count(), 4);
    EXPECT_EQ(unir(*d), L"INI|||");
    auto cv = Collection::create();
    Text nombre = L"INI";
    // The list of names and values behaves otherwise: the empty mandatory fields are left out of
    // it, while the empty NOMBRE is kept. Its items have to be told apart by name and not by
    // position.
    EXPECT_FALSE(p.booFTO_CamposValoresCOL(L"INI", cv, nombre));
    EXPECT_EQ(cv->Count(), 2);  // TIPO and NOMBRE
    EXPECT_EQ(desk->boxTitles(),
              (std::vector<Text>{L"Carga Maestro", L"Carga Maestro", L"Carga Maestro Campos Valores",
                                 L"Carga Maestro Campos Valores"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{
                  L"El campo AÑOes obligatorio. No tiene valor", L"El campo NIFes obligatorio. No tiene valor",
                  L"El campo AÑOes obligatorio. No tiene valor", L"El campo NIFes obligatorio. No tiene valor"}));
}

TEST_F(Procesador, ListsAnMAOTakingOutWhatItLists) {
    auto mao = Collection::create();
    Text f;
    ASSERT_TRUE(p.booFTO_MAO(ini, mao, f));
    auto lista = Collection::create();
    ASSERT_TRUE(p.booLstbox_Maestro_For(L"INI", mao, lista));
    // Three heading lines with the layout, three with the object, and one line for each of its
    // three properties.
    ASSERT_EQ(lista->Count(), 3 + 3 + 3);
    EXPECT_EQ(CStr(lista->at(2)), L"    Formato: INI");
    EXPECT_EQ(CStr(lista->at(5)), L"    Objeto: DECLARACION");
    EXPECT_EQ(CStr(lista->at(7)), L"    Propiedad  AÑO 2026");
    EXPECT_EQ(CStr(lista->at(9)), L"    Propiedad  NOMBRE MUÑOZ IBÁÑEZ, MARÍA ");
    // Listing uses up the data: the object's entry stays in mao but its properties are gone. A
    // caller that still needs them must list last or take the record apart again.
    EXPECT_EQ(asCollection(mao->at(1))->Count(), 0);
    EXPECT_FALSE(p.booLstbox_Maestro_For(L"NADA", mao, lista));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Listbox_MAO"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Argumento o llamada a procedimiento no válida"}));
}

TEST_F(Procesador, ListsADataFileInRecordSequence) {
    auto c = Collection::create();
    p.TratarFicheroDatos(kDatos, c);
    // Four items for each record listed: the rule, the layout's name, another heading item and the
    // record's values as a nested collection. A record out of sequence is passed over without a
    // box, in contrast to one that fits no layout.
    ASSERT_EQ(c->Count(), 3 * 4);  // INI, DEC, FIR; the second DEC is out of sequence
    EXPECT_EQ(CStr(c->at(1)), Text(100, L'-'));
    EXPECT_EQ(CStr(c->at(2)), L"    Formato: INI");
    EXPECT_EQ(CStr(c->at(10)), L"    Formato: FIR");
    EXPECT_EQ(unir(*asCollection(c->at(8))).substr(0, 12), L"DEC|*@+00012");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});

    const Text f = dir.file(L"datos.txt");
    // The third line fits no layout. It is reported with its line number and ends the listing, so
    // fir behind it does not appear. The count of 8 also shows that the 12 items of the first
    // listing were cleared.
    sys::writeTextFile(f, {ini, dec, L"XYZ sin formato", fir});
    p.TratarFicheroDatos(f, c);
    EXPECT_EQ(c->Count(), 2 * 4);
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Tratamiento Datos"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"El registro de la línea 3 no corresponde a ningún formato."}));
}

// A definition file saved as UTF-8 with its byte-order mark: the mark is no part of the first
// layout's name and the letters are read as UTF-8.
TEST_F(Procesador, ALayoutFileWithTheUtf8MarkLoadsTheSameLayouts) {
    const Text f = dir.file(L"formatos_utf8.txt");
    // The fixture file is in Windows-1252, so its bytes are decoded first and then encoded again
    // as UTF-8 behind the three bytes of the mark.
    sys::writeFileAtomically(f, "\xEF\xBB\xBF" + codepage::toUtf8(codepage::fromCp1252(leerBytes(kFormatos))));
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    EXPECT_EQ(p.strNombreFormato(1), Variant(L"INI"));
    EXPECT_EQ(p.colFormatos().Count(), 3);
    EXPECT_EQ(p.lngContadorCampo(L"INI", L"AÑO"), 1);
    auto lineas = Collection::create();
    p.ObtenerDatosFormato(L"INI", lineas);
    // AÑO is checked because its Ñ takes two bytes in UTF-8. Read as Windows-1252 it would become
    // two characters and the name would no longer be found.
    EXPECT_EQ(unir(*asCollection(lineas->at(2))).substr(0, 22), L"INI|1|4|7|4|NUM|0|AÑO|");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// A line longer than the system takes is refused with the box of the load or the listing; the
// records before it are listed.
TEST_F(Procesador, ALineLongerThanTheSystemTakesIsRefusedWithItsBox) {
    const Text datos = dir.file(L"datos.txt");
    sys::writeTextFile(datos, {ini, dec, Text(dec.size() + 1, L'X'), fir});
    // The limit is the length of dec itself, 67, so a line of exactly that length still passes and
    // the one of 68 is refused. The fir record behind it is not reached.
    desk.platform().setLongestLine(dec.size());
    auto c = Collection::create();
    p.TratarFicheroDatos(datos, c);
    EXPECT_EQ(c->Count(), 2 * 4);
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Tratamiento Datos"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Espacio de cadenas insuficiente"}));

    // The definition lines do not fit in 20 characters. The failed load also leaves no layouts,
    // although the fixture had loaded three. The desk is not cleared in between, so the box of the
    // listing is still the first one.
    desk.platform().setLongestLine(20);
    EXPECT_FALSE(p.booFormatos_Cargar(kFormatos));
    EXPECT_EQ(p.colFormatos().Count(), 0);
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Tratamiento Datos", L"Carga Formatos"}));
    EXPECT_EQ(desk->boxTexts().back(), L"Espacio de cadenas insuficiente");
}

// --- The set of layouts, splitting and writing lines ----------------------------------------

TEST_F(Procesador, AddsRemovesAndRenamesLayouts) {
    // An empty name is refused without a box, which is why five refusals or fewer cannot be
    // counted from the boxes alone: the four shown come from the repeated name, the rename, which
    // shows two, and the deletion.
    EXPECT_FALSE(p.booAgregarFormato(L""));
    EXPECT_TRUE(p.booAgregarFormato(L" abc "));
    EXPECT_FALSE(p.booAgregarFormato(L"Abc"));
    // Renaming keeps the layout's place in the order, which matters since layouts are tried in
    // that order. The new name is held in upper case.
    EXPECT_TRUE(p.booModificarFormato(L"ini", L"nuevo"));
    EXPECT_FALSE(p.booModificarFormato(L"DEC", L"fir"));
    // Adding trims the name but deleting does not: " abc " was stored as ABC, and " ABC" with its
    // blank does not find it. Case makes no difference.
    EXPECT_FALSE(p.booBorrarFormato(L" ABC"));
    EXPECT_TRUE(p.booBorrarFormato(L"abc"));
    auto nombres = Collection::create();
    p.ColeccionFormato(nombres);
    EXPECT_EQ(unir(*nombres), L"NUEVO|DEC|FIR");
    EXPECT_EQ(
        desk->boxTitles(),
        (std::vector<Text>{L"Error del Formato", L"Modificar Formato", L"Error del Formato", L"Error del Formato"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"Ya hay un formato con el mismo código",
                                 L"Esta clave ya está asociada a un elemento de esta colección",
                                 L"El Formato fir definido existe", L"No existe  ABC' en la Colección de Formatos"}));
}

TEST_F(Procesador, SplitsSeparatedLines) {
    auto d = Collection::create();
    // An empty value between separators is an item, but a separator at the very end does not open
    // another one: four items here. A blank behind the last separator does count, as the case with
    // three items shows.
    EXPECT_TRUE(p.booFSP_COL(L"A|B||C|", d, L"|", 0));
    EXPECT_EQ(unir(*d), L"A|B||C");
    // The last argument is the number of items wanted: the four found are filled up to 14, so that
    // a caller can read columns that a short line leaves out. With 0 nothing is added.
    EXPECT_TRUE(p.booDescomponerRegistro(L"A|B||C|", d, L"|", 14));
    EXPECT_EQ(d->Count(), 14);
    EXPECT_TRUE(p.booFSP_COL(L"A|B| ", d, L"|", 0));
    EXPECT_EQ(d->Count(), 3);
    // The single bar is not the separator "||", so the text stays one item. It loses its leading
    // blank and the tab inside it.
    EXPECT_TRUE(p.booFSP_COL(L" des\tcrip | x", d, L"||", 0));
    EXPECT_EQ(unir(*d), L"descrip | x");
    // With an empty separator the line is split at tabs. The bar in the expected text is the one
    // unir puts between items.
    EXPECT_TRUE(p.booFSP_COL(L"a\tb", d, L"", 0));
    EXPECT_EQ(unir(*d), L"a|b");
    // 40000 characters pass 32767, the largest signed 16-bit value, and the call ends with the
    // overflow box.
    EXPECT_FALSE(p.booFSP_COL(Text(40000, L'x'), d, L"|", 0));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"FSP_COL"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Desbordamiento"}));
}

TEST_F(Procesador, WritesLinesWholeOrNotAtAll) {
    const Text f = dir.file(L"salida.txt");
    auto l = Collection::create();
    l->add(Variant(ini));
    l->add(Variant(int32_t{7}));
    ASSERT_TRUE(p.booGenerarFichero(f, l));
    EXPECT_EQ(leerBytes(f), codepage::toCp1252(ini) + "\r\n7\r\n");
    // A text with a line break would become two lines in the file. It is found before the file is
    // touched, so the two lines written earlier are still there afterwards.
    l->add(Variant(L"dos\r\nlíneas"));
    EXPECT_FALSE(p.booCOL_FTX(f, l));
    EXPECT_EQ(leerBytes(f), codepage::toCp1252(ini) + "\r\n7\r\n");
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"La línea 3 contiene un salto de línea");
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::AbortRetryIgnore);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"COL_FXT"));
    // Takes the offending line out again, so the next failure comes from the missing folder and
    // not from the line break.
    l->Remove(Variant(3));
    EXPECT_FALSE(p.booGenerarFichero(dir.file(L"no/existe.txt"), l));
    EXPECT_EQ(desk->boxes().size(), 2u);
}

TEST_F(Procesador, ValidatesAFieldAgainstItsLayout) {
    auto d = Collection::create();
    for (auto [k, v] : {std::pair{L"CPO_CON", L"-"},
                        {L"CPO_NOM", L"BASE"},
                        {L"CPO_TIP", L"DEC3+-"},
                        {L"CPO_LON", L"4"},
                        {L"CPO_CIE", L""},
                        {L"CPO_DEF", L""},
                        {L"CPO_PRO", L""},
                        {L"CPO_OBJ", L""}})
        d->add(Variant(v), k);
    auto errores = Collection::create();
    errores->add(Variant(L"x"));
    EXPECT_FALSE(p.booValidarCampo(d, errores, L"BASE"));  // no "FOR_NOM"
    EXPECT_EQ(errores->Count(), 1);
    // The layout's name is given in lower case and still found. BASE already exists in DEC; with
    // the same name as third argument, the length is the one error reported. The item put in
    // errores beforehand is gone, as item 1 is now the error.
    d->add(Variant(L"dec"), L"FOR_NOM");
    EXPECT_FALSE(p.booValidarCampo(d, errores, L"BASE"));
    ASSERT_EQ(errores->Count(), 1);
    EXPECT_EQ(asCollection(errores->at(1))->at(Text(L"MENSAJE")),
              Variant(L"La longitud del campo no puede ser inferior a 6"));
    EXPECT_TRUE(desk->boxes().empty());
}

// --- Called by name, as a host does ---------------------------------------------------------

TEST(ProcesadorPorNombre, AHostDrivesTheRoadByMemberName) {
    // The desk stands in first, so a box shown during creation or by a later call is recorded as
    // well. This test has no fixture: the object starts with no layouts and loads them itself.
    testing::ScopedDesktop desk;
    ObjectRef o = CreateObject(L"QM47_Layouts.clsProcesadorFicheros");
    ASSERT_TRUE(o);
    EXPECT_EQ(getProperty(o, L"strSeparador"), Variant(L"|"));
    EXPECT_EQ(callMethod(o, L"BOOFORMATOS_CARGAR", {Variant(kFormatos)}), Variant(true));
    auto m = Collection::create();
    m->add(Variant(L"2026"), L"K_1");
    m->add(Variant(L"B1234567"), L"K_2");
    m->add(Variant(L"Iñaki"), L"K_3");
    Variant registro = callMethod(o, L"strMAC_FTO", {Variant(L"INI"), Variant(m)});
    EXPECT_EQ(registro, Variant(L"INI2026B1234567 Iñaki               "));

    // The arguments need a variable of their own because CallByName writes results back into them.
    // A list in braces, as passed to callMethod, would leave nothing to look at afterwards.
    Args args{registro, Variant(Collection::create()), Variant(L"")};
    EXPECT_EQ(CallByName(o, L"booFTO_MAC", CallKind::Method, args), Variant(true));
    EXPECT_EQ(args[2], Variant(L"INI"));  // the layout found is written back
    EXPECT_EQ(asCollection(args[1])->at(Text(L"K_3")), Variant(L"Iñaki               "));
    EXPECT_EQ(callMethod(o, L"strFTO_ExtraerCampo", {registro, Variant(L"NIF"), Variant(L""), Variant(int16_t{0})}),
              Variant(L"B1234567 "));
    EXPECT_EQ(callMethod(o, L"curFTO_ExtraerCampo",
                         {registro, Variant(L"AÑO"), Variant(L""), Variant(int16_t{0}), Variant(int16_t{1})}),
              Variant(Currency::fromDouble(20.26)));
    EXPECT_TRUE(desk->boxes().empty());
}

TEST(ProcesadorPorNombre, MembersStandInTheContractsOrder) {
    // Names and order are compared as a whole, so a member added, removed or moved in the class
    // must be changed in the same place here.
    const std::vector<Text> esperados = {
        L"strSeparador",
        L"strNombreFormato",
        L"lngLongitudCampo",
        L"lngContadorCampo",
        L"strCUR_FIC",
        L"strLNG_FIC",
        L"strBOO_FIC_SN",
        L"strBOO_FIC_X",
        L"booFormat_Con_Sin_Tabla",
        L"booGridCampos_Formato",
        L"ResumenFormatos",
        L"InsertarCampoVacio",
        L"booABM_Campo",
        L"booFormatos_Cargar",
        L"booTratarFicheroFor",
        L"booFicheroFor_GuardarCambios",
        L"booFicheroFor_Guardar",
        L"booFormatos_Guardar",
        L"booAgregarFormato",
        L"booBorrarFormato",
        L"booModificarFormato",
        L"ColeccionFormato",
        L"TratarFicheroDatos",
        L"booDescomponerRegistroDatos",
        L"booFTO_COL",
        L"booFTO_CamposValoresCOL",
        L"booLstbox_Maestro_For",
        L"booFTO_MAO",
        L"booFTO_MAC",
        L"booFTO_MAP",
        L"booVerificarRegistro",
        L"booVerificarRegistro_Extendida",
        L"strFTO_ExtraerCampo",
        L"booFTO_AsignarValor",
        L"lngNumFilasTabla",
        L"lngFTO_ExtraerCampo",
        L"booFTO_ExtraerCampo",
        L"curFTO_ExtraerCampo",
        L"curFTO_ExtraerCampoDecimal",
        L"booFTO_Validar",
        L"booFTO_Validar_Extendida",
        L"booFTO_VerificarRegistro",
        L"strGenerarRegistro",
        L"strMAO_FTO",
        L"strMAC_FTO",
        L"strCOL_FTO",
        L"booDescomponerRegistro",
        L"booFSP_COL",
        L"booFormato_A_Impresora",
        L"booFormato_A_Fichero",
        L"booGenerarImpreso",
        L"booCOL_IMP",
        L"booGenerarFichero",
        L"booCOL_FTX",
        L"ListaTiposDeCampo",
        L"booValidarCampo",
        L"ObtenerDatosFormato",
    };
    EXPECT_EQ(clsProcesadorFicheros::info().memberNames(), esperados);
}

// Every member, called by name with the argument kinds a host passes, answers as the typed call
// does; by-reference texts come back written.
TEST(ProcesadorPorNombre, EveryMemberAnswersByName) {
    testing::ScopedDesktop desk;
    testing::ScratchDir dir;
    ObjectRef o = CreateObject(L"QM47_Layouts.clsProcesadorFicheros");
    ASSERT_TRUE(o);
    const std::vector<Text> datos = sys::readTextLines(kDatos);
    const Variant ini(datos[0]), dec(datos[1]);
    const Text copia = dir.file(L"copia.txt"), otra = dir.file(L"otra.txt"), lineas = dir.file(L"lineas.txt");
    // An empty text, not an empty Variant: it stands for no table name, or for a layout still to
    // be found.
    const Variant nada{Text()};
    auto c = Collection::create();
    auto mao = Collection::create();
    auto lista = Collection::create();
    auto errores = Collection::create();
    auto m = mac({{1, L"2026"}, {2, L"12345678Z"}, {3, L"Iñaki"}});
    const Variant registroIni(L"INI202612345678ZIñaki               ");
    auto col = Collection::create();
    for (const wchar_t* v : {L"INI", L"2026", L"12345678Z", L"Iñaki"}) col->add(Variant(v));
    auto maoIni = Collection::create();
    auto declaracion = Collection::create();
    declaracion->add(Variant(L"2026"), L"AÑO");
    declaracion->add(Variant(L"12345678Z"), L"NIF");
    declaracion->add(Variant(L"Iñaki"), L"NOMBRE");
    maoIni->add(Variant(declaracion), L"DECLARACION");
    auto definicion = Collection::create();
    for (auto [k, v] : {std::pair{L"CPO_CON", L"-"},
                        {L"CPO_NOM", L"BASE"},
                        {L"CPO_TIP", L"NUM"},
                        {L"CPO_LON", L"0"},
                        {L"CPO_CIE", L""},
                        {L"CPO_DEF", L""},
                        {L"CPO_PRO", L""},
                        {L"CPO_OBJ", L""},
                        {L"FOR_NOM", L"DEC"}})
        definicion->add(Variant(v), k);

    // One call by name. The arguments are kept in the entry because the call may write to them;
    // despues, where given, turns what the call left behind into a text to compare with esperado.
    struct Llamada {
        const wchar_t* miembro;
        Args args;
        Variant resultado;
        std::function<Text(const Args&)> despues = nullptr;  // what the call left, to compare
        const wchar_t* esperado = L"";
    };
    // cuenta holds its own reference to the collection and counts it when run, after the call. arg
    // reads back one argument, to see what was written into it by reference.
    auto cuenta = [](const CollectionRef& x) { return [x](const Args&) { return std::to_wstring(x->Count()); }; };
    auto arg = [](std::size_t i) { return [i](const Args& a) { return CStr(a[i]); }; };
    // The calls run in this order on one object and build on each other. The load comes first,
    // copia is saved before it is opened, and the layout added is renamed and deleted before the
    // names are listed. booFTO_MAO fills the mao that booLstbox_Maestro_For lists. Counts carry
    // over where a member appends: 11 items from booFTO_COL and 4 more make 15, and the 10 field
    // types and 4 lines of INI make 14.
    std::vector<Llamada> llamadas = {
        {L"booFormatos_Cargar", {Variant(kFormatos)}, Variant(true)},
        {L"strNombreFormato", {Variant(int16_t{2})}, Variant(L"DEC")},
        {L"lngLongitudCampo", {Variant(L"DEC"), Variant(L"LINEAS"), Variant(L"CANTIDAD")}, Variant(int32_t{3})},
        {L"lngContadorCampo", {Variant(L"INI"), Variant(L"NIF")}, Variant(int32_t{2})},
        {L"strCUR_FIC", {Variant(1234.5), Variant(int16_t{2}), Variant(L","), Variant(false)}, Variant(L"1234,50")},
        {L"strLNG_FIC", {Variant(int32_t{-42})}, Variant(L"-42")},
        {L"strBOO_FIC_SN", {Variant(true)}, Variant(L"S")},
        {L"strBOO_FIC_X", {Variant(false)}, Variant(L" ")},
        {L"booFicheroFor_Guardar", {Variant(copia)}, Variant(true)},
        {L"booTratarFicheroFor", {Variant(copia)}, Variant(true)},
        {L"booFicheroFor_GuardarCambios", {}, Variant(true)},
        {L"booFormatos_Guardar", {Variant(otra)}, Variant(true)},
        {L"booAgregarFormato", {Variant(L" nuevo ")}, Variant(true)},
        {L"booModificarFormato", {Variant(L"NUEVO"), Variant(L"otro")}, Variant(true)},
        {L"booBorrarFormato", {Variant(L"otro")}, Variant(true)},
        {L"ColeccionFormato", {Variant(c)}, Variant(), [&](const Args&) { return unir(*c); }, L"INI|DEC|FIR"},
        {L"TratarFicheroDatos", {Variant(kDatos), Variant(c)}, Variant(), cuenta(c), L"12"},
        {L"booDescomponerRegistroDatos", {ini, Variant(c)}, Variant(true), cuenta(c), L"4"},
        {L"booFTO_COL", {dec, Variant(c)}, Variant(true), cuenta(c), L"11"},
        {L"booFTO_CamposValoresCOL", {ini, Variant(c)}, Variant(true), cuenta(c), L"15"},
        {L"booFTO_MAO", {ini, Variant(mao), nada}, Variant(true), arg(2), L"INI"},
        {L"booLstbox_Maestro_For", {Variant(L"INI"), Variant(mao), Variant(lista)}, Variant(true), cuenta(lista), L"9"},
        {L"booFTO_MAC", {dec, Variant(c), nada}, Variant(true), arg(2), L"DEC"},
        {L"booFTO_MAP", {ini, Variant(c)}, Variant(true), cuenta(c), L"3"},
        {L"strFTO_ExtraerCampo", {ini, Variant(L"NIF"), nada, Variant(int16_t{0})}, Variant(L"12345678Z")},
        {L"booFTO_AsignarValor",
         {ini, Variant(L"Ana"), Variant(L"NOMBRE"), nada, Variant(int16_t{0})},
         Variant(true),
         arg(0),
         L"INI202612345678ZAna                 "},
        {L"lngNumFilasTabla", {Variant(L"DEC"), Variant(L"LINEAS")}, Variant(int32_t{3})},
        {L"lngFTO_ExtraerCampo", {ini, Variant(L"AÑO"), nada, Variant(int16_t{0})}, Variant(int32_t{2026})},
        {L"booFTO_ExtraerCampo", {dec, Variant(L"MARCA"), nada, Variant(int16_t{0})}, Variant(true)},
        {L"curFTO_ExtraerCampo",
         {dec, Variant(L"CUOTA"), nada, Variant(int16_t{0}), Variant(int16_t{1})},
         Variant(Currency::fromDouble(2.52))},
        {L"curFTO_ExtraerCampoDecimal",
         {dec, Variant(L"TIPO_IVA"), nada, Variant(int16_t{0})},
         Variant(Currency::fromWhole(21))},
        {L"strGenerarRegistro", {Variant(L"ini"), Variant(m)}, registroIni},
        {L"strMAO_FTO", {Variant(L"INI"), Variant(maoIni)}, registroIni},
        {L"strMAC_FTO", {Variant(L"INI"), Variant(m)}, registroIni},
        {L"strCOL_FTO", {Variant(L"INI"), Variant(col)}, registroIni},
        {L"booDescomponerRegistro",
         {Variant(L"a|b"), Variant(c), Variant(L"|"), Variant(int16_t{3})},
         Variant(true),
         cuenta(c),
         L"3"},
        {L"booFSP_COL",
         {Variant(L"a;b"), Variant(c), Variant(L";"), Variant(int16_t{0})},
         Variant(true),
         [&](const Args&) { return unir(*c); },
         L"a|b"},
        {L"booGenerarFichero", {Variant(lineas), Variant(c)}, Variant(true)},
        {L"booCOL_FTX", {Variant(lineas), Variant(c)}, Variant(true)},
        {L"ListaTiposDeCampo", {Variant(c)}, Variant(), cuenta(c), L"10"},
        {L"booValidarCampo",
         {Variant(definicion), Variant(errores), Variant(L"BASE")},
         Variant(false),
         cuenta(errores),
         L"1"},
        {L"ObtenerDatosFormato", {Variant(L"INI"), Variant(c)}, Variant(), cuenta(c), L"14"},
    };
    // The entry is taken by reference and not const, since CallByName changes its arguments and
    // despues then reads them.
    for (Llamada& l : llamadas) {
        Variant r = CallByName(o, l.miembro, CallKind::Method, l.args);
        EXPECT_EQ(r, l.resultado) << std::wstring(l.miembro);
        if (l.despues) { EXPECT_EQ(l.despues(l.args), l.esperado) << std::wstring(l.miembro); }
    }
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
    EXPECT_EQ(getProperty(o, L"strSeparador"), Variant(L"|"));
    // Left until after the calls, which load and save with the bar; an earlier change would alter
    // how those files are split. Property names, like member names, are found in either case.
    letProperty(o, L"strSeparador", Variant(L";"));
    EXPECT_EQ(getProperty(o, L"STRSEPARADOR"), Variant(L";"));
    EXPECT_EQ(getProperty(o, L"strNombreFormato", {Variant(int16_t{4})}), Variant());
}

// A field whose type is not in the type table shows its box each time its class is needed: for
// the default its value starts from, and for the formatting.
TEST_F(Procesador, AnUnlistedTypeShowsItsBoxWhereverItsClassIsNeeded) {
    const Text f = dir.file(L"raro.txt");
    // An unlisted type does not stop the load. X has a value but no default; Y has the default ZZ
    // and gets no value, so the two take different ways through generation.
    escribir(f, "A|1|X|RARO|3\nA|2|Y|RARO|2|ZZ\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    // Leaves the boxes of the generation alone to be compared, whatever the load has shown.
    desk->clear();
    // The text is still placed by its length: "ab" is filled to three characters, and Y takes its
    // default "ZZ", with the box for the counter 2 that was not supplied.
    EXPECT_EQ(p.strMAC_FTO(L"A", mac({{1, L"ab"}})), L"ab ZZ");
    // X: its default and its formatting; Y: its formatting (its blind value is its default).
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"<none>", L"<none>", L"Valor Fichero", L"<none>"}));
    EXPECT_EQ(
        desk->boxTexts(),
        (std::vector<Text>{L"Tipo de campo desconocido 'RARO'", L"Tipo de campo desconocido 'RARO'",
                           L"No se encuentra el contador '2' en el objeto ''.", L"Tipo de campo desconocido 'RARO'"}));
}

}  // namespace
}  // namespace qm::layouts
