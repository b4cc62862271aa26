/*
 * Exercises the storage object against a small database built from an SQL script, with a recording
 * desktop in place of real message boxes. Most checks look at three things together: the returned
 * flag, the rows left in the caller's collection, and the boxes shown with their titles. Some
 * tests call the object directly, others go by member name as an automation client would, and a
 * few reach the worker or the row loader underneath. The expected texts depend on the rows in the
 * script, so a change there can break several tests at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/testing.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "storage/bfg_bas.h"
#include "storage/interfaz_almac_dao36.h"

namespace qm::storage {
namespace {

// Builds a collection of texts without keys, used for column, table and order lists and for old
// rows that a call should clear.
CollectionRef list(std::initializer_list<const wchar_t*> items) {
    auto c = Collection::create();
    for (auto* i : items) c->add(Variant(i));
    return c;
}

// Every row's values joined by "|", rows by ";".
Text dump(const CollectionRef& rows) {
    Text out;
    for (const Variant& r : *rows) {
        if (!out.empty()) out += L";";
        Text line;
        // The bar is written once the line has some text, so a null city after a name shows as
        // "Íñigo|", while an empty first value leaves no mark.
        for (const Variant& v : *asCollection(r)) line += (line.empty() ? L"" : L"|") + v.text();
        out += line;
    }
    return out;
}

// The framework makes a new fixture object for each test, so every test starts with its own
// database, its own directory and no recorded boxes.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file(L"datos.db");
        dao::createDatabaseFromSqlFile(codepage::fromUtf8(QM47_TESTDATA_DIR "/storage.sql"), path);
    }
    std::shared_ptr<clsInterfazAlmacDAO36> connected() {
        auto s = std::make_shared<clsInterfazAlmacDAO36>();
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one. A failed connection is recorded and the test goes on.
        EXPECT_TRUE(s->booConectar(path, false, false));
        return s;
    }
    // A reference to the desktop's own list, so it grows as boxes show and empties on
    // desk->clear().
    const std::vector<ui::MessageBox>& boxes() { return desk->boxes(); }

    qm::testing::ScratchDir dir;
    qm::testing::ScopedDesktop desk;
    Text path;
};

// A desktop that runs an action when a box shows, then answers it.
class ActingDesktop : public ui::DesktopService {
public:
    // Must be set before the first box shows: calling an empty std::function throws.
    std::function<int(const ui::MessageBox&)> onBox;
    std::vector<ui::MessageBox> shown;
    int messageBox(const ui::MessageBox& b) override {
        // Recorded before the action runs, so the box is in the list even if the action fails.
        shown.push_back(b);
        return onBox(b);
    }
};

TEST_F(StorageTest, ExclusiveOpenRefusedWhileHeldWithoutABox) {
    auto holder = connected();
    clsInterfazAlmacDAO36 other;
    // Asking for exclusive use while another connection is open fails quietly, unlike the shared
    // open further down.
    EXPECT_FALSE(other.booConectar(path, true, false));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(other.database(), nullptr);
    holder->CerrarBD();
    holder->CerrarBD();  // closing twice is harmless
    EXPECT_TRUE(other.booConectar(path, true, false));
    // While held exclusively, a shared open fails with the Retry/Cancel box; Cancel ends it.
    clsInterfazAlmacDAO36 third;
    // The answer is queued before the call, because the box shows and is answered inside
    // booConectar.
    desk->answerNext(ui::mb::Cancel);
    EXPECT_FALSE(third.booConectar(path, false, true));
    ASSERT_EQ(boxes().size(), 1u);
    // 53 is the sum of the Exclamation (48) and RetryCancel (5) styles that booAbrirBaseDatos
    // passes.
    EXPECT_EQ(boxes()[0].style, 53);
    EXPECT_EQ(boxes()[0].title, Text(L"Base de Datos"));
}

TEST_F(StorageTest, SharedOpenOfAMissingFileRetriesOnceTheFileAppears) {
    Text later = dir.file(L"despues.db");
    auto acting = std::make_shared<ActingDesktop>();
    // Creates the missing file while the box is up and then answers Retry, so the second attempt
    // finds it.
    acting->onBox = [&](const ui::MessageBox&) {
        dao::createDatabaseFromSql("CREATE TABLE T (X TEXT); INSERT INTO T VALUES ('hola');", later);
        return ui::mb::Retry;
    };
    bool ok = false;
    clsInterfazAlmacDAO36 s;
    {
        // The block limits the acting desktop to this one open. Later boxes go to the fixture's
        // desktop again, which the exact count further down relies on.
        testing::ScopedPlatform scope;
        scope->setDesktop(acting);
        ok = s.booConectar(later, false, false);
    }
    EXPECT_TRUE(ok);
    // One box means one failed attempt followed by one that worked.
    ASSERT_EQ(acting->shown.size(), 1u);
    EXPECT_EQ(acting->shown[0].style, ui::mb::Exclamation | ui::mb::RetryCancel);
    EXPECT_EQ(acting->shown[0].title, Text(L"Base de Datos"));
    EXPECT_EQ(acting->shown[0].prompt, L"No se pudo encontrar el archivo '" + later + L"'.");
    auto rows = Collection::create();
    EXPECT_TRUE(s.booRecuperarDatosSQL(L"SELECT X FROM T", rows));
    EXPECT_EQ(dump(rows), L"hola");

    // A desktop that answers every box with its default button (Retry) gets False in the end.
    clsInterfazAlmacDAO36 nobody;
    EXPECT_FALSE(nobody.booConectar(dir.file(L"nunca.db"), false, false));
    // The first failure and 25 retries each show a box, which makes 26.
    EXPECT_EQ(boxes().size(), static_cast<std::size_t>(clsSGBD::kMaxReintentos + 1));
    for (const auto& b : boxes()) EXPECT_EQ(b.title, Text(L"Base de Datos"));
    EXPECT_EQ(nobody.database(), nullptr);
}

TEST_F(StorageTest, NotConnectedQueriesFailWithTheirBox) {
    clsInterfazAlmacDAO36 s;
    // The old row is there to show that a failed read still empties the collection.
    auto rows = list({L"viejo"});
    EXPECT_FALSE(s.booRecuperarDatosSQL(L"SELECT 1", rows));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, Text(L"Consulta SQL"));
    EXPECT_EQ(boxes()[0].style, ui::mb::Information);
    EXPECT_EQ(rows->Count(), 0);

    // A reconnect closes the first database (its exclusive open becomes possible); a failed
    // reconnect leaves the object without a connection.
    auto c = connected();
    Text second = dir.file(L"segunda.db");
    dao::createDatabaseFromSql("CREATE TABLE T (X TEXT);", second);
    EXPECT_TRUE(c->booConectar(second, false, false));
    // An exclusive open of the first file can succeed just if the earlier connection has let go of
    // it. It is closed at once, so that the same file can be opened again below.
    EXPECT_NO_THROW(dao::OpenDatabase(path, true, false)->Close());
    c->CerrarBD();
    EXPECT_FALSE(c->booRecuperarDatosSQL(L"SELECT 1", rows));
    EXPECT_EQ(boxes().back().title, Text(L"Consulta SQL"));
    EXPECT_TRUE(c->booConectar(path, false, false));
    // Without this Cancel the default answer would be Retry, and the open would go through all its
    // attempts.
    desk->answerNext(ui::mb::Cancel);
    EXPECT_FALSE(c->booConectar(dir.file(L"no.db"), false, false));
    // The connection that worked a moment ago is gone too, so the read below has nothing to run
    // on.
    EXPECT_EQ(c->database(), nullptr);
    EXPECT_FALSE(c->booRecuperarDatosSQL(L"SELECT 1", rows));
}

TEST_F(StorageTest, StatementsBuiltFromListsAsOneTable) {
    // The worker is used on its own here; building a statement needs no database.
    clsSGBD w;
    // The cases cover each clause present and absent, a condition of blanks, an empty column list,
    // a name with blanks around it, and a name that is refused. Two blanks before ORDER BY are
    // expected where there is no condition.
    struct Case {
        CollectionRef campos, tablas;
        Text where;
        CollectionRef orden;
        const wchar_t* sql;
    } cases[] = {
        {list({L"NOMBRE", L"EDAD"}), list({L"PERSONAS"}), L"", list({}),
         L"SELECT DISTINCT [NOMBRE],[EDAD] FROM [PERSONAS]"},
        {list({L"NOMBRE"}), list({L"PERSONAS"}), L"", list({L"EDAD", L"ID"}),
         L"SELECT DISTINCT [NOMBRE] FROM [PERSONAS]  ORDER BY [EDAD],[ID]"},
        {list({L"NOMBRE"}), list({L"PERSONAS", L"CLAVES"}), L"[EDAD]=30", list({}),
         L"SELECT DISTINCT [NOMBRE] FROM [PERSONAS],[CLAVES] WHERE [EDAD]=30"},
        {list({L"NOMBRE"}), list({L"PERSONAS"}), L"[EDAD]=30", list({L"ID"}),
         L"SELECT DISTINCT [NOMBRE] FROM [PERSONAS] WHERE [EDAD]=30 ORDER BY [ID]"},
        {list({L"NOMBRE"}), list({L"PERSONAS"}), L"   ", list({}), L"SELECT DISTINCT [NOMBRE] FROM [PERSONAS]"},
        {list({}), list({L"PERSONAS"}), L"", list({}), L"SELECT DISTINCT  FROM [PERSONAS]"},
        {list({L" nombre "}), list({L"personas"}), L"", list({}), L"SELECT DISTINCT [ nombre ] FROM [personas]"},
        {list({L"A]; DROP TABLE PERSONAS; --", L"EDAD"}), list({L"PERSONAS"}), L"", list({}),
         L"SELECT DISTINCT ,[EDAD] FROM [PERSONAS]"},
    };
    for (auto& c : cases) EXPECT_EQ(w.strConstruirSELECT(c.campos, c.tablas, c.where, c.orden), c.sql);
    // Eight statements are built and one name in them is refused, so exactly one box is due. The
    // refused name leaves its place empty before the comma.
    ASSERT_EQ(boxes().size(), 1u);  // the name holding a bracket
    EXPECT_EQ(boxes()[0].title, Text(L"Lista Campos"));
}

TEST_F(StorageTest, RowQueriesTrimValuesReadNullsAndKeepDistinctRows) {
    auto s = connected();
    // Must be gone from the first result; the same collection then serves every read in this test.
    auto rows = list({L"stale"});
    auto campos = list({L"NOMBRE", L"CIUDAD"});
    auto tablas = list({L"PERSONAS"});
    auto opciones = Collection::create();
    auto orden = list({L"NOMBRE"});
    // Five people are stored, but Zuriñe is there twice with the same city. SELECT DISTINCT folds
    // the two into one, so four rows come back. The names are trimmed and the null city reads as
    // an empty text.
    EXPECT_TRUE(s->booRecuperarDatos(campos, tablas, opciones, orden, rows));
    // NOCASE orders by the folded characters: "Í" comes after the unaccented letters.
    EXPECT_EQ(dump(rows), L"Ana|Bilbao;O'Brien|Gasteiz;Zuriñe|Donostia;Íñigo|");

    EXPECT_TRUE(s->booRecuperarDatosSQL(L"SELECT EDAD, NOMBRE, IMPORTE FROM PERSONAS WHERE ID <= 3 ORDER BY ID", rows));
    EXPECT_EQ(dump(rows), L"30|Ana|10.5;41|Íñigo|;25|Zuriñe|0.25");
    // A read that finds nothing succeeds and leaves the collection empty.
    EXPECT_TRUE(s->booRecuperarDatosSQL(L"SELECT * FROM PERSONAS WHERE ID < 0", rows));
    EXPECT_EQ(rows->Count(), 0);
    EXPECT_TRUE(boxes().empty());

    // A column the table lacks, an empty column list, and a statement that writes all fail.
    auto malos = list({L"FALTA"});
    EXPECT_FALSE(s->booRecuperarDatos(malos, tablas, opciones, orden, rows));
    // An empty column list builds "SELECT DISTINCT  FROM [PERSONAS]", which the engine refuses
    // before any row could fill in the names.
    auto vacios = Collection::create();
    EXPECT_FALSE(s->booRecuperarDatos(vacios, tablas, opciones, orden, rows));
    EXPECT_FALSE(s->booRecuperarDatosSQL(L"DELETE FROM PERSONAS", rows));
    ASSERT_EQ(boxes().size(), 3u);
    for (const auto& b : boxes()) EXPECT_EQ(b.title, Text(L"Consulta SQL"));
    // Still five rows, so the DELETE given as a query removed nothing.
    EXPECT_TRUE(s->booRecuperarDatosSQL(L"SELECT COUNT(*) FROM PERSONAS", rows));
    EXPECT_EQ(dump(rows), L"5");
}

TEST_F(StorageTest, IndexedRowsAreKeyedByColumnNameThroughMemberNames) {
    // Held as a plain object reference, so the calls below go through the member table and not
    // through C++ overloads.
    ObjectRef s = std::make_shared<clsInterfazAlmacDAO36>();
    EXPECT_EQ(callMethod(s, L"booConectar", {Variant(path), Variant(false), Variant(true)}), Variant(true));
    // The arguments are kept in a variable because the rows are read back from args[1] after the
    // call.
    Args args{Variant(L"SELECT NOMBRE AS Nom, EDAD FROM PERSONAS WHERE ID = 3"), Variant(Collection::create()),
              Variant(true)};
    EXPECT_EQ(CallByName(s, L"booRecuperarDatosSQL", CallKind::Method, args), Variant(true));
    auto rows = asCollection(args[1]);
    auto fila = asCollection(rows->at(1));
    // Keys are found whatever their case: the column is "Nom" and the lookup "nom". The same value
    // can be reached by position.
    EXPECT_EQ(fila->at(L"nom").text(), L"Zuriñe");
    EXPECT_EQ(fila->at(L"EDAD").text(), L"25");
    EXPECT_EQ(fila->at(1).text(), L"Zuriñe");

    // Without the flag (and with it left out) the values carry no keys.
    Args plain{Variant(L"SELECT NOMBRE FROM PERSONAS WHERE ID = 3"), Variant(Collection::create())};
    EXPECT_EQ(CallByName(s, L"booRecuperarDatosSQL", CallKind::Method, plain), Variant(true));
    // An empty key is what a value added without one reports.
    EXPECT_EQ(asCollection(asCollection(plain[1])->at(1))->keyAt(1), L"");

    // Two result columns of the same name cannot both be keyed: the row fails with its box.
    qm::testing::ScopedDesktop local;
    // The repeated X leaves no shared key table, so the first row adds its keys one by one and
    // fails at the second X. Reading stops there, which is why one box is expected although the
    // table has five rows.
    Args twice{Variant(L"SELECT NOMBRE AS X, EDAD AS X FROM PERSONAS"), Variant(Collection::create()), Variant(true)};
    EXPECT_EQ(CallByName(s, L"booRecuperarDatosSQL", CallKind::Method, twice), Variant(false));
    ASSERT_EQ(local->boxes().size(), 1u);
    EXPECT_EQ(local->boxes()[0].title, Text(L"booObtenerValores 'X'"));
}

TEST_F(StorageTest, ConditionsQuoteValuesAndKeepHostileTextLiteral) {
    auto s = connected();
    // Makes one condition entry with the three keys that strConstruirWhere reads.
    auto entry = [](const wchar_t* campo, const wchar_t* tipo, const Variant& valor) {
        auto e = Collection::create();
        e->add(Variant(campo), L"CAMPO");
        e->add(Variant(tipo), L"TIPO");
        e->add(valor, L"VALOR");
        return e;
    };
    // A value stays unquoted when the type is exactly "NUMERICO" and the text is a plain number
    // such as 30 or -2.5. "1.", "1.2.3", an empty text and the lower-case type name all give a
    // quoted text, in which each single quote is doubled.
    struct Case {
        const wchar_t* tipo;
        Variant valor;
        const wchar_t* term;
    } cases[] = {
        {L"NUMERICO", Variant(L"30"), L"[EDAD]=30"},
        {L"NUMERICO", Variant(L"-2.5"), L"[EDAD]=-2.5"},
        {L"NUMERICO", Variant(L"1."), L"[EDAD]='1.'"},
        {L"NUMERICO", Variant(L"1.2.3"), L"[EDAD]='1.2.3'"},
        {L"NUMERICO", Variant(L"30 OR 1=1"), L"[EDAD]='30 OR 1=1'"},
        {L"NUMERICO", Variant(L""), L"[EDAD]=''"},
        {L"numerico", Variant(L"30"), L"[EDAD]='30'"},
        {L"TEXTO", Variant(L"O'Brien"), L"[EDAD]='O''Brien'"},
        {L"TEXTO", Variant(L"x'; DROP TABLE PERSONAS; --"), L"[EDAD]='x''; DROP TABLE PERSONAS; --'"},
        {L"TEXTO", Variant(L"/* c */ ' OR ''='"), L"[EDAD]='/* c */ '' OR ''''='''"},
        {L"NUMERICO", Variant(int32_t{7}), L"[EDAD]=7"},
    };
    for (auto& c : cases) {
        auto opciones = Collection::create();
        opciones->add(Variant(entry(L"EDAD", c.tipo, c.valor)));
        EXPECT_EQ(s->strConstruirWhere(opciones), c.term);
    }
    auto two = Collection::create();
    two->add(Variant(entry(L"NOMBRE", L"TEXTO", Variant(L"O'Brien"))));
    two->add(Variant(entry(L"EDAD", L"NUMERICO", Variant(L"50"))));
    // Entries are joined with AND in list order, and an empty list gives an empty text, so no
    // WHERE is written.
    EXPECT_EQ(s->strConstruirWhere(two), L"[NOMBRE]='O''Brien' AND [EDAD]=50");
    auto none = Collection::create();
    EXPECT_EQ(s->strConstruirWhere(none), L"");

    // The hostile values reach the database as plain literals: nothing is dropped or widened.
    auto rows = Collection::create();
    auto campos = list({L"ID"});
    auto tablas = list({L"PERSONAS"});
    auto orden = Collection::create();
    // The first two texts match no name and give no rows. O'Brien, which also holds a quote, finds
    // its one row, so the doubling does not change what is compared.
    for (const wchar_t* hostile : {L"x'; DROP TABLE PERSONAS; --", L"' OR ''='", L"O'Brien"}) {
        auto opciones = Collection::create();
        opciones->add(Variant(entry(L"NOMBRE", L"TEXTO", Variant(hostile))));
        EXPECT_TRUE(s->booRecuperarDatos(campos, tablas, opciones, orden, rows)) << hostile;
        EXPECT_EQ(rows->Count(), Text(hostile) == L"O'Brien" ? 1 : 0) << hostile;
    }
    EXPECT_TRUE(s->booRecuperarDatosSQL(L"SELECT COUNT(*) FROM PERSONAS", rows));
    // The table is still there with its five rows after the texts above.
    EXPECT_EQ(dump(rows), L"5");
    EXPECT_TRUE(boxes().empty());

    // An entry missing its "TIPO" is reported and written as a text value.
    auto partial = Collection::create();
    // The entry has a field and a value but no type, so the number falls back to the quoted form.
    auto e = Collection::create();
    e->add(Variant(L"EDAD"), L"CAMPO");
    e->add(Variant(L"30"), L"VALOR");
    partial->add(Variant(e));
    EXPECT_EQ(s->strConstruirWhere(partial), L"[EDAD]='30'");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, Text(L"Construir Where"));
}

