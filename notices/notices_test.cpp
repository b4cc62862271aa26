/*
 * Exercises the message manager, its in-memory table and the key helpers against a database built
 * from an SQL script. Most tests start the manager, ask for messages and check three things
 * together: the text, how many result sets the request opened, and which message boxes appeared.
 * The read count is what tells an answer from memory from one that went to the database. Boxes
 * accumulate on a scoped desktop, so tests clear it before the step whose boxes they count.
 */
#include <gtest/gtest.h>

#include "common/testing.h"
#include "notices/gestor_mensajes.h"
#include "notices/tabla_mensajes.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"

namespace qm::notices {
namespace {

// Running total of result sets opened. Tests compare differences, because the loads at the start
// count too.
uint64_t lecturas() { return dao::counters().recordsets; }

// GoogleTest builds a new fixture for each test, so manager, cache and database file start fresh
// every time.
class Mensajes : public ::testing::Test {
protected:
    void SetUp() override { dao::createDatabaseFromSqlFile(widen(QM47_TESTDATA_DIR "/mensajes.sql"), bd); }

    // Starts the manager on the fixture and forgets the boxes of the start.
    void iniciar(const Text& global = L" global ", const Text& local = L"local") {
        // The default names carry blanks and lower case on purpose, so each start also checks that
        // they are normalised. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(g.booInicializar(bd, global, local), Variant(true));
        desk->clear();
    }

    // Asks for a message and returns the text with the database reads it cost.
    std::pair<Text, uint64_t> pedir(const Text& tabla, int32_t codigo, const Text& idioma = L"C") {
        // Taken before the call, so the difference covers this one request: 0 means memory
        // answered, 1 means one query was opened.
        uint64_t antes = lecturas();
        Text t = g.strMensaje(tabla, codigo, idioma);
        return {t, lecturas() - antes};
    }

    const std::vector<ui::MessageBox>& cajas() { return desk->boxes(); }

    // Order matters here: bd is built from dir, and g, declared last, is destroyed first, closing
    // its database while the directory and the desktop still exist.
    testing::ScratchDir dir;
    Text bd = dir.file(L"mensajes.mdb");
    testing::ScopedDesktop desk;
    clsGestorMensajes g;
};

TEST(ClavesMensaje, CodeHasSixDigitsAtLeast) {
    // Six digits is a minimum, not a limit: 1234567 keeps all seven. The sign stands before the
    // padding, so -7 gives "-000007".
    const std::pair<int32_t, const wchar_t*> casos[] = {
        {7, L"000007"}, {0, L"000000"}, {123456, L"123456"}, {1234567, L"1234567"}, {-7, L"-000007"}};
    for (auto [codigo, texto] : casos) EXPECT_EQ(codigoSeisCifras(codigo), texto) << codigo;
    for (auto [idioma, esperado] :
         {std::pair{L"e", L"E"}, {L" E ", L"E"}, {L"", L"C"}, {L"c", L"C"}, {L"X", L"C"}, {L"EU", L"C"}})
        EXPECT_EQ(idiomaNormalizado(idioma), esperado) << idioma;
}

// Uses the table without a manager, so texts come back untrimmed and the language is passed just
// as the caller wrote it.
TEST(TablaMensajes, AddsBothTextsAndReportsEachDuplicate) {
    testing::ScopedDesktop desk;
    clsTablaMensajes t;
    t.strNombre(L"GLOBAL");
    EXPECT_TRUE(t.booAgregarMensaje(7, L" siete ", L"zazpi"));
    EXPECT_EQ(t.strMensaje(7, L" e "), L"zazpi");
    EXPECT_EQ(t.strMensaje(7, L"x"), L" siete ");  // stored unchanged
    // One refused message gives two boxes, one for each language's text, and the first texts stay
    // in place.
    EXPECT_FALSE(t.booAgregarMensaje(7, L"otro", L"beste"));
    ASSERT_EQ(desk->boxes().size(), 2u);
    for (const auto& b : desk->boxes()) {
        EXPECT_EQ(b.title, Text(L"Agregar Mensaje"));
        EXPECT_EQ(b.style, ui::mb::Information);
        EXPECT_EQ(b.prompt, errorDescription(err::DuplicateKey));
    }
    EXPECT_EQ(t.strMensaje(7, L"C"), L" siete ");

    desk->clear();
    // The lookup normalises the language, but the box quotes it as given, blanks included. Through
    // the manager it reads 'E', because strMensaje normalises it first.
    EXPECT_EQ(t.strMensaje(70, L" e "), L"");
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"No se encuentra el mensaje número '70':' e ' en la tabla 'GLOBAL'");
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::Exclamation);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Mensaje"));

