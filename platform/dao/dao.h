#pragma once
// The desktop database: the engine, databases, read-only forward-only result sets, statements,
// stored queries and table definitions, over SQLite.
//
// Usable directly from C++ (the methods below) and by member name (every object here is an
// automation object: "OpenRecordset", "Execute", "EOF", "MoveNext", "Fields", "Value" ...).
// Failures raise qm::AutomationError with the database's error numbers (dao::err).
//
// Decisions of the layer:
// - A database is opened by file name and never created. Exclusive and shared opens hold a lock
//   on the sidecar file "<name>.lck" beside it, so an exclusive open fails while any other
//   connection has the file open, and a shared open fails while another holds it exclusively
//   (and only then: the last holder removing the file never makes a shared open fail).
// - Text is compared without regard to case by the collation NOCASE, which this layer registers
//   on every connection in place of SQLite's own (it folds the Latin letters with accents as
//   qm::foldUpper does, accents stay significant). Schemas declare text columns COLLATE NOCASE.
// - Stored queries are the database's views and the rows of the catalog table qm_querydefs
//   (name TEXT PRIMARY KEY COLLATE NOCASE, sql TEXT NOT NULL), whose SQL names its parameters
//   ":name" (also "@name", "$name"). Parameters are set by name (case ignored); a query opened
//   with a parameter left unset fails with 3061, an unknown parameter name is 3265.
// - A result set accepts one statement that only reads; a statement that writes, a second
//   statement, ATTACH/DETACH, PRAGMA and VACUUM are refused (3219, 3142), and so is a NUL inside
//   the SQL text. Execute runs exactly one statement that is not a query, with the same refusals
//   except writing. A result set of SELECT DISTINCT ordered by a term that is not one of its
//   selected columns is refused (3093).
// - A writer that died in a transaction leaves a journal behind; a read-only open rolls it back
//   through a passing read-write connection, or fails with 3218 when nobody here can.
// - Every failure carries the database's own (Spanish) text, never SQLite's message.
// - Values as text, as the desktop database shows them: integers in decimal, reals with "." and
//   no exponent for ordinary magnitudes (15 significant digits), a null as null; a blob cannot be
//   read as a value (error 13).
// - A busy database is waited for a short, bounded time (busyTimeoutMs), then the operation
//   fails with 3218.
//
// The layer's sources, by concern: connection.cpp (opening with the sidecar lock, the statements a
// connection may prepare, the engine), errors.cpp (numbers and texts), values.cpp (values as text,
// bound parameters, the NOCASE order), database.cpp, recordset.cpp (cursors and fields) and
// definitions.cpp (stored queries, parameters, tables); internal.h holds what they share.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm::dao {

// Error numbers of the database (descriptions: errorText).
namespace err {
inline constexpr int32_t InvalidArgument = 3001;        // Argumento no válido.
inline constexpr int32_t NoCurrentRecord = 3021;        // No hay registro activo.
inline constexpr int32_t DuplicateKey = 3022;           // duplicate value in a primary key or unique index
inline constexpr int32_t FileNotFound = 3024;           // No se pudo encontrar el archivo '...'.
inline constexpr int32_t ReadOnly = 3027;               // the database or object is read-only
inline constexpr int32_t CannotOpen = 3044;             // not a valid path
inline constexpr int32_t FileInUse = 3045;              // No se pudo usar '...'; el archivo ya está en uso.
inline constexpr int32_t TooFewParameters = 3061;       // Pocos parámetros. Se esperaba N.
inline constexpr int32_t SelectNotExecutable = 3065;    // a query that returns rows given to Execute
inline constexpr int32_t SyntaxError = 3075;            // the statement cannot be understood
inline constexpr int32_t TableNotFound = 3078;          // no such table or query
inline constexpr int32_t OrderNotSelected = 3093;       // SELECT DISTINCT ordered by a column it does not select
inline constexpr int32_t CharactersAfterEnd = 3142;     // a second statement after the first
inline constexpr int32_t RelatedRecordRequired = 3201;  // foreign key
inline constexpr int32_t Locked = 3218;                 // busy beyond the wait
inline constexpr int32_t InvalidOperation = 3219;       // e.g. a statement that writes opened as a result set
inline constexpr int32_t ItemNotFound = 3265;           // no item of that name in the collection
inline constexpr int32_t NullNotAllowed = 3314;         // NOT NULL
inline constexpr int32_t ValidationRule = 3317;         // CHECK
inline constexpr int32_t NotADatabase = 3343;           // Formato de base de datos no reconocido
inline constexpr int32_t ObjectInvalid = 3420;          // the object is closed
inline constexpr int32_t Engine = 3000;                 // any other failure of the engine
}  // namespace err

