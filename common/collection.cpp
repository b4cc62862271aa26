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

std::size_t Collection::slotOf(const Variant& index) const {
    if (index.isText()) {
        auto it = byKey_.find(index.text());
        if (it == byKey_.end()) raise(err::InvalidCall);
        return it->second;
    }
    if (index.isObject() || index.isNull() || index.isEmpty()) raise(err::TypeMismatch);
    int32_t p = CLng(index);
    if (p < 1 || p > Count()) raise(err::SubscriptOutOfRange);
    return head_ + static_cast<std::size_t>(p - 1);
}

void Collection::shiftIndices(std::size_t from, std::ptrdiff_t by) {
    for (auto& [k, slot] : byKey_)
        if (slot >= from) slot = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(slot) + by);
}

void Collection::insertAt(int32_t pos, Variant item, const Text* key) {
    if (key && byKey_.count(*key)) raise(err::DuplicateKey);
    std::size_t slot = head_ + static_cast<std::size_t>(pos);
    Slot s{std::move(item), key ? *key : Text(), key != nullptr};
    if (slot == slots_.size()) {
        slots_.push_back(std::move(s));
    } else {
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(slot), std::move(s));
        shiftIndices(slot, 1);
    }
    if (key) {
        try {
            byKey_.emplace(*key, slot);
        } catch (...) {
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
            shiftIndices(slot + 1, -1);
            throw;
        }
    }
}

void Collection::Add(const Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    Text keyText;
    const Text* keyPtr = nullptr;
    if (given(key)) {
        keyText = key.isText() ? key.text() : CStr(key);
        keyPtr = &keyText;
    }
    if (given(before) && given(after)) raise(err::InvalidCall);
    int32_t pos = Count();
    if (given(before) || given(after)) {
        // Positions out of range are an invalid argument here, as the platform reports them.
        const Variant& where = given(before) ? before : after;
        std::size_t at;
        try {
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
    auto it = byKey_.find(key);
    if (it == byKey_.end()) raise(err::InvalidCall);
    return slots_[it->second].value;
}

const Variant* Collection::find(const Text& key) const noexcept {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &slots_[it->second].value;
}

const Text& Collection::keyAt(int32_t position) const {
    if (position < 1 || position > Count()) raise(err::SubscriptOutOfRange);
    return slots_[head_ + static_cast<std::size_t>(position - 1)].key;
}

void Collection::removeSlot(std::size_t slot) {
    if (slots_[slot].hasKey) byKey_.erase(slots_[slot].key);
    if (slot == head_) {
        slots_[slot] = Slot();  // frees the item now
        ++head_;
        if (head_ == slots_.size()) {
            slots_.clear();
            head_ = 0;
        } else if (head_ >= 64 && head_ * 2 >= slots_.size()) {
            slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_));
            shiftIndices(0, -static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    } else if (slot + 1 == slots_.size()) {
        slots_.pop_back();
    } else {
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
        shiftIndices(slot + 1, -1);
    }
}

void Collection::Remove(const Variant& index) { removeSlot(slotOf(index)); }

void Collection::clear() {
    slots_.clear();
    head_ = 0;
    byKey_.clear();
}

CollectionRef asCollection(const Variant& v) {
    if (!v.isObject()) raise(err::TypeMismatch);
    if (v.isNothing()) raise(err::ObjectNotSet);
    auto c = std::dynamic_pointer_cast<Collection>(v.object());
    if (!c) raise(err::TypeMismatch);
    return c;
}

}  // namespace qm
