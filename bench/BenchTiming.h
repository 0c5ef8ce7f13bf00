#pragma once
// Timing of benchmark rounds: one piece of work in seconds, and the best of
// several rounds, so that a slow spell of the machine does not count; or
// their median too, where a lucky round should not count either.

#include <algorithm>
#include <chrono>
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
