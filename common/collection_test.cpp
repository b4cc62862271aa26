/*
 * Drives Collection and KeyTable through their public calls under GoogleTest, from fixed sequences
 * with known results to long pseudo-random runs. The random tests apply the same change to a plain
 * vector, the model, and compare count, order, positions and keys with it, so model and collection
 * must change in step. The generators start from constant seeds, which makes a failing step repeat
 * on the next run. Later tests cover rows that share one key table, moves to the end, and the
 * order in which nested collections let go of their values.
 */
#include "common/collection.h"

#include <gtest/gtest.h>

#include "common/testing.h"

#include <algorithm>
#include <functional>

#include <pthread.h>

namespace qm {
namespace {

using testing::errorOf;

// Joins the texts in iteration order with no separator, so one comparison checks both order and
// content. Item boundaries are lost: "23b1b" below stands for the items 2, 3b and 1b.
Text joined(const Collection& c) {
    Text s;
    for (const auto& v : c) s += v.text();
    return s;
}

// Case is folded beyond ASCII, so "año" and "AÑO" are one key, but ñ and n stay different letters
// and "ano" finds nothing.
TEST(Collection, KeysIgnoreCaseWithLatinLetters) {
    Collection c;
    c.add(Variant(L"a"), L"año");
    EXPECT_EQ(c.at(L"AÑO"), Variant(L"a"));
    EXPECT_EQ(c.Item(Variant(L"Año")), Variant(L"a"));
    EXPECT_FALSE(c.contains(L"ano"));
    EXPECT_EQ(errorOf([&] { c.add(Variant(L"b"), L"AÑO"); }), err::DuplicateKey);
    // The rejected add must leave no item behind, although it fails on the key and not on the
    // item.
    EXPECT_EQ(c.Count(), 1);
}

// The order grows as b, ab, abd, abcd, abcde. Positions are 1-based and refer to the list as it
// stands before the call, so "after 2" puts c between b and d.
TEST(Collection, InsertBeforeAndAfterByPositionOrKey) {
    Collection c;
    c.add(Variant(L"b"), L"kb");
    c.Add(Variant(L"a"), Variant(L"ka"), Variant(int32_t{1}));   // before position 1
    c.Add(Variant(L"d"), Variant(), Variant(), Variant(L"KB"));  // after key kb
    c.Add(Variant(L"c"), Variant(L"kc"), Variant(), Variant(int32_t{2}));
    c.Add(Variant(L"e"));
    EXPECT_EQ(joined(c), L"abcde");
    // keyAt gives the key in the spelling it was added with; c has become the third item through
    // an insert, and its key must have followed it.
    EXPECT_EQ(c.keyAt(3), L"kc");
    c.Remove(Variant(L"KA"));
    // Removing "KA" has already shifted the rest to bcde, so position 4 is now e.
    c.Remove(Variant(int32_t{4}));
    EXPECT_EQ(joined(c), L"bcd");
    EXPECT_EQ(c.at(L"kc"), Variant(L"c"));
}

TEST(Collection, ErrorNumbers) {
    Collection c;
    // With a single item, 1 is the one valid position; 0 and 2 in the cases are the two nearest
    // misses.
    c.add(Variant(1), L"uno");
    struct Case {
        std::function<void()> f;
        int number;
    };
    // An invalid position raises SubscriptOutOfRange in Item and Remove, but InvalidCall when
    // given to Add as the before position. A missing key is InvalidCall in all of them.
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
    // The cases share the collection c, and each must fail without changing it. The index in the
    // message tells which row broke, since the loop reports the same line for all.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(errorOf(cases[i].f), cases[i].number) << "case " << i;
    // The three failed Add calls left nothing behind, and neither failed Remove took the item
    // away.
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, ReferenceSemanticsAndByName) {
    CollectionRef c = Collection::create();
    // The value and the object reference both point at the collection c points at, so an item
    // added through one is seen through the others.
    Variant held(c);
    ObjectRef o = c;
    // Methods are called by name here, and "add" and "ITEM" show that the name is matched without
    // regard to case, like the keys.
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
    // An empty key in the model stands for an item added without one.
    struct Item {
        Text key;
        int32_t value;
    };
    std::vector<Item> model;
    Collection c;
    uint32_t seed = 12345;
    // A linear congruential generator modulo 2^32. The low bits of such a sequence repeat after
    // short periods, so the lowest 8 are dropped and 24 remain. The comma makes the lambda return
    // the shifted value, not the new seed.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    int32_t counter = 0;
    for (int step = 0; step < 20000; ++step) {
        uint32_t op = next() % 10;
        int32_t n = static_cast<int32_t>(model.size());
        // An empty model forces an add, because the other branches take a remainder by
        // model.size() and would divide by zero.
        if (op < 4 || n == 0) {
            // Two adds in three carry a key. With only 5000 possible names, some repeat one still
            // present, which exercises the duplicate path.
            Text key = next() % 3 ? L"Clave_" + std::to_wstring(next() % 5000) : Text();
            bool dup = !key.empty() &&
                std::any_of(model.begin(), model.end(), [&](const Item& i) { return equalsNoCase(i.key, key); });
            int32_t v = ++counter;
            std::size_t pos = model.size();
            // The collection gets the key in upper case while the model keeps the mixed spelling,
            // so later look-ups by the model's key must ignore case to succeed.
            Variant k = key.empty() ? Variant() : Variant(toUpper(key));
            try {
                if (op == 1 && n > 0) {
                    pos = next() % n;
                    // pos is a 0-based index in the model, hence the + 1 for the collection.
                    c.Add(Variant(v), k, Variant(static_cast<int32_t>(pos + 1)));
                } else if (op == 2 && n > 0) {
                    // Here pos runs from 1 to n and serves both sides unchanged: inserting after
                    // 1-based position 2 puts the new item at 0-based index 2.
                    pos = next() % n + 1;
                    c.Add(Variant(v), k, Variant(), Variant(static_cast<int32_t>(pos)));
                } else {
                    c.Add(Variant(v), k);
                }
                // Reached only when Add did not throw. The model is changed after that, so a
                // rejected duplicate leaves both sides as they were.
                ASSERT_FALSE(dup);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(pos), Item{key, v});
            } catch (const AutomationError& e) {
                ASSERT_TRUE(dup);
                ASSERT_EQ(e.number(), err::DuplicateKey);
            }
        } else if (op < 7) {
            // The first, the last and a random item are removed on separate operations, because
            // the collection treats them differently: the first only moves head_, while one in the
            // middle leaves a free slot.
            std::size_t pos = op == 4 ? 0 : (op == 5 ? model.size() - 1 : next() % model.size());
            c.Remove(Variant(static_cast<int32_t>(pos + 1)));
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
        } else if (op == 7) {
            std::size_t pos = next() % model.size();
            if (model[pos].key.empty()) continue;
            // The stored key is in upper case and is asked for in lower case, so removal by key is
            // tested without regard to case too.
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
        // The expected key is the upper-case form that was passed to Add, not the model's
        // spelling.
        EXPECT_EQ(c.keyAt(i), item.key.empty() ? Text() : toUpper(item.key));
        if (!item.key.empty()) { EXPECT_EQ(c.at(item.key), Variant(item.value)); }
        ++i;
    }
    // Generated names end at Clave_4999, so this one was never added.
    EXPECT_FALSE(c.contains(L"Clave_999999"));
}

// Removals anywhere with appends and inserts in between, large enough that free slots pile up
// in the middle and get packed again, checked in full against a plain list.
TEST(Collection, RemovalsAnywhereKeepOrderPositionsAndKeys) {
    struct Item {
        Text key;
        int32_t value;
    };
    std::vector<Item> model;
    Collection c;
    for (int32_t i = 0; i < 3000; ++i) {
        // Multiples of three get no key, which leaves 1000 unkeyed items spread among 2000 keyed
        // ones.
        Text key = i % 3 ? L"k" + std::to_wstring(i) : Text();
        model.push_back({key, i});
        if (key.empty())
            c.add(Variant(i));
        else
            c.add(Variant(i), key);
    }
    // Compares everything: iteration, access by position, the key's spelling and look-up by key. A
    // fatal assertion inside a lambda returns from the lambda only, so the calling loop goes on
    // after a failure.
    auto check = [&] {
        ASSERT_EQ(c.Count(), static_cast<int32_t>(model.size()));
        std::size_t i = 0;
        for (const Variant& v : c) {
            // Stops before reading past the model if iteration yields too many items; the
            // comparison after the loop catches too few.
            ASSERT_LT(i, model.size());
            ASSERT_EQ(v, Variant(model[i].value)) << "item " << i + 1;
            ASSERT_EQ(c.at(static_cast<int32_t>(i + 1)), v);
            ASSERT_EQ(c.keyAt(static_cast<int32_t>(i + 1)), model[i].key);
            if (!model[i].key.empty()) { ASSERT_EQ(c.at(toUpper(model[i].key)), v); }
            ++i;
        }
        ASSERT_EQ(i, model.size());
    };
    uint32_t seed = 77;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    // Starts above the first 3000 values, so a value added later cannot be confused with an
    // original one.
    int32_t counter = 10000;
    // A step removes one item and adds 1/7 + 1/11 on average, a net loss of about 0.77, so the
    // list shrinks to 5 after roughly 3900 steps. Staying above 5 at the top also keeps the
    // remainders below from dividing by zero.
    for (int step = 0; model.size() > 5; ++step) {
        std::size_t pos = next() % model.size();
        if (!model[pos].key.empty() && next() % 2)
            c.Remove(Variant(model[pos].key));
        else
            c.Remove(Variant(static_cast<int32_t>(pos + 1)));
        // Must run before the model's erase, which would put another item at pos.
        EXPECT_FALSE(!model[pos].key.empty() && c.contains(model[pos].key));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
        if (step % 7 == 0) {  // at the end, with free slots before it
            Text key = L"n" + std::to_wstring(++counter);
            c.add(Variant(counter), key);
            model.push_back({key, counter});
        }
        if (step % 11 == 0) {  // before an item in the middle, given by key or position
            std::size_t at = next() % model.size();
            // An item without a key can only be named by its position.
            Variant where = model[at].key.empty() ? Variant(static_cast<int32_t>(at + 1)) : Variant(model[at].key);
            c.Add(Variant(++counter), Variant(), where);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), Item{Text(), counter});
        }
        // A full check walks the whole list, so it runs on one step in 97 and once more after the
        // loop.
        if (step % 97 == 0) check();
    }
    check();
}

