// Entity instances: creation with defaults, values by kind, tests, copies and listings.
#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/testing.h"
#include "entities/gestor_objetos.h"
#include "platform/system/files.h"
#include "tests/support/memory_storage.h"

namespace qm::entities {
namespace {

using qm::testing::MemoryStorage;
using qm::testing::objetosRows;
using qm::testing::PropertyRow;

Currency cur(double v) { return Currency::fromDouble(v); }

// Each test gets its own desktop, which records message boxes, and a manager loaded with the
// entity DECL. DECL has six rows, but Fecha is of type DAT, which no instance holds. A new
// instance therefore counts five items, and each creation adds one box about DAT. Nif and Nombre
// give no type and are treated as STR.
class InstanciasTest : public ::testing::Test {
protected:
    qm::testing::ScopedDesktop desk;
    std::shared_ptr<clsgestorObjetos> gestor = std::make_shared<clsgestorObjetos>();

    void SetUp() override {
        auto almacen = qm::testing::objetosStorage();
        almacen->rows = objetosRows({
            {.objeto = L"DECL",
             .orden = L"1",
             .campo = L"Nif",
             .des_cas = L"NIF",
             .des_eus = L"IFZ",
             .obligatorio = L"S",
             .contador = L"7"},
            {.objeto = L"DECL",
             .orden = L"2",
             .campo = L"Ejercicio",
             .tipo = L"LNG",
             .obligatorio = L"S",
             .val_def = L"2003"},
            {.objeto = L"DECL", .orden = L"3", .campo = L"Importe", .tipo = L"CUR", .val_def = L"12.5"},
            {.objeto = L"DECL", .orden = L"4", .campo = L"Fecha", .tipo = L"DAT"},
            {.objeto = L"DECL",
             .orden = L"5",
             .campo = L"Complementaria",
             .tipo = L"BOO",
             .obligatorio = L"S",
             .val_def = L"S"},
            {.objeto = L"DECL",
             .orden = L"6",
             .campo = L"Nombre",
             .des_cas = L"Nombre",
             .des_eus = L"Izena",
             .val_def = L" Juan "},
        });
        // A fatal assertion here keeps googletest from running the test body, so no test goes on
        // with a manager that did not load.
        ASSERT_TRUE(gestor->booCargarGestorObjetos(almacen));
    }

    // Gives a DECL instance with its defaults: Nif "", Ejercicio 2003, Importe 12.5,
    // Complementaria True, Nombre "Juan". It then clears the desktop, since creation leaves the
    // DAT box there. That also drops boxes from earlier steps of the calling test, so box counts
    // start again at zero after each call.
    CollectionRef nueva() {
        auto o = Collection::create();
        EXPECT_TRUE(gestor->booCrearObjeto(L"DECL", o));
        desk->clear();
        return o;
    }
    // Keys in the order the collection holds them, spelled as they were added. Positions start at
    // 1.
    std::vector<Text> claves(const Collection& c) {
        std::vector<Text> k;
        for (int32_t i = 1; i <= c.Count(); ++i) k.push_back(c.keyAt(i));
        return k;
    }
};

TEST_F(InstanciasTest, CreationEmptiesAndHoldsTheFourMemoryTypesWithTheirDefaults) {
    auto o = Collection::create();
    // This leftover item has to be gone afterwards: creation empties the collection before filling
    // it.
    o->add(Variant(L"viejo"), L"Viejo");
    EXPECT_TRUE(gestor->booCrearObjeto(L"DECL", o));
    // Keys follow the order of the rows. Fecha is left out, yet the creation still returns True.
    EXPECT_EQ(claves(*o), (std::vector<Text>{L"Nif", L"Ejercicio", L"Importe", L"Complementaria", L"Nombre"}));
    EXPECT_EQ(o->at(L"NIF"), Variant(Text()));
    EXPECT_EQ(o->at(L"Ejercicio"), Variant(int32_t{2003}));
    EXPECT_EQ(o->at(L"Importe"), Variant(cur(12.5)));
    EXPECT_EQ(o->at(L"Complementaria"), Variant(true));
    // The row holds " Juan " with a blank on each side; the default is trimmed.
    EXPECT_EQ(o->at(L"Nombre"), Variant(L"Juan"));
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Propiedad de tipo desconocido 'DAT'");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Crear Objeto"));

    desk->clear();
    // An unknown entity is refused before the collection is emptied, so its one item is still
    // there after the call.
    auto intacta = Collection::create();
    intacta->add(Variant(1));
    EXPECT_FALSE(gestor->booCrearObjeto(L"OTRA", intacta));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Crear Objeto"});
    EXPECT_EQ(intacta->Count(), 1);
}

