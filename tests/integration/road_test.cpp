// Connect, load the entity and SQL managers, then INSERT, read back, UPDATE, read again, a
// duplicate INSERT, DELETE and the design check, on the sample database. Every object is created
// by name and called by member name, as a host does; no message box may appear on the way.
#include <gtest/gtest.h>

#include "common/collection.h"
#include "common/testing.h"
#include "examples/host.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"

namespace qm {
namespace {

using host::call;

// GoogleTest builds a new fixture for each test, so every test works on its own freshly created
// database, and rows or definitions changed by one test cannot reach another.
class Road : public ::testing::Test {
protected:
    // Order matters: the file must exist before booConectar, and the connection must be open
    // before the two managers load from it. A failed ASSERT here skips the test body, though
    // TearDown still runs.
    void SetUp() override {
        baseDatos = scratch.file(L"muestra.mdb");
        dao::createDatabaseFromSqlFile(L"" QM47_SOURCE_DIR L"/examples/data/muestra.sql", baseDatos);
        almacen = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
        gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
        sql = CreateObject(L"QM47_Statements.clsGestorConexSQL");
        ASSERT_EQ(call(almacen, L"booConectar", {Variant(baseDatos), Variant(false), Variant(false)}), Variant(true));
        Args a{Variant(almacen)};
        ASSERT_EQ(call(gestor, L"booCargarGestorObjetos", a), Variant(true));
        Args b{Variant(almacen)};
        ASSERT_EQ(call(sql, L"booCargarConexiones", b), Variant(true));
    }
    // Whatever boxes are left on the desktop fail the test, so a test that provokes boxes on
    // purpose has to check them and call desk->clear() before it ends. The storage object may
    // still be null if SetUp stopped early.
    void TearDown() override {
        if (almacen) call(almacen, L"CerrarBD", {});
        for (const auto& b : desk->boxes())
            ADD_FAILURE() << "message box: " << codepage::toUtf8(b.title.value_or(L"") + L": " + b.prompt);
    }

    CollectionRef instancia(const Text& entidad) { return host.nueva(entidad); }
    void asignar(const CollectionRef& inst, const Text& entidad, const Text& propiedad, Variant valor) {
        host.asignar(inst, entidad, propiedad, std::move(valor));
    }
    static CollectionRef colObjetos(const Text& entidad, const CollectionRef& inst) {
        return host::Host::colObjetos(entidad, inst);
    }
    // Generates one statement of a kind and runs it.
    Text generarYEjecutar(const Text& miembro, const Text& conexion, const CollectionRef& datos, bool correcto = true) {
        std::vector<Text> textos = host.generar(miembro, conexion, datos);
        EXPECT_EQ(textos.size(), 1u);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so this return keeps textos[0] from being read out of an empty list.
        if (textos.size() != 1) return Text();
        // With correcto false the statement is still generated and run, but the database is
        // expected to refuse it.
        EXPECT_EQ(host.ejecutar(textos[0]), correcto) << codepage::toUtf8(textos[0]);
        return textos[0];
    }
    // Reads the rows of a one-table connection matching the conditions, as the grid controller
    // does: a query instance carries the values, each row becomes a fresh instance.
    std::vector<CollectionRef> leer(const Text& conexion, const Text& entidad,
                                    const std::vector<host::Condicion>& condiciones, Text* consulta = nullptr) {
        // When consulta is not null it receives the text of the query, so that a test can check
        // the WHERE clause as well as the rows.
        return host.leer(conexion, entidad, condiciones, consulta);
    }
    // Filters on the year and NIF, the same two columns that the generated UPDATE and DELETE use
    // in their WHERE, so at most one row should match.
    std::vector<CollectionRef> leerDeclaracion(int32_t ejercicio, const Text& nif) {
        return leer(L"DECLARACIONES", L"DECLARACION",
                    {{L"EJERCICIO", L"=", Variant(ejercicio)}, {L"NIF", L"=", Variant(nif)}});
    }
    // Values are looked up by key, so the order of the properties in the read instance does not
    // matter. The count is compared first because the loop walks the expected keys and would not
    // notice an extra one.
    static void mismosValores(const CollectionRef& esperado, const CollectionRef& leido) {
        ASSERT_EQ(leido->Count(), esperado->Count());
        // Collection positions start at 1, hence the inclusive upper bound.
        for (int32_t i = 1; i <= esperado->Count(); ++i) {
            const Text& clave = esperado->keyAt(i);
            EXPECT_EQ(leido->at(clave), esperado->at(i)) << codepage::toUtf8(clave);
        }
    }

