#pragma once
// Timing of benchmark rounds: one piece of work in seconds, and the best of
// several rounds, so that a slow spell of the machine does not count; or
// their median too, where a lucky round should not count either.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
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
};

// The best and the median of rounds timed elsewhere.
inline RoundTimes Summarize(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty())
        return {};
    const std::size_t mid = times.size() / 2;
    const double median = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    return {times.front(), median};
}

// Two kinds of round timed in turns, a base and the work measured against
// it, so that both meet the machine and the memory in the same state. Each
// round times itself (what it does outside its clock does not count) and
// returns its seconds.
struct TurnTimes {
    RoundTimes base;
    RoundTimes measured;
    double Ratio() const { return measured.median / base.median; }
    double BestRatio() const { return measured.best / base.best; }
};

inline TurnTimes TimeInTurns(int rounds, const std::function<double()>& base, const std::function<double()>& measured)
{
    std::vector<double> baseTimes;
    std::vector<double> measuredTimes;
    for (int i = 0; i < rounds; ++i) {
        baseTimes.push_back(base());
        measuredTimes.push_back(measured());
    }
    return {Summarize(std::move(baseTimes)), Summarize(std::move(measuredTimes))};
}

// Prints the medians and bests of both kinds and their ratios, then `met`
// when the median ratio is at most `goal`, else `missed`.
inline void PrintTurns(const TurnTimes& times, const char* baseLabel, const char* measuredLabel, double goal,
                       const char* met, const char* missed)
{
    const int width = static_cast<int>(std::max(std::strlen(baseLabel), std::strlen(measuredLabel))) + 2;
    std::printf("%*s    median      best\n", width, "");
    std::printf("%-*s%8.4f s  %8.4f s\n", width, baseLabel, times.base.median, times.base.best);
    std::printf("%-*s%8.4f s  %8.4f s\n", width, measuredLabel, times.measured.median, times.measured.best);
    std::printf("%-*s%8.2f    %8.2f\n", width, "ratio", times.Ratio(), times.BestRatio());
    std::printf("%s\n", times.Ratio() <= goal ? met : missed);
}
