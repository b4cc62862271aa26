/*
 * Checks the fields of a presentation and the filters built on them. The field tests load
 * hand-made rows into a bare manager; the filter tests load a whole configuration from test
 * databases and fill a real drop-down control. Between them they follow a selection all the way:
 * chosen by position in the list, stored as a code in the shared field, and turned into an SQL
 * literal. Boxes are recorded on a scoped desktop, so a test can also require that none was shown.
 */
#include "outputs/campo_consulta.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "outputs/combo_consulta.h"
#include "outputs/ges_presentacion.h"
#include "outputs/presentacion_prueba.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::outputs {
namespace {

using prueba::Bases;

// A row of a definitions table: each column's text keyed by its name.
CollectionRef fila(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> columnas) {
    // Keyed by column name because booCargar reads the columns by name; their order in the list
    // does not matter to it.
    auto f = Collection::create();
    for (auto [nombre, valor] : columnas) f->add(Variant(Text(valor)), Text(nombre));
    return f;
}

// A row untidy on purpose, with outer blanks, lower case, a fraction, trailing letters and an
// empty Basque column, so that one load exercises the normalising and the fallback.
CollectionRef filaCampo() {
    return fila({{L"ORDEN", L"1"},
                 {L"CAMPO", L"  importe "},
                 {L"TIPO", L" cur"},
                 {L"LONGITUD", L"12.5"},
                 {L"ALINEACION", L" d "},
                 {L"DES_CAS", L" Importe "},
                 {L"DES_EUS", L"Zenbatekoa"},
                 {L"VISIBLE", L" s"},
                 {L"ORDENABLE", L"N"},
                 {L"ORDEN_INICIAL", L"3abc"},
                 {L"CAMPO_TABLA_CAS", L" imp_cas "},
                 {L"CAMPO_TABLA_EUS", L""},
                 {L"TIT_CAS", L"Importe (€)"},
                 {L"TIT_EUS", L"Zenb. (€)"},
                 {L"FORMATEO", L"importe"}});
}

TEST(CamposYFiltros, MembersInDeclaredOrder) {
    // The order is part of the check, so moving a registration in describe breaks it as surely as
    // removing one.
    EXPECT_EQ(
        clsCampoConsulta::info().memberNames(),
        (std::vector<Text>{L"objGesPresentacion", L"strNombre", L"strTipo", L"lngLongitud", L"strAlinecion",
                           L"strDescripcion", L"booVisible", L"booOrdenable", L"intOrdenInicial", L"strValorSeleccion",
                           L"strTitulo", L"strFormateo", L"strCampoTablaCas", L"strCampoTablaEus", L"strCampoTabla",
                           L"booCargar", L"strValorSQL", L"lngColAlignment", L"strValorFormateado"}));
    EXPECT_EQ(clsComboConsulta::info().memberNames(),
              (std::vector<Text>{L"strNombre", L"strDescripcion", L"booOpcionTodos", L"lngAnchura", L"objCampoCodigo",
                                 L"objCampoDescripcion", L"objGesPresentacion", L"colValores", L"booCargar",
                                 L"CargarValores", L"CargarComboBox", L"lngValorSeleccionado"}));
    // Only the manager makes them: they are not created by name.
    EXPECT_EQ(testing::errorOf([] { CreateObject(L"QM47_Outputs.clsCampoConsulta"); }), err::CannotCreateObject);
}

class Campos : public ::testing::Test {
protected:
    // The language is set before loading, because the description and title are picked during the
    // load. The result goes to a member so that a test can look at it as well as at the field.
    CampoRef cargado(const CollectionRef& f, const Text& idioma = L"C") {
        gestor->strIdioma = idioma;
        auto c = std::make_shared<clsCampoConsulta>();
        // The field refers weakly to its manager, so it is the fixture that keeps the manager
        // alive while the field is in use.
        c->objGesPresentacion = gestor;
        CollectionRef valores = f;
        resultado = c->booCargar(valores);
        return c;
    }
    // Declared first, so it is in place before the manager is made and is destroyed after it.
    testing::ScopedDesktop desk;
    GestorRef gestor = std::make_shared<clsGesPresentacion>();
    bool resultado = false;
};

TEST_F(Campos, ARowIsReadColumnByColumnInTheManagersLanguage) {
    CampoRef c = cargado(filaCampo());
    EXPECT_TRUE(resultado);
    EXPECT_EQ(c->strNombre, L"IMPORTE");
    EXPECT_EQ(c->strTipo, L"CUR");
    EXPECT_EQ(c->lngLongitud, 12);  // halves to even
    EXPECT_EQ(c->strAlinecion, L"D");
    EXPECT_EQ(c->strDescripcion, L" Importe ");  // as stored
    EXPECT_TRUE(c->booVisible);
    EXPECT_FALSE(c->booOrdenable);
    // "3abc" is read up to the first character that cannot belong to a number.
    EXPECT_EQ(c->intOrdenInicial, 3);
    EXPECT_EQ(c->strTitulo, L"Importe (€)");
    EXPECT_EQ(c->strFormateo, L"IMPORTE");
    EXPECT_EQ(c->strCampoTablaCas, L"IMP_CAS");
    EXPECT_EQ(c->strCampoTablaEus, L"IMP_CAS");  // Basque falls back on the Spanish column
    EXPECT_EQ(c->lngColAlignment(), 7);

    // The column follows the manager's language at the time of the call.
    c->strCampoTablaEus = L"IMP_EUS";
    EXPECT_EQ(c->strCampoTabla(), L"IMP_CAS");
    // The same field now gives the other column without being loaded again.
    gestor->strIdioma = L"c";  // only "C" is Spanish
    EXPECT_EQ(c->strCampoTabla(), L"IMP_EUS");
    // The late-bound way in, by name and ignoring case, has to give the same answer as the direct
    // call.
    EXPECT_EQ(CStr(getProperty(c, L"STRCAMPOTABLA")), L"IMP_EUS");

    // Both fields share the fixture's manager, so from here on the first one answers in Basque
    // too.
    CampoRef vasco = cargado(filaCampo(), L"E");
    EXPECT_EQ(vasco->strDescripcion, L"Zenbatekoa");
    EXPECT_EQ(vasco->strTitulo, L"Zenb. (€)");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Campos, WithoutTableColumnsBothAreTheNameAndAnInvisibleFieldAlignsLeft) {
    CollectionRef f = filaCampo();
    // A key can be in the collection once, so a column is changed by removing it and adding it
    // again.
    f->Remove(Variant(L"CAMPO_TABLA_CAS"));
    f->add(Variant(Text()), L"CAMPO_TABLA_CAS");
    f->Remove(Variant(L"VISIBLE"));
    f->add(Variant(L"N"), L"VISIBLE");
    CampoRef c = cargado(f);
    EXPECT_EQ(c->strCampoTablaCas, L"IMPORTE");
    EXPECT_EQ(c->strCampoTablaEus, L"IMPORTE");
    // The row asks for " d ", but VISIBLE is "N" and that wins.
    EXPECT_EQ(c->strAlinecion, L"I");
    EXPECT_EQ(c->lngColAlignment(), 1);
}

TEST_F(Campos, AMissingColumnFailsTheLoadAndTheOthersAreStillRead) {
    CollectionRef f = filaCampo();
    // Two different failures in one row: a column that is absent and a number that does not fit.
    // They give two boxes, in the order in which the columns are read.
    f->Remove(Variant(L"TIPO"));
    f->Remove(Variant(L"LONGITUD"));
    f->add(Variant(L"99999999999"), L"LONGITUD");  // beyond 32 bits
    CampoRef c = cargado(f);
    EXPECT_FALSE(resultado);
    EXPECT_EQ(c->strNombre, L"IMPORTE");
    EXPECT_EQ(c->strTitulo, L"Importe (€)");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Valores de Campo", L"Cargar Valores de Campo"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{errorDescription(err::InvalidCall), errorDescription(err::Overflow)}));
    EXPECT_EQ(desk->boxes().at(0).style, ui::mb::Information);
}

TEST_F(Campos, ASelectionBecomesALiteralThatCannotChangeTheStatement) {
    struct Caso {
        const wchar_t* tipo;
        const wchar_t* seleccion;
        const wchar_t* literal;
    };
    // The cases cover no selection, text, plain numbers and numeric fields given something else. A
    // quote inside a text is doubled, and "1,5" is quoted because a decimal comma does not make a
    // plain number.
    const Caso casos[] = {
        {L"STR", L"", L"NULL"},
        {L"NUM", L"   ", L"NULL"},
        {L"STR", L" O'Donnell ", L"'O''Donnell'"},
        {L"STR", L"12", L"'12'"},
        {L"NUM", L" 2024 ", L"2024"},
        {L"CUR", L"-3.5", L"-3.5"},
        {L"NUM", L"12a", L"'12a'"},
        {L"NUM", L"1 OR 1=1", L"'1 OR 1=1'"},
        {L"NUM", L"0); DROP TABLE DECLARACIONES; --", L"'0); DROP TABLE DECLARACIONES; --'"},
        {L"NUM", L"1,5", L"'1,5'"},
    };
    for (const Caso& k : casos) {
        // No manager is set: the literal depends on the type and the selection alone.
        clsCampoConsulta c;
        c.strTipo = k.tipo;
        c.strValorSeleccion = k.seleccion;
        EXPECT_EQ(c.strValorSQL(), k.literal) << k.seleccion;
    }
}

TEST_F(Campos, APrintedCellIsExactlyTheFieldsWidth) {
    struct Caso {
        int32_t longitud;
        const wchar_t* alineacion;
        const wchar_t* valor;
        const wchar_t* celda;
    };
    // An odd spare blank goes to the right when centring: "ab" in 5 leaves three, one before and
    // two after. Too long a value keeps its first characters even when aligned right, and the
    // blanks around " ab " are dropped before padding.
    const Caso casos[] = {
        {5, L"C", L"ab", L" ab  "},   {5, L"D", L"ab", L"   ab"},      {5, L"", L"ab", L"ab   "},
        {5, L"I", L" ab ", L"ab   "}, {5, L"C", L"abcdefg", L"abcde"}, {5, L"D", L"abcdefg", L"abcde"},
        {0, L"C", L"abc", L""},       {3, L"", L"", L"   "},
    };
    for (const Caso& k : casos) {
        clsCampoConsulta c;
        c.lngLongitud = k.longitud;
        c.strAlinecion = k.alineacion;
        EXPECT_EQ(c.strValorFormateado(k.valor), k.celda) << k.longitud << k.alineacion << k.valor;
    }
    EXPECT_TRUE(desk->boxes().empty());
}

// --- Filters ----------------------------------------------------------------------------------

class Filtros : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // filters being loaded.
    void SetUp() override { ASSERT_TRUE(gestor->booCargarConfiguracion(bases.definiciones)); }
    // Forms are unloaded after each test so that none stays open for the next.
    void TearDown() override { ui::unloadAllForms(); }

