#pragma once
// The files that travel beside a project file "<folder>/<name>.lxt": its
// copy ".lx2", its file list ".lxg" and its autosave copy ".lx~". Only the
// file name's own extension is replaced, never a ".lxt" or '.' met in a
// folder's name, so the companions always sit beside the project.

#include "platform/core/CString.h"

// The copy: the path with its final ".lxt" replaced by ".lx2"; empty when
// the file name does not end in ".lxt".
CString ProjectCopyName(const CString& path);

// The autosave copy the same way with ".lx~".
CString ProjectAutosaveName(const CString& path);

// The file list: the path with the file name's extension (from its last
// '.') replaced by ".lxg"; empty when the file name has no '.'.
CString ProjectFileListName(const CString& path);

// The folder of a file, ending in '/' ("./" for a bare file name).
CString FolderOfFile(const CString& path);
