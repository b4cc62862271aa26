#pragma once
// What the desktop database's sources share and nobody outside the layer sees: the connection
// and the cursor behind the public objects, the layer's error raising and its statement helpers.

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/dao.h"
#include "platform/system/codepage.h"

namespace qm::dao::detail {

// Counts behind counters().
inline std::atomic<uint64_t> gOpens{0}, gRecordsets{0}, gRecords{0}, gExecutes{0};

inline std::string utf8(TextView t) { return codepage::toUtf8(t); }

// Raises a database error number with its standard text, the name put in its place.
[[noreturn]] void fail(int32_t number, TextView name = {});
// Raises the layer's error for a failed SQLite call on `db`.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc);

struct Connection {
    sqlite3* db = nullptr;
    int lockFd = -1;
    std::string lockPath;
    enum class Mode { Internal, Read, Write } mode = Mode::Write;
    std::vector<std::weak_ptr<Cursor>> cursors;

    ~Connection() { close(); }
    void close() noexcept;
    sqlite3* live() const {
        if (!db) fail(err::ObjectInvalid);
        return db;
    }
};

struct Cursor {
    std::shared_ptr<Connection> conn;
    sqlite3_stmt* stmt = nullptr;
    bool eof = true;
    bool bof = true;
    int32_t count = 0;
    std::vector<Text> names;

    ~Cursor() { finalize(); }
    void finalize() noexcept {
        if (stmt) sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    bool open() const noexcept { return stmt != nullptr && conn && conn->db; }
    void step();
};

// Sets the connection's mode for the life of a scope.
class ModeScope {
public:
    ModeScope(Connection& c, Connection::Mode m) : c_(c), old_(c.mode) { c.mode = m; }
    ~ModeScope() { c_.mode = old_; }

private:
    Connection& c_;
    Connection::Mode old_;
};

// A prepared statement owned by a scope.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

// Prepares exactly one statement; a second statement after it raises 3142.
sqlite3_stmt* prepareOne(Connection& c, const std::string& sql, Connection::Mode mode);
// Refuses (3093) a SELECT DISTINCT ordered by a term that is not one of its selected columns.
void refuseOrderOutsideDistinct(std::string_view sql);
// Refuses every SQL action a statement of the connection's current mode may not take.
int authorizer(void* ctx, int action, const char*, const char*, const char*, const char*);

// A table or view name in double quotes, as SQLite reads a name whatever it holds.
std::string quotedName(const std::string& name);

std::vector<Text> columnNames(sqlite3_stmt* st);
// A result set over a prepared statement, which it owns from then on.
RecordsetRef openCursor(const std::shared_ptr<Connection>& conn, sqlite3_stmt* st);
// Binds a parameter value as the database stores it.
void bindValue(sqlite3_stmt* st, int idx, const Variant& v);
// Snapshot types a result set may be opened with (3001 for any other).
void checkType(int32_t type);

// The value of a column as text, as the engine showed it.
void appendInt(Text& out, sqlite3_int64 v);
void appendReal(Text& out, double v);

}  // namespace qm::dao::detail
