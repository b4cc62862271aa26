// Layout editing over the fixture layouts: the placeholder, changing, renaming, removing and
// adding fields, each saved, reloaded and compared; refused edits; grid rows and has-table marks.
#include <gtest/gtest.h>

#include "layouts/formatos_fixture.h"

namespace qm::layouts {
namespace {

using prueba::lineas;
using prueba::unir;

// The macro has to expand to a string literal, since it is joined to the wide literal beside it at
// compile time. Callers append a bare file name, so the closing slash matters.
const Text kEsperados = QM47_TESTDATA_DIR L"/edicion/";

// Builds the eleven keyed items that an edit takes. The defaults give a counter of "-", which
// campoDeEdicion accepts as it does digits. Counter and length are texts so that a case can pass
// something like "x1" or "5x".
CollectionRef definicion(const Text& nombre, const Text& tipo, const Text& longitud, const Text& contador = L"-",
                         const Text& ciego = L"", const Text& obligatorio = L"N") {
    auto d = Collection::create();
    // The first entry spells out the pair type; the bare braces after it have no type of their own
    // and are read as that one.
    for (auto [clave, valor] : {std::pair<const wchar_t*, Text>{L"CPO_CON", contador},
                                {L"CPO_NOM", nombre},
                                {L"CPO_TIP", tipo},
                                {L"CPO_LON", longitud},
                                {L"CPO_CIE", ciego},
                                {L"CPO_DEF", L""},
                                {L"CPO_DES", L"Editado"},
                                {L"CPO_OBL", obligatorio},
                                {L"CPO_OBJ", L""},
                                {L"CPO_PRO", L""},
                                {L"CPO_VIS", L"VISOR"}})
        d->add(Variant(valor), clave);
    return d;
}

// Values for every counter of the fixture and one row of its table, so that each layout builds a
// whole record without a box.
CollectionRef valores() {
    auto d = Collection::create();
    // The keys run from K_1 to K_40. The edits below use counters up to 23, so a test that adds a
    // field with a counter above 40 must raise this bound.
    for (int k = 1; k <= 40; ++k) d->add(Variant(L"1"), L"K_" + std::to_wstring(k));
    auto fila = Collection::create();
    fila->add(Variant(L"ÑU"), L"CONCEPTO");
    fila->add(Variant(L"7"), L"CANTIDAD");
    auto filas = Collection::create();
    // The table's value is a collection of rows and each row is a collection keyed by column name,
    // hence the two levels for a single row.
    filas->add(Variant(fila));
    d->add(Variant(filas), L"LINEAS");
    return d;
}

class Edicion : public prueba::ConFormatos {
protected:
    // The definition rows of every layout (without the viewer type, which the file does not
    // keep), one layout a line.
    static Text definiciones(clsProcesadorFicheros& proc) {
        Text r;
        for (int16_t i = 1; i <= proc.colFormatos().Count(); ++i) {
            auto filas = Collection::create();
            proc.ObtenerDatosFormato(CStr(proc.strNombreFormato(i)), filas);
            for (const Variant& f : *filas) {
                auto c = asCollection(f);
                // An integer Variant removes by position, where a text would be taken as a key.
                // Position 13 counts from the layout name, which ObtenerDatosFormato puts first in
                // a row.
                c->Remove(Variant(int32_t{13}));
                r += unir(*c) + L"\n";
            }
        }
        return r;
    }

