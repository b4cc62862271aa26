#include "screens/b_controles.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/custom_controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::screens {
namespace {

using ui::ControlType;

// A host form with one control of every kind the adapter handles, and one it does not.
ui::FormDecl formularioAnfitrion() {
    // The tests rely on these names, indices and captions, and on the order of the combo's items.
    ui::FormDecl d(L"F_ANFITRION");
    d.titled(L"Anfitrión");
    d.add(ControlType::TextBox, L"txt");
    // Two text boxes share one name with the indices 0 and 1 and form a control array, while txt
    // has no index. The lookup test needs both kinds, since an index on a single control must
    // fail.
    d.add(ControlType::TextBox, L"txtImporte", 0);
    d.add(ControlType::TextBox, L"txtImporte", 1);
    // Five entries, one for each code that SetUp assigns: L"Diez" gets 10 and L"Grande" gets
    // 70000.
    d.add(ControlType::ComboBox, L"cbo")
        .styled(ui::combo::DropDownList)
        .items({L"Diez", L"Veinte", L"Treinta", L"Bilbao", L"Grande"});
    d.add(ControlType::CheckBox, L"chk");
    d.add(ControlType::Frame, L"fra");
    d.add(ControlType::OptionButton, L"opt", 0).in(L"fra");
    d.add(ControlType::OptionButton, L"opt", 1).in(L"fra");
    d.add(ControlType::Label, L"lbl");
    d.add(ControlType::CommandButton, L"cmd");
    d.add(ControlType::Menu, L"mnu");
    d.add(ControlType::CustomTextBox, L"ctb");
    d.add(ControlType::CustomSiNo, L"csn");
    // Used with the type L"GRID" to get the message for an unknown type, which quotes the
    // control's name.
    d.add(ControlType::PictureBox, L"pic");
    return d;
}

// googletest makes a new fixture object for each test, so neither the combo's selection nor the
// recorded boxes carry over from one test to the next.
class ControlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = ui::createForm<ui::Form>(formularioAnfitrion());
        form->Load();
        auto cbo = form->controlAs<ui::ComboBox>(L"cbo");
        // Codes in the order of the combo's items. 48020 and 70000 lie above 32767, the top of a
        // signed 16-bit number, and so show whether item data is cut on the way.
        const int32_t codigos[] = {10, 20, 30, 48020, 70000};
        for (int16_t i = 0; i < 5; ++i) cbo->setItemData(i, codigos[i]);
    }
    // Runs even when a test stopped at an ASSERT, so the next test does not meet this form still
    // loaded.
    void TearDown() override { ui::unloadAllForms(); }

    // The lookup looks at the type only to see whether it is exactly L"FORM", so the default
    // serves for the other kinds of control too. A failed lookup marks the test as failed but does
    // not stop it.
    ObjectRef control(const Text& nombre, int32_t indice = -1, const Text& tipo = L"TEXTBOX") {
        ObjectRef c;
        EXPECT_TRUE(booControl_Asignar(form, nombre, indice, tipo, c)) << codepage::toUtf8(nombre);
        return c;
    }
    // Titles tell which operation reported, in the order the boxes were shown.
    std::vector<Text> titulos() {
        std::vector<Text> t;
        for (const auto& b : desk->boxes()) t.push_back(b.title.value_or(L"(none)"));
        return t;
    }

    // Declared before form and so destroyed after it, since members go in reverse order.
    testing::ScopedDesktop desk;
    std::shared_ptr<ui::Form> form;
};

