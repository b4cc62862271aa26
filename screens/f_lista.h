#pragma once
// F_LISTA, the pick-list window: the codes and descriptions of a code list (ListaDescripciones)
// in a two-column grid, in the user's language, with an accept and a cancel button. Shown modal
// by the screen manager's booDesplegarListaDescripciones, which sets the public members before
// and reads booAceptar, strCodigo and strDescripcion after it closes. A double click on a row or
// Enter accepts the selected row; Esc or the cancel button cancels; the close box accepts
// nothing. The window only reads the list, which it holds, not a copy.

#include "common/collection.h"
#include "platform/ui/form.h"

namespace qm::screens {

class F_LISTA : public Dispatchable<F_LISTA, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_LISTA";
    static void describe(Members<F_LISTA>& m);
    static ui::FormDecl diseno();

    F_LISTA();

    CollectionRef Lista;
    // "E" shows the Basque descriptions and captions; any other code the Spanish ones.
    Text strIdioma;
    Text strTitulo;
    // The window's size in twips; 0 keeps the design size.
    int32_t lngAncho = 0, lngAlto = 0;
    bool booAceptar = false;
    Text strCodigo, strDescripcion;

private:
    void cargar();
    void redimensionar();
    void elegir(int16_t boton);

    // The key of the description shown and returned.
    Text strColumnaDescripcion = L"DES_CAS";
    // The design's geometry, saved when the window loads: the resize keeps the buttons at their
    // distance from the right and bottom edges and grows the grid with the window.
    struct Geometria {
        bool guardada = false;
        int32_t ancho = 0, alto = 0, izquierda[2] = {0, 0}, arriba = 0, altoGrid = 0, anchoGrid = 0;
    } diseno_;
};

}  // namespace qm::screens
