/*
 * Runs the SQL manager against an in-memory storage object and an in-memory entity manager, with a
 * scoped desktop that records message boxes. Tests load rows of definitions, generate statements
 * or read a database row back, and compare the returned value, the recorded boxes and what is left
 * in the output. The SqlManager fixture holds one client and one payment in datos, and SqlQuery
 * adds conditions, an order list and an output text to it. The sql list is shared by the calls of
 * a test, so statements pile up there until it is cleared.
 */
#include "statements/gestor_conex_sql.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "statements/testdata/gestor_en_memoria.h"
#include "tests/support/memory_storage.h"

namespace qm::statements {
namespace {

using qm::testing::MemoryStorage;
using qm::testing::Row;
using qm::testing::texts;
using qm::testing::textsOf;
using testing::GestorEnMemoria;

// CONEXION, TABLA, CAMPO, CLAVE, OBJETO, PROPIEDAD, TIPO_BAS, in the order of the default load.
const std::vector<Row> kDefiniciones = {
    {L"CLIENTES", L"CLIENTES", L"ALTA", L"N", L"CLIENTE", L"ALTA", L"FEC"},
    {L"CLIENTES", L"CLIENTES", L"NIF", L"S", L"CLIENTE", L"NIF", L"TXT"},
    {L"CLIENTES", L"CLIENTES", L"NOMBRE", L"N", L"CLIENTE", L"NOMBRE", L"TXT"},
    {L"PAGOS", L"CUOTAS", L"CUOTA", L"N", L"PAGO", L"CUOTA", L"NUM"},
    {L"PAGOS", L"CUOTAS", L"NUMERO", L"S", L"PAGO", L"NUMERO", L"NUM"},
    {L"PAGOS", L"RECIBOS", L"DOMICILIADO", L"N", L"PAGO", L"DOMICILIADO", L"TXT"},
    {L"PAGOS", L"RECIBOS", L"NUMERO", L"S", L"PAGO", L"NUMERO", L"NUM"},
};

// Keeps everything a test may alter as a member: the stored rows, the property definitions and the
// instances. A test can change any of them between two calls and see the effect in the next one.
class SqlManager : public ::testing::Test {
protected:
    void SetUp() override {
        // The last number is the length for a text and the number of decimals for an amount, so
        // NOMBRE holds up to 40 characters and CUOTA is written with two decimals.
        gestor->definir(L"CLIENTE", L"ALTA", L"STR", 10);
        gestor->definir(L"CLIENTE", L"NIF", L"STR", 9);
        gestor->definir(L"CLIENTE", L"NOMBRE", L"STR", 40);
        gestor->definir(L"PAGO", L"CUOTA", L"CUR", 2);
        gestor->definir(L"PAGO", L"NUMERO", L"LNG", 0);
        gestor->definir(L"PAGO", L"DOMICILIADO", L"BOO", 0);
        // The keys here are in mixed case while the definitions use upper case. Values are still
        // found, because collection keys ignore case.
        cliente->add(Variant(L"123"), Text(L"Nif"));
        cliente->add(Variant(L"31-01-2003"), Text(L"Alta"));
        cliente->add(Variant(L"O'HARA"), Text(L"Nombre"));
        // Currency counts in ten-thousandths, so 12345000 units are 1234.50.
        pago->add(Variant(Currency::fromUnits(12345000)), Text(L"CUOTA"));
        pago->add(Variant(int32_t{7}), Text(L"NUMERO"));
        pago->add(Variant(true), Text(L"DOMICILIADO"));
        datos->add(Variant(cliente), Text(L"cliente"));
        datos->add(Variant(pago), Text(L"PAGO"));
    }

    // Replaces all stored rows before loading, so a test can call it again to check a reload.
    bool cargar(const std::vector<Row>& filas) {
        almacen->rows = filas;
        Variant a(almacen);
        return manager.booCargarConexiones(a);
    }

    // Runs one of the four statement members; returns the texts appended.
    std::vector<Text> generar(bool (clsGestorConexSQL::*fn)(const Text&, Variant&, Variant&, Variant&),
                              const Text& conexion, bool esperado = true) {
        // The members take their variants by non-const reference, so named variables are needed.
        // They refer to the fixture's collections, and the text added through s is read back from
        // sql. The result therefore holds everything gathered so far, not just this call's
        // statements.
        Variant d(datos), g(gestorRef), s(sql);
        EXPECT_EQ((manager.*fn)(conexion, d, g, s), esperado);
        return textsOf(sql);
    }

