#pragma once
// The messages (resource strings) that more than one of the document's files
// shows: a file that cannot be opened or written (with its path), an element
// of a type that does not belong where it was read (with the type), and the
// working folder of a course that could not be made.

#include "platform/core/WinTypes.h"

constexpr UINT IDS_CANNOT_WRITE = 14501;
constexpr UINT IDS_UNEXPECTED_ELEMENT = 14810;
constexpr UINT IDS_WORK_FOLDERS_TAKEN = 23916;
constexpr UINT IDS_WORK_FOLDER_NOT_MADE = 23921;
