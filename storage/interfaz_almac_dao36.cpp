// The storage object.
#include "storage/interfaz_almac_dao36.h"

#include <charconv>

#include "common/failure.h"
#include "common/sql_text.h"
#include "platform/automation/convert.h"
#include "storage/bfg_bas.h"

namespace qm::storage {

namespace {

Text textOf(const Variant& v) {
    if (auto* t = v.getIf<Text>()) return *t;
    return CStr(v);
}

// A number as a decimal text with "." (up to 15 significant digits).
Text decimalText(double v) {
    char buf[64];
    // to_chars never reads the locale, so the point stays "." whatever the host has set.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    Text t = widen(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    if (t == L"-0") t = L"0";
    return t;
}

}  // namespace

clsInterfazAlmacDAO36::clsInterfazAlmacDAO36() {
    try {
        SGBD = std::make_unique<clsSGBD>();
    } catch (...) {}
}

clsInterfazAlmacDAO36::~clsInterfazAlmacDAO36() {
    SGBD.reset();
    try {
        if (Dtb) Dtb->Close();
    } catch (...) {}
    Dtb = nullptr;
}

bool clsInterfazAlmacDAO36::booEjecutarSQL(const Text& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado) {
    if (!SGBD) return false;
    return SGBD->booEjecutarSQL(Dtb, p_strSQL, p_booMensajeError, p_booMensajeSiDuplicado);
}

bool clsInterfazAlmacDAO36::booClaveDuplicada() const { return SGBD && SGBD->booClaveDuplicada(); }

bool clsInterfazAlmacDAO36::booConectar(const Text& p_strBD, bool p_booExclusivo, bool p_booSoloLectura) {
    try {
        if (Dtb) {
            try {
                Dtb->Close();
            } catch (...) {}
            Dtb = nullptr;
        }
        if (!SGBD) return false;
        return CBool(SGBD->booAbrirBaseDatos(Dtb, p_strBD, p_booExclusivo, p_booSoloLectura, p_booExclusivo));
    } catch (...) { return false; }
}

Variant clsInterfazAlmacDAO36::booAgregarLista(const Text& p_strNombre, const Text& p_strCampoCodigo,
                                               bool p_booCodigoNumerico, const Text& p_strCampoDesCas,
                                               const Text& p_strCampoDesEus, const Text& p_strCampoOrden,
                                               const Text& p_strTabla, CollectionRef& p_Listas) {
    Variant result(false);
    try {
        auto lista = Collection::create();
        auto parametros = Collection::create();
        for (const Text* t : {&p_strCampoCodigo, &p_strCampoDesCas, &p_strCampoDesEus, &p_strCampoOrden, &p_strTabla})
            parametros->add(Variant(*t));
        if (booCrearLista(lista, parametros, p_booCodigoNumerico)) {
            if (!p_Listas) raise(err::ObjectNotSet);
            p_Listas->add(Variant(lista), toUpper(trimBlanks(p_strNombre)));
            result = Variant(true);
        }
    } catch (...) {
        reportCurrentFailure(L"Agregar Lista");
        result = Variant(false);
    }
    return result;
}

bool clsInterfazAlmacDAO36::booCrearLista(CollectionRef& p_Lista, CollectionRef& p_Parametros, bool p_booNumerico) {
    try {
        p_Lista->clear();
        auto campos = Collection::create();
        auto tablas = Collection::create();
        auto opciones = Collection::create();
        auto orden = Collection::create();
        auto datos = Collection::create();
        for (int32_t i : {1, 2, 3}) campos->add(p_Parametros->at(i));
        tablas->add(p_Parametros->at(5));
        orden->add(p_Parametros->at(4));
        if (!booRecuperarDatos(campos, tablas, opciones, orden, datos)) return false;
        for (const Variant& v : *datos) {
            CollectionRef fila = asCollection(v);
            Text codigo = trimBlanks(toUpper(textOf(fila->at(1))));
            if (p_booNumerico) codigo = trimBlanks(decimalText(Val(codigo)));
            auto entrada = Collection::create();
            entrada->add(Variant(codigo), L"CODIGO");
            entrada->add(fila->at(2), L"DES_CAS");
            entrada->add(fila->at(3), L"DES_EUS");
            p_Lista->add(Variant(entrada), L"K_" + codigo);
        }
        return true;
    } catch (...) {
        reportCurrentFailure(L"Crear Lista");
        return false;
    }
}

bool clsInterfazAlmacDAO36::booRecuperarDatosSQL(const Text& p_strSQL, CollectionRef& p_Datos, bool& p_booIndexar) {
    try {
        if (!SGBD) return false;
        auto campos = Collection::create();
        auto tablas = Collection::create();
        auto orden = Collection::create();
        Text where;
        Text sql = p_strSQL;
        return SGBD->booRecuperarDatos_Extendida(Dtb, campos, tablas, where, orden, p_Datos, sql, p_booIndexar);
    } catch (...) { return false; }
}

bool clsInterfazAlmacDAO36::booObtenerDatosQuery(Text& p_strNombreQuery, CollectionRef& p_colParametrosQuery,
                                                 CollectionRef& p_colResultado) {
    if (!SGBD) return false;
    return SGBD->booObtenerDatosQuery(Dtb, p_strNombreQuery, p_colParametrosQuery, p_colResultado);
}

bool clsInterfazAlmacDAO36::booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas,
                                              CollectionRef& p_Opciones, CollectionRef& p_CamposOrdenacion,
                                              CollectionRef& p_Datos) {
    try {
        if (!SGBD) raise(err::ObjectNotSet);
        Text where = strConstruirWhere(p_Opciones);
        Text sql;
        return SGBD->booRecuperarDatos(Dtb, p_Campos, p_Tablas, where, p_CamposOrdenacion, p_Datos, sql);
    } catch (...) {
        reportCurrentFailure(L"Recuperar Datos");
        return false;
    }
}

