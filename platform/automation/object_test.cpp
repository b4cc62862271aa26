/*
 * Tests calls by member name through one sample class whose table mixes methods, fields and an
 * indexed property. Each test makes its own object, while the member table is built once and
 * shared. Most calls use the shorthands; where written-back arguments matter, the test keeps its
 * own Args and uses CallByName. Failures are compared by error code.
 */
#include "platform/automation/object.h"

#include <gtest/gtest.h>

#include "common/testing.h"

#include "common/collection.h"
#include "platform/automation/convert.h"

namespace qm {
namespace {

class clsMuestra : public Dispatchable<clsMuestra> {
public:
    static constexpr const wchar_t* kClassName = L"clsMuestra";
    // Runs once, when the table is first asked for. The order of the calls is the order
    // memberNames reports, and a default list fills parameters from the end, so 10 belongs to b of
    // lngSumar.
    static void describe(Members<clsMuestra>& m) {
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
        // n and s are converted copies held by the binders; they reach the caller's arguments only
        // after the function has returned.
        n *= 2;
        s += s;
        return true;
    }
    // A Variant& argument is the caller's own.
    void Rellenar(Variant& v) { v = Variant(L"relleno"); }
    // The missing marker can arrive here because a Variant parameter takes the argument without
    // conversion.
    Text strAñadir(const Text& s, const Variant& extra) {
        return extra.isMissing() ? s + L"|falta" : s + L"|" + CStr(extra);
    }
    // The index goes straight to the array, so i must be 0 to 2.
    int32_t getColWidth(int32_t i) const { return widths[static_cast<std::size_t>(i)]; }
    void letColWidth(int32_t i, int32_t w) { widths[static_cast<std::size_t>(i)] = w; }
    // Called after the new value is stored, with the name as declared in describe.
    void memberChanged(const Text& name) override { cambios.push_back(name); }