    // Saves the edited layouts and compares the file with the expected one byte for byte; the
    // file reloads into the same definitions, and each layout builds the same record, which
    // both take apart into the same values.
    void guardarYComparar(const wchar_t* esperado) {
        const Text fichero = dir.file(L"guardado.txt");
        // A failed ASSERT leaves this helper but not the test that called it, so the tests make
        // this call their last step.
        ASSERT_TRUE(p.booFicheroFor_Guardar(fichero)) << desk->lastBox().prompt;

        EXPECT_EQ(prueba::leerBytes(fichero), prueba::leerBytes(kEsperados + esperado)) << esperado;
        // A second processor reads the saved file while p still holds the edited layouts in
        // memory, so whatever the file loses shows as a difference between the two.
        clsProcesadorFicheros q;
        ASSERT_TRUE(q.booFormatos_Cargar(fichero)) << desk->lastBox().prompt;
        EXPECT_EQ(definiciones(q), definiciones(p)) << esperado;
        auto datos = valores();
        for (int16_t i = 1; i <= p.colFormatos().Count(); ++i) {
            const Text nombre = CStr(p.strNombreFormato(i));
            const Text registro = p.strMAC_FTO(nombre, datos);
            // The built record must be as long as the sum of the item lengths, which ties
            // strConstruirRegistro to lnglongitud after an edit.
            EXPECT_EQ(static_cast<int32_t>(registro.size()), p.formato(nombre)->lnglongitud()) << nombre;
            EXPECT_EQ(q.strMAC_FTO(nombre, datos), registro) << nombre;
            auto deP = Collection::create(), deQ = Collection::create();
            Text fp = nombre, fq = nombre;
            EXPECT_TRUE(p.booFTO_MAC(registro, deP, fp));
            EXPECT_TRUE(q.booFTO_MAC(registro, deQ, fq));
            EXPECT_EQ(unir(*deP), unir(*deQ)) << nombre;
            auto errores = Collection::create();
            EXPECT_TRUE(p.booFTO_VerificarRegistro(registro, errores, nombre)) << lineas(*errores);
        }
        // Boxes shown before this call count as well, so a test that provokes some must clear the
        // desk first.
        EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
    }
};

TEST_F(Edicion, TheUntouchedLayoutsSaveAsTheyWereRead) { guardarYComparar(L"sin_cambios.txt"); }

TEST_F(Edicion, APlaceholderTakesAFieldInItsPlace) {
    // The second name is the field the placeholder goes in front of, not the one it replaces.
    p.InsertarCampoVacio(L"DEC", L"CUOTA");
    auto grid = Collection::create();
    // DEC holds a table, so the result is false, yet the rows of its fields are still added and
    // the placeholder can be read as the fourth.
    EXPECT_FALSE(p.booGridCampos_Formato(L"DEC", grid));
    EXPECT_EQ(CStr(grid->at(4)), L"-\t\t \t0\t\t \t\t \t\t\t");
    // While the placeholder stands, the layouts do not save.
    EXPECT_FALSE(p.booFicheroFor_Guardar(dir.file(L"no.txt")));
    // One box comes from each call above, in order: the grid meets the table, then the save meets
    // a field without a name.
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Carga de Campos", L"Campo"}));
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"Esta intentando cargar una Tabla en un Grid Campos",
                                 L"CPO_NOM - Falta Dato Obligatorio"}));
    desk->clear();
    // The placeholder is edited through its key. Its name differs from "importe", so the new field
    // is added in front of it and the placeholder is then removed.
    EXPECT_TRUE(p.booABM_Campo(L"DEC", L"CPO_KKK", definicion(L"importe", L"NUM", L"7", L"17"), false));
    guardarYComparar(L"hueco.txt");
}

TEST_F(Edicion, ChangingAFieldInPlaceMovesTheFieldsAfterIt) {
    // "base" and " Base " both become BASE once trimmed and put in upper case, so this takes the
    // in-place path: the definition is copied into the field that is already there.
    EXPECT_TRUE(p.booABM_Campo(L"DEC", L"base", definicion(L" Base ", L"NE+", L"8", L"11", L"", L"S"), false));
    guardarYComparar(L"cambio.txt");
}

TEST_F(Edicion, ARenamedFieldKeepsItsPlace) {
    // The names differ here, so the new field is inserted before CUOTA and CUOTA is removed
    // afterwards, which leaves the order of the others alone.
    EXPECT_TRUE(p.booABM_Campo(L"DEC", L"CUOTA", definicion(L"CUOTA_TOTAL", L"CENT", L"9", L"13"), false));
    guardarYComparar(L"nombre.txt");
}

