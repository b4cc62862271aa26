/*
 * Drives the ordering window through scripted user actions against doubles of the manager and its
 * fields. The fixture registers message texts, five fields and an ordering that holds one of them.
 * A test that shows the window queues a script first, since the modal Show runs it, and ends the
 * script by closing the window so that Show returns. It then compares the lists read on the way,
 * the manager's ordering, the modified flag and the boxes shown.
 */
#include "outputs/f_orden.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/testing.h"
#include "outputs/ges_msg.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/scripted_user.h"

namespace qm::outputs {
namespace {

// What the window reads of a presentation's field and of its manager, by member name.
class CampoDoble : public Dispatchable<CampoDoble> {
public:
    static constexpr const wchar_t* kClassName = L"clsCampoConsulta";
    static void describe(Members<CampoDoble>& m) {
        // The window finds members by these strings, so they must match the ones it asks for.
        m.field(L"strNombre", &CampoDoble::strNombre)
            .field(L"booOrdenable", &CampoDoble::booOrdenable)
            .field(L"strDescripcion", &CampoDoble::strDescripcion);
    }
    Text strNombre;
    bool booOrdenable = true;
    Text strDescripcion;
};

class GestorDoble : public Dispatchable<GestorDoble> {
public:
    static constexpr const wchar_t* kClassName = L"clsGesPresentacion";
    static void describe(Members<GestorDoble>& m) {
        m.field(L"colCampos", &GestorDoble::colCampos)
            .field(L"colOrden", &GestorDoble::colOrden)
            .field(L"objGestorMensajes", &GestorDoble::objGestorMensajes);
    }
    CollectionRef colCampos = Collection::create();
    CollectionRef colOrden = Collection::create();
    std::shared_ptr<clsGesMSG> objGestorMensajes = std::make_shared<clsGesMSG>();

    // Adds under the name as key; the order of the calls gives each field its position in
    // colCampos.
    void campo(const Text& nombre, bool ordenable, const Text& descripcion) {
        auto c = std::make_shared<CampoDoble>();
        c->strNombre = nombre, c->booOrdenable = ordenable, c->strDescripcion = descripcion;
        colCampos->add(Variant(c), nombre);
    }
    // Puts the same entry into colOrden under the same key, as the window does when it adds a
    // field.
    void ordenar(const Text& nombre) { colOrden->add(colCampos->at(nombre), nombre); }
    std::vector<Text> orden() const {
        std::vector<Text> v;
        for (const Variant& c : *colOrden) v.push_back(CStr(getProperty(c.object(), L"strNombre")));
        return v;
    }
};

// A list's entries as "text=item data"; a selected one ends in "*".
std::vector<Text> entradas(ui::Form& f, int16_t lista) {
    auto l = f.controlAs<ui::ListBox>(L"lst", lista);
    std::vector<Text> v;
    for (int16_t i = 0; i < l->ListCount(); ++i)
        v.push_back(l->entry(i) + L"=" + std::to_wstring(l->ItemData(i)) + (l->ListIndex() == i ? L"*" : L""));
    return v;
}

class OrdenTest : public ::testing::Test {
protected:
    OrdenTest() {
        // Each code that the form or one of its controls carries as a tag gets a text; key C holds
        // the caption the first test expects.
        for (auto [codigo, cas] : {std::pair{L"M_FORM_ORDEN", L"Ordenación"}, std::pair{L"M_SALIR", L"&Salir"},
                                   std::pair{L"M_LISTA_DISP", L"Disponibles"}, std::pair{L"M_LISTA_ORDEN", L"Orden"}}) {
            auto e = Collection::create();
            e->add(Variant(cas), L"C");
            e->add(Variant(L""), L"E");
            gestor->objGestorMensajes->colMensajes->add(Variant(e), codigo);
        }
        // Positions 1 to 5 in this order; OCULTO, at 3, is not orderable, so the left list leaves
        // it out.
        gestor->campo(L"NIF", true, L"N.I.F.");
        gestor->campo(L"NOMBRE", true, L"Nombre");
        gestor->campo(L"OCULTO", false, L"No ordenable");
        gestor->campo(L"IMPORTE", true, L"Importe");
        gestor->campo(L"FECHA", true, L"Fecha");
        gestor->ordenar(L"NOMBRE");
        ventana->objGesPresentacion = gestor;
    }
    // The destructor body runs before the members are destroyed, so the platform still exists
    // while the windows are unloaded.
    ~OrdenTest() override { ui::unloadAllForms(); }

    // The script of the next showing (each call makes a new one).
    ui::WindowScript& guion() { return p.desktop().user().script(L"F_ORDEN"); }
    // Reads the two lists at this point of the script.
    static ui::WindowScript& leer(ui::WindowScript& s, std::vector<std::vector<Text>>& v) {
        return s.check([&v](ui::Form& f) {
            v.push_back(entradas(f, 0));
            v.push_back(entradas(f, 1));
        });
    }

