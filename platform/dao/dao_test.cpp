/*
 * Exercises the database layer against real SQLite files, mostly through its public classes. The
 * fixture builds a small database from SQL text before a test runs, and the test then opens it,
 * reads or writes through result sets, stored queries and Execute, and compares values or the
 * error numbers raised. Many tests run a table of cases in one loop and then count rows, to show
 * that refused statements changed nothing. Where the layer alone cannot produce a situation, such
 * as a dead writer or a busy file, the test forks or opens a raw SQLite connection.
 */
#include "platform/dao/dao.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "common/testing.h"
#include "platform/system/codepage.h"

namespace qm::dao {
namespace {

// Any stat failure counts as absent, and a directory would count as present. A relative path is
// resolved against the working directory, not the scratch directory.
bool exists(const Text& path) {
    struct stat st {};
    return ::stat(codepage::toUtf8(path).c_str(), &st) == 0;
}

using testing::errorOf;

// The data the tests count on: three rows, a null IMPORTE in row 2, NOTA texts with spaces at both
// ends in row 1, and accented names for the collation. The view keeps rows 2 and 3; PorId is a
// catalog row with two parameters. Changing a row here breaks expected counts and texts in many
// tests.
const char* kSchema = R"sql(
CREATE TABLE T (ID INTEGER PRIMARY KEY, NOMBRE TEXT COLLATE NOCASE UNIQUE, IMPORTE REAL, NOTA TEXT NOT NULL DEFAULT '');
INSERT INTO T VALUES (1, 'Año', 1.5, ' uno ');
INSERT INTO T VALUES (2, 'ñandú', NULL, 'dos');
INSERT INTO T VALUES (3, 'Zeta', 0.1, 'tres');
CREATE VIEW VISTA_T AS SELECT ID, NOMBRE FROM T WHERE ID > 1;
CREATE TABLE qm_querydefs (name TEXT PRIMARY KEY COLLATE NOCASE, sql TEXT NOT NULL);
INSERT INTO qm_querydefs VALUES ('PorId', 'SELECT NOMBRE, NOTA FROM T WHERE ID >= :Desde AND ID <= :Hasta ORDER BY ID');
)sql";

// GoogleTest makes a new fixture object for each test, so a test may delete rows or add tables
// without affecting the others.
class DaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file(L"base.db");
        createDatabaseFromSql(kSchema, path);
    }
    qm::testing::ScratchDir dir;
    Text path;
};

TEST_F(DaoTest, OpenNeverCreatesAndRefusesWhatIsNoDatabase) {
    Text missing = dir.file(L"falta.db");
    EXPECT_EQ(errorOf([&] { OpenDatabase(missing); }), err::FileNotFound);
    EXPECT_FALSE(exists(missing));

    Text text = dir.file(L"texto.db");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the open below reads the file.
    std::ofstream(codepage::toUtf8(text)) << "esto no es una base de datos, sino un texto cualquiera algo largo\n";
    EXPECT_EQ(errorOf([&] { OpenDatabase(text); }), err::NotADatabase);
    Text empty = dir.file(L"vacio.db");
    // SQLite by itself takes a zero-length file for a new, empty database, so this refusal has to
    // come from the layer.
    std::ofstream(codepage::toUtf8(empty)).flush();
    EXPECT_EQ(errorOf([&] { OpenDatabase(empty); }), err::NotADatabase);
    EXPECT_EQ(errorOf([&] { OpenDatabase(L""); }), err::CannotOpen);
}

TEST_F(DaoTest, ExclusiveAndSharedOpensExcludeEachOther) {
    {
        // Both handles live only in this block; leaving it releases their shared locks, without
        // which the exclusive open below would fail with 3045.
        auto a = OpenDatabase(path, false, false);
        auto b = OpenDatabase(path, false, true);  // shared with shared
        EXPECT_EQ(errorOf([&] { OpenDatabase(path, true, false); }), err::FileInUse);
    }
    auto ex = OpenDatabase(path, true, false);
    EXPECT_EQ(errorOf([&] { OpenDatabase(path, false, false); }), err::FileInUse);
    EXPECT_EQ(errorOf([&] { OpenDatabase(path, true, false); }), err::FileInUse);
    ex->Close();
    // The object outlives its connection: ex still exists here, but a second Close raises 3420
    // instead of doing nothing.
    EXPECT_EQ(errorOf([&] { ex->Close(); }), err::ObjectInvalid);
    EXPECT_NO_THROW(OpenDatabase(path, true, false)->Close());
    EXPECT_FALSE(exists(path + L".lck"));  // the last holder removes the lock file
}