// Works on a definition alone, without the manager: one row is loaded and its default asked for
// directly.
TEST_F(InstanciasTest, DefaultsFollowTheMemoryType) {
    struct Caso {
        Text tipo, valDef;
        Variant esperado;
        bool caja;
    };
    // Halves in LNG go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A number too large
    // for 32 bits gives 0, and it is the one case here that raises a box. For BOO only a capital S
    // is True.
    const Caso casos[] = {
        {L"CUR", L"12.5", Variant(cur(12.5)), false},
        {L"CUR", L"1,5", Variant(cur(1)), false},  // the leading number stops at the comma
        {L"CUR", L"", Variant(Currency{}), false},
        {L"CUR", L"abc", Variant(Currency{}), false},
        {L"CUR", L"2.12345678", Variant(cur(2.1235)), false},  // four decimals
        {L"LNG", L"2.5", Variant(int32_t{2}), false},
        {L"LNG", L"3.5", Variant(int32_t{4}), false},
        {L"LNG", L" -7 ", Variant(int32_t{-7}), false},
        {L"LNG", L"99999999999", Variant(int32_t{0}), true},
        {L"BOO", L"S", Variant(true), false},
        {L"BOO", L"s", Variant(false), false},
        {L"BOO", L"N", Variant(false), false},
        {L"STR", L"  texto con ñ ", Variant(L"texto con ñ"), false},
        {L"DAT", L"01-01-2000", Variant(Text()), false},  // no instance holds it: "", not its VAL_DEF
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo + L" " + c.valDef);
        clsDefinicionObjeto d;
        auto fila = Collection::create();
        // A row reaches the definition as a collection of its column values, so the columns are
        // added in the order columns() gives them.
        for (const Text& t : PropertyRow{.campo = L"P", .tipo = c.tipo, .val_def = c.valDef}.columns())
            fila->add(Variant(t));
        Variant v(fila);
        ASSERT_TRUE(d.booCargarPropiedad(v));
        // Only boxes raised by the default itself are to be counted, not those of the load.
        desk->clear();
        EXPECT_EQ(d.varValorDefecto(L"P"), c.esperado);
        EXPECT_EQ(desk->boxes().size(), c.caja ? 1u : 0u);
        if (c.caja) { EXPECT_EQ(desk->boxes()[0].title, Text(L"Valor por defecto")); }
    }
}

// AsignarValor, and the same call taking the value: each case is run through both.
using Asignar = bool (*)(clsgestorObjetos&, const Text&, const Text&, const Variant&, const CollectionRef&);
// The lambdas capture nothing, so they convert to plain function pointers and can sit in one
// table.
const Asignar kAsignaciones[] = {
    [](clsgestorObjetos& g, const Text& o, const Text& p, const Variant& v, const CollectionRef& i) {
        return g.AsignarValor(o, p, v, i);
    },
    [](clsgestorObjetos& g, const Text& o, const Text& p, const Variant& v, const CollectionRef& i) {
        // The call takes its value as a temporary, so it is handed a copy. The case's own value
        // stays intact for the comparison that follows.
        return static_cast<IGestorObjetos&>(g).AsignarValorTomado(o, p, Variant(v), i);
    },
};

// Values are accepted only of the kind of the memory type; refused ones leave the instance as it was.
TEST_F(InstanciasTest, AssignAcceptsOnlyTheKindOfTheMemoryType) {
    struct Caso {
        Text propiedad, tipo;
        Variant aceptado;
        std::vector<Variant> rechazados;
    };
    // The kind must match exactly and nothing is converted: for LNG, a 16-bit 5, the double 2004.0
    // and the text "2004" are all refused. Empty is refused by every type here, even STR.
    const Caso casos[] = {
        {L"Ejercicio",
         L"LNG",
         Variant(int32_t{2004}),
         {Variant(int16_t{5}), Variant(2004.0), Variant(L"2004"), Variant(), Variant::null(), Variant(cur(1))}},
        {L"Importe", L"CUR", Variant(cur(99.99)), {Variant(99.99), Variant(int32_t{99}), Variant(L"99"), Variant()}},
        {L"Complementaria", L"BOO", Variant(false), {Variant(int32_t{0}), Variant(L"N"), Variant()}},
        {L"Nombre", L"STR", Variant(L"Ana"), {Variant(int32_t{1}), Variant(), Variant::null(), Variant(true)}},
    };
    for (Asignar asignar : kAsignaciones)
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.propiedad);
            // A fresh instance for each case and each form of the call, because the accepted value
            // at the end changes it.
            auto o = nueva();
            Variant antes = o->at(c.propiedad);
            for (const Variant& r : c.rechazados) {
                desk->clear();
                // The entity is found whatever the case of its name, and the message repeats the
                // name as the caller wrote it: 'decl', not 'DECL'.
                EXPECT_FALSE(asignar(*gestor, L"decl", c.propiedad, r, o));
                ASSERT_EQ(desk->boxes().size(), 1u);
                EXPECT_EQ(desk->boxes()[0].prompt,
                          L"Intenta asignar a la propiedad '" + c.propiedad +
                              L"' del objeto 'decl' una variable que no es del tipo '" + c.tipo + L"'");
                EXPECT_EQ(desk->boxes()[0].title, Text(L"Asignar Valor"));
                // Checked after every refusal, so a refused value that removed or altered the item
                // would show at once.
                EXPECT_EQ(o->at(c.propiedad), antes);
            }
            desk->clear();
            EXPECT_TRUE(asignar(*gestor, L"DECL", c.propiedad, c.aceptado, o));
            EXPECT_EQ(o->at(c.propiedad), c.aceptado);
            EXPECT_TRUE(desk->boxes().empty());
        }
}

