#pragma once
// Automation objects: called by member name, the name matched without regard to case.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/args.h"
#include "platform/automation/error.h"
#include "platform/automation/member_name.h"
#include "platform/automation/variant.h"

namespace qm {

enum class CallKind : uint8_t {
    Method = 1,
    PropertyGet = 2,
    PropertyLet = 4,
    PropertySet = 8,
};

class ClassInfo;

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // Calls a member by name. The default looks the name up in classInfo(); a member the
    // object lacks raises 438.
    virtual Variant Invoke(const Text& name, CallKind kind, Args& args);

    // The member table of the object's class; nullptr for objects that dispatch by hand.
    virtual const ClassInfo* classInfo() const { return nullptr; }

    // The class name TypeName shows.
    virtual Text typeName() const;

    // Told after a data member bound with Members::field was assigned by name (every assignment,
    // `name` as the class declared it), so a view that follows the object can be told of the
    // change. Nothing by default; a class a view follows passes it on to its listeners.
    virtual void memberChanged(const Text& name) {}
};

// Calls on an object held in a value; Nothing raises 91, a value that is no object raises 13.
// The name is a text or a literal (MemberName).
Variant CallByName(const ObjectRef& obj, MemberName name, CallKind kind, Args& args);
Variant CallByName(const Variant& obj, MemberName name, CallKind kind, Args& args);

// Shorthands: a method or property get with arguments by value, a property let, a property set.
Variant callMethod(const ObjectRef& obj, MemberName name, Args args = {});
Variant getProperty(const ObjectRef& obj, MemberName name, Args indices = {});
void letProperty(const ObjectRef& obj, MemberName name, Variant value, Args indices = {});
void setProperty(const ObjectRef& obj, MemberName name, ObjectRef value, Args indices = {});

// The object held in a value cast to a class of the system, or nullptr (also for Nothing).
template <class T>
std::shared_ptr<T> objectAs(const Variant& v) {
    if (auto* o = v.getIf<ObjectRef>()) return std::dynamic_pointer_cast<T>(*o);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Member tables.

using MemberFn = std::function<Variant(Object&, Args&)>;

struct Member {
    Text name;
    Text folded;              // the name upper-cased, compared on every look-up
    std::size_t hash = 0;     // memberNameHash of folded
    std::uint32_t index = 0;  // its place in the class's table
    MemberFn method;          // also answers a property get
    MemberFn get;
    MemberFn let;
    MemberFn set;
};

class ClassInfo {
public:
    explicit ClassInfo(Text className) : className_(std::move(className)) {}
    // A table is built, then moved into place once; the members found lately start afresh.
    ClassInfo(ClassInfo&& other) noexcept
        : className_(std::move(other.className_)),
          members_(std::move(other.members_)),
          slots_(std::move(other.slots_)) {}
    ClassInfo& operator=(ClassInfo&&) = delete;

    const Text& className() const { return className_; }
    // A kept name (a literal's, see MemberName) is not folded again.
    const Member* find(const Text& name) const;
    // Member names in the order the class declared them.
    std::vector<Text> memberNames() const;

    Member& add(const Text& name);  // finds or appends an entry
    Variant dispatch(Object& self, const Text& name, CallKind kind, Args& args) const;
    // Calls a member already found (objects whose Invoke looks further when find() fails).
    static Variant call(const Member& m, Object& self, CallKind kind, Args& args);

private:
    const Member* findFolded(const wchar_t* folded, std::size_t n, std::size_t hash) const;
    void rebuildSlots();

    Text className_;
    std::vector<std::unique_ptr<Member>> members_;
    // Open-addressed table of members by folded name (size a power of two, at most half full):
    // member tables are small and looked up on every call by name.
    std::vector<const Member*> slots_;
    // Members found lately by a kept name, by the name's place: the place plus one in the high
    // half, the member's index in the low one; one word, so calls from several threads share it
    // without a lock.
    static constexpr std::size_t kRecent = 64;
    mutable std::atomic<std::uint32_t> recent_[kRecent] = {};
};

// A reference that does not keep its object alive: a back reference to an owner (a window's
// manager), so releasing the owner still ends it. Reads as Nothing once the object has ended.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(const std::shared_ptr<T>& p) : p_(p) {}
    WeakRef& operator=(const std::shared_ptr<T>& p) {
        p_ = p;
        return *this;
    }
    std::shared_ptr<T> lock() const { return p_.lock(); }
    bool expired() const { return p_.expired(); }
    void reset() { p_.reset(); }

private:
    std::weak_ptr<T> p_;
};

