/*
 * Loads a screen manager from a store of test rows and checks what it holds and which message
 * boxes it showed. The fixture seeds formats, interface rows and definitions. cargar() then hands
 * the store to the manager, and the tests read the result from its collections, by C++ field or by
 * member name. Nothing is loaded until cargar() is called, so a test that needs different rows
 * changes the store first. The failure cases load once, change the store and load again, which
 * shows what survives a broken reload.
 */
#include "screens/gestor_pantallas.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "screens/definicion_pantalla.h"
#include "screens/interfaz_pantalla.h"
#include "screens/testdata/almacen_pantallas.h"

namespace qm::screens {
namespace {

using prueba::AlmacenPantallas;
using prueba::FilaDefinicion;
using prueba::FilaFormato;
using prueba::FilaInterfaz;
using testing::textsOf;

// Shared start for the tests: a seeded store and an unloaded manager. The expected counts below (2
// formats, 2 screens, 3 control rows for Declaracion, 1 for Persona) come from these rows, so a
// row added here changes several tests.
class GestorPantallasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The blanks and lower case matter: the load test expects this format under the key
        // IMPORTE, and the S must come out as booSeparadoresMiles being true.
        almacen->agregar(FilaFormato{.formato = L" importe ", .generico = L"IMPORTE", .miles = L"S"});
        almacen->agregar(FilaFormato{.formato = L"FECHA", .generico = L"FECHA"});
        almacen->agregar(FilaInterfaz{.pantalla = L"Declaracion",
                                      .objeto = L"DECL",
                                      .propiedad = L"RETENCIONES",
                                      .control = L"txtImporte",
                                      .indice = L"1",
                                      .tipo = L"TEXTBOX",
                                      .formato = L"IMPORTE",
                                      .alineacion = L"DER"});
        // Same control name as the row above but with index 0, added after index 1. The load test
        // expects index 0 first, which shows that rows arrive in query order and not in insertion
        // order.
        almacen->agregar(FilaInterfaz{.pantalla = L"Declaracion",
                                      .objeto = L"DECL",
                                      .propiedad = L"rendimientos",
                                      .control = L"txtImporte",
                                      .indice = L"0",
                                      .tipo = L"TEXTBOX",
                                      .formato = L"importe",
                                      .alineacion = L"DER"});
        // The entity is written with blanks and in lower case, yet its key must be DECL_FECHA. The
        // control txtFecha sorts before txtImporte, so this row, added last for the screen, is
        // read first.
        almacen->agregar(FilaInterfaz{.pantalla = L"Declaracion",
                                      .objeto = L" decl ",
                                      .propiedad = L"FECHA",
                                      .control = L"txtFecha",
                                      .indice = L"-1",
                                      .tipo = L"TEXTBOX",
                                      .formato = L"FECHA"});
        almacen->agregar(
            FilaInterfaz{.pantalla = L"Persona", .objeto = L"PERSONA", .propiedad = L"NIF", .control = L"txtNif"});
        almacen->agregar(FilaDefinicion{
            .pantalla = L"Declaracion", .control = L"lblFecha", .indice = L"-1", .cas = L"Fecha", .eus = L"Data"});
        // Added after lblFecha but expected ahead of it, because definitions are also read by
        // control name within a screen.
        almacen->agregar(FilaDefinicion{.pantalla = L"Declaracion",
                                        .control = L"F",
                                        .indice = L"-1",
                                        .cas = L"Declaración",
                                        .eus = L"Aitorpena",
                                        .tipo = L"FORM"});
        almacen->agregar(FilaDefinicion{
            .pantalla = L"Persona", .control = L"lblNif", .indice = L"-1", .cas = L"NIF", .eus = L"IFZ"});
    }
    // Returns the load's own result so that a test can assert success or failure. It may be called
    // repeatedly, and rows added in between are seen by the next call.
    bool cargar() {
        Variant a(almacen);
        return gp->booCargarGestorPantallas(a);
    }
    // One entry per box shown, in order. A box without a title is listed as (none), so it still
    // counts and cannot be mistaken for one with a title.
    std::vector<Text> titulos() {
        std::vector<Text> t;
        for (const auto& b : desk->boxes()) t.push_back(b.title.value_or(L"(none)"));
        return t;
    }
    // Collection positions run from 1 to Count(), hence the loop bounds; an empty collection gives
    // an empty vector.
    static std::vector<Text> claves(const Collection& c) {
        std::vector<Text> k;
        for (int32_t i = 1; i <= c.Count(); ++i) k.push_back(c.keyAt(i));
        return k;
    }
    std::shared_ptr<clsInterfazPantalla> interfaz(const Text& nombre) const {
        return objectAs<clsInterfazPantalla>(gp->Interfaces->at(nombre));
    }