// One key table serves many rows: each row reads its items by the shared names, and a row that
// changes in any other way than appending keeps its keys as they were.
TEST(Collection, RowsShareOneKeyTable) {
    EXPECT_EQ(errorOf([] { KeyTable::make({L"Uno", L"dos", L"UNO"}); }), err::DuplicateKey);
    KeyTableRef keys = KeyTable::make({L"Código", L"Nombre", L"Año"});
    EXPECT_EQ(keys->indexOf(L"AÑO"), std::optional<std::size_t>(2));
    EXPECT_EQ(keys->indexOf(L"ano"), std::nullopt);

    auto a = Collection::create(keys), b = Collection::create(keys);
    for (const wchar_t* v : {L"1", L"Ana", L"2026"}) a->addNext(Variant(v));
    // Row b holds one item of three, so only the table's first name counts as present in it; a
    // name in the table is not a key until its item is added.
    b->addNext(Variant(L"2"));
    EXPECT_EQ(a->keyTable(), b->keyTable());
    EXPECT_EQ(a->at(L"nombre"), Variant(L"Ana"));
    EXPECT_EQ(a->Item(Variant(L"CÓDIGO")), Variant(L"1"));
    EXPECT_EQ(a->keyAt(3), L"Año");
    EXPECT_EQ(b->Count(), 1);
    EXPECT_FALSE(b->contains(L"Nombre"));  // not yet given
    EXPECT_EQ(errorOf([&] { b->at(L"Nombre"); }), err::InvalidCall);
    // All three names are taken, so there is none for a fourth item.
    EXPECT_EQ(errorOf([&] { a->addNext(Variant(L"x")); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a->add(Variant(L"x"), L"AÑO"); }), err::DuplicateKey);
    EXPECT_EQ(a->Count(), 3);

    *a->findItem(L"NOMBRE") = Variant(L"Íñigo");  // replaced in place, under its key
    a->itemAt(1) = Variant(L"7");
    EXPECT_EQ(joined(*a), L"7Íñigo2026");

    // Removing the first item puts Nombre at position 1, so item i no longer stands under name i
    // and keyTable must return null from here on.
    a->Remove(Variant(L"código"));
    a->add(Variant(L"x"));
    EXPECT_EQ(a->keyTable(), nullptr);
    EXPECT_EQ(joined(*a), L"Íñigo2026x");
    EXPECT_EQ(a->keyAt(1), L"Nombre");
    EXPECT_EQ(a->keyAt(3), L"");
    EXPECT_EQ(a->at(L"año"), Variant(L"2026"));
    EXPECT_FALSE(a->contains(L"Código"));
    // A removed key is free again, even though the shared table still contains the name.
    a->add(Variant(L"y"), L"código");
    EXPECT_EQ(a->at(L"CÓDIGO"), Variant(L"y"));
    b->addNext(Variant(L"Bea"));
    EXPECT_EQ(b->at(L"NOMBRE"), Variant(L"Bea"));  // the other row still reads the table
    // A collection made without a table has no next name to give, so even the first addNext fails.
    EXPECT_EQ(errorOf([] {
                  Collection c;
                  c.addNext(Variant(1));
              }),
              err::SubscriptOutOfRange);
}

