#pragma once
// Inside the window layer: what list boxes, combo boxes and list views
// share: the search rules, and where an item keeps the program's number.

#include "platform/core/CString.h"

#include <QtCore/qnamespace.h>

#include <functional>

// The role of the number the program gives an item (SetItemData).
constexpr int kItemDataRole = Qt::UserRole + 1;

// The first of `count` items after `startAfter` (wrapping round to the
// top) whose text begins with `text` (or equals it, with exact), without
// regard to case; -1 when none does.
int FindListItem(int count, int startAfter, const CString& text, bool exact, const std::function<CString(int)>& itemText);
// Where a new text goes in a sorted list: after every item that sorts at
// or before it, without regard to case.
int SortedInsertIndex(int count, const CString& text, const std::function<CString(int)>& itemText);
