#include "screens/controlador_grid.h"

#include <gtest/gtest.h>

#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "screens/testdata/controlador_prueba.h"

namespace qm::screens {
namespace {

using prueba::ControladorTest;
using testing::textsOf;

const Text kCabecera = L"Ejercicio|NIF|Nombre|Cuota|Conjunta|Observaciones";
const Text kFila1 = L"2023|12345678Z|ETXEBERRIA|-845,30|N|";
const Text kFila2 = L"2023|87654321X|O'DONNELL|1.212,89|S|";
const Text kFila3 = L"2022|12345678Z|ETXEBERRIA||N|";

TEST_F(ControladorTest, MembersByNameInInterfaceOrderWithTheirCreationValues) {
    EXPECT_EQ(controlador->classInfo()->memberNames(),
              (std::vector<Text>{L"Datos", L"strIdioma", L"ValoresSeleccion_ADD", L"ValoresSeleccion_RESET",
                                 L"AddColumna", L"Inicializar", L"lngFilas", L"lngFilaSeleccionada",
                                 L"AddCondicionConsulta", L"AddControlDependiente", L"AddCampoSeleccion", L"CargarGrid",
                                 L"CargarFlexGrid", L"ImprimirFlexGrid", L"SeleccionarFilaGrid"}));
    EXPECT_EQ(leer(L"strIdioma"), Variant(L"C"));
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{0}));
    EXPECT_EQ(leer(L"lngFilaSeleccionada"), Variant(int32_t{0}));  // no grid yet
    EXPECT_TRUE(asCollection(leer(L"Datos"))->empty());
    // Datos is replaced by reference; a Nothing there reads as no rows.
    auto otra = testing::texts({L"a", L"b"});
    setProperty(controlador, L"Datos", otra);
    EXPECT_EQ(controlador->Datos, otra);
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{2}));
    setProperty(controlador, L"Datos", nullptr);
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{0}));
    EXPECT_TRUE(desk->boxes().empty());
}

// The main road: the conditions bound to their columns, the query made by the SQL manager and
// run by the storage object, every row an instance again, shown formatted under the headers,
// the first row selected and the dependent controls enabled.
TEST_F(ControladorTest, ALoadQueriesConvertsAndFillsTheGrid) {
    llamar(L"AddColumna", {Variant(int32_t{1}), Variant(int32_t{800}), Variant(int32_t{7})});
    llamar(L"AddColumna", {Variant(int32_t{6}), Variant(int32_t{0}), Variant(int32_t{4})});
    llamar(L"AddCondicionConsulta", {Variant(L"EJERCICIO"), Variant(L"="), Variant(int32_t{2023})});
    llamar(L"AddCondicionConsulta", {Variant(L"NIF"), Variant(L"LIKE"), Variant(L"O'D%")});
    llamar(L"AddControlDependiente", {Variant(L"cmdEditar"), Variant(int16_t{-1})});
    llamar(L"AddControlDependiente", {Variant(L"cmd"), Variant(int16_t{1})});
    inicializar();
    EXPECT_EQ(grid->ColWidth(0), 800);
    EXPECT_EQ(grid->ColAlignment(0), 7);
    EXPECT_EQ(grid->ColWidth(5), 0);
    EXPECT_EQ(grid->ColAlignment(5), 4);

    cargar({L"EJERCICIO DESC", L"NIF"});
    EXPECT_EQ(
        almacen->consultas,
        std::vector<Text>{L"SELECT DISTINCT [CONJUNTA], [CUOTA], [EJERCICIO], [NIF], [NOMBRE] FROM [DECLARACIONES] "
                          L"WHERE EJERCICIO = 2023 AND NIF LIKE 'O''D%' ORDER BY EJERCICIO DESC, NIF"});
    EXPECT_EQ(filasGrid(), (std::vector<Text>{kCabecera, kFila1, kFila2, kFila3}));
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{3}));
    EXPECT_EQ(leer(L"lngFilaSeleccionada"), Variant(int32_t{1}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->ColSel(), 5);
    EXPECT_TRUE(habilitado(L"cmdEditar"));
    EXPECT_TRUE(habilitado(L"cmd", 1));

    // The instances hold typed values: those of the columns after the one no column sets.
    const Collection& datos = *controlador->Datos;
    ASSERT_EQ(datos.Count(), 3);
    const Collection& segunda = *asCollection(datos.at(2));
    std::vector<Text> claves;
    for (int32_t i = 1; i <= segunda.Count(); ++i) claves.push_back(segunda.keyAt(i));
    EXPECT_EQ(claves, (std::vector<Text>{L"OBSERVACIONES", L"CONJUNTA", L"CUOTA", L"EJERCICIO", L"NIF", L"NOMBRE"}));
    EXPECT_EQ(segunda.at(Text(L"CUOTA")), Variant(Currency::fromUnits(12128900)));
    EXPECT_EQ(segunda.at(Text(L"EJERCICIO")), Variant(int32_t{2023}));
    EXPECT_EQ(segunda.at(Text(L"CONJUNTA")), Variant(true));
    EXPECT_TRUE(datos.keyAt(1).empty());
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ControladorTest, EachLoadReplacesTheListAndTheRows) {
    llamar(L"AddControlDependiente", {Variant(L"cmdEditar"), Variant(int16_t{-1})});
    // A control the form lacks is passed over without a word.
    llamar(L"AddControlDependiente", {Variant(L"cmdNoExiste"), Variant(int16_t{-1})});
    llamar(L"AddControlDependiente", {Variant(L"cmd"), Variant(int16_t{0})});
    inicializar();
    cargar();
    ASSERT_EQ(grid->Rows(), 4);
    CollectionRef primera = controlador->Datos;

    almacen->filas.pop_back();
    almacen->filas.erase(almacen->filas.begin());
    cargar();
    EXPECT_EQ(filasGrid(), (std::vector<Text>{kCabecera, kFila2}));
    EXPECT_NE(controlador->Datos, primera);
    EXPECT_EQ(primera->Count(), 3);  // the host's reference to the last list keeps it

    // No rows: one blank data row stays, selected; the dependent controls are disabled.
    almacen->filas.clear();
    grid->setTextMatrix(1, 3, L"viejo");
    cargar();
    EXPECT_EQ(filasGrid(), (std::vector<Text>{kCabecera, L"|||||"}));
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{0}));
    EXPECT_EQ(leer(L"lngFilaSeleccionada"), Variant(int32_t{1}));
    EXPECT_FALSE(habilitado(L"cmdEditar"));
    EXPECT_FALSE(habilitado(L"cmd", 0));
    EXPECT_TRUE(habilitado(L"cmd", 1));

    almacen->filas = prueba::tresDeclaraciones();
    cargar();
    EXPECT_EQ(filasGrid(), (std::vector<Text>{kCabecera, kFila1, kFila2, kFila3}));
    EXPECT_TRUE(habilitado(L"cmdEditar"));
    EXPECT_TRUE(desk->boxes().empty());
}

