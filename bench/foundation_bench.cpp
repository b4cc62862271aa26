// Key look-up in the keyed collection against std::unordered_map, and a call by member name
// against a direct virtual call: with the name and the arguments made once, and as a host writes
// it, a literal name and a fresh argument list on every call. The run prints the ratio of the
// fresh call to the direct one against its target (within 20x) and fails when a call fails,
// answers a wrong sum or the target is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>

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

// Each way checks every sum, so a call that fails or answers wrong stops the run.
constexpr int kRepetitions = 5;

// The name and the argument list made once and reused, the name as declared and in other case
// (matched without regard to case).
void BM_CallByNameReused(benchmark::State& state) {
    qm::ObjectRef o = std::make_shared<Sumador>();
    const qm::Text name = state.range(0) ? L"LNGSUMAR" : L"lngSumar";
    qm::Args args{qm::Variant(int32_t{1}), qm::Variant(int32_t{2})};
    try {
        for (auto _ : state) {
            qm::Variant r = o->Invoke(name, qm::CallKind::Method, args);
            const int32_t* sum = r.getIf<int32_t>();
            if (!sum || *sum != 3) {
                state.SkipWithError("the call by name answered a wrong sum");
                break;
            }
        }
    } catch (const std::exception& e) { state.SkipWithError(e.what()); }
}
BENCHMARK(BM_CallByNameReused)->Arg(0)->Arg(1)->Repetitions(kRepetitions);

// As a host writes it: the member's name as a literal and a fresh argument list on every call.
void BM_CallByNameFresh(benchmark::State& state) {
    qm::ObjectRef o = std::make_shared<Sumador>();
    int32_t a = 1;
    const int32_t b = 2;
    try {
        for (auto _ : state) {
            qm::Variant r = qm::callMethod(o, L"lngSumar", {a, b});
            const int32_t* sum = r.getIf<int32_t>();
            if (!sum || *sum != a + b) {
                state.SkipWithError("the call by name answered a wrong sum");
                break;
            }
            a = (a + 1) & 0xFFFF;
        }
    } catch (const std::exception& e) { state.SkipWithError(e.what()); }
}
BENCHMARK(BM_CallByNameFresh)->Repetitions(kRepetitions);

void BM_DirectVirtualCall(benchmark::State& state) {
    auto s = std::make_shared<Sumador>();
    Sumador* volatile p = s.get();
    int32_t a = 1;
    const int32_t b = 2;
    for (auto _ : state) {
        int32_t r = p->lngSumar(a, b);
        if (r != a + b) {
            state.SkipWithError("the direct call answered a wrong sum");
            break;
        }
        a = (a + 1) & 0xFFFF;
    }
}
BENCHMARK(BM_DirectVirtualCall)->Repetitions(kRepetitions);

// Prints as the console does and keeps the fastest repetition of each benchmark, in processor time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) failed = true;
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const double t = r.GetAdjustedCPUTime();
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            auto [it, added] = fastest.emplace(std::move(name), t);
            if (!added && t < it->second) it->second = t;
        }
    }
    double time(const std::string& name) const {
        auto it = fastest.find(name);
        return it == fastest.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> fastest;
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool failed = reporter.failed;
    const double direct = reporter.time("BM_DirectVirtualCall");
    const double fresh = reporter.time("BM_CallByNameFresh");
    const double reused = reporter.time("BM_CallByNameReused/0");
    if (direct > 0 && fresh > 0) {
        const double ratio = fresh / direct;
        const bool within = ratio <= kTargetRatio;
        std::printf(
            "call by name, literal name and fresh arguments / direct virtual call: %.1fx (target: within "
            "%.0fx) %s\n",
            ratio, kTargetRatio, within ? "ok" : "OVER TARGET");
        failed = failed || !within;
    }
    if (direct > 0 && reused > 0)
        std::printf("call by name, name and arguments reused / direct virtual call: %.1fx\n", reused / direct);
    if (failed) std::fprintf(stderr, "FAILED: a call failed or the target was missed\n");
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
