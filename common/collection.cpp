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

std::size_t Collection::positionOf(const Variant& index) const {
    if (index.isText()) {
        auto it = byKey_.find(index.text());
        if (it == byKey_.end()) raise(err::InvalidCall);
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == it->second) return i;
        raise(err::InvalidCall);
    }
    if (index.isObject() || index.isNull() || index.isEmpty()) raise(err::TypeMismatch);
    int32_t p = CLng(index);
    if (p < 1 || p > Count()) raise(err::SubscriptOutOfRange);
    return static_cast<std::size_t>(p - 1);
}

void Collection::insertAt(std::size_t pos, Variant item, const Text* key) {
    auto entry = std::make_shared<CollectionEntry>();
    entry->value = std::move(item);
    if (key) {
        if (byKey_.count(*key)) raise(err::DuplicateKey);
        entry->key = *key;
        entry->hasKey = true;
        byKey_.emplace(*key, entry);
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
}

void Collection::appendItem(Variant item, const Text* key) { insertAt(items_.size(), std::move(item), key); }

void Collection::add(Variant item, const Text& key) { appendItem(std::move(item), &key); }

void Collection::Add(const Variant& item, const Variant& key, const Variant& before, const Variant& after) {
    Text keyText;
    const Text* keyPtr = nullptr;
    if (given(key)) {
        keyText = key.isText() ? key.text() : CStr(key);
        keyPtr = &keyText;
    }
    if (given(before) && given(after)) raise(err::InvalidCall);
    std::size_t pos = items_.size();
    if (given(before) || given(after)) {
        // Positions out of range are an invalid argument here, as the platform reports them.
        const Variant& where = given(before) ? before : after;
        std::size_t at;
        try {
            at = positionOf(where);
        } catch (const AutomationError& e) {
            if (e.number() == err::SubscriptOutOfRange) raise(err::InvalidCall);
            throw;
        }
        pos = given(before) ? at : at + 1;
    }
    insertAt(pos, item, keyPtr);
}

const Variant& Collection::Item(const Variant& index) const {
    if (index.isText()) return at(index.text());
    return items_[positionOf(index)]->value;
}

const Variant& Collection::at(int32_t position) const {
    if (position < 1 || position > Count()) raise(err::SubscriptOutOfRange);
    return items_[static_cast<std::size_t>(position - 1)]->value;
}

const Variant& Collection::at(const Text& key) const {
    auto it = byKey_.find(key);
    if (it == byKey_.end()) raise(err::InvalidCall);
    return it->second->value;
}

const Variant* Collection::find(const Text& key) const noexcept {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &it->second->value;
}

const Text& Collection::keyAt(int32_t position) const {
    if (position < 1 || position > Count()) raise(err::SubscriptOutOfRange);
    return items_[static_cast<std::size_t>(position - 1)]->key;
}

void Collection::Remove(const Variant& index) {
    std::size_t pos = positionOf(index);
    const auto& entry = items_[pos];
    if (entry->hasKey) byKey_.erase(entry->key);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void Collection::clear() {
    items_.clear();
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
