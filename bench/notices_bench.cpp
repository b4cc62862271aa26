// The message manager on the test fixture's database: a message of the global table, a message
// of another table kept in the cache, and a message read from the database each time (a code
// the database lacks, so nothing is cached). Against plain baselines in the same run: the global
// table's texts in a hash map by code (the table's name upper-cased and compared, the text
// copied), and the same statement run directly with sqlite3 on a connection kept open. Prints
// the ratios and fails when a box appears or a message read is not the fixture's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <unordered_map>

#include "bench/bench_support.h"
#include "notices/gestor_mensajes.h"
#include "platform/dao/dao.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace {

using qm::Text;
using qm::notices::clsGestorMensajes;

constexpr int32_t kCodigoAusente = 4000;

struct Fixture {
    qm::bench::Guard guardia;
    Text bd = qm::sys::joinPath(qm::sys::tempDirectory(), L"qm47_bench_notices.mdb");
    clsGestorMensajes g;
    Fixture() {
        qm::dao::createDatabaseFromSqlFile(qm::widen(QM47_SOURCE_DIR "/notices/testdata/mensajes.sql"), bd);
        qm::bench::expect(g.booInicializar(bd, L"GLOBAL", L"LOCAL") == qm::Variant(true), "booInicializar failed");
        for (int32_t c = 1; c <= 500; ++c) g.strMensaje(L"TERCERA", c, L"C");
    }
    ~Fixture() {
        std::remove(qm::sys::nativePath(bd).c_str());
        std::remove(qm::sys::nativePath(bd + L".lck").c_str());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void esperar(benchmark::State& state, const Text& leido, const Text& esperado) {
    qm::bench::expect(leido == esperado,
                      "read \"" + qm::codepage::toUtf8(leido) + "\" where the fixture holds \"" +
                          qm::codepage::toUtf8(esperado) + "\"");
    qm::bench::check(state);
}

void BM_TablaGlobal(benchmark::State& state) {
    auto& f = fixture();
    if (!qm::bench::check(state)) return;
    Text leido;
    for (auto _ : state) {
        leido = f.g.strMensaje(L"global", 7, L"e");
        benchmark::DoNotOptimize(leido);
    }
    esperar(state, leido, L"Data okerra");
}
BENCHMARK(BM_TablaGlobal)->Repetitions(3);

// The global table as a plain program keeps it: the Basque texts by code.
void BM_TablaGlobalPlana(benchmark::State& state) {
    if (!qm::bench::check(state)) return;
    const std::unordered_map<int32_t, Text> eus = {{1, L"Erregistroa gordeta"}, {7, L"Data okerra"}};
    const Text global = L"GLOBAL";
    const Text pedida = L"global";
    Text leido;
    for (auto _ : state) {
        Text tabla = pedida;
        for (wchar_t& c : tabla) c = static_cast<wchar_t>(std::towupper(c));
        if (tabla == global)
            if (auto it = eus.find(7); it != eus.end()) leido = it->second;
        benchmark::DoNotOptimize(leido);
    }
    esperar(state, leido, L"Data okerra");
}
BENCHMARK(BM_TablaGlobalPlana)->Repetitions(3);

void BM_Cache(benchmark::State& state) {
    auto& f = fixture();
    if (!qm::bench::check(state)) return;
    int32_t c = 1;
    Text leido;
    for (auto _ : state) {
        leido = f.g.strMensaje(L"tercera", c, L"c");
        benchmark::DoNotOptimize(leido);
        c = c % 500 + 1;
    }
    const int32_t ultimo = (c + 498) % 500 + 1;
    esperar(state, leido, L"Texto " + std::to_wstring(ultimo));
}
BENCHMARK(BM_Cache)->Repetitions(3);

void BM_LecturaBaseDatos(benchmark::State& state) {
    auto& f = fixture();
    if (!qm::bench::check(state)) return;
    Text leido = L"-";
    for (auto _ : state) {
        leido = f.g.strMensaje(L"tercera", kCodigoAusente, L"c");
        benchmark::DoNotOptimize(leido);
    }
    esperar(state, leido, L"");
}
BENCHMARK(BM_LecturaBaseDatos)->Repetitions(3);

// The same statement prepared, stepped and finalized on every call, on one open connection.
void BM_LecturaSqlite(benchmark::State& state) {
    auto& f = fixture();
    if (!qm::bench::check(state)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(qm::sys::nativePath(f.bd).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        qm::bench::fail(std::string("sqlite3_open_v2: ") + sqlite3_errmsg(db));
        sqlite3_close(db);
        qm::bench::check(state);
        return;
    }
    Text leido = L"-";
    for (auto _ : state) {
        const std::string sql =
            "SELECT * FROM [MENSAJES] WHERE [OBJETO] = 'TERCERA' AND [CODIGO] = " + std::to_string(kCodigoAusente);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            qm::bench::fail(std::string("sqlite3_prepare_v2: ") + sqlite3_errmsg(db));
            break;
        }
        leido.clear();
        if (sqlite3_step(st) == SQLITE_ROW)
            if (const unsigned char* t = sqlite3_column_text(st, 2))
                leido = qm::codepage::fromUtf8(reinterpret_cast<const char*>(t));
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(leido);
    }
    sqlite3_close(db);
    esperar(state, leido, L"");
}
BENCHMARK(BM_LecturaSqlite)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        r.ratio("a message of the global table / a plain hash map", "BM_TablaGlobal", "BM_TablaGlobalPlana");
        r.ratio("a message read from the database / the same statement run directly", "BM_LecturaBaseDatos",
                "BM_LecturaSqlite");
    });
}