// The edges of a move to the end: the last item is replaced where it stands, a missing key
// changes nothing, and an emptied collection takes the table's names again.
TEST(Collection, MoveToEndAtTheEdges) {
    KeyTableRef keys = KeyTable::make({L"Uno", L"Dos", L"Tres"});
    auto c = Collection::create();
    c->add(Variant(L"viejo"), L"Viejo");
    // Drops both the old item and its own key, then takes the table, so addNext starts from the
    // table's first name.
    c->clear(keys);
    EXPECT_TRUE(c->empty());
    EXPECT_FALSE(c->contains(L"Viejo"));
    for (const wchar_t* v : {L"1", L"2", L"3"}) c->addNext(Variant(v));
    EXPECT_EQ(c->keyTable(), keys);

    EXPECT_FALSE(c->moveToEnd(L"Cuatro", Variant(L"4")));
    EXPECT_TRUE(c->moveToEnd(L"Tres", Variant(L"3b")));
    EXPECT_EQ(c->keyTable(), keys);  // still in the table's order
    // Moving the first item turns 1, 2, 3b into 2, 3b, 1b. That breaks the table's order, while
    // the keys must still be found and still count as duplicates.
    EXPECT_TRUE(c->moveToEnd(L"Uno", Variant(L"1b")));
    EXPECT_EQ(c->keyTable(), nullptr);
    EXPECT_EQ(joined(*c), L"23b1b");
    EXPECT_EQ(c->keyAt(3), L"Uno");
    EXPECT_EQ(c->at(L"UNO"), Variant(L"1b"));
    // There is no next name once the items have left the table's order.
    EXPECT_EQ(errorOf([&] { c->addNext(Variant(L"x")); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { c->add(Variant(L"x"), L"dos"); }), err::DuplicateKey);

    // Position 1 is removed three times, since the items behind it move up after each removal.
    for (int i = 0; i < 3; ++i) c->Remove(Variant(int32_t{1}));
    EXPECT_TRUE(c->empty());
    EXPECT_FALSE(c->moveToEnd(L"Uno", Variant()));
    c->add(Variant(L"t"), L"Tres");
    c->add(Variant(L"d"), L"Dos");
    EXPECT_EQ(c->at(L"dos"), Variant(L"d"));
    // The argument refers to an item inside the collection itself. moveToEnd takes its item by
    // value, so the copy exists before anything is moved.
    EXPECT_TRUE(c->moveToEnd(L"Tres", c->at(L"Tres")));  // the value is the item moved
    EXPECT_EQ(joined(*c), L"dt");
    EXPECT_EQ(c->keyAt(2), L"Tres");
}

// Moves to the end with new values, among removals, appends and inserts, checked against a plain
// list: from keys of the collection's own and from a shared key table, whose names a second
// collection keeps reading in its order. A key spelt otherwise replaces the item's, as Remove and
// add would; an unkeyed insert in the middle makes shared keys the collection's own.
TEST(Collection, MovesToTheEndAgreeWithAPlainList) {
    struct Item {
        Text key;
        int32_t value;
    };
    struct Case {
        const char* name;
        bool shared;
        int respellEvery;  // steps; 0: never
        int insertEvery;
    };
    // Respelling and unkeyed inserts start early for own keys. In the last case the first insert
    // comes at step 1300 of 4000, so the shared names are used for a long stretch before the
    // collection takes keys of its own.
    const Case cases[] = {
        {"own keys", false, 7, 13},
        {"shared keys", true, 0, 0},
        {"shared keys, then own", true, 900, 1300},
    };
    constexpr int kNames = 300;
    std::vector<Text> names;
    for (int i = 0; i < kNames; ++i) names.push_back(L"Clave_" + std::to_wstring(i));
    const KeyTableRef table = KeyTable::make(names);
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::vector<Item> model;
        auto c = Collection::create(), other = Collection::create(table);
        if (tc.shared) c->clear(table);
        for (int32_t i = 0; i < kNames; ++i) {
            if (tc.shared)
                c->addNext(Variant(i));
            else
                c->add(Variant(i), names[static_cast<std::size_t>(i)]);
            // The second collection holds -i under name i and is not touched again until the end,
            // where any change to the shared table would show.
            other->addNext(Variant(-i));
            model.push_back({names[static_cast<std::size_t>(i)], i});
        }
        auto check = [&] {
            ASSERT_EQ(c->Count(), static_cast<int32_t>(model.size()));
            int32_t i = 1;
            for (const Variant& v : *c) {
                const Item& m = model[static_cast<std::size_t>(i - 1)];
                ASSERT_EQ(v, Variant(m.value)) << "item " << i;
                ASSERT_EQ(c->at(i), v);
                ASSERT_EQ(c->keyAt(i), m.key);
                if (!m.key.empty()) { ASSERT_EQ(c->at(toLower(m.key)), v); }
                ++i;
            }
        };
        auto present = [&](const Text& name) {
            return std::any_of(model.begin(), model.end(), [&](const Item& m) { return equalsNoCase(m.key, name); });
        };
        int32_t counter = 1000;
        // Filled twice in order from the front, as an instance is: the front's free slots are
        // dropped on the way.
        for (int i = 0; i < 2 * kNames; ++i) {
            // Copied, because erasing the front of the model would destroy the key needed for
            // push_back.
            Item front = model.front();
            ASSERT_TRUE(c->moveToEnd(front.key, Variant(++counter)));
            model.erase(model.begin());
            model.push_back({front.key, counter});
        }
        // Two full rounds bring the names back to their first order with the second round's
        // values: Clave_0 is first again with 1301 and Clave_299 last with 1600.
        check();
        uint32_t seed = 4242;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
        for (int step = 1; step <= 4000; ++step) {
            // Operations 0 to 4 move an item, 5 tries a missing key, 6 and 7 remove, 8 and 9 add.
            // With a single item left, a removal becomes an attempt to add, so the model is never
            // empty when a remainder is taken.
            const uint32_t op = next() % 10;
            const std::size_t pos = next() % model.size();
            if (op < 5) {
                // In order from the front half the time, as filling an instance does.
                const std::size_t at = op < 2 ? 0 : pos;
                if (model[at].key.empty()) continue;
                // The model records the key as it was passed, so the next check shows whether the
                // item took the new spelling.
                Text key = tc.respellEvery && step % tc.respellEvery == 0 ? toUpper(model[at].key) : model[at].key;
                ASSERT_TRUE(c->moveToEnd(key, Variant(++counter)));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                model.push_back({key, counter});
            } else if (op == 5) {
                ASSERT_FALSE(c->moveToEnd(L"Falta", Variant(0)));
            } else if (op < 8 && model.size() > 1) {
                if (op == 6 && !model[pos].key.empty())
                    c->Remove(Variant(model[pos].key));
                else
                    c->Remove(Variant(static_cast<int32_t>(pos + 1)));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(pos));
            } else {
                const Text& name = names[next() % kNames];
                // A name still in use is skipped, so this add never meets a duplicate and the
                // keyed items stay at 300 or fewer.
                if (present(name)) continue;
                c->add(Variant(++counter), name);
                model.push_back({name, counter});
            }
            if (tc.insertEvery && step % tc.insertEvery == 0) {
                const std::size_t before = next() % model.size();
                c->Add(Variant(++counter), Variant(), Variant(static_cast<int32_t>(before + 1)));
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(before), Item{Text(), counter});
            }
            if (step % 50 == 0) check();
        }
        check();
        EXPECT_FALSE(c->contains(L"Falta"));
        ASSERT_EQ(other->keyTable(), table);
        for (int32_t i = 1; i <= kNames; ++i) {
            // Position i stands for index i - 1, whose value was -(i - 1): position 1 holds 0 and
            // position 300 holds -299.
            ASSERT_EQ(other->at(i), Variant(1 - i));
            ASSERT_EQ(other->at(names[static_cast<std::size_t>(i - 1)]), Variant(1 - i));
        }
    }
}

