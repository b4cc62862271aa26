#pragma once
// Test support of the presentation manager: the definitions and data databases of the test
// presentation PRUEBA built in a scratch folder, and a host callback object of the tests' own,
// called by member name as the selection window calls the host's.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/collection.h"
#include "common/testing.h"
#include "outputs/ges_msg.h"
#include "outputs/ges_presentacion.h"

namespace qm::outputs::prueba {

// The two databases from testdata/definiciones.sql and testdata/declaraciones.sql, each with
// further SQL run after it, and a personal-settings file, all in a scratch folder.
struct Bases {
    explicit Bases(const std::string& masDefiniciones = {}, const std::string& masDatos = {});
    testing::ScratchDir dir;
    Text definiciones, datos, ini;
};

// The host's callback object (iPresentacion): records each call and answers as told; `alRealizar`
// and `alModificar` run inside the call, as a host uses the manager's services there.
class Anfitrion : public Dispatchable<Anfitrion> {
public:
    static constexpr const wchar_t* kClassName = L"Anfitrion";
    static void describe(Members<Anfitrion>& m);

    bool booValidarSeleccion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_colErrores);
    bool booRealizarPresentacion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_objGesPresentacion);
    bool booModificarFormaPago(Variant& p_colDeclaracion);

    bool validar = true, realizar = true, modificar = true;
    Text error;  // put in the error collection by a validation that fails
    std::function<void(const GestorRef&)> alRealizar;
    std::function<void(const CollectionRef&)> alModificar;

    // "validar P 11111111H,22222222J", "realizar P ...", "modificar 33333333P"
    std::vector<Text> llamadas;
    CollectionRef ultimaSeleccion;
};

// The NIF values of rows, joined by ",".
Text nifs(const CollectionRef& filas);

// A manager of the test presentation on the two databases.
GestorRef nuevoGestor(const Bases& bases);
// The manager's caption table.
std::shared_ptr<clsGesMSG> captions(const GestorRef& gestor);

}  // namespace qm::outputs::prueba
