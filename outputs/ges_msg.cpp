/*
 * Loads a table of two-language texts into a keyed collection and writes them onto windows through
 * properties reached by name. The table and column names have to be set before booCargar builds
 * its statement from them, and booCargar has to run before strMensaje can find a text.
 * CargarMensajes passes each code through strMensaje, where the language is picked, so a change of
 * strIdioma takes effect at the next lookup without a reload.
 */
#include "outputs/ges_msg.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "platform/automation/convert.h"
#include "storage/bfg_bas.h"
#include "storage/bfg_col.h"

namespace qm::outputs {

namespace {

// The name a row of the keyed-row loader keeps a column under.
Text claveColumna(const Text& nombre) {
    // Brackets serve the SQL text and are not part of the row's key: "[DES_CAS]" is looked up as
    // "DES_CAS".
    Text n = trimBlanks(nombre);
    if (n.size() >= 2 && n.front() == L'[' && n.back() == L']') n = n.substr(1, n.size() - 2);
    return n;
}

}  // namespace

void clsGesMSG::describe(Members<clsGesMSG>& m) {
    using T = clsGesMSG;
    m.field(L"strIdioma", &T::strIdioma)
        .field(L"colMensajes", &T::colMensajes)
        .field(L"strCampoCodigo", &T::strCampoCodigo)
        .field(L"strCampoCas", &T::strCampoCas)
        .field(L"strCampoEus", &T::strCampoEus)
        .field(L"strTabla", &T::strTabla)
        .method(L"booCargar", &T::booCargar)
        .method(L"strMensaje", &T::strMensaje)
        .method(L"CargarMensajes", &T::CargarMensajes);
}

clsGesMSG::clsGesMSG() : colMensajes(Collection::create()) {}

bool clsGesMSG::booCargar(dao::DatabaseRef& p_Dtb) {
    constexpr TextView kSinTitulo;
    return guard(kSinTitulo, false, [&] {
        Collection& mensajes = collectionOf(colMensajes);
        storage::VaciarColeccion(colMensajes);
        Text sql = L"SELECT " + sqlConfiguredName(strCampoCas) + L"," + sqlConfiguredName(strCampoEus) + L"," +
            sqlConfiguredName(strCampoCodigo) + L" FROM " + sqlConfiguredName(strTabla);
        CollectionRef filas = Collection::create();
        // The old texts are gone by this point, so a failed read leaves the table empty and not on
        // its former contents.
        if (!storage::booBAS_CargarColeccion(p_Dtb, filas, sql, 0)) return false;
        const Text cas = claveColumna(strCampoCas), eus = claveColumna(strCampoEus),
                   codigo = claveColumna(strCampoCodigo);
        for (const Variant& v : *filas) {
            const Collection& fila = *asCollection(v);
            // The two keys are the values strIdioma takes, which lets strMensaje use the language
            // itself as the key.
            auto entrada = Collection::create();
            entrada->add(fila.at(cas), L"C");
            entrada->add(fila.at(eus), L"E");
            mensajes.add(Variant(entrada), CStr(fila.at(codigo)));
        }
        return true;
    });
}

Text clsGesMSG::strMensaje(const Text& p_strCodigo) {
    // An unknown code, an unknown language and an exception on the way all fall through to the
    // same box and the empty result.
    try {
        if (const Variant* entrada = collectionOf(colMensajes).find(p_strCodigo))
            if (const Variant* texto = asCollection(*entrada)->find(strIdioma)) return CStr(*texto);
    } catch (...) {}
    box(L"No se pudo encontrar el mensaje '" + p_strCodigo + L"' en el idioma '" + strIdioma + L"'.",
        ui::mb::Information);
    return Text();
}

void clsGesMSG::CargarMensajes(ObjectRef& p_Form, const Text& p_strCodigoCaption) {
    if (!p_strCodigoCaption.empty()) {
        const Text titulo = strMensaje(p_strCodigoCaption);
        quietStep([&] { letProperty(p_Form, L"Caption", Variant(titulo)); });
    }
    ObjectRef controles;
    int32_t cuenta = 0;
    if (!quietStep([&] {
            controles = getProperty(p_Form, L"Controls").object();
            cuenta = CLng(getProperty(controles, L"Count"));
        }))
        return;
    // Items count from 0, and each control has its own step, so one without a Tag or Caption does
    // not stop the rest.
    for (int32_t i = 0; i < cuenta; ++i) {
        quietStep([&] {
            ObjectRef control = callMethod(controles, L"Item", {Variant(i)}).object();
            const Text etiqueta = CStr(getProperty(control, L"Tag"));
            // Leaving before the lookup matters: strMensaje would show its box for every control
            // without a code.
            if (etiqueta.empty()) return;
            letProperty(control, L"Caption", Variant(strMensaje(etiqueta)));
        });
    }
}

}  // namespace qm::outputs
