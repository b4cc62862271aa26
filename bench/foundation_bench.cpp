// Key look-up in the keyed collection against std::unordered_map, and a call by member name
// against a direct virtual call.
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "common/collection.h"

namespace {

constexpr int kItems = 100000;

std::vector<qm::Text> makeKeys() {
    std::vector<qm::Text> keys;
    keys.reserve(kItems);
    for (int i = 0; i < kItems; ++i) keys.push_back(L"K_" + std::to_wstring(i * 7919 % 1000003));
    return keys;
}

const std::vector<qm::Text>& keys() {
    static const auto k = makeKeys();
    return k;
}

void BM_CollectionKeyLookup(benchmark::State& state) {
    qm::Collection c;
    for (int i = 0; i < kItems; ++i) c.add(qm::Variant(int32_t{i}), keys()[static_cast<std::size_t>(i)]);
    std::size_t i = 0;
    for (auto _ : state) {
        const qm::Variant& v = c.at(keys()[i]);
        benchmark::DoNotOptimize(&v);
        i = (i + 7) % kItems;
    }
}
BENCHMARK(BM_CollectionKeyLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<qm::Text, qm::Variant> m;
    for (int i = 0; i < kItems; ++i) m.emplace(keys()[static_cast<std::size_t>(i)], qm::Variant(int32_t{i}));
    std::size_t i = 0;
    for (auto _ : state) {
        auto it = m.find(keys()[i]);
        benchmark::DoNotOptimize(&it->second);
        i = (i + 7) % kItems;
    }
}
BENCHMARK(BM_UnorderedMapLookup);

class Sumador : public qm::Dispatchable<Sumador> {
public:
    static constexpr const wchar_t* kClassName = L"Sumador";
    static void describe(qm::Members<Sumador>& m) { m.method(L"lngSumar", &Sumador::lngSumar); }
    // Out of line, so the direct call is a real virtual call and not inlined away.
    __attribute__((noinline)) virtual int32_t lngSumar(int32_t a, int32_t b) { return a + b; }
};

// The name as declared, and in other case (matched without regard to case).
void BM_CallByName(benchmark::State& state) {
    qm::ObjectRef o = std::make_shared<Sumador>();
    const qm::Text name = state.range(0) ? L"LNGSUMAR" : L"lngSumar";
    qm::Args args{qm::Variant(int32_t{1}), qm::Variant(int32_t{2})};
    for (auto _ : state) {
        qm::Variant r = o->Invoke(name, qm::CallKind::Method, args);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CallByName)->Arg(0)->Arg(1);

void BM_DirectVirtualCall(benchmark::State& state) {
    auto s = std::make_shared<Sumador>();
    Sumador* volatile p = s.get();
    int32_t a = 1, b = 2;
    for (auto _ : state) {
        int32_t r = p->lngSumar(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DirectVirtualCall);

}  // namespace

BENCHMARK_MAIN();
