#pragma once
// Timing of benchmark rounds: one piece of work in seconds, the best of
// several rounds, and two kinds of round timed in turns and judged on the
// median of their pair ratios, so that a slow spell of the shared machine,
// which meets both rounds of a pair alike, cancels out.
//
// Every benchmark ends with one line per measure,
//     ratio <measure> <value> goal <goal>
// and exits non-zero when a value misses its goal (RatioGoals).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Best(int rounds, const std::function<double()>& round)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i)
        best = std::min(best, round());
    return best;
}

struct RoundTimes {
    double best = 0;
    double median = 0;
    double worst = 0;
};

// The best, the median and the worst of rounds timed elsewhere.
inline RoundTimes Summarize(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty())
        return {};
    const std::size_t mid = times.size() / 2;
    const double median = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    return {times.front(), median, times.back()};
}

// Two kinds of round timed in turns, a base and the work measured against
// it (base, measured, base, measured, ...), so that both meet the machine
// and the memory in the same state. Each round times itself (what it does
// outside its clock does not count) and returns its seconds. The ratio is
// the median of each pair's own ratio.
struct TurnTimes {
    RoundTimes base;
    RoundTimes measured;
    RoundTimes ratios;  // measured / base, pair by pair
    int pairs = 0;
    double Ratio() const { return ratios.median; }
};

// With `budgetSeconds` above 0, no pair starts once the pairs so far took
// that long in all, so that a machine that stalls now and then cannot hold
// the run for long; the first pair always runs.
inline TurnTimes TimeInTurns(int rounds, const std::function<double()>& base, const std::function<double()>& measured,
                             double budgetSeconds = 0)
{
    std::vector<double> baseTimes;
    std::vector<double> measuredTimes;
    std::vector<double> ratios;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (i > 0 && budgetSeconds > 0 && spent.count() >= budgetSeconds)
            break;
        baseTimes.push_back(base());
        measuredTimes.push_back(measured());
        ratios.push_back(measuredTimes.back() / std::max(baseTimes.back(), 1e-9));
    }
    const int pairs = static_cast<int>(ratios.size());
    return {Summarize(std::move(baseTimes)), Summarize(std::move(measuredTimes)), Summarize(std::move(ratios)), pairs};
}

// Prints the medians, bests and worsts of both kinds and the pair ratios'
// median, least and greatest.
inline void PrintTurns(const TurnTimes& times, const char* baseLabel, const char* measuredLabel)
{
    const int width = static_cast<int>(std::max(std::strlen(baseLabel), std::strlen(measuredLabel))) + 2;
    std::printf("%*s    median        best       worst   (%d pairs)\n", width, "", times.pairs);
    std::printf("%-*s%8.4f s  %8.4f s  %8.4f s\n", width, baseLabel, times.base.median, times.base.best,
                times.base.worst);
    std::printf("%-*s%8.4f s  %8.4f s  %8.4f s\n", width, measuredLabel, times.measured.median, times.measured.best,
                times.measured.worst);
    std::printf("%-*s%8.2f    %8.2f    %8.2f   (pair ratios: median, least, greatest)\n", width, "ratio",
                times.ratios.median, times.ratios.best, times.ratios.worst);
    std::fflush(stdout);
}

// The measures of one benchmark and their goals, printed at its end as
// `ratio <measure> <value> goal <goal>` lines.
class RatioGoals {
public:
    void Add(const std::string& measure, double value, double goal) { m_ratios.push_back({measure, value, goal}); }

    // Prints the lines; returns 0 when every value is at most its goal, 3
    // otherwise.
    int Report() const
    {
        bool met = true;
        for (const Measure& ratio : m_ratios) {
            std::printf("ratio %s %.2f goal %g\n", ratio.name.c_str(), ratio.value, ratio.goal);
            met = met && ratio.value <= ratio.goal;
        }
        std::fflush(stdout);
        return met ? 0 : 3;
    }

private:
    struct Measure {
        std::string name;
        double value;
        double goal;
    };
    std::vector<Measure> m_ratios;
};

// The end of a benchmark with one measure: the turns printed, then its
// `ratio` line; returns what RatioGoals::Report returns.
inline int ReportTurns(const TurnTimes& times, const char* baseLabel, const char* measuredLabel,
                       const std::string& measure, double goal)
{
    PrintTurns(times, baseLabel, measuredLabel);
    RatioGoals goals;
    goals.Add(measure, times.Ratio(), goal);
    return goals.Report();
}
