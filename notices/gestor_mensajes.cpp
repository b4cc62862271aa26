/*
 * Looks up message texts in two languages from a database, keeping two whole tables in memory and
 * a bounded cache of single texts from other tables. Initialization opens the connection, empties
 * the cache and loads the global and then the local table; the local one can be replaced later. A
 * lookup goes by table name to one of the loaded tables, or else through the cache to a query for
 * one record. Loading and single queries share the connection and the configured table and field
 * names, so these must be set first.
 */
#include "notices/gestor_mensajes.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "common/text.h"
#include "platform/automation/convert.h"

namespace qm::notices {

namespace {

// Forward-only is enough because records are read once, in order, with MoveNext alone.
constexpr int32_t kOpcionesConsulta = dao::dbReadOnly | dao::dbForwardOnly;  // 260

// Closes a result set when the reading ends, however it ends.
struct CierreResultado {
    // A reference, so the guard can be declared before the result set is opened and still closes
    // whatever was assigned later.
    dao::RecordsetRef& rst;
    ~CierreResultado() {
        if (rst && rst->isOpen()) quietStep([&] { rst->Close(); });
    }
};

}  // namespace

void clsGestorMensajes::describe(Members<clsGestorMensajes>& m) {
    using T = clsGestorMensajes;
    using Get = const Text& (T::*)() const noexcept;
    using Let = void (T::*)(const Text&);
    // Getter and setter share one name, so each cast selects the overload to register.
    m.property(L"strCampoCas", static_cast<Get>(&T::strCampoCas), static_cast<Let>(&T::strCampoCas))
        .property(L"strCampoEus", static_cast<Get>(&T::strCampoEus), static_cast<Let>(&T::strCampoEus))
        .property(L"strCampoObjeto", static_cast<Get>(&T::strCampoObjeto), static_cast<Let>(&T::strCampoObjeto))
        .property(L"strCampoCodigo", static_cast<Get>(&T::strCampoCodigo), static_cast<Let>(&T::strCampoCodigo))
        .property(L"strTabla", static_cast<Get>(&T::strTabla), static_cast<Let>(&T::strTabla))
        .method(L"booInicializar", &T::booInicializar)
        .method(L"booCargarTablaMensajes", &T::booCargarTablaMensajes)
        .method(L"strMensaje", &T::strMensaje)
        .method(L"strMensajeInmediato", &T::strMensajeInmediato);
}

clsGestorMensajes::clsGestorMensajes()
    : TablaGlobal_(std::make_shared<clsTablaMensajes>()),
      TablaLocal_(std::make_shared<clsTablaMensajes>()),
      colInmediatos_(Collection::create()) {}

clsGestorMensajes::~clsGestorMensajes() {
    TablaGlobal_.reset();
    TablaLocal_.reset();
    colInmediatos_.reset();
    DesconectarServidor();
}

// Raises when there is no connection; callers run it inside a step or guard, which turns that into
// their failure result.
dao::Database& clsGestorMensajes::conexion() const {
    if (!Dtb_) raise(err::ObjectNotSet);
    return *Dtb_;
}

// Messages of all tables lie in one database table, told apart by the object field. The statement
// ends in its WHERE condition so that strMensajeInmediato can append the code with AND.
Text clsGestorMensajes::sqlTabla(const Text& tabla) const {
    return L"SELECT * FROM " + sqlConfiguredName(strTabla_) + L" WHERE " + sqlConfiguredName(strCampoObjeto_) + L" = " +
        sqlTextLiteral(tabla);
}

void clsGestorMensajes::DesconectarServidor() {
    if (Dtb_) quietStep([&] { Dtb_->Close(); });
    // Dropped even when closing failed, so conexion() raises instead of handing out the old
    // connection.
    Dtb_.reset();
}

bool clsGestorMensajes::booConectarServidor(const Text& baseDatos) {
    DesconectarServidor();
    // Opened shared and read-only. If opening fails, Dtb_ stays empty, since the previous
    // connection is already gone.
    return step(L"Conectar Servidor de Mensajes",
                [&] { Dtb_ = dao::Engine::instance()->OpenDatabase(baseDatos, false, true); });
}

Variant clsGestorMensajes::booInicializar(const Text& p_strBaseDatos, const Text& p_strTablaGlobal,
                                          const Text& p_strTablaLocal) {
    return Variant(guard(L"Inicializar gestor Mensajes", false, [&] {
        Text global = UCase(Trim(p_strTablaGlobal));
        Text local = UCase(Trim(p_strTablaLocal));
        if (!booConectarServidor(p_strBaseDatos)) return false;
        // Cached texts came from the database just closed.
        colInmediatos_->clear();
        // One skipped global record is enough to end here with false, before the local table is
        // read; the global texts that were loaded stay usable.
        if (!booLeerTablaMensajes(global, *TablaGlobal_)) return false;
        localCompleta_ = booLeerTablaMensajes(local, *TablaLocal_);
        return localCompleta_;
    }));
}

bool clsGestorMensajes::booLeerTablaMensajes(const Text& tabla, clsTablaMensajes& destino) {
    const Text caption = L"Cargar Tabla";
    Text nombre = UCase(Trim(tabla));
    destino.Inicializar();
    // Named before the query, so even after a failed read strMensaje sends requests for this name
    // here and not to a single query.
    destino.strNombre(nombre);

    dao::RecordsetRef rst;
    CierreResultado cierre{rst};
    dao::FieldRef codigo, cas, eus;
    if (!step(caption, [&] {
            rst = conexion().OpenRecordset(sqlTabla(nombre), dao::dbOpenSnapshot, kOpcionesConsulta);
            // The fields are fetched once and give the values of whichever record is current after
            // each MoveNext.
            codigo = rst->Fields(strCampoCodigo_);
            cas = rst->Fields(strCampoCas_);
            eus = rst->Fields(strCampoEus_);
        }))
        return false;

    bool completa = true;
    for (;;) {
        bool fin = true;
        if (!step(caption, [&] { fin = rst->Eof(); })) return false;
        if (fin) break;
        int32_t lngCodigo = 0;
        Text txtCas, txtEus;
        // A record whose code is no 32-bit integer or whose text is null is skipped.
        if (step(caption, [&] {
                lngCodigo = CLng(codigo->Value());
                txtCas = CStr(cas->Value());
                txtEus = CStr(eus->Value());
            })) {
            // A refused message only marks the load as incomplete. With three records and a null
            // text in the second, the first and third are still offered to the table and the
            // result is false.
            if (!destino.booAgregarMensaje(lngCodigo, txtCas, txtEus)) completa = false;
        } else {
            completa = false;
        }
        // Kept outside the step that reads the values, so a bad record is passed over instead of
        // being read again forever.
        if (!step(caption, [&] { rst->MoveNext(); })) return false;
    }
    return completa;
}

bool clsGestorMensajes::booCargarTablaMensajes(const Text& p_strNombre) {
    return quietGuard(false, [&] {
        Text nombre = UCase(Trim(p_strNombre));
        if (nombre.empty()) return false;
        // Only a complete load is reused; a table that was read in part or failed is read again on
        // the next call.
        if (nombre == TablaLocal_->strNombre() && localCompleta_) return true;
        localCompleta_ = booLeerTablaMensajes(nombre, *TablaLocal_);
        return localCompleta_;
    });
}

Text clsGestorMensajes::strMensaje(const Text& p_strObjeto, int32_t p_lngCodigo, const Text& p_strIdioma) {
    return guard(L"Obtener Mensaje", Text(), [&] {
        Text tabla = UCase(Trim(p_strObjeto));
        Text idioma = idiomaNormalizado(p_strIdioma);
        Text texto;
        // The global table wins if both have the same name. A code missing from a loaded table is
        // not looked up in the database.
        if (tabla == TablaGlobal_->strNombre())
            texto = TablaGlobal_->strMensaje(p_lngCodigo, idioma);
        else if (tabla == TablaLocal_->strNombre())
            texto = TablaLocal_->strMensaje(p_lngCodigo, idioma);
        else
            texto = strMensajeInmediato(tabla, p_lngCodigo, idioma);
        return Trim(texto);
    });
}

Text clsGestorMensajes::strMensajeInmediato(const Text& p_strObjeto, int32_t p_lngCodigo, const Text& p_strIdioma) {
    return guard(L"Mensaje Inmediato", Text(), [&] {
        Text tabla = UCase(Trim(p_strObjeto));
        Text idioma = UCase(Trim(p_strIdioma));
        Text texto = strBuscarInmediato(tabla, p_lngCodigo, idioma);
        if (!texto.empty()) return texto;

        dao::RecordsetRef rst;
        CierreResultado cierre{rst};
        rst = conexion().OpenRecordset(
            sqlTabla(tabla) + L" AND " + sqlConfiguredName(strCampoCodigo_) + L" = " + std::to_wstring(p_lngCodigo),
            dao::dbOpenSnapshot, kOpcionesConsulta);
        // Language "E" takes the strCampoEus_ field; every other value, even an empty one, takes
        // strCampoCas_. Without a record the text stays empty and is not cached, so the next call
        // queries again.
        if (!rst->Eof()) texto = CStr(rst->Fields(idioma == L"E" ? strCampoEus_ : strCampoCas_)->Value());
        rst->Close();
        texto = Trim(texto);
        if (!texto.empty()) GuardarInmediato(tabla, p_lngCodigo, idioma, texto);
        return texto;
    });
}

// Storing and searching both build their key here, so case and outer blanks make no difference.
// The language is part of the key, giving each language its own entry.
Text clsGestorMensajes::strClaveInmediata(const Text& tabla, int32_t codigo, const Text& idioma) {
    return UCase(Trim(UCase(Trim(tabla)) + L"_" + codigoSeisCifras(codigo) + L"_" + UCase(Trim(idioma))));
}

Text clsGestorMensajes::strBuscarInmediato(const Text& tabla, int32_t codigo, const Text& idioma) const {
    if (const Variant* v = colInmediatos_->find(strClaveInmediata(tabla, codigo, idioma)))
        if (const Text* t = v->getIf<Text>()) return Trim(*t);
    return Text();
}

void clsGestorMensajes::GuardarInmediato(const Text& tabla, int32_t codigo, const Text& idioma, const Text& texto) {
    // Quiet because the caller already has its text; failing to cache it must not lose the result.
    quietStep([&] {
        Text t = Trim(texto);
        // A blank text is not kept: it would be read again anyway and only push out a good one.
        if (t.empty()) return;
        Text clave = strClaveInmediata(tabla, codigo, idioma);
        if (colInmediatos_->contains(clave)) return;
        // Position 1 holds the oldest entry, as new ones go to the end and a hit does not move
        // them. Removing it before adding keeps the count within kMaxInmediatos.
        if (colInmediatos_->Count() >= kMaxInmediatos) colInmediatos_->Remove(Variant(int32_t{1}));
        colInmediatos_->add(Variant(std::move(t)), clave);
    });
}

}  // namespace qm::notices
