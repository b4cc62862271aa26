/*
 * Builds what the presentation tests share: two databases made from SQL text in a scratch folder,
 * a manager set to use them, and a host object that plays the application's part. The host writes
 * down each call before it answers, and its answers come from flags the test sets. Its optional
 * callbacks run between the two, so they can use the manager or change the answer.
 */
#include "outputs/presentacion_prueba.h"

#include <fstream>
#include <sstream>

#include "platform/automation/convert.h"
#include "platform/dao/dao.h"

namespace qm::outputs::prueba {

namespace {

// Reads the bytes as they are, without translating line ends. A file that cannot be opened gives
// an empty string.
std::string leer(const char* fichero) {
    std::ifstream in(fichero, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The three paths are built from `dir`, which is declared before them and so exists first. The
// settings file is given a path and is not created here.
Bases::Bases(const std::string& masDefiniciones, const std::string& masDatos)
    : definiciones(dir.file(L"definiciones.mdb")), datos(dir.file(L"datos.mdb")), ini(dir.file(L"personal.ini")) {
    // The extra SQL comes after the standard script, so it can change or add to the tables that
    // script creates.
    dao::createDatabaseFromSql(leer(QM47_TESTDATA_DIR "/definiciones.sql") + masDefiniciones, definiciones);
    dao::createDatabaseFromSql(leer(QM47_TESTDATA_DIR "/declaraciones.sql") + masDatos, datos);
}

// The host is called by name, so a callback missing from this list could not be reached.
void Anfitrion::describe(Members<Anfitrion>& m) {
    m.method(L"booValidarSeleccion", &Anfitrion::booValidarSeleccion)
        .method(L"booRealizarPresentacion", &Anfitrion::booRealizarPresentacion)
        .method(L"booModificarFormaPago", &Anfitrion::booModificarFormaPago);
}

Text nifs(const CollectionRef& filas) {
    Text t;
    for (const Variant& f : *filas) t += (t.empty() ? L"" : L",") + CStr(asCollection(f)->at(Text(L"NIF")));
    return t;
}

bool Anfitrion::booValidarSeleccion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_colErrores) {
    ultimaSeleccion = asCollection(p_colSeleccion);
    llamadas.push_back(L"validar " + CStr(p_strOpcion) + L" " + nifs(ultimaSeleccion));
    // The error is added before the refusal is returned, and a refusal with an empty `error`
    // leaves the collection as it was.
    if (!validar && !error.empty()) asCollection(p_colErrores)->add(Variant(error));
    return validar;
}

bool Anfitrion::booRealizarPresentacion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_objGesPresentacion) {
    ultimaSeleccion = asCollection(p_colSeleccion);
    llamadas.push_back(L"realizar " + CStr(p_strOpcion) + L" " + nifs(ultimaSeleccion));
    // Runs after the call is recorded and before `realizar` is read, so the callback may still
    // change the answer. It gets a null manager if the object is of another class.
    if (alRealizar) alRealizar(std::dynamic_pointer_cast<clsGesPresentacion>(p_objGesPresentacion.object()));
    return realizar;
}

bool Anfitrion::booModificarFormaPago(Variant& p_colDeclaracion) {
    CollectionRef fila = asCollection(p_colDeclaracion);
    llamadas.push_back(L"modificar " + CStr(fila->at(Text(L"NIF"))));
    // The callback receives the row itself, by the same reference as the caller's, so changes it
    // makes to the row are seen there.
    if (alModificar) alModificar(fila);
    return modificar;
}

GestorRef nuevoGestor(const Bases& bases) {
    auto g = std::make_shared<clsGesPresentacion>();
    g->strNombre = L"PRUEBA";
    g->strBD = bases.datos;
    g->strConsulta = L"DECLARACIONES";
    g->strFicConfiguracion = bases.ini;
    return g;
}

// Null when the manager holds no caption table or one of another class.
std::shared_ptr<clsGesMSG> captions(const GestorRef& gestor) {
    return std::dynamic_pointer_cast<clsGesMSG>(gestor->objGestorMensajes);
}

}  // namespace qm::outputs::prueba
