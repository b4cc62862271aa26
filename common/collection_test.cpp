#include "common/collection.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.number();
    }
    return 0;
}

Text joined(const Collection& c) {
    Text s;
    for (const auto& v : c) s += v.text();
    return s;
}

TEST(Collection, KeysIgnoreCaseWithLatinLetters) {
    Collection c;
    c.add(Variant(L"a"), L"año");
    EXPECT_EQ(c.at(L"AÑO"), Variant(L"a"));
    EXPECT_EQ(c.Item(Variant(L"Año")), Variant(L"a"));
    EXPECT_FALSE(c.contains(L"ano"));
    EXPECT_EQ(errorOf([&] { c.add(Variant(L"b"), L"AÑO"); }), err::DuplicateKey);
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, InsertBeforeAndAfterByPositionOrKey) {
    Collection c;
    c.add(Variant(L"b"), L"kb");
    c.Add(Variant(L"a"), Variant(L"ka"), Variant(int32_t{1}));   // before position 1
    c.Add(Variant(L"d"), Variant(), Variant(), Variant(L"KB"));  // after key kb
    c.Add(Variant(L"c"), Variant(L"kc"), Variant(), Variant(int32_t{2}));
    c.Add(Variant(L"e"));
    EXPECT_EQ(joined(c), L"abcde");
    EXPECT_EQ(c.keyAt(3), L"kc");
    c.Remove(Variant(L"KA"));
    c.Remove(Variant(int32_t{4}));
    EXPECT_EQ(joined(c), L"bcd");
    EXPECT_EQ(c.at(L"kc"), Variant(L"c"));
}

TEST(Collection, ErrorNumbers) {
    Collection c;
    c.add(Variant(1), L"uno");
    struct Case {
        std::function<void()> f;
        int number;
    };
    const Case cases[] = {
        {[&] { c.Item(Variant(L"dos")); }, err::InvalidCall},
        {[&] { c.Item(Variant(int32_t{0})); }, err::SubscriptOutOfRange},
        {[&] { c.Item(Variant(int32_t{2})); }, err::SubscriptOutOfRange},
        {[&] { c.Remove(Variant(L"dos")); }, err::InvalidCall},
        {[&] { c.Remove(Variant(int32_t{5})); }, err::SubscriptOutOfRange},
        {[&] { c.Add(Variant(2), Variant(L"UNO")); }, err::DuplicateKey},
        {[&] { c.Add(Variant(2), Variant(), Variant(L"nadie")); }, err::InvalidCall},
        {[&] { c.Add(Variant(2), Variant(), Variant(int32_t{7})); }, err::InvalidCall},
        {[&] { asCollection(Variant(L"x")); }, err::TypeMismatch},
        {[&] { asCollection(Variant::nothing()); }, err::ObjectNotSet},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(errorOf(cases[i].f), cases[i].number) << "case " << i;
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, ReferenceSemanticsAndByName) {
    CollectionRef c = Collection::create();
    Variant held(c);
    ObjectRef o = c;
    callMethod(o, L"add", {Variant(L"x"), Variant(L"k")});
    EXPECT_EQ(asCollection(held)->Count(), 1);
    EXPECT_EQ(callMethod(o, L"ITEM", {Variant(L"K")}), Variant(L"x"));
    EXPECT_EQ(callMethod(o, L"Count"), Variant(int32_t{1}));
    callMethod(o, L"Remove", {Variant(int32_t{1})});
    EXPECT_TRUE(c->empty());
}

}  // namespace
}  // namespace qm
