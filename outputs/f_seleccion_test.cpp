#include "outputs/f_seleccion.h"

#include <gtest/gtest.h>

#include "common/sql_text.h"
#include "common/testing.h"
#include "outputs/combo_consulta.h"
#include "outputs/ges_presentacion.h"
#include "outputs/presentacion_prueba.h"
#include "platform/automation/convert.h"
#include "platform/system/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_user.h"

namespace qm::outputs {
namespace {

using prueba::Anfitrion;
using prueba::Bases;

// The window's own grid() is private, so the tests fetch the control by its name.
ui::Grid& grid(ui::Form& f) { return *f.controlAs<ui::Grid>(L"grdPresentacion"); }
// An index of -1 is for a control that stands alone, such as cmdSelAll; members of an array such
// as cmd or lbl pass their own index. Reading Caption by name lets one helper serve buttons and
// labels alike.
Text caption(ui::Form& f, const Text& control, int16_t index = -1) {
    return CStr(getProperty(f.control(control, index), L"Caption"));
}
bool habilitado(ui::Form& f, const Text& control, int16_t index) { return f.control(control, index)->Enabled(); }
bool visible(ui::Form& f, const Text& control, int16_t index) { return f.control(control, index)->Visible(); }
// Collection positions start at 1, hence the loop bounds.
std::vector<Text> claves(const CollectionRef& c) {
    std::vector<Text> v;
    for (int32_t i = 1; i <= c->Count(); ++i) v.push_back(c->keyAt(i));
    return v;
}

// The text of grid row r, its cells joined by "|" up to the last cell that holds text.
Text filaGrid(ui::Form& f, int32_t r) {
    ui::Grid& g = grid(f);
    Text t;
    // Stays 0 when no cell holds text, so a blank row gives an empty string. Empty cells before
    // the last filled one are kept: a declaration without Cuota reads "Hernani||2". Columns of
    // width 0 are included too, because the text is read from the cells and not from what is
    // visible.
    int32_t ultima = 0;
    for (int32_t c = 0; c < g.Cols(); ++c)
        if (!g.TextMatrix(r, c).empty()) ultima = c;
    for (int32_t c = 0; c <= ultima; ++c) t += (c ? L"|" : L"") + g.TextMatrix(r, c);
    return t;
}

TEST(SeleccionMiembros, AfterTheFormsOwnItsPublicMembersInDeclaredOrder) {
    std::vector<Text> todos = F_SELECCION::info().memberNames();
    // The inherited members come first in the list, so their number is the offset at which the
    // window's own names begin.
    const std::size_t deForm = ui::Form::info().memberNames().size();
    EXPECT_EQ(std::vector<Text>(todos.begin() + static_cast<std::ptrdiff_t>(deForm), todos.end()),
              (std::vector<Text>{L"booActivo", L"objGesPresentacion", L"ImprimirLista"}));
}

// Holds one manager wired to a recording host. SetUp leaves the configuration unloaded, so a test
// can still set flags such as booHabilitarFormaPago, remove the host or write ini values before it
// calls cargar().
class Seleccion : public ::testing::Test {
protected:
    void SetUp() override {
        gestor->strCaption = L"Declaraciones de prueba";
        gestor->objPresentacion = anfitrion;
    }
    // Runs before the fixture's members are destroyed, so a window still open is unloaded while
    // the platform and the manager exist.
    void TearDown() override { ui::unloadAllForms(); }

    // A failed ASSERT returns from this helper and not from the test that called it. An unexpected
    // box during loading is caught here, so later counts of boxes start from zero.
    void cargar() {
        ASSERT_TRUE(gestor->booCargarConfiguracion(bases.definiciones));
        ASSERT_TRUE(cajas().empty());
    }
    // Each call queues the script for one showing of the window, and several scripts are used up
    // in the order they were added. The steps are recorded now and run later, so lambdas and host
    // flags are read as they stand when the window is shown.
    ui::WindowScript& guion() { return p.desktop().user().script(L"F_SELECCION"); }
    const ui::ScriptedUser& usuario() { return p.desktop().user(); }
    const std::vector<ui::MessageBox>& cajas() { return p.desktop().boxes(); }
    // Gives the manager's own field object: writing to it changes the filter, visibility or width
    // that the manager and the window work with.
    CampoRef campo(const Text& nombre) { return campoDe(gestor->colCampos->at(nombre)); }
    // The default "<falta>" tells a key that was never written from one saved as "0".
    Text leerIni(const Text& seccion, const Text& clave) {
        Text v;
        sys::iniReadString(bases.ini, seccion, clave, L"<falta>", 256, v);
        return v;
    }