TEST_F(Edicion, RemovingAFieldAndATable) {
    EXPECT_TRUE(p.booABM_Campo(L"DEC", L"AJUSTE", nullptr, true));
    // Removal looks at the key alone and takes a table as readily as a field, whereas changing a
    // table is refused in the cases below. No definition is needed.
    EXPECT_TRUE(p.booABM_Campo(L"DEC", L"lineas", nullptr, true));
    guardarYComparar(L"borrado.txt");
}

TEST_F(Edicion, ANewFieldGoesToTheEnd) {
    // An empty field name with a definition asks for an addition, and with no item to go before,
    // the field is appended.
    EXPECT_TRUE(p.booABM_Campo(L"FIR", L"", definicion(L"NOTA", L"TXT", L"10", L"23", L"FIN"), false));
    EXPECT_TRUE(p.booABM_Campo(L"INI", L"", definicion(L"NUEVO", L"DEC3+-", L"7", L"4"), false));
    guardarYComparar(L"alta.txt");
}

// An edit that cannot be made whole leaves every layout as it was and says why.
TEST_F(Edicion, ARefusedEditChangesNothing) {
    // Complete but for one item, to show that a missing key is refused. The case captures it by
    // reference, so it has to live until the loop has run.
    auto sinVisor = definicion(L"BASE", L"NE+", L"5", L"11");
    sinVisor->Remove(Variant(L"CPO_VIS"));
    struct Caso {
        const wchar_t* que;
        // Held as a function so that the edit runs inside the loop, after the desk has been
        // cleared, and not while the list is being built.
        std::function<bool()> editar;
        std::vector<Text> titulos, textos;  // of the boxes shown
    };
    // The titles tell which step refused: a rename onto "cuota" passes validation and fails on the
    // insertion, so its box says "Agregar Campo". Names in messages are not trimmed: " BASE"
    // follows a blank already in the text, which gives two.
    const Caso casos[] = {
        {L"rename onto another field",
         [&] { return p.booABM_Campo(L"DEC", L"TIPO_IVA", definicion(L"cuota", L"DEC3+-", L"9"), false); },
         {L"Agregar Campo"},
         {L"Esta clave ya está asociada a un elemento de esta colección"}},
        {L"no such field",
         [&] { return p.booABM_Campo(L"DEC", L"NADA", definicion(L"NADA", L"TXT", L"1"), false); },
         {L"Modificar Campo"},
         {L"Argumento o llamada a procedimiento no válida"}},
        {L"a table is no field",
         [&] { return p.booABM_Campo(L"DEC", L"LINEAS", definicion(L"LINEAS", L"TXT", L"1"), false); },
         {L"Modificar Campo"},
         {L"No coinciden los tipos"}},
        {L"unlisted type in place",
         [&] { return p.booABM_Campo(L"DEC", L"BASE", definicion(L"BASE", L"RARO", L"5"), false); },
         {L"Modificar Campo"},
         {L"CPO_TIP - No se encuentra el tipo del campo 'RARO'"}},
        {L"length not a number, renamed",
         [&] { return p.booABM_Campo(L"DEC", L"BASE", definicion(L"OTRA", L"NUM ", L"5x"), false); },
         {L"Modificar Campo"},
         {L"CPO_LON - Dato no Numérico"}},
        {L"unlisted type added",
         [&] { return p.booABM_Campo(L"FIR", L"", definicion(L"X", L"", L"2"), false); },
         {L"Agregar Campo"},
         {L"CPO_TIP - No se encuentra el tipo del campo ''"}},
        {L"counter not a number",
         [&] { return p.booABM_Campo(L"FIR", L"", definicion(L"X", L"TXT", L"2", L"x1"), false); },
         {L"Agregar Campo"},
         {L"CPO_CON - Dato No Numérico, Ni Guión"}},
        {L"length beyond 16 bits",
         [&] { return p.booABM_Campo(L"FIR", L"TOTAL", definicion(L"TOTAL", L"NUM", L"40000"), false); },
         {L"Asignar Propiedades"},
         {L"Desbordamiento"}},
        {L"an item missing",
         [&] { return p.booABM_Campo(L"DEC", L"BASE", sinVisor, false); },
         {L"Asignar Propiedades"},
         {L"Argumento o llamada a procedimiento no válida"}},
        {L"remove a name not there",
         [&] { return p.booABM_Campo(L"DEC", L" BASE", nullptr, true); },
         {L"Error del Campo"},
         {L"No existe '  BASE' en la Colección de Formato"}},
        {L"remove the placeholder never inserted",
         [&] { return p.booABM_Campo(L"DEC", L"", nullptr, true); },
         {L"Error del Campo"},
         {L"No existe ' ' en la Colección de Formato"}},
        {L"layout not loaded",
         [&] { return p.booABM_Campo(L"NADA", L"", definicion(L"X", L"TXT", L"1"), false); },
         {L"ABM Campo", L"<none>"},
         {L"Argumento o llamada a procedimiento no válida", L"No se encuentra el formato 'NADA'"}},
        {L"placeholder before a name not there",
         [&] {
             // This case must stay after the one that removes with an empty name. The failed
             // insertion raises DEC's counter to 1, and from then on an empty name is read as
             // CPO_KKK and the message changes.
             p.InsertarCampoVacio(L"DEC", L"NADA");
             return false;
         },
         {L"Agregar Vacío"},
         {L"No puede insertar dos Campos vacíos a la vez"}},
        {L"placeholder into a layout not loaded",
         [&] {
             // The insertion returns nothing, so false is returned just to fit the loop's
             // EXPECT_FALSE; the boxes are what this case checks.
             p.InsertarCampoVacio(L"NADA", L"TIPO");
             return false;
         },
         {L"Insertar Campo Vacio", L"<none>"},
         {L"Argumento o llamada a procedimiento no válida", L"No se encuentra el formato 'NADA'"}},
    };
    const Text antes = definiciones(p);
    for (const Caso& c : casos) {
        desk->clear();
        EXPECT_FALSE(c.editar()) << c.que;
        EXPECT_EQ(desk->boxTitles(), c.titulos) << c.que;
        EXPECT_EQ(desk->boxTexts(), c.textos) << c.que;
        // Comparing after each case, and not once at the end, pins a half-made edit to the case
        // that left it.
        EXPECT_EQ(definiciones(p), antes) << c.que;
    }
    // The plain not-found box has no icon and only its OK button.
    EXPECT_EQ(desk->boxes().back().style, ui::mb::OKOnly);
    // The attempts are counted, the one that failed too; an empty name now means the
    // placeholder, which is not there.
    EXPECT_EQ(p.formato(L"DEC")->intCamposVacios, 1);
    desk->clear();
    EXPECT_FALSE(p.booABM_Campo(L"DEC", L"", nullptr, true));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Error del Campo"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"No existe ' CPO_KKK' en la Colección de Formato"}));
}

