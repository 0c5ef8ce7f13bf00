#pragma once
// The ids of the strings the style sheet dialogs and their choices share.

#include "platform/core/WinTypes.h"

constexpr UINT IDS_LANGUAGE_CODE = 17195;
constexpr UINT IDS_UNSAFE_PART_NAME = 17379;
