#pragma once

#include "platform/core/CString.h"

// A message box's text without the line breaks the box put in to wrap it,
// so that a test finds a long path or sentence whole.
inline CString Flat(CString text)
{
    text.Remove(u'\n');
    return text;
}
