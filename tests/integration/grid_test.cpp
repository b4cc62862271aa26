// The list of declarations end to end on the sample database: the managers loaded through the
// storage object, the sample host's list form filled by a grid controller created by name (the
// SQL manager's query run on SQLite, every row an instance again, formatted by the screen
// interface), a declarant picked by the scripted user in the pick-list window, the list reloaded
// with that declarant pre-selected, and printed. No message box may appear on the way.
#include <gtest/gtest.h>

#include "common/collection.h"
#include "common/testing.h"
#include "examples/listado_declaraciones.h"
#include "platform/automation/registry.h"
#include "platform/system/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"

namespace qm {
namespace {

using muestra::F_LISTADO;

Variant call(const ObjectRef& o, const Text& name, Args args) { return CallByName(o, name, CallKind::Method, args); }
Text blancos(int n) { return Text(static_cast<std::size_t>(n), L' '); }

class GridRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const Text baseDatos = scratch.file(L"muestra.mdb");
        muestra::crearBaseDatos(L"" QM47_SOURCE_DIR L"/examples/data", baseDatos);
        almacen = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
        gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
        sql = CreateObject(L"QM47_Statements.clsGestorConexSQL");
        pantallas = CreateObject(L"QM47_Screens.clsGestorPantallas");
        ASSERT_EQ(call(almacen, L"booConectar", {Variant(baseDatos), Variant(false), Variant(false)}), Variant(true));
        ASSERT_EQ(call(gestor, L"booCargarGestorObjetos", {Variant(almacen)}), Variant(true));
        ASSERT_EQ(call(sql, L"booCargarConexiones", {Variant(almacen)}), Variant(true));
        ASSERT_EQ(call(pantallas, L"booCargarGestorPantallas", {Variant(almacen)}), Variant(true));
        desk.platform().setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{})});
        desk.platform().setPrintSink(impresos);
        form = ui::createForm<F_LISTADO>();
        form->Show(0);
    }
    void TearDown() override {
        ui::unloadAllForms();
        if (almacen) call(almacen, L"CerrarBD", {});
        for (const auto& b : desk->boxes())
            ADD_FAILURE() << "message box " << codepage::toUtf8(b.shownTitle) << ": " << codepage::toUtf8(b.prompt);
        EXPECT_FALSE(desk->user().ranOutOfScript());
    }
    bool habilitado(const Text& nombre) const { return form->findControl(nombre)->Enabled(); }

    testing::ScopedDesktop desk;
    testing::ScratchDir scratch;
    ObjectRef almacen, gestor, sql, pantallas;
    std::shared_ptr<F_LISTADO> form;
    std::shared_ptr<ui::RecordingPrintSink> impresos = std::make_shared<ui::RecordingPrintSink>();
};

