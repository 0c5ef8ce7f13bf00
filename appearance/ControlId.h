#pragma once
// A control's resource id as the int the window calls take.

#include "platform/core/WinTypes.h"

inline int Id(UINT id)
{
    return static_cast<int>(id);
}
