#pragma once
// The system's arrow cursor, by its id: the cursor of the window classes the
// program registers.

#include "platform/core/WinTypes.h"

constexpr UINT kArrowCursor = 32512;
