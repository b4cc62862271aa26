// The desktop database over SQLite.
#include "platform/dao/dao.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/system/codepage.h"

namespace qm::dao {

namespace {

// Process-wide totals over all connections. Each is atomic on its own; counters() loads them one
// after another, not as a single snapshot.
std::atomic<uint64_t> gOpens{0}, gRecordsets{0}, gRecords{0}, gExecutes{0};

std::string utf8(TextView t) { return codepage::toUtf8(t); }

// Puts the name in place of the first "|" of the error text: FileNotFound with "a.db" gives "No se
// pudo encontrar el archivo 'a.db'." An empty name just removes the bar, and a text without a bar
// is returned unchanged.
Text fill(int32_t number, TextView name) {
    Text t = errorText(number);
    auto p = t.find(L'|');
    if (p != Text::npos) t.replace(p, 1, name);
    return t;
}

[[noreturn]] void fail(int32_t number, TextView name = {}) {
    throw AutomationError(number, fill(number, name), L"DAO");
}

// Appends UTF-8 bytes decoded to `out` with one allocation; a malformed sequence is decoded by
// the code page layer (U+FFFD), as every other text of the system is.
void appendUtf8(Text& out, const unsigned char* s, std::size_t n) {
    // Grows the text by one character per input byte, the most that the one- to three-byte forms
    // handled here can need, then writes through a raw pointer and trims to the k characters
    // produced.
    std::size_t base = out.size();
    out.resize(base + n);
    wchar_t* w = out.data() + base;
    std::size_t i = 0, k = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            w[k++] = static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        uint32_t cp;
        std::size_t len;
        if ((b & 0xE0) == 0xC0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            cp = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
            // An overlong form: C1 81 would decode to 41, which must be written as one byte.
            // Breaking before i advances leaves the whole sequence to the general decoder.
            if (cp < 0x80) break;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
            cp = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
            // Rejects overlong three-byte forms and surrogates; ED A0 80, for instance, would give
            // D800.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) break;
        } else {
            break;  // four-byte or malformed: the general decoder takes the rest
        }
        w[k++] = static_cast<wchar_t>(cp);
        i += len;
    }
    // Trims the unused tail before the rest is appended; otherwise the general decoder's text
    // would land after filler characters.
    out.resize(base + k);
    if (i < n) out += codepage::fromUtf8(std::string_view(reinterpret_cast<const char*>(s + i), n - i));
}

void appendInt(Text& out, sqlite3_int64 v) {
    // The longest value, -9223372036854775808, takes 20 characters and the terminator, so 24 is
    // enough.
    char buf[24];
    int len = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    for (int i = 0; i < len; ++i) out.push_back(static_cast<wchar_t>(buf[i]));
}

// A real as the engine showed it: 15 significant digits, "." for decimals, no exponent for
// magnitudes from 1E-06 up to below 1E+15.
void appendReal(Text& out, double v) {
    // NaN is the one value that differs from itself.
    if (v != v) {
        out += L"NaN";
        return;
    }
    // Negative zero compares equal to zero too, so it is written without a sign.
    if (v == 0) {
        out.push_back(L'0');
        return;
    }
    // The bounds are the largest finite double, so only the infinities get past them.
    if (v > 1.7976931348623157e308 || v < -1.7976931348623157e308) {
        out += v < 0 ? L"-Inf" : L"Inf";
        return;
    }
    char buf[40];
    // One digit before the point and 14 after give the 15 significant digits: 1234.5 prints as
    // 1.23450000000000e+03, from which digits becomes "12345" and exp 3.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* p = buf;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    std::string digits;
    // Keeping just the digits drops the decimal mark, whichever character the C locale prints for
    // it. The loop stops at the "e", so p + 1 is the signed exponent.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    int exp = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s;
    if (neg) s.push_back('-');
    int nd = static_cast<int>(digits.size());
    if (exp >= -6 && exp < 15) {
        if (exp >= 0) {
            // Writes exp + 1 integer digits, padding with zeros when the stripped digits run out:
            // 1500 has digits "15" and exp 3, giving "1500". For 1234.5 this writes "1234" and the
            // next step adds ".5".
            for (int i = 0; i <= exp; ++i) s.push_back(i < nd ? digits[i] : '0');
            if (nd > exp + 1) {
                s.push_back('.');
                s.append(digits, exp + 1, std::string::npos);
            }
        } else {
            s += "0.";
            // The exponent tells how many zeros follow the point: 0.00025 has digits "25" and exp
            // -4, so three zeros go in before them.
            s.append(static_cast<std::size_t>(-exp - 1), '0');
            s += digits;
        }
    } else {
        s.push_back(digits[0]);
        if (nd > 1) {
            s.push_back('.');
            s.append(digits, 1, std::string::npos);
        }
        char e[16];
        // The exponent has a sign and at least two digits, so 1.5e20 ends up as "1.5E+20".
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        s += e;
    }
    for (char c : s) out.push_back(static_cast<wchar_t>(c));
}

// Decodes one UTF-8 character at s[i] (advancing i); invalid bytes read as themselves.
inline uint32_t nextChar(const unsigned char* s, int n, int& i) {
    unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    // A stray continuation byte, an invalid lead byte or a sequence cut off by the end of the text
    // consumes one byte. The returned value lies above 10FFFF, the last code point, so it equals
    // no real character and sorts after all of them.
    if (extra == 0 || i + extra >= n) {
        ++i;
        return 0x110000u + b;
    }
    // The shift leaves the payload bits of the lead byte: 1F, 0F or 07 for one, two or three
    // continuation bytes. C3 B1 gives 3, then 3 * 64 + 31 hex = F1, the letter ñ.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = s[i + k];
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0x110000u + b;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Compares two UTF-8 texts without regard to case, returning -1, 0 or 1. Indexes declared NOCASE
// are stored in this order, so changing the folding makes existing files disagree with their own
// indexes and calls for rebuilding them.
int noCaseCollation(void*, int na, const void* pa, int nb, const void* pb) {
    auto* a = static_cast<const unsigned char*>(pa);
    auto* b = static_cast<const unsigned char*>(pb);
    int i = 0, j = 0;
    while (i < na && j < nb) {
        uint32_t x, y;
        // Fast path for pairs of plain ASCII characters. Folding goes to upper case, which places
        // "_" (95) after the letters: "ab" sorts before "a_".
        if (a[i] < 0x80 && b[j] < 0x80) {
            x = a[i++];
            y = b[j++];
            if (x >= 'a' && x <= 'z') x -= 32;
            if (y >= 'a' && y <= 'z') y -= 32;
        } else {
            x = nextChar(a, na, i);
            y = nextChar(b, nb, j);
            // Folding stops at 17F, the end of Latin Extended-A. Characters above it compare by
            // code point, and the markers for malformed bytes never reach the narrowing cast.
            if (x < 0x180) x = static_cast<uint32_t>(foldUpper(static_cast<wchar_t>(x)));
            if (y < 0x180) y = static_cast<uint32_t>(foldUpper(static_cast<wchar_t>(y)));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal prefixes the shorter text sorts first: "ab" before "abc".
    if (i < na) return 1;
    if (j < nb) return -1;
    return 0;
}

}  // namespace

namespace detail {

// One open database with its sidecar lock. The Database, its query definitions and its cursors
// share ownership, so the handle outlives whichever of them is dropped first, unless close() is
// called explicitly.
struct Connection {
    sqlite3* db = nullptr;
    int lockFd = -1;
    std::string lockPath;
    // Tells the authorizer what the statement being compiled may do. Write is the resting state;
    // ModeScope changes it for the length of a call.
    enum class Mode { Internal, Read, Write } mode = Mode::Write;
    // Weak, because each cursor holds its connection strongly; strong references here would form a
    // cycle and neither would be freed.
    std::vector<std::weak_ptr<Cursor>> cursors;

    ~Connection() { close(); }
    void close() noexcept;
    sqlite3* live() const {
        if (!db) fail(err::ObjectInvalid);
        return db;
    }
};

// The state a Recordset and its Field objects share: one forward-only statement positioned on the
// current row. Fields read straight from the statement, so stepping it changes what they return.
struct Cursor {
    std::shared_ptr<Connection> conn;
    sqlite3_stmt* stmt = nullptr;
    bool eof = true;
    bool bof = true;
    // Rows reached so far, not the size of the result.
    int32_t count = 0;
    std::vector<Text> names;

    ~Cursor() { finalize(); }
    // May run several times: by Close, by the recordset's destructor and by the connection. Once
    // the statement is gone open() is false, and holders raise ObjectInvalid instead of touching
    // freed memory.
    void finalize() noexcept {
        if (stmt) sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    bool open() const noexcept { return stmt != nullptr && conn && conn->db; }
    void step();
};

}  // namespace detail

using detail::Connection;
using detail::Cursor;

namespace {

void releaseLock(int fd, const std::string& path) noexcept {
    if (fd < 0) return;
    // The last holder removes the lock file; an opener racing with the removal sees that the
    // file it locked is no longer the one at the path and tries again.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
}

int acquireLock(const std::string& dbPath, const Text& name, bool exclusive, bool readOnly, std::string& lockPath) {
    lockPath = dbPath + ".lck";
    // Each round opens the path afresh, because the previous holder may have removed the file in
    // between. After 20 rounds the database is reported as in use.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (readOnly && !exclusive) return -1;  // a read-only folder: nobody can write anyway
            fail(err::FileInUse, name);
        }
        // LOCK_NB makes a conflict fail at once rather than wait. The lock belongs to the open
        // descriptor, so two conflicting opens inside the same process exclude each other as well.
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            fail(err::FileInUse, name);
        }
        struct stat a {
        }, b{};
        if (::fstat(fd, &a) == 0 && ::stat(lockPath.c_str(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev)
            return fd;
        ::close(fd);
    }
    fail(err::FileInUse, name);
}

}  // namespace

// Statements must go before the handle: sqlite3_close_v2 puts off the real close while any remain,
// and the lock would then be released with the file still open. The destructor calls this again,
// which then finds nothing to do.
void detail::Connection::close() noexcept {
    for (auto& w : cursors)
        if (auto c = w.lock()) c->finalize();
    cursors.clear();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    releaseLock(lockFd, lockPath);
    lockFd = -1;
}

namespace {

// Raises the layer's error for a failed SQLite call on `db`.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, Connection::Mode mode = Connection::Mode::Write) {
    // The extended code separates the kinds of constraint failure, which all share one primary
    // code.
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Text wmsg = codepage::fromUtf8(msg);
    switch (ext) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE: fail(err::DuplicateKey);
        case SQLITE_CONSTRAINT_NOTNULL: {
            // SQLite's message reads like "NOT NULL constraint failed: clientes.nombre"; the part
            // after the colon fills the name slot of the error text.
            auto p = msg.find(": ");
            fail(err::NullNotAllowed, p == std::string::npos ? Text() : codepage::fromUtf8(msg.substr(p + 2)));
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY: throw AutomationError(err::RelatedRecordRequired, wmsg, L"DAO");
        default: break;
    }
    // The low byte is the primary code, so extended variants share a case: SQLITE_BUSY_SNAPSHOT,
    // 517, reduces to 5, SQLITE_BUSY.
    switch (rc & 0xFF) {
        case SQLITE_CONSTRAINT: throw AutomationError(err::ValidationRule, wmsg, L"DAO");
        case SQLITE_BUSY:
        case SQLITE_LOCKED: fail(err::Locked);
        case SQLITE_READONLY: fail(err::ReadOnly);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: fail(err::NotADatabase);
        case SQLITE_AUTH: fail(err::InvalidOperation);
        case SQLITE_NOMEM: qm::raise(qm::err::OutOfMemory);
        default: break;
    }
    // SQLite reports a missing table and bad syntax under the same general code, so the message
    // text tells them apart. The prefix is 15 characters long and the table name follows it.
    if (msg.rfind("no such table: ", 0) == 0) fail(err::TableNotFound, codepage::fromUtf8(msg.substr(15)));
    if (msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos ||
        msg.find("unrecognized token") != std::string::npos)
        throw AutomationError(err::SyntaxError, wmsg, L"DAO");
    throw AutomationError(err::Engine, wmsg, L"DAO");
}

int authorizer(void* ctx, int action, const char*, const char*, const char*, const char*) {
    auto* c = static_cast<Connection*>(ctx);
    // The layer's own statements pass unchecked, so Internal must not be in force while a caller's
    // SQL is compiled.
    if (c->mode == Connection::Mode::Internal) return SQLITE_OK;
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
        case SQLITE_PRAGMA: return SQLITE_DENY;  // no statement may reach other files or change the connection
        default: break;
    }
    // Statements that return rows to callers are limited to selecting, reading columns, calling
    // functions and recursive queries. Everything else is denied, so a write cannot come in
    // through OpenRecordset.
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

// Sets the connection's mode for the life of a scope.
class ModeScope {
public:
    // Remembers the former mode rather than assuming Write, so scopes nest: findQuery holds
    // Internal while the QueryDef it builds enters Read. The destructor restores it on exceptions
    // too.
    ModeScope(Connection& c, Connection::Mode m) : c_(c), old_(c.mode) { c.mode = m; }
    ~ModeScope() { c_.mode = old_; }

private:
    Connection& c_;
    Connection::Mode old_;
};

// A prepared statement owned by a scope.
struct Stmt {
    // Filled directly through &q.s by the prepare calls; it stays null when preparing fails, and
    // then there is nothing to finalize.
    sqlite3_stmt* s = nullptr;
    ~Stmt() {
        if (s) sqlite3_finalize(s);
    }
};

// Prepares exactly one statement; a second statement after it raises 3142.
sqlite3_stmt* prepareOne(Connection& c, const std::string& sql, Connection::Mode mode) {
    // The mode must be set before compiling, since that is when the authorizer is asked. The
    // caller owns the returned statement and must finalize it or hand it to openCursor.
    ModeScope scope(c, mode);
    sqlite3* db = c.live();
    // SQLite would stop reading at a NUL and silently pass over what follows it.
    if (sql.find('\0') != std::string::npos) fail(err::CharactersAfterEnd);
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
    if (rc != SQLITE_OK) {
        // A denial by the authorizer is reported as an invalid operation, before raiseSqlite looks
        // at the message.
        if (rc == SQLITE_AUTH || sqlite3_errcode(db) == SQLITE_AUTH) fail(err::InvalidOperation);
        raiseSqlite(db, rc);
    }
    if (!st) fail(err::SyntaxError, L"");  // only blanks or comments
    // Text is left after the first statement. It passes if it compiles to nothing, as blanks and
    // comments do; a real statement or an error means extra SQL, which must not be ignored in
    // silence.
    if (tail && *tail) {
        sqlite3_stmt* second = nullptr;
        const char* tail2 = nullptr;
        int rc2 = sqlite3_prepare_v2(db, tail, -1, &second, &tail2);
        bool more = rc2 != SQLITE_OK || second != nullptr;
        if (second) sqlite3_finalize(second);
        if (more) {
            // Nothing owns the first statement yet, so it has to be released before raising.
            sqlite3_finalize(st);
            fail(err::CharactersAfterEnd);
        }
    }
    return st;
}

std::vector<Text> columnNames(sqlite3_stmt* st) {
    std::vector<Text> names;
    int n = sqlite3_column_count(st);
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char* nm = sqlite3_column_name(st, i);
        names.push_back(codepage::fromUtf8(nm ? nm : ""));
    }
    return names;
}

RecordsetRef openCursor(const std::shared_ptr<Connection>& conn, sqlite3_stmt* st) {
    // `st` is owned from here on.
    auto cur = std::make_shared<Cursor>();
    cur->conn = conn;
    cur->stmt = st;
    // A cursor must read and must have columns; a statement that would write, or that returns no
    // columns, is released and refused.
    if (!sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0) {
        cur->finalize();
        fail(err::InvalidOperation);
    }
    cur->names = columnNames(st);
    ++gRecordsets;
    // Steps at once so that the recordset opens on its first row. RecordCount is therefore 1 right
    // after opening a result with rows, and 0 for an empty one.
    cur->eof = false;
    cur->step();
    // An empty result reports both BOF and EOF; otherwise both are false at this point.
    cur->bof = cur->eof;
    conn->cursors.push_back(cur);
    // Drop entries of cursors already gone so the list stays short.
    if (conn->cursors.size() > 16) {
        std::erase_if(conn->cursors, [](const std::weak_ptr<Cursor>& w) { return w.expired(); });
    }
    return std::make_shared<Recordset>(cur);
}

void bindValue(sqlite3_stmt* st, int idx, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.vt()) {
        case VarType::Empty:
        case VarType::Null: rc = sqlite3_bind_null(st, idx); break;
        case VarType::Integer: rc = sqlite3_bind_int64(st, idx, *v.getIf<int16_t>()); break;
        case VarType::Long: rc = sqlite3_bind_int64(st, idx, *v.getIf<int32_t>()); break;
        case VarType::Byte: rc = sqlite3_bind_int64(st, idx, *v.getIf<uint8_t>()); break;
        // True is stored as -1, the platform's numeric value for it, so comparisons written
        // against -1 match.
        case VarType::Boolean: rc = sqlite3_bind_int64(st, idx, *v.getIf<bool>() ? -1 : 0); break;
        case VarType::Single: rc = sqlite3_bind_double(st, idx, *v.getIf<float>()); break;
        case VarType::Double: rc = sqlite3_bind_double(st, idx, *v.getIf<double>()); break;
        case VarType::Currency: {
            Currency c = *v.getIf<Currency>();
            // Whole amounts are bound as integers and stay exact: 120000 units bind as 12, while
            // 125000 units bind as the real 12.5.
            if (c.units % Currency::kScale == 0)
                rc = sqlite3_bind_int64(st, idx, c.units / Currency::kScale);
            else
                rc = sqlite3_bind_double(st, idx, c.toDouble());
            break;
        }
        case VarType::Date: {
            double serial = v.getIf<Date>()->serial;
            // Days since 1899-12-30 to a civil date.
            long long days = static_cast<long long>(serial < 0 ? -std::floor(-serial) : std::floor(serial));
            // The day part was truncated toward zero and the fraction counts forward from it even
            // for negative serials: -1.25 is day -1 plus 0.25, that is 1899-12-29 06:00.
            double frac = std::abs(serial - static_cast<double>(days));
            // Counts in years that begin in March, so the leap day falls at the end. Serial 45292
            // gives z 739191, era 5, doe 8706, yoe 23 and doy 306; mp is then 10 and d is 1, which
            // is 1 January, and the year moves from 2023 to 2024.
            long long z = days - 25569 + 719468;  // to days since 0000-03-01 (25569 = 1970-01-01)
            // Rounds toward minus infinity: without the adjustment z = -1 would fall in era 0 with
            // a negative day of era.
            long long era = (z >= 0 ? z : z - 146096) / 146097;
            long long doe = z - era * 146097;
            long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            long long y = yoe + era * 400;
            long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
            long long mp = (5 * doy + 2) / 153;
            long long d = doy - (153 * mp + 2) / 5 + 1;
            long long m = mp < 10 ? mp + 3 : mp - 9;
            // January and February belong to the March-based year that began the calendar year
            // before.
            if (m <= 2) ++y;
            long long secs = static_cast<long long>(std::llround(frac * 86400.0));
            char buf[96];
            // Midnight is written as a date alone: 45292 gives "2024-01-01" and 45292.5 gives
            // "2024-01-01 12:00:00".
            if (secs == 0)
                std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", y, m, d);
            else
                std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, secs / 3600,
                              (secs / 60) % 60, secs % 60);
            // SQLITE_TRANSIENT makes SQLite copy the text now, since buf is gone before the
            // statement runs.
            rc = sqlite3_bind_text(st, idx, buf, -1, SQLITE_TRANSIENT);
            break;
        }
        case VarType::String: {
            std::string s = utf8(*v.getIf<Text>());
            rc = sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        // Objects and error values, including the missing-argument marker, have no database form.
        default: qm::raise(qm::err::TypeMismatch);
    }
    if (rc != SQLITE_OK) raiseSqlite(sqlite3_db_handle(st), rc);
}

// Looks up a stored query (catalog first, then views).
QueryDefRef findQuery(const std::shared_ptr<Connection>& conn, const Text& name) {
    // Internal mode lets these lookups through the authorizer. The result is null when no query
    // has the name, leaving each caller to choose between an error and another lookup.
    ModeScope scope(*conn, Connection::Mode::Internal);
    sqlite3* db = conn->live();
    std::string n = utf8(name);
    // Runs one lookup with the name bound as ?1 and copies out both texts before the statement is
    // finalized, since SQLite's column pointers die with it.
    auto lookup = [&](const char* sql, Text& outName, Text& outSql) {
        Stmt q;
        int rc = sqlite3_prepare_v2(db, sql, -1, &q.s, nullptr);
        if (rc != SQLITE_OK) raiseSqlite(db, rc);
        sqlite3_bind_text(q.s, 1, n.data(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(q.s);
        if (rc == SQLITE_ROW) {
            outName = codepage::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)));
            const unsigned char* t = sqlite3_column_text(q.s, 1);
            outSql = codepage::fromUtf8(t ? reinterpret_cast<const char*>(t) : "");
            return true;
        }
        if (rc != SQLITE_DONE) raiseSqlite(db, rc);
        return false;
    };
    Text foundName, foundSql;
    // The catalog table is optional. Its presence is checked first, because preparing a query
    // against a missing table would raise instead of moving on to the views.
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
    if (lookup("SELECT name, sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE", foundName,
               foundSql)) {
        // The definition keeps the view's CREATE VIEW text as its SQL but is opened by selecting
        // from the view. Doubling inner quotes keeps the name a single identifier: a"b becomes
        // "a""b".
        std::string quoted = "\"";
        for (char c : utf8(foundName)) {
            if (c == '"') quoted.push_back('"');
            quoted.push_back(c);
        }
        quoted.push_back('"');
        return std::make_shared<QueryDef>(conn, foundName, foundSql, "SELECT * FROM " + quoted);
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

// Collects the first column of the query. The SQL runs in Internal mode, outside the authorizer's
// limits, so it must be fixed text and never come from a caller.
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

// The underscore is a wildcard in LIKE, hence the escape: without it a user table called
// "sqliteX1" would be hidden along with SQLite's own. The query catalog is left out as well.
constexpr const char* kTablesSql =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
    "AND name <> 'qm_querydefs' COLLATE NOCASE ORDER BY name";

// The type is only validated; both accepted values lead to the same forward-only cursor.
void checkType(int32_t type) {
    if (type != dbOpenSnapshot && type != 8 /* forward-only */) fail(err::InvalidArgument);
}

}  // namespace

void detail::Cursor::step() {
    if (!open()) fail(err::ObjectInvalid);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        eof = false;
        ++count;
        ++gRecords;
    } else if (rc == SQLITE_DONE) {
        eof = true;
    } else {
        // Marks the end before raising, so a read after the failure reports no current record
        // instead of looking at an invalid row.
        eof = true;
        raiseSqlite(conn->db, rc);
    }
}

