// Entity instances: 100,000 instances of a 40-property entity created with their defaults and
// filled value by value, as the SQL manager does for every row it reads.
#include <benchmark/benchmark.h>

#include "entities/gestor_objetos.h"
#include "tests/support/memory_storage.h"

namespace {

using qm::Text;
using qm::Variant;
using qm::entities::clsgestorObjetos;
using qm::testing::PropertyRow;

constexpr int kInstancias = 100000;
// A multiple of four, so each type in kTipos gets ten properties.
constexpr int kPropiedades = 40;

// The order is tied to the switch in BM_CrearYRellenarInstancias: both use i % 4 to pair a
// property with its type and value.
const wchar_t* const kTipos[] = {L"STR", L"LNG", L"CUR", L"BOO"};

// Used for the definitions and for the assignments, so the names match.
Text nombre(int i) { return L"PROPIEDAD_" + std::to_wstring(i); }

// Puts the 40 definitions in the in-memory storage before the manager loads them. Order and
// counters start at 1, and the LNG properties have 2003 as their default.
std::shared_ptr<clsgestorObjetos> gestorCargado() {
    auto almacen = qm::testing::objetosStorage();
    for (int i = 0; i < kPropiedades; ++i) {
        almacen->rows.push_back(PropertyRow{.objeto = L"DECLARACION",
                                            .orden = std::to_wstring(i + 1),
                                            .campo = nombre(i),
                                            .tipo = kTipos[i % 4],
                                            .val_def = i % 4 == 1 ? L"2003" : L"",
                                            .contador = std::to_wstring(i + 1),
                                            .partida = std::to_wstring(i + 1)}
                                    .columns());
    }
    auto gestor = std::make_shared<clsgestorObjetos>();
    // Without loaded definitions the timings would mean nothing, so the program stops.
    if (!gestor->booCargarGestorObjetos(almacen)) std::abort();
    return gestor;
}

void BM_CrearYRellenarInstancias(benchmark::State& state) {
    auto gestor = gestorCargado();
    std::vector<Text> nombres;
    std::vector<Variant> valores;
    for (int i = 0; i < kPropiedades; ++i) {
        nombres.push_back(nombre(i));
        // The values are made before timing starts. For BOO, i % 8 == 3 alternates: true for 3,
        // false for 7, true for 11.
        switch (i % 4) {
            case 0: valores.emplace_back(Text(L"Texto de la propiedad ") + std::to_wstring(i)); break;
            case 1: valores.emplace_back(int32_t{i * 1000}); break;
            case 2: valores.emplace_back(qm::Currency::fromDouble(1234.5 + i)); break;
            default: valores.emplace_back(i % 8 == 3); break;
        }
    }
    const bool rellenar = state.range(0) != 0;
    for (auto _ : state) {
        // Declared inside the loop, so releasing the 100,000 instances is timed too and one pass's
        // memory is freed before the next.
        std::vector<qm::CollectionRef> instancias;
        instancias.reserve(kInstancias);
        for (int n = 0; n < kInstancias; ++n) {
            auto o = qm::Collection::create();
            gestor->booCrearObjeto(L"DECLARACION", o);
            // Filling adds 40 assignments by name per instance, 4,000,000 per pass; comparing with
            // rellenar:0 shows their cost.
            if (rellenar)
                for (int i = 0; i < kPropiedades; ++i) gestor->AsignarValor(L"DECLARACION", nombres[i], valores[i], o);
            instancias.push_back(std::move(o));
        }
        benchmark::DoNotOptimize(instancias.data());
    }
    // Counts instances, not properties, so both variants report comparable rates.
    state.SetItemsProcessed(state.iterations() * kInstancias);
}
// rellenar:1 creates and fills every property; rellenar:0 only creates (defaults).
BENCHMARK(BM_CrearYRellenarInstancias)->ArgName("rellenar")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
