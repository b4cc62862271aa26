/*
 * Reads connection definitions through a storage object, keeps them in load order with a
 * name-to-position index beside them, and answers requests by finding the connection and handing
 * the work to it or to its single table. A load has to come first, since the other calls see only
 * what it stored. Arguments arrive as variants and are converted inside a guard or step, so a
 * wrong type ends in a titled box and a failure result. The entity manager is wrapped in a port
 * that lives for one call.
 */
#include "statements/gestor_conex_sql.h"

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"

namespace qm::statements {

// Binds the names that callers by name use to the members. strNombreCampoBas is registered as a
// property read, so it is reached with getProperty and not as a method.
void clsGestorConexSQL::describe(Members<clsGestorConexSQL>& m) {
    m.field(L"colTablasExternas", &clsGestorConexSQL::colTablasExternas)
        .field(L"CARGA_Conexiones_Campos", &clsGestorConexSQL::CARGA_Conexiones_Campos)
        .field(L"CARGA_Conexiones_Tablas", &clsGestorConexSQL::CARGA_Conexiones_Tablas)
        .field(L"CARGA_Conexiones_Campos_Orden", &clsGestorConexSQL::CARGA_Conexiones_Campos_Orden)
        .field(L"CARGA_Conexiones_Opciones", &clsGestorConexSQL::CARGA_Conexiones_Opciones)
        .method(L"booCargarConexiones", &clsGestorConexSQL::booCargarConexiones)
        .method(L"booGenerarCONSULTA", &clsGestorConexSQL::booGenerarCONSULTA)
        .method(L"booGenerarINSERT", &clsGestorConexSQL::booGenerarINSERT)
        .method(L"booGenerarSELECT", &clsGestorConexSQL::booGenerarSELECT)
        .method(L"booGenerarUPDATE", &clsGestorConexSQL::booGenerarUPDATE)
        .method(L"booGenerarDELETE", &clsGestorConexSQL::booGenerarDELETE)
        .method(L"DiseñoBaseDatos", &clsGestorConexSQL::DiseñoBaseDatos)
        .method(L"booBAS_MEM", &clsGestorConexSQL::booBAS_MEM)
        .get(L"strNombreCampoBas", &clsGestorConexSQL::strNombreCampoBas);
}

namespace {
CollectionRef lista(std::initializer_list<const wchar_t*> textos) {
    auto c = Collection::create();
    for (const wchar_t* t : textos) c->add(Variant(t));
    return c;
}
}  // namespace

// CONEXION has to stay first in the field list, because the load takes the name of a group from
// the first value of its row. The order list starts with CONEXION and TABLA so that rows of one
// connection, and of one table, arrive next to each other.
clsGestorConexSQL::clsGestorConexSQL()
    : colTablasExternas(Collection::create()),
      CARGA_Conexiones_Campos(lista({L"CONEXION", L"TABLA", L"CAMPO", L"CLAVE", L"OBJETO", L"PROPIEDAD", L"TIPO_BAS"})),
      CARGA_Conexiones_Tablas(lista({L"INTERFACES_BAS"})),
      CARGA_Conexiones_Campos_Orden(lista({L"CONEXION", L"TABLA", L"CAMPO"})),
      CARGA_Conexiones_Opciones(Collection::create()) {}

const clsConexion& clsGestorConexSQL::conexion(const Text& nombre) const {
    // The load stores each position as an int32_t; with any other type getIf would give null here.
    const Variant& posicion = claves_->at(nombre);
    return *conexiones_[static_cast<std::size_t>(*posicion.getIf<int32_t>())];
}

bool clsGestorConexSQL::booCargarConexiones(Variant& p_InterfazAlmacenamiento) {
    // Emptied before anything can fail, so a load that fails at the storage object leaves no
    // connections from an earlier one.
    conexiones_.clear();
    claves_->clear();
    return guard(L"Cargar Conexiones", false, [&] {
        // The order is the storage method's parameter order. The last argument is the empty
        // collection that receives the rows, read back below as args[4].
        Args args{Variant(CARGA_Conexiones_Campos), Variant(CARGA_Conexiones_Tablas),
                  Variant(CARGA_Conexiones_Opciones), Variant(CARGA_Conexiones_Campos_Orden),
                  Variant(Collection::create())};
        Variant leido = CallByName(p_InterfazAlmacenamiento, L"booRecuperarDatos", CallKind::Method, args);
        if (!CBool(leido)) return false;  // the storage object has shown why
        CollectionRef filas = asCollection(args[4]);
        int32_t posicion = 1;
        // The loop has no step of its own: agruparFilas moves posicion past the rows it groups.
        // With three CLIENTES rows followed by four PAGOS rows, posicion goes 1, 4, 8 and the loop
        // ends.
        while (posicion <= filas->Count()) {
            Text nombre = primerValor(filas->at(posicion));
            CollectionRef grupo = agruparFilas(filas, posicion, nombre);
            auto nueva = std::make_shared<clsConexion>();
            // Connections stored in earlier turns stay usable; the one that failed is not added.
            if (!nueva->booCargarConexion(nombre, grupo)) return false;
            // The key goes in before the connection, so size() is the position the connection is
            // about to take. A repeated name raises here, while the vector is still unchanged, and
            // index and vector stay in step.
            claves_->add(Variant(static_cast<int32_t>(conexiones_.size())), nueva->strNombre());
            conexiones_.push_back(std::move(nueva));
        }
        return true;
    });
}

// Works in two stages with different box titles: a bad argument is reported under the statement's
// own title, while an unknown connection or an error during generation comes under "Generar SQL".
bool clsGestorConexSQL::booGenerarSQLConexion(const Text& titulo, const Text& p_strConexion, Variant& p_Datos,
                                              Variant& p_GestorObjetos, Variant& p_SQL, TipoSQL tipo) {
    CollectionRef datos, sql;
    PuertoGestor gestor(p_GestorObjetos);
    if (!step(titulo, [&] {
            datos = asCollection(p_Datos);
            sql = asCollection(p_SQL);
            if (!gestor) raise(err::TypeMismatch);
        }))
        return false;
    return guard(L"Generar SQL", false,
                 [&] { return conexion(p_strConexion).booGenerarSQL(datos, gestor, sql, tipo); });
}

bool clsGestorConexSQL::booGenerarINSERT(const Text& c, Variant& d, Variant& g, Variant& s) {
    return booGenerarSQLConexion(L"Generar INSERT", c, d, g, s, TipoSQL::Insert);
}
bool clsGestorConexSQL::booGenerarSELECT(const Text& c, Variant& d, Variant& g, Variant& s) {
    return booGenerarSQLConexion(L"Generar SELECT", c, d, g, s, TipoSQL::Select);
}
bool clsGestorConexSQL::booGenerarUPDATE(const Text& c, Variant& d, Variant& g, Variant& s) {
    return booGenerarSQLConexion(L"Generar UPDATE", c, d, g, s, TipoSQL::Update);
}
bool clsGestorConexSQL::booGenerarDELETE(const Text& c, Variant& d, Variant& g, Variant& s) {
    return booGenerarSQLConexion(L"Generar DELETE", c, d, g, s, TipoSQL::Delete);
}

// Until the table is reached p_strSQL is not touched, so an unknown connection or one with several
// tables leaves the caller's text as it was.
bool clsGestorConexSQL::booGenerarCONSULTA(const Text& p_strConexion, Variant& p_Valores, Variant& p_CamposOrden,
                                           Variant& p_CamposWhere, Variant& p_GestorObjetos, Text& p_strSQL) {
    return guard(L"Generar CONSULTA", false, [&] {
        CollectionRef valores = asCollection(p_Valores);
        CollectionRef orden = asCollection(p_CamposOrden);
        CollectionRef condiciones = asCollection(p_CamposWhere);
        PuertoGestor gestor(p_GestorObjetos);
        if (!gestor) raise(err::TypeMismatch);
        const clsConexion& c = conexion(p_strConexion);
        if (c.colTablasConexion().size() != 1) {
            box(L"Solo pueden efectuarse consultas sobre conexiones con una sola tabla.", ui::mb::Information,
                L"Desarrollo");
            return false;
        }
        return c.colTablasConexion().front()->booGenerarCONSULTA(valores, orden, condiciones, gestor, p_strSQL);
    });
}

void clsGestorConexSQL::DiseñoBaseDatos(Variant& p_Lista) {
    CollectionRef destino;
    // The caller's own collection is emptied in place, since the caller holds a reference to it.
    // Positions start at 1, so removing the first element until none is left clears it.
    if (!step(L"Diseño Base Datos", [&] {
            destino = asCollection(p_Lista);
            while (destino->Count() > 0) destino->Remove(Variant(int32_t{1}));
        }))
        return;
    for (const auto& c : conexiones_) c->DiseñoBaseDatos(destino, colTablasExternas);
}

Variant clsGestorConexSQL::booBAS_MEM(const Text& p_strConexion, Variant& p_BAS, Variant& p_MEM,
                                      Variant& p_GestorObjetos) {
    return guard(L"BAS->MEM", Variant(), [&] {
        CollectionRef fila = asCollection(p_BAS);
        CollectionRef instancias = asCollection(p_MEM);
        PuertoGestor gestor(p_GestorObjetos);
        if (!gestor) raise(err::TypeMismatch);
        // Keys are compared without regard to case: only blanks around the name need taking off.
        Text recortado;
        // The name is copied only when it has blanks to lose. Both choices passed to conexion
        // below are existing texts, so the usual call, with no blanks, makes no copy.
        const bool conBlancos =
            !p_strConexion.empty() && (p_strConexion.front() == L' ' || p_strConexion.back() == L' ');
        if (conBlancos) recortado = Trim(p_strConexion);
        const clsConexion& c = conexion(conBlancos ? recortado : p_strConexion);
        if (c.colTablasConexion().size() != 1) {
            box(L"Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla.", ui::mb::Information,
                L"Desarrollo");
            return Variant();
        }
        // A false from the table becomes Empty, not a False variant, so callers have to compare
        // with True.
        return c.colTablasConexion().front()->booBAS_MEM(fila, instancias, gestor) ? Variant(true) : Variant();
    });
}

Text clsGestorConexSQL::strNombreCampoBas(const Text& p_strConexion, const Text& p_StrObjeto,
                                          const Text& p_strPropiedad) const {
    // Used as a quiet lookup: find gives null for an unknown name where at would raise, and the
    // answer is then an empty text with no box. Blanks around the name are not removed here,
    // unlike in booBAS_MEM.
    return quietGuard(Text(), [&] {
        const Variant* posicion = claves_->find(p_strConexion);
        if (!posicion) return Text();
        return conexiones_[static_cast<std::size_t>(*posicion->getIf<int32_t>())]->strNombreCampoBas(p_StrObjeto,
                                                                                                     p_strPropiedad);
    });
}

}  // namespace qm::statements