    // Declared first, so it is in place before the manager and the other members are built and
    // outlives them.
    qm::testing::ScopedDesktop desk;
    clsGestorConexSQL manager;
    // The rows come back as they stand: the load must also meet rows out of order or repeated.
    std::shared_ptr<MemoryStorage> almacen = [] {
        auto s = std::make_shared<MemoryStorage>(
            L"INTERFACES_BAS",
            std::vector<Text>{L"CONEXION", L"TABLA", L"CAMPO", L"CLAVE", L"OBJETO", L"PROPIEDAD", L"TIPO_BAS"});
        s->asQueried = false;
        return s;
    }();
    std::shared_ptr<GestorEnMemoria> gestor = std::make_shared<GestorEnMemoria>();
    // Refers to the same object as gestor, so a definition changed through gestor is seen by the
    // next call. It has to be declared after gestor, from which it is initialised.
    ObjectRef gestorRef = gestor;
    CollectionRef cliente = Collection::create(), pago = Collection::create(), datos = Collection::create();
    CollectionRef sql = Collection::create();
};

// ---- Loading -------------------------------------------------------------------------------

TEST_F(SqlManager, LoadAsksWithTheDefaultListsAndGroupsConnectionsAndTables) {
    ASSERT_TRUE(cargar(kDefiniciones));
    EXPECT_EQ(almacen->requests.back().fields,
              (std::vector<Text>{L"CONEXION", L"TABLA", L"CAMPO", L"CLAVE", L"OBJETO", L"PROPIEDAD", L"TIPO_BAS"}));
    EXPECT_EQ(almacen->requests.back().tables, std::vector<Text>{L"INTERFACES_BAS"});
    EXPECT_EQ(almacen->requests.back().order, (std::vector<Text>{L"CONEXION", L"TABLA", L"CAMPO"}));
    EXPECT_EQ(almacen->requests.back().conditions, 0);
    ASSERT_EQ(manager.colConexiones().size(), 2u);
    // Four of the seven rows belong to PAGOS, two for each table, and they become one connection
    // with two tables.
    const auto& pagos = *manager.colConexiones()[1];
    EXPECT_EQ(pagos.strNombre(), L"PAGOS");
    ASSERT_EQ(pagos.colTablasConexion().size(), 2u);
    EXPECT_EQ(pagos.colTablasConexion()[1]->strNombreSQL(), L"[RECIBOS]");
    EXPECT_EQ(pagos.colTablasConexion()[1]->strNombreConexion(), L"PAGOS");
    EXPECT_TRUE(desk->boxes().empty());
}

// The three rows spell the connection and the table differently, with other case and outer blanks,
// yet fold into one connection with one table of three columns. Grouping therefore has to compare
// the names trimmed and without case; comparing them as written would split the rows and fail as a
// repeated key.
TEST_F(SqlManager, LoadTrimsAndUpperCasesNamesFlagsAndTypes) {
    ASSERT_TRUE(cargar({
        {L"clientes", L"Clientes", L"nif", L" s ", L"cliente", L"nif", L" txt "},
        {L" CLIENTES ", L"clientes ", L"Alta", L"SI", L"Cliente", L"Alta", L"fec"},
        {L"Clientes", L"CLIENTES", L"NOTA", L"", L"CLIENTE", L"NOTA", L"Num"},
    }));
    ASSERT_EQ(manager.colConexiones().size(), 1u);
    const auto& tabla = *manager.colConexiones()[0]->colTablasConexion().at(0);
    ASSERT_EQ(tabla.colCamposTabla().size(), 3u);
    const auto& nif = *tabla.colCamposTabla()[0];
    EXPECT_EQ(nif.strNombreSQL(), L"[NIF]");
    EXPECT_TRUE(nif.booClave());
    EXPECT_EQ(nif.strObjeto(), L"CLIENTE");
    EXPECT_EQ(nif.strPropiedad(), L"NIF");
    EXPECT_EQ(nif.strTipo(), L"TXT");
    EXPECT_FALSE(tabla.colCamposTabla()[1]->booClave());  // "SI" is not "S"
    EXPECT_EQ(tabla.colCamposTabla()[1]->strTipo(), L"FEC");
    EXPECT_FALSE(tabla.colCamposTabla()[2]->booClave());
    EXPECT_EQ(tabla.colCamposTabla()[2]->strTipo(), L"NUM");
}

TEST_F(SqlManager, WrongColumnTypeFailsTheLoadAndKeepsEarlierConnections) {
    std::vector<Row> filas = kDefiniciones;
    // Row 4 is the key column NUMERO of CUOTAS and column 6 its TIPO_BAS. The CLIENTES rows come
    // before it, so that connection is already stored when the load stops.
    filas[4][6] = L"DAT";
    EXPECT_FALSE(cargar(filas));
    EXPECT_EQ(desk->boxTexts(),
              std::vector<Text>{L"Tipo de campo de conexión incorrecto: PAGOS,CUOTAS,NUMERO de tipo 'DAT'"});
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Carga de Campo"});
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::Information);
    ASSERT_EQ(manager.colConexiones().size(), 1u);
    EXPECT_EQ(manager.strNombreCampoBas(L"CLIENTES", L"CLIENTE", L"NIF"), L"NIF");
    // CUOTA was a valid column read before the wrong one, but its connection was dropped whole, so
    // the lookup finds nothing.
    EXPECT_EQ(manager.strNombreCampoBas(L"PAGOS", L"PAGO", L"CUOTA"), L"");
}

// Table and column names are written between brackets in every statement: a name holding a
// bracket would end it early and pass the rest as SQL text, so the load refuses it.
TEST_F(SqlManager, NamesHoldingABracketFailTheLoad) {
    // fila and columna index kDefiniciones from 0: column 1 is the table name and column 2 the
    // column name. The title tells which level refused the name.
    struct Caso {
        int fila, columna;
        const wchar_t* nombre;
        const wchar_t* titulo;
    } casos[] = {
        {6, 1, L"RECIBOS]--", L"Cargar Tabla"},
        {6, 1, L"[RECIBOS", L"Cargar Tabla"},
        {6, 2, L"NUMERO] IS NOT NULL OR 1=1 --", L"Cargar Propiedades"},
        {6, 2, L"NU[MERO", L"Cargar Propiedades"},
    };
    for (const auto& caso : casos) {
        std::vector<Row> filas = kDefiniciones;
        filas[caso.fila][caso.columna] = caso.nombre;
        if (caso.columna == 1) filas[caso.fila - 1][1] = caso.nombre;  // both rows of the table
        desk->clear();
        EXPECT_FALSE(cargar(filas)) << caso.nombre;
        ASSERT_EQ(desk->boxTitles(), std::vector<Text>{caso.titulo}) << caso.nombre;
        EXPECT_EQ(desk->boxTexts()[0],
                  L"'" + Text(caso.nombre) +
                      L"' no es un nombre válido. Asegúrese de que no incluye caracteres o "
                      L"signos de puntuación no válidos y que no es demasiado largo.");
        // The connection holding the name is not kept, so no statement is ever built from it.
        ASSERT_EQ(manager.colConexiones().size(), 1u);
        // Emptied so that the check below sees only what this DELETE adds, which must be nothing
        // because PAGOS was not stored.
        sql->clear();
        EXPECT_TRUE(generar(&clsGestorConexSQL::booGenerarDELETE, L"PAGOS", false).empty());
    }
}

// Groups are built from neighbouring rows only, so a name that returns after another one starts a
// second group with a key already in use. The cases repeat a connection (CLIENTES, PAGOS,
// CLIENTES), a table (CUOTAS, RECIBOS, CUOTAS) and a column (NIF twice), and the title names the
// level that met the repeated key.
TEST_F(SqlManager, RowsOfOneNameThatAreNotAdjacentAreRefusedAsRepeated) {
    struct Caso {
        std::vector<Row> filas;
        Text titulo;
    } casos[] = {
        {{kDefiniciones[0], kDefiniciones[3], kDefiniciones[1]}, L"Cargar Conexiones"},
        {{kDefiniciones[3], kDefiniciones[5], kDefiniciones[4]}, L"Carga de Conexion"},
        {{kDefiniciones[1], kDefiniciones[1]}, L"Cargar Tabla"},
    };
    for (const auto& caso : casos) {
        desk->clear();
        EXPECT_FALSE(cargar(caso.filas));
        ASSERT_EQ(desk->boxTitles(), std::vector<Text>{caso.titulo});
        EXPECT_EQ(desk->boxTexts()[0], L"Esta clave ya está asociada a un elemento de esta colección");
    }
}

TEST_F(SqlManager, LoadFailuresOfTheStorageObject) {
    // The storage method runs but answers false, which is a different path from the one below,
    // where the call itself raises.
    almacen->answer = false;
    EXPECT_FALSE(cargar(kDefiniciones));
    EXPECT_TRUE(desk->boxes().empty());  // the storage object speaks for itself

    // A plain collection has no booRecuperarDatos member, so the call raises and the manager's own
    // guard shows the box.
    Variant sinMiembro(Collection::create());
    EXPECT_FALSE(manager.booCargarConexiones(sinMiembro));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Cargar Conexiones"});
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"El objeto no admite esta propiedad o método"});
}

