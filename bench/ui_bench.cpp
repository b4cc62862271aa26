// Control properties set and read by member name, as the libraries reach the host's controls,
// against the same sets and reads through direct C++ calls, in one run: 1,000,000 properties set
// and each read back (Left, Width, Text and Tag of a text box on a shown form, in turn). The run
// prints the ratio of the two and fails when a message box appears, a call fails, the two ways
// read back different values, or the ratio is over its target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "platform/automation/convert.h"
#include "platform/platform.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace {

using qm::Text;
using qm::Variant;
namespace ui = qm::ui;

// One pass of a benchmark loop makes this many sets and as many reads. It is a multiple of 4 and
// of 16, so each of the four properties gets 250,000 turns and the prepared texts are used equally
// often.
constexpr int kProperties = 1000000;
constexpr double kTargetRatio = 20.0;

// What both benchmarks share: the form, its text box and the values to set. Members are destroyed
// in reverse order, so the guard, built first, outlasts the form and the control.
struct Bench {
    qm::bench::Guard guard;
    std::shared_ptr<ui::Form> form;
    std::shared_ptr<ui::TextBox> txt;
    // Built beforehand so that no string is composed inside the timed loops. The index is i % 16
    // while i % 4 picks the property, so only texts 2, 6, 10, 14 and tags 3, 7, 11, 15 are ever
    // set.
    Text texts[16], tags[16];

    Bench() {
        ui::FormDecl d(L"F_BANCO");
        d.add(ui::ControlType::Label, L"lbl").text(L"Nombre");
        d.add(ui::ControlType::TextBox, L"txtNombre").place(120, 90, 2000, 285);
        form = ui::createForm<ui::Form>(d);
        form->Show(0);
        // The name must be the one declared for the text box above.
        txt = form->controlAs<ui::TextBox>(L"txtNombre");
        for (int i = 0; i < 16; ++i) {
            texts[i] = L"Muñoz Ibáñez " + std::to_wstring(i);
            tags[i] = L"T" + std::to_wstring(i);
        }
    }
};

Bench& bench() {
    // Built on the first call, which each benchmark makes before its loop, so creating the form is
    // not timed; later calls return the same form.
    static Bench b;
    return b;
}

// What the reads add up to, the same for both ways.
int64_t expectedSum() {
    int64_t sum = 0;
    for (int i = 0; i < kProperties; ++i) {
        // These cases must match the switches of both benchmarks, in values and in order.
        switch (i % 4) {
            case 0: sum += i % 1000; break;
            case 1: sum += 1000 + i % 500; break;
            // Texts count by length: 14 or 15 characters here, 2 or 3 for the tags. The four
            // properties add 124,500,000, 312,250,000, 3,625,000 and 625,000, which makes
            // 441,000,000.
            case 2: sum += static_cast<int64_t>(bench().texts[i % 16].size()); break;
            default: sum += static_cast<int64_t>(bench().tags[i % 16].size()); break;
        }
    }
    return sum;
}

void finish(benchmark::State& state, int64_t sum) {
    qm::bench::expect(sum == expectedSum(), "the properties read back are not those set");
    qm::bench::check(state);
}

void BM_PropertiesByName(benchmark::State& state) {
    Bench& b = bench();
    // Converted once, outside the loop, so the timing covers the calls by name and not the making
    // of this reference.
    const qm::ObjectRef txt = b.txt;
    for (auto _ : state) {
        int64_t sum = 0;
        try {
            for (int i = 0; i < kProperties; ++i) {
                switch (i % 4) {
                    case 0:
                        qm::letProperty(txt, L"Left", Variant(int32_t{i % 1000}));
                        sum += qm::CLng(qm::getProperty(txt, L"Left"));
                        break;
                    case 1:
                        qm::letProperty(txt, L"Width", Variant(int32_t{1000 + i % 500}));
                        sum += qm::CLng(qm::getProperty(txt, L"Width"));
                        break;
                    case 2:
                        qm::letProperty(txt, L"Text", Variant(b.texts[i % 16]));
                        // The length is taken within the same expression, while the value returned
                        // by the read still exists.
                        sum += static_cast<int64_t>(qm::getProperty(txt, L"Text").text().size());
                        break;
                    default:
                        qm::letProperty(txt, L"Tag", Variant(b.tags[i % 16]));
                        sum += static_cast<int64_t>(qm::getProperty(txt, L"Tag").text().size());
                        break;
                }
            }
        } catch (const qm::AutomationError& e) {
            // A failed call ends the benchmark here: the return skips the comparison of sums and
            // the item count.
            qm::bench::fail(std::string("a call failed: ") + e.what());
            qm::bench::check(state);
            return;
        }
        finish(state, sum);
        benchmark::DoNotOptimize(sum);
    }
    // An item is one set together with its read.
    state.SetItemsProcessed(state.iterations() * kProperties);
}

void BM_PropertiesDirect(benchmark::State& state) {
    Bench& b = bench();
    // The shared form data keeps the control alive while this plain pointer is used.
    ui::TextBox* txt = b.txt.get();
    // Makes the pointer opaque to the optimizer, so the calls cannot be simplified from what it
    // knows of the object.
    benchmark::DoNotOptimize(txt);
    for (auto _ : state) {
        int64_t sum = 0;
        try {
            for (int i = 0; i < kProperties; ++i) {
                switch (i % 4) {
                    case 0:
                        txt->setLeft(i % 1000);
                        sum += txt->Left();
                        break;
                    case 1:
                        txt->setWidth(1000 + i % 500);
                        sum += txt->Width();
                        break;
                    case 2:
                        txt->setText(b.texts[i % 16]);
                        sum += static_cast<int64_t>(txt->text().size());
                        break;
                    default:
                        txt->setTag(b.tags[i % 16]);
                        sum += static_cast<int64_t>(txt->Tag().size());
                        break;
                }
            }
        } catch (const qm::AutomationError& e) {
            qm::bench::fail(std::string("a call failed: ") + e.what());
            qm::bench::check(state);
            return;
        }
        finish(state, sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kProperties);
}

BENCHMARK(BM_PropertiesByName)->Apply(qm::bench::repeated)->Repetitions(5);
BENCHMARK(BM_PropertiesDirect)->Apply(qm::bench::repeated)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        // Both names must equal the registered function names. By name is the numerator, so a
        // result of 20 means twenty times the direct cost.
        r.ratio("control properties by member name / direct C++ calls", "BM_PropertiesByName", "BM_PropertiesDirect",
                qm::bench::Target{kTargetRatio, true});
        // The shared data is static and lives until after main, so the form is unloaded explicitly
        // here, once the ratio is taken.
        bench().form->Unload();
    });
}
