/*
 * Keeps the items in order in one vector, with emptied slots in front of head_, and finds keys
 * through a hash table of slot numbers. slotOf turns a caller's position or key into a slot;
 * insertAt and removeSlot then change the vector and keep the table in step. Because slot numbers
 * move when slots do, a change to the vector needs the matching unindexSlot, shiftTable or
 * rebuildIndex, in the order used here.
 */
#include "common/collection.h"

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
}  // namespace

std::size_t Collection::findSlot(TextView key, std::size_t hash) const noexcept {
    if (table_.empty()) return npos;
    std::size_t mask = table_.size() - 1;
    // Ends because indexSlot keeps at least half of the table free, so a probe meets a 0. The mask
    // can stand for a remainder only while the table's size is a power of two.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        uint32_t v = table_[i];
        if (v == 0) return npos;
        const Slot& s = slots_[v - 1];
        if (s.hash == hash && equalsNoCase(s.key, key)) return v - 1;
    }
}

void Collection::indexSlot(std::size_t slot) {
    // Grows before the table would be more than half full: 8 places take 4 keys, and the fifth (5
    // * 2 > 8) makes it 16. The recursive calls refill the larger table without growing it again;
    // `slot` is left out because it is entered below.
    if ((keyed_ + 1) * 2 > table_.size()) {
        std::size_t size = table_.empty() ? 8 : table_.size() * 2;
        table_.assign(size, 0);
        keyed_ = 0;
        for (std::size_t i = head_; i < slots_.size(); ++i)
            if (slots_[i].hasKey && i != slot) indexSlot(i);
    }
    std::size_t mask = table_.size() - 1;
    std::size_t i = slots_[slot].hash & mask;
    while (table_[i] != 0) i = (i + 1) & mask;
    table_[i] = static_cast<uint32_t>(slot + 1);
    ++keyed_;
}

// The slot must be in the table, as the first loop stops only at its entry, and must still hold
// its hash, so this runs before the slot is emptied or erased.
void Collection::unindexSlot(std::size_t slot) {
    std::size_t mask = table_.size() - 1;
    std::size_t i = slots_[slot].hash & mask;
    while (table_[i] != slot + 1) i = (i + 1) & mask;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t j = i;
    while (true) {
        j = (j + 1) & mask;
        if (table_[j] == 0) break;
        std::size_t home = slots_[table_[j] - 1].hash & mask;
        // An entry may fill the gap at i only if its home is not cyclically within (i, j], or a
        // probe from that home would start past it. With 8 places, i = 6 and j = 1, home 5 moves
        // while home 7 stays.
        bool movable = (j > i) ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            table_[i] = table_[j];
            i = j;
        }
    }
    table_[i] = 0;
    --keyed_;
}

void Collection::shiftTable(std::size_t from, int delta) {
    // Entries hold slot + 1; the hashes, and so the places in the table, do not change.
    for (uint32_t& v : table_)
        if (v != 0 && v - 1 >= from) v = static_cast<uint32_t>(static_cast<int64_t>(v) + delta);
}

void Collection::rebuildIndex() {
    std::fill(table_.begin(), table_.end(), 0);
    keyed_ = 0;
    for (std::size_t i = head_; i < slots_.size(); ++i)
        if (slots_[i].hasKey) indexSlot(i);
}

std::size_t Collection::slotOf(const Variant& index) const {
    // A text is a key even when it spells a number, so "2" never means position 2.
    if (index.isText()) {
        std::size_t slot = findSlot(index.text(), NoCaseHash{}(index.text()));
        if (slot == npos) raise(err::InvalidCall);
        return slot;
    }
    if (index.isObject() || index.isNull() || index.isEmpty()) raise(err::TypeMismatch);
    int32_t p = CLng(index);
    if (p < 1 || p > Count()) raise(err::SubscriptOutOfRange);
    return head_ + static_cast<std::size_t>(p - 1);
}

void Collection::insertAt(int32_t pos, Variant item, const Text* key) {
    std::size_t hash = 0;
    if (key) {
        hash = NoCaseHash{}(*key);
        if (findSlot(*key, hash) != npos) raise(err::DuplicateKey);
    }
    // Table entries are 32 bits wide and hold slot + 1; emptied slots before head_ count towards
    // this limit too.
    if (slots_.size() >= UINT32_MAX - 1) raise(err::OutOfMemory);
    std::size_t slot = head_ + static_cast<std::size_t>(pos);
    Slot s{std::move(item), key ? *key : Text(), hash, key != nullptr};
    if (slot == slots_.size()) {
        slots_.push_back(std::move(s));
        if (key) {
            try {
                indexSlot(slot);
            } catch (...) {
                slots_.pop_back();
                throw;
            }
        }
    } else {
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(s));
        // Must come before indexSlot, or the new slot's own entry would be shifted too.
        shiftTable(slot, 1);  // every later slot moved up by one
        if (key) {
            try {
                indexSlot(slot);
            } catch (...) {
                // Undoes the insertion when the table cannot grow: after an insert at slot 2,
                // entries for slots 3 and up go back to 2 and up.
                slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
                shiftTable(slot + 1, -1);
                throw;
            }
        }
    }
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
        std::size_t at;
        try {
            // Made relative to head_, because insertAt adds head_ again. With three items, "after
            // position 2" gives at = 1 and pos = 2, so the new item becomes the third.
            at = slotOf(where) - head_;
        } catch (const AutomationError& e) {
            if (e.number() == err::SubscriptOutOfRange) raise(err::InvalidCall);
            throw;
        }
        pos = static_cast<int32_t>(given(before) ? at : at + 1);
    }
    insertAt(pos, item, keyPtr);
}

const Variant& Collection::Item(const Variant& index) const { return slots_[slotOf(index)].value; }

const Variant& Collection::at(int32_t position) const {
    if (position < 1 || position > Count()) raise(err::SubscriptOutOfRange);
    return slots_[head_ + static_cast<std::size_t>(position - 1)].value;
}

const Variant& Collection::at(const Text& key) const {
    std::size_t slot = findSlot(key, NoCaseHash{}(key));
    if (slot == npos) raise(err::InvalidCall);
    return slots_[slot].value;
}

const Variant* Collection::find(const Text& key) const noexcept {
    std::size_t slot = findSlot(key, NoCaseHash{}(key));
    return slot == npos ? nullptr : &slots_[slot].value;
}

const Text& Collection::keyAt(int32_t position) const {
    if (position < 1 || position > Count()) raise(err::SubscriptOutOfRange);
    return slots_[head_ + static_cast<std::size_t>(position - 1)].key;
}

void Collection::removeSlot(std::size_t slot) {
    if (slots_[slot].hasKey) unindexSlot(slot);
    if (slot == head_) {
        slots_[slot] = Slot();  // frees the item now
        ++head_;
        if (head_ == slots_.size()) {
            slots_.clear();
            head_ = 0;
        } else if (head_ >= 64 && head_ * 2 >= slots_.size()) {
            // Drops the emptied front once it is at least 64 slots and half the vector, so the
            // items moved are never more than the removals already made: 100 items emptied from
            // the front are moved at the 64th removal, when 36 remain. Every slot number changes,
            // hence the rebuild.
            slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
            rebuildIndex();
        }
    } else if (slot + 1 == slots_.size()) {
        slots_.pop_back();
    } else {
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
        shiftTable(slot + 1, -1);  // every later slot moved down by one
    }
}

void Collection::Remove(const Variant& index) { removeSlot(slotOf(index)); }

void Collection::clear() {
    slots_.clear();
    head_ = 0;
    table_.clear();
    keyed_ = 0;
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