TEST_F(DaoTest, SharedOpensFromSeveralProcessesNeverFindTheFileInUse) {
    // Each process opens and closes the database over and over, read-write and read-only, while
    // the others do the same; the last holder of each round removes the lock file meanwhile.
    constexpr int kProcesses = 4, kOpens = 3000;
    // The children are forked before the parent opens the database in this test, so they inherit
    // no connection; SQLite connections must not be carried across a fork.
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit, which skips destructors and exit handlers, so it
        // never runs the parent's fixture teardown or goes on with the remaining tests. Its exit
        // status is its failure count, capped at 255 because only eight bits survive: 256 failures
        // would otherwise arrive as 0.
        if (pid == 0) {
            int failures = 0;
            // Even rounds open read-write and odd ones read-only, 1500 of each per process. An
            // error number of 0 means that nothing was raised.
            for (int i = 0; i < kOpens; ++i)
                if (errorOf([&] { OpenDatabase(path, false, i % 2 == 1)->Close(); }) != 0) ++failures;
            ::_exit(failures > 255 ? 255 : failures);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WEXITSTATUS means something only after a normal exit, so a child killed by a signal has
        // to stop the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed opens in one process";
    }
    EXPECT_FALSE(exists(path + L".lck"));
    // After all the contention the lock must still exclude: the exclusive open succeeds, and while
    // ex is alive a shared one is refused.
    auto ex = OpenDatabase(path, true, false);  // nobody is left holding it
    EXPECT_EQ(errorOf([&] { OpenDatabase(path, false, true); }), err::FileInUse);
}

TEST_F(DaoTest, AJournalLeftByADeadWriterIsRolledBackByAReadOnlyOpen) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A writer whose changes outgrow its cache writes them into the file, then dies before
        // it commits: the journal holds what the file held before.
        sqlite3* db = nullptr;
        // The writer uses SQLite directly, so it holds no sidecar lock and can die with a
        // transaction open.
        sqlite3_open(codepage::toUtf8(path).c_str(), &db);
        // With a cache of two pages, 2901 rows (IDs 100 to 3000) of 500 characters each cannot
        // stay in memory, so pages reach the file before any commit. Exiting without COMMIT or
        // sqlite3_close then leaves the journal on disk.
        sqlite3_exec(db,
                     "PRAGMA cache_size = 2; BEGIN; DELETE FROM T; "
                     "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "INSERT INTO T (ID, NOMBRE) SELECT i, printf('%0500d', i) FROM n;",
                     nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Checks the setup itself: without a journal the rest would pass without testing any recovery.
    ASSERT_TRUE(exists(path + L"-journal"));

    auto ro = OpenDatabase(path, false, true);
    // Reading the unfinished changes would give 2901 and 3000; the rolled-back file gives 3 rows
    // with 3 as the highest ID.
    auto rs = ro->OpenRecordset(L"SELECT COUNT(*), MAX(ID) FROM T");
    EXPECT_EQ(rs->Fields(0)->valueText(), L"3");
    EXPECT_EQ(rs->Fields(1)->valueText(), L"3");
    rs->Close();
    ro->Close();
    EXPECT_FALSE(exists(path + L"-journal"));
    // The file must also be writable again, with no lock left over from the recovery.
    EXPECT_NO_THROW(OpenDatabase(path, false, false)->Execute(L"DELETE FROM T WHERE ID = 3"));
}

TEST_F(DaoTest, NoCaseFoldsLatinLettersAndKeepsAccents) {
    // Sign is the expected order of a against b. An accented letter differs from its plain one and
    // sorts after it, even after z, and a text that is a prefix of another sorts first.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"año", "AÑO", 0}, {"año", "ano", 1}, {"ÇA", "ça", 0},     {"abc", "ABD", -1},
        {"ab", "ABC", -1}, {"", "", 0},       {"Über", "über", 0}, {"z", "á", -1},
    };
    for (const auto& c : cases) {
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        int r = compareNoCaseUtf8(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
    auto db = OpenDatabase(path);
    // The same order governs the unique index: 'AÑO' collides with the stored 'Año', while 'Ano'
    // below is a different key and goes in.
    EXPECT_EQ(errorOf([&] { db->Execute(L"INSERT INTO T (ID, NOMBRE) VALUES (9, 'AÑO')"); }), err::DuplicateKey);
    EXPECT_NO_THROW(db->Execute(L"INSERT INTO T (ID, NOMBRE) VALUES (10, 'Ano')"));
    // SQLite's own NOCASE folds ASCII letters only and would not match 'ñandú' here; finding row 2
    // shows that the layer's collation is in use.
    auto rs = db->OpenRecordset(L"SELECT ID FROM T WHERE NOMBRE = 'ÑANDÚ'");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0)->valueText(), L"2");
}

