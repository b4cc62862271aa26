/*
 * Loads one presentation field from a definition row and then answers questions about it: its
 * column in the data query, its literal for a filter, its grid alignment and its printed cell. The
 * language comes from the manager through a weak reference, so a manager must be set before
 * loading. Description and title are fixed in the language of the load, whereas the table column
 * is chosen anew at each call. Loading goes on past a bad column and reports the failure in its
 * result.
 */
#include "outputs/campo_consulta.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "common/text.h"
#include "conversions/justify.h"
#include "outputs/ges_presentacion.h"
#include "outputs/grid_helpers.h"
#include "platform/automation/convert.h"

namespace qm::outputs {

namespace {

constexpr const wchar_t* kTituloCarga = L"Cargar Valores de Campo";

// The text of a column of a definition row (5 when the row lacks it).
Text columna(const CollectionRef& fila, const wchar_t* nombre) { return CStr(collectionOf(fila).at(Text(nombre))); }
// A column read as a name: trimmed and upper-cased.
Text columnaNombre(const CollectionRef& fila, const wchar_t* nombre) { return UCase(Trim(columna(fila, nombre))); }
// A column read as a flag: "S" after trimming and upper-casing.
bool columnaSi(const CollectionRef& fila, const wchar_t* nombre) { return columnaNombre(fila, nombre) == L"S"; }

}  // namespace

// The tests compare the member names with this order, so a new member has to be added in both
// places.
void clsCampoConsulta::describe(Members<clsCampoConsulta>& m) {
    using T = clsCampoConsulta;
    m.field(L"objGesPresentacion", &T::objGesPresentacion)
        .field(L"strNombre", &T::strNombre)
        .field(L"strTipo", &T::strTipo)
        .field(L"lngLongitud", &T::lngLongitud)
        .field(L"strAlinecion", &T::strAlinecion)
        .field(L"strDescripcion", &T::strDescripcion)
        .field(L"booVisible", &T::booVisible)
        .field(L"booOrdenable", &T::booOrdenable)
        .field(L"intOrdenInicial", &T::intOrdenInicial)
        .field(L"strValorSeleccion", &T::strValorSeleccion)
        .field(L"strTitulo", &T::strTitulo)
        .field(L"strFormateo", &T::strFormateo)
        .field(L"strCampoTablaCas", &T::strCampoTablaCas)
        .field(L"strCampoTablaEus", &T::strCampoTablaEus)
        .get(L"strCampoTabla", &T::strCampoTabla)
        .method(L"booCargar", &T::booCargar)
        .method(L"strValorSQL", &T::strValorSQL)
        .get(L"lngColAlignment", &T::lngColAlignment)
        .method(L"strValorFormateado", &T::strValorFormateado);
}

CampoRef campoDe(const Variant& item) {
    const ObjectRef& o = item.object();
    // Tested before the cast, because casting a null pointer also gives null and would be reported
    // as a wrong type.
    if (!o) raise(err::ObjectNotSet);
    auto campo = std::dynamic_pointer_cast<clsCampoConsulta>(o);
    if (!campo) raise(err::TypeMismatch);
    return campo;
}

Text clsCampoConsulta::strCampoTabla() const {
    return quietGuard(
        Text(), [&] { return gestorDe(objGesPresentacion).strIdioma == L"C" ? strCampoTablaCas : strCampoTablaEus; });
}

bool clsCampoConsulta::booCargar(CollectionRef& p_Valores) {
    bool ok = true;
    // The step stands to the left of && so that it runs even after a failure; the other way round,
    // the first bad column would skip all the later ones.
    auto leer = [&](auto&& paso) { ok = step(kTituloCarga, paso) && ok; };
    // Stays true when the manager cannot be reached, so the title is then read from the Spanish
    // column.
    bool castellano = true;
    leer([&] { strNombre = columnaNombre(p_Valores, L"CAMPO"); });
    leer([&] { strTipo = columnaNombre(p_Valores, L"TIPO"); });
    // Val reads the leading number and the rounding takes halves to even, so "12.5" gives 12. A
    // number beyond 32 bits raises, and the field keeps the length it had.
    leer([&] { lngLongitud = roundToLong(Val(columna(p_Valores, L"LONGITUD"))); });
    leer([&] { strAlinecion = columnaNombre(p_Valores, L"ALINEACION"); });
    leer([&] {
        castellano = gestorDe(objGesPresentacion).strIdioma == L"C";
        strDescripcion = columna(p_Valores, castellano ? L"DES_CAS" : L"DES_EUS");
    });
    leer([&] { booVisible = columnaSi(p_Valores, L"VISIBLE"); });
    leer([&] { booOrdenable = columnaSi(p_Valores, L"ORDENABLE"); });
    leer([&] { intOrdenInicial = roundToInteger(Val(columna(p_Valores, L"ORDEN_INICIAL"))); });
    // The selection is not part of the row; loading a field again drops the one it had.
    strValorSeleccion.clear();
    leer([&] { strCampoTablaCas = columnaNombre(p_Valores, L"CAMPO_TABLA_CAS"); });
    leer([&] { strCampoTablaEus = columnaNombre(p_Valores, L"CAMPO_TABLA_EUS"); });
    // The order matters: the Spanish column falls back on the name first, and the Basque one then
    // on the Spanish. With both empty, both become the name.
    if (strCampoTablaCas.empty()) strCampoTablaCas = strNombre;
    if (strCampoTablaEus.empty()) strCampoTablaEus = strCampoTablaCas;
    leer([&] { strTitulo = columna(p_Valores, castellano ? L"TIT_CAS" : L"TIT_EUS"); });
    leer([&] { strFormateo = columnaNombre(p_Valores, L"FORMATEO"); });
    // Done after ALINEACION has been read, so that being invisible overrides whatever alignment
    // the row asks for.
    if (!booVisible) strAlinecion = L"I";
    return ok;
}

Text clsCampoConsulta::literalSQL() const {
    // Blanks alone count as no selection, and the trimmed text is what goes into the literal.
    Text valor = Trim(strValorSeleccion);
    if (valor.empty()) return L"NULL";
    // A selection that is no plain number goes quoted whatever the field's type, so that no
    // selected value can change the statement.
    if (strTipo != L"STR" && isPlainNumber(valor)) return valor;
    return sqlTextLiteral(valor);
}

Text clsCampoConsulta::strValorSQL() {
    return guard(L"", Text(), [&] { return literalSQL(); });
}

int32_t clsCampoConsulta::lngColAlignment() const {
    if (strAlinecion == L"C") return 4;
    if (strAlinecion == L"D") return 7;
    return 1;
}

Text clsCampoConsulta::strValorFormateado(const Text& p_strValor) {
    return quietGuard(Text(), [&] {
        int16_t justificacion = conv::kJustificarIzquierda;
        if (strAlinecion == L"C")
            justificacion = conv::kJustificarCentro;
        else if (strAlinecion == L"D")
            justificacion = conv::kJustificarDerecha;
        // The length is both the padding and the cut: with 5 and "C", "ab" becomes " ab  " and
        // "abcdefg" becomes "abcde".
        return CStr(varTextoJustificado(p_strValor, justificacion, lngLongitud));
    });
}

}  // namespace qm::outputs
