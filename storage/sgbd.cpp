// The storage object's worker.
#include "storage/sgbd.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "platform/automation/convert.h"

namespace qm::storage {

namespace {

// Null until the first call of libraryEngine(). booAbrirBaseDatos makes that call inside its try
// block, so a failure to get the engine is handled like a failed open.
dao::EngineRef gDBEngine;

// A design name written "[name]" is looked up as "name".
Text lookupName(const Text& name) {
    // The length test keeps front() and back() off an empty text. One pair of brackets comes off:
    // "[PERSONAS]" has 10 characters, so substr(1, 8) gives "PERSONAS", and "[]" gives an empty
    // name.
    if (name.size() >= 2 && name.front() == L'[' && name.back() == L']') return name.substr(1, name.size() - 2);
    return name;
}

// Rethrows the exception being handled to learn its type, so it must be called from inside a catch
// block: with no exception active, the bare throw ends the program.
bool isNotFound() {
    try {
        throw;
    } catch (const AutomationError& e) { return e.number() == dao::err::ItemNotFound; } catch (...) {
        return false;
    }
}

// One table of the names for every row of a result; nullptr when two names are the same, and
// each row then keys its values itself and fails at the repeated name as it always has.
KeyTableRef tablaDeClaves(const std::vector<Text>& nombres) {
    try {
        return KeyTable::make(nombres);
    } catch (const AutomationError& e) {
        // Just the repeated name turns into nullptr; other failures go on to the caller.
        if (e.number() != err::DuplicateKey) throw;
        return nullptr;
    }
}

}  // namespace

dao::EngineRef libraryEngine() {
    if (!gDBEngine) gDBEngine = dao::Engine::instance();
    return gDBEngine;
}

// Picks the statement, opens it, resolves the columns at the first row and then turns each row
// into a collection of trimmed texts. After a failure part way through, the result is False but
// the rows read before it stay in p_Datos.
bool clsSGBD::booRecuperarDatos_Extendida(dao::DatabaseRef& p_Dtb, CollectionRef& p_Campos, CollectionRef& p_Tablas,
                                          Text& p_strWhere, CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos,
                                          Text& p_strSQL, bool& p_booIndexar) {
    // Declared outside the guarded block so that the close after it can still reach the recordset
    // when something inside throws.
    dao::RecordsetRef rst;
    bool ok = guard(L"booRecuperarDatos", false, [&] {
        // Emptied before anything can fail in the statement, so that a False result does not leave
        // the rows of an earlier read behind.
        collectionOf(p_Datos).clear();
        Text sql =
            !p_strSQL.empty() ? p_strSQL : strConstruirSELECT(p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion);
        if (sql.empty()) return false;  // strConstruirSELECT has shown its box
        if (!booConsulta(p_Dtb, sql, rst)) return false;
        Collection& campos = collectionOf(p_Campos);
        Columnas columnas;
        bool resueltas = false, completo = true;
        while (!rst->Eof()) {
            // This stands inside the loop, so a result without rows leaves an empty p_Campos
            // empty. Field positions count from 0, collection positions from 1.
            if (campos.Count() == 0)
                for (int32_t i = 0; i < rst->fieldCount(); ++i) campos.add(Variant(rst->fieldName(i)));
            // Names are resolved at the first row and kept for the rest. A result without rows
            // therefore returns True without p_Campos being checked against it.
            if (!resueltas) {
                if (!booResolverCampos(rst, p_Campos, columnas)) {
                    completo = false;
                    break;
                }
                // claves stays null when rows are not keyed and also when two names repeat;
                // booLlenarFila tells the two cases apart by p_booIndexar.
                if (p_booIndexar) columnas.claves = tablaDeClaves(columnas.nombres);
                resueltas = true;
            }
            auto fila = columnas.claves ? Collection::create(columnas.claves) : Collection::create();
            // The row joins p_Datos after it has been filled, so a row that fails half way is
            // dropped whole.
            if (!booLlenarFila(columnas, fila, p_booIndexar)) {
                completo = false;
                break;  // no further rows are added after a failure
            }
            p_Datos->add(Variant(std::move(fila)));
            rst->MoveNext();
        }
        rst->Close();
        return completo;
    });
    // Reached with an open recordset when the block above threw before its own Close. The quiet
    // step keeps a failing close from replacing the result already in ok.
    if (rst && rst->isOpen()) quietStep([&] { rst->Close(); });
    return ok;
}

bool clsSGBD::booRecuperarDatos(dao::DatabaseRef& p_Dtb, CollectionRef& p_Campos, CollectionRef& p_Tablas,
                                Text& p_strWhere, CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos,
                                Text& p_strSQL) {
    // The extended form takes the flag by non-const reference, so a literal false cannot be passed
    // and a local is needed.
    bool indexar = false;
    return booRecuperarDatos_Extendida(p_Dtb, p_Campos, p_Tablas, p_strWhere, p_CamposOrdenacion, p_Datos, p_strSQL,
                                       indexar);
}

// With NOMBRE, PERSONAS, the condition [EDAD]=30 and the order ID it gives "SELECT DISTINCT
// [NOMBRE] FROM [PERSONAS] WHERE [EDAD]=30 ORDER BY [ID]". The condition goes in as it stands, so
// its names and values must already be quoted. A failure gives an empty text, which the reader
// above takes as its sign to stop.
Text clsSGBD::strConstruirSELECT(CollectionRef& p_Campos, CollectionRef& p_Tablas, Text& p_strWhere,
                                 CollectionRef& p_CamposOrdenacion) {
    return guard(L"Construir SELECT", Text(), [&] {
        Text campos = strListaNombres(p_Campos);
        Text tablas = L"FROM " + strListaNombres(p_Tablas);
        // A condition of blanks counts as none. Its separating blank stays, so a statement with an
        // order but no condition has two blanks before ORDER BY.
        Text where = trimBlanks(p_strWhere).empty() ? Text() : L"WHERE " + p_strWhere;
        Text orden =
            collectionOf(p_CamposOrdenacion).Count() >= 1 ? L"ORDER BY " + strListaNombres(p_CamposOrdenacion) : Text();
        return trimBlanks(L"SELECT DISTINCT " + campos + L" " + tablas + L" " + where + L" " + orden);
    });
}

Text clsSGBD::strListaNombres(CollectionRef& p_Lista) {
    const Collection& lista = collectionOf(p_Lista);
    Text out;
    for (int32_t i = 1; i <= lista.Count(); ++i) {
        // The comma is written before the name is checked, so a refused name leaves its place
        // empty: a refused first name followed by EDAD gives ",[EDAD]".
        if (i > 1) out += L",";
        // Each name has its own step, so one that is refused is reported and the loop goes on to
        // the next.
        step(L"Lista Campos", [&] {
            // Names in this database never hold a bracket: one that does cannot be read.
            std::optional<Text> nombre = sqlQuotedName(CStr(lista.at(i)));
            if (!nombre) raise(err::InvalidCall);
            out += *nombre;
        });
    }
    return out;
}

// Fills two parallel lists: campos[i] and nombres[i] describe the same column. The field is looked
// up before either list grows, so a name that is not found leaves them equal in length.
bool clsSGBD::booResolverCampos(dao::RecordsetRef& p_Rst, CollectionRef& p_Campos, Columnas& p_Columnas) {
    // Kept outside the try block so that the handler can put the column being looked up in the box
    // title.
    Text name;
    try {
        if (!p_Campos || !p_Rst) raise(err::ObjectNotSet);
        int32_t n = p_Campos->Count();
        int32_t nFields = p_Rst->fieldCount();
        p_Columnas.nombres.clear();
        p_Columnas.campos.clear();
        for (int32_t i = 1; i <= n; ++i) {
            name = CStr(p_Campos->at(i));
            // The columns usually stand in result order: take the field by position when its
            // name is the one asked for.
            p_Columnas.campos.push_back((i <= nFields && p_Rst->fieldName(i - 1) == name) ? p_Rst->Fields(i - 1)
                                                                                          : p_Rst->Fields(name));
            p_Columnas.nombres.push_back(name);
        }
        return true;
    } catch (...) {
        reportCurrentFailure(L"booObtenerValores '" + name + L"'");
        return false;
    }
}

// Writes one row from the fields resolved earlier, which show the recordset's current row; the
// caller moves on after this returns. The position i lives outside the try block so that a failure
// can name its column.
bool clsSGBD::booLlenarFila(const Columnas& p_Columnas, CollectionRef& p_Valores, bool p_booIndexar) {
    std::size_t i = 0;
    try {
        Collection& valores = collectionOf(p_Valores);
        // The short path needs the row to hold the very same key table as the columns, since
        // addNext is given no key.
        const bool compartidas = p_booIndexar && p_Columnas.claves && valores.keyTable() == p_Columnas.claves;
        // A row on the shared table is not emptied here, so it must arrive empty for its values to
        // line up with the names.
        if (!compartidas) {
            valores.clear();
            valores.reserve(p_Columnas.campos.size());
        }
        for (; i < p_Columnas.campos.size(); ++i) {
            Text value;
            p_Columnas.campos[i]->appendValueText(value);
            // Trimmed in place: blanks only.
            std::size_t end = value.find_last_not_of(L' ');
            if (end == Text::npos)
                value.clear();
            else {
                // For "  Ana  " the last non-blank is at 4, so everything from 5 goes; the first
                // is then at 2, and removing two characters leaves "Ana".
                value.erase(end + 1);
                std::size_t start = value.find_first_not_of(L' ');
                if (start > 0) value.erase(0, start);
            }
            if (compartidas)
                valores.addNext(Variant(std::move(value)));
            else if (p_booIndexar)
                valores.add(Variant(std::move(value)), p_Columnas.nombres[i]);
            else
                valores.add(Variant(std::move(value)));
        }
        return true;
    } catch (...) {
        // With no columns at all i is 0 and past the end, hence the range check before the name is
        // read.
        Text name = i < p_Columnas.nombres.size() ? p_Columnas.nombres[i] : Text();
        reportCurrentFailure(L"booObtenerValores '" + name + L"'");
        return false;
    }
}

// A missing connection is raised inside the step, so it is reported under the same title as a
// refused statement. The recordset is read-only and runs forward once, which is all that the row
// loop needs.
bool clsSGBD::booConsulta(dao::DatabaseRef& p_Dtb, const Text& p_strSQL, dao::RecordsetRef& p_Rst) {
    return step(L"Consulta SQL", [&] {
        if (!p_Dtb) raise(err::ObjectNotSet);
        p_Rst = p_Dtb->OpenRecordset(p_strSQL, dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly);
    });
}

Variant clsSGBD::booAbrirBaseDatos(dao::DatabaseRef& p_Dtb, const Text& p_strNombre, bool p_booExclusiva,
                                   bool p_booSoloLectura, bool p_booSinMensajes) {
    // A desktop without a user answers every box with its default button, Retry: the retries are
    // bounded so that such a host gets False in place of an endless loop.
    for (int32_t reintentos = 0;; ++reintentos) {
        try {
            // p_Dtb is assigned after a successful open, so a failed attempt leaves it as it was.
            p_Dtb = libraryEngine()->OpenDatabase(p_strNombre, p_booExclusiva, p_booSoloLectura);
            return Variant(true);
        } catch (...) {
            // Without messages nobody can choose Retry, so the first failure is final.
            if (p_booSinMensajes) return Variant(false);
            FailureInfo f = describeCurrentException();
            int answer = box(f.description, ui::mb::Exclamation | ui::mb::RetryCancel, L"Base de Datos");
            // The count starts at 0, so with a limit of 25 the box can show 26 times; Retry on the
            // last one still returns False.
            if (answer != ui::mb::Retry || reintentos >= kMaxReintentos) return Variant(false);
        }
    }
}

// Uses the list up as it goes and stops at the first entry that fails. What is left in p_Diseño
// afterwards are the entries not yet looked at.
Variant clsSGBD::booValidarDiseñoBaseDatos(dao::DatabaseRef& p_Dtb, CollectionRef& p_Diseño) {
    return guard(L"Validación del diseño de la base de datos", Variant(false), [&] {
        Collection& diseño = collectionOf(p_Diseño);
        while (diseño.Count() > 0) {
            // Copied out first, because the entry is still needed after it has been removed from
            // the list.
            Variant primera = diseño.at(1);
            diseño.Remove(Variant(int32_t{1}));
            CollectionRef entrada = asCollection(primera);
            if (!booComprobarTabla(p_Dtb, entrada)) return Variant(false);
        }
        return Variant(true);
    });
}

bool clsSGBD::booComprobarTabla(dao::DatabaseRef& p_Dtb, CollectionRef& p_Tabla) {
    static const Text kTitle = L"Comprobación del diseño de la Base de Datos";
    // Any failure but a missing table, query or column fails the entry without a box.
    return quietGuard(false, [&] {
        if (!p_Tabla || !p_Dtb) raise(err::ObjectNotSet);
        Text tabla = CStr(p_Tabla->at(L"TABLA"));
        CollectionRef campos = asCollection(p_Tabla->at(L"CAMPOS"));
        // The bare name serves the lookups, while tabla keeps its brackets for the messages.
        Text buscada = lookupName(tabla);
        dao::TableDefRef td;
        dao::QueryDefRef qd;
        try {
            td = p_Dtb->TableDefs(buscada);
        } catch (...) {
            // A missing table is not yet a failure, because the name may belong to a stored query,
            // which is tried next.
            if (!isNotFound()) throw;
        }
        if (!td) {
            try {
                qd = p_Dtb->QueryDefs(buscada);
            } catch (...) {
                if (!isNotFound()) throw;
            }
        }
        if (!td && !qd) {
            box(L"No existe la tabla ni la consulta '" + tabla + L"' en la base de datos.", ui::mb::Information,
                kTitle);
            return false;
        }
        const Text tipo = td ? L"Tabla" : L"consulta";
        // An empty CAMPOS list passes: the entry then asks just that the table or query exists.
        while (campos->Count() > 0) {
            Text campo = CStr(campos->at(1));
            campos->Remove(Variant(int32_t{1}));
            try {
                // The field itself is not used; the lookup throwing is the test.
                if (td)
                    td->Fields(lookupName(campo));
                else
                    qd->Fields(lookupName(campo));
            } catch (...) {
                if (!isNotFound()) throw;
                box(L"No existe el campo '" + campo + L"' en la " + tipo + L" '" + tabla + L"' de la base de datos.",
                    ui::mb::Information, kTitle);
                return false;
            }
        }
        return true;
    });
}

bool clsSGBD::booEjecutarSQL(dao::DatabaseRef& p_Dtb, const Text& p_strSQL, bool p_booMensajeError,
                             bool p_booMensajeSiDuplicado) {
    // Cleared before the run so that booClaveDuplicada() speaks of this statement and not of an
    // earlier one.
    lngUltimoError = 0;
    strUltimoError.clear();
    try {
        if (!p_Dtb) raise(err::ObjectNotSet);
        // dbFailOnError makes the engine raise an error when a row cannot be written; without it
        // the handler below would not learn of a refused row.
        p_Dtb->Execute(p_strSQL, dao::dbFailOnError);
        return true;
    } catch (...) {
        FailureInfo f = describeCurrentException();
        lngUltimoError = f.number;
        strUltimoError = dao::errorText(f.number);
        // A duplicate key needs both flags to show its box, any other failure just
        // p_booMensajeError.
        if (p_booMensajeError && (p_booMensajeSiDuplicado || lngUltimoError != dao::err::DuplicateKey))
            box(strUltimoError + L"\r\n\r\n" + p_strSQL, ui::mb::Information, L"Error de grabación en Base de Datos ");
        return false;
    }
}

// Runs as a chain of steps, each reported on its own and skipped once ok is false. Unlike
// booLlenarFila, it stores the values untrimmed.
bool clsSGBD::booObtenerDatosQuery(dao::DatabaseRef& p_Dtb, Text& p_strNombreQuery, CollectionRef& p_colParametrosQuery,
                                   CollectionRef& p_colResultado) {
    static const Text kTitle = L"booObtenerDatosQuery";
    bool ok = step(kTitle, [&] {
        if (!p_Dtb) raise(err::ObjectNotSet);
    });
    dao::QueryDefRef qd;
    dao::RecordsetRef rst;
    ok = ok && step(kTitle, [&] { qd = p_Dtb->QueryDefs(p_strNombreQuery); });
    // Not tied to ok, so the old rows go even when the connection or the query is missing.
    if (!step(kTitle, [&] { collectionOf(p_colResultado).clear(); })) ok = false;
    if (ok)
        ok = step(kTitle, [&] {
            if (!p_colParametrosQuery) return;
            for (const Variant& e : *p_colParametrosQuery) {
                CollectionRef entrada = asCollection(e);
                qd->Parameters(CStr(entrada->at(L"PARAMETRO")))->setValue(entrada->at(L"VALOR"));
            }
        });
    if (ok)
        ok = step(kTitle, [&] { rst = qd->OpenRecordset(dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly); });
    if (ok)
        ok = step(kTitle, [&] {
            // A query without rows is a success with an empty result.
            if (rst->RecordCount() == 0) return;
            int32_t n = rst->fieldCount();
            std::vector<Text> nombres;
            for (int32_t i = 0; i < n; ++i) nombres.push_back(rst->fieldName(i));
            KeyTableRef claves = tablaDeClaves(nombres);
            while (!rst->Eof()) {
                auto fila = claves ? Collection::create(claves) : Collection::create();
                for (int32_t i = 0; i < n; ++i) {
                    // With a repeated column name there is no shared table; the keyed add then
                    // fails at the second one, the step reports it and that row is not stored.
                    if (claves)
                        fila->addNext(Variant(rst->Fields(i)->valueText()));
                    else
                        fila->add(Variant(rst->Fields(i)->valueText()), rst->fieldName(i));
                }
                p_colResultado->add(Variant(std::move(fila)));
                rst->MoveNext();
            }
        });
    // Both closes run whatever ok says, the recordset before the query it came from.
    if (rst && rst->isOpen()) quietStep([&] { rst->Close(); });
    if (qd) quietStep([&] { qd->Close(); });
    return ok;
}

}  // namespace qm::storage
