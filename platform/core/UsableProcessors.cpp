/*
 * Counts the processors in the affinity mask, or asks the standard library when the mask cannot be
 * read.
 */
#include "platform/core/UsableProcessors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int UsableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(CPU_COUNT(&allowed), 1);
    // hardware_concurrency() may return 0 when the number is unknown.
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}