    ComboRef filtro(const Text& nombre) { return comboDe(gestor->colCombos->at(nombre)); }
    CampoRef campo(const Text& nombre) { return campoDe(gestor->colCampos->at(nombre)); }
    // The entries of a drop-down list and the selected one.
    static std::vector<Text> entradas(ui::ComboBox& cbo) {
        // Read back from the control itself, so the tests compare what the user would see.
        std::vector<Text> v;
        for (int16_t i = 0; i < cbo.ListCount(); ++i) v.push_back(cbo.entry(i));
        return v;
    }

    testing::ScopedDesktop desk;
    // This extra declaration gives code 020 a second description, which the tests on distinct
    // pairs and on selecting by code depend on. It also carries state 3, "Anulada".
    Bases bases{"",
                "INSERT INTO DECLARACIONES VALUES (2022, '55555555K', 'OTRA', '020', 'Donostia (Gipuzkoa)', "
                "'Donostia', 1, 3, 'Anulada', 'Baliogabea');"};
    // The manager is made from the databases, and the control further down from the form, so the
    // order of these members must stay as it is.
    GestorRef gestor = prueba::nuevoGestor(bases);
    ui::FormRef form = ui::createForm<ui::Form>([] {
        ui::FormDecl d(L"F_FILTROS");
        d.add(ui::ControlType::ComboBox, L"cbo").styled(ui::combo::DropDownList);
        return d;
    }());
    std::shared_ptr<ui::ComboBox> cbo = form->controlAs<ui::ComboBox>(L"cbo");
};

