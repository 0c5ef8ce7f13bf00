#pragma once
// Runs the calling thread on one of the processors it may run on while the
// scope lives, as a program started under a one-processor mask runs; the
// thread's own mask comes back when the scope ends.

#include <sched.h>

class OneProcessorScope {
public:
    OneProcessorScope()
    {
        m_held = sched_getaffinity(0, sizeof m_saved, &m_saved) == 0;
        if (!m_held)
            return;
        int first = 0;
        while (!CPU_ISSET(first, &m_saved))
            ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        m_held = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneProcessorScope()
    {
        if (m_held)
            sched_setaffinity(0, sizeof m_saved, &m_saved);
    }
    OneProcessorScope(const OneProcessorScope&) = delete;
    OneProcessorScope& operator=(const OneProcessorScope&) = delete;

    // Whether the thread runs on one processor now.
    bool Held() const { return m_held; }
    // The processors the thread may run on outside the scope.
    int ProcessorsBefore() const { return CPU_COUNT(&m_saved); }

private:
    cpu_set_t m_saved{};
    bool m_held = false;
};
