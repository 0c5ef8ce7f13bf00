/*
 * Keeps the selection of a text box across a change of its text: Of records the selection with its
 * text, and PutBack compares that text with the present one to carry both ends over.
 */
#include "ui/BoxPlace.h"

#include "platform/window/Wnd.h"

#include <algorithm>

BoxPlace BoxPlace::Of(CWnd& box)
{
    BoxPlace place;
    DWORD start = 0;
    DWORD end = 0;
    box.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    place.start = static_cast<long>(start);
    place.end = static_cast<long>(end);
    place.text = box.GetWindowText();
    return place;
}

void BoxPlace::PutBack(CWnd& box) const
{
    const CString now = box.GetWindowText();
    box.SendMessage(EM_SETSEL, static_cast<WPARAM>(Carried(start, text, now)),
                    static_cast<LPARAM>(Carried(end, text, now)));
}

long BoxPlace::Carried(long place, const CString& before, const CString& after)
{
    const int oldLength = before.GetLength();
    const int newLength = after.GetLength();
    const int shortest = std::min(oldLength, newLength);
    int same = 0;
    while (same < shortest && before[same] == after[same])
        ++same;
    if (place <= same)
        return place;
    // The common tail is counted only in what the common head left, so no character counts twice.
    int sameEnd = 0;
    while (sameEnd < shortest - same && before[oldLength - 1 - sameEnd] == after[newLength - 1 - sameEnd])
        ++sameEnd;
    if (place >= oldLength - sameEnd)
        return std::min<long>(place, oldLength) - oldLength + newLength;
    // From "abXYcd" to "abZcd", place 5 becomes 4, and place 3, inside the change, becomes 5 - 2 =
    // 3.
    return newLength - sameEnd;
}
