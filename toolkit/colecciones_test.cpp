// The keyed collection, the texts per language, the property view and the helpers they share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "toolkit/col_propiedades.h"
#include "toolkit/coleccion.h"
#include "toolkit/funciones_basicas.h"
#include "toolkit/texto_idioma.h"

namespace qm::toolkit {
namespace {

// Shows an absent item as a visible mark, so that it cannot be confused with an item whose text is
// empty.
Text itemText(const clsColeccion& c, const Variant& clave) {
    Variant v = c.Item(clave);
    return v.isEmpty() ? L"<vacío>" : CStr(v);
}

// What the collection says of every position, and of every key it was given: position → item
// and key, key → position and item. Disagreement between the three tables shows here.
Text estado(const clsColeccion& c, const std::vector<Text>& claves) {
    Text r;
    // Each position gives item:key, so b under k2 reads "b:k2 " and an item without a key reads
    // "c: ".
    for (int32_t i = 1; i <= c.lngCount(); ++i) r += itemText(c, Variant(i)) + L":" + c.strClave(i) + L" ";
    r += L"|";
    for (const Text& k : claves)
        r += L" " + k + L"=" + std::to_wstring(c.lngIndice(k)) + L"/" + itemText(c, Variant(k));
    return r;
}

// The fourth item has a blank key and the fifth Add is refused, so four items remain and position
// 5 has no key.
TEST(Coleccion, KeysPositionsAndItems) {
    clsColeccion c;
    EXPECT_EQ(c.lngCount(), 0);
    EXPECT_TRUE(c.Item(Variant(int32_t{1})).isEmpty());
    EXPECT_TRUE(c.Item(Variant(L"x")).isEmpty());
    c.Add(Variant(L"a"), L"k1");
    c.Add(Variant(L"b"));
    c.Add(Variant(L"c"), L"k3");
    c.Add(Variant(L"d"), L"   ");  // blanks only: no key
    c.Add(Variant(L"e"), L"K1");   // a key already there, in another case: nothing added
    EXPECT_EQ(c.lngCount(), 4);
    EXPECT_EQ(c.strClave(1), L"k1");
    EXPECT_EQ(c.strClave(2), L"");
    EXPECT_EQ(c.strClave(4), L"");
    EXPECT_EQ(c.strClave(5), L"");
    EXPECT_EQ(c.strClave(0), L"");
    // The refused duplicate took no position, and keys are found whatever their case.
    EXPECT_EQ(c.lngIndice(L"K3"), 3);
    EXPECT_EQ(c.lngIndice(L"nada"), 0);
    EXPECT_EQ(itemText(c, Variant(int32_t{2})), L"b");
    EXPECT_EQ(itemText(c, Variant(L"K1")), L"a");
    // A Double works as a position too, not only an integer.
    EXPECT_EQ(itemText(c, Variant(2.0)), L"b");
    EXPECT_EQ(itemText(c, Variant()), L"<vacío>");
    EXPECT_EQ(itemText(c, Variant(int32_t{9})), L"<vacío>");

    auto objeto = Collection::create();
    c.Add(Variant(objeto), L"obj");
    // The object that comes back is the very one put in, not a copy.
    EXPECT_EQ(objectAs<Collection>(c.Item(Variant(L"obj"))), objeto);
}

// Removing at the item's current position keeps positions, keys and items in step, whatever
// was removed before.
TEST(Coleccion, RemoveKeepsTheThreeTablesInStep) {
    // The third item is added without a key, so k4 and k5 start at positions 4 and 5.
    const std::vector<Text> claves = {L"k1", L"k2", L"k4", L"k5"};
    auto nueva = [] {
        auto c = std::make_unique<clsColeccion>();
        c->Add(Variant(L"a"), L"k1");
        c->Add(Variant(L"b"), L"k2");
        c->Add(Variant(L"c"));
        c->Add(Variant(L"d"), L"k4");
        c->Add(Variant(L"e"), L"k5");
        return c;
    };
    struct Caso {
        std::vector<Variant> quitar;
        const wchar_t* esperado;
    };
    // In the second case, removing position 1 leaves b, c, d, e with k4 at position 3; removing k4
    // then moves e up, so k5 ends at 3. In the last case only the first k2 removes anything: the
    // repeated key, 0, 5 with four items left, Empty, and "c", which is an item's text and not a
    // key, all change nothing.
    const std::vector<Caso> casos = {
        {{Variant(L"K1")}, L"b:k2 c: d:k4 e:k5 | k1=0/<vacío> k2=1/b k4=3/d k5=4/e"},
        {{Variant(int32_t{1}), Variant(L"k4")}, L"b:k2 c: e:k5 | k1=0/<vacío> k2=1/b k4=0/<vacío> k5=3/e"},
        {{Variant(int32_t{3})}, L"a:k1 b:k2 d:k4 e:k5 | k1=1/a k2=2/b k4=3/d k5=4/e"},
        {{Variant(L"k2"), Variant(L"k5")}, L"a:k1 c: d:k4 | k1=1/a k2=0/<vacío> k4=3/d k5=0/<vacío>"},
        {{Variant(int32_t{5}), Variant(L"k4"), Variant(int32_t{1})},
         L"b:k2 c: | k1=0/<vacío> k2=1/b k4=0/<vacío> k5=0/<vacío>"},
        {{Variant(L"k2"), Variant(L"k2"), Variant(int32_t{0}), Variant(int32_t{5}), Variant(), Variant(L"c")},
         L"a:k1 c: d:k4 e:k5 | k1=1/a k2=0/<vacío> k4=3/d k5=4/e"},
    };
    for (const Caso& caso : casos) {
        auto c = nueva();
        Text pasos;
        for (const Variant& q : caso.quitar) {
            c->Remove(q);
            // The steps are printed with a failure, to tell which removals led to the wrong state.
            pasos += CStr(q) + L" ";
        }
        EXPECT_EQ(estado(*c, claves), caso.esperado) << pasos;
    }
}

// After Clear the same key must be accepted again; an entry left among the keys would make the
// second Add look like a duplicate.
TEST(Coleccion, ClearStartsAfresh) {
    clsColeccion c;
    c.Add(Variant(L"a"), L"k");
    c.Clear();
    EXPECT_EQ(c.lngCount(), 0);
    EXPECT_EQ(c.lngIndice(L"k"), 0);
    EXPECT_EQ(c.strClave(1), L"");
    c.Add(Variant(L"b"), L"k");
    EXPECT_EQ(c.lngCount(), 1);
    EXPECT_EQ(itemText(c, Variant(L"k")), L"b");
}

TEST(Coleccion, EnumeratorWalksTheItemsInOrder) {
    clsColeccion c;
    for (const wchar_t* v : {L"uno", L"dos", L"tres"}) c.Add(Variant(v));
    ObjectRef e = c.NewEnum();
    auto todos = [&] {
        Text r;
        // Next writes the item into the argument, so one Args is kept for the whole walk and read
        // after each call.
        Args a{Variant()};
        while (CallByName(e, L"Next", CallKind::Method, a) == Variant(true)) r += CStr(a[0]) + L" ";
        return r;
    };
    EXPECT_EQ(todos(), L"uno dos tres ");
    // The position is kept between calls, so a finished enumerator stays finished until Reset.
    EXPECT_EQ(todos(), L"");
    callMethod(e, L"Reset");
    // The enumerator made before this removal shares the collection, so it skips the removed item
    // without being created again.
    c.Remove(Variant(int32_t{2}));
    EXPECT_EQ(todos(), L"uno tres ");
    Args uno{Variant()};
    // A collection that never had an item hands out an enumerator that simply finds nothing.
    EXPECT_EQ(CallByName(clsColeccion().NewEnum(), L"Next", CallKind::Method, uno), Variant(false));
}

// Codes are compared without case, so "c" repeats "C" and its text is dropped: the first text
// stays, and three calls leave two entries.
TEST(TextoIdioma, FirstTextPerCodeTrimmed) {
    clsTextoIdioma t;
    EXPECT_EQ(t.intCount(), 0);
    EXPECT_EQ(t.strTexto(L"C"), L"");
    t.Add(L"C", L"  Hola ");
    t.Add(L"c", L"Otra");
    t.Add(L"E", L"Kaixo");
    EXPECT_EQ(t.strTexto(L"c"), L"Hola");
    EXPECT_EQ(t.strTexto(L"E"), L"Kaixo");
    EXPECT_EQ(t.strTexto(L"X"), L"");
    EXPECT_EQ(t.intCount(), 2);
}

TEST(ColPropiedades, ReadsConvertsAndLetsFailuresThrough) {
    using testing::errorOf;
    clsColPropiedades p;
    EXPECT_FALSE(p.booExiste(Variant(L"A")));
    // Without a collection Propiedad raises, while the typed reader below treats the entry as
    // absent and gives 0.
    EXPECT_EQ(errorOf([&] { p.Propiedad(Variant(L"A")); }), err::ObjectNotSet);
    EXPECT_EQ(p.lngPropiedad(Variant(L"A")), 0);

    auto col = Collection::create();
    col->add(Variant(L"12"), L"A");
    col->add(Variant(), L"B");
    col->add(Variant::null(), L"N");
    col->add(Variant(L"doce"), L"T");
    col->add(Variant(L"40000"), L"G");
    col->add(Variant(L"1,5"), L"D");
    p.colPropiedades(col);

    EXPECT_EQ(p.lngPropiedad(Variant(L"A")), 12);
    // The same entry reached by position, and on the next line by its key in another case.
    EXPECT_EQ(p.intPropiedad(Variant(int32_t{1})), 12);
    EXPECT_EQ(p.strPropiedad(Variant(L"a")), L"12");
    EXPECT_EQ(p.dblPropiedad(Variant(L"D")), 1.5);
    // Currency counts ten-thousandths, so 1,5 is 15000 units. The comma is read as the decimal
    // sign.
    EXPECT_EQ(p.curPropiedad(Variant(L"D")).units, 15000);
    EXPECT_EQ(p.lngPropiedad(Variant(L"B")), 0);
    EXPECT_EQ(p.strPropiedad(Variant(L"N")), L"");
    EXPECT_EQ(p.lngPropiedad(Variant(L"falta")), 0);
    EXPECT_TRUE(p.booExiste(Variant(L"B")));
    // Existing and having a value are different questions: B is there but Empty, so only the first
    // is true.
    EXPECT_FALSE(p.booTieneValor(Variant(L"B")));
    EXPECT_FALSE(p.booTieneValor(Variant(L"N")));
    Variant valor;
    EXPECT_TRUE(p.booTieneValor(Variant(L"A"), valor));
    EXPECT_EQ(valor, Variant(L"12"));
    // A position out of range is a plain false here, while Propiedad raises for the same one
    // below.
    EXPECT_FALSE(p.booExiste(Variant(int32_t{99}), valor));

    EXPECT_EQ(errorOf([&] { p.Propiedad(Variant(L"falta")); }), err::InvalidCall);
    EXPECT_EQ(errorOf([&] { p.Propiedad(Variant(int32_t{99})); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { p.lngPropiedad(Variant(L"T")); }), err::TypeMismatch);
    // 40000 is a valid number but lies above 32767, the largest 16-bit value; "doce" above is no
    // number at all.
    EXPECT_EQ(errorOf([&] { p.intPropiedad(Variant(L"G")); }), err::Overflow);

    // The view sees the caller's later changes.
    col->add(Variant(L"7"), L"Z");
    // No second call of colPropiedades is needed, as the view holds the collection and not a copy
    // of its entries.
    EXPECT_EQ(p.lngPropiedad(Variant(L"Z")), 7);
}

TEST(FuncionesBasicas, NumberAlignment) {
    struct Caso {
        bool derecha;
        const wchar_t* numero;
        int16_t ancho;
        const wchar_t* relleno;
        const wchar_t* esperado;
    };
    // The sign stays in front and the fill goes between it and the digits: -12 to width 5 is -0012
    // on the right and -1200 on the left. A number that is too long is cut, 12345 to width 4
    // keeping 2345 or 1234. Only the first character of the fill counts, and an empty fill or a
    // width of 0 or less leaves the number as it is.
    const Caso casos[] = {
        {true, L"-12", 5, L"0", L"-0012"},  {true, L"12345", 4, L"0", L"2345"},  {true, L"+7", 3, L" ", L"+ 7"},
        {false, L"-12", 5, L"0", L"-1200"}, {false, L"12345", 4, L"0", L"1234"}, {true, L"7", 3, L"xy", L"xx7"},
        {true, L"7", 3, L"", L"7"},         {true, L"-7", 0, L"0", L"-7"},       {true, L"7", -1, L"0", L"7"},
        {true, L"", 2, L"0", L"00"},        {true, L"123", 3, L"", L"123"},      {true, L"-", 1, L"0", L"-"},
    };
    for (const Caso& c : casos) {
        const Text r =
            c.derecha ? strAlinNumeroDer(c.numero, c.ancho, c.relleno) : strAlinNumeroIzq(c.numero, c.ancho, c.relleno);
        EXPECT_EQ(r, c.esperado) << c.numero << L" " << c.ancho;
    }
}

TEST(FuncionesBasicas, EmptyingCollections) {
    EXPECT_TRUE(booStrVacio(L"   "));
    EXPECT_TRUE(booStrVacio(L""));
    EXPECT_FALSE(booStrVacio(L" a "));
    CollectionRef c = Collection::create();
    for (int i = 0; i < 3; ++i) c->add(Variant(int32_t{i}));
    // Clearing returns how many items went and keeps the collection usable, as the add below
    // shows.
    EXPECT_EQ(lngClearColeccion(c), 3);
    EXPECT_EQ(c->Count(), 0);
    c->add(Variant(L"x"));
    CollectionRef otra = c;
    // This one also releases the handle passed in. The other holder still has the collection but
    // finds it empty, and a null handle gives 0.
    EXPECT_EQ(lngBorrarColeccion(c), 1);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(otra->Count(), 0);
    EXPECT_EQ(lngBorrarColeccion(c), 0);
}

}  // namespace
}  // namespace qm::toolkit
