#include "model/elements/ProjectFileName.h"

namespace {
bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}
} // namespace

bool IsSafeProjectFileName(const CString& name)
{
    if (name.IsEmpty() || IsSeparator(name[0]))
        return false;
    // NUL would cut the name short on its way to the system; other control
    // characters are never part of a course's file names.
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < u' ' || name[i] == u'\x7F')
            return false;
    int start = 0;
    while (start <= name.GetLength()) {
        int end = start;
        while (end < name.GetLength() && !IsSeparator(name[end]))
            ++end;
        const CString part = name.Mid(start, end - start);
        if (part.IsEmpty() || part == u"..")
            return false;
        start = end + 1;
    }
    return true;
}