// Positions count the loaded instance's values: OBSERVACIONES 1, CONJUNTA 2, CUOTA 3,
// EJERCICIO 4, NIF 5, NOMBRE 6.
TEST_F(ControladorTest, ThePreSelectionSelectsTheFirstMatchingInstance) {
    struct Caso {
        const char* nombre;
        std::vector<int16_t> campos;
        std::vector<Variant> valores;
        int32_t fila;
    };
    const Caso casos[] = {
        {"by text and number", {5, 4}, {Variant(L"12345678Z"), Variant(int32_t{2022})}, 3},
        {"the first of several", {5}, {Variant(L"12345678Z")}, 1},
        {"a number of another kind", {4, 3}, {Variant(2023.0), Variant(Currency::fromUnits(12128900))}, 2},
        {"a Boolean as a number", {2}, {Variant(int16_t{-1})}, 2},
        {"Empty equals \"\" and 0", {1, 3}, {Variant(), Variant()}, 3},
        {"a text never equals a number", {4}, {Variant(L"2022")}, 1},
        {"case counts", {6}, {Variant(L"o'donnell")}, 1},
        {"more values than fields", {5}, {Variant(L"87654321X"), Variant(int32_t{2023})}, 1},
        {"no field", {}, {Variant(L"87654321X")}, 1},
        {"a position beyond the instance", {9}, {Variant(L"87654321X")}, 1},
    };
    inicializar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto otro = std::make_shared<clsControladorGrid>();
        std::swap(controlador, otro);
        for (int16_t campo : c.campos) llamar(L"AddCampoSeleccion", {Variant(campo)});
        for (const Variant& v : c.valores) llamar(L"ValoresSeleccion_ADD", {v});
        inicializar();
        cargar();
        EXPECT_EQ(leer(L"lngFilaSeleccionada"), Variant(c.fila));
        EXPECT_EQ(grid->Row(), c.fila);
        EXPECT_EQ(grid->ColSel(), 5);
    }
    // The values are emptied between loads to change the pre-selection.
    llamar(L"ValoresSeleccion_RESET", {});
    llamar(L"ValoresSeleccion_ADD", {Variant(L"87654321X")});
    cargar();
    EXPECT_EQ(leer(L"lngFilaSeleccionada"), Variant(int32_t{1}));  // two fields, one value
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ControladorTest, HeadersInTheLanguageOfTheLoadOrOfTheDirectCall) {
    inicializar(L"DECL", L"E");
    cargar();
    EXPECT_EQ(filasGrid().at(0), L"Ekitaldia|IFZ|Izena|Kuota|Baterakoa|Oharrak");
    letProperty(controlador, L"strIdioma", Variant(L"C"));
    cargar();
    EXPECT_EQ(filasGrid().at(0), kCabecera);

    // CargarFlexGrid fills any grid from any list, with its own language.
    auto otro = ui::createForm<ui::Form>(prueba::formularioLista());
    auto otroGrid = otro->controlAs<ui::Grid>(L"grdLista");
    auto lista = Collection::create();
    lista->add(controlador->Datos->at(2));
    llamar(L"CargarFlexGrid", {Variant(otroGrid), Variant(lista), Variant(gestor), Variant(L"DECL"), Variant(L"E")});
    EXPECT_EQ(otroGrid->TextMatrix(0, 0), L"Ekitaldia");
    EXPECT_EQ(otroGrid->Rows(), 2);
    EXPECT_EQ(otroGrid->TextMatrix(1, 3), L"1.212,89");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ControladorTest, SelectsTheWholeRowOfAnItemWhateverTheFixedRows) {
    inicializar();
    cargar();
    Variant g(grid);
    llamar(L"SeleccionarFilaGrid", {g, Variant(int32_t{3})});
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 3);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->ColSel(), 5);
    grid->setFixedRows(2);
    llamar(L"SeleccionarFilaGrid", {g, Variant(int32_t{1})});
    EXPECT_EQ(grid->RowSel(), 2);
    // Beyond the grid: the steps that fail are skipped without a word.
    llamar(L"SeleccionarFilaGrid", {g, Variant(int32_t{40})});
    EXPECT_EQ(grid->RowSel(), 2);
    EXPECT_TRUE(desk->boxes().empty());
}

