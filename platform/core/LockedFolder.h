#pragma once
// Working folders that tell a running program's folder from one a killed
// program left behind. Beside each folder <name>/ lies <name>.lock, locked
// by the process that made the folder for as long as the folder lives (the
// folder's own files stay the program's); the system lets go of the lock
// when the process ends, however it ends. A lock file appears only once it
// is locked, so a folder whose lock can be taken belongs to no process.
//
// A name proves nothing: an author may keep a folder of any name in the
// temporary folder. The lock file carries the program's mark and the
// identity (device and inode) of the very folder it was made for, and a
// sweep removes a folder only when the lock beside it is marked for it. A
// process makes a folder and its lock while it holds the base folder shared
// (a lock on the base folder itself), and a sweep holds it alone.

#include "platform/core/CString.h"

// As CreateUniqueFolder (pattern takes the base and the number), then locks
// the new folder for this process; a number whose lock name something else
// holds is passed over. An empty text on failure, with GetLastError telling
// why.
CString CreateLockedFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried);

// Removes the folder with its contents, then its lock file.
BOOL DeleteLockedFolder(const CString& folder);

// Removes every folder of `base` named `prefix` and a number that a process
// of this program made and left when it ended (its lock marked for that
// very folder and held by no process), with its lock, and the half-made
// marked locks a process killed while it locked a folder left. Never a
// folder without such a lock, nor one that holds a folder a run is writing
// (this process's output folder included); nothing while another process
// makes a folder or sweeps (the next sweep does it). Returns how many
// leftovers it removed.
int RemoveStaleLockedFolders(const CString& base, const CString& prefix);
