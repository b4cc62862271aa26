/*
 * Shows groups of errors as a tree in a window and prints that tree as an indented list on a
 * chosen printer. mostrarArbolErrores creates the window, hands it the message manager and the
 * groups, and shows it; loading then translates the texts, lists the printers, builds the nodes
 * and records the measures that resizing works from. Both members must be set before the window
 * loads, because the tree is built only then. Loading runs in steps that report their failures,
 * while printing, resizing and closing run in quiet ones.
 */
#include "outputs/f_arbol_errores.h"

#include "common/failure.h"
#include "conversions/line_print.h"
#include "outputs/ges_msg.h"
#include "outputs/grupo_errores.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/image_list.h"
#include "platform/ui/picture.h"
#include "platform/ui/printer.h"
#include "platform/ui/tree_view.h"

namespace qm::outputs {

namespace {
constexpr const wchar_t* kFormLoad = L"Form Load";

// Printer names are compared in this form, so differences in case or outer blanks do not matter.
Text normal(const Text& t) { return toUpper(trimBlanks(t)); }

// The text of an error entry's node: "field: message 'value'", each part only when given.
Text textoEntrada(const Collection& entrada) {
    // An entry holds message, field and value at positions 1 to 3, in another order than they are
    // shown. ("Falta", "NIF", "12") gives "NIF: Falta '12'"; without a field, the trimming drops
    // the leading blank and leaves "Falta '12'". Three empty parts give an empty text, for which
    // cargar adds no node.
    const Text mensaje = CStr(entrada.at(1)), campo = CStr(entrada.at(2)), valor = CStr(entrada.at(3));
    Text texto;
    if (!campo.empty()) texto = campo + L":";
    if (!mensaje.empty()) texto = trimBlanks(texto + L" " + mensaje);
    if (!valor.empty()) texto = trimBlanks(texto + L" '" + valor + L"'");
    return texto;
}
}  // namespace

void F_ARBOL_ERRORES::describe(Members<F_ARBOL_ERRORES>& m) {
    describeForm(m);
    m.field(L"objGestorMensajes", &F_ARBOL_ERRORES::objGestorMensajes)
        .field(L"colErrores", &F_ARBOL_ERRORES::colErrores)
        .field(L"lngTamaLetraListado", &F_ARBOL_ERRORES::lngTamaLetraListado);
}

ui::FormDecl F_ARBOL_ERRORES::diseno() {
    using ui::ControlType;
    ui::FormDecl d(L"F_ARBOL_ERRORES");
    d.place(0, 0, 8640, 6585).titled(L"Listado de Errores _");
    d.startUpPosition = ui::startup::CenterScreen;
    d.add(ControlType::Frame, L"Fra").place(60, 30, 8535, 5955);
    d.add(ControlType::TreeView, L"Arbol").in(L"Fra").place(150, 240, 8205, 5235).withImages(L"Imagenes");
    d.add(ControlType::ComboBox, L"cboImpresoras")
        .in(L"Fra")
        .place(150, 5550, 7695, 315)
        .styled(ui::combo::DropDownList);
    d.add(ControlType::CommandButton, L"cmdImprimir")
        .in(L"Fra")
        .place(7920, 5520, 435, 345)
        .styled(ui::button::Graphical)
        .withPicture(ui::picture::Printer);
    // The index 4 is part of this button's identity: cargar and redimensionar look it up as "cmd"
    // with 4, so the three places must change together.
    d.add(ControlType::CommandButton, L"cmd", 4).place(7470, 6060, 1125, 465).text(L"&Salir_").withTag(L"M_SALIR");
    // Nodes name their picture by number, so the order of this list must agree with the imagen
    // constants and with what intImagen returns.
    d.add(ControlType::ImageList, L"Imagenes")
        .items({ui::picture::Error, ui::picture::Group, ui::picture::Information});
    return d;
}

F_ARBOL_ERRORES::F_ARBOL_ERRORES() : Dispatchable(diseno()) {
    // Set at Initialize and not at Load, so that a size given by the caller before the window is
    // shown is kept.
    on(ui::Event::Initialize, [this](ui::EventArgs&) { lngTamaLetraListado = 8; });
    on(ui::Event::Load, [this](ui::EventArgs&) { cargar(); });
    on(ui::Event::Resize, [this](ui::EventArgs&) { redimensionar(); });
    // Lets go of the errors and the message manager when the window ends, so that a form object
    // still referenced elsewhere does not keep them alive.
    on(ui::Event::Terminate, [this](ui::EventArgs&) {
        colErrores.reset();
        objGestorMensajes.reset();
    });
    on(L"cmd", ui::Event::Click, [this](ui::EventArgs&) { quietStep([&] { Unload(); }); });
    on(L"cmdImprimir", ui::Event::Click, [this](ui::EventArgs&) { imprimir(); });
}

void F_ARBOL_ERRORES::cargar() {
    // A window without a message manager reports it here and goes on: the tree is still filled,
    // with the design texts on the controls.
    step(kFormLoad, [&] {
        if (!objGestorMensajes) raise(err::ObjectNotSet);
        ObjectRef yo = shared_from_this();
        objGestorMensajes->CargarMensajes(yo, L"M_LISTA_ERRORES");
    });
    step(kFormLoad, [&] { CargarComboImpresoras(); });
    step(kFormLoad, [&] {
        auto arbol = controlAs<ui::TreeView>(L"Arbol");
        // A group hangs from its parent by key, so colErrores must list a parent before its
        // children; a child that comes first finds no node to hang from.
        for (const Variant& v : collectionOf(colErrores)) {
            std::shared_ptr<clsGrupoErrores> grupo;
            // An item that is no group is reported and skipped, and the loop goes on with the next
            // one.
            if (!step(kFormLoad, [&] {
                    grupo = objectAs<clsGrupoErrores>(v);
                    if (!grupo) raise(err::TypeMismatch);
                }))
                continue;
            std::shared_ptr<ui::Node> nodo;
            step(kFormLoad, [&] {
                // A group with a parent starts with the group picture, a root group with none;
                // intImagen may replace either below.
                if (!grupo->strClavePadre.empty())
                    nodo = arbol->add(Variant(grupo->strClavePadre), Variant(ui::tvw::Child), Variant(grupo->strClave),
                                      Variant(grupo->strDescripcion), Variant(imagen::Grupo), Variant::missing());
                else
                    nodo = arbol->add(Variant::missing(), Variant::missing(), Variant(grupo->strClave),
                                      Variant(grupo->strDescripcion), Variant::missing(), Variant::missing());
            });
            // What belongs to the group's node is done only when the node was added: another
            // group's node never takes its expanded flag or its picture.
            if (nodo) {
                step(kFormLoad, [&] { nodo->setExpanded(grupo->booDesplegado); });
                step(kFormLoad, [&] {
                    const int16_t imagenGrupo = grupo->intImagen();
                    // A value of 0 or less keeps the picture the node was added with.
                    if (imagenGrupo > 0) nodo->setImage(Variant(imagenGrupo));
                });
            }
            Collection* entradas = nullptr;
            // The pointer carries the collection out of the step, and a group without one is left
            // here before it is used. A group whose own node failed still gets this far: its
            // entries hang by strClave, from whatever node bears that key.
            if (!step(kFormLoad, [&] { entradas = &collectionOf(grupo->colErrores); })) continue;
            for (const Variant& e : *entradas) {
                step(kFormLoad, [&] {
                    const Text texto = textoEntrada(*asCollection(e));
                    if (texto.empty()) return;
                    arbol->add(Variant(grupo->strClave), Variant(ui::tvw::Child), Variant::missing(), Variant(texto),
                               Variant(imagen::Error), Variant::missing());
                });
            }
        }
    });
    // Records the sizes and positions as loaded, the base for every later resize. medidas_ is set
    // last, so redimensionar does nothing until all of them are known, nor after a failure among
    // them.
    step(kFormLoad, [&] {
        anchoVentana_ = Width();
        altoVentana_ = Height();
        ui::Control& arbol = *control(L"Arbol");
        anchoArbol_ = arbol.Width();
        altoArbol_ = arbol.Height();
        ui::Control& marco = *control(L"Fra");
        anchoMarco_ = marco.Width();
        altoMarco_ = marco.Height();
        ui::Control& salir = *control(L"cmd", 4);
        izquierdaSalir_ = salir.Left();
        arribaSalir_ = salir.Top();
        ui::Control& imprimir = *control(L"cmdImprimir");
        izquierdaImprimir_ = imprimir.Left();
        arribaImprimir_ = imprimir.Top();
        ui::Control& impresoras = *control(L"cboImpresoras");
        arribaImpresoras_ = impresoras.Top();
        anchoImpresoras_ = impresoras.Width();
        medidas_ = true;
    });
}

void F_ARBOL_ERRORES::CargarComboImpresoras() {
    auto lista = controlAs<ui::ComboBox>(L"cboImpresoras");
    quietStep([&] {
        Text actual;
        // In a step of its own, so that the list is still filled when there is no current printer
        // to ask; actual then stays empty.
        quietStep([&] { actual = normal(ui::currentPrinter().DeviceName()); });
        int16_t elegida = -1;
        for (const ui::PrinterRef& p : ui::Printers()) {
            lista->AddItem(p->DeviceName(), Variant::missing());
            // NewIndex is the position the entry just took in the list, which stays right whatever
            // order the list keeps.
            if (normal(p->DeviceName()) == actual) elegida = lista->NewIndex();
        }
        if (elegida >= 0) lista->setListIndex(elegida);
    });
    // Apart from the filling, so the button follows what the list really holds, even when the
    // enumeration broke off midway.
    quietStep([&] { control(L"cmdImprimir")->setEnabled(lista->ListCount() > 0); });
}

void F_ARBOL_ERRORES::SeleccionarImpresora() {
    quietStep([&] {
        auto lista = controlAs<ui::ComboBox>(L"cboImpresoras");
        if (lista->ListIndex() < 0) return;
        const Text elegida = normal(lista->entry(lista->ListIndex()));
        // The list gives only a name, so the printer is looked up again. The loop has no early
        // exit: among equal names the last one wins, as it does when the list is filled. With no
        // match the current printer stays.
        ui::PrinterRef impresora;
        for (const ui::PrinterRef& p : ui::Printers())
            if (normal(p->DeviceName()) == elegida) impresora = p;
        if (impresora) ui::setCurrentPrinter(impresora);
    });
}

int16_t F_ARBOL_ERRORES::intNivelNodo(const ui::Node& nodo) {
    int16_t nivel = 0;
    // Counts the steps up to the root: a root group is level 0, its entries and child groups level
    // 1.
    for (const ui::Node* p = nodo.parent(); p; p = p->parent()) ++nivel;
    return nivel;
}

void F_ARBOL_ERRORES::imprimir() {
    Text titulo;
    quietStep([&] { titulo = Caption(); });
    quietStep([] { ui::setScreenMousePointer(11); });
    quietStep([&] {
        // Leaves only this step, so the mouse pointer is still set back below.
        if (controlAs<ui::ComboBox>(L"cboImpresoras")->ListCount() == 0) return;
        SeleccionarImpresora();
        // A printer that refuses the orientation still prints the list.
        quietStep([] { ui::currentPrinter().setOrientation(ui::printer::Portrait); });
        const int32_t puntos = lngTamaLetraListado;
        conv::ImprimirCadena(true, titulo, puntos);
        // A rule of dashes as long as the title; an empty line follows before the nodes.
        conv::ImprimirCadena(true, Text(titulo.size(), L'-'), puntos);
        conv::ImprimirCadena(true, Text(), puntos);
        // Held in an inner step so that EndDoc still closes the document when a node fails; the
        // lines printed before it are kept.
        quietStep([&] {
            for (const auto& nodo : controlAs<ui::TreeView>(L"Arbol")->nodes()) {
                const int16_t nivel = intNivelNodo(*nodo);
                // Two blanks for each level: an entry in a group that lies inside a root group is
                // at level 2 and gets four.
                conv::ImprimirCadena(nivel == 0, Text(static_cast<std::size_t>(2 * nivel), L' ') + nodo->text(),
                                     puntos);
            }
        });
        quietStep([] { ui::currentPrinter().EndDoc(); });
    });
    // Outside the printing step, so the pointer is set back after a failure too.
    quietStep([] { ui::setScreenMousePointer(0); });
}

void F_ARBOL_ERRORES::redimensionar() {
    if (!medidas_) return;
    // The differences are loaded size minus present size, so growth is negative and subtracting it
    // enlarges. If the window was 8640 wide and is now 9640, dW is -1000 and a tree of 8205
    // becomes 9205. Working from the loaded measures each time keeps repeated resizes from adding
    // up errors.
    const int32_t dW = anchoVentana_ - Width(), dH = altoVentana_ - Height();
    // Each change is a step of its own: when a very small window leads to a size that a control
    // refuses, the others still move.
    auto fijar = [](auto&& f) { quietStep(f); };
    fijar([&] { control(L"Arbol")->setWidth(anchoArbol_ - dW); });
    fijar([&] { control(L"Arbol")->setHeight(altoArbol_ - dH); });
    fijar([&] { control(L"Fra")->setWidth(anchoMarco_ - dW); });
    fijar([&] { control(L"Fra")->setHeight(altoMarco_ - dH); });
    // The buttons keep their size and follow the edges, while the printer list below stretches in
    // width and moves only vertically.
    fijar([&] { control(L"cmd", 4)->setLeft(izquierdaSalir_ - dW); });
    fijar([&] { control(L"cmd", 4)->setTop(arribaSalir_ - dH); });
    fijar([&] { control(L"cmdImprimir")->setLeft(izquierdaImprimir_ - dW); });
    fijar([&] { control(L"cmdImprimir")->setTop(arribaImprimir_ - dH); });
    fijar([&] { control(L"cboImpresoras")->setWidth(anchoImpresoras_ - dW); });
    fijar([&] { control(L"cboImpresoras")->setTop(arribaImpresoras_ - dH); });
}

void mostrarArbolErrores(const Variant& p_objGesMensajes, const CollectionRef& p_colErrores) {
    std::shared_ptr<F_ARBOL_ERRORES> ventana;
    if (!quietStep([&] { ventana = ui::createForm<F_ARBOL_ERRORES>(); })) return;
    // A value that is no message manager leaves the member empty and the window is still shown;
    // cargar then reports the lack.
    quietStep(
        [&] { ventana->objGestorMensajes = detail::ValueConv<std::shared_ptr<clsGesMSG>>::from(p_objGesMensajes); });
    quietStep([&] { ventana->colErrores = p_colErrores; });
    quietStep([&] { ventana->Show(1); });
    // Runs even when Show failed, so that no loaded window remains before the last reference goes.
    quietStep([&] { ventana->Unload(); });
}

}  // namespace qm::outputs