// Conditions get their column at Inicializar only: one added later makes the SQL manager refuse
// the query, and a second Inicializar cannot bind a condition again.
TEST_F(ControladorTest, ConditionsAreBoundOnceByInicializar) {
    llamar(L"AddCondicionConsulta", {Variant(L"EJERCICIO"), Variant(L"="), Variant(int32_t{2022})});
    llamar(L"AddColumna", {Variant(int32_t{2}), Variant(int32_t{1500}), Variant(int32_t{1})});
    inicializar();
    grid->setColWidth(1, 100);
    inicializar();
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Inicialización del Grid ..."});
    EXPECT_EQ(grid->ColWidth(1), 1500);  // applied again
    desk->clear();
    cargar();
    EXPECT_EQ(almacen->consultas.back(),
              L"SELECT DISTINCT [CONJUNTA], [CUOTA], [EJERCICIO], [NIF], [NOMBRE] FROM [DECLARACIONES] WHERE "
              L"EJERCICIO = 2022");

    llamar(L"AddCondicionConsulta", {Variant(L"NIF"), Variant(L"="), Variant(L"12345678Z")});
    cargar();
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Generar CONSULTA"});
    EXPECT_EQ(almacen->consultas.size(), 1u);
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{0}));
    EXPECT_EQ(grid->Rows(), 2);
}

// What the query is made of reaches the SQL text only as the SQL manager allows: values as
// literals, comparison operators and column names only.
TEST_F(ControladorTest, ConditionsAndOrderCannotChangeTheQuery) {
    llamar(L"AddCondicionConsulta", {Variant(L"NOMBRE"), Variant(L"="), Variant(L"x' OR '1'='1")});
    inicializar();
    cargar();
    EXPECT_EQ(almacen->consultas.back(),
              L"SELECT DISTINCT [CONJUNTA], [CUOTA], [EJERCICIO], [NIF], [NOMBRE] FROM [DECLARACIONES] WHERE "
              L"NOMBRE = 'x'' OR ''1''=''1'");
    cargar({L"NIF; DELETE FROM DECLARACIONES"});
    EXPECT_EQ(desk->boxTexts(),
              std::vector<Text>{L"Columna de ordenación no admitida: 'NIF; DELETE FROM DECLARACIONES'"});

    desk->clear();
    auto otro = std::make_shared<clsControladorGrid>();
    std::swap(controlador, otro);
    llamar(L"AddCondicionConsulta", {Variant(L"NIF"), Variant(L"= NIF OR 1=1 --"), Variant(L"A")});
    inicializar();
    cargar();
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"Operador de consulta no admitido: '= NIF OR 1=1 --'"});
    EXPECT_EQ(almacen->consultas.size(), 1u);  // neither refused query ran
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{0}));
}