// ---------------------------------------------------------------------------------------------
// Error texts.

Text errorText(int32_t number) {
    // A "|" marks where fill() puts the name. Numbers without an entry here fall back to the
    // platform's general descriptions.
    switch (number) {
        case err::Engine: return L"Error reservado (|); no hay mensaje para este error.";
        case err::InvalidArgument: return L"Argumento no válido.";
        case err::NoCurrentRecord: return L"No hay registro activo.";
        case err::DuplicateKey:
            return L"Los cambios solicitados en la tabla no se realizaron correctamente porque crearían valores "
                   L"duplicados en el índice, clave principal o relación. Cambie los datos en el campo o los campos "
                   L"que contienen datos duplicados, quite el índice o vuelva a definirlo para permitir entradas "
                   L"duplicadas e inténtelo de nuevo.";
        case err::FileNotFound: return L"No se pudo encontrar el archivo '|'.";
        case err::ReadOnly: return L"No se puede actualizar. La base de datos o el objeto es de sólo lectura.";
        case err::CannotOpen:
            return L"'|' no es una ruta válida. Asegúrese de que la ruta de acceso está escrita correctamente.";
        case err::FileInUse: return L"No se pudo usar '|'; el archivo ya está en uso.";
        case err::TooFewParameters: return L"Pocos parámetros. Se esperaba |.";
        case err::SelectNotExecutable: return L"No se puede ejecutar una consulta de selección.";
        case err::SyntaxError: return L"Error de sintaxis en la instrucción SQL '|'.";
        case err::TableNotFound:
            return L"El motor de base de datos no puede encontrar la tabla o consulta de entrada '|'. Asegúrese de "
                   L"que existe y que su nombre está escrito correctamente.";
        case err::CharactersAfterEnd: return L"Se encontraron caracteres después del final de la instrucción SQL.";
        case err::RelatedRecordRequired:
            return L"No se puede agregar o cambiar el registro porque se necesita un registro relacionado en la "
                   L"tabla '|'.";
        case err::Locked: return L"No se pudo actualizar; bloqueado actualmente.";
        case err::InvalidOperation: return L"Operación no válida.";
        case err::ItemNotFound: return L"Elemento no encontrado en esta colección.";
        case err::NullNotAllowed:
            return L"El campo '|' no puede contener un valor nulo porque la propiedad Requerido para este campo "
                   L"está establecida a True. Introduzca un valor en este campo.";
        case err::ValidationRule:
            return L"Uno o más valores no están permitidos por la regla de validación establecida. Introduzca un "
                   L"valor que la expresión de este campo pueda aceptar.";
        case err::NotADatabase: return L"Formato de base de datos '|' no reconocido.";
        case err::ObjectInvalid: return L"El objeto no es válido o ya no está establecido.";
        default: return qm::errorDescription(number);
    }
}