TEST_F(Edicion, OnePlaceholderAtATime) {
    p.InsertarCampoVacio(L"INI", L"NIF");
    // Refused because the first placeholder still holds the key, although AÑO exists. The counter
    // goes up all the same, to 2.
    p.InsertarCampoVacio(L"INI", L"AÑO");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Agregar Vacío"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"No puede insertar dos Campos vacíos a la vez"}));
    EXPECT_EQ(p.formato(L"INI")->intCamposVacios, 2);
    auto grid = Collection::create();
    EXPECT_TRUE(p.booGridCampos_Formato(L"INI", grid));
    // INI has four fields. The placeholder makes five and stands third, after TIPO and AÑO and
    // just before NIF.
    EXPECT_EQ(grid->Count(), 5);
    EXPECT_EQ(CStr(grid->at(3)), L"-\t\t \t0\t\t \t\t \t\t\t");
    // Removing it by the empty name leaves the layout as it was read.
    EXPECT_TRUE(p.booABM_Campo(L"INI", L"", nullptr, true));
    desk->clear();
    guardarYComparar(L"sin_cambios.txt");
}

TEST_F(Edicion, GridRowsHoldElevenColumns) {
    auto grid = Collection::create();
    EXPECT_TRUE(p.booGridCampos_Formato(L"ini", grid));
    // The same list is passed again: a grid load appends, so INI's four rows are followed by FIR's
    // four. The lower-case "ini" finds its layout too.
    EXPECT_TRUE(p.booGridCampos_Formato(L"FIR", grid));
    EXPECT_EQ(lineas(*grid),
              L"-\tTIPO\tTXT\t3\tINI\tS\tTipo de registro\tS\t\t\t\n"
              L"1\tAÑO\tNUM\t4\t\t \tAño del ejercicio\tS\tDECLARACION\tAÑO\t\n"
              L"2\tNIF\tTXT\t9\t\t \tNIF del declarante\tS\tDECLARACION\tNIF\t\n"
              L"3\tNOMBRE\tTXT\t20\t\t \tNombre y apellidos\t \tDECLARACION\tNOMBRE\tTEXTO\n"
              L"-\tTIPO\tTXT\t3\tFIR\tS\tTipo de registro\tS\t\t\t\n"
              L"20\tTOTAL\tNUM\t5\t\t \tNúmero de declaraciones\t \tRESUMEN\tTOTAL\t\n"
              L"21\tCONTROL\tNNE+\t4\t\t \tControl\t \tRESUMEN\tCONTROL\t\n"
              L"22\tDIFERENCIA\tNUM+-\t5\t\t \tDiferencia\t \tRESUMEN\tDIFERENCIA\t\n");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
    EXPECT_FALSE(p.booGridCampos_Formato(L"NADA", grid));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Grid Campos"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Argumento o llamada a procedimiento no válida"}));

    // The summary starts from an empty list and holds every layout's rows, the table said once.
    desk->clear();
    p.ResumenFormatos(grid);
    // Four rows of INI, eight fields of DEC and four of FIR; DEC's table gives a box instead of a
    // row. DEC therefore fills positions 5 to 12, whose ends are checked next.
    EXPECT_EQ(grid->Count(), 4 + 8 + 4);
    EXPECT_EQ(CStr(grid->at(5)), L"-\tTIPO\tTXT\t3\tDEC\tS\tTipo de registro\tS\t\t\t");
    EXPECT_EQ(CStr(grid->at(12)), L"16\tMARCA\tTXT\t1\t\t \tMarca de cierre\t \tDETALLE\tMARCA\t");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Carga de Campos"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Esta intentando cargar una Tabla en un Grid Campos"}));
}

