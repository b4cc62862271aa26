// Reading 10,000, 100,000 and 1,000,000 rows of 6 text columns through the storage object
// (booRecuperarDatosSQL, without and with keys) and the keyed-row loader (booCargarColeccion),
// against a plain sqlite3_step loop on the same database in the same run that keeps each row as
// a vector of texts, decoding each value straight into its text (one allocation per cell), the
// values trimmed where the storage object trims them. Each way's texts are summed after its last
// loop and must agree with the plain loop's; the run prints each ratio against its target and how
// the time per row grows with the rows, and fails when a box appears or a call fails.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "storage/interfaz_almac_dao36.h"

namespace {

using qm::Text;

constexpr int64_t kSizes[] = {10000, 100000, 1000000};
constexpr double kTarget = 1.5;
const char* kSelect = "SELECT A, B, C, D, E, F FROM FILAS";

qm::bench::Guard& guard() {
    static qm::bench::Guard g;
    return g;
}

std::string databasePath(int64_t rows) {
    static std::map<int64_t, std::string> paths;
    auto it = paths.find(rows);
    if (it != paths.end()) return it->second;
    std::string p = std::string(P_tmpdir) + "/qm47_bench_storage_" + std::to_string(::getpid()) + "_" +
        std::to_string(rows) + ".db";
    std::string sql =
        "CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, A TEXT COLLATE NOCASE, B TEXT COLLATE NOCASE, "
        "C TEXT COLLATE NOCASE, D TEXT COLLATE NOCASE, E TEXT COLLATE NOCASE, F TEXT COLLATE NOCASE);\n"
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
        std::to_string(rows) +
        ")\n"
        "INSERT INTO FILAS SELECT I, 'Código ' || I, 'Nombre de la fila ' || I, printf('%08d', I * 7), "
        "'Descripción en castellano ' || (I % 97), 'Euskarazko deskribapena ' || (I % 89), "
        "CASE WHEN I % 5 = 0 THEN ' con blancos ' ELSE 'S' END FROM N;\n";
    qm::bench::attempt([&] { qm::dao::createDatabaseFromSql(sql, qm::codepage::fromUtf8(p)); });
    if (paths.empty())
        std::atexit([] {
            for (const auto& [n, path] : paths) ::unlink(path.c_str());
        });
    paths[rows] = p;
    return p;
}

// What a way read: the number of texts, their lengths and their last characters.
struct Sum {
    int64_t texts = 0, length = 0, last = 0;
    void add(const Text& t) {
        ++texts;
        length += static_cast<int64_t>(t.size());
        last += t.empty() ? 0 : t.back();
    }
    bool operator==(const Sum&) const = default;
};
std::map<std::string, Sum>& sums() {
    static std::map<std::string, Sum> s;
    return s;
}

Sum sumOf(const qm::Collection& rows) {
    Sum s;
    for (const qm::Variant& row : rows)
        for (const qm::Variant& v : *qm::asCollection(row)) s.add(v.text());
    return s;
}

// Every measure starts from a heap handed back to the system, whatever ran before it: each way
// pays for faulting in the memory its rows take, as a host reading them once does.
void freshHeap() { malloc_trim(0); }

std::string nameOf(const benchmark::State& state, const char* way) {
    return std::string(way) + "/" + std::to_string(state.range(0));
}

enum class Way { Plain, Keyed, Loader };

void readThroughStorage(benchmark::State& state, Way way, const char* name) {
    guard();
    const int64_t n = state.range(0);
    const std::string path = databasePath(n);
    qm::storage::clsInterfazAlmacDAO36 s;
    if (!qm::bench::expect(s.booConectar(qm::codepage::fromUtf8(path), false, true), "booConectar failed") ||
        !qm::bench::check(state))
        return;
    Text sql = qm::codepage::fromUtf8(kSelect);
    qm::CollectionRef rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows = qm::Collection::create();  // the previous result is released outside the measure
        freshHeap();
        state.ResumeTiming();
        bool ok = false;
        if (way == Way::Loader) {
            ok = s.booCargarColeccion(rows, sql, 0);
        } else {
            bool keyed = way == Way::Keyed;
            ok = s.booRecuperarDatosSQL(sql, rows, keyed);
        }
        qm::bench::expect(ok && rows->Count() == n, std::string(name) + " failed");
        benchmark::DoNotOptimize(rows);
    }
    if (rows) sums()[nameOf(state, name)] = sumOf(*rows);
    qm::bench::check(state);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StorageObject(benchmark::State& state) { readThroughStorage(state, Way::Plain, "BM_StorageObject"); }
void BM_StorageObjectKeyed(benchmark::State& state) { readThroughStorage(state, Way::Keyed, "BM_StorageObjectKeyed"); }
void BM_KeyedRowLoader(benchmark::State& state) { readThroughStorage(state, Way::Loader, "BM_KeyedRowLoader"); }

// Trimmed in place: blanks only, as the storage object trims.
void trimInPlace(Text& t) {
    std::size_t end = t.find_last_not_of(L' ');
    if (end == Text::npos) {
        t.clear();
        return;
    }
    t.erase(end + 1);
    std::size_t start = t.find_first_not_of(L' ');
    if (start > 0) t.erase(0, start);
}

void plainLoop(benchmark::State& state, bool trim, const char* name) {
    guard();
    const int64_t n = state.range(0);
    const std::string path = databasePath(n);
    sqlite3* db = nullptr;
    if (!qm::bench::expect(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
                           "sqlite3_open_v2 failed") ||
        !qm::bench::check(state)) {
        sqlite3_close(db);
        return;
    }
    std::vector<std::vector<Text>> rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows = {};
        freshHeap();
        state.ResumeTiming();
        sqlite3_stmt* st = nullptr;
        qm::bench::expect(sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr) == SQLITE_OK, "prepare failed");
        int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<Text>& row = rows.emplace_back();
            row.reserve(static_cast<std::size_t>(columns));
            for (int i = 0; i < columns; ++i) {
                Text& cell = row.emplace_back();
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                if (t) qm::codepage::appendFromUtf8(cell, std::string_view(t, sqlite3_column_bytes(st, i)));
                if (trim) trimInPlace(cell);
            }
        }
        sqlite3_finalize(st);
        qm::bench::expect(static_cast<int64_t>(rows.size()) == n, std::string(name) + " read failed");
        benchmark::DoNotOptimize(rows);
    }
    Sum s;
    for (const auto& row : rows)
        for (const Text& t : row) s.add(t);
    sums()[nameOf(state, name)] = s;
    sqlite3_close(db);
    qm::bench::check(state);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainSqliteLoop(benchmark::State& state) { plainLoop(state, true, "BM_PlainSqliteLoop"); }
