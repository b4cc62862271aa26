/*
 * Turns a call by name into a call of a bound C++ function. CallByName and its shorthands raise on
 * a null object, then pass the name to the object's Invoke; the default Invoke goes through
 * ClassInfo::dispatch, which finds the Member and runs the function for the call kind. That
 * function fills in absent arguments through prepareArgs and converts them, partly with the argTo
 * functions below. A table must be filled by add before several threads call through it, since its
 * slots are rebuilt without a lock.
 */
#include "platform/automation/object.h"

#include "platform/automation/convert.h"

namespace qm {

Variant Object::Invoke(const Text& name, CallKind kind, Args& args) {
    if (const ClassInfo* ci = classInfo()) return ci->dispatch(*this, name, kind, args);
    raise(err::NoSuchMember);
}

Text Object::typeName() const {
    if (const ClassInfo* ci = classInfo()) return ci->className();
    return L"Object";
}

// GCC cannot see that the hash reads only the n characters folded into the buffer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const Member* ClassInfo::find(const Text& name) const {
    // Before the first add there are no slots, and the mask in findFolded would be taken from a
    // size of 0.
    if (slots_.empty()) return nullptr;
    if (const InternedName* k = internedName(name)) {
        // The plus one keeps key above 0, so a zeroed entry matches no name. Place 130 gives key
        // 131 and entry 131 % 64 = 3; with member index 5 the word stored is 131 << 16 | 5.
        const uint32_t key = k->place + 1;
        std::atomic<uint32_t>& recent = recent_[key % kRecent];
        const uint32_t seen = recent.load(std::memory_order_relaxed);
        if (seen >> 16 == key) return members_[seen & 0xFFFF].get();
        const Member* m = findFolded(k->folded.data(), k->folded.size(), k->hash);
        // A failed look-up is not remembered, so a member added later is still found. An index
        // above 0xFFFF would spill into the key's half.
        if (m && m->index <= 0xFFFF) recent.store(key << 16 | m->index, std::memory_order_relaxed);
        return m;
    }
    // Fold the asked name once, then compare it with the members' folded names as plain text.
    constexpr std::size_t kShort = 64;
    wchar_t buffer[kShort];
    Text longName;
    const std::size_t n = name.size();
    const wchar_t* folded = buffer;
    // The folding here must agree with toUpper, which add uses for the stored names, or hash and
    // comparison would both miss.
    if (n <= kShort) {
        for (std::size_t i = 0; i < n; ++i) buffer[i] = foldUpper(name[i]);
    } else {
        longName = toUpper(name);
        folded = longName.data();
    }
    return findFolded(folded, n, memberNameHash(folded, n));
}
#pragma GCC diagnostic pop

const Member* ClassInfo::findFolded(const wchar_t* folded, std::size_t n, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // Linear probing ends at a member or an empty slot; rebuildSlots leaves at least half the
    // slots empty, so the loop cannot run forever.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Member* m = slots_[i];
        if (!m) return nullptr;
        if (m->hash != hash || m->folded.size() != n) continue;
        const wchar_t* f = m->folded.data();
        std::size_t k = 0;
        while (k < n && f[k] == folded[k]) ++k;
        if (k == n) return m;
    }
}

void ClassInfo::rebuildSlots() {
    // Four members fit in 8 slots; a fifth needs 10, so the size becomes 16.
    std::size_t size = 8;
    while (size < members_.size() * 2) size *= 2;
    slots_.assign(size, nullptr);
    for (const auto& m : members_) {
        std::size_t i = m->hash & (size - 1);
        while (slots_[i]) i = (i + 1) & (size - 1);
        slots_[i] = m.get();
    }
}

std::vector<Text> ClassInfo::memberNames() const {
    std::vector<Text> names;
    names.reserve(members_.size());
    for (const auto& m : members_) names.push_back(m->name);
    return names;
}

Member& ClassInfo::add(const Text& name) {
    // A name differing only in case yields the existing entry, which keeps its first spelling;
    // this lets a get and a let bound separately share one Member.
    if (const Member* found = find(name)) return const_cast<Member&>(*found);
    members_.push_back(std::make_unique<Member>());
    // The reference stays valid through later adds: growing the vector moves the owning pointers,
    // not the members.
    Member& m = *members_.back();
    m.index = static_cast<uint32_t>(members_.size() - 1);
    m.name = name;
    m.folded = toUpper(name);
    m.hash = memberNameHash(m.folded.data(), m.folded.size());
    rebuildSlots();
    return m;
}

