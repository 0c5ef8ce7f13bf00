#pragma once
// The private folder of one generation run, for the files that serve the
// run only (the printable parts, the pages assembled or held back until
// they are final). It never lies in the output folder: a zip or an upload
// of the site would carry what it holds, and a run killed midway would
// leave it among the pages.
//
// Each folder is locked by the process that made it for as long as it
// lives (LockedFolder), so a folder whose lock is free belongs to a run
// that ended without removing it (a kill, a crash): every run removes
// those of its base before it makes its own, and never one of a run alive.

#include "platform/core/CString.h"

// Makes the run's folder (ending in '/'): in the temporary folder, else in
// the program's own folder of the user's data when the temporary folder
// cannot take it or lies in the output folder of the run. When neither can, the reason is told (message 23921 or
// 23916 naming the temporary folder's candidate) and the text is empty.
CString MakeRunFolder();

// Removes the folder with everything in it, and its lock.
void RemoveRunFolder(const CString& folder);
