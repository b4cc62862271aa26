#pragma once
// The host's side of the road, shared by the sample host and the road test: the storage object,
// the entity manager and the SQL manager created by name and driven by member name, as a host
// program drives them. A call that does not give what it should raises StepFailed.

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/collection.h"

namespace qm::host {

// A call of the road that did not give what it should; what() names it.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises StepFailed naming `what` unless `ok`.
void require(bool ok, const std::string& what);
bool isTrue(const Variant& v);
// A method called by name.
Variant call(const ObjectRef& o, const Text& name, Args& args);
Variant call(const ObjectRef& o, const Text& name, Args&& args);

// One condition of a read: property, operator, value.
using Condicion = std::tuple<Text, Text, Variant>;

class Host {
public:
    Host(ObjectRef almacen, ObjectRef gestor, ObjectRef sql);

    // A new instance of an entity with its defaults (booCrearObjeto).
    CollectionRef nueva(const Text& entidad);
    // One value of an instance (AsignarValor).
    void asignar(const CollectionRef& inst, const Text& entidad, const Text& propiedad, Variant valor);
    // The instance in a collection of its own, under the entity's name.
    static CollectionRef colObjetos(const Text& entidad, const CollectionRef& inst);
    // The statements one generator of the SQL manager ("booGenerarINSERT", ...) gives for them.
    std::vector<Text> generar(const Text& miembro, const Text& conexion, const CollectionRef& datos);
    // Runs a statement, with the storage object's messages; whether it ran.
    bool ejecutar(const Text& sentencia);
    // The rows of a one-table connection that match the conditions, each in a new instance, as
    // the grid controller reads them; `consulta` receives the statement.
    std::vector<CollectionRef> leer(const Text& conexion, const Text& entidad,
                                    const std::vector<Condicion>& condiciones, Text* consulta = nullptr);
    // Whether two instances hold the same values under the same properties.
    static bool iguales(const CollectionRef& a, const CollectionRef& b);

    ObjectRef almacen, gestor, sql;
};

}  // namespace qm::host
