// The SQL manager on a 40-property entity: INSERT statements generated for 100,000 instances,
// and 100,000 database rows turned back into instances through booBAS_MEM. The entity manager is
// the real one, created by name and loaded from definitions kept in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "common/collection.h"
#include "platform/automation/registry.h"
#include "platform/platform.h"
#include "platform/ui/desktop.h"
#include "statements/gestor_conex_sql.h"
#include "tests/support/memory_storage.h"

namespace {

using qm::Collection;
using qm::CollectionRef;
using qm::Text;
using qm::Variant;

constexpr int kPropiedades = 40;
constexpr int kInstancias = 100000;
constexpr int kDistintas = 1000;  // distinct instances and rows, cycled to reach 100,000

const wchar_t* tipoMemoria(int i) {
    static const wchar_t* const tipos[] = {L"STR", L"CUR", L"LNG", L"BOO"};
    return tipos[i % 4];
}
// Two digits, so that nombre(L"P", 7) gives "P07" and the names sort in numeric order. The buffer
// holds 15 characters and the terminator, so the prefix must be short.
Text nombre(const wchar_t* prefijo, int i) {
    wchar_t b[16];
    std::swprintf(b, 16, L"%ls%02d", prefijo, i);
    return b;
}

// One item per value, added without a key: the position alone says which column it belongs to.
CollectionRef fila(const std::vector<Text>& v) {
    auto c = Collection::create();
    for (const auto& t : v) c->add(Variant(t));
    return c;
}

// Definitions, instances and rows are built once and shared by the three benchmarks, so what they
// time is the SQL manager and the entity manager, not the making of test data.
struct Escenario {
    qm::ObjectRef gestor;
    qm::statements::clsGestorConexSQL sql;
    std::vector<CollectionRef> datos;  // colObjetos, each holding one instance
    std::vector<CollectionRef> filas;  // database rows in column order
    qm::ForwardingPlatform plataforma{qm::platform()};
    qm::PlatformInstallation instalada{plataforma};

