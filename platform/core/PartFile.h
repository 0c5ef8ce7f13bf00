#pragma once
// A file that takes the place of another in an open folder only once it is
// whole: it is written beside its target under a part's name (PartFileName)
// and renamed over it in one step, as a save does. Whoever looks
// meanwhile, and whatever stops the writer (a kill, a full disk), finds the
// old file or the new one, never a part of one. A part a killed writer left
// is replaced by the next one made for the same target.
//
// The rename replaces whatever stands at the target's name, a link
// included, without following it: callers that must refuse a link in the
// target's place look before (CheckWritableAt).

#include "platform/core/CString.h"

#include <string>
#include <string_view>

// The name of the part that stands for `leaf` in its folder: the leaf +
// ".lxr-part~", or, when that would pass the 255 bytes a name may hold,
// the leaf cut short (never inside a character) + "~" + 16 hex digits of
// the whole leaf's hash + ".lxr-part~". The same leaf always gets the same
// part, so a part a killed writer left is replaced by the next one for
// that target. The ending is the program's own: other programs name their
// backups and partial files "x~" or "x.part", so an author's "x.part~" (an
// editor's backup of "x.part") is never taken for a part.
std::string PartFileName(const std::string& leaf);

// The path of the part that stands for the file at `target`, in its folder.
CString PartFilePath(const CString& target);

// Whether an entry of a folder is named as a part (of a writer alive or
// killed). A name alone never makes a file the program's: an author may
// keep a file of that name, which only RemoveStrayPart tells apart.
bool IsPartFileName(std::string_view name);

// Marks the open file `fd` as a part this program writes, and clears the
// mark before the part takes its target's place. The mark lives in the
// file itself (an extended attribute), so it outlasts a kill of the
// writer, and no file an author made carries it. False when the file
// system keeps no such marks: the part then stays where a killed writer
// left it, never taken for an author's file or the other way round.
bool MarkPart(int fd);
void UnmarkPart(int fd);

// Removes the plain file `name` of the open folder `folder` if it is a
// part this program marked: one a killed writer left. Anything else at the
// name (an author's file, a link, a folder) stays. True when one went.
bool RemoveStrayPart(int folder, const std::string& name);

// Creates and marks a part for `leaf` in the open folder `folder`, as
// PartFile::Create does, for a writer that renames it into place itself:
// the descriptor and the part's name in `part`, or -1 with GetLastError set.
int CreatePart(int folder, const std::string& leaf, std::string& part);

class PartFile {
public:
    PartFile() = default;
    // A part not committed is removed.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates the part for `leaf` in the open folder `folder`, which must
    // stay open until Commit or Discard, in place of a part a killed writer
    // left at its name. A file of the author's at that name stays: the part
    // takes a numbered name beside it. The descriptor, or -1 with
    // GetLastError set (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ...).
    int Create(int folder, const std::string& leaf);
    int Descriptor() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

    // Closes the part and renames it over the target: 0, or the errno of
    // the close or the rename, the part then removed and the target as it
    // was.
    int Commit();
    // Closes and removes the part; the target stays as it was.
    void Discard();

private:
    int m_folder = -1;
    int m_fd = -1;
    std::string m_leaf;
    std::string m_part;
};
