// Value texts by data type, counter-keyed ("MAC") collections and box tables.
#include <gtest/gtest.h>

#include "common/testing.h"
#include "entities/gestor_objetos.h"
#include "tests/support/memory_storage.h"

namespace qm::entities {
namespace {

using qm::testing::MemoryStorage;
using qm::testing::objetosRows;
using qm::testing::PropertyRow;

// Checks how a property value becomes text and how those texts are gathered into collections. The
// first tests load a single property into clsDefinicionObjeto and compare the results of
// strValorPAN, strValorFIC and strValorTablaPartidas. The ColeccionesTest cases then go through
// clsgestorObjetos, which walks a definition and stores texts under K_ plus a counter or box
// number. Failures are seen in the return value or an empty text, and in the titles of the boxes
// recorded by desk, whose order matters.
Currency cur(double v) { return Currency::fromDouble(v); }

// The three forms of one value, by TIPO_DATO.
TEST(ValorTextoTest, FormsByDataType) {
    // tipo is the memory type and tipoDato the data type that picks the format; num and decimales
    // go into the row unchanged. The expected texts are in the order in which the three methods
    // are called.
    struct Caso {
        Text tipoDato, tipo, decimales, num;
        Variant valor;
        Text pan, fic, tabla;
        std::vector<Text> cajas;  // titles of the boxes shown by the three forms
    };
    // Zero amounts give '' on PAN, '0' on FIC and '' in the table. The table form drops the
    // decimal point: 1234.5 gives 123450 and -0.5 gives -050. CODIGO pads with zeros to num: 42
    // with 5 gives 00042, 7.5 with 3 is rounded to 008, and num 0 adds nothing. An impossible day
    // such as 31-02-2003 gives empty texts without a box. 'entero ' shows that case and outer
    // spaces in the data type do not matter.
    const Caso casos[] = {
        {L"IMPORTE", L"CUR", L"0", L"2", Variant(cur(1234.5)), L"1.234,50", L"1234.50", L"123450", {}},
        {L"IMPORTE", L"CUR", L"0", L"2", Variant(cur(-0.5)), L"-0,50", L"-0.50", L"-050", {}},
        {L"IMPORTE", L"CUR", L"0", L"2", Variant(Currency{}), L"", L"0", L"", {}},
        {L"PORCENTAJE", L"CUR", L"2", L"2", Variant(cur(12.34)), L"12,34", L"12.34", L"1234", {}},
        {L"REAL", L"CUR", L"3", L"3", Variant(cur(1234.5)), L"1234,500", L"1234.500", L"1234500", {}},
        {L"REAL", L"CUR", L"2", L"2", Variant(Currency{}), L"", L"0", L"", {}},
        {L"FECHA", L"STR", L"0", L"10", Variant(L"25-12-2003"), L"25-12-2003", L"20031225", L"", {}},
        {L"FECHA", L"STR", L"0", L"10", Variant(L"25/12/03"), L"25-12-2003", L"20031225", L"", {}},
        {L"FECHA", L"STR", L"0", L"10", Variant(L"31-02-2003"), L"", L"", L"", {}},
        {L"TEXTO", L"STR", L"0", L"10", Variant(L" Señor "), L"Señor", L"Señor", L"Señor", {}},
        {L"EPIGRAFE", L"STR", L"0", L"4", Variant(L"1234"), L"1234", L"1234", L"", {L"Valor Tabla Partidas"}},
        {L"MARCA", L"STR", L"0", L"1", Variant(L"X"), L"X", L"X", L"", {L"Valor Tabla Partidas"}},
        {L"LOGICO", L"BOO", L"0", L"1", Variant(true), L"X", L"X", L"1", {}},
        {L"LOGICO", L"BOO", L"0", L"1", Variant(false), L"", L"", L"", {}},
        {L"CODIGO", L"LNG", L"0", L"5", Variant(int32_t{42}), L"00042", L"42", L"42", {}},
        {L"CODIGO", L"LNG", L"0", L"5", Variant(int32_t{0}), L"00000", L"0", L"", {}},
        {L"CODIGO", L"STR", L"0", L"5", Variant(L"AB"), L"AB", L"AB", L"", {L"Valor Tabla Partidas"}},
        {L"CODIGO", L"CUR", L"0", L"3", Variant(cur(7.5)), L"008", L"7,5", L"7,5", {}},
        {L"CODIGO", L"LNG", L"0", L"0", Variant(int32_t{42}), L"42", L"42", L"42", {}},
        {L"ENTERO", L"LNG", L"0", L"5", Variant(int32_t{0}), L"", L"0", L"", {}},
        {L"ENTERO", L"LNG", L"0", L"5", Variant(int32_t{-15}), L"-15", L"-15", L"-15", {}},
        {L"entero ",
         L"STR",
         L"0",
         L"5",
         Variant(L""),
         L"",
         L"0",
         L"",
         {L"Valor PAN", L"Valor Tabla Partidas"}},  // "" is no number to compare with 0
        {L"FOTO",
         L"STR",
         L"0",
         L"5",
         Variant(L"x"),
         L"",
         L"",
         L"",
         {L"Valor PAN", L"Valor FIC", L"Valor Tabla Partidas"}},
        {L"", L"STR", L"0", L"5", Variant(L"x"), L"", L"", L"", {L"Valor PAN", L"Valor FIC", L"Valor Tabla Partidas"}},
        {L"IMPORTE",
         L"CUR",
         L"0",
         L"2",
         Variant(L"abc"),
         L"",
         L"",
         L"",
         {L"Valor PAN", L"Valor FIC", L"Valor Tabla Partidas"}},
    };
    // Shared by all cases, so the loop has to clear it before each measurement.
    qm::testing::ScopedDesktop desk;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoDato + L" " + CStr(c.valor));
        clsDefinicionObjeto d;
        d.strNombre = L"DECL";
        auto fila = Collection::create();
        for (const Text& t :
             PropertyRow{
                 .campo = L"Valor", .tipo = c.tipo, .num = c.num, .tipo_dato = c.tipoDato, .decimales = c.decimales}
                 .columns())
            fila->add(Variant(t));
        Variant v(fila);
        // A fatal check: if a row does not load, the test ends here and the remaining cases are
        // not run.
        ASSERT_TRUE(d.booCargarPropiedad(v));
        auto o = Collection::create();
        // Added straight to the collection and not through AsignarValor, which would refuse a
        // value of the wrong kind such as the text 'abc' for CUR. The key differs in case from the
        // name asked for below.
        o->add(c.valor, L"VALOR");
        desk->clear();
        // The three calls must stay in this order, because cajas lists the expected titles as PAN,
        // FIC, Tabla Partidas.
        EXPECT_EQ(d.strValorPAN(L"valor", o), c.pan);
        EXPECT_EQ(d.strValorFIC(L"valor", o), c.fic);
        EXPECT_EQ(d.strValorTablaPartidas(L"valor", o), c.tabla);
        EXPECT_EQ(desk->boxTitles(), c.cajas);
    }
}