Counters counters() noexcept {
    Counters c;
    c.opens = gOpens.load();
    c.recordsets = gRecordsets.load();
    c.records = gRecords.load();
    c.executes = gExecutes.load();
    return c;
}

// Uses the same comparison as SQL, so names ordered in memory agree with a NOCASE ordering made by
// the database.
int compareNoCaseUtf8(std::string_view a, std::string_view b) noexcept {
    return noCaseCollation(nullptr, static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
}

void registerCollations(sqlite3* db) {
    // Replaces SQLite's built-in NOCASE, which folds just the ASCII letters. The replacement holds
    // per connection, so it must be made on each one before its first statement.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, noCaseCollation, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Engine.

namespace {
// Lets exists() answer without calling instance(), which would create the engine as a side effect.
std::atomic<bool> gEngineExists{false};
}

EngineRef Engine::instance() {
    // The initializer of a local static runs once even when threads race, so the flag is raised
    // together with the first creation.
    static EngineRef engine = [] {
        gEngineExists = true;
        return std::make_shared<Engine>();
    }();
    return engine;
}

bool Engine::exists() noexcept { return gEngineExists.load(); }

DatabaseRef OpenDatabase(const Text& name, bool exclusive, bool readOnly) {
    return Engine::instance()->OpenDatabase(name, exclusive, readOnly);
}

DatabaseRef Engine::OpenDatabase(const Text& name, bool exclusive, bool readOnly) {
    if (trimBlanks(name).empty()) fail(err::CannotOpen, name);
    std::string path = utf8(name);
    struct stat st {};
    // These checks come before the lock, so a mistyped name gets its own error and leaves no stray
    // lock file behind.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) fail(err::FileNotFound, name);
        fail(err::CannotOpen, name);
    }
    if (!S_ISREG(st.st_mode)) fail(err::CannotOpen, name);
    if (st.st_size == 0) fail(err::NotADatabase, name);  // SQLite would take an empty file as a new database

    auto conn = std::make_shared<Connection>();
    conn->lockFd = acquireLock(path, name, exclusive, readOnly, conn->lockPath);
    // Without the create flag SQLite never makes a new file here. NOMUTEX turns off its internal
    // locking, so one connection must not be used by two threads at once.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &conn->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails; close() releases it along with
        // the lock.
        conn->close();
        fail(err::CannotOpen, name);
    }
    sqlite3_extended_result_codes(conn->db, 1);
    sqlite3_busy_timeout(conn->db, busyTimeoutMs_);
    registerCollations(conn->db);
    // The raw pointer stays valid because the connection owns the handle and closes it in its own
    // destructor.
    sqlite3_set_authorizer(conn->db, authorizer, conn.get());
    {
        ModeScope scope(*conn, Connection::Mode::Internal);
        rc = sqlite3_exec(conn->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Extended codes are switched on above, so the primary code has to be cut out before
            // comparing.
            int code = rc & 0xFF;
            conn->close();
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) fail(err::NotADatabase, name);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) fail(err::Locked);
            fail(err::CannotOpen, name);
        }
        if (!readOnly) sqlite3_exec(conn->db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    }
    ++gOpens;
    return std::make_shared<Database>(conn, name, exclusive, readOnly);
}

