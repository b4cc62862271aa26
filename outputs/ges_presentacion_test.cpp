/*
 * Runs the presentation manager against small definitions and data databases and checks what it
 * loads, the SQL it builds, the windows it shows and what closing leaves behind. The fixture
 * creates a manager that is not yet loaded; cargar fills its fields, filters, ordering and data
 * connection, and tests that need those call it first. Failures inside the manager surface as
 * message boxes on a recording desktop, so the tests compare box titles and counts as well as
 * return values. Windows and processes are scripted before the call that opens or starts them.
 */
#include "outputs/ges_presentacion.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "outputs/combo_consulta.h"
#include "outputs/presentacion_prueba.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_user.h"

namespace qm::outputs {
namespace {

using prueba::Bases;

// Gives the keys in position order, counting from 1, so a comparison checks the sequence of a
// collection as well as its contents.
std::vector<Text> claves(const CollectionRef& c) {
    std::vector<Text> v;
    for (int32_t i = 1; i <= c->Count(); ++i) v.push_back(c->keyAt(i));
    return v;
}

// Base of the tests that start from a configured but unloaded manager. Loading is left to each
// test, so that properties such as booExclusivo can be set first and failing loads can be tried
// too.
class Gestor : public ::testing::Test {
protected:
    // A failed ASSERT here returns only from cargar, not from the calling test. The second check
    // puts the last box's title and text into the failure message, since that is where the manager
    // explains a failed load.
    void cargar() {
        ASSERT_TRUE(gestor->booCargarConfiguracion(bases.definiciones));
        ASSERT_TRUE(desk->boxes().empty()) << desk->lastBox().title.value_or(L"") << ": " << desk->lastBox().prompt;
    }
    CampoRef campo(const Text& nombre) { return campoDe(gestor->colCampos->at(nombre)); }
    // The values of a declaration row in position order, with the keys they stand under.
    static std::vector<Text> fila(const Variant& v) {
        CollectionRef f = asCollection(v);
        std::vector<Text> out;
        for (int32_t i = 1; i <= f->Count(); ++i) out.push_back(f->keyAt(i) + L"=" + CStr(f->at(i)));
        return out;
    }