// Looks at the full message, where the loop above compares only titles, and at a property that the
// instance does not hold.
TEST(ValorTextoTest, UnknownDataTypeAndMissingValueBoxes) {
    qm::testing::ScopedDesktop desk;
    clsDefinicionObjeto d;
    d.strNombre = L"DECL";
    auto fila = Collection::create();
    for (const Text& t : PropertyRow{.campo = L"Foto", .tipo_dato = L"imagen"}.columns()) fila->add(Variant(t));
    Variant v(fila);
    ASSERT_TRUE(d.booCargarPropiedad(v));
    auto o = Collection::create();
    o->add(Variant(L"x"), L"Foto");
    EXPECT_EQ(d.strValorFIC(L"foto", o), L"");
    ASSERT_EQ(desk->boxes().size(), 1u);
    // The box shows the property as the caller wrote it, 'foto', but the data type in capitals
    // although the row has 'imagen'.
    EXPECT_EQ(desk->boxes()[0].prompt, L"La propiedad 'foto' del objeto 'DECL' tiene un tipo desconocido 'IMAGEN'");
    EXPECT_EQ(desk->boxes()[0].icon(), ui::mb::Information);

    desk->clear();
    // A missing value gives the same empty text as a zero amount; the box is what tells the two
    // apart.
    EXPECT_EQ(d.strValorPAN(L"foto", Collection::create()), L"");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Valor PAN"});
}

