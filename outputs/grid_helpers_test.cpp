/*
 * Checks the grid procedures on a real grid control inside a form, with a recording desktop to
 * catch message boxes. The fixture builds a grid with a title row and three columns, and the tests
 * fill it, store and restore its widths and select a row. Text fitting needs no grid and is tested
 * on its own.
 */
#include "outputs/grid_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/testing.h"
#include "outputs/ini_rutas.h"
#include "platform/system/ini.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::outputs {
namespace {

using testing::ScopedPlatform;
using testing::ScratchDir;

// Builds rows in the shape CargarGrid expects: a collection of collections, with the texts keyed
// C1, C2 and so on by position.
CollectionRef filas(const std::vector<std::vector<Text>>& textos) {
    auto c = Collection::create();
    for (const auto& fila : textos) {
        auto f = Collection::create();
        for (const auto& t : fila) f->add(Variant(t), L"C" + std::to_wstring(f->Count() + 1));
        c->add(Variant(f));
    }
    return c;
}

class GridTest : public ::testing::Test {
protected:
    // Starts with two rows, one of them fixed, which is the smallest grid CargarGrid leaves
    // behind. The titles T0 to T2 let the tests see that row 0 is untouched.
    GridTest() {
        ui::FormDecl d(L"F_SELECCION");
        d.add(ui::ControlType::Grid, L"grdPresentacion").place(0, 0, 9000, 3000).cells(2, 3, 1, 0);
        form = ui::createForm<ui::Form>(d);
        grid = form->controlAs<ui::Grid>(L"grdPresentacion");
        for (int32_t c = 0; c < 3; ++c) grid->setTextMatrix(0, c, L"T" + std::to_wstring(c));
    }
    // Runs before the members are destroyed, so the forms are unloaded while the platform they use
    // still exists.
    ~GridTest() override { ui::unloadAllForms(); }

    std::vector<Text> fila(int32_t r) const {
        std::vector<Text> v;
        for (int32_t c = 0; c < grid->Cols(); ++c) v.push_back(grid->TextMatrix(r, c));
        return v;
    }

    ScopedPlatform p;
    ui::FormRef form;
    std::shared_ptr<ui::Grid> grid;
};

TEST_F(GridTest, TheDeclarationsReplaceTheRowsBelowTheTitles) {
    // Filling with ten rows first makes the next load shrink the grid, so leftover old rows would
    // show in the count.
    CollectionRef diez = filas(std::vector<std::vector<Text>>(10, {L"viejo", L"viejo", L"viejo"}));
    CargarGrid(*grid, diez);
    EXPECT_EQ(grid->Rows(), 11);
    // The TAB in the second row makes four texts for three columns, so c2 falls past the last
    // column and is lost.
    CollectionRef tres = filas({{L"a1", L"b1", L"c1"}, {L"a2", L"b\t2", L"c2"}, {L"a3", L"", L"c3"}});
    CargarGrid(*grid, tres);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(fila(0), (std::vector<Text>{L"T0", L"T1", L"T2"}));
    EXPECT_EQ(fila(1), (std::vector<Text>{L"a1", L"b1", L"c1"}));
    EXPECT_EQ(fila(2), (std::vector<Text>{L"a2", L"b", L"2"}));  // a TAB spreads over two cells
    EXPECT_EQ(fila(3), (std::vector<Text>{L"a3", L"", L"c3"}));

    CollectionRef ninguna = Collection::create();
    CargarGrid(*grid, ninguna);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(fila(0), (std::vector<Text>{L"T0", L"T1", L"T2"}));
    EXPECT_EQ(fila(1), (std::vector<Text>{L"", L"", L""}));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(GridTest, ARowThatIsNoCollectionIsReportedAndTheOthersLoad) {
    CollectionRef lista = filas({{L"a1"}, {L"a3"}});
    // The third argument puts the bad item before position 2, between two good rows, so the test
    // shows that loading goes on after it.
    lista->Add(Variant(L"no es una fila"), Variant(), Variant(int32_t{2}));
    CargarGrid(*grid, lista);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 0), L"a1");
    EXPECT_EQ(grid->TextMatrix(2, 0), L"a3");
    EXPECT_EQ(p.desktop().boxTitles(), std::vector<Text>{L"CargarGrid"});
    EXPECT_EQ(p.desktop().lastBox().icon(), ui::mb::Information);