Variant Engine::openDatabaseByName(const Text& name, const Variant& options, const Variant& readOnly) {
    bool ex = options.isEmpty() || options.isMissing() ? false : qm::detail::argToBool(options);
    bool ro = readOnly.isEmpty() || readOnly.isMissing() ? false : qm::detail::argToBool(readOnly);
    return Variant(OpenDatabase(name, ex, ro));
}

void Engine::describe(Members<Engine>& m) {
    m.method(L"OpenDatabase", &Engine::openDatabaseByName, {Variant(false), Variant(false)});
}

// ---------------------------------------------------------------------------------------------
// Database.

Database::Database(std::shared_ptr<Connection> conn, Text name, bool exclusive, bool readOnly)
    : conn_(std::move(conn)), name_(std::move(name)), exclusive_(exclusive), readOnly_(readOnly) {}

Database::~Database() = default;

bool Database::isOpen() const noexcept { return conn_ && conn_->db; }

sqlite3* Database::nativeHandle() const noexcept { return conn_ ? conn_->db : nullptr; }

// Entry check for the operations on an open database: after Close it raises ObjectInvalid instead
// of passing on a null handle.
Connection& Database::live() const {
    if (!conn_ || !conn_->db) fail(err::ObjectInvalid);
    return *conn_;
}

