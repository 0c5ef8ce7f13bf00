#pragma once
// Working folders that tell a running program's folder from one a killed
// program left behind. Beside each folder <name>/ lies <name>.lock, locked
// by the process that made the folder for as long as the folder lives (the
// folder's own files stay the program's); the system lets go of the lock
// when the process ends, however it ends. A lock file appears only once it
// is locked, so a folder whose lock can be taken belongs to no process.

#include "platform/core/CString.h"

// As CreateUniqueFolder (pattern takes the base and the number), then locks
// the new folder for this process. An empty text on failure, with
// GetLastError telling why.
CString CreateLockedFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried);

// Removes the folder with its contents, then its lock file.
BOOL DeleteLockedFolder(const CString& folder);

// Removes every folder of `base` whose name starts with `prefix` and whose
// lock no process holds, with the lock file; a folder without a lock file is
// left alone (it may be one being made this moment, or one of another
// program). Returns how many lock files were found stale.
int RemoveStaleLockedFolders(const CString& base, const CString& prefix);
