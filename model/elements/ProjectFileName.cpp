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