TEST_F(SqlManager, EmptyTableLoadsAndAReloadStartsOver) {
    ASSERT_TRUE(cargar(kDefiniciones));
    // No rows is a successful load, not an error, and the connections of the first load must be
    // gone afterwards.
    ASSERT_TRUE(cargar({}));
    EXPECT_TRUE(manager.colConexiones().empty());
    EXPECT_EQ(manager.strNombreCampoBas(L"CLIENTES", L"CLIENTE", L"NIF"), L"");
}

// Fixes how strictly each argument is matched. The connection is found through collection keys,
// which ignore case but not blanks; entity and property must match exactly. DOMICILIADO is bound
// in RECIBOS, the second table of PAGOS, so it is not found.
TEST_F(SqlManager, ColumnBoundToAProperty) {
    ASSERT_TRUE(cargar(kDefiniciones));
    struct Caso {
        const wchar_t *conexion, *objeto, *propiedad, *columna;
    } casos[] = {
        {L"CLIENTES", L"CLIENTE", L"NOMBRE", L"NOMBRE"},
        {L"clientes", L"CLIENTE", L"NIF", L"NIF"},  // connection name: case ignored
        {L" CLIENTES", L"CLIENTE", L"NIF", L""},    // but blanks count
        {L"CLIENTES", L"cliente", L"NIF", L""},     // entity and property: exact
        {L"CLIENTES", L"CLIENTE", L"NIF ", L""},
        {L"PAGOS", L"PAGO", L"CUOTA", L"CUOTA"},
        {L"PAGOS", L"PAGO", L"DOMICILIADO", L""},  // only the first table is searched
        {L"NINGUNA", L"CLIENTE", L"NIF", L""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(manager.strNombreCampoBas(c.conexion, c.objeto, c.propiedad), c.columna) << c.conexion << c.propiedad;
    // Even the unknown connection NINGUNA shows no box, since this lookup fails quietly.
    EXPECT_TRUE(desk->boxes().empty());
}

// ---- Literals ------------------------------------------------------------------------------

TEST(ColumnLiteral, FormsByColumnTypeAndValue) {
    // This test does not use the fixture, so it needs a desktop of its own to record boxes.
    qm::testing::ScopedDesktop desk;
    // Zero numbers and blank texts become NULL, but false is written as 'N', even in a NUM column.
    // With a length of 6, "Iñaki Ibáñez Goñi" is cut to "Iñaki " and then loses the blank, giving
    // 'Iñaki'. In a NUM column the text 12.50 goes in bare, while 1.2.3 and 12,5 are quoted. A
    // real date is turned round to year first; 31-02-2003 does not exist and gives NULL.
    struct Caso {
        Variant valor;
        const wchar_t* tipoMemoria;
        int32_t numero;
        const wchar_t* tipoBAS;
        const wchar_t* literal;
    } casos[] = {
        {Variant(int32_t{0}), L"LNG", 0, L"NUM", L"NULL"},
        {Variant(int32_t{-42}), L"LNG", 0, L"NUM", L"-42"},
        {Variant(L""), L"STR", 10, L"TXT", L"NULL"},
        {Variant(L"  "), L"STR", 10, L"TXT", L"NULL"},
        {Variant(L"O'HARA"), L"STR", 10, L"TXT", L"'O''HARA'"},
        {Variant(L"Iñaki Ibáñez Goñi"), L"STR", 6, L"TXT", L"'Iñaki'"},
        {Variant(L"12.50"), L"STR", 10, L"NUM", L"12.50"},
        {Variant(L"1.2.3"), L"STR", 10, L"NUM", L"'1.2.3'"},
        {Variant(L"12,5"), L"STR", 10, L"NUM", L"'12,5'"},
        {Variant(Currency::fromUnits(12345000)), L"CUR", 2, L"NUM", L"1234.50"},
        {Variant(Currency::fromUnits(0)), L"CUR", 2, L"NUM", L"NULL"},
        {Variant(true), L"BOO", 0, L"TXT", L"'S'"},
        {Variant(false), L"BOO", 0, L"NUM", L"'N'"},
        {Variant(L"31-01-2003"), L"STR", 10, L"FEC", L"'2003-01-31'"},
        {Variant(L"31-02-2003"), L"STR", 10, L"FEC", L"NULL"},
    };
    for (const auto& c : casos) {
        GestorEnMemoria gestor;
        gestor.definir(L"E", L"P", c.tipoMemoria, c.numero);
        clsConexionCampo campo;
        // The row starts at CAMPO: the connection and table names are passed apart, so five values
        // remain of the seven that a stored row has.
        ASSERT_TRUE(campo.booCargarPropiedades(L"C", L"T", texts({L"P", L"N", L"E", L"P", c.tipoBAS})));
        auto instancia = Collection::create();
        instancia->add(c.valor, Text(L"p"));
        auto valores = Collection::create();
        valores->add(Variant(instancia), Text(L"e"));
        EXPECT_EQ(campo.strValorBAS(valores, gestor).value_or(L"<fallo>"), c.literal) << c.literal;
    }
    EXPECT_TRUE(desk->boxes().empty());
}

// ---- Statements ----------------------------------------------------------------------------

TEST_F(SqlManager, FourStatementKinds) {
    ASSERT_TRUE(cargar(kDefiniciones));
    // Statements are appended, so a text already in the list must still be first after the four
    // calls.
    sql->add(Variant(L"texto anterior"));
    generar(&clsGestorConexSQL::booGenerarINSERT, L"clientes");
    generar(&clsGestorConexSQL::booGenerarUPDATE, L"CLIENTES");
    generar(&clsGestorConexSQL::booGenerarSELECT, L"CLIENTES");
    // The last call returns the whole list, which checks all four statements at once. The key
    // column NIF goes to the WHERE clause and is left out of the SET list, while INSERT and SELECT
    // name every column.
    EXPECT_EQ(generar(&clsGestorConexSQL::booGenerarDELETE, L"CLIENTES"),
              (std::vector<Text>{
                  L"texto anterior",
                  L"INSERT INTO [CLIENTES] ([ALTA], [NIF], [NOMBRE]) VALUES ('2003-01-31', '123', 'O''HARA')",
                  L"UPDATE [CLIENTES] SET [ALTA]='2003-01-31', [NOMBRE]='O''HARA' WHERE [NIF]='123'",
                  L"SELECT [ALTA], [NIF], [NOMBRE] FROM [CLIENTES] WHERE [NIF]='123'",
                  L"DELETE FROM [CLIENTES] WHERE [NIF]='123'",
              }));
    EXPECT_TRUE(desk->boxes().empty());
}

// One call gives one text per table. Both tables have their own NUMERO key bound to the same
// property, so the value 7 appears in both WHERE clauses.
TEST_F(SqlManager, OneStatementPerTableInLoadOrder) {
    ASSERT_TRUE(cargar(kDefiniciones));
    EXPECT_EQ(generar(&clsGestorConexSQL::booGenerarUPDATE, L"PAGOS"),
              (std::vector<Text>{L"UPDATE [CUOTAS] SET [CUOTA]=1234.50 WHERE [NUMERO]=7",
                                 L"UPDATE [RECIBOS] SET [DOMICILIADO]='S' WHERE [NUMERO]=7"}));
}

TEST_F(SqlManager, AFailingTableStopsTheConnectionAndKeepsEarlierTexts) {
    ASSERT_TRUE(cargar(kDefiniciones));
    // Only RECIBOS, the second table, uses this property. The statement for CUOTAS is already in
    // the list when the failure comes, and it is not taken back.
    pago->Remove(Variant(L"DOMICILIADO"));
    EXPECT_EQ(generar(&clsGestorConexSQL::booGenerarINSERT, L"PAGOS", false),
              std::vector<Text>{L"INSERT INTO [CUOTAS] ([CUOTA], [NUMERO]) VALUES (1234.50, 7)"});
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"strValorBAS"});
}

