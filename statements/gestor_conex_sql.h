#pragma once
// The SQL manager: the connection definitions read from INTERFACES_BAS and, from them, the
// statements that store and read entity instances, the conversion of database rows back into
// instances and the design list the connections expect.

#include <memory>
#include <vector>

#include "common/collection.h"
#include "statements/conexion.h"

namespace qm::statements {

class clsGestorConexSQL : public Dispatchable<clsGestorConexSQL> {
public:
    static constexpr const wchar_t* kClassName = L"clsGestorConexSQL";
    static void describe(Members<clsGestorConexSQL>& m);

    clsGestorConexSQL();

    // Public variables, read and replaced by reference.
    CollectionRef colTablasExternas;
    CollectionRef CARGA_Conexiones_Campos;
    CollectionRef CARGA_Conexiones_Tablas;
    CollectionRef CARGA_Conexiones_Campos_Orden;
    CollectionRef CARGA_Conexiones_Opciones;

    bool booCargarConexiones(Variant& p_InterfazAlmacenamiento);
    bool booGenerarCONSULTA(const Text& p_strConexion, Variant& p_Valores, Variant& p_CamposOrden,
                            Variant& p_CamposWhere, Variant& p_GestorObjetos, Text& p_strSQL);
    bool booGenerarINSERT(const Text& p_strConexion, Variant& p_Datos, Variant& p_GestorObjetos, Variant& p_SQL);
    bool booGenerarSELECT(const Text& p_strConexion, Variant& p_Datos, Variant& p_GestorObjetos, Variant& p_SQL);
    bool booGenerarUPDATE(const Text& p_strConexion, Variant& p_Datos, Variant& p_GestorObjetos, Variant& p_SQL);
    bool booGenerarDELETE(const Text& p_strConexion, Variant& p_Datos, Variant& p_GestorObjetos, Variant& p_SQL);
    void DiseñoBaseDatos(Variant& p_Lista);
    // True when every step succeeded; otherwise Empty.
    Variant booBAS_MEM(const Text& p_strConexion, Variant& p_BAS, Variant& p_MEM, Variant& p_GestorObjetos);
    Text strNombreCampoBas(const Text& p_strConexion, const Text& p_StrObjeto, const Text& p_strPropiedad) const;

    // The loaded connections, in load order.
    const std::vector<std::shared_ptr<clsConexion>>& colConexiones() const { return conexiones_; }

private:
    bool booGenerarSQLConexion(const Text& titulo, const Text& p_strConexion, Variant& p_Datos,
                               Variant& p_GestorObjetos, Variant& p_SQL, TipoSQL tipo);
    // The connection keyed by the name (case ignored); raises 5 when there is none.
    const clsConexion& conexion(const Text& nombre) const;

    std::vector<std::shared_ptr<clsConexion>> conexiones_;
    std::shared_ptr<Collection> claves_ = Collection::create();  // connection name -> position
};

}  // namespace qm::statements