    testing::ScopedDesktop desk;
    testing::ScratchDir scratch;
    Text baseDatos;
    // The host starts with null objects, and the three references below are bound to its members.
    // Assigning almacen, gestor or sql in a test therefore changes what the host's own helpers
    // use. The host must stay declared before the references.
    host::Host host{nullptr, nullptr, nullptr};
    ObjectRef& almacen = host.almacen;
    ObjectRef& gestor = host.gestor;
    ObjectRef& sql = host.sql;
};

TEST_F(Road, InsertReadUpdateDuplicateDelete) {
    const Text observaciones = L"Pensión del cónyuge: 'acuerdo' de 2019 (ñ, ü, ç, «€»)";
    CollectionRef d = instancia(L"DECLARACION");
    asignar(d, L"DECLARACION", L"EJERCICIO", Variant(int32_t{2024}));
    asignar(d, L"DECLARACION", L"NIF", Variant(L"11223344B"));
    asignar(d, L"DECLARACION", L"FECHA_PRESENTACION", Variant(L"28-06-2025"));
    asignar(d, L"DECLARACION", L"RENDIMIENTOS_TRABAJO", Variant(Currency::fromUnits(412505000)));
    asignar(d, L"DECLARACION", L"GASTOS_DEDUCIBLES", Variant(Currency::fromUnits(23000000)));
    asignar(d, L"DECLARACION", L"RETENCIONES", Variant(Currency::fromUnits(68901200)));
    // Units are ten-thousandths: -12103500 is -1210.35, the literal looked for in the INSERT
    // below.
    asignar(d, L"DECLARACION", L"CUOTA_DIFERENCIAL", Variant(Currency::fromUnits(-12103500)));
    asignar(d, L"DECLARACION", L"PORCENTAJE_DEDUCCION", Variant(Currency::fromUnits(150000)));
    asignar(d, L"DECLARACION", L"TRIBUTACION_CONJUNTA", Variant(true));
    asignar(d, L"DECLARACION", L"NUMERO_HIJOS", Variant(int32_t{3}));
    asignar(d, L"DECLARACION", L"OBSERVACIONES", Variant(observaciones));
    // The list is built once and refers to the same instance, so the later assignments to d reach
    // the UPDATE without building it again.
    CollectionRef datos = colObjetos(L"DECLARACION", d);

    Text insert = generarYEjecutar(L"booGenerarINSERT", L"DECLARACIONES", datos);
    // The quotes inside the value are doubled and the accented and special characters pass
    // unchanged. The date, assigned as 28-06-2025, must reach SQL in year-month-day order.
    EXPECT_NE(insert.find(L"'Pensión del cónyuge: ''acuerdo'' de 2019 (ñ, ü, ç, «€»)'"), Text::npos);
    EXPECT_NE(insert.find(L"'2025-06-28'"), Text::npos);
    EXPECT_NE(insert.find(L"-1210.35"), Text::npos);

    auto leidas = leerDeclaracion(2024, L"11223344b");  // NOCASE: the key in another case
    ASSERT_EQ(leidas.size(), 1u);
    // Compares the whole instance, including properties that were not assigned above, such as
    // MODELO.
    mismosValores(d, leidas[0]);

    asignar(d, L"DECLARACION", L"RETENCIONES", Variant(Currency::fromUnits(70000000)));
    asignar(d, L"DECLARACION", L"TRIBUTACION_CONJUNTA", Variant(false));
    asignar(d, L"DECLARACION", L"NUMERO_HIJOS", Variant(int32_t{0}));
    asignar(d, L"DECLARACION", L"OBSERVACIONES", Variant(L"Rectificada; «O'Connor» dice: \"sí\""));
    Text update = generarYEjecutar(L"booGenerarUPDATE", L"DECLARACIONES", datos);
    EXPECT_NE(update.find(L" WHERE [EJERCICIO]=2024 AND [NIF]='11223344B'"), Text::npos) << codepage::toUtf8(update);
    // Zero children is stored as NULL in the column HIJOS. The comparison after the next read
    // still expects 0, so NULL has to turn back into zero on the way in.
    EXPECT_NE(update.find(L"[HIJOS]=NULL"), Text::npos);
    leidas = leerDeclaracion(2024, L"11223344B");
    ASSERT_EQ(leidas.size(), 1u);
    mismosValores(d, leidas[0]);

    // The row with this key is still in the table, so the INSERT must fail. The storage object
    // reports that through booClaveDuplicada rather than a message box, which TearDown would turn
    // into a failure.
    generarYEjecutar(L"booGenerarINSERT", L"DECLARACIONES", datos, false);
    EXPECT_EQ(getProperty(almacen, L"booClaveDuplicada"), Variant(true));

    Text del = generarYEjecutar(L"booGenerarDELETE", L"DECLARACIONES", datos);
    EXPECT_EQ(del, L"DELETE FROM [DECLARACIONES] WHERE [EJERCICIO]=2024 AND [NIF]='11223344B'");
    // The successful DELETE has reset the flag, so it describes the latest statement and must be
    // read before running another.
    EXPECT_EQ(getProperty(almacen, L"booClaveDuplicada"), Variant(false));
    EXPECT_TRUE(leerDeclaracion(2024, L"11223344B").empty());
    EXPECT_EQ(leerDeclaracion(2023, L"12345678Z").size(), 1u);  // the other rows stay
}

TEST_F(Road, BundledRowsReadWithQuotesAccentsAndLike) {
    Text consulta;
    // The percent sign stays a wildcard while the quote in the name is doubled, so the pattern
    // matches one declarant and the query remains valid SQL.
    auto filas = leer(L"DECLARANTES", L"DECLARANTE", {{L"NOMBRE", L"LIKE", Variant(L"O'DONNELL%")}}, &consulta);
    EXPECT_NE(consulta.find(L" WHERE NOMBRE LIKE 'O''DONNELL%'"), Text::npos) << codepage::toUtf8(consulta);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0]->at(Text(L"NOMBRE")), Variant(L"O'DONNELL IBÁÑEZ, MARÍA JOSÉ"));
    EXPECT_EQ(filas[0]->at(Text(L"MUNICIPIO")), Variant(L"Vitoria-Gasteiz"));
    // Postal codes are kept as text; as a number this one would lose its leading zero.
    EXPECT_EQ(filas[0]->at(Text(L"CODIGO_POSTAL")), Variant(L"01008"));
    EXPECT_EQ(filas[0]->at(Text(L"FECHA_NACIMIENTO")), Variant(L"02-11-1982"));

