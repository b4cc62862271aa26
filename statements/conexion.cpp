/*
 * Splits flat rows into groups by their leading name and passes later requests on to the tables
 * built from them. agruparFilas serves two levels of loading: it strips the leading name from each
 * row, so the next level again finds its own name in first place. Loading has to come before
 * generating, because the const methods just read the tables it stored.
 */
#include "statements/conexion.h"

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"

namespace qm::statements {

Text primerValor(const Variant& fila) { return UCase(Trim(CStr(asCollection(fila)->at(1)))); }

CollectionRef agruparFilas(const CollectionRef& p_Filas, int32_t& desde, const Text& nombre) {
    auto grupo = Collection::create();
    // The name is compared before it is removed, since afterwards the row starts with its next
    // column. With leading names A, A, B and desde at 1, the loop takes two rows and leaves desde
    // at 3.
    while (desde <= p_Filas->Count() && primerValor(p_Filas->at(desde)) == nombre) {
        CollectionRef fila = asCollection(p_Filas->at(desde));
        fila->Remove(Variant(int32_t{1}));
        grupo->add(Variant(fila));
        ++desde;
    }
    return grupo;
}

bool clsConexion::booCargarConexion(const Text& p_strConexion, const CollectionRef& p_Filas) {
    tablas_.clear();
    strNombre_ = p_strConexion;
    return guard(L"Carga de Conexion", false, [&] {
        Collection claves;  // refuses a table name already loaded
        int32_t posicion = 1;
        while (posicion <= p_Filas->Count()) {
            Text tabla = primerValor(p_Filas->at(posicion));
            // tabla comes from the row at posicion, so the group takes at least that row and the
            // loop advances. Rows of one table separated by another table's rows would form a
            // second group, whose name claves then refuses.
            CollectionRef grupo = agruparFilas(p_Filas, posicion, tabla);
            auto nueva = std::make_shared<clsConexionTabla>();
            if (!nueva->booCargarTabla(strNombre_, tabla, grupo)) return false;
            claves.add(Variant(), nueva->strNombre());
            tablas_.push_back(std::move(nueva));
        }
        return true;
    });
}

bool clsConexion::booGenerarSQL(const CollectionRef& p_Datos, GestorObjetos& g, const CollectionRef& p_SQL,
                                TipoSQL tipo) const {
    return guard(L"Generar SQL", false, [&] {
        for (const auto& tabla : tablas_) {
            Text sql;
            if (!tabla->booGenerar(tipo, p_Datos, g, sql)) return false;
            p_SQL->add(Variant(std::move(sql)));
        }
        return true;
    });
}

Text clsConexion::strNombreCampoBas(const Text& p_StrObjeto, const Text& p_strPropiedad) const {
    if (tablas_.empty()) return Text();
    return tablas_.front()->strNombreCampoBas(p_StrObjeto, p_strPropiedad);
}

void clsConexion::DiseñoBaseDatos(const CollectionRef& p_Lista, const CollectionRef& p_colTablasExternas) const {
    for (const auto& tabla : tablas_) {
        step(L"Diseño Base Datos", [&] {
            bool externa = false;
            for (const Variant& nombre : collectionOf(p_colTablasExternas))
                if (nombreSQL(CStr(nombre)) == tabla->strNombreSQL()) externa = true;
            if (!externa) tabla->DiseñoBaseDatos(p_Lista);
        });
    }
}

}  // namespace qm::statements
