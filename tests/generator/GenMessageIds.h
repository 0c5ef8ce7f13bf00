#pragma once
// Resource ids of the generator's messages that several tests expect.

#include "platform/core/WinTypes.h"

constexpr UINT IDS_TEMPLATE_MISSING = 17372;