TEST_F(Filtros, AFilterTiesTwoFieldsOfTheManager) {
    ASSERT_EQ(gestor->colCombos->Count(), 2);
    EXPECT_EQ(gestor->colCombos->keyAt(1), L"MUNICIPIO");  // in ORDEN order, trimmed and upper-cased
    ComboRef m = filtro(L"municipio");
    EXPECT_EQ(m->strDescripcion, L"Municipio");
    // Compares pointers, not contents: a selection made through the filter has to be visible in
    // the manager's own field.
    EXPECT_EQ(m->objCampoCodigo, campo(L"MUNICIPIO"));  // the very fields of colCampos
    EXPECT_EQ(m->objCampoDescripcion, campo(L"DES_MUNICIPIO"));
    EXPECT_TRUE(m->booOpcionTodos);
    EXPECT_EQ(m->lngAnchura, 2000);
    EXPECT_FALSE(filtro(L"ESTADO")->booOpcionTodos);
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Filtros, TheEntriesAreTheDistinctPairsOrderedByCodeAfterTheAllEntry) {
    Collection& valores = *filtro(L"MUNICIPIO")->colValores;
    // One "all" entry and four distinct pairs of code and description.
    ASSERT_EQ(valores.Count(), 5);
    EXPECT_EQ(asCollection(valores.at(1))->Count(), 0);  // the "all" entry
    std::vector<Text> pares;
    for (int32_t i = 2; i <= valores.Count(); ++i) {
        CollectionRef f = asCollection(valores.at(i));
        // The column is asked for in lower case, as the keys of a row ignore case.
        pares.push_back(CStr(f->at(Text(L"cod_municipio"))) + L" " + CStr(f->at(Text(L"MUNICIPIO_CAS"))));
    }
    EXPECT_EQ(pares, (std::vector<Text>{L"020 Donostia", L"020 Donostia (Gipuzkoa)", L"045 Hernani", L"069 Irun"}));

    // Read again, the entries are replaced, not added to.
    filtro(L"MUNICIPIO")->CargarValores();
    EXPECT_EQ(valores.Count(), 5);
}

