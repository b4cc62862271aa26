/*
 * Drives clsInterfazPantalla through its members called by name, on an in-memory store of format
 * and screen rows, a real entity manager and forms built in the test. The fixture loads the rows
 * through clsGestorPantallas, then creates the form and the instances that the transfers run
 * between. A test typically assigns values, shows them with booMEM_PAN, edits the controls, reads
 * them back with booPAN_MEM and compares both the instances and the message boxes the desktop
 * recorded. Those boxes are part of the expected result, so a test that provokes several failures
 * clears them between steps.
 */
#include "screens/interfaz_pantalla.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/custom_controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "screens/gestor_pantallas.h"
#include "screens/testdata/almacen_pantallas.h"

namespace qm::screens {
namespace {

using prueba::FilaFormato;
using prueba::FilaInterfaz;
using testing::PropertyRow;
using ui::ControlType;

// The entity properties the rows bind to. Their length and decimals are what a format is completed
// from, so changing a number here changes the expected limits and texts: SINFORMATO, with length 3
// and 3 decimals, is expected to give MaxLength 3 and the text 1234,568.
std::vector<PropertyRow> propiedades() {
    auto p = [](const wchar_t* objeto, const wchar_t* orden, const wchar_t* campo, const wchar_t* tipo,
                const wchar_t* num, const wchar_t* decimales = L"0", const wchar_t* tipoDato = L"TEXTO") {
        PropertyRow r;
        r.objeto = objeto, r.orden = orden, r.campo = campo, r.tipo = tipo, r.num = num, r.decimales = decimales;
        r.tipo_dato = tipoDato;
        // The two descriptions differ in their prefix so that a tool tip shows which language was
        // used: "C" is expected to give the Cas text and "E" the Eus text.
        r.des_cas = Text(L"Cas ") + campo;
        r.des_eus = Text(L"Eus ") + campo;
        return r;
    };
    return {p(L"DECL", L"1", L"RENDIMIENTOS", L"CUR", L"2", L"2", L"IMPORTE"),
            p(L"DECL", L"2", L"RETENCIONES", L"CUR", L"2", L"2", L"IMPORTE"),
            p(L"DECL", L"3", L"CUOTA", L"CUR", L"2", L"2", L"IMPORTE"),
            p(L"DECL", L"4", L"PORCENTAJE", L"CUR", L"5", L"2", L"PORCENTAJE"),
            p(L"DECL", L"5", L"HIJOS", L"LNG", L"2", L"0", L"ENTERO"),
            p(L"DECL", L"6", L"FECHA", L"STR", L"10", L"0", L"FECHA"),
            p(L"DECL", L"7", L"CONJUNTA", L"BOO", L"1", L"0", L"LOGICO"),
            p(L"DECL", L"8", L"MUNICIPIO", L"LNG", L"5", L"0", L"CODIGO"),
            p(L"DECL", L"9", L"NOMBRE", L"STR", L"20"),
            p(L"DECL", L"10", L"SINFORMATO", L"CUR", L"3", L"3", L"IMPORTE"),
            p(L"PERSONA", L"1", L"NIF", L"STR", L"9")};
}

// The host's form: text boxes (one array), its own controls, a check box, a combo of codes, a
// label.
ui::FormDecl formulario(bool conNif = true) {
    ui::FormDecl d(L"F_DECL");
    // Both boxes share one name and differ by index. The RENDIMIENTOS row reaches the first with
    // indice 0 and the CUOTA row the second with indice 1; rows for controls outside an array
    // carry -1.
    d.add(ControlType::TextBox, L"txtImporte", 0);
    d.add(ControlType::TextBox, L"txtImporte", 1);
    d.add(ControlType::CustomTextBox, L"ctbRetenciones");
    d.add(ControlType::CustomTextBox, L"ctbPorcentaje");
    d.add(ControlType::CustomTextBox, L"ctbHijos");
    d.add(ControlType::TextBox, L"txtFecha");
    d.add(ControlType::CheckBox, L"chkConjunta");
    d.add(ControlType::ComboBox, L"cboMunicipio").styled(ui::combo::DropDownList).items({L"Donostia", L"Bilbao"});
    d.add(ControlType::Label, L"lblNombre");
    d.add(ControlType::TextBox, L"txtSinFormato");
    // Left out on request, so that the NIF row has no control to find while the other rows still
    // have theirs.
    if (conNif) d.add(ControlType::CustomTextBox, L"ctbNif");
    return d;
}

// Holds one loaded screen manager, one form and one set of instances for each test. gtest builds a
// new fixture object per test, so values, added store rows and recorded boxes do not carry over.
class InterfazTest : public ::testing::Test {
protected:
    void SetUp() override {
        gestor = prueba::gestorObjetos(propiedades());
        ASSERT_TRUE(gestor);
        // IMPORTE and IMPORTE_SIGNO differ just in the sign flag. With the first, a typed -99 is
        // read back as 0; with the second, -12,3 keeps its sign.
        almacen->agregar(FilaFormato{.formato = L"IMPORTE", .generico = L"IMPORTE", .miles = L"S", .signo = L"N"});
        almacen->agregar(
            FilaFormato{.formato = L"IMPORTE_SIGNO", .generico = L"IMPORTE", .miles = L"S", .signo = L"S"});
        // A length of 0 leaves the length to the property, so the 5 of PORCENTAJE decides the
        // limits. The puntoComa flag lets a typed 2.25 be read as 2,25.
        almacen->agregar(FilaFormato{.formato = L"PORCENTAJE",
                                     .generico = L"NUMERO",
                                     .miles = L"N",
                                     .signo = L"N",
                                     .longitud = L"0",
                                     .decimales = L"2",
                                     .cerosIzq = L"",
                                     .cerosDer = L"",
                                     .mayusculas = L"",
                                     .mostrarCero = L"",
                                     .puntoComa = L"S"});
        // Differs from the amount formats in mostrarCero: an HIJOS of zero shows as "0", where a
        // RETENCIONES of zero shows as an empty text.
        almacen->agregar(FilaFormato{.formato = L"ENTERO",
                                     .generico = L"NUMERO",
                                     .miles = L"N",
                                     .signo = L"N",
                                     .longitud = L"0",
                                     .decimales = L"0",
                                     .cerosIzq = L"",
                                     .cerosDer = L"",
                                     .mayusculas = L"",
                                     .mostrarCero = L"S"});
        almacen->agregar(FilaFormato{.formato = L"FECHA", .generico = L"FECHA"});
        almacen->agregar(FilaFormato{.formato = L"CODIGO5",
                                     .generico = L"CODIGO",
                                     .miles = L"",
                                     .signo = L"",
                                     .longitud = L"5",
                                     .decimales = L"0",
                                     .cerosIzq = L"S"});
        FilaFormato nif{L"NIF", L"TEXTO"};
        nif.mayusculas = L"S", nif.cualquiera = L"N", nif.alfabeticos = L"S", nif.digitos = L"S";
        almacen->agregar(nif);
        auto fila = [&](const wchar_t* objeto, const wchar_t* propiedad, const wchar_t* control, const wchar_t* indice,
                        const wchar_t* tipo, const wchar_t* formato, const wchar_t* alineacion = L"") {
            almacen->agregar(FilaInterfaz{.pantalla = L"Declaracion",
                                          .objeto = objeto,
                                          .propiedad = propiedad,
                                          .control = control,
                                          .indice = indice,
                                          .tipo = tipo,
                                          .formato = formato,
                                          .alineacion = alineacion});
        };
        // The rows cover each control type on the form, with and without a format. The CONJUNTA,
        // NOMBRE and SINFORMATO rows have an empty format, and the one PERSONA row makes the
        // screen span two entities, so a transfer needs an instance of both.
        fila(L"DECL", L"RENDIMIENTOS", L"txtImporte", L"0", L"TEXTBOX", L"IMPORTE", L"DER");
        fila(L"DECL", L"CUOTA", L"txtImporte", L"1", L"TEXTBOX", L"IMPORTE_SIGNO", L"DER");
        fila(L"DECL", L"RETENCIONES", L"ctbRetenciones", L"-1", L"CUSTOM_TEXTBOX", L"IMPORTE", L"DER");
        fila(L"DECL", L"PORCENTAJE", L"ctbPorcentaje", L"-1", L"CUSTOM_TEXTBOX", L"PORCENTAJE", L"CEN");
        fila(L"DECL", L"HIJOS", L"ctbHijos", L"-1", L"CUSTOM_TEXTBOX", L"ENTERO");
        fila(L"DECL", L"FECHA", L"txtFecha", L"-1", L"TEXTBOX", L"FECHA", L"CEN");
        fila(L"DECL", L"CONJUNTA", L"chkConjunta", L"-1", L"CHECK", L"");
        fila(L"DECL", L"MUNICIPIO", L"cboMunicipio", L"-1", L"COMBO", L"CODIGO5");
        fila(L"DECL", L"NOMBRE", L"lblNombre", L"-1", L"LABEL", L"");
        fila(L"DECL", L"SINFORMATO", L"txtSinFormato", L"-1", L"TEXTBOX", L"");
        fila(L"PERSONA", L"NIF", L"ctbNif", L"-1", L"CUSTOM_TEXTBOX", L"NIF");
        // A screen for grid lines and lists.
        almacen->agregar(
            FilaInterfaz{.pantalla = L"Lista", .objeto = L"DECL", .propiedad = L"NOMBRE", .control = L"a"});
        almacen->agregar(FilaInterfaz{.pantalla = L"Lista",
                                      .objeto = L"DECL",
                                      .propiedad = L"RETENCIONES",
                                      .control = L"b",
                                      .indice = L"-1",
                                      .tipo = L"TEXTBOX",
                                      .formato = L"IMPORTE"});
        almacen->agregar(FilaInterfaz{.pantalla = L"Lista",
                                      .objeto = L"DECL",
                                      .propiedad = L"HIJOS",
                                      .control = L"c",
                                      .indice = L"-1",
                                      .tipo = L"TEXTBOX",
                                      .formato = L"ENTERO"});
        // A screen with a single row, whose grid line must come out without a tab.
        almacen->agregar(FilaInterfaz{.pantalla = L"Uno",
                                      .objeto = L"DECL",
                                      .propiedad = L"HIJOS",
                                      .control = L"c",
                                      .indice = L"-1",
                                      .tipo = L"TEXTBOX",
                                      .formato = L"ENTERO"});
        Variant a(almacen);
        ASSERT_TRUE(gp->booCargarGestorPantallas(a));

        form = ui::createForm<ui::Form>(formulario());
        form->Load();
        auto cbo = form->controlAs<ui::ComboBox>(L"cboMunicipio");
        // The item data are the codes the combo is matched by: a MUNICIPIO of 48020 selects index
        // 1, and choosing index 0 reads back 20069. They are set on this form alone; forms that
        // tests create themselves do not get them.
        cbo->setItemData(0, 20069);
        cbo->setItemData(1, 48020);

        decl = prueba::instancia(gestor, L"DECL");
        persona = prueba::instancia(gestor, L"PERSONA");
        // The collection holds decl and persona themselves, keyed by entity name. Values that a
        // transfer writes through valores can therefore be checked directly on decl and persona.
        valores = prueba::colObjetos({{L"DECL", decl}, {L"PERSONA", persona}});
        // Loading the rows must raise no box, since the tests compare the whole list of boxes and
        // count from an empty one.
        ASSERT_TRUE(desk->boxes().empty());
    }
    void TearDown() override { ui::unloadAllForms(); }