TEST_F(InstanciasTest, AssignedValueMovesToTheEnd) {
    for (Asignar asignar : kAsignaciones) {
        desk->clear();
        auto o = nueva();
        EXPECT_TRUE(asignar(*gestor, L"DECL", L"nif", Variant(L"12345678Z"), o));
        // The assigned item goes to the end under the key the caller used: "Nif" in first place
        // becomes "nif" in fifth. Lookup ignores case, so "NIF" still finds it.
        EXPECT_EQ(claves(*o), (std::vector<Text>{L"Ejercicio", L"Importe", L"Complementaria", L"Nombre", L"nif"}));
        EXPECT_EQ(o->at(5), Variant(L"12345678Z"));
        EXPECT_EQ(o->at(L"NIF"), Variant(L"12345678Z"));

        // A property the instance lacks is not added; nor is one of the entity the manager lacks.
        EXPECT_FALSE(asignar(*gestor, L"DECL", L"Fecha", Variant(L"01-01-2000"), o));
        EXPECT_FALSE(asignar(*gestor, L"OTRA", L"Nif", Variant(L"x"), o));
        // One box for each of the two refusals above, both under the same title.
        EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Asignar Valor", L"Asignar Valor"}));
        EXPECT_EQ(o->Count(), 5);
        EXPECT_EQ(o->at(L"Nif"), Variant(L"12345678Z"));
        // Without an instance the call returns False.
        EXPECT_FALSE(asignar(*gestor, L"DECL", L"Nif", Variant(L"x"), nullptr));
        // An instance's own item given back as the value.
        EXPECT_TRUE(asignar(*gestor, L"DECL", L"Importe", o->at(L"Importe"), o));
        // Importe is last again with 12.5 intact, although the value passed in came from the very
        // item being replaced.
        EXPECT_EQ(o->at(5), Variant(cur(12.5)));
    }
}

// Instances made from a definition whose rows all give their defaults share its names: each
// keeps its own values and order as they are filled in different orders.
TEST_F(InstanciasTest, InstancesShareTheNamesAndKeepTheirOwnValuesAndOrder) {
    // FILA has no DAT row, so creating its instances raises no box and the desktop can be checked
    // as empty at the end.
    auto almacen = qm::testing::objetosStorage();
    almacen->rows = objetosRows({
        {.objeto = L"FILA", .orden = L"1", .campo = L"Nif"},
        {.objeto = L"FILA", .orden = L"2", .campo = L"Ejercicio", .tipo = L"LNG", .val_def = L"2003"},
        {.objeto = L"FILA", .orden = L"3", .campo = L"Importe", .tipo = L"CUR", .val_def = L"12.5"},
        {.objeto = L"FILA", .orden = L"4", .campo = L"Nombre", .val_def = L" Juan "},
    });
    ASSERT_TRUE(gestor->booCargarGestorObjetos(almacen));
    auto a = Collection::create(), b = Collection::create();
    ASSERT_TRUE(gestor->booCrearObjeto(L"FILA", a));
    ASSERT_TRUE(gestor->booCrearObjeto(L"FILA", b));
    // Tested first because two null tables would also compare equal on the next line.
    ASSERT_NE(a->keyTable(), nullptr);
    EXPECT_EQ(a->keyTable(), b->keyTable());
    EXPECT_TRUE(gestor->AsignarValor(L"FILA", L"Nif", Variant(L"A"), a));
    EXPECT_TRUE(gestor->AsignarValor(L"FILA", L"Ejercicio", Variant(int32_t{2024}), a));
    EXPECT_TRUE(gestor->AsignarValor(L"FILA", L"Nombre", Variant(L"Ana"), b));
    EXPECT_TRUE(gestor->AsignarValor(L"FILA", L"Nif", Variant(L"B"), b));
    EXPECT_TRUE(gestor->AsignarValor(L"FILA", L"Nombre", Variant(L"Bea"), b));
    // From Nif, Ejercicio, Importe, Nombre: assigning Nif gives Ejercicio, Importe, Nombre, Nif;
    // assigning Ejercicio then gives Importe, Nombre, Nif, Ejercicio.
    EXPECT_EQ(claves(*a), (std::vector<Text>{L"Importe", L"Nombre", L"Nif", L"Ejercicio"}));
    // Nombre is already last, so its first assignment changes no order. Nif then moves behind it,
    // and the second assignment of Nombre puts Nombre last again. None of this disturbs the other
    // instance, though both share one key table.
    EXPECT_EQ(claves(*b), (std::vector<Text>{L"Ejercicio", L"Importe", L"Nif", L"Nombre"}));
    EXPECT_EQ(a->at(L"NIF"), Variant(L"A"));
    EXPECT_EQ(a->at(L"nombre"), Variant(L"Juan"));
    EXPECT_EQ(a->at(4), Variant(int32_t{2024}));
    EXPECT_EQ(b->at(L"Nif"), Variant(L"B"));
    EXPECT_EQ(b->at(4), Variant(L"Bea"));
    EXPECT_EQ(b->at(1), Variant(int32_t{2003}));
    EXPECT_TRUE(desk->boxes().empty());
}

