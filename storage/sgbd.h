#pragma once
// The storage object's private worker: the database work behind clsInterfazAlmacDAO36.

#include <cstdint>
#include <vector>

#include "common/collection.h"
#include "platform/dao/dao.h"

namespace qm::storage {

class clsSGBD {
public:
    // True when the last run of booEjecutarSQL failed on a duplicate key (3022).
    bool booClaveDuplicada() const noexcept { return lngUltimoError == dao::err::DuplicateKey; }

    // Reads rows into p_Datos (emptied first): p_strSQL when not empty, else the "SELECT DISTINCT"
    // built from the lists. An empty p_Campos is filled with the result's column names.
    bool booRecuperarDatos_Extendida(dao::DatabaseRef& p_Dtb, CollectionRef& p_Campos, CollectionRef& p_Tablas,
                                     Text& p_strWhere, CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos,
                                     Text& p_strSQL, bool& p_booIndexar);
    bool booRecuperarDatos(dao::DatabaseRef& p_Dtb, CollectionRef& p_Campos, CollectionRef& p_Tablas, Text& p_strWhere,
                           CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos, Text& p_strSQL);
    Text strConstruirSELECT(CollectionRef& p_Campos, CollectionRef& p_Tablas, Text& p_strWhere,
                            CollectionRef& p_CamposOrdenacion);
    bool booConsulta(dao::DatabaseRef& p_Dtb, const Text& p_strSQL, dao::RecordsetRef& p_Rst);
    // Opens a database through the library's engine; a failed open with messages shows the
    // Retry/Cancel box "Base de Datos", at most kMaxReintentos times after the first. Returns a
    // Boolean.
    static constexpr int32_t kMaxReintentos = 25;
    Variant booAbrirBaseDatos(dao::DatabaseRef& p_Dtb, const Text& p_strNombre, bool p_booExclusiva,
                              bool p_booSoloLectura, bool p_booSinMensajes);
    Variant booValidarDiseñoBaseDatos(dao::DatabaseRef& p_Dtb, CollectionRef& p_Diseño);
    bool booEjecutarSQL(dao::DatabaseRef& p_Dtb, const Text& p_strSQL, bool p_booMensajeError,
                        bool p_booMensajeSiDuplicado);
    bool booObtenerDatosQuery(dao::DatabaseRef& p_Dtb, Text& p_strNombreQuery, CollectionRef& p_colParametrosQuery,
                              CollectionRef& p_colResultado);

    int32_t lngUltimoError = 0;
    Text strUltimoError;

private:
    Text strListaNombres(CollectionRef& p_Lista);
    // The fields of the named columns, looked up once per result (their order never changes).
    struct Columnas {
        std::vector<Text> nombres;
        std::vector<dao::FieldRef> campos;
        KeyTableRef claves;  // the names shared by the keyed rows, when no two are the same
    };
    bool booResolverCampos(dao::RecordsetRef& p_Rst, CollectionRef& p_Campos, Columnas& p_Columnas);
    bool booLlenarFila(const Columnas& p_Columnas, CollectionRef& p_Valores, bool p_booIndexar);
    bool booComprobarTabla(dao::DatabaseRef& p_Dtb, CollectionRef& p_Tabla);
};

// The engine object of this library: created on its first open, kept until the library goes.
dao::EngineRef libraryEngine();

}  // namespace qm::storage
