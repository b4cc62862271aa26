/*
 * Shows a manager's declarations in a grid, filters them through one drop-down per item of
 * colCombos, and hands selected rows to the presentation object to be printed, turned into an
 * Internet file or given another form of payment. Loading records the design layout, prepares the
 * controls and then fills the grid; resizing works from the recorded layout. A filter choice, a
 * changed ordering and a successful action all lead back to CargarLista. Work is cut into step
 * blocks, which report a failure, and quietStep blocks, which do not, so that one failure need not
 * stop what follows.
 */
#include "outputs/f_seleccion.h"

#include <algorithm>
#include <limits>

#include "common/failure.h"
#include "common/text.h"
#include "outputs/combo_consulta.h"
#include "outputs/f_orden.h"
#include "outputs/ges_presentacion.h"
#include "outputs/grid_helpers.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture.h"

namespace qm::outputs {

namespace {

constexpr const wchar_t* kGrid = L"grdPresentacion";
constexpr const wchar_t* kTituloCmd = L"cmd Click";
// The width a shown column gets when it was saved hidden.
constexpr int32_t kAnchoMinimo = 500;
// The gap between two filter drop-downs.
constexpr int32_t kSeparacionFiltros = 100;

// Grid row numbers are handled as 16-bit integers (6 beyond them).
int16_t fila16(int32_t fila) {
    // Row 40000 raises here; a plain cast would wrap it to -25536 and pick the wrong rows.
    if (fila < std::numeric_limits<int16_t>::min() || fila > std::numeric_limits<int16_t>::max()) raise(err::Overflow);
    return static_cast<int16_t>(fila);
}

}  // namespace

void F_SELECCION::describe(Members<F_SELECCION>& m) {
    describeForm(m);
    m.field(L"booActivo", &F_SELECCION::booActivo)
        .field(L"objGesPresentacion", &F_SELECCION::objGesPresentacion)
        .method(L"ImprimirLista", &F_SELECCION::ImprimirLista);
}

ui::FormDecl F_SELECCION::design() {
    using namespace ui;
    FormDecl d(L"F_SELECCION");
    d.place(60, 345, 11295, 7275);
    d.borderStyle = border::Sizable;
    d.startUpPosition = startup::CenterScreen;
    d.icon = picture::Window;
    const Text pequeña = L"Small Fonts";
    d.add(ControlType::Frame, L"fra").place(30, 90, 11205, 7125);
    d.add(ControlType::Label, L"lblCombo", 0).in(L"fra").place(210, 240, 1605, 225).text(L"...");
    // Element 0 serves the first filter and is the pattern for the ones InicializarPantalla loads,
    // so it must exist in the design.
    d.add(ControlType::ComboBox, L"cboSeleccion", 0).in(L"fra").place(180, 480, 1515, 315).styled(combo::DropDownList);
    d.add(ControlType::CommandButton, L"cmdSelAll")
        .in(L"fra")
        .place(8880, 270, 1035, 555)
        .text(L"Seleccionar Todas _")
        .withTag(L"M_SEL_TODAS")
        .styled(button::Graphical)
        .withFont(pequeña, 6.75f);
    d.add(ControlType::CommandButton, L"cmdImprimirLista")
        .in(L"fra")
        .place(9930, 270, 1005, 555)
        .text(L"Imprimir Lista_")
        .withTag(L"M_LISTA")
        .styled(button::Graphical)
        .withFont(pequeña, 6.75f);
    d.add(ControlType::Grid, kGrid).in(L"fra").place(120, 870, 10845, 5505).cells(2, 25, 1, 0);
    // The index ties a button to its label in lbl and to its case in cmd_Click; 4 closes the
    // window and has no label.
    d.add(ControlType::CommandButton, L"cmd", 0)
        .in(L"fra")
        .place(150, 6480, 1695, 465)
        .text(L"Ordenar por ... _")
        .withTag(L"M_ORDENAR");
    d.add(ControlType::Label, L"lbl", 0)
        .in(L"fra")
        .place(1920, 6540, 2685, 525)
        .text(L"...")
        .withFont(pequeña, 6.75f)
        .fore(color::DarkBlue);
    d.add(ControlType::CommandButton, L"cmd", 1)
        .in(L"fra")
        .place(4740, 6480, 495, 465)
        .styled(button::Graphical)
        .withPicture(picture::Printer);
    d.add(ControlType::Label, L"lbl", 1)
        .in(L"fra")
        .place(5310, 6540, 1815, 525)
        .text(L"IMPRIMIR declaraciones _")
        .withTag(L"M_IMPRIMIR")
        .withFont(pequeña, 6.75f, true);
    d.add(ControlType::CommandButton, L"cmd", 2)
        .in(L"fra")
        .place(7260, 6480, 495, 465)
        .styled(button::Graphical)
        .withPicture(picture::Window);
    d.add(ControlType::Label, L"lbl", 2)
        .in(L"fra")
        .place(7800, 6540, 1905, 525)
        .text(L"Obtener fichero para presentar por INTERNET _")
        .withTag(L"M_INTERNET")
        .withFont(pequeña, 6.75f, true);
    d.add(ControlType::CommandButton, L"cmd", 4)
        .in(L"fra")
        .place(9810, 6480, 1125, 465)
        .text(L"&Salir_")
        .withTag(L"M_SALIR");
    // The payment pair lies on the window, declared after the frame so that it stays on top of
    // it once the layout moves it there.
    ControlDecl& pago = d.add(ControlType::CommandButton, L"cmd", 3)
                            .place(90, 7380, 495, 465)
                            .text(L"&&")
                            .styled(button::Graphical)
                            .hidden();
    // The caption is one literal ampersand, written twice so that it is not taken as an access key
    // mark; Wingdings draws it as a symbol.
    pago.font = FontDecl{L"Wingdings", 14.25f, true, false, false, 2};
    d.add(ControlType::Label, L"lbl", 3)
        .place(630, 7410, 1065, 375)
        .text(L"Modificar Forma de Pago_")
        .withTag(L"M_FORMA_PAGO")
        .withFont(pequeña, 6.75f)
        .hidden();
    return d;
}

F_SELECCION::F_SELECCION() : Dispatchable(design()) {
    using ui::Event;
    on(Event::Load, [this](ui::EventArgs&) { cargar(); });
    on(Event::Resize, [this](ui::EventArgs&) { redimensionar(); });
    on(Event::Unload, [this](ui::EventArgs&) { descargar(); });
    on(L"cboSeleccion", Event::Click, [this](ui::EventArgs& e) { cboSeleccion_Click(e.index); });
    on(L"cmd", Event::Click, [this](ui::EventArgs& e) { cmd_Click(e.index); });
    on(L"cmdSelAll", Event::Click, [this](ui::EventArgs&) { cmdSelAll_Click(); });
    on(L"cmdImprimirLista", Event::Click, [this](ui::EventArgs&) { quietStep([&] { ImprimirLista(); }); });
}

ui::Grid& F_SELECCION::grid() { return *controlAs<ui::Grid>(kGrid); }

Text F_SELECCION::mensaje(const Text& codigo) {
    return CStr(callMethod(gestorDe(objGesPresentacion).objGestorMensajes, L"strMensaje", {Variant(codigo)}));
}

// --- Loading ------------------------------------------------------------------------------------

void F_SELECCION::cargar() {
    constexpr const wchar_t* kTitulo = L"Form Load";
    // Measured first, before InicializarPantalla changes any control: redimensionar adds its
    // differences to these figures.
    step(kTitulo, [&] {
        diseño_.altoVentana = Height();
        diseño_.anchoVentana = Width();
        diseño_.altoMarco = control(L"fra")->Height();
        diseño_.anchoMarco = control(L"fra")->Width();
        diseño_.altoGrid = control(kGrid)->Height();
        diseño_.anchoGrid = control(kGrid)->Width();
        diseño_.arribaBoton = control(L"cmd", 0)->Top();
        diseño_.arribaEtiqueta = control(L"lbl", 0)->Top();
        diseño_.izquierdaImprimirLista = control(L"cmdImprimirLista")->Left();
        diseño_.izquierdaSelTodas = control(L"cmdSelAll")->Left();
        diseño_.izquierdaSalir = control(L"cmd", 4)->Left();
    });
    // Filling the drop-downs can raise their Click event, and each one would reload the list; the
    // flag makes cboSeleccion_Click ignore them. CargarLista clears it at its end, so the filling
    // has to come before that call.
    booCargando = true;
    step(kTitulo, [&] { InicializarPantalla(); });
    step(kTitulo, [&] { CargarLista(); });
    booCargando = false;
}

void F_SELECCION::InicializarPantalla() {
    constexpr const wchar_t* kTitulo = L"Inicializar Pantalla";
    step(kTitulo, [&] { setCaption(gestorDe(objGesPresentacion).strCaption); });
    // The title stays; every control with a tag gets the caption of its tag's code.
    step(kTitulo, [&] {
        callMethod(gestorDe(objGesPresentacion).objGestorMensajes, L"CargarMensajes",
                   {Variant(shared_from_this()), Variant(Text())});
    });
    step(kTitulo, [&] {
        bool pago = gestorDe(objGesPresentacion).booHabilitarFormaPago;
        for (const wchar_t* nombre : {L"cmd", L"lbl"}) {
            control(nombre, 3)->setEnabled(pago);
            control(nombre, 3)->setVisible(pago);
        }
    });
    step(kTitulo, [&] {
        bool internet = gestorDe(objGesPresentacion).booHabilitarInternet;
        for (const wchar_t* nombre : {L"cmd", L"lbl"}) {
            control(nombre, 2)->setEnabled(internet);
            control(nombre, 2)->setVisible(internet);
        }
    });
    step(kTitulo, [&] { control(L"cmdImprimirLista")->setToolTipText(mensaje(L"M_IMPRIMIR_LISTA")); });
    step(kTitulo, [&] { control(L"cmdSelAll")->setToolTipText(mensaje(L"M_SELECCIONAR_TODAS")); });
    // Has to come before the column loop, which adjusts the widths read here to the fields the
    // query now shows.
    step(kTitulo,
         [&] { CargarAnchosColumnas(grid(), grid().Name(), gestorDe(objGesPresentacion).strFicConfiguracion); });

    // Grid column i - 1 shows query field i; columns past the last field are hidden.
    int32_t columnas = 0;
    step(kTitulo, [&] { columnas = grid().Cols(); });
    for (int32_t i = 1; i <= columnas; ++i)
        step(kTitulo, [&] {
            ui::Grid& g = grid();
            // Hidden unless a visible field is found: with 10 fields and 25 columns, columns 10 to
            // 24 get width 0.
            bool oculta = true;
            const Collection& campos = collectionOf(gestorDe(objGesPresentacion).colCampos);
            if (campos.Count() >= i) {
                CampoRef campo = campoDe(campos.at(i));
                oculta = !campo->booVisible;
                g.setColAlignment(i - 1, static_cast<int16_t>(campo->lngColAlignment()));
                g.setTextMatrix(0, i - 1, campo->strTitulo);
            }
            // A shown column keeps the width it has after the saved ones were read, unless that is
            // 0, which would leave it invisible.
            if (oculta)
                g.setColWidth(i - 1, 0);
            else if (g.ColWidth(i - 1) == 0)
                g.setColWidth(i - 1, kAnchoMinimo);
        });

    // One drop-down and label per filter, the later ones made as copies of the first.
    CollectionRef combos;
    if (!step(kTitulo, [&] { combos = gestorDe(objGesPresentacion).colCombos; }) || !combos) return;
    int16_t n = 0;
    for (const Variant& item : *combos) {
        step(kTitulo, [&] {
            ComboRef combo = comboDe(item);
            if (n > 0) {
                ui::Control& anterior = *control(L"cboSeleccion", static_cast<int16_t>(n - 1));
                ui::ControlRef cbo = loadElement(L"cboSeleccion", n);
                // With the design sizes the second drop-down starts at 180 + 1515 + 100 = 1795.
                // Its left neighbour already has its final width, because that was set in the
                // previous round.
                cbo->setLeft(anterior.Left() + anterior.Width() + kSeparacionFiltros);
                cbo->setTop(control(L"cboSeleccion", 0)->Top());
                cbo->setVisible(true);
                ui::ControlRef etiqueta = loadElement(L"lblCombo", n);
                etiqueta->setLeft(cbo->Left());
                etiqueta->setTop(control(L"lblCombo", 0)->Top());
                etiqueta->setVisible(true);
            }
            if (combo->lngAnchura > 0) {
                control(L"cboSeleccion", n)->setWidth(combo->lngAnchura);
                control(L"lblCombo", n)->setWidth(combo->lngAnchura);
            }
            controlAs<ui::Label>(L"lblCombo", n)->setCaption(combo->strDescripcion);
            ObjectRef cbo = control(L"cboSeleccion", n);
            combo->CargarComboBox(cbo);
        });
        // Outside the step, so a filter that fails still uses up its index: control n must stay
        // paired with item n + 1 of colCombos, as cboSeleccion_Click expects.
        ++n;
    }
}

// Has the manager load its declarations, then rewrites the grid, the ordering text and the state
// of the buttons from it. The steps are independent: if the load fails, the grid is still filled
// from whatever colDeclaraciones holds.
void F_SELECCION::CargarLista() {
    constexpr const wchar_t* kTitulo = L"Cargar Lista";
    booCargando = true;
    {
        RelojDeArena reloj;
        step(kTitulo, [&] { gestorDe(objGesPresentacion).booCargarDeclaraciones(); });
        step(kTitulo, [&] {
            CollectionRef declaraciones = gestorDe(objGesPresentacion).colDeclaraciones;
            CargarGrid(grid(), declaraciones);
        });
        step(kTitulo,
             [&] { controlAs<ui::Label>(L"lbl", 0)->setCaption(gestorDe(objGesPresentacion).strListaOrdenacion()); });
        step(kTitulo, [&] {
            clsGesPresentacion& gestor = gestorDe(objGesPresentacion);
            bool hay = collectionOf(gestor.colDeclaraciones).Count() > 0;
            std::vector<int16_t> pares{1, 2};
            // Without the payment option, pair 3 is left as InicializarPantalla set it, disabled,
            // even when there are declarations.
            if (gestor.booHabilitarFormaPago) pares.push_back(3);
            for (int16_t i : pares) {
                control(L"cmd", i)->setEnabled(hay);
                control(L"lbl", i)->setEnabled(hay);
            }
        });
    }
    booCargando = false;
}

// Refills the existing drop-downs with freshly loaded values, without creating controls. It does
// not reload the list; the caller does that afterwards.
void F_SELECCION::RecargarCombos() {
    booCargando = true;
    int16_t n = 0;
    CollectionRef combos;
    if (step(L"", [&] { combos = gestorDe(objGesPresentacion).colCombos; }) && combos)
        for (const Variant& item : *combos) {
            step(L"", [&] {
                ComboRef combo = comboDe(item);
                combo->CargarValores();
                ObjectRef cbo = control(L"cboSeleccion", n);
                combo->CargarComboBox(cbo);
            });
            ++n;
        }
    booCargando = false;
}

// --- Layout and unloading -----------------------------------------------------------------------

void F_SELECCION::redimensionar() {
    // Differences from the size at load, not from the last size, so repeated resizing does not add
    // up errors. A window 1000 taller takes the grid from 5505 to 6505 and the button row from
    // 6480 to 7480. Each control has its own quietStep, so one that refuses its new size does not
    // hold up the rest.
    const int32_t dH = Height() - diseño_.altoVentana;
    const int32_t dW = Width() - diseño_.anchoVentana;
    quietStep([&] { control(L"fra")->setHeight(diseño_.altoMarco + dH); });
    quietStep([&] { control(L"fra")->setWidth(diseño_.anchoMarco + dW); });
    quietStep([&] { control(kGrid)->setHeight(diseño_.altoGrid + dH); });
    quietStep([&] { control(kGrid)->setWidth(diseño_.anchoGrid + dW); });
    // Every button and label of the two arrays follows the bottom edge; the filters stay.
    for (ui::Control* c : elements(L"cmd")) quietStep([&] { c->setTop(diseño_.arribaBoton + dH); });
    // The base is the top of label 0, so label 3, designed at 7410 below the frame, comes up to
    // the row at 6540.
    for (ui::Control* c : elements(L"lbl")) quietStep([&] { c->setTop(diseño_.arribaEtiqueta + dH); });
    quietStep([&] { control(L"cmdImprimirLista")->setLeft(diseño_.izquierdaImprimirLista + dW); });
    quietStep([&] { control(L"cmdSelAll")->setLeft(diseño_.izquierdaSelTodas + dW); });
    quietStep([&] { control(L"cmd", 4)->setLeft(diseño_.izquierdaSalir + dW); });
}

void F_SELECCION::descargar() {
    // Hidden columns are saved with their width 0.
    quietStep([&] { GuardarAnchosColumnas(grid(), grid().Name(), gestorDe(objGesPresentacion).strFicConfiguracion); });
    // Cleared even when the widths could not be saved.
    booActivo = false;
}

// --- The user's actions -------------------------------------------------------------------------

void F_SELECCION::cboSeleccion_Click(int16_t index) {
    if (booCargando) return;
    quietStep([&] {
        int16_t posicion = controlAs<ui::ComboBox>(L"cboSeleccion", index)->ListIndex();
        // Controls count from 0 and the collection from 1, so drop-down 0 belongs to item 1.
        comboDe(collectionOf(gestorDe(objGesPresentacion).colCombos).at(index + 1))->lngValorSeleccionado(posicion);
    });
    CargarLista();
}

void F_SELECCION::cmdSelAll_Click() {
    quietStep([&] {
        ui::Grid& g = grid();
        // Starts below the title row. presentar takes the rows between Row and RowSel, so these
        // two decide what is sent; the columns do not matter to it.
        g.setRow(1);
        g.setCol(0);
        g.setRowSel(g.Rows() - 1);
        g.setColSel(g.Cols() - 1);
    });
}

void F_SELECCION::cmd_Click(int16_t index) {
    switch (index) {
        case 0: {
            ObjectRef orden;
            bool modificados = false;
            step(kTituloCmd, [&] { orden = ui::createForm<F_ORDEN>(); });
            // F_ORDEN holds only a weak reference, so the manager must stay owned elsewhere while
            // that window is open.
            step(kTituloCmd, [&] { setProperty(orden, L"objGesPresentacion", objGesPresentacion.lock()); });
            // 1 shows it modally: the call returns once the window is closed, so the flag read
            // next is final. orden keeps the object alive until then.
            step(kTituloCmd, [&] { callMethod(orden, L"Show", {Variant(int16_t{1})}); });
            step(kTituloCmd, [&] { modificados = CBool(getProperty(orden, L"booDatosModificados")); });
            if (modificados) CargarLista();
            break;
        }
        case 1:
        case 2: presentar(index); break;
        case 3: modificarFormaPago(); break;
        case 4: quietStep([&] { Unload(); }); break;
        default: break;
    }
}

// Sends the selected declarations to the presentation object in two calls: booValidarSeleccion may
// refuse them with a message, and booRealizarPresentacion does the work. The filters and the list
// are reloaded only after success. A failed step has been reported already, so the method then
// just returns.
void F_SELECCION::presentar(int16_t index) {
    // Any failure marks the action as failed: no later call of the callback object is made.
    bool fallo = false;
    auto paso = [&](auto&& f) {
        if (!step(kTituloCmd, f)) fallo = true;
    };
    CollectionRef declaraciones;
    paso([&] { declaraciones = gestorDe(objGesPresentacion).colDeclaraciones; });
    // Starts as true, so a list that cannot be read ends the action like an empty one.
    bool vacia = true;
    paso([&] { vacia = collectionOf(declaraciones).Count() == 0; });
    if (vacia) return;
    const Text opcion = index == 1 ? L"P" : L"I";

    // The rows between the current row and the selection end, the upper one first; grid row r
    // shows declaration r.
    auto seleccion = Collection::create();
    // An empty range, so nothing is collected if the grid rows cannot be read.
    int16_t desde = 0, hasta = -1;
    paso([&] {
        // Selecting upwards leaves RowSel above Row: Row 7 and RowSel 3 give 3 to 7, five
        // declarations.
        int16_t fila = fila16(grid().Row()), filaSel = fila16(grid().RowSel());
        desde = std::min(fila, filaSel);
        hasta = std::max(fila, filaSel);
    });
    // A 32-bit counter can pass 32767, the largest possible hasta, and so end the loop.
    for (int32_t r = desde; r <= hasta; ++r) paso([&] { seleccion->add(declaraciones->at(r)); });

    ObjectRef presentacion;
    paso([&] { presentacion = gestorDe(objGesPresentacion).objPresentacion; });
    // Tested before fallo, so a missing object gets its own message even if an earlier step
    // failed.
    if (!presentacion) {
        step(kTituloCmd, [&] { box(L"No se ha establecido el objeto presentacion", ui::mb::Information, Caption()); });
        return;
    }
    if (fallo) return;

    // The third element is an empty collection for the validation's messages; on refusal its first
    // item is shown. The elements are read back after the call, so they need a named Args.
    Args validar{Variant(seleccion), Variant(opcion), Variant(Collection::create())};
    bool valida = false;
    paso([&] { valida = CBool(CallByName(presentacion, L"booValidarSeleccion", CallKind::Method, validar)); });
    if (fallo) return;
    if (!valida) {
        step(kTituloCmd,
             [&] { box(CStr(asCollection(validar[2])->Item(Variant(int32_t{1}))), ui::mb::Information, Caption()); });
        return;
    }
    // The selection and the option as the validation left them.
    Args realizar{validar[0], validar[1], Variant(objGesPresentacion.lock())};
    bool hecha = false;
    paso([&] { hecha = CBool(CallByName(presentacion, L"booRealizarPresentacion", CallKind::Method, realizar)); });
    // A window the host closed meanwhile is not loaded again by reloading it.
    if (fallo || !hecha || !isLoaded()) return;
    RecargarCombos();
    CargarLista();
}

// Works like presentar but on one declaration, the one at the selection end, and without a
// validating call. The list is reloaded only if booModificarFormaPago returns true.
void F_SELECCION::modificarFormaPago() {
    bool fallo = false;
    auto paso = [&](auto&& f) {
        if (!step(kTituloCmd, f)) fallo = true;
    };
    CollectionRef declaraciones;
    paso([&] { declaraciones = gestorDe(objGesPresentacion).colDeclaraciones; });
    bool vacia = true;
    paso([&] { vacia = collectionOf(declaraciones).Count() == 0; });
    if (vacia) return;
    int16_t fila = 0;
    paso([&] { fila = fila16(grid().RowSel()); });
    // Still 0 if the row could not be read; 0 is also the title row, which has no declaration.
    if (fila <= 0) return;
    ObjectRef presentacion;
    paso([&] { presentacion = gestorDe(objGesPresentacion).objPresentacion; });
    if (!presentacion) {
        step(kTituloCmd, [&] { box(L"No se ha establecido el objeto presentacion", ui::mb::Information, Caption()); });
        return;
    }
    Args modificar{Variant()};
    paso([&] { modificar[0] = declaraciones->at(fila); });
    if (fallo) return;
    bool hecha = false;
    paso([&] { hecha = CBool(CallByName(presentacion, L"booModificarFormaPago", CallKind::Method, modificar)); });
    if (fallo || !hecha || !isLoaded()) return;
    CargarLista();
    // The reload rewrites the grid, so the row is marked again afterwards, by its number.
    MarcarFilaGrid(grid(), fila);
}

}  // namespace qm::outputs