    // Declared first, so it is constructed before the store and the manager and destroyed after
    // them.
    testing::ScopedDesktop desk;
    std::shared_ptr<AlmacenPantallas> almacen = std::make_shared<AlmacenPantallas>();
    // Held by shared_ptr because the loaded interfaces point back to it through a weak reference,
    // which the load test locks and compares.
    std::shared_ptr<clsGestorPantallas> gp = std::make_shared<clsGestorPantallas>();
};

// Checks a manager before any load: its member names in exact order, then its lists. Adding,
// renaming or moving a member makes the first check fail.
TEST_F(GestorPantallasTest, CreatedWithItsListsAndMembersInInterfaceOrder) {
    EXPECT_EQ(gp->classInfo()->memberNames(),
              (std::vector<Text>{L"Interfaces",
                                 L"Interfaces_Campos",
                                 L"Interfaces_CamposOrdenacion",
                                 L"Interfaces_Tablas",
                                 L"Definiciones",
                                 L"Definiciones_Campos",
                                 L"Definiciones_CamposOrdenacion",
                                 L"Definiciones_Tablas",
                                 L"Formatos",
                                 L"Formatos_Campos",
                                 L"Formatos_CamposOrdenacion",
                                 L"Formatos_Tablas",
                                 L"booCargarGestorPantallas",
                                 L"ObtenerPantallaInicio",
                                 L"booDesplegarListaDescripciones",
                                 L"Enfocar",
                                 L"Habilitar",
                                 L"DesHabilitar",
                                 L"booObtenerReferenciaControl",
                                 L"InicializarInterfaz",
                                 L"strClaveCampoInterfaz",
                                 L"booExisteFormato",
                                 L"CopiarFormato"}));
    // Member name and expected contents. The field lists are also positional: control rows are
    // later read by number, so CONTROL at place 4 of Interfaces_Campos must stay there. The last
    // three entries are empty because nothing is loaded yet.
    const std::pair<const wchar_t*, std::vector<Text>> listas[] = {
        {L"Interfaces_Campos",
         {L"PANTALLA", L"OBJETO", L"PROPIEDAD", L"CONTROL", L"INDICE", L"TIPOCONTROL", L"FORMATO", L"ALINEACION"}},
        {L"Interfaces_CamposOrdenacion", {L"PANTALLA", L"CONTROL", L"INDICE"}},
        {L"Interfaces_Tablas", {L"INTERFACES_PAN"}},
        {L"Definiciones_Campos", {L"PANTALLA", L"CONTROL", L"INDICE", L"DES_CAS", L"DES_EUS", L"TIPOCONTROL"}},
        {L"Definiciones_CamposOrdenacion", {L"PANTALLA", L"CONTROL", L"INDICE"}},
        {L"Definiciones_Tablas", {L"DEFINICIONES_PAN"}},
        {L"Formatos_Campos",
         {L"FORMATO", L"FORMATO_GENERICO", L"SEPARADORES_MILES", L"SIGNO", L"LONGITUD", L"DECIMALES",
          L"CEROS_IZQUIERDA", L"CEROS_DERECHA", L"MAYUSCULAS", L"MOSTRAR_CERO", L"PUNTO_COMA", L"CUALQUIER_CARACTER",
          L"ALFABETICOS", L"DIGITOS", L"ESPACIOS", L"OTROS_CARACTERES", L"PROHIBIDOS"}},
        {L"Formatos_CamposOrdenacion", {L"FORMATO"}},
        {L"Formatos_Tablas", {L"INTERFACES_PAN_FORMATOS"}},
        {L"Interfaces", {}},
        {L"Definiciones", {}},
        {L"Formatos", {}},
    };
    // Going through the object reference tests the names the class registers, not just its C++
    // fields.
    ObjectRef porNombre = gp;
    for (const auto& [miembro, contenido] : listas)
        EXPECT_EQ(textsOf(asCollection(getProperty(porNombre, miembro))), contenido) << codepage::toUtf8(miembro);

    // A list replaced by reference is the one the next load reads with.
    auto tablas = testing::texts({L"OTRA_TABLA"});
    // The name is given in lower case and still reaches Formatos_Tablas, so member names are
    // matched without regard to case.
    setProperty(porNombre, L"formatos_tablas", tablas);
    EXPECT_EQ(gp->Formatos_Tablas, tablas);
}

