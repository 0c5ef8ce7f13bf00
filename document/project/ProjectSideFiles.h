#pragma once
// The files that travel beside a project file "<folder>/<name>.lxt": its
// copy ".lx2", its file list ".lxg" and its autosave copy ".lx~". Only the
// file name's own extension is replaced, never a ".lxt" or '.' met in a
// folder's name, so the companions always sit beside the project.

#include "platform/core/CString.h"

// The copy: the path with its final ".lxt" replaced by ".lx2"; empty when
// the file name does not end in ".lxt".
CString ProjectCopyName(const CString& path);

// The autosave copy the same way with ".lx~". A copy of the program that
// finds that name holding work it did not write autosaves under the next
// name instead: ".lx~2" up to ".lx~" followed by kAutosaveNames (`n` from 1,
// the first name, to kAutosaveNames); the open offers each of them.
constexpr int kAutosaveNames = 9;
CString ProjectAutosaveName(const CString& path, int n = 1);

// The file list: the path with the file name's extension (from its last
// '.') replaced by ".lxg"; empty when the file name has no '.'.
CString ProjectFileListName(const CString& path);

// The folder of a file, ending in '/' ("./" for a bare file name).
CString FolderOfFile(const CString& path);
