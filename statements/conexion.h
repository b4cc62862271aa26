#pragma once
// One connection: a named set of tables, in load order.

#include "statements/conexion_tabla.h"

namespace qm::statements {

class clsConexion {
public:
    const Text& strNombre() const { return strNombre_; }
    const std::vector<std::shared_ptr<clsConexionTabla>>& colTablasConexion() const { return tablas_; }

    // Loads the tables from the rows of one connection (each row: TABLA, CAMPO, CLAVE, OBJETO,
    // PROPIEDAD, TIPO_BAS), grouping consecutive rows of the same table.
    bool booCargarConexion(const Text& p_strConexion, const CollectionRef& p_Filas);

    // Appends one statement per table, in load order; stops at the first table that fails.
    bool booGenerarSQL(const CollectionRef& p_Datos, GestorObjetos& g, const CollectionRef& p_SQL, TipoSQL tipo) const;

    Text strNombreCampoBas(const Text& p_StrObjeto, const Text& p_strPropiedad) const;
    void DiseñoBaseDatos(const CollectionRef& p_Lista, const CollectionRef& p_colTablasExternas) const;

private:
    Text strNombre_;
    std::vector<std::shared_ptr<clsConexionTabla>> tablas_;
};

// Takes out of `p_Filas`, from position `desde`, the consecutive rows whose first value, trimmed
// and upper-cased, is `nombre`, each without that first value; returns them and moves `desde`
// past them.
CollectionRef agruparFilas(const CollectionRef& p_Filas, int32_t& desde, const Text& nombre);
// The first value of a row, trimmed and upper-cased.
Text primerValor(const Variant& fila);

}  // namespace qm::statements
