#pragma once
// Values of any kind, as the platform's automation values hold them.

#include <compare>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>

#include "platform/system/text.h"

namespace qm {

class Object;
using ObjectRef = std::shared_ptr<Object>;

// The platform's kind codes, as VarType shows them.
enum class VarType : int16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Byte = 17,
};

// Fixed-point amount: a 64-bit count of ten-thousandths. Arithmetic is checked (error 6).
struct Currency {
    int64_t units = 0;  // value * 10000

    static constexpr int64_t kScale = 10000;
    static constexpr Currency fromUnits(int64_t u) { return Currency{u}; }
    static Currency fromWhole(int64_t whole);  // checked
    static Currency fromDouble(double v);      // rounds halves to even at 4 decimals; checked

    double toDouble() const { return static_cast<double>(units) / kScale; }

    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator-(Currency a);
    friend Currency operator*(Currency a, int64_t k);
    friend auto operator<=>(const Currency&, const Currency&) = default;
};

// A date and time: days since 1899-12-30, the fraction being the time of day.
struct Date {
    double serial = 0.0;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Kind Error: the platform uses it for a missing optional argument.
struct ErrorValue {
    int32_t code = kParamNotFound;
    static constexpr int32_t kParamNotFound = static_cast<int32_t>(0x80020004u);
    friend bool operator==(const ErrorValue&, const ErrorValue&) = default;
};

struct NullValue {
    friend bool operator==(const NullValue&, const NullValue&) = default;
};

class Variant {
public:
    Variant() = default;
    Variant(NullValue) : v_(NullValue{}) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t l) : v_(l) {}
    Variant(float f) : v_(f) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(Date d) : v_(d) {}
    Variant(Text s) : v_(std::move(s)) {}
    Variant(TextView s) : v_(Text(s)) {}
    Variant(const wchar_t* s) : v_(Text(s)) {}
    Variant(bool b) : v_(b) {}
    Variant(uint8_t b) : v_(b) {}
    Variant(ErrorValue e) : v_(e) {}
    Variant(ObjectRef o) : v_(std::move(o)) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>, int> = 0>
    Variant(std::shared_ptr<T> o) : v_(ObjectRef(std::move(o))) {}
    Variant(std::nullptr_t) : v_(ObjectRef()) {}  // Nothing
    Variant(const char*) = delete;                // narrow literals would silently become Boolean

    static Variant null() { return Variant(NullValue{}); }
    static Variant missing() { return Variant(ErrorValue{}); }
    static Variant nothing() { return Variant(ObjectRef()); }

    VarType vt() const noexcept;
    bool isEmpty() const noexcept { return v_.index() == 0; }
    bool isNull() const noexcept { return std::holds_alternative<NullValue>(v_); }
    bool isObject() const noexcept { return std::holds_alternative<ObjectRef>(v_); }
    bool isNothing() const noexcept;   // an Object that is Nothing
    bool isMissing() const noexcept {  // kind Error with the missing-argument code
        auto* e = std::get_if<ErrorValue>(&v_);
        return e && e->code == ErrorValue::kParamNotFound;
    }
    bool isText() const noexcept { return std::holds_alternative<Text>(v_); }
    // Integer, Long, Single, Double, Currency, Byte (the numeric kinds; Boolean and Date not included).
    bool isNumericKind() const noexcept;

    // Direct access to the held value of a known kind; nullptr when the kind differs.
    template <class T>
    const T* getIf() const noexcept {
        return std::get_if<T>(&v_);
    }
    template <class T>
    T* getIf() noexcept {
        return std::get_if<T>(&v_);
    }

    // The held text (kind String), or error 13 for any other kind.
    const Text& text() const;
    // The held object (kind Object, possibly Nothing), or error 13 for any other kind.
    const ObjectRef& object() const;

    // Exact equality of kind and value (not the platform's "=" comparison).
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

private:
    using Storage = std::variant<std::monostate, NullValue, int16_t, int32_t, float, double, Currency, Date, Text,
                                 ObjectRef, ErrorValue, bool, uint8_t>;
    Storage v_;
};

// Name of a kind, as TypeName shows it for values ("Empty", "Null", "Integer", "Long", "String"...);
// for an object the class name it reports.
Text TypeName(const Variant& v);

}  // namespace qm
