// Connections: opening a database file with its sidecar lock, the statements a connection may
// prepare, closing; and the engine that opens them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/automation/convert.h"
#include "platform/dao/internal.h"
#include "platform/system/files.h"

namespace qm::dao {

using detail::Connection;
using detail::fail;
using detail::utf8;

namespace {

// The lock file holds two one-byte locks of its open file description: the use lock (shared or
// exclusive, held for the life of the connection) and the gate. A holder that may be the last one
// takes the gate exclusively before it tries the use lock exclusively and removes the file; an
// opener holds the gate shared while it takes the use lock and checks that its file is still the
// one at the path. So an opener never sees the use lock of a holder that is only making sure it
// is the last, and no opener keeps a lock on a file that has just been removed.
constexpr off_t kUseByte = 0;
constexpr off_t kGateByte = 1;

bool lockByte(int fd, off_t byte, short type, bool wait) noexcept {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &l) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool samePath(int fd, const std::string& path) noexcept {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

void releaseLock(int fd, const std::string& path) noexcept {
    if (fd < 0) return;
    // The gate is waited for only as long as an opener takes to check its lock.
    if (lockByte(fd, kGateByte, F_WRLCK, true) && lockByte(fd, kUseByte, F_WRLCK, false) && samePath(fd, path))
        ::unlink(path.c_str());
    ::close(fd);  // drops both locks
}

int acquireLock(const std::string& dbPath, const Text& name, bool exclusive, bool readOnly, std::string& lockPath) {
    lockPath = dbPath + ".lck";
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (readOnly && !exclusive) return -1;  // a read-only folder: nobody can write anyway
            fail(err::FileInUse, name);
        }
        if (!lockByte(fd, kGateByte, F_RDLCK, true)) {
            ::close(fd);
            fail(err::FileInUse, name);
        }
        bool locked = lockByte(fd, kUseByte, exclusive ? F_WRLCK : F_RDLCK, false);
        bool current = samePath(fd, lockPath);
        lockByte(fd, kGateByte, F_UNLCK, false);
        if (!current) {  // removed by its last holder meanwhile: try the file now at the path
            ::close(fd);
            continue;
        }
        if (!locked) {
            ::close(fd);
            fail(err::FileInUse, name);
        }
        return fd;
    }
    fail(err::FileInUse, name);
}

// The read that makes SQLite check the file (and roll back a journal a dead writer left).
int firstRead(sqlite3* db) noexcept {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

int rollBackLeftJournal(const std::string& path, int busyTimeoutMs) noexcept {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        rc = firstRead(db);
    }
    sqlite3_close_v2(db);
    return rc;
}

}  // namespace

// Finalizes the live cursors first, then closes the database, and gives up the lock last, so no
// other opener gets in while this connection still has the file open. Resetting both fields makes
// a second call harmless.
void Connection::close() noexcept {
    for (auto& w : cursors)
        if (auto c = w.lock()) c->finalize();
    cursors.clear();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    releaseLock(lockFd, lockPath);
    lockFd = -1;
}

namespace detail {

// SQLite calls this while compiling a statement. A denial makes the compilation fail with
// SQLITE_AUTH, which prepareOne reports as InvalidOperation.
int authorizer(void* ctx, int action, const char*, const char*, const char*, const char*) {
    auto* c = static_cast<Connection*>(ctx);
    if (c->mode == Connection::Mode::Internal) return SQLITE_OK;
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_PRAGMA: return SQLITE_DENY;  // no statement may reach other files or change the connection
        default: break;
    }
    // Read mode works from a list of allowed actions, so an action not named here, such as an
    // insert or a table creation, is refused.
    if (c->mode == Connection::Mode::Read) {
        switch (action) {
            case SQLITE_SELECT:
            case SQLITE_READ:
            case SQLITE_FUNCTION:
            case SQLITE_RECURSIVE: return SQLITE_OK;
            default: return SQLITE_DENY;
        }
    }
    return SQLITE_OK;
}

