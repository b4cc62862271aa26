#include "common/collection.h"

#include <bit>

#include "platform/automation/convert.h"

namespace qm {

void Collection::describe(Members<Collection>& m) {
    m.method(L"Add", &Collection::Add, {Variant(), Variant(), Variant()})
        .method(L"Count", &Collection::Count)
        .method(L"Item", &Collection::Item)
        .method(L"Remove", &Collection::Remove);
}

namespace {

bool given(const Variant& v) { return !v.isEmpty() && !v.isMissing(); }

// The hash of a key with its top bit set, so that 0 marks an item without a key.
constexpr std::size_t kKeyed = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
std::size_t keyHash(TextView key) noexcept { return NoCaseHash{}(key) | kKeyed; }

// An open-addressed table for n keys: a power of two, at most half full.
std::size_t tableSizeFor(std::size_t n) {
    std::size_t size = 8;
    while (size < (n + 1) * 2) size *= 2;
    return size;
}

// Room for one more element, growing geometrically (reserve(size + 1) would not).
template <class V>
void roomForOne(V& v) {
    if (v.size() == v.capacity()) v.reserve(v.empty() ? 4 : v.size() * 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// KeyTable.

std::shared_ptr<const KeyTable> KeyTable::make(std::vector<Text> names) {
    auto t = std::make_shared<KeyTable>();
    t->hashes_.reserve(names.size());
    t->table_.assign(tableSizeFor(names.size()), 0);
    std::size_t mask = t->table_.size() - 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::size_t h = keyHash(names[i]);
        std::size_t at = h & mask;
        for (; t->table_[at] != 0; at = (at + 1) & mask) {
            std::size_t other = t->table_[at] - 1;
            if (t->hashes_[other] == h && equalsNoCase(names[other], names[i])) raise(err::DuplicateKey);
        }
        t->table_[at] = static_cast<uint32_t>(i + 1);
        t->hashes_.push_back(h);
    }
    t->names_ = std::move(names);
    return t;
}

std::size_t KeyTable::find(TextView key, std::size_t hash) const noexcept {
    std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t v = table_[i];
        if (v == 0) return npos;
        if (hashes_[v - 1] == hash && equalsNoCase(names_[v - 1], key)) return v - 1;
    }
}

std::optional<std::size_t> KeyTable::indexOf(TextView name) const noexcept {
    std::size_t i = find(name, keyHash(name));
    if (i == npos) return std::nullopt;
    return i;
}

// ---------------------------------------------------------------------------------------------
// What only some collections need: keys of their own and the map of free slots.

struct Collection::Extra {
    // One per slot once any item has a key of its own (hash 0: no key).
    std::vector<Key> keys;
    // Keyed slots (+1; 0 is free), open-addressed with linear probing. Each key keeps its hash,
    // so growing the table never hashes a key again.
    std::vector<uint32_t> table;
    std::size_t keyed = 0;
    // A bit per slot, set while it holds an item; empty while no slot past head_ is free.
    std::vector<uint64_t> live;
    // Fenwick tree over the set bits of each word of `live` (1-based; tree[0] unused).
    std::vector<uint32_t> tree;
    // With keys shared through a KeyTable, once the items left the table's order: the index of
    // each slot's name in the table (kFree for a free slot), and the slot + 1 of each name (0
    // while no item has it). Empty while slot i holds name i.
    static constexpr uint32_t kFree = UINT32_MAX;
    std::vector<uint32_t> order;
    std::vector<uint32_t> where;

    bool holes() const noexcept { return !live.empty(); }
    bool isLive(std::size_t slot) const noexcept { return (live[slot >> 6] >> (slot & 63)) & 1; }
    void markLive(std::size_t slot) noexcept {
        live[slot >> 6] |= uint64_t{1} << (slot & 63);
        treeAdd(slot >> 6, 1);
    }