TEST_F(StorageTest, StatementsRecordTheDuplicateKeyFlagAndShowBoxesByTheMatrix) {
    auto s = connected();
    // The code 'a' clashes with the stored 'A', so the key compares without regard to case.
    const Text dup = L"INSERT INTO CLAVES (CODIGO, NOMBRE) VALUES ('a', 'Otro')";
    // The code is new here and the null NOTA is what makes it fail, giving an error that is not a
    // duplicate key.
    const Text bad = L"INSERT INTO CLAVES (CODIGO, NOMBRE, NOTA) VALUES ('B', 'x', NULL)";
    // Both statements run with all four pairs of message flags. A duplicate shows its box with
    // both flags set, the other failure whenever msg is set, and the recorded flag follows the
    // statement and not the boxes.
    struct Case {
        const Text* sql;
        bool msg, msgDup;
        bool box;
        bool claveDuplicada;
    } cases[] = {
        {&dup, false, false, false, true}, {&dup, true, false, false, true},   {&dup, false, true, false, true},
        {&dup, true, true, true, true},    {&bad, false, false, false, false}, {&bad, true, false, true, false},
        {&bad, false, true, false, false}, {&bad, true, true, true, false},
    };
    for (const auto& c : cases) {
        // Boxes are counted for each case, so the list starts empty every time.
        desk->clear();
        EXPECT_FALSE(s->booEjecutarSQL(*c.sql, c.msg, c.msgDup));
        EXPECT_EQ(s->booClaveDuplicada(), c.claveDuplicada) << *c.sql;
        ASSERT_EQ(boxes().size(), c.box ? 1u : 0u) << *c.sql << c.msg << c.msgDup;
        if (c.box) {
            EXPECT_EQ(boxes()[0].title, Text(L"Error de grabación en Base de Datos "));
            EXPECT_EQ(boxes()[0].style, ui::mb::Information);
            int32_t n = c.claveDuplicada ? dao::err::DuplicateKey : dao::err::NullNotAllowed;
            // The prompt is the engine's text for the error number, an empty line and the
            // statement itself.
            EXPECT_EQ(boxes()[0].prompt, dao::errorText(n) + L"\r\n\r\n" + *c.sql);
        }
    }
    EXPECT_FALSE(s->booEjecutarSQL(dup, false, false));
    EXPECT_TRUE(s->booClaveDuplicada());
    auto rows = Collection::create();
    EXPECT_TRUE(s->booRecuperarDatosSQL(L"SELECT 1", rows));  // other members leave the flag alone
    EXPECT_TRUE(s->booClaveDuplicada());
    // A success clears the flag that the earlier duplicate had set.
    EXPECT_TRUE(s->booEjecutarSQL(L"INSERT INTO CLAVES (CODIGO, NOMBRE) VALUES ('B', 'Segundo')", true, true));
    EXPECT_FALSE(s->booClaveDuplicada());
    // Two statements in one text are refused as a whole: the list below shows neither the new 'C'
    // nor an emptied table.
    EXPECT_FALSE(s->booEjecutarSQL(L"INSERT INTO CLAVES (CODIGO) VALUES ('C'); DELETE FROM CLAVES", false, false));
    EXPECT_TRUE(s->booRecuperarDatosSQL(L"SELECT CODIGO FROM CLAVES ORDER BY CODIGO", rows));
    EXPECT_EQ(dump(rows), L"A;B");
}

