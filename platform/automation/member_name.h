#pragma once
// The name a call by name is given: a text of the caller's, or a literal written at the call. A
// literal is looked up by its address in a table of names kept for the life of the process, each
// with its folded form and hash, so calling again with the same literal neither makes a text nor
// folds the name.

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <type_traits>

#include "platform/system/text.h"

namespace qm {

// A name kept for the life of the process, in the form the member tables compare.
struct InternedName {
    Text name;
    Text folded;            // upper-cased
    std::size_t hash;       // memberNameHash of folded
    const wchar_t* source;  // the characters it was made from, compared again on every look-up
    std::uint32_t place;    // its place in the table, from 0
};

// The hash member tables place names by, over the folded characters.
std::size_t memberNameHash(const wchar_t* folded, std::size_t n) noexcept;

// The kept name for the characters at `s` (up to the first NUL, at most `bound` of them), made on
// first use; nullptr once the table is full.
const InternedName* internName(const wchar_t* s, std::size_t bound);
// The kept name `t` is, or nullptr for any other text.
const InternedName* internedName(const Text& t) noexcept;

// A member name as a parameter: it refers to the caller's characters, which last as long as the
// call does, and is not kept. Two words, so it travels in registers.
class MemberName {
public:
    MemberName(const Text& t) noexcept : at_(&t), form_(kText) {}
    // A literal (or any other array of characters): its address keys the kept name, its
    // characters are compared again on every call.
    template <std::size_t N>
    MemberName(const wchar_t (&s)[N]) noexcept : at_(s), form_(N << 2 | kArray) {}
    // Any other pointer to characters, up to the first NUL (nullptr is the empty name).
    template <class P,
              std::enable_if_t<std::is_convertible_v<P, const wchar_t*> && !std::is_array_v<std::remove_reference_t<P>>,
                               int> = 0>
    MemberName(P&& p) noexcept : at_(static_cast<const wchar_t*>(p)) {
        form_ = (at_ ? std::wcslen(static_cast<const wchar_t*>(at_)) : 0) << 2 | kPointer;
    }

    // The name as a text without making one: the caller's, or the kept one for a literal;
    // nullptr when it must be made (made()).
    const Text* known() const {
        switch (form_ & 3) {
            case kText: return static_cast<const Text*>(at_);
            case kArray:
                if (const InternedName* k = internName(chars(), form_ >> 2)) return &k->name;
                return nullptr;
            default: return nullptr;
        }
    }
    Text made() const {
        if ((form_ & 3) == kText) return *static_cast<const Text*>(at_);
        const std::size_t bound = form_ >> 2;
        std::size_t n = 0;
        while (n < bound && chars()[n] != L'\0') ++n;
        return Text(chars(), n);
    }

private:
    static constexpr std::size_t kText = 0, kArray = 1, kPointer = 2;
    const wchar_t* chars() const noexcept { return static_cast<const wchar_t*>(at_); }

    const void* at_;
    std::size_t form_;  // the form in the low two bits, above them the bound of the characters
};

}  // namespace qm
