#pragma once
// The named character references of HTML 4 and the characters they stand
// for: author text turned into XML, which knows only five of them, and the
// references of HTML shown as their characters in the rich text.

#include "platform/core/CString.h"

// The character a reference name stands for ("eacute" gives U+00E9), or 0
// for a name HTML 4 does not define. Names are compared with case.
char32_t HtmlEntityChar(const CString& name);