    auto declaracion = leerDeclaracion(2023, L"12345678Z");
    ASSERT_EQ(declaracion.size(), 1u);
    const CollectionRef& d = declaracion[0];
    EXPECT_EQ(d->at(Text(L"CUOTA_DIFERENCIAL")), Variant(Currency::fromUnits(-8453000)));
    EXPECT_EQ(d->at(Text(L"NUMERO_HIJOS")), Variant(int32_t{2}));
    EXPECT_EQ(d->at(Text(L"TRIBUTACION_CONJUNTA")), Variant(false));
    EXPECT_EQ(d->at(Text(L"OBSERVACIONES")), Variant(L"Deducción por vivienda habitual: préstamo de 1998."));

    // The instance's record-file texts, keyed by counter.
    auto fic = Collection::create();
    Args mac{Variant(d), Variant(L"DECLARACION"), Variant(fic)};
    EXPECT_EQ(call(gestor, L"booObtenerMAC_FIC", mac), Variant(true));
    EXPECT_EQ(fic->at(Text(L"K_1")), Variant(L"2023"));
    EXPECT_EQ(fic->at(Text(L"K_5")), Variant(L"20240620"));
    // At this stage the amount is plain decimal text with a point. Turning it into zero-padded
    // cents is left to the record layout.
    EXPECT_EQ(fic->at(Text(L"K_9")), Variant(L"-845.30"));
}

