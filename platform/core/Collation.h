#pragma once
// One fixed text order: the Unicode root collation (no locale's tailoring),
// so that a sorted list comes out the same on every machine, whatever the
// process locale. Accents and case count only after the letters themselves.

#include "platform/core/CString.h"

// Below 0 when `a` sorts before `b`, 0 when they collate equal, above 0
// after.
int CollateCompare(const CString& a, const CString& b);
