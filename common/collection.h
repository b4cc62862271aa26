#pragma once
// The keyed ordered collection: items of any kind in insertion order, reached by 1-based
// position or by a text key compared without regard to case. Held by reference (CollectionRef).

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/automation/object.h"

namespace qm {

class Collection;
using CollectionRef = std::shared_ptr<Collection>;

class Collection : public Dispatchable<Collection> {
public:
    static constexpr const wchar_t* kClassName = L"Collection";
    static void describe(Members<Collection>& m);

    static CollectionRef create() { return std::make_shared<Collection>(); }

    // Adds an item at the end, or before / after the item given by position or key (an Empty
    // or missing value means not given). A key already present raises 457, a before/after
    // position out of range 5 as the platform does, a missing before/after key 5.
    void Add(const Variant& item, const Variant& key = Variant(), const Variant& before = Variant(),
             const Variant& after = Variant());
    void add(Variant item) { insertAt(Count(), std::move(item), nullptr); }
    void add(Variant item, const Text& key) { insertAt(Count(), std::move(item), &key); }

    // Reads by position (a number: 1..Count, else 9) or key (a text: missing raises 5).
    const Variant& Item(const Variant& index) const;
    const Variant& at(int32_t position) const;  // 1-based
    const Variant& at(const Text& key) const;
    const Variant* find(const Text& key) const noexcept;  // nullptr when missing
    bool contains(const Text& key) const noexcept { return find(key) != nullptr; }

    // Removes by position or key (errors as Item).
    void Remove(const Variant& index);
    void clear();

    int32_t Count() const noexcept { return static_cast<int32_t>(slots_.size() - head_); }
    // Makes room for n items in all (readers that know a row's width ahead).
    void reserve(std::size_t n) { slots_.reserve(head_ + n); }
    bool empty() const noexcept { return slots_.size() == head_; }

    // The key an item was added under ("" when none), by 1-based position.
    const Text& keyAt(int32_t position) const;

private:
    struct Slot {
        Variant value;
        Text key;
        std::size_t hash = 0;
        bool hasKey = false;
    };

public:
    // Iteration over the items, in order.
    class const_iterator {
    public:
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const Variant& operator*() const { return it_->value; }
        const Variant* operator->() const { return &it_->value; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            auto t = *this;
            ++it_;
            return t;
        }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }

    private:
        friend class Collection;
        using Base = std::vector<Slot>::const_iterator;
        explicit const_iterator(Base it) : it_(it) {}
        Base it_;
    };
    const_iterator begin() const { return const_iterator(slots_.begin() + static_cast<std::ptrdiff_t>(head_)); }
    const_iterator end() const { return const_iterator(slots_.end()); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t slotOf(const Variant& index) const;                       // index into slots_; raises 9 or 5
    std::size_t findSlot(TextView key, std::size_t hash) const noexcept;  // npos when missing
    void insertAt(int32_t pos, Variant item, const Text* key);            // pos: 0-based, 0..Count
    void removeSlot(std::size_t slot);
    void indexSlot(std::size_t slot);    // enters a keyed slot in the key table
    void unindexSlot(std::size_t slot);  // takes it out again
    void rebuildIndex();
    void shiftTable(std::size_t from, int delta);  // slot indices from `from` on move by delta

    // Items stay in one vector (no allocation per item). Removing the first item only moves
    // head_, so emptying a collection from the front stays linear. Keys are found through an
    // open-addressed table of slot indices (+1; 0 is free) with linear probing; each slot keeps
    // its key's hash, so growing the table never hashes a key again.
    std::vector<Slot> slots_;
    std::size_t head_ = 0;
    std::vector<uint32_t> table_;
    std::size_t keyed_ = 0;
};

// The collection held in a value, or error 13 (91 for Nothing).
CollectionRef asCollection(const Variant& v);

// The collection behind a reference a caller passed, or error 91 when it holds none (Nothing).
inline Collection& collectionOf(const CollectionRef& c) {
    if (!c) raise(err::ObjectNotSet);
    return *c;
}

}  // namespace qm