TEST_F(DaoTest, RecordsetStepsForwardAndReadsByPositionAndName) {
    auto db = OpenDatabase(path, false, true);
    // The counters run for the whole process, so only differences between two snapshots mean
    // anything.
    auto before = counters();
    // The closing semicolon is deliberate: one that ends the only statement does not count as a
    // second statement.
    auto rs = db->OpenRecordset(L"SELECT ID, NOMBRE, IMPORTE, NOTA FROM T ORDER BY ID;");
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->fieldCount(), 4);
    EXPECT_EQ(rs->Fields(1)->Name(), L"NOMBRE");
    EXPECT_EQ(rs->Fields(L"nota")->valueText(), L" uno ");
    EXPECT_EQ(rs->Fields(L"ID")->Value(), Variant(int32_t{1}));
    // This one field object is kept across the moves below, to check that it reads whatever record
    // is current and raises 3021 past the end.
    auto importe = rs->Fields(L"IMPORTE");
    rs->MoveNext();
    EXPECT_TRUE(importe->isNull());  // a field follows the current record
    EXPECT_TRUE(importe->Value().isNull());
    EXPECT_EQ(importe->valueText(), L"");
    rs->MoveNext();
    // The move from row 3 to the end succeeds and sets Eof; it is the next MoveNext, already at
    // the end, that raises 3021.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { importe->Value(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Fields(L"FALTA"); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->Fields(4); }), err::ItemNotFound);
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->Eof(); }), err::ObjectInvalid);
    auto after = counters();
    EXPECT_EQ(after.recordsets - before.recordsets, 1u);
    // The three records are the one reached by opening and those of two moves. The move onto the
    // end and the one that raises add nothing.
    EXPECT_EQ(after.records - before.records, 3u);

    auto empty = db->OpenRecordset(L"SELECT * FROM T WHERE ID < 0");
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);

    auto byName = db->OpenRecordset(L"T");  // a bare table name
    EXPECT_EQ(byName->fieldCount(), 4);
}

TEST_F(DaoTest, RecordsetRefusesWritesSecondStatementsAndOtherFiles) {
    auto db = OpenDatabase(path);
    struct Case {
        const wchar_t* sql;
        int32_t number;
    } cases[] = {
        {L"DELETE FROM T", err::InvalidOperation},
        {L"SELECT * FROM T; DELETE FROM T", err::CharactersAfterEnd},
        {L"SELECT 1; SELECT 2", err::CharactersAfterEnd},
        {L"ATTACH DATABASE 'otra.db' AS otra", err::InvalidOperation},
        {L"PRAGMA writable_schema = 1", err::InvalidOperation},
        {L"SELECT * FROM NOEXISTE", err::TableNotFound},
        {L"SELEC * FROM T", err::SyntaxError},
        {L"   ", err::SyntaxError},
        {L"SELECT * FROM T WHERE ID = :x", err::TooFewParameters},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { db->OpenRecordset(c.sql); }), c.number) << c.sql;
    // Type 2 is refused because snapshots, type 4, are the only kind there is.
    EXPECT_EQ(errorOf([&] { db->OpenRecordset(L"SELECT * FROM T", 2); }), err::InvalidArgument);
    auto rs = db->OpenRecordset(L"SELECT COUNT(*) FROM T");
    EXPECT_EQ(rs->Fields(0)->valueText(), L"3");  // nothing was deleted
    // The ATTACH case names its file without a directory, so the check looks in the working
    // directory.
    EXPECT_FALSE(exists(L"otra.db"));
}

