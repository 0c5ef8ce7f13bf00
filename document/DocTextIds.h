#pragma once
// The resource strings that more than one of the document's files puts into
// a course: the program's version, and the texts a chapter head starts with
// when the program makes one, for a new chapter or for pasted items.

#include "platform/core/WinTypes.h"

constexpr UINT IDS_PROGRAM_VERSION = 127;
constexpr UINT IDS_NEW_CHAPTER = 14494;
constexpr UINT IDS_NEW_HEADING = 14496;
constexpr UINT IDS_NEW_INTRO = 14498;
constexpr UINT IDS_PASTED_CHAPTER = 14803;
constexpr UINT IDS_PASTED_HEADING = 14804;
