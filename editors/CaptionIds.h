#pragma once
// The string ids of the button captions more than one editor window shows.

#include "platform/core/WinTypes.h"

constexpr UINT kMediaCaption = 14526;
constexpr UINT kSpellCaption = 16085;
