#pragma once
// clsColeccion: a keyed collection that also tells the key of the item at a position and the
// position of the item under a key.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/collection.h"

namespace qm::toolkit {

class clsColeccion : public Dispatchable<clsColeccion> {
public:
    static constexpr const wchar_t* kClassName = L"clsColeccion";
    static void describe(Members<clsColeccion>& m);

    ~clsColeccion() override { Clear(); }

    // Appends the item, under the key unless the key is empty or blank; a key already there
    // (without regard to case) adds nothing.
    void Add(const Variant& p_varItem, const Text& p_strClave = Text());
    // An enumerator over the items in order (Next, Reset).
    ObjectRef NewEnum();
    // Removes the item under a key (a text) or at a position (a number); anything else, a
    // missing key or a position out of range removes nothing.
    void Remove(const Variant& p_varClave);
    // The item under a key or at a position; Empty when there is none.
    Variant Item(const Variant& p_varClave) const;
    // The key of the item at a position; "" for an item without key or no such position.
    Text strClave(int32_t p_lngIndice) const;
    // The current position of the item under the key; 0 when the key is not there.
    int32_t lngIndice(const Text& p_strClave) const;
    int32_t lngCount() const noexcept;
    void Clear() noexcept;

private:
    // The items with their keys, the key of each position ("" for none) and the position of
    // each key, kept in step by Add and Remove.
    CollectionRef colElementos_;
    std::vector<Text> claves_;
    std::unordered_map<Text, int32_t, NoCaseHash, NoCaseEqual> indices_;
};

}  // namespace qm::toolkit
