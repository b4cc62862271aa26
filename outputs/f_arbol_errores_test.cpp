/*
 * Tests the error-tree window through its owner: a fixture builds a clsArbolErrores, writes a
 * script for the user of a simulated desktop, and lets MostrarVentana show the window. What the
 * window displays is copied out by check callbacks while it is open, and compared once the call
 * has returned. The cases cover the nodes and their pictures, the removal of empty groups,
 * failures during the load, the printed listing, a desktop with no printers, and resizing. Message
 * boxes, refused clicks and printed pages are recorded by the simulated platform, so a test can
 * also assert that nothing unexpected happened.
 */
#include "outputs/f_arbol_errores.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/testing.h"
#include "outputs/arbol_errores.h"
#include "outputs/ges_msg.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/tree_view.h"

namespace qm::outputs {
namespace {

// A caption table filled in memory with the window's two codes.
std::shared_ptr<clsGesMSG> textos(const Text& titulo = L"Errores") {
    // The C and E texts differ on purpose: the tests expect the C text, so a window that picked
    // the other entry would fail them.
    auto t = std::make_shared<clsGesMSG>();
    // The second caption is wrapped in Text so that both pairs have the same type; a braced list
    // of unlike pairs cannot be deduced in a range for.
    for (auto [codigo, cas] : {std::pair{L"M_LISTA_ERRORES", titulo}, std::pair{L"M_SALIR", Text(L"&Salir")}}) {
        auto e = Collection::create();
        e->add(Variant(cas), L"C");
        e->add(Variant(L"eus"), L"E");
        t->colMensajes->add(Variant(e), codigo);
    }
    return t;
}

// What a node shows: its text, its picture (0 for none), its depth and whether it is expanded.
struct Nodo {
    Text texto;
    int16_t imagen;
    int32_t nivel;
    bool desplegado;
    // Compares member by member, which lets a whole vector of nodes be checked with one EXPECT_EQ.
    friend bool operator==(const Nodo&, const Nodo&) = default;
};
// Lets the test library print nodes when a comparison fails. The text is narrowed character by
// character, so accented letters may print oddly; the comparison itself works on the wide text.
std::ostream& operator<<(std::ostream& os, const Nodo& n) {
    return os << std::string(n.texto.begin(), n.texto.end()) << "/" << n.imagen << "/" << n.nivel << "/"
              << n.desplegado;
}

// Flattens the tree into plain values that outlive the window. Children of collapsed nodes are
// included too, because the walk goes over the node collection and not over what is visible. An
// empty picture becomes 0, so "no picture" can be compared as a number.
std::vector<Nodo> nodos(ui::Form& f) {
    std::vector<Nodo> v;
    for (const auto& n : f.controlAs<ui::TreeView>(L"Arbol")->nodes())
        v.push_back({n->text(), n->Image().isEmpty() ? int16_t{0} : CInt(n->Image()), n->depth(), n->Expanded()});
    return v;
}

// Holds the simulated platform and the tree under test. The destructor body runs before the
// members are destroyed, so any form left open is unloaded while both the tree and the platform
// still exist.
class ArbolVentanaTest : public ::testing::Test {
protected:
    ~ArbolVentanaTest() override { ui::unloadAllForms(); }

    // Shows the tree with the scripted user's actions for the window.
    void mostrar(const std::function<void(ui::WindowScript&)>& guion, Variant mensajes, bool eliminar = true) {
        // The script has to be in place first: MostrarVentana is modal and returns only when the
        // window has closed, so nothing could act on the window afterwards.
        guion(p.desktop().user().script(L"F_ARBOL_ERRORES"));
        arbol.MostrarVentana(mensajes, eliminar);
    }
    void mostrar(const std::function<void(ui::WindowScript&)>& guion) { mostrar(guion, Variant(textos())); }

