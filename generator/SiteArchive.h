#pragma once
// The site's zip archive by name, the links an archive holds, and what a
// killed run leaves in the output folder: the parts its writers had not yet renamed into place, and
// the archive or temporary files of a zip program it started there.

#include "platform/core/CString.h"

#include <optional>

class cClassHead;

// The course title as a safe file name, lower-cased, with ".zip"
// ("course.zip" without a title).
CString SiteArchiveName(const cClassHead* head);

// The name, as stored, of the first entry of the zip archive at `path` that
// a Unix zip stored as a symbolic link, empty when there is none; nothing
// when the archive's directory cannot be read.
std::optional<CString> FirstLinkInArchive(const CString& path);

// Removes, through the output folder's scope, every "*.part~" below the
// folder and, at its top, "~" + archive and the zip program's temporary
// files ("zi" and six letters or digits). Folders are entered, links never
// followed: a leftover that is a link goes as a link. Nothing without a
// scope.
void RemoveRunLeftovers(const CString& archive);