    // Declaration order matters: members are destroyed in reverse, so the manager, whose release
    // runs Cerrar and may save settings or show a box, goes while the databases and the desktop
    // still exist.
    testing::ScopedDesktop desk;
    Bases bases;
    GestorRef gestor = prueba::nuevoGestor(bases);
    // The same caption table that the manager holds as a plain ObjectRef, kept here under its own
    // type so that tests can read its members directly.
    std::shared_ptr<clsGesMSG> captions = prueba::captions(gestor);
};

// Creates the manager by its registered name and reads it through getProperty, as a late-bound
// host would. The expected list fixes the order of the members, variables first and operations
// after them, so moving an entry in describe fails here even when behaviour is unchanged.
TEST(GestorCreado, HasItsDefaultsAndItsMembersInContractOrder) {
    testing::ScopedDesktop desk;
    ObjectRef g = CreateObject(L"QM47_Outputs.clsGesPresentacion");
    EXPECT_EQ(g->classInfo()->memberNames(),
              (std::vector<Text>{L"strNombre",
                                 L"strIdioma",
                                 L"strCaption",
                                 L"strBD",
                                 L"dtbW",
                                 L"strConsulta",
                                 L"booExclusivo",
                                 L"strFicConfiguracion",
                                 L"objPresentacion",
                                 L"booHabilitarFormaPago",
                                 L"booHabilitarInternet",
                                 L"colCampos",
                                 L"colCombos",
                                 L"colDeclaraciones",
                                 L"colOrden",
                                 L"frmImpresora",
                                 L"frmSeleccion",
                                 L"objGestorMensajes",
                                 L"objArbolErrores",
                                 L"Cerrar",
                                 L"booCargarConfiguracion",
                                 L"strSQL_SELECT",
                                 L"CargarConfiguracionPersonal",
                                 L"GuardarConfiguracionPersonal",
                                 L"booCargarDeclaraciones",
                                 L"booMostrarPantallaSeleccion",
                                 L"strListaOrdenacion",
                                 L"booComprobarCampoComun",
                                 L"MostrarFormularioImpresion",
                                 L"booLlamarModuloImpresion",
                                 L"booMostrarFichero",
                                 L"booActivarFormularioSeleccion",
                                 L"strNombreFicheroInternet"}));
    EXPECT_EQ(getProperty(g, L"strNombre"), Variant(L"PRESENTACION"));
    EXPECT_EQ(getProperty(g, L"strIdioma"), Variant(L"C"));
    EXPECT_EQ(getProperty(g, L"strCaption"), Variant(L""));
    EXPECT_EQ(getProperty(g, L"booExclusivo"), Variant(false));
    EXPECT_EQ(getProperty(g, L"booHabilitarFormaPago"), Variant(false));
    EXPECT_EQ(getProperty(g, L"booHabilitarInternet"), Variant(true));
    EXPECT_TRUE(getProperty(g, L"dtbW").isNothing());
    EXPECT_TRUE(getProperty(g, L"objPresentacion").isNothing());
    EXPECT_TRUE(getProperty(g, L"frmSeleccion").isNothing());
    for (const wchar_t* c : {L"colCampos", L"colCombos", L"colDeclaraciones", L"colOrden"})
        EXPECT_EQ(asCollection(getProperty(g, c))->Count(), 0) << c;
    // It makes its caption table, error tree and print-options window; the selection window comes later.
    EXPECT_EQ(TypeName(getProperty(g, L"objGestorMensajes")), L"clsGesMSG");
    EXPECT_EQ(TypeName(getProperty(g, L"objArbolErrores")), L"clsArbolErrores");
    EXPECT_EQ(getProperty(getProperty(g, L"objArbolErrores").object(), L"lngNumeroMaximoErrores"),
              Variant(int32_t{500}));
    EXPECT_EQ(TypeName(getProperty(g, L"frmImpresora")), L"F_IMPRESORA");
    // Beside the library, named after it.
    Text ini = CStr(getProperty(g, L"strFicConfiguracion"));
    // Only the end of the path is compared, because the folder depends on where the library lies.
    EXPECT_TRUE(ini.ends_with(L"/QM47_Outputs.INI")) << ini;
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Gestor, LoadingReadsCaptionsFieldsFiltersAndTheInitialOrdering) {
    // Must be set before the load, which opens the data database and takes its sharing mode from
    // this flag.
    gestor->booExclusivo = true;
    cargar();
    EXPECT_EQ(captions->strTabla, L"PRUEBA_MENSAJES");
    EXPECT_EQ(captions->strIdioma, L"C");
    EXPECT_EQ(captions->strCampoCas, L"DES_CAS");
    EXPECT_EQ(captions->strCampoEus, L"DES_EUS");
    EXPECT_EQ(captions->strCampoCodigo, L"CODIGO");
    EXPECT_EQ(captions->colMensajes->Count(), 16);
    EXPECT_EQ(claves(gestor->colCampos),
              (std::vector<Text>{L"EJERCICIO", L"NIF", L"NOMBRE", L"MUNICIPIO", L"DES_MUNICIPIO", L"CUOTA", L"ESTADO",
                                 L"DES_ESTADO"}));
    // ORDEN_INICIAL 1 and 2; the 9 of CUOTA is past the number of fields.
    EXPECT_EQ(claves(gestor->colOrden), (std::vector<Text>{L"NIF", L"EJERCICIO"}));
    // The ordering holds the very object stored in colCampos, not a copy, so a change made to the
    // field is seen through either collection.
    EXPECT_EQ(gestor->colOrden->at(1).object(), campo(L"NIF"));
    EXPECT_EQ(gestor->strListaOrdenacion(), L"NIF, Ejercicio");
    EXPECT_EQ(claves(gestor->colCombos), (std::vector<Text>{L"MUNICIPIO", L"ESTADO"}));
    EXPECT_EQ(comboDe(gestor->colCombos->at(2))->colValores->Count(), 2);

    // The definitions database is closed again; the data database stays open, for this manager alone.
    EXPECT_NO_THROW(dao::OpenDatabase(bases.definiciones, true)->Close());
    ASSERT_TRUE(gestor->dtbW && gestor->dtbW->isOpen());
    // A second opening in shared mode fails with FileInUse, which shows that booExclusivo reached
    // the opening of the data.
    EXPECT_EQ(testing::errorOf([&] { dao::OpenDatabase(bases.datos); }), dao::err::FileInUse);
}

// With these updates NOMBRE and MUNICIPIO both ask for place 3, DES_ESTADO for 5 and ESTADO for
// -1, while CUOTA keeps its 9. NOMBRE comes earlier in the field order and takes 3, so MUNICIPIO
// is left out. Places 1, 2 and 4 are empty and skipped, and -1 and 9 lie outside 1 to 8, which
// leaves NOMBRE and DES_ESTADO as first and second.
TEST(GestorOrdenInicial, TheFirstFieldOfEachNumberIsPlacedAndMissingNumbersLeaveNoGap) {
    testing::ScopedDesktop desk;
    Bases bases(
        "UPDATE PRUEBA_CAMPOS SET ORDEN_INICIAL = '' WHERE CAMPO IN ('NIF', ' ejercicio ');"
        "UPDATE PRUEBA_CAMPOS SET ORDEN_INICIAL = '3' WHERE CAMPO IN ('NOMBRE', 'MUNICIPIO');"
        "UPDATE PRUEBA_CAMPOS SET ORDEN_INICIAL = '5' WHERE CAMPO = 'DES_ESTADO';"
        "UPDATE PRUEBA_CAMPOS SET ORDEN_INICIAL = '-1' WHERE CAMPO = 'ESTADO';");
    GestorRef gestor = prueba::nuevoGestor(bases);
    ASSERT_TRUE(gestor->booCargarConfiguracion(bases.definiciones));
    EXPECT_EQ(claves(gestor->colOrden), (std::vector<Text>{L"NOMBRE", L"DES_ESTADO"}));
}

// The two databases are opened independently: failing on the definitions makes the result False
// but does not stop the data connection from being made.
TEST_F(Gestor, ADefinitionsDatabaseThatDoesNotExistShowsOneBoxAndStillOpensTheData) {
    EXPECT_FALSE(gestor->booCargarConfiguracion(bases.dir.file(L"no_existe.mdb")));
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->lastBox().title, Text(L"Cargar Configuracion Gestor de Presentacion"));
    EXPECT_EQ(desk->lastBox().style, ui::mb::Information);
    EXPECT_NE(desk->lastBox().prompt.find(L"no_existe.mdb"), Text::npos);
    EXPECT_TRUE(gestor->dtbW && gestor->dtbW->isOpen());
    EXPECT_EQ(gestor->colCampos->Count(), 0);
    // 0 is the normal pointer. The hourglass has to be taken down on the failing path as well, or
    // the host would be left with it.
    EXPECT_EQ(ui::screenMousePointer(), 0);
}

// The added name differs from NIF only in case and a trailing blank, and both are ignored in the
// key, so adding it raises DuplicateKey. The eight good fields stay, but filters and ordering are
// not read once the field load has failed.
TEST(GestorCargaFallida, AFieldThatCannotBeAddedStopsTheLaterLoadsButKeepsTheFieldsBefore) {
    testing::ScopedDesktop desk;
    Bases bases("INSERT INTO PRUEBA_CAMPOS (ORDEN, CAMPO) VALUES (4, 'nif ');");
    GestorRef gestor = prueba::nuevoGestor(bases);
    EXPECT_FALSE(gestor->booCargarConfiguracion(bases.definiciones));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Campos"}));
    EXPECT_EQ(desk->lastBox().prompt, errorDescription(err::DuplicateKey));
    EXPECT_EQ(gestor->colCampos->Count(), 8);
    EXPECT_EQ(gestor->colCombos->Count(), 0);
    EXPECT_EQ(gestor->colOrden->Count(), 0);
    EXPECT_TRUE(gestor->dtbW && gestor->dtbW->isOpen());
}

// Loading does not empty colCampos first, so each of the eight fields collides with itself and
// gives its own box. One bad row therefore does not end the reading of the rows after it.
TEST_F(Gestor, ASecondLoadFindsEveryFieldPresentAndReplacesTheDataConnection) {
    gestor->booExclusivo = true;
    cargar();
    // This reference keeps the first connection object alive. As the data is opened exclusively,
    // the second load can succeed only if it closes that connection itself instead of merely
    // dropping its reference.
    dao::DatabaseRef primera = gestor->dtbW;
    EXPECT_FALSE(gestor->booCargarConfiguracion(bases.definiciones));
    EXPECT_EQ(desk->countBoxes(L"Cargar Campos"), 8u);
    EXPECT_EQ(desk->boxes().size(), 8u);
    EXPECT_EQ(captions->colMensajes->Count(), 16);  // the caption table is read again, from empty
    EXPECT_EQ(gestor->colCombos->Count(), 2);
    ASSERT_TRUE(gestor->dtbW && gestor->dtbW->isOpen());
    EXPECT_NE(gestor->dtbW, primera);
    EXPECT_EQ(comboDe(gestor->colCombos->at(1))->colValores->Count(), 4);  // read on the new one
}

// Follows one statement through its optional parts: a WHERE appears only for fields with a
// selected value, and an ORDER BY only while colOrden has fields.
TEST_F(Gestor, TheListStatementSelectsEveryFieldAndFollowsTheSelectionsAndTheOrdering) {
    cargar();
    const Text lista =
        L"SELECT [EJERCICIO],[NIF],[NOMBRE],[COD_MUNICIPIO],[MUNICIPIO_CAS],[CUOTA],[ESTADO],[ESTADO_CAS]";
    EXPECT_EQ(gestor->strSQL_SELECT(), lista + L" FROM [DECLARACIONES] ORDER BY [NIF],[EJERCICIO]");
    // The two selections show both ways of writing a value: the numeric 2024 goes in bare, while
    // the text is quoted and its apostrophe doubled, giving 'O''DONNELL'. Without the doubling the
    // quote would end the text early.
    campo(L"EJERCICIO")->strValorSeleccion = L"2024";
    campo(L"NOMBRE")->strValorSeleccion = L"O'DONNELL";
    gestor->colOrden->clear();
    EXPECT_EQ(gestor->strSQL_SELECT(),
              lista + L" FROM [DECLARACIONES] WHERE [EJERCICIO]=2024 AND [NOMBRE]='O''DONNELL'");
    // Runs the statement as well as comparing its text, so the quoting is proved against the
    // database: the doubled apostrophe must find the one row that holds O'DONNELL.
    ASSERT_TRUE(gestor->booCargarDeclaraciones());
    ASSERT_EQ(gestor->colDeclaraciones->Count(), 1);
    EXPECT_EQ(CStr(asCollection(gestor->colDeclaraciones->at(1))->at(Text(L"NIF"))), L"22222222J");

    // In Basque the columns of the Basque language are read.
    gestor->strIdioma = L"E";
    // Both selections are cleared so that no WHERE remains; colOrden is already empty, which
    // leaves just the field list and the table to compare. Only the two description columns change
    // with the language.
    campo(L"EJERCICIO")->strValorSeleccion.clear();
    campo(L"NOMBRE")->strValorSeleccion.clear();
    EXPECT_EQ(gestor->strSQL_SELECT(),
              L"SELECT [EJERCICIO],[NIF],[NOMBRE],[COD_MUNICIPIO],[MUNICIPIO_EUS],[CUOTA],[ESTADO],[ESTADO_EUS] FROM "
              L"[DECLARACIONES]");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Gestor, NamesThatWouldChangeTheStatementAreRefusedAndNothingRuns) {
    cargar();
    // The closing bracket inside the name would end the bracketed identifier and let the rest run
    // as SQL. nombreSql raises an error for it, and strSQL_SELECT turns that into a box and an
    // empty text.
    gestor->strConsulta = L"DECLARACIONES]; DELETE FROM [DECLARACIONES";
    EXPECT_EQ(gestor->strSQL_SELECT(), L"");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"strSQL_SELECT"}));
    EXPECT_NE(desk->lastBox().prompt.find(L"no es un nombre válido"), Text::npos);

    // A column of the definitions: the field list fails, and with it the whole statement.
    desk->clear();
    gestor->strConsulta = L" [DECLARACIONES] ";  // a name written in brackets is taken as it stands
    campo(L"NOMBRE")->strCampoTablaCas = L"NOMBRE] FROM [DECLARACIONES]; --";
    EXPECT_FALSE(gestor->booCargarDeclaraciones());
    EXPECT_EQ(gestor->colDeclaraciones->Count(), 0);
    // The field list reports its own failure first and the row loader reports second.
    // strSQL_SELECT adds no box of its own between them.
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Lista Campos", L"booBAS_CargarColeccion"}));

    // Intact, the data still holds its four declarations.
    campo(L"NOMBRE")->strCampoTablaCas = L"NOMBRE";
    EXPECT_TRUE(gestor->booCargarDeclaraciones());
    EXPECT_EQ(gestor->colDeclaraciones->Count(), 4);
}

