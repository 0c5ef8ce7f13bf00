#pragma once
// Command ids of the page editor's row buttons: the first row's id of each
// kind, the next rows' following one by one.

#include "platform/core/WinTypes.h"

constexpr UINT kFirstRowMedia = 24450;
constexpr UINT kFirstRowLevelIn = 24500;
constexpr UINT kFirstRowInsert = 24700;