TEST_F(StorageTest, CodeListsAreKeyedByCodeInListOrder) {
    auto s = connected();
    auto listas = Collection::create();
    EXPECT_EQ(s->booAgregarLista(L" numeros ", L"COD", true, L"DES_CAS", L"DES_EUS", L"COD", L"LISTA_NUM", listas),
              Variant(true));
    // The name was given as " numeros " and is found without its blanks, in any case.
    auto num = asCollection(listas->at(L"NUMEROS"));
    ASSERT_EQ(num->Count(), 2);
    // Each key is "K_" followed by the code, so a numeric code such as 1 cannot be mistaken for a
    // position.
    EXPECT_EQ(num->keyAt(1), L"K_1");
    EXPECT_EQ(num->keyAt(2), L"K_2");
    auto uno = asCollection(num->at(L"K_1"));
    EXPECT_EQ(uno->at(L"CODIGO").text(), L"1");
    EXPECT_EQ(uno->at(L"DES_CAS").text(), L"Uno");
    EXPECT_EQ(uno->at(L"DES_EUS").text(), L"Bat");
    EXPECT_EQ(asCollection(num->at(2))->at(L"DES_CAS").text(), L"Dos");
    EXPECT_EQ(uno->keyAt(1), L"CODIGO");

    // Ordered by the Basque description, which is null for "añ".
    EXPECT_EQ(s->booAgregarLista(L"Textos", L"COD", false, L"DES_CAS", L"DES_EUS", L"DES_EUS", L"LISTA_TXT", listas),
              Variant(true));
    auto txt = asCollection(listas->at(L"TEXTOS"));
    // The code is put into upper case in its key. Its null description sorts first, which places
    // it before K_B.
    EXPECT_EQ(txt->keyAt(1), L"K_AÑ");
    EXPECT_EQ(txt->keyAt(2), L"K_B");
    EXPECT_EQ(asCollection(txt->at(1))->at(L"DES_EUS").text(), L"");
    EXPECT_TRUE(boxes().empty());

    // A name already present, case and blanks aside.
    EXPECT_EQ(s->booAgregarLista(L"  textos", L"COD", false, L"DES_CAS", L"DES_EUS", L"COD", L"LISTA_TXT", listas),
              Variant(false));
    // Boxes are not cleared in this test, so the counts from here on add up.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, Text(L"Agregar Lista"));
    // Codes that differ only in case.
    EXPECT_EQ(s->booAgregarLista(L"CASO", L"COD", false, L"DES_CAS", L"DES_EUS", L"COD", L"LISTA_CASO", listas),
              Variant(false));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].title, Text(L"Crear Lista"));
    // Two codes that differ in case make the same key, so the list cannot be completed and nothing
    // is added under its name.
    EXPECT_FALSE(listas->contains(L"CASO"));
    // An order column that is not one of the three read: the engine refuses the distinct read.
    EXPECT_EQ(s->booAgregarLista(L"ORDEN", L"COD", true, L"DES_CAS", L"DES_EUS", L"ORDEN", L"LISTA_NUM", listas),
              Variant(false));
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[2].title, Text(L"Consulta SQL"));
    EXPECT_EQ(boxes()[2].prompt, Text(L"La cláusula ORDER BY ([ORDEN]) entra en conflicto con DISTINCT."));
    EXPECT_FALSE(listas->contains(L"ORDEN"));
    // A missing table: the read's own box, no list.
    EXPECT_EQ(s->booAgregarLista(L"NADA", L"COD", false, L"DES_CAS", L"DES_EUS", L"COD", L"NO_HAY", listas),
              Variant(false));
    EXPECT_EQ(boxes().back().title, Text(L"Consulta SQL"));
    // NUMEROS and TEXTOS remain; none of the four failed calls left a partial list.
    EXPECT_EQ(listas->Count(), 2);
}

