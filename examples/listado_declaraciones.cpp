/*
 * Builds the sample database, shows its declarations in a form's grid and prints them, calling the
 * library objects by name. controladorListado sets up a grid controller and binds it to the form;
 * the loading, pre-selection and printing functions then work on that same controller. A
 * pre-selection has to be set before the load that should apply it, and printing takes the grid
 * and the controller's data as the last load left them. elegirDeclarante stands apart from the
 * controller and yields a code that can serve as the pre-selected NIF.
 */
#include "examples/listado_declaraciones.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/grid.h"

namespace qm::muestra {

namespace {

constexpr const wchar_t* kEntidad = L"RESUMEN_DECLARACION";
constexpr const wchar_t* kConexion = L"RESUMEN_DECLARACIONES";
// The declarant's NIF within a loaded instance: its properties follow the connection's columns
// in their load order (CONJUNTA, CUOTA, EJERCICIO, FECHA_PRESENTACION, MODELO, NIF, ...).
constexpr int16_t kPosicionNif = 6;

// The arguments are a copy, so a value the callee writes into one of them is lost to the caller.
// Collections inside them are still shared and can be filled.
Variant llamar(const ObjectRef& o, const Text& miembro, Args args) {
    return CallByName(o, miembro, CallKind::Method, args);
}

std::string leerFichero(const Text& ruta) {
    std::ifstream f(sys::nativePath(ruta), std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + codepage::toUtf8(ruta));
    std::ostringstream texto;
    texto << f.rdbuf();
    return texto.str();
}

}  // namespace

// The other functions find the grid by the name given here, and the controller enables the buttons
// by theirs. The grid and cmdSalir end at the same right edge: 120 + 9840 = 8880 + 1080 = 9960.
ui::FormDecl F_LISTADO::diseno() {
    ui::FormDecl d(L"F_LISTADO");
    d.place(0, 0, 10200, 4800).titled(L"Declaraciones presentadas");
    d.add(ui::ControlType::Grid, L"grdDeclaraciones").place(120, 120, 9840, 3600).cells(2, 7, 1, 0);
    d.add(ui::ControlType::CommandButton, L"cmdEditar").place(6240, 3960, 1215, 375).text(L"&Editar");
    d.add(ui::ControlType::CommandButton, L"cmdImprimir").place(7560, 3960, 1215, 375).text(L"&Imprimir");
    d.add(ui::ControlType::CommandButton, L"cmdSalir").place(8880, 3960, 1080, 375).text(L"&Salir").asCancel();
    return d;
}

void crearBaseDatos(const Text& carpetaDatos, const Text& baseDatos, const Text& muestra) {
    const Text primera = muestra.empty() ? carpetaDatos + L"/muestra.sql" : muestra;
    // The line break keeps the last line of the first script from running into the first line of
    // listado.sql when the first file ends without one. The order matters too: listado.sql is
    // applied on top of the first script.
    dao::createDatabaseFromSql(leerFichero(primera) + "\n" + leerFichero(carpetaDatos + L"/listado.sql"), baseDatos);
}

ObjectRef controladorListado(const ObjectRef& pantallas, const ObjectRef& sql, const ObjectRef& almacen,
                             const ObjectRef& gestor, const std::shared_ptr<F_LISTADO>& form, const Text& idioma) {
    ObjectRef c = CreateObject(L"QM47_Screens.clsControladorGrid");
    // Column, width in twips, alignment: the year, the model, the date and the flag centred, the
    // amount right, the remarks hidden.
    const int32_t columnas[][3] = {{1, 900, 4},  {2, 1200, 1}, {3, 800, 4}, {4, 1300, 4},
                                   {5, 1500, 7}, {6, 900, 4},  {7, 0, 0}};
    for (const auto& [columna, ancho, alineacion] : columnas)
        llamar(c, L"AddColumna", {Variant(columna), Variant(ancho), Variant(alineacion)});
    llamar(c, L"AddCondicionConsulta", {Variant(L"MODELO"), Variant(L"="), Variant(L"100")});
    llamar(c, L"AddControlDependiente", {Variant(L"cmdEditar"), Variant(int16_t{-1})});
    llamar(c, L"AddControlDependiente", {Variant(L"cmdImprimir"), Variant(int16_t{-1})});
    // The pre-selection compares its one value with the NIF; without a value it selects nothing.
    llamar(c, L"AddCampoSeleccion", {Variant(kPosicionNif)});
    llamar(c, L"Inicializar",
           {Variant(pantallas), Variant(sql), Variant(almacen), Variant(gestor), Variant(form), Variant(kConexion),
            Variant(kEntidad), Variant(idioma), Variant(form->control(L"grdDeclaraciones"))});
    return c;
}

void cargarListado(const ObjectRef& controlador) {
    auto orden = Collection::create();
    orden->add(Variant(L"EJERCICIO"));
    orden->add(Variant(L"NIF"));
    llamar(controlador, L"CargarGrid", {Variant(orden)});
}

void preseleccionar(const ObjectRef& controlador, const Text& nif) {
    // Clears the earlier choice first; otherwise a second call would leave two values for the
    // single selection field registered in controladorListado.
    llamar(controlador, L"ValoresSeleccion_RESET", {});
    llamar(controlador, L"ValoresSeleccion_ADD", {Variant(nif)});
}

std::vector<Text> filasListado(const F_LISTADO& form) {
    auto* grid = dynamic_cast<ui::Grid*>(form.findControl(L"grdDeclaraciones"));
    std::vector<Text> filas;
    // A missing grid gives an empty list. Row 0 is included, and the separator goes before every
    // cell but the first.
    for (int32_t r = 0; grid && r < grid->Rows(); ++r) {
        Text fila;
        for (int32_t c = 0; c < grid->Cols(); ++c) fila += (c ? L" | " : L"") + grid->TextMatrix(r, c);
        filas.push_back(fila);
    }
    return filas;
}

void guionDeclarante(ui::WindowScript& guion) { guion.selectRow(L"grdLista", -1, 1).pressEnter(); }

Eleccion elegirDeclarante(const ObjectRef& pantallas, const ObjectRef& almacen, const Text& idioma) {
    auto listas = Collection::create();
    Args a{Variant(L"Declarantes"), Variant(L"NIF"),    Variant(false),          Variant(L"NOMBRE"),
           Variant(L"NOMBRE"),      Variant(L"NOMBRE"), Variant(L"DECLARANTES"), Variant(listas)};
    // If the list cannot be built, no window opens and the result is a refusal with empty texts.
    // The copied arguments do no harm here, because the new list arrives in the shared listas
    // under the name DECLARANTES.
    if (!CBool(llamar(almacen, L"booAgregarLista", a))) return {};
    Args d{listas->at(Text(L"DECLARANTES")), Variant(idioma), Variant(Text()), Variant(Text()),
           Variant(L"Declarantes")};
    Eleccion e;
    // Called directly instead of through llamar, because the chosen code and description come back
    // in d[2] and d[3]. They are copied whatever the answer, so callers should check aceptada
    // before using them.
    e.aceptada = CallByName(pantallas, L"booDesplegarListaDescripciones", CallKind::Method, d) == Variant(true);
    e.codigo = CStr(d[2]);
    e.descripcion = CStr(d[3]);
    return e;
}

void imprimirListado(const ObjectRef& controlador, const std::shared_ptr<F_LISTADO>& form, const ObjectRef& gestor,
                     const Text& idioma) {
    // Names the properties to be totalled; another total needs only another entry.
    auto totales = Collection::create();
    totales->add(Variant(L"CUOTA_DIFERENCIAL"));
    llamar(controlador, L"ImprimirFlexGrid",
           {Variant(L"Declaraciones presentadas"), Variant(L"Modelo 100"), Variant(form->control(L"grdDeclaraciones")),
            getProperty(controlador, L"Datos"), Variant(gestor), Variant(kEntidad), Variant(idioma), Variant(totales),
            Variant(true)});
}

}  // namespace qm::muestra