TEST_F(SqlManager, UnknownConnectionLeavesTheListUnchanged) {
    ASSERT_TRUE(cargar(kDefiniciones));
    // The leading blank makes the name unknown, because statement calls do not trim it as
    // booBAS_MEM does. The lookup raises before any table is asked, so nothing is appended.
    EXPECT_TRUE(generar(&clsGestorConexSQL::booGenerarINSERT, L" CLIENTES", false).empty());
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Generar SQL"});
}

// A literal that cannot be made fails the table's statement instead of writing NULL over the
// column's value.
TEST_F(SqlManager, LiteralThatCannotBeMadeFailsTheStatement) {
    ASSERT_TRUE(cargar(kDefiniciones));
    // preparar spoils one thing in freshly built data. An empty titulo means that no box title is
    // checked for that case.
    struct Caso {
        std::function<void()> preparar;
        Text titulo;
    } casos[] = {
        {[&] { cliente->Remove(Variant(L"NOMBRE")); }, L"strValorBAS"},                // property missing
        {[&] { datos->Remove(Variant(L"CLIENTE")); }, L"strValorBAS"},                 // instance missing
        {[&] { gestor->definir(L"CLIENTE", L"NOMBRE", L"STR", std::nullopt); }, L""},  // no length
        {[&] {
             cliente->Remove(Variant(L"NOMBRE"));
             // A Double replaces the text. The property is present, so this reaches the conversion
             // of the value and not the missing-property path of the first case.
             cliente->add(Variant(2.5), Text(L"NOMBRE"));
         },
         L"<none>"},  // a kind with no database text: the conversion says so
    };
    for (auto& caso : casos) {
        desk->clear();
        // Restores the length that the third case takes away; without this the fourth case would
        // fail for that reason instead of its own.
        gestor->definir(L"CLIENTE", L"NOMBRE", L"STR", 40);
        cliente = Collection::create();
        cliente->add(Variant(L"123"), Text(L"NIF"));
        cliente->add(Variant(L"31-01-2003"), Text(L"ALTA"));
        cliente->add(Variant(L"O'HARA"), Text(L"NOMBRE"));
        datos = Collection::create();
        datos->add(Variant(cliente), Text(L"CLIENTE"));
        // Has to run after the rebuild above, which would otherwise undo the change.
        caso.preparar();
        sql->clear();
        EXPECT_TRUE(generar(&clsGestorConexSQL::booGenerarUPDATE, L"CLIENTES", false).empty());
        if (!caso.titulo.empty()) {
            // Stops the test here when there is no box, so that the next line does not read the
            // first element of an empty list.
            ASSERT_FALSE(desk->boxTitles().empty());
            EXPECT_EQ(desk->boxTitles()[0], caso.titulo);
        }
    }
}