RecordsetRef Database::OpenRecordset(const Text& source, int32_t type, int32_t options) {
    Connection& c = live();
    checkType(type);
    Text s = trimBlanks(source);
    // A bare name stands for a stored query or a table of that name.
    bool bare = !s.empty() && s.find_first_of(L" \t\r\n(;,'\"") == Text::npos;
    // Without blanks, parentheses, commas, semicolons or quotes the text is tried as a name, with
    // or without surrounding brackets. A stored query wins over a table of the same name, and a
    // name matching neither goes on to be compiled as SQL.
    if (bare) {
        Text n = s;
        if (n.size() >= 2 && n.front() == L'[' && n.back() == L']') n = n.substr(1, n.size() - 2);
        if (auto q = findQuery(conn_, n)) return q->OpenRecordset(type, options);
        for (const Text& t : listNames(c, kTablesSql))
            if (equalsNoCase(t, n)) {
                // Uses the spelling stored in the database and quotes it, so that a table named
                // like an SQL keyword still opens.
                std::string quoted = "\"";
                for (char ch : utf8(t)) {
                    if (ch == '"') quoted.push_back('"');
                    quoted.push_back(ch);
                }
                quoted.push_back('"');
                return openCursor(conn_, prepareOne(c, "SELECT * FROM " + quoted, Connection::Mode::Read));
            }
    }
    sqlite3_stmt* st = prepareOne(c, utf8(source), Connection::Mode::Read);
    // Direct SQL has no place to supply parameter values, so any parameter is an error that tells
    // how many were expected. Stored queries take theirs through QueryDef.
    if (sqlite3_bind_parameter_count(st) > 0) {
        int n = sqlite3_bind_parameter_count(st);
        sqlite3_finalize(st);
        fail(err::TooFewParameters, std::to_wstring(n));
    }
    return openCursor(conn_, st);
}