    // Members are built in this order and destroyed in reverse: the manager needs the databases
    // when it is made, and the platform outlives both.
    testing::ScopedPlatform p;
    Bases bases;
    std::shared_ptr<Anfitrion> anfitrion = std::make_shared<Anfitrion>();
    GestorRef gestor = prueba::nuevoGestor(bases);
};

TEST_F(Seleccion, TheWindowShowsTheListItsFiltersAndItsCaptionsAndTheWaitEndsWhenItCloses) {
    cargar();
    guion()
        .check([](ui::Form& f) {
            EXPECT_EQ(f.Caption(), L"Declaraciones de prueba");
            EXPECT_EQ(caption(f, L"cmd", 0), L"Ordenar por ...");
            EXPECT_EQ(caption(f, L"lbl", 1), L"IMPRIMIR declaraciones");
            EXPECT_EQ(caption(f, L"cmdSelAll"), L"Seleccionar Todas");
            EXPECT_EQ(caption(f, L"cmd", 3), L"&&");  // no tag: keeps its design caption
            EXPECT_EQ(f.control(L"cmdImprimirLista")->ToolTipText(), L"Imprime la lista de declaraciones");
            EXPECT_EQ(caption(f, L"lbl", 0), L"NIF, Ejercicio");

            // Titles in row 0, the declarations by position in the ordering's sequence.
            ui::Grid& g = grid(f);
            // One title row plus the four declarations of the test data.
            ASSERT_EQ(g.Rows(), 5);
            EXPECT_EQ(filaGrid(f, 0), L"Año|NIF|Nombre|Cód.|Municipio|Cuota|E|Situación");
            EXPECT_EQ(filaGrid(f, 1), L"2024|11111111H|ZUBIRI|020|Donostia|1.234,89|1|Pendiente");
            EXPECT_EQ(filaGrid(f, 4), L"2024|44444444A|BARRENA|045|Hernani||2|Presentada");
            // Hidden fields and the columns past the last field have no width.
            std::vector<int32_t> anchos;
            // Columns 3 and 6 belong to hidden fields, and column 8 is the first one past the
            // eight fields. Hidden columns keep their text, which is why "020" and "1" appear in
            // the rows above.
            for (int32_t c = 0; c < 9; ++c) anchos.push_back(g.ColWidth(c));
            EXPECT_EQ(anchos, (std::vector<int32_t>{960, 960, 960, 0, 960, 960, 0, 960, 0}));
            EXPECT_EQ(g.ColWidth(24), 0);
            EXPECT_EQ(g.ColAlignment(0), 7);
            EXPECT_EQ(g.ColAlignment(1), 1);
            EXPECT_EQ(g.ColAlignment(2), 4);
            EXPECT_EQ(g.ColAlignment(3), 1);

            // One drop-down per filter, the second made beside the first, which has its own width.
            auto municipio = f.controlAs<ui::ComboBox>(L"cboSeleccion", 0);
            auto estado = f.controlAs<ui::ComboBox>(L"cboSeleccion", 1);
            ASSERT_TRUE(municipio && estado);
            EXPECT_EQ(municipio->Width(), 2000);
            EXPECT_EQ(f.control(L"lblCombo", 0)->Width(), 2000);
            // The first drop-down's left edge and width plus a gap of 100 give 2280, the position
            // the resizing test expects to stay put.
            EXPECT_EQ(estado->Left(), 180 + 2000 + 100);
            EXPECT_EQ(estado->Top(), 480);
            EXPECT_EQ(estado->Width(), 2000);  // a copy of the first as it stands
            EXPECT_TRUE(estado->Visible());
            EXPECT_EQ(f.control(L"lblCombo", 1)->Left(), estado->Left());
            EXPECT_EQ(caption(f, L"lblCombo", 1), L"Situación");
            EXPECT_EQ(municipio->text(), L"(Todos)");
            EXPECT_EQ(estado->ListIndex(), -1);
            EXPECT_EQ(estado->ToolTipText(), L"Situación");

            // Print and internet offered; the change of payment is not.
            EXPECT_TRUE(habilitado(f, L"cmd", 1) && habilitado(f, L"lbl", 2) && visible(f, L"cmd", 2));
            EXPECT_FALSE(visible(f, L"cmd", 3) || visible(f, L"lbl", 3) || habilitado(f, L"cmd", 3));
        })
        .click(L"cmd", 4);
    // The queued steps run inside this call, which returns once the click on cmd(4) has unloaded
    // the window.
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());

