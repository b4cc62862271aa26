// Entity instances of a 40-property entity created with their defaults and filled value by value,
// as the SQL manager does for every row it reads, against the same work done on a
// std::map<std::wstring, Variant> per instance and on a std::vector<Variant> per instance, in the
// same run, for 10,000 and 100,000 instances. Every way starts from the same defaults, checks the
// kind of every value it stores and ends with the same values, which are compared afterwards. The
// run prints the time ratios (fastest and median run) and the heap each filled instance keeps,
// counted with mallinfo2 and with a replaced operator new, against their targets (within 1.5x of
// the map), and fails when a message box appears, a call fails, a way ends with other values or a
// target is missed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "entities/gestor_objetos.h"
#include "platform/platform.h"
#include "platform/ui/desktop.h"
#include "tests/support/memory_storage.h"

// Allocations counted for the memory figures (the libraries' included: the replacement is the
// process's).
namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: the compiler would otherwise pair the standard new it sees with this free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using qm::Text;
using qm::Variant;
using qm::entities::clsgestorObjetos;
using qm::testing::PropertyRow;

constexpr int kPropiedades = 40;
constexpr int kFilas = 16;  // distinct value rows, taken in turn
constexpr double kTargetTime = 1.5, kTargetMemory = 1.5;

const wchar_t* const kTipos[] = {L"STR", L"LNG", L"CUR", L"BOO"};

Text nombre(int i) { return L"PROPIEDAD_" + std::to_wstring(i); }

// The value of property i in value row r: of the property's memory type.
Variant valor(int i, int r) {
    switch (i % 4) {
        case 0: return Variant(L"Muñoz Ibáñez, Iñaki " + std::to_wstring(r * 100 + i));
        case 1: return Variant(int32_t{1000 * r + i});
        case 2: return Variant(qm::Currency::fromUnits(int64_t{12345678} * (r + 1) + i));
        default: return Variant((r + i) % 3 == 0);
    }
}

struct Bench {
    std::shared_ptr<qm::ui::ScriptedDesktop> desk = std::make_shared<qm::ui::ScriptedDesktop>();
    qm::ForwardingPlatform platform{qm::platform()};
    qm::PlatformInstallation installed{platform};
    std::shared_ptr<clsgestorObjetos> gestor = std::make_shared<clsgestorObjetos>();
    const Text entidad = L"DECLARACION";
    std::vector<Text> nombres;
    std::vector<Variant> defectos;            // the defaults every way starts from
    std::vector<std::vector<Variant>> filas;  // the values stored
    bool failed = false;

    // Times of every run (seconds) and heap per filled instance, by way and instance count.
    std::map<std::pair<std::string, int>, std::vector<double>> times;
    std::map<std::pair<std::string, int>, std::pair<double, double>> memory;  // bytes, allocations

    Bench() {
        platform.setDesktop(desk);
        auto almacen = qm::testing::objetosStorage();
        for (int i = 0; i < kPropiedades; ++i) {
            almacen->rows.push_back(PropertyRow{.objeto = entidad,
                                                .orden = std::to_wstring(i + 1),
                                                .campo = nombre(i),
                                                .tipo = kTipos[i % 4],
                                                .val_def = i % 4 == 1 ? L"2003" : (i % 4 == 2 ? L"12.5" : L""),
                                                .contador = std::to_wstring(i + 1),
                                                .partida = std::to_wstring(i + 1)}
                                        .columns());
            nombres.push_back(nombre(i));
        }
        if (!gestor->booCargarGestorObjetos(almacen)) fail("the entity manager did not load");
        auto o = qm::Collection::create();
        if (!gestor->booCrearObjeto(entidad, o)) fail("booCrearObjeto failed");
        for (const Text& n : nombres) defectos.push_back(o->at(n));
        for (int r = 0; r < kFilas; ++r) {
            filas.emplace_back();
            for (int i = 0; i < kPropiedades; ++i) filas.back().push_back(valor(i, r));
        }
        if (!desk->boxes().empty()) fail("a message box appeared while loading");
    }

    void fail(const char* why) {
        failed = true;
        std::fprintf(stderr, "FAILED: %s\n", why);
    }
    const std::vector<Variant>& fila(int n) const { return filas[static_cast<std::size_t>(n % kFilas)]; }
};