    p.desktop().clear();
    // A null collection gives an empty text and a box with an empty title.
    CollectionRef nada;
    EXPECT_EQ(strFilaGrid(nada), L"");
    EXPECT_EQ(p.desktop().boxTitles(), std::vector<Text>{L""});
    CollectionRef una = asCollection(filas({{L"x", L"y"}})->at(1));
    EXPECT_EQ(strFilaGrid(una), L"x\ty\t");
}

TEST_F(GridTest, ColumnWidthsKeptInThePersonalFile) {
    ScratchDir dir;
    const Text ini = dir.file(L"QM47_Outputs.INI");
    grid->setColWidth(0, 500);
    grid->setColWidth(1, 1500);
    grid->setColWidth(2, 2500);
    CargarAnchosColumnas(*grid, L"grdPresentacion", ini);  // no file: nothing changes
    EXPECT_EQ((std::vector<int32_t>{grid->ColWidth(0), grid->ColWidth(1), grid->ColWidth(2)}),
              (std::vector<int32_t>{500, 1500, 2500}));

    // Saving writes only the keys of the present columns and leaves other keys in the section as
    // they are.
    EscribirIni(ini, L"grdPresentacion", L"COLWIDTH 9", L"77");  // a column the grid no longer has
    GuardarAnchosColumnas(*grid, L"grdPresentacion", ini);
    Text claves;
    sys::iniReadKeyNames(ini, L"grdPresentacion", 4096, claves);
    // The names are separated by NUL characters, so the length must be given: four names of 10
    // characters, each with its NUL, make 44.
    EXPECT_EQ(claves, Text(L"COLWIDTH 9\0COLWIDTH 1\0COLWIDTH 2\0COLWIDTH 3\0", 44));
    EXPECT_EQ(strLeerIni(ini, L"grdPresentacion", L"COLWIDTH 1", L""), L"500");

    EscribirIni(ini, L"grdPresentacion", L"COLWIDTH 1", L"0");       // hides column 0
    // The half is rounded to the even neighbour, so 1234.5 becomes 1234.
    EscribirIni(ini, L"grdPresentacion", L"COLWIDTH 2", L"1234.5");  // rounded to a whole number
    EscribirIni(ini, L"grdPresentacion", L"COLWIDTH 3", L"ancho");   // no number: hidden
    // Set to a visible width first, so that the 0 found afterwards must have come from the file.
    grid->setColWidth(0, 10);
    CargarAnchosColumnas(*grid, L"grdPresentacion", ini);
    EXPECT_EQ((std::vector<int32_t>{grid->ColWidth(0), grid->ColWidth(1), grid->ColWidth(2)}),
              (std::vector<int32_t>{0, 1234, 0}));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(GridTest, MarkingSelectsTheWholeRow) {
    grid->setCols(5);
    CollectionRef cinco = filas(std::vector<std::vector<Text>>(5, {L"a", L"b", L"c", L"d", L"e"}));
    CargarGrid(*grid, cinco);
    // Moves the current cell off column 0, so the selection starts there only if MarcarFilaGrid
    // moves it back.
    grid->setCol(2);
    MarcarFilaGrid(*grid, 3);
    EXPECT_EQ((std::vector<int32_t>{grid->Row(), grid->RowSel(), grid->Col(), grid->ColSel()}),
              (std::vector<int32_t>{3, 3, 0, 4}));
    MarcarFilaGrid(*grid, 99);  // no such row: passed over
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(TextoJustificadoTest, ATextFittedToItsWidth) {
    testing::ScopedDesktop desk;
    // Three blanks are spare: one goes to the left and two to the right.
    EXPECT_EQ(varTextoJustificado(L"abc", 12, 6), Variant(L" abc  "));  // the odd blank on the right
    EXPECT_EQ(varTextoJustificado(L"abcdef", 11, 3), Variant(L"abc"));
    EXPECT_EQ(varTextoJustificado(L"ab", 10, 4), Variant(L"  ab"));
    // Outer blanks are removed before fitting, so the text moves to the left edge and is padded
    // again to four.
    EXPECT_EQ(varTextoJustificado(L" ab ", 11, 4), Variant(L"ab  "));
    EXPECT_EQ(varTextoJustificado(L"-12", 10, 5), Variant(L"  -12"));  // a text, not a number
    EXPECT_TRUE(desk->boxes().empty());
}

}  // namespace
}  // namespace qm::outputs
