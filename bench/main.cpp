// The benchmark run, closed by the table of ratios the benchmark files name.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Ratios.h"
#include "wince/clock.h"
#include "wince/kernel.h"

namespace vxbench {

namespace {

std::vector<const Ratio*>& ratios()
{
    static std::vector<const Ratio*> all;
    return all;
}

// The console's report, remembering the CPU time per iteration (in seconds)
// and the counters of every plain run, under its full name and under its
// name without the run's shape.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::string shapeless = run.run_name.function_name;
            if (!run.run_name.args.empty())
                shapeless += "/" + run.run_name.args;
            for (const std::string& name : {run.benchmark_name(), shapeless})
                runs_[name] = run;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Ratio* r : ratios()) {
            double ours = seconds(r->ours, r->oursCounter);
            double peer = seconds(r->peer, nullptr);
            if (ours < 0 || peer <= 0)
                continue;
            if (!header) {
                std::printf("\n%-46s %11s %11s %8s %10s %7s\n", "ratio (CPU time)", "ours us", "peer us",
                            "ratio", "goal", "output");
                header = true;
            }
            bool absolute = r->kind == Goal::Microseconds;
            double ratio = ours / peer;
            char goal[32];
            std::snprintf(goal, sizeof goal, absolute ? "%.0f us" : "%.1fx", r->goal);
            bool met = absolute ? ours * 1e6 <= r->goal : ratio <= r->goal;
            std::printf("%-46s %11.3f %11.3f %7.2fx %10s %7s%s\n", r->title, ours * 1e6, peer * 1e6,
                        ratio, goal, r->sameOutput ? "same" : "-", met ? "" : "  over");
        }
        std::fflush(stdout);
    }

private:
    // The figure of the named run in seconds: its CPU time per iteration, or
    // the counter of that name (in microseconds); -1 when it did not run.
    double seconds(const std::string& name, const char* counter) const
    {
        auto run = runs_.find(name);
        if (run == runs_.end())
            return -1;
        if (!counter)
            return run->second.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run->second.time_unit);
        auto value = run->second.counters.find(counter);
        return value == run->second.counters.end() ? -1 : value->second.value * 1e-6;
    }

    std::map<std::string, Run> runs_;
};

// Whether the run's --benchmark_filter selects the benchmark of that name
// (a regular expression searched in the name; a leading '-' negates it).
bool selected(const std::string& name)
{
    std::string filter = benchmark::GetBenchmarkFilter();
    bool negated = !filter.empty() && filter[0] == '-';
    if (negated)
        filter.erase(0, 1);
    if (filter.empty() || filter == "all")
        return !negated;
    return std::regex_search(name, std::regex(filter, std::regex::extended)) != negated;
}

// Runs the output check of every selected pair; false when a pair's sides
// differ (each difference is said on stderr).
bool outputsAgree()
{
    bool agree = true;
    for (const Ratio* r : ratios()) {
        if (!r->sameOutput || !(selected(r->ours) || selected(r->peer)))
            continue;
        std::string difference = r->sameOutput();
        if (!difference.empty()) {
            std::fprintf(stderr, "bench: %s: the two sides differ: %s\n", r->title, difference.c_str());
            agree = false;
        }
    }
    return agree;
}

} // namespace

Ratio::Ratio(const char* title, const char* ours, const char* peer, double goal, SameOutput sameOutput,
             Goal kind, const char* oursCounter)
    : title(title), ours(ours), peer(peer), goal(goal), sameOutput(sameOutput), kind(kind),
      oursCounter(oursCounter)
{
    ratios().push_back(this);
}

} // namespace vxbench

int main(int argc, char** argv)
{
    // The platform's clock stands still unless a benchmark moves it (the play
    // benchmarks do, a frame at a time): what the platform does by the clock
    // comes where the benchmarks' time says, not the machine's.
    wince::useVirtualClock(GetTickCount(), nullptr);
    // The game always runs several threads, and the C library takes cheaper
    // paths (malloc without its arena lock, for one) while a process has
    // only ever had one: a thread started first makes every run, alone or
    // the whole suite, measure the paths the game takes.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!vxbench::outputsAgree())
        return 1;
    vxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