TEST_F(DaoTest, ExecuteRunsOneStatementAndNumbersItsFailures) {
    auto db = OpenDatabase(path);
    struct Case {
        const wchar_t* sql;
        int32_t number;
    } cases[] = {
        {L"INSERT INTO T (ID, NOMBRE) VALUES (1, 'otro')", err::DuplicateKey},  // primary key
        {L"INSERT INTO T (ID, NOMBRE) VALUES (7, 'zeta')", err::DuplicateKey},  // unique, case ignored
        {L"INSERT INTO T (ID, NOMBRE, NOTA) VALUES (8, 'x', NULL)", err::NullNotAllowed},
        {L"INSERT INTO NOEXISTE VALUES (1)", err::TableNotFound},
        {L"INSERT INTO T (ID) VALUES (20); DELETE FROM T", err::CharactersAfterEnd},
        {L"SELECT * FROM T", err::SelectNotExecutable},
        {L"ATTACH DATABASE 'otra.db' AS otra", err::InvalidOperation},
        {L"INSERTAR EN T", err::SyntaxError},
        {L"VACUUM INTO 'copia.db'", err::InvalidOperation},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { db->Execute(c.sql); }), c.number) << c.sql;
    // Read only up to the NUL, this would be a complete, valid INSERT, and row 30 would go in
    // while the rest was silently dropped.
    const wchar_t raw[] = L"INSERT INTO T (ID, NOMBRE) VALUES (30, 'x')\0; DELETE FROM T";
    // The explicit length keeps the embedded NUL and what follows it; subtracting 1 drops just the
    // literal's own terminator.
    const Text hidden(raw, sizeof raw / sizeof raw[0] - 1);
    EXPECT_EQ(errorOf([&] { db->Execute(hidden); }), err::CharactersAfterEnd);
    auto rs = db->OpenRecordset(L"SELECT COUNT(*) FROM T");
    // Still 3: neither row 20 of the two-statement case nor row 30 was inserted, so the refusal
    // comes before anything runs.
    EXPECT_EQ(rs->Fields(0)->valueText(), L"3");
    rs->Close();
    EXPECT_FALSE(exists(L"copia.db"));
    db->Execute(L"UPDATE T SET NOTA = 'x' WHERE ID >= 2", dbFailOnError);
    EXPECT_EQ(db->RecordsAffected(), 2);

    try {
        db->Execute(L"INSERT INTO T (ID) VALUES (1)");
        FAIL();
    } catch (const AutomationError& e) { EXPECT_EQ(e.description(), errorText(err::DuplicateKey)); }

    // Opening read-only beside the read-write handle works because both are shared; the refusal
    // comes only with the write.
    auto ro = OpenDatabase(path, false, true);
    EXPECT_EQ(errorOf([&] { ro->Execute(L"DELETE FROM T"); }), err::ReadOnly);
}

TEST_F(DaoTest, FailuresCarryTheDatabaseTextsNotTheEngineMessages) {
    auto db = OpenDatabase(path);
    // PADRE stays empty, so the reference to 7 below points at nothing. SQLite normally leaves
    // foreign keys unenforced until a connection turns them on, so that case also shows that the
    // layer does.
    db->Execute(L"CREATE TABLE PADRE (ID INTEGER PRIMARY KEY)");
    db->Execute(
        L"CREATE TABLE HIJO (ID INTEGER PRIMARY KEY, PADRE INTEGER REFERENCES PADRE (ID), "
        L"CANTIDAD INTEGER CHECK (CANTIDAD > 0))");
    // Texts are compared whole. A syntax error quotes the offending token, even an unterminated
    // literal with its opening quote, and a failure without a number of its own, such as an
    // unknown column, becomes 3000 with SQLite's result code 1 in the text.
    struct Case {
        const wchar_t* sql;
        int32_t number;
        const wchar_t* text;
    } cases[] = {
        {L"INSERT INTO HIJO (ID, PADRE) VALUES (1, 7)", err::RelatedRecordRequired,
         L"No se puede agregar o cambiar el registro porque se necesita un registro relacionado en la tabla ''."},
        {L"INSERT INTO HIJO (ID, CANTIDAD) VALUES (2, -1)", err::ValidationRule,
         L"Uno o más valores no están permitidos por la regla de validación establecida. Introduzca un valor que la "
         L"expresión de este campo pueda aceptar."},
        {L"INSERTAR EN T", err::SyntaxError, L"Error de sintaxis en la instrucción SQL 'INSERTAR'."},
        {L"UPDATE T SET NOTA = 'x", err::SyntaxError, L"Error de sintaxis en la instrucción SQL ''x'."},
        {L"UPDATE T SET FALTA = 1", err::Engine, L"Error reservado (1); no hay mensaje para este error."},
    };
    for (const auto& c : cases) {
        try {
            db->Execute(c.sql);
            ADD_FAILURE() << codepage::toUtf8(c.sql);
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number(), c.number) << codepage::toUtf8(c.sql);
            EXPECT_EQ(e.description(), c.text) << codepage::toUtf8(c.sql);
        }
    }
}