    // Clearing drops the name as well as the texts, so code 7 can be added again without counting
    // as a duplicate.
    t.Inicializar();
    EXPECT_EQ(t.strNombre(), L"");
    EXPECT_EQ(t.cantidadTextos(), 0);
    EXPECT_TRUE(t.booAgregarMensaje(7, L"a", L"b"));
}

TEST_F(Mensajes, LoadedTablesAnswerInBothLanguagesWithoutReading) {
    iniciar();
    EXPECT_EQ(g.tablaGlobal().strNombre(), L"GLOBAL");
    EXPECT_EQ(g.tablaLocal().strNombre(), L"LOCAL");
    const std::pair<const wchar_t*, const wchar_t*> casos[] = {{L"e", L"Data okerra"},
                                                               {L" E ", L"Data okerra"},
                                                               {L"", L"Fecha no válida"},
                                                               {L"c", L"Fecha no válida"},
                                                               {L"X", L"Fecha no válida"}};
    // Only "e", in either case and with or without blanks, selects Basque; the other values, the
    // empty one included, give Spanish. The 0 shows that no query ran.
    for (auto [idioma, texto] : casos) EXPECT_EQ(pedir(L"Global", 7, idioma), std::pair(Text(texto), uint64_t{0}));
    EXPECT_EQ(pedir(L" global ", 1), std::pair(Text(L"Registro guardado"), uint64_t{0}));  // trimmed
    EXPECT_EQ(pedir(L"GLOBAL", 1234567, L"e"), std::pair(Text(L"Kode luzea"), uint64_t{0}));
    EXPECT_EQ(pedir(L"local", 1, L"e"), std::pair(Text(L"Mezu lokala"), uint64_t{0}));
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Mensajes, CodeMissingFromALoadedTableIsABoxAndNoRead) {
    iniciar();
    EXPECT_EQ(pedir(L"global", 8, L"e"), std::pair(Text(), uint64_t{0}));
    // Code 7 exists in GLOBAL, yet a request for LOCAL gets a box and an empty text. The unknown
    // language "zz" appears in the box as 'C'.
    EXPECT_EQ(pedir(L"LOCAL", 7, L"zz"), std::pair(Text(), uint64_t{0}));  // not looked for in GLOBAL
    ASSERT_EQ(cajas().size(), 2u);
    EXPECT_EQ(cajas()[0].prompt, L"No se encuentra el mensaje número '8':'E' en la tabla 'GLOBAL'");
    EXPECT_EQ(cajas()[0].style, ui::mb::Exclamation);
    EXPECT_EQ(cajas()[0].title, Text(L"Mensaje"));
    EXPECT_EQ(cajas()[1].prompt, L"No se encuentra el mensaje número '7':'C' en la tabla 'LOCAL'");
}