void BM_PlainSqliteLoopUntrimmed(benchmark::State& state) { plainLoop(state, false, "BM_PlainSqliteLoopUntrimmed"); }

}  // namespace

int main(int argc, char** argv) {
    // Size by size, each way next to its baseline.
    for (int64_t n : kSizes) {
        for (auto [name, fn] : {std::pair{"BM_StorageObject", &BM_StorageObject},
                                {"BM_StorageObjectKeyed", &BM_StorageObjectKeyed},
                                {"BM_PlainSqliteLoop", &BM_PlainSqliteLoop},
                                {"BM_KeyedRowLoader", &BM_KeyedRowLoader},
                                {"BM_PlainSqliteLoopUntrimmed", &BM_PlainSqliteLoopUntrimmed}})
            benchmark::RegisterBenchmark(name, fn)->Apply(qm::bench::repeated)->Repetitions(5)->Arg(n);
    }
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        struct Pair {
            const char* what;
            const char* way;
            const char* baseline;
        };
        const Pair pairs[] = {
            {"rows by booRecuperarDatosSQL / plain sqlite3_step loop", "BM_StorageObject", "BM_PlainSqliteLoop"},
            {"keyed rows by booRecuperarDatosSQL / plain sqlite3_step loop", "BM_StorageObjectKeyed",
             "BM_PlainSqliteLoop"},
            {"rows by the keyed-row loader / plain sqlite3_step loop", "BM_KeyedRowLoader",
             "BM_PlainSqliteLoopUntrimmed"},
        };
        for (const Pair& p : pairs) {
            for (int64_t n : kSizes) {
                const std::string way = std::string(p.way) + "/" + std::to_string(n);
                const std::string base = std::string(p.baseline) + "/" + std::to_string(n);
                if (sums().count(way) && sums().count(base))
                    qm::bench::expect(sums()[way] == sums()[base], way + " read other texts than " + base);
                r.ratio(std::string(p.what) + ", " + std::to_string(n) + " rows", way, base,
                        qm::bench::Target{kTarget});
            }
        }
        // Linear in rows: the time per row at each size against the time per row at the smallest.
        for (const char* way : {"BM_StorageObject", "BM_StorageObjectKeyed", "BM_KeyedRowLoader", "BM_PlainSqliteLoop",
                                "BM_PlainSqliteLoopUntrimmed"}) {
            std::printf("%s time per row:", way);
            auto first = r.seconds(std::string(way) + "/" + std::to_string(kSizes[0]));
            for (int64_t n : kSizes) {
                auto t = r.seconds(std::string(way) + "/" + std::to_string(n));
                if (!t || !first) {
                    std::printf(" %lld: not measured", static_cast<long long>(n));
                    continue;
                }
                double perRow = *t / static_cast<double>(n), firstPerRow = *first / static_cast<double>(kSizes[0]);
                std::printf(" %lld: %.0f ns (%.2fx)", static_cast<long long>(n), perRow * 1e9, perRow / firstPerRow);
            }
            std::printf("\n");
        }
    });
}