// Creation and assignment follow the definitions and rows as they are at the call: a row added
// after the load, the rows replaced (directly or by name), a definition replaced in Objetos.
TEST_F(InstanciasTest, CreationAndAssignmentFollowTheDefinitionsAsTheyAreNow) {
    auto fila = [](PropertyRow r) {
        auto c = Collection::create();
        for (const Text& t : r.columns()) c->add(Variant(t));
        return Variant(c);
    };
    // Looks the definition up in the manager's list at every call, so it gives the one in force at
    // that moment.
    auto definicionDe = [&](const Text& nombre) {
        return objectAs<clsDefinicionObjeto>(collectionOf(gestor->Objetos()).at(nombre));
    };
    auto o = nueva();
    // The definition is used once before it changes. Anything kept from this use would show as a
    // stale result in the steps below.
    ASSERT_TRUE(gestor->AsignarValor(L"DECL", L"Nif", Variant(L"A"), o));

    // A row added to the definition: the next instance holds it and takes a value of its kind.
    Variant extra = fila({.objeto = L"DECL", .orden = L"7", .campo = L"Extra", .tipo = L"LNG", .val_def = L"5"});
    ASSERT_TRUE(definicionDe(L"DECL")->booCargarPropiedad(extra));
    o = nueva();
    EXPECT_EQ(claves(*o).back(), L"Extra");
    EXPECT_EQ(o->at(L"Extra"), Variant(int32_t{5}));
    // The new row is LNG, so the text "6" is refused and the integer 6 taken.
    EXPECT_FALSE(gestor->AsignarValor(L"DECL", L"Extra", Variant(L"6"), o));
    EXPECT_TRUE(gestor->AsignarValor(L"DECL", L"EXTRA", Variant(int32_t{6}), o));
    EXPECT_EQ(claves(*o).back(), L"EXTRA");

    // The rows replaced by name, then directly: each instance follows the rows of its time, and
    // a type no instance holds is reported at every creation.
    auto filas = Collection::create();
    // Nif changes from text to LNG here, which reverses what the assignments further down accept.
    filas->add(fila({.objeto = L"DECL", .campo = L"Nif", .tipo = L"LNG"}), L"Nif");
    filas->add(fila({.objeto = L"DECL", .campo = L"Alta", .tipo = L"DAT"}), L"Alta");
    setProperty(definicionDe(L"DECL"), L"Propiedades", filas);
    for (int vez = 0; vez < 2; ++vez) {
        desk->clear();
        EXPECT_TRUE(gestor->booCrearObjeto(L"DECL", o));
        EXPECT_EQ(claves(*o), std::vector<Text>{L"Nif"});
        EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"Propiedad de tipo desconocido 'DAT'"});
    }
    desk->clear();
    // The same text that Nif took at the start of the test is now refused, and an integer is
    // accepted.
    EXPECT_FALSE(gestor->AsignarValor(L"DECL", L"Nif", Variant(L"A"), o));
    EXPECT_TRUE(gestor->AsignarValor(L"DECL", L"Nif", Variant(int32_t{1}), o));
    definicionDe(L"DECL")->Propiedades = Collection::create();
    // The row is added after the collection has been put in the definition, so creation has to go
    // by what the collection holds at the call, not by what it held when it was set.
    definicionDe(L"DECL")->Propiedades->add(fila({.objeto = L"DECL", .campo = L"Otro", .val_def = L"x"}), L"Otro");
    EXPECT_TRUE(gestor->booCrearObjeto(L"DECL", o));
    EXPECT_EQ(claves(*o), std::vector<Text>{L"Otro"});
    EXPECT_EQ(o->at(L"Otro"), Variant(L"x"));

    // A definition replaced in Objetos under the same name, once the manager's list was handed out.
    desk->clear();
    auto otra = std::make_shared<clsDefinicionObjeto>();
    otra->strNombre = L"DECL";
    Variant importe = fila({.objeto = L"DECL", .campo = L"Otro", .tipo = L"CUR"});
    ASSERT_TRUE(otra->booCargarPropiedad(importe));
    // The old entry is removed before the new one is added under the same key.
    gestor->Objetos()->Remove(Variant(L"DECL"));
    gestor->Objetos()->add(Variant(otra), L"DECL");
    // The instance still holds the text "x" under Otro, yet text is refused and a currency
    // accepted. The kind comes from the definition now in the list, not from the value stored.
    EXPECT_FALSE(gestor->AsignarValor(L"DECL", L"Otro", Variant(L"y"), o));
    EXPECT_TRUE(gestor->AsignarValor(L"DECL", L"Otro", Variant(cur(2)), o));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Asignar Valor"});
}

