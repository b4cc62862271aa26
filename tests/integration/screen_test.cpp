// The declaration screen end to end on the sample database: the screen manager loaded through
// the storage object, the sample host's form set up from its screen interface and captions, an
// instance shown, edited by the scripted user, read back, stored through the SQL manager and the
// storage object, and the row read back from SQLite shown again on the screen in Basque. Every
// object is created by name and called by member name; no message box may appear on the way.
#include <gtest/gtest.h>

#include "common/collection.h"
#include "common/testing.h"
#include "examples/pantalla_declaracion.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/custom_controls.h"
#include "platform/ui/event_loop.h"
#include "tests/support/memory_storage.h"

namespace qm {
namespace {

using muestra::F_DECLARACION;

// args is a copy, so whatever a member writes into an argument is lost on return. A collection
// passed in is still shared by handle, so items added to it are seen by the test. Calls that need
// a written argument back use CallByName with an Args of their own.
Variant call(const ObjectRef& o, const Text& name, Args args) { return CallByName(o, name, CallKind::Method, args); }

// Gives the test a scratch database built from the sample SQL, a storage object connected to it,
// and the entity, SQL and screen managers, each loaded through that same storage.
class ScreenRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const Text baseDatos = scratch.file(L"muestra.mdb");
        dao::createDatabaseFromSqlFile(L"" QM47_SOURCE_DIR L"/examples/data/muestra.sql", baseDatos);
        almacen = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
        gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
        sql = CreateObject(L"QM47_Statements.clsGestorConexSQL");
        pantallas = CreateObject(L"QM47_Screens.clsGestorPantallas");
        // The connection comes first because the three managers below read their definitions
        // through this storage. A failed ASSERT ends SetUp at once, and the test body is then not
        // run.
        ASSERT_EQ(call(almacen, L"booConectar", {Variant(baseDatos), Variant(false), Variant(false)}), Variant(true));
        ASSERT_EQ(call(gestor, L"booCargarGestorObjetos", {Variant(almacen)}), Variant(true));
        ASSERT_EQ(call(sql, L"booCargarConexiones", {Variant(almacen)}), Variant(true));
        ASSERT_EQ(call(pantallas, L"booCargarGestorPantallas", {Variant(almacen)}), Variant(true));
    }
    // Runs even when SetUp failed, so almacen may still be null here. The forms go before the
    // database is closed.
    void TearDown() override {
        ui::unloadAllForms();
        if (almacen) call(almacen, L"CerrarBD", {});
        // A message box does not stop the test by itself, so each one recorded is turned into a
        // failure that shows its title and prompt.
        for (const auto& b : desk->boxes())
            ADD_FAILURE() << "message box " << codepage::toUtf8(b.shownTitle) << ": " << codepage::toUtf8(b.prompt);
        EXPECT_FALSE(desk->user().ranOutOfScript());
    }

    // The manager fills the collection it is handed, which then is the instance. EXPECT is used
    // because ASSERT needs a function that returns void.
    CollectionRef nueva() {
        auto c = Collection::create();
        EXPECT_EQ(call(gestor, L"booCrearObjeto", {Variant(L"DECLARACION"), Variant(c)}), Variant(true));
        return c;
    }
    // Values go in through the manager, not straight into the collection. The order is object
    // name, property, value, instance.
    void asignar(const CollectionRef& inst, const Text& propiedad, Variant v) {
        EXPECT_EQ(call(gestor, L"AsignarValor", {Variant(L"DECLARACION"), Variant(propiedad), v, Variant(inst)}),
                  Variant(true));
    }
    // Wraps an instance under its object name, the shape the screen and SQL managers are given.
    // The wrapper holds the same instance, not a copy, so what they write through it is seen in
    // inst.
    static CollectionRef colObjetos(const CollectionRef& inst) {
        auto c = Collection::create();
        c->add(Variant(inst), Text(L"DECLARACION"));
        return c;
    }
    // Tries the three kinds of control in turn. A control that is missing or of another kind gives
    // "?", so a comparison fails with a visible value instead of dereferencing null.
    static Text texto(F_DECLARACION& f, const Text& nombre, int16_t indice = -1) {
        ui::Control* c = f.findControl(nombre, indice);
        if (auto* t = dynamic_cast<ui::TextBox*>(c)) return t->text();
        if (auto* r = dynamic_cast<ui::RecordingControl*>(c)) return r->text();
        if (auto* l = dynamic_cast<ui::Label*>(c)) return l->Caption();
        return L"?";
    }