    Text strIdioma = L"C";
    CollectionRef colDatos = Collection::create();
    int32_t widths[3] = {100, 200, 300};
    std::vector<Text> cambios;  // the fields assigned by name, in order
};

using testing::errorOf;

TEST(ByName, MethodsWithConversionsAndDefaults) {
    ObjectRef o = std::make_shared<clsMuestra>();
    // The text "3" and the 16-bit 4 are both converted to int32_t before the sum, giving 7.
    EXPECT_EQ(callMethod(o, L"LNGSUMAR", {Variant(L"3"), Variant(int16_t{4})}), Variant(int32_t{7}));
    // b is left out and takes its default: 3 + 10 = 13.
    EXPECT_EQ(callMethod(o, L"lngsumar", {Variant(int32_t{3})}), Variant(int32_t{13}));
    // A missing argument in the middle position takes the default too.
    EXPECT_EQ(callMethod(o, L"lngSumar", {Variant(int32_t{1}), Variant::missing()}), Variant(int32_t{11}));
    // Folding has to cover Ñ as well as the plain letters for this name to be found.
    EXPECT_EQ(callMethod(o, L"STRAÑADIR", {Variant(L"x")}), Variant(L"x|falta"));
    EXPECT_EQ(callMethod(o, L"strañadir", {Variant(L"x"), Variant(2.5)}), Variant(L"x|2,5"));
}

TEST(ByName, ReferenceArgumentsAreWrittenBack) {
    ObjectRef o = std::make_shared<clsMuestra>();
    // Kept in a variable because callMethod would change only its own copy. 21 doubles to 42 and
    // "ab" becomes "abab".
    Args args{Variant(int32_t{21}), Variant(L"ab")};
    Variant r = CallByName(o, L"booDuplicar", CallKind::Method, args);
    EXPECT_EQ(r, Variant(true));
    EXPECT_EQ(args[0], Variant(int32_t{42}));
    EXPECT_EQ(args[1], Variant(L"abab"));
    // A Variant& parameter binds the element itself, so even an Empty argument is changed
    // directly.
    Args one{Variant()};
    CallByName(o, L"Rellenar", CallKind::Method, one);
    EXPECT_EQ(one[0], Variant(L"relleno"));
}

TEST(ByName, PropertiesFieldsAndIndexedProperties) {
    // The typed pointer lets the test check the members directly, beside what the calls by name
    // report.
    auto m = std::make_shared<clsMuestra>();
    ObjectRef o = m;
    letProperty(o, L"STRIDIOMA", Variant(L"E"));
    EXPECT_EQ(m->strIdioma, L"E");
    EXPECT_EQ(getProperty(o, L"strIdioma"), Variant(L"E"));
    auto other = Collection::create();
    setProperty(o, L"colDatos", other);
    EXPECT_EQ(m->colDatos, other);
    // Index 1 comes first and the value last, so this reaches letColWidth(1, 555) and replaces
    // 200.
    letProperty(o, L"ColWidth", Variant(int32_t{555}), {Variant(int32_t{1})});
    EXPECT_EQ(getProperty(o, L"colwidth", {Variant(int32_t{1})}), Variant(int32_t{555}));
    // An object property cannot be let, a value property cannot be set.
    EXPECT_EQ(errorOf([&] { letProperty(o, L"colDatos", Variant(int32_t{1})); }), err::NoSuchMember);
    // Refused by call kind: a value field has no set function, so the null reference is never
    // converted.
    EXPECT_EQ(errorOf([&] { setProperty(o, L"strIdioma", nullptr); }), err::NoSuchMember);
}

TEST(ByName, AssigningAFieldTellsTheObject) {
    auto m = std::make_shared<clsMuestra>();
    ObjectRef o = m;
    letProperty(o, L"STRIDIOMA", Variant(L"E"));
    letProperty(o, L"stridioma", Variant(L"E"));  // the same value again is told again
    setProperty(o, L"COLDATOS", Collection::create());
    // The declared spelling is expected, whatever case the caller used.
    const std::vector<Text> told = {L"strIdioma", L"strIdioma", L"colDatos"};
    EXPECT_EQ(m->cambios, told);
    // Reads, members with setters of their own and refused assignments tell nothing.
    getProperty(o, L"strIdioma");
    // ColWidth is bound to its own setter, which does not call memberChanged.
    letProperty(o, L"ColWidth", Variant(int32_t{5}), {Variant(int32_t{0})});
    // The conversion to the field's type fails before the store, so the old collection stays and
    // nothing is told.
    EXPECT_EQ(errorOf([&] { setProperty(o, L"colDatos", std::make_shared<clsMuestra>()); }), err::TypeMismatch);
    // One index plus the value makes two arguments where a field takes exactly one.
    EXPECT_EQ(errorOf([&] { letProperty(o, L"strIdioma", Variant(L"a"), {Variant(1)}); }), err::WrongArgumentCount);
    EXPECT_EQ(m->cambios, told);
}

TEST(ByName, FailuresOfTheCall) {
    ObjectRef o = std::make_shared<clsMuestra>();
    EXPECT_EQ(errorOf([&] { callMethod(o, L"NoExiste"); }), err::NoSuchMember);
    EXPECT_EQ(errorOf([&] { callMethod(nullptr, L"lngSumar"); }), err::ObjectNotSet);
    // Only b has a default, so the absent a raises.
    EXPECT_EQ(errorOf([&] { callMethod(o, L"lngSumar"); }), err::ArgumentNotOptional);
    EXPECT_EQ(errorOf([&] {
                  callMethod(o, L"lngSumar", {Variant(1), Variant(2), Variant(3)});
              }),
              err::WrongArgumentCount);
    // The count is accepted, with b filled in as 10; the error comes from converting "uno" to a
    // number.
    EXPECT_EQ(errorOf([&] { callMethod(o, L"lngSumar", {Variant(L"uno")}); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { setProperty(o, L"colDatos", std::make_shared<clsMuestra>()); }), err::TypeMismatch);
    Args args;
    // The value holds no object, so the call fails before the name is looked up.
    EXPECT_EQ(errorOf([&] { CallByName(Variant(L"texto"), L"x", CallKind::Method, args); }), err::ObjectNotSet);
}

TEST(ByName, MemberTableKeepsDeclaredOrder) {
    auto names = clsMuestra::info().memberNames();
    // The getter and setter of ColWidth share one entry, so the seven declarations give seven
    // names.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), L"lngSumar");
    EXPECT_EQ(names.back(), L"ColWidth");
    EXPECT_EQ(TypeName(Variant(std::make_shared<clsMuestra>())), L"clsMuestra");
}

}  // namespace
}  // namespace qm