TEST_F(InstanciasTest, ReadNeedsAVariableOfTheKindAndLeavesItOnFailure) {
    auto o = nueva();
    // The variable must already hold the property's kind before the call; an empty currency is
    // enough.
    Variant importe(Currency{});
    EXPECT_TRUE(gestor->RecuperarValor(L"DECL", L"Importe", importe, o));
    EXPECT_EQ(importe, Variant(cur(12.5)));

    Variant vacio;
    // An empty variable is not of the kind CUR, so the read fails and the variable stays empty.
    EXPECT_FALSE(gestor->RecuperarValor(L"DECL", L"Importe", vacio, o));
    EXPECT_TRUE(vacio.isEmpty());
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt,
              L"Intenta recuperar la propiedad 'Importe' del objeto 'DECL' una variable que no es del tipo 'CUR'");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Recuperar Valor"));

    desk->clear();
    Variant texto(L"sin tocar");
    // The definition still has Nombre but the instance does not. The read fails, as it does for an
    // unknown entity, and the variable keeps its text in both cases.
    o->Remove(Variant(L"Nombre"));
    EXPECT_FALSE(gestor->RecuperarValor(L"DECL", L"Nombre", texto, o));
    EXPECT_FALSE(gestor->RecuperarValor(L"OTRA", L"Nombre", texto, o));
    EXPECT_EQ(texto, Variant(L"sin tocar"));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Recuperar Valor", L"Recuperar Valor"}));

    // A value put in the instance by other means reaches the variable in the variable's kind.
    o->add(Variant(int32_t{42}), L"Nombre");
    // The kind check looks at the variable, which is text as STR asks, not at the stored integer.
    // The 42 is then converted and arrives as "42".
    EXPECT_TRUE(gestor->RecuperarValor(L"DECL", L"Nombre", texto, o));
    EXPECT_EQ(texto, Variant(L"42"));
}

