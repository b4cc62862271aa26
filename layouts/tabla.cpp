/*
 * Describes a group of fields that repeats for a number of rows inside a fixed-position record,
 * and reads, checks, builds and reports those rows. AsignarPropiedades must come first, since
 * AgregarCampo takes fields only while the expected count is above zero. Once the fields are in,
 * booAgregar_LngIni_Campos gives them their start positions and moves the caller's position past
 * the table. The record methods then walk rows 1 to filas_ on the outside and campos_ on the
 * inside, leaving the work on a single value to ClsCampo. Most failures end as a false, zero or
 * empty result through guard and step.
 */
#include "layouts/tabla.h"

#include <limits>

#include "common/failure.h"
#include "common/text.h"
#include "layouts/mod_function.h"
#include "platform/automation/convert.h"

namespace qm::layouts {

namespace {
constexpr int kInfo = ui::mb::Information;
// Narrows a row number for the field methods that take 16 bits. Row 32767 passes; 32768 raises
// Overflow rather than wrapping to a negative row.
int16_t fila16(int32_t r) {
    if (r > std::numeric_limits<int16_t>::max()) raise(err::Overflow);
    return static_cast<int16_t>(r);
}
}  // namespace

// Adds up in 64 bits and stops at 2147483647, because a noexcept method cannot raise on overflow.
// Callers that multiply the result by the row count must do so in 64 bits too.
int32_t clsTabla::lngLongitudFila() const noexcept {
    int64_t suma = 0;
    paraCadaCampo([&](const ClsCampo& c) { suma += c.lngLongRealCampo(); });
    return suma > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(suma);
}

// Reads the name from item 3, the rows from item 4 and the expected field count from item 5. Each
// read is its own step, so one that fails makes the result false but the others still run.
bool clsTabla::AsignarPropiedades(const Collection& datos) {
    bool completo = true;
    auto paso = [&](auto&& f) {
        if (!step(L"Asignar Propiedades", f)) completo = false;
    };
    // Cleared first so that a missing or non-numeric item 4 leaves a table of zero rows, not the
    // count of an earlier call. Text that is not numeric does not make the result false; only a
    // failing step does.
    filas_ = 0;
    paso([&] {
        Text f = CStr(datos.at(4));
        if (IsNumeric(Variant(f))) filas_ = CLng(Variant(f));
    });
    paso([&] { strNombre(CStr(datos.at(3))); });
    paso([&] { intCamposEsperados = roundToLong(Val(CStr(datos.at(5)))); });
    return completo;
}

// The result says whether the field went into campos_, while completo says whether all its
// properties were read. A field can therefore be added with completo false. When the table refuses
// the field, completo is not written.
bool clsTabla::AgregarCampo(const Collection& datos, bool porClave, bool* completo) {
    if (intCamposEsperados <= 0) {
        box(L"La tabla '" + nombre_ + L"' ya tiene los campos que necesita.", kInfo, L"Norvela");
        return false;
    }
    bool agregado = step(L"Agregar Campo", [&] {
        auto campo = std::make_shared<ClsCampo>();
        bool todo = campo->AsignarPropiedades(datos, porClave);
        if (completo) *completo = todo;
        // Keyed by the field's name, which is how lngLongitudCampo finds it later. The properties
        // must be assigned before this, or the name would not be known yet.
        campos_->add(Variant(campo), campo->strNombreCampo());
    });
    // Counts down even when the step failed, so a bad definition uses up its place. With 2
    // expected, the third call is refused whether or not the first two were added.
    --intCamposEsperados;
    return agregado;
}

// Returns 0 when the name is not in the table or the lookup fails, so 0 does not tell a caller
// which of the two happened.
int32_t clsTabla::lngLongitudCampo(const Text& campo) const {
    return guard(L"Longitud Campo", int32_t{0},
                 [&]() -> int32_t { return static_cast<const ClsCampo&>(objeto(campos_->at(campo))).intLongCampo(); });
}

// Places the fields of the first row, then sets inicial to the position just after the last row,
// where the next element of the layout starts.
bool clsTabla::booAgregar_LngIni_Campos(int32_t& inicial) {
    if (campos_->empty()) {
        // A table without fields takes no room: the layout goes on after it, once this is said.
        box(errorDescription(err::SubscriptOutOfRange), kInfo, L"Longitud Inicial Campo");
        return true;
    }
    return guard(L"Longitud Inicial Campo", false, [&] {
        // The row length is handed to the fields because it is the distance between two rows of
        // the same field. With fields of 5 and 3 characters from position 43, the second one
        // starts at 48, 56 and 64.
        const int32_t longitudFila = lngLongitudFila();
        for (const Variant& v : *campos_) {
            auto& c = static_cast<ClsCampo&>(objeto(v));
            if (!c.booAgregar_LngIni_Campos(true, inicial, longitudFila)) return false;
        }
        // Works from the first field's own start, so the fields must be placed before this. Three
        // rows of 8 characters from 43 give 43 + 3 * 8 = 67. Zero rows give back the start itself,
        // so the table takes no room.
        const auto& primero = static_cast<const ClsCampo&>(*campos_->at(1).object());
        int64_t fin = static_cast<int64_t>(primero.lngPosicionInicial(1)) + static_cast<int64_t>(filas_) * longitudFila;
        if (fin > std::numeric_limits<int32_t>::max() || fin < 1) raise(err::Overflow);
        inicial = static_cast<int32_t>(fin);
        return true;
    });
}

// Adds one inner collection per row to datos. A field that fails makes the result false, but the
// remaining fields and rows are still read.
bool clsTabla::booObtenerValorCampo(TextView registro, Collection& datos) const {
    return guard(L"Valor Campo", false, [&] {
        bool ok = true;
        for (int32_t r = 1; r <= filas_; ++r) {
            auto fila = Collection::create();
            for (const Variant& v : *campos_)
                if (!static_cast<const ClsCampo&>(objeto(v)).booLlenarColeccion(registro, fila16(r), *fila)) ok = false;
            // Rows that yielded nothing are left out, so an item's place in datos may be lower
            // than its row number.
            if (!fila->empty()) datos.add(Variant(fila));
        }
        return ok;
    });
}

// Unlike booObtenerValorCampo, puts the values of all rows straight into datos, with no collection
// per row.
bool clsTabla::booFTO_CamposValoresCOL(TextView registro, Collection& datos) const {
    return guard(L"FTO CampoValoresCOL", false, [&] {
        bool ok = true;
        for (int32_t r = 1; r <= filas_; ++r)
            for (const Variant& v : *campos_)
                if (!static_cast<const ClsCampo&>(objeto(v)).booFTO_CamposValoresCOL(registro, fila16(r), datos))
                    ok = false;
        return ok;
    });
}

bool clsTabla::booCargar_Maestro(TextView registro, Collection& maestro) const {
    return guard(L"Carga Maestro", false, [&] {
        bool ok = true;
        for (int32_t r = 1; r <= filas_; ++r) {
            auto fila = Collection::create();
            for (const Variant& v : *campos_) {
                if (!static_cast<const ClsCampo&>(objeto(v)).booCargar_Maestro(registro, fila16(r), *fila,
                                                                               Maestro::MAO)) {
                    ok = false;
                    // Ends this row only. The values already read from it are still added below,
                    // and the next row is tried.
                    break;
                }
            }
            if (!fila->empty()) maestro.add(Variant(fila));
        }
        return ok;
    });
}

// The fields get no row number: each row repeats the same calls, and what changes between them is
// carried by maestro, lista and ultimoObjeto.
bool clsTabla::booLstbox_Maestro(Collection& maestro, Collection& lista, Text& ultimoObjeto) const {
    return guard(L"Listbox_Maestro", false, [&] {
        bool ok = true;
        for (int32_t r = 1; r <= filas_; ++r) {
            for (const Variant& v : *campos_) {
                if (!static_cast<const ClsCampo&>(objeto(v)).booLstbox_Maestro(maestro, lista, ultimoObjeto)) {
                    ok = false;
                    break;
                }
            }
        }
        return ok;
    });
}

// The table's rows are looked up in datos under the table's name. If they are not there, a box
// says so and the table adds no text to the record.
Text clsTabla::strValorFichero(const Collection& datos, Generacion& g) const {
    CollectionRef filas;
    if (!step(L"Fichero Datos", [&] { filas = asCollection(datos.at(nombre_)); })) {
        box(L"No se encuentra la Tabla '" + nombre_ + L"' en el objeto '" + nombre_ + L"'.", kInfo, L"Valor Fichero");
        return Text();
    }
    // The rows built before a failure stay in the record.
    Text r;
    step(L"Fichero Datos", [&] {
        static const CollectionRef kVacia = Collection::create();
        for (int32_t i = 1; i <= filas_; ++i) {
            // The layout decides how many rows are written, not the data. With 3 rows defined and
            // 2 supplied, the third is built from the empty collection; supplied rows past filas_
            // are ignored. kVacia is shared by all calls, so it must stay empty.
            CollectionRef fila = i <= filas->Count() ? asCollection(filas->at(i)) : kVacia;
            for (const Variant& v : *campos_)
                static_cast<const ClsCampo&>(objeto(v)).strValorFichero_PorNombre(*fila, g, r);
        }
    });
    return r;
}

// Never stops at a failing field, so errores receives the entries of the whole table, row by row
// and in field order within a row.
bool clsTabla::booVerificarRegistro(TextView registro, Collection& errores) const {
    return guard(L"Verificar Registro", false, [&] {
        bool ok = true;
        for (int32_t r = 1; r <= filas_; ++r)
            for (const Variant& v : *campos_)
                if (!static_cast<const ClsCampo&>(objeto(v)).booVerificarRegistro(registro, r, errores)) ok = false;
        return ok;
    });
}

bool clsTabla::ObtenerInforme(Collection& lista, int16_t& numero) const {
    return guard(L"Obtener Informe", false, [&] {
        for (int32_t r = 1; r <= filas_; ++r) {
            for (const Variant& v : *campos_) {
                // Tested before the increment, since numero belongs to the caller and must not
                // wrap. The raise makes guard return false, and the lines already in lista stay.
                if (numero == std::numeric_limits<int16_t>::max()) raise(err::Overflow);
                ++numero;
                static_cast<const ClsCampo&>(objeto(v)).ObtenerInforme(r, lista, numero);
            }
        }
        return true;
    });
}

void clsTabla::ObtenerDatosTabla(Collection& lista, int16_t& contador, const Text& formato) const {
    for (int32_t r = 1; r <= filas_; ++r) {
        for (const Variant& v : *campos_) {
            // One step per field and row: a failure drops that line but not the ones after it. The
            // counter goes up after the line is added, so a dropped line does not use a number
            // here.
            step(L"Obtener Informe", [&] {
                auto fila = Collection::create();
                fila->add(Variant(formato));
                static_cast<const ClsCampo&>(objeto(v)).ObtenerDatosCampo(contador, r, *fila);
                lista.add(Variant(fila));
                if (contador == std::numeric_limits<int16_t>::max()) raise(err::Overflow);
                ++contador;
            });
        }
    }
}

// Builds the table's line of the format file from five padded columns. An empty result means that
// no line can be written, and booFicheroFormato stops on it.
Text clsTabla::strCadenaFormato(const Text& formato, const Text& separador) const {
    Text linea;
    quietStep([&] {
        const Text col[] = {
            L" " + strAjustarTexto(5, formato, false),     L" " + strAjustarTexto(4, L"TAB", false),
            L" " + strAjustarTexto(32, nombre_, false),    L" " + strAjustarNumeroEntero(filas_, 3) + L" ",
            L" " + strAjustarNumeroEntero(intCampos(), 2),
        };
        for (const Text& t : col) {
            // A column holding the separator would split into two items when read back.
            if (t.find(separador) != Text::npos || t.find_first_of(L"\t\r\n") != Text::npos) {
                box(L"La tabla '" + nombre_ + L"' del formato '" + formato + L"' contiene el separador '" + separador +
                        L"'",
                    kInfo, L"Fichero Formato");
                linea.clear();
                return;
            }
            // Each column begins with a blank, so linea is no longer empty after the first one and
            // separators fall only between columns.
            if (!linea.empty()) linea += separador;
            linea += t;
        }
    });
    return linea;
}

// Adds the table's line first and its fields' lines after it, ending at the first that fails.
// Lines added before that stay in lineas.
bool clsTabla::booFicheroFormato(const Text& formato, const Text& separador, Collection& lineas) const {
    return guard(L"Fichero Formato", false, [&] {
        Text linea = strCadenaFormato(formato, separador);
        if (linea.empty()) return false;
        lineas.add(Variant(std::move(linea)));
        for (const Variant& v : *campos_)
            if (!static_cast<const ClsCampo&>(objeto(v)).booFicheroFormato(formato, separador, lineas)) return false;
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Members by name, in the order of the class's contract.

const ClassInfo* clsTabla::classInfo() const { return &Dispatchable<clsTabla>::info(); }

// Binds names to members for callers that work by name. Overloaded accessors need the casts to
// pick one signature, and the lambdas adapt collection references and arguments that the C++
// methods do not take.
void clsTabla::describe(Members<clsTabla>& m) {
    using T = clsTabla;
    using Ref = CollectionRef;
    m.field(L"intCamposEsperados", &T::intCamposEsperados)
        .property(L"strNombre", static_cast<const Text& (T::*)() const noexcept>(&T::strNombre),
                  static_cast<void (T::*)(const Text&)>(&T::strNombre))
        .method(L"lngCampos", &T::lngCampos)
        .method(L"lngFilas", static_cast<int32_t (T::*)() const noexcept>(&T::lngFilas))
        .method(L"intCampos", &T::intCampos)
        .method(L"strTipoObjeto", &T::strTipoObjeto)
        .method(L"lngLongitudFila", &T::lngLongitudFila)
        .function(L"lngLongRealTabla",
                  [](T& t) {
                      // The real length is 64 bits wide but callers by name get 32, so a larger
                      // one raises Overflow instead of being cut.
                      const int64_t l = t.lngLongRealTabla();
                      if (l > std::numeric_limits<int32_t>::max()) raise(err::Overflow);
                      return static_cast<int32_t>(l);
                  })
        .method(L"lngLongitudCampo", &T::lngLongitudCampo)
        .function(L"AsignarPropiedades", [](T& t, Ref datos) { return t.AsignarPropiedades(collectionOf(datos)); })
        .function(L"AgregarCampo",
                  [](T& t, Ref datos, bool porClave) { return t.AgregarCampo(collectionOf(datos), porClave); })
        .method(L"booAgregar_LngIni_Campos", &T::booAgregar_LngIni_Campos)
        .function(
            L"booObtenerValorCampo",
            [](T& t, const Text& registro, Ref datos) { return t.booObtenerValorCampo(registro, collectionOf(datos)); })
        .function(L"booFTO_CamposValoresCOL",
                  [](T& t, const Text& registro, Ref datos) {
                      return t.booFTO_CamposValoresCOL(registro, collectionOf(datos));
                  })
        .function(L"booCargar_Maestro",
                  [](T& t, const Text& registro, Ref maestro, const Text& tipo) {
                      // Only an MAO holds tables.
                      if (tipo != L"MAO") return true;
                      return t.booCargar_Maestro(registro, collectionOf(maestro));
                  })
        .function(L"booLstbox_Maestro",
                  [](T& t, Ref maestro, Ref lista, Text& ultimo) {
                      return t.booLstbox_Maestro(collectionOf(maestro), collectionOf(lista), ultimo);
                  })
        .function(L"strValorFichero",
                  [](T& t, Ref datos, const Text&) {
                      // A fresh Generacion for each call by name, so nothing in it carries over
                      // from one call to the next. The text argument is ignored.
                      Generacion g;
                      return t.strValorFichero(collectionOf(datos), g);
                  })
        .function(L"booVerificarRegistro",
                  [](T& t, const Text& registro, int16_t, Ref errores) {
                      // The 16-bit argument is ignored: the check covers all rows of the table.
                      return t.booVerificarRegistro(registro, collectionOf(errores));
                  })
        .function(L"ObtenerInforme",
                  [](T& t, Ref lista, int16_t& numero) { t.ObtenerInforme(collectionOf(lista), numero); })
        .function(L"ObtenerDatosTabla",
                  [](T& t, Ref lista, int16_t& contador, const Text& formato) {
                      t.ObtenerDatosTabla(collectionOf(lista), contador, formato);
                  })
        .function(L"booFicheroFormato", [](T& t, const Text& formato, const Text& separador, Ref lineas) {
            return t.booFicheroFormato(formato, separador, collectionOf(lineas));
        });
}

}  // namespace qm::layouts