    // Members are destroyed in reverse order, so the objects are released before the scratch
    // directory that holds their database, and the desktop goes last.
    testing::ScopedDesktop desk;
    testing::ScratchDir scratch;
    ObjectRef almacen, gestor, sql, pantallas;
};

// Two passes over one declaration: the first edits, accepts and stores it, the second shows the
// stored row again and cancels. Between them the row is checked directly in the database, so a
// wrong value can be traced to the writing or to the reading side.
TEST_F(ScreenRoad, ADeclarationEditedOnItsScreenIsStoredAndReadBack) {
    CollectionRef decl = nueva();
    asignar(decl, L"EJERCICIO", Variant(int32_t{2024}));
    asignar(decl, L"NIF", Variant(L"11223344B"));
    asignar(decl, L"NUMERO_HIJOS", Variant(int32_t{2}));
    asignar(decl, L"COMPLEMENTARIA", Variant(true));
    asignar(decl, L"OBSERVACIONES", Variant(L"Primera declaración en Bilbao"));
    // Shares decl, which is why the edits made through valores are later checked on decl itself.
    CollectionRef valores = colObjetos(decl);

    auto form = ui::createForm<F_DECLARACION>();
    // The script has to be in place before the form is shown, since the scripted user acts while
    // editarDeclaracion is running.
    muestra::guionDeclaracion(desk->user().script(L"F_DECLARACION"));
    // The callback sees the form filled but not yet edited: the municipality has no selection
    // here, though the accepted edit later stores 48020.
    muestra::Edicion e = muestra::editarDeclaracion(pantallas, gestor, valores, L"C", form, [&](F_DECLARACION& f) {
        // Centred, captioned in Spanish, set up from the formats, the instance's values shown.
        EXPECT_EQ(f.Left(), (15360 - 8160) / 2);
        // Half of the space left over: (11520 - 6960) / 2 = 2280 from the top, as (15360 - 8160) /
        // 2 = 3600 from the left.
        EXPECT_EQ(f.Top(), (11520 - 6960) / 2);
        EXPECT_EQ(f.Caption(), L"Declaración del Impuesto sobre la Renta");
        EXPECT_EQ(texto(f, L"lblImporte", 3), L"Cuota diferencial");
        EXPECT_EQ(f.controlAs<ui::Menu>(L"mnuSalir")->Caption(), L"&Salir");
        EXPECT_EQ(f.controlAs<ui::Frame>(L"fraPago")->Caption(), L"Forma de pago");
        EXPECT_EQ(f.controlAs<ui::OptionButton>(L"optPago", 1)->Caption(), L"Pago en efectivo");
        EXPECT_EQ(texto(f, L"txtObservaciones"), L"Primera declaración en Bilbao");
        auto importe = f.controlAs<ui::TextBox>(L"txtImporte", 0);
        EXPECT_EQ(importe->MaxLength(), 20);
        EXPECT_EQ(importe->Alignment(), 1);
        EXPECT_EQ(importe->ToolTipText(), L"Rendimientos íntegros del trabajo");
        EXPECT_EQ(texto(f, L"txtImporte", 0), L"");  // an amount of 0
        EXPECT_EQ(texto(f, L"ctbEjercicio"), L"2024");
        EXPECT_EQ(texto(f, L"ctbNif"), L"11223344B");
        // The same language code that was passed to editarDeclaracion has to reach the custom
        // control.
        EXPECT_EQ(f.controlAs<ui::CustomTextBox>(L"ctbNif")->strIdioma, L"C");
        EXPECT_TRUE(f.controlAs<ui::CustomTextBox>(L"ctbNif")->booMayusculas);
        // PERIODO was not assigned above, so this 0A is a value the test did not supply.
        EXPECT_EQ(texto(f, L"lblPeriodo"), L"0A");
        EXPECT_EQ(texto(f, L"sinoComplementaria"), L"S");
        EXPECT_EQ(f.controlAs<ui::ComboBox>(L"cboModelo")->ListIndex(), 0);
        // -1 means that no entry is selected, as MUNICIPIO was given no value; 0 on the line above
        // is the first entry.
        EXPECT_EQ(f.controlAs<ui::ComboBox>(L"cboMunicipio")->ListIndex(), -1);
        EXPECT_EQ(f.controlAs<ui::CheckBox>(L"chkConjunta")->Value(), 0);
    });
    EXPECT_TRUE(e.inicializada);
    EXPECT_TRUE(e.mostrada);
    // Fatal, because everything from here on relies on the edits having been accepted and read
    // back into the instance.
    ASSERT_TRUE(e.aceptada);
    EXPECT_TRUE(e.leida);

    // The edits are in the instance, and what the user left alone is as it was.
    for (const auto& [propiedad, valor] : muestra::valoresEditados())
        EXPECT_EQ(decl->at(propiedad), valor) << codepage::toUtf8(propiedad);
    EXPECT_EQ(decl->at(Text(L"EJERCICIO")), Variant(int32_t{2024}));
    EXPECT_EQ(decl->at(Text(L"NIF")), Variant(L"11223344B"));
    EXPECT_EQ(decl->at(Text(L"MODELO")), Variant(L"100"));
    EXPECT_EQ(decl->at(Text(L"PERIODO")), Variant(L"0A"));
    EXPECT_EQ(decl->at(Text(L"NUMERO_HIJOS")), Variant(int32_t{2}));
    EXPECT_EQ(decl->at(Text(L"COMPLEMENTARIA")), Variant(true));
    EXPECT_EQ(decl->at(Text(L"OBSERVACIONES")), Variant(L"Primera declaración en Bilbao"));

    // Stored through the SQL manager and the storage object.
    auto sentencias = Collection::create();
    // The statements are added to sentencias, whose handle is shared, so the copying helper is
    // enough here.
    ASSERT_EQ(call(sql, L"booGenerarINSERT",
                   {Variant(L"DECLARACIONES"), Variant(valores), Variant(gestor), Variant(sentencias)}),
              Variant(true));
    // Fatal, since the next step takes the item at position 1.
    ASSERT_EQ(sentencias->Count(), 1);
    ASSERT_EQ(call(almacen, L"booEjecutarSQL", {sentencias->at(1), Variant(true), Variant(false)}), Variant(true));

    // The row read back from SQLite holds the typed values.
    Args consulta{Variant(L"SELECT RENDIMIENTOS, GASTOS, RETENCIONES, CUOTA, PORCENTAJE, FECHA_PRESENTACION, "
                          L"MUNICIPIO, CONJUNTA, DOMICILIADA, COMPLEMENTARIA, HIJOS, MODELO FROM DECLARACIONES "
                          L"WHERE EJERCICIO = 2024 AND NIF = '11223344B'"),
                  Variant(Collection::create())};
    // Called without the helper because the rows are taken from consulta[1] after the call, and
    // the helper would drop a replaced argument.
    ASSERT_EQ(CallByName(almacen, L"booRecuperarDatosSQL", CallKind::Method, consulta), Variant(true));
    CollectionRef filas = asCollection(consulta[1]);
    ASSERT_EQ(filas->Count(), 1);
    // Texts follow the column order of the SELECT. Amounts have a decimal point and no padding,
    // -845.3 where the screen shows -845,30; the date is year first and true flags are S.
    EXPECT_EQ(testing::textsOf(asCollection(filas->at(1))),
              (std::vector<Text>{L"41250.5", L"2150", L"6120.12", L"-845.3", L"15.5", L"2025-06-28", L"48020", L"S",
                                 L"S", L"S", L"2", L"100"}));

    // Read into a fresh instance and shown again, in Basque, as the user typed it.
    CollectionRef leida = nueva();
    Args select{Variant(L"DECLARACIONES"),     Variant(colObjetos(decl)), Variant(Collection::create()),
                Variant(Collection::create()), Variant(gestor),           Variant(L"")};
    // The generated query is written into the last argument, empty until now, and is run below as
    // select[5].
    ASSERT_EQ(CallByName(sql, L"booGenerarCONSULTA", CallKind::Method, select), Variant(true));
    Args todas{select[5], Variant(Collection::create())};
    ASSERT_EQ(CallByName(almacen, L"booRecuperarDatosSQL", CallKind::Method, todas), Variant(true));
    bool hallada = false;
    // The query may give more rows than the one stored, so each is loaded and the wanted one is
    // picked by EJERCICIO and NIF, without relying on its position.
    for (const Variant& fila : *asCollection(todas[1])) {
        // A new instance per row, so that no value of an earlier row can remain in a later one.
        CollectionRef candidata = nueva();
        ASSERT_EQ(call(sql, L"booBAS_MEM",
                       {Variant(L"DECLARACIONES"), fila, Variant(colObjetos(candidata)), Variant(gestor)}),
                  Variant(true));
        if (candidata->at(Text(L"EJERCICIO")) == Variant(int32_t{2024}) &&
            candidata->at(Text(L"NIF")) == Variant(L"11223344B")) {
            leida = candidata;
            hallada = true;
        }
    }
    // leida already holds a new instance before the loop, so without this flag a missing row would
    // only show up later as wrong screen values.
    ASSERT_TRUE(hallada);
    // The second script only cancels, which is why aceptada is expected to be false at the end.
    desk->user().script(L"F_DECLARACION").click(L"cmdCancelar");
    auto otra = ui::createForm<F_DECLARACION>();
    e = muestra::editarDeclaracion(pantallas, gestor, colObjetos(leida), L"E", otra, [&](F_DECLARACION& f) {
        EXPECT_EQ(f.Caption(), L"Errentaren gaineko Zergaren aitorpena");
        EXPECT_EQ(f.controlAs<ui::CommandButton>(L"cmdAceptar")->Caption(), L"&Onartu");
        EXPECT_EQ(f.controlAs<ui::TextBox>(L"txtImporte", 0)->ToolTipText(), L"Lanaren etekin osoak");
        // The stored 41250.5 comes back with a dot for thousands, a decimal comma and two
        // decimals.
        EXPECT_EQ(texto(f, L"txtImporte", 0), L"41.250,50");
        EXPECT_EQ(texto(f, L"txtImporte", 1), L"2.150,00");
        EXPECT_EQ(texto(f, L"txtImporte", 3), L"-845,30");
        EXPECT_EQ(texto(f, L"txtPorcentaje"), L"15,50");
        // Stored as 2025-06-28 and shown day first.
        EXPECT_EQ(texto(f, L"txtFecha"), L"28-06-2025");
        // The third entry, now that the row carries municipality 48020; the first showing had -1.
        EXPECT_EQ(f.controlAs<ui::ComboBox>(L"cboMunicipio")->ListIndex(), 2);
        EXPECT_EQ(f.controlAs<ui::CheckBox>(L"chkConjunta")->Value(), 1);
        EXPECT_TRUE(f.controlAs<ui::OptionButton>(L"optPago", 0)->Value());
        EXPECT_FALSE(f.controlAs<ui::OptionButton>(L"optPago", 1)->Value());
    });
    EXPECT_TRUE(e.inicializada);
    EXPECT_TRUE(e.mostrada);
    EXPECT_FALSE(e.aceptada);
}

}  // namespace
}  // namespace qm