// Amounts are replaced by their screen text, with a dot for thousands and a comma for decimals, as
// in 1.234,89. The replacement must keep both key and position, because the grid reads a row by
// position.
TEST_F(Gestor, DeclarationsShowTheirAmountsInScreenFormAtTheAmountsPlace) {
    cargar();
    ASSERT_TRUE(gestor->booCargarDeclaraciones());
    ASSERT_EQ(gestor->colDeclaraciones->Count(), 4);
    EXPECT_EQ(fila(gestor->colDeclaraciones->at(1)),
              (std::vector<Text>{L"EJERCICIO=2024", L"NIF=11111111H", L"NOMBRE=ZUBIRI", L"COD_MUNICIPIO=020",
                                 L"MUNICIPIO_CAS=Donostia", L"CUOTA=1.234,89", L"ESTADO=1", L"ESTADO_CAS=Pendiente"}));
    std::vector<Text> cuotas;
    // The lower-case key finds the CUOTA column, since keys ignore case. The fourth row's amount
    // comes out as an empty text, not as 0,00.
    for (const Variant& f : *gestor->colDeclaraciones) cuotas.push_back(CStr(asCollection(f)->at(Text(L"cuota"))));
    EXPECT_EQ(cuotas, (std::vector<Text>{L"1.234,89", L"0,13", L"-70,50", L""}));

    // Loaded again with a filter: only the matching rows, the earlier ones gone.
    campo(L"MUNICIPIO")->strValorSeleccion = L"020";
    // The filter is chosen by the MUNICIPIO field but compares the code column, which is why its
    // value is 020 and not the name of the town.
    ASSERT_TRUE(gestor->booCargarDeclaraciones());
    EXPECT_EQ(prueba::nifs(gestor->colDeclaraciones), L"11111111H,33333333P");
}

