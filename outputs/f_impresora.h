#pragma once
// F_IMPRESORA, the print-options window: the modal dialog in which the user confirms how a
// declaration is printed (place, date, copies for the interested party and for the
// administration, printer) or the name of the file sent through the internet. It holds the
// choices as six print parameters, checks them on Aceptar and keeps the place, the copy counts
// and the printer from one run to the next in "QZR.INI" in the Windows folder. It prints nothing
// and leaves the current printer alone.
//
// The presentation manager creates one, hands it out as frmImpresora and shows it; the host sets
// strIdioma, booImpresion and, for the internet mode, strValorParametro("FIN") before, and reads
// booAceptarPulsado and the parameters after. Each showing loads the window anew.

#include "common/collection.h"
#include "platform/ui/form.h"

namespace qm::ui {
class TextBox;
class ComboBox;
}  // namespace qm::ui

namespace qm::outputs {

class F_IMPRESORA : public Dispatchable<F_IMPRESORA, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_IMPRESORA";
    static void describe(Members<F_IMPRESORA>& m);
    static ui::FormDecl diseno();

    F_IMPRESORA();

    bool booAceptarPulsado = false;  // the last showing ended through Aceptar with every check passed
    Text strIdioma = L"C";           // "C" Spanish; any other value Basque
    bool booImpresion = true;        // True: the print options; False: the internet file
    CollectionRef colMensajes;       // the window's three messages, in the language of the last load

    // One print parameter: "LOC", "FEC", "IMP", "INT", "ADM" or "FIN" (case ignored). Any other
    // key shows a box and gives "" (get) or is not added (let).
    Text strValorParametro(const Text& p_strParametro);
    void setStrValorParametro(const Text& p_strParametro, const Text& p_strValor);

private:
    bool espanol() const { return strIdioma == L"C"; }
    const wchar_t* enIdioma(const wchar_t* cas, const wchar_t* eus) const { return espanol() ? cas : eus; }
    ui::TextBox& txt(int16_t i);
    ui::TextBox& txtFichero();
    ui::ComboBox& cboImpresoras();

    void cargar();
    void LeerOpcionesImpresion();
    void GuardarOpcionesImpresion();
    void MostrarParametros();
    void RecogerParametros();
    bool booDatoObligatorio(const Text& p_strParametro, ui::Control& p_Control);
    bool booValidarDatos();
    Text strMensajeFormulario(int32_t p_intMensaje);
    void pulsar(int16_t boton);
    void avisar(const Text& texto);

    CollectionRef colParametrosImpresion;
};

}  // namespace qm::outputs