    // Declared before the tree, and therefore built before it and destroyed after it.
    testing::ScopedPlatform p;
    clsArbolErrores arbol;
};

// Checks how entry texts are put together and which picture each kind of node gets. GRUPO shows 2,
// INFORMATIVO 3 and every error entry 1; AVISO has no picture of its own, so its result depends on
// the depth.
TEST_F(ArbolVentanaTest, GroupsAndEntriesAsNodesWithPictures) {
    arbol.AgregarGrupo(L"Declarante", L"DEC", L"", true, L"GRUPO");
    arbol.AgregarGrupo(L"Datos", L"DAT", L"DEC", false, L"INFORMATIVO");
    arbol.AgregarGrupo(L"Otros", L"OTR", L"DEC", true, L"AVISO");
    arbol.AgregarGrupo(L"Suelto", L"SUE", L"", false, L"AVISO");
    // Field, message and value combine into "NIF: Falta '12'". An empty part leaves out its own
    // punctuation: a field alone gives "CAMPO:" and a value alone gives the quoted value.
    arbol.booAgregarError(L"DEC", L"Falta", L"NIF", L"12");
    arbol.booAgregarError(L"DEC", L"Sólo el mensaje", L"", L"");
    arbol.booAgregarError(L"DEC", L"", L"", L"");  // gives no node
    arbol.booAgregarError(L"DAT", L"", L"CAMPO", L"");
    arbol.booAgregarError(L"OTR", L"", L"", L"valor");
    arbol.booAgregarError(L"SUE", L"e", L"", L"");
    std::vector<Nodo> vistos;
    Text titulo, salir;
    mostrar([&](ui::WindowScript& s) {
        s.check([&](ui::Form& f) {
             vistos = nodos(f);
             titulo = f.Caption();
             salir = f.controlAs<ui::CommandButton>(L"cmd", 4)->Caption();
         }).click(L"cmd", 4);
    });
    EXPECT_EQ(vistos,
              (std::vector<Nodo>{{L"Declarante", 2, 0, true},
                                 {L"NIF: Falta '12'", 1, 1, false},
                                 {L"Sólo el mensaje", 1, 1, false},
                                 {L"Datos", 3, 1, false},
                                 {L"CAMPO:", 1, 2, false},
                                 {L"Otros", 2, 1, true},  // a child of a kind without picture: 2
                                 {L"'valor'", 1, 2, false},
                                 {L"Suelto", 0, 0, false},  // a top-level one: none
                                 {L"e", 1, 1, false}}));
    EXPECT_EQ(titulo, L"Errores");
    EXPECT_EQ(salir, L"&Salir");
    EXPECT_FALSE(p.desktop().user().ranOutOfScript());
    EXPECT_TRUE(p.desktop().boxes().empty());
    EXPECT_EQ(arbol.colErrores->Count(), 4);  // the window changes nothing
}

// Covers the three outcomes for empty groups: a tree without groups opens nothing, a false second
// argument keeps the empty group, and the default true removes it from the tree itself, not just
// from the view.
TEST_F(ArbolVentanaTest, EmptyGroupsGoFirstUnlessToldOtherwise) {
    Variant mensajes(textos());
    bool eliminar = true;
    arbol.MostrarVentana(mensajes, eliminar);  // an empty tree: no window at all
    EXPECT_TRUE(p.desktop().user().windows().empty());

    arbol.AgregarGrupo(L"Vacío", L"V", L"", false, L"");
    std::vector<Nodo> vistos;
    mostrar([&](ui::WindowScript& s) { s.check([&](ui::Form& f) { vistos = nodos(f); }).close(); }, Variant(textos()),
            false);
    EXPECT_EQ(vistos, (std::vector<Nodo>{{L"Vacío", 0, 0, false}}));
    EXPECT_EQ(arbol.colErrores->Count(), 1);

    // Every group empty: all removed, and the window still shown, with no node.
    vistos.clear();
    mostrar([&](ui::WindowScript& s) { s.check([&](ui::Form& f) { vistos = nodos(f); }).click(L"cmd", 4); });
    // Two windows and not three, since the first call, on the tree without groups, opened none.
    EXPECT_EQ(p.desktop().user().windows().size(), 2u);
    EXPECT_TRUE(vistos.empty());
    EXPECT_EQ(arbol.colErrores->Count(), 0);
}

// Checks that one failed step does not stop the rest of the load. The two refused groups ask to be
// expanded while "Bien" does not, so a setting that landed on the last good node would show up as
// true in its place.
TEST_F(ArbolVentanaTest, FailuresOfTheLoadAreEachReported) {
    arbol.AgregarGrupo(L"Bien", L"BIEN", L"", false, L"ERROR");
    arbol.AgregarGrupo(L"Huérfano", L"HUERFANO", L"NO_HAY", true, L"ERROR");
    arbol.AgregarGrupo(L"Número", L"123", L"", true, L"ERROR");  // the tree view refuses a key of digits
    for (const wchar_t* g : {L"BIEN", L"HUERFANO", L"123"}) arbol.booAgregarError(g, L"e", L"", L"");
    std::vector<Nodo> vistos;
    Text titulo;
    mostrar(
        [&](ui::WindowScript& s) {
            s.check([&](ui::Form& f) {
                 vistos = nodos(f);
                 titulo = f.Caption();
             }).close();
        },
        Variant());  // no caption table
    // The refused groups' nodes and entries cannot be added; no other node takes their settings.
    EXPECT_EQ(vistos, (std::vector<Nodo>{{L"Bien", 1, 0, false}, {L"e", 1, 1, false}}));
    EXPECT_EQ(titulo, L"Listado de Errores _");
    // Five boxes: one for the absent caption table, then two for each refused group, its node and
    // its single entry.
    EXPECT_EQ(p.desktop().boxTitles(), std::vector<Text>(5, L"Form Load"));
    EXPECT_EQ(p.desktop().boxes()[0].prompt, errorDescription(err::ObjectNotSet));
}

// Prints on a printer other than the current one and checks the choice, the page settings and the
// text line by line.
TEST_F(ArbolVentanaTest, TheTreePrintedAsAnIndentedListing) {
    auto recogidos = std::make_shared<ui::RecordingPrintSink>();
    p->setPrintSink(recogidos);
    auto matricial = std::make_shared<ui::Printer>(L"Matricial", std::vector<Text>{});
    // Starts in landscape so that the portrait document expected below proves that printing sets
    // the orientation itself.
    matricial->setOrientation(ui::printer::Landscape);
    p->setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{}), matricial});
    arbol.AgregarGrupo(L"G", L"G", L"", false, L"GRUPO");  // collapsed: still printed whole
    arbol.AgregarGrupo(L"H", L"H", L"G", false, L"ERROR");
    arbol.AgregarGrupo(L"I", L"I", L"", false, L"");
    arbol.AgregarGrupo(L"J", L"J", L"G", false, L"");  // added after a later sibling of its parent
    arbol.booAgregarError(L"G", L"E", L"", L"");
    arbol.booAgregarError(L"H", L"F", L"", L"");
    arbol.booAgregarError(L"I", L"K", L"", L"");
    arbol.booAgregarError(L"J", L"L", L"", L"");
    Text elegida;
    mostrar([&](ui::WindowScript& s) {
        s.check([&](ui::Form& f) {
             auto lista = f.controlAs<ui::ComboBox>(L"cboImpresoras");
             elegida = lista->text();
             EXPECT_EQ(lista->ListCount(), 2);
             EXPECT_TRUE(f.control(L"cmdImprimir")->Enabled());
         })
            .choose(L"cboImpresoras", -1, L"Matricial")
            .click(L"cmdImprimir")
            .click(L"cmd", 4);
    });
    EXPECT_EQ(elegida, L"Laser");
    ASSERT_EQ(recogidos->documents().size(), 1u);
    const ui::PrintedDocument& doc = recogidos->documents()[0];
    EXPECT_EQ(doc.deviceName, L"Matricial");
    EXPECT_EQ(doc.orientation, ui::printer::Portrait);
    EXPECT_EQ(ui::currentPrinter().DeviceName(), L"Matricial");  // stays current
    std::vector<std::pair<Text, bool>> lineas;
    for (const auto& page : doc.pages)
        for (const auto& l : page.lines) {
            lineas.emplace_back(l.text, l.bold);
            EXPECT_EQ(l.fontSize, 8);
            EXPECT_EQ(toUpper(l.fontName).substr(0, 7), L"COURIER");
        }
    EXPECT_EQ(lineas,
              (std::vector<std::pair<Text, bool>>{{L"Errores", true},
                                                  {L"-------", true},
                                                  {L"", true},
                                                  {L"G", true},
                                                  {L"  E", false},
                                                  {L"  H", false},
                                                  {L"    F", false},
                                                  {L"I", true},
                                                  {L"  K", false},
                                                  {L"  J", false},
                                                  {L"    L", false}}));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

