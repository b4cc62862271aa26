/*
 * Calls three objects by member name and turns a result other than True into StepFailed, except in
 * ejecutar, which hands the outcome back. A read goes through most of the helpers: leer builds a
 * filter instance with nueva and asignar, has the SQL manager write the query, runs it on the
 * storage object and converts each row into a fresh instance. The instances are shared
 * collections, so what a called object stores in them is seen here.
 */
#include "examples/host.h"

#include "platform/system/codepage.h"

namespace qm::host {

namespace {
std::string u8(const Text& t) { return codepage::toUtf8(t); }
}  // namespace

void require(bool ok, const std::string& what) {
    if (!ok) throw StepFailed(what);
}

bool isTrue(const Variant& v) { return v == Variant(true); }

Variant call(const ObjectRef& o, const Text& name, Args& args) { return CallByName(o, name, CallKind::Method, args); }
Variant call(const ObjectRef& o, const Text& name, Args&& args) { return CallByName(o, name, CallKind::Method, args); }

Host::Host(ObjectRef almacen, ObjectRef gestor, ObjectRef sql)
    : almacen(std::move(almacen)), gestor(std::move(gestor)), sql(std::move(sql)) {}

CollectionRef Host::nueva(const Text& entidad) {
    auto c = Collection::create();
    require(isTrue(call(gestor, L"booCrearObjeto", {Variant(entidad), Variant(c)})), "booCrearObjeto " + u8(entidad));
    return c;
}

// The value must already be of the property's memory type: the manager refuses another kind
// instead of converting it, and that refusal raises here.
void Host::asignar(const CollectionRef& inst, const Text& entidad, const Text& propiedad, Variant valor) {
    require(
        isTrue(call(gestor, L"AsignarValor", {Variant(entidad), Variant(propiedad), std::move(valor), Variant(inst)})),
        "AsignarValor " + u8(propiedad));
}

// Holds the instance itself, not a copy: leer passes this wrapper to the row conversion and then
// keeps inst as the filled row.
CollectionRef Host::colObjetos(const Text& entidad, const CollectionRef& inst) {
    auto c = Collection::create();
    c->add(Variant(inst), entidad);
    return c;
}

std::vector<Text> Host::generar(const Text& miembro, const Text& conexion, const CollectionRef& datos) {
    auto textos = Collection::create();
    Args args{Variant(conexion), Variant(datos), Variant(gestor), Variant(textos)};
    require(isTrue(call(sql, miembro, args)), u8(miembro));
    std::vector<Text> sentencias;
    for (const Variant& t : *textos) sentencias.push_back(t.text());
    return sentencias;
}

bool Host::ejecutar(const Text& sentencia) {
    return isTrue(call(almacen, L"booEjecutarSQL", {Variant(sentencia), Variant(true), Variant(false)}));
}

std::vector<CollectionRef> Host::leer(const Text& conexion, const Text& entidad,
                                      const std::vector<Condicion>& condiciones, Text* consulta) {
    CollectionRef filtro = nueva(entidad);
    auto where = Collection::create();
    for (const auto& [propiedad, operador, valor] : condiciones) {
        // Two conditions on one property leave the last value in the filter, while each entry of
        // where keeps its own VALOR.
        asignar(filtro, entidad, propiedad, valor);
        auto c = Collection::create();
        c->add(Variant(propiedad), Text(L"PROPIEDAD"));
        c->add(Variant(operador), Text(L"OPERADOR"));
        c->add(valor, Text(L"VALOR"));
        c->add(getProperty(sql, L"strNombreCampoBas", {Variant(conexion), Variant(entidad), Variant(propiedad)}),
               Text(L"CAMPO"));
        where->add(Variant(c));
    }
    // Named rather than passed as a temporary, because the generated statement comes back in
    // args[5].
    Args args{Variant(conexion),
              Variant(colObjetos(entidad, filtro)),
              Variant(Collection::create()),
              Variant(where),
              Variant(gestor),
              Variant(L"")};
    require(isTrue(call(sql, L"booGenerarCONSULTA", args)), "booGenerarCONSULTA");
    if (consulta) *consulta = args[5].text();
    Args lectura{args[5], Variant(Collection::create())};
    require(isTrue(call(almacen, L"booRecuperarDatosSQL", lectura)), "booRecuperarDatosSQL");
    std::vector<CollectionRef> leidas;
    for (const Variant& fila : *asCollection(lectura[1])) {
        CollectionRef inst = nueva(entidad);
        // Spelled as the screen library asks for it: member names ignore case.
        Args conv{Variant(conexion), fila, Variant(colObjetos(entidad, inst)), Variant(gestor)};
        require(isTrue(call(sql, L"boobas_mem", conv)), "booBAS_MEM");
        leidas.push_back(inst);
    }
    return leidas;
}

// Order is ignored, since AsignarValor moves a value to the end: A=1, B=2 equals B=2, A=1. Equal
// counts rule out extra properties in b.
bool Host::iguales(const CollectionRef& a, const CollectionRef& b) {
    if (a->Count() != b->Count()) return false;
    for (int32_t i = 1; i <= a->Count(); ++i) {
        const Variant* v = b->find(a->keyAt(i));
        if (!v || !(*v == a->at(i))) return false;
    }
    return true;
}

}  // namespace qm::host