// A property whose length cannot be read (NUM empty in OBJETOS): its table gets no statement, and
// a row read back into it is not reported as converted.
TEST_F(Road, LengthThatCannotBeReadFailsTheStatementAndTheRow) {
    ASSERT_EQ(call(almacen, L"booEjecutarSQL",
                   {Variant(L"UPDATE OBJETOS SET NUM=NULL WHERE OBJETO='DECLARANTE' AND CAMPO='DOMICILIO'"),
                    Variant(true), Variant(false)}),
              Variant(true));
    // The manager from SetUp loaded its definitions before the UPDATE above, so a new one is
    // needed to see the empty NUM. Assigning through the reference makes instancia and leer use it
    // too.
    gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
    Args a{Variant(almacen)};
    ASSERT_EQ(call(gestor, L"booCargarGestorObjetos", a), Variant(true));
    CollectionRef d = instancia(L"DECLARANTE");
    asignar(d, L"DECLARANTE", L"NIF", Variant(L"99887766K"));
    asignar(d, L"DECLARANTE", L"NOMBRE", Variant(L"URIARTE, JON"));
    asignar(d, L"DECLARANTE", L"DOMICILIO", Variant(L"Kale Nagusia 1"));
    // Requires at least one box and that all of them are about the field length, so an unrelated
    // error cannot pass for the expected one. Clearing afterwards gives the next step an empty
    // desktop and keeps TearDown from failing.
    auto soloLongitud = [&] {
        EXPECT_FALSE(desk->boxes().empty());
        EXPECT_EQ(desk->countBoxes(L"Longitud del campo"), desk->boxes().size())
            << codepage::toUtf8(desk->lastBox().prompt);
        desk->clear();
    };
    for (const wchar_t* miembro :
         {L"booGenerarINSERT", L"booGenerarUPDATE", L"booGenerarSELECT", L"booGenerarDELETE"}) {
        SCOPED_TRACE(codepage::toUtf8(miembro));
        auto textos = Collection::create();
        // The earlier entry tells a list left alone from one that was emptied: the count must stay
        // at 1.
        textos->add(Variant(L"anterior"));
        Args args{Variant(L"DECLARANTES"), Variant(colObjetos(L"DECLARANTE", d)), Variant(gestor), Variant(textos)};
        EXPECT_EQ(call(sql, miembro, args), Variant(false));
        EXPECT_EQ(textos->Count(), 1);  // nothing appended for the table
        soloLongitud();
    }
    // The refused INSERT wrote nothing.
    EXPECT_TRUE(leer(L"DECLARANTES", L"DECLARANTE", {{L"NIF", L"=", Variant(L"99887766K")}}).empty());
    // Reading this table may raise boxes of its own; they are dropped so that the check below sees
    // just those of booBAS_MEM.
    desk->clear();

    // A row in column order (CODIGO_POSTAL, DOMICILIO, FECHA_NACIMIENTO, MUNICIPIO, NIF, NOMBRE).
    auto fila = Collection::create();
    for (const wchar_t* t : {L"20001", L"Kale Nagusia 1", L"1980-05-17", L"Donostia", L"99887766K", L"URIARTE, JON"})
        fila->add(Variant(t));
    CollectionRef nueva = instancia(L"DECLARANTE");
    Args conv{Variant(L"DECLARANTES"), Variant(fila), Variant(colObjetos(L"DECLARANTE", nueva)), Variant(gestor)};
    // Accepts any result other than True, since what matters is that the row is not reported as
    // converted.
    EXPECT_NE(call(sql, L"booBAS_MEM", conv), Variant(true));
    soloLongitud();
    // NIF is the fifth value and DOMICILIO the second, so this also shows that reading goes on
    // past the column that failed.
    EXPECT_EQ(nueva->at(Text(L"NIF")), Variant(L"99887766K"));  // the other columns are still read
}

TEST_F(Road, DesignListValidatedByTheStorageObject) {
    auto lista = Collection::create();
    Args a{Variant(lista)};
    call(sql, L"DiseñoBaseDatos", a);
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(call(almacen, L"booValidarDiseñoBaseDatos", {Variant(lista)}), Variant(true));

    // A column the database lacks is found out.
    call(sql, L"DiseñoBaseDatos", a);
    // The second entry's CAMPOS collection is shared by reference, so adding a bracketed name here
    // changes the list that is validated next.
    asCollection(asCollection(lista->at(2))->at(Text(L"CAMPOS")))->add(Variant(L"[NO_EXISTE]"));
    EXPECT_EQ(call(almacen, L"booValidarDiseñoBaseDatos", {Variant(lista)}), Variant(false));
    // Exactly one box is expected, naming the absent column; it is cleared below because TearDown
    // reports any that remain.
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_NE(desk->boxes()[0].prompt.find(L"NO_EXISTE"), Text::npos);
    desk->clear();
}

}  // namespace
}  // namespace qm
