/*
 * Searches a list through a callback that gives an item's text, so no list widget is touched here:
 * one search scans and wraps, the other bisects and needs items already in order.
 */
#include "platform/window/ListItems.h"

int FindListItem(int count, int startAfter, const CString& text, bool exact, const std::function<CString(int)>& itemText)
{
    if (count <= 0)
        return -1;
    const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        // With 5 items and startAfter 3 the order is 4, 0, 1, 2, 3.
        const int i = (first + n) % count;
        const CString item = itemText(i);
        if (exact ? item.CompareNoCase(text) == 0 : item.Left(text.GetLength()).CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

int SortedInsertIndex(int count, const CString& text, const std::function<CString(int)>& itemText)
{
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (itemText(mid).CompareNoCase(text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
