#pragma once
// The keyed ordered collection: items of any kind in insertion order, reached by 1-based
// position or by a text key compared without regard to case. Held by reference (CollectionRef).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/automation/object.h"

namespace qm {

class Collection;
using CollectionRef = std::shared_ptr<Collection>;

// Names shared by many collections that hold one item per name in the same order: the rows of
// one result keyed by column name, the instances of one entity keyed by property name. Built
// once and never changed, so each collection made from it keeps one pointer instead of a copy
// of every key; a look-up by name gives the position every such collection shares.
class KeyTable {
public:
    // The names in order; a name repeated without regard to case raises 457.
    static std::shared_ptr<const KeyTable> make(std::vector<Text> names);

    int32_t size() const noexcept { return static_cast<int32_t>(names_.size()); }
    const Text& name(std::size_t index) const { return names_[index]; }  // 0-based
    // The 0-based index of a name, without regard to case; nullopt when missing.
    std::optional<std::size_t> indexOf(TextView name) const noexcept;

private:
    friend class Collection;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t find(TextView key, std::size_t hash) const noexcept;  // hash as keyHash gives it

    std::vector<Text> names_;
    std::vector<std::size_t> hashes_;
    std::vector<uint32_t> table_;  // open-addressed, index + 1 (0 is free)
};
using KeyTableRef = std::shared_ptr<const KeyTable>;

class Collection : public Dispatchable<Collection> {
public:
    static constexpr const wchar_t* kClassName = L"Collection";
    static void describe(Members<Collection>& m);

    static CollectionRef create() { return std::make_shared<Collection>(); }
    // An empty collection whose items, appended with addNext, take the table's names in order.
    static CollectionRef create(KeyTableRef keys) { return std::make_shared<Collection>(std::move(keys)); }

    Collection();
    explicit Collection(KeyTableRef keys);
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;
    // Nested collections nobody else holds are released one after another, not by recursion,
    // so a chain of any depth does not exhaust the stack.
    ~Collection() override;

    // Adds an item at the end, or before / after the item given by position or key (an Empty
    // or missing value means not given). A key already present raises 457, a before/after
    // position out of range 5 as the platform does, a missing before/after key 5.
    void Add(const Variant& item, const Variant& key = Variant(), const Variant& before = Variant(),
             const Variant& after = Variant());
    void add(Variant item) { insertAt(Count(), std::move(item), nullptr); }
    void add(Variant item, const Text& key) { insertAt(Count(), std::move(item), &key); }
    // Appends an item under the next name of the collection's key table (9 when the table has
    // no name left, the collection was made without one or its items left the table's order).
    void addNext(Variant item);
    // Gives the item under `key` a new value and moves it to the end: what Remove and add under
    // the same key do, without releasing, copying or hashing again the key the item has (keys
    // shared through a key table stay shared) when `key` is spelt as it; spelt otherwise, the
    // item takes `key` in its place. An item already last is replaced in place. False, with
    // nothing changed, when no item has the key.
    bool moveToEnd(TextView key, Variant item);

    // Reads by position (a number: 1..Count, else 9) or key (a text: missing raises 5).
    const Variant& Item(const Variant& index) const;
    const Variant& at(int32_t position) const;  // 1-based
    const Variant& at(const Text& key) const;
    const Variant* find(const Text& key) const noexcept;  // nullptr when missing
    bool contains(const Text& key) const noexcept { return find(key) != nullptr; }
    // The item itself, to be replaced in place under its key and position (errors as at/find).
    Variant& itemAt(int32_t position);
    Variant* findItem(const Text& key) noexcept;

    // Removes by position or key (errors as Item).
    void Remove(const Variant& index);
    void clear();
    // Empties the collection and gives it a key table: the items appended next with addNext take
    // the table's names in order, as in a collection made with create(keys).
    void clear(KeyTableRef keys);

    int32_t Count() const noexcept { return static_cast<int32_t>(count_); }
    // Makes room for n items in all, and for their keys (readers that know a row's width ahead).
    void reserve(std::size_t n);
    bool empty() const noexcept { return count_ == 0; }

