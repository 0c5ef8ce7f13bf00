#pragma once
// Whether the site archive in an output folder is an earlier run's. Every
// run writes its start page (a printable run its one page) anew before it
// makes an archive, and makes the archive after all its pages: an archive
// older than the newest of those pages does not hold what the last run
// wrote there. The file system's own times are compared, never a clock
// of this program's.

#include "platform/core/CString.h"

class CTovrin1Doc;

// The extension of the course's pages: the registration settings' own, or
// ".htm".
CString SitePageExtension(const CTovrin1Doc& doc);

// The course's archive in `folder` (empty: the current folder; else ending
// in '/') when it is older than the last run's pages there: its name.
// Empty when there is no archive, or it is the last run's (or newer).
CString EarlierRunArchive(CTovrin1Doc& doc, const CString& folder);