// Builds one filled DECL instance, o, for the collection tests. Its rows mix properties that
// belong in a collection with ones that must stay out, so an expected list also proves what was
// skipped.
class ColeccionesTest : public ::testing::Test {
protected:
    qm::testing::ScopedDesktop desk;
    std::shared_ptr<clsgestorObjetos> gestor = std::make_shared<clsgestorObjetos>();
    CollectionRef o;

    void SetUp() override {
        auto almacen = qm::testing::objetosStorage();
        // A counter of 0 keeps a property out of the counter collections without any box: Ceros
        // and Texto have it as ordinary counter and Base as alternative one. DUP repeats counter 3
        // in A and B and leaves that of C blank, to provoke the failures.
        almacen->rows = objetosRows({
            {.objeto = L"DECL", .orden = L"1", .campo = L"Nif", .contador = L"1", .contador_alternativo = L"11"},
            {.objeto = L"DECL",
             .orden = L"2",
             .campo = L"Base",
             .tipo = L"CUR",
             .contador = L"2",
             .partida = L"10",
             .tipo_dato = L"IMPORTE",
             .contador_alternativo = L"0"},
            {.objeto = L"DECL",
             .orden = L"3",
             .campo = L"Cuota",
             .tipo = L"CUR",
             .contador = L"3",
             .partida = L"11",
             .tipo_dato = L"IMPORTE",
             .contador_alternativo = L"13"},
            {.objeto = L"DECL",
             .orden = L"4",
             .campo = L"Ceros",
             .tipo = L"CUR",
             .contador = L"0",
             .partida = L"12",
             .tipo_dato = L"IMPORTE"},
            {.objeto = L"DECL", .orden = L"5", .campo = L"Texto", .contador = L"0", .partida = L"13"},
            {.objeto = L"DECL",
             .orden = L"6",
             .campo = L"Epigrafe",
             .tipo = L"LNG",
             .partida = L"14",
             .tipo_dato = L"EPIGRAFE"},
            {.objeto = L"DECL",
             .orden = L"7",
             .campo = L"Marca",
             .tipo = L"BOO",
             .val_def = L"S",
             .contador = L"4",
             .partida = L"15",
             .tipo_dato = L"LOGICO"},
            {.objeto = L"DUP", .orden = L"1", .campo = L"A", .contador = L"3"},
            {.objeto = L"DUP", .orden = L"2", .campo = L"B", .contador = L"3"},
            {.objeto = L"DUP", .orden = L"3", .campo = L"C", .contador = L""},
        });
        ASSERT_TRUE(gestor->booCargarGestorObjetos(almacen));
        o = Collection::create();
        ASSERT_TRUE(gestor->booCrearObjeto(L"DECL", o));
        // Ceros and Marca are not assigned and keep their defaults, zero and true. The assigned
        // properties move behind them, so the instance is no longer in definition order when the
        // collections are built.
        gestor->AsignarValor(L"DECL", L"Nif", Variant(L"12345678Z"), o);
        gestor->AsignarValor(L"DECL", L"Base", Variant(cur(1000)), o);
        gestor->AsignarValor(L"DECL", L"Cuota", Variant(cur(210.5)), o);
        gestor->AsignarValor(L"DECL", L"Texto", Variant(L"no entra"), o);
        gestor->AsignarValor(L"DECL", L"Epigrafe", Variant(int32_t{9}), o);
        // Creation and assignments are only preparation, so the tests start with no boxes
        // recorded.
        desk->clear();
    }
    // Keys with their values as text, in stored order, so one comparison covers content, spelling
    // and sequence.
    std::vector<std::pair<Text, Text>> pares(const Collection& c) {
        std::vector<std::pair<Text, Text>> p;
        for (int32_t i = 1; i <= c.Count(); ++i) p.emplace_back(c.keyAt(i), c.at(i).text());
        return p;
    }
};

