// Result sets: the cursor that steps through a statement's records, its fields and their
// values.
#include "platform/automation/convert.h"
#include "platform/dao/internal.h"
#include "platform/system/codepage.h"

namespace qm::dao {

using detail::Cursor;
using detail::fail;

namespace {
// A text column's UTF-8 bytes at the current record.
std::string_view columnBytes(sqlite3_stmt* st, int column) {
    // The text call has to come before the byte count, because it may convert the value and the
    // count then refers to the converted form. The view is good only until the statement is
    // stepped or finalized, so callers copy from it at once.
    const unsigned char* t = sqlite3_column_text(st, column);
    return {reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, column))};
}
}  // namespace

namespace detail {

// Needs only a prepared statement, not a current record, which lets QueryDef::Fields use it
// without running the query.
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

// The cursor comes back already on its first record, so a caller tests EOF before the first
// MoveNext. If the first step throws, the cursor's destructor releases the statement.
RecordsetRef openCursor(const std::shared_ptr<Connection>& conn, sqlite3_stmt* st) {
    // `st` is owned from here on.
    auto cur = std::make_shared<Cursor>();
    cur->conn = conn;
    cur->stmt = st;
    // Only statements that leave the database unchanged and return columns can back a recordset.
    if (!sqlite3_stmt_readonly(st) || sqlite3_column_count(st) == 0) {
        cur->finalize();
        fail(err::InvalidOperation);
    }
    cur->names = columnNames(st);
    ++gRecordsets;
    cur->eof = false;
    cur->step();
    // BOF is true only when the result is empty, where EOF is true as well.
    cur->bof = cur->eof;
    // The connection keeps weak references, so its list does not hold a cursor alive.
    conn->cursors.push_back(cur);
    // Drop entries of cursors already gone so the list stays short.
    if (conn->cursors.size() > 16) {
        std::erase_if(conn->cursors, [](const std::weak_ptr<Cursor>& w) { return w.expired(); });
    }
    return std::make_shared<Recordset>(cur);
}

// Each record reached adds one to `count`, so it tells how many records have been visited, not how
// many the result holds.
void Cursor::step() {
    if (!open()) fail(err::ObjectInvalid);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        eof = false;
        ++count;
        ++gRecords;
    } else if (rc == SQLITE_DONE) {
        eof = true;
    } else {
        // Set before raising, so a later read reports that there is no current record instead of
        // touching the failed statement.
        eof = true;
        raiseSqlite(conn->db, rc);
    }
}

}  // namespace detail

Counters counters() noexcept {
    Counters c;
    c.opens = detail::gOpens.load();
    c.recordsets = detail::gRecordsets.load();
    c.records = detail::gRecords.load();
    c.executes = detail::gExecutes.load();
    return c;
}

// ---------------------------------------------------------------------------------------------
// Field.

Field::Field(Text name, std::shared_ptr<Cursor> cursor, int column)
    : name_(std::move(name)), cursor_(std::move(cursor)), column_(column) {}

// Each state has its own error: a field from a definition has no cursor, a closed recordset has no
// statement, and a finished one has no record. The order matters, since each check relies on the
// one before.
sqlite3_stmt* Field::row() const {
    if (!cursor_) fail(err::InvalidOperation);
    if (!cursor_->open()) fail(err::ObjectInvalid);
    if (cursor_->eof) fail(err::NoCurrentRecord);
    return cursor_->stmt;
}

// The type follows the value stored in the current record, not the column's declaration, so one
// column may give different types from record to record.
Variant Field::Value() const {
    sqlite3_stmt* st = row();
    switch (sqlite3_column_type(st, column_)) {
        case SQLITE_NULL: return Variant::null();
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(st, column_);
            // Integers outside 32 bits become doubles: 3000000000 exceeds 2147483647 and is
            // returned as a Double.
            if (v >= INT32_MIN && v <= INT32_MAX) return Variant(static_cast<int32_t>(v));
            return Variant(static_cast<double>(v));
        }
        case SQLITE_FLOAT: return Variant(sqlite3_column_double(st, column_));
        case SQLITE_TEXT: {
            Text t;
            codepage::appendFromUtf8(t, columnBytes(st, column_));
            return Variant(std::move(t));
        }
        default: qm::raise(qm::err::TypeMismatch);
    }
}

bool Field::isNull() const { return sqlite3_column_type(row(), column_) == SQLITE_NULL; }

// Appends to what `out` already holds. NULL adds nothing and so looks like an empty text; isNull
// tells the two apart. Integers keep all 64 bits here, unlike in Value.
void Field::appendValueText(Text& out) const {
    sqlite3_stmt* st = row();
    switch (sqlite3_column_type(st, column_)) {
        case SQLITE_NULL: return;
        case SQLITE_INTEGER: detail::appendInt(out, sqlite3_column_int64(st, column_)); return;
        case SQLITE_FLOAT: detail::appendReal(out, sqlite3_column_double(st, column_)); return;
        case SQLITE_TEXT: {
            codepage::appendFromUtf8(out, columnBytes(st, column_));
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
    // fields_ runs parallel to the cursor's names. Each Field reads through the shared cursor, so
    // one kept by a caller shows the new record after MoveNext.
    fields_.reserve(cursor_->names.size());
    for (std::size_t i = 0; i < cursor_->names.size(); ++i)
        fields_.push_back(std::make_shared<Field>(cursor_->names[i], cursor_, static_cast<int>(i)));
}

// Fields held elsewhere can keep the cursor alive, so the statement is released here explicitly;
// those fields then raise ObjectInvalid.
Recordset::~Recordset() {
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
    // Needed because stepping a finished SQLite statement would run it again from its first
    // record.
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

// When two columns share a name, the first one is returned.
FieldRef Recordset::Fields(const Text& name) const {
    if (!isOpen()) fail(err::ObjectInvalid);
    for (std::size_t i = 0; i < cursor_->names.size(); ++i)
        if (equalsNoCase(cursor_->names[i], name)) return fields_[i];
    fail(err::ItemNotFound);
}

const Text& Recordset::fieldName(int32_t index) const { return Fields(index)->Name(); }

// A second Close raises ObjectInvalid, as the statement is already gone.
void Recordset::Close() {
    if (!isOpen()) fail(err::ObjectInvalid);
    cursor_->finalize();
}

// A text is always taken as a column name, even "0"; anything else is converted to a zero-based
// index.
Variant Recordset::fieldsByName(const Variant& index) const {
    if (index.isText()) return Variant(Fields(index.text()));
    return Variant(Fields(CLng(index)));
}

void Recordset::describe(Members<Recordset>& m) {
    m.get(L"EOF", &Recordset::Eof);
    m.get(L"BOF", &Recordset::Bof);
    m.method(L"MoveNext", &Recordset::MoveNext);
    m.get(L"RecordCount", &Recordset::RecordCount);
    m.get(L"Fields", &Recordset::fieldsByName);
    m.method(L"Close", &Recordset::Close);
}

}  // namespace qm::dao
