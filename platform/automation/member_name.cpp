#include "platform/automation/member_name.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace qm {

std::size_t memberNameHash(const wchar_t* folded, std::size_t n) noexcept {
    // The length, the first two and the last three characters: enough to spread the members of
    // one class (whose names share prefixes such as "booGenerar"), cheap on every call.
    std::size_t h = n;
    auto mix = [&](std::size_t i) { h = h * 31 + static_cast<std::size_t>(folded[i]); };
    if (n <= 5) {
        for (std::size_t i = 0; i < n; ++i) mix(i);
    } else {
        mix(0), mix(1), mix(n - 3), mix(n - 2), mix(n - 1);
    }
    return h ^ (h >> 7);
}

namespace {

// More literals than the system writes; past it, a literal is called with a text made each time.
constexpr std::size_t kNames = 4096;        // below 0xFFFF: member tables keep a place in 16 bits
constexpr std::size_t kSlots = 2 * kNames;  // a power of two, at most half full

// Lock-free: a name is made once in the next free place and published into its slot; a slot,
// once filled, never changes, so a look-up reads without a lock. Two threads meeting the same new
// literal may both keep it, which costs a place and nothing else. Never destroyed, as calls may
// be made while the process ends.
struct NameTable {
    alignas(InternedName) unsigned char places[kNames * sizeof(InternedName)];
    std::atomic<std::size_t> used;
    std::atomic<const InternedName*> slots[kSlots];

    InternedName* place(std::size_t i) noexcept {
        return reinterpret_cast<InternedName*>(places + i * sizeof(InternedName));
    }
};
NameTable table;

std::size_t slotOf(const wchar_t* s) noexcept {
    auto a = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(s));
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) >> 40) & (kSlots - 1);
}

// Whether the kept name is the text at `s`: the same characters, then a NUL or the bound.
bool sameText(const InternedName& k, const wchar_t* s, std::size_t bound) noexcept {
    const std::size_t n = k.name.size();
    if (n > bound) return false;
    // Eight bytes at a time: the look-up runs on every call made with a literal.
    const auto* a = reinterpret_cast<const unsigned char*>(k.name.data());
    const auto* b = reinterpret_cast<const unsigned char*>(s);
    const std::size_t bytes = n * sizeof(wchar_t);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    if (i < bytes && std::memcmp(a + i, b + i, bytes - i) != 0) return false;
    return n == bound || s[n] == L'\0';
}

[[gnu::noinline]] const InternedName* make(const wchar_t* s, std::size_t bound) {
    const std::size_t i = table.used.fetch_add(1, std::memory_order_relaxed);
    if (i >= kNames) return nullptr;
    std::size_t n = 0;
    while (n < bound && s[n] != L'\0') ++n;
    Text name(s, n);
    Text folded = toUpper(name);
    const std::size_t hash = memberNameHash(folded.data(), folded.size());
    return ::new (table.place(i)) InternedName{std::move(name), std::move(folded), hash, s, static_cast<uint32_t>(i)};
}

}  // namespace

const InternedName* internName(const wchar_t* s, std::size_t bound) {
    const InternedName* made = nullptr;
    for (std::size_t probe = 0, i = slotOf(s); probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
        const InternedName* k = table.slots[i].load(std::memory_order_acquire);
        if (!k) {
            if (!made && !(made = make(s, bound))) return nullptr;
            if (table.slots[i].compare_exchange_strong(k, made, std::memory_order_acq_rel)) return made;
            // Another thread filled the slot first: it may hold this very name.
        }
        if (k->source == s && sameText(*k, s, bound)) return k;
    }
    return nullptr;
}

const InternedName* internedName(const Text& t) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(&t);
    const auto first = reinterpret_cast<std::uintptr_t>(table.places);
    if (at < first || at >= first + sizeof(table.places)) return nullptr;
    InternedName* k = table.place((at - first) / sizeof(InternedName));
    return &k->name == &t ? k : nullptr;
}

}  // namespace qm
