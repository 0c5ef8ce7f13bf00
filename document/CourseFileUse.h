#pragma once
// The files of the course's working folder that its elements name: whether
// one is still named, asked before an editor deletes a picture or sound it
// replaces, so that a file two places share survives the change of one of
// them; and all of them, asked when a damaged file list may have lost some.

#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cElem;

// True when an element of the course list or the back-matter list, other
// than `except` and `except2`, names `name` (its last path component,
// compared without regard to case) as a figure's file, one of a figure's
// accompanying files or a sound's file.
bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2 = nullptr);

// The file of the working folder that each element names (a figure's file
// and accompanying files, a sound's file), by its last path component, each
// once, in the order of the course: what a course needs its file list to
// bring back.
std::vector<CString> CourseFileNames(const CTovrin1Doc& doc);
