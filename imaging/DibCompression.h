#pragma once
// The values of a bitmap information header's compression field that the
// bitmap routines read.

#include "platform/core/WinTypes.h"

constexpr DWORD kRgb = 0;
constexpr DWORD kRle8 = 1;
constexpr DWORD kRle4 = 2;
constexpr DWORD kBitFields = 3;
constexpr DWORD kAlphaBitFields = 6;
