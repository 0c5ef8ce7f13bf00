#pragma once
// A number as an author would type it: the shortest decimal text that reads
// back as the same value, without an exponent ("10", "0.25", "-1.5"). A
// float is shortened as a float, so 0.1f shows "0.1" although its widened
// double is 0.100000001490116.... Values beyond 1e15 in size, and infinities
// and NaN, take the C library's "%g" form.

#include "platform/core/CString.h"

CString NumberText(double value);
CString NumberText(float value);