namespace detail {

// Conversion of one argument to a parameter type. Binders for by-reference parameters keep the
// converted value and write it back to the argument after the call.
template <class P, class = void>
struct ArgBinder;

Text argToText(const Variant& v);
int32_t argToLong(const Variant& v);
int16_t argToInteger(const Variant& v);
uint8_t argToByte(const Variant& v);
double argToDouble(const Variant& v);
float argToSingle(const Variant& v);
bool argToBool(const Variant& v);
Currency argToCurrency(const Variant& v);
Date argToDate(const Variant& v);
ObjectRef argToObject(const Variant& v);  // Nothing allowed; 13 when not an object

template <class T>
struct ValueConv;
template <>
struct ValueConv<Text> {
    static Text from(const Variant& v) {
        if (auto* t = v.getIf<Text>()) return *t;
        return argToText(v);
    }
};
template <>
struct ValueConv<int32_t> {
    static int32_t from(const Variant& v) {
        if (auto* l = v.getIf<int32_t>()) return *l;
        return argToLong(v);
    }
};
template <>
struct ValueConv<int16_t> {
    static int16_t from(const Variant& v) { return argToInteger(v); }
};
template <>
struct ValueConv<uint8_t> {
    static uint8_t from(const Variant& v) { return argToByte(v); }
};
template <>
struct ValueConv<double> {
    static double from(const Variant& v) { return argToDouble(v); }
};
template <>
struct ValueConv<float> {
    static float from(const Variant& v) { return argToSingle(v); }
};
template <>
struct ValueConv<bool> {
    static bool from(const Variant& v) {
        if (auto* b = v.getIf<bool>()) return *b;
        return argToBool(v);
    }
};
template <>
struct ValueConv<Currency> {
    static Currency from(const Variant& v) { return argToCurrency(v); }
};
template <>
struct ValueConv<Date> {
    static Date from(const Variant& v) { return argToDate(v); }
};
template <>
struct ValueConv<Variant> {
    static Variant from(const Variant& v) { return v; }
};
template <class U>
struct ValueConv<std::shared_ptr<U>> {
    static std::shared_ptr<U> from(const Variant& v) {
        ObjectRef o = argToObject(v);
        if (!o) return nullptr;
        auto p = std::dynamic_pointer_cast<U>(o);
        if (!p) raise(err::TypeMismatch);
        return p;
    }
};

template <class U>
struct ValueConv<WeakRef<U>> {
    static WeakRef<U> from(const Variant& v) { return WeakRef<U>(ValueConv<std::shared_ptr<U>>::from(v)); }
};

template <class X>
struct IsWeakRef : std::false_type {};
template <class U>
struct IsWeakRef<WeakRef<U>> : std::true_type {};

template <class T>
Variant toVariant(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, Variant>)
        return std::forward<T>(v);
    else if constexpr (IsWeakRef<D>::value)
        return Variant(ObjectRef(v.lock()));
    else
        return Variant(std::forward<T>(v));
}

// By value (or const reference): convert, nothing written back.
template <class P>
struct ArgBinder<P, std::enable_if_t<!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>>> {
    using T = std::decay_t<P>;
    static constexpr bool kWritesBack = false;
    T value;
    explicit ArgBinder(Variant& a) : value(ValueConv<T>::from(a)) {}
    const T& get() { return value; }
    void writeBack(Variant&) {}
};

// Variant& binds the argument itself.
template <>
struct ArgBinder<Variant&, void> {
    static constexpr bool kWritesBack = false;
    Variant* ref;
    explicit ArgBinder(Variant& a) : ref(&a) {}
    Variant& get() { return *ref; }
    void writeBack(Variant&) {}
};

