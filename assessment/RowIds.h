#pragma once
// The test editors' rows repeat one set of controls; the ids of a kind of
// control run on from the first row's, one per row.

#include "platform/core/WinTypes.h"

// The id of row `row`'s control whose first row has `first`.
inline UINT Id(UINT first, int row)
{
    return first + static_cast<UINT>(row);
}