TEST_F(InstanciasTest, EmptyMandatoryAndCounterTests) {
    auto o = nueva();
    EXPECT_TRUE(gestor->booVacio(L"DECL", L"Nif", o));
    EXPECT_FALSE(gestor->booVacio(L"DECL", L"Ejercicio", o));
    EXPECT_FALSE(gestor->booVacio(L"DECL", L"Importe", o));
    EXPECT_FALSE(gestor->booVacio(L"DECL", L"Complementaria", o));
    // Text made only of blanks counts as empty.
    gestor->AsignarValor(L"DECL", L"Nombre", Variant(L"   "), o);
    EXPECT_TRUE(gestor->booVacio(L"DECL", L"Nombre", o));
    // Zero counts as empty for LNG and CUR, so these two, not empty with their defaults 2003 and
    // 12.5, become so.
    gestor->AsignarValor(L"DECL", L"Ejercicio", Variant(int32_t{0}), o);
    gestor->AsignarValor(L"DECL", L"Importe", Variant(Currency{}), o);
    gestor->AsignarValor(L"DECL", L"Complementaria", Variant(false), o);
    EXPECT_TRUE(gestor->booVacio(L"DECL", L"Ejercicio", o));
    EXPECT_TRUE(gestor->booVacio(L"DECL", L"Importe", o));
    EXPECT_FALSE(gestor->booVacio(L"DECL", L"Complementaria", o));  // a flag is never empty
    EXPECT_TRUE(desk->boxes().empty());

    // Mandatory and empty; a mandatory flag is never in error.
    EXPECT_TRUE(gestor->booErrorDatoObligatorio(L"DECL", L"Nif", o));
    EXPECT_TRUE(gestor->booErrorDatoObligatorio(L"DECL", L"Ejercicio", o));
    // Importe is zero and therefore empty, but its row does not mark it mandatory.
    EXPECT_FALSE(gestor->booErrorDatoObligatorio(L"DECL", L"Importe", o));
    EXPECT_FALSE(gestor->booErrorDatoObligatorio(L"DECL", L"Complementaria", o));
    gestor->AsignarValor(L"DECL", L"Nif", Variant(L"X"), o);
    EXPECT_FALSE(gestor->booErrorDatoObligatorio(L"DECL", L"Nif", o));

    // A missing value counts as empty (after its box); an unknown type is reported.
    o->Remove(Variant(L"Nif"));
    EXPECT_TRUE(gestor->booVacio(L"DECL", L"Nif", o));
    EXPECT_FALSE(gestor->booVacio(L"DECL", L"Fecha", o));
    // The first box comes from reading the missing Nif, the second from Fecha. An unknown type
    // answers False, a missing value True.
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Recuperar Valor"));
    EXPECT_EQ(desk->boxes()[1].prompt, L"La propiedad 'Fecha' del objeto 'DECL' tiene un tipo desconocido 'DAT'");
    EXPECT_EQ(desk->boxes()[1].title, Text(L"Gestor de Objetos"));
    desk->clear();
    EXPECT_FALSE(gestor->booErrorDatoObligatorio(L"OTRA", L"Nif", o));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Comprobar campo vacío"});

    Text clave = L"sin cambio";
    // Ejercicio has no counter in its row: the answer is False and the key variable is left alone.
    EXPECT_FALSE(gestor->booContador(L"DECL", L"Ejercicio", o, clave));
    EXPECT_EQ(clave, L"sin cambio");
    // The answer comes from the definition, so no instance is needed here. Nif has the counter 7,
    // which gives the key K_7.
    EXPECT_TRUE(gestor->booContador(L"DECL", L"Nif", nullptr, clave));
    EXPECT_EQ(clave, L"K_7");
}

TEST_F(InstanciasTest, CopyGivesTheDefinitionOrderAndCopiesOntoItself) {
    auto origen = nueva();
    gestor->AsignarValor(L"DECL", L"Importe", Variant(cur(1234.5)), origen);
    gestor->AsignarValor(L"DECL", L"Nif", Variant(L"12345678Z"), origen);
    auto destino = Collection::create();
    destino->add(Variant(L"basura"), L"Otra");
    EXPECT_TRUE(gestor->booCopiarObjeto(L"DECL", origen, destino));
    // The two assignments left the origin as Ejercicio, Complementaria, Nombre, Importe, Nif. The
    // copy is in row order all the same, and the item the destination held before is gone.
    EXPECT_EQ(claves(*destino), (std::vector<Text>{L"Nif", L"Ejercicio", L"Importe", L"Complementaria", L"Nombre"}));
    EXPECT_EQ(destino->at(L"Importe"), Variant(cur(1234.5)));
    EXPECT_EQ(destino->at(L"Nif"), Variant(L"12345678Z"));
    // The DAT property is not copyable.
    ASSERT_EQ(desk->boxes().size(), 2u);  // one from the creation, one from the copy
    EXPECT_EQ(desk->boxes()[1].prompt, L"La propiedad 'Fecha' del objeto 'DECL' tiene un tipo no tratable 'DAT'.");
    EXPECT_EQ(desk->boxes()[1].title, Text(L"Copiar Objeto"));

    // Copying onto itself keeps the values (only the order returns to the definition's).
    EXPECT_TRUE(gestor->booCopiarObjeto(L"DECL", origen, origen));
    EXPECT_EQ(claves(*origen), claves(*destino));
    EXPECT_EQ(origen->at(L"Nif"), Variant(L"12345678Z"));
    EXPECT_EQ(origen->at(L"Importe"), Variant(cur(1234.5)));

    // A value missing from the origin keeps its default in the copy.
    origen->Remove(Variant(L"Nombre"));
    EXPECT_TRUE(gestor->booCopiarObjeto(L"DECL", origen, destino));
    EXPECT_EQ(destino->at(L"Nombre"), Variant(L"Juan"));
}