TEST_F(DaoTest, DistinctRowsAreOrderedOnlyBySelectedColumns) {
    auto db = OpenDatabase(path);
    // Saved without complaint, since the catalog only stores text; the DISTINCT rule applies when
    // the query is opened, at the end of this test.
    db->Execute(L"INSERT INTO qm_querydefs VALUES ('Distintos', 'SELECT DISTINCT NOMBRE FROM T ORDER BY ID')");
    struct Case {
        const wchar_t* sql;
        // The refused term is expected exactly as written, with its brackets, qualifier and
        // direction. Accepted terms may be a selected column in another case, an alias, a repeated
        // expression, a column covered by *, or a position. An ORDER BY inside a subquery does not
        // count.
        const wchar_t* refusedTerm;  // null: accepted
    } cases[] = {
        {L"SELECT DISTINCT NOMBRE FROM T ORDER BY ID", L"ID"},
        {L"SELECT DISTINCT [NOMBRE],[NOTA] FROM [T]  ORDER BY [IMPORTE] DESC", L"[IMPORTE] DESC"},
        {L"select distinct NOMBRE, NOTA from T where ID > 1 order by NOMBRE, T.ID", L"T.ID"},
        {L"SELECT DISTINCT NOMBRE FROM T ORDER BY ID + 0", L"ID + 0"},
        {L"SELECT DISTINCT [NOMBRE],[NOTA] FROM [T]  ORDER BY [NOMBRE]", nullptr},
        {L"SELECT DISTINCT T.NOMBRE FROM T ORDER BY nombre COLLATE NOCASE DESC", nullptr},
        {L"SELECT DISTINCT NOMBRE AS N FROM T ORDER BY N", nullptr},
        {L"SELECT DISTINCT ID + 1 FROM T ORDER BY ID + 1 LIMIT 2", nullptr},
        {L"SELECT DISTINCT * FROM T ORDER BY IMPORTE", nullptr},
        {L"SELECT DISTINCT NOMBRE FROM T ORDER BY 1", nullptr},
        {L"SELECT NOMBRE FROM T ORDER BY ID", nullptr},
        {L"SELECT DISTINCT NOMBRE FROM T WHERE ID IN (SELECT ID FROM T ORDER BY IMPORTE) ORDER BY NOMBRE", nullptr},
    };
    for (const auto& c : cases) {
        try {
            auto rs = db->OpenRecordset(c.sql);
            if (c.refusedTerm) ADD_FAILURE() << "accepted: " << codepage::toUtf8(c.sql);
            EXPECT_FALSE(rs->Eof()) << codepage::toUtf8(c.sql);
        } catch (const AutomationError& e) {
            // An accepted case that raises ends the test here, before the null refusedTerm could
            // be used to build the expected text.
            ASSERT_NE(c.refusedTerm, nullptr) << codepage::toUtf8(c.sql) << ": " << codepage::toUtf8(e.description());
            EXPECT_EQ(e.number(), err::OrderNotSelected);
            EXPECT_EQ(e.description(),
                      L"La cláusula ORDER BY (" + Text(c.refusedTerm) + L") entra en conflicto con DISTINCT.");
        }
    }
    EXPECT_EQ(errorOf([&] { db->QueryDefs(L"Distintos")->OpenRecordset(); }), err::OrderNotSelected);
}