TEST_F(ControlesTest, FindsTheFormSingleControlsAndArrayElements) {
    ObjectRef c;
    // The name and the index 5 match no control; for L"FORM" they are not looked at.
    ASSERT_TRUE(booControl_Asignar(form, L"no importa", 5, L"FORM", c));
    EXPECT_EQ(c, ObjectRef(form));
    EXPECT_EQ(control(L"txt"), ObjectRef(form->control(L"txt")));
    // The name is found although its case differs from the declared one.
    EXPECT_EQ(control(L"TXTIMPORTE", 1), ObjectRef(form->control(L"txtImporte", 1)));
    EXPECT_TRUE(desk->boxes().empty());

    // Not there: no such control, no such element, an index on a single control, a type
    // "FORM" written otherwise (compared exactly, so it names a control).
    const std::tuple<Text, int32_t, Text> ausentes[] = {
        {L"txtNada", -1, L"TEXTBOX"}, {L"txtImporte", 7, L"TEXTBOX"}, {L"txt", 0, L"TEXTBOX"}, {L"x", -1, L"form"}};
    for (const auto& [nombre, indice, tipo] : ausentes) {
        ObjectRef n;
        EXPECT_FALSE(booControl_Asignar(form, nombre, indice, tipo, n)) << codepage::toUtf8(nombre);
        // n starts null and must still be null after a failed lookup.
        EXPECT_EQ(n, nullptr);
    }
    // One box for each of the four failed lookups, and none from the successful ones before them.
    EXPECT_EQ(titulos(), std::vector<Text>(4, L"Asignar control"));
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::Information);
}

