#pragma once
// What every benchmark shares: a platform on which any message box fails the run, the fastest
// processor time of each benchmark, the ratios of named pairs, and the process's exit code.
//
// A benchmark file keeps one Guard in its fixture (constructed before anything that could show a
// box), registers each benchmark with repeated, calls check() after its loop, and ends with
//
//     int main(int argc, char** argv) {
//         return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
//             r.ratio("what is compared", "BM_Project", "BM_Plain", qm::bench::Target{3.0});
//         });
//     }
//
// The exit code is non-zero when a call failed, a box appeared, a benchmark reported an error or
// a binding target was missed. A target is binding when its Target says so, or for every ratio
// when the command line holds --binding_targets.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/ui/desktop.h"

namespace qm::bench {

// Fails the run: `why` is written to standard error at once and the exit code is non-zero.
void fail(const std::string& why);
// Fails the run with `why` unless `holds`; answers `holds`.
bool expect(bool holds, const std::string& why);
// Whether the run has failed, and the first reason given.
bool failed();
const std::string& firstFailure();

// Bytes of heap in use now (malloc's count): memory per item is the difference around a fill.
std::size_t heapInUse();

// Runs `work`; an exception leaving it fails the run with its text. True when nothing was thrown.
bool attempt(const std::function<void()>& work);

// Marks the benchmark as failed (once) when the run has failed so far, giving the first reason.
// Called after a benchmark's loop, and before it when its fixture may have failed to set up.
// True when the run has not failed.
bool check(benchmark::State& state);

// A desktop that records every box, like the scripted one, and fails the run with the box's
// text: no box may appear while a benchmark sets up or measures. An event handler failing
// unseen fails it too.
class LoudDesktop : public ui::ScriptedDesktop {
public:
    int messageBox(const ui::MessageBox& box) override;
    void handlerFailed(ui::Form* form, const Text& action, int32_t number, const Text& description) override;
};

// Installs, for its life, a platform over the current one whose desktop is a LoudDesktop. Other
// services can be replaced through `platform` (a print sink, a setting, a fixed clock).
struct Guard {
    Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    std::shared_ptr<LoudDesktop> desktop;
    ForwardingPlatform platform;
    PlatformInstallation installed;
};

// Makes a benchmark run three times, one iteration each, timed in milliseconds: what counts is
// the fastest repetition. BENCHMARK(BM_Way)->Apply(qm::bench::repeated); a ->Repetitions(n)
// after it runs it n times instead.
void repeated(benchmark::internal::Benchmark* b);

// The ratio's target: the measured way within `within` times its baseline.
struct Target {
    double within;
    bool binding = false;  // missing it fails the run
};

// Prints what the console prints and keeps, per benchmark, the fastest processor time of an
// iteration over its repetitions. A benchmark is named as it was registered, with its arguments
// ("BM_Rows/10000"), without the iterations and repetitions.
class Reporter : public benchmark::ConsoleReporter {
public:
    explicit Reporter(bool bindingTargets = false, OutputOptions options = OO_Defaults)
        : ConsoleReporter(options), bindingTargets_(bindingTargets) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds of processor time per iteration, nullopt when the benchmark did not run or failed.
    std::optional<double> seconds(const std::string& benchmark) const;

    // Prints "<what>: <ratio>x (target: within <t>x) ok|OVER TARGET" for `measured` over
    // `baseline`; "<what>: <ratio>x" without a target. A pair with a time missing prints
    // "<what>: not measured" (a failed benchmark has already failed the run). Answers the
    // ratio when both were measured.
    std::optional<double> ratio(const std::string& what, const std::string& measured, const std::string& baseline,
                                std::optional<Target> target = std::nullopt);

    bool benchmarkFailed() const { return benchmarkFailed_; }
    bool bindingTargetMissed() const { return bindingTargetMissed_; }

private:
    std::map<std::string, double> fastest_;
    std::set<std::string> failedNames_;  // a benchmark that failed in any repetition has no time
    bool bindingTargets_;
    bool benchmarkFailed_ = false;
    bool bindingTargetMissed_ = false;
};

// Runs the benchmarks the command line selects (it may add --binding_targets to the library's own
// flags) through a Reporter, then, when any ran, `after` with it (ratios, comparisons of what each
// way left),
// and answers the process's exit code: 0 only when nothing failed, no box appeared and no binding
// target was missed. An exception leaving `after` fails the run.
int run(int argc, char** argv, const std::function<void(Reporter&)>& after = {});

}  // namespace qm::bench