void Database::Execute(const Text& sql, int32_t options) {
    Connection& c = live();
    Stmt q;
    q.s = prepareOne(c, utf8(sql), Connection::Mode::Write);
    // Both conditions are needed: an INSERT with RETURNING has columns but also writes, so it is
    // accepted, while a plain SELECT is refused.
    if (sqlite3_column_count(q.s) > 0 && sqlite3_stmt_readonly(q.s)) fail(err::SelectNotExecutable);
    if (sqlite3_bind_parameter_count(q.s) > 0)
        fail(err::TooFewParameters, std::to_wstring(sqlite3_bind_parameter_count(q.s)));
    // Counted after the checks, so refused statements do not count but those that fail while
    // running do.
    ++gExecutes;
    int rc;
    // Discards any rows, as RETURNING produces, because the statement is complete only when
    // stepped to the end.
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) raiseSqlite(c.db, rc);
    recordsAffected_ = sqlite3_changes(c.db);
}

QueryDefRef Database::QueryDefs(const Text& name) {
    // Raises on a closed or absent connection before findQuery dereferences it.
    live();
    if (auto q = findQuery(conn_, name)) return q;
    fail(err::ItemNotFound);
}

TableDefRef Database::TableDefs(const Text& name) {
    Connection& c = live();
    for (const Text& t : listNames(c, kTablesSql))
        if (equalsNoCase(t, name)) return std::make_shared<TableDef>(t, tableColumns(c, t));
    fail(err::ItemNotFound);
}

std::vector<Text> Database::tableNames() { return listNames(live(), kTablesSql); }

std::vector<Text> Database::queryNames() {
    Connection& c = live();
    // Views come first and catalog queries after them, each group sorted by itself. A name present
    // in both appears twice; opening it picks the catalog entry.
    std::vector<Text> out = listNames(c, "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name");
    bool hasCatalog = !listNames(c,
                                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'qm_querydefs' "
                                 "COLLATE NOCASE")
                           .empty();
    if (hasCatalog)
        for (Text& n : listNames(c, "SELECT name FROM qm_querydefs ORDER BY name")) out.push_back(std::move(n));
    return out;
}

void Database::Close() {
    // Closing twice raises ObjectInvalid. Recordsets still open lose their statements here and
    // raise the same error when next used.
    live();
    conn_->close();
}

Variant Database::openRecordsetByName(const Text& source, const Variant& type, const Variant& options) {
    int32_t t = type.isEmpty() || type.isMissing() ? dbOpenSnapshot : qm::detail::argToLong(type);
    int32_t o = options.isEmpty() || options.isMissing() ? dbReadOnly | dbForwardOnly : qm::detail::argToLong(options);
    return Variant(OpenRecordset(source, t, o));
}

void Database::executeByName(const Text& sql, const Variant& options) {
    Execute(sql, options.isEmpty() || options.isMissing() ? dbFailOnError : qm::detail::argToLong(options));
}

void Database::describe(Members<Database>& m) {
    m.get(L"Name", &Database::Name);
    m.method(L"OpenRecordset", &Database::openRecordsetByName,
             {Variant(dbOpenSnapshot), Variant(dbReadOnly | dbForwardOnly)});
    m.method(L"Execute", &Database::executeByName, {Variant(dbFailOnError)});
    m.get(L"RecordsAffected", &Database::RecordsAffected);
    // The cast picks the overload that takes a name, which the member's name alone would leave
    // ambiguous.
    m.method(L"QueryDefs", static_cast<QueryDefRef (Database::*)(const Text&)>(&Database::QueryDefs));
    m.method(L"TableDefs", static_cast<TableDefRef (Database::*)(const Text&)>(&Database::TableDefs));
    m.method(L"Close", &Database::Close);
}

// ---------------------------------------------------------------------------------------------
// Field.

Field::Field(Text name, std::shared_ptr<Cursor> cursor, int column)
    : name_(std::move(name)), cursor_(std::move(cursor)), column_(column) {}

sqlite3_stmt* Field::row() const {
    // Tells three states apart: a field with no cursor, as TableDef and QueryDef hand out,
    // describes a column and has no value; a closed cursor is invalid; an open one past its end
    // has no current record.
    if (!cursor_) fail(err::InvalidOperation);
    if (!cursor_->open()) fail(err::ObjectInvalid);
    if (cursor_->eof) fail(err::NoCurrentRecord);
    return cursor_->stmt;
}