TEST_F(Mensajes, OtherTableIsReadOnceThenCached) {
    iniciar();
    EXPECT_EQ(pedir(L"tercera", 3), std::pair(Text(L"Texto 3"), uint64_t{1}));
    EXPECT_EQ(pedir(L"TERCERA ", 3, L"x"), std::pair(Text(L"Texto 3"), uint64_t{0}));  // "x" reads as "C"
    EXPECT_EQ(pedir(L"Tercera", 3, L"e"), std::pair(Text(L"Testua 3"), uint64_t{1}));
    EXPECT_EQ(pedir(L"tercera", 3, L"E"), std::pair(Text(L"Testua 3"), uint64_t{0}));
    // Four requests left two entries, one per language, since the spelling of the table name does
    // not enter the key.
    EXPECT_EQ(g.cantidadInmediatos(), 2);

    // Asked directly, a language code is cached under its own key and reads the Spanish text.
    uint64_t antes = lecturas();
    EXPECT_EQ(g.strMensajeInmediato(L"tercera", 4, L"x"), L"Texto 4");
    EXPECT_EQ(g.strMensajeInmediato(L"TERCERA", 4, L" X "), L"Texto 4");
    EXPECT_EQ(g.strMensajeInmediato(L"tercera", 4, L"C"), L"Texto 4");
    // Three calls cost two reads: "x" and " X " share a key, while "C" has its own although the
    // text is the same.
    EXPECT_EQ(lecturas() - antes, 2u);

    // A code the database lacks is asked for again each time, without a box.
    EXPECT_EQ(pedir(L"tercera", 4000), std::pair(Text(), uint64_t{1}));
    // The repeat costs a read again because an empty result is not stored, so a message added to
    // the database later can still be found.
    EXPECT_EQ(pedir(L"tercera", 4000), std::pair(Text(), uint64_t{1}));
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Mensajes, CacheKeepsTheLast500InTheOrderRead) {
    iniciar();
    // Each code must cost exactly one read, which proves that none was cached before and that the
    // cache now holds 1 to 500 in that order.
    for (int32_t c = 1; c <= 500; ++c) ASSERT_EQ(pedir(L"TERCERA", c).second, 1u) << c;
    EXPECT_EQ(g.cantidadInmediatos(), 500);
    EXPECT_EQ(pedir(L"TERCERA", 1), std::pair(Text(L"Texto 1"), uint64_t{0}));  // does not refresh its place

    // The cache is full, so storing 501 removes code 1, the oldest, even though it was asked for
    // just before.
    EXPECT_EQ(pedir(L"TERCERA", 501), std::pair(Text(L"Texto 501"), uint64_t{1}));
    EXPECT_EQ(g.cantidadInmediatos(), 500);
    EXPECT_EQ(pedir(L"TERCERA", 2).second, 0u);
    // Each read from here on pushes out the next oldest: storing 1 removes 2, storing 2 removes 3,
    // and storing 3 removes 4. Code 501 is still far from the front.
    EXPECT_EQ(pedir(L"TERCERA", 1), std::pair(Text(L"Texto 1"), uint64_t{1}));  // was the oldest
    EXPECT_EQ(pedir(L"TERCERA", 2).second, 1u);                                 // pushed out by 1
    EXPECT_EQ(pedir(L"TERCERA", 3).second, 1u);
    EXPECT_EQ(pedir(L"TERCERA", 501).second, 0u);
    EXPECT_EQ(g.cantidadInmediatos(), 500);
}

TEST_F(Mensajes, BlankTextIsReadEachTimeAndPushesNothingOut) {
    iniciar();
    for (int32_t c = 1; c <= 500; ++c) pedir(L"TERCERA", c);
    // Two codes, two languages and two rounds make eight reads. Had the blanks been stored, the
    // second round would cost none and the oldest texts would be gone.
    for (int32_t codigo : {900, 901}) {
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(pedir(L"TERCERA", codigo), std::pair(Text(), uint64_t{1})) << codigo;
            EXPECT_EQ(pedir(L"TERCERA", codigo, L"E"), std::pair(Text(), uint64_t{1})) << codigo;
        }
    }
    EXPECT_EQ(g.cantidadInmediatos(), 500);
    EXPECT_EQ(pedir(L"TERCERA", 1).second, 0u);  // still cached
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Mensajes, NullTextIsAFailureAndIsNotCached) {
    iniciar();
    // The query opens and finds the row, hence one read; the failure comes afterwards, when the
    // null Spanish text is converted.
    EXPECT_EQ(pedir(L"TERCERA", 902), std::pair(Text(), uint64_t{1}));
    ASSERT_EQ(cajas().size(), 1u);
    EXPECT_EQ(cajas()[0].title, Text(L"Mensaje Inmediato"));
    EXPECT_EQ(cajas()[0].style, ui::mb::Information);
    EXPECT_EQ(cajas()[0].prompt, errorDescription(err::InvalidUseOfNull));
    EXPECT_EQ(g.cantidadInmediatos(), 0);
    // Only the Spanish text of this row is null, so its Basque text is read normally and becomes
    // the single entry counted at the end.
    EXPECT_EQ(pedir(L"TERCERA", 902, L"e"), std::pair(Text(L"Ez dago gaztelaniaz"), uint64_t{1}));

    // A query that cannot be opened is the same kind of failure.
    desk->clear();
    // Column names are read for each query, so a change after the start takes effect at once and
    // makes the next one fail to open.
    g.strCampoCodigo(L"NUMERO");
    EXPECT_EQ(pedir(L"TERCERA", 5).first, L"");
    ASSERT_EQ(cajas().size(), 1u);
    EXPECT_EQ(cajas()[0].title, Text(L"Mensaje Inmediato"));
    EXPECT_EQ(g.cantidadInmediatos(), 1);
}

