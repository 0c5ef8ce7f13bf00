#pragma once
// The system's beep for a refused action (a drop where nothing may go). The
// sound type (MB_OK, MB_ICONHAND, ...) is accepted; the desktop has one beep.

#include "platform/core/WinTypes.h"

BOOL MessageBeep(UINT type);
