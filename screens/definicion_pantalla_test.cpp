/*
 * Tests screen definitions loaded by the screen manager from a test storage object, the manager's
 * access to controls by property, and the start-up window. The fixture stores the rows first, then
 * loads the manager from them, then creates the form, so a row added later needs another load.
 * Calls go mostly by member name, as from a late-bound host. Results are read from the controls
 * and from the message boxes that the scripted desktop collects.
 */
#include "screens/definicion_pantalla.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/custom_controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_user.h"
#include "screens/f_inicio.h"
#include "screens/gestor_pantallas.h"
#include "screens/testdata/almacen_pantallas.h"

namespace qm::screens {
namespace {

using prueba::FilaDefinicion;
using prueba::FilaInterfaz;
using ui::ControlType;

// The place and size matter to the tests: 300 and 200 show that an uncentred form has not moved,
// and 4800 by 3600 gives the centred position. The two optPago buttons share a name and differ by
// index, so their rows need INDICE. No definition row captions ctbNif, which serves the tests of
// property binding.
ui::FormDecl formulario() {
    ui::FormDecl d(L"F_DATOS");
    d.place(300, 200, 4800, 3600).titled(L"Datos");
    d.add(ControlType::Menu, L"mnuArchivo");
    d.add(ControlType::Frame, L"fraPago");
    d.add(ControlType::OptionButton, L"optPago", 0).in(L"fraPago");
    d.add(ControlType::OptionButton, L"optPago", 1).in(L"fraPago");
    d.add(ControlType::Label, L"lblNif");
    d.add(ControlType::CustomTextBox, L"ctbNif");
    d.add(ControlType::TextBox, L"txtNombre");
    d.add(ControlType::CheckBox, L"chkConjunta");
    d.add(ControlType::CommandButton, L"cmdAceptar");
    return d;
}

class DefinicionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto def = [&](const wchar_t* control, const wchar_t* indice, const wchar_t* cas, const wchar_t* eus,
                       const wchar_t* tipo) {
            almacen->agregar(FilaDefinicion{
                .pantalla = L"Datos", .control = control, .indice = indice, .cas = cas, .eus = eus, .tipo = tipo});
        };
        // This row names the form itself as its control, and its caption ends up as the form's
        // title.
        def(L"F_DATOS", L"-1", L"Datos del declarante", L"Aitorlearen datuak", L"FORM");
        def(L"mnuArchivo", L"-1", L"&Archivo", L"&Fitxategia", L"MENU");
        def(L"fraPago", L"-1", L"Forma de pago", L"Ordainketa modua", L"FRAME");
        def(L"optPago", L"0", L"Domiciliación", L"Helbideratzea", L"OPTION");
        def(L"optPago", L"1", L"Efectivo", L"Eskudirua", L"OPTION");
        def(L"lblNif", L"-1", L"NIF", L"IFZ", L"LABEL");
        // A text box row counts as a success although nothing is written: the tests expect True
        // and an empty text for txtNombre.
        def(L"txtNombre", L"-1", L"Nombre", L"Izena", L"TEXTBOX");
        // The type is in lower case on purpose: the caption must be set all the same.
        def(L"chkConjunta", L"-1", L"Conjunta", L"Baterakoa", L"check");
        def(L"cmdAceptar", L"-1", L"&Aceptar", L"&Onartu", L"BOTON");
        // Interface rows tie a property of an entity to a control. Enfocar, Habilitar and
        // DesHabilitar depend on them; the captions do not.
        almacen->agregar(FilaInterfaz{.pantalla = L"Datos",
                                      .objeto = L"PERSONA",
                                      .propiedad = L"NIF",
                                      .control = L"ctbNif",
                                      .indice = L"-1",
                                      .tipo = L"CUSTOM_TEXTBOX"});
        almacen->agregar(
            FilaInterfaz{.pantalla = L"Datos", .objeto = L"PERSONA", .propiedad = L"NOMBRE", .control = L"txtNombre"});
        Variant a(almacen);
        // A failed load ends the set-up here and leaves form null.
        ASSERT_TRUE(gp->booCargarGestorPantallas(a));
        form = ui::createForm<ui::Form>(formulario());
    }
    // Forms are unloaded while desk still exists, since the fixture's members are destroyed after
    // TearDown.
    void TearDown() override { ui::unloadAllForms(); }