TEST_F(Mensajes, LoadingTheLocalTableAgain) {
    iniciar();
    pedir(L"TERCERA", 10);
    uint64_t antes = lecturas();
    // The name matches LOCAL once trimmed and upper-cased, and that table was fully loaded, so it
    // succeeds without a query. The blank name is refused before the database is touched.
    EXPECT_TRUE(g.booCargarTablaMensajes(L"  Local "));
    EXPECT_FALSE(g.booCargarTablaMensajes(L"   "));
    EXPECT_EQ(lecturas(), antes);

    EXPECT_TRUE(g.booCargarTablaMensajes(L"local2"));
    // A whole table costs one result set, however many rows it has.
    EXPECT_EQ(lecturas() - antes, 1u);
    EXPECT_EQ(g.tablaLocal().strNombre(), L"LOCAL2");
    EXPECT_EQ(pedir(L"LOCAL2", 1), std::pair(Text(L"Otra pantalla"), uint64_t{0}));
    EXPECT_EQ(pedir(L"GLOBAL", 7).second, 0u);                                      // the global table stays
    EXPECT_EQ(pedir(L"TERCERA", 10).second, 0u);                                    // and the cache too
    EXPECT_EQ(pedir(L"LOCAL", 1), std::pair(Text(L"Mensaje local"), uint64_t{1}));  // now read one by one
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Mensajes, DuplicateCodeFailsTheLoadAndKeepsTheFirstRow) {
    EXPECT_EQ(g.booInicializar(bd, L"GLOBAL", L"duplicada"), Variant(false));
    // The repeated code 5 is refused once per language, which makes the two boxes.
    ASSERT_EQ(cajas().size(), 2u);
    for (const auto& b : cajas()) {
        EXPECT_EQ(b.title, Text(L"Agregar Mensaje"));
        EXPECT_EQ(b.prompt, errorDescription(err::DuplicateKey));
    }
    desk->clear();
    // Although the start reported False, the rows that were accepted are served from memory, with
    // the first of the duplicates winning.
    EXPECT_EQ(pedir(L"DUPLICADA", 5), std::pair(Text(L"Primero"), uint64_t{0}));
    EXPECT_EQ(pedir(L"DUPLICADA", 5, L"E"), std::pair(Text(L"Lehena"), uint64_t{0}));
    EXPECT_EQ(pedir(L"DUPLICADA", 6), std::pair(Text(L"Sexto"), uint64_t{0}));  // the load went on

    // A table whose load failed is not taken as loaded: asking for it reads it again.
    uint64_t antes = lecturas();
    // The name already matches the local table, but its last load was incomplete, so the shortcut
    // is not taken and the same two boxes appear again.
    EXPECT_FALSE(g.booCargarTablaMensajes(L"DUPLICADA"));
    EXPECT_EQ(lecturas() - antes, 1u);
    EXPECT_EQ(cajas().size(), 2u);
}

TEST_F(Mensajes, RowsThatCannotBeAddedAreSkipped) {
    iniciar();
    EXPECT_FALSE(g.booCargarTablaMensajes(L"rota"));
    // One box per bad row: a code that is no number, then a null text. Reading goes on past both,
    // so message 3 can be served from memory.
    ASSERT_EQ(cajas().size(), 2u);
    EXPECT_EQ(cajas()[0].title, Text(L"Cargar Tabla"));
    EXPECT_EQ(cajas()[0].prompt, errorDescription(err::TypeMismatch));
    EXPECT_EQ(cajas()[1].title, Text(L"Cargar Tabla"));
    EXPECT_EQ(cajas()[1].prompt, errorDescription(err::InvalidUseOfNull));
    desk->clear();
    EXPECT_EQ(pedir(L"ROTA", 3), std::pair(Text(L"Bien"), uint64_t{0}));
}