Variant Field::Value() const {
    sqlite3_stmt* st = row();
    switch (sqlite3_column_type(st, column_)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(st, column_);
            // Values outside the 32-bit range become Double: 3000000000 comes back as a Double,
            // 300 as a Long.
            if (v >= INT32_MIN && v <= INT32_MAX) return Variant(static_cast<int32_t>(v));
            return Variant(static_cast<double>(v));
        }
        case SQLITE_FLOAT: return Variant(sqlite3_column_double(st, column_));
        case SQLITE_TEXT: {
            Text t;
            appendUtf8(t, sqlite3_column_text(st, column_),
                       static_cast<std::size_t>(sqlite3_column_bytes(st, column_)));
            return Variant(std::move(t));
        }
        // Binary columns have no matching kind here.
        default: qm::raise(qm::err::TypeMismatch);
    }
}

bool Field::isNull() const { return sqlite3_column_type(row(), column_) == SQLITE_NULL; }

// Appends the text without building a Variant. Null adds nothing, and a large integer is written
// with all its digits, where Value() would go through a Double.
void Field::appendValueText(Text& out) const {
    sqlite3_stmt* st = row();
    switch (sqlite3_column_type(st, column_)) {
        case SQLITE_NULL: return;
        case SQLITE_INTEGER: appendInt(out, sqlite3_column_int64(st, column_)); return;
        case SQLITE_FLOAT: appendReal(out, sqlite3_column_double(st, column_)); return;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(st, column_);
            appendUtf8(out, t, static_cast<std::size_t>(sqlite3_column_bytes(st, column_)));
            return;
        }
        default: qm::raise(qm::err::TypeMismatch);
    }
}

Text Field::valueText() const {
    Text t;
    appendValueText(t);
    return t;
}

void Field::describe(Members<Field>& m) {
    m.get(L"Name", &Field::Name);
    m.get(L"Value", &Field::Value);
}

// ---------------------------------------------------------------------------------------------
// Recordset.

Recordset::Recordset(std::shared_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {
    // One Field per column, in column order and sharing the cursor. A field kept by the caller
    // follows the recordset: after MoveNext it returns the new row's value.
    fields_.reserve(cursor_->names.size());
    for (std::size_t i = 0; i < cursor_->names.size(); ++i)
        fields_.push_back(std::make_shared<Field>(cursor_->names[i], cursor_, static_cast<int>(i)));
}

Recordset::~Recordset() {
    // Fields may outlive the recordset and keep the cursor alive, so the statement is finalized
    // explicitly; such fields then raise ObjectInvalid.
    if (cursor_) cursor_->finalize();
}

bool Recordset::isOpen() const noexcept { return cursor_ && cursor_->open(); }

bool Recordset::Eof() const {
    if (!isOpen()) fail(err::ObjectInvalid);
    return cursor_->eof;
}

bool Recordset::Bof() const {
    if (!isOpen()) fail(err::ObjectInvalid);
    return cursor_->bof;
}

void Recordset::MoveNext() {
    if (!isOpen()) fail(err::ObjectInvalid);
    // Moving off the last row is allowed and sets EOF; moving again from there raises
    // NoCurrentRecord.
    if (cursor_->eof) fail(err::NoCurrentRecord);
    cursor_->bof = false;
    cursor_->step();
}

int32_t Recordset::RecordCount() const {
    if (!isOpen()) fail(err::ObjectInvalid);
    return cursor_->count;
}

int32_t Recordset::fieldCount() const {
    if (!isOpen()) fail(err::ObjectInvalid);
    return static_cast<int32_t>(fields_.size());
}

FieldRef Recordset::Fields(int32_t index) const {
    if (!isOpen()) fail(err::ObjectInvalid);
    if (index < 0 || index >= static_cast<int32_t>(fields_.size())) fail(err::ItemNotFound);
    return fields_[static_cast<std::size_t>(index)];
}

FieldRef Recordset::Fields(const Text& name) const {
    if (!isOpen()) fail(err::ObjectInvalid);
    // When several columns have the same name, the first one is returned.
    for (std::size_t i = 0; i < cursor_->names.size(); ++i)
        if (equalsNoCase(cursor_->names[i], name)) return fields_[i];
    fail(err::ItemNotFound);
}

const Text& Recordset::fieldName(int32_t index) const { return Fields(index)->Name(); }

void Recordset::Close() {
    if (!isOpen()) fail(err::ObjectInvalid);
    cursor_->finalize();
}

Variant Recordset::fieldsByName(const Variant& index) const {
    // Text is taken as a column name even when it looks like a number, so "0" does not mean the
    // first column; other kinds are converted to an index.
    if (index.isText()) return Variant(Fields(index.text()));
    return Variant(Fields(qm::detail::argToLong(index)));
}

void Recordset::describe(Members<Recordset>& m) {
    m.get(L"EOF", &Recordset::Eof);
    m.get(L"BOF", &Recordset::Bof);
    m.method(L"MoveNext", &Recordset::MoveNext);
    m.get(L"RecordCount", &Recordset::RecordCount);
    m.get(L"Fields", &Recordset::fieldsByName);
    m.method(L"Close", &Recordset::Close);
}

// ---------------------------------------------------------------------------------------------
// Parameter, QueryDef, TableDef.

void Parameter::setValue(const Variant& v) {
    // Accepts the kinds bindValue can bind, so a bad value fails when assigned rather than when
    // the query is opened. Empty and Null count as set and are bound as null.
    switch (v.vt()) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date:
        case VarType::String:
        case VarType::Boolean:
        case VarType::Byte:
            value_ = v;
            set_ = true;
            return;
        default: qm::raise(qm::err::TypeMismatch);
    }
}

void Parameter::describe(Members<Parameter>& m) {
    m.get(L"Name", &Parameter::Name);
    m.property(L"Value", &Parameter::Value, &Parameter::setValue);
}

