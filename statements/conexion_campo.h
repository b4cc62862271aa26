#pragma once
// One column of a connection's table: the database column, the entity property it holds and
// how its value is written into SQL.

#include <optional>

#include "common/collection.h"
#include "statements/entity_port.h"

namespace qm::statements {

class clsConexionCampo {
public:
    const Text& strNombre() const { return strNombre_; }
    const Text& strNombreSQL() const { return strNombreSQL_; }
    const Text& strTipo() const { return strTipo_; }
    const Text& strObjeto() const { return strObjeto_; }
    const Text& strPropiedad() const { return strPropiedad_; }
    bool booClave() const { return booClave_; }

    // Takes CAMPO, CLAVE, OBJETO, PROPIEDAD and TIPO_BAS from positions 1 to 5 of the row.
    bool booCargarPropiedades(const Text& p_strConexion, const Text& p_strTabla, const CollectionRef& p_col);

    // The instance last looked up while one statement is built, shared by its columns.
    struct Instancia {
        const Text* objeto = nullptr;
        CollectionRef valores;
    };
    // The column's SQL literal made from the instances; nothing when it cannot be made (the
    // failure has been shown under "strValorBAS").
    std::optional<Text> strValorBAS(const CollectionRef& p_Valores, GestorObjetos& p_GestorObjetos,
                                    Instancia* ultima = nullptr) const;

private:
    Text strNombre_;
    Text strNombreSQL_;
    bool booClave_ = false;
    Text strObjeto_;
    Text strPropiedad_;
    Text strTipo_;
};

// "[" + the name trimmed and upper-cased + "]".
Text nombreSQL(const Text& nombre);

}  // namespace qm::statements