TEST_F(Mensajes, QuoteInATableNameIsPartOfTheName) {
    iniciar();
    EXPECT_EQ(pedir(L"d'artagnan", 1), std::pair(Text(L"Uno para todos"), uint64_t{1}));
    // Were the quote pasted as it is, this would match every table's message 1.
    EXPECT_EQ(pedir(L"X' OR '1'='1", 1), std::pair(Text(), uint64_t{1}));
    EXPECT_TRUE(g.booCargarTablaMensajes(L"D'Artagnan"));
    EXPECT_EQ(pedir(L"D'ARTAGNAN", 1, L"e"), std::pair(Text(L"Bat guztientzat"), uint64_t{0}));
    // A query without rows is still a complete load, so this returns true and leaves an empty
    // table under that name. The next request is then answered by that table, with a box and no
    // read.
    EXPECT_TRUE(g.booCargarTablaMensajes(L"X' OR '1'='1"));
    EXPECT_EQ(pedir(L"X' OR '1'='1", 1), std::pair(Text(), uint64_t{0}));
    ASSERT_EQ(cajas().size(), 1u);
    EXPECT_EQ(cajas()[0].prompt, L"No se encuentra el mensaje número '1':'C' en la tabla 'X' OR '1'='1'");
}

TEST_F(Mensajes, TableAndColumnNamesAreNamesOnly) {
    // Names of the host's own choosing, bracketed or not.
    g.strTabla(L"[mensajes]");
    g.strCampoObjeto(L" objeto ");
    iniciar();
    EXPECT_EQ(pedir(L"GLOBAL", 7), std::pair(Text(L"Fecha no válida"), uint64_t{0}));

    struct Caso {
        // The setters share their names with the getters; this pointer type is what selects the
        // setter in the list below.
        void (clsGestorMensajes::*let)(const Text&);
        const wchar_t* nombre;
    };
    // These names must fail the load, not alter the query. An empty column name is refused before
    // any SQL runs, while TXT_XX is not part of the SQL text and fails only when the field is
    // looked up.
    const Caso casos[] = {
        {&clsGestorMensajes::strTabla, L"MENSAJES WHERE 1=1 --"},
        {&clsGestorMensajes::strTabla, L"MENSAJES] --"},
        {&clsGestorMensajes::strCampoObjeto, L"OBJETO] = [OBJETO] OR 'a'"},
        {&clsGestorMensajes::strCampoObjeto, L""},
        {&clsGestorMensajes::strCampoCas, L"TXT_XX"},
    };
    for (const Caso& c : casos) {
        // A new manager for each case, so that a bad name set by one does not carry over into the
        // next.
        clsGestorMensajes m;
        (m.*c.let)(c.nombre);
        desk->clear();
        EXPECT_EQ(m.booInicializar(bd, L"GLOBAL", L"LOCAL"), Variant(false)) << c.nombre;
        // One box, not two: the global load fails and the start ends before the local table is
        // tried.
        ASSERT_EQ(cajas().size(), 1u) << c.nombre;
        EXPECT_EQ(cajas()[0].title, Text(L"Cargar Tabla")) << c.nombre;
        EXPECT_EQ(m.tablaGlobal().cantidadTextos(), 0) << c.nombre;
    }
}