namespace {
// Inlined into dispatch, so a call by name costs no more than one look-up and the member's call.
[[gnu::always_inline]] inline Variant callMember(const Member& m, Object& self, CallKind kind, Args& args) {
    switch (kind) {
        case CallKind::Method:
        case CallKind::PropertyGet:
            // Late-bound calls reach a method or a property get alike.
            if (kind == CallKind::PropertyGet && m.get) return m.get(self, args);
            // When both are bound, a Method call takes method, while a PropertyGet has already
            // taken get.
            if (m.method) return m.method(self, args);
            if (m.get) return m.get(self, args);
            break;
        case CallKind::PropertyLet:
            if (m.let) return m.let(self, args);
            break;
        case CallKind::PropertySet:
            if (m.set) return m.set(self, args);
            break;
    }
    raise(err::NoSuchMember);
}
}  // namespace

Variant ClassInfo::call(const Member& m, Object& self, CallKind kind, Args& args) {
    return callMember(m, self, kind, args);
}

Variant ClassInfo::dispatch(Object& self, const Text& name, CallKind kind, Args& args) const {
    const Member* m = find(name);
    if (!m) raise(err::NoSuchMember);
    return callMember(*m, self, kind, args);
}

Variant CallByName(const ObjectRef& obj, MemberName name, CallKind kind, Args& args) {
    if (!obj) raise(err::ObjectNotSet);
    // Passed on by reference, since find recognises a kept name by its address; a copy would be
    // folded again.
    if (const Text* known = name.known()) return obj->Invoke(*known, kind, args);
    return obj->Invoke(name.made(), kind, args);
}

Variant CallByName(const Variant& obj, MemberName name, CallKind kind, Args& args) {
    if (!obj.isObject()) raise(err::ObjectNotSet);
    return CallByName(*obj.getIf<ObjectRef>(), name, kind, args);
}

Variant callMethod(const ObjectRef& obj, MemberName name, Args args) {
    return CallByName(obj, name, CallKind::Method, args);
}

Variant getProperty(const ObjectRef& obj, MemberName name, Args indices) {
    return CallByName(obj, name, CallKind::PropertyGet, indices);
}

void letProperty(const ObjectRef& obj, MemberName name, Variant value, Args indices) {
    // The value goes last, where the setter expects it: index 2 and value 7 arrive as (2, 7).
    indices.push_back(std::move(value));
    CallByName(obj, name, CallKind::PropertyLet, indices);
}

void setProperty(const ObjectRef& obj, MemberName name, ObjectRef value, Args indices) {
    indices.emplace_back(std::move(value));
    CallByName(obj, name, CallKind::PropertySet, indices);
}

namespace detail {

Text argToText(const Variant& v) { return CStr(v); }
int32_t argToLong(const Variant& v) { return CLng(v); }
int16_t argToInteger(const Variant& v) { return CInt(v); }
uint8_t argToByte(const Variant& v) { return CByte(v); }
double argToDouble(const Variant& v) { return CDbl(v); }
float argToSingle(const Variant& v) { return CSng(v); }
bool argToBool(const Variant& v) { return CBool(v); }
Currency argToCurrency(const Variant& v) { return CCur(v); }
Date argToDate(const Variant& v) { return CDate(v); }

ObjectRef argToObject(const Variant& v) {
    if (auto* o = v.getIf<ObjectRef>()) return *o;
    // An Empty value counts as a null reference here, not as a type mismatch.
    if (v.isEmpty()) return nullptr;
    raise(err::TypeMismatch);
}

void prepareArgsSlow(Args& args, std::size_t arity, const std::vector<Variant>& defaults, bool isLetOrSet) {
    if (args.size() > arity) raise(err::WrongArgumentCount);
    // The value is the last argument, so a short list would put it in an index's place.
    if (isLetOrSet && args.size() != arity) raise(err::WrongArgumentCount);
    // With arity 4 and two defaults this is 2: given three arguments, args[3] takes defaults[1].
    // There may be no more defaults than parameters, as the subtraction is unsigned.
    std::size_t firstOptional = arity - defaults.size();
    // Read before the resize, which would hide how many arguments the caller passed.
    std::size_t given = args.size();
    args.resize(arity);
    for (std::size_t i = 0; i < arity; ++i) {
        bool absent = i >= given || args[i].isMissing();
        if (!absent) continue;
        if (i < firstOptional) raise(err::ArgumentNotOptional);
        args[i] = defaults[i - firstOptional];
    }
}

}  // namespace detail

}  // namespace qm
