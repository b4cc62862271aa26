// The storage object.
#include "storage/interfaz_almac_dao36.h"

#include <charconv>

#include "common/failure.h"
#include "common/sql_text.h"
#include "platform/automation/convert.h"
#include "storage/bfg_bas.h"

namespace qm::storage {

namespace {

// A number as a decimal text with "." (up to 15 significant digits).
Text decimalText(double v) {
    // Fifteen digits with sign, point and exponent need at most 22 characters, so the conversion
    // cannot run out of room.
    char buf[64];
    // to_chars never reads the locale, so the point stays "." whatever the host has set.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    Text t = widen(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    // Negative zero prints as "-0"; folding it into "0" gives both zeros the same code and the
    // same list key.
    if (t == L"-0") t = L"0";
    return t;
}

}  // namespace

clsInterfazAlmacDAO36::clsInterfazAlmacDAO36() = default;

clsInterfazAlmacDAO36::~clsInterfazAlmacDAO36() { CerrarBD(); }

bool clsInterfazAlmacDAO36::booEjecutarSQL(const Text& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado) {
    return SGBD.booEjecutarSQL(Dtb, p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado);
}

bool clsInterfazAlmacDAO36::booClaveDuplicada() const { return SGBD.booClaveDuplicada(); }

// The old connection is closed first, so a failed attempt leaves the object unconnected and not on
// the previous database. The exclusive flag is also passed as the worker's "no messages" flag: an
// exclusive open that fails returns False silently, a shared one offers Retry and Cancel.
bool clsInterfazAlmacDAO36::booConectar(const Text& p_strBD, bool p_booExclusivo, bool p_booSoloLectura) {
    CerrarBD();
    return quietGuard(false, [&] {
        return CBool(SGBD.booAbrirBaseDatos(Dtb, p_strBD, p_booExclusivo, p_booSoloLectura, p_booExclusivo));
    });
}

Variant clsInterfazAlmacDAO36::booAgregarLista(const Text& p_strNombre, const Text& p_strCampoCodigo,
                                               bool p_booCodigoNumerico, const Text& p_strCampoDesCas,
                                               const Text& p_strCampoDesEus, const Text& p_strCampoOrden,
                                               const Text& p_strTabla, CollectionRef& p_Listas) {
    return guard(L"Agregar Lista", Variant(false), [&] {
        auto lista = Collection::create();
        auto parametros = Collection::create();
        // Order matters here, because booCrearLista reads these by position: 1 code, 2 and 3
        // descriptions, 4 order column, 5 table.
        for (const Text* t : {&p_strCampoCodigo, &p_strCampoDesCas, &p_strCampoDesEus, &p_strCampoOrden, &p_strTabla})
            parametros->add(Variant(*t));
        if (!booCrearLista(lista, parametros, p_booCodigoNumerico)) return Variant(false);
        // The list is added only once it is complete, so a failed load leaves p_Listas as it was.
        // A name such as " paises " is stored under "PAISES".
        collectionOf(p_Listas).add(Variant(lista), toUpper(trimBlanks(p_strNombre)));
        return Variant(true);
    });
}

bool clsInterfazAlmacDAO36::booCrearLista(CollectionRef& p_Lista, CollectionRef& p_Parametros, bool p_booNumerico) {
    return guard(L"Crear Lista", false, [&] {
        p_Lista->clear();
        auto campos = Collection::create();
        auto tablas = Collection::create();
        auto opciones = Collection::create();
        auto orden = Collection::create();
        auto datos = Collection::create();
        // These three columns come back in the same order in each row, which is why the loop below
        // reads positions 1, 2 and 3.
        for (int32_t i : {1, 2, 3}) campos->add(p_Parametros->at(i));
        tablas->add(p_Parametros->at(5));
        orden->add(p_Parametros->at(4));
        if (!booRecuperarDatos(campos, tablas, opciones, orden, datos)) return false;
        for (const Variant& v : *datos) {
            CollectionRef fila = asCollection(v);
            Text codigo = trimBlanks(toUpper(CStr(fila->at(1))));
            // Numeric codes are brought to one spelling: "007" becomes 7 and then "7", so its
            // entry is keyed "K_7".
            if (p_booNumerico) codigo = trimBlanks(decimalText(Val(codigo)));
            auto entrada = Collection::create();
            entrada->add(Variant(codigo), L"CODIGO");
            entrada->add(fila->at(2), L"DES_CAS");
            entrada->add(fila->at(3), L"DES_EUS");
            // Two rows with the same code and different descriptions both survive the DISTINCT of
            // the query; the second then repeats the key, and the whole list fails.
            p_Lista->add(Variant(entrada), L"K_" + codigo);
        }
        return true;
    });
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const Text& p_strSQL, CollectionRef& p_Datos, bool& p_booIndexar) {
    return quietGuard(false, [&] {
        auto campos = Collection::create();
        auto tablas = Collection::create();
        auto orden = Collection::create();
        Text where;
        // The worker takes its SQL by non-const reference, hence the copy. A text that is not
        // empty makes it ignore the empty name lists, and the column names are taken from the
        // result.
        Text sql = p_strSQL;
        return SGBD.booRecuperarDatos_Extendida(Dtb, campos, tablas, where, orden, p_Datos, sql, p_booIndexar);
    });
}

bool clsInterfazAlmacDAO36::booObtenerDatosQuery(Text& p_strNombreQuery, CollectionRef& p_colParametrosQuery,
                                                 CollectionRef& p_colResultado) {
    return SGBD.booObtenerDatosQuery(Dtb, p_strNombreQuery, p_colParametrosQuery, p_colResultado);
}

bool clsInterfazAlmacDAO36::booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas,
                                              CollectionRef& p_Opciones, CollectionRef& p_CamposOrdenacion,
                                              CollectionRef& p_Datos) {
    return guard(L"Recuperar Datos", false, [&] {
        Text where = strConstruirWhere(p_Opciones);
        // Left empty so that the worker builds the SELECT from the lists and the condition text.
        Text sql;
        return SGBD.booRecuperarDatos(Dtb, p_Campos, p_Tablas, where, p_CamposOrdenacion, p_Datos, sql);
    });
}

