#pragma once
// clsGestorMensajes: the message manager. Opens its own message database, holds a global and a
// local message table in memory and reads any other message one by one, keeping the last 500
// of those in a cache.

#include <cstdint>
#include <memory>

#include "common/collection.h"
#include "notices/tabla_mensajes.h"
#include "platform/dao/dao.h"

namespace qm::notices {

class clsGestorMensajes : public Dispatchable<clsGestorMensajes> {
public:
    static constexpr const wchar_t* kClassName = L"clsGestorMensajes";
    static void describe(Members<clsGestorMensajes>& m);

    // The most texts the cache of single messages holds.
    static constexpr int32_t kMaxInmediatos = 500;

    clsGestorMensajes();
    ~clsGestorMensajes() override;
    clsGestorMensajes(const clsGestorMensajes&) = delete;
    clsGestorMensajes& operator=(const clsGestorMensajes&) = delete;

    // Names of the message table and its columns in the database.
    const Text& strCampoCas() const noexcept { return strCampoCas_; }
    void strCampoCas(const Text& v) { strCampoCas_ = v; }
    const Text& strCampoEus() const noexcept { return strCampoEus_; }
    void strCampoEus(const Text& v) { strCampoEus_ = v; }
    const Text& strCampoObjeto() const noexcept { return strCampoObjeto_; }
    void strCampoObjeto(const Text& v) { strCampoObjeto_ = v; }
    const Text& strCampoCodigo() const noexcept { return strCampoCodigo_; }
    void strCampoCodigo(const Text& v) { strCampoCodigo_ = v; }
    const Text& strTabla() const noexcept { return strTabla_; }
    void strTabla(const Text& v) { strTabla_ = v; }

    // Opens the database and loads the global and local message tables. Holds True on success.
    Variant booInicializar(const Text& p_strBaseDatos, const Text& p_strTablaGlobal, const Text& p_strTablaLocal);
    // Loads another local message table in place of the current one.
    bool booCargarTablaMensajes(const Text& p_strNombre);
    // The text of a message in a language ("E" Basque, anything else Spanish), trimmed.
    Text strMensaje(const Text& p_strObjeto, int32_t p_lngCodigo, const Text& p_strIdioma);
    // The text of a message of any table, from the cache or else read from the database.
    Text strMensajeInmediato(const Text& p_strObjeto, int32_t p_lngCodigo, const Text& p_strIdioma);

    // Read-only views for the host's diagnostics and for tests.
    const clsTablaMensajes& tablaGlobal() const noexcept { return *TablaGlobal_; }
    const clsTablaMensajes& tablaLocal() const noexcept { return *TablaLocal_; }
    int32_t cantidadInmediatos() const noexcept { return colInmediatos_->Count(); }
    bool conectado() const noexcept { return Dtb_ != nullptr; }

private:
    void DesconectarServidor();
    bool booConectarServidor(const Text& baseDatos);
    bool booLeerTablaMensajes(const Text& tabla, clsTablaMensajes& destino);
    static Text strClaveInmediata(const Text& tabla, int32_t codigo, const Text& idioma);
    Text strBuscarInmediato(const Text& tabla, int32_t codigo, const Text& idioma) const;
    void GuardarInmediato(const Text& tabla, int32_t codigo, const Text& idioma, const Text& texto);

    dao::Database& conexion() const;
    // The query of every row of one message table.
    Text sqlTabla(const Text& tabla) const;

    Text strCampoCas_ = L"TXT_CAS";
    Text strCampoEus_ = L"TXT_EUS";
    Text strCampoObjeto_ = L"OBJETO";
    Text strCampoCodigo_ = L"CODIGO";
    Text strTabla_ = L"MENSAJES";

    dao::DatabaseRef Dtb_;
    std::shared_ptr<clsTablaMensajes> TablaGlobal_;
    std::shared_ptr<clsTablaMensajes> TablaLocal_;
    CollectionRef colInmediatos_;
    // Whether the local table's last load read all its rows; only then is asking for the same
    // table again answered without reading it.
    bool localCompleta_ = false;
};

}  // namespace qm::notices
