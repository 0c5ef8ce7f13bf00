#pragma once
// Exact, case-sensitive substring searches in both directions, as the page
// and element writers use them on HTML text.

#include "platform/core/CString.h"

// The index of the first occurrence of `pattern` at or after `start`, or -1.
// An empty text or pattern, or a start at or past the end, gives -1; a
// negative start searches from the beginning.
int StrFindFrom(const CString& text, const CString& pattern, int start);

// The index of the last occurrence of `pattern` that begins at or before
// `start`, or -1. An empty text or pattern gives -1, and so does a start of 0
// or below: a match at index 0 is found only from a later start. A start past
// the end searches from the end.
int StrFindBackFrom(const CString& text, const CString& pattern, int start);