    void treeAdd(std::size_t word, int32_t delta) noexcept {
        for (std::size_t i = word + 1; i < tree.size(); i += i & (~i + 1))
            tree[i] = static_cast<uint32_t>(static_cast<int64_t>(tree[i]) + delta);
    }
    // Live slots in the words before `words`.
    std::size_t prefix(std::size_t words) const noexcept {
        std::size_t s = 0;
        for (std::size_t i = words; i > 0; i -= i & (~i + 1)) s += tree[i];
        return s;
    }
    // A word more at the end of the bitmap, with its node of the tree.
    void addWord() {
        std::size_t j = live.size() + 1;  // the new node, 1-based
        uint32_t covered = static_cast<uint32_t>(prefix(j - 1) - prefix(j - (j & (~j + 1))));
        live.push_back(0);
        try {
            tree.push_back(covered);
        } catch (...) {
            live.pop_back();
            throw;
        }
    }
    void build(std::size_t from, std::size_t size) {
        // Slots from..size-1 set, a word at a time (from < size).
        live.assign((size + 63) / 64, 0);
        std::fill(live.begin() + static_cast<std::ptrdiff_t>(from >> 6), live.end(), ~uint64_t{0});
        live[from >> 6] &= ~uint64_t{0} << (from & 63);
        if (size & 63) live.back() &= (uint64_t{1} << (size & 63)) - 1;
        tree.assign(live.size() + 1, 0);
        for (std::size_t i = 1; i < tree.size(); ++i) {
            tree[i] += static_cast<uint32_t>(std::popcount(live[i - 1]));
            std::size_t parent = i + (i & (~i + 1));
            if (parent < tree.size()) tree[parent] += tree[i];
        }
    }
    // The slot of the rank-th live item (1-based).
    std::size_t select(std::size_t rank) const noexcept {
        std::size_t pos = 0, n = tree.size() - 1;
        for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
            if (pos + step <= n && tree[pos + step] < rank) {
                pos += step;
                rank -= tree[pos];
            }
        }
        uint64_t w = live[pos];
        for (std::size_t k = 1; k < rank; ++k) w &= w - 1;  // drops the lower set bits
        return pos * 64 + static_cast<std::size_t>(std::countr_zero(w));
    }
};

Collection::Extra& Collection::extra() {
    if (!extra_) extra_ = std::make_unique<Extra>();
    return *extra_;
}

Collection::Collection() = default;

Collection::Collection(KeyTableRef keys) : shared_(std::move(keys)) {
    if (shared_) items_.reserve(static_cast<std::size_t>(shared_->size()));
}

Collection::~Collection() { releaseItems(); }

void Collection::releaseItems() noexcept {
    // Items are released in order. An item that is a collection nobody else holds gives its
    // items to this loop (the rest of the current list waits on `pending`), so its destructor
    // finds nothing left to release; the loop never goes deeper than one level.
    struct Pending {
        std::vector<Variant> items;
        std::size_t next;
    };
    std::vector<Pending> pending;
    std::vector<Variant> current;
    current.swap(items_);
    std::size_t next = 0;
    for (;;) {
        while (next < current.size()) {
            Variant v = std::move(current[next++]);
            auto* o = v.getIf<ObjectRef>();
            if (!o || o->use_count() != 1) continue;
            auto* nested = dynamic_cast<Collection*>(o->get());
            if (!nested || nested->items_.empty()) continue;
            try {
                if (next < current.size()) pending.push_back(Pending{std::move(current), next});
                std::vector<Variant> inner;
                inner.swap(nested->items_);
                current = std::move(inner);
                next = 0;
            } catch (...) {
                // Out of memory: the nested collection releases its own items.
            }
        }
        if (pending.empty()) break;
        current = std::move(pending.back().items);
        next = pending.back().next;
        pending.pop_back();
    }
}

std::size_t Collection::findSlot(TextView key, std::size_t hash) const noexcept {
    if (shared_) {
        std::size_t i = shared_->find(key, hash);
        if (i == KeyTable::npos) return npos;
        if (sharedInOrder()) return i < items_.size() ? i : npos;
        uint32_t w = extra_->where[i];
        return w == 0 ? npos : w - 1;
    }
    if (!extra_ || extra_->table.empty()) return npos;
    const Extra& x = *extra_;
    std::size_t mask = x.table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t v = x.table[i];
        if (v == 0) return npos;
        const Key& k = x.keys[v - 1];
        if (k.hash == hash && equalsNoCase(k.text, key)) return v - 1;
    }
}

