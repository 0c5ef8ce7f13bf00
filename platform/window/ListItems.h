#pragma once
// Inside the window layer: the search rules list boxes and combo boxes share.

#include "platform/core/CString.h"

#include <functional>

// The first of `count` items after `startAfter` (wrapping round to the
// top) whose text begins with `text` (or equals it, with exact), without
// regard to case; -1 when none does.
int FindListItem(int count, int startAfter, const CString& text, bool exact, const std::function<CString(int)>& itemText);
// Where a new text goes in a sorted list: after every item that sorts at
// or before it, without regard to case.
int SortedInsertIndex(int count, const CString& text, const std::function<CString(int)>& itemText);
