#pragma once
// A file that is written beside its target and takes the target's place
// only when every byte reached the disk: a failed save, a full disk or a
// kill never leaves a half-written file (a project, a file list, an export,
// a style part, a lexicon) behind, and the old file stays as it was. The
// program's writers of whole files all go through it.
//
//     AtomicFile out;
//     if (!out.Open(path)) ...report...
//     write to out.GetStream() ...
//     if (!out.Commit()) ...report...

#include "platform/core/CStdioFile.h"
#include "platform/core/CString.h"

#include <cstdio>

class AtomicFile {
public:
    AtomicFile() = default;
    // A file that was not committed is removed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file (the target's part name, PartFileName) in the
    // target's folder, replacing one a killed save left; false when it
    // cannot be created (GetLastError tells why: ERROR_SHARING_VIOLATION
    // while another writer, in this process or another, writes the same
    // target). The part is locked until it is committed or removed, so
    // that no other writer or sweep takes it for one a killed save left.
    bool Open(const CString& target);
    FILE* GetStream() const { return m_file.GetStream(); }

    // How far Commit sees the bytes before the file takes the target's
    // place: onto the disk, or only into the system's hands, for a scratch
    // copy the program makes again from where it came (a course's working
    // folder, filled from its file list at every open), whose flush would
    // only make the author wait. Either way a kill never leaves half a file.
    enum class Flush { ToDisk, ToSystem };

    // Flushes the file as `flush` says, closes it and renames it over the
    // target, which keeps the permissions of the file it replaces. False
    // when a write, the flush, the close or the rename failed (GetLastError
    // tells why: ERROR_DISK_FULL for a full disk); the temporary file is
    // then removed and the target is untouched.
    bool Commit(Flush flush = Flush::ToDisk);

    // Puts a copy of `source` in the place of `target` the same way,
    // flushed to the disk before it takes the target's place; the copy has
    // the source's permissions, as a copied file does.
    static bool ReplaceWithCopy(const CString& source, const CString& target);

    // Removes the part a save of `target` left when it was stopped (killed,
    // or a full disk) before it took the target's place; a part a running
    // writer holds stays, whichever process it runs in. True when one was
    // removed.
    static bool RemoveStoppedPart(const CString& target);

private:
    void KeepTargetMode() const;
    void Discard();
    void Release();

    CStdioFile m_file;
    // A second descriptor of the part, which keeps it locked past the
    // stream's close until the rename is done.
    int m_hold = -1;
    CString m_target;
    CString m_temp;
    // The file whose permissions the new one takes: the target, or a
    // copy's source.
    CString m_modeOf;
};
