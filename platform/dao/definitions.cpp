// Definitions: stored queries with their parameters, and tables with their fields.
#include "platform/automation/convert.h"
#include "platform/dao/internal.h"
#include "platform/system/codepage.h"

namespace qm::dao {

using detail::Connection;
using detail::fail;
using detail::ModeScope;
using detail::Stmt;

// Accepts the same scalar types that detail::bindValue can bind, so an unsupported value is
// refused on assignment and not later when the query opens. A refused value leaves value_ and set_
// as they were. Empty and Null count as set and are bound as NULL.
void Parameter::setValue(const Variant& v) {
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
        // The inner block puts the connection's former mode back as soon as the prepare is over,
        // also when live() throws.
        ModeScope scope(*conn_, Connection::Mode::Read);
        if (sqlite3_prepare_v2(conn_->live(), openSql_.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    if (!st) return;
    int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* nm = sqlite3_bind_parameter_name(st, i);
        // SQLite reports the name with its prefix character, so ":Year" becomes "Year". A bare "?"
        // has no name and gets an empty text.
        Text pn = nm && nm[0] ? codepage::fromUtf8(nm + 1) : Text();
        bool dup = false;
        // SQLite treats ":id" and "@ID" as two parameters, but here they share one Parameter,
        // whose value OpenRecordset binds to both.
        for (auto& p : params_) dup |= equalsNoCase(p->Name(), pn);
        if (!dup) params_.push_back(std::make_shared<Parameter>(pn));
    }
    sqlite3_finalize(st);
}

// Hands out the shared Parameter itself, so a value set through the result is the one the next
// OpenRecordset binds.
ParameterRef QueryDef::Parameters(const Text& name) const {
    if (closed_) fail(err::ObjectInvalid);
    for (auto& p : params_)
        if (!p->Name().empty() && equalsNoCase(p->Name(), name)) return p;
    fail(err::ItemNotFound);
}

ParameterRef QueryDef::Parameters(int32_t index) const {
    if (closed_) fail(err::ObjectInvalid);
    if (index < 0 || index >= parameterCount()) fail(err::ItemNotFound);
    return params_[static_cast<std::size_t>(index)];
}

// Prepares a fresh statement on each call, so recordsets opened from one query step independently.
// The checks that can throw come first, while there is no statement to release.
RecordsetRef QueryDef::OpenRecordset(int32_t type, int32_t options) {
    if (closed_) fail(err::ObjectInvalid);
    Connection& c = *conn_;
    c.live();
    detail::checkType(type);
    sqlite3_stmt* st = detail::prepareOne(c, openSql_, Connection::Mode::Read);
    // Missing values are counted to the end instead of stopping at the first, because the message
    // shows the total: three parameters with one set give "Se esperaba 2".
    int unset = 0;
    try {
        int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            const char* nm = sqlite3_bind_parameter_name(st, i);
            Text pn = nm && nm[0] ? codepage::fromUtf8(nm + 1) : Text();
            const Parameter* found = nullptr;
            for (auto& p : params_)
                if (!pn.empty() && equalsNoCase(p->Name(), pn)) found = p.get();
            if (!found || !found->isSet()) {
                ++unset;
                continue;
            }
            detail::bindValue(st, i, found->Value());
        }
    } catch (...) {
        // `st` is a raw pointer until openCursor takes it, so every way out before that has to
        // finalize it by hand.
        sqlite3_finalize(st);
        throw;
    }
    if (unset > 0) {
        sqlite3_finalize(st);
        fail(err::TooFewParameters, std::to_wstring(unset));
    }
    return detail::openCursor(conn_, st);
}

// Prepares the SQL only to read its column names and never steps it. The Field has no cursor: its
// name can be read, but asking for its value raises InvalidOperation.
FieldRef QueryDef::Fields(const Text& name) {
    if (closed_) fail(err::ObjectInvalid);
    Stmt q;
    q.s = detail::prepareOne(*conn_, openSql_, Connection::Mode::Read);
    for (const Text& n : detail::columnNames(q.s))
        if (equalsNoCase(n, name)) return std::make_shared<Field>(n, nullptr, 0);
    fail(err::ItemNotFound);
}

// Blocks further use of the definition only. Recordsets already opened hold their own statement
// and a share of the connection, so they go on working.
void QueryDef::Close() { closed_ = true; }

Variant QueryDef::openRecordsetByName(const Variant& type, const Variant& options) {
    int32_t t = type.isEmpty() || type.isMissing() ? dbOpenSnapshot : CLng(type);
    int32_t o = options.isEmpty() || options.isMissing() ? dbReadOnly | dbForwardOnly : CLng(options);
    return Variant(OpenRecordset(t, o));
}

void QueryDef::describe(Members<QueryDef>& m) {
    m.get(L"Name", &QueryDef::Name);
    m.get(L"SQL", &QueryDef::SQL);
    // The cast picks the by-name overload, since Parameters also has one that takes an index.
    m.method(L"Parameters", static_cast<ParameterRef (QueryDef::*)(const Text&) const>(&QueryDef::Parameters));
    m.method(L"OpenRecordset", &QueryDef::openRecordsetByName,
             {Variant(dbOpenSnapshot), Variant(dbReadOnly | dbForwardOnly)});
    m.method(L"Fields", &QueryDef::Fields);
    m.method(L"Close", &QueryDef::Close);
}

TableDef::TableDef(Text name, std::vector<Text> columns) : name_(std::move(name)), columns_(std::move(columns)) {}

// As with QueryDef::Fields, the Field carries a name and no cursor.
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

}  // namespace qm::dao