void clsInterfazAlmacDAO36::CerrarBD() {
    try {
        if (Dtb) Dtb->Close();
    } catch (...) {}
    Dtb = nullptr;
}

Variant clsInterfazAlmacDAO36::booValidarDiseñoBaseDatos(CollectionRef& p_Diseño) {
    if (!SGBD) return Variant(false);
    return SGBD->booValidarDiseñoBaseDatos(Dtb, p_Diseño);
}

bool clsInterfazAlmacDAO36::booCargarColeccion(CollectionRef& p_Col, Text& p_strSQL, int32_t p_lngMaximo) {
    try {
        return booBAS_CargarColeccion(Dtb, p_Col, p_strSQL, p_lngMaximo);
    } catch (...) { return false; }
}

Text clsInterfazAlmacDAO36::strConstruirWhere(CollectionRef& p_Opciones) {
    static const Text kTitle = L"Construir Where";
    Text where;
    if (!p_Opciones) {
        step(kTitle, [] { raise(err::ObjectNotSet); });
        return where;
    }
    for (int32_t i = 1; i <= p_Opciones->Count(); ++i) {
        Text campo, tipo, valor;
        CollectionRef entrada;
        step(kTitle, [&] { entrada = asCollection(p_Opciones->at(i)); });
        if (entrada) {
            step(kTitle, [&] {
                campo = textOf(entrada->at(L"CAMPO"));
                // A bracket would end the bracketed column name early; such a name cannot be read.
                if (campo.find_first_of(L"[]") != Text::npos) {
                    campo.clear();
                    raise(err::InvalidCall);
                }
            });
            step(kTitle, [&] { tipo = textOf(entrada->at(L"TIPO")); });
            step(kTitle, [&] { valor = textOf(entrada->at(L"VALOR")); });
        }
        if (!where.empty()) where += L" AND ";
        where += L"[" + campo + L"]=" + ((tipo == L"NUMERICO" && isPlainNumber(valor)) ? valor : sqlTextLiteral(valor));
    }
    return where;
}

void clsInterfazAlmacDAO36::describe(Members<clsInterfazAlmacDAO36>& m) {
    m.method(L"booEjecutarSQL", &clsInterfazAlmacDAO36::booEjecutarSQL);
    m.get(L"booClaveDuplicada", &clsInterfazAlmacDAO36::booClaveDuplicada);
    m.method(L"booConectar", &clsInterfazAlmacDAO36::booConectar);
    m.method(L"booAgregarLista", &clsInterfazAlmacDAO36::booAgregarLista);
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
