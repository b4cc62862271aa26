// Databases: result sets and statements of SQL text, stored queries and tables by name, the
// lists of names; and building a database file from SQL text.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/automation/convert.h"
#include "platform/dao/internal.h"
#include "platform/system/codepage.h"

namespace qm::dao {

using detail::Connection;
using detail::fail;
using detail::ModeScope;
using detail::raiseSqlite;
using detail::Stmt;
using detail::utf8;

namespace detail {

// Wraps a name as an SQL identifier, doubling each quote inside it: a"b becomes "a""b". Names
// cannot be bound as parameters in a FROM clause, so they have to pass through here before being
// joined to SQL.
std::string quotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

void checkType(int32_t type) {
    if (type != dbOpenSnapshot && type != 8 /* forward-only */) fail(err::InvalidArgument);
}

}  // namespace detail

namespace {

// Looks up a stored query (catalog first, then views).
QueryDefRef findQuery(const std::shared_ptr<Connection>& conn, const Text& name) {
    ModeScope scope(*conn, Connection::Mode::Internal);
    sqlite3* db = conn->live();
    std::string n = utf8(name);
    // Runs a query of two columns, name and SQL, with the wanted name bound as ?1. It fills both
    // outputs from the first row and returns true, returns false when there is no row, and raises
    // on any other result. The name comes back as stored, not as asked for.
    auto lookup = [&](const char* sql, Text& outName, Text& outSql) {
        Stmt q;
        int rc = sqlite3_prepare_v2(db, sql, -1, &q.s, nullptr);
        if (rc != SQLITE_OK) raiseSqlite(db, rc);
        sqlite3_bind_text(q.s, 1, n.data(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(q.s);
        if (rc == SQLITE_ROW) {
            outName = codepage::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
            // SQLite returns a null pointer for an SQL NULL, so that case is turned into an empty
            // text before conversion.
            const unsigned char* t = sqlite3_column_text(q.s, 1);
            outSql = codepage::fromUtf8(t ? reinterpret_cast<const char*>(t) : "");
            return true;
        }
        if (rc != SQLITE_DONE) raiseSqlite(db, rc);
        return false;
    };
    Text foundName, foundSql;
    // Checked first because a database need not have the catalog, and preparing a select on a
    // missing table would raise instead of moving on to the views.
    bool hasCatalog = false;
    {
        // The catalog exists when sqlite_master lists it.
        Stmt q;
        sqlite3_prepare_v2(db,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qm_querydefs' COLLATE NOCASE",
                           -1, &q.s, nullptr);
        hasCatalog = q.s && sqlite3_step(q.s) == SQLITE_ROW;
    }
    if (hasCatalog && lookup("SELECT name, sql FROM qm_querydefs WHERE name = ?1 COLLATE NOCASE", foundName, foundSql))
        return std::make_shared<QueryDef>(conn, foundName, foundSql, utf8(foundSql));
    // The SQL stored for a view is its CREATE VIEW statement, which cannot be opened as a result
    // set. It is kept as the query's text, while what runs is a select of the quoted view name.
    if (lookup("SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE", foundName,
               foundSql)) {
        return std::make_shared<QueryDef>(conn, foundName, foundSql,
                                          "SELECT * FROM " + detail::quotedName(utf8(foundName)));
    }
    return nullptr;
}

std::vector<Text> tableColumns(Connection& conn, const Text& table) {
    ModeScope scope(conn, Connection::Mode::Internal);
    sqlite3* db = conn.live();
    Stmt q;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &q.s, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    std::string t = utf8(table);
    sqlite3_bind_text(q.s, 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    std::vector<Text> cols;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
        cols.push_back(codepage::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0))));
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    return cols;
}

// Collects the first column of every row before returning, so callers can prepare further
// statements without a listing still in progress.
std::vector<Text> listNames(Connection& conn, const char* sql) {
    ModeScope scope(conn, Connection::Mode::Internal);
    sqlite3* db = conn.live();
    Stmt q;
    int rc = sqlite3_prepare_v2(db, sql, -1, &q.s, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    std::vector<Text> out;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW)
        out.push_back(codepage::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0))));
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    return out;
}

// The underscore is a wildcard in LIKE, so it is escaped: sqlite_sequence is left out, but a user
// table called sqlitex stays in.
constexpr const char* kTablesSql =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
    "AND name <> 'qm_querydefs' COLLATE NOCASE ORDER BY name";

}  // namespace

Database::Database(std::shared_ptr<Connection> conn, Text name) : conn_(std::move(conn)), name_(std::move(name)) {}

Database::~Database() = default;

bool Database::isOpen() const noexcept { return conn_ && conn_->db; }

// Closing clears the handle inside the shared connection, not conn_, so both are tested. Public
// methods call this first to raise 3420 before anything else is looked at.
Connection& Database::live() const {
    if (!conn_ || !conn_->db) fail(err::ObjectInvalid);
    return *conn_;
}