// Prepares exactly one statement; a second statement after it raises 3142.
sqlite3_stmt* prepareOne(Connection& c, const std::string& sql, Connection::Mode mode) {
    ModeScope scope(c, mode);
    sqlite3* db = c.live();
    // SQLite would stop reading at a NUL and silently pass over what follows it.
    if (sql.find('\0') != std::string::npos) fail(err::CharactersAfterEnd);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        if (rc == SQLITE_AUTH || sqlite3_errcode(db) == SQLITE_AUTH) fail(err::InvalidOperation);
        raiseSqlite(db, rc);
    }
    if (!st) fail(err::SyntaxError, L"");  // only blanks or comments
    if (tail && *tail) {
        sqlite3_stmt* second = nullptr;
        const char* tail2 = nullptr;
        int rc2 = sqlite3_prepare_v2(db, tail, -1, &second, &tail2);
        bool more = rc2 != SQLITE_OK || second != nullptr;
        if (second) sqlite3_finalize(second);
        if (more) {
            sqlite3_finalize(st);
            fail(err::CharactersAfterEnd);
        }
    }
    if (mode == Connection::Mode::Read) {
        try {
            refuseOrderOutsideDistinct(std::string_view(sql.data(), tail ? tail - sql.c_str() : sql.size()));
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
    }
    return st;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Engine.

EngineRef Engine::instance() {
    static EngineRef engine = std::make_shared<Engine>();
    return engine;
}

DatabaseRef OpenDatabase(const Text& name, bool exclusive, bool readOnly) {
    return Engine::instance()->OpenDatabase(name, exclusive, readOnly);
}

DatabaseRef Engine::OpenDatabase(const Text& name, bool exclusive, bool readOnly) {
    sys::checkFileName(name);
    if (trimBlanks(name).empty()) fail(err::CannotOpen, name);
    std::string path = utf8(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) fail(err::FileNotFound, name);
        fail(err::CannotOpen, name);
    }
    if (!S_ISREG(st.st_mode)) fail(err::CannotOpen, name);
    if (st.st_size == 0) fail(err::NotADatabase, name);  // SQLite would take an empty file as a new database

    auto conn = std::make_shared<Connection>();
    conn->lockFd = acquireLock(path, name, exclusive, readOnly, conn->lockPath);
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        conn->close();
        fail(err::CannotOpen, name);
    }
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, busyTimeoutMs_);
    registerCollations(conn->db);
    sqlite3_set_authorizer(conn->db, detail::authorizer, conn.get());
    {
        detail::ModeScope scope(*conn, Connection::Mode::Internal);
        rc = firstRead(conn->db);
        // A writer that died in a transaction left its journal behind, which a read-only
        // connection cannot roll back: a passing read-write connection does, then the read runs.
        if ((rc == SQLITE_READONLY_ROLLBACK || rc == SQLITE_READONLY_RECOVERY) && readOnly &&
            rollBackLeftJournal(path, busyTimeoutMs_) == SQLITE_OK)
            rc = firstRead(conn->db);
        if (rc != SQLITE_OK) {
            int code = rc & 0xFF;
            conn->close();
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) fail(err::NotADatabase, name);
            // A journal nobody here can roll back: the database stays unusable until someone can.
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_READONLY) fail(err::Locked);
            fail(err::CannotOpen, name);
        }
        if (!readOnly) sqlite3_exec(conn->db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    }
    ++detail::gOpens;
    return std::make_shared<Database>(conn, name);
}

Variant Engine::openDatabaseByName(const Text& name, const Variant& options, const Variant& readOnly) {
    // An omitted argument arrives as Empty or as the missing-argument value, and both mean false.
    bool ex = options.isEmpty() || options.isMissing() ? false : CBool(options);
    bool ro = readOnly.isEmpty() || readOnly.isMissing() ? false : CBool(readOnly);
    return Variant(OpenDatabase(name, ex, ro));
}

void Engine::describe(Members<Engine>& m) {
    m.method(L"OpenDatabase", &Engine::openDatabaseByName, {Variant(false), Variant(false)});
}

}  // namespace qm::dao