namespace {

void placeKey(std::vector<uint32_t>& table, std::size_t hash, std::size_t slot) noexcept {
    std::size_t mask = table.size() - 1;
    std::size_t i = hash & mask;
    while (table[i] != 0) i = (i + 1) & mask;
    table[i] = static_cast<uint32_t>(slot + 1);
}

// A key table holding every keyed slot of `keys`.
std::vector<uint32_t> buildTable(const auto& keys, std::size_t keyed) {
    std::vector<uint32_t> table(tableSizeFor(keyed), 0);
    for (std::size_t s = 0; s < keys.size(); ++s)
        if (keys[s].hash != 0) placeKey(table, keys[s].hash, s);
    return table;
}

}  // namespace

bool Collection::sharedInOrder() const noexcept { return !extra_ || extra_->where.empty(); }

void Collection::followSharedOrder() {
    // Only while the items stand in the table's order: slot i, from 0, holds name i.
    Extra& x = extra();
    std::vector<uint32_t> order, where(static_cast<std::size_t>(shared_->size()), 0);
    order.reserve(items_.capacity());
    for (std::size_t s = 0; s < items_.size(); ++s) {
        order.push_back(static_cast<uint32_t>(s));
        where[s] = static_cast<uint32_t>(s + 1);
    }
    x.order = std::move(order);
    x.where = std::move(where);
}

void Collection::ownKeys() {
    if (!shared_) return;
    Extra& x = extra();
    const bool inOrder = x.where.empty();
    std::vector<Key> keys;
    keys.reserve(items_.capacity());
    std::size_t keyed = 0;
    for (std::size_t s = 0; s < items_.size(); ++s) {
        const std::size_t name = inOrder ? s : x.order[s];
        if (name == Extra::kFree) {
            keys.emplace_back();
            continue;
        }
        keys.push_back(Key{shared_->names_[name], shared_->hashes_[name]});
        ++keyed;
    }
    x.table = buildTable(keys, keyed);
    x.keyed = keyed;
    x.keys = std::move(keys);
    x.order = {};
    x.where = {};
    shared_.reset();
}

const KeyTableRef& Collection::keyTable() const noexcept {
    static const KeyTableRef none;
    return shared_ && sharedInOrder() ? shared_ : none;
}

void Collection::reserve(std::size_t n) {
    items_.reserve(head_ + n);
    if (!extra_) return;
    if (!extra_->keys.empty()) extra_->keys.reserve(head_ + n);
    if (!extra_->where.empty()) extra_->order.reserve(head_ + n);
}

std::size_t Collection::nextLive(std::size_t slot) const noexcept {
    std::size_t size = items_.size();
    if (slot >= size) return size;
    if (!extra_ || !extra_->holes()) return slot;
    const std::vector<uint64_t>& live = extra_->live;
    std::size_t w = slot >> 6;
    uint64_t bits = live[w] & (~uint64_t{0} << (slot & 63));
    while (bits == 0) {
        if (++w >= live.size()) return size;
        bits = live[w];
    }
    return std::min(size, w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

std::size_t Collection::slotAt(int32_t position) const {
    if (position < 1 || position > Count()) raise(err::SubscriptOutOfRange);
    if (!extra_ || !extra_->holes()) return head_ + static_cast<std::size_t>(position - 1);
    return extra_->select(static_cast<std::size_t>(position));
}

std::size_t Collection::slotOf(const Variant& index) const {
    if (index.isText()) {
        std::size_t slot = findSlot(index.text(), keyHash(index.text()));
        if (slot == npos) raise(err::InvalidCall);
        return slot;
    }
    if (index.isObject() || index.isNull() || index.isEmpty()) raise(err::TypeMismatch);
    return slotAt(CLng(index));
}

void Collection::insertAt(int32_t pos, Variant item, const Text* key) {
    std::size_t hash = 0;
    if (key) {
        hash = keyHash(*key);
        if (findSlot(*key, hash) != npos) raise(err::DuplicateKey);
    }
    if (items_.size() >= UINT32_MAX - 1) raise(err::OutOfMemory);
    if (shared_) {
        // At the end under a name of the table, spelt as there: the keys stay shared.
        if (key && pos == Count()) {
            std::size_t name = shared_->find(*key, hash);
            if (name != KeyTable::npos && shared_->names_[name] == *key) return appendShared(name, std::move(item));
        }
        ownKeys();
    }
    bool withKeys = key || (extra_ && !extra_->keys.empty());
    Key k;
    if (withKeys) {
        Extra& x = extra();
        // The first key: room for as many keys as there is for items (reserve made it).
        if (x.keys.empty()) x.keys.reserve(items_.capacity());
        if (x.keys.size() < items_.size()) x.keys.resize(items_.size());  // earlier items had none
        if (key) {
            k = Key{*key, hash};
            if ((x.keyed + 1) * 2 > x.table.size()) x.table = buildTable(x.keys, x.keyed + 1);
        }
    }
    std::size_t slot;
    if (pos == Count()) {
        // At the end: every allocation first, so that nothing changes when one fails.
        slot = items_.size();
        bool holes = extra_ && extra_->holes();
        if (holes)
            while (extra_->live.size() <= slot >> 6) extra_->addWord();
        roomForOne(items_);
        if (withKeys) roomForOne(extra_->keys);
        items_.push_back(std::move(item));
        if (withKeys) extra_->keys.push_back(std::move(k));
        if (holes) extra_->markLive(slot);
    } else {
        if (extra_ && extra_->holes()) {
            // Packs the items first: positions then map straight onto slots.
            compact();
        }
        slot = head_ + static_cast<std::size_t>(pos);
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(item));
        if (withKeys) {
            try {
                extra_->keys.insert(extra_->keys.begin() + static_cast<std::ptrdiff_t>(slot), std::move(k));
            } catch (...) {
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(slot));
                throw;
            }
        }
        if (extra_) {
            // Slot indices from `slot` on moved up by one; their places in the table do not change.
            for (uint32_t& v : extra_->table)
                if (v != 0 && v - 1 >= slot) ++v;
        }
    }
    if (key) {
        placeKey(extra_->table, hash, slot);
        ++extra_->keyed;
    }
    ++count_;
}

