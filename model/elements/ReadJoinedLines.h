#pragma once
// A one-line text whose record may hold it over several lines: the lines up
// to the end of the record are joined without their line ends, so that a
// path or a markup text broken by an editor reads back whole.

#include "platform/core/CString.h"

#include <cstdio>

// Empties `text` and appends every line up to the end of the record without
// its CR and LF. Returns the last status, as the record readers do.
int ReadJoinedLines(FILE* file, CString& line, int status, CString& text);
