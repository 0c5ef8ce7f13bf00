#pragma once
// Course identifiers and test names become parts of file names in the
// generated site and on the test server (test/<course>.lst, <test>.tst) and
// are posted back by the pages' forms; one spelling serves all of them.

#include "platform/core/CString.h"

// ASCII letters, digits, '-' and '_' stay; every other character (blanks,
// dots, slashes, anything outside ASCII) becomes '_'. An empty text stays
// empty: the caller refuses it like a file that cannot be made.
CString SafeFileId(const CString& id);
