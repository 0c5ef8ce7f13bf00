#pragma once
// The plain rewrites of a field's text that more than one editor makes
// before it compares or stores the text.

#include "platform/core/CString.h"

// The text without blanks at either end.
inline CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

// The text with every CR and LF removed (not replaced by a blank).
inline CString WithoutLineBreaks(CString text)
{
    text.Remove(u'\r');
    text.Remove(u'\n');
    return text;
}