TEST_F(InstanciasTest, CopyOfAnUnknownEntityLeavesTheDestinationUntouched) {
    auto origen = nueva();
    auto destino = nueva();
    // A value different from the default "", so a destination emptied or reset by the failed copy
    // would be noticed.
    gestor->AsignarValor(L"DECL", L"Nif", Variant(L"guardado"), destino);
    EXPECT_FALSE(gestor->booCopiarObjeto(L"OTRA", origen, destino));
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Copiar Objeto"));
    EXPECT_EQ(desk->boxes()[1].prompt, L"No se encuentra el objeto 'OTRA' en la lista de objetos.");
    EXPECT_EQ(desk->boxes()[1].style, ui::mb::OKOnly);
    // The second box is shown without a title, which is not the same as an empty one.
    EXPECT_FALSE(desk->boxes()[1].title.has_value());
    EXPECT_EQ(destino->Count(), 5);
    EXPECT_EQ(destino->at(L"Nif"), Variant(L"guardado"));
    // A null destination gives False.
    EXPECT_FALSE(gestor->booCopiarObjeto(L"DECL", origen, nullptr));
}

TEST_F(InstanciasTest, AddingCopiesToACollectionOfInstances) {
    auto origenes = Collection::create();
    auto decl = nueva();
    gestor->AsignarValor(L"DECL", L"Nif", Variant(L"A"), decl);
    origenes->add(Variant(decl), L"DECL");
    auto destinos = Collection::create();
    // The origin is keyed DECL and asked for as "decl": the lookup ignores case here too.
    EXPECT_TRUE(gestor->booAgregarObjeto_Col(L"decl", origenes, destinos));
    ASSERT_EQ(destinos->Count(), 1);
    auto copia = asCollection(destinos->at(L"DECL"));
    // Compares the collections themselves, not their contents: the destination must hold a new
    // instance, not the origin's.
    EXPECT_NE(copia, decl);
    EXPECT_EQ(copia->at(L"Nif"), Variant(L"A"));

    // Twice: the destination keeps the first copy.
    desk->clear();
    // The origin now differs from the copy already made, so the "A" found later shows that the
    // first copy was kept.
    gestor->AsignarValor(L"DECL", L"Nif", Variant(L"B"), decl);
    desk->clear();
    EXPECT_FALSE(gestor->booAgregarObjeto_Col(L"DECL", origenes, destinos));
    // After the two boxes of the copy about the DAT property, the two about the destination.
    ASSERT_EQ(desk->boxes().size(), 4u);
    EXPECT_EQ(desk->boxes()[2].title, Text(L"Agregar Objeto"));
    EXPECT_EQ(desk->boxes()[2].prompt, errorDescription(err::DuplicateKey));
    EXPECT_EQ(desk->boxes()[3].prompt,
              L"No se puedo agregar el objeto 'DECL' a la colección destino de objetos.\r\n"
              L"Compruebe que no le ha agregado antes.");
    EXPECT_EQ(asCollection(destinos->at(L"DECL"))->at(L"Nif"), Variant(L"A"));

    // An origin without the instance.
    desk->clear();
    EXPECT_FALSE(gestor->booAgregarObjeto_Col(L"OTRA", origenes, destinos));
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[1].prompt,
              L"No se encuentra el objeto 'OTRA' en la colección origen de objetos.\r\n"
              L"Compruebe que lo ha insertado con la clave correspondiente: 'OTRA'");
    EXPECT_EQ(desk->boxes()[1].icon(), ui::mb::Information);

    // An instance under a name the manager does not know cannot be copied: nothing added, False.
    desk->clear();
    // The instance is found under OTRA in the origin, so this gets past the earlier check and
    // fails at the copy, for want of a definition.
    origenes->add(Variant(nueva()), L"OTRA");
    EXPECT_FALSE(gestor->booAgregarObjeto_Col(L"OTRA", origenes, destinos));
    EXPECT_EQ(destinos->Count(), 1);
}