    ObjectRef interfaz(const Text& nombre) { return gp->Interfaces->at(nombre).object(); }
    Variant llamar(const Text& pantalla, const Text& miembro, Args args) {
        return CallByName(interfaz(pantalla), miembro, CallKind::Method, args);
    }
    void asignar(const CollectionRef& inst, const Text& entidad, const Text& propiedad, Variant v) {
        // ASSERT_EQ leaves just this helper when it fails; the calling test is marked failed but
        // runs on. The value goes in through the manager's AsignarValor and not straight into the
        // collection.
        ASSERT_EQ(callMethod(gestor, L"AsignarValor", {Variant(entidad), Variant(propiedad), v, Variant(inst)}),
                  Variant(true));
    }
    // The index -1 stands for a control outside an array. When findControl gives null, both casts
    // give null as well and the result is "?", a text no test expects, so a mistyped name shows up
    // as a failed comparison.
    Text texto(const Text& nombre, int16_t indice = -1) {
        ui::Control* c = form->findControl(nombre, indice);
        if (auto* t = dynamic_cast<ui::TextBox*>(c)) return t->text();
        if (auto* r = dynamic_cast<ui::RecordingControl*>(c)) return r->text();
        return L"?";
    }
    // Unlike texto, this gives no sign when the control is missing or of another type: nothing is
    // written, and the mistake shows up later in the value read back.
    void escribir(const Text& nombre, const Text& t, int16_t indice = -1) {
        ui::Control* c = form->findControl(nombre, indice);
        if (auto* tb = dynamic_cast<ui::TextBox*>(c)) tb->setText(t);
        if (auto* r = dynamic_cast<ui::RecordingControl*>(c)) r->setText(t);
    }
    std::vector<Text> titulos() {
        std::vector<Text> t;
        // A box without a title is listed as "(none)", which keeps it apart from a box whose title
        // is the empty text, as CopiarFormato's is.
        for (const auto& b : desk->boxes()) t.push_back(b.title.value_or(L"(none)"));
        return t;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    testing::ScopedDesktop desk;
    ObjectRef gestor;
    // Kept by the fixture after SetUp has loaded it, so that a test can add rows and load the
    // manager again from the same store.
    std::shared_ptr<prueba::AlmacenPantallas> almacen = std::make_shared<prueba::AlmacenPantallas>();
    std::shared_ptr<clsGestorPantallas> gp = std::make_shared<clsGestorPantallas>();
    std::shared_ptr<ui::Form> form;
    CollectionRef decl, persona, valores;
};

// Pins the names and the order in which describe registers them. strKey is listed along with the
// methods, while the data members and the private booTransferencia are not.
TEST_F(InterfazTest, MembersByNameInInterfaceOrder) {
    EXPECT_EQ(interfaz(L"Declaracion")->classInfo()->memberNames(),
              (std::vector<Text>{L"strKey", L"strMEM_GRID", L"MEM_LIST", L"booPAN_INI", L"booMEM_PAN", L"booPAN_MEM",
                                 L"booObtenerControl"}));
}

// Each control set up from its derived format: the loaded format completed from the property's
// length and decimals, the property's description as tool tip in the language asked for.
TEST_F(InterfazTest, SetUpDerivesEachControlsFormat) {
    // The screen is asked for in lower case although its rows say "Declaracion": the key is found
    // whatever the case.
    EXPECT_EQ(llamar(L"declaracion", L"booPAN_INI", {Variant(form), Variant(gestor), Variant(L"E")}), Variant(true));
    EXPECT_TRUE(desk->boxes().empty());

    auto txt = form->controlAs<ui::TextBox>(L"txtImporte", 0);
    EXPECT_EQ(txt->MaxLength(), 20);  // an amount's length from its format
    // DER becomes alignment 1 and CEN becomes 2. The host's own controls are given the same
    // numbers, as 16-bit values, through intAlineacion.
    EXPECT_EQ(txt->Alignment(), 1);
    EXPECT_EQ(txt->ToolTipText(), L"Eus RENDIMIENTOS");
    EXPECT_EQ(form->controlAs<ui::TextBox>(L"txtFecha")->MaxLength(), 10);
    EXPECT_EQ(form->controlAs<ui::TextBox>(L"txtFecha")->Alignment(), 2);
    EXPECT_EQ(form->controlAs<ui::TextBox>(L"txtSinFormato")->MaxLength(), 3);  // no format: the property's
    EXPECT_EQ(form->controlAs<ui::CheckBox>(L"chkConjunta")->ToolTipText(), L"Eus CONJUNTA");
    EXPECT_EQ(form->controlAs<ui::ComboBox>(L"cboMunicipio")->ToolTipText(), L"Eus MUNICIPIO");
    EXPECT_EQ(form->controlAs<ui::Label>(L"lblNombre")->ToolTipText(), L"Eus NOMBRE");

    // The host's own controls, member by member.
    auto miembros = [&](const Text& nombre) {
        std::map<Text, Variant> m;
        // Keeps the last value set for each member. Looking up a member that was not set adds a
        // default Variant, so a missing set fails the comparison and does not throw.
        for (const auto& s : form->controlAs<ui::CustomTextBox>(nombre)->sets()) m[s.member] = s.value;
        return m;
    };
    auto ret = miembros(L"ctbRetenciones");
    EXPECT_EQ(ret[L"lngMaxLength"], Variant(int32_t{20}));
    EXPECT_EQ(ret[L"lngNumeroMaximoDigitos"], Variant(int32_t{2}));  // an amount: the property's length
    EXPECT_EQ(ret[L"booSigno"], Variant(false));
    EXPECT_EQ(ret[L"intAlineacion"], Variant(int16_t{1}));
    // A number of length 0 and 2 decimals, bound to a property of length 5: one more for the comma.
    auto pct = miembros(L"ctbPorcentaje");
    EXPECT_EQ(pct[L"lngMaxLength"], Variant(int32_t{6}));
    EXPECT_EQ(pct[L"lngNumeroMaximoDigitos"], Variant(int32_t{5}));
    EXPECT_EQ(pct[L"lngDecimales"], Variant(int32_t{2}));
    EXPECT_EQ(pct[L"strFormato"], Variant(L"NUMERO"));
    EXPECT_EQ(pct[L"intAlineacion"], Variant(int16_t{2}));
    auto hijos = miembros(L"ctbHijos");
    // With 0 decimals there is no comma to make room for, so the property's length of 2 stays 2,
    // where PORCENTAJE goes from 5 to 6.
    EXPECT_EQ(hijos[L"lngMaxLength"], Variant(int32_t{2}));
    auto nif = miembros(L"ctbNif");
    EXPECT_EQ(nif[L"booMayusculas"], Variant(true));
    EXPECT_EQ(nif[L"booCualquierCaracter"], Variant(false));
    EXPECT_EQ(nif[L"booDigitos"], Variant(true));
    EXPECT_EQ(nif[L"lngNumeroMaximoDigitos"], Variant(int32_t{0}));
    EXPECT_EQ(nif[L"strToolTipText"], Variant(L"Eus NIF"));

    // A second set-up on the same form must replace the tool tips, so a change of language takes
    // effect without a new form.
    llamar(L"Declaracion", L"booPAN_INI", {Variant(form), Variant(gestor), Variant(L"C")});
    EXPECT_EQ(txt->ToolTipText(), L"Cas RENDIMIENTOS");
}

TEST_F(InterfazTest, ValuesShownAsScreenTextsAndReadBack) {
    // Currency counts ten-thousandths: 412505000 units are 41250.5 and show as 41.250,50, and
    // -8453000 units are -845.3 and show as -845,30.
    asignar(decl, L"DECL", L"RENDIMIENTOS", Variant(Currency::fromUnits(412505000)));
    asignar(decl, L"DECL", L"CUOTA", Variant(Currency::fromUnits(-8453000)));
    asignar(decl, L"DECL", L"PORCENTAJE", Variant(Currency::fromUnits(15000)));
    asignar(decl, L"DECL", L"FECHA", Variant(L"28-06-2025"));
    asignar(decl, L"DECL", L"CONJUNTA", Variant(true));
    asignar(decl, L"DECL", L"MUNICIPIO", Variant(int32_t{48020}));
    asignar(decl, L"DECL", L"NOMBRE", Variant(L"Iñaki Etxeberria"));
    asignar(decl, L"DECL", L"SINFORMATO", Variant(Currency::fromUnits(12345678)));
    asignar(persona, L"PERSONA", L"NIF", Variant(L"12345678Z"));

    ASSERT_EQ(llamar(L"Declaracion", L"booMEM_PAN", {Variant(form), Variant(valores), Variant(gestor), Variant(L"C")}),
              Variant(true));
    EXPECT_TRUE(desk->boxes().empty());
    EXPECT_EQ(texto(L"txtImporte", 0), L"41.250,50");
    EXPECT_EQ(texto(L"txtImporte", 1), L"-845,30");
    EXPECT_EQ(texto(L"ctbRetenciones"), L"");  // a zero without show-zero
    EXPECT_EQ(texto(L"ctbPorcentaje"), L"1,50");
    EXPECT_EQ(texto(L"ctbHijos"), L"0");  // show-zero
    EXPECT_EQ(texto(L"txtFecha"), L"28-06-2025");
    EXPECT_EQ(texto(L"txtSinFormato"), L"1234,568");  // the property's decimals, no grouping
    EXPECT_EQ(texto(L"ctbNif"), L"12345678Z");
    EXPECT_EQ(form->controlAs<ui::CheckBox>(L"chkConjunta")->Value(), 1);
    EXPECT_EQ(form->controlAs<ui::ComboBox>(L"cboMunicipio")->ListIndex(), 1);  // a code above 32767
    EXPECT_EQ(form->controlAs<ui::Label>(L"lblNombre")->Caption(), L"Iñaki Etxeberria");

    // The user's edits read back into the instances.
    escribir(L"txtImporte", L" 1.234,5 ", 0);
    escribir(L"txtImporte", L"-12,3", 1);
    escribir(L"ctbRetenciones", L"-99");  // no sign allowed: 0
    escribir(L"ctbPorcentaje", L"2.25");  // a point typed as decimal comma
    escribir(L"ctbHijos", L"3");
    // Six digits without separators are read as day, month and two-digit year, so 010725 becomes
    // 01-07-2025.
    escribir(L"txtFecha", L"010725");
    escribir(L"ctbNif", L"87654321x");
    form->controlAs<ui::CheckBox>(L"chkConjunta")->setValue(0);
    form->controlAs<ui::ComboBox>(L"cboMunicipio")->setListIndex(0);
    ASSERT_EQ(llamar(L"Declaracion", L"booPAN_MEM", {Variant(form), Variant(valores), Variant(gestor), Variant(L"C")}),
              Variant(true));
    EXPECT_TRUE(desk->boxes().empty());
    // NOMBRE keeps its value because its label was not edited. SINFORMATO was not edited either
    // but loses a digit on the round trip: 1234.5678 was shown with three decimals as 1234,568,
    // and that text reads back as 12345680 units.
    const std::pair<const wchar_t*, Variant> leidos[] = {
        {L"RENDIMIENTOS", Variant(Currency::fromUnits(12345000))},
        {L"CUOTA", Variant(Currency::fromUnits(-123000))},
        {L"RETENCIONES", Variant(Currency{})},
        {L"PORCENTAJE", Variant(Currency::fromUnits(22500))},
        {L"HIJOS", Variant(int32_t{3})},
        {L"FECHA", Variant(L"01-07-2025")},
        {L"CONJUNTA", Variant(false)},
        {L"MUNICIPIO", Variant(int32_t{20069})},
        {L"NOMBRE", Variant(L"Iñaki Etxeberria")},
        {L"SINFORMATO", Variant(Currency::fromUnits(12345680))},
    };
    for (const auto& [propiedad, valor] : leidos)
        EXPECT_EQ(decl->at(Text(propiedad)), valor) << codepage::toUtf8(propiedad);
    // The lower-case x arrives as it was written: the format's upper-case flag is handed to the
    // control at set-up, and reading back does not apply it.
    EXPECT_EQ(persona->at(Text(L"NIF")), Variant(L"87654321x"));
}

// Every form a screen's values are shown in gets them in its own controls, a form made after
// another one ended too, and a form's values are read from its own controls.
TEST_F(InterfazTest, EachFormShowsAndGivesItsOwnTexts) {
    // Assigns a new date before each showing, so the forms hold different texts and a value sent
    // to the wrong form is noticed.
    auto mostrar = [&](const std::shared_ptr<ui::Form>& f, const wchar_t* fecha) {
        asignar(decl, L"DECL", L"FECHA", Variant(fecha));
        EXPECT_EQ(llamar(L"Declaracion", L"booMEM_PAN", {Variant(f), Variant(valores), Variant(gestor), Variant(L"C")}),
                  Variant(true));
        return f->controlAs<ui::TextBox>(L"txtFecha")->text();
    };
    auto otro = ui::createForm<ui::Form>(formulario());
    EXPECT_EQ(mostrar(form, L"28-06-2025"), L"28-06-2025");
    EXPECT_EQ(mostrar(otro, L"01-07-2025"), L"01-07-2025");
    EXPECT_EQ(texto(L"txtFecha"), L"28-06-2025");
    otro->Unload();
    // Releases the form before the next one is created. The new form may then get the same
    // address, so a control remembered for a row must not be matched to its form by address alone.
    otro.reset();
    auto tercero = ui::createForm<ui::Form>(formulario());
    EXPECT_EQ(mostrar(tercero, L"02-07-2025"), L"02-07-2025");

    EXPECT_EQ(llamar(L"Declaracion", L"booPAN_MEM", {Variant(form), Variant(valores), Variant(gestor), Variant(L"C")}),
              Variant(true));
    // The instance held 02-07-2025 from the last showing, so getting 28-06-2025 proves that the
    // text came from the first form's own box.
    EXPECT_EQ(decl->at(Text(L"FECHA")), Variant(L"28-06-2025"));
    EXPECT_TRUE(desk->boxes().empty());
}

// A number the property's type cannot hold: the conversion says so, the instance keeps its value
// (nothing Empty reaches AsignarValor), and the transfer is not a success.
TEST_F(InterfazTest, ANumberThatCannotBeFormedKeepsTheOldValue) {
    asignar(decl, L"DECL", L"RENDIMIENTOS", Variant(Currency::fromUnits(10000)));
    asignar(decl, L"DECL", L"HIJOS", Variant(int32_t{2}));
    // Fills the controls with values that read back without error, so that the two oversized
    // numbers typed next are the only conversions to fail.
    llamar(L"Declaracion", L"booMEM_PAN", {Variant(form), Variant(valores), Variant(gestor), Variant(L"C")});
    escribir(L"txtImporte", L"99999999999999999999", 0);
    // Eleven digits exceed the 32-bit maximum of 2147483647, and the twenty nines typed for the
    // amount exceed Currency's maximum of about 922 million million.
    escribir(L"ctbHijos", L"99999999999");
    escribir(L"txtFecha", L"010725");
    EXPECT_EQ(llamar(L"Declaracion", L"booPAN_MEM", {Variant(form), Variant(valores), Variant(gestor), Variant(L"C")}),
              Variant(false));
    EXPECT_EQ(decl->at(Text(L"RENDIMIENTOS")), Variant(Currency::fromUnits(10000)));
    EXPECT_EQ(decl->at(Text(L"HIJOS")), Variant(int32_t{2}));
    EXPECT_EQ(decl->at(Text(L"FECHA")), Variant(L"01-07-2025"));  // the other rows are read
    // Only the conversions' own boxes (the count first, its control comes first).
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"PAN->MEM (long)"));
    EXPECT_EQ(desk->boxes()[1].prompt, L"Importe demasiado grande");
}

// Rows that fail: each is reported and marks the transfer failed; the other rows are done.
TEST_F(InterfazTest, AFailedRowIsReportedAndTheOthersAreDone) {
    asignar(decl, L"DECL", L"HIJOS", Variant(int32_t{4}));
    asignar(persona, L"PERSONA", L"NIF", Variant(L"12345678Z"));

    // No instance for PERSONA: its one row reports "Transferencia"; reading back fills the rest.
    auto soloDecl = prueba::colObjetos({{L"DECL", decl}});
    EXPECT_EQ(llamar(L"Declaracion", L"booMEM_PAN", {Variant(form), Variant(soloDecl), Variant(gestor), Variant(L"C")}),
              Variant(false));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Transferencia"}));
    EXPECT_EQ(texto(L"ctbHijos"), L"4");
    EXPECT_EQ(texto(L"ctbNif"), L"");  // a failed row writes nothing
    escribir(L"ctbHijos", L"5");
    desk->clear();
    EXPECT_EQ(llamar(L"Declaracion", L"booPAN_MEM", {Variant(form), Variant(soloDecl), Variant(gestor), Variant(L"C")}),
              Variant(false));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Transferencia"}));
    EXPECT_EQ(decl->at(Text(L"HIJOS")), Variant(int32_t{5}));

    // A form without one of the controls: the adapter reports it, the others are set.
    auto sinNif = ui::createForm<ui::Form>(formulario(false));
    desk->clear();
    EXPECT_EQ(
        llamar(L"Declaracion", L"booMEM_PAN", {Variant(sinNif), Variant(valores), Variant(gestor), Variant(L"C")}),
        Variant(false));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Asignar control"}));
    // The 5 was read into the instance by the booPAN_MEM call above, which kept the good rows
    // although it returned False.
    EXPECT_EQ(sinNif->controlAs<ui::CustomTextBox>(L"ctbHijos")->text(), L"5");

    // No entity manager: every row needs it.
    desk->clear();
    // strMEM_GRID returns a text and no success flag, so the recorded box is the one sign of the
    // failure. The cell still shows the 5 left in HIJOS.
    EXPECT_EQ(llamar(L"Uno", L"strMEM_GRID", {Variant(valores), Variant::nothing(), Variant(gp), Variant(L"C")}),
              Variant(L"5"));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Transferencia"}));
}

TEST_F(InterfazTest, AFormatThatIsNotLoadedFallsBackToThePropertysLengthAndDecimals) {
    almacen->agregar(FilaInterfaz{.pantalla = L"Suelta",
                                  .objeto = L"DECL",
                                  .propiedad = L"SINFORMATO",
                                  .control = L"txtSinFormato",
                                  .indice = L"-1",
                                  .tipo = L"TEXTBOX",
                                  .formato = L"NINGUNO"});
    Variant a(almacen);
    ASSERT_TRUE(gp->booCargarGestorPantallas(a));
    // The missing format is reported once at load, yet the row is kept: the screen can still be
    // used, and the transfer below returns True.
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Cargar Interfaces"}));
    desk->clear();
    asignar(decl, L"DECL", L"SINFORMATO", Variant(Currency::fromUnits(12345678)));
    EXPECT_EQ(llamar(L"Suelta", L"booMEM_PAN", {Variant(form), Variant(valores), Variant(gestor), Variant(L"C")}),
              Variant(true));
    EXPECT_EQ(texto(L"txtSinFormato"), L"1234,568");
    EXPECT_EQ(titulos(), (std::vector<Text>{L""}));  // CopiarFormato's own box
}

TEST_F(InterfazTest, GridLinesAndListsHaveOneCellPerRow) {
    asignar(decl, L"DECL", L"RETENCIONES", Variant(Currency::fromUnits(12345000)));
    asignar(decl, L"DECL", L"HIJOS", Variant(int32_t{3}));
    auto grid = [&](const Text& pantalla, const CollectionRef& v) {
        return llamar(pantalla, L"strMEM_GRID", {Variant(v), Variant(gestor), Variant(gp), Variant(L"C")});
    };
    // Tabs separate the cells and do not end them, so three rows give two tabs. NOMBRE has no
    // value here, which leaves its cell empty but keeps its tab, so later columns stay in place.
    EXPECT_EQ(grid(L"Lista", valores), Variant(L"\t1.234,50\t3"));  // the first cell empty
    EXPECT_EQ(grid(L"Uno", valores), Variant(L"3"));
    EXPECT_TRUE(desk->boxes().empty());
    // Values that cannot be read still give their cells.
    EXPECT_EQ(grid(L"Lista", Collection::create()), Variant(L"\t\t"));
    EXPECT_EQ(titulos(), std::vector<Text>(3, L"Transferencia"));

    desk->clear();
    auto lista = Collection::create();
    // Two calls on the same collection must give six texts: MEM_LIST appends and does not clear
    // what is there.
    for (int vez = 0; vez < 2; ++vez)
        llamar(L"Lista", L"MEM_LIST", {Variant(valores), Variant(gestor), Variant(gp), Variant(L"C"), Variant(lista)});
    EXPECT_EQ(testing::textsOf(lista), (std::vector<Text>{L"", L"1.234,50", L"3", L"", L"1.234,50", L"3"}));
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(InterfazTest, TheControlBoundToAProperty) {
    Variant control;
    // The leading space in " decl" and the lower case of both names must not prevent the match.
    EXPECT_EQ(
        llamar(L"Declaracion", L"booObtenerControl", {Variant(form), Variant(L" decl"), Variant(L"cuota"), control}),
        Variant(true));
    // llamar takes its Args by value, so a control written back would be lost with its copy.
    // Calling CallByName on a local Args lets the test read the control from the fourth argument
    // afterwards.
    Args a{Variant(form), Variant(L"DECL"), Variant(L"CUOTA"), Variant()};
    CallByName(interfaz(L"Declaracion"), L"booObtenerControl", CallKind::Method, a);
    EXPECT_EQ(a[3].object(), ObjectRef(form->control(L"txtImporte", 1)));
    EXPECT_TRUE(desk->boxes().empty());

    Args b{Variant(form), Variant(L"DECL"), Variant(L"OTRA"), Variant()};
    EXPECT_EQ(CallByName(interfaz(L"Declaracion"), L"booObtenerControl", CallKind::Method, b), Variant(false));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Obtener Control"}));
}

TEST_F(InterfazTest, SettingAFormUpGivesItsControlsTheLanguageFirst) {
    gp->InicializarInterfaz(Variant(form), Variant(gestor), L"DECLARACION", L"E");
    EXPECT_EQ(form->controlAs<ui::CustomTextBox>(L"ctbNif")->strIdioma, L"E");
    EXPECT_EQ(form->controlAs<ui::TextBox>(L"txtImporte", 0)->ToolTipText(), L"Eus RENDIMIENTOS");
    EXPECT_TRUE(desk->boxes().empty());  // controls without strIdioma are passed over

    // An unknown screen is reported, but the controls already have their language by then:
    // strIdioma changes from E to C although no row was set up.
    gp->InicializarInterfaz(Variant(form), Variant(gestor), L"NoEsta", L"C");
    EXPECT_EQ(form->controlAs<ui::CustomTextBox>(L"ctbHijos")->strIdioma, L"C");
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Inicializar Interfaz"}));
}

}  // namespace
}  // namespace qm::screens