    // Declared first, so it exists before the window is created and is destroyed after it.
    testing::ScopedPlatform p;
    std::shared_ptr<GestorDoble> gestor = std::make_shared<GestorDoble>();
    std::shared_ptr<F_ORDEN> ventana = ui::createForm<F_ORDEN>();
};

using Listas = std::vector<std::vector<Text>>;

TEST_F(OrdenTest, TheListsAndTheirCaptionsAtLoad) {
    std::vector<Text> textos;
    Listas listas;
    ui::WindowScript& s = guion();
    s.check([&](ui::Form& f) {
        textos = {f.Caption(), f.controlAs<ui::Label>(L"lbl", 0)->Caption(),
                  f.controlAs<ui::Label>(L"lbl", 1)->Caption(), f.controlAs<ui::CommandButton>(L"cmdSalir")->Caption(),
                  f.controlAs<ui::CommandButton>(L"cmd", 1)->Caption()};
    });
    leer(s, listas).click(L"cmdSalir");
    ventana->Show(1);
    EXPECT_EQ(textos, (std::vector<Text>{L"Ordenación", L"Disponibles", L"Orden", L"&Salir", L">>"}));
    // Left: orderable fields not in the ordering, by their place among all fields; right: by place in the ordering.
    EXPECT_EQ(listas, (Listas{{L"N.I.F.=1", L"Importe=4", L"Fecha=5"}, {L"Nombre=1"}}));
    EXPECT_FALSE(ventana->booDatosModificados);
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(OrdenTest, MovingFieldsChangesTheOrderingAtOnce) {
    Listas listas;
    ui::WindowScript& s = guion();
    s.click(L"cmd", 0).click(L"cmd", 2);  // nothing selected: nothing moves
    s.check([&](ui::Form&) { EXPECT_FALSE(ventana->booDatosModificados); });
    // Importe, position 4 in colCampos, goes to the end of the ordering and becomes 2 there.
    leer(s.choose(L"lst", 0, L"Importe").click(L"cmd", 0), listas);
    // Removing position 1 moves Importe up from 2 to 1, which shows that the item data is rebuilt.
    leer(s.choose(L"lst", 1, L"Nombre").click(L"cmd", 2), listas);
    leer(s.click(L"cmd", 1), listas);  // all the available ones, in the left list's order
    s.click(L"cmd", 1);                // the left list is empty now
    // Empties the ordering; the left list returns to the order of colCampos, with 3 missing for
    // OCULTO.
    leer(s.click(L"cmd", 3), listas);
    s.click(L"cmd", 3).close();  // closing by the close box keeps every move
    ventana->Show(1);
    // Two lists per reading, the left one first; the pairs follow the four readings above.
    EXPECT_EQ(listas,
              (Listas{{L"N.I.F.=1", L"Fecha=5"},
                      {L"Nombre=1", L"Importe=2"},
                      {L"N.I.F.=1", L"Nombre=2", L"Fecha=5"},
                      {L"Importe=1"},
                      {},
                      {L"Importe=1", L"N.I.F.=2", L"Nombre=3", L"Fecha=4"},
                      {L"N.I.F.=1", L"Nombre=2", L"Importe=4", L"Fecha=5"},
                      {}}));
    EXPECT_TRUE(ventana->booDatosModificados);
    EXPECT_TRUE(gestor->orden().empty());
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(OrdenTest, AFieldAlreadyInTheOrderingIsNotAddedTwice) {
    // The ordering changes after the lists were loaded, so the left one still offers Fecha;
    // colOrden refuses the repeated key and the failure stays quiet.
    guion().check([&](ui::Form&) { gestor->ordenar(L"FECHA"); }).choose(L"lst", 0, L"Fecha").click(L"cmd", 0).close();
    ventana->Show(1);
    EXPECT_EQ(gestor->orden(), (std::vector<Text>{L"NOMBRE", L"FECHA"}));
    // An attempted move counts as a modification.
    EXPECT_TRUE(ventana->booDatosModificados);
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(OrdenTest, AWindowWithoutItsManager) {
    ventana->objGesPresentacion.reset();
    Listas listas;
    leer(guion(), listas).click(L"cmd", 1).close();
    ventana->Show(1);
    EXPECT_EQ(listas, (Listas{{}, {}}));
    // One box for the messages and one for each list; the arrow click fails quietly and adds none.
    EXPECT_EQ(p.desktop().boxTitles(), std::vector<Text>(3, L"Form Load"));
    EXPECT_FALSE(ventana->booDatosModificados);
}

TEST_F(OrdenTest, TheWindowDoesNotKeepItsManagerAlive) {
    std::weak_ptr<GestorDoble> visto = gestor;
    // The fixture's pointer is the only owner, so this reset destroys the manager at once; the
    // window's property then reads as nothing.
    gestor.reset();
    EXPECT_TRUE(visto.expired());
    EXPECT_EQ(getProperty(ventana, L"objGesPresentacion"), Variant::nothing());
}

}  // namespace
}  // namespace qm::outputs
