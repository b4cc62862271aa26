#pragma once
// F_ARBOL_ERRORES, the error-tree window: the groups and error entries of an error tree as tree
// nodes with pictures, a printer list and a print button that prints the tree as an indented
// listing, and an exit button. Created, filled and shown modally only by the error tree.

#include <cstdint>

#include "common/collection.h"
#include "platform/ui/form.h"

namespace qm::ui {
class Node;
}

namespace qm::outputs {

class clsGesMSG;

class F_ARBOL_ERRORES : public Dispatchable<F_ARBOL_ERRORES, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_ARBOL_ERRORES";
    static void describe(Members<F_ARBOL_ERRORES>& m);
    static ui::FormDecl diseno();

    F_ARBOL_ERRORES();

    std::shared_ptr<clsGesMSG> objGestorMensajes;  // the window's title and exit caption
    CollectionRef colErrores;                      // the tree's own groups, parents first
    int32_t lngTamaLetraListado = 8;               // points of the printed listing

private:
    void cargar();
    void CargarComboImpresoras();
    void SeleccionarImpresora();
    void imprimir();
    void redimensionar();
    static int16_t intNivelNodo(const ui::Node& nodo);

    // The sizes and places taken at load, which the controls keep their margins from.
    bool medidas_ = false;
    int32_t anchoVentana_ = 0, altoVentana_ = 0, anchoArbol_ = 0, altoArbol_ = 0, anchoMarco_ = 0, altoMarco_ = 0;
    int32_t izquierdaSalir_ = 0, arribaSalir_ = 0, izquierdaImprimir_ = 0, arribaImprimir_ = 0;
    int32_t arribaImpresoras_ = 0, anchoImpresoras_ = 0;
};

// Shows the groups in a new error-tree window, modally, with that caption table; returns when the
// window has closed.
void mostrarArbolErrores(const Variant& p_objGesMensajes, const CollectionRef& p_colErrores);

}  // namespace qm::outputs
