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

struct CollectionEntry {
    Variant value;
    Text key;
    bool hasKey = false;
};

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
    void add(Variant item) { appendItem(std::move(item), nullptr); }
    void add(Variant item, const Text& key);

    // Reads by position (a number: 1..Count, else 9) or key (a text: missing raises 5).
    const Variant& Item(const Variant& index) const;
    const Variant& at(int32_t position) const;  // 1-based
    const Variant& at(const Text& key) const;
    const Variant* find(const Text& key) const noexcept;  // nullptr when missing
    bool contains(const Text& key) const noexcept { return find(key) != nullptr; }

    // Removes by position or key (errors as Item).
    void Remove(const Variant& index);
    void clear();

    int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
    bool empty() const noexcept { return items_.empty(); }

    // The key an item was added under ("" when none), by 1-based position.
    const Text& keyAt(int32_t position) const;

    // Iteration over the items, in order.
    class const_iterator {
    public:
        using value_type = Variant;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const Variant& operator*() const { return (*it_)->value; }
        const Variant* operator->() const { return &(*it_)->value; }
        const_iterator& operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++it_; return t; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }

    private:
        friend class Collection;
        using Base = std::vector<std::shared_ptr<CollectionEntry>>::const_iterator;
        explicit const_iterator(Base it) : it_(it) {}
        Base it_;
    };
    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

private:
    std::size_t positionOf(const Variant& index) const;  // 0-based; raises 9 or 5
    void appendItem(Variant item, const Text* key);
    void insertAt(std::size_t pos, Variant item, const Text* key);

    std::vector<std::shared_ptr<CollectionEntry>> items_;
    std::unordered_map<Text, std::shared_ptr<CollectionEntry>, NoCaseHash, NoCaseEqual> byKey_;
};


// The collection held in a value, or error 13 (91 for Nothing).
CollectionRef asCollection(const Variant& v);

}  // namespace qm
