// A grid filled with 100,000 rows of 25 cells by AddItem and read back cell by cell with
// TextMatrix, against a plain vector of vectors of texts doing the same work on the same rows in
// the same run: each row's text split at its TABs and inserted where the grid controller inserts
// it (before the one row the grid held), then every cell read into a text of the reader's own.
// The grid is driven by member name, as the libraries reach it, and by direct C++ calls. The run
// prints both ratios and the memory each cell takes, and fails when a message box appears, a call
// fails, a way reads back other texts than were put in, or the ratio by name is over its target.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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
    std::shared_ptr<ui::ScriptedDesktop> desk = std::make_shared<ui::ScriptedDesktop>();
    qm::ForwardingPlatform platform{qm::platform()};
    qm::PlatformInstallation installed{platform};
    std::shared_ptr<ui::Form> form;
    std::shared_ptr<ui::Grid> grid;
    std::vector<Text> rows;  // each row's cells joined by TAB
    Sum expected;
    bool failed = false;
    std::map<std::string, double> bytesPerCell;

    Bench() {
        platform.setDesktop(desk);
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

std::size_t heapInUse() { return mallinfo2().uordblks; }

void finish(benchmark::State& state, const char* way, const Sum& sum, std::size_t heapFilled, std::size_t heapEmpty) {
    Bench& b = bench();
    if (!(sum == b.expected)) {
        b.failed = true;
        state.SkipWithError("the texts read back are not those put in");
    }
    if (!b.desk->boxes().empty()) {
        b.failed = true;
        state.SkipWithError("a message box appeared");
    }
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
            b.failed = true;
            state.SkipWithError(e.what());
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
            b.failed = true;
            state.SkipWithError(e.what());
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

BENCHMARK(BM_GridByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VectorOfVectors)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints as the console does and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) failed = true;
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Bench& b = bench();
    bool failed = reporter.failed || b.failed;
    auto time = [&](const char* name) {
        auto it = reporter.times.find(std::string(name) + "/iterations:3");
        return it == reporter.times.end() ? 0.0 : it->second;
    };
    const double byName = time("BM_GridByName"), direct = time("BM_GridDirect"), plain = time("BM_VectorOfVectors");
    if (plain > 0 && byName > 0) {
        double ratio = byName / plain;
        bool within = ratio <= kTargetRatio;
        std::printf("grid filled and read by member name / vector of vectors: %.2fx (target: within %.0fx) %s\n", ratio,
                    kTargetRatio, within ? "ok" : "OVER TARGET");
        failed = failed || !within;
    }
    if (plain > 0 && direct > 0)
        std::printf("grid filled and read by direct C++ calls / vector of vectors: %.2fx\n", direct / plain);
    for (const auto& [way, bytes] : b.bytesPerCell)
        std::printf("memory per cell, %s: %.1f bytes\n", way.c_str(), bytes);
    if (failed) std::fprintf(stderr, "FAILED: a box appeared, a call failed or the target was missed\n");
    b.form->Unload();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
