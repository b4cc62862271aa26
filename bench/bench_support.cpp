/*
 * Counts failures in one process-wide record, keeps the fastest time of each benchmark, and turns
 * both into printed ratios and an exit code. Whatever goes wrong, be it a false expectation, an
 * exception caught by attempt or a message box on the LoudDesktop, goes through fail into that
 * record. check copies the record into the benchmark at hand, which the Reporter then sees as an
 * errored run without a time. run ties it together: it takes out its own flag, hands the rest to
 * the library, lets the caller compare times, and reads the record last.
 */
#include "bench/bench_support.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include <malloc.h>
#include <unistd.h>

#include "platform/system/codepage.h"

namespace qm::bench {

std::size_t heapInUse() { return mallinfo2().uordblks; }

namespace {

struct RunState {
    int failures = 0;
    std::string first;
};

// Failures written out as they happen; the rest are only counted (a box in a loop repeats).
constexpr int kFailuresWritten = 10;

// Built on first use, so a failure raised while other statics are still being set up finds the
// record ready.
RunState& runState() {
    static RunState s;
    return s;
}

}  // namespace

void fail(const std::string& why) {
    RunState& s = runState();
    // Only the first reason is kept, because check and the closing summary of run quote it; later
    // failures are often consequences of it.
    if (!s.failures) s.first = why;
    if (++s.failures <= kFailuresWritten) {
        std::fprintf(stderr, "FAILED: %s\n", why.c_str());
        std::fflush(stderr);
    }
}

bool expect(bool holds, const std::string& why) {
    if (!holds) fail(why);
    return holds;
}

bool failed() { return runState().failures > 0; }

const std::string& firstFailure() { return runState().first; }

bool attempt(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) { fail(std::string("a call failed: ") + e.what()); } catch (...) {
        fail("a call failed with an exception of no known kind");
    }
    return false;
}

// The record belongs to the process, not to one benchmark: after a failure, later benchmarks that
// call this are marked as failed too and get no time. The test of error_occurred lets a benchmark
// call it both before and after its loop.
bool check(benchmark::State& state) {
    if (!failed()) return true;
    if (!state.error_occurred()) state.SkipWithError(firstFailure().c_str());
    return false;
}

int LoudDesktop::messageBox(const ui::MessageBox& box) {
    fail("a message box appeared: \"" + codepage::toUtf8(box.shownTitle) + "\": " + codepage::toUtf8(box.prompt));
    return ScriptedDesktop::messageBox(box);
}

void LoudDesktop::handlerFailed(ui::Form* form, const Text& action, int32_t number, const Text& description) {
    fail("an event handler failed (" + codepage::toUtf8(action) + "): " + std::to_string(number) + " " +
         codepage::toUtf8(description));
    ScriptedDesktop::handlerFailed(form, action, number, description);
}

// The members are built in the order of their declaration: platform wraps the platform current at
// that moment, and only then does installed put it in place. Destruction runs the other way, so
// installed goes first, while the platform and desktop it refers to still exist.
Guard::Guard() : desktop(std::make_shared<LoudDesktop>()), platform(qm::platform()), installed(platform) {
    platform.setDesktop(desktop);
}

void repeated(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3); }

void Reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        std::string name = r.run_name.function_name;
        if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
        if (r.error_occurred) {
            benchmarkFailed_ = true;
            // Repetitions arrive one after another, so a time kept from an earlier good one is
            // dropped here, and the name is remembered so that a later good one does not bring it
            // back.
            fastest_.erase(name);
            failedNames_.insert(name);
            continue;
        }
        // Aggregates such as mean and median come through here as runs too; only real iterations
        // count.
        if (r.run_type != Run::RT_Iteration || r.iterations <= 0 || failedNames_.count(name)) continue;
        const double perIteration = r.cpu_accumulated_time / static_cast<double>(r.iterations);
        auto it = fastest_.find(name);
        if (it == fastest_.end() || perIteration < it->second) fastest_[name] = perIteration;
    }
}

std::optional<double> Reporter::seconds(const std::string& benchmark) const {
    auto it = fastest_.find(benchmark);
    if (it == fastest_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> Reporter::ratio(const std::string& what, const std::string& measured, const std::string& baseline,
                                      std::optional<Target> target) {
    const std::optional<double> m = seconds(measured), b = seconds(baseline);
    // A baseline of zero cannot be divided by, so it is treated like a missing time. Neither case
    // counts as a missed target.
    if (!m || !b || *b <= 0) {
        std::printf("%s: not measured\n", what.c_str());
        return std::nullopt;
    }
    const double r = *m / *b;
    if (!target) {
        std::printf("%s: %.2fx\n", what.c_str(), r);
        return r;
    }
    // A ratio equal to the target is within it: 3.0 s over 2.0 s is 1.50x, which passes a target
    // of 1.5.
    const bool within = r <= target->within;
    std::printf("%s: %.2fx (target: within %gx) %s\n", what.c_str(), r, target->within, within ? "ok" : "OVER TARGET");
    if (!within && (target->binding || bindingTargets_)) bindingTargetMissed_ = true;
    return r;
}

namespace {

// Colours only on a terminal, unless the command line says otherwise (the library applies its
// own flag only to the reporter it makes itself).
bool colour(int argc, char** argv) {
    bool on = ::isatty(STDOUT_FILENO) != 0;
    const std::string flag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(flag, 0) != 0) continue;
        const std::string v = a.substr(flag.size());
        on = v == "true" || v == "yes" || v == "1" || v == "on" || v == "always" || (v == "auto" && on);
    }
    return on;
}

}  // namespace

int run(int argc, char** argv, const std::function<void(Reporter&)>& after) {
    bool bindingTargets = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // The library would reject this flag as unrecognized, so the arguments are closed up over
        // it before Initialize sees them.
        if (std::strcmp(argv[i], "--binding_targets") == 0)
            bindingTargets = true;
        else
            argv[kept++] = argv[i];
    }
    // Must come before Initialize, which removes the flags it knows from argv, the colour flag
    // among them.
    const bool coloured = colour(kept, argv);
    argc = kept;
    argv[argc] = nullptr;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    Reporter reporter(bindingTargets, coloured ? Reporter::OO_Color : Reporter::OO_None);
    // With nothing selected there is nothing to compare, and no fixture to set up for it.
    if (benchmark::RunSpecifiedBenchmarks(&reporter) > 0 && after) attempt([&] { after(reporter); });
    // Results on standard output are pushed out before the verdict goes to standard error, so the
    // two appear in order when they share a terminal or a log.
    std::fflush(stdout);
    int code = 0;
    if (failed()) {
        const RunState& s = runState();
        std::fprintf(stderr, "FAILED: %s", s.first.c_str());
        if (s.failures > 1) std::fprintf(stderr, " (and %d more failures)", s.failures - 1);
        std::fprintf(stderr, "\n");
        code = 1;
    } else if (reporter.benchmarkFailed()) {
        std::fprintf(stderr, "FAILED: a benchmark reported an error\n");
        code = 1;
    }
    if (reporter.bindingTargetMissed()) {
        std::fprintf(stderr, "FAILED: a binding target was missed\n");
        code = 1;
    }
    benchmark::Shutdown();
    return code;
}

}  // namespace qm::bench
