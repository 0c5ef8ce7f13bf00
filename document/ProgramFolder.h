#pragma once
// The program folder is shared by every user and stays read-only. What the
// author adds to it (style parts saved as a category's base or under a new
// name) goes to the user's own program folder, under the same relative
// path; readers take the user's copy when there is one.

#include "platform/core/CString.h"

// The user's program folder, ending with '/': the application-data folder
// followed by "norvale/prog/". Empty when there is no application-data
// folder. Nothing is created.
CString UserProgramFolder();

// The file to read for `relative` (a path below the program folder, with
// '/'): the user's copy when it exists, else the one in `progDir` (ending
// with '/').
CString ProgramFileToRead(const CString& progDir, const CString& relative);

// Where a write of `relative` goes: the user's program folder, whose folders
// on the way are created. Empty when they cannot be.
CString ProgramFileToWrite(const CString& relative);
