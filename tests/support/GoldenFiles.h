#pragma once
// Golden folders: a test generates files into a folder of its own and
// compares them with the expected/ folder of its case under
// tests/fixtures/site/<case>/. The comparison covers the list of files (with
// their subfolders) and every byte of each.
//
// With LXR_UPDATE_GOLDEN=1 in the environment the test writes its files into
// expected/ instead (the old expected files are removed first), so that a
// reviewed change is recorded by running the tests once; read the diff
// before committing it.
//
//     ExpectGoldenFolder(folder(u"site/"), u"css-class");

#include "platform/core/CString.h"

#include <string>

// Whether the tests are asked to rewrite their expected files.
bool UpdateGoldenRequested();

// The expected/ folder of a case, as a native path.
std::string GoldenFolder(const CString& caseName);

// Compares every file below `actual` (a folder ending with '/') with the
// expected/ folder of the case, or rewrites that folder when asked; each
// difference is a test failure naming the file and the first differing line.
void ExpectGoldenFolder(const CString& actual, const CString& caseName);