// Each type written from a text and read back as a text: text boxes take the text as it is and
// give it trimmed; Boolean controls give "S" / "N".
TEST_F(ControlesTest, EachTypeWrittenAndReadBack) {
    // escrito goes in through Control_AsignarValor, estado checks the control itself, and leido is
    // what Control_RecuperarValor must give back.
    struct Caso {
        Text control, tipo, escrito, leido;
        std::function<void()> estado;
    };
    auto texto = [&](const Text& n) { return form->controlAs<ui::TextBox>(n)->text(); };
    const Caso casos[] = {
        {L"txt", L"TEXTBOX", L"  Muñoz  ", L"Muñoz", [&] { EXPECT_EQ(texto(L"txt"), L"  Muñoz  "); }},
        {L"txt", L" textbox ", L"12,50 ", L"12,50", [&] { EXPECT_EQ(texto(L"txt"), L"12,50 "); }},
        {L"ctb", L"CUSTOM_TEXTBOX", L" 1.234,56", L"1.234,56",
         [&] { EXPECT_EQ(form->controlAs<ui::CustomTextBox>(L"ctb")->text(), L" 1.234,56"); }},
        {L"csn", L"CUSTOM_SINO", L"S ", L"S",
         [&] { EXPECT_EQ(form->controlAs<ui::CustomSiNo>(L"csn")->text(), L"S "); }},
        {L"lbl", L"LABEL", L" Etiqueta ", L"Etiqueta",
         [&] { EXPECT_EQ(form->controlAs<ui::Label>(L"lbl")->Caption(), L" Etiqueta "); }},
        {L"chk", L"CHECK", L" s ", L"S", [&] { EXPECT_EQ(form->controlAs<ui::CheckBox>(L"chk")->Value(), 1); }},
        {L"chk", L"CHECK", L"X", L"N", [&] { EXPECT_EQ(form->controlAs<ui::CheckBox>(L"chk")->Value(), 0); }},
        {L"opt", L"OPTION", L"", L"S", [&] { EXPECT_TRUE(form->controlAs<ui::OptionButton>(L"opt", 0)->Value()); }},
        {L"opt", L"OPTION", L" n ", L"N", [&] { EXPECT_FALSE(form->controlAs<ui::OptionButton>(L"opt", 0)->Value()); }},
        {L"cbo", L"COMBO", L"20", L"20", [&] { EXPECT_EQ(form->controlAs<ui::ComboBox>(L"cbo")->ListIndex(), 1); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(codepage::toUtf8(c.control + L" " + c.escrito));
        // opt exists only as an array and needs an index; the other controls are single.
        const int32_t indice = c.control == L"opt" ? 0 : -1;
        ObjectRef ctl = control(c.control, indice, c.tipo);
        Control_AsignarValor(ctl, c.tipo, c.escrito);
        // The control is checked between the write and the read. Blanks are cut on reading, so
        // only the state shows that L"  Muñoz  " went in whole.
        c.estado();
        EXPECT_EQ(Control_RecuperarValor(ctl, c.tipo), c.leido);
    }
    EXPECT_TRUE(desk->boxes().empty());

    // A grayed check box reads as no.
    form->controlAs<ui::CheckBox>(L"chk")->setValue(2);
    EXPECT_EQ(Control_RecuperarValor(control(L"chk"), L"CHECK"), L"N");
}

// Item data compared as 32-bit values: a code above 32767 is selected, a number that fits no
// 16 or 32 bits selects nothing, and nothing matching keeps the selection.
TEST_F(ControlesTest, ComboSelectsTheEntryOfTheCodeOrKeepsItsSelection) {
    ObjectRef cbo = control(L"cbo");
    auto combo = form->controlAs<ui::ComboBox>(L"cbo");
    EXPECT_EQ(Control_RecuperarValor(cbo, L"COMBO"), L"");  // no selection yet

    // The rows build on each other, each starting from the selection the one before left, so their
    // order matters. L"48020" selects entry 3, and L"", L"abc" and L"40" leave it there; later
    // L"20,4" is rounded to 20 and selects entry 1, which L"-99999999999" leaves alone.
    const std::pair<Text, int16_t> escritos[] = {
        {L"30", 2},          {L"48020", 3}, {L"", 3},     {L"abc", 3},          {L"40", 3}, {L"70000", 4},
        {L"99999999999", 4}, {L"  ", 4},    {L"20,4", 1}, {L"-99999999999", 1}, {L"10", 0},
    };
    for (const auto& [texto, seleccion] : escritos) {
        Control_AsignarValor(cbo, L"COMBO", texto);
        EXPECT_EQ(combo->ListIndex(), seleccion) << codepage::toUtf8(texto);
    }
    // The entry is selected directly here, so the read is checked apart from the write.
    combo->setListIndex(3);
    EXPECT_EQ(Control_RecuperarValor(cbo, L"COMBO"), L"48020");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ControlesTest, TypesWithoutAValueAreReportedAndLeftAlone) {
    // L"GRID" is unknown to the adapter, while the other four have a caption but no value. Both
    // sorts must end in the same message.
    for (const Text tipo : {L"FORM", L"BOTON", L"FRAME", L"MENU", L"GRID"}) {
        // The button serves for all types but L"FORM", since the type text and not the control
        // decides what is done.
        ObjectRef ctl = tipo == L"FORM" ? ObjectRef(form) : control(L"cmd");
        EXPECT_EQ(Control_RecuperarValor(ctl, tipo), L"");
        Control_AsignarValor(ctl, tipo, L"valor");
    }
    // Five types with one read and one write each make 10 boxes, so boxes 2 and 3 are those of
    // L"BOTON". ASSERT stops the test before the indexed reads below if there are fewer.
    ASSERT_EQ(desk->boxes().size(), 10u);
    EXPECT_EQ(desk->boxes()[2].prompt, L"Tipo de control no tratable: 'BOTON'");
    EXPECT_EQ(desk->boxes()[2].title, Text(L"Recuperar Valor"));
    EXPECT_EQ(desk->boxes()[3].title, Text(L"Asignar Valor"));
    // The text L"valor" must not have ended up in a caption.
    EXPECT_EQ(form->Caption(), L"Anfitrión");
    EXPECT_EQ(form->controlAs<ui::CommandButton>(L"cmd")->Caption(), L"");
}

// A check box or option button whose state cannot be read gives no: nobody ticked it. The
// failure is still shown.
TEST_F(ControlesTest, AStateThatCannotBeReadIsANo) {
    ObjectRef sinValor = control(L"csn");  // a control without Value
    EXPECT_EQ(Control_RecuperarValor(sinValor, L"CHECK"), L"N");
    EXPECT_EQ(Control_RecuperarValor(sinValor, L"OPTION"), L"N");
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Control: Recuperar valor", L"Control: Recuperar valor"}));
    EXPECT_EQ(desk->boxes()[0].prompt, L"El objeto no admite esta propiedad o método");

    desk->clear();
    // For a label the result starts out empty and not as L"N", and this control has no Caption to
    // read either.
    EXPECT_EQ(Control_RecuperarValor(sinValor, L"LABEL"), L"");
    Control_AsignarValor(sinValor, L"CHECK", L"S");
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Control: Recuperar valor", L"Control: Asignar Valor"}));
}

TEST_F(ControlesTest, CaptionsOfTheTypesThatHaveThem) {
    struct Caso {
        Text control, tipo;
        int32_t indice;
        std::function<Text()> titulo;  // nothing: the type has no caption
    };
    // L"check" in lower case must work like L"CHECK". The name L"x" matches no control, which does
    // not matter for L"FORM".
    const Caso casos[] = {
        {L"lbl", L"LABEL", -1, [&] { return form->controlAs<ui::Label>(L"lbl")->Caption(); }},
        {L"chk", L"check", -1, [&] { return form->controlAs<ui::CheckBox>(L"chk")->Caption(); }},
        {L"opt", L"OPTION", 1, [&] { return form->controlAs<ui::OptionButton>(L"opt", 1)->Caption(); }},
        {L"cmd", L"BOTON", -1, [&] { return form->controlAs<ui::CommandButton>(L"cmd")->Caption(); }},
        {L"fra", L"FRAME", -1, [&] { return form->controlAs<ui::Frame>(L"fra")->Caption(); }},
        {L"mnu", L"MENU", -1, [&] { return form->controlAs<ui::Menu>(L"mnu")->Caption(); }},
        {L"x", L"FORM", -1, [&] { return form->Caption(); }},
        {L"txt", L"TEXTBOX", -1, [&] { return form->controlAs<ui::TextBox>(L"txt")->text(); }},
        {L"cbo", L"COMBO", -1, [&] { return form->controlAs<ui::ComboBox>(L"cbo")->text(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(codepage::toUtf8(c.tipo));
        ObjectRef ctl = control(c.control, c.indice, c.tipo);
        // The call returns true for these two types as well but writes nothing: their lambdas read
        // the text, which must still be empty.
        const bool tiene = c.tipo != L"TEXTBOX" && c.tipo != L"COMBO";
        EXPECT_TRUE(Control_AsignarDescripcion(ctl, c.tipo, L"&Título"));
        EXPECT_EQ(c.titulo(), tiene ? L"&Título" : L"");
    }
    EXPECT_TRUE(desk->boxes().empty());

    EXPECT_FALSE(Control_AsignarDescripcion(control(L"pic"), L"GRID", L"x"));
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"No se encuentra el tipo de control 'GRID' del control 'pic'");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Asignar Descripcion"));
}

// A window class, and one that declares its own "Controls" (counting its calls).
class F_CLASE : public Dispatchable<F_CLASE, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_CLASE";
    static void describe(Members<F_CLASE>& m) {
        describeForm(m);
        m.field(L"intMarca", &F_CLASE::intMarca);
    }
    F_CLASE() : Dispatchable(formularioAnfitrion()) {}
    int32_t intMarca = 0;
};
class F_CONTROLES_PROPIOS : public Dispatchable<F_CONTROLES_PROPIOS, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_CONTROLES_PROPIOS";
    static void describe(Members<F_CONTROLES_PROPIOS>& m) {
        describeForm(m);
        m.method(L"Controls", &F_CONTROLES_PROPIOS::ControlsPropios, {Variant::missing(), Variant::missing()});
    }
    F_CONTROLES_PROPIOS() : Dispatchable(formularioAnfitrion()) {}
    ObjectRef ControlsPropios(const Variant& nombre, const Variant& indice) {
        ++llamadas;
        return control(L"lbl");
    }
    int llamadas = 0;
};

// A window class's controls are its form's, unless the class answers "Controls" itself; the
// same name and index found again stand for the control only while it is on that same form.
TEST_F(ControlesTest, ControlsOfWindowClassesAndRunTimeElements) {
    auto clase = ui::createForm<F_CLASE>();
    ObjectRef c;
    ASSERT_TRUE(booControl_Asignar(clase, L"txtImporte", 1, L"TEXTBOX", c));
    EXPECT_EQ(c, ObjectRef(clase->control(L"txtImporte", 1)));
    EXPECT_TRUE(clase->isLoaded());

    auto propios = ui::createForm<F_CONTROLES_PROPIOS>();
    ASSERT_TRUE(booControl_Asignar(propios, L"txt", -1, L"TEXTBOX", c));
    EXPECT_EQ(c, ObjectRef(propios->control(L"lbl")));
    EXPECT_EQ(propios->llamadas, 1);

    // An element loaded at run time, found, then gone: unloaded, loaded again as a new one, or
    // gone with its form's unload.
    ControlVisto visto;
    ui::Form* directo = formularioDirecto(form);
    ASSERT_EQ(directo, form.get());
    auto buscar = [&](const ObjectRef& f, ui::Form* d) {
        ObjectRef e;
        return booControl_Asignar(f, d, L"txtImporte", 5, L"TEXTBOX", e, &visto) ? e : ObjectRef();
    };
    ui::ControlRef primero = form->loadElement(L"txtImporte", 5);
    EXPECT_EQ(buscar(form, directo), ObjectRef(primero));
    EXPECT_EQ(buscar(form, directo), ObjectRef(primero));
    form->unloadElement(L"txtImporte", 5);
    EXPECT_EQ(buscar(form, directo), nullptr);
    ui::ControlRef segundo = form->loadElement(L"txtImporte", 5);
    EXPECT_EQ(buscar(form, directo), ObjectRef(segundo));
    // The same name and index on another form are that form's.
    ObjectRef otro = buscar(clase, formularioDirecto(clase));
    EXPECT_EQ(otro, nullptr);
    clase->loadElement(L"txtImporte", 5);
    EXPECT_EQ(buscar(clase, formularioDirecto(clase)), ObjectRef(clase->control(L"txtImporte", 5)));
    EXPECT_EQ(buscar(form, directo), ObjectRef(segundo));
    form->Unload();
    EXPECT_EQ(buscar(form, directo), nullptr);
    EXPECT_TRUE(form->isLoaded());  // touched, so loaded again, without its run-time elements

    // An index beyond 16 bits is an overflow, as the call by name gives.
    desk->clear();
    EXPECT_FALSE(booControl_Asignar(form, L"txtImporte", 40000, L"TEXTBOX", c));
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Desbordamiento");
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Asignar control"}));
}

// A text box of the form keeps what its "Text" does: a text beyond its maximum length is cut,
// Change is raised only for a new text, an unloaded form is loaded when touched, and a text box
// whose form has ended is reported.
TEST_F(ControlesTest, TextBoxesKeepWhatTheirTextMemberDoes) {
    auto txt = form->controlAs<ui::TextBox>(L"txt");
    txt->setMaxLength(5);
    int cambios = 0;
    form->on(L"txt", ui::Event::Change, [&](ui::EventArgs&) { ++cambios; });
    const ObjectRef ctl = control(L"txt");
    Control_AsignarValor(ctl, L"TEXTBOX", L"  Muñoz");
    Control_AsignarValor(ctl, L"TEXTBOX", L"  Muñoz Ibáñez");
    EXPECT_EQ(txt->text(), L"  Muñ");
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(Control_RecuperarValor(ctl, L"TEXTBOX"), L"Muñ");

    // Loaded again, the text box starts from its design.
    form->Unload();
    EXPECT_EQ(Control_RecuperarValor(ctl, L"TEXTBOX"), L"");
    EXPECT_TRUE(form->isLoaded());
    EXPECT_TRUE(desk->boxes().empty());

    auto otro = ui::createForm<ui::Form>(formularioAnfitrion());
    const ObjectRef huerfano = otro->control(L"txt");
    otro->Unload();
    otro.reset();
    Control_AsignarValor(huerfano, L"TEXTBOX", L"x");
    EXPECT_EQ(Control_RecuperarValor(huerfano, L"TEXTBOX"), L"");
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Control: Asignar Valor", L"Control: Recuperar valor"}));
    EXPECT_EQ(desk->boxes()[0].prompt, errorDescription(err::ObjectUnloaded));
}

// Puts the type name before the value, so that Long 20 and Integer 20 count as different. A
// Boolean is spelled out without it.
Text comoTexto(const Variant& v) {
    if (auto* b = v.getIf<bool>()) return *b ? L"True" : L"False";
    return TypeName(v) + L" " + CStr(v);
}

// The host's own controls get their members in a fixed order; a standard text box its maximum
// length, tool tip and alignment; any other type only its tool tip.
TEST_F(ControlesTest, SetUpFromAFormatInTheFixedMemberOrder) {
    auto inicializar = [&](const ObjectRef& ctl, const Text& tipo, const Text& alineacion) {
        InicializarControl_Extendida(ctl, tipo, alineacion, L"IMPORTE", false, true, 20, L"Retenciones", 2, 11, false,
                                     true, true, false, L".,", L"|");
    };
    auto ctb = form->controlAs<ui::CustomTextBox>(L"ctb");
    inicializar(ctb, L"CUSTOM_TEXTBOX", L" der ");
    std::vector<Text> puestos;
    // The custom control records its writes in order, so one comparison covers member names, value
    // types and sequence. The alignment L" der " arrives as Integer 1.
    for (const auto& s : ctb->sets()) puestos.push_back(s.member + L"=" + comoTexto(s.value));
    EXPECT_EQ(puestos,
              (std::vector<Text>{L"lngMaxLength=Long 20", L"strFormato=String IMPORTE", L"booSigno=False",
                                 L"booMayusculas=True", L"lngDecimales=Long 2", L"lngNumeroMaximoDigitos=Long 11",
                                 L"strToolTipText=String Retenciones", L"intAlineacion=Integer 1",
                                 L"booCualquierCaracter=False", L"booAlfabeticos=True", L"booDigitos=True",
                                 L"booEspacios=False", L"strOtrosCaracteres=String .,", L"strProhibidos=String |"}));

    auto csn = form->controlAs<ui::CustomSiNo>(L"csn");
    inicializar(csn, L"CUSTOM_SINO", L"CEN");
    // The alignment L"CEN" must not reach this control: the tool tip is its one write.
    ASSERT_EQ(csn->sets().size(), 1u);
    EXPECT_EQ(csn->sets()[0].member, L"strToolTipText");

    const std::pair<Text, int16_t> alineaciones[] = {{L"DER", 1}, {L"cen", 2}, {L"IZQ", 0}, {L"", 0}};
    auto txt = form->controlAs<ui::TextBox>(L"txt");
    // The same box is set up four times; L"IZQ" after L"cen" shows that an unknown alignment puts
    // 0 back instead of leaving 2.
    for (const auto& [alineacion, codigo] : alineaciones) {
        inicializar(txt, L"TEXTBOX", alineacion);
        EXPECT_EQ(txt->Alignment(), codigo) << codepage::toUtf8(alineacion);
    }
    EXPECT_EQ(txt->MaxLength(), 20);
    EXPECT_EQ(txt->ToolTipText(), L"Retenciones");
    EXPECT_TRUE(desk->boxes().empty());

    // A type in another case is no type of its own: only its tool tip, which a custom control
    // lacks; a menu and the form have no tool tip at all.
    ctb->clearSets();
    inicializar(ctb, L"custom_textbox", L"DER");
    inicializar(form->control(L"mnu"), L"MENU", L"");
    inicializar(form, L"FORM", L"");
    auto chk = form->controlAs<ui::CheckBox>(L"chk");
    inicializar(chk, L"CHECK", L"DER");
    EXPECT_EQ(chk->ToolTipText(), L"Retenciones");
    // The alignment is written for the two text box types alone, so L"DER" has no effect on a
    // check box.
    EXPECT_EQ(chk->Alignment(), 0);
    EXPECT_TRUE(ctb->sets().empty());
    // The boxes come from the lower-case type, the menu and the form; the check box has a tool tip
    // and adds none.
    EXPECT_EQ(titulos(), std::vector<Text>(3, L"Inicializar Control"));
}

}  // namespace
}  // namespace qm::screens