// With an empty printer list the print button is disabled, so the scripted click is recorded as
// refused and no document or message box results.
TEST_F(ArbolVentanaTest, WithoutPrintersThereIsNothingToPrintOn) {
    auto recogidos = std::make_shared<ui::RecordingPrintSink>();
    p->setPrintSink(recogidos);
    p->setPrinters({});
    arbol.AgregarGrupo(L"G", L"G", L"", false, L"");
    arbol.booAgregarError(L"G", L"E", L"", L"");
    mostrar([&](ui::WindowScript& s) {
        s.check([&](ui::Form& f) {
             EXPECT_EQ(f.controlAs<ui::ComboBox>(L"cboImpresoras")->ListCount(), 0);
             EXPECT_FALSE(f.control(L"cmdImprimir")->Enabled());
         })
            .click(L"cmdImprimir")
            .close();
    });
    EXPECT_TRUE(recogidos->documents().empty());
    EXPECT_EQ(p.desktop().user().refused(), std::vector<Text>{L"F_ARBOL_ERRORES: click cmdImprimir"});
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(ArbolVentanaTest, TheControlsFollowTheWindowsSize) {
    arbol.AgregarGrupo(L"G", L"G", L"", false, L"");
    arbol.booAgregarError(L"G", L"E", L"", L"");
    std::vector<int32_t> antes, despues;
    // The values come in a fixed order: three widths, two heights, the printer list's top, then
    // left and top of the exit button and of the print button. The expected vectors below rely on
    // that order.
    auto medir = [](ui::Form& f) {
        std::vector<int32_t> v;
        for (const wchar_t* c : {L"Arbol", L"Fra", L"cboImpresoras"}) v.push_back(f.control(c)->Width());
        for (const wchar_t* c : {L"Arbol", L"Fra"}) v.push_back(f.control(c)->Height());
        v.push_back(f.control(L"cboImpresoras")->Top());
        v.push_back(f.control(L"cmd", 4)->Left());
        v.push_back(f.control(L"cmd", 4)->Top());
        v.push_back(f.control(L"cmdImprimir")->Left());
        v.push_back(f.control(L"cmdImprimir")->Top());
        return v;
    };
    mostrar([&](ui::WindowScript& s) {
        s.check([&](ui::Form& f) { antes = medir(f); })
            .resize(8640 + 1000, 6585 + 500)
            .check([&](ui::Form& f) { despues = medir(f); })
            .resize(100, 100)  // smaller than the margins: what cannot be set stays
            .close();
    });
    ASSERT_EQ(antes.size(), 10u);
    EXPECT_EQ(antes, (std::vector<int32_t>{8205, 8535, 7695, 5235, 5955, 5550, 7470, 6060, 7920, 5520}));
    // The window grew by 1000 across and 500 down. Widths and lefts gain 1000 (tree 8205 to 9205),
    // heights and tops gain 500 (tree 5235 to 5735), so the margins stay the same. At a width of
    // 100 the tree would need 8205 - 8540 = -335, which must cause neither a box nor a failure.
    EXPECT_EQ(despues, (std::vector<int32_t>{9205, 9535, 8695, 5735, 6455, 6050, 8470, 6560, 8920, 6020}));
    EXPECT_TRUE(p.desktop().boxes().empty());
    EXPECT_TRUE(p.desktop().user().failures().empty());
}

}  // namespace
}  // namespace qm::outputs