TEST_F(GestorPantallasTest, LoadsFormatsInterfacesAndDefinitionsInThatOrder) {
    ASSERT_TRUE(cargar());
    EXPECT_TRUE(desk->boxes().empty());
    // Formats have to come first, since loading an interface row checks that the format it names
    // exists.
    EXPECT_EQ(almacen->tablasPedidas,
              (std::vector<Text>{L"INTERFACES_PAN_FORMATOS", L"INTERFACES_PAN", L"DEFINICIONES_PAN"}));
    // The first interface query takes its fields from the manager's own list and sets no
    // condition, so it covers all screens at once. Ordering by PANTALLA keeps the rows of one
    // screen together, which the grouping into screen objects depends on.
    const auto& pedidas = almacen->interfaces->requests.at(0);
    EXPECT_EQ(pedidas.fields, textsOf(gp->Interfaces_Campos));
    EXPECT_EQ(pedidas.order, (std::vector<Text>{L"PANTALLA", L"CONTROL", L"INDICE"}));
    EXPECT_EQ(pedidas.conditions, 0);

    // Formats keyed by their name trimmed and upper-cased; screens by their name as read.
    EXPECT_EQ(claves(*gp->Formatos), (std::vector<Text>{L"FECHA", L"IMPORTE"}));
    // Found as Importe although the key is IMPORTE: lookups ignore case.
    EXPECT_TRUE(objectAs<clsFormato>(gp->Formatos->at(Text(L"Importe")))->booSeparadoresMiles);
    EXPECT_EQ(claves(*gp->Interfaces), (std::vector<Text>{L"Declaracion", L"Persona"}));
    EXPECT_EQ(claves(*gp->Definiciones), (std::vector<Text>{L"Declaracion", L"Persona"}));

    // Control rows kept whole in read order (control, then index), keyed by entity and property.
    auto decl = interfaz(L"DECLARACION");
    EXPECT_EQ(decl->strPantalla, L"Declaracion");
    EXPECT_EQ(getProperty(decl, L"strKey"), Variant(L"Declaracion"));
    // Keys are entity and property, trimmed, upper-cased and joined by an underscore. The order
    // follows the controls: txtFecha, then txtImporte with index 0, then txtImporte with index 1.
    EXPECT_EQ(claves(*decl->Controles), (std::vector<Text>{L"DECL_FECHA", L"DECL_RENDIMIENTOS", L"DECL_RETENCIONES"}));
    // Only the key is normalised. The row itself keeps rendimientos and importe in the lower case
    // they were stored in.
    EXPECT_EQ(textsOf(asCollection(decl->Controles->at(2))),
              (std::vector<Text>{L"Declaracion", L"DECL", L"rendimientos", L"txtImporte", L"0", L"TEXTBOX", L"importe",
                                 L"DER"}));
    EXPECT_EQ(decl->GestorPantallas.lock(), gp);

    auto def = objectAs<clsDefinicionPantalla>(gp->Definiciones->at(Text(L"Declaracion")));
    // Only the two Declaracion rows belong here; the lblNif row goes to Persona.
    ASSERT_EQ(def->Controles->Count(), 2);
    EXPECT_EQ(def->Controles->keyAt(1), L"");
    EXPECT_EQ(textsOf(asCollection(def->Controles->at(1))),
              (std::vector<Text>{L"Declaracion", L"F", L"-1", L"Declaración", L"Aitorpena", L"FORM"}));

    // Loading again gives the same, not twice as much.
    ASSERT_TRUE(cargar());
    EXPECT_EQ(gp->Formatos->Count(), 2);
    EXPECT_EQ(interfaz(L"Declaracion")->Controles->Count(), 3);
    EXPECT_EQ(gp->Definiciones->Count(), 2);
}