// A key compared with NULL can never match: UPDATE, DELETE and SELECT refuse it, INSERT does not.
TEST_F(SqlManager, EmptyKeyIsRefusedExceptForInsert) {
    ASSERT_TRUE(cargar(kDefiniciones));
    // The old value is removed first because adding a key that is already present raises an error.
    cliente->Remove(Variant(L"NIF"));
    cliente->add(Variant(L""), Text(L"NIF"));
    for (auto fn : {&clsGestorConexSQL::booGenerarUPDATE, &clsGestorConexSQL::booGenerarDELETE,
                    &clsGestorConexSQL::booGenerarSELECT}) {
        // The list is not cleared between turns, so finding it empty each time also shows that no
        // earlier kind left a text behind.
        EXPECT_TRUE(generar(fn, L"CLIENTES", false).empty());
    }
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Generar Update", L"Generar Delete", L"Generar Select"}));
    EXPECT_EQ(
        desk->boxTexts()[0],
        L"La columna clave [NIF] de la tabla [CLIENTES] no tiene valor: la sentencia no identificaría ninguna fila.");
    // A numeric key of 0 is written as NULL, just like an empty text, so it is refused in the same
    // way. CUOTAS comes first and already fails, which leaves the list empty.
    pago->Remove(Variant(L"NUMERO"));
    pago->add(Variant(int32_t{0}), Text(L"NUMERO"));
    EXPECT_TRUE(generar(&clsGestorConexSQL::booGenerarDELETE, L"PAGOS", false).empty());
    EXPECT_EQ(
        generar(&clsGestorConexSQL::booGenerarINSERT, L"CLIENTES"),
        std::vector<Text>{L"INSERT INTO [CLIENTES] ([ALTA], [NIF], [NOMBRE]) VALUES ('2003-01-31', NULL, 'O''HARA')"});
}

// LIBRE has no key column and SOLOCLAVE has nothing else. DELETE needs a key for its WHERE clause,
// and UPDATE also needs a column to set. SELECT works with the key alone, since NIF serves both as
// the column read and as the condition.
TEST_F(SqlManager, TablesWithoutKeyOrWithoutOtherColumnsAreRefused) {
    ASSERT_TRUE(cargar({
        {L"LIBRE", L"NOTAS", L"TEXTO", L"N", L"CLIENTE", L"NOMBRE", L"TXT"},
        {L"SOLOCLAVE", L"NIFS", L"NIF", L"S", L"CLIENTE", L"NIF", L"TXT"},
    }));
    EXPECT_TRUE(generar(&clsGestorConexSQL::booGenerarDELETE, L"LIBRE", false).empty());
    EXPECT_TRUE(generar(&clsGestorConexSQL::booGenerarUPDATE, L"SOLOCLAVE", false).empty());
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"La tabla [NOTAS] no tiene columnas clave: la sentencia afectaría a todas sus filas.",
                                 L"La tabla [NIFS] no tiene columnas fuera de la clave que actualizar."}));
    EXPECT_EQ(generar(&clsGestorConexSQL::booGenerarSELECT, L"SOLOCLAVE"),
              std::vector<Text>{L"SELECT [NIF] FROM [NIFS] WHERE [NIF]='123'"});
}

