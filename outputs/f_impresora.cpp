/*
 * Runs the print options window, which works either on print settings or on an output file name,
 * depending on booImpresion. Six values live in colParametrosImpresion under fixed keys, and the
 * controls are only a view of them: MostrarParametros copies values to the controls and
 * RecogerParametros copies them back, normalised. Initialize creates the keys and defaults, and
 * the load then sets the texts, lists the printers, and fills in today's date and the four options
 * kept in the ini file. Accepting collects, checks, saves and closes; a failed check leaves the
 * window open. strIdioma and booImpresion have to be set before the load, which reads them, and
 * booAceptarPulsado tells afterwards whether the window was accepted.
 */
#include "outputs/f_impresora.h"

#include <utility>

#include "common/failure.h"
#include "outputs/ini_rutas.h"
#include "platform/automation/convert.h"
#include "platform/system/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"
#include "toolkit/val_fecha.h"

namespace qm::outputs {

namespace {
constexpr const wchar_t* kFichero = L"QZR.INI";
constexpr const wchar_t* kSeccion = L"OPCIONES IMPRESION";

// The four options kept in "QZR.INI": parameter, key and default, in the order read and written.
struct Opcion {
    // Key of the value in colParametrosImpresion, whereas clave is the name it has in the ini
    // file.
    const wchar_t* parametro;
    const wchar_t* clave;
    const wchar_t* defecto;
};
// FEC and FIN are absent, so they are not remembered between runs: the date is set to today at
// each load and the file name is left as it stands.
constexpr Opcion kOpciones[] = {
    {L"LOC", L"Localidad", L""},
    {L"INT", L"Interesado", L"1"},
    {L"ADM", L"Administracion", L"1"},
    {L"IMP", L"Impresora", L""},
};

// The number a text begins with, written back as that number's text.
Text numeroInicial(const Text& texto) { return CStr(Variant(Val(texto))); }
}  // namespace

// Publishes the members by name. strValorParametro is registered as a property, so access by name
// goes through the same key checks as a direct call.
void F_IMPRESORA::describe(Members<F_IMPRESORA>& m) {
    using T = F_IMPRESORA;
    describeForm(m);
    m.field(L"booAceptarPulsado", &T::booAceptarPulsado)
        .field(L"strIdioma", &T::strIdioma)
        .field(L"booImpresion", &T::booImpresion)
        .field(L"colMensajes", &T::colMensajes)
        .property(L"strValorParametro", &T::strValorParametro, &T::setStrValorParametro);
}

// Lays out both variants of the window, one in each frame. The frames start hidden and cargar
// shows one of them; the captions ending in an underscore are replaced there by the text in the
// window's language.
ui::FormDecl F_IMPRESORA::diseno() {
    using ui::ControlType;
    ui::FormDecl d(L"F_IMPRESORA");
    d.place(0, 0, 4395, 2055).titled(L"#");
    d.borderStyle = ui::border::FixedDialog;
    d.minButton = false;
    d.maxButton = false;
    d.showInTaskbar = false;
    d.startUpPosition = ui::startup::CenterOwner;
    // Needed for the form's own KeyPress handler, which has to see a key before the focused
    // control does.
    d.keyPreview = true;
    d.font.name = L"Small Fonts";
    d.font.size = 6.75f;
    d.add(ControlType::CommandButton, L"Cmd", 0).place(2385, 1635, 960, 375).text(L"Aceptar_").asDefault();
    d.add(ControlType::CommandButton, L"Cmd", 1).place(3375, 1635, 960, 375).text(L"Cancelar_").asCancel();
    // This style allows no free typing, so the text is either a listed printer or empty.
    d.add(ControlType::ComboBox, L"cboImpresoras")
        .place(120, 1695, 2175, 285)
        .styled(ui::combo::DropDownList)
        .back(ui::color::White)
        .withTag(L"IMPRESORA");
    d.add(ControlType::Frame, L"Fra", 0).place(60, 60, 4245, 1485).hidden();
    // The index ties each box to its value: txt 0 is LOC, 1 is INT, 2 is ADM and 3 is FEC. The
    // label with the same index names the box.
    d.add(ControlType::TextBox, L"txt", 3).in(L"Fra", 0).place(270, 450, 930, 240);
    d.add(ControlType::TextBox, L"txt", 0).in(L"Fra", 0).place(1260, 450, 2745, 240);
    d.add(ControlType::TextBox, L"txt", 1).in(L"Fra", 0).place(2550, 810, 630, 240).aligned(ui::align::Center);
    d.add(ControlType::TextBox, L"txt", 2).in(L"Fra", 0).place(2550, 1095, 645, 240).aligned(ui::align::Center);
    d.add(ControlType::Label, L"Lbl", 3).in(L"Fra", 0).place(300, 255, 855, 195).text(L"Fecha_");
    d.add(ControlType::Label, L"Lbl", 0).in(L"Fra", 0).place(1290, 255, 1005, 195).text(L"Localidad_");
    d.add(ControlType::Label, L"Lbl", 1).in(L"Fra", 0).place(915, 870, 1845, 165).text(L"Copias interesado_");
    d.add(ControlType::Label, L"Lbl", 2).in(L"Fra", 0).place(915, 1140, 1935, 165).text(L"Copias administración_");
    d.add(ControlType::Frame, L"Fra", 1).place(60, 75, 4245, 1485).hidden();
    // Read-only, so the name shown here comes from the FIN value and not from typing.
    d.add(ControlType::TextBox, L"txtFichero")
        .in(L"Fra", 1)
        .place(150, 495, 3960, 285)
        .readOnly()
        .back(ui::color::LightYellow);
    d.add(ControlType::Label, L"Lbl", 5).in(L"Fra", 1).place(135, 285, 1695, 195).text(L"Fichero Internet_");
    d.add(ControlType::Label, L"Lbl", 4).place(3195, 855, 1005, 195).text(L"Impresora_").hidden();
    d.add(ControlType::CommandButton, L"cmdImagen", 0)
        .place(3600, 840, 375, 330)
        .styled(ui::button::Graphical)
        .withPicture(L"printer")
        .hidden();
    d.add(ControlType::CommandButton, L"cmdImagen", 1)
        .place(3600, 1155, 375, 330)
        .styled(ui::button::Graphical)
        .withPicture(L"printer")
        .hidden();
    return d;
}

F_IMPRESORA::F_IMPRESORA() : Dispatchable(diseno()) {
    // Sets the defaults before the load, leaving time to change them in between. All six keys must
    // be created here, because setStrValorParametro replaces existing keys and refuses others.
    on(ui::Event::Initialize, [this](ui::EventArgs&) {
        strIdioma = L"C";
        booImpresion = true;
        colParametrosImpresion = Collection::create();
        for (const auto& [clave, valor] : {std::pair{L"LOC", L""}, std::pair{L"FEC", L""}, std::pair{L"IMP", L""},
                                           std::pair{L"INT", L"1"}, std::pair{L"ADM", L"1"}, std::pair{L"FIN", L""}})
            colParametrosImpresion->add(Variant(valor), clave);
        colMensajes = Collection::create();
        booAceptarPulsado = false;
    });
    on(ui::Event::Terminate, [this](ui::EventArgs&) {
        colParametrosImpresion.reset();
        colMensajes.reset();
    });
    on(ui::Event::Load, [this](ui::EventArgs&) { cargar(); });
    // Key preview: an Enter that no enabled default button took moves on to the next control.
    on(ui::Event::KeyPress, [](ui::EventArgs& e) {
        quietStep([&] {
            if (e.keyAscii != ui::key::Return) return;
            // Zeroing the code swallows the Enter, so the text box does not receive it as well.
            e.keyAscii = 0;
            ui::SendKeys(L"{TAB}");
        });
    });
    // Turns letters into capitals as they are typed. Backspace arrives as a key code too and is
    // passed through untouched.
    on(L"txt", ui::Event::KeyPress, [](ui::EventArgs& e) {
        quietStep([&] {
            if (e.keyAscii != ui::key::Back)
                e.keyAscii = static_cast<int16_t>(foldUpper(static_cast<wchar_t>(e.keyAscii)));
        });
    });
    auto seleccionarTodo = [](ui::EventArgs& e) {
        quietStep([&] {
            // The cast is unchecked, so this handler may be attached to text boxes only.
            auto& caja = static_cast<ui::TextBox&>(*e.control);
            caja.setSelStart(0);
            caja.setSelLength(static_cast<int32_t>(caja.text().size()));
        });
    };
    on(L"txt", ui::Event::GotFocus, seleccionarTodo);
    on(L"txtFichero", ui::Event::GotFocus, seleccionarTodo);
    // Storing and then showing again makes the box display the value as it was kept: "3x" in a
    // copies box becomes "3". All the values are collected before any is shown, so edits in the
    // other boxes are not lost.
    on(L"txt", ui::Event::LostFocus, [this](ui::EventArgs&) {
        RecogerParametros();
        MostrarParametros();
    });
    on(L"Cmd", ui::Event::Click, [this](ui::EventArgs& e) { pulsar(e.index); });
}

ui::TextBox& F_IMPRESORA::txt(int16_t i) { return *controlAs<ui::TextBox>(L"txt", i); }
ui::TextBox& F_IMPRESORA::txtFichero() { return *controlAs<ui::TextBox>(L"txtFichero"); }
ui::ComboBox& F_IMPRESORA::cboImpresoras() { return *controlAs<ui::ComboBox>(L"cboImpresoras"); }

// An unknown key does not throw: it shows a box and gives an empty text, which booDatoObligatorio
// then treats as missing data.
Text F_IMPRESORA::strValorParametro(const Text& p_strParametro) {
    try {
        return CStr(collectionOf(colParametrosImpresion).Item(Variant(p_strParametro)));
    } catch (...) {
        box(L"No existe la clave: " + p_strParametro, ui::mb::Information, L"Get Parametros");
        return Text();
    }
}

// An unknown key fails at the removal and ends in the box, with nothing added. A replaced value
// moves to the end of the collection, so values must be looked up by key and not by position.
void F_IMPRESORA::setStrValorParametro(const Text& p_strParametro, const Text& p_strValor) {
    try {
        Collection& parametros = collectionOf(colParametrosImpresion);
        // Only the six keys exist: removing the old value first means a new key is never made.
        parametros.Remove(Variant(p_strParametro));
        parametros.add(Variant(p_strValor), p_strParametro);
    } catch (...) {
        box(L"Intentaba insertar una Clave " + p_strParametro + L" incorrecta", ui::mb::Information, L"Let Parametro");
    }
}

// The order of the steps matters. The printer list must be filled before MostrarParametros can
// select the stored printer, and the date and ini values must be in the collection before they are
// shown.
void F_IMPRESORA::cargar() {
    constexpr const wchar_t* kTitulo = L"Form_Load";
    // A showing is accepted only by its own Aceptar: closing by the close box never hands back
    // the acceptance of an earlier showing.
    booAceptarPulsado = false;
    step(kTitulo, [&] {
        controlAs<ui::CommandButton>(L"Cmd", 0)->setCaption(enIdioma(L"&Aceptar", L"&Onartu"));
        controlAs<ui::CommandButton>(L"Cmd", 1)->setCaption(enIdioma(L"&Cancelar", L"&Utzi"));
        controlAs<ui::Label>(L"Lbl", 0)->setCaption(enIdioma(L"Localidad", L"Herria"));
        controlAs<ui::Label>(L"Lbl", 1)->setCaption(enIdioma(L"Copias Interesado", L"Interesatuaren Kopiak"));
        controlAs<ui::Label>(L"Lbl", 2)->setCaption(enIdioma(L"Copias Administración", L"Administrazioaren Kopiak"));
        controlAs<ui::Label>(L"Lbl", 3)->setCaption(enIdioma(L"Fecha", L"Data"));
        controlAs<ui::Label>(L"Lbl", 4)->setCaption(enIdioma(L"Impresora", L"Inprimagailua"));
        controlAs<ui::Label>(L"Lbl", 5)->setCaption(enIdioma(L"Fichero Internet", L"Interneteko Fitxategia"));
        setCaption(enIdioma(L"Opciones de Impresión", L"Inprimatzeko aukerak"));
    });
    // The messages of this load's language, so the checks speak the language the window shows.
    step(kTitulo, [&] {
        Collection& mensajes = collectionOf(colMensajes);
        // Without this a second load would append its messages at 4 to 6, and numbers 1 to 3 would
        // keep the earlier language.
        mensajes.clear();
        // The order is fixed: strMensajeFormulario finds these by position, 1 for the date, 2 for
        // the existing file and 3 for the copies.
        mensajes.add(Variant(enIdioma(L"Fecha incorrecta", L"Data oker dago")));
        mensajes.add(Variant(enIdioma(L"El Fichero ya existe ¿Desea sobreescribirlo?",
                                      L"Izen bereko fitxategia dago. Haren gainean idatzi nahi duzu?")));
        mensajes.add(Variant(enIdioma(L"El número de copias no puede ser 0", L"0 aldaki inprimatzeko eskatu duzu")));
    });
    step(kTitulo, [&] {
        txt(0).setMaxLength(20);
        txt(1).setMaxLength(2);
        txt(2).setMaxLength(2);
        txt(3).setMaxLength(10);
    });
    step(kTitulo, [&] {
        ui::Control& impresion = *control(L"Fra", 0);
        ui::Control& internet = *control(L"Fra", 1);
        // The design places the two frames slightly apart (tops 60 and 75); this lines them up, so
        // either one appears in the same place.
        internet.setLeft(impresion.Left());
        internet.setTop(impresion.Top());
    });
    step(kTitulo, [&] {
        control(L"Fra", 0)->setVisible(booImpresion);
        control(L"Fra", 1)->setVisible(!booImpresion);
    });
    step(kTitulo, [&] {
        ui::ComboBox& lista = cboImpresoras();
        lista.Clear();
        Text actual;
        // Asking for the current printer may fail; the name then stays empty and the loop goes on
        // to list the printers all the same.
        quietStep([&] { actual = ui::currentPrinter().DeviceName(); });
        int16_t elegida = -1;
        for (const ui::PrinterRef& p : ui::Printers()) {
            lista.AddItem(p->DeviceName(), Variant::missing());
            // NewIndex is the position the item just added received, which holds even if the list
            // orders its items.
            if (p->DeviceName() == actual) elegida = lista.NewIndex();
        }
        if (elegida >= 0) lista.setListIndex(elegida);
    });
    step(kTitulo, [&] {
        // With no printer listed the accept button is disabled, and this applies to the file
        // variant as well.
        if (cboImpresoras().ListCount() == 0) control(L"Cmd", 0)->setEnabled(false);
    });
    // Overwrites any FEC set before the load. The next step does the same with LOC, INT, ADM and
    // IMP, so of the six values only FIN keeps what was set beforehand.
    step(kTitulo, [&] { setStrValorParametro(L"FEC", CStr(Variant(sys::today()))); });
    step(kTitulo, [&] { LeerOpcionesImpresion(); });
    step(kTitulo, [&] { MostrarParametros(); });
}

void F_IMPRESORA::LeerOpcionesImpresion() {
    // Each option has its own quiet step, so one that cannot be read keeps its present value and
    // the others are still read.
    for (const Opcion& o : kOpciones)
        quietStep([&] {
            setStrValorParametro(o.parametro,
                                 strLeerValorIni(kDirectorioWindows, kFichero, kSeccion, o.clave, o.defecto));
        });
}

void F_IMPRESORA::GuardarOpcionesImpresion() {
    for (const Opcion& o : kOpciones)
        quietStep(
            [&] { EscribirValorIni(kDirectorioWindows, kFichero, kSeccion, o.clave, strValorParametro(o.parametro)); });
}

void F_IMPRESORA::MostrarParametros() {
    quietStep([&] { txt(0).setText(strValorParametro(L"LOC")); });
    quietStep([&] { txt(1).setText(strValorParametro(L"INT")); });
    quietStep([&] { txt(2).setText(strValorParametro(L"ADM")); });
    quietStep([&] { txt(3).setText(strValorParametro(L"FEC")); });
    quietStep([&] { txtFichero().setText(strValorParametro(L"FIN")); });
    // A printer the list does not hold (also "") leaves the selection as it was.
    quietStep([&] { cboImpresoras().setText(strValorParametro(L"IMP")); });
}

// The counterpart of MostrarParametros, trimming and normalising on the way. If the stored printer
// was not in the list, the one selected instead is what gets stored here, and later saved.
void F_IMPRESORA::RecogerParametros() {
    quietStep([&] { setStrValorParametro(L"LOC", toUpper(trimBlanks(txt(0).text()))); });
    // Keeps only the leading number: "2x" gives "2" and an empty box gives "0", so this value is
    // never left empty.
    quietStep([&] { setStrValorParametro(L"INT", numeroInicial(txt(1).text())); });
    quietStep([&] { setStrValorParametro(L"ADM", numeroInicial(txt(2).text())); });
    quietStep([&] { setStrValorParametro(L"FEC", trimBlanks(txt(3).text())); });
    quietStep([&] { setStrValorParametro(L"FIN", trimBlanks(txtFichero().text())); });
    quietStep([&] { setStrValorParametro(L"IMP", cboImpresoras().text()); });
}

void F_IMPRESORA::avisar(const Text& texto) { box(texto, ui::mb::Information, Caption()); }

// Looks at the stored value and not at the control, so RecogerParametros must have run first. The
// control is only used to take the user to the missing field. A failure counts as missing data.
bool F_IMPRESORA::booDatoObligatorio(const Text& p_strParametro, ui::Control& p_Control) {
    try {
        if (!strValorParametro(p_strParametro).empty()) return true;
        avisar(enIdioma(L"Falta dato obligatorio", L"Nahitezko datuak falta dira"));
        p_Control.SetFocus();
        return false;
    } catch (...) {
        reportCurrentFailure(L"Dato Obligatorio");
        return false;
    }
}

// Runs the checks in turn and stops at the first one that turns valido false, so the user gets one
// message at a time.
bool F_IMPRESORA::booValidarDatos() {
    bool valido = true;
    // Each check stands alone: a statement that fails is passed over and the next one runs.
    auto comprobar = [&](auto&& f) {
        if (valido) quietStep(f);
    };
    if (booImpresion) {
        comprobar([&] {
            // The || stops at the first missing value: with LOC empty, FEC is not asked about
            // until the next attempt.
            if (!booDatoObligatorio(L"LOC", txt(0)) || !booDatoObligatorio(L"FEC", txt(3))) valido = false;
        });
    } else {
        comprobar([&] {
            if (!booDatoObligatorio(L"FIN", txtFichero())) valido = false;
        });
        comprobar([&] {
            if (!booExisteFichero(trimBlanks(txtFichero().text()))) return;
            // Only an explicit No stops the acceptance; a name with no existing file never gets as
            // far as this question.
            if (box(strMensajeFormulario(2), ui::mb::YesNo | ui::mb::Information, Caption()) == ui::mb::No)
                valido = false;
        });
    }
    if (booImpresion) {
        comprobar([&] {
            const Text fecha = trimBlanks(txt(3).text());
            toolkit::clsValFecha validador;
            validador.strValor(fecha);
            if (!validador.booVal_Correcto()) {
                // Set before the message and the focus change, so a failure in either of those
                // cannot let a wrong date through.
                valido = false;
                avisar(strMensajeFormulario(1));
                quietStep([&] { txt(3).SetFocus(); });
                return;
            }
            setStrValorParametro(L"FEC", fecha);
        });
        comprobar([&] {
            // Copies of 0 and 1 add up to 1 and pass; 0 and 0 add up to 0 and are refused.
            if (Val(strValorParametro(L"ADM")) + Val(strValorParametro(L"INT")) != 0) return;
            valido = false;
            avisar(strMensajeFormulario(3));
            quietStep([&] { txt(1).SetFocus(); });
        });
    }
    return valido;
}

// Numbers start at 1. One outside the range, or any failure on the way, gives an empty text, so a
// warning still appears, only without words.
Text F_IMPRESORA::strMensajeFormulario(int32_t p_intMensaje) {
    return quietGuard(Text(), [&] {
        Collection& mensajes = collectionOf(colMensajes);
        if (p_intMensaje < 1 || p_intMensaje > mensajes.Count()) return Text();
        return CStr(mensajes.at(p_intMensaje));
    });
}

// Button 0 accepts; any other index just closes, with the flag already cleared.
void F_IMPRESORA::pulsar(int16_t boton) {
    constexpr const wchar_t* kTitulo = L"Cmd_click";
    booAceptarPulsado = false;
    if (boton == 0) {
        bool aceptado = false;
        // Collects again because accepting with Enter need not take the focus from the box being
        // edited, so its last change may not have been stored yet.
        step(kTitulo, [&] { RecogerParametros(); });
        // aceptado starts false, so only a check that finished and returned true leads on to
        // saving and closing.
        step(kTitulo, [&] { aceptado = booValidarDatos(); });
        if (!aceptado) return;
        step(kTitulo, [&] { GuardarOpcionesImpresion(); });
        // Set before the window is unloaded, so the answer is already there when it closes.
        booAceptarPulsado = true;
    }
    step(kTitulo, [&] { Unload(); });
}

}  // namespace qm::outputs