TEST_F(StorageTest, StoredQueriesReadRowsKeyedByColumnWithParameters) {
    auto s = connected();
    auto result = list({L"viejo"});
    Text name = L"Q_TODAS";
    auto params = Collection::create();
    EXPECT_TRUE(s->booObtenerDatosQuery(name, params, result));
    ASSERT_EQ(result->Count(), 5);
    auto first = asCollection(result->at(1));
    EXPECT_EQ(first->keyAt(2), L"Nombre");
    // Stored queries hand back the text as stored, unlike booRecuperarDatosSQL, which would give
    // "Ana".
    EXPECT_EQ(first->at(L"NOMBRE").text(), L"  Ana  ");  // not trimmed

    // One parameter entry: its name under PARAMETRO and its value under VALOR.
    auto param = [](const wchar_t* n, const Variant& v) {
        auto e = Collection::create();
        e->add(Variant(n), L"PARAMETRO");
        e->add(v, L"VALOR");
        return Variant(e);
    };
    // Query and parameter names are written here in a different case from elsewhere in this test,
    // and the query is still found.
    name = L"q_ciudad";
    params->add(param(L"CIUDAD", Variant(L"donostia")));
    params->add(param(L"Edad", Variant(int32_t{26})));
    EXPECT_TRUE(s->booObtenerDatosQuery(name, params, result));
    // Zuriñe is stored twice; the age of 26 leaves out the one who is 25 and keeps the row with ID
    // 4.
    EXPECT_EQ(dump(result), L"4|Zuriñe");

    // A view is read through the same call as a stored query with parameters.
    name = L"V_MAYORES";
    auto none = Collection::create();
    EXPECT_TRUE(s->booObtenerDatosQuery(name, none, result));
    EXPECT_EQ(dump(result), L"Íñigo|41;O'Brien|50");
    EXPECT_TRUE(boxes().empty());

    // An unknown query, a query whose parameters get no value, and a parameter that the query does
    // not have.
    struct Case {
        const wchar_t* query;
        CollectionRef params;
    } bad[] = {
        {L"NO_EXISTE", Collection::create()},
        {L"Q_CIUDAD", Collection::create()},  // parameters left without value
        {L"Q_CIUDAD",
         [&] {
             auto p = Collection::create();
             p->add(param(L"OTRO", Variant(L"x")));
             return p;
         }()},
    };
    for (auto& c : bad) {
        desk->clear();
        // Copied into a Text because the call takes the query name by non-const reference.
        Text q = c.query;
        EXPECT_FALSE(s->booObtenerDatosQuery(q, c.params, result)) << c.query;
        ASSERT_EQ(boxes().size(), 1u) << c.query;
        EXPECT_EQ(boxes()[0].title, Text(L"booObtenerDatosQuery"));
        // The rows of the V_MAYORES read went with the first failing call, since the result is
        // emptied even when the query is not found.
        EXPECT_EQ(result->Count(), 0);
    }
}

