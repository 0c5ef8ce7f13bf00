#pragma once
// Timing of benchmark rounds: one piece of work in seconds, and the best of
// several rounds, so that a slow spell of the machine does not count.

#include <algorithm>
#include <chrono>
#include <functional>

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
