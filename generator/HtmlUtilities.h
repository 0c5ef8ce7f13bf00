#pragma once
// Link targets in the HTML the generator keeps or copies.

#include "platform/core/CString.h"

// 1 when a link target leads outside the site's relative paths: after
// trimming blanks and dropping one leading quote (the text is cut at the
// next quote), it holds ':' (a scheme or a drive) or starts with '/' or
// '\'. 0 for every relative target, an anchor ("#top") included.
int IsAbsoluteRef(const CString& target);