TEST_F(DaoTest, ValuesBecomeTextAsTheEngineShowedThem) {
    auto db = OpenDatabase(path);
    // Some cases guard one rule each. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // integers must not pass through one. 0.1 + 0.2 is 0.30000000000000004 and becomes 0.3 at 15
    // digits. The byte C3 without its continuation byte becomes U+FFFD.
    struct Case {
        const wchar_t* expr;
        const wchar_t* text;
    } cases[] = {
        {L"42", L"42"},
        {L"-7", L"-7"},
        {L"9007199254740993", L"9007199254740993"},
        {L"1.5", L"1.5"},
        {L"0.1", L"0.1"},
        {L"-2.25", L"-2.25"},
        {L"3.0", L"3"},
        {L"0.1 + 0.2", L"0.3"},
        {L"123456789012345.0", L"123456789012345"},
        {L"0.000001", L"0.000001"},
        {L"1e20", L"1E+20"},
        {L"1.5e-7", L"1.5E-07"},
        {L"'  texto '", L"  texto "},
        {L"NULL", L""},
        {L"'€ñ'", L"€ñ"},
        {L"CAST(x'41C3' AS TEXT)", L"A\uFFFD"},
        {L"'a\U0001F600b'", L"a\U0001F600b"},
    };
    for (const auto& c : cases) {
        auto rs = db->OpenRecordset(Text(L"SELECT ") + c.expr);
        EXPECT_EQ(rs->Fields(0)->valueText(), c.text) << c.expr;
    }
    // 3000000000 is above 2147483647, the largest Long, so it comes back as Double, while 5 in the
    // same row stays Long.
    auto big = db->OpenRecordset(L"SELECT 3000000000, 5");
    EXPECT_EQ(big->Fields(0)->Value().vt(), VarType::Double);
    EXPECT_EQ(big->Fields(1)->Value().vt(), VarType::Long);
    auto blob = db->OpenRecordset(L"SELECT x'00FF'");
    EXPECT_EQ(errorOf([&] { blob->Fields(0)->valueText(); }), qm::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { blob->Fields(0)->Value(); }), qm::err::TypeMismatch);
}

TEST_F(DaoTest, StoredQueriesTakeParametersByName) {
    auto db = OpenDatabase(path, false, true);
    auto q = db->QueryDefs(L"porid");
    // The lookup ignores case, but Name gives the spelling stored in the catalog.
    EXPECT_EQ(q->Name(), L"PorId");
    EXPECT_EQ(q->parameterCount(), 2);
    EXPECT_EQ(errorOf([&] { q->OpenRecordset(); }), err::TooFewParameters);
    q->Parameters(L"DESDE")->setValue(Variant(int32_t{2}));
    EXPECT_EQ(errorOf([&] { q->OpenRecordset(); }), err::TooFewParameters);  // Hasta still unset
    EXPECT_EQ(errorOf([&] { q->Parameters(L"Otro"); }), err::ItemNotFound);
    // Text is accepted for a numeric comparison: ID has integer affinity, so SQLite compares '3'
    // as a number. With Desde at 2 the range covers rows 2 and 3.
    q->Parameters(L"hasta")->setValue(Variant(L"3"));
    auto rs = q->OpenRecordset(dbOpenSnapshot, dbReadOnly | dbForwardOnly);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(L"NOMBRE")->valueText(), L"ñandú");
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(L"NOMBRE")->valueText(), L"Zeta");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(q->Fields(L"nota")->Name(), L"NOTA");
    // ID appears only in the query's WHERE and ORDER BY, so it is not one of its result columns.
    EXPECT_EQ(errorOf([&] { q->Fields(L"ID"); }), err::ItemNotFound);

    auto v = db->QueryDefs(L"VISTA_T");
    EXPECT_EQ(v->parameterCount(), 0);
    auto vr = v->OpenRecordset();
    EXPECT_EQ(vr->Fields(0)->valueText(), L"2");
    EXPECT_EQ(errorOf([&] { db->QueryDefs(L"NINGUNA"); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { db->QueryDefs(L"T"); }), err::ItemNotFound);  // a table is no query
    auto viaName = db->OpenRecordset(L"VISTA_T");
    EXPECT_EQ(viaName->fieldCount(), 2);
}

