#pragma once
// F_MOSTRAR, the text viewer: a modal, maximised window that shows a list of lines, taken from a
// text file and from lines given one by one, as one read-only text or as a list, and prints them
// on a printer chosen in the window. Its user creates it, sets strFichero and/or adds lines,
// chooses the style, shows it modally and releases it.

#include <cstdint>

#include "common/collection.h"
#include "platform/ui/form.h"

namespace qm::outputs {

class F_MOSTRAR : public Dispatchable<F_MOSTRAR, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_MOSTRAR";
    static void describe(Members<F_MOSTRAR>& m);
    static ui::FormDecl diseno();

    F_MOSTRAR();

    Text strTitulo;             // the window's title at load
    CollectionRef colMensajes;  // the lines to show and print, unkeyed, in order
    Text strFichero;            // a text file whose lines are appended at load; "" for none

    void EstiloLista();  // the lines as entries of a list
    void EstiloTexto();  // the lines as one read-only text (the style when created)
    void Clear();
    void AddMensaje(const Text& p_strMensaje);
    // Appends the lines of strFichero; a file that cannot be read adds nothing, silently.
    void CargarFichero();

private:
    static constexpr int kEstiloTexto = 1, kEstiloLista = 2;
    void cargar();
    void imprimir();
    void redimensionar();

    int estilo_ = kEstiloTexto;
    // The sizes taken at load, which the controls keep their margins from.
    bool medidas_ = false;
    int32_t anchoVentana_ = 0, altoVentana_ = 0, anchoLista_ = 0, altoLista_ = 0, anchoImpresoras_ = 0;
    int32_t izquierdaImprimir_ = 0, anchoMarco_ = 0, altoMarco_ = 0;
};

}  // namespace qm::outputs