    auto ventana = std::dynamic_pointer_cast<F_SELECCION>(gestor->frmSeleccion);
    ASSERT_TRUE(ventana);
    // The manager waits while this flag holds, so the unload has to clear it or the call above
    // would not come back.
    EXPECT_FALSE(ventana->booActivo);
    EXPECT_FALSE(ventana->isLoaded());
    EXPECT_EQ(usuario().journal(),
              (std::vector<Text>{L"F_SELECCION: shown", L"F_SELECCION: check", L"F_SELECCION: click cmd(4)",
                                 L"F_SELECCION: unloaded"}));
    EXPECT_FALSE(usuario().ranOutOfScript());
    // The widths are saved at the unload, hidden columns as 0.
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 1"), L"960");
    // The ini keys count from 1 and the grid columns from 0: "COLWIDTH 4" is column 3, the hidden
    // code, and "COLWIDTH 25" is column 24, the last.
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 4"), L"0");
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 25"), L"0");
    EXPECT_TRUE(cajas().empty());
    EXPECT_EQ(ui::screenMousePointer(), 0);
}

TEST_F(Seleccion, AFilterChangeReloadsTheListAtOnceAndTheCloseBoxEndsTheWait) {
    cargar();
    // Taken before the window opens, to check later that a change of filter reloads the rows but
    // leaves this same collection in place.
    CollectionRef entradas = comboDe(gestor->colCombos->at(1))->colValores;
    guion()
        .choose(L"cboSeleccion", 0, L"Donostia")
        .check([&](ui::Form& f) {
            // The user picks the text "Donostia", but the field stores the code that the list is
            // filtered by.
            EXPECT_EQ(campo(L"MUNICIPIO")->strValorSeleccion, L"020");
            EXPECT_EQ(grid(f).Rows(), 3);
            EXPECT_EQ(filaGrid(f, 2), L"2023|33333333P|ARANA|020|Donostia|-70,50|1|Pendiente");
            // The drop-downs keep their entries.
            EXPECT_EQ(comboDe(gestor->colCombos->at(1))->colValores, entradas);
            EXPECT_EQ(f.controlAs<ui::ComboBox>(L"cboSeleccion", 0)->text(), L"Donostia");
        })
        .choose(L"cboSeleccion", 1, L"Presentada")
        .check([](ui::Form& f) {
            // The filters combine: both declarations of Donostia are Pendiente, so adding
            // Presentada leaves none. The grid then keeps one blank row under the titles, and the
            // print and internet buttons are disabled.
            EXPECT_EQ(grid(f).Rows(), 2);  // nothing is both: one empty row
            EXPECT_EQ(filaGrid(f, 1), L"");
            EXPECT_FALSE(habilitado(f, L"cmd", 1) || habilitado(f, L"lbl", 1) || habilitado(f, L"cmd", 2) ||
                         habilitado(f, L"lbl", 2));
        })
        .click(L"cmdSelAll")
        .check([](ui::Form& f) {
            // Selecting everything in an empty list marks the single blank row, which is why the
            // disabled buttons matter here.
            EXPECT_EQ(grid(f).Row(), 1);
            EXPECT_EQ(grid(f).RowSel(), 1);
        })
        .click(L"cmd", 1)  // disabled: the user cannot
        .choose(L"cboSeleccion", 0, L"(Todos)")
        .check([](ui::Form& f) { EXPECT_EQ(grid(f).Rows(), 3); })
        .close();
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    // The scripted user records a click on a disabled button as refused, and the host's list of
    // calls stays empty.
    EXPECT_EQ(usuario().refused(), (std::vector<Text>{L"F_SELECCION: click cmd(1)"}));
    EXPECT_EQ(usuario().journal().back(), L"F_SELECCION: unloaded");
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 1"), L"960");
    EXPECT_TRUE(anfitrion->llamadas.empty());
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Seleccion, TheOrderingWindowChangesTheOrderingAndTheListFollowsIt) {
    cargar();
    // Two scripts for the ordering window, one for each time cmd(0) opens it: the first leaves
    // Cuota as the ordering, the second closes without a change.
    p.desktop()
        .user()
        .script(L"F_ORDEN")
        .click(L"cmd", 3)
        .choose(L"lst", 0, L"Cuota")
        .click(L"cmd", 0)
        .click(L"cmdSalir");
    p.desktop().user().script(L"F_ORDEN").click(L"cmdSalir");  // nothing moved: nothing reloaded
    guion()
        .click(L"cmd", 0)
        .check([&](ui::Form& f) {
            EXPECT_EQ(caption(f, L"lbl", 0), L"Cuota");
            // Ascending by amount: -70,50 comes first and 1.234,89 last.
            EXPECT_EQ(grid(f).TextMatrix(1, 1), L"33333333P");
            EXPECT_EQ(grid(f).TextMatrix(4, 1), L"11111111H");
            // Empties the table behind the window's back. A reload would now show a blank list, so
            // the five rows still there after the second visit prove that an unchanged ordering
            // reloads nothing.
            gestor->dtbW->Execute(L"DELETE FROM DECLARACIONES");
        })
        .click(L"cmd", 0)
        .check([](ui::Form& f) { EXPECT_EQ(grid(f).Rows(), 5); })
        .click(L"cmd", 4);
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_EQ(claves(gestor->colOrden), (std::vector<Text>{L"CUOTA"}));
    // The selection window and two openings of the ordering window; position 1 is the first of
    // those.
    EXPECT_EQ(usuario().windows().size(), 3u);
    EXPECT_TRUE(usuario().windows()[1].modal);
    EXPECT_FALSE(usuario().ranOutOfScript());
    EXPECT_EQ(p.desktop().boxTexts(), std::vector<Text>{});
    EXPECT_EQ(p.desktop().boxTitles(), std::vector<Text>{});
}

TEST_F(Seleccion, PrintHandsTheSelectedRowsTopFirstToTheHostAndReloadsAfterASuccessfulPresentation) {
    cargar();
    GestorRef visto;
    bool compartidas = false;
    // Called while the host carries out the presentation, before the window reloads. The identity
    // check is made on the first call alone: there the selection starts at row 1, so its first
    // item must be the first declaration. The second call selects row 2, where the comparison
    // would not hold.
    anfitrion->alRealizar = [&](const GestorRef& g) {
        // The rows handed over are the declarations themselves.
        if (!visto) compartidas = anfitrion->ultimaSeleccion->at(1).object() == g->colDeclaraciones->at(1).object();
        visto = g;
        // The host files the declaration of Irun, which leaves the list and its filter.
        g->dtbW->Execute(L"DELETE FROM DECLARACIONES WHERE NIF = '22222222J'");
    };
    guion()
        .selectRows(L"grdPresentacion", -1, 3, 1)
        .click(L"cmd", 1)
        .check([&](ui::Form& f) {
            // The titles and three declarations. The filter's entries are rebuilt as well, unlike
            // after a change of filter, so Irun disappears from the drop-down.
            EXPECT_EQ(grid(f).Rows(), 4);
            std::vector<Text> municipios;
            auto cbo = f.controlAs<ui::ComboBox>(L"cboSeleccion", 0);
            for (int16_t i = 0; i < cbo->ListCount(); ++i) municipios.push_back(cbo->entry(i));
            EXPECT_EQ(municipios, (std::vector<Text>{L"(Todos)", L"Donostia", L"Hernani"}));
        })
        .selectRow(L"grdPresentacion", -1, 2)
        .click(L"cmd", 2)
        .click(L"cmd", 4);
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_EQ(
        anfitrion->llamadas,
        (std::vector<Text>{L"validar P 11111111H,22222222J,33333333P", L"realizar P 11111111H,22222222J,33333333P",
                           L"validar I 33333333P", L"realizar I 33333333P"}));
    EXPECT_EQ(visto, gestor);
    EXPECT_TRUE(compartidas);
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Seleccion, AValidationThatFailsShowsTheHostsFirstErrorAndThePresentationIsNotCalled) {
    cargar();
    anfitrion->validar = false;
    anfitrion->error = L"Falta la fecha de presentación";
    guion()
        .selectRow(L"grdPresentacion", -1, 1)
        .click(L"cmd", 1)
        .check([&](ui::Form&) { anfitrion->error.clear(); })
        .click(L"cmd", 2)
        .click(L"cmd", 4);
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    // Both clicks stop at validation: no "realizar" follows either of them.
    EXPECT_EQ(anfitrion->llamadas, (std::vector<Text>{L"validar P 11111111H", L"validar I 11111111H"}));
    ASSERT_EQ(cajas().size(), 2u);
    EXPECT_EQ(cajas()[0].prompt, L"Falta la fecha de presentación");
    EXPECT_EQ(cajas()[0].title, Text(L"Declaraciones de prueba"));
    EXPECT_EQ(cajas()[0].style, ui::mb::Information);
    // No error text to show: the look-up fails and is reported.
    EXPECT_EQ(cajas()[1].title, Text(L"cmd Click"));
    EXPECT_EQ(cajas()[1].prompt, errorDescription(err::SubscriptOutOfRange));
}

TEST_F(Seleccion, WithoutACallbackObjectTheButtonsSaySoAndCallNothing) {
    gestor->objPresentacion = nullptr;
    // Makes cmd(3) available. Without it the click would be refused and one box would be missing
    // from the two expected.
    gestor->booHabilitarFormaPago = true;
    cargar();
    guion().click(L"cmd", 1).click(L"cmd", 3).click(L"cmd", 4);
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    ASSERT_EQ(cajas().size(), 2u);
    for (const auto& c : cajas()) {
        EXPECT_EQ(c.prompt, L"No se ha establecido el objeto presentacion");
        EXPECT_EQ(c.title, Text(L"Declaraciones de prueba"));
    }
}

TEST_F(Seleccion, ThePaymentChangeActsOnTheSelectionEndRowAndMarksItAgain) {
    gestor->booHabilitarFormaPago = true;
    cargar();
    // Plays the host's part by changing the payment state in the database, so the new value can
    // reach the grid only through a reload.
    anfitrion->alModificar = [&](const CollectionRef& fila) {
        gestor->dtbW->Execute(L"UPDATE DECLARACIONES SET ESTADO_CAS = 'Domiciliada' WHERE NIF = " +
                              sqlTextLiteral(CStr(fila->at(Text(L"NIF")))));
    };
    guion()
        .check([](ui::Form& f) {
            EXPECT_TRUE(visible(f, L"cmd", 3) && visible(f, L"lbl", 3) && habilitado(f, L"cmd", 3));
            // Over the frame, where the layout put it when the window was shown.
            EXPECT_EQ(f.control(L"cmd", 3)->Top(), 6480);
            EXPECT_EQ(f.control(L"lbl", 3)->Top(), 6540);
        })
        .selectRows(L"grdPresentacion", -1, 1, 3)
        .click(L"cmd", 3)
        .check([](ui::Form& f) {
            // The selection ran from row 1 to row 3, and the declaration at its end is the one
            // changed. After the reload that row is marked again over its full width, columns 0 to
            // 24.
            EXPECT_EQ(filaGrid(f, 3), L"2023|33333333P|ARANA|020|Donostia|-70,50|1|Domiciliada");
            ui::Grid& g = grid(f);
            EXPECT_EQ(g.Row(), 3);
            EXPECT_EQ(g.RowSel(), 3);
            EXPECT_EQ(g.Col(), 0);
            EXPECT_EQ(g.ColSel(), 24);
        })
        .click(L"cmd", 4);
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_EQ(anfitrion->llamadas, (std::vector<Text>{L"modificar 33333333P"}));
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Seleccion, SelectAllHandsEveryRow) {
    cargar();
    guion()
        .click(L"cmdSelAll")
        .check([](ui::Form& f) {
            ui::Grid& g = grid(f);
            EXPECT_EQ(g.Row(), 1);
            EXPECT_EQ(g.Col(), 0);
            EXPECT_EQ(g.RowSel(), 4);
            EXPECT_EQ(g.ColSel(), 24);
        })
        .click(L"cmd", 2)
        .click(L"cmd", 4);
    // Takes effect although it stands below the script, because the clicks run in the next call.
    anfitrion->realizar = false;  // nothing is reloaded after a presentation that did not happen
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_EQ(anfitrion->llamadas.back(), L"realizar I 11111111H,22222222J,33333333P,44444444A");
}

// Saved widths must be in the ini file before the window loads. Key 1 is column 0, a visible field
// saved as 0, which gets 500; key 2 shows that 1500.6 is rounded to 1501; key 4 is a hidden field,
// whose saved 800 is ignored.
TEST_F(Seleccion, ColumnWidthsComeBackAndAShownColumnSavedHiddenGetsFiveHundred) {
    sys::iniWriteString(bases.ini, L"grdPresentacion", L"COLWIDTH 1", L"0");
    sys::iniWriteString(bases.ini, L"grdPresentacion", L"COLWIDTH 2", L"1500.6");
    sys::iniWriteString(bases.ini, L"grdPresentacion", L"COLWIDTH 4", L"800");
    cargar();
    guion()
        .check([](ui::Form& f) {
            ui::Grid& g = grid(f);
            EXPECT_EQ(g.ColWidth(0), 500);
            EXPECT_EQ(g.ColWidth(1), 1501);
            EXPECT_EQ(g.ColWidth(3), 0);  // a hidden field stays hidden
        })
        .colWidth(L"grdPresentacion", -1, 2, 2222)
        .click(L"cmd", 4);
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 1"), L"500");
    // The width the user dragged for column 2, saved under key 3.
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 3"), L"2222");
    EXPECT_EQ(leerIni(L"grdPresentacion", L"COLWIDTH 4"), L"0");
}

TEST_F(Seleccion, ResizingStretchesTheGridAndMovesTheButtonsAlongTheEdges) {
    gestor->booHabilitarFormaPago = true;
    cargar();
    guion()
        .resize(11295 + 2000, 7275 + 1000)
        .check([](ui::Form& f) {
            // Positions are the design values plus the growth of the window, here 2000 wide and
            // 1000 high. The grid and frame stretch, the bottom row moves down, and controls at
            // the right edge also move right, while cmd(3) keeps its left edge of 90.
            EXPECT_EQ(f.control(L"fra")->Width(), 11205 + 2000);
            EXPECT_EQ(f.control(L"grdPresentacion")->Height(), 5505 + 1000);
            EXPECT_EQ(f.control(L"grdPresentacion")->Width(), 10845 + 2000);
            for (int16_t i : {0, 1, 2, 3, 4}) EXPECT_EQ(f.control(L"cmd", i)->Top(), 6480 + 1000) << i;
            for (int16_t i : {0, 1, 2, 3}) EXPECT_EQ(f.control(L"lbl", i)->Top(), 6540 + 1000) << i;
            EXPECT_EQ(f.control(L"cmd", 4)->Left(), 9810 + 2000);
            EXPECT_EQ(f.control(L"cmdSelAll")->Left(), 8880 + 2000);
            EXPECT_EQ(f.control(L"cmdImprimirLista")->Left(), 9930 + 2000);
            EXPECT_EQ(f.control(L"cmd", 3)->Left(), 90);
            EXPECT_EQ(f.control(L"cboSeleccion", 1)->Left(), 2280);  // the filters stay
        })
        .resize(3000, 2000)  // too small for the layout: what cannot be set is skipped
        .close();
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_TRUE(cajas().empty());
    EXPECT_TRUE(usuario().failures().empty());
}

TEST_F(Seleccion, EachShowingMakesANewWindowAndTheHostCanShowTheLastOneAgain) {
    cargar();
    guion().close();
    guion().close();
    ASSERT_TRUE(gestor->booMostrarPantallaSeleccion());
    // Holding the first window keeps it alive, so the second cannot take its address and the
    // comparison below is sound.
    ObjectRef primera = gestor->frmSeleccion;
    ASSERT_TRUE(gestor->booMostrarPantallaSeleccion());
    EXPECT_NE(gestor->frmSeleccion, primera);
    EXPECT_EQ(usuario().windows().size(), 2u);

    // Shown again without waiting: it loads anew and stays open for the host.
    guion().staysOpen();
    // Returns with the window still open, so the checks that follow look at it directly and the
    // test has to unload it itself.
    EXPECT_TRUE(gestor->booActivarFormularioSeleccion().isEmpty());
    auto ventana = std::dynamic_pointer_cast<F_SELECCION>(gestor->frmSeleccion);
    EXPECT_TRUE(ventana->isShown());
    EXPECT_EQ(grid(*ventana).Rows(), 5);
    ventana->Unload();
}

TEST_F(Seleccion, AWindowThatCannotBeShownEndsTheWaitWithABox) {
    cargar();
    // A modeless window cannot be shown while a modal one is up, so this form is there to make the
    // showing fail.
    ui::FormRef modal = ui::createForm<ui::Form>(ui::FormDecl(L"F_MODAL"));
    bool resultado = true;
    modal->on(ui::Event::Load, [&](ui::EventArgs&) {});
    p.desktop().user().script(L"F_MODAL").check([&](ui::Form& f) {
        // Starts as true, so the false expected below must come from this call. The form is then
        // unloaded to let the modal Show return.
        resultado = gestor->booMostrarPantallaSeleccion();
        f.Unload();
    });
    modal->Show(1);
    EXPECT_FALSE(resultado);
    EXPECT_EQ(p.desktop().boxTitles(), (std::vector<Text>{L"Mostrar Pantalla Seleccion"}));
    EXPECT_EQ(p.desktop().lastBox().prompt, errorDescription(err::ModalShown));
}

TEST(SeleccionCampos, PastTheTwentyFifthFieldAFieldHasNoColumn) {
    testing::ScopedDesktop desk;
    std::string mas;
    // Adds fields 9 to 27 to the eight of the test data. The grid has 25 columns, so field 25
    // fills column 24 and fields 26 and 27 get none, without any error.
    for (int i = 9; i <= 27; ++i)
        mas += "INSERT INTO PRUEBA_CAMPOS (ORDEN, CAMPO, TIPO, LONGITUD, VISIBLE, CAMPO_TABLA_CAS, TIT_CAS) VALUES (" +
            std::to_string(i) + ", 'EXTRA" + std::to_string(i) + "', 'NUM', '2', 'S', 'ESTADO', 'X" +
            std::to_string(i) + "');";
    Bases bases(mas);
    GestorRef gestor = prueba::nuevoGestor(bases);
    ASSERT_TRUE(gestor->booCargarConfiguracion(bases.definiciones));
    ASSERT_EQ(gestor->colCampos->Count(), 27);
    desk->user().script(L"F_SELECCION").check([](ui::Form& f) {
        ui::Grid& g = grid(f);
        EXPECT_EQ(g.TextMatrix(0, 24), L"X25");
        EXPECT_EQ(g.ColWidth(24), 960);
        EXPECT_EQ(g.Cols(), 25);
    });
    EXPECT_TRUE(gestor->booMostrarPantallaSeleccion());
    // This test does not use the fixture, so it clears the windows itself.
    ui::unloadAllForms();
}

// --- The printed list -------------------------------------------------------------------------

class Listado : public Seleccion {
protected:
    // The base step comes first because it sets the caption and the host; the printer and the
    // recording sink are then added so that pages can be read back as text.
    void SetUp() override {
        Seleccion::SetUp();
        p->setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{})});
        p->setPrintSink(hoja);
    }
    // The window of the loaded manager, ready to print without being shown.
    std::shared_ptr<F_SELECCION> ventana() {
        // Made without the manager's help, so the reference to it has to be set by hand. That
        // reference is weak: the fixture keeps the manager alive.
        auto v = ui::createForm<F_SELECCION>();
        v->objGesPresentacion = gestor;
        return v;
    }
    // Joins the lines of all pages of one document, so an index counts from the top of the first
    // page.
    std::vector<Text> lineas(std::size_t documento = 0) {
        std::vector<Text> v;
        for (const auto& pagina : hoja->documents().at(documento).pages)
            for (const auto& l : pagina.lines) v.push_back(l.text);
        return v;
    }
    std::shared_ptr<ui::RecordingPrintSink> hoja = std::make_shared<ui::RecordingPrintSink>();
};