TEST_F(ColeccionesTest, MacCollectionsKeyTextsByCounter) {
    auto imp = Collection::create();
    // Stays in the result: the call adds to the collection and does not empty it first.
    imp->add(Variant(L"antes"), L"K_99");
    EXPECT_TRUE(gestor->booObtenerMAC_IMP(o, L"decl", imp));
    using P = std::vector<std::pair<Text, Text>>;
    // Definition order, not instance order: Marca comes last as K_4 although it stands before Nif
    // in the instance. Amounts use the PAN form, 1.000,00, where the FIC collection below has
    // 1000.00.
    EXPECT_EQ(
        pares(*imp),
        (P{{L"K_99", L"antes"}, {L"K_1", L"12345678Z"}, {L"K_2", L"1.000,00"}, {L"K_3", L"210,50"}, {L"K_4", L"X"}}));
    auto fic = Collection::create();
    EXPECT_TRUE(gestor->booObtenerMAC_FIC(o, L"DECL", fic));
    EXPECT_EQ(pares(*fic), (P{{L"K_1", L"12345678Z"}, {L"K_2", L"1000.00"}, {L"K_3", L"210.50"}, {L"K_4", L"X"}}));
    auto alt = Collection::create();
    // The flag arrives as text and is read as true, which switches to the alternative counters.
    // Nif goes to K_11 and Cuota to K_13; Base has 0 there and drops out.
    EXPECT_TRUE(gestor->booObtenerMAC_FIC(o, L"DECL", alt, Variant(L"Verdadero")));
    EXPECT_EQ(pares(*alt), (P{{L"K_11", L"12345678Z"}, {L"K_13", L"210.50"}}));
    EXPECT_TRUE(desk->boxes().empty());

    // A second call into the same collection: every key is there already.
    EXPECT_FALSE(gestor->booObtenerMAC_FIC(o, L"DECL", fic));
    // Four boxes, one per key: a duplicate does not stop the walk, it only turns the result into
    // False.
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>(4, L"Obtener MAC FIC"));
    EXPECT_EQ(fic->Count(), 4);

    // Through the name: the optional flag defaults to the ordinary counters.
    desk->clear();
    auto porNombre = Collection::create();
    // Three arguments are passed, without the flag. Four entries prove the ordinary counters,
    // since the alternative ones would give two.
    EXPECT_EQ(callMethod(gestor, L"booObtenerMAC_IMP", {Variant(o), Variant(L"DECL"), Variant(porNombre)}),
              Variant(true));
    EXPECT_EQ(porNombre->Count(), 4);
}

// A False result does not mean an empty collection: whatever could be added stays in it, so
// callers must check the result before using the contents.
TEST_F(ColeccionesTest, MacCollectionFailures) {
    // Two properties with one counter: the first keeps it. An empty counter is reported and left out.
    auto dup = Collection::create();
    ASSERT_TRUE(gestor->booCrearObjeto(L"DUP", dup));
    gestor->AsignarValor(L"DUP", L"A", Variant(L"primero"), dup);
    gestor->AsignarValor(L"DUP", L"B", Variant(L"segundo"), dup);
    auto mac = Collection::create();
    EXPECT_FALSE(gestor->booObtenerMAC_IMP(dup, L"DUP", mac));
    // The order follows the rows: B meets the key K_3 already taken by A, then C has no counter to
    // make a key from.
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Obtener MAC", L"Contador"}));
    ASSERT_EQ(mac->Count(), 1);
    EXPECT_EQ(mac->at(L"K_3"), Variant(L"primero"));

    // A property missing from the instance: its box, no text that passes for a value, and False.
    desk->clear();
    o->Remove(Variant(L"Cuota"));
    auto fic = Collection::create();
    // Cuota is skipped and the walk goes on, so K_1, K_2 and K_4 are still added.
    EXPECT_FALSE(gestor->booObtenerMAC_FIC(o, L"DECL", fic));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Valor FIC"});
    EXPECT_FALSE(fic->contains(L"K_3"));
    EXPECT_EQ(fic->Count(), 3);
    desk->clear();
    auto imp = Collection::create();
    EXPECT_FALSE(gestor->booObtenerMAC_IMP(o, L"DECL", imp));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Valor PAN"});

    // The entity, the flag.
    desk->clear();
    // Four refusals in a row without a clear, so the titles are compared as one list in call
    // order. The third fails on the flag, because 'quizás' cannot be read as a boolean; the others
    // fail on the entity.
    EXPECT_FALSE(gestor->booObtenerMAC_IMP(o, L"OTRA", imp));
    EXPECT_FALSE(gestor->booObtenerMAC_FIC(o, L"OTRA", fic));
    EXPECT_FALSE(gestor->booObtenerMAC_FIC(o, L"DECL", fic, Variant(L"quizás")));
    EXPECT_FALSE(gestor->booObtenerTablaPartidas(o, L"OTRA", fic));
    EXPECT_EQ(
        desk->boxTitles(),
        (std::vector<Text>{L"Obtener MAC_IMP", L"Obtener MAC_FIC", L"Obtener MAC_FIC", L"Obtener Tabla de Partidas"}));
}

