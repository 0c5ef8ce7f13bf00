#pragma once
// The files that travel beside a project file "<folder>/<name>.lxt": its
// copy ".lx2", its file list ".lxg" and its autosave copy ".lx~". Each is
// the project's whole path with its ".lxt" ending (only that ending, never
// a '.' met before it, in a folder's name or in the file name) replaced by
// the companion's own; a project whose name does not end in ".lxt" keeps
// its whole name and has the companion's ending added ("Lifting v1.5" has
// "Lifting v1.5.lxg"). So two courses in a folder never share a companion,
// but the projects "x" and "x.lxt", about which a save asks.

#include "platform/core/CString.h"

#include <vector>

// The copy: "x.lxt" gives "x.lx2", "x" gives "x.lx2"; empty for a path
// without a file name (empty, or ending in '/').
CString ProjectCopyName(const CString& path);

// The autosave copy the same way with ".lx~". A copy of the program that
// finds that name holding work it did not write autosaves under the next
// name instead: ".lx~2" up to ".lx~" followed by kAutosaveNames (`n` from 1,
// the first name, to kAutosaveNames); the open offers each of them.
constexpr int kAutosaveNames = 9;
CString ProjectAutosaveName(const CString& path, int n = 1);

// The file list the same way with ".lxg".
CString ProjectFileListName(const CString& path);

// The other project whose companions have the same names: "x" for "x.lxt",
// "x.lxt" for "x"; empty for a path without a file name.
CString ProjectSharingCompanions(const CString& path);

// The files a save writes beside the project, in the order it writes
// them: the copy, then the file list; none for a path without a file name.
std::vector<CString> ProjectSavedCompanions(const CString& path);

// Every file the program keeps beside the project: the saved companions,
// then each autosave name.
std::vector<CString> ProjectCompanions(const CString& path);

// The course's texts exported beside the project: ".txt" the same way
// ("notes.txt" gives "notes.txt.txt", never the project itself).
CString ProjectTextExportName(const CString& path);

// The folder beside the project where a course saved there keeps its
// site, ending with '/': "x.lxt" gives "x/", a project not ending in
// ".lxt" (whose own name the folder cannot take) "x_site/".
CString ProjectSiteFolder(const CString& path);

// The folder of a file, ending in '/' ("./" for a bare file name).
CString FolderOfFile(const CString& path);
