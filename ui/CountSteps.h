#pragma once
// A count typed into a spin's box arrives once, as a whole, when the box is
// left; the editors' controllers change a count by one row at a time, each
// step free to ask before it drops a row holding text. This walks such a
// controller to the typed count.

#include <functional>

// Steps from `count()` towards `wanted` through `step(next)`, one at a time,
// until the count is reached, a step is refused (returns false) or a step
// leaves the count as it was (a limit).
inline void StepCountTo(int wanted, const std::function<int()>& count, const std::function<bool(int)>& step)
{
    for (int now = count(); now != wanted;) {
        if (!step(now < wanted ? now + 1 : now - 1))
            return;
        const int after = count();
        if (after == now)
            return;
        now = after;
    }
}