TEST_F(Filtros, TheDropDownShowsTheDescriptionsAndSelectsTheChosenCode) {
    ComboRef m = filtro(L"MUNICIPIO");
    ObjectRef control = cbo;
    int clicks = 0;
    // Connected before the list is filled, so the click raised by the filling itself is counted.
    form->on(L"cbo", ui::Event::Click, [&](ui::EventArgs&) { ++clicks; });

    m->CargarComboBox(control);
    EXPECT_EQ(entradas(*cbo),
              (std::vector<Text>{L"(Todos)", L"Donostia", L"Donostia (Gipuzkoa)", L"Hernani", L"Irun"}));
    EXPECT_EQ(cbo->ListIndex(), 0);  // no selection: "all"
    EXPECT_EQ(clicks, 1);            // setting the position raises the click
    EXPECT_EQ(cbo->ToolTipText(), L"Municipio");

    // A code with two descriptions: the later one stays selected; case and blanks do not count.
    campo(L"MUNICIPIO")->strValorSeleccion = L" 020 ";
    m->CargarComboBox(control);
    // Still five after a second filling, so the old entries were cleared first.
    EXPECT_EQ(cbo->ListCount(), 5);
    EXPECT_EQ(cbo->ListIndex(), 2);

    // Choosing an entry sets the code as read; the "all" entry sets it back to "".
    m->lngValorSeleccionado(3);
    EXPECT_EQ(campo(L"MUNICIPIO")->strValorSeleccion, L"045");
    m->lngValorSeleccionado(0);
    EXPECT_EQ(campo(L"MUNICIPIO")->strValorSeleccion, L"");
    // Chooses Irun first, so that there is a code for -1 to clear.
    m->lngValorSeleccionado(4);
    letProperty(m, L"lngValorSeleccionado", Variant(int32_t{-1}));
    EXPECT_EQ(campo(L"MUNICIPIO")->strValorSeleccion, L"");

    // The "all" entry takes its caption in the caption table's language.
    prueba::captions(gestor)->strIdioma = L"E";
    m->CargarComboBox(control);
    EXPECT_EQ(cbo->entry(0), L"(Guztiak)");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Filtros, WithoutTheAllEntryNoSelectionShowsNoSelectedEntry) {
    ComboRef e = filtro(L"ESTADO");
    ObjectRef control = cbo;
    e->CargarComboBox(control);
    // Ordered by code, 1 to 3; by name, "Anulada" would come first.
    EXPECT_EQ(entradas(*cbo), (std::vector<Text>{L"Pendiente", L"Presentada", L"Anulada"}));
    EXPECT_EQ(cbo->ListIndex(), -1);
    campo(L"ESTADO")->strValorSeleccion = L"2";
    e->CargarComboBox(control);
    // Without an "all" entry nothing shifts the positions, so code 2 is at position 1.
    EXPECT_EQ(cbo->ListIndex(), 1);
}