void Collection::addNext(Variant item) {
    if (!shared_ || !sharedInOrder() || items_.size() >= shared_->names_.size()) raise(err::SubscriptOutOfRange);
    items_.push_back(std::move(item));
    ++count_;
}

void Collection::appendShared(std::size_t name, Variant item) {
    if (sharedInOrder()) {
        if (name == items_.size()) return addNext(std::move(item));
        followSharedOrder();
    }
    // Every allocation first, so that nothing changes when one fails.
    Extra& x = *extra_;
    const std::size_t slot = items_.size();
    const bool holes = x.holes();
    if (holes)
        while (x.live.size() <= slot >> 6) x.addWord();
    roomForOne(items_);
    roomForOne(x.order);
    items_.push_back(std::move(item));
    x.order.push_back(static_cast<uint32_t>(name));
    x.where[name] = static_cast<uint32_t>(slot + 1);
    if (holes) x.markLive(slot);
    ++count_;
}

bool Collection::moveToEnd(TextView key, Variant item) {
    const std::size_t slot = findSlot(key, keyHash(key));
    if (slot == npos) return false;
    // Every allocation first, so that nothing changes when one fails. A key spelt otherwise
    // replaces the item's, as Remove and add would (its hash is the same).
    Text respelt;
    const bool respell = keyOfSlot(slot) != key;
    if (respell) {
        ownKeys();
        respelt = Text(key);
    }
    const std::size_t to = items_.size();
    if (slot + 1 == to) {
        items_[slot] = std::move(item);
        if (respell) extra_->keys[slot].text.swap(respelt);
        return true;
    }
    if (to >= UINT32_MAX - 1) raise(err::OutOfMemory);
    if (shared_ && sharedInOrder()) followSharedOrder();
    Extra& x = *extra_;                                   // keyed items have one
    if (!x.holes() && slot != head_) x.build(head_, to);  // a free slot in the middle from now on
    const bool holes = x.holes();
    if (holes)
        while (x.live.size() <= to >> 6) x.addWord();
    roomForOne(items_);
    if (shared_)
        roomForOne(x.order);
    else
        roomForOne(x.keys);
    items_.push_back(std::move(item));
    items_[slot] = Variant();  // frees the old value now
    if (shared_) {
        const uint32_t name = x.order[slot];
        x.order.push_back(name);
        x.order[slot] = Extra::kFree;
        x.where[name] = static_cast<uint32_t>(to + 1);
    } else {
        retargetSlot(slot, to);
        x.keys.push_back(std::move(x.keys[slot]));
        releaseKey(x.keys[slot]);
        if (respell) x.keys.back().text.swap(respelt);
    }
    if (holes) x.markLive(to);
    vacate(slot);
    return true;
}