// Tries the source as a name first, a stored query and then a table, and otherwise runs it as SQL.
// A stored query therefore wins over a table of the same name, and an unknown name ends up as SQL
// text whose error comes from preparing it.
RecordsetRef Database::OpenRecordset(const Text& source, int32_t type, int32_t options) {
    Connection& c = live();
    detail::checkType(type);
    Text s = trimBlanks(source);
    // A bare name stands for a stored query or a table of that name.
    bool bare = !s.empty() && s.find_first_of(L" \t\r\n(;,'\"") == Text::npos;
    if (bare) {
        Text n = s;
        // Brackets around a name are removed, so [T] is looked up as T.
        if (n.size() >= 2 && n.front() == L'[' && n.back() == L']') n = n.substr(1, n.size() - 2);
        if (auto q = findQuery(conn_, n)) return q->OpenRecordset(type, options);
        // The select is built from the listed spelling, quoted, and not from the caller's text.
        for (const Text& t : listNames(c, kTablesSql))
            if (equalsNoCase(t, n)) {
                return detail::openCursor(
                    conn_,
                    detail::prepareOne(c, "SELECT * FROM " + detail::quotedName(utf8(t)), Connection::Mode::Read));
            }
    }
    sqlite3_stmt* st = detail::prepareOne(c, utf8(source), Connection::Mode::Read);
    if (sqlite3_bind_parameter_count(st) > 0) {
        // The count is read before the statement is finalized, since it cannot be used afterwards.
        // The raw pointer has no owner here, so it must be released before fail raises. With the
        // single parameter :x the message receives 1.
        int n = sqlite3_bind_parameter_count(st);
        sqlite3_finalize(st);
        fail(err::TooFewParameters, std::to_wstring(n));
    }
    return detail::openCursor(conn_, st);
}

void Database::Execute(const Text& sql, int32_t options) {
    Connection& c = live();
    Stmt q;
    q.s = detail::prepareOne(c, utf8(sql), Connection::Mode::Write);
    // Both conditions matter: an INSERT with RETURNING also has result columns but writes, so it
    // is let through, whereas a plain SELECT is refused.
    if (sqlite3_column_count(q.s) > 0 && sqlite3_stmt_readonly(q.s)) fail(err::SelectNotExecutable);
    if (sqlite3_bind_parameter_count(q.s) > 0)
        fail(err::TooFewParameters, std::to_wstring(sqlite3_bind_parameter_count(q.s)));
    // Counted after the checks and before the first step, so refused statements are left out but
    // one that fails while running is included.
    ++detail::gExecutes;
    int rc;
    // Rows from a RETURNING clause are read and dropped; the statement must be stepped to its end
    // to complete.
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) raiseSqlite(c.db, rc);
    // Reached only after a complete run, so a failed statement leaves the previous count in place.
    recordsAffected_ = sqlite3_changes(c.db);
}

QueryDefRef Database::QueryDefs(const Text& name) {
    // Also guards findQuery, which uses the connection pointer without testing it.
    live();
    if (auto q = findQuery(conn_, name)) return q;
    fail(err::ItemNotFound);
}

TableDefRef Database::TableDefs(const Text& name) {
    Connection& c = live();
    // Matching against the filtered list is what makes views, the catalog and SQLite's own tables
    // raise 3265.
    for (const Text& t : listNames(c, kTablesSql))
        if (equalsNoCase(t, name)) return std::make_shared<TableDef>(t, tableColumns(c, t));
    fail(err::ItemNotFound);
}

void Database::Close() {
    live();
    conn_->close();
}

Variant Database::openRecordsetByName(const Text& source, const Variant& type, const Variant& options) {
    // An argument left out arrives as Empty or Missing and takes the default; anything else must
    // convert through CLng.
    int32_t t = type.isEmpty() || type.isMissing() ? dbOpenSnapshot : CLng(type);
    int32_t o = options.isEmpty() || options.isMissing() ? dbReadOnly | dbForwardOnly : CLng(options);
    return Variant(OpenRecordset(source, t, o));
}

void Database::executeByName(const Text& sql, const Variant& options) {
    Execute(sql, options.isEmpty() || options.isMissing() ? dbFailOnError : CLng(options));
}

void Database::describe(Members<Database>& m) {
    m.get(L"Name", &Database::Name);
    // The Variant versions are registered for OpenRecordset and Execute so that omitted arguments
    // can be recognised; these defaults repeat those of the typed methods and must stay in step
    // with them.
    m.method(L"OpenRecordset", &Database::openRecordsetByName,
             {Variant(dbOpenSnapshot), Variant(dbReadOnly | dbForwardOnly)});
    m.method(L"Execute", &Database::executeByName, {Variant(dbFailOnError)});
    m.get(L"RecordsAffected", &Database::RecordsAffected);
    m.method(L"QueryDefs", static_cast<QueryDefRef (Database::*)(const Text&)>(&Database::QueryDefs));
    m.method(L"TableDefs", static_cast<TableDefRef (Database::*)(const Text&)>(&Database::TableDefs));
    m.method(L"Close", &Database::Close);
}

// ---------------------------------------------------------------------------------------------
// Building databases from SQL text.

void createDatabaseFromSql(const std::string& sqlText, const Text& dbPath) {
    std::string path = utf8(dbPath);
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and it still has to be closed.
        if (db) sqlite3_close_v2(db);
        fail(err::CannotOpen, dbPath);
    }
    // Must come before the script: indexes on NOCASE columns are stored in the order of the
    // collation in force when they are built, and later connections search them with the layer's
    // order.
    registerCollations(db);
    char* msg = nullptr;
    // Stops at the first failing statement. Those before it may already be committed, which is why
    // the failure path deletes the file.
    rc = sqlite3_exec(db, sqlText.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // Copied before msg is freed; when SQLite gave no message, the general text of the result
        // code is used.
        Text what = codepage::fromUtf8(msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        sqlite3_close_v2(db);
        ::unlink(path.c_str());
        throw AutomationError(err::Engine, what + L" (" + dbPath + L")", L"DAO");
    }
    sqlite3_close_v2(db);
}

void createDatabaseFromSqlFile(const Text& sqlPath, const Text& dbPath) {
    std::ifstream in(utf8(sqlPath), std::ios::binary);
    // The script is opened before the target is touched, so a missing script leaves an existing
    // database as it was.
    if (!in) fail(err::FileNotFound, sqlPath);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Drops a UTF-8 byte order mark, but only at the very start of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    createDatabaseFromSql(text, dbPath);
}

}  // namespace qm::dao
