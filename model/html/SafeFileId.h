#pragma once
// Course identifiers and test names become parts of file names in the
// generated site and on the test server (test/<course>.lst, <test>.tst) and
// are posted back by the pages' forms; one spelling serves all of them.

#include "platform/core/CString.h"

#include <cstdint>

// The longest identifier: with any suffix the site adds (".zip",
// "_results.lst" ...) it stays well inside the 255-byte file-name limit.
constexpr int kSafeFileIdLength = 100;

// ASCII letters, digits, '-' and '_' stay; every other character (blanks,
// dots, slashes, anything outside ASCII) becomes '_'. A longer result is cut
// to kSafeFileIdLength characters, its last nine "_" and eight hex digits of
// a hash of the whole identifier, so that two long titles that differ only
// past the cut still make two names. An empty text stays empty: the caller
// refuses it like a file that cannot be made.
CString SafeFileId(const CString& id);
