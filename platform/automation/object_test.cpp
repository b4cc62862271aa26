/*
 * Exercises calls, reads and assignments by member name on dispatchable objects. A sample class
 * lists its members in describe, and the tests reach them through callMethod, CallByName,
 * getProperty, letProperty and setProperty, checking the result, the state left in the object or
 * the error code errorOf returns. Two smaller classes, one sharing a member name and one answering
 * Invoke itself, show which object really received a call. The later tests repeat calls through
 * literals, rewritten arrays, several threads and thousands of separate arrays, so a name tied to
 * the wrong member would show up as a wrong result.
 */
#include "platform/automation/object.h"

#include <gtest/gtest.h>

#include "common/testing.h"

#include <array>
#include <cwchar>
#include <thread>

#include "common/collection.h"
#include "platform/automation/convert.h"

namespace qm {
namespace {

// The order and number of the members in describe are themselves under test: adding one, or moving
// the first or last, means changing MemberTableKeepsDeclaredOrder too.
class clsMuestra : public Dispatchable<clsMuestra> {
public:
    static constexpr const wchar_t* kClassName = L"clsMuestra";
    static void describe(Members<clsMuestra>& m) {
        // The defaults belong to the last parameters. One default for two parameters makes b
        // optional with 10, while a stays required.
        m.method(L"lngSumar", &clsMuestra::lngSumar, {Variant(int32_t{10})})
            .method(L"booDuplicar", &clsMuestra::booDuplicar)
            .method(L"Rellenar", &clsMuestra::Rellenar)
            .method(L"strAñadir", &clsMuestra::strAñadir, {Variant::missing()})
            .field(L"strIdioma", &clsMuestra::strIdioma)
            .field(L"colDatos", &clsMuestra::colDatos)
            .property(L"ColWidth", &clsMuestra::getColWidth, &clsMuestra::letColWidth);
    }

    int32_t lngSumar(int32_t a, int32_t b) { return a + b; }
    // By reference: the caller sees both values changed.
    bool booDuplicar(int32_t& n, Text& s) {
        n *= 2;
        s += s;
        return true;
    }
    // A Variant& argument is the caller's own.
    void Rellenar(Variant& v) { v = Variant(L"relleno"); }
    // The default registered for extra is the missing marker itself, so the body can tell an
    // omitted argument from a given one.
    Text strAñadir(const Text& s, const Variant& extra) {
        return extra.isMissing() ? s + L"|falta" : s + L"|" + CStr(extra);
    }
    // The index is used as it comes, so callers must keep it between 0 and 2.
    int32_t getColWidth(int32_t i) const { return widths[static_cast<std::size_t>(i)]; }
    void letColWidth(int32_t i, int32_t w) { widths[static_cast<std::size_t>(i)] = w; }
    // Records each notification without merging repeats, which lets a test compare both the order
    // and the count.
    void memberChanged(const Text& name) override { cambios.push_back(name); }