// Notes when it is released, to see which values a collection lets go of, and in what order.
class Marker : public Dispatchable<Marker> {
public:
    static constexpr const wchar_t* kClassName = L"Marker";
    static void describe(Members<Marker>&) {}
    Marker(std::vector<int>& log, int id) : log_(log), id_(id) {}
    ~Marker() override { log_.push_back(id_); }

private:
    // Held by reference, so the log must outlive the marker, whose destructor writes to it.
    std::vector<int>& log_;
    int id_;
};

// Runs f on a thread with a stack of the given size, as a host's worker thread may have.
void onSmallStack(std::size_t bytes, const std::function<void()>& f) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t t;
    // A lambda without captures converts to the plain function pointer pthread_create takes; the
    // callable travels through the void pointer instead.
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&t, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
    // Waiting here keeps f alive while the thread uses it, and makes its effects visible to the
    // caller afterwards.
    pthread_join(t, nullptr);
    pthread_attr_destroy(&attr);
}

TEST(Collection, NestedCollectionsAreReleasedInOrderWithoutRecursion) {
    // A chain of 100,000 collections, each holding the next, released on a 512 KB stack.
    auto outer = Collection::create();
    outer->add(Variant(L"last"));
    for (int i = 0; i < 100000; ++i) {
        auto c = Collection::create();
        // The nested collection sits under a key and has an item after it, so the release must
        // deal with keys and with items still to come, not just a bare link.
        c->add(Variant(outer), L"K");
        c->add(Variant(L"after"));
        // Replaces the previous reference, which leaves each inner collection held by its parent
        // alone.
        outer = std::move(c);
    }
    // The stack gives about 5 bytes per level, far less than a call frame, so a release that
    // recursed would overflow it.
    onSmallStack(512 * 1024, [&] { outer.reset(); });
    EXPECT_EQ(outer, nullptr);

    // Declared before kept, so it is destroyed after it and still exists when marker 9 is released
    // at the end of the test.
    std::vector<int> log;
    auto mark = [&](int id) { return Variant(std::make_shared<Marker>(log, id)); };
    auto kept = Collection::create();
    kept->add(mark(9));
    {
        auto inner = Collection::create();
        inner->add(mark(2));
        auto deeper = Collection::create();
        deeper->add(mark(3));
        // The reference is handed over so the parent is the only holder; one left in a local would
        // delay the release past the parent's.
        inner->add(Variant(std::move(deeper)));
        inner->add(mark(4));
        auto top = Collection::create();
        top->add(mark(1));
        top->add(Variant(std::move(inner)));
        top->add(Variant(kept));
        top->add(mark(5));
    }
    // Leaving the block releases top, and the values go in depth-first order: 1, then 2, 3 and 4
    // from the nested collections, then 5. Marker 9 is absent because kept still has a holder
    // outside.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(kept->Count(), 1);  // still held elsewhere: left whole
}

}  // namespace
}  // namespace qm
