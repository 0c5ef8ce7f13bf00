#pragma once
// The office suite's headless converter, for tests of rich text that word
// processors write and read: a file of a test folder converted into
// another format beside it, with a profile of its own in the folder and a
// time limit.

#include "support/TestFolder.h"

// Whether soffice is installed (tests skip without it).
bool HaveOfficeConverter();

// Converts folder(file) to the format (the converter's name for it: "rtf",
// "html") into the folder; true when the converter ended well in time.
bool ConvertWithOffice(const TestFolder& folder, const CString& file, const char16_t* format);
