#pragma once
// A whole file written inside a folder the program owns (a course's working
// folder): the folders on its way are reached as the "beneath" calls of
// FileSystem.h reach them, never through a link, and the file takes its
// place through AtomicFile, so that a kill or a full disk leaves the file
// that stood there.

#include "platform/core/AtomicFile.h"
#include "platform/core/CString.h"

// Opens `out` for root + name (name relative, '/' between levels) once the
// way there holds no link and the name is free or a plain file of the
// program's own (no second name). Refused otherwise as OpenFileBeneath
// refuses, GetLastError telling why: ERROR_CANT_RESOLVE_FILENAME for a link
// or a second name, ERROR_INVALID_NAME, ERROR_FILENAME_EXCED_RANGE,
// ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED for a folder or a file the user
// may not write. The caller writes to out.GetStream() and commits.
bool OpenWholeBeneath(AtomicFile& out, const CString& root, const CString& name);
