#pragma once
// Where courses live: the courses folder below the user's documents folder
// (the program folder when there is no documents folder), and a course
// title made into the name of its folder and project file.

#include "platform/core/CString.h"

// Ends with '/'.
CString CourseBaseFolder(const CString& progDir);

// Without blanks and with no character that would make it a path; empty
// for "." and "..".
CString CourseFileName(CString title);