TEST_F(Gestor, TheOrderingDescriptionAndAValueCommonToEveryRow) {
    cargar();
    gestor->colOrden->clear();
    EXPECT_EQ(gestor->strListaOrdenacion(), L"");
    ASSERT_TRUE(gestor->booCargarDeclaraciones());

    // Builds a list from the loaded rows at the given positions, so each case can choose which
    // declarations are compared.
    auto filas = [&](std::initializer_list<int32_t> posiciones) {
        auto c = Collection::create();
        for (int32_t p : posiciones) c->add(gestor->colDeclaraciones->at(p));
        return c;
    };
    struct Caso {
        const wchar_t* columna;
        CollectionRef filas;
        bool comun;
    };
    // A row with a single column is enough here, because the check reads only the column it is
    // asked about.
    auto alterada = Collection::create();
    alterada->add(Variant(L" pendiente"), L"ESTADO_CAS");
    auto conAlterada = filas({1, 3});
    conAlterada->add(Variant(alterada));
    // No rows and one row both count as common, as there is nothing to differ. The other cases
    // need at least two rows to compare.
    const Caso casos[] = {
        {L"NIF", filas({}), true},
        {L"NOMBRE", filas({2}), true},
        {L"cod_municipio", filas({1, 3}), true},
        {L"ESTADO_CAS", conAlterada, true},  // case and blanks do not count
        {L"EJERCICIO", filas({1, 2, 3}), false},
    };
    for (const Caso& k : casos) {
        // The method takes its collection by non-const reference, and the cases are const, so a
        // local reference is passed instead.
        CollectionRef f = k.filas;
        EXPECT_EQ(gestor->booComprobarCampoComun(k.columna, f), k.comun) << k.columna;
    }
    EXPECT_TRUE(desk->boxes().empty());
    CollectionRef dos = filas({1, 2});
    // Two rows are given so that the missing column really is read. The failed lookup gives a box
    // with an empty title and the answer False, the same answer as for differing values.
    EXPECT_FALSE(gestor->booComprobarCampoComun(L"NO_EXISTE", dos));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L""}));
}