// The standard text of an error number, as the engine's message catalogue gives it ("|" stands
// where a name goes); for numbers outside the database's range, the platform's.
Text errorText(int32_t number);

// Values of OpenRecordset and Execute.
inline constexpr int32_t dbOpenSnapshot = 4;
inline constexpr int32_t dbReadOnly = 4;
inline constexpr int32_t dbForwardOnly = 256;
inline constexpr int32_t dbFailOnError = 128;

class Engine;
class Database;
class Recordset;
class Field;
class QueryDef;
class Parameter;
class TableDef;
using EngineRef = std::shared_ptr<Engine>;
using DatabaseRef = std::shared_ptr<Database>;
using RecordsetRef = std::shared_ptr<Recordset>;
using FieldRef = std::shared_ptr<Field>;
using QueryDefRef = std::shared_ptr<QueryDef>;
using ParameterRef = std::shared_ptr<Parameter>;
using TableDefRef = std::shared_ptr<TableDef>;

namespace detail {
struct Connection;
struct Cursor;
}  // namespace detail

// The engine object: one per process, created on first use (Engine::instance()).
class Engine : public Dispatchable<Engine> {
public:
    static constexpr const wchar_t* kClassName = L"DBEngine";
    static void describe(Members<Engine>& m);

    static EngineRef instance();

    // Opens an existing database file. Raises 3024 when it does not exist, 3343 when it is no
    // database, 3045 when the lock cannot be had, 3044 when it cannot be opened.
    DatabaseRef OpenDatabase(const Text& name, bool exclusive = false, bool readOnly = false);

    // How long a busy database is waited for before an operation fails with 3218.
    int32_t busyTimeoutMs() const noexcept { return busyTimeoutMs_; }
    void setBusyTimeoutMs(int32_t ms) noexcept { busyTimeoutMs_ = ms < 0 ? 0 : ms; }

    Engine() = default;

private:
    Variant openDatabaseByName(const Text& name, const Variant& options, const Variant& readOnly);
    int32_t busyTimeoutMs_ = 2000;
};

// Opens a database through the process's engine.
DatabaseRef OpenDatabase(const Text& name, bool exclusive = false, bool readOnly = false);

class Database : public Dispatchable<Database> {
public:
    static constexpr const wchar_t* kClassName = L"Database";
    static void describe(Members<Database>& m);

    // Releasing the database closes it once no result set or query of it is left.
    ~Database() override;

    const Text& Name() const noexcept { return name_; }
    bool isOpen() const noexcept;

    // A result set of SQL text, or of the stored query or table of that name. Only snapshots
    // (type 4) exist; every result set is read-only and forward-only whatever the options.
    RecordsetRef OpenRecordset(const Text& source, int32_t type = dbOpenSnapshot,
                               int32_t options = dbReadOnly | dbForwardOnly);
    // Runs one statement that is not a query; any failure raises (options are accepted as given).
    void Execute(const Text& sql, int32_t options = dbFailOnError);
    // Rows changed by the last Execute.
    int32_t RecordsAffected() const noexcept { return recordsAffected_; }

    // A stored query by name (3265 when there is none).
    QueryDefRef QueryDefs(const Text& name);
    // A table by name (3265 when there is none; views and the layer's catalog are not tables).
    TableDefRef TableDefs(const Text& name);

    // Closes the database; closing a closed database raises 3420. Result sets still open are
    // closed with it.
    void Close();

    Database(std::shared_ptr<detail::Connection> conn, Text name);

private:
    detail::Connection& live() const;  // 3420 when closed
    Variant openRecordsetByName(const Text& source, const Variant& type, const Variant& options);
    void executeByName(const Text& sql, const Variant& options);

    std::shared_ptr<detail::Connection> conn_;
    Text name_;
    int32_t recordsAffected_ = 0;
};

// One column of a result set (its value follows the current record), or of a table or query
// definition (which has a name and no value).
class Field : public Dispatchable<Field> {
public:
    static constexpr const wchar_t* kClassName = L"Field";
    static void describe(Members<Field>& m);

    const Text& Name() const noexcept { return name_; }
    // The value of the current record: Null, Long (Double when beyond 32 bits), Double or String.
    // 3021 at the end of the result, 3420 once closed, 13 for a blob.
    Variant Value() const;
    bool isNull() const;
    // The value as text as the engine shows it ("" for a null).
    Text valueText() const;
    // Appends the value as text to `out` (nothing for a null); the fast path of the readers.
    void appendValueText(Text& out) const;

    Field(Text name, std::shared_ptr<detail::Cursor> cursor, int column);

private:
    sqlite3_stmt* row() const;  // the statement at the current record, or raises
    Text name_;
    std::shared_ptr<detail::Cursor> cursor_;  // null for definitions
    int column_;
};