// An unknown format is a warning and not a failure: the load returns true, one box names the
// control, and the row is still added.
TEST_F(GestorPantallasTest, AMissingFormatIsShownOnceAndItsRowStays) {
    almacen->agregar(FilaInterfaz{.pantalla = L"Persona",
                                  .objeto = L"PERSONA",
                                  .propiedad = L"NOMBRE",
                                  .control = L"txtNombre",
                                  .indice = L"-1",
                                  .tipo = L"TEXTBOX",
                                  .formato = L"NOMBRES"});
    // A format made only of blanks counts as no format, so this row must not add a second box.
    almacen->agregar(FilaInterfaz{.pantalla = L"Persona",
                                  .objeto = L"PERSONA",
                                  .propiedad = L"EDAD",
                                  .control = L"txtEdad",
                                  .indice = L"",
                                  .tipo = L"TEXTBOX",
                                  .formato = L"  "});
    ASSERT_TRUE(cargar());
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt,
              L"Error en el control 'txtNombre(-1) de la pantalla 'Persona: Su formato 'NOMBRES' no está definido "
              L"en la tabla INTERFACES_PAN_FORMATOS.");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Cargar Interfaces"));
    // NIF from the fixture plus NOMBRE and EDAD added here, so the row with the unknown format is
    // included.
    EXPECT_EQ(interfaz(L"Persona")->Controles->Count(), 3);
}

// A table without rows is a successful read, unlike a store that answers false.
TEST_F(GestorPantallasTest, EmptyTablesLoadEmpty) {
    almacen->interfaces->rows.clear();
    almacen->definiciones->rows.clear();
    ASSERT_TRUE(cargar());
    EXPECT_EQ(gp->Interfaces->Count(), 0);
    EXPECT_EQ(gp->Definiciones->Count(), 0);
}

