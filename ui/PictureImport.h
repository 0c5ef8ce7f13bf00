#pragma once
// Bringing a picture file into the course: the web-safe name a dropped or
// pasted file gets, the copy into the picture folder, and the question
// whether to delete the picture it replaces. Every editor that replaces a
// course picture asks and deletes through these, so that no name from
// outside ever reaches beyond the course's folders.

#include "platform/core/CString.h"

// The name a file from outside gets in the picture folder: its last path
// component (after the last '/' or '\'), trimmed, lower case, with every
// white-space character and every punctuation character other than '.'
// and '-' turned into '_'. Empty when nothing usable is left: an empty
// name, "." or "..".
CString CleanPictureName(const CString& source);

// Whether a text (pasted as a picture's name) is such a plain name already:
// no folder part, not empty, "." or "..", no control characters.
bool IsPlainPictureName(const CString& text);

// Whether the file `source` reads as a picture (ReadsAsPicture), or is not
// there at all (the copy reports that); when it is there and does not
// read, says so (string 26505 with the path) and is false. Every place
// that takes a file as a course picture asks it before the copy.
bool TakesPictureFile(const CString& source);

// Copies the local file `source` into `folder` (ending with '/') as
// `name`, replacing a plain file of that name; neither side is reached
// through a symbolic link. The copy is writable. FALSE when it failed; no
// partial copy is left.
BOOL CopyPictureInto(const CString& source, const CString& folder, const CString& name);

// Asks (string 15834 with the new and the current name, Yes and No)
// whether the current picture is to be deleted now that newName replaces
// it. Not asked, and false, when the current name is empty or it, or its
// last component, equals the new name without regard to case.
bool AskDeleteOldPicture(const CString& newName, const CString& currentName);

// Deletes the current picture from the picture folder: only the last
// component of its name, only when the folder lies inside the course's
// working folder and is reached without a symbolic link; a symbolic link
// there is removed itself, never followed. Empty, "." and ".." delete
// nothing. FALSE when nothing was deleted.
BOOL DeleteOldPicture(const CString& workingFolder, const CString& pictureFolder, const CString& currentName);
