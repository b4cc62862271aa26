// The SQL manager on a 40-property entity: INSERT statements generated for 100,000 instances,
// and 100,000 database rows turned back into instances through booBAS_MEM. The entity manager is
// the real one, created by name and loaded from definitions kept in memory.
//
// Baselines, on the same values in the same run: a plain formatter writing the same INSERT texts
// (checked equal before anything is timed) and plain conversions of the same row texts into a
// vector of values (checked equal to what booBAS_MEM left in the instance).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "bench/bench_support.h"
#include "common/collection.h"
#include "platform/automation/registry.h"
#include "platform/system/codepage.h"
#include "statements/gestor_conex_sql.h"
#include "tests/support/memory_storage.h"

namespace {

using qm::Collection;
using qm::CollectionRef;
using qm::Currency;
using qm::Text;
using qm::Variant;
namespace bench = qm::bench;

constexpr int kPropiedades = 40;
constexpr int kInstancias = 100000;
constexpr int kDistintas = 1000;  // distinct instances and rows, cycled to reach 100,000
constexpr int kLargo = 30;        // NUM of the texts and whole numbers
constexpr int kDecimales = 2;     // NUM of the amounts

// Property i has the memory type kTipos[i % 4].
enum class Tipo { STR, CUR, LNG, BOO };
Tipo tipo(int i) {
    static const Tipo tipos[] = {Tipo::STR, Tipo::CUR, Tipo::LNG, Tipo::BOO};
    return tipos[i % 4];
}
const wchar_t* nombreTipo(Tipo t) {
    switch (t) {
        case Tipo::STR: return L"STR";
        case Tipo::CUR: return L"CUR";
        case Tipo::LNG: return L"LNG";
        case Tipo::BOO: return L"BOO";
    }
    return L"";
}
Text nombre(const wchar_t* prefijo, int i) {
    wchar_t b[16];
    std::swprintf(b, 16, L"%ls%02d", prefijo, i);
    return b;
}

// The value of property i of distinct instance n, and its database text (the row read back).
Variant valor(int n, int i) {
    switch (tipo(i)) {
        case Tipo::STR: return Variant(L"Texto d'Añorga " + std::to_wstring(n));
        case Tipo::CUR: return Variant(Currency::fromUnits(int64_t{n} * 12345 + 10000 + i));
        case Tipo::LNG: return Variant(int32_t{n * 7 + i});
        case Tipo::BOO: return Variant((n + i) % 2 == 0);
    }
    return Variant();
}
Text textoBAS(int n, int i) {
    switch (tipo(i)) {
        case Tipo::STR: return L"Texto d'Añorga " + std::to_wstring(n);
        case Tipo::CUR: return std::to_wstring(n) + L"." + std::to_wstring(10 + i);
        case Tipo::LNG: return std::to_wstring(n * 7 + i);
        case Tipo::BOO: return (n + i) % 2 == 0 ? L"S" : L"N";
    }
    return Text();
}

// ---- The plain ways -----------------------------------------------------------------------

// The INSERT text of one instance's values, in column order, written directly.
void insertPlano(const std::vector<Variant>& valores, Text& out) {
    static const Text cabecera = [] {
        Text t = L"INSERT INTO [RENTAS] (";
        for (int i = 1; i <= kPropiedades; ++i) t += (i > 1 ? L", [" : L"[") + nombre(L"C", i) + L"]";
        return t + L") VALUES (";
    }();
    out = cabecera;
    for (int i = 1; i <= kPropiedades; ++i) {
        if (i > 1) out += L", ";
        const Variant& v = valores[static_cast<std::size_t>(i - 1)];
        switch (tipo(i)) {
            case Tipo::STR: {
                const Text& t = v.text();
                if (t.empty()) {
                    out += L"NULL";
                    break;
                }
                out += L'\'';
                for (wchar_t c : qm::TextView(t).substr(0, kLargo)) {
                    if (c == L'\'') out += L'\'';
                    out += c;
                }
                out += L'\'';
                break;
            }
            case Tipo::CUR: {
                int64_t u = v.getIf<Currency>()->units;
                if (u == 0) {
                    out += L"NULL";
                    break;
                }
                bool negativo = u < 0;
                uint64_t a = negativo ? 0 - static_cast<uint64_t>(u) : static_cast<uint64_t>(u);
                a = (a + 50) / 100;  // two decimals, halves away from zero
                if (negativo) out += L'-';
                out += std::to_wstring(a / 100);
                out += L'.';
                out += static_cast<wchar_t>(L'0' + (a / 10) % 10);
                out += static_cast<wchar_t>(L'0' + a % 10);
                break;
            }
            case Tipo::LNG: {
                int32_t n = *v.getIf<int32_t>();
                out += n == 0 ? Text(L"NULL") : std::to_wstring(n);
                break;
            }
            case Tipo::BOO: out += *v.getIf<bool>() ? L"'S'" : L"'N'"; break;
        }
    }
    out += L')';
}

// One row's text of property i converted to its value, written directly.
void convertirPlano(int i, const Text& t, Variant& v) {
    switch (tipo(i)) {
        case Tipo::STR: v = Variant(t.size() > kLargo ? t.substr(0, kLargo) : t); break;
        case Tipo::CUR: {
            // Digits, "." and up to four decimals; the row's amounts have two.
            int64_t enteros = 0, fraccion = 0, escala = 10000;
            std::size_t k = 0;
            for (; k < t.size() && t[k] != L'.'; ++k) enteros = enteros * 10 + (t[k] - L'0');
            for (++k; k < t.size() && escala > 1; ++k) fraccion += (t[k] - L'0') * (escala /= 10);
            v = Variant(Currency::fromUnits(enteros * 10000 + fraccion));
            break;
        }
        case Tipo::LNG: v = Variant(static_cast<int32_t>(std::wcstol(t.c_str(), nullptr, 10))); break;
        case Tipo::BOO: v = Variant(t == L"S" || t == L"s"); break;
    }
}

// One row's texts converted to the values of an instance held by position.
void filaPlana(const std::vector<Text>& textos, std::vector<Variant>& valores) {
    for (int i = 1; i <= kPropiedades; ++i)
        convertirPlano(i, textos[static_cast<std::size_t>(i - 1)], valores[static_cast<std::size_t>(i - 1)]);
}

// The same into an instance keyed by property name, as the project's instances are: each value
// replaced in place under its name.
using InstanciaPlana = std::map<Text, Variant>;
const std::vector<Text>& nombresPropiedades() {
    static const std::vector<Text> nombres = [] {
        std::vector<Text> v;
        for (int i = 1; i <= kPropiedades; ++i) v.push_back(nombre(L"P", i));
        return v;
    }();
    return nombres;
}
void filaPlanaPorNombre(const std::vector<Text>& textos, InstanciaPlana& instancia) {
    const auto& nombres = nombresPropiedades();
    for (int i = 1; i <= kPropiedades; ++i)
        convertirPlano(i, textos[static_cast<std::size_t>(i - 1)], instancia[nombres[static_cast<std::size_t>(i - 1)]]);
}

// ---- The scenario -------------------------------------------------------------------------

struct Escenario {
    bench::Guard guard;  // first: no box may appear from here on
    qm::ObjectRef gestor;
    qm::statements::clsGestorConexSQL sql;
    std::vector<CollectionRef> datos;          // colObjetos, each holding one instance
    std::vector<std::vector<Variant>> planos;  // the same values, for the plain formatter
    std::vector<CollectionRef> filas;          // database rows in column order
    std::vector<std::vector<Text>> textos;     // the same rows, for the plain conversions