TEST_F(DaoTest, TableDefsListColumnsAndHideTheCatalog) {
    auto db = OpenDatabase(path);
    auto t = db->TableDefs(L"t");
    EXPECT_EQ(t->Name(), L"T");
    EXPECT_EQ(t->Fields(L"importe")->Name(), L"IMPORTE");
    EXPECT_EQ(errorOf([&] { t->Fields(L"FALTA"); }), err::ItemNotFound);
    // A view is reached through QueryDefs only, just as a table is reached through TableDefs only.
    EXPECT_EQ(errorOf([&] { db->TableDefs(L"VISTA_T"); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { db->TableDefs(L"qm_querydefs"); }), err::ItemNotFound);
}

TEST_F(DaoTest, BusyDatabaseFailsAfterABoundedWait) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(codepage::toUtf8(path).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but still admits readers, so the open below succeeds
    // and only the DELETE has to wait. The raw connection holds no sidecar lock, so the open does
    // not fail with 3045 either.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto engine = Engine::instance();
    int32_t old = engine->busyTimeoutMs();
    engine->setBusyTimeoutMs(50);
    auto db = engine->OpenDatabase(path, false, false);
    EXPECT_EQ(errorOf([&] { db->Execute(L"DELETE FROM T"); }), err::Locked);
    // The engine is shared by the whole process, so a timeout left at 50 ms would carry over into
    // later tests.
    engine->setBusyTimeoutMs(old);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same connection must work again once the lock is gone; a timed-out Execute does not
    // spoil it.
    EXPECT_NO_THROW(db->Execute(L"DELETE FROM T WHERE ID = 3"));
}

TEST_F(DaoTest, ObjectsAnswerByMemberName) {
    ObjectRef engine = Engine::instance();
    Variant db = callMethod(engine, L"OpenDatabase", {Variant(path), Variant(false), Variant(true)});
    // 260 is dbReadOnly | dbForwardOnly, 4 + 256, passed as a plain number as a caller by name
    // would.
    Variant rs = callMethod(db.object(), L"OpenRecordset",
                            {Variant(L"SELECT NOMBRE FROM T ORDER BY ID"), Variant(int32_t{4}), Variant(int32_t{260})});
    EXPECT_EQ(getProperty(rs.object(), L"EOF"), Variant(false));
    // Fetched once and read again after MoveNext, so the field follows the current record through
    // this route too.
    Variant f = getProperty(rs.object(), L"Fields", {Variant(L"nombre")});
    EXPECT_EQ(getProperty(f.object(), L"Value"), Variant(L"Año"));
    callMethod(rs.object(), L"MoveNext");
    EXPECT_EQ(getProperty(f.object(), L"Value"), Variant(L"ñandú"));
    Variant q = callMethod(db.object(), L"QueryDefs", {Variant(L"PorId")});
    Variant p = callMethod(q.object(), L"Parameters", {Variant(L"Desde")});
    // With both bounds at 3 the stored query returns row 3 alone, whose first column is 'Zeta'.
    letProperty(p.object(), L"Value", Variant(int32_t{3}));
    letProperty(callMethod(q.object(), L"Parameters", {Variant(L"Hasta")}).object(), L"Value", Variant(int32_t{3}));
    Variant qr = callMethod(q.object(), L"OpenRecordset");
    EXPECT_EQ(getProperty(getProperty(qr.object(), L"Fields", {Variant(int32_t{0})}).object(), L"Value"),
              Variant(L"Zeta"));
}

TEST(DaoBuild, AFailedScriptLeavesNoFile) {
    qm::testing::ScratchDir dir;
    Text db = dir.file(L"mala.db");
    // The first statement succeeds and the second fails for want of table B, so the build has
    // already begun when it has to clean up.
    EXPECT_NE(errorOf([&] { createDatabaseFromSql("CREATE TABLE A (X); INSERT INTO B VALUES (1);", db); }), 0);
    EXPECT_FALSE(exists(db));
    EXPECT_EQ(errorOf([&] { createDatabaseFromSqlFile(dir.file(L"falta.sql"), db); }), err::FileNotFound);
    Text sql = dir.file(L"buena.sql");
    // The script begins with a UTF-8 byte order mark, which must not upset the build. The literal
    // is split after it because C is a hex digit and would otherwise be read as part of the last
    // escape.
    std::ofstream(codepage::toUtf8(sql)) << "\xEF\xBB\xBF"
                                            "CREATE TABLE A (X TEXT COLLATE NOCASE); INSERT INTO A VALUES ('Ñ');\n";
    createDatabaseFromSqlFile(sql, db);
    // The database handle is a temporary that is gone after this statement; the result set keeps
    // the connection open for the read below.
    auto rs = OpenDatabase(db)->OpenRecordset(L"SELECT X FROM A WHERE X = 'ñ'");
    EXPECT_EQ(rs->Fields(0)->valueText(), L"Ñ");
}

}  // namespace
}  // namespace qm::dao