void Collection::Add(const Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    Text keyText;
    const Text* keyPtr = nullptr;
    if (given(key)) {
        keyText = CStr(key);
        keyPtr = &keyText;
    }
    if (given(before) && given(after)) raise(err::InvalidCall);
    int32_t pos = Count();
    if (given(before) || given(after)) {
        // Positions out of range are an invalid argument here, as the platform reports them.
        const Variant& where = given(before) ? before : after;
        int32_t at;
        try {
            at = positionOf(slotOf(where));
        } catch (const AutomationError& e) {
            if (e.number() == err::SubscriptOutOfRange) raise(err::InvalidCall);
            throw;
        }
        pos = given(before) ? at : at + 1;
    }
    insertAt(pos, item, keyPtr);
}

int32_t Collection::positionOf(std::size_t slot) const noexcept {
    if (!extra_ || !extra_->holes()) return static_cast<int32_t>(slot - head_);
    const Extra& x = *extra_;
    std::size_t word = slot >> 6;
    uint64_t below = x.live[word] & ((uint64_t{1} << (slot & 63)) - 1);
    return static_cast<int32_t>(x.prefix(word) + static_cast<std::size_t>(std::popcount(below)));
}

const Variant& Collection::Item(const Variant& index) const { return items_[slotOf(index)]; }

const Variant& Collection::at(int32_t position) const { return items_[slotAt(position)]; }

Variant& Collection::itemAt(int32_t position) { return items_[slotAt(position)]; }

const Variant& Collection::at(const Text& key) const {
    std::size_t slot = findSlot(key, keyHash(key));
    if (slot == npos) raise(err::InvalidCall);
    return items_[slot];
}

const Variant* Collection::find(const Text& key) const noexcept {
    std::size_t slot = findSlot(key, keyHash(key));
    return slot == npos ? nullptr : &items_[slot];
}

Variant* Collection::findItem(const Text& key) noexcept {
    std::size_t slot = findSlot(key, keyHash(key));
    return slot == npos ? nullptr : &items_[slot];
}

const Text& Collection::keyAt(int32_t position) const { return keyOfSlot(slotAt(position)); }

const Text& Collection::keyOfSlot(std::size_t slot) const noexcept {
    static const Text none;
    if (shared_) return shared_->names_[sharedInOrder() ? slot : extra_->order[slot]];
    if (extra_ && !extra_->keys.empty()) return extra_->keys[slot].text;
    return none;
}

void Collection::unindexSlot(std::size_t slot) {
    Extra& x = *extra_;
    std::size_t mask = x.table.size() - 1;
    std::size_t i = x.keys[slot].hash & mask;
    while (x.table[i] != slot + 1) i = (i + 1) & mask;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t j = i;
    while (true) {
        j = (j + 1) & mask;
        if (x.table[j] == 0) break;
        std::size_t home = x.keys[x.table[j] - 1].hash & mask;
        bool movable = (j > i) ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            x.table[i] = x.table[j];
            i = j;
        }
    }
    x.table[i] = 0;
    --x.keyed;
}

void Collection::retargetSlot(std::size_t from, std::size_t to) noexcept {
    Extra& x = *extra_;
    std::size_t mask = x.table.size() - 1;
    std::size_t i = x.keys[from].hash & mask;
    while (x.table[i] != from + 1) i = (i + 1) & mask;
    x.table[i] = static_cast<uint32_t>(to + 1);
}

void Collection::releaseKey(Key& k) noexcept {
    Text().swap(k.text);  // assigning an empty text would keep its buffer
    k.hash = 0;
}

void Collection::compact() noexcept {
    Extra& x = *extra_;
    const bool withKeys = !x.keys.empty(), withOrder = !x.where.empty();
    std::size_t out = 0;
    for (std::size_t s = head_; s < items_.size(); ++s) {
        if (x.holes() && !x.isLive(s)) continue;
        if (out != s) {
            items_[out] = std::move(items_[s]);
            if (withKeys) x.keys[out] = std::move(x.keys[s]);
            if (withOrder) x.order[out] = x.order[s];
        }
        if (withOrder) x.where[x.order[out]] = static_cast<uint32_t>(out + 1);
        ++out;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(out), items_.end());
    if (withKeys) x.keys.erase(x.keys.begin() + static_cast<std::ptrdiff_t>(out), x.keys.end());
    if (withOrder) x.order.erase(x.order.begin() + static_cast<std::ptrdiff_t>(out), x.order.end());
    head_ = 0;
    x.live.clear();
    x.tree.clear();
    if (withKeys) {
        // A smaller table when there is memory for it; else the same one, filled again.
        const std::size_t size = tableSizeFor(x.keyed);
        if (size < x.table.size()) {
            try {
                std::vector<uint32_t>(size, 0).swap(x.table);
            } catch (...) {}
        }
        std::fill(x.table.begin(), x.table.end(), 0);
        for (std::size_t s = 0; s < x.keys.size(); ++s)
            if (x.keys[s].hash != 0) placeKey(x.table, x.keys[s].hash, s);
    }
}

