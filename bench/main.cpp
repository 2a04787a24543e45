// The benchmark run, closed by the table of ratios the benchmark files name.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Ratios.h"

namespace vxbench {

namespace {

std::vector<const Ratio*>& ratios()
{
    static std::vector<const Ratio*> all;
    return all;
}

// The console's report, remembering the CPU time per iteration (in seconds)
// of every plain run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.benchmark_name()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Ratio* r : ratios()) {
            auto ours = seconds_.find(r->ours);
            auto peer = seconds_.find(r->peer);
            if (ours == seconds_.end() || peer == seconds_.end() || peer->second <= 0)
                continue;
            if (!header) {
                std::printf("\n%-46s %11s %11s %8s %10s %7s\n", "ratio (CPU time)", "ours us", "peer us",
                            "ratio", "goal", "output");
                header = true;
            }
            bool absolute = r->kind == Goal::Microseconds;
            double ratio = ours->second / peer->second;
            char goal[32];
            std::snprintf(goal, sizeof goal, absolute ? "%.0f us" : "%.1fx", r->goal);
            bool met = absolute ? ours->second * 1e6 <= r->goal : ratio <= r->goal;
            std::printf("%-46s %11.3f %11.3f %7.2fx %10s %7s%s\n", r->title, ours->second * 1e6,
                        peer->second * 1e6, ratio, goal, r->sameOutput ? "same" : "-",
                        met ? "" : "  over");
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> seconds_;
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
             Goal kind)
    : title(title), ours(ours), peer(peer), goal(goal), sameOutput(sameOutput), kind(kind)
{
    ratios().push_back(this);
}

} // namespace vxbench

int main(int argc, char** argv)
{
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
