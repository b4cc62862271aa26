/*
 * Implements the checked money arithmetic and the kind queries of the automation value. Amounts
 * are 64-bit counts of ten-thousandths, and an operation that would leave that range raises
 * Overflow instead of wrapping. The kind of a value is derived from the position of the
 * alternative its variant holds, and TypeName and the numeric test both build on that.
 */
#include "platform/automation/variant.h"

#include <cmath>
#include <limits>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qm {

namespace {
int64_t checkedAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) raise(err::Overflow);
    return r;
}
}  // namespace

Currency Currency::fromWhole(int64_t whole) {
    int64_t r;
    if (__builtin_mul_overflow(whole, kScale, &r)) raise(err::Overflow);
    return Currency{r};
}

// Scales to ten-thousandths, then rounds: 0.03125 becomes 312.5 and, with halves going to even,
// 312 units, that is 0.0312. NaN and infinities raise Overflow.
Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v)) raise(err::Overflow);
    // nearbyint rounds halves to even under the default rounding mode, as the platform does.
    double r = std::nearbyint(v * static_cast<double>(kScale));
    // The upper literal rounds to 2^63 as a double, which int64_t cannot hold, hence >=. The lower
    // bound, -2^63, is exactly representable and allowed.
    if (r >= 9223372036854775807.0 || r < -9223372036854775808.0) raise(err::Overflow);
    return Currency{static_cast<int64_t>(r)};
}

Currency operator+(Currency a, Currency b) { return Currency{checkedAdd(a.units, b.units)}; }
Currency operator-(Currency a, Currency b) {
    int64_t r;
    if (__builtin_sub_overflow(a.units, b.units, &r)) raise(err::Overflow);
    return Currency{r};
}
Currency operator-(Currency a) {
    // The minimum has no positive counterpart in 64 bits, so negating it would overflow.
    if (a.units == std::numeric_limits<int64_t>::min()) raise(err::Overflow);
    return Currency{-a.units};
}
Currency operator*(Currency a, int64_t k) {
    int64_t r;
    if (__builtin_mul_overflow(a.units, k, &r)) raise(err::Overflow);
    return Currency{r};
}

VarType Variant::vt() const noexcept {
    // Indexed by the alternative's position, so the order must match Variant::Storage exactly;
    // adding or moving an alternative there means changing this table too.
    static constexpr VarType kByIndex[] = {VarType::Empty,  VarType::Null,   VarType::Integer,  VarType::Long,
                                           VarType::Single, VarType::Double, VarType::Currency, VarType::Date,
                                           VarType::String, VarType::Object, VarType::Error,    VarType::Boolean,
                                           VarType::Byte};
    return kByIndex[v_.index()];
}

bool Variant::isNothing() const noexcept {
    auto* o = std::get_if<ObjectRef>(&v_);
    return o && !*o;
}

bool Variant::isNumericKind() const noexcept {
    switch (vt()) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Byte: return true;
        default: return false;
    }
}

const Text& Variant::text() const {
    if (auto* s = std::get_if<Text>(&v_)) return *s;
    raise(err::TypeMismatch);
}

const ObjectRef& Variant::object() const {
    if (auto* o = std::get_if<ObjectRef>(&v_)) return *o;
    raise(err::TypeMismatch);
}

Text TypeName(const Variant& v) {
    switch (v.vt()) {
        case VarType::Empty: return L"Empty";
        case VarType::Null: return L"Null";
        case VarType::Integer: return L"Integer";
        case VarType::Long: return L"Long";
        case VarType::Single: return L"Single";
        case VarType::Double: return L"Double";
        case VarType::Currency: return L"Currency";
        case VarType::Date: return L"Date";
        case VarType::String: return L"String";
        case VarType::Error: return L"Error";
        case VarType::Boolean: return L"Boolean";
        case VarType::Byte: return L"Byte";
        case VarType::Object: {
            // An object variant may hold a null reference, which is reported as Nothing rather
            // than dereferenced.
            const ObjectRef& o = *v.getIf<ObjectRef>();
            return o ? o->typeName() : Text(L"Nothing");
        }
    }
    return L"Unknown";
}

}  // namespace qm
