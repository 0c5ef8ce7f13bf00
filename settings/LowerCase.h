#pragma once
// A name in lower case, so that names differing only in case compare equal.

#include "platform/core/CString.h"

inline CString Lower(CString text)
{
    text.MakeLower();
    return text;
}