// ---- Query ---------------------------------------------------------------------------------

class SqlQuery : public SqlManager {
protected:
    // The base set-up has to run first, because loading uses the members it prepares. A failed
    // assertion here keeps the test body from running on an empty manager.
    void SetUp() override {
        SqlManager::SetUp();
        ASSERT_TRUE(cargar(kDefiniciones));
    }
    // PROPIEDAD and VALOR hold texts that appear in no expected statement. The literal compared
    // comes from the instance, through the property bound to the column in CAMPO: with NIF it is
    // '123', not 'valor'.
    void condicion(const Text& campo, const Text& operador) {
        auto c = Collection::create();
        c->add(Variant(L"PROP"), Text(L"PROPIEDAD"));
        c->add(Variant(operador), Text(L"OPERADOR"));
        c->add(Variant(L"valor"), Text(L"VALOR"));
        c->add(Variant(campo), Text(L"CAMPO"));
        condiciones->add(Variant(c));
    }
    bool consulta(const Text& conexion = L"CLIENTES") {
        Variant v(datos), o(orden), w(condiciones), g(gestorRef);
        return manager.booGenerarCONSULTA(conexion, v, o, w, g, texto);
    }
    CollectionRef orden = Collection::create(), condiciones = Collection::create();
    // Starts with a known text, so a test can tell an output left alone from one that was blanked.
    Text texto = L"anterior";
};

TEST_F(SqlQuery, ConditionsAndOrder) {
    condicion(L"NIF", L"=");
    orden->add(Variant(L" NOMBRE "));
    // An empty entry adds neither a name nor a comma: three entries give "NOMBRE, ALTA desc".
    orden->add(Variant(L""));
    orden->add(Variant(L"ALTA desc"));
    ASSERT_TRUE(consulta());
    EXPECT_EQ(texto,
              L"SELECT DISTINCT [ALTA], [NIF], [NOMBRE] FROM [CLIENTES] WHERE NIF = '123' ORDER BY NOMBRE, ALTA desc");
}

TEST_F(SqlQuery, NullConditionsAndNoOrderLeaveTheClausesOut) {
    ASSERT_TRUE(consulta());
    EXPECT_EQ(texto, L"SELECT DISTINCT [ALTA], [NIF], [NOMBRE] FROM [CLIENTES]");
    // An empty NOMBRE has the literal NULL, and its condition is left out instead of being written
    // as a comparison with NULL. Only the NIF condition remains, with no stray joining word before
    // it.
    cliente->Remove(Variant(L"NOMBRE"));
    cliente->add(Variant(L""), Text(L"NOMBRE"));
    condicion(L"nombre", L"LIKE");
    condicion(L"NIF", L"<>");
    ASSERT_TRUE(consulta());
    EXPECT_EQ(texto, L"SELECT DISTINCT [ALTA], [NIF], [NOMBRE] FROM [CLIENTES] WHERE NIF <> '123'");
}

// The operator and the order texts are pasted into the SQL: only comparison operators and column
// names are taken.
TEST_F(SqlQuery, OnlyComparisonOperatorsAndColumnNamesEnterTheText) {
    // An operator taken is written as given, only trimmed.
    struct Caso {
        const wchar_t *operador, *escrito;
    } casos[] = {
        {L"=", L"="},
        {L"<>", L"<>"},
        {L"<", L"<"},
        {L">", L">"},
        {L"<=", L"<="},
        {L">=", L">="},
        {L" like ", L"like"},
        {L"NOT LIKE", L"NOT LIKE"},
        {L" Not  Like", L"Not  Like"},
    };
    // Outer blanks go and the rest stays as typed: " like " is written as "like", and " Not  Like"
    // keeps its case and its two inner blanks.
    for (const auto& caso : casos) {
        condiciones->clear();
        condicion(L"NIF", caso.operador);
        EXPECT_TRUE(consulta()) << caso.operador;
        EXPECT_EQ(
            texto,
            L"SELECT DISTINCT [ALTA], [NIF], [NOMBRE] FROM [CLIENTES] WHERE NIF " + Text(caso.escrito) + L" '123'");
    }
    EXPECT_TRUE(desk->boxes().empty());
    // These include SQL words that are valid elsewhere, such as IN and IS, as well as near misses:
    // "NOTLIKE" lacks the blank and "! =" is not an accepted spelling. The whole text has to
    // match, so an operator followed by anything else is refused.
    for (const wchar_t* op : {L"", L"IN", L"= '1' OR 1=1 --", L"=;", L"! =", L"NOT", L"NOTLIKE", L"IS", L"IS NOT"}) {
        condiciones->clear();
        desk->clear();
        condicion(L"NIF", op);
        EXPECT_FALSE(consulta()) << op;
        // The output still held the last good statement before the first of these calls, so a
        // refusal has to blank it.
        EXPECT_EQ(texto, L"");
        EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"Operador de consulta no admitido: '" + Text(op) + L"'"});
        EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Generar CONSULTA"});
    }
    // With no conditions left, the refusals below can come only from the order texts.
    condiciones->clear();
    // Each entry may hold one column name and one direction. "NOMBRE DESC, 1" carries a second
    // item, and "[A]]" has a closing bracket too many.
    for (const wchar_t* o : {L"NOMBRE; DELETE FROM CLIENTES", L"(SELECT 1)", L"NOMBRE DESC, 1", L"[A]]"}) {
        orden->clear();
        orden->add(Variant(o));
        EXPECT_FALSE(consulta()) << o;
    }
    orden->clear();
    orden->add(Variant(L"[NOMBRE] ASC"));
    // CLIENTES has no column with this name, yet the query is made: the check is on the form of
    // the text, not on the table's columns. It also shows that letters such as ñ are accepted.
    orden->add(Variant(L"Año"));
    EXPECT_TRUE(consulta());
}