    // The key is written "datos" although the rows say "Datos", so every call also checks that the
    // lookup ignores case. The result comes back as a Variant, to be compared with Variant(true)
    // or Variant(false).
    Variant inicializar(const Text& idioma, bool centrar, const ObjectRef& f) {
        return callMethod(gp->Definiciones->at(Text(L"datos")).object(), L"booInicializarPantalla",
                          {Variant(f), Variant(idioma), Variant(centrar)});
    }
    // A box shown without a title appears as "(none)", so it still counts in the comparison.
    std::vector<Text> titulos() {
        std::vector<Text> t;
        for (const auto& b : desk->boxes()) t.push_back(b.title.value_or(L"(none)"));
        return t;
    }
    // The order is that of the definition rows, with the form's own caption first. The expected
    // lists depend on it.
    std::vector<Text> textos() {
        return {form->Caption(),
                form->controlAs<ui::Menu>(L"mnuArchivo")->Caption(),
                form->controlAs<ui::Frame>(L"fraPago")->Caption(),
                form->controlAs<ui::OptionButton>(L"optPago", 0)->Caption(),
                form->controlAs<ui::OptionButton>(L"optPago", 1)->Caption(),
                form->controlAs<ui::Label>(L"lblNif")->Caption(),
                form->controlAs<ui::TextBox>(L"txtNombre")->text(),
                form->controlAs<ui::CheckBox>(L"chkConjunta")->Caption(),
                form->controlAs<ui::CommandButton>(L"cmdAceptar")->Caption()};
    }

    // Declared first so that it is destroyed last, after the form, the manager and the storage
    // object.
    testing::ScopedDesktop desk;
    std::shared_ptr<prueba::AlmacenPantallas> almacen = std::make_shared<prueba::AlmacenPantallas>();
    std::shared_ptr<clsGestorPantallas> gp = std::make_shared<clsGestorPantallas>();
    std::shared_ptr<ui::Form> form;
};

TEST_F(DefinicionTest, CaptionsInTheLanguageAskedFor) {
    EXPECT_EQ(gp->Definiciones->at(1).object()->classInfo()->memberNames(),
              (std::vector<Text>{L"strKey", L"booInicializarPantalla"}));

    EXPECT_EQ(inicializar(L"E", false, form), Variant(true));
    EXPECT_EQ(textos(),
              (std::vector<Text>{L"Aitorlearen datuak", L"&Fitxategia", L"Ordainketa modua", L"Helbideratzea",
                                 L"Eskudirua", L"IFZ", L"", L"Baterakoa", L"&Onartu"}));
    // Only an exact "E" is Basque.
    EXPECT_EQ(inicializar(L"e", false, form), Variant(true));
    EXPECT_EQ(textos(),
              (std::vector<Text>{L"Datos del declarante", L"&Archivo", L"Forma de pago", L"Domiciliación", L"Efectivo",
                                 L"NIF", L"", L"Conjunta", L"&Aceptar"}));
    EXPECT_TRUE(desk->boxes().empty());
    EXPECT_EQ(form->Left(), 300);  // not centred when not asked
    EXPECT_EQ(form->Top(), 200);
}

// True only when every caption was set: a control missing from the form is reported by the
// adapter and makes the result False, the others are still written.
TEST_F(DefinicionTest, AMissingControlMakesTheSetUpFail) {
    almacen->agregar(FilaDefinicion{
        .pantalla = L"Datos", .control = L"lblFalta", .indice = L"-1", .cas = L"Falta", .eus = L"Falta"});
    Variant a(almacen);
    // The manager has already read its rows in SetUp, so it must load again to see lblFalta.
    ASSERT_TRUE(gp->booCargarGestorPantallas(a));
    EXPECT_EQ(inicializar(L"C", false, form), Variant(false));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Asignar control"}));
    EXPECT_EQ(form->controlAs<ui::CommandButton>(L"cmdAceptar")->Caption(), L"&Aceptar");

    desk->clear();
    // Centring comes before the captions, so with a null form the first box is that of the failed
    // centring step. Later boxes are left unchecked.
    EXPECT_EQ(inicializar(L"C", true, nullptr), Variant(false));
    EXPECT_EQ(titulos().front(), L"Inicializar Pantalla");
}