TEST_F(InstanciasTest, ListaValoresDescribesEveryPropertyInTheLanguage) {
    auto o = nueva();
    gestor->AsignarValor(L"DECL", L"Importe", Variant(cur(1234.5)), o);
    o->Remove(Variant(L"Nif"));
    auto lista = Collection::create();
    lista->add(Variant(L"viejo"));
    // The language "e" selects the Basque descriptions, and lower case is accepted. Success
    // returns an empty Variant.
    EXPECT_TRUE(gestor->ListaValores(L"DECL", o, lista, L"e").isEmpty());
    // The listing has one entry for each row of the definition, Fecha included, so it counts six
    // where an instance holds five. The old item is gone.
    ASSERT_EQ(lista->Count(), 6);
    // Each entry is a collection keyed PROPIEDAD, DESCRIPCION and VALOR. Entries are counted from
    // 1 in row order, so 3 is Importe, 5 Complementaria and 6 Nombre.
    auto entrada = [&](int i, const wchar_t* clave) { return asCollection(lista->at(i))->at(Text(clave)).text(); };
    EXPECT_EQ(entrada(1, L"PROPIEDAD"), L"NIF");
    EXPECT_EQ(entrada(1, L"DESCRIPCION"), L"IFZ");
    EXPECT_EQ(entrada(1, L"VALOR"), L"");  // missing from the instance
    // Amounts are written with a decimal comma and no thousands separator.
    EXPECT_EQ(entrada(3, L"VALOR"), L"1234,5");
    EXPECT_EQ(entrada(5, L"VALOR"), L"Verdadero");
    EXPECT_EQ(entrada(6, L"DESCRIPCION"), L"Izena");
    // The missing Nif is listed with an empty value and raises no box, unlike a read through
    // RecuperarValor.
    EXPECT_TRUE(desk->boxes().empty());

    gestor->ListaValores(L"OTRA", o, lista, L"C");
    // An unknown entity also leaves the list empty, where booCrearObjeto would leave its
    // collection as it was.
    EXPECT_EQ(lista->Count(), 0);
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Lista Valores"});
}

// Opened in binary so that line ends and single bytes are compared exactly as written. A file that
// cannot be opened gives an empty string.
std::string leer(const Text& ruta) {
    std::ifstream f(sys::nativePath(ruta), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(InstanciasTest, ListingFileHoldsTheLinesReadAndIsWrittenWhole) {
    qm::testing::ScratchDir dir;
    auto o = nueva();
    gestor->AsignarValor(L"DECL", L"Nombre", Variant(L"Iñaki"), o);
    gestor->MostrarValoresObjeto(dir.path(), o, L"DECL");
    EXPECT_TRUE(desk->boxes().empty());
    const Text ruta = dir.file(L"QZR_DECL.TXT");
    // The literal is split after \xF1 because the escape would otherwise take in the following "a"
    // as one more hexadecimal digit. The ñ is a single byte in the file, and Fecha has no line.
    EXPECT_EQ(leer(ruta),
              "Nif=\r\nEjercicio=2003\r\nImporte=12,5\r\nComplementaria=Verdadero\r\nNombre=I\xF1"
              "aki\r\n");

    // A value that cannot be read ends the listing with its box: the file holds the whole lines
    // before it, and nothing of the earlier listing.
    o->Remove(Variant(L"Importe"));
    // The folder is given with a trailing slash this time and must lead to the same file. Importe
    // is third, so the two lines before it remain.
    gestor->MostrarValoresObjeto(dir.path() + L"/", o, L"DECL");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Mostrar Valores Objeto"});
    EXPECT_EQ(leer(ruta), "Nif=\r\nEjercicio=2003\r\n");
    // The first value missing: an empty listing.
    desk->clear();
    o->Remove(Variant(L"Nif"));
    gestor->MostrarValoresObjeto(dir.path(), o, L"DECL");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Mostrar Valores Objeto"});
    EXPECT_EQ(leer(ruta), "");
    // Nif, and then Importe below, are put back so that the next failure comes from the folder and
    // not from a missing value.
    o->add(Variant(Text()), L"Nif");

    // A folder that does not exist.
    desk->clear();
    o->add(Variant(cur(1)), L"Importe");
    gestor->MostrarValoresObjeto(dir.file(L"no/existe"), o, L"DECL");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Mostrar Valores Objeto"});
    // The missing folder is not created.
    EXPECT_FALSE(sys::fileExists(dir.file(L"no/existe/QZR_DECL.TXT")));

    // An entity the manager lacks: its box and an empty listing.
    desk->clear();
    gestor->MostrarValoresObjeto(dir.path(), o, L"OTRA");
    // The box has another title here, because what fails is getting the list of properties, not
    // writing the listing.
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Obtener Lista Propiedades"});
    EXPECT_EQ(leer(dir.file(L"QZR_OTRA.TXT")), "");

    // An entity name that would lead out of the folder writes nothing.
    std::filesystem::create_directories(std::filesystem::path(dir.file(L"sub/QZR_x")));
    desk->clear();
    gestor->MostrarValoresObjeto(dir.file(L"sub"), o, L"x/../../fuera");
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"Mostrar Valores Objeto"});
    EXPECT_FALSE(sys::fileExists(dir.file(L"fuera.TXT")));
}

}  // namespace
}  // namespace qm::entities
