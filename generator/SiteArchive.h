#pragma once
// The site's zip archive: its name, whether an archive holds the site as
// the run wrote it, the word on an earlier run's archive left in the
// folder, and what a killed run leaves in the output folder.

#include "platform/core/CString.h"
#include "platform/core/ZipDirectory.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cClassHead;

// The course title as a safe file name, lower-cased, with ".zip"
// ("course.zip" without a title).
CString SiteArchiveName(const cClassHead* head);

// Whether the archive's entries are the site below `root` as it stands,
// read the way the run writes it (no link followed): every entry a plain
// file there of the entry's length and CRC-32, or a folder there; no entry
// twice, none a link; and every plain file of the site has its entry, but
// the names `leftOut` at the site's top. False too when a folder of the
// site cannot be listed: `unlisted`, when given, gets the first such
// (below the root, ending in '/'), and stays empty otherwise.
bool ArchiveHoldsSite(const std::vector<ZipEntry>& entries, const CString& root,
                      const std::vector<CString>& leftOut, CString* unlisted = nullptr);

// The site's plain files below `root` by their paths as stored in an
// archive, with their lengths, no link followed: what the site holds as
// the run leaves it, for telling afterwards whether every one of them is
// still there, and how much an archive of it may need.
std::map<std::string, std::int64_t> SiteFileLengths(const CString& root);

// Whether the file `relative` below `root` (ending in '/'), read as the
// run writes it (no link followed), has `length` bytes and `crc`.
bool FileMatches(const CString& root, const CString& relative, std::uint64_t length, std::uint32_t crc);

// The sentence that says the `archive` in the current folder is an earlier
// run's, for a run that could not place its own, or that a folder stands at
// its name; empty when there is nothing there (or a link, which the run
// names otherwise).
CString EarlierArchiveNote(const CString& archive);

// Removes, through the output folder's scope, the parts below the folder
// that a killed run's writers had not renamed into place: only files that
// carry the program's mark of a part (RemoveStrayPart), never an author's
// file or link, whatever its name. Folders are entered, links never
// followed. Nothing without a scope.
void RemoveRunLeftovers();