// The output tells how far each call got. An unknown column is met inside the table's own code,
// which leaves an empty text, while a connection with two tables or an unknown one stops earlier
// and "anterior" survives.
TEST_F(SqlQuery, FailuresOfTheQuery) {
    condicion(L"NINGUNA", L"=");
    EXPECT_FALSE(consulta());
    EXPECT_EQ(texto, L"");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Generar CONSULTA"});

    desk->clear();
    texto = L"anterior";
    EXPECT_FALSE(consulta(L"PAGOS"));
    EXPECT_EQ(texto, L"anterior");
    EXPECT_EQ(desk->boxTexts(),
              std::vector<Text>{L"Solo pueden efectuarse consultas sobre conexiones con una sola tabla."});
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Desarrollo"});

    desk->clear();
    EXPECT_FALSE(consulta(L"OTRA"));
    EXPECT_EQ(texto, L"anterior");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Generar CONSULTA"});
}

// ---- Rows to instances ---------------------------------------------------------------------

TEST_F(SqlManager, RowToInstanceConvertsByMemoryType) {
    ASSERT_TRUE(cargar({
        {L"CUOTAS", L"CUOTAS", L"ALTA", L"N", L"CLIENTE", L"ALTA", L"FEC"},
        {L"CUOTAS", L"CUOTAS", L"CUOTA", L"N", L"PAGO", L"CUOTA", L"NUM"},
        {L"CUOTAS", L"CUOTAS", L"DOMICILIADO", L"N", L"PAGO", L"DOMICILIADO", L"TXT"},
        {L"CUOTAS", L"CUOTAS", L"NOMBRE", L"N", L"CLIENTE", L"NOMBRE", L"TXT"},
        {L"CUOTAS", L"CUOTAS", L"NUMERO", L"S", L"PAGO", L"NUMERO", L"NUM"},
    }));
    // Shortens the length from 40 to 4, so "Iñaki Goñi" is stored as "Iñak".
    gestor->definir(L"CLIENTE", L"NOMBRE", L"STR", 4);
    Variant fila(texts({L"2023-05-17", L"1234.567", L"s", L"Iñaki Goñi", L"42", L"sobrante"}));
    Variant mem(datos), g(gestorRef);
    EXPECT_EQ(manager.booBAS_MEM(L" cuotas ", fila, mem, g), Variant(true));
    EXPECT_EQ(cliente->at(Text(L"ALTA")), Variant(L"17-05-2023"));
    EXPECT_EQ(pago->at(Text(L"CUOTA")), Variant(Currency::fromUnits(12345700)));
    EXPECT_EQ(pago->at(Text(L"DOMICILIADO")), Variant(true));
    EXPECT_EQ(cliente->at(Text(L"NOMBRE")), Variant(L"Iñak"));
    EXPECT_EQ(pago->at(Text(L"NUMERO")), Variant(int32_t{42}));
    // The row has six values for five columns; the extra one at the end is ignored.
    EXPECT_EQ(gestor->asignaciones.size(), 5u);
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(SqlManager, RowToInstanceFailures) {
    ASSERT_TRUE(cargar(kDefiniciones));
    Variant g(gestorRef), mem(datos);
    // Two values for three columns. ALTA and NIF are assigned before the missing third value stops
    // the call, and those two assignments are not undone.
    Variant corta(texts({L"2023-05-17", L"123"}));
    EXPECT_EQ(manager.booBAS_MEM(L"CLIENTES", corta, mem, g), Variant());
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"BAS->MEM"});
    EXPECT_EQ(cliente->at(Text(L"NIF")), Variant(L"123"));
    EXPECT_EQ(gestor->asignaciones.size(), 2u);

    desk->clear();
    Variant fila(texts({L"1", L"2", L"3"}));
    EXPECT_EQ(manager.booBAS_MEM(L"PAGOS", fila, mem, g), Variant());
    EXPECT_EQ(desk->boxTexts(),
              std::vector<Text>{L"Solo pueden efectuarse recuperaciones de datos conexiones con una sola tabla."});
    // PAGOS has two tables and is refused before any value is read, so the count is still that of
    // the short row.
    EXPECT_EQ(gestor->asignaciones.size(), 2u);

    desk->clear();
    EXPECT_EQ(manager.booBAS_MEM(L"NINGUNA", fila, mem, g), Variant());
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"BAS->MEM"});

    desk->clear();
    // A memory type that the conversion does not handle is reported in a box, but the property is
    // given an empty text and the call still returns True.
    gestor->definir(L"CLIENTE", L"NOMBRE", L"DAT", 0);
    Variant completa(texts({L"2023-05-17", L"123", L"X"}));
    EXPECT_EQ(manager.booBAS_MEM(L"CLIENTES", completa, mem, g), Variant(true));
    EXPECT_EQ(desk->boxTexts(),
              std::vector<Text>{L"Error en el tipo de la propiedad 'NOMBRE' del objeto 'CLIENTE', el tipo "
                                L"'DAT' no es tratable."});
    EXPECT_EQ(gestor->asignaciones.back().valor, Variant(L""));

    desk->clear();
    // A collection is an object but not an entity manager. The port tests false, and the type
    // mismatch is raised before the row is used.
    Variant noGestor(Collection::create());
    EXPECT_EQ(manager.booBAS_MEM(L"CLIENTES", completa, mem, noGestor), Variant());
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"No coinciden los tipos"});
}

