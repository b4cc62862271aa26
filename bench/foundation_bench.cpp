// Key look-up in the keyed collection against std::unordered_map, and a call by member name
// against a direct virtual call: with the name and the arguments made once, and as a host writes
// it, a literal name and a fresh argument list on every call. The run prints the ratio of the
// fresh call to the direct one against its target (within 20x) and fails when a call fails,
// answers a wrong sum, a box appears or the target is missed.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "bench/bench_support.h"
#include "common/collection.h"
#include "platform/automation/object.h"

namespace {

constexpr int kItems = 100000;
constexpr double kTargetRatio = 20.0;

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

constexpr int kRepetitions = 5;

// No box may appear during the run (none is expected: calls by name raise, they show nothing).
qm::bench::Guard& guard() {
    static qm::bench::Guard g;
    return g;
}

// Each way checks every sum, so a call that fails or answers wrong fails the run.
void wrongSum(benchmark::State& state, const char* way) {
    qm::bench::fail(std::string(way) + " answered a wrong sum");
    qm::bench::check(state);
}

// The name and the argument list made once and reused, the name as declared and in other case
// (matched without regard to case).
void BM_CallByNameReused(benchmark::State& state) {
    guard();
    qm::ObjectRef o = std::make_shared<Sumador>();
    const qm::Text name = state.range(0) ? L"LNGSUMAR" : L"lngSumar";
    qm::Args args{qm::Variant(int32_t{1}), qm::Variant(int32_t{2})};
    qm::bench::attempt([&] {
        for (auto _ : state) {
            qm::Variant r = o->Invoke(name, qm::CallKind::Method, args);
            const int32_t* sum = r.getIf<int32_t>();
            if (!sum || *sum != 3) return wrongSum(state, "the call by name");
        }
    });
    qm::bench::check(state);
}
BENCHMARK(BM_CallByNameReused)->Arg(0)->Arg(1)->Repetitions(kRepetitions);

// As a host writes it: the member's name as a literal and a fresh argument list on every call.
void BM_CallByNameFresh(benchmark::State& state) {
    guard();
    qm::ObjectRef o = std::make_shared<Sumador>();
    int32_t a = 1;
    const int32_t b = 2;
    qm::bench::attempt([&] {
        for (auto _ : state) {
            qm::Variant r = qm::callMethod(o, L"lngSumar", {a, b});
            const int32_t* sum = r.getIf<int32_t>();
            if (!sum || *sum != a + b) return wrongSum(state, "the call by name");
            a = (a + 1) & 0xFFFF;
        }
    });
    qm::bench::check(state);
}
BENCHMARK(BM_CallByNameFresh)->Repetitions(kRepetitions);

void BM_DirectVirtualCall(benchmark::State& state) {
    guard();
    auto s = std::make_shared<Sumador>();
    Sumador* volatile p = s.get();
    int32_t a = 1;
    const int32_t b = 2;
    for (auto _ : state) {
        int32_t r = p->lngSumar(a, b);
        if (r != a + b) return wrongSum(state, "the direct call");
        a = (a + 1) & 0xFFFF;
    }
    qm::bench::check(state);
}
BENCHMARK(BM_DirectVirtualCall)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        r.ratio("call by name, literal name and fresh arguments / direct virtual call", "BM_CallByNameFresh",
                "BM_DirectVirtualCall", qm::bench::Target{kTargetRatio, true});
        r.ratio("call by name, name and arguments reused / direct virtual call", "BM_CallByNameReused/0",
                "BM_DirectVirtualCall");
    });
}
