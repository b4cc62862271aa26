/*
 * Shows a collection of lines in one of two controls laid over each other, and prints that
 * collection. Lines gather in colMensajes before the showing; the load handler then measures the
 * controls, picks the control for the style, lists the printers, appends the file and fills the
 * control. Printing reads the collection again rather than the control, so both styles print
 * alike. Resizing works from the sizes measured at load and does nothing before them.
 */
#include "outputs/f_mostrar.h"

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture.h"
#include "platform/ui/printer.h"

namespace qm::outputs {

namespace {
constexpr const wchar_t* kFormLoad = L"Form Load";
// Lets printer names match whatever their case or outer blanks.
Text normal(const Text& t) { return toUpper(trimBlanks(t)); }
}  // namespace

// Registers the names by which callers reach the members at run time; changing one of these texts
// breaks those callers even though the code still compiles.
void F_MOSTRAR::describe(Members<F_MOSTRAR>& m) {
    using T = F_MOSTRAR;
    describeForm(m);
    m.field(L"strTitulo", &T::strTitulo)
        .field(L"colMensajes", &T::colMensajes)
        .field(L"strFichero", &T::strFichero)
        .method(L"EstiloLista", &T::EstiloLista)
        .method(L"EstiloTexto", &T::EstiloTexto)
        .method(L"Clear", &T::Clear)
        .method(L"AddMensaje", &T::AddMensaje)
        .method(L"CargarFichero", &T::CargarFichero);
}

ui::FormDecl F_MOSTRAR::diseno() {
    using ui::ControlType;
    ui::FormDecl d(L"F_MOSTRAR");
    // These sizes are the reference for the margins: the window opens maximised, and the controls
    // grow by the difference.
    d.place(0, 0, 6045, 4710);
    d.borderStyle = ui::border::SizableToolWindow;
    d.minButton = false;
    d.maxButton = false;
    d.showInTaskbar = false;
    d.startUpPosition = ui::startup::CenterScreen;
    d.windowState = ui::winstate::Maximized;
    d.add(ControlType::Frame, L"fra").place(30, 0, 5955, 4635);
    d.add(ControlType::ComboBox, L"cboImpresoras")
        .in(L"fra")
        .place(120, 210, 5145, 315)
        .styled(ui::combo::DropDownList);
    d.add(ControlType::CommandButton, L"cmd")
        .in(L"fra")
        .place(5370, 180, 405, 375)
        .styled(ui::button::Graphical)
        .withPicture(ui::picture::Printer);
    // Shares its place with lstMensajes. Both start hidden, and cargar() shows the one that fits
    // the style.
    d.add(ControlType::TextBox, L"txtMensajes")
        .in(L"fra")
        .place(90, 630, 5685, 3855)
        .multiline(3)
        .readOnly()
        .withFont(L"Courier New", 8.25f)
        .hidden();
    d.add(ControlType::ListBox, L"lstMensajes")
        .in(L"fra")
        .place(90, 630, 5685, 3840)
        .withFont(L"Courier New", 8.25f)
        .hidden();
    return d;
}

F_MOSTRAR::F_MOSTRAR() : Dispatchable(diseno()) {
    on(ui::Event::Initialize, [this](ui::EventArgs&) {
        // The collection exists from initialisation, so lines can be added before the window is
        // loaded.
        estilo_ = kEstiloTexto;
        colMensajes = Collection::create();
    });
    on(ui::Event::Terminate, [this](ui::EventArgs&) { colMensajes.reset(); });
    on(ui::Event::Load, [this](ui::EventArgs&) { cargar(); });
    on(ui::Event::Resize, [this](ui::EventArgs&) { redimensionar(); });
    on(L"cmd", ui::Event::Click, [this](ui::EventArgs&) { imprimir(); });
}

// The style is read only while loading, so a change made with the window open waits for the next
// load.
void F_MOSTRAR::EstiloLista() { estilo_ = kEstiloLista; }
void F_MOSTRAR::EstiloTexto() { estilo_ = kEstiloTexto; }

void F_MOSTRAR::Clear() {
    quietStep([&] { collectionOf(colMensajes).clear(); });
}

void F_MOSTRAR::AddMensaje(const Text& p_strMensaje) {
    // Added without a key, so repeated lines are kept.
    quietStep([&] { collectionOf(colMensajes).add(Variant(p_strMensaje)); });
}

void F_MOSTRAR::CargarFichero() {
    if (strFichero.empty()) return;
    std::vector<Text> lineas;
    // The file is read into a local list first, so a failed read adds none of its lines. Load
    // calls this method too, so calling it by hand before showing brings the lines in twice.
    if (!quietStep([&] { lineas = sys::readTextLines(strFichero); })) return;
    for (Text& linea : lineas) AddMensaje(linea);
}

// The order matters: sizes are taken first, and the file is read before the control is filled.
void F_MOSTRAR::cargar() {
    step(kFormLoad, [&] {
        ui::Control& lista = *control(L"lstMensajes");
        anchoVentana_ = Width();
        altoVentana_ = Height();
        anchoLista_ = lista.Width();
        altoLista_ = lista.Height();
        anchoImpresoras_ = control(L"cboImpresoras")->Width();
        izquierdaImprimir_ = control(L"cmd")->Left();
        anchoMarco_ = control(L"fra")->Width();
        altoMarco_ = control(L"fra")->Height();
        // Set last, so redimensionar() works only with a complete set of sizes.
        medidas_ = true;
    });
    step(kFormLoad, [&] {
        if (estilo_ == kEstiloTexto) {
            auto texto = controlAs<ui::TextBox>(L"txtMensajes");
            texto->setText(Text());
            texto->setVisible(true);
        } else {
            auto lista = controlAs<ui::ListBox>(L"lstMensajes");
            lista->setVisible(true);
            lista->Clear();
        }
    });
    step(kFormLoad, [&] { setCaption(strTitulo); });
    step(kFormLoad, [&] {
        auto lista = controlAs<ui::ComboBox>(L"cboImpresoras");
        Text actual;
        // If there is no current printer to ask, the name stays empty and the load goes on.
        quietStep([&] { actual = ui::currentPrinter().DeviceName(); });
        int16_t elegida = -1;
        for (const ui::PrinterRef& p : ui::Printers()) {
            lista->AddItem(p->DeviceName(), Variant::missing());
            // NewIndex gives the position where the entry really went, which need not be the last.
            if (p->DeviceName() == actual) elegida = lista->NewIndex();
        }
        if (elegida >= 0) lista->setListIndex(elegida);
    });
    step(kFormLoad, [&] {
        if (controlAs<ui::ComboBox>(L"cboImpresoras")->ListCount() > 0) return;
        control(L"cboImpresoras")->setEnabled(false);
        control(L"cmd")->setEnabled(false);
    });
    // Runs after any AddMensaje made before the showing, so the file's lines follow those.
    step(kFormLoad, [&] { CargarFichero(); });
    step(kFormLoad, [&] {
        const Collection& lineas = collectionOf(colMensajes);
        if (estilo_ == kEstiloTexto) {
            Text texto;
            // Each line gets an ending, the last one too: "antes" and "uno" give
            // "antes\r\nuno\r\n".
            for (const Variant& v : lineas) texto += CStr(v) + L"\r\n";
            controlAs<ui::TextBox>(L"txtMensajes")->setText(texto);
        } else {
            auto lista = controlAs<ui::ListBox>(L"lstMensajes");
            for (const Variant& v : lineas) lista->AddItem(CStr(v), Variant::missing());
        }
    });
}

void F_MOSTRAR::imprimir() {
    quietStep([] { ui::setScreenMousePointer(11); });
    quietStep([&] {
        const Collection& lineas = collectionOf(colMensajes);
        // Leaves only this step, before a document is started; the pointer is still restored
        // below.
        if (lineas.Count() == 0) return;
        quietStep([&] {
            auto lista = controlAs<ui::ComboBox>(L"cboImpresoras");
            // With no entry selected the current printer is used.
            if (lista->ListIndex() < 0) return;
            const Text elegida = normal(lista->entry(lista->ListIndex()));
            ui::PrinterRef impresora;
            for (const ui::PrinterRef& p : ui::Printers())
                if (normal(p->DeviceName()) == elegida) impresora = p;
            // The chosen printer stays current after printing.
            if (impresora) ui::setCurrentPrinter(impresora);
        });
        // Taken after the choice above; taken earlier, it would still be the previous printer.
        ui::Printer& impresora = ui::currentPrinter();
        // The list's font is used in both styles, so changing it in the design changes the
        // printout.
        const ui::Control& fuente = *control(L"lstMensajes");
        quietStep([&] { impresora.setFontName(fuente.FontName()); });
        quietStep([&] { impresora.setFontSize(fuente.FontSize()); });
        // Each line has its own step, so one that fails does not stop the rest.
        for (const Variant& v : lineas) quietStep([&] { impresora.Print(CStr(v)); });
        quietStep([&] { impresora.EndDoc(); });
    });
    // Outside the printing step, so the pointer is restored after an early return or a failure as
    // well.
    quietStep([] { ui::setScreenMousePointer(0); });
}

void F_MOSTRAR::redimensionar() {
    if (!medidas_) return;
    // Negative when the window has grown: from 6045 to 6545 gives -500, and the frame becomes 5955
    // + 500 = 6455.
    const int32_t dw = anchoVentana_ - Width(), dh = altoVentana_ - Height();
    auto fijar = [](auto&& f) { quietStep(f); };
    fijar([&] { control(L"fra")->setWidth(anchoMarco_ - dw); });
    fijar([&] { control(L"fra")->setHeight(altoMarco_ - dh); });
    // Both controls take the list's measured size, so the text box also follows 3840, not its own
    // 3855.
    for (const wchar_t* nombre : {L"lstMensajes", L"txtMensajes"}) {
        fijar([&] { control(nombre)->setWidth(anchoLista_ - dw); });
        fijar([&] { control(nombre)->setHeight(altoLista_ - dh); });
    }
    fijar([&] { control(L"cboImpresoras")->setWidth(anchoImpresoras_ - dw); });
    // The button moves instead of stretching, which keeps it at the right edge.
    fijar([&] { control(L"cmd")->setLeft(izquierdaImprimir_ - dw); });
}

}  // namespace qm::outputs