// booObtenerTablaPartidas keys its entries by box number, K_10 for partida 10, and takes the text
// from the table form of the value.
TEST_F(ColeccionesTest, BoxTableHoldsNonEmptyNumberValuesByBox) {
    auto tabla = Collection::create();
    // True although Epigrafe causes a box: a data type the table does not take is reported and
    // left out, but does not make the call fail.
    EXPECT_TRUE(gestor->booObtenerTablaPartidas(o, L"DECL", tabla));
    // Base 1000 and Cuota 210.5 as hundredths, the flag as 1; Ceros (0) gives "", Texto is text
    // memory; Epigrafe has a data type the table does not take.
    ASSERT_EQ(tabla->Count(), 3);
    // An entry is a Collection of its own that holds the box number under PARTIDA and the text
    // under VALOR.
    auto entrada = [&](const wchar_t* clave, const wchar_t* campo) {
        return asCollection(tabla->at(Text(clave)))->at(Text(campo)).text();
    };
    EXPECT_EQ(tabla->keyAt(1), L"K_10");
    EXPECT_EQ(entrada(L"K_10", L"PARTIDA"), L"10");
    EXPECT_EQ(entrada(L"K_10", L"VALOR"), L"100000");
    EXPECT_EQ(entrada(L"K_11", L"VALOR"), L"21050");
    EXPECT_EQ(entrada(L"K_15", L"VALOR"), L"1");
    ASSERT_EQ(desk->boxes().size(), 1u);
    // The property is named in capitals here although its row has 'Epigrafe'.
    EXPECT_EQ(desk->boxes()[0].prompt,
              L"La propiedad 'EPIGRAFE' del objeto 'DECL' tiene un tipo desconocido 'EPIGRAFE'");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Valor Tabla Partidas"));

    // Again into the same table: each box number is already a key.
    desk->clear();
    EXPECT_FALSE(gestor->booObtenerTablaPartidas(o, L"DECL", tabla));
    // The titles follow the definition: Base and Cuota clash, Epigrafe is reported again, then
    // Marca clashes. The walk goes on after each one.
    EXPECT_EQ(desk->boxTitles(),
              (std::vector<Text>{L"Obtener Tabla de Partidas", L"Obtener Tabla de Partidas", L"Valor Tabla Partidas",
                                 L"Obtener Tabla de Partidas"}));
    EXPECT_EQ(tabla->Count(), 3);

    Text objeto, propiedad;
    // Finds the property from the definitions alone: box 13 belongs to Texto, which never entered
    // the table above. The entity and the property come back through the two text arguments.
    EXPECT_TRUE(gestor->booObtenerObjetoyPropiedadPorPartida(13, objeto, propiedad));
    EXPECT_EQ(objeto + L"." + propiedad, L"DECL.Texto");
}

}  // namespace
}  // namespace qm::entities
