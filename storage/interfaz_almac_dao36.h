#pragma once
// The storage object: one connection to a desktop database, and the queries, statements, code
// lists, stored queries, design check and keyed rows the rest of the system reads through it.

#include <cstdint>

#include "common/collection.h"
#include "platform/dao/dao.h"
#include "storage/sgbd.h"

namespace qm::storage {

class clsInterfazAlmacDAO36 : public Dispatchable<clsInterfazAlmacDAO36> {
public:
    static constexpr const wchar_t* kClassName = L"clsInterfazAlmacDAO36";
    static void describe(Members<clsInterfazAlmacDAO36>& m);

    clsInterfazAlmacDAO36();
    ~clsInterfazAlmacDAO36() override;

    bool booEjecutarSQL(const Text& p_strSQL, bool p_booMensajeError, bool p_booMensajeSiDuplicado);
    bool booClaveDuplicada() const;
    bool booConectar(const Text& p_strBD, bool p_booExclusivo, bool p_booSoloLectura);
    Variant booAgregarLista(const Text& p_strNombre, const Text& p_strCampoCodigo, bool p_booCodigoNumerico,
                            const Text& p_strCampoDesCas, const Text& p_strCampoDesEus, const Text& p_strCampoOrden,
                            const Text& p_strTabla, CollectionRef& p_Listas);
    bool booRecuperarDatosSQL(const Text& p_strSQL, CollectionRef& p_Datos, bool& p_booIndexar);
    bool booRecuperarDatosSQL(const Text& p_strSQL, CollectionRef& p_Datos) {
        bool indexar = false;
        return booRecuperarDatosSQL(p_strSQL, p_Datos, indexar);
    }
    bool booObtenerDatosQuery(Text& p_strNombreQuery, CollectionRef& p_colParametrosQuery,
                              CollectionRef& p_colResultado);
    bool booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas, CollectionRef& p_Opciones,
                           CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos);
    void CerrarBD();
    Variant booValidarDiseñoBaseDatos(CollectionRef& p_Diseño);
    bool booCargarColeccion(CollectionRef& p_Col, Text& p_strSQL, int32_t p_lngMaximo);

    // The open database (nullptr when not connected), for hosts and tests in C++.
    const dao::DatabaseRef& database() const noexcept { return Dtb; }
    // The condition text of a condition list (exposed for tests of its quoting).
    Text strConstruirWhere(CollectionRef& p_Opciones);

private:
    bool booCrearLista(CollectionRef& p_Lista, CollectionRef& p_Parametros, bool p_booNumerico);

    dao::DatabaseRef Dtb;
    clsSGBD SGBD;  // made with the object: an object that cannot make it is not created
};

}  // namespace qm::storage
