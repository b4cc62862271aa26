/*
 * Checks the collection through its C++ calls and by name: key matching, where items land, error
 * numbers and shared references. The last test drives it with 20000 pseudo-random steps from a
 * fixed seed, makes the same changes to a plain vector and compares the two as it goes, so that
 * table growth, shifting and removal are tried in combination and a failure can be repeated.
 */
#include "common/collection.h"

#include <gtest/gtest.h>

#include "common/testing.h"

#include <algorithm>
#include <functional>

namespace qm {
namespace {

using testing::errorOf;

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
    // Only case is ignored: n and ñ stay different letters.
    EXPECT_FALSE(c.contains(L"ano"));
    EXPECT_EQ(errorOf([&] { c.add(Variant(L"b"), L"AÑO"); }), err::DuplicateKey);
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, InsertBeforeAndAfterByPositionOrKey) {
    Collection c;
    c.add(Variant(L"b"), L"kb");
    c.Add(Variant(L"a"), Variant(L"ka"), Variant(int32_t{1}));   // before position 1
    c.Add(Variant(L"d"), Variant(), Variant(), Variant(L"KB"));  // after key kb
    // Position 2 is b at this point (a, b, d), so c lands between b and d.
    c.Add(Variant(L"c"), Variant(L"kc"), Variant(), Variant(int32_t{2}));
    c.Add(Variant(L"e"));
    EXPECT_EQ(joined(c), L"abcde");
    EXPECT_EQ(c.keyAt(3), L"kc");
    c.Remove(Variant(L"KA"));
    // With a gone, position 4 is e, since later positions close up after a removal.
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
    // A position past the end gives a different number by call: Item and Remove report
    // SubscriptOutOfRange, while Add with a before of 7 reports InvalidCall.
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
    // held, o and c share one object, so the item added through o is seen through held.
    Variant held(c);
    ObjectRef o = c;
    callMethod(o, L"add", {Variant(L"x"), Variant(L"k")});
    EXPECT_EQ(asCollection(held)->Count(), 1);
    EXPECT_EQ(callMethod(o, L"ITEM", {Variant(L"K")}), Variant(L"x"));
    EXPECT_EQ(callMethod(o, L"Count"), Variant(int32_t{1}));
    callMethod(o, L"Remove", {Variant(int32_t{1})});
    EXPECT_TRUE(c->empty());
}

// Random adds (at the end, before, after), removals (first, last, middle, by key) and look-ups
// checked against a plain list, so the key table stays right through every kind of change.
TEST(Collection, AgreesWithAPlainListThroughRandomChanges) {
    struct Item {
        Text key;
        int32_t value;
    };
    std::vector<Item> model;
    Collection c;
    uint32_t seed = 12345;
    // The low 8 bits are dropped because in a generator of this kind they repeat with short
    // periods. The unsigned arithmetic wraps by definition.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    int32_t counter = 0;
    for (int step = 0; step < 20000; ++step) {
        uint32_t op = next() % 10;
        int32_t n = static_cast<int32_t>(model.size());
        // An empty model always adds, so the removals and look-ups below have at least one item to
        // choose from and next() % model.size() never divides by zero.
        if (op < 4 || n == 0) {
            // About one item in three gets no key; the others draw from 5000 names, so duplicates
            // can occur.
            Text key = next() % 3 ? L"Clave_" + std::to_wstring(next() % 5000) : Text();
            bool dup = !key.empty() &&
                std::any_of(model.begin(), model.end(), [&](const Item& i) { return equalsNoCase(i.key, key); });
            int32_t v = ++counter;
            std::size_t pos = model.size();
            // The key goes in as upper case while the model keeps its own spelling, so look-ups by
            // the model's key also test matching without case.
            Variant k = key.empty() ? Variant() : Variant(toUpper(key));
            try {
                if (op == 1 && n > 0) {
                    pos = next() % n;
                    c.Add(Variant(v), k, Variant(static_cast<int32_t>(pos + 1)));
                } else if (op == 2 && n > 0) {
                    // For "after", the 1-based position equals the 0-based place where the model
                    // inserts: after item 1 means index 1.
                    pos = next() % n + 1;
                    c.Add(Variant(v), k, Variant(), Variant(static_cast<int32_t>(pos)));
                } else {
                    c.Add(Variant(v), k);
                }
                // Reached only when Add did not throw, so the model grows only if the collection
                // did; a duplicate has to end in the handler below.
                ASSERT_FALSE(dup);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(pos), Item{key, v});
            } catch (const AutomationError& e) {
                ASSERT_TRUE(dup);
                ASSERT_EQ(e.number(), err::DuplicateKey);
            }
        } else if (op < 7) {
            // First, last and random positions between them reach the three branches of
            // removeSlot.
            std::size_t pos = op == 4 ? 0 : (op == 5 ? model.size() - 1 : next() % model.size());
            c.Remove(Variant(static_cast<int32_t>(pos + 1)));
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
        } else if (op == 7) {
            std::size_t pos = next() % model.size();
            if (model[pos].key.empty()) continue;
            c.Remove(Variant(toLower(model[pos].key)));
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
        } else {
            std::size_t pos = next() % model.size();
            ASSERT_EQ(c.at(static_cast<int32_t>(pos + 1)), Variant(model[pos].value));
            if (!model[pos].key.empty()) { ASSERT_EQ(c.at(model[pos].key), Variant(model[pos].value)); }
        }
        ASSERT_EQ(c.Count(), static_cast<int32_t>(model.size()));
    }
    int32_t i = 1;
    for (const auto& item : model) {
        EXPECT_EQ(c.at(i), Variant(item.value));
        EXPECT_EQ(c.keyAt(i), item.key.empty() ? Text() : toUpper(item.key));
        if (!item.key.empty()) { EXPECT_EQ(c.at(item.key), Variant(item.value)); }
        ++i;
    }
    // Generated keys stop at Clave_4999, so this one was never added.
    EXPECT_FALSE(c.contains(L"Clave_999999"));
}

}  // namespace
}  // namespace qm