// The column titles: each visible field's title fitted to its width after one blank.
const Text kTitulos = L"  Año NIF          Nombre    Municipio       Cuota Situació";

TEST_F(Listado, EveryDeclarationOfTheFilterPrintsInFixedColumnsBetweenDashLines) {
    cargar();
    // Sets the filter as the drop-down would and loads the list by hand. The 2023 declaration
    // drops out, leaving three.
    campo(L"EJERCICIO")->strValorSeleccion = L"2024";
    ASSERT_TRUE(gestor->booCargarDeclaraciones());
    auto v = ventana();
    // Called by name, as a host would reach it, which also covers its entry in the member table.
    callMethod(v, L"ImprimirLista");
    ASSERT_EQ(hoja->documents().size(), 1u);
    const Text cabecera = L"     " + kTitulos + L"     ";
    // The dash lines are as long as the column header with its five blanks on either side. Texts
    // too long for their column are cut, so "Pendiente" prints as "Pendient".
    const Text guiones(cabecera.size(), L'-');
    EXPECT_EQ(lineas(),
              (std::vector<Text>{
                  guiones,
                  L"     LISTADO DE DECLARACIONES",
                  guiones,
                  cabecera,
                  guiones,
                  L"",
                  L"      2024 11111111H    ZUBIRI    Donostia     1.234,89 Pendient",
                  L"      2024 22222222J  O'DONNELL   Irun             0,13 Presenta",
                  L"      2024 44444444A   BARRENA    Hernani               Presenta",
                  L"",
                  guiones,
                  L"     Número de declaraciones: 3",
                  guiones,
              }));
    const ui::PrintedDocument& d = hoja->documents()[0];
    EXPECT_EQ(d.orientation, ui::printer::Landscape);
    EXPECT_EQ(d.pages.at(0).lines.at(0).fontSize, 8);
    EXPECT_EQ(ui::screenMousePointer(), 0);
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Listado, WithNoDeclarationsTheFrameStaysAndWithoutAPrinterNothingHappens) {
    cargar();
    auto v = ventana();
    v->ImprimirLista();  // nothing loaded yet
    std::vector<Text> l = lineas();
    // The thirteen lines of the previous test less its three declarations.
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[5], L"");
    EXPECT_EQ(l[6], L"");
    EXPECT_EQ(l[8], L"     Número de declaraciones: 0");

    p->setPrinters({});
    v->ImprimirLista();
    EXPECT_EQ(hoja->documents().size(), 1u);
    EXPECT_TRUE(cajas().empty());
}