TEST_F(Gestor, CloseSavesTheSettingsOnceReleasesWhatItHoldsAndClosesTheData) {
    cargar();
    // The manager holds the only strong reference to this host object, so the weak pointer taken
    // below expires exactly when Cerrar lets go of it.
    gestor->objPresentacion = std::make_shared<prueba::Anfitrion>();
    // Kept so that the connection can still be asked whether it is open after the manager has
    // dropped its own reference.
    dao::DatabaseRef datos = gestor->dtbW;
    std::weak_ptr<Object> anfitrion = gestor->objPresentacion;
    gestor->Cerrar();
    EXPECT_TRUE(sys::fileExists(bases.ini));
    EXPECT_FALSE(gestor->colCampos || gestor->colCombos || gestor->colDeclaraciones || gestor->colOrden);
    EXPECT_FALSE(gestor->objGestorMensajes || gestor->objPresentacion);
    EXPECT_TRUE(anfitrion.expired());
    EXPECT_FALSE(datos->isOpen());

    // A second close and the release save nothing and say nothing.
    platform().remove(bases.ini);
    gestor->Cerrar();
    gestor.reset();
    EXPECT_FALSE(sys::fileExists(bases.ini));
    EXPECT_TRUE(desk->boxes().empty());
}

// Fields and filters must refer to their manager weakly. A strong reference would form a cycle,
// and the release would then neither destroy the manager nor close the data and save the settings.
TEST_F(Gestor, ReleasingTheManagerClosesItThoughItsFieldsAndFiltersPointBackAtIt) {
    cargar();
    std::weak_ptr<clsGesPresentacion> mirar = gestor;
    CampoRef nif = campo(L"NIF");
    dao::DatabaseRef datos = gestor->dtbW;
    gestor.reset();
    EXPECT_TRUE(mirar.expired());
    EXPECT_FALSE(datos->isOpen());
    EXPECT_TRUE(sys::fileExists(bases.ini));
    // The field the host kept no longer reaches a manager.
    EXPECT_EQ(nif->strCampoTabla(), L"");
}

