#pragma once
// The string ids of the button captions more than one settings dialog shows.

#include "platform/core/WinTypes.h"

constexpr UINT IDS_OK = 1052;
constexpr UINT kSpellingCaption = 16085;
