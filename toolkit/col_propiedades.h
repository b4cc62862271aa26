#pragma once
// clsColPropiedades: a read-only view over a collection of property values the caller owns, with
// readers that convert a value to a type. Unlike the other classes, its failures reach the
// caller: Propiedad of a missing entry, and a value its typed readers cannot convert.

#include <cstdint>

#include "common/collection.h"

namespace qm::toolkit {

class clsColPropiedades : public Dispatchable<clsColPropiedades> {
public:
    static constexpr const wchar_t* kClassName = L"clsColPropiedades";
    static void describe(Members<clsColPropiedades>& m);

    // Keeps a reference to the caller's collection (Nothing leaves the view without one).
    void colPropiedades(CollectionRef p_col) noexcept { col_ = std::move(p_col); }

    // The value under a key or at a position; raises 91 without a collection, and the
    // collection's error for a missing key (5), a position out of range (9) or an index of
    // another kind (13).
    Variant Propiedad(const Variant& p_varClave) const;

    // The value converted with the platform's conversions when it has one (booTieneValor),
    // otherwise the type's empty value; a value that does not convert raises.
    Text strPropiedad(const Variant& p_varClave) const;
    int32_t lngPropiedad(const Variant& p_varClave) const;
    int16_t intPropiedad(const Variant& p_varClave) const;
    Currency curPropiedad(const Variant& p_varClave) const;
    double dblPropiedad(const Variant& p_varClave) const;

    // True when the collection has an entry for the key or position; the value goes to
    // p_varValor. Never raises.
    bool booExiste(const Variant& p_varClave, Variant& p_varValor) const noexcept;
    bool booExiste(const Variant& p_varClave) const noexcept;
    // True when the entry exists and is neither Empty nor Null; the value goes to p_varValor.
    bool booTieneValor(const Variant& p_varClave, Variant& p_varValor) const noexcept;
    bool booTieneValor(const Variant& p_varClave) const noexcept;

private:
    CollectionRef col_;
};

}  // namespace qm::toolkit
