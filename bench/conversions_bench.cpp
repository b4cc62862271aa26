// Value to screen text and back, per call, on amounts and dates: what a screen transfer costs for
// each control. A text or value that cannot be formed, or a box, fails the run.
#include "bench/bench_support.h"

#include <vector>

#include "conversions/from_text.h"
#include "conversions/to_text.h"

namespace {

// A function-local static, built on the first call and kept until the program exits, so one guard
// covers all the benchmarks.
qm::bench::Guard& guard() {
    static qm::bench::Guard g;
    return g;
}

using qm::Currency;
using qm::Text;
using qm::Variant;

// Built once, on first use. The factor runs from -4000000 at i = 0 through -905 at i = 505 and
// 7014 at i = 506 to 4101137 at i = 1023, so both signs occur and zero does not. The 64-bit index
// matters: the products pass the 32-bit range.
const std::vector<Variant>& amounts() {
    static const std::vector<Variant> v = [] {
        std::vector<Variant> out;
        // The count must stay 1024, a power of two, because the loops wrap their index with &
        // 1023.
        for (int64_t i = 0; i < 1024; ++i) out.emplace_back(Currency::fromUnits((i * 7919 - 4000000) * 12345));
        return out;
    }();
    return v;
}

const std::vector<Text>& dateTexts() {
    static const std::vector<Text> v = [] {
        std::vector<Text> out;
        for (int i = 0; i < 1024; ++i) {
            // Days stop at 28, so the date exists in every month; i = 30 gives 3/7/2020, without
            // leading zeros.
            int day = 1 + i % 28, month = 1 + i % 12, year = 1990 + i % 40;
            out.push_back(std::to_wstring(day) + L"/" + std::to_wstring(month) + L"/" + std::to_wstring(year));
        }
        return out;
    }();
    return v;
}

void BM_strMEM_PAN_Amount(benchmark::State& state) {
    // Fetched before the loop, so building the list is not timed.
    const auto& values = amounts();
    std::size_t i = 0;
    for (auto _ : state) {
        Text t = qm::conv::strMEM_PAN(values[i++ & 1023], 14, 2, false, false, true, L"IMPORTE", false, 0);
        if (t.empty()) qm::bench::fail("an amount gave no screen text");
        benchmark::DoNotOptimize(t);
    }
    qm::bench::check(state);
}
BENCHMARK(BM_strMEM_PAN_Amount);

void BM_strMEM_PAN_Date(benchmark::State& state) {
    // The variants are made from the date texts, not from date values, and before timing starts.
    std::vector<Variant> values(dateTexts().begin(), dateTexts().end());
    std::size_t i = 0;
    for (auto _ : state) {
        Text t = qm::conv::strMEM_PAN(values[i++ & 1023], 10, 0, false, false, false, L"FECHA", false, 0);
        if (t.empty()) qm::bench::fail("a date gave no screen text");
        benchmark::DoNotOptimize(t);
    }
    qm::bench::check(state);
}
BENCHMARK(BM_strMEM_PAN_Date);

void BM_varPAN_MEM_Amount(benchmark::State& state) {
    std::vector<Text> texts;
    // The input texts come from strMEM_PAN itself, with its fourth argument true here and false in
    // BM_strMEM_PAN_Amount.
    for (const Variant& v : amounts())
        texts.push_back(qm::conv::strMEM_PAN(v, 14, 2, true, false, true, L"", false, 0));
    std::size_t i = 0;
    for (auto _ : state) {
        Text text = texts[i++ & 1023];
        Variant v = qm::conv::varPAN_MEM(text, L"CUR", 14, 2, L"IMPORTE", true, true);
        if (v.isEmpty()) qm::bench::fail("a screen amount gave no value");
        benchmark::DoNotOptimize(v);
    }
    qm::bench::check(state);
}
BENCHMARK(BM_varPAN_MEM_Amount);

void BM_varPAN_MEM_Date(benchmark::State& state) {
    const auto& texts = dateTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        // A fresh copy per call, whose cost is part of the time; the shared list is const.
        Text text = texts[i++ & 1023];
        Variant v = qm::conv::varPAN_MEM(text, L"STR", 10, 0, L"FECHA", false, false);
        if (v.isEmpty()) qm::bench::fail("a screen date gave no value");
        benchmark::DoNotOptimize(v);
    }
    qm::bench::check(state);
}
BENCHMARK(BM_varPAN_MEM_Date);

}  // namespace

int main(int argc, char** argv) {
    // Called first so that the guard exists before any benchmark runs.
    guard();
    return qm::bench::run(argc, argv);
}