TEST_F(Filtros, AnEntryPastTheListIsReportedAndSelectsNothing) {
    ComboRef e = filtro(L"ESTADO");
    // Set beforehand, since an empty selection at the end proves something only if there was one
    // before.
    campo(L"ESTADO")->strValorSeleccion = L"2";
    // The list has positions 0 to 2, so 3 is the first one past its end.
    e->lngValorSeleccionado(3);
    EXPECT_EQ(campo(L"ESTADO")->strValorSeleccion, L"");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Property let Valor Seleccionado"}));
}

TEST(FiltrosCarga, AFilterWhoseFieldIsNoFieldOfThePresentationIsLeftOut) {
    testing::ScopedDesktop desk;
    // The first filter names its code field with a leading blank; the second is well formed. The
    // other argument empties the declarations, so the second filter has no values to offer.
    Bases bases(
        "INSERT INTO PRUEBA_COMBOS VALUES (3, 'MAL', 'Mal', 'Txarto', ' NIF', 'NIF', 'N', '');"
        "INSERT INTO PRUEBA_COMBOS VALUES (4, 'VACIO', 'Vacío', 'Hutsik', 'NIF', 'NOMBRE', 'N', '');",
        "DELETE FROM DECLARACIONES;");
    GestorRef gestor = prueba::nuevoGestor(bases);
    // The load as a whole answers false, although the good filter has been loaded and can be used.
    EXPECT_FALSE(gestor->booCargarConfiguracion(bases.definiciones));
    // The key look-up ignores case but not the blank before the name.
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Valores de Combo"}));
    EXPECT_EQ(desk->boxTexts().at(0), errorDescription(err::InvalidCall));
    EXPECT_FALSE(gestor->colCombos->contains(L"MAL"));
    ASSERT_TRUE(gestor->colCombos->contains(L"VACIO"));

    // An empty data query and no "all" entry: an empty drop-down, nothing selected.
    ui::FormDecl d(L"F_VACIO");
    d.add(ui::ControlType::ComboBox, L"cbo").styled(ui::combo::DropDownList);
    auto form = ui::createForm<ui::Form>(d);
    ObjectRef cbo = form->control(L"cbo");
    comboDe(gestor->colCombos->at(Text(L"VACIO")))->CargarComboBox(cbo);
    // The control is held as a plain object here, so its properties are read by name.
    EXPECT_EQ(CLng(getProperty(cbo, L"ListCount")), 0);
    EXPECT_EQ(CLng(getProperty(cbo, L"ListIndex")), -1);
    // Unloaded by hand, because this test does not use the fixture that unloads the forms.
    form->Unload();
}

}  // namespace
}  // namespace qm::outputs
