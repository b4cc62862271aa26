/*
 * Drives the pick-list window through a scripted user on a simulated desktop and checks what the
 * caller gets back. Most tests first queue actions and checks with guion, then call desplegar,
 * which opens the window by way of the screen manager and returns once it has closed; the script
 * must therefore be complete before that call. Expectations on the window itself run inside the
 * script's check steps, while it is open. Afterwards the tests look at the returned choice, the
 * actions the window refused and the message boxes shown. The last test creates the window
 * directly, without showing it.
 */
#include "screens/f_lista.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/grid.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/text_metrics.h"
#include "screens/gestor_pantallas.h"

namespace qm::screens {
namespace {

// A code list as the storage object's booAgregarLista builds it: entries keyed "K_" and the
// code, each "CODIGO", "DES_CAS", "DES_EUS".
CollectionRef lista(std::vector<std::array<const wchar_t*, 3>> entradas) {
    // Each entry is itself a collection, with the three texts under the keys that cargar and
    // elegir read.
    auto l = Collection::create();
    for (const auto& [codigo, cas, eus] : entradas) {
        auto e = Collection::create();
        e->add(Variant(codigo), Text(L"CODIGO"));
        e->add(Variant(cas), Text(L"DES_CAS"));
        e->add(Variant(eus), Text(L"DES_EUS"));
        l->add(Variant(e), L"K_" + Text(codigo));
    }
    return l;
}

// The entries are not in code order, so a test can tell that the grid keeps the list's order: 1059
// comes last, in row 2. Each description differs between the languages, so reading the wrong
// column shows up.
CollectionRef municipios() {
    return lista({{L"20069", L"Donostia / San Sebastián", L"Donostia"},
                  {L"48020", L"Bilbao", L"Bilbo"},
                  {L"1059", L"Vitoria-Gasteiz", L"Gasteiz"}});
}

class ListaTest : public ::testing::Test {
protected:
    // Windows are unloaded while the desktop still exists, as desk is destroyed only after this
    // runs. The check then fails a test whose script ended before its window had closed.
    void TearDown() override {
        ui::unloadAllForms();
        EXPECT_FALSE(desk->user().ranOutOfScript());
    }

    // What a caller learns from one showing: the return value and the two texts passed back
    // through the arguments.
    struct Eleccion {
        bool aceptada;
        Text codigo, descripcion;
    };
    // booDesplegarListaDescripciones by name; the optional arguments left out when not given.
    Eleccion desplegar(const Variant& l, const Text& idioma, std::optional<Text> titulo = std::nullopt,
                       int32_t ancho = 0, int32_t alto = 0) {
        // The last two arguments are outputs. They start as "?", so a call that left them alone
        // could not pass for one that returned empty texts.
        Args a{l, Variant(idioma), Variant(L"?"), Variant(L"?")};
        // The three optional arguments go in together or not at all. With only a width of 6000
        // given, the call also passes an empty title and a height of 0, which keeps the design
        // height.
        if (titulo || ancho || alto) a.insert(a.end(), {Variant(titulo.value_or(L"")), Variant(ancho), Variant(alto)});
        Variant r = CallByName(ObjectRef(gp), L"booDesplegarListaDescripciones", CallKind::Method, a);
        return {r == Variant(true), a[2].text(), a[3].text()};
    }
    ui::WindowScript& guion() { return desk->user().script(L"F_LISTA"); }

