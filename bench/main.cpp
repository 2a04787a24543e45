// The benchmark run, closed by the table of ratios the benchmark files name.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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

std::vector<std::string>& firstNames()
{
    static std::vector<std::string> all;
    return all;
}

// The console's report, remembering the CPU time per iteration (in seconds)
// and the counters of every plain run, under its full name and under its
// name without the run's shape, and the runs that reported an error.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    // The run's context is said once, however many passes the run takes.
    bool ReportContext(const Context& context) override
    {
        if (contextSaid_) {
            name_field_width_ = std::max(name_field_width_, context.name_field_width);
            return true;
        }
        contextSaid_ = true;
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            bool first = std::find(firstNames().begin(), firstNames().end(), run.run_name.function_name) !=
                         firstNames().end();
            firstLate_ = firstLate_ || (first && otherRan_);
            otherRan_ = otherRan_ || !first;
            if (run.error_occurred)
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::string shapeless = run.run_name.function_name;
            if (!run.run_name.args.empty())
                shapeless += "/" + run.run_name.args;
            for (const std::string& name : {run.benchmark_name(), shapeless})
                runs_[name] = run;
        }
    }

    // The table of ratios and the errors, once every pass has run.
    void printTable()
    {
        bool header = false;
        for (const Ratio* r : ratios()) {
            double ours = seconds(r->ours, r->oursCounter);
            double peer = r->peer ? seconds(r->peer, r->peerCounter) : 0;
            if (ours < 0 || (r->peer && peer <= 0))
                continue;
            if (!header) {
                std::printf("\n%-58s %11s %11s %8s %10s %7s\n", "ratio (CPU time)", "ours us", "peer us",
                            "ratio", "goal", "output");
                header = true;
            }
            bool absolute = r->kind == Goal::Microseconds;
            char goal[32];
            std::snprintf(goal, sizeof goal, absolute ? "%.0f us" : "%.1fx", r->goal);
            char peerText[32] = "-";
            char ratioText[32] = "-";
            if (r->peer) {
                std::snprintf(peerText, sizeof peerText, "%.3f", peer * 1e6);
                std::snprintf(ratioText, sizeof ratioText, "%.2fx", ours / peer);
            }
            bool met = absolute ? ours * 1e6 <= r->goal : ours / peer <= r->goal;
            std::printf("%-58s %11.3f %11s %8s %10s %7s%s\n", r->title, ours * 1e6, peerText, ratioText, goal,
                        r->sameOutput ? "same" : "-", met ? "" : "  over");
        }
        if (header)
            std::printf("\nsame: both sides were checked to give the same output before timing; "
                        "over: the figure is over its goal (a finding; the run does not fail for it)\n");
        if (firstLate_)
            std::printf("\nthe benchmarks that run first ran after others (a positive filter selecting "
                        "both runs in one pass): their heap is not the whole run's\n");
        if (failed_.empty())
            std::printf("\nno benchmark reported an error\n");
        else {
            std::printf("\n%zu benchmark(s) reported an error, the run fails:\n", failed_.size());
            for (const std::string& failure : failed_)
                std::printf("  %s\n", failure.c_str());
        }
        std::fflush(stdout);
    }

    // Whether any run reported an error (a leak found, a window not opened).
    bool failed() const { return !failed_.empty(); }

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
    std::vector<std::string> failed_;
    bool contextSaid_ = false;
    // Whether a benchmark that runs first ran after another one.
    bool otherRan_ = false;
    bool firstLate_ = false;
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

// Whether the run's filter is a regular expression; says why not on stderr.
bool filterIsValid()
{
    std::string filter = benchmark::GetBenchmarkFilter();
    try {
        std::regex(filter.empty() || filter[0] != '-' ? filter : filter.substr(1),
                   std::regex::extended);
        return true;
    } catch (const std::regex_error& error) {
        std::fprintf(stderr, "vx_bench: the filter '%s' is not a regular expression: %s\n",
                     filter.c_str(), error.what());
        return false;
    }
}

// A filter selecting exactly the benchmarks of those names, in any shape.
std::string anyOf(const std::vector<std::string>& names)
{
    std::string alternatives;
    for (const std::string& name : names)
        alternatives += (alternatives.empty() ? "" : "|") + name;
    return "^(" + alternatives + ")(/|$)";
}

// Runs the benchmarks the filter selects, those that run first in a pass
// of their own before the others. A filter that selects by exclusion (none,
// or a negative one) is split in two; a positive one, which may select
// others too, cannot be, and runs in one pass in the order of registration
// (the table then says whether the first ones ran after others).
void runInPasses(benchmark::BenchmarkReporter& reporter)
{
    std::vector<std::string> first;
    for (const std::string& name : firstNames()) {
        if (selected(name))
            first.push_back(name);
    }
    std::string filter = benchmark::GetBenchmarkFilter();
    std::string others;
    if (filter.empty() || filter == "all")
        others = "-" + anyOf(firstNames());
    else if (filter[0] == '-')
        others = "-(" + filter.substr(1) + ")|" + anyOf(firstNames());
    if (first.empty() || others.empty()) {
        benchmark::RunSpecifiedBenchmarks(&reporter, filter);
        return;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter, anyOf(first));
    benchmark::RunSpecifiedBenchmarks(&reporter, others);
}

// Runs the output check of every selected pair; false when a pair's sides
// differ (each difference is said on stderr).
bool outputsAgree()
{
    bool agree = true;
    for (const Ratio* r : ratios()) {
        if (!r->sameOutput || !(selected(r->ours) || (r->peer && selected(r->peer))))
            continue;
        std::string difference = r->sameOutput();
        if (!difference.empty()) {
            std::fprintf(stderr, "bench: %s: the two sides differ: %s\n", r->title, difference.c_str());
            agree = false;
        }
    }
    return agree;
}

// The console's options: colour as --benchmark_color (else the
// BENCHMARK_COLOR variable) says: auto (the default) on a terminal only,
// else any value but false, no, off, f, n or 0.
benchmark::ConsoleReporter::OutputOptions consoleOptions(int argc, char** argv)
{
    const char* variable = std::getenv("BENCHMARK_COLOR");
    std::string color = variable ? variable : "auto";
    const std::string flag = "--benchmark_color=";
    for (int i = 1; i < argc; i++) {
        if (std::string(argv[i]).rfind(flag, 0) == 0)
            color = argv[i] + flag.size();
    }
    std::transform(color.begin(), color.end(), color.begin(), [](unsigned char c) { return std::tolower(c); });
    bool colored = color == "auto" ? isatty(STDOUT_FILENO) != 0
                                   : color != "false" && color != "no" && color != "off" && color != "f" &&
                                         color != "n" && color != "0";
    return colored ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

} // namespace

RunsFirst::RunsFirst(const char* name)
{
    firstNames().push_back(name);
}

Ratio::Ratio(const char* title, const char* ours, const char* peer, double goal, SameOutput sameOutput,
             Goal kind, const char* oursCounter, const char* peerCounter)
    : title(title), ours(ours), peer(peer), goal(goal), sameOutput(sameOutput), kind(kind),
      oursCounter(oursCounter), peerCounter(peerCounter)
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
    benchmark::ConsoleReporter::OutputOptions console = vxbench::consoleOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!vxbench::filterIsValid())
        return 1;
    if (!vxbench::outputsAgree())
        return 1;
    vxbench::RatioReporter reporter(console);
    vxbench::runInPasses(reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
