#pragma once
// Whether a file of the course's working folder is still named by an
// element: asked before an editor deletes a picture or sound it replaces,
// so that a file two places share survives the change of one of them.

#include "platform/core/CString.h"

class CTovrin1Doc;
class cElem;

// True when an element of the course list or the back-matter list, other
// than `except` and `except2`, names `name` (its last path component,
// compared without regard to case) as a figure's file, one of a figure's
// accompanying files or a sound's file.
bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2 = nullptr);