void clsInterfazAlmacDAO36::CerrarBD() {
    quietStep([&] {
        if (Dtb) Dtb->Close();
    });
    // Dropped even when Close fails, so later calls find no connection and a second CerrarBD has
    // nothing to close.
    Dtb = nullptr;
}

Variant clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos(CollectionRef& p_Diseño) {
    return SGBD.booValidarDiseñoBaseDatos(Dtb, p_Diseño);
}

bool clsInterfazAlmacDAO36::booCargarColeccion(CollectionRef& p_Col, Text& p_strSQL, int32_t p_lngMaximo) {
    return booBAS_CargarColeccion(Dtb, p_Col, p_strSQL, p_lngMaximo);
}

// Joins the entries of the list with AND, one equality for each. An entry that cannot be read
// keeps the defaults set at the top of the loop, so its condition stays in the text; leaving it
// out would widen the result without notice.
Text clsInterfazAlmacDAO36::strConstruirWhere(CollectionRef& p_Opciones) {
    static const Text kTitle = L"Construir Where";
    Text where;
    if (!p_Opciones) {
        step(kTitle, [] { raise(err::ObjectNotSet); });
        return where;
    }
    for (int32_t i = 1; i <= p_Opciones->Count(); ++i) {
        Text columna = sqlBracketed(L""), tipo, valor;  // "[]" for a column name that cannot be read
        CollectionRef entrada;
        step(kTitle, [&] { entrada = asCollection(p_Opciones->at(i)); });
        if (entrada) {
            // CAMPO, TIPO and VALOR are read in separate steps, so a failure in one does not keep
            // the others from being read.
            step(kTitle, [&] {
                std::optional<Text> nombre = sqlQuotedName(CStr(entrada->at(L"CAMPO")));
                if (!nombre) raise(err::InvalidCall);
                columna = std::move(*nombre);
            });
            step(kTitle, [&] { tipo = CStr(entrada->at(L"TIPO")); });
            step(kTitle, [&] { valor = CStr(entrada->at(L"VALOR")); });
        }
        if (!where.empty()) where += L" AND ";
        where += columna + L"=" + ((tipo == L"NUMERICO" && isPlainNumber(valor)) ? valor : sqlTextLiteral(valor));
    }
    return where;
}

void clsInterfazAlmacDAO36::describe(Members<clsInterfazAlmacDAO36>& m) {
    m.method(L"booEjecutarSQL", &clsInterfazAlmacDAO36::booEjecutarSQL);
    m.get(L"booClaveDuplicada", &clsInterfazAlmacDAO36::booClaveDuplicada);
    m.method(L"booConectar", &clsInterfazAlmacDAO36::booConectar);
    m.method(L"booAgregarLista", &clsInterfazAlmacDAO36::booAgregarLista);
    // The cast picks the three-argument overload, since the name alone is ambiguous; the trailing
    // False is the default for p_booIndexar when a caller by name omits it.
    m.method(L"booRecuperarDatosSQL",
             static_cast<bool (clsInterfazAlmacDAO36::*)(const Text&, CollectionRef&, bool&)>(
                 &clsInterfazAlmacDAO36::booRecuperarDatosSQL),
             {Variant(false)});
    m.method(L"booObtenerDatosQuery", &clsInterfazAlmacDAO36::booObtenerDatosQuery);
    m.method(L"booRecuperarDatos", &clsInterfazAlmacDAO36::booRecuperarDatos);
    m.method(L"CerrarBD", &clsInterfazAlmacDAO36::CerrarBD);
    m.method(L"booValidarDiseñoBaseDatos", &clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos);
    m.method(L"booCargarColeccion", &clsInterfazAlmacDAO36::booCargarColeccion);
}

}  // namespace qm::storage
