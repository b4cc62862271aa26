/*
 * Builds the SQL statements of one connection table from its columns and carries a row read from
 * the database back into entity instances. booCargarTabla comes first: it fills campos_ in row
 * order, and porNombre_ with the place of each column in it. The statement methods ask the columns
 * for their literals, gather the pieces with concatenar and hand over the SQL only when no step
 * has failed. Operators and order texts given by the caller pass through operadorValido and
 * ordenValido before they enter the text. booBAS_MEM goes the other way and pairs cells with
 * columns by position, so a row must come in the order of campos_.
 */
#include "statements/conexion_tabla.h"

#include <cwctype>

#include "common/failure.h"
#include "common/sql_text.h"
#include "common/text.h"
#include "conversions/from_text.h"
#include "platform/automation/convert.h"

namespace qm::statements {

// Appends the element without its outer spaces, putting the separator only between elements. An
// element that is empty or all spaces adds nothing, so no separator is left dangling: "A", " " and
// " B " with ", " give "A, B".
void concatenar(Text& lista, TextView elemento, TextView separador) {
    std::size_t a = elemento.find_first_not_of(L' ');
    if (a == TextView::npos) return;
    std::size_t b = elemento.find_last_not_of(L' ');
    if (!lista.empty()) lista += separador;
    lista += elemento.substr(a, b - a + 1);
}

// Returns the trimmed operator when it is one of the eight in the list, or nothing. For example,
// "not   like" is compared as "NOT LIKE" and comes back as "not   like", while "< >" keeps its
// inner blank and is refused.
std::optional<Text> operadorValido(const Text& operador) {
    static const wchar_t* const kOperadores[] = {L"=", L"<>", L"<", L">", L"<=", L">=", L"LIKE", L"NOT LIKE"};
    Text op = Trim(operador);
    // Compared in upper case with the blanks between words taken as one; written as given.
    Text comparado;
    // A blank is dropped only when the last character kept is also a blank; the empty() test comes
    // first because back() needs at least one character.
    for (wchar_t c : UCase(op))
        if (c != L' ' || comparado.empty() || comparado.back() != L' ') comparado.push_back(c);
    for (const wchar_t* o : kOperadores)
        if (comparado == o) return op;
    return std::nullopt;
}

namespace {
// Digits, unaccented letters, the underscore and the accented Latin letters from 0xC0 to 0x17F.
// The two codes left out of that range are the multiplication and division signs.
bool letraDeNombre(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' ||
        (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7);
}
}  // namespace

// Accepts one column name, plain or in brackets, optionally followed by ASC or DESC in either
// case. "[FECHA ALTA] desc" passes: the name ends at position 12, a blank follows and the rest is
// DESC. "A, B" fails at the comma, so a list has to be given as separate texts.
bool ordenValido(const Text& orden) {
    Text t = Trim(orden);
    std::size_t i = 0;
    if (i < t.size() && t[i] == L'[') {
        std::size_t fin = t.find(L']', i + 1);
        // An unclosed bracket and an empty "[]" are both refused.
        if (fin == Text::npos || fin == i + 1) return false;
        i = fin + 1;
    } else {
        std::size_t inicio = i;
        while (i < t.size() && letraDeNombre(t[i])) ++i;
        // No name character was read: the text is empty or starts with something else.
        if (i == inicio) return false;
    }
    if (i == t.size()) return true;
    // What follows the name must be set apart by a blank, which also refuses a dot, a parenthesis
    // or a second closing bracket right after it.
    if (t[i] != L' ') return false;
    Text resto = UCase(Trim(t.substr(i)));
    return resto == L"ASC" || resto == L"DESC";
}

// Gives null when the table has no such column. The column still belongs to campos_, so the
// pointer must not be kept across another booCargarTabla.
const clsConexionCampo* clsConexionTabla::campo(const Text& nombre) const {
    const Variant* v = porNombre_->find(nombre);
    if (!v) return nullptr;
    return campos_[static_cast<std::size_t>(*v->getIf<int32_t>())].get();
}

// Replaces whatever was loaded before and consumes p_Filas: each row is removed once its column is
// stored. When a row is refused the result is false, that row is still the first of the collection
// and the columns before it remain loaded.
bool clsConexionTabla::booCargarTabla(const Text& p_strConexion, const Text& p_strTabla, const CollectionRef& p_Filas) {
    campos_.clear();
    porNombre_->clear();
    strNombreConexion_ = p_strConexion;
    strNombre_ = p_strTabla;
    strNombreSQL_.clear();
    return guard(L"Cargar Tabla", false, [&] {
        strNombreSQL_ = sqlConfiguredName(strNombre_);
        while (p_Filas->Count() > 0) {
            auto campo = std::make_shared<clsConexionCampo>();
            if (!campo->booCargarPropiedades(strNombreConexion_, strNombre_, asCollection(p_Filas->at(1))))
                return false;
            // The size before the push is the zero-based place the column is about to take. Adding
            // the name first also means that if this throws, campos_ has not grown and both stay
            // in step.
            porNombre_->add(Variant(static_cast<int32_t>(campos_.size())), campo->strNombre());
            campos_.push_back(std::move(campo));
            p_Filas->Remove(Variant(int32_t{1}));
        }
        return true;
    });
}

bool clsConexionTabla::booGenerar(TipoSQL tipo, const CollectionRef& p_Datos, GestorObjetos& g, Text& p_strSQL) const {
    const wchar_t* titulo = tipo == TipoSQL::Insert ? L"Generar Insert"
        : tipo == TipoSQL::Update                   ? L"Generar Update"
        : tipo == TipoSQL::Select                   ? L"Generar Select"
                                                    : L"Generar Delete";
    // Emptied before any work, so after a failure the caller does not find the statement of an
    // earlier call.
    p_strSQL.clear();
    const Text& T = strNombreSQL();
    // p_strSQL is only given its text once the whole statement is made.
    return guard(titulo, false, [&] {
        Text nombres, valores, asignaciones, condicion;
        clsConexionCampo::Instancia ultima;
        // Turns false at the first problem, but the loop goes on so that the remaining columns can
        // show theirs.
        bool correcto = true;
        bool hayClave = false, hayOtras = false;
        for (const auto& campo : campos_) {
            // Every literal is formed, so each one that cannot be made is shown.
            std::optional<Text> literal = campo->strValorBAS(p_Datos, g, &ultima);
            if (!literal) {
                correcto = false;
                continue;
            }
            const Text& nombre = campo->strNombreSQL();
            if (campo->booClave()) {
                hayClave = true;
                // A key compared with NULL matches no row: the statement would do nothing and
                // still be reported as done.
                if (tipo != TipoSQL::Insert && *literal == L"NULL") {
                    box(L"La columna clave " + nombre + L" de la tabla " + T +
                            L" no tiene valor: la sentencia no identificaría ninguna fila.",
                        ui::mb::Information, titulo);
                    correcto = false;
                    continue;
                }
            } else {
                hayOtras = true;
            }
            switch (tipo) {
                case TipoSQL::Insert:
                    // Names and values grow in the same pass, so the nth value belongs to the nth
                    // name.
                    concatenar(nombres, nombre, L", ");
                    concatenar(valores, *literal, L", ");
                    break;
                case TipoSQL::Update:
                    // Key columns identify the row and the others are assigned. With key A=1 and a
                    // column B='x' the result is SET B='x' WHERE A=1.
                    if (campo->booClave())
                        concatenar(condicion, nombre + L"=" + *literal, L" AND ");
                    else
                        concatenar(asignaciones, nombre + L"=" + *literal, L", ");
                    break;
                case TipoSQL::Select:
                    // Key columns are also read back, so they appear both in the list and in the
                    // condition.
                    concatenar(nombres, nombre, L", ");
                    if (campo->booClave()) concatenar(condicion, nombre + L"=" + *literal, L" AND ");
                    break;
                case TipoSQL::Delete:
                    // Only key columns reach the text, yet a literal of another column that cannot
                    // be made still stops the statement.
                    if (campo->booClave()) concatenar(condicion, nombre + L"=" + *literal, L" AND ");
                    break;
            }
        }
        // Checked only when all went well: a key column whose literal failed was skipped before
        // setting hayClave, and the table would wrongly be said to have no key.
        if (tipo != TipoSQL::Insert && !hayClave && correcto) {
            box(L"La tabla " + T + L" no tiene columnas clave: la sentencia afectaría a todas sus filas.",
                ui::mb::Information, titulo);
            correcto = false;
        }
        if (tipo == TipoSQL::Update && !hayOtras && correcto) {
            box(L"La tabla " + T + L" no tiene columnas fuera de la clave que actualizar.", ui::mb::Information,
                titulo);
            correcto = false;
        }
        if (!correcto) return false;
        switch (tipo) {
            case TipoSQL::Insert:
                p_strSQL = L"INSERT INTO " + T + L" (" + nombres + L") VALUES (" + valores + L")";
                break;
            case TipoSQL::Update: p_strSQL = L"UPDATE " + T + L" SET " + asignaciones + L" WHERE " + condicion; break;
            case TipoSQL::Select: p_strSQL = L"SELECT " + nombres + L" FROM " + T + L" WHERE " + condicion; break;
            case TipoSQL::Delete: p_strSQL = L"DELETE FROM " + T + L" WHERE " + condicion; break;
        }
        return true;
    });
}

// Builds a query over all the table's columns, filtered by entries holding CAMPO and OPERADOR and
// compared with the values in the instances. Each entry runs in its own step, so one bad entry
// does not hide the next.
bool clsConexionTabla::booGenerarCONSULTA(const CollectionRef& p_Valores, const CollectionRef& p_CamposOrden,
                                          const CollectionRef& p_CamposWhere, GestorObjetos& g, Text& p_strSQL) const {
    const Text titulo = L"Generar CONSULTA";
    p_strSQL.clear();
    bool correcto = true;
    Text nombres, condicion, orden;
    for (const auto& campo : campos_) concatenar(nombres, campo->strNombreSQL(), L", ");
    for (const Variant& item : *p_CamposWhere) {
        if (!step(titulo, [&] {
                CollectionRef entrada = asCollection(item);
                Text textoCampo = CStr(entrada->at(Text(L"CAMPO")));
                Text textoOperador = CStr(entrada->at(Text(L"OPERADOR")));
                // The keyed look-up refuses a text that names no column of the table.
                const Variant& posicion = porNombre_->at(textoCampo);
                const clsConexionCampo& campo = *campos_[static_cast<std::size_t>(*posicion.getIf<int32_t>())];
                // The operator is pasted into the SQL text: only a comparison operator is taken.
                std::optional<Text> operador = operadorValido(textoOperador);
                if (!operador) {
                    box(L"Operador de consulta no admitido: '" + textoOperador + L"'", ui::mb::Information, titulo);
                    // The return only leaves this step, which then counts as done; the flag is
                    // what makes the whole query fail.
                    correcto = false;
                    return;
                }
                std::optional<Text> literal = campo.strValorBAS(p_Valores, g);
                if (!literal) {
                    correcto = false;
                    return;
                }
                // A property without a value sets no filter, unlike a key in booGenerar, where it
                // is refused. If no entry has a value, the query has no WHERE and reads the whole
                // table.
                if (*literal != L"NULL")
                    concatenar(condicion, textoCampo + L" " + *operador + L" " + *literal, L" AND ");
            }))
            correcto = false;
    }
    // One step covers the whole order list: a refused text is shown and the loop continues, while
    // an exception ends it.
    if (!step(titulo, [&] {
            for (const Variant& item : *p_CamposOrden) {
                Text texto = Trim(CStr(item));
                if (texto.empty()) continue;
                // The order texts are pasted into the SQL text too: only column names are taken.
                if (!ordenValido(texto)) {
                    box(L"Columna de ordenación no admitida: '" + texto + L"'", ui::mb::Information, titulo);
                    correcto = false;
                    continue;
                }
                concatenar(orden, texto, L", ");
            }
        }))
        correcto = false;
    if (!correcto) return false;
    Text sql = L"SELECT DISTINCT " + nombres + L" FROM " + strNombreSQL();
    if (!condicion.empty()) sql += L" WHERE " + condicion;
    if (!orden.empty()) sql += L" ORDER BY " + orden;
    p_strSQL = Trim(sql);
    return true;
}

namespace {
enum class TipoMemoria { CUR, LNG, BOO, STR, Otro };
// Read for every column: the three letters are compared in place.
TipoMemoria tipoMemoria(const Text& tipo) noexcept {
    // Settles the length first, so the comparisons below can read positions 0 to 2. Case matters:
    // "cur" gives Otro.
    if (tipo.size() != 3) return TipoMemoria::Otro;
    const auto es = [&](const wchar_t(&t)[4]) { return tipo[0] == t[0] && tipo[1] == t[1] && tipo[2] == t[2]; };
    if (es(L"CUR")) return TipoMemoria::CUR;
    if (es(L"LNG")) return TipoMemoria::LNG;
    if (es(L"BOO")) return TipoMemoria::BOO;
    if (es(L"STR")) return TipoMemoria::STR;
    return TipoMemoria::Otro;
}
}  // namespace

// Converts each cell to the memory form of its property and assigns it to the instance in p_MEM. A
// column that fails makes the result false but does not undo or stop the others, so the instances
// may be partly updated.
bool clsConexionTabla::booBAS_MEM(const CollectionRef& p_BAS, const CollectionRef& p_MEM, GestorObjetos& g) const {
    bool correcto = true;
    int32_t posicion = 0;
    clsConexionCampo::Instancia ultima;  // the columns of one entity share its instance's look-up
    Text copia, tipo;
    for (const auto& campo : campos_) {
        // Counted outside the step and starting at 1, as collection positions do, so a failed
        // column still uses up its cell.
        ++posicion;
        if (!step(L"BAS->MEM", [&] {
                const Variant& celda = p_BAS->at(posicion);
                // A text cell is read in place through the pointer; only other kinds are converted
                // into copia.
                const Text* texto = &copia;
                if (celda.isText())
                    texto = &celda.text();
                else
                    copia = CStr(celda);
                // Kept as a reference because ultima stores its address. The address stays valid
                // while campos_ is unchanged, and comparing addresses first can spare the
                // comparison of texts.
                const Text& objeto = campo->strObjeto();
                const Text& propiedad = campo->strPropiedad();
                std::optional<int32_t> numero = g.tipoYNumero(objeto, propiedad, tipo);
                if (!numero) correcto = false;  // the manager has shown why
                const int32_t n = numero.value_or(0);
                Variant valor;
                switch (tipoMemoria(tipo)) {
                    case TipoMemoria::CUR: {
                        bool enRango = true;
                        valor = conv::currencyBAS_MEM(*texto, n, &enRango);
                        // An amount out of range would be stored as 0: the property keeps its value.
                        if (!enRango) {
                            correcto = false;
                            // Leaves only this column's step, before AsignarValor is reached.
                            return;
                        }
                        break;
                    }
                    case TipoMemoria::LNG: valor = conv::longBAS_MEM(*texto, n); break;
                    case TipoMemoria::BOO: valor = conv::booleanBAS_MEM(*texto); break;
                    case TipoMemoria::STR: valor = conv::stringBAS_MEM(*texto, n, campo->strTipo()); break;
                    case TipoMemoria::Otro:
                        box(L"Error en el tipo de la propiedad '" + propiedad + L"' del objeto '" + objeto +
                                L"', el tipo '" + tipo + L"' no es tratable.",
                            ui::mb::Information, L"Gestor de Conexiones SQL");
                        valor = Text();
                        break;
                }
                // Consecutive columns mostly belong to one entity: its instance is looked up once.
                if (!ultima.objeto || (ultima.objeto != &objeto && *ultima.objeto != objeto))
                    ultima = clsConexionCampo::Instancia{&objeto, asCollection(p_MEM->at(objeto))};
                g.AsignarValor(objeto, propiedad, std::move(valor), ultima.valores);
            }))
            correcto = false;
    }
    return correcto;
}

void clsConexionTabla::DiseñoBaseDatos(const CollectionRef& p_Lista) const {
    step(L"Diseño Base Datos", [&] {
        auto entrada = Collection::create();
        auto columnas = Collection::create();
        entrada->add(Variant(strNombreSQL()), Text(L"TABLA"));
        entrada->add(Variant(columnas), Text(L"CAMPOS"));
        // The entry joins the list before its columns are filled in, which works because columnas
        // is shared with it. A failure halfway leaves the entry with the columns added so far.
        p_Lista->add(Variant(entrada));
        for (const auto& campo : campos_) columnas->add(Variant(campo->strNombreSQL()));
    });
}

// Gives the plain column name, not the SQL one, of the first column holding the property, or an
// empty text. The comparison is exact and the columns store both names trimmed and in upper case,
// so the arguments must come that way.
Text clsConexionTabla::strNombreCampoBas(const Text& p_StrObjeto, const Text& p_strPropiedad) const {
    for (const auto& campo : campos_)
        if (campo->strObjeto() == p_StrObjeto && campo->strPropiedad() == p_strPropiedad) return campo->strNombre();
    return Text();
}

}  // namespace qm::statements