    // Declared before gp, so the desktop is built first and destroyed last, and outlives the
    // screen manager.
    testing::ScopedDesktop desk;
    std::shared_ptr<clsGestorPantallas> gp = std::make_shared<clsGestorPantallas>();
};

// Runs each way of closing the window through the same call. The accepting cases expect the code
// and the description in the language shown, the others false and two empty texts.
TEST_F(ListaTest, TheUserPicksAnEntryInTheLanguageShown) {
    struct Caso {
        const char* nombre;
        Text idioma;
        std::function<void(ui::WindowScript&)> accion;
        Eleccion esperada;
    };
    // In the row actions the last number is the grid row, counted from 0: row 1 is Bilbao and row
    // 2 Vitoria-Gasteiz. The -1 stands where a button would have its index, as grdLista has none.
    const Caso casos[] = {
        {"a double click accepts that row",
         L"C",
         [](auto& g) { g.dblClickRow(L"grdLista", -1, 1); },
         {true, L"48020", L"Bilbao"}},
        {"Enter accepts the selected row, in Basque",
         L"E",
         [](auto& g) { g.selectRow(L"grdLista", -1, 2).pressEnter(); },
         {true, L"1059", L"Gasteiz"}},
        {"the accept button takes the first row when none was chosen",
         L"C",
         [](auto& g) { g.click(L"cmd", 0); },
         {true, L"20069", L"Donostia / San Sebastián"}},
        {"a lower-case code means Spanish",
         L"e",
         [](auto& g) { g.dblClickRow(L"grdLista", -1, 0); },
         {true, L"20069", L"Donostia / San Sebastián"}},
        {"Esc cancels", L"C", [](auto& g) { g.selectRow(L"grdLista", -1, 1).pressEsc(); }, {false, L"", L""}},
        {"the cancel button", L"E", [](auto& g) { g.click(L"cmd", 1); }, {false, L"", L""}},
        {"the close box accepts nothing",
         L"C",
         [](auto& g) { g.selectRow(L"grdLista", -1, 1).close(); },
         {false, L"", L""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.accion(guion());
        Eleccion e = desplegar(Variant(municipios()), c.idioma);
        EXPECT_EQ(e.aceptada, c.esperada.aceptada);
        EXPECT_EQ(e.codigo, c.esperada.codigo);
        EXPECT_EQ(e.descripcion, c.esperada.descripcion);
    }
    // No action was refused, so each case reached its result through the control it names and not
    // by way of a disabled one.
    EXPECT_TRUE(desk->user().refused().empty());
    EXPECT_TRUE(desk->boxes().empty());
}

// What the window shows: its caption, the codes and descriptions, the columns, the captions of
// the buttons in the language; centred on the screen, modal, the caller's list held.
TEST_F(ListaTest, ShowsTheListInItsGrid) {
    CollectionRef l = municipios();
    std::weak_ptr<ui::Form> ventana;
    guion()
        .check([&](ui::Form& f) {
            // Only a weak reference is kept: a shared one would hold the window alive and make the
            // expired() check after the call fail.
            ventana = std::static_pointer_cast<ui::Form>(f.shared_from_this());
            EXPECT_TRUE(f.isModal());
            EXPECT_EQ(f.owner(), nullptr);
            // The leading blank is put there by cargar, which sets L" " + strTitulo.
            EXPECT_EQ(f.Caption(), L" Municipios");
            // The simulated screen measures 15360 by 11520, which puts the window at 5565 and
            // 4042; the integer division drops the half of 4042.5.
            EXPECT_EQ(f.Left(), (15360 - 4230) / 2);
            EXPECT_EQ(f.Top(), (11520 - 3435) / 2);
            EXPECT_EQ(getProperty(f.shared_from_this(), L"Lista"), Variant(l));
            auto grid = f.controlAs<ui::Grid>(L"grdLista");
            // Three rows for three entries: the design's blank row is gone. An ASSERT is used
            // because the cell checks below need those rows.
            ASSERT_EQ(grid->Rows(), 3);
            EXPECT_EQ(grid->TextMatrix(0, 0), L"20069");
            EXPECT_EQ(grid->TextMatrix(0, 1), L"Donostia");
            EXPECT_EQ(grid->TextMatrix(2, 1), L"Gasteiz");
            EXPECT_EQ(grid->ColWidth(0), 1000);
            EXPECT_EQ(grid->ColAlignment(0), 3);
            // These descriptions are all narrower than the minimum, so the column stays at 3500.
            EXPECT_EQ(grid->ColWidth(1), 3500);
            EXPECT_EQ(grid->ColAlignment(1), 0);
            EXPECT_TRUE(grid->WordWrap());
            EXPECT_EQ(f.controlAs<ui::CommandButton>(L"cmd", 0)->Caption(), L"&Onartu");
            EXPECT_EQ(f.controlAs<ui::CommandButton>(L"cmd", 1)->Caption(), L"&Utzi");
            EXPECT_FALSE(f.control(L"picImagen")->Visible());
        })
        .click(L"cmd", 1);
    desplegar(Variant(l), L"E", Text(L"Municipios"));
    EXPECT_TRUE(ventana.expired());  // released once it has closed

    // No title, or an empty one: the organisation's name; Spanish captions.
    for (std::optional<Text> titulo : {std::optional<Text>(), std::optional<Text>(L"")}) {
        guion()
            .check([](ui::Form& f) {
                EXPECT_EQ(f.Caption(), L" Ondarrate Bulegoa");
                EXPECT_EQ(f.controlAs<ui::CommandButton>(L"cmd", 0)->Caption(), L"&Aceptar");
                EXPECT_EQ(f.controlAs<ui::CommandButton>(L"cmd", 1)->Caption(), L"&Cancelar");
            })
            .click(L"cmd", 1);
        desplegar(Variant(l), L"C", titulo);
    }
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ListaTest, TheDescriptionColumnFitsTheWidestDescriptionInCapitals) {
    // The blanks at both ends must not count, as cargar trims before measuring. The long text is
    // the Basque one, so the test also depends on the width being taken from the language shown.
    const wchar_t* larga = L" Arrasate / Mondragón, Gipuzkoako udalerria ";
    guion()
        .check([&](ui::Form& f) {
            auto grid = f.controlAs<ui::Grid>(L"grdLista");
            // Measures the expected text apart from the window, with the grid's own font name and
            // size.
            ui::FontDecl fuente;
            fuente.name = grid->FontName(), fuente.size = grid->FontSize();
            const int32_t ancho = ui::textWidthTwips(fuente, L"ARRASATE / MONDRAGÓN, GIPUZKOAKO UDALERRIA");
            // Without this, a text narrower than the minimum would leave the test saying nothing
            // about the measuring.
            ASSERT_GT(ancho, 3500);
            EXPECT_EQ(grid->ColWidth(1), ancho);
        })
        .click(L"cmd", 1);
    desplegar(Variant(lista({{L"1", L"Bilbao", L"Bilbo"}, {L"2", L"Mondragón", larga}})), L"E");
}

TEST_F(ListaTest, AnEmptyListLeavesOnlyCancel) {
    guion()
        .check([](ui::Form& f) {
            auto grid = f.controlAs<ui::Grid>(L"grdLista");
            // The design's blank row stays, since cargar removes it only after adding at least one
            // entry.
            EXPECT_EQ(grid->Rows(), 1);
            EXPECT_EQ(grid->TextMatrix(0, 0), L"");
            EXPECT_FALSE(grid->Enabled());
            EXPECT_FALSE(f.control(L"cmd", 0)->Enabled());
        })
        .click(L"cmd", 0)
        .dblClickRow(L"grdLista", -1, 0)
        .pressEnter()
        .close();
    Eleccion e = desplegar(Variant(Collection::create()), L"C");
    EXPECT_FALSE(e.aceptada);
    EXPECT_EQ(e.codigo, L"");
    // Neither accept is available, and Enter finds no enabled default button: the window stays
    // open for the close box.
    EXPECT_EQ(desk->user().refused().size(), 2u);
    EXPECT_TRUE(desk->boxes().empty());
}

// The buttons keep their distance from the right and bottom edges, the grid grows with the
// window; a size the layout cannot follow is skipped without a word.
TEST_F(ListaTest, TheLayoutFollowsTheWindowsSize) {
    // Gathers the positions in a fixed order: window width and height, left and top of accept,
    // left and top of cancel, grid width and height.
    auto lugar = [](ui::Form& f) {
        auto c = [&](const Text& n, int16_t i = -1) { return f.control(n, i); };
        return std::vector<int32_t>{f.Width(),
                                    f.Height(),
                                    c(L"cmd", 0)->Left(),
                                    c(L"cmd", 0)->Top(),
                                    c(L"cmd", 1)->Left(),
                                    c(L"cmd", 1)->Top(),
                                    c(L"grdLista")->Width(),
                                    c(L"grdLista")->Height()};
    };
    guion()
        .check([&](ui::Form& f) {
            // The window opens 6000 wide, 1770 more than its design, so both buttons sit 1770
            // further right (1770 to 3540, 2970 to 4740) and the grid grows from 4035 to 5805. The
            // heights are those of the design.
            EXPECT_EQ(lugar(f), (std::vector<int32_t>{6000, 3435, 3540, 2970, 4740, 2970, 5805, 2805}));
        })
        .resize(5000, 4000)
        .check([&](ui::Form& f) {
            // Measured from the design, not from the size before: 770 wider and 565 taller, which
            // gives the accept button 2540 and 3535, and the grid 4805 by 3370.
            EXPECT_EQ(lugar(f), (std::vector<int32_t>{5000, 4000, 2540, 3535, 3740, 3535, 4805, 3370}));
        })
        .resize(1000, 500)
        .check([&](ui::Form& f) {
            // The grid cannot be given a negative height: it keeps the one it had.
            EXPECT_EQ(lugar(f), (std::vector<int32_t>{1000, 500, -1460, 35, -260, 35, 805, 3370}));
        })
        .pressEsc();
    desplegar(Variant(municipios()), L"C", std::nullopt, 6000, 0);
    EXPECT_TRUE(desk->boxes().empty());
}

// A list that cannot be read shows no entry and leaves only cancel.
TEST_F(ListaTest, AListThatIsNotOneIsReportedAndNothingIsAccepted) {
    // With no entries the accept button is disabled, so the click is refused and the window waits
    // for the close.
    guion().click(L"cmd", 0).close();
    Eleccion e = desplegar(Variant::nothing(), L"C");
    EXPECT_FALSE(e.aceptada);
    EXPECT_EQ(e.codigo, L"");
    EXPECT_EQ(e.descripcion, L"");
    EXPECT_EQ(desk->user().refused().size(), 1u);
    // The two "Load" boxes come from cargar, which reads the list once to measure and once to fill
    // and reports each failure. The first title is not one of its own; the window still opens
    // after it.
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Desplegar Lista Descripciones", L"Load", L"Load"}));
}

// The window reads the caller's list, not a copy: a row the list no longer holds when the user
// accepts is no acceptance.
TEST_F(ListaTest, ARowTheListNoLongerHoldsIsNotAccepted) {
    CollectionRef l = municipios();
    // Removes the third entry by position while grid row 2 is still selected. elegir then asks for
    // entry 2 + 1 = 3, which fails inside a quiet step, so no box appears and the window still
    // closes.
    guion().selectRow(L"grdLista", -1, 2).check([&](ui::Form&) { l->Remove(Variant(int32_t{3})); }).pressEnter();
    Eleccion e = desplegar(Variant(l), L"C");
    EXPECT_FALSE(e.aceptada);
    EXPECT_EQ(e.codigo, L"");
    EXPECT_TRUE(desk->boxes().empty());
}

// Creating the window runs Initialize but not Load, so the values read here are the starting ones
// and the controls still have their design geometry.
TEST(F_LISTAWindow, ItsDesignAndCreationValues) {
    testing::ScopedDesktop desk;
    auto f = ui::createForm<F_LISTA>();
    ObjectRef porNombre = f;
    // Reading by name also checks that describe registers these members.
    EXPECT_EQ(getProperty(porNombre, L"strIdioma"), Variant(L"C"));
    EXPECT_EQ(getProperty(porNombre, L"strTitulo"), Variant(L"Ondarrate Bulegoa"));
    EXPECT_EQ(getProperty(porNombre, L"lngAncho"), Variant(int32_t{0}));
    EXPECT_EQ(getProperty(porNombre, L"booAceptar"), Variant(false));
    EXPECT_EQ(getProperty(porNombre, L"strCodigo"), Variant(L""));
    EXPECT_TRUE(getProperty(porNombre, L"Lista").isNothing());
    EXPECT_FALSE(f->isLoaded());
    const ui::FormDecl& d = f->design();
    EXPECT_EQ(d.caption, L"Lista");
    EXPECT_EQ(d.borderStyle, ui::border::Sizable);
    EXPECT_FALSE(d.minButton);
    EXPECT_FALSE(d.icon.empty());
    EXPECT_EQ(d.startUpPosition, ui::startup::CenterScreen);
    EXPECT_EQ(std::vector<int32_t>({d.left, d.top, d.width, d.height}), std::vector<int32_t>({60, 345, 4230, 3435}));
    auto grid = f->controlAs<ui::Grid>(L"grdLista");
    // Rows, columns, fixed rows and fixed columns, in that order.
    EXPECT_EQ(std::vector<int32_t>({grid->Rows(), grid->Cols(), grid->FixedRows(), grid->FixedCols()}),
              std::vector<int32_t>({1, 2, 0, 0}));
    auto aceptar = f->controlAs<ui::CommandButton>(L"cmd", 0);
    auto cancelar = f->controlAs<ui::CommandButton>(L"cmd", 1);
    EXPECT_TRUE(aceptar->Default());
    EXPECT_TRUE(cancelar->Cancel());
    EXPECT_EQ(cancelar->Caption(), L"&Cancelar");
    EXPECT_EQ(std::vector<int32_t>({aceptar->Left(), aceptar->Top(), aceptar->Width(), aceptar->Height()}),
              std::vector<int32_t>({1770, 2970, 1155, 435}));
    EXPECT_EQ(f->control(L"picImagen")->Left(), 315);
    f->Unload();
}

}  // namespace
}  // namespace qm::screens