TEST_F(DefinicionTest, CentredOnTheHeadlessScreen) {
    EXPECT_EQ(inicializar(L"C", true, form), Variant(true));
    // The screen measures 15360 by 11520 twips, so Left is 5280 and Top is 3960.
    EXPECT_EQ(form->Left(), (15360 - 4800) / 2);
    EXPECT_EQ(form->Top(), (11520 - 3600) / 2);
    // Halves round to the even twip.
    form->setWidth(4395);
    // The two sizes leave one half above an even number and one above an odd number: 5482.5 goes
    // down to 5482 and 3307.5 goes up to 3308. Neither truncation nor rounding halves up would
    // pass both checks.
    form->setHeight(4905);
    inicializar(L"C", true, form);
    EXPECT_EQ(form->Left(), 5482);  // 5482.5
    EXPECT_EQ(form->Top(), 3308);   // 3307.5
}

TEST_F(DefinicionTest, FocusAndEnablingOfTheControlBoundToAProperty) {
    form->Show(0);
    auto nif = form->controlAs<ui::CustomTextBox>(L"ctbNif");
    auto nombre = form->controlAs<ui::TextBox>(L"txtNombre");
    ObjectRef porNombre = gp;
    // The caller names an entity and a property, never a control. The manager finds the control
    // through the interface rows, here NOMBRE to txtNombre and NIF to ctbNif.
    auto llamar = [&](const wchar_t* miembro, const wchar_t* propiedad) {
        callMethod(porNombre, miembro, {Variant(L"PERSONA"), Variant(propiedad), Variant(form), Variant(L"Datos")});
    };

    llamar(L"Enfocar", L"NOMBRE");
    EXPECT_EQ(form->focused(), nombre.get());
    llamar(L"DesHabilitar", L"NIF");
    EXPECT_FALSE(nif->Enabled());
    EXPECT_EQ(nif->lngBackColor, 0xC0FFFF);
    llamar(L"Enfocar", L"NIF");  // a disabled control takes no focus
    EXPECT_EQ(form->focused(), nombre.get());
    llamar(L"Habilitar", L"NIF");
    EXPECT_TRUE(nif->Enabled());
    EXPECT_EQ(nif->lngBackColor, 0xC0FFFF);  // the colour stays
    llamar(L"Enfocar", L"NIF");
    EXPECT_EQ(form->focused(), nif.get());
    // A standard text box has no lngBackColor: it is disabled and keeps its colour.
    const int32_t color = nombre->BackColor();
    llamar(L"DesHabilitar", L"NOMBRE");
    EXPECT_FALSE(nombre->Enabled());
    EXPECT_EQ(nombre->BackColor(), color);
    EXPECT_TRUE(desk->boxes().empty());

    // Not found: a screen the manager lacks, a property the screen does not bind.
    Variant control = Variant(L"x");
    // The control starts as a text so that the next check proves a failed lookup resets it to
    // Nothing.
    EXPECT_FALSE(gp->booObtenerReferenciaControl(Variant(form), L"Otra", L"PERSONA", L"NIF", control));
    EXPECT_TRUE(control.isNothing());
    EXPECT_FALSE(gp->booObtenerReferenciaControl(Variant(form), L"DATOS", L"PERSONA", L"EDAD", control));
    llamar(L"Habilitar", L"EDAD");
    // One box for each failure, in order: the unknown screen, then EDAD asked for directly, then
    // EDAD through Habilitar.
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Obtener Referencia de Control", L"Obtener Control", L"Obtener Control"}));
    // Screen, entity and property are all found whatever their case, and the reference is the very
    // control on the form.
    EXPECT_TRUE(gp->booObtenerReferenciaControl(Variant(form), L"DATOS", L"persona", L"nif", control));
    EXPECT_EQ(control.object(), ObjectRef(nif));
}