TEST_F(Listado, AZeroWidthFieldPrintsOneBlankAndWithNoVisibleFieldTheLineIsTenBlanks) {
    cargar();
    for (const Variant& c : *gestor->colCampos) campoDe(c)->booVisible = false;
    campo(L"NIF")->booVisible = true;
    campo(L"NIF")->lngLongitud = 0;
    ASSERT_TRUE(gestor->booCargarDeclaraciones());
    ventana()->ImprimirLista();
    std::vector<Text> l = lineas();
    // Five blanks, one for the empty column and five more make 11; a declaration line has no
    // closing margin, so it is 5 + 1 = 6. With no visible field the two margins alone give 10.
    EXPECT_EQ(l[3], Text(11, L' '));
    EXPECT_EQ(l[0], Text(11, L'-'));
    EXPECT_EQ(l[6], Text(6, L' '));
    campo(L"NIF")->booVisible = false;
    ventana()->ImprimirLista();
    EXPECT_EQ(lineas(1)[3], Text(10, L' '));
    EXPECT_EQ(lineas(1)[0], Text(10, L'-'));
}

TEST_F(Listado, AListCutShortIsReportedAndAbandonedSoTheNextOneStartsClean) {
    cargar();
    auto v = ventana();
    // Without a collection the printing fails part way. It must be reported, the open document
    // dropped and the pointer restored.
    gestor->colDeclaraciones = nullptr;
    v->ImprimirLista();
    EXPECT_EQ(p.desktop().boxTitles(), (std::vector<Text>{L"Imprimir Lista"}));
    EXPECT_TRUE(hoja->documents().empty());
    EXPECT_FALSE(ui::currentPrinter().documentOpen());
    EXPECT_EQ(ui::screenMousePointer(), 0);

    gestor->colDeclaraciones = Collection::create();
    v->ImprimirLista();
    // One document of ten lines: nothing from the failed attempt has been carried into it.
    ASSERT_EQ(hoja->documents().size(), 1u);
    EXPECT_EQ(lineas().size(), 10u);
}

}  // namespace
}  // namespace qm::outputs
