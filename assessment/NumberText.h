#pragma once
// A whole number as the test editors show it in a box or a list.

#include "platform/core/CString.h"

// The number in decimal digits, with a '-' before a negative one.
inline CString Number(long value)
{
    CString text;
    text.Format(u"%ld", value);
    return text;
}
