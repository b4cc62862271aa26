// A grid filled with 100,000 rows of 25 cells by AddItem and read back cell by cell with
// TextMatrix, against a plain vector of vectors of texts doing the same work on the same rows in
// the same run: each row's text split at its TABs and inserted where the grid controller inserts
// it (before the one row the grid held), then every cell read into a text of the reader's own.
// The grid is driven by member name, as the libraries reach it, and by direct C++ calls. The run
// prints both ratios and the memory each cell takes, and fails when a message box appears, a call
// fails, a way reads back other texts than were put in, or the ratio by name is over its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/automation/convert.h"
#include "platform/platform.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace {

using qm::Text;
using qm::Variant;
namespace ui = qm::ui;

constexpr int32_t kRows = 100000;
constexpr int32_t kCols = 25;
constexpr double kTargetRatio = 5.0;

// What the reads add up to: the texts' lengths and their last characters.
struct Sum {
    int64_t length = 0, last = 0;
    void add(const Text& t) {
        length += static_cast<int64_t>(t.size());
        last += t.empty() ? 0 : t.back();
    }
    bool operator==(const Sum&) const = default;
};

struct Bench {
    qm::bench::Guard guard;
    std::shared_ptr<ui::Form> form;
    std::shared_ptr<ui::Grid> grid;
    std::vector<Text> rows;  // each row's cells joined by TAB
    Sum expected;
    std::map<std::string, double> bytesPerCell;

    Bench() {
        ui::FormDecl d(L"F_SELECCION");
        d.add(ui::ControlType::Grid, L"grdPresentacion").place(120, 870, 10845, 5505).cells(2, kCols, 1, 0);
        form = ui::createForm<ui::Form>(d);
        form->Show(0);
        grid = form->controlAs<ui::Grid>(L"grdPresentacion");
        // Cells as a declaration list shows them: names, numbers, amounts, dates, flags, blanks.
        const Text words[] = {L"Muñoz Ibáñez",
                              L"Etxeberria",
                              L"12345678Z",
                              L"1.234,56",
                              L"31/12/2026",
                              L"S",
                              L"",
                              L"Bizkaia",
                              L"48",
                              L"Declaración complementaria"};
        rows.reserve(kRows);
        for (int32_t r = 0; r < kRows; ++r) {
            Text line;
            for (int32_t c = 0; c < kCols; ++c) {
                if (c) line += L'\t';
                line += words[(r * 7 + c * 3) % 10];
                if (c % 5 == 0) line += std::to_wstring(r);
            }
            rows.push_back(std::move(line));
        }
        for (const Text& line : rows) {
            std::size_t from = 0;
            for (int32_t c = 0; c < kCols; ++c) {
                std::size_t tab = line.find(L'\t', from);
                expected.add(line.substr(from, tab == Text::npos ? Text::npos : tab - from));
                from = tab + 1;
            }
        }
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

using qm::bench::heapInUse;

void finish(benchmark::State& state, const char* way, const Sum& sum, std::size_t heapFilled, std::size_t heapEmpty) {
    Bench& b = bench();
    qm::bench::expect(sum == b.expected, std::string(way) + ": the texts read back are not those put in");
    qm::bench::check(state);
    b.bytesPerCell[way] = static_cast<double>(heapFilled - heapEmpty) / (double{kRows} * kCols);
}

void BM_GridByName(benchmark::State& state) {
    Bench& b = bench();
    const qm::ObjectRef grid = b.grid;
    for (auto _ : state) {
        Sum sum;
        std::size_t empty = heapInUse(), filled = 0;
        try {
            // As the grid controller fills it: row i inserted before the row the grid held,
            // which then goes.
            for (int32_t i = 0; i < kRows; ++i)
                qm::callMethod(grid, L"AddItem", {Variant(b.rows[static_cast<std::size_t>(i)]), Variant(i + 1)});
            qm::callMethod(grid, L"RemoveItem", {Variant(kRows + 1)});
            filled = heapInUse();
            for (int32_t r = 1; r <= kRows; ++r)
                for (int32_t c = 0; c < kCols; ++c)
                    sum.add(qm::getProperty(grid, L"TextMatrix", {Variant(r), Variant(c)}).text());
            qm::letProperty(grid, L"Rows", Variant(int32_t{2}));
        } catch (const qm::AutomationError& e) {
            qm::bench::fail(std::string("a call failed: ") + e.what());
            qm::bench::check(state);
            return;
        }
        finish(state, "grid", sum, filled, empty);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_GridDirect(benchmark::State& state) {
    Bench& b = bench();
    ui::Grid* grid = b.grid.get();
    benchmark::DoNotOptimize(grid);
    for (auto _ : state) {
        Sum sum;
        std::size_t empty = heapInUse(), filled = 0;
        try {
            for (int32_t i = 0; i < kRows; ++i) grid->AddItem(b.rows[static_cast<std::size_t>(i)], Variant(i + 1));
            grid->RemoveItem(kRows + 1);
            filled = heapInUse();
            for (int32_t r = 1; r <= kRows; ++r)
                for (int32_t c = 0; c < kCols; ++c) sum.add(grid->TextMatrix(r, c));
            grid->setRows(2);
        } catch (const qm::AutomationError& e) {
            qm::bench::fail(std::string("a call failed: ") + e.what());
            qm::bench::check(state);
            return;
        }
        finish(state, "grid", sum, filled, empty);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_VectorOfVectors(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        Sum sum;
        std::size_t empty = heapInUse(), filled = 0;
        {
            std::vector<std::vector<Text>> table(2, std::vector<Text>(kCols));
            for (int32_t i = 0; i < kRows; ++i) {
                const Text& line = b.rows[static_cast<std::size_t>(i)];
                std::vector<Text> cells;
                cells.reserve(kCols);
                std::size_t from = 0;
                while (cells.size() < static_cast<std::size_t>(kCols)) {
                    std::size_t tab = line.find(L'\t', from);
                    cells.emplace_back(line, from, tab == Text::npos ? Text::npos : tab - from);
                    if (tab == Text::npos) break;
                    from = tab + 1;
                }
                cells.resize(kCols);
                table.insert(table.begin() + i + 1, std::move(cells));
            }
            table.erase(table.begin() + kRows + 1);
            filled = heapInUse();
            for (int32_t r = 1; r <= kRows; ++r)
                for (int32_t c = 0; c < kCols; ++c) {
                    Text t = table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                    sum.add(t);
                }
            benchmark::DoNotOptimize(table.data());
        }
        finish(state, "vector", sum, filled, empty);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

BENCHMARK(BM_GridByName)->Apply(qm::bench::repeated);
BENCHMARK(BM_GridDirect)->Apply(qm::bench::repeated);
BENCHMARK(BM_VectorOfVectors)->Apply(qm::bench::repeated);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        r.ratio("grid filled and read by member name / vector of vectors", "BM_GridByName", "BM_VectorOfVectors",
                qm::bench::Target{kTargetRatio, true});
        r.ratio("grid filled and read by direct C++ calls / vector of vectors", "BM_GridDirect", "BM_VectorOfVectors");
        Bench& b = bench();
        for (const auto& [way, bytes] : b.bytesPerCell)
            std::printf("memory per cell, %s: %.1f bytes\n", way.c_str(), bytes);
        b.form->Unload();
    });
}