    Escenario() {
        bench::attempt([&] { preparar(); });
    }

    void preparar() {
        auto objetos = qm::testing::objetosStorage();
        for (int i = 1; i <= kPropiedades; ++i) {
            const Text t = nombreTipo(tipo(i));
            objetos->rows.push_back({L"RENTA",
                                     std::to_wstring(i),
                                     nombre(L"P", i),
                                     L"Descripción",
                                     L"Azalpena",
                                     t,
                                     L"N",
                                     L"",
                                     std::to_wstring(tipo(i) == Tipo::CUR ? kDecimales : kLargo),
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
        if (!bench::expect(
                qm::callMethod(gestor, L"booCargarGestorObjetos", {Variant(qm::ObjectRef(objetos))}) == Variant(true),
                "booCargarGestorObjetos"))
            return;

        auto conexiones = std::make_shared<qm::testing::MemoryStorage>(
            L"INTERFACES_BAS",
            std::vector<Text>{L"CONEXION", L"TABLA", L"CAMPO", L"CLAVE", L"OBJETO", L"PROPIEDAD", L"TIPO_BAS"});
        for (int i = 1; i <= kPropiedades; ++i) {
            const Tipo t = tipo(i);
            conexiones->rows.push_back({L"RENTAS", L"RENTAS", nombre(L"C", i), i == 1 ? L"S" : L"N", L"RENTA",
                                        nombre(L"P", i), (t == Tipo::CUR || t == Tipo::LNG) ? L"NUM" : L"TXT"});
        }
        Variant a{qm::ObjectRef(conexiones)};
        if (!bench::expect(sql.booCargarConexiones(a), "booCargarConexiones")) return;

        for (int n = 0; n < kDistintas; ++n) {
            CollectionRef instancia = nueva();
            std::vector<Variant> plano;
            std::vector<Text> fila;
            for (int i = 1; i <= kPropiedades; ++i) {
                Variant v = valor(n, i);
                qm::Args asignar{Variant(L"RENTA"), Variant(nombre(L"P", i)), v, Variant(instancia)};
                if (!bench::expect(
                        qm::CallByName(gestor, L"AsignarValor", qm::CallKind::Method, asignar) == Variant(true),
                        "AsignarValor"))
                    return;
                plano.push_back(std::move(v));
                fila.push_back(textoBAS(n, i));
            }
            auto d = Collection::create();
            d->add(Variant(instancia), Text(L"RENTA"));
            datos.push_back(d);
            planos.push_back(std::move(plano));
            auto f = Collection::create();
            for (const auto& t : fila) f->add(Variant(t));
            filas.push_back(f);
            textos.push_back(std::move(fila));
        }
        comprobarIguales();
    }

    CollectionRef nueva() {
        auto instancia = Collection::create();
        qm::Args crear{Variant(L"RENTA"), Variant(instancia)};
        bench::expect(qm::CallByName(gestor, L"booCrearObjeto", qm::CallKind::Method, crear) == Variant(true),
                      "booCrearObjeto");
        return instancia;
    }

    // The plain ways must do the same work: the same texts, the same values.
    void comprobarIguales() {
        Variant g(gestor);
        Text plano;
        std::vector<Variant> valores(kPropiedades);
        InstanciaPlana porNombre;
        CollectionRef instancia = nueva();
        auto mem = Collection::create();
        mem->add(Variant(instancia), Text(L"RENTA"));
        Variant m(mem);
        for (int n = 0; n < kDistintas; ++n) {
            auto sentencias = Collection::create();
            Variant d(datos[static_cast<std::size_t>(n)]), s(sentencias);
            if (!bench::expect(this->sql.booGenerarINSERT(L"RENTAS", d, g, s), "booGenerarINSERT")) return;
            insertPlano(planos[static_cast<std::size_t>(n)], plano);
            if (!bench::expect(sentencias->at(1).text() == plano,
                               "the plain INSERT differs:\n" + qm::codepage::toUtf8(sentencias->at(1).text()) + "\n" +
                                   qm::codepage::toUtf8(plano)))
                return;

            Variant f(filas[static_cast<std::size_t>(n)]);
            if (!bench::expect(this->sql.booBAS_MEM(L"RENTAS", f, m, g) == Variant(true), "booBAS_MEM")) return;
            filaPlana(textos[static_cast<std::size_t>(n)], valores);
            filaPlanaPorNombre(textos[static_cast<std::size_t>(n)], porNombre);
            for (int i = 1; i <= kPropiedades; ++i) {
                const Text p = nombre(L"P", i);
                if (!bench::expect(instancia->at(p) == valores[static_cast<std::size_t>(i - 1)] &&
                                       instancia->at(p) == porNombre[p],
                                   "the plain conversion differs at " + qm::codepage::toUtf8(p)))
                    return;
            }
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
    if (!bench::check(state)) return;
    Variant g(e.gestor);
    for (auto _ : state) {
        auto sql = Collection::create();
        Variant s(sql);
        for (int n = 0; n < kInstancias; ++n) {
            Variant d(e.datos[static_cast<std::size_t>(n % kDistintas)]);
            if (!e.sql.booGenerarINSERT(L"RENTAS", d, g, s)) {
                bench::fail("booGenerarINSERT");
                break;
            }
            // The host runs each statement as it comes; keep only the last ones.
            if (sql->Count() == 1000) sql->clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
    bench::check(state);
}
BENCHMARK(BM_GenerarINSERT_100000)->Apply(bench::repeated);

void BM_GenerarINSERT_100000_Plain(benchmark::State& state) {
    auto& e = escenario();
    if (!bench::check(state)) return;
    for (auto _ : state) {
        std::vector<Text> sql;
        sql.reserve(1000);
        Text texto;
        for (int n = 0; n < kInstancias; ++n) {
            insertPlano(e.planos[static_cast<std::size_t>(n % kDistintas)], texto);
            sql.push_back(std::move(texto));
            if (sql.size() == 1000) sql.clear();
        }
        benchmark::DoNotOptimize(sql.data());
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
}
BENCHMARK(BM_GenerarINSERT_100000_Plain)->Apply(bench::repeated);

// Each row gets a fresh instance from the entity manager, as the grid controller does.
void BM_BAS_MEM_100000(benchmark::State& state) {
    auto& e = escenario();
    if (!bench::check(state)) return;
    Variant g(e.gestor);
    for (auto _ : state) {
        for (int n = 0; n < kInstancias; ++n) {
            auto mem = Collection::create();
            mem->add(Variant(e.nueva()), Text(L"RENTA"));
            Variant f(e.filas[static_cast<std::size_t>(n % kDistintas)]), m(mem);
            if (e.sql.booBAS_MEM(L"RENTAS", f, m, g) != Variant(true)) {
                bench::fail("booBAS_MEM");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
    bench::check(state);
}
BENCHMARK(BM_BAS_MEM_100000)->Apply(bench::repeated);

// The same rows into one instance reused, so only the conversion and AsignarValor are measured.
void BM_BAS_MEM_100000_OneInstance(benchmark::State& state) {
    auto& e = escenario();
    if (!bench::check(state)) return;
    Variant g(e.gestor);
    auto mem = Collection::create();
    mem->add(Variant(e.nueva()), Text(L"RENTA"));
    Variant m(mem);
    for (auto _ : state) {
        for (int n = 0; n < kInstancias; ++n) {
            Variant f(e.filas[static_cast<std::size_t>(n % kDistintas)]);
            if (e.sql.booBAS_MEM(L"RENTAS", f, m, g) != Variant(true)) {
                bench::fail("booBAS_MEM");
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
    bench::check(state);
}
BENCHMARK(BM_BAS_MEM_100000_OneInstance)->Apply(bench::repeated);

// The same row texts converted into one instance keyed by property name, reused.
void BM_BAS_MEM_100000_Plain(benchmark::State& state) {
    auto& e = escenario();
    if (!bench::check(state)) return;
    InstanciaPlana instancia;
    for (auto _ : state) {
        for (int n = 0; n < kInstancias; ++n) {
            filaPlanaPorNombre(e.textos[static_cast<std::size_t>(n % kDistintas)], instancia);
            benchmark::DoNotOptimize(&instancia);
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
}
BENCHMARK(BM_BAS_MEM_100000_Plain)->Apply(bench::repeated);

// The conversions alone, into a vector of values by position: the floor of the work.
void BM_BAS_MEM_100000_PlainByPosition(benchmark::State& state) {
    auto& e = escenario();
    if (!bench::check(state)) return;
    std::vector<Variant> valores(kPropiedades);
    for (auto _ : state) {
        for (int n = 0; n < kInstancias; ++n) {
            filaPlana(e.textos[static_cast<std::size_t>(n % kDistintas)], valores);
            benchmark::DoNotOptimize(valores.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstancias);
}
BENCHMARK(BM_BAS_MEM_100000_PlainByPosition)->Apply(bench::repeated);

}  // namespace

int main(int argc, char** argv) {
    return bench::run(argc, argv, [](bench::Reporter& r) {
        r.ratio("INSERT generation against a plain formatter", "BM_GenerarINSERT_100000",
                "BM_GenerarINSERT_100000_Plain", bench::Target{3.0});
        r.ratio("booBAS_MEM into one instance against plain conversions", "BM_BAS_MEM_100000_OneInstance",
                "BM_BAS_MEM_100000_Plain", bench::Target{3.0});
        r.ratio("booBAS_MEM into a fresh instance against plain conversions", "BM_BAS_MEM_100000",
                "BM_BAS_MEM_100000_Plain");
        r.ratio("booBAS_MEM into one instance against the conversions alone", "BM_BAS_MEM_100000_OneInstance",
                "BM_BAS_MEM_100000_PlainByPosition");
    });
}
