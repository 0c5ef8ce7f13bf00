#pragma once
// A course text, or the word the package files write where it is empty.

#include "platform/core/CString.h"

inline CString OrText(const CString& text, const char16_t* fallback)
{
    return text.IsEmpty() ? CString(fallback) : text;
}
