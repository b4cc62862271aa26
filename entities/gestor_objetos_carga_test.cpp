// Loading entity definitions and the metadata getters.
#include <gtest/gtest.h>

#include "common/testing.h"
#include "entities/gestor_objetos.h"
#include "platform/automation/registry.h"
#include "platform/system/files.h"
#include "tests/support/memory_storage.h"

namespace qm::entities {
namespace {

using qm::testing::MemoryStorage;
using qm::testing::objetosRows;
using qm::testing::PropertyRow;

// Each test starts with an empty in-memory table, a manager that has loaded nothing and a desktop
// that records message boxes instead of showing them. Tests set the rows first and then call
// cargar().
class CargaTest : public ::testing::Test {
protected:
    qm::testing::ScopedDesktop desk;
    std::shared_ptr<MemoryStorage> almacen = qm::testing::objetosStorage();
    std::shared_ptr<clsgestorObjetos> gestor = std::make_shared<clsgestorObjetos>();

    bool cargar() { return gestor->booCargarGestorObjetos(almacen); }

    // The reference points into the manager's own definition and stays valid only while Objetos
    // holds it. Going through Objetos() also makes the manager forget its remembered definition,
    // so changes made through def() are seen by the next getter.
    clsDefinicionObjeto& def(const Text& nombre) {
        return *std::dynamic_pointer_cast<clsDefinicionObjeto>(gestor->Objetos()->at(nombre).object());
    }
};

// The rows arrive mixed on purpose. ORDEN values 2 and 10 tell number order from text order, where
// "10" would come first, and the padded NIF checks trimming.
TEST_F(CargaTest, DefinitionsGroupRowsByEntityInNameAndOrdenOrder) {
    almacen->rows = objetosRows({
        {.objeto = L"DECLARANTE", .orden = L"2", .campo = L"Nombre"},
        {.objeto = L"DECLARACION", .orden = L"10", .campo = L"Importe", .tipo = L"CUR"},
        {.objeto = L"DECLARACION", .orden = L"2", .campo = L"Ejercicio", .tipo = L"LNG"},
        {.objeto = L"DECLARANTE", .orden = L"1", .campo = L"  NIF  "},
    });
    ASSERT_TRUE(cargar());
    EXPECT_TRUE(desk->boxes().empty());

    auto objetos = gestor->Objetos();
    ASSERT_EQ(objetos->Count(), 2);
    EXPECT_EQ(objetos->keyAt(1), L"DECLARACION");
    EXPECT_EQ(objetos->keyAt(2), L"DECLARANTE");
    EXPECT_EQ(def(L"declarante").strNombre, L"DECLARANTE");  // look-ups ignore case

    auto nombres = Collection::create();
    // A leftover entry shows that the list is emptied first: the count below is 2, not 3.
    nombres->add(Variant(L"stale"));
    gestor->ObtenerListaPropiedades(L"DECLARACION", nombres);
    ASSERT_EQ(nombres->Count(), 2);
    EXPECT_EQ(nombres->at(1).text(), L"Ejercicio");  // ORDEN 2 before 10, names as read
    EXPECT_EQ(nombres->at(2).text(), L"Importe");
    gestor->ObtenerListaPropiedades(L"DECLARANTE", nombres);
    EXPECT_EQ(nombres->at(1).text(), L"NIF");  // the storage object trims

    // The rows are kept whole: 21 texts by position, keyed by CAMPO.
    const Collection& fila = *asCollection(def(L"DECLARACION").Propiedades->at(L"IMPORTE"));
    // One text for each column of the second query, so position 6 of a row is the sixth name in
    // Campos.
    EXPECT_EQ(fila.Count(), 21);
    EXPECT_EQ(fila.at(6).text(), L"CUR");

    // The queries: entity names first, then every column ordered by entity and ORDEN.
    ASSERT_EQ(almacen->requests.size(), 2u);
    EXPECT_EQ(almacen->requests[0].fields, std::vector<Text>{L"OBJETO"});
    EXPECT_EQ(almacen->requests[1].fields.size(), 21u);
    // The request vectors count from 0 while collections count from 1, so this is column 21 of
    // Campos.
    EXPECT_EQ(almacen->requests[1].fields[20], L"CONTADOR_ALTERNATIVO");
    EXPECT_EQ(almacen->requests[1].tables, std::vector<Text>{L"OBJETOS"});
}

TEST_F(CargaTest, EmptyTableLoadsNothingAndSucceeds) {
    EXPECT_TRUE(cargar());
    EXPECT_EQ(gestor->Objetos()->Count(), 0);
    EXPECT_TRUE(desk->boxes().empty());
    // Nothing to load into Objetos set to Nothing by the host.
    gestor->Objetos(nullptr);
    EXPECT_TRUE(cargar());
    EXPECT_TRUE(desk->boxes().empty());
}

// Keys ignore case, so "uno" clashes with "UNO". Both entities exist afterwards because the
// definitions are created from the names query before any property row is read; the property rows
// then stop at the third one.
TEST_F(CargaTest, RepeatedPropertyNameFailsAfterKeepingWhatWasRead) {
    almacen->rows = objetosRows({
        {.objeto = L"A", .orden = L"1", .campo = L"X"},
        {.objeto = L"B", .orden = L"1", .campo = L"UNO"},
        {.objeto = L"B", .orden = L"2", .campo = L"uno"},
        {.objeto = L"B", .orden = L"3", .campo = L"TRES"},
    });
    EXPECT_FALSE(cargar());
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Cargar Propiedad"});
    EXPECT_EQ(desk->boxes()[0].icon(), ui::mb::Information);
    EXPECT_EQ(gestor->Objetos()->Count(), 2);
    EXPECT_EQ(def(L"A").Propiedades->Count(), 1);
    EXPECT_EQ(def(L"B").Propiedades->Count(), 1);  // stops at the failure: TRES never read
}

// P1 and P2 have different names, so only the box index can refuse the second row. " 12 " has to
// be read as 12 for the clash to show, and the index covers all entities, not one at a time.
TEST_F(CargaTest, RepeatedBoxNumberFailsInTheSameOrAnotherEntity) {
    for (bool mismaEntidad : {true, false}) {
        SCOPED_TRACE(mismaEntidad);
        // The desktop, the storage and the manager all outlive a pass of the loop. Without fresh
        // ones the second pass would count the first pass's box and load over its definitions.
        desk->clear();
        almacen = qm::testing::objetosStorage();
        gestor = std::make_shared<clsgestorObjetos>();
        almacen->rows = objetosRows({
            {.objeto = L"A", .orden = L"1", .campo = L"P1", .partida = L"12"},
            {.objeto = mismaEntidad ? L"A" : L"B", .orden = L"2", .campo = L"P2", .partida = L" 12 "},
        });
        EXPECT_FALSE(cargar());
        ASSERT_EQ(desk->boxes().size(), 1u);
        EXPECT_EQ(desk->boxes()[0].prompt, L"Hay dos propiedades con el mismo número de partida '12'");
        EXPECT_EQ(desk->boxes()[0].title, Text(L"Agregar Indice"));
        EXPECT_EQ(desk->boxes()[0].icon(), ui::mb::Information);
        Text objeto, propiedad;
        // A failed load does not undo the index, so box 12 still answers with the property that
        // took it first.
        EXPECT_TRUE(gestor->booObtenerObjetoyPropiedadPorPartida(12, objeto, propiedad));
        EXPECT_EQ(propiedad, L"P1");  // the first keeps the box
    }
}

// Only 0 and empty mean "no box". Of the five rows, -3 and 5 enter the index; 0, the empty text
// and "abc", which counts as 0, stay out.
TEST_F(CargaTest, BoxIndexSkipsZeroAndEmptyAndKeepsNegatives) {
    almacen->rows = objetosRows({
        {.objeto = L"Decl", .orden = L"1", .campo = L"Cero", .partida = L"0"},
        {.objeto = L"Decl", .orden = L"2", .campo = L"Vacia", .partida = L""},
        {.objeto = L"Decl", .orden = L"3", .campo = L"Negativa", .partida = L"-3"},
        {.objeto = L"Decl", .orden = L"4", .campo = L"Texto", .partida = L"abc"},
        {.objeto = L"Decl", .orden = L"5", .campo = L"Cinco", .partida = L"5"},
    });
    // A box number that cannot be read shows a box but does not fail the load, unlike a repeated
    // one.
    EXPECT_TRUE(cargar());
    // A box number that is not a number shows the "Partida" box and counts as 0.
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Partida"});
    EXPECT_FALSE(gestor->booExisteNumeroPartida(0));
    EXPECT_TRUE(gestor->booExisteNumeroPartida(-3));
    EXPECT_TRUE(gestor->booExisteNumeroPartida(5));
    EXPECT_FALSE(gestor->booExisteNumeroPartida(6));

    Text objeto = L"x", propiedad = L"y";
    EXPECT_TRUE(gestor->booObtenerObjetoyPropiedadPorPartida(-3, objeto, propiedad));
    EXPECT_EQ(objeto, L"Decl");
    EXPECT_EQ(propiedad, L"Negativa");
    // The texts still hold "Decl" and "Negativa" from the call before, so the empty texts below
    // show that a miss clears them.
    EXPECT_FALSE(gestor->booObtenerObjetoyPropiedadPorPartida(7, objeto, propiedad));
    EXPECT_EQ(objeto, L"");
    EXPECT_EQ(propiedad, L"");
}

TEST_F(CargaTest, SecondLoadFailsAtTheFirstNameAndKeepsTheFirstLoad) {
    almacen->rows = objetosRows({{.objeto = L"A", .campo = L"X"}, {.objeto = L"B", .campo = L"Y", .partida = L"4"}});
    ASSERT_TRUE(cargar());
    // C is new, but the names come in order and A is already defined, so the load stops before
    // reaching C and the count stays at 2.
    almacen->rows.push_back(PropertyRow{.objeto = L"C", .campo = L"Z"}.columns());
    EXPECT_FALSE(cargar());
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Crear Definicion Objeto"});
    // Two requests from the first load and one for the names of the second.
    EXPECT_EQ(almacen->requests.size(), 3u);  // the property query of the second load never ran
    EXPECT_EQ(gestor->Objetos()->Count(), 2);
    EXPECT_EQ(def(L"A").Propiedades->Count(), 1);
    EXPECT_TRUE(gestor->booExisteNumeroPartida(4));
}

TEST_F(CargaTest, StorageFailuresFailTheLoad) {
    almacen->rows = objetosRows({{.objeto = L"A", .campo = L"X"}});
    // Call 1 is the names query, so nothing has been created when it fails.
    almacen->failOnCall = 1;
    EXPECT_FALSE(cargar());
    EXPECT_EQ(almacen->requests.size(), 1u);
    EXPECT_EQ(gestor->Objetos()->Count(), 0);

    // The property query failing leaves the definitions without rows.
    auto otro = std::make_shared<clsgestorObjetos>();
    // The storage object goes on counting across managers: the failed load above was call 1, the
    // names query of this manager is call 2 and its property query is call 3. The definition of A
    // therefore exists but has no rows.
    almacen->failOnCall = 3;
    EXPECT_FALSE(otro->booCargarGestorObjetos(almacen));
    EXPECT_EQ(otro->Objetos()->Count(), 1);
    EXPECT_TRUE(desk->boxes().empty());  // a False from the storage object is its own to report

    // An object without booRecuperarDatos, and Nothing.
    auto sinMiembro = std::make_shared<clsgestorObjetos>();
    // A Collection is a valid object that lacks the member, so the failure comes from the call by
    // name and its error text reaches the box. Nothing gives the same title.
    EXPECT_FALSE(sinMiembro->booCargarGestorObjetos(Collection::create()));
    EXPECT_FALSE(sinMiembro->booCargarGestorObjetos(nullptr));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Gestor Objetos", L"Cargar Gestor Objetos"}));
    EXPECT_EQ(desk->boxes()[0].prompt, errorDescription(err::NoSuchMember));
}

TEST_F(CargaTest, HostReplacesTheQueryListsBeforeLoading) {
    almacen->rows = objetosRows({{.objeto = L"A", .campo = L"X"}});
    auto tablas = Collection::create();
    tablas->add(Variant(L"OTRA_TABLA"));
    // The load reads the list at the time of the query, so a table name set after construction is
    // the one requested, even though this load then fails.
    gestor->Campos_Origen(tablas);
    EXPECT_FALSE(cargar());
    EXPECT_EQ(almacen->requests[0].tables, std::vector<Text>{L"OTRA_TABLA"});

    // Default lists as created.
    clsgestorObjetos nuevo;
    EXPECT_EQ(nuevo.Campos_Origen()->at(1).text(), L"OBJETOS");
    ASSERT_EQ(nuevo.Campos_Orden()->Count(), 2);
    EXPECT_EQ(nuevo.Campos_Orden()->at(2).text(), L"ORDEN");
    EXPECT_EQ(nuevo.Campos()->at(14).text(), L"TIPO_DATO");
    // The column names are added without a key, so they can be reached only by position.
    EXPECT_EQ(nuevo.Campos()->keyAt(1), L"");
}

// Whole-number columns fail on anything but an optional sign and digits; PARTIDA may be empty;
// DECIMALES takes the leading number rounded halves to even.
TEST_F(CargaTest, NumberColumnsReadAsWholeOrLeadingNumbers) {
    // One text with what each kind of reader must make of it: first the three values, then how
    // many boxes each reader shows. A reader that fails gives 0 and one box.
    struct Caso {
        Text texto;
        int32_t num;        // lngNumero (whole number)
        int32_t partida;    // lngPartida (empty allowed)
        int32_t decimales;  // intDecimales (leading number)
        int cajasNum, cajasPartida, cajasDecimales;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. "1,5" gives 1 because the
    // leading number ends at the comma. 4294967308 is 2^32 + 12, so cutting it to 32 bits would
    // give a believable 12; the expected result is 0 with a box. 40000 fits 32 bits but not the 16
    // of the decimals, where the limit is 32767.
    const Caso casos[] = {
        {L"12", 12, 12, 12, 0, 0, 0},
        {L" 7 ", 7, 7, 7, 0, 0, 0},
        {L"-4", -4, -4, -4, 0, 0, 0},
        {L"", 0, 0, 0, 1, 0, 0},
        {L"2.5", 0, 0, 2, 1, 1, 0},
        {L"3.5", 0, 0, 4, 1, 1, 0},
        {L"2abc", 0, 0, 2, 1, 1, 0},
        {L"abc", 0, 0, 0, 1, 1, 0},
        {L"1,5", 0, 0, 1, 1, 1, 0},
        {L"4294967308", 0, 0, 0, 1, 1, 1},  // beyond 32 bits (and 16 for the decimals)
        {L"40000", 40000, 40000, 0, 0, 0, 1},
    };
    int i = 0;
    for (const Caso& c : casos) {
        Text campo = L"P" + std::to_wstring(++i);
        // One property per case, P1 to P11, with the same text in each numeric column except
        // PARTIDA, so a single load serves all the getters.
        almacen->rows.push_back(PropertyRow{.objeto = L"E",
                                            .orden = std::to_wstring(i),
                                            .campo = campo,
                                            .num = c.texto,
                                            .contador = c.texto,
                                            .decimales = c.texto,
                                            .lon_ext = c.texto,
                                            .lon_sal = c.texto,
                                            .contador_alternativo = c.texto}
                                    .columns());
    }
    // Load the rows without indexing their boxes: PARTIDA is checked through the getter below.
    ASSERT_TRUE(cargar());
    // Counting starts again so that the names match those given when the rows were built.
    i = 0;
    for (const Caso& c : casos) {
        Text campo = L"P" + std::to_wstring(++i);
        SCOPED_TRACE(c.texto);
        desk->clear();
        EXPECT_EQ(gestor->lngNumero(L"E", campo), c.num);
        EXPECT_EQ(gestor->lngContador(L"E", campo), c.num);
        EXPECT_EQ(gestor->lngContadorAlternativo(L"E", campo), c.num);
        EXPECT_EQ(gestor->lngLongitudExterna(L"E", campo), c.num);
        EXPECT_EQ(gestor->lngLongitudSalida(L"E", campo), c.num);
        // Five getters read the same text, so an unreadable one such as "2.5" gives five boxes and
        // a good one gives none.
        EXPECT_EQ(static_cast<int>(desk->boxes().size()), 5 * c.cajasNum);
        // The same length with its outcome: a NUM that cannot be read is told apart from 0.
        desk->clear();
        // Starting from -1 shows that a failure also writes the number, as 0, rather than leaving
        // the caller's value.
        int32_t numero = -1;
        EXPECT_EQ(gestor->booObtenerNumero(L"E", campo, numero), c.cajasNum == 0);
        EXPECT_EQ(numero, c.num);
        EXPECT_EQ(desk->boxTitles(), c.cajasNum ? std::vector<Text>{L"Longitud del campo"} : std::vector<Text>{});
        desk->clear();
        EXPECT_EQ(gestor->intDecimales(L"E", campo), c.decimales);
        EXPECT_EQ(static_cast<int>(desk->boxes().size()), c.cajasDecimales);
        if (c.cajasDecimales) { EXPECT_EQ(desk->boxes()[0].title, Text(L"Decimales")); }
    }
    // PARTIDA: a row of its own per case, read by the definition's getter.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A definition works without a manager: it takes a row as a plain collection of texts in
        // column order and answers at once. Unlike a load, this fills no box index.
        clsDefinicionObjeto d;
        auto fila = Collection::create();
        for (const Text& t : PropertyRow{.objeto = L"E", .campo = L"P", .partida = c.texto}.columns())
            fila->add(Variant(t));
        Variant v(fila);
        ASSERT_TRUE(d.booCargarPropiedad(v));
        // Cleared after the row is loaded, so only boxes shown by the getter are counted.
        desk->clear();
        EXPECT_EQ(d.lngPartida(L"p"), c.partida);
        EXPECT_EQ(static_cast<int>(desk->boxes().size()), c.cajasPartida);
    }
}

TEST_F(CargaTest, TextAndFlagGettersTrimAndUpperCase) {
    // The flags do not share one letter. " s " makes P mandatory and "x" makes it a sub-box, after
    // trimming and upper-casing. Q has the letters swapped, X for mandatory and S for sub-box, and
    // both must read as false.
    almacen->rows =
        objetosRows({{.objeto = L"E",
                      .campo = L"P",
                      .des_cas = L" Año ",
                      .des_eus = L"Urtea",
                      .tipo = L" cur ",
                      .obligatorio = L" s ",
                      .tag = L"etiqueta",
                      .subpartida = L"x",
                      .tipo_dato = L"importe",
                      .tipo_ext = L"n",
                      .tipo_sal = L"a",
                      .admite_neg = L"S"},
                     {.objeto = L"E", .orden = L"2", .campo = L"Q", .obligatorio = L"X", .subpartida = L"S"}});
    ASSERT_TRUE(cargar());
    EXPECT_EQ(gestor->strTipoMemoria(L"e", L"p"), L"CUR");
    EXPECT_EQ(gestor->strTipoDato(L"E", L"P"), L"IMPORTE");
    EXPECT_EQ(gestor->strTag(L"E", L"P"), L"ETIQUETA");
    EXPECT_EQ(gestor->strTipoExterno(L"E", L"P"), L"N");
    EXPECT_EQ(gestor->strTipoSalida(L"E", L"P"), L"A");
    EXPECT_TRUE(gestor->booSubPartida(L"E", L"P"));
    EXPECT_TRUE(gestor->booAdmiteNegativo(L"E", L"P"));
    EXPECT_TRUE(def(L"E").booObligatorio(L"P"));
    EXPECT_FALSE(gestor->booSubPartida(L"E", L"Q"));
    EXPECT_FALSE(gestor->booAdmiteNegativo(L"E", L"Q"));
    EXPECT_FALSE(def(L"E").booObligatorio(L"Q"));
    EXPECT_EQ(def(L"E").strPropiedad(1), L"P");
    // Positions start at 1 and E has two properties, so 3 is out of range: it gives an empty text
    // and the only box of this test so far.
    EXPECT_EQ(def(L"E").strPropiedad(3), L"");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Propiedad"});

    // Language: "E" after trimming and upper-casing is Basque, anything else Spanish; as read.
    for (const auto& [idioma, esperado] : std::vector<std::pair<Text, Text>>{
             {L" e ", L"Urtea"}, {L"E", L"Urtea"}, {L"C", L"Año"}, {L"", L"Año"}, {L"EU", L"Año"}}) {
        EXPECT_EQ(gestor->strDescripcion(L"E", L"P", idioma), esperado) << idioma;
    }
}

// Every getter: the manager's title for an entity it lacks, the definition's for a property.
TEST_F(CargaTest, GettersReportMissingEntitiesAndPropertiesUnderTheirTitles) {
    almacen->rows = objetosRows({{.objeto = L"E", .campo = L"P"}});
    ASSERT_TRUE(cargar());
    using Llamada = std::function<Variant(const Text&, const Text&)>;
    clsgestorObjetos& g = *gestor;
    // A missing entity is reported by the manager and a missing property by the definition, each
    // under its own title, so a case carries both titles and the empty value the getter must
    // return.
    struct Caso {
        const wchar_t* miembro;
        Llamada llamada;
        const wchar_t* tituloGestor;
        const wchar_t* tituloDefinicion;
        Variant vacio;
    };
    // Titles are not unique: strTipoDato, lngPartida and intDecimales share "Partida" for a
    // missing entity, so a title alone does not tell which getter was called. Callers may depend
    // on these texts, so they are pinned as they stand.
    const Caso casos[] = {
        {L"strTipoMemoria", [&](auto& o, auto& p) { return Variant(g.strTipoMemoria(o, p)); }, L"Tipo", L"Tipo Memoria",
         Variant(Text())},
        {L"strTipoExterno", [&](auto& o, auto& p) { return Variant(g.strTipoExterno(o, p)); }, L"Tipo externo",
         L"Tipo Externo", Variant(Text())},
        {L"strTipoSalida", [&](auto& o, auto& p) { return Variant(g.strTipoSalida(o, p)); }, L"Tipo salida",
         L"Tipo Salida", Variant(Text())},
        {L"strTag", [&](auto& o, auto& p) { return Variant(g.strTag(o, p)); }, L"TAG", L"Tag", Variant(Text())},
        {L"strTipoDato", [&](auto& o, auto& p) { return Variant(g.strTipoDato(o, p)); }, L"Partida", L"Tipo Dato",
         Variant(Text())},
        {L"booSubPartida", [&](auto& o, auto& p) { return Variant(g.booSubPartida(o, p)); }, L"SubPartida",
         L"SubPartida", Variant(false)},
        {L"booAdmiteNegativo", [&](auto& o, auto& p) { return Variant(g.booAdmiteNegativo(o, p)); },
         L"Comprobar Admite Negativos", L"Admite Negativo", Variant(false)},
        {L"lngNumero", [&](auto& o, auto& p) { return Variant(g.lngNumero(o, p)); }, L"Numero", L"Longitud del campo",
         Variant(0)},
        {L"lngLongitudExterna", [&](auto& o, auto& p) { return Variant(g.lngLongitudExterna(o, p)); },
         L"Longitud externa", L"Longitud externa del campo", Variant(0)},
        {L"lngLongitudSalida", [&](auto& o, auto& p) { return Variant(g.lngLongitudSalida(o, p)); }, L"Longitud salida",
         L"Longitud salida del campo", Variant(0)},
        {L"lngContador", [&](auto& o, auto& p) { return Variant(g.lngContador(o, p)); }, L"Contador", L"Contador",
         Variant(0)},
        {L"lngContadorAlternativo", [&](auto& o, auto& p) { return Variant(g.lngContadorAlternativo(o, p)); },
         L"Comprobar Admite Negativos", L"Contador", Variant(0)},
        {L"lngPartida", [&](auto& o, auto& p) { return Variant(g.lngPartida(o, p)); }, L"Partida", L"Partida",
         Variant(0)},
        {L"intDecimales", [&](auto& o, auto& p) { return Variant(g.intDecimales(o, p)); }, L"Partida", L"Decimales",
         Variant(0)},
        {L"strDescripcion", [&](auto& o, auto& p) { return Variant(g.strDescripcion(o, p, L"C")); },
         L"Obtener Descripción", L"Descripcion", Variant(Text())},
        {L"varValorDefecto", [&](auto& o, auto& p) { return g.varValorDefecto(o, p); },
         L"Valor Por defecto de una Propiedad", L"Valor por defecto", Variant(Text())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.miembro);
        desk->clear();
        EXPECT_EQ(c.llamada(L"NOEXISTE", L"P"), c.vacio);
        ASSERT_EQ(desk->boxes().size(), 1u);
        EXPECT_EQ(desk->boxes()[0].title, Text(c.tituloGestor));
        EXPECT_EQ(desk->boxes()[0].icon(), ui::mb::Information);
        EXPECT_EQ(desk->boxes()[0].prompt, errorDescription(err::InvalidCall));
        desk->clear();
        EXPECT_EQ(c.llamada(L"E", L"NOEXISTE"), c.vacio);
        // Exactly one box: the definition has already reported the missing property and the
        // manager must not add its own.
        ASSERT_EQ(desk->boxes().size(), 1u);
        EXPECT_EQ(desk->boxes()[0].title, Text(c.tituloDefinicion));
    }
    // The length with its outcome fails with the boxes of lngNumero.
    int32_t numero = -1;
    desk->clear();
    EXPECT_FALSE(g.booObtenerNumero(L"NOEXISTE", L"P", numero));
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Numero"});
    desk->clear();
    numero = -1;
    EXPECT_FALSE(g.booObtenerNumero(L"E", L"NOEXISTE", numero));
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Longitud del campo"});

    desk->clear();
    auto lista = Collection::create();
    lista->add(Variant(L"queda"));
    gestor->ObtenerListaPropiedades(L"NOEXISTE", lista);
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Obtener Lista Propiedades"});
    // The entity is looked up before the list is emptied, so a miss leaves the caller's entry in
    // place.
    EXPECT_EQ(lista->Count(), 1);
}

// Type and length in one call answer as strTipoMemoria and then booObtenerNumero do, boxes
// included, and follow a definition changed between calls.
TEST_F(CargaTest, TypeAndLengthInOneCallAnswerAsTheTwoCalls) {
    almacen->rows = objetosRows({{.objeto = L"E", .campo = L"P", .tipo = L" cur ", .num = L"2"},
                                 {.objeto = L"E", .orden = L"2", .campo = L"SINLONGITUD", .num = L""},
                                 {.objeto = L"E", .orden = L"3", .campo = L"MALA", .num = L"x1"},
                                 {.objeto = L"E", .orden = L"4", .campo = L"FECHA", .tipo = L"DAT", .num = L"8"}});
    ASSERT_TRUE(cargar());
    IGestorObjetos& g = *gestor;
    // Covers a good row, look-ups in another case, an empty and an unreadable length, a type other
    // than the default, a missing property and a missing entity.
    const std::pair<const wchar_t*, const wchar_t*> casos[] = {
        {L"E", L"P"},     {L"e", L"p"},        {L"E", L"SINLONGITUD"}, {L"E", L"MALA"},
        {L"E", L"FECHA"}, {L"E", L"NOEXISTE"}, {L"NOEXISTE", L"P"},
    };
    for (const auto& [objeto, propiedad] : casos) {
        SCOPED_TRACE(Text(objeto) + L"." + propiedad);
        desk->clear();
        // The type is asked for first and the length second, because the order of the boxes is
        // part of what is compared.
        const Text tipoEsperado = g.strTipoMemoria(objeto, propiedad);
        int32_t numeroEsperado = -1;
        const bool resultadoEsperado = g.booObtenerNumero(objeto, propiedad, numeroEsperado);
        // Copied before the desktop is cleared for the combined call.
        const std::vector<Text> cajasEsperadas = desk->boxTitles();
        desk->clear();
        // Both outputs start with values no case expects, so one left unwritten on failure would
        // be noticed.
        Text tipo = L"previo";
        int32_t numero = -1;
        EXPECT_EQ(g.booTipoYNumero(objeto, propiedad, tipo, numero), resultadoEsperado);
        EXPECT_EQ(tipo, tipoEsperado);
        EXPECT_EQ(numero, numeroEsperado);
        EXPECT_EQ(desk->boxTitles(), cajasEsperadas);
    }
    Text tipo;
    int32_t numero = 0;
    EXPECT_TRUE(g.booTipoYNumero(L"E", L"P", tipo, numero));
    EXPECT_EQ(tipo, L"CUR");
    EXPECT_EQ(numero, 2);

    // Propiedades replaced by the caller: the next call reads the new rows.
    auto propiedades = Collection::create();
    for (const Text& t : PropertyRow{.objeto = L"E", .campo = L"P", .tipo = L"LNG", .num = L"7"}.columns()) {
        // The first text creates the row under the key P, and then every text, that one included,
        // is appended to it. The result has the shape a load produces: rows by property name,
        // texts by position.
        if (propiedades->empty()) propiedades->add(Variant(Collection::create()), L"P");
        asCollection(propiedades->at(1))->add(Variant(t));
    }
    // Replaces the whole set of rows behind a definition the manager has just used. An answer kept
    // from before would still say CUR and 2 instead of LNG and 7.
    def(L"E").Propiedades = propiedades;
    desk->clear();
    EXPECT_TRUE(g.booTipoYNumero(L"E", L"P", tipo, numero));
    EXPECT_EQ(tipo, L"LNG");
    EXPECT_EQ(numero, 7);
    EXPECT_FALSE(g.booTipoYNumero(L"E", L"MALA", tipo, numero));
    // MALA had a row before and failed only on its length. The new rows lack it, so the type fails
    // as well and there are two boxes, type first.
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Tipo Memoria", L"Longitud del campo"}));
}

TEST_F(CargaTest, ReachableByMemberNameAndThroughTheInterfaceFromTheLibrary) {
    // Creates the manager by its registered name, as a host would, rather than with make_shared.
    // The cast then checks that the same object also serves the C++ interface.
    ObjectRef g = CreateObject(L"QM47_Entities.clsgestorObjetos");
    auto interfaz = std::dynamic_pointer_cast<IGestorObjetos>(g);
    ASSERT_NE(interfaz, nullptr);
    almacen->rows =
        objetosRows({{.objeto = L"E", .campo = L"P", .des_cas = L"Descripción", .tipo = L"LNG", .num = L"0"},
                     {.objeto = L"E", .orden = L"2", .campo = L"SINLONGITUD", .tipo = L"STR", .num = L""}});
    Args args{Variant(ObjectRef(almacen))};
    // By name, arguments and result travel as Variants, so success is compared with Variant(true)
    // and not with a bool.
    EXPECT_EQ(CallByName(g, L"booCargarGestorObjetos", CallKind::Method, args), Variant(true));
    EXPECT_EQ(interfaz->strTipoMemoria(L"E", L"P"), L"LNG");
    // Through the interface, a length of 0 and a length that cannot be read differ.
    int32_t numero = -1;
    EXPECT_TRUE(interfaz->booObtenerNumero(L"E", L"P", numero));
    EXPECT_EQ(numero, 0);
    EXPECT_TRUE(desk->boxes().empty());
    EXPECT_FALSE(interfaz->booObtenerNumero(L"E", L"SINLONGITUD", numero));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Longitud del campo"});
    desk->clear();

    // The definitions answer by member name as well.
    Variant objetos = getProperty(g, L"Objetos");
    ObjectRef definicion = asCollection(objetos)->at(L"E").object();
    EXPECT_EQ(getProperty(definicion, L"strDescripcion", {Variant(L"P"), Variant(L"C")}), Variant(L"Descripción"));
    EXPECT_EQ(getProperty(definicion, L"strNombre"), Variant(L"E"));

    EXPECT_EQ(getProperty(g, L"VersionMajor"), Variant(int16_t{QM47_VERSION_MAJOR}));
    EXPECT_EQ(getProperty(g, L"VersionMinor"), Variant(int16_t{QM47_VERSION_MINOR}));
    EXPECT_EQ(getProperty(g, L"VersionRevision"), Variant(int16_t{QM47_VERSION_PATCH}));
    Text carpeta = getProperty(g, L"VersionPath").text();
    // VersionPath gives the folder of the library, not the path of the file itself.
    EXPECT_TRUE(sys::fileExists(sys::joinPath(carpeta, L"libQM47_Entities.so"))) << carpeta;

    // Member order follows the manager's public interface.
    auto nombres = gestor->classInfo()->memberNames();
    // A property with a getter and a setter counts once. booObtenerNumero, booTipoYNumero and
    // AsignarValorTomado are not among the 41 names; they are for C++ callers through the
    // interface.
    ASSERT_EQ(nombres.size(), 41u);
    EXPECT_EQ(nombres[0], L"Objetos");
    EXPECT_EQ(nombres[4], L"ListaValores");
    EXPECT_EQ(nombres.back(), L"booAgregarObjeto_Col");
}

}  // namespace
}  // namespace qm::entities
