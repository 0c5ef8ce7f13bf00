#pragma once
// Rounding with halves going up (2.5 to 3, -2.5 to -2), as point sizes and
// scaled sizes are rounded; the result is held within an int.

#include <algorithm>
#include <cmath>

inline int RoundHalfUp(double v)
{
    return static_cast<int>(std::clamp(std::floor(v + 0.5), -1e9, 1e9));
}