void Collection::popBack() noexcept {
    items_.pop_back();
    if (!extra_) return;
    if (!extra_->keys.empty()) extra_->keys.pop_back();
    if (!extra_->where.empty()) extra_->order.pop_back();
}

void Collection::vacate(std::size_t slot) noexcept {
    Extra* x = extra_.get();
    if (!x || !x->holes()) {
        if (slot == head_) {
            ++head_;
            if (head_ >= 64 && head_ * 2 >= items_.size()) compactFront();
        } else {
            popBack();  // the last: a slot in the middle has its bitmap by now
        }
        return;
    }
    x->live[slot >> 6] &= ~(uint64_t{1} << (slot & 63));
    x->treeAdd(slot >> 6, -1);
    while (!x->isLive(items_.size() - 1)) popBack();
    std::size_t free = items_.size() - count_;
    if (free >= 64 && free > count_) compact();
}

void Collection::removeSlot(std::size_t slot) {
    if (shared_ && sharedInOrder()) {
        if (slot + 1 == items_.size()) {
            // The last item goes; the others keep their names from the table in its order.
            items_.pop_back();
            --count_;
            return;
        }
        followSharedOrder();
    }
    Extra* x = extra_.get();
    if (count_ > 1 && !(x && x->holes()) && slot != head_ && slot + 1 != items_.size()) {
        // A slot in the middle: from now on free slots are marked in the bitmap.
        x = &extra();
        x->build(head_, items_.size());
    }
    // Nothing fails from here on.
    const bool withKeys = x && !x->keys.empty();
    if (withKeys && x->keys[slot].hash != 0) unindexSlot(slot);
    if (shared_) {
        x->where[x->order[slot]] = 0;
        x->order[slot] = Extra::kFree;
    }
    --count_;
    if (count_ == 0) {
        items_.clear();
        head_ = 0;
        if (x) {
            x->keys.clear();
            x->order.clear();
            std::fill(x->where.begin(), x->where.end(), 0);
            x->live.clear();
            x->tree.clear();
            std::fill(x->table.begin(), x->table.end(), 0);
        }
        return;
    }
    items_[slot] = Variant();  // frees the item now
    if (withKeys) releaseKey(x->keys[slot]);
    vacate(slot);
}

void Collection::compactFront() noexcept {
    const std::size_t moved = head_;
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(moved));
    Extra* x = extra_.get();
    if (x && !x->keys.empty()) {
        x->keys.erase(x->keys.begin(), x->keys.begin() + static_cast<std::ptrdiff_t>(moved));
        for (uint32_t& v : x->table)
            if (v != 0) v = static_cast<uint32_t>(v - moved);
    }
    if (x && !x->where.empty()) {
        x->order.erase(x->order.begin(), x->order.begin() + static_cast<std::ptrdiff_t>(moved));
        for (uint32_t& w : x->where)
            if (w != 0) w = static_cast<uint32_t>(w - moved);
    }
    head_ = 0;
}

void Collection::Remove(const Variant& index) { removeSlot(slotOf(index)); }

void Collection::clear() {
    items_.clear();
    head_ = 0;
    count_ = 0;
    shared_.reset();
    extra_.reset();
}

void Collection::clear(KeyTableRef keys) {
    clear();
    shared_ = std::move(keys);
}

CollectionRef asCollection(const Variant& v) {
    if (!v.isObject()) raise(err::TypeMismatch);
    // Must precede the cast, which gives null for a null pointer too and would end in
    // TypeMismatch.
    if (v.isNothing()) raise(err::ObjectNotSet);
    auto c = std::dynamic_pointer_cast<Collection>(v.object());
    if (!c) raise(err::TypeMismatch);
    return c;
}

}  // namespace qm
