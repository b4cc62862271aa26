// The database's errors: their numbers and texts, and SQLite's failures as those numbers.
#include <string>

#include "platform/dao/internal.h"
#include "platform/system/codepage.h"

namespace qm::dao {

namespace detail {

namespace {
// Puts the name where the catalogue text has its first bar: with "2" the text for TooFewParameters
// ends in "Se esperaba 2." An empty name still removes the bar, and a text without one ignores the
// name.
Text fill(int32_t number, TextView name) {
    Text t = errorText(number);
    auto p = t.find(L'|');
    if (p != Text::npos) t.replace(p, 1, name);
    return t;
}
}  // namespace

void fail(int32_t number, TextView name) { throw AutomationError(number, fill(number, name), L"DAO"); }

namespace {
// The name SQLite quotes after `marker` in its message ('near "X": syntax error'), or "".
Text quotedAfter(const std::string& msg, const char* marker) {
    auto p = msg.find(marker);
    if (p == std::string::npos) return {};
    // The marker ends with the opening quote, so the name starts right after it: near "FORM":
    // syntax error gives FORM. Without a closing quote the rest of the message is taken.
    p += std::char_traits<char>::length(marker);
    auto q = msg.find('"', p);
    return codepage::fromUtf8(msg.substr(p, q == std::string::npos ? std::string::npos : q - p));
}
}  // namespace

// SQLite's own messages are English: every failure is raised with the catalogue's text, the name
// taken from SQLite's message where the text has a place for one.
void raiseSqlite(sqlite3* db, int rc) {
    int ext = db ? sqlite3_extended_errcode(db) : rc;
    // The message is copied at once because SQLite owns the buffer and may overwrite it on a later
    // call. Without a connection only the general text for the code can be had.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The extended codes come first because the primary one, SQLITE_CONSTRAINT, does not say which
    // kind of constraint failed. The cases need no break, since fail() does not return.
    switch (ext) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE: fail(err::DuplicateKey);
        case SQLITE_CONSTRAINT_NOTNULL: {
            // SQLite names the column after the colon: NOT NULL constraint failed: T.A gives T.A.
            auto p = msg.find(": ");
            fail(err::NullNotAllowed, p == std::string::npos ? Text() : codepage::fromUtf8(msg.substr(p + 2)));
        }
        case SQLITE_CONSTRAINT_FOREIGNKEY: fail(err::RelatedRecordRequired);
        default: break;
    }
    // The low byte of an extended code is its primary code: 2067, a unique constraint, gives 19,
    // SQLITE_CONSTRAINT. This also works when the connection reports extended codes directly.
    switch (rc & 0xFF) {
        // Reached by the constraints not told apart above, such as CHECK.
        case SQLITE_CONSTRAINT: fail(err::ValidationRule);
        case SQLITE_BUSY:
        case SQLITE_LOCKED: fail(err::Locked);
        case SQLITE_READONLY: fail(err::ReadOnly);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: fail(err::NotADatabase);
        case SQLITE_AUTH: fail(err::InvalidOperation);
        // Memory and disk space are general errors of the program, so they are raised outside the
        // database's own numbers.
        case SQLITE_NOMEM: qm::raise(qm::err::OutOfMemory);
        case SQLITE_FULL: qm::raise(qm::err::DiskFull);
        default: break;
    }
    // SQLite reports a missing table and bad syntax under the same general code, so only the
    // wording tells them apart. The prefix must open the message and is 15 characters long, which
    // is where the name begins.
    if (msg.rfind("no such table: ", 0) == 0) fail(err::TableNotFound, codepage::fromUtf8(msg.substr(15)));
    if (msg.find("syntax error") != std::string::npos) fail(err::SyntaxError, quotedAfter(msg, "near \""));
    if (msg.find("unrecognized token") != std::string::npos) fail(err::SyntaxError, quotedAfter(msg, "token: \""));
    // The statement stopped too early, so there is no offending word to quote and the place for it
    // stays empty.
    if (msg.find("incomplete input") != std::string::npos) fail(err::SyntaxError);
    // Whatever is left shows its extended code in the text, so the cause can still be looked up.
    fail(err::Engine, std::to_wstring(ext));
}

}  // namespace detail

// Gives the text with its bar still in place; fail() goes through fill() to put the name there. A
// new text that names something needs exactly one bar, since only the first is replaced.
Text errorText(int32_t number) {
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
        case err::OrderNotSelected: return L"La cláusula ORDER BY (|) entra en conflicto con DISTINCT.";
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
        // Numbers that are not the database's own get the program's general description.
        default: return qm::errorDescription(number);
    }
}

}  // namespace qm::dao
