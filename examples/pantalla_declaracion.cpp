/*
 * Defines a declaration form, scripts a user's edit of it and runs the edit through the screen
 * manager. editarDeclaracion registers the form, fills it from an instance, shows it modally and,
 * if it was accepted, reads the controls back into that same instance. The form reports the
 * outcome through booAceptado and merely hides itself, so its controls can still be read before it
 * is unloaded. guionDeclaracion and valoresEditados belong together: the second lists the values
 * expected from what the first types and clicks, so a change in one needs the matching change in
 * the other.
 */
#include "examples/pantalla_declaracion.h"

#include "platform/automation/convert.h"
#include "platform/ui/controls.h"

namespace qm::muestra {

using ui::ControlType;

void F_DECLARACION::describe(Members<F_DECLARACION>& m) {
    describeForm(m);
    // Adds the flag to the form's members so that it can also be reached by name.
    m.field(L"booAceptado", &F_DECLARACION::booAceptado);
}

ui::FormDecl F_DECLARACION::diseno() {
    ui::FormDecl d(L"F_DECLARACION");
    d.place(0, 0, 8160, 6960).titled(L"Declaración");
    d.borderStyle = ui::border::FixedDialog;
    d.add(ControlType::Menu, L"mnuArchivo").text(L"Archivo");
    d.add(ControlType::Menu, L"mnuSalir").text(L"Salir");

    // A caption and its control on each line.
    int32_t top = 120;
    // Places a caption and its control, then moves top down by 390: the first control sits at 120
    // with its caption at 150, the next at 510 and 540. The caption takes the control's index, so
    // the four amounts get four captions. An empty caption name leaves the caption out.
    auto linea = [&](const Text& etiqueta, ControlType tipo, const Text& control, int16_t indice = -1,
                     int32_t ancho = 1800) -> ui::ControlDecl& {
        if (!etiqueta.empty()) d.add(ControlType::Label, etiqueta, indice).place(120, top + 30, 3000, 255);
        ui::ControlDecl& c = d.add(tipo, control, indice).place(3240, top, ancho, 315);
        top += 390;
        return c;
    };
    linea(L"lblEjercicio", ControlType::CustomTextBox, L"ctbEjercicio", -1, 900);
    linea(L"lblPeriodoTitulo", ControlType::Label, L"lblPeriodo", -1, 600);
    linea(L"lblNif", ControlType::CustomTextBox, L"ctbNif", -1, 1500);
    linea(L"lblModelo", ControlType::ComboBox, L"cboModelo", -1, 3000)
        .styled(ui::combo::DropDownList)
        .items({L"100 - Impuesto sobre la Renta", L"714 - Impuesto sobre el Patrimonio"});
    linea(L"lblMunicipio", ControlType::ComboBox, L"cboMunicipio", -1, 3000)
        .styled(ui::combo::DropDownList)
        .items({L"01059 - Vitoria-Gasteiz", L"20069 - Donostia / San Sebastián", L"48020 - Bilbao"});
    linea(L"lblFecha", ControlType::TextBox, L"txtFecha", -1, 1200);
    for (int16_t i = 0; i < 4; ++i) linea(L"lblImporte", ControlType::TextBox, L"txtImporte", i);
    linea(L"lblPorcentaje", ControlType::TextBox, L"txtPorcentaje", -1, 900);
    linea(L"lblHijos", ControlType::CustomTextBox, L"ctbHijos", -1, 600);
    linea(L"lblComplementaria", ControlType::CustomSiNo, L"sinoComplementaria", -1, 600);
    d.add(ControlType::CheckBox, L"chkConjunta").place(120, top, 3000, 255);
    top += 390;
    d.add(ControlType::Frame, L"fraPago").place(120, top, 4000, 900);
    // Positions inside the frame count from its own corner, not the form's. The second option
    // starts selected, so the script's click on the first is a real change.
    d.add(ControlType::OptionButton, L"optPago", 0).in(L"fraPago").place(120, 240, 3600, 255);
    d.add(ControlType::OptionButton, L"optPago", 1).in(L"fraPago").place(120, 540, 3600, 255).withValue(1);
    top += 1000;
    linea(L"lblObservaciones", ControlType::TextBox, L"txtObservaciones", -1, 4680).multiline(2);
    d.add(ControlType::CommandButton, L"cmdAceptar").place(5400, 6360, 1215, 375).asDefault();
    d.add(ControlType::CommandButton, L"cmdCancelar").place(6720, 6360, 1215, 375).asCancel();
    return d;
}

F_DECLARACION::F_DECLARACION() : Dispatchable(diseno()) {
    // The codes behind the combos' entries.
    on(ui::Event::Load, [this](ui::EventArgs&) {
        booAceptado = false;
        // The positions follow the order of the entries in diseno, so adding or reordering entries
        // there means changing these lines. The codes are numbers: entry 01059 becomes 1059,
        // without its leading zero.
        auto modelo = controlAs<ui::ComboBox>(L"cboModelo");
        modelo->setItemData(0, 100);
        modelo->setItemData(1, 714);
        auto municipio = controlAs<ui::ComboBox>(L"cboMunicipio");
        municipio->setItemData(0, 1059);
        municipio->setItemData(1, 20069);
        municipio->setItemData(2, 48020);
    });
    // Entering a text box selects its text, so typing replaces it.
    auto seleccionar = [](ui::EventArgs& e) {
        // Controls of another kind are left alone. For a text of eight characters the selection
        // starts at 0 and is 8 long.
        if (auto* t = dynamic_cast<ui::TextBox*>(e.control)) {
            t->setSelStart(0);
            t->setSelLength(static_cast<int32_t>(t->text().size()));
        }
    };
    for (const wchar_t* t : {L"txtFecha", L"txtImporte", L"txtPorcentaje", L"txtObservaciones"})
        on(t, ui::Event::GotFocus, seleccionar);
    on(L"cmdAceptar", ui::Event::Click, [this](ui::EventArgs&) {
        // Hide ends the modal Show but keeps the controls and their contents for booPAN_MEM;
        // unloading here would lose them. Cancelling and the menu hide the form without touching
        // the flag, which stays False from the load.
        booAceptado = true;
        Hide();
    });
    on(L"cmdCancelar", ui::Event::Click, [this](ui::EventArgs&) { Hide(); });
    on(L"mnuSalir", ui::Event::Click, [this](ui::EventArgs&) { Hide(); });
}

void guionDeclaracion(ui::WindowScript& guion) {
    // Amounts are typed with a point for thousands and a comma for decimals. The click on
    // cmdAceptar must come last, as it closes the form.
    guion.focus(L"txtImporte", 0)
        .type(L"41.250,50")
        .focus(L"txtImporte", 1)
        .type(L"2.150")
        .focus(L"txtImporte", 2)
        .type(L"6.120,12")
        .focus(L"txtImporte", 3)
        .type(L"-845,3")
        .focus(L"txtPorcentaje")
        .type(L"15,5")
        .focus(L"txtFecha")
        .type(L"280625")
        .choose(L"cboMunicipio", -1, Text(L"48020 - Bilbao"))
        .click(L"chkConjunta")
        .click(L"optPago", 0)
        .click(L"cmdAceptar");
}

std::vector<std::pair<Text, Variant>> valoresEditados() {
    // Currency units are ten-thousandths: 41.250,50 typed is 41250.50, hence 412505000, and -845,3
    // gives -8453000. The date typed as 280625 is expected back as 28-06-2025, and the
    // municipality as the number behind its entry.
    return {
        {L"RENDIMIENTOS_TRABAJO", Variant(Currency::fromUnits(412505000))},
        {L"GASTOS_DEDUCIBLES", Variant(Currency::fromUnits(21500000))},
        {L"RETENCIONES", Variant(Currency::fromUnits(61201200))},
        {L"CUOTA_DIFERENCIAL", Variant(Currency::fromUnits(-8453000))},
        {L"PORCENTAJE_DEDUCCION", Variant(Currency::fromUnits(155000))},
        {L"FECHA_PRESENTACION", Variant(L"28-06-2025")},
        {L"CODIGO_MUNICIPIO", Variant(int32_t{48020})},
        {L"TRIBUTACION_CONJUNTA", Variant(true)},
        {L"DOMICILIACION", Variant(true)},
    };
}

namespace {
bool verdadero(const Variant& v) { return v == Variant(true); }
}  // namespace

Edicion editarDeclaracion(const ObjectRef& pantallas, const ObjectRef& gestor, const CollectionRef& valores,
                          const Text& idioma, const std::shared_ptr<F_DECLARACION>& form,
                          const std::function<void(F_DECLARACION&)>& mostrado) {
    Edicion e;
    const Variant pantalla(L"DECLARACION");
    // Must come first: the definition and the interface fetched next are looked up under the same
    // screen name.
    callMethod(pantallas, L"InicializarInterfaz", {Variant(form), Variant(gestor), pantalla, Variant(idioma)});
    ObjectRef definicion = asCollection(getProperty(pantallas, L"Definiciones"))->Item(pantalla).object();
    ObjectRef interfaz = asCollection(getProperty(pantallas, L"Interfaces"))->Item(pantalla).object();
    e.inicializada =
        verdadero(callMethod(definicion, L"booInicializarPantalla", {Variant(form), Variant(idioma), Variant(true)}));
    // A failure in this step or the one before is recorded in the result but does not stop the
    // form from being shown.
    e.mostrada = verdadero(
        callMethod(interfaz, L"booMEM_PAN", {Variant(form), Variant(valores), Variant(gestor), Variant(idioma)}));
    // Runs with the form already filled but not yet shown, because Show(1) does not return until
    // the form is hidden.
    if (mostrado) mostrado(*form);
    form->Show(1);
    e.aceptada = form->booAceptado;
    if (e.aceptada)
        e.leida = verdadero(
            callMethod(interfaz, L"booPAN_MEM", {Variant(form), Variant(valores), Variant(gestor), Variant(idioma)}));
    form->Unload();
    return e;
}

}  // namespace qm::muestra