    // The order is fixed: the desktop first, then the entity definitions, then the connections
    // that refer to them, and last the instances, which need the loaded entity manager.
    Escenario() {
        plataforma.setDesktop(std::make_shared<qm::ui::ScriptedDesktop>());
        auto objetos = qm::testing::objetosStorage();
        for (int i = 1; i <= kPropiedades; ++i) {
            const Text t = tipoMemoria(i);
            // Values go by position, so one added or dropped would shift all those after it.
            objetos->rows.push_back({L"RENTA",
                                     std::to_wstring(i),
                                     nombre(L"P", i),
                                     L"Descripción",
                                     L"Azalpena",
                                     t,
                                     L"N",
                                     L"",
                                     t == L"CUR" ? L"2" : L"30",
                                     L"",
                                     std::to_wstring(i),
                                     L"",
                                     L"",
                                     L"TEXTO",
                                     L"2",
                                     L"",
                                     L"0",
                                     L"",
                                     L"0",
                                     L"N",
                                     L"0"});
        }
        gestor = qm::CreateObject(L"QM47_Entities.clsgestorObjetos");
        // Without the definitions no figure would mean anything, so the run ends here, and in
        // builds with NDEBUG too, where an assert would be dropped.
        if (qm::callMethod(gestor, L"booCargarGestorObjetos", {Variant(qm::ObjectRef(objetos))}) != Variant(true))
            std::abort();

        auto conexiones = std::make_shared<qm::testing::MemoryStorage>(
            L"INTERFACES_BAS",
            std::vector<Text>{L"CONEXION", L"TABLA", L"CAMPO", L"CLAVE", L"OBJETO", L"PROPIEDAD", L"TIPO_BAS"});
        // Column C01 is tied to property P01 and so on up to 40, and only C01 is marked as a key.
        // Amounts and LNG are stored as NUM, the other types as TXT.
        for (int i = 1; i <= kPropiedades; ++i) {
            const Text t = tipoMemoria(i);
            conexiones->rows.push_back({L"RENTAS", L"RENTAS", nombre(L"C", i), i == 1 ? L"S" : L"N", L"RENTA",
                                        nombre(L"P", i), (t == L"CUR" || t == L"LNG") ? L"NUM" : L"TXT"});
        }
        Variant a{qm::ObjectRef(conexiones)};
        if (!sql.booCargarConexiones(a)) std::abort();

        for (int n = 0; n < kDistintas; ++n) {
            auto instancia = Collection::create();
            qm::Args crear{Variant(L"RENTA"), Variant(instancia)};
            qm::CallByName(gestor, L"booCrearObjeto", qm::CallKind::Method, crear);
            // Gathers the texts of the row while the instance is filled, one for each property
            // from 1 to 40, so that the n-th row goes with the n-th instance.
            std::vector<Text> valores;
            for (int i = 1; i <= kPropiedades; ++i) {
                Variant v;
                switch (i % 4) {
                    case 0:
                        v = Variant(n % 2 == 0);
                        valores.push_back(n % 2 == 0 ? L"S" : L"N");
                        break;
                    case 1:
                        v = Variant(L"Texto d'Añorga " + std::to_wstring(n));
                        valores.push_back(v.text());
                        break;
                    case 2:
                        v = Variant(qm::Currency::fromUnits(int64_t{n} * 12345 + 10000));
                        valores.push_back(std::to_wstring(n) + L".25");
                        break;
                    case 3:
                        v = Variant(int32_t{n * 7 + i});
                        valores.push_back(std::to_wstring(n * 7 + i));
                        break;
                }
                // The value goes in by property name, into the instance that booCrearObjeto has
                // just prepared.
                qm::Args asignar{Variant(L"RENTA"), Variant(nombre(L"P", i)), v, Variant(instancia)};
                qm::CallByName(gestor, L"AsignarValor", qm::CallKind::Method, asignar);
            }
            auto d = Collection::create();
            // The key is the object name that the connection rows give for each column.
            d->add(Variant(instancia), Text(L"RENTA"));
            datos.push_back(d);
            filas.push_back(fila(valores));
        }
    }
};

// Built on the first call, before the timed loop of whichever benchmark runs first.
Escenario& escenario() {
    static Escenario e;
    return e;
}

void BM_GenerarINSERT_100000(benchmark::State& state) {
    auto& e = escenario();
    Variant g(e.gestor);
    std::size_t largo = 0;
    for (auto _ : state) {
        // s refers to this same collection, so the statements that booGenerarINSERT adds through s
        // are counted and cleared through sql.
        auto sql = Collection::create();
        Variant s(sql);
        for (int n = 0; n < kInstancias; ++n) {
            // The remainder walks through the 1,000 instances again and again: n = 1000 is back at
            // the first, and each serves 100 times per iteration.
            Variant d(e.datos[static_cast<std::size_t>(n % kDistintas)]);
            if (!e.sql.booGenerarINSERT(L"RENTAS", d, g, s)) state.SkipWithError("INSERT");
            // The host runs each statement as it comes; keep only the last ones.
            if (sql->Count() == 1000) {
                // The length is taken from the first statement held, before clear() drops it.
                // Emptying at 1,000 also keeps the memory in use from growing with kInstancias.
                largo = sql->at(1).text().size();
                sql->clear();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
    // The length of a sample statement, printed beside the time, so that a change in speed can be
    // told from a change in the text generated.
    state.counters["chars_per_statement"] = static_cast<double>(largo);
}
// No iteration count is fixed, so the library chooses how many to run.
BENCHMARK(BM_GenerarINSERT_100000)->Unit(benchmark::kMillisecond);

// Each row gets a fresh instance from the entity manager, as the grid controller does.
void BM_BAS_MEM_100000(benchmark::State& state) {
    auto& e = escenario();
    Variant g(e.gestor);
    for (auto _ : state) {
        for (int n = 0; n < kInstancias; ++n) {
            // Creating the instance is inside the timing; set against the benchmark with one
            // instance, the difference is the cost of creation.
            auto instancia = Collection::create();
            qm::Args crear{Variant(L"RENTA"), Variant(instancia)};
            qm::CallByName(e.gestor, L"booCrearObjeto", qm::CallKind::Method, crear);
            auto mem = Collection::create();
            mem->add(Variant(instancia), Text(L"RENTA"));
            Variant f(e.filas[static_cast<std::size_t>(n % kDistintas)]), m(mem);
            // The result has to be exactly true. An error marks the run but does not leave the
            // loop.
            if (e.sql.booBAS_MEM(L"RENTAS", f, m, g) != Variant(true)) state.SkipWithError("BAS_MEM");
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
}
BENCHMARK(BM_BAS_MEM_100000)->Unit(benchmark::kMillisecond);

// The same rows into one instance reused, so only the conversion and AsignarValor are measured.
void BM_BAS_MEM_100000_OneInstance(benchmark::State& state) {
    auto& e = escenario();
    Variant g(e.gestor);
    // Made once, before the timing. Each row is then written over the values of the one before.
    auto instancia = Collection::create();
    qm::Args crear{Variant(L"RENTA"), Variant(instancia)};
    qm::CallByName(e.gestor, L"booCrearObjeto", qm::CallKind::Method, crear);
    auto mem = Collection::create();
    mem->add(Variant(instancia), Text(L"RENTA"));
    Variant m(mem);
    for (auto _ : state) {
        for (int n = 0; n < kInstancias; ++n) {
            Variant f(e.filas[static_cast<std::size_t>(n % kDistintas)]);
            if (e.sql.booBAS_MEM(L"RENTAS", f, m, g) != Variant(true)) state.SkipWithError("BAS_MEM");
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
}
BENCHMARK(BM_BAS_MEM_100000_OneInstance)->Unit(benchmark::kMillisecond);

}  // namespace
// The library's own main prints the times; this program sets no target, so a slower run still ends
// normally.
BENCHMARK_MAIN();