    // The key an item was added under ("" when none), by 1-based position.
    const Text& keyAt(int32_t position) const;
    // The table the items take their keys from, item i under name i; nullptr once the items
    // left that order (a removal other than of the last item, a move to the end) or the
    // collection took keys of its own.
    const KeyTableRef& keyTable() const noexcept;

    // Iteration over the items, in order.
    class const_iterator {
    public:
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const Variant& operator*() const { return c_->items_[slot_]; }
        const Variant* operator->() const { return &c_->items_[slot_]; }
        const_iterator& operator++() {
            slot_ = c_->nextLive(slot_ + 1);
            return *this;
        }
        const_iterator operator++(int) {
            auto t = *this;
            ++*this;
            return t;
        }
        bool operator==(const const_iterator& o) const { return slot_ == o.slot_; }

    private:
        friend class Collection;
        const_iterator(const Collection* c, std::size_t slot) : c_(c), slot_(slot) {}
        const Collection* c_ = nullptr;
        std::size_t slot_ = 0;
    };
    const_iterator begin() const { return const_iterator(this, nextLive(head_)); }
    const_iterator end() const { return const_iterator(this, items_.size()); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    struct Key {
        Text text;
        std::size_t hash = 0;  // keyHash of the text; 0 for an item without key
    };
    struct Extra;

    std::size_t slotOf(const Variant& index) const;                       // index into items_; raises 9 or 5
    std::size_t slotAt(int32_t position) const;                           // 1-based; raises 9
    const Text& keyOfSlot(std::size_t slot) const noexcept;               // "" when none
    std::size_t findSlot(TextView key, std::size_t hash) const noexcept;  // npos when missing
    std::size_t nextLive(std::size_t slot) const noexcept;                // the first live slot from `slot` on
    void insertAt(int32_t pos, Variant item, const Text* key);            // pos: 0-based, 0..Count
    void appendShared(std::size_t name, Variant item);                    // under the key table's name
    int32_t positionOf(std::size_t slot) const noexcept;                  // 0-based position of a live slot
    void removeSlot(std::size_t slot);
    void unindexSlot(std::size_t slot);                            // takes a keyed slot out of the key table
    void retargetSlot(std::size_t from, std::size_t to) noexcept;  // the key table entry of a slot
    void vacate(std::size_t slot) noexcept;   // after a slot's item and key went: head_ or free slots
    static void releaseKey(Key& k) noexcept;  // the key's text and its memory
    void popBack() noexcept;                  // drops the last slot, free
    void compact() noexcept;                  // packs the items into slots 0..Count-1
    void compactFront() noexcept;             // drops the free slots before head_
    bool sharedInOrder() const noexcept;      // with shared keys: slot i holds the table's name i
    void followSharedOrder();                 // the shared names of each slot kept apart from the table
    void ownKeys();                           // gives the collection keys of its own in place of the shared table
    Extra& extra();
    void releaseItems() noexcept;

    // Items stay in one vector of plain values (no allocation per item, nothing but the value in
    // a slot). Removing the first item only moves head_; removing another marks its slot free in
    // a bitmap whose words' counts are summed in a Fenwick tree, so the n-th item is found in
    // logarithmic time while free slots remain, and the slots are packed again once they
    // outnumber the items. Keys, the key table and the bitmap live apart (extra_), made only for a
    // collection that needs them; keys shared by many collections sit in a KeyTable (shared_):
    // slot i holds name i while the items stand in the table's order, and once they leave it
    // each slot keeps the index of its name instead of a copy of it.
    std::vector<Variant> items_;
    uint32_t head_ = 0;
    uint32_t count_ = 0;
    KeyTableRef shared_;
    std::unique_ptr<Extra> extra_;
};

// The collection held in a value, or error 13 (91 for Nothing).
CollectionRef asCollection(const Variant& v);

// The collection behind a reference a caller passed, or error 91 when it holds none (Nothing).
inline Collection& collectionOf(const CollectionRef& c) {
    if (!c) raise(err::ObjectNotSet);
    return *c;
}

}  // namespace qm
