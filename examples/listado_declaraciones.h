#pragma once
// The sample host's list of declarations: its form F_LISTADO (a grid of the filed declarations
// and the buttons that need one), the grid controller that loads it through the screen library,
// a declarant picked by the user from the pick-list window, and the printed list. Shared by the
// sample host and the grid road test; every object of the system is created and called by name.

#include <memory>
#include <vector>

#include "common/collection.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_user.h"

namespace qm::muestra {

class F_LISTADO : public Dispatchable<F_LISTADO, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_LISTADO";
    static void describe(Members<F_LISTADO>& m) { describeForm(m); }
    static ui::FormDecl diseno();

    F_LISTADO() : Dispatchable(diseno()) {}
};

// The sample database of the list: muestra.sql, then listado.sql, from the sample data folder
// (or `muestra` in place of muestra.sql).
void crearBaseDatos(const Text& carpetaDatos, const Text& baseDatos, const Text& muestra = Text());

// A grid controller created by name for the form's grid: the declarations of model "100", the
// remarks' column hidden, Editar and Imprimir enabled while there are rows, the pre-selection by
// the declarant's NIF.
ObjectRef controladorListado(const ObjectRef& pantallas, const ObjectRef& sql, const ObjectRef& almacen,
                             const ObjectRef& gestor, const std::shared_ptr<F_LISTADO>& form, const Text& idioma);
// Loads the list again (CargarGrid), ordered by year and NIF.
void cargarListado(const ObjectRef& controlador);
// Selects, at the next load, the first declaration of that declarant.
void preseleccionar(const ObjectRef& controlador, const Text& nif);
// The grid's rows (the headers first), the cells of each joined by " | ".
std::vector<Text> filasListado(const F_LISTADO& form);

// The user's choice in the pick-list window of the declarants: the second of them by name.
void guionDeclarante(ui::WindowScript& guion);
struct Eleccion {
    bool aceptada = false;
    Text codigo, descripcion;
};
// The declarants' code list built by the storage object (booAgregarLista: NIF and name), shown
// by the screen manager's pick-list window (booDesplegarListaDescripciones).
Eleccion elegirDeclarante(const ObjectRef& pantallas, const ObjectRef& almacen, const Text& idioma);

// Prints the list on the current printer, landscape, with its title and the total of the
// differential amounts (ImprimirFlexGrid).
void imprimirListado(const ObjectRef& controlador, const std::shared_ptr<F_LISTADO>& form, const ObjectRef& gestor,
                     const Text& idioma);

}  // namespace qm::muestra
