/*
 * Refuses the special whole names first, then scans the UTF-16 units for a forbidden one.
 */
#include "platform/core/PlainFileName.h"

bool IsPlainFileName(const CString& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    for (const char16_t c : name.str())
        if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\')
            return false;
    return true;
}
