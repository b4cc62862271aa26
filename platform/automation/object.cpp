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

const Member* ClassInfo::find(const Text& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<Text> ClassInfo::memberNames() const {
    std::vector<Text> names;
    names.reserve(members_.size());
    for (const auto& m : members_) names.push_back(m->name);
    return names;
}

Member& ClassInfo::add(const Text& name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return const_cast<Member&>(*it->second);
    members_.push_back(std::make_unique<Member>());
    Member& m = *members_.back();
    m.name = name;
    byName_.emplace(name, &m);
    return m;
}

Variant ClassInfo::dispatch(Object& self, const Text& name, CallKind kind, Args& args) const {
    const Member* m = find(name);
    if (!m) raise(err::NoSuchMember);
    switch (kind) {
        case CallKind::Method:
        case CallKind::PropertyGet:
            // Late-bound calls reach a method or a property get alike.
            if (kind == CallKind::PropertyGet && m->get) return m->get(self, args);
            if (m->method) return m->method(self, args);
            if (m->get) return m->get(self, args);
            break;
        case CallKind::PropertyLet:
            if (m->let) return m->let(self, args);
            break;
        case CallKind::PropertySet:
            if (m->set) return m->set(self, args);
            break;
    }
    raise(err::NoSuchMember);
}

Variant CallByName(const ObjectRef& obj, const Text& name, CallKind kind, Args& args) {
    if (!obj) raise(err::ObjectNotSet);
    return obj->Invoke(name, kind, args);
}

Variant CallByName(const Variant& obj, const Text& name, CallKind kind, Args& args) {
    if (!obj.isObject()) raise(err::ObjectNotSet);
    return CallByName(*obj.getIf<ObjectRef>(), name, kind, args);
}

Variant callMethod(const ObjectRef& obj, const Text& name, Args args) {
    return CallByName(obj, name, CallKind::Method, args);
}

Variant getProperty(const ObjectRef& obj, const Text& name, Args indices) {
    return CallByName(obj, name, CallKind::PropertyGet, indices);
}

void letProperty(const ObjectRef& obj, const Text& name, Variant value, Args indices) {
    indices.push_back(std::move(value));
    CallByName(obj, name, CallKind::PropertyLet, indices);
}

void setProperty(const ObjectRef& obj, const Text& name, ObjectRef value, Args indices) {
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
    if (v.isEmpty()) return nullptr;
    raise(err::TypeMismatch);
}

void prepareArgs(Args& args, std::size_t arity, const std::vector<Variant>& defaults, bool isLetOrSet) {
    if (args.size() > arity) raise(err::WrongArgumentCount);
    if (isLetOrSet && args.size() != arity) raise(err::WrongArgumentCount);
    std::size_t firstOptional = arity - defaults.size();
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
