/*
 * Keeps a list of items that can be looked up by position or by key, and translates between the
 * two. Three tables describe the same items: the collection itself, the key at each position and
 * the position of each key. Add and Remove change all three together, and Clear empties them.
 * Positions count from 1 while claves_ counts from 0, hence the shifts by one. The public members
 * absorb failures and answer with Empty, "" or 0, and enumerators share the live collection
 * instead of copying it.
 */
#include "toolkit/coleccion.h"

#include <algorithm>

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

namespace {

// Walks a collection's items by position, so items removed meanwhile are not visited twice.
class EnumeradorColeccion : public Dispatchable<EnumeradorColeccion> {
public:
    static constexpr const wchar_t* kClassName = L"EnumeradorColeccion";
    static void describe(Members<EnumeradorColeccion>& m) {
        m.method(L"Next", &EnumeradorColeccion::Next).method(L"Reset", &EnumeradorColeccion::Reset);
    }

    explicit EnumeradorColeccion(CollectionRef col) : col_(std::move(col)) {}

    // The next item into p_varElemento and True, or False when none is left.
    bool Next(Variant& p_varElemento) {
        // The count is read again on each call, so items added or removed during the walk are
        // taken into account.
        if (!col_ || siguiente_ > col_->Count()) return false;
        p_varElemento = col_->at(siguiente_++);
        return true;
    }
    void Reset() { siguiente_ = 1; }

private:
    CollectionRef col_;
    int32_t siguiente_ = 1;
};

}  // namespace

void clsColeccion::describe(Members<clsColeccion>& m) {
    using C = clsColeccion;
    m.method(L"Add", &C::Add, {Variant(Text())})
        .get(L"NewEnum", &C::NewEnum)
        .method(L"Remove", &C::Remove)
        .get(L"Item", &C::Item)
        .get(L"strClave", &C::strClave)
        .get(L"lngIndice", &C::lngIndice)
        .get(L"lngCount", &C::lngCount)
        .method(L"Clear", &C::Clear);
}

void clsColeccion::Add(const Variant& p_varItem, const Text& p_strClave) {
    quietStep([&] {
        if (!colElementos_) colElementos_ = Collection::create();
        // The position the new item will have: with three items already in, it is 4.
        const int32_t posicion = colElementos_->Count() + 1;
        // Room and the key's copy first, so the last step cannot fail once the item is in.
        if (claves_.size() == claves_.capacity()) claves_.reserve(std::max<std::size_t>(8, 2 * claves_.size()));
        if (booStrVacio(p_strClave)) {
            colElementos_->add(p_varItem);
            // An item without a key still takes a place in claves_, or the later positions would
            // no longer match.
            claves_.emplace_back();
            return;
        }
        Text clave = p_strClave;
        // emplace does nothing when the key is there in any case, so a duplicate leaves before the
        // item or claves_ is touched.
        if (!indices_.emplace(clave, posicion).second) return;
        // Not a report but an undo: the key leaves again when its item cannot go in.
        try {
            colElementos_->add(p_varItem, clave);
        } catch (...) {
            indices_.erase(clave);
            throw;
        }
        claves_.push_back(std::move(clave));
    });
}

ObjectRef clsColeccion::NewEnum() {
    // The enumerator gets the handle as it is now. Made before the first Add it holds none and
    // finds nothing, even if items are added later.
    return quietGuard(ObjectRef(), [&]() -> ObjectRef { return std::make_shared<EnumeradorColeccion>(colElementos_); });
}

void clsColeccion::Remove(const Variant& p_varClave) {
    quietStep([&] {
        if (!colElementos_) return;
        int32_t posicion = 0;
        // A text is taken as a key, even one made of digits; other values are converted to a
        // position.
        if (p_varClave.isText()) {
            auto it = indices_.find(p_varClave.text());
            if (it == indices_.end()) return;
            posicion = it->second;
        } else {
            if (p_varClave.isObject() || p_varClave.isNull() || p_varClave.isEmpty() || p_varClave.isMissing()) return;
            posicion = CLng(p_varClave);
            if (posicion < 1 || posicion > colElementos_->Count()) return;
        }
        // Removal goes by position even when a key was given, since items without a key have
        // nothing else to be found by.
        colElementos_->Remove(Variant(posicion));
        // Removing position 2 of five erases claves_[1]; the old third key then sits at index 1,
        // and the loop below records it as position 2.
        const auto i = static_cast<std::size_t>(posicion - 1);
        if (!claves_[i].empty()) indices_.erase(claves_[i]);
        claves_.erase(claves_.begin() + static_cast<std::ptrdiff_t>(i));
        // The keyed items behind the removed one move up one place.
        for (std::size_t j = i; j < claves_.size(); ++j)
            if (!claves_[j].empty()) indices_.find(claves_[j])->second = static_cast<int32_t>(j + 1);
    });
}

Variant clsColeccion::Item(const Variant& p_varClave) const {
    // A lookup that raises for a missing key or position gives Empty instead.
    return quietGuard(Variant(), [&] { return colElementos_ ? colElementos_->Item(p_varClave) : Variant(); });
}

Text clsColeccion::strClave(int32_t p_lngIndice) const {
    if (p_lngIndice < 1 || static_cast<std::size_t>(p_lngIndice) > claves_.size()) return Text();
    return claves_[static_cast<std::size_t>(p_lngIndice - 1)];
}

int32_t clsColeccion::lngIndice(const Text& p_strClave) const {
    auto it = indices_.find(p_strClave);
    return it == indices_.end() ? 0 : it->second;
}

int32_t clsColeccion::lngCount() const noexcept { return colElementos_ ? colElementos_->Count() : 0; }

void clsColeccion::Clear() noexcept {
    // Empties the collection and lets go of the handle, so an enumerator still holding it finds
    // nothing more, and the next Add creates a new collection.
    lngBorrarColeccion(colElementos_);
    claves_.clear();
    indices_.clear();
}

}  // namespace qm::toolkit
