#pragma once
// The user's folders and the program's own, with forward slashes.

#include "platform/core/CString.h"

// The per-user application-data folder: $XDG_DATA_HOME, or ~/.local/share,
// created (0700) when missing. No trailing '/' (callers append "/norvale/");
// empty when there is none.
CString GetAppDataFolder();

// The user's home folder: $HOME when it is absolute. No trailing '/';
// empty when there is none.
CString GetHomeFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of
// the user-dirs.dirs file in the configuration folder, else ~/Documents. No
// trailing '/'; created when missing; empty when there is none.
CString GetDocumentsFolder();

// The folder for temporary files: $TMPDIR, or /tmp. Ends with '/'.
CString GetTempFolder();

// The folder of the running executable (the program folder). Ends with '/';
// the current folder and '/' when the executable cannot be found.
CString GetProgramFolder();