TEST_F(Edicion, HasTableMarks) {
    // The list starts with an unrelated item, which must be gone from the result.
    auto marcas = prueba::textos({L"previa"});
    EXPECT_TRUE(p.booFormat_Con_Sin_Tabla(marcas));
    EXPECT_EQ(unir(*marcas), L"(INI|)|(DEC|TAB)|(FIR|)");
    // Each entry is keyed by layout name and holds two items, one under that same name and one
    // under "TAB". Lookups ignore case.
    EXPECT_EQ(CStr(asCollection(marcas->at(Text(L"dec")))->at(Text(L"DEC"))), L"DEC");
    EXPECT_EQ(CStr(asCollection(marcas->at(Text(L"DEC")))->at(Text(L"TAB"))), L"TAB");

    // A layout named TAB clashes with the mark's key; one without items has no entry.
    ASSERT_TRUE(p.booAgregarFormato(L"tab"));
    // The field is needed for the clash to happen: a layout without items returns before it adds
    // an entry.
    ASSERT_TRUE(p.booABM_Campo(L"TAB", L"", definicion(L"A", L"TXT", L"1"), false));
    ASSERT_TRUE(p.booAgregarFormato(L"VACIO"));
    EXPECT_FALSE(p.booFormat_Con_Sin_Tabla(marcas));
    // The clash comes on the second item, when the entry is already in the list, so TAB's entry
    // stays with its name alone.
    EXPECT_EQ(unir(*marcas), L"(INI|)|(DEC|TAB)|(FIR|)|(TAB)");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Formato-Tabla"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"Esta clave ya está asociada a un elemento de esta colección"}));
}

}  // namespace
}  // namespace qm::layouts