// The start-up window: handed out new and not shown, its texts set before it loads, centred on
// the screen when it loads, its message repainted at once.
TEST(F_INICIOTest, ShownModelessWithItsMessages) {
    testing::ScopedDesktop desk;
    auto gp = std::make_shared<clsGestorPantallas>();
    Variant v;
    gp->ObtenerPantallaInicio(v);
    ObjectRef inicio = v.object();
    auto f = std::dynamic_pointer_cast<F_INICIO>(inicio);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isLoaded());
    Variant otra;
    gp->ObtenerPantallaInicio(otra);
    // A second request must give another window, not a shared one.
    EXPECT_NE(otra.object(), inicio);

    EXPECT_EQ(getProperty(inicio, L"strCaption"), Variant(L"Ondarrate Bulegoa"));
    EXPECT_EQ(getProperty(inicio, L"strAplicacion"), Variant(L""));
    letProperty(inicio, L"strAplicacion", Variant(L"Renta"));
    letProperty(inicio, L"strEjercicio", Variant(L"2024"));
    EXPECT_FALSE(f->isLoaded());  // its texts do not load it

    // The script has to be in place before Show. It leaves the window open, so the message can be
    // changed while it is visible.
    desk->user().script(L"F_INICIO").staysOpen();
    callMethod(inicio, L"Show", {Variant(int16_t{0})});
    ASSERT_TRUE(f->isShown());
    EXPECT_FALSE(f->isModal());
    // The window is 4395 by 4905, so centring meets the same halves as above: 5482.5 and 3307.5.
    EXPECT_EQ(f->Left(), 5482);
    EXPECT_EQ(f->Top(), 3308);
    auto etiqueta = [&](const wchar_t* n) { return f->controlAs<ui::Label>(n)->Caption(); };
    EXPECT_EQ(etiqueta(L"lblCaption"), L"Ondarrate Bulegoa");
    // Application and year share one label, joined by a line break.
    EXPECT_EQ(etiqueta(L"lblAplicacion"), L"Renta\r\n2024");
    EXPECT_EQ(etiqueta(L"lblMensaje"), L"Iniciando Aplicación ...");

    for (const wchar_t* m : {L"Conectando", L"Cargando pantallas"}) {
        letProperty(inicio, L"strMensaje", Variant(m));
        // The window adds the " ..." itself; callers pass the bare message.
        EXPECT_EQ(etiqueta(L"lblMensaje"), Text(m) + L" ...");
        EXPECT_TRUE(f->isShown());
    }
    // With no getter, reading the property fails just as an unknown name would.
    EXPECT_EQ(testing::errorOf([&] { getProperty(inicio, L"strMensaje"); }), err::NoSuchMember);  // write-only
    callMethod(inicio, L"Descargar");
    EXPECT_FALSE(f->isLoaded());
    EXPECT_FALSE(desk->user().ranOutOfScript());
    EXPECT_TRUE(desk->boxes().empty());
}

TEST(F_INICIOTest, ItsDesign) {
    testing::ScopedDesktop desk;
    auto f = ui::createForm<F_INICIO>();
    // Load without Show is enough to create the controls and fill the labels.
    f->Load();
    EXPECT_EQ(f->BorderStyle(), ui::border::None);
    EXPECT_FALSE(f->ControlBox());
    EXPECT_FALSE(f->ShowInTaskbar());
    EXPECT_EQ(f->Width(), 4395);
    EXPECT_EQ(f->Height(), 4905);
    EXPECT_EQ(f->BackColor(), ui::color::Window);
    auto fra = f->control(L"fraInicio");
    EXPECT_EQ(fra->Top(), -60);
    // The frame starts 60 above the form's top edge and is 60 taller than the form, so its lower
    // edge falls at 4905, exactly the form's height.
    EXPECT_EQ(fra->Height(), 4965);
    auto caption = f->controlAs<ui::Label>(L"lblCaption");
    EXPECT_EQ(caption->Container(), ObjectRef(fra));
    EXPECT_EQ(caption->Alignment(), ui::align::Center);
    EXPECT_EQ(caption->BackStyle(), 0);
    EXPECT_EQ(caption->FontName(), L"MS Sans Serif");
    EXPECT_EQ(caption->FontSize(), 18.0f);
    auto aplicacion = f->controlAs<ui::Label>(L"lblAplicacion");
    EXPECT_EQ(aplicacion->FontName(), L"Arial");
    EXPECT_EQ(aplicacion->FontSize(), 14.25f);
    EXPECT_EQ(f->control(L"lblMensaje")->Top(), 4710);
    // Loaded without its texts set: the creation values.
    EXPECT_EQ(aplicacion->Caption(), L"\r\n");
    EXPECT_EQ(f->controlAs<ui::Label>(L"lblMensaje")->Caption(), L"Iniciando Aplicación ...");
}

}  // namespace
}  // namespace qm::screens