TEST_F(StorageTest, DesignCheckConsumesEntriesAndNamesWhatIsMissing) {
    auto s = connected();
    // One design entry: the table or query name under TABLA, its column names under CAMPOS.
    auto entrada = [](const wchar_t* tabla, std::initializer_list<const wchar_t*> campos) {
        auto e = Collection::create();
        e->add(Variant(tabla), L"TABLA");
        e->add(Variant(list(campos)), L"CAMPOS");
        return Variant(e);
    };
    auto empty = Collection::create();
    EXPECT_EQ(s->booValidarDiseñoBaseDatos(empty), Variant(true));

    auto diseño = Collection::create();
    // Names are accepted with or without brackets and in any case, and the three entries name a
    // table, a view and a stored query.
    diseño->add(entrada(L"[PERSONAS]", {L"[NOMBRE]", L"edad"}));
    diseño->add(entrada(L"[V_MAYORES]", {L"[EDAD]"}));
    diseño->add(entrada(L"Q_CIUDAD", {L"ID"}));
    EXPECT_EQ(s->booValidarDiseñoBaseDatos(diseño), Variant(true));
    EXPECT_EQ(diseño->Count(), 0);
    EXPECT_TRUE(boxes().empty());

    diseño->add(entrada(L"[PERSONAS]", {L"ID"}));
    diseño->add(entrada(L"[PERSONAS]", {L"NOMBRE", L"[FALTA]", L"EDAD"}));
    diseño->add(entrada(L"[CLAVES]", {L"CODIGO"}));
    EXPECT_EQ(s->booValidarDiseñoBaseDatos(diseño), Variant(false));
    // The first entry passes, the second fails at [FALTA] and both are taken off, so the third is
    // the one left.
    EXPECT_EQ(diseño->Count(), 1);
    ASSERT_EQ(boxes().size(), 1u);
    // The message shows the names with their brackets, as the entry gave them, although the lookup
    // was made without them.
    EXPECT_EQ(boxes()[0].prompt, L"No existe el campo '[FALTA]' en la Tabla '[PERSONAS]' de la base de datos.");
    EXPECT_EQ(boxes()[0].title, Text(L"Comprobación del diseño de la Base de Datos"));
    EXPECT_EQ(boxes()[0].style, ui::mb::Information);

    desk->clear();
    auto more = Collection::create();
    more->add(entrada(L"Q_CIUDAD", {L"APELLIDO"}));
    EXPECT_EQ(s->booValidarDiseñoBaseDatos(more), Variant(false));
    // The word "consulta" in place of "Tabla" shows that the name was found as a query.
    EXPECT_EQ(boxes().at(0).prompt, L"No existe el campo 'APELLIDO' en la consulta 'Q_CIUDAD' de la base de datos.");
    more->clear();
    more->add(entrada(L"[NADA]", {L"X"}));
    EXPECT_EQ(s->booValidarDiseñoBaseDatos(more), Variant(false));
    EXPECT_EQ(boxes().at(1).prompt, L"No existe la tabla ni la consulta '[NADA]' en la base de datos.");
    // A text where an entry is expected fails outside the check of a single table, so the box
    // carries the title of the whole validation.
    more->add(Variant(L"no es una entrada"));
    EXPECT_EQ(s->booValidarDiseñoBaseDatos(more), Variant(false));
    EXPECT_EQ(boxes().at(2).title, Text(L"Validación del diseño de la base de datos"));
    EXPECT_EQ(more->Count(), 0);  // taken off the list before it was read
}

