// Members called by name: the processor's verification, editing and report members as a host
// calls them, and the layout, table and field classes, each member in the order of its contract.
#include <gtest/gtest.h>

#include "layouts/formatos_fixture.h"
#include "platform/automation/registry.h"
#include "platform/ui/printer.h"

namespace qm::layouts {
namespace {

using prueba::lineas;
using prueba::unir;

// Builds a collection whose values are found by key, the form in which a host passes an edited
// field.
CollectionRef definicion(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> items) {
    auto d = Collection::create();
    for (auto [k, v] : items) d->add(Variant(v), k);
    return d;
}

// A field definition by key, with every key present and the optional ones empty. The tests vary
// the name, type, length and the mandatory mark, which is "N" unless given.
CollectionRef campoPorClave(const wchar_t* nombre, const wchar_t* tipo, const wchar_t* longitud,
                            const wchar_t* obligatorio = L"N") {
    return definicion({{L"CPO_CON", L"-"},
                       {L"CPO_NOM", nombre},
                       {L"CPO_TIP", tipo},
                       {L"CPO_LON", longitud},
                       {L"CPO_CIE", L""},
                       {L"CPO_DEF", L""},
                       {L"CPO_DES", L""},
                       {L"CPO_OBL", obligatorio},
                       {L"CPO_OBJ", L""},
                       {L"CPO_PRO", L""},
                       {L"CPO_VIS", L""}});
}

// Drives one processor object through verification, editing and reports, in that order. The steps
// share state: the edits to FIR show up in the grid and in the reports that follow, and the errors
// pile up in one collection.
TEST(PorNombre, AHostVerifiesEditsAndReportsByMemberName) {
    testing::ScopedDesktop desk;
    testing::ScratchDir dir;
    auto impresos = std::make_shared<ui::RecordingPrintSink>();
    desk.platform().setPrintSink(impresos);
    ObjectRef o = CreateObject(L"QM47_Layouts.clsProcesadorFicheros");
    ASSERT_TRUE(o);
    ASSERT_EQ(callMethod(o, L"booFormatos_Cargar", {Variant(prueba::kFormatos)}), Variant(true));
    const std::vector<Text> datos = sys::readTextLines(prueba::kDatos);
    Text malo = datos[1];
    // Index 25 is position 26 of a DEC record, inside CUOTA, which starts at position 22 as the
    // error text says. A letter there makes a numeric field invalid while the record is still
    // recognised as DEC.
    malo[25] = L'x';  // CUOTA

    auto errores = Collection::create();
    EXPECT_EQ(callMethod(o, L"booVerificarRegistro", {Variant(datos[0]), Variant(errores)}), Variant(true));
    // The layout name comes back through the third argument. It can be read afterwards because the
    // arguments stand in a named Args that CallByName writes to.
    Args extendida{Variant(malo), Variant(errores), Variant(L"")};
    EXPECT_EQ(CallByName(o, L"booVerificarRegistro_Extendida", CallKind::Method, extendida), Variant(false));
    EXPECT_EQ(extendida[2], Variant(L"DEC"));
    EXPECT_EQ(callMethod(o, L"booFTO_Validar", {Variant(datos[4]), Variant(errores)}), Variant(true));
    Args validar{Variant(datos[4]), Variant(errores), Variant(L"")};
    // The member name is in upper case on purpose: finding a member does not depend on case.
    EXPECT_EQ(CallByName(o, L"BOOFTO_VALIDAR_EXTENDIDA", CallKind::Method, validar), Variant(true));
    EXPECT_EQ(validar[2], Variant(L"FIR"));
    EXPECT_EQ(callMethod(o, L"booFTO_VerificarRegistro", {Variant(malo), Variant(errores), Variant(L"DEC")}),
              Variant(false));
    // Nothing clears the collection between calls. The first CUOTA line is from
    // booVerificarRegistro_Extendida, the second from booFTO_VerificarRegistro, which then adds
    // the general line about the record as it does for a failed check.
    EXPECT_EQ(lineas(*errores),
              L"Contenido Alfanumerico en un Campo numérico con 2 decimales CUOTA 22\n"
              L"Contenido Alfanumerico en un Campo numérico con 2 decimales CUOTA 22\n"
              L"El registro no pertenece a ninguno de los formatos posibles.\n");

    auto marcas = Collection::create();
    EXPECT_EQ(callMethod(o, L"booFormat_Con_Sin_Tabla", {Variant(marcas)}), Variant(true));
    EXPECT_EQ(unir(*marcas), L"(INI|)|(DEC|TAB)|(FIR|)");
    // The placeholder answers to the key CPO_KKK. The next call changes the field of that key into
    // NUEVO, so the two calls together insert a field at a chosen place.
    callMethod(o, L"InsertarCampoVacio", {Variant(L"FIR"), Variant(L"TOTAL")});
    EXPECT_EQ(callMethod(o, L"booABM_Campo",
                         {Variant(L"FIR"), Variant(L"CPO_KKK"), Variant(campoPorClave(L"NUEVO", L"NUM", L"2")),
                          Variant(false)}),
              Variant(true));
    // Deleting does not read the field data, so an empty argument will do.
    EXPECT_EQ(callMethod(o, L"booABM_Campo", {Variant(L"FIR"), Variant(L"CONTROL"), Variant(), Variant(true)}),
              Variant(true));
    auto grid = Collection::create();
    EXPECT_EQ(callMethod(o, L"booGridCampos_Formato", {Variant(L"FIR"), Variant(grid)}), Variant(true));
    EXPECT_EQ(grid->Count(), 4);
    // NUEVO is now the second field, a number of two digits; the report below places it at
    // positions 4 to 5.
    EXPECT_EQ(CStr(grid->at(2)), L"-\tNUEVO\tNUM\t2\t\t \t\t \t\t\t");
    callMethod(o, L"ResumenFormatos", {Variant(grid)});
    // ResumenFormatos clears the list first, so the 16 rows do not include the 4 from before.
    EXPECT_EQ(grid->Count(), 16);
    EXPECT_EQ(desk->boxes().size(), 1u);  // the table in DEC's grid
    // Drops the expected box, so that the check at the end of the test covers the report calls
    // alone.
    desk->clear();

    const Text informe = dir.file(L"informe.txt");
    EXPECT_EQ(callMethod(o, L"booFormato_A_Fichero", {Variant(L"fir"), Variant(informe)}), Variant(true));
    const std::vector<Text> escritas = sys::readTextLines(informe);
    // Three heading lines, FIR's four fields after the edits and two closing lines.
    ASSERT_EQ(escritas.size(), 9u);
    // The text up to the name fills 50 characters, and 35 blanks bring the line to 85.
    EXPECT_EQ(escritas[4], L"    2     4     5     2       NUM  0         NUEVO" + Text(35, L' '));
    EXPECT_EQ(escritas[8], L"    Formato: FIR  tiene longitud de Registro 15");
    EXPECT_EQ(callMethod(o, L"booCOL_IMP", {Variant(prueba::textos({L"a"})), Variant(false)}), Variant(true));
    EXPECT_EQ(callMethod(o, L"booGenerarImpreso", {Variant(prueba::textos({L"b"})), Variant(true)}), Variant(true));
    EXPECT_EQ(callMethod(o, L"booFormato_A_Impresora", {Variant(L"")}), Variant(true));
    // "a" stays in an open document that "b" ends, which makes one; the empty name then prints the
    // three layouts as a document each.
    EXPECT_EQ(impresos->documents().size(), 4u);
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// A layout, its table and its fields built and used through their own members by name.
TEST(PorNombre, TheLayoutItsTablesAndFieldsAnswerByName) {
    testing::ScopedDesktop desk;
    auto f = std::make_shared<ClsFormato>();
    letProperty(f, L"strNombre", Variant(L" r "));
    // The name is stored trimmed and in upper case, so " r " reads back as "R".
    EXPECT_EQ(getProperty(f, L"strNombre"), Variant(L"R"));
    // A split line of the definition file: the layout name, the items, "" up to 14.
    auto linea = [](std::initializer_list<const wchar_t*> items) {
        auto c = prueba::textos({L"R"});
        for (const wchar_t* i : items) c->add(Variant(i));
        while (c->Count() < 14) c->add(Variant(L""));
        return c;
    };
    // With false as the second argument the field is read by position, as from the definition
    // file; the next call passes true and is read by key.
    EXPECT_EQ(
        callMethod(f, L"booAgregarCampo", {Variant(linea({L"-", L"TIPO", L"TXT", L"1", L"R", L"S"})), Variant(false)}),
        Variant(true));
    EXPECT_EQ(
        callMethod(f, L"booAgregarCampo", {Variant(campoPorClave(L"IMPORTE", L"NE+", L"3", L"S")), Variant(true)}),
        Variant(true));
    auto t = std::make_shared<clsTabla>();
    // Item 4 is the number of rows and item 5 the number of fields the table expects: two rows of
    // one field.
    EXPECT_EQ(callMethod(t, L"AsignarPropiedades", {Variant(linea({L"TAB", L"T", L"2", L"1"}))}), Variant(true));
    callMethod(f, L"AgregarTabla", {Variant(t)});
    // The last argument returns how many fields the table still expects. The 9 passed in is
    // overwritten: the table expected one field and has just been given it, so 0 comes back.
    Args restantes{Variant(L"T"), Variant(linea({L"-", L"C", L"CENT+-", L"4"})), Variant(int16_t{9})};
    CallByName(ObjectRef(f), L"AgregarCampoTabla", CallKind::Method, restantes);
    EXPECT_EQ(restantes[2], Variant(int16_t{0}));
    // The start positions depend on the lengths of the fields before, so they are set once the
    // last field is in; the checks below rely on them.
    EXPECT_EQ(callMethod(f, L"booAgregar_LngIni_Campos"), Variant(true));
    // TIPO takes 1 character, IMPORTE 7 ("*@", a sign, three digits and "#") and C 4 in each of
    // two rows: 1 + 7 + 2 x 4 = 16.
    EXPECT_EQ(callMethod(f, L"lnglongitud"), Variant(int32_t{16}));
    EXPECT_EQ(callMethod(t, L"strTipoObjeto"), Variant(L"TABLA"));
    EXPECT_EQ(callMethod(t, L"lngLongRealTabla"), Variant(int32_t{8}));

    // Verification: the layout, a table row by row, a field for one row.
    auto errores = Collection::create();
    // IMPORTE is "*@+123#" at 2 to 8, the first row of C is "+001" at 9 to 12 and the second
    // "-00X" at 13 to 16. The X spoils the second row, so the error names position 13.
    EXPECT_EQ(callMethod(f, L"booVerificarRegistro", {Variant(L"R*@+123#+001-00X"), Variant(errores)}), Variant(false));
    EXPECT_EQ(lineas(*errores), L"Contenido Erroneo en un Campo numérico con signo y 2 decimales C 13\n");
    EXPECT_EQ(
        callMethod(t, L"booVerificarRegistro", {Variant(L"R*@+123#+001-001"), Variant(int16_t{0}), Variant(errores)}),
        Variant(true));
    // The collection counts from 1, so this is IMPORTE, the second field added.
    ObjectRef importe = f->colCamposFormato().at(2).object();
    // The record ends before IMPORTE begins at position 2, and the field is mandatory, so its
    // missing value is an error.
    EXPECT_EQ(callMethod(importe, L"booVerificarRegistro", {Variant(L"R"), Variant(int32_t{0}), Variant(errores)}),
              Variant(false));
    // One error from the layout check above, none from the table and three from this field. Item 2
    // is the first of the three.
    EXPECT_EQ(errores->Count(), 4);
    EXPECT_EQ(CStr(errores->at(2)), L"El campo IMPORTEes obligatorio. No tiene valor.");

    // Editing: the placeholder, a change by key, the grid rows and the has-table mark.
    callMethod(f, L"AgregarCampoVacio", {Variant(L"IMPORTE")});
    EXPECT_EQ(callMethod(f, L"booModificarCampo", {Variant(L"CPO_KKK"), Variant(campoPorClave(L"X", L"TXT", L"2"))}),
              Variant(true));
    EXPECT_EQ(callMethod(f, L"booBorrarCampo", {Variant(L"x")}), Variant(true));
    auto grid = Collection::create();
    // The answer is false because the layout holds a table, which has no grid row and is reported
    // in a box. The rows of the plain fields are added all the same.
    EXPECT_EQ(callMethod(f, L"booGridCampos", {Variant(grid)}), Variant(false));
    // Called on the field itself, this adds IMPORTE's row once more, which is why it appears twice
    // below.
    callMethod(importe, L"PropiedadesGrid", {Variant(grid)});
    EXPECT_EQ(
        lineas(*grid),
        L"-\tTIPO\tTXT\t1\tR\tS\t\t \t\t\t\n-\tIMPORTE\tNE+\t3\t\t \t\tS\t\t\t\n-\tIMPORTE\tNE+\t3\t\t \t\tS\t\t\t\n");
    auto marcas = Collection::create();
    EXPECT_EQ(callMethod(f, L"booExiste_Si_No_Tabla", {Variant(marcas)}), Variant(true));
    EXPECT_EQ(unir(*marcas), L"(R|TAB)");

    // Reports: the layout's lines, a table's numbered on from a field number, a field's line.
    auto informe = Collection::create();
    callMethod(f, L"ObtenerInforme", {Variant(informe)});
    // Three heading lines, then TIPO, IMPORTE and the two rows of C, then two closing lines.
    EXPECT_EQ(informe->Count(), 3 + 4 + 2);
    // The number passed is the last one used, not the next: the two rows of the table are written
    // as 41 and 42, and 42 comes back.
    Args numero{Variant(informe), Variant(int16_t{40})};
    CallByName(ObjectRef(t), L"ObtenerInforme", CallKind::Method, numero);
    EXPECT_EQ(numero[1], Variant(int16_t{42}));
    // A single field, by contrast, prints the very number it is given, here 7.
    callMethod(importe, L"ObtenerInforme", {Variant(int32_t{0}), Variant(informe), Variant(int16_t{7})});
    EXPECT_EQ(CStr(informe->at(informe->Count())).substr(0, 45), L"    7     2     8     3       NE+  0         ");
    // The nine lines of the layout come first, so items 10 and 11 are the table's rows. The second
    // row starts after 1 + 7 + 4 characters, at position 13.
    EXPECT_EQ(CStr(informe->at(11)).substr(0, 17), L"   42    13    16");
    EXPECT_EQ(desk->boxes().size(), 1u);  // the table in the grid
}

TEST(PorNombre, MembersStandInTheContractsOrder) {
    // Whole lists are compared, so a member added, removed, renamed or moved in one of the three
    // classes fails here. A change meant to alter the contract has to change the list as well.
    EXPECT_EQ(Dispatchable<ClsFormato>::info().memberNames(),
              (std::vector<Text>{L"strNombre",
                                 L"strExtraerCampo",
                                 L"BooAsignarValor",
                                 L"booExiste_Si_No_Tabla",
                                 L"lnglongitud",
                                 L"lngLongitudCampo",
                                 L"lngContadorCampo",
                                 L"lngNumFilasTabla",
                                 L"booGridCampos",
                                 L"booLstbox_Maestro_For",
                                 L"booCargar_Maestro",
                                 L"booObtenerValorCampoTabla",
                                 L"booFTO_CamposValoresCOL",
                                 L"strConstruirRegistro",
                                 L"booValidarCampo",
                                 L"booAgregar_LngIni_Campos",
                                 L"AgregarCampoTabla",
                                 L"booBorrarCampo",
                                 L"AgregarCampoVacio",
                                 L"booAgregarCampo",
                                 L"booModificarCampo",
                                 L"AgregarTabla",
                                 L"ObtenerInforme",
                                 L"ObtenerDatosFormato",
                                 L"booVerificarRegistro",
                                 L"booIdentificarRegistro",
                                 L"booFicheroFormato"}));
    EXPECT_EQ(Dispatchable<clsTabla>::info().memberNames(),
              (std::vector<Text>{L"intCamposEsperados",
                                 L"strNombre",
                                 L"lngCampos",
                                 L"lngFilas",
                                 L"intCampos",
                                 L"strTipoObjeto",
                                 L"lngLongitudFila",
                                 L"lngLongRealTabla",
                                 L"lngLongitudCampo",
                                 L"AsignarPropiedades",
                                 L"AgregarCampo",
                                 L"booAgregar_LngIni_Campos",
                                 L"booObtenerValorCampo",
                                 L"booFTO_CamposValoresCOL",
                                 L"booCargar_Maestro",
                                 L"booLstbox_Maestro",
                                 L"strValorFichero",
                                 L"booVerificarRegistro",
                                 L"ObtenerInforme",
                                 L"ObtenerDatosTabla",
                                 L"booFicheroFormato"}));
    EXPECT_EQ(Dispatchable<ClsCampo>::info().memberNames(),
              (std::vector<Text>{L"booAgregar_LngIni_Campos",
                                 L"lngPosicionInicial",
                                 L"lngPosicionFinal",
                                 L"booObligatorio",
                                 L"booDefineTipo",
                                 L"PropiedadesGrid",
                                 L"ObtenerListaTipos",
                                 L"booValidarCampo",
                                 L"strTipoObjeto",
                                 L"strNombreCampo",
                                 L"strTipoCampo",
                                 L"strTipoVisor",
                                 L"intLongCampo",
                                 L"lngLongRealCampo",
                                 L"strCampoCiego",
                                 L"strCampoDescripcion",
                                 L"strObjeto",
                                 L"strPropiedad",
                                 L"lngContador",
                                 L"booLstbox_Maestro",
                                 L"booCargar_Maestro",
                                 L"strValorFichero_PorObjetoyPropiedad",
                                 L"strValorFichero_PorContador",
                                 L"strValorFichero_Col",
                                 L"strValorFichero_PorNombre",
                                 L"AsignarPropiedades",
                                 L"ObtenerDatosCampo",
                                 L"ObtenerInforme",
                                 L"booLlenarColeccion",
                                 L"booFTO_CamposValoresCOL",
                                 L"booVerificarRegistro",
                                 L"StrExtraerValor",
                                 L"BooAsignarValor",
                                 L"booFicheroFormato"}));
}

}  // namespace
}  // namespace qm::layouts
