// The keyed collection at 10,000, 100,000 and 1,000,000 items, each way against plain C++ doing the
// same work on the same data in the same run:
// - 1,000 removals from the middle by position, against std::vector<Variant>::erase;
// - every item removed by key in a shuffled order, against a std::list of the items with a
//   std::unordered_map from key to list position (order kept, removal in constant time);
// - items added under keys and read back by key, against a std::vector<Variant> with a
//   std::unordered_map from key to index;
// - the memory of rows of 6 texts read from a database by booRecuperarDatosSQL, against the same
//   rows read by a plain sqlite3_step loop into a std::vector<std::vector<std::wstring>>.
// Removal must take constant time on average: the time per removal at each size is printed against
// the time at the smallest. The run fails when a box appears or a call fails.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_support.h"
#include "common/collection.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "storage/interfaz_almac_dao36.h"

namespace {

using qm::Text;
using qm::Variant;

// Smallest first: perRowGrowth divides by the time at kSizes[0] and names kSizes[2] in its target.
// No size may exceed 1,000,003, or keys() would start to repeat.
constexpr int64_t kSizes[] = {10000, 100000, 1000000};
// The same count at the three sizes, so the time per removal can be compared directly between
// them.
constexpr int32_t kMiddleRemovals = 1000;
constexpr double kConstantTime = 2.0;  // time per removal at 1,000,000 items within 2x that at 10,000
constexpr double kMemoryTarget = 1.3;
// Removal by key against the plain constant-time list and map (both slow down alike as the items
// outgrow the caches).
constexpr double kByKeyTarget = 1.5;

// Created by the first benchmark that runs and shared by the others until the process ends. Each
// benchmark calls it before doing anything else, so a box shown while containers are being filled
// already fails the run.
qm::bench::Guard& guard() {
    static qm::bench::Guard g;
    return g;
}

// Made once per size and then reused, so both ways of a pair work on the same texts. The returned
// reference stays good when other sizes are added, since a std::map does not move its elements.
// The keys are distinct because 1000003 is prime and i stays below it, yet they do not come in
// numeric order: i = 1 gives Clave_7919, and i = 127 gives 1005713 % 1000003, Clave_5710.
const std::vector<Text>& keys(int64_t n) {
    static std::map<int64_t, std::vector<Text>> all;
    auto& k = all[n];
    if (k.empty())
        for (int64_t i = 0; i < n; ++i) k.push_back(L"Clave_" + std::to_wstring(i * 7919 % 1000003));
    return k;
}

// The positions 0..n-1 in a fixed shuffled order.
std::vector<std::size_t> shuffled(int64_t n) {
    std::vector<std::size_t> order(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The fixed seed gives both removal benchmarks the same order for the same n, so neither meets
    // a luckier pattern of memory access.
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    return order;
}

// Fills a fresh collection with 0..n-1 while the clock is stopped, then times only the block of
// removals. The time reported is for 1,000 removals together; perRowGrowth divides it to get one.
void BM_CollectionRemoveMiddle(benchmark::State& state) {
    guard();
    const int64_t n = state.range(0);
    qm::CollectionRef c;  // each container is released outside the measure
    for (auto _ : state) {
        state.PauseTiming();
        c = qm::Collection::create();
        for (int64_t i = 0; i < n; ++i) c->add(Variant(static_cast<int32_t>(i)));
        state.ResumeTiming();
        // Count is read again for each removal, so the position follows the shrinking collection:
        // 5,000 of 10,000 first, then 4,999 of 9,999. A number in the Variant selects by position,
        // counted from 1; a text selects by key, as in BM_CollectionRemoveAllByKey.
        for (int32_t k = 0; k < kMiddleRemovals; ++k) c->Remove(Variant(c->Count() / 2));
        // At n = 10,000 this wants 9,000 items left, with the value 0 still in first place:
        // removals from the middle must not touch the front.
        qm::bench::expect(c->Count() == n - kMiddleRemovals && c->at(1) == Variant(int32_t{0}), "removal failed");
    }
    qm::bench::check(state);
}

void BM_VectorEraseMiddle(benchmark::State& state) {
    guard();
    const int64_t n = state.range(0);
    // Declared outside the loop so that destroying up to a million items falls after the last
    // measured stretch.
    std::vector<Variant> v;
    for (auto _ : state) {
        state.PauseTiming();
        v.clear();
        for (int64_t i = 0; i < n; ++i) v.emplace_back(static_cast<int32_t>(i));
        state.ResumeTiming();
        // Each erase moves the tail down by one place, so its cost grows with n: the first at
        // 10,000 items takes out index 4,999 and moves 5,000 elements. This is the linear
        // behaviour the collection is set against.
        for (int32_t k = 0; k < kMiddleRemovals; ++k)
            v.erase(v.begin() + static_cast<std::ptrdiff_t>((v.size() - 1) / 2));
        qm::bench::expect(static_cast<int64_t>(v.size()) == n - kMiddleRemovals, "erase failed");
    }
    qm::bench::check(state);
}

void BM_CollectionRemoveAllByKey(benchmark::State& state) {
    guard();
    const int64_t n = state.range(0);
    const auto& k = keys(n);
    // Both the keys and the order are prepared before the loop, so neither the making of texts nor
    // the shuffle is timed.
    const auto order = shuffled(n);
    qm::CollectionRef c;
    for (auto _ : state) {
        state.PauseTiming();
        c = qm::Collection::create();
        for (int64_t i = 0; i < n; ++i) c->add(Variant(static_cast<int32_t>(i)), k[static_cast<std::size_t>(i)]);
        state.ResumeTiming();
        // The Variant holding the key is built inside the measured stretch, so its cost is part of
        // a removal by key.
        for (std::size_t i : order) c->Remove(Variant(k[i]));
        qm::bench::expect(c->Count() == 0, "removal by key failed");
    }
    qm::bench::check(state);
}

// The plain counterpart of removal by key: the list keeps the order of insertion and the map leads
// from a key straight to its list node. It works because erasing one node of a std::list leaves
// iterators to all the others valid, so the positions stored in the map stay usable until their
// own item goes.
void BM_ListAndMapRemoveAllByKey(benchmark::State& state) {
    guard();
    const int64_t n = state.range(0);
    const auto& k = keys(n);
    const auto order = shuffled(n);
    using Items = std::list<std::pair<Text, Variant>>;
    Items items;
    // The hash and the equality have to be changed together: two keys that compare equal must also
    // hash alike, or a look-up would search the wrong bucket.
    std::unordered_map<Text, Items::iterator, qm::NoCaseHash, qm::NoCaseEqual> index;
    for (auto _ : state) {
        state.PauseTiming();
        items.clear();
        index.clear();
        for (int64_t i = 0; i < n; ++i) {
            items.emplace_back(k[static_cast<std::size_t>(i)], Variant(static_cast<int32_t>(i)));
            index.emplace(items.back().first, std::prev(items.end()));
        }
        state.ResumeTiming();
        for (std::size_t i : order) {
            // The result is used without a test against end(): the order visits each index once
            // and the keys are distinct, so each key is still there when its turn comes.
            auto it = index.find(k[i]);
            // The list node goes first, because erasing the map entry destroys the iterator that
            // it->second holds.
            items.erase(it->second);
            index.erase(it);
        }
        qm::bench::expect(items.empty(), "list removal failed");
    }
    qm::bench::check(state);
}

// Times two passes together, n additions under keys and then n look-ups by key, starting from an
// empty collection so that growth is part of the measure.
void BM_CollectionAddAndFind(benchmark::State& state) {
    guard();
    const int64_t n = state.range(0);
    const auto& k = keys(n);
    qm::CollectionRef c;
    for (auto _ : state) {
        state.PauseTiming();
        c = qm::Collection::create();
        state.ResumeTiming();
        for (int64_t i = 0; i < n; ++i) c->add(Variant(static_cast<int32_t>(i)), k[static_cast<std::size_t>(i)]);
        int64_t sum = 0;
        for (int64_t i = 0; i < n; ++i) sum += *c->at(k[static_cast<std::size_t>(i)]).getIf<int32_t>();
        // The values 0..n-1 add up to n(n-1)/2, 49,995,000 for 10,000 items. For 1,000,000 it is
        // 499,999,500,000, beyond 32 bits, hence the int64_t. Using the sum also keeps the
        // look-ups from being optimized away.
        qm::bench::expect(sum == n * (n - 1) / 2, "look-up failed");
    }
    qm::bench::check(state);
}

void BM_VectorAndMapAddAndFind(benchmark::State& state) {
    guard();
    const int64_t n = state.range(0);
    const auto& k = keys(n);
    std::vector<Variant> items;
    std::unordered_map<Text, std::size_t, qm::NoCaseHash, qm::NoCaseEqual> index;
    for (auto _ : state) {
        state.PauseTiming();
        items = {};
        index = {};
        state.ResumeTiming();
        for (int64_t i = 0; i < n; ++i) {
            // items.size() is taken before the item is appended, so it is the index the item is
            // about to get. emplace leaves an existing key alone and answers false, which would
            // mean that the generated keys had repeated.
            if (!index.emplace(k[static_cast<std::size_t>(i)], items.size()).second) qm::bench::fail("duplicate");
            items.emplace_back(static_cast<int32_t>(i));
        }
        int64_t sum = 0;
        for (int64_t i = 0; i < n; ++i)
            sum += *items[index.find(k[static_cast<std::size_t>(i)])->second].getIf<int32_t>();
        qm::bench::expect(sum == n * (n - 1) / 2, "look-up failed");
    }
    qm::bench::check(state);
}

// ---------------------------------------------------------------------------------------------
// Memory of rows read from a database.

constexpr int64_t kMemoryRows = 100000;
// Shared by both readers so that they fetch the same six texts; ID is left out.
const char* kSelect = "SELECT A, B, C, D, E, F FROM FILAS";

// The database is made on the first call and later calls answer the same path, so the readers
// share one file. The process id in the name keeps two runs at the same time apart. A failure to
// create it is recorded by attempt, and the path is returned all the same.
const std::string& databasePath() {
    static const std::string path = [] {
        std::string p = std::string(P_tmpdir) + "/qm47_bench_collection_" + std::to_string(::getpid()) + ".db";
        // N counts from 1 to kMemoryRows and each number makes one row. Row 5 has 'Código 5' in A,
        // '00000035' in C and, being a multiple of 5, ' con blancos ' in F, whose outer blanks
        // give the readers something to trim.
        std::string sql =
            "CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, A TEXT, B TEXT, C TEXT, D TEXT, E TEXT, F TEXT);\n"
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
            std::to_string(kMemoryRows) +
            ")\n"
            "INSERT INTO FILAS SELECT I, 'Código ' || I, 'Nombre de la fila ' || I, printf('%08d', I * 7), "
            "'Descripción en castellano ' || (I % 97), 'Euskarazko deskribapena ' || (I % 89), "
            "CASE WHEN I % 5 = 0 THEN ' con blancos ' ELSE 'S' END FROM N;\n";
        qm::bench::attempt([&] { qm::dao::createDatabaseFromSql(sql, qm::codepage::fromUtf8(p)); });
        std::atexit([] { ::unlink(databasePath().c_str()); });
        return p;
    }();
    return path;
}

using qm::bench::heapInUse;
// Carries the measurements from the two memory benchmarks to the closing comparison in main, under
// the names "rows", "keyed rows" and "vector of vectors". A later repetition overwrites an earlier
// one.
std::map<std::string, double>& bytesPerRow() {
    static std::map<std::string, double> m;
    return m;
}

void BM_RowsMemoryStorageObject(benchmark::State& state) {
    guard();
    // The benchmark's argument chooses the variant: 0 reads plain rows, 1 asks for keyed ones.
    const bool keyed = state.range(0) != 0;
    const std::string name = keyed ? "keyed rows" : "rows";
    qm::storage::clsInterfazAlmacDAO36 s;
    // Without a connection there is nothing to read, so the benchmark is marked as failed and left
    // before its loop starts.
    if (!qm::bench::expect(s.booConectar(qm::codepage::fromUtf8(databasePath()), false, true), "booConectar failed"))
        return void(qm::bench::check(state));
    const Text sql = qm::codepage::fromUtf8(kSelect);
    qm::CollectionRef rows;
    for (auto _ : state) {
        // Rows from an earlier pass are let go before the starting count is taken; otherwise
        // releasing them later would be subtracted from the new rows.
        rows = nullptr;
        std::size_t before = heapInUse();
        rows = qm::Collection::create();
        bool indexar = keyed;
        qm::bench::expect(s.booRecuperarDatosSQL(sql, rows, indexar) && rows->Count() == kMemoryRows, "read failed");
        // Taken while rows still holds everything, so what is counted is what stays in use after
        // the read. A growth of 60,000,000 bytes would be 600 per row.
        bytesPerRow()[name] = static_cast<double>(heapInUse() - before) / kMemoryRows;
    }
    qm::bench::check(state);
}

void BM_RowsMemoryVectorOfVectors(benchmark::State& state) {
    guard();
    sqlite3* db = nullptr;
    qm::bench::expect(sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
                      "open failed");
    std::vector<std::vector<std::wstring>> rows;
    for (auto _ : state) {
        rows = {};
        std::size_t before = heapInUse();
        sqlite3_stmt* st = nullptr;
        qm::bench::expect(sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr) == SQLITE_OK, "prepare failed");
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            // Room for exactly the six cells; growing one cell at a time could leave spare slots
            // that would be counted as memory of the row.
            row.reserve(6);
            for (int i = 0; i < 6; ++i) {
                Text& cell = row.emplace_back();
                // The text is asked for before its length, so that sqlite3_column_bytes counts the
                // UTF-8 form just obtained. The pointer lasts only until the next step, so the
                // text is copied into the cell at once. A NULL column gives a null pointer and
                // leaves the cell empty.
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                if (t) qm::codepage::appendFromUtf8(cell, std::string_view(t, sqlite3_column_bytes(st, i)));
                cell = qm::trimBlanks(cell);  // as the storage object keeps them: trimmed
            }
        }
        // Finalized before the heap is read again, so that the statement's own memory is not
        // charged to the rows.
        sqlite3_finalize(st);
        qm::bench::expect(static_cast<int64_t>(rows.size()) == kMemoryRows, "read failed");
        bytesPerRow()["vector of vectors"] = static_cast<double>(heapInUse() - before) / kMemoryRows;
    }
    sqlite3_close(db);
    qm::bench::check(state);
}

