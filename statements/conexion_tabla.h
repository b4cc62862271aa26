#pragma once
// One table of a connection, with its columns in load order.

#include <memory>
#include <vector>

#include "statements/conexion_campo.h"

namespace qm::statements {

// Statement kinds.
enum class TipoSQL : int16_t { Insert = 1, Update = 2, Delete = 3, Select = 4 };

class clsConexionTabla {
public:
    const Text& strNombre() const { return strNombre_; }
    const Text& strNombreSQL() const { return strNombreSQL_; }
    const Text& strNombreConexion() const { return strNombreConexion_; }
    const std::vector<std::shared_ptr<clsConexionCampo>>& colCamposTabla() const { return campos_; }
    // The column keyed by its name (case ignored), or nullptr.
    const clsConexionCampo* campo(const Text& nombre) const;

    // Loads the columns from the rows of one table (each row: CAMPO, CLAVE, OBJETO, PROPIEDAD,
    // TIPO_BAS), taking them out of the group.
    bool booCargarTabla(const Text& p_strConexion, const Text& p_strTabla, const CollectionRef& p_Filas);

    // The statement of one kind for the instances; false (and "" in the output) when it cannot be
    // made.
    bool booGenerar(TipoSQL tipo, const CollectionRef& p_Datos, GestorObjetos& p_GestorObjetos, Text& p_strSQL) const;

    // The filtered, ordered "SELECT DISTINCT" of the table.
    bool booGenerarCONSULTA(const CollectionRef& p_Valores, const CollectionRef& p_CamposOrden,
                            const CollectionRef& p_CamposWhere, GestorObjetos& g, Text& p_strSQL) const;

    // Fills the instances from one row read in column order.
    bool booBAS_MEM(const CollectionRef& p_BAS, const CollectionRef& p_MEM, GestorObjetos& g) const;

    // Appends this table's design entry.
    void DiseñoBaseDatos(const CollectionRef& p_Lista) const;

    Text strNombreCampoBas(const Text& p_StrObjeto, const Text& p_strPropiedad) const;

private:
    Text strNombre_;
    Text strNombreSQL_;
    Text strNombreConexion_;
    std::vector<std::shared_ptr<clsConexionCampo>> campos_;
    std::unique_ptr<Collection> porNombre_ = std::make_unique<Collection>();  // keys of the columns
};

// Appends a trimmed text to a list being built, after the separator unless the list is empty; an
// empty text leaves no trace.
void concatenar(Text& lista, TextView elemento, TextView separador);

// The operator of a query condition, trimmed, when it is one of the comparison operators (case
// ignored); nothing for any other text.
std::optional<Text> operadorValido(const Text& operador);
// An order-list text that is a column name (plain or in brackets), optionally followed by ASC
// or DESC; nothing for any other text.
bool ordenValido(const Text& orden);

}  // namespace qm::statements
