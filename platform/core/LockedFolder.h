#pragma once
// Working folders that tell a running program's folder from one a killed
// program left behind. Beside each folder <name>/ lies <name>.lock, locked
// by the process that made the folder for as long as the folder lives (the
// folder's own files stay the program's); the system lets go of the lock
// when the process ends, however it ends. A lock file appears only once it
// is locked, so a folder whose lock can be taken belongs to no process. A
// process makes a folder and its lock while it holds the base folder shared
// (a lock on the base folder itself), and a sweep holds it alone: what a
// sweep finds half made was left by a process that died making it.

#include "platform/core/CString.h"

// As CreateUniqueFolder (pattern takes the base and the number), then locks
// the new folder for this process. An empty text on failure, with
// GetLastError telling why.
CString CreateLockedFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried);

// Removes the folder with its contents, then its lock file.
BOOL DeleteLockedFolder(const CString& folder);

// Removes every folder of `base` named `prefix` and a number whose lock no
// process holds, with the lock file, and what a process killed while it made
// one left: a lock file not yet locked, a folder of this user's without a
// lock. Nothing of another name, or while another process makes a folder
// or sweeps (the next sweep does it). Returns how many leftovers it found.
int RemoveStaleLockedFolders(const CString& base, const CString& prefix);