// Prints the time per item of one way at each size, with its growth over the smallest size.
// perIteration is the number of operations one iteration does whatever the size; 0 means that it
// handles all n items. With 1,000 removals, 2 ms per iteration is 2,000 ns each; with 0 and n =
// 10,000 the same 2 ms is 200 ns. A size without a time is shown as not measured, and so are all
// of them when the smallest has none, as there is nothing to divide by.
void perRowGrowth(qm::bench::Reporter& r, const std::string& way, int64_t perIteration, std::optional<double> target) {
    std::printf("%s, time per item:", way.c_str());
    auto first = r.seconds(way + "/" + std::to_string(kSizes[0]));
    std::optional<double> last;
    for (int64_t n : kSizes) {
        auto t = r.seconds(way + "/" + std::to_string(n));
        if (!t || !first) {
            std::printf(" %lld: not measured", static_cast<long long>(n));
            continue;
        }
        int64_t items = perIteration > 0 ? perIteration : n;
        double per = *t / static_cast<double>(items);
        double firstPer = *first / static_cast<double>(perIteration > 0 ? perIteration : kSizes[0]);
        last = per / firstPer;
        std::printf(" %lld: %.1f ns (%.2fx)", static_cast<long long>(n), per * 1e9, per / firstPer);
    }
    // The verdict is only printed here; it does not reach the Reporter, so it leaves the exit code
    // alone even with --binding_targets.
    if (target && last)
        std::printf(" (target: within %gx at %lld) %s", *target, static_cast<long long>(kSizes[2]),
                    *last <= *target ? "ok" : "OVER TARGET");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The sizes form the outer loop, so the two ways of a pair are registered next to each other
    // at the same size. The argument becomes part of the name, as in "BM_VectorEraseMiddle/10000",
    // which is the form the ratios in main must ask for. Repetitions(5) has to follow Apply to
    // replace the 3 set by repeated.
    for (int64_t n : kSizes) {
        for (auto [name, fn] : {std::pair{"BM_CollectionRemoveMiddle", &BM_CollectionRemoveMiddle},
                                {"BM_VectorEraseMiddle", &BM_VectorEraseMiddle},
                                {"BM_CollectionRemoveAllByKey", &BM_CollectionRemoveAllByKey},
                                {"BM_ListAndMapRemoveAllByKey", &BM_ListAndMapRemoveAllByKey},
                                {"BM_CollectionAddAndFind", &BM_CollectionAddAndFind},
                                {"BM_VectorAndMapAddAndFind", &BM_VectorAndMapAddAndFind}})
            benchmark::RegisterBenchmark(name, fn)->Apply(qm::bench::repeated)->Repetitions(5)->Arg(n);
    }
    benchmark::RegisterBenchmark("BM_RowsMemoryStorageObject", BM_RowsMemoryStorageObject)
        ->Apply(qm::bench::repeated)
        ->Arg(0)
        ->Arg(1);
    benchmark::RegisterBenchmark("BM_RowsMemoryVectorOfVectors", BM_RowsMemoryVectorOfVectors)
        ->Apply(qm::bench::repeated);
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        for (int64_t n : kSizes) {
            const std::string s = "/" + std::to_string(n), items = ", " + std::to_string(n) + " items";
            // No target is given, so this ratio is information only. The ratio by key below has
            // one, which fails the run only under --binding_targets.
            r.ratio("1,000 middle removals / vector erase" + items, "BM_CollectionRemoveMiddle" + s,
                    "BM_VectorEraseMiddle" + s);
            r.ratio("every item removed by key / list and map" + items, "BM_CollectionRemoveAllByKey" + s,
                    "BM_ListAndMapRemoveAllByKey" + s, qm::bench::Target{kByKeyTarget});
            r.ratio("added and found by key / vector and map" + items, "BM_CollectionAddAndFind" + s,
                    "BM_VectorAndMapAddAndFind" + s);
        }
        // The middle removals pass their fixed count of 1,000; the ways that go through all items
        // pass 0.
        perRowGrowth(r, "BM_CollectionRemoveMiddle", kMiddleRemovals, kConstantTime);
        perRowGrowth(r, "BM_VectorEraseMiddle", kMiddleRemovals, std::nullopt);
        perRowGrowth(r, "BM_CollectionRemoveAllByKey", 0, std::nullopt);
        perRowGrowth(r, "BM_ListAndMapRemoveAllByKey", 0, std::nullopt);
        perRowGrowth(r, "BM_CollectionAddAndFind", 0, std::nullopt);
        perRowGrowth(r, "BM_VectorAndMapAddAndFind", 0, std::nullopt);
        auto& m = bytesPerRow();
        // The command line may have selected only some benchmarks; without the plain rows there is
        // no base to compare with.
        if (!m.count("vector of vectors")) return;
        const double base = m["vector of vectors"];
        for (const char* way : {"rows", "keyed rows"}) {
            if (!m.count(way)) continue;
            const double ratio = m[way] / base;
            std::printf(
                "memory per row (%s) read by booRecuperarDatosSQL: %.0f bytes / vector of vectors %.0f bytes: %.2fx",
                way, m[way], base, ratio);
            // Only the rows read without keys are held to the memory target, and the verdict is
            // printed without affecting the exit code.
            if (std::string(way) == "rows")
                std::printf(" (target: within %gx) %s", kMemoryTarget, ratio <= kMemoryTarget ? "ok" : "OVER TARGET");
            std::printf("\n");
        }
    });
}
