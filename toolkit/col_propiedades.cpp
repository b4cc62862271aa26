/*
 * Reads typed values out of a property collection that the caller owns and may go on changing. The
 * typed readers all go through booTieneValor, which builds on booExiste, so a missing, Empty or
 * Null entry becomes the type's empty value before any conversion is tried. Lookup failures are
 * absorbed in those two, while conversion failures in the typed readers and lookup failures in
 * Propiedad reach the caller.
 */
#include "toolkit/col_propiedades.h"

#include "common/failure.h"
#include "platform/automation/convert.h"

namespace qm::toolkit {

void clsColPropiedades::describe(Members<clsColPropiedades>& m) {
    using P = clsColPropiedades;
    using Lectura = bool (P::*)(const Variant&, Variant&) const noexcept;
    // Lets callers by name leave out the second argument when they only want the yes or no.
    const Variant sinValor = Variant::missing();
    m.set(L"colPropiedades", &P::colPropiedades)
        .get(L"Propiedad", &P::Propiedad)
        .get(L"strPropiedad", &P::strPropiedad)
        .get(L"lngPropiedad", &P::lngPropiedad)
        .get(L"intPropiedad", &P::intPropiedad)
        .get(L"curPropiedad", &P::curPropiedad)
        .get(L"dblPropiedad", &P::dblPropiedad)
        .get(L"booExiste", static_cast<Lectura>(&P::booExiste), {sinValor})
        .get(L"booTieneValor", static_cast<Lectura>(&P::booTieneValor), {sinValor});
}

Variant clsColPropiedades::Propiedad(const Variant& p_varClave) const { return collectionOf(col_).Item(p_varClave); }

Text clsColPropiedades::strPropiedad(const Variant& p_varClave) const {
    Variant v;
    return booTieneValor(p_varClave, v) ? CStr(v) : Text();
}

int32_t clsColPropiedades::lngPropiedad(const Variant& p_varClave) const {
    Variant v;
    return booTieneValor(p_varClave, v) ? CLng(v) : 0;
}

int16_t clsColPropiedades::intPropiedad(const Variant& p_varClave) const {
    Variant v;
    // The conversion is outside the quiet lookup, so "40000" raises an overflow here although
    // lngPropiedad can return it.
    return booTieneValor(p_varClave, v) ? CInt(v) : int16_t{0};
}

Currency clsColPropiedades::curPropiedad(const Variant& p_varClave) const {
    Variant v;
    return booTieneValor(p_varClave, v) ? CCur(v) : Currency{};
}

double clsColPropiedades::dblPropiedad(const Variant& p_varClave) const {
    Variant v;
    return booTieneValor(p_varClave, v) ? CDbl(v) : 0.0;
}

bool clsColPropiedades::booExiste(const Variant& p_varClave, Variant& p_varValor) const noexcept {
    // Item raises for a missing key or position, and the guard turns that into false. p_varValor
    // is assigned only after the lookup has succeeded.
    return quietGuard(false, [&] {
        if (!col_) return false;
        const Variant& v = col_->Item(p_varClave);
        p_varValor = v;
        return true;
    });
}

bool clsColPropiedades::booExiste(const Variant& p_varClave) const noexcept {
    Variant v;
    return booExiste(p_varClave, v);
}

bool clsColPropiedades::booTieneValor(const Variant& p_varClave, Variant& p_varValor) const noexcept {
    Variant v;
    // The value is read into a local first, so an Empty or Null entry leaves the caller's variable
    // as it was.
    if (!booExiste(p_varClave, v) || v.isEmpty() || v.isNull()) return false;
    return quietStep([&] { p_varValor = std::move(v); });
}

bool clsColPropiedades::booTieneValor(const Variant& p_varClave) const noexcept {
    Variant v;
    return booTieneValor(p_varClave, v);
}

}  // namespace qm::toolkit
