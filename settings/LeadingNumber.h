#pragma once
// Reading a number typed into a settings box.

#include "platform/core/CString.h"

// The number at the start of the first `maxChars` characters of a text
// (blanks before it allowed), clamped to the int range; false when there
// is none.
bool LeadingNumber(const CString& text, int maxChars, int& value);