// ---- Design list ---------------------------------------------------------------------------

TEST_F(SqlManager, DesignListLeavesOutExternalTables) {
    ASSERT_TRUE(cargar(kDefiniciones));
    auto lista = Collection::create();
    lista->add(Variant(L"anterior"));
    // The external name matches CUOTAS in spite of its blanks and lower case. Of the three tables
    // loaded, two are then listed, and the entry that was in the list before the call is gone.
    manager.colTablasExternas->add(Variant(L" cuotas "));
    Variant l(lista);
    manager.DiseñoBaseDatos(l);
    ASSERT_EQ(lista->Count(), 2);
    auto primera = asCollection(lista->at(1));
    EXPECT_EQ(primera->at(Text(L"TABLA")), Variant(L"[CLIENTES]"));
    EXPECT_EQ(textsOf(asCollection(primera->at(Text(L"CAMPOS")))),
              (std::vector<Text>{L"[ALTA]", L"[NIF]", L"[NOMBRE]"}));
    EXPECT_EQ(asCollection(lista->at(2))->at(Text(L"TABLA")), Variant(L"[RECIBOS]"));

    ASSERT_TRUE(cargar({}));
    // With no connections loaded, the call still empties the list, so the two entries of the first
    // call do not remain.
    manager.DiseñoBaseDatos(l);
    EXPECT_EQ(lista->Count(), 0);
}

// A host may set the list of external tables to Nothing: each table is reported, none is listed.
TEST_F(SqlManager, DesignListWithoutAnExternalTablesListReportsEachTable) {
    ASSERT_TRUE(cargar(kDefiniciones));
    manager.colTablasExternas = nullptr;
    auto lista = Collection::create();
    Variant l(lista);
    manager.DiseñoBaseDatos(l);
    EXPECT_EQ(lista->Count(), 0);
    // One box for each of the three tables: a failure in one does not keep the next from being
    // tried.
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>(3, L"Diseño Base Datos"));
    EXPECT_EQ(desk->boxTexts()[0], errorDescription(err::ObjectNotSet));
}

// ---- By member name ------------------------------------------------------------------------

TEST_F(SqlManager, MembersByName) {
    // A separate manager, so nothing loaded through the fixture's own one can make these checks
    // pass. The member names below vary in case, since they are looked up without regard to it.
    ObjectRef m = std::make_shared<clsGestorConexSQL>();
    Args carga{Variant(ObjectRef(almacen))};
    almacen->rows = kDefiniciones;
    EXPECT_EQ(CallByName(m, L"BOOCARGARCONEXIONES", CallKind::Method, carga), Variant(true));
    EXPECT_EQ(getProperty(m, L"strNombreCampoBas", {Variant(L"clientes"), Variant(L"CLIENTE"), Variant(L"NIF")}),
              Variant(L"NIF"));
    // The empty first value stands for a column without content and does not make the row fail.
    Args fila{Variant(L"CLIENTES"), Variant(texts({L"", L"999", L"Ana"})), Variant(datos), Variant(gestorRef)};
    EXPECT_EQ(CallByName(m, L"boobas_mem", CallKind::Method, fila), Variant(true));
    EXPECT_EQ(cliente->at(Text(L"NIF")), Variant(L"999"));
    Args consulta{Variant(L"CLIENTES"),          Variant(datos),     Variant(Collection::create()),
                  Variant(Collection::create()), Variant(gestorRef), Variant(L"")};
    EXPECT_EQ(CallByName(m, L"booGenerarCONSULTA", CallKind::Method, consulta), Variant(true));
    // The statement comes back through the argument list: the last parameter is a reference, and
    // its new text is written into the sixth argument.
    EXPECT_EQ(consulta[5], Variant(L"SELECT DISTINCT [ALTA], [NIF], [NOMBRE] FROM [CLIENTES]"));
    auto externas = Collection::create();
    setProperty(m, L"colTablasExternas", externas);
    // The same object is returned, not a copy, so a host can go on adding external tables to the
    // collection it has set.
    EXPECT_EQ(getProperty(m, L"colTablasExternas"), Variant(ObjectRef(externas)));
    EXPECT_EQ(asCollection(getProperty(m, L"CARGA_Conexiones_Tablas"))->at(1), Variant(L"INTERFACES_BAS"));
    Args diseño{Variant(Collection::create())};
    CallByName(m, L"DISEÑOBASEDATOS", CallKind::Method, diseño);
    // The list of external tables set above is empty, so none of the three tables is left out.
    EXPECT_EQ(asCollection(diseño[0])->Count(), 3);
}

}  // namespace
}  // namespace qm::statements