Bench& bench() {
    static Bench b;
    return b;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

// Runs one way: `crear(n)` makes and fills instance n into the way's holder, `comprobar` then
// checks every instance's values. Time covers creation and filling only.
template <class Holder, class Crear, class Comprobar>
void run(benchmark::State& state, const char* way, Crear crear, Comprobar comprobar) {
    Bench& b = bench();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Holder holder;
        holder.reserve(static_cast<std::size_t>(n));
        const std::size_t heapBefore = heapInUse(), allocationsBefore = allocations;
        auto start = std::chrono::steady_clock::now();
        bool ok = true;
        for (int k = 0; k < n; ++k) ok &= crear(holder, k);
        auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        b.times[{way, n}].push_back(seconds);
        b.memory[{way, n}] = {static_cast<double>(heapInUse() - heapBefore) / n,
                              static_cast<double>(allocations - allocationsBefore) / n};
        if (!ok) {
            b.fail("a call failed");
            state.SkipWithError("a call failed");
        }
        if (!b.desk->boxes().empty()) {
            b.fail("a message box appeared");
            state.SkipWithError("a message box appeared");
        }
        for (int k = 0; k < n && ok; ++k) ok = comprobar(holder[static_cast<std::size_t>(k)], b.fila(k));
        if (!ok) {
            b.fail("the values stored are not those assigned");
            state.SkipWithError("the values stored are not those assigned");
        }
        benchmark::DoNotOptimize(holder.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Instancias(benchmark::State& state) {
    Bench& b = bench();
    clsgestorObjetos& gestor = *b.gestor;
    run<std::vector<qm::CollectionRef>>(
        state, "instances",
        [&](std::vector<qm::CollectionRef>& holder, int k) {
            auto o = qm::Collection::create();
            bool ok = gestor.booCrearObjeto(b.entidad, o);
            const std::vector<Variant>& fila = b.fila(k);
            for (int i = 0; i < kPropiedades; ++i) ok &= gestor.AsignarValor(b.entidad, b.nombres[i], fila[i], o);
            holder.push_back(std::move(o));
            return ok;
        },
        [&](const qm::CollectionRef& o, const std::vector<Variant>& fila) {
            if (o->Count() != kPropiedades) return false;
            for (int i = 0; i < kPropiedades; ++i)
                if (!(o->at(b.nombres[i]) == fila[i])) return false;
            return true;
        });
}

using Mapa = std::map<std::wstring, Variant>;

void BM_Mapa(benchmark::State& state) {
    Bench& b = bench();
    run<std::vector<Mapa>>(
        state, "map",
        [&](std::vector<Mapa>& holder, int k) {
            Mapa m;
            for (int i = 0; i < kPropiedades; ++i) m.emplace(b.nombres[i], b.defectos[i]);
            const std::vector<Variant>& fila = b.fila(k);
            bool ok = true;
            for (int i = 0; i < kPropiedades; ++i) {
                auto it = m.find(b.nombres[i]);
                if (it == m.end() || it->second.vt() != fila[i].vt()) {
                    ok = false;
                    continue;
                }
                it->second = fila[i];
            }
            holder.push_back(std::move(m));
            return ok;
        },
        [&](const Mapa& m, const std::vector<Variant>& fila) {
            if (m.size() != kPropiedades) return false;
            for (int i = 0; i < kPropiedades; ++i)
                if (!(m.at(b.nombres[i]) == fila[i])) return false;
            return true;
        });
}

void BM_Vector(benchmark::State& state) {
    Bench& b = bench();
    run<std::vector<std::vector<Variant>>>(
        state, "vector",
        [&](std::vector<std::vector<Variant>>& holder, int k) {
            std::vector<Variant> v(b.defectos);
            const std::vector<Variant>& fila = b.fila(k);
            bool ok = true;
            for (int i = 0; i < kPropiedades; ++i) {
                if (v[static_cast<std::size_t>(i)].vt() != fila[i].vt()) {
                    ok = false;
                    continue;
                }
                v[static_cast<std::size_t>(i)] = fila[i];
            }
            holder.push_back(std::move(v));
            return ok;
        },
        [&](const std::vector<Variant>& v, const std::vector<Variant>& fila) { return v == fila; });
}

BENCHMARK(BM_Instancias)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mapa)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vector)->Arg(10000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instancias)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mapa)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vector)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

double minimo(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Prints as the console does and notes a benchmark that reported an error.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.error_occurred) failed = true;
    }
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench& b = bench();
    Reporter reporter;
    if (!b.failed) benchmark::RunSpecifiedBenchmarks(&reporter);
    bool failed = reporter.failed || b.failed;
    for (int n : {10000, 100000}) {
        auto t = [&](const char* way) { return b.times[{way, n}]; };
        if (t("instances").empty() || t("map").empty() || t("vector").empty()) continue;
        const double ratioMin = minimo(t("instances")) / minimo(t("map"));
        const double ratioMedian = mediana(t("instances")) / mediana(t("map"));
        const bool within = ratioMin <= kTargetTime;
        std::printf(
            "%d instances created and filled / map per instance: fastest %.2fx, median %.2fx "
            "(target: within %.1fx) %s\n",
            n, ratioMin, ratioMedian, kTargetTime, within ? "ok" : "OVER TARGET");
        std::printf("%d instances created and filled / vector per instance: fastest %.2fx, median %.2fx\n", n,
                    minimo(t("instances")) / minimo(t("vector")), mediana(t("instances")) / mediana(t("vector")));
        failed = failed || !within;
        auto m = [&](const char* way) { return b.memory[{way, n}]; };
        const double memoryRatio = m("instances").first / m("map").first;
        const bool memoryWithin = memoryRatio <= kTargetMemory;
        for (const char* way : {"instances", "map", "vector"})
            std::printf("%d instances, memory per filled instance, %s: %.0f bytes in %.1f allocations\n", n, way,
                        m(way).first, m(way).second);
        std::printf("%d instances, memory per filled instance / map: %.2fx (target: within %.1fx) %s\n", n, memoryRatio,
                    kTargetMemory, memoryWithin ? "ok" : "OVER TARGET");
        failed = failed || !memoryWithin;
    }
    if (failed)
        std::fprintf(stderr, "FAILED: a box appeared, a call failed, a value differed or a target was missed\n");
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