TEST_F(Mensajes, MissingDatabaseKeepsWhatWasLoaded) {
    iniciar();
    pedir(L"TERCERA", 10);
    // The connection is tried before anything is cleared, so this failure costs only the old
    // connection. The name OTRA does not reach either table.
    EXPECT_EQ(g.booInicializar(dir.file(L"no_existe.mdb"), L"OTRA", L"OTRA"), Variant(false));
    ASSERT_EQ(cajas().size(), 1u);
    EXPECT_EQ(cajas()[0].title, Text(L"Conectar Servidor de Mensajes"));
    EXPECT_EQ(cajas()[0].style, ui::mb::Information);
    EXPECT_NE(cajas()[0].prompt.find(L"no_existe.mdb"), Text::npos);
    EXPECT_FALSE(g.conectado());
    desk->clear();

    EXPECT_EQ(pedir(L"GLOBAL", 7), std::pair(Text(L"Fecha no válida"), uint64_t{0}));
    EXPECT_EQ(pedir(L"LOCAL", 1), std::pair(Text(L"Mensaje local"), uint64_t{0}));
    EXPECT_EQ(pedir(L"TERCERA", 10), std::pair(Text(L"Texto 10"), uint64_t{0}));
    // The missing connection raises before a result set is opened, so the read count stays 0 and
    // the failure shows as a box.
    EXPECT_EQ(pedir(L"TERCERA", 11), std::pair(Text(), uint64_t{0}));  // no database to read
    ASSERT_EQ(cajas().size(), 1u);
    EXPECT_EQ(cajas()[0].title, Text(L"Mensaje Inmediato"));
    EXPECT_EQ(cajas()[0].prompt, errorDescription(err::ObjectNotSet));

    // Started again, on a database, the cache starts empty.
    iniciar(L"GLOBAL", L"LOCAL");
    // A successful connection empties the cache, because its texts belonged to the earlier
    // database.
    EXPECT_EQ(g.cantidadInmediatos(), 0);
}

TEST_F(Mensajes, CreatedByNameAndCalledByMemberName) {
    // Goes through the automation layer, as a host would, so it checks the names registered in
    // describe as well as the calls behind them.
    ObjectRef m = CreateObject(L"QM47_Notices.clsGestorMensajes");
    ASSERT_TRUE(m);
    // Member names are found whatever their case, as with strmensajeinmediato further down.
    EXPECT_EQ(getProperty(m, L"STRTABLA"), Variant(Text(L"MENSAJES")));
    const wchar_t* campos[] = {L"strCampoCas",    L"TXT_CAS", L"strCampoEus",    L"TXT_EUS",
                               L"strCampoObjeto", L"OBJETO",  L"strCampoCodigo", L"CODIGO"};
    // The array alternates property name and expected default, hence the step of two.
    for (int i = 0; i < 8; i += 2) EXPECT_EQ(getProperty(m, campos[i]), Variant(Text(campos[i + 1])));
    letProperty(m, L"strCampoCodigo", Variant(Text(L"codigo")));
    EXPECT_EQ(callMethod(m, L"booInicializar", {Variant(bd), Variant(Text(L"global")), Variant(Text(L"local"))}),
              Variant(true));
    EXPECT_EQ(callMethod(m, L"strMensaje", {Variant(Text(L"GLOBAL")), Variant(int32_t{7}), Variant(Text(L"e"))}),
              Variant(Text(L"Data okerra")));
    // The code is passed as a 16-bit integer, so this also checks that it is converted to the
    // method's 32-bit parameter.
    EXPECT_EQ(
        callMethod(m, L"strmensajeinmediato", {Variant(Text(L"TERCERA")), Variant(int16_t{5}), Variant(Text(L"C"))}),
        Variant(Text(L"Texto 5")));
    EXPECT_EQ(callMethod(m, L"booCargarTablaMensajes", {Variant(Text(L"LOCAL2"))}), Variant(true));

    ObjectRef t = CreateObject(L"QM47_Notices.clsTablaMensajes");
    ASSERT_TRUE(t);
    EXPECT_EQ(callMethod(t, L"booAgregarMensaje", {Variant(int32_t{1}), Variant(Text(L"uno")), Variant(Text(L"bat"))}),
              Variant(true));
    EXPECT_EQ(callMethod(t, L"strMensaje", {Variant(int32_t{1}), Variant(Text(L"E"))}), Variant(Text(L"bat")));
    // A method that returns nothing yields an empty Variant to the caller.
    EXPECT_TRUE(callMethod(t, L"Inicializar").isEmpty());
    EXPECT_EQ(getProperty(t, L"strNombre"), Variant(Text()));
    EXPECT_TRUE(cajas().empty());
}

}  // namespace
}  // namespace qm::notices