// A load that fails: the group stops, the later groups are not read and keep what they held.
TEST_F(GestorPantallasTest, AFailedGroupStopsTheLoad) {
    // preparar breaks the store after a good load; titulos lists the boxes expected from the
    // second load alone.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::vector<Text> titulos;
        int interfacesTras, definicionesTras;  // counts after the failed load
    };
    // Counts of 2 for definitions in the first four cases are those of the earlier good load, as
    // that group was never reached. In the last case the count is 0: the definitions are emptied
    // even though their read then fails. A store that answers false adds no box, so those cases
    // expect no titles.
    const Caso casos[] = {
        {"formats not read", [&] { almacen->formatos->answer = false; }, {}, 2, 2},
        {"a format name twice",
         [&] { almacen->agregar(FilaFormato{.formato = L"fecha", .generico = L"FECHA"}); },
         {L"Cargar Formatos"},
         2,
         2},
        {"one property bound twice in one screen (case ignored)",
         [&] {
             // Trimmed and upper-cased, this row becomes PERSONA_NIF, the key the fixture's NIF
             // row already has.
             almacen->agregar(FilaInterfaz{
                 .pantalla = L"Persona", .objeto = L"persona", .propiedad = L"nif ", .control = L"txtOtro"});
         },
         {L"Cargar Interfaces"},
         2,
         2},
        {"two screen names that differ only in case",
         [&] {
             // PERSONA and Persona differ as read, so they form two screen objects, but collection
             // keys ignore case and the second one is refused.
             almacen->agregar(FilaInterfaz{
                 .pantalla = L"PERSONA", .objeto = L"PERSONA", .propiedad = L"EDAD", .control = L"txtEdad"});
         },
         {L"Agregar elemento"},
         2,
         2},
        {"definitions not read", [&] { almacen->definiciones->answer = false; }, {}, 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one test body, for which the framework runs SetUp only once, so the
        // manager and store are renewed and seeded by hand. The lambdas reach almacen through the
        // fixture and therefore change the new store.
        gp = std::make_shared<clsGestorPantallas>();
        almacen = std::make_shared<AlmacenPantallas>();
        SetUp();
        ASSERT_TRUE(cargar());
        c.preparar();
        // Drops boxes from earlier cases, which would otherwise be counted in this one's titles.
        desk->clear();
        EXPECT_FALSE(cargar());
        EXPECT_EQ(titulos(), c.titulos);
        EXPECT_EQ(gp->Interfaces->Count(), c.interfacesTras);
        EXPECT_EQ(gp->Definiciones->Count(), c.definicionesTras);
    }
}

// Rows of one screen that do not come together (a read not ordered by screen) make a second
// object of the same name, which cannot be added.
TEST_F(GestorPantallasTest, RowsOfAScreenOutOfOrderFailTheLoad) {
    // The store now returns rows as they were added. The HIJOS row comes after Persona, so the
    // screens arrive as Declaracion, Persona, Declaracion.
    almacen->interfaces->asQueried = false;
    almacen->agregar(
        FilaInterfaz{.pantalla = L"Declaracion", .objeto = L"DECL", .propiedad = L"HIJOS", .control = L"txtHijos"});
    EXPECT_FALSE(cargar());
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Agregar elemento"}));
    EXPECT_EQ(desk->boxes()[0].prompt, L"Esta clave ya está asociada a un elemento de esta colección");
}

// The formats group is the first to query the store, so its title is the one expected, and the
// load stops there with a single box.
TEST_F(GestorPantallasTest, AStorageObjectWithoutTheQueryFailsTheLoad) {
    auto otro = Collection::create();
    Variant a(otro);  // an object without booRecuperarDatos
    EXPECT_FALSE(gp->booCargarGestorPantallas(a));
    EXPECT_EQ(titulos(), (std::vector<Text>{L"Cargar Formatos"}));
    EXPECT_EQ(desk->boxes()[0].prompt, L"El objeto no admite esta propiedad o método");
}

TEST_F(GestorPantallasTest, KeysAndFormatsByName) {
    ASSERT_TRUE(cargar());
    ObjectRef porNombre = gp;
    // Both parts are trimmed and upper-cased, giving the same key the load uses for control rows.
    EXPECT_EQ(callMethod(porNombre, L"strClaveCampoInterfaz", {Variant(L" decl "), Variant(L"Fecha ")}),
              Variant(L"DECL_FECHA"));
    // Blank names count as existing, since a row may have no format. Only HORA, which is neither
    // blank nor loaded, gives false.
    const std::pair<const wchar_t*, bool> nombres[] = {
        {L"   ", true}, {L"", true}, {L" importe ", true}, {L"FECHA", true}, {L"HORA", false}};
    for (const auto& [nombre, existe] : nombres)
        EXPECT_EQ(callMethod(porNombre, L"booExisteFormato", {Variant(nombre)}), Variant(existe))
            << codepage::toUtf8(nombre);
    // Asking about an unknown format stays silent; the message for a missing format belongs to the
    // load.
    EXPECT_TRUE(desk->boxes().empty());
}

}  // namespace
}  // namespace qm::screens