// An SQL manager that makes the query but cannot turn rows into instances.
class SinConversion : public Dispatchable<SinConversion> {
public:
    static constexpr const wchar_t* kClassName = L"SinConversion";
    static void describe(Members<SinConversion>& m) {
        m.get(L"strNombreCampoBas", &SinConversion::strNombreCampoBas)
            .method(L"booGenerarCONSULTA", &SinConversion::booGenerarCONSULTA);
    }
    Text strNombreCampoBas(const Text&, const Text&, const Text& p) { return p; }
    bool booGenerarCONSULTA(const Text&, Variant&, Variant&, Variant&, Variant&, Text& p_strSQL) {
        p_strSQL = L"SELECT 1";
        return true;
    }
};

TEST_F(ControladorTest, ACollaboratorThatFailsLeavesTheListEmptyWithOneBox) {
    struct Caso {
        const char* nombre;
        std::function<void(Variant& sql, Variant& almacen, Text& entidad)> preparar;
        std::vector<Text> titulos;
    };
    const Caso casos[] = {
        {"an SQL manager without its members",
         [](Variant& s, Variant&, Text&) { s = Variant(Collection::create()); },
         {L"Inicialización del Grid ...", L"Inicialización del Grid ...", L"Carga de una lista"}},
        {"a storage object without its query",
         [](Variant&, Variant& a, Text&) { a = Variant(Collection::create()); },
         {L"Carga de una lista"}},
        {"a storage object that answers False", [&](Variant&, Variant&, Text&) { almacen->responde = false; }, {}},
        {"rows that cannot be converted",
         [](Variant& s, Variant&, Text&) { s = Variant(std::make_shared<SinConversion>()); },
         {L"Carga de una lista"}},
        // Reported once by each step that meets it, not again for every row.
        {"an entity the manager does not know",
         [](Variant&, Variant&, Text& e) { e = L"NADA"; },
         {L"Crear Objeto", L"Obtener Lista Propiedades", L"Cargar Grid"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Variant s(sql), a(almacen), p(pantallas), g(gestor), f(form), r(grid);
        Text entidad = L"DECL";
        almacen->responde = true;
        c.preparar(s, a, entidad);
        // What a load before left: rows and an enabled button.
        grid->AddItem(L"viejo", Variant());
        form->findControl(L"cmdEditar")->setEnabled(true);
        desk->clear();

        auto otro = std::make_shared<clsControladorGrid>();
        otro->AddControlDependiente(L"cmdEditar", -1);
        otro->AddCondicionConsulta(L"EJERCICIO", L"=", Variant(int32_t{2023}));
        otro->AddCondicionConsulta(L"NIF", L"=", Variant(L"A"));
        otro->Inicializar(p, s, a, g, f, L"DECLS", entidad, L"C", r);
        Variant orden(Collection::create());
        otro->CargarGrid(orden);
        EXPECT_EQ(desk->boxTitles(), c.titulos);
        EXPECT_EQ(otro->lngFilas(), 0);
        EXPECT_EQ(grid->Rows(), 2);
        EXPECT_EQ(otro->lngFilaSeleccionada(), 1);
        EXPECT_FALSE(habilitado(L"cmdEditar"));
    }
}

// A screen interface named like the entity is missing: every row fails the same way, shown
// once, and the grid still holds one row per instance.
TEST_F(ControladorTest, AFailureEveryRowMeetsIsShownOnce) {
    inicializar();
    pantallas->Interfaces = Collection::create();
    cargar();
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Grid", L"Cargar Grid"}));
    EXPECT_EQ(leer(L"lngFilas"), Variant(int32_t{3}));
    EXPECT_EQ(filasGrid(), (std::vector<Text>{kCabecera, L"|||||", L"|||||", L"|||||"}));
}

// A grid with fewer columns than the entity has properties: the property without a column gets
// no header (reported), and no other header is written over; the cells beyond the last column
// are dropped.
TEST_F(ControladorTest, APropertyWithoutAColumnTakesNoHeader) {
    grid->setCols(5);
    inicializar();
    cargar();
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Cargar Grid"});
    EXPECT_EQ(filasGrid().at(0), L"Ejercicio|NIF|Nombre|Cuota|Conjunta");
    EXPECT_EQ(filasGrid().at(2), L"2023|87654321X|O'DONNELL|1.212,89|S");
}

}  // namespace
}  // namespace qm::screens