// The settings are put in place beforehand and the load fails before reading them, so
// configuracionLeida_ stays false. Closing must then leave the file alone, or the user's stored
// ordering would be replaced by an empty one.
TEST_F(Gestor, AManagerThatNeverReadItsSettingsDoesNotWriteOverThem) {
    sys::iniWriteString(bases.ini, L"Gestion de Presentaciones - PRUEBA", L"Numero Campos Ordenacion", L"1");
    sys::iniWriteString(bases.ini, L"Gestion de Presentaciones - PRUEBA", L"Campo Ordenacion 1", L"NOMBRE");
    const std::vector<Text> antes = sys::readTextLines(bases.ini);
    EXPECT_FALSE(gestor->booCargarConfiguracion(bases.dir.file(L"no_existe.mdb")));
    gestor.reset();
    EXPECT_EQ(sys::readTextLines(bases.ini), antes);
}

TEST_F(Gestor, ThePrintOptionsWindowAndTheFileViewerAreShownModally) {
    // The script has to be queued before the call, since a modal window does not return control
    // until it is closed.
    desk->user()
        .script(L"F_IMPRESORA")
        .check([](ui::Form& f) { EXPECT_EQ(f.Caption(), L"Opciones de Impresión"); })
        .click(L"Cmd", 1);
    gestor->MostrarFormularioImpresion();
    EXPECT_EQ(getProperty(gestor->frmImpresora, L"booAceptarPulsado"), Variant(false));

    const Text fichero = bases.dir.file(L"informe.txt");
    sys::writeTextFile(fichero, {L"Línea uno", L"Línea dos"});
    desk->user()
        .script(L"F_MOSTRAR")
        .check([](ui::Form& f) {
            EXPECT_EQ(f.Caption(), L"");
            // Each line of the file is shown with a CR LF after it, including the last.
            EXPECT_EQ(CStr(getProperty(f.control(L"txtMensajes"), L"Text")), L"Línea uno\r\nLínea dos\r\n");
        })
        .close();
    gestor->booMostrarFichero(fichero);
    const auto& ventanas = desk->user().windows();
    ASSERT_EQ(ventanas.size(), 2u);
    EXPECT_TRUE(ventanas[0].modal && ventanas[1].modal);
    EXPECT_EQ(ventanas[1].name, L"F_MOSTRAR");
    // Confirms that no window opened beyond those the script was ready for.
    EXPECT_FALSE(desk->user().ranOutOfScript());

    // Without a selection window there is nothing to show again, and nothing is said.
    EXPECT_TRUE(gestor->booActivarFormularioSeleccion().isEmpty());
    gestor->frmImpresora = nullptr;
    gestor->MostrarFormularioImpresion();
    EXPECT_TRUE(desk->boxes().empty());
}

