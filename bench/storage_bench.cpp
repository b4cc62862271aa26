// Reading 100,000 rows of 6 text columns through booRecuperarDatosSQL, against a plain
// sqlite3_step loop that converts the same values to text (trimmed) and keeps them by row.
//
// Each pair runs twice: with the allocator's defaults, where glibc hands the freed rows of one
// iteration back to the system and the next iteration faults them in again (the keyed rows take
// about twice the memory of plain vectors, so they pay that twice over), and then on a steady
// heap (trimming off), which measures the reading itself.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "storage/interfaz_almac_dao36.h"

namespace {

constexpr int kRows = 100000;
const char* kSelect = "SELECT A, B, C, D, E, F FROM FILAS";

const std::string& databasePath() {
    static const std::string path = [] {
        std::string p = std::string(P_tmpdir) + "/qm47_bench_storage_" + std::to_string(::getpid()) + ".db";
        std::string sql =
            "CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, A TEXT COLLATE NOCASE, B TEXT COLLATE NOCASE, "
            "C TEXT COLLATE NOCASE, D TEXT COLLATE NOCASE, E TEXT COLLATE NOCASE, F TEXT COLLATE NOCASE);\n"
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
            std::to_string(kRows) +
            ")\n"
            "INSERT INTO FILAS SELECT I, 'Código ' || I, 'Nombre de la fila ' || I, printf('%08d', I * 7), "
            "'Descripción en castellano ' || (I % 97), 'Euskarazko deskribapena ' || (I % 89), "
            "CASE WHEN I % 5 = 0 THEN ' con blancos ' ELSE 'S' END FROM N;\n";
        qm::dao::createDatabaseFromSql(sql, qm::codepage::fromUtf8(p));
        std::atexit([] { ::unlink(databasePath().c_str()); });
        return p;
    }();
    return path;
}

void steadyHeap() {
    static const bool done = [] { return mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1; }();
    (void)done;
}

void BM_StorageObject(benchmark::State& state) {
    qm::storage::clsInterfazAlmacDAO36 s;
    if (!s.booConectar(qm::codepage::fromUtf8(databasePath()), false, true)) {
        state.SkipWithError("no database");
        return;
    }
    const qm::Text sql = qm::codepage::fromUtf8(kSelect);
    for (auto _ : state) {
        auto rows = qm::Collection::create();
        bool ok = s.booRecuperarDatosSQL(sql, rows);
        if (!ok || rows->Count() != kRows) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainSqliteLoop(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
        std::vector<std::vector<qm::Text>> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<qm::Text> row;
            row.reserve(6);
            for (int i = 0; i < 6; ++i) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row.push_back(qm::trimBlanks(
                    qm::codepage::fromUtf8(t ? std::string_view(t, sqlite3_column_bytes(st, i)) : std::string_view())));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rows.size() != kRows) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StorageObject_SteadyHeap(benchmark::State& state) {
    steadyHeap();
    BM_StorageObject(state);
}

void BM_PlainSqliteLoop_SteadyHeap(benchmark::State& state) {
    steadyHeap();
    BM_PlainSqliteLoop(state);
}

}  // namespace

// Registered in this order: the steady-heap pair changes the allocator for the rest of the run.
BENCHMARK(BM_StorageObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageObject_SteadyHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqliteLoop_SteadyHeap)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