    Text strIdioma = L"C";
    CollectionRef colDatos = Collection::create();
    int32_t widths[3] = {100, 200, 300};
    std::vector<Text> cambios;  // the fields assigned by name, in order
};

using testing::errorOf;

TEST(ByName, MethodsWithConversionsAndDefaults) {
    ObjectRef o = std::make_shared<clsMuestra>();
    // Variant equality is exact in kind as well as value, so this also proves the text "3" and the
    // Integer 4 became Long before the sum: 3 + 4 = 7 as a Long.
    EXPECT_EQ(callMethod(o, L"LNGSUMAR", {Variant(L"3"), Variant(int16_t{4})}), Variant(int32_t{7}));
    EXPECT_EQ(callMethod(o, L"lngsumar", {Variant(int32_t{3})}), Variant(int32_t{13}));
    // A missing argument in the middle position takes the default too.
    EXPECT_EQ(callMethod(o, L"lngSumar", {Variant(int32_t{1}), Variant::missing()}), Variant(int32_t{11}));
    // The capital Ñ has to match the declared ñ, so ignoring case must reach beyond the ASCII
    // letters.
    EXPECT_EQ(callMethod(o, L"STRAÑADIR", {Variant(L"x")}), Variant(L"x|falta"));
    // The Double reaches the method unconverted in its Variant, and CStr there writes 2.5 with a
    // decimal comma.
    EXPECT_EQ(callMethod(o, L"strañadir", {Variant(L"x"), Variant(2.5)}), Variant(L"x|2,5"));
}

TEST(ByName, ReferenceArgumentsAreWrittenBack) {
    ObjectRef o = std::make_shared<clsMuestra>();
    // The arguments sit in a named list because the changed values come back in it: 21 becomes 42
    // and "ab" becomes "abab".
    Args args{Variant(int32_t{21}), Variant(L"ab")};
    Variant r = CallByName(o, L"booDuplicar", CallKind::Method, args);
    EXPECT_EQ(r, Variant(true));
    EXPECT_EQ(args[0], Variant(int32_t{42}));
    EXPECT_EQ(args[1], Variant(L"abab"));
    // Starts as Empty and ends as text, so writing back may change the kind of an argument, not
    // just its value.
    Args one{Variant()};
    CallByName(o, L"Rellenar", CallKind::Method, one);
    EXPECT_EQ(one[0], Variant(L"relleno"));
}

TEST(ByName, PropertiesFieldsAndIndexedProperties) {
    auto m = std::make_shared<clsMuestra>();
    // Both pointers share one object: o is used for access by name, m to look at the fields
    // directly.
    ObjectRef o = m;
    letProperty(o, L"STRIDIOMA", Variant(L"E"));
    EXPECT_EQ(m->strIdioma, L"E");
    EXPECT_EQ(getProperty(o, L"strIdioma"), Variant(L"E"));
    auto other = Collection::create();
    setProperty(o, L"colDatos", other);
    EXPECT_EQ(m->colDatos, other);
    // The value comes before the index list, so this ends in letColWidth(1, 555) and replaces the
    // 200 at index 1.
    letProperty(o, L"ColWidth", Variant(int32_t{555}), {Variant(int32_t{1})});
    EXPECT_EQ(getProperty(o, L"colwidth", {Variant(int32_t{1})}), Variant(int32_t{555}));
    // An object property cannot be let, a value property cannot be set.
    EXPECT_EQ(errorOf([&] { letProperty(o, L"colDatos", Variant(int32_t{1})); }), err::NoSuchMember);
    EXPECT_EQ(errorOf([&] { setProperty(o, L"strIdioma", nullptr); }), err::NoSuchMember);
}

TEST(ByName, AssigningAFieldTellsTheObject) {
    auto m = std::make_shared<clsMuestra>();
    ObjectRef o = m;
    letProperty(o, L"STRIDIOMA", Variant(L"E"));
    letProperty(o, L"stridioma", Variant(L"E"));  // the same value again is told again
    setProperty(o, L"COLDATOS", Collection::create());
    // The names arrive as declared in describe, not as the caller spelled them.
    const std::vector<Text> told = {L"strIdioma", L"strIdioma", L"colDatos"};
    EXPECT_EQ(m->cambios, told);
    // Reads, members with setters of their own and refused assignments tell nothing.
    getProperty(o, L"strIdioma");
    letProperty(o, L"ColWidth", Variant(int32_t{5}), {Variant(int32_t{0})});
    EXPECT_EQ(errorOf([&] { setProperty(o, L"colDatos", std::make_shared<clsMuestra>()); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { letProperty(o, L"strIdioma", Variant(L"a"), {Variant(1)}); }), err::WrongArgumentCount);
    EXPECT_EQ(m->cambios, told);
}

TEST(ByName, FailuresOfTheCall) {
    ObjectRef o = std::make_shared<clsMuestra>();
    EXPECT_EQ(errorOf([&] { callMethod(o, L"NoExiste"); }), err::NoSuchMember);
    EXPECT_EQ(errorOf([&] { callMethod(nullptr, L"lngSumar"); }), err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { callMethod(o, L"lngSumar"); }), err::ArgumentNotOptional);
    EXPECT_EQ(errorOf([&] {
                  callMethod(o, L"lngSumar", {Variant(1), Variant(2), Variant(3)});
              }),
              err::WrongArgumentCount);
    // Only one argument is given, but b has its default, so the failure comes from converting
    // "uno" to a number.
    EXPECT_EQ(errorOf([&] { callMethod(o, L"lngSumar", {Variant(L"uno")}); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { setProperty(o, L"colDatos", std::make_shared<clsMuestra>()); }), err::TypeMismatch);
    Args args;
    EXPECT_EQ(errorOf([&] { CallByName(Variant(L"texto"), L"x", CallKind::Method, args); }), err::ObjectNotSet);
}

// Another class with a member of the same name, so a member found for one class by a name is
// never taken for the other's.
class clsOtra : public Dispatchable<clsOtra> {
public:
    static constexpr const wchar_t* kClassName = L"clsOtra";
    static void describe(Members<clsOtra>& m) { m.method(L"lngSumar", &clsOtra::lngSumar); }
    // The factor of 100 tells the classes apart: 1 and 2 give 102 here but 3 in clsMuestra.
    int32_t lngSumar(int32_t a, int32_t b) { return a * 100 + b; }
};

// An object that dispatches by hand sees the name it was called by.
class clsEco : public Object {
public:
    Variant Invoke(const Text& name, CallKind, Args&) override { return Variant(name); }
};

TEST(ByName, TheSameLiteralOnEveryKindOfObject) {
    ObjectRef muestra = std::make_shared<clsMuestra>(), otra = std::make_shared<clsOtra>();
    ObjectRef eco = std::make_shared<clsEco>();
    // Repeating the round calls the same literals again after both classes have been met under the
    // same name, which a single pass would not cover.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        EXPECT_EQ(callMethod(muestra, L"lngSumar", {int32_t{1}, int32_t{2}}), Variant(int32_t{3}));
        EXPECT_EQ(callMethod(otra, L"lngSumar", {int32_t{1}, int32_t{2}}), Variant(int32_t{102}));
        EXPECT_EQ(callMethod(eco, L"lngSumar"), Variant(L"lngSumar"));
        EXPECT_EQ(errorOf([&] { callMethod(otra, L"booDuplicar"); }), err::NoSuchMember);
        EXPECT_EQ(callMethod(muestra, L"LNGSUMAR", {int32_t{4}}), Variant(int32_t{14}));
    }
    // The characters of an array count up to its first NUL, as those of any other text.
    const wchar_t conNulo[] = L"ab\0cd";
    EXPECT_EQ(callMethod(eco, conNulo), Variant(L"ab"));
    const wchar_t* puntero = L"strIdioma";
    EXPECT_EQ(getProperty(muestra, puntero), Variant(L"C"));
    EXPECT_EQ(callMethod(eco, puntero), Variant(L"strIdioma"));
}

// An array whose characters change between calls names what it holds at each call.
TEST(ByName, AnArrayNamesWhatItHoldsAtTheCall) {
    ObjectRef o = std::make_shared<clsMuestra>();
    wchar_t nombre[16] = L"lngSumar";
    // Same storage as nombre seen as a const array, the type a literal has. Address and size stay
    // equal across the calls below, so only the characters can tell the names apart.
    const wchar_t(&fijo)[16] = nombre;
    EXPECT_EQ(callMethod(o, fijo, {int32_t{1}, int32_t{2}}), Variant(int32_t{3}));
    std::wcscpy(nombre, L"strAñadir");
    EXPECT_EQ(callMethod(o, fijo, {Variant(L"x")}), Variant(L"x|falta"));
    // Begins with a valid member name, so matching by prefix would wrongly find lngSumar.
    std::wcscpy(nombre, L"lngSumarX");
    EXPECT_EQ(errorOf([&] { callMethod(o, fijo); }), err::NoSuchMember);
    std::wcscpy(nombre, L"LNGSUMAR");
    EXPECT_EQ(callMethod(o, fijo, {int32_t{5}}), Variant(int32_t{15}));
}

// Threads calling by the same and by different literals at once each reach their member.
TEST(ByName, CallsFromSeveralThreads) {
    ObjectRef muestra = std::make_shared<clsMuestra>(), otra = std::make_shared<clsOtra>();
    // Each thread writes its own element. A vector of bool would pack them into shared bits and
    // make those writes a data race.
    std::array<bool, 4> bien{};
    std::vector<std::thread> hilos;
    for (std::size_t h = 0; h < bien.size(); ++h) {
        // h is copied because the loop goes on changing it; the objects taken by reference outlive
        // the threads, which are joined below.
        hilos.emplace_back([&, h] {
            bool ok = true;
            for (int32_t i = 0; i < 2000 && ok; ++i) {
                ok = callMethod(muestra, L"lngSumar", {i, int32_t{1}}) == Variant(i + 1) &&
                    callMethod(otra, L"LngSumar", {i, int32_t{1}}) == Variant(i * 100 + 1) &&
                    getProperty(muestra, h % 2 ? L"STRIDIOMA" : L"strIdioma") == Variant(L"C");
            }
            bien[h] = ok;
        });
    }
    // The results may be read only after every thread has been joined.
    for (auto& t : hilos) t.join();
    for (bool ok : bien) EXPECT_TRUE(ok);
}

// Past the names the process keeps, a call by a literal still reaches its member. In a child
// process, so the other tests keep their names.
TEST(ByNameDeathTest, MoreLiteralsThanThePlacesForThem) {
    EXPECT_EXIT(
        {
            ObjectRef o = std::make_shared<clsMuestra>();
            struct Nombre {
                // The struct lets a vector hold arrays. Its full size is set at once, so the 6000
                // arrays have distinct addresses and never move.
                wchar_t texto[16];
            };
            std::vector<Nombre> nombres(6000);
            bool ok = true;
            for (std::size_t i = 0; i < nombres.size(); ++i) {
                // Even places hold one spelling and odd places another, both naming the same
                // member.
                std::wcscpy(nombres[i].texto, i % 2 ? L"lngSUMAR" : L"lngSumar");
                const wchar_t(&n)[16] = nombres[i].texto;
                ok = ok && callMethod(o, n, {int32_t{1}, int32_t{2}}) == Variant(int32_t{3});
                // Three arguments for two parameters must still give the error of the member
                // found, not that of an unknown name.
                ok = ok && errorOf([&] {
                               callMethod(o, n, {int32_t{1}, int32_t{2}, int32_t{3}});
                           }) == err::WrongArgumentCount;
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ByName, MemberTableKeepsDeclaredOrder) {
    auto names = clsMuestra::info().memberNames();
    // Four methods, two fields and one property.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), L"lngSumar");
    EXPECT_EQ(names.back(), L"ColWidth");
    EXPECT_EQ(TypeName(Variant(std::make_shared<clsMuestra>())), L"clsMuestra");
}

}  // namespace
}  // namespace qm
