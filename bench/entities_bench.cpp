// Entity instances of a 40-property entity created with their defaults and filled value by value,
// as the SQL manager does for every row it reads, against the same work done on a
// std::map<std::wstring, Variant> per instance and on a std::vector<Variant> per instance, in the
// same run, for 10,000 and 100,000 instances. Every way starts from the same defaults, checks the
// kind of every value it stores and ends with the same values, which are compared afterwards
// (outside the time, as is the release of the instances). The run prints the time ratios and the
// heap each filled instance keeps, counted with mallinfo2 and with a replaced operator new,
// against their targets (within 1.5x of the map), and fails when a message box appears, a call
// fails or a way ends with other values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "entities/gestor_objetos.h"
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

namespace bench = qm::bench;
using qm::Text;
using qm::Variant;
using qm::entities::clsgestorObjetos;
using qm::testing::PropertyRow;

constexpr int kPropiedades = 40;
constexpr int kFilas = 16;  // distinct value rows, taken in turn
constexpr double kTarget = 1.5;

// The order is tied to the switch in BM_CrearYRellenarInstancias: both use i % 4 to pair a
// property with its type and value.
const wchar_t* const kTipos[] = {L"STR", L"LNG", L"CUR", L"BOO"};

// Used for the definitions and for the assignments, so the names match.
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

struct Escenario {
    bench::Guard guard;  // first: no box may appear from here on
    std::shared_ptr<clsgestorObjetos> gestor = std::make_shared<clsgestorObjetos>();
    const Text entidad = L"DECLARACION";
    std::vector<Text> nombres;
    std::vector<Variant> defectos;            // the defaults every way starts from
    std::vector<std::vector<Variant>> filas;  // the values stored
    // Heap per filled instance (bytes, allocations), by way and instance count.
    std::map<std::pair<std::string, int>, std::pair<double, double>> memoria;

    Escenario() {
        bench::attempt([&] { preparar(); });
    }

    void preparar() {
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
        if (!bench::expect(gestor->booCargarGestorObjetos(almacen), "booCargarGestorObjetos")) return;
        auto o = qm::Collection::create();
        if (!bench::expect(gestor->booCrearObjeto(entidad, o), "booCrearObjeto")) return;
        for (const Text& n : nombres) defectos.push_back(o->at(n));
        for (int r = 0; r < kFilas; ++r) {
            filas.emplace_back();
            for (int i = 0; i < kPropiedades; ++i) filas.back().push_back(valor(i, r));
        }
    }

    const std::vector<Variant>& fila(int n) const { return filas[static_cast<std::size_t>(n % kFilas)]; }
};

Escenario& escenario() {
    static Escenario e;
    return e;
}

using qm::bench::heapInUse;

// Runs one way: `crear(holder, k)` makes and fills instance k into the way's holder, `comprobar`
// then checks every instance's values, outside the time.
template <class Holder, class Crear, class Comprobar>
void run(benchmark::State& state, const char* way, Crear crear, Comprobar comprobar) {
    Escenario& e = escenario();
    if (!bench::check(state)) return;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            Holder holder;
            holder.reserve(static_cast<std::size_t>(n));
            const std::size_t heapBefore = heapInUse(), allocationsBefore = allocations;
            state.ResumeTiming();
            bool ok = true;
            for (int k = 0; k < n; ++k) ok &= crear(holder, k);
            state.PauseTiming();
            e.memoria[{way, n}] = {static_cast<double>(heapInUse() - heapBefore) / n,
                                   static_cast<double>(allocations - allocationsBefore) / n};
            bench::expect(ok, std::string(way) + ": a call failed");
            for (int k = 0; k < n && ok; ++k) ok = comprobar(holder[static_cast<std::size_t>(k)], e.fila(k));
            bench::expect(ok, std::string(way) + ": the values stored are not those assigned");
            benchmark::DoNotOptimize(holder.data());
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    bench::check(state);
}

void BM_Instancias(benchmark::State& state) {
    Escenario& e = escenario();
    clsgestorObjetos& gestor = *e.gestor;
    run<std::vector<qm::CollectionRef>>(
        state, "instances",
        [&](std::vector<qm::CollectionRef>& holder, int k) {
            auto o = qm::Collection::create();
            bool ok = gestor.booCrearObjeto(e.entidad, o);
            const std::vector<Variant>& fila = e.fila(k);
            for (int i = 0; i < kPropiedades; ++i) ok &= gestor.AsignarValor(e.entidad, e.nombres[i], fila[i], o);
            holder.push_back(std::move(o));
            return ok;
        },
        [&](const qm::CollectionRef& o, const std::vector<Variant>& fila) {
            if (o->Count() != kPropiedades) return false;
            for (int i = 0; i < kPropiedades; ++i)
                if (!(o->at(e.nombres[i]) == fila[i])) return false;
            return true;
        });
}

using Mapa = std::map<std::wstring, Variant>;

void BM_Mapa(benchmark::State& state) {
    Escenario& e = escenario();
    run<std::vector<Mapa>>(
        state, "map",
        [&](std::vector<Mapa>& holder, int k) {
            Mapa m;
            for (int i = 0; i < kPropiedades; ++i) m.emplace(e.nombres[i], e.defectos[i]);
            const std::vector<Variant>& fila = e.fila(k);
            bool ok = true;
            for (int i = 0; i < kPropiedades; ++i) {
                auto it = m.find(e.nombres[i]);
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
                if (!(m.at(e.nombres[i]) == fila[i])) return false;
            return true;
        });
}

void BM_Vector(benchmark::State& state) {
    Escenario& e = escenario();
    run<std::vector<std::vector<Variant>>>(
        state, "vector",
        [&](std::vector<std::vector<Variant>>& holder, int k) {
            std::vector<Variant> v(e.defectos);
            const std::vector<Variant>& fila = e.fila(k);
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

void tamanos(benchmark::internal::Benchmark* b) { b->Apply(bench::repeated)->Repetitions(5)->Arg(10000)->Arg(100000); }
BENCHMARK(BM_Instancias)->Apply(tamanos);
BENCHMARK(BM_Mapa)->Apply(tamanos);
BENCHMARK(BM_Vector)->Apply(tamanos);

}  // namespace

int main(int argc, char** argv) {
    return bench::run(argc, argv, [](bench::Reporter& r) {
        Escenario& e = escenario();
        for (int n : {10000, 100000}) {
            const std::string a = "/" + std::to_string(n), cuantas = std::to_string(n) + " instances";
            r.ratio(cuantas + " created and filled against a map per instance", "BM_Instancias" + a, "BM_Mapa" + a,
                    bench::Target{kTarget});
            r.ratio(cuantas + " created and filled against a vector per instance", "BM_Instancias" + a,
                    "BM_Vector" + a);
            auto m = [&](const char* way) { return e.memoria[{way, n}]; };
            for (const char* way : {"instances", "map", "vector"})
                std::printf("%s, memory per filled instance, %s: %.0f bytes in %.1f allocations\n", cuantas.c_str(),
                            way, m(way).first, m(way).second);
            if (m("map").first > 0) {
                const double ratio = m("instances").first / m("map").first;
                std::printf("%s, memory per filled instance against a map: %.2fx (target: within %gx) %s\n",
                            cuantas.c_str(), ratio, kTarget, ratio <= kTarget ? "ok" : "OVER TARGET");
            }
        }
    });
}