class Recordset : public Dispatchable<Recordset> {
public:
    static constexpr const wchar_t* kClassName = L"Recordset";
    static void describe(Members<Recordset>& m);

    ~Recordset() override;

    bool Eof() const;  // member "EOF"
    bool Bof() const;  // member "BOF": true only for an empty result (nothing before the first record)
    void MoveNext();   // 3021 at the end
    // Records reached so far (a forward-only snapshot knows no more): 0 for an empty result,
    // 1 right after opening a non-empty one.
    int32_t RecordCount() const;
    int32_t fieldCount() const;
    FieldRef Fields(int32_t index) const;     // 0-based; 3265 when out of range
    FieldRef Fields(const Text& name) const;  // case ignored; 3265 when missing
    const Text& fieldName(int32_t index) const;
    void Close();  // 3420 when already closed
    bool isOpen() const noexcept;

    explicit Recordset(std::shared_ptr<detail::Cursor> cursor);

private:
    Variant fieldsByName(const Variant& index) const;
    std::shared_ptr<detail::Cursor> cursor_;
    std::vector<FieldRef> fields_;
};

class Parameter : public Dispatchable<Parameter> {
public:
    static constexpr const wchar_t* kClassName = L"Parameter";
    static void describe(Members<Parameter>& m);

    const Text& Name() const noexcept { return name_; }
    const Variant& Value() const noexcept { return value_; }
    // Empty, Null, numbers, Boolean (-1 for True), dates ("YYYY-MM-DD[ HH:MM:SS]") and texts;
    // an object or other kind raises 13.
    void setValue(const Variant& v);
    bool isSet() const noexcept { return set_; }

    explicit Parameter(Text name) : name_(std::move(name)) {}

private:
    friend class QueryDef;
    Text name_;
    Variant value_;
    bool set_ = false;
};

class QueryDef : public Dispatchable<QueryDef> {
public:
    static constexpr const wchar_t* kClassName = L"QueryDef";
    static void describe(Members<QueryDef>& m);

    const Text& Name() const noexcept { return name_; }
    const Text& SQL() const noexcept { return sql_; }
    ParameterRef Parameters(const Text& name) const;  // case ignored; 3265 when missing
    int32_t parameterCount() const noexcept { return static_cast<int32_t>(params_.size()); }
    ParameterRef Parameters(int32_t index) const;  // 0-based; 3265 out of range
    // Opens the query with its parameters (3061 when one is unset).
    RecordsetRef OpenRecordset(int32_t type = dbOpenSnapshot, int32_t options = dbReadOnly | dbForwardOnly);
    // The query's result columns, by name (no value).
    FieldRef Fields(const Text& name);
    void Close();

    QueryDef(std::shared_ptr<detail::Connection> conn, Text name, Text sql, std::string openSql);

private:
    Variant openRecordsetByName(const Variant& type, const Variant& options);
    std::shared_ptr<detail::Connection> conn_;
    Text name_;
    Text sql_;
    std::string openSql_;  // what runs: the catalog's SQL, or a select of the view
    std::vector<ParameterRef> params_;
    bool closed_ = false;
};

class TableDef : public Dispatchable<TableDef> {
public:
    static constexpr const wchar_t* kClassName = L"TableDef";
    static void describe(Members<TableDef>& m);

    const Text& Name() const noexcept { return name_; }
    FieldRef Fields(const Text& name) const;  // case ignored; 3265 when missing
    int32_t fieldCount() const noexcept { return static_cast<int32_t>(columns_.size()); }
    FieldRef Fields(int32_t index) const;  // 0-based

    TableDef(Text name, std::vector<Text> columns);

private:
    Text name_;
    std::vector<Text> columns_;
};

// Counts of the work done through this layer in this process, for tests that check how often
// a caller reads the database. Take a snapshot before and compare after.
struct Counters {
    uint64_t opens = 0;       // databases opened
    uint64_t recordsets = 0;  // result sets opened
    uint64_t records = 0;     // records reached (first record and every MoveNext that lands on one)
    uint64_t executes = 0;    // statements run by Execute
};
Counters counters() noexcept;

// The layer's NOCASE order of two UTF-8 texts (negative, 0, positive).
int compareNoCaseUtf8(std::string_view a, std::string_view b) noexcept;
// Registers the layer's collations and functions on a connection opened outside the layer.
void registerCollations(sqlite3* db);

// Builds a database file from SQL text (UTF-8): an existing file at dbPath is replaced. The
// script runs with the layer's NOCASE collation. Raises AutomationError on failure (no file is
// left behind then).
void createDatabaseFromSql(const std::string& sqlText, const Text& dbPath);
// The same from a SQL text file (UTF-8).
void createDatabaseFromSqlFile(const Text& sqlPath, const Text& dbPath);

}  // namespace qm::dao