// The starter and waiter are replaced, so no real process runs: the starter records the argument
// list and returns 0 or an error number, and the waiter records the process it is asked to wait
// for.
TEST_F(Gestor, ThePrintProgramIsStartedDirectlyAndWaitedFor) {
    std::vector<Text> argumentos;
    std::vector<int32_t> esperados;
    desk.platform().setProcessStarter([&](const std::vector<Text>& a, int32_t& proceso) {
        argumentos = a;
        if (a.at(0) == L"no_existe") return ENOENT;
        proceso = 4242;
        return 0;
    });
    desk.platform().setProcessWaiter([&](int32_t proceso) {
        esperados.push_back(proceso);
        return 0;
    });
    // A blank command counts as success and starts nothing, as the empty argument list shows.
    EXPECT_EQ(gestor->booLlamarModuloImpresion(L"   "), Variant(true));
    EXPECT_TRUE(argumentos.empty());
    // The command is split at blanks, quotation marks keep a name with blanks in one piece and are
    // then removed, and outer blanks are dropped. This gives three arguments.
    EXPECT_EQ(gestor->booLlamarModuloImpresion(L" imprimir \"Modelo 100.txt\" 2 "), Variant(true));
    EXPECT_EQ(argumentos, (std::vector<Text>{L"imprimir", L"Modelo 100.txt", L"2"}));
    EXPECT_EQ(esperados, (std::vector<int32_t>{4242}));
    EXPECT_TRUE(desk->boxes().empty());
    EXPECT_EQ(gestor->booLlamarModuloImpresion(L"no_existe"), Variant(false));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"booLanzarProceso"}));
}

}  // namespace
}  // namespace qm::outputs
