#pragma once
// F_SELECCION: the modeless window in which the user works with the declarations of one
// presentation: a grid of the declarations, one filter drop-down per filter combo, the current
// ordering, and buttons to change the ordering, select every row, print the list, hand the
// selected declarations to the host's callback object for printing or for an internet filing
// file, or one declaration for a change of its payment method.

#include <cstdint>

#include "common/collection.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace qm::outputs {

class clsGesPresentacion;

class F_SELECCION : public Dispatchable<F_SELECCION, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_SELECCION";
    static void describe(Members<F_SELECCION>& m);
    static ui::FormDecl design();

    F_SELECCION();

    // True from creation until the window is unloaded: the manager waits while it holds.
    bool booActivo = true;
    WeakRef<clsGesPresentacion> objGesPresentacion;
    // Prints the list of the presentation's current declarations.
    void ImprimirLista();

private:
    struct Geometria {
        int32_t altoVentana = 0, anchoVentana = 0;
        int32_t altoMarco = 0, anchoMarco = 0;
        int32_t altoGrid = 0, anchoGrid = 0;
        int32_t arribaBoton = 0, arribaEtiqueta = 0;
        int32_t izquierdaImprimirLista = 0, izquierdaSelTodas = 0, izquierdaSalir = 0;
    };

    void cargar();
    void InicializarPantalla();
    void CargarLista();
    void RecargarCombos();
    void redimensionar();
    void descargar();
    void cboSeleccion_Click(int16_t index);
    void cmd_Click(int16_t index);
    void cmdSelAll_Click();
    void presentar(int16_t index);
    void modificarFormaPago();

    Text strCabeceraListado();
    Text strLineaListado(const CollectionRef& p_colFila);

    ui::Grid& grid();
    Text mensaje(const Text& codigo);

    bool booCargando = false;
    Geometria diseño_;
};

}  // namespace qm::outputs
