#pragma once
// Whether the site archive in an output folder is an earlier run's. A run
// makes the archive after every page it packs: an archive older than one
// of the files it packs, as they stand in the folder, with other bytes
// than it holds, does not hold what the last site run wrote there. A file
// it does not pack (a printable version written beside the site since), or
// one written again with the same bytes, leaves it the last run's. The
// file system's own times are compared, never a clock of this program's.

#include "platform/core/CString.h"

class CTovrin1Doc;

// The extension of the course's pages: the registration settings' own, or
// ".htm".
CString SitePageExtension(const CTovrin1Doc& doc);

// The course's archive in `folder` (empty: the current folder; else ending
// in '/') when a file it packs was written there after it with other
// bytes than the archive holds (an archive
// whose list of files cannot be read: when the start page was): its name.
// Empty when there is no archive, or it is the last run's (or newer).
CString EarlierRunArchive(CTovrin1Doc& doc, const CString& folder);