TEST_F(GridRoad, DeclarationsListedPickedAndPrinted) {
    ObjectRef controlador = muestra::controladorListado(pantallas, sql, almacen, gestor, form, L"C");
    muestra::cargarListado(controlador);
    EXPECT_EQ(muestra::filasListado(*form),
              (std::vector<Text>{
                  L"Ejercicio | NIF | Modelo | Presentada | Cuota diferencial | Conjunta | Observaciones",
                  L"2022 | 12345678Z | 100 | 28-06-2023 | -610,05 | N | ",
                  L"2023 | 12345678Z | 100 | 20-06-2024 | -845,30 | N | Deducción por vivienda habitual: préstamo de "
                  L"1998.",
                  L"2023 | 87654321X | 100 | 31-05-2024 | 212,89 | S | Declaración conjunta con el cónyuge."}));
    EXPECT_EQ(getProperty(controlador, L"lngFilas"), Variant(int32_t{3}));
    EXPECT_EQ(getProperty(controlador, L"lngFilaSeleccionada"), Variant(int32_t{1}));
    EXPECT_TRUE(habilitado(L"cmdEditar"));
    EXPECT_TRUE(habilitado(L"cmdImprimir"));

    // The user picks the second declarant by name; her first declaration is then selected.
    muestra::guionDeclarante(desk->user().script(L"F_LISTA"));
    muestra::Eleccion e = muestra::elegirDeclarante(pantallas, almacen, L"C");
    ASSERT_TRUE(e.aceptada);
    EXPECT_EQ(e.codigo, L"87654321X");
    EXPECT_EQ(e.descripcion, L"O'DONNELL IBÁÑEZ, MARÍA JOSÉ");
    muestra::preseleccionar(controlador, e.codigo);
    muestra::cargarListado(controlador);
    EXPECT_EQ(getProperty(controlador, L"lngFilaSeleccionada"), Variant(int32_t{3}));

    muestra::imprimirListado(controlador, form, gestor, L"C");
    ASSERT_EQ(impresos->documents().size(), 1u);
    const ui::PrintedDocument& d = impresos->documents()[0];
    EXPECT_EQ(d.orientation, ui::printer::Landscape);
    std::vector<Text> lineas;
    for (const auto& l : d.pages.at(0).lines) lineas.push_back(l.text);
    // The remarks are hidden in the grid and left out; the amount's column is as wide as its
    // total.
    const Text cabecera = L" Ejer NIF       Mod Presentada Cuota dif C";
    const Text guiones(cabecera.size() + 10, L'-');
    EXPECT_EQ(lineas,
              (std::vector<Text>{
                  guiones,
                  L"",
                  blancos(13) + L"DECLARACIONES PRESENTADAS" + blancos(14),
                  L"",
                  blancos(21) + L"MODELO 100" + blancos(21),
                  L"",
                  blancos(5) + cabecera,
                  guiones,
                  L"",
                  L"   1. 2022 12345678Z 100 28-06-2023   -610,05 N",
                  L"   2. 2023 12345678Z 100 20-06-2024   -845,30 N",
                  L"   3. 2023 87654321X 100 31-05-2024    212,89 S",
                  L"",
                  guiones,
                  blancos(5) + L" " + blancos(4) + L" " + blancos(9) + L" " + blancos(3) + L" " + blancos(10) +
                      L" -1.242,46  ",
                  guiones,
              }));
}

TEST_F(GridRoad, BasqueHeadersAndAConditionThatCannotChangeTheQuery) {
    ObjectRef controlador = CreateObject(L"QM47_Screens.clsControladorGrid");
    call(controlador, L"AddCondicionConsulta", {Variant(L"NIF"), Variant(L"="), Variant(L"x' OR '1'='1")});
    call(controlador, L"AddControlDependiente", {Variant(L"cmdEditar"), Variant(int16_t{-1})});
    call(controlador, L"Inicializar",
         {Variant(pantallas), Variant(sql), Variant(almacen), Variant(gestor), Variant(form),
          Variant(L"RESUMEN_DECLARACIONES"), Variant(L"RESUMEN_DECLARACION"), Variant(L"E"),
          Variant(form->control(L"grdDeclaraciones"))});
    muestra::cargarListado(controlador);
    // The value is a literal: it matches no NIF, and every row of the table is still there.
    EXPECT_EQ(muestra::filasListado(*form),
              (std::vector<Text>{L"Ekitaldia | IFZ | Eredua | Aurkeztua | Kuota diferentziala | Baterakoa | Oharrak",
                                 L" |  |  |  |  |  | "}));
    EXPECT_EQ(getProperty(controlador, L"lngFilas"), Variant(int32_t{0}));
    EXPECT_FALSE(habilitado(L"cmdEditar"));
    ObjectRef todas = muestra::controladorListado(pantallas, sql, almacen, gestor, form, L"E");
    muestra::cargarListado(todas);
    EXPECT_EQ(getProperty(todas, L"lngFilas"), Variant(int32_t{3}));
    EXPECT_TRUE(habilitado(L"cmdEditar"));
}

}  // namespace
}  // namespace qm