// Any other non-const reference: converted in, written back after the call.
template <class P>
struct ArgBinder<P,
                 std::enable_if_t<std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
                                  !std::is_same_v<P, Variant&>>> {
    using T = std::remove_reference_t<P>;
    static constexpr bool kWritesBack = true;
    T value;
    explicit ArgBinder(Variant& a) : value(ValueConv<T>::from(a)) {}
    T& get() { return value; }
    void writeBack(Variant& a) { a = toVariant(value); }
};

// Fills missing arguments (absent or of kind Error) from the defaults of trailing parameters;
// 450 for too many arguments, 449 for a missing one without a default.
void prepareArgsSlow(Args& args, std::size_t arity, const std::vector<Variant>& defaults, bool isLetOrSet);
inline void prepareArgs(Args& args, std::size_t arity, const std::vector<Variant>& defaults, bool isLetOrSet) {
    if (args.size() == arity) {
        bool anyMissing = false;
        for (const auto& a : args) anyMissing |= a.isMissing();
        if (!anyMissing) return;
    }
    prepareArgsSlow(args, arity, defaults, isLetOrSet);
}

template <class F>
struct FnTraits;
template <class C, class R, class... P>
struct FnTraits<R (C::*)(P...)> {
    using Ret = R;
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct FnTraits<R (C::*)(P...) const> {
    using Ret = R;
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct FnTraits<R (C::*)(P...) noexcept> {
    using Ret = R;
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct FnTraits<R (C::*)(P...) const noexcept> {
    using Ret = R;
    using Params = std::tuple<P...>;
};

template <class T, class F, class... P, std::size_t... I>
Variant invokeBound(T& self, F fn, Args& args, std::tuple<P...>*, std::index_sequence<I...>) {
    using R = typename FnTraits<F>::Ret;
    std::tuple<ArgBinder<P>...> binders{ArgBinder<P>(args[I])...};
    if constexpr (std::is_void_v<R>) {
        (self.*fn)(std::get<I>(binders).get()...);
        (std::get<I>(binders).writeBack(args[I]), ...);
        return Variant();
    } else if constexpr (!(ArgBinder<P>::kWritesBack || ...)) {
        return toVariant((self.*fn)(std::get<I>(binders).get()...));  // made in the caller's place
    } else {
        Variant result = toVariant((self.*fn)(std::get<I>(binders).get()...));
        (std::get<I>(binders).writeBack(args[I]), ...);
        return result;
    }
}

// A free function whose first parameter is the object: its other parameters bind as a member's.
template <class T, class R, class... P, std::size_t... I>
Variant invokeFree(T& self, R (*fn)(T&, P...), Args& args, std::index_sequence<I...>) {
    std::tuple<ArgBinder<P>...> binders{ArgBinder<P>(args[I])...};
    if constexpr (std::is_void_v<R>) {
        fn(self, std::get<I>(binders).get()...);
        (std::get<I>(binders).writeBack(args[I]), ...);
        return Variant();
    } else if constexpr (!(ArgBinder<P>::kWritesBack || ...)) {
        return toVariant(fn(self, std::get<I>(binders).get()...));
    } else {
        Variant result = toVariant(fn(self, std::get<I>(binders).get()...));
        (std::get<I>(binders).writeBack(args[I]), ...);
        return result;
    }
}

template <class T, class R, class... P>
MemberFn bindFree(R (*fn)(T&, P...), std::vector<Variant> defaults) {
    return [fn, defaults = std::move(defaults)](Object& o, Args& args) -> Variant {
        prepareArgs(args, sizeof...(P), defaults, false);
        return invokeFree(static_cast<T&>(o), fn, args, std::make_index_sequence<sizeof...(P)>{});
    };
}

template <class T, class F>
MemberFn bindMember(F fn, std::vector<Variant> defaults, bool isLetOrSet) {
    using Params = typename FnTraits<F>::Params;
    return [fn, defaults = std::move(defaults), isLetOrSet](Object& o, Args& args) -> Variant {
        constexpr std::size_t arity = std::tuple_size_v<Params>;
        prepareArgs(args, arity, defaults, isLetOrSet);
        return invokeBound(static_cast<T&>(o), fn, args, static_cast<Params*>(nullptr),
                           std::make_index_sequence<arity>{});
    };
}

}  // namespace detail

// Builds the member table of class T. Members bind C++ member functions whose parameters are
// converted from the arguments (Text, int32_t, int16_t, uint8_t, double, float, bool, Currency,
// Date, Variant, std::shared_ptr<U>); a non-const reference parameter is by reference and is
// written back; `defaults` give the values of trailing optional parameters.
template <class T>
class Members {
public:
    explicit Members(ClassInfo& info) : info_(info) {}

    template <class F>
    Members& method(const Text& name, F fn, std::vector<Variant> defaults = {}) {
        info_.add(name).method = detail::bindMember<T>(fn, std::move(defaults), false);
        return *this;
    }
    // A method carried out by a free function or a lambda without captures whose first parameter
    // is the object: for members whose arguments the class takes in another form than the caller
    // passes them.
    template <class F>
    Members& function(const Text& name, F fn, std::vector<Variant> defaults = {}) {
        info_.add(name).method = detail::bindFree<T>(+fn, std::move(defaults));
        return *this;
    }
    // A read-only property (the getter may take index parameters).
    template <class G>
    Members& get(const Text& name, G getter, std::vector<Variant> defaults = {}) {
        info_.add(name).get = detail::bindMember<T>(getter, std::move(defaults), false);
        return *this;
    }
    // A property let: the setter's last parameter is the value, any before it are indices.
    template <class S>
    Members& let(const Text& name, S setter) {
        info_.add(name).let = detail::bindMember<T>(setter, {}, true);
        return *this;
    }
    // A property set (object reference).
    template <class S>
    Members& set(const Text& name, S setter) {
        info_.add(name).set = detail::bindMember<T>(setter, {}, true);
        return *this;
    }
    template <class G, class S>
    Members& property(const Text& name, G getter, S setter) {
        get(name, getter);
        using V = typename LastParam<S>::type;
        if constexpr (IsObjectRef<std::decay_t<V>>::value)
            set(name, setter);
        else
            let(name, setter);
        return *this;
    }
    // A data member read and assigned by name (let for values, set for object references,
    // including weak back references). The assignment goes through a setter that then tells the
    // object (Object::memberChanged).
    template <class V, class C>
    Members& field(const Text& name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        Member& m = info_.add(name);
        m.get = [member](Object& o, Args& args) -> Variant {
            detail::prepareArgs(args, 0, {}, false);
            return detail::toVariant(static_cast<T&>(o).*member);
        };
        MemberFn assign = [member, declared = m.name](Object& o, Args& args) -> Variant {
            detail::prepareArgs(args, 1, {}, true);
            static_cast<T&>(o).*member = detail::ValueConv<V>::from(args[0]);
            o.memberChanged(declared);
            return Variant();
        };
        if constexpr (IsObjectRef<V>::value)
            m.set = std::move(assign);
        else
            m.let = std::move(assign);
        return *this;
    }

private:
    template <class X>
    struct IsObjectRef : std::false_type {};
    template <class U>
    struct IsObjectRef<std::shared_ptr<U>> : std::true_type {};
    template <class U>
    struct IsObjectRef<WeakRef<U>> : std::true_type {};
    template <class S>
    struct LastParam {
        using Params = typename detail::FnTraits<S>::Params;
        using type = std::tuple_element_t<std::tuple_size_v<Params> - 1, Params>;
    };

    ClassInfo& info_;
};

// Base for classes with a member table: T declares `static void describe(Members<T>&)` and
// `static constexpr const wchar_t* kClassName`. Base is Object or another object class whose
// members T's table repeats (a window class over the form, a control type over the control).
template <class T, class Base = Object>
class Dispatchable : public Base {
public:
    using Base::Base;
    const ClassInfo* classInfo() const override { return &info(); }
    Text typeName() const override { return T::kClassName; }

    static const ClassInfo& info() {
        static const ClassInfo built = [] {
            ClassInfo ci(T::kClassName);
            Members<T> m(ci);
            T::describe(m);
            return ci;
        }();
        return built;
    }
};

}  // namespace qm