QueryDef::QueryDef(std::shared_ptr<Connection> conn, Text name, Text sql, std::string openSql)
    : conn_(std::move(conn)), name_(std::move(name)), sql_(std::move(sql)), openSql_(std::move(openSql)) {
    // The parameters the SQL names; a query that cannot be prepared fails when opened.
    sqlite3_stmt* st = nullptr;
    {
        ModeScope scope(*conn_, Connection::Mode::Read);
        // Prepared directly rather than through prepareOne, whose errors would stop the definition
        // from being created at all.
        if (sqlite3_prepare_v2(conn_->live(), openSql_.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    if (!st) return;
    int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* nm = sqlite3_bind_parameter_name(st, i);
        // Skips the marker in front of the name, so ":desde" becomes "desde". A plain "?" has no
        // name and gives an empty text.
        Text pn = nm && nm[0] ? codepage::fromUtf8(nm + 1) : Text();
        bool dup = false;
        // Names that differ only in marker or case share one entry: ":id" and "@ID" become a
        // single parameter.
        for (auto& p : params_) dup |= equalsNoCase(p->Name(), pn);
        if (!dup) params_.push_back(std::make_shared<Parameter>(pn));
    }
    sqlite3_finalize(st);
}

ParameterRef QueryDef::Parameters(const Text& name) const {
    if (closed_) fail(err::ObjectInvalid);
    // Parameters without a name can be reached by index alone.
    for (auto& p : params_)
        if (!p->Name().empty() && equalsNoCase(p->Name(), name)) return p;
    fail(err::ItemNotFound);
}

ParameterRef QueryDef::Parameters(int32_t index) const {
    if (closed_) fail(err::ObjectInvalid);
    if (index < 0 || index >= parameterCount()) fail(err::ItemNotFound);
    return params_[static_cast<std::size_t>(index)];
}

RecordsetRef QueryDef::OpenRecordset(int32_t type, int32_t options) {
    if (closed_) fail(err::ObjectInvalid);
    Connection& c = *conn_;
    c.live();
    checkType(type);
    // Compiled anew on each call, so recordsets of the same query can be open together, each with
    // the values its parameters had when it was opened.
    sqlite3_stmt* st = prepareOne(c, openSql_, Connection::Mode::Read);
    int unset = 0;
    // Until openCursor takes the statement over, nothing else owns it, so each way out of here
    // finalizes it.
    try {
        int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char* nm = sqlite3_bind_parameter_name(st, i);
            Text pn = nm && nm[0] ? codepage::fromUtf8(nm + 1) : Text();
            const Parameter* found = nullptr;
            for (auto& p : params_)
                if (!pn.empty() && equalsNoCase(p->Name(), pn)) found = p.get();
            // Counts the unset parameters instead of stopping at the first, so the error can say
            // how many: with two of three missing it reads "Pocos parámetros. Se esperaba 2."
            if (!found || !found->isSet()) {
                ++unset;
                continue;
            }
            bindValue(st, i, found->Value());
        }
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    if (unset > 0) {
        sqlite3_finalize(st);
        fail(err::TooFewParameters, std::to_wstring(unset));
    }
    return openCursor(conn_, st);
}

FieldRef QueryDef::Fields(const Text& name) {
    if (closed_) fail(err::ObjectInvalid);
    Stmt q;
    // Compiles the query for its column names without running it. The field returned has no
    // cursor, so asking for its value raises InvalidOperation.
    q.s = prepareOne(*conn_, openSql_, Connection::Mode::Read);
    for (const Text& n : columnNames(q.s))
        if (equalsNoCase(n, name)) return std::make_shared<Field>(n, nullptr, 0);
    fail(err::ItemNotFound);
}

// Only bars further use of this definition. Recordsets already opened from it hold the connection
// themselves and go on working.
void QueryDef::Close() { closed_ = true; }

Variant QueryDef::openRecordsetByName(const Variant& type, const Variant& options) {
    int32_t t = type.isEmpty() || type.isMissing() ? dbOpenSnapshot : qm::detail::argToLong(type);
    int32_t o = options.isEmpty() || options.isMissing() ? dbReadOnly | dbForwardOnly : qm::detail::argToLong(options);
    return Variant(OpenRecordset(t, o));
}

void QueryDef::describe(Members<QueryDef>& m) {
    m.get(L"Name", &QueryDef::Name);
    m.get(L"SQL", &QueryDef::SQL);
    m.method(L"Parameters", static_cast<ParameterRef (QueryDef::*)(const Text&) const>(&QueryDef::Parameters));
    m.method(L"OpenRecordset", &QueryDef::openRecordsetByName,
             {Variant(dbOpenSnapshot), Variant(dbReadOnly | dbForwardOnly)});
    m.method(L"Fields", &QueryDef::Fields);
    m.method(L"Close", &QueryDef::Close);
}

// Holds a copy of the column names taken when the definition was requested, with no link to the
// connection, so it stays usable after the database closes and does not see later schema changes.
TableDef::TableDef(Text name, std::vector<Text> columns) : name_(std::move(name)), columns_(std::move(columns)) {}

FieldRef TableDef::Fields(const Text& name) const {
    for (const Text& c : columns_)
        if (equalsNoCase(c, name)) return std::make_shared<Field>(c, nullptr, 0);
    fail(err::ItemNotFound);
}

FieldRef TableDef::Fields(int32_t index) const {
    if (index < 0 || index >= fieldCount()) fail(err::ItemNotFound);
    return std::make_shared<Field>(columns_[static_cast<std::size_t>(index)], nullptr, 0);
}

void TableDef::describe(Members<TableDef>& m) {
    m.get(L"Name", &TableDef::Name);
    m.method(L"Fields", static_cast<FieldRef (TableDef::*)(const Text&) const>(&TableDef::Fields));
}

// ---------------------------------------------------------------------------------------------
// Building databases from SQL text.

void createDatabaseFromSql(const std::string& sqlText, const Text& dbPath) {
    // Any existing database at the path is deleted, along with its rollback journal, which SQLite
    // could otherwise replay into the new file.
    std::string path = utf8(dbPath);
    ::unlink(path.c_str());
    ::unlink((path + "-journal").c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (db) sqlite3_close_v2(db);
        fail(err::CannotOpen, dbPath);
    }
    // Must come before the script, so that NOCASE indexes are built in the same order that later
    // connections will use.
    registerCollations(db);
    char* msg = nullptr;
    rc = sqlite3_exec(db, sqlText.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        // Copies the message before sqlite3_free releases it. The half-built file is closed and
        // then removed, so a failed script leaves no database behind.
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
    if (!in) fail(err::FileNotFound, sqlPath);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Drops the three bytes of a UTF-8 byte order mark, so that the script begins with its SQL.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    createDatabaseFromSql(text, dbPath);
}

}  // namespace qm::dao