TEST_F(StorageTest, KeyedRowLoaderKeysByUpperCaseNameAndHonoursTheLimit) {
    auto s = connected();
    auto rows = list({L"viejo"});
    // The column name has blanks around it and mixed case, to show how its key is made.
    Text sql = L"SELECT NOMBRE AS \" Nombre Mixto \", CIUDAD FROM PERSONAS ORDER BY ID";
    // A limit of 0 reads everything, and so does the negative one below; a limit of 1 stops after
    // the first row.
    EXPECT_TRUE(s->booCargarColeccion(rows, sql, 0));
    ASSERT_EQ(rows->Count(), 5);
    auto first = asCollection(rows->at(1));
    // The key is trimmed and put into upper case, while the value beneath it keeps its blanks.
    EXPECT_EQ(first->keyAt(1), L"NOMBRE MIXTO");
    EXPECT_EQ(first->at(L"nombre mixto").text(), L"  Ana  ");
    EXPECT_EQ(asCollection(rows->at(2))->at(L"CIUDAD").text(), L"");
    // Every row takes its keys from one table, not from copies of its own.
    EXPECT_NE(first->keyTable(), nullptr);
    EXPECT_EQ(asCollection(rows->at(5))->keyTable(), first->keyTable());
    EXPECT_TRUE(s->booCargarColeccion(rows, sql, 1));
    // One row and not six: each load empties the collection first.
    EXPECT_EQ(rows->Count(), 1);
    EXPECT_TRUE(s->booCargarColeccion(rows, sql, -3));
    EXPECT_EQ(rows->Count(), 5);
    EXPECT_TRUE(boxes().empty());

    // A repeated key leaves that column out of each row; the result is False.
    Text twice = L"SELECT ID AS X, NOMBRE AS x FROM PERSONAS WHERE ID <= 2 ORDER BY ID";
    EXPECT_FALSE(s->booCargarColeccion(rows, twice, 0));
    ASSERT_EQ(rows->Count(), 2);
    // The first of the two columns keeps the key, so X holds the ID and the name is left out.
    EXPECT_EQ(asCollection(rows->at(1))->Count(), 1);
    EXPECT_EQ(asCollection(rows->at(2))->at(L"X").text(), L"2");
    // One box for each of the two rows: unlike the reads through booRecuperarDatosSQL, the loader
    // carries on after a row with a failure.
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].title, Text(L"booBAS_CargarColeccion"));

    // A value that cannot become text is "" in its row.
    desk->clear();
    Text blob = L"SELECT ID, x'00' AS B FROM PERSONAS WHERE ID = 1";
    EXPECT_FALSE(s->booCargarColeccion(rows, blob, 0));
    // The ID is kept and the binary value leaves an empty text after the bar, so the row still has
    // both columns.
    EXPECT_EQ(dump(rows), L"1|");
    // A statement that cannot be opened gives no row.
    Text broken = L"SELECT * FROM NO_EXISTE";
    EXPECT_FALSE(s->booCargarColeccion(rows, broken, 0));
    EXPECT_EQ(rows->Count(), 0);
    EXPECT_EQ(boxes().back().title, Text(L"booBAS_CargarColeccion"));
    // The loader also works on a database opened by its caller.
    dao::DatabaseRef own = dao::OpenDatabase(path, false, true);
    // Called without the storage object: the caller's own read-only connection is enough, and the
    // limit of 2 works the same way.
    EXPECT_TRUE(booBAS_CargarColeccion(own, rows, sql, 2));
    EXPECT_EQ(rows->Count(), 2);
}

TEST_F(StorageTest, CreatedByNameFromItsLibrary) {
    // The name is the library and the class joined by a dot, the same two names under which the
    // class is registered.
    ObjectRef s = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->typeName(), L"clsInterfazAlmacDAO36");
    EXPECT_EQ(callMethod(s, L"booConectar", {Variant(path), Variant(false), Variant(false)}), Variant(true));
    EXPECT_EQ(callMethod(s, L"booEjecutarSQL", {Variant(L"DELETE FROM CLAVES"), Variant(true), Variant(true)}),
              Variant(true));
    // Read as a property here, while the C++ tests call it as a method. The DELETE before it
    // succeeded, so the flag is False.
    EXPECT_EQ(getProperty(s, L"booClaveDuplicada"), Variant(false));
    callMethod(s, L"CerrarBD");
}

}  // namespace
}  // namespace qm::storage
