#pragma once
// Files and folders by path. Paths are wide text with forward slashes, kept
// on disk as the bytes NativePath gives. Every function that fails sets the per-thread error code
// (GetLastError) to one of the Windows codes of LastError.h; one that
// succeeds sets ERROR_SUCCESS.

#include "platform/core/CString.h"
#include "platform/core/LastError.h"
#include "platform/core/NativePath.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Opens a file as the C library's fopen does ("rb", "wb", "ab", "r+b", ...).
// The stream is not inherited by programs the process starts.
FILE* OpenFile(const CString& path, const char* mode);

// Copies one file. With failIfExists an existing target fails with
// ERROR_FILE_EXISTS; otherwise it is replaced, unless it is read-only
// (ERROR_ACCESS_DENIED) and lies outside an output folder's scope (below
// it, the run's files replace what stands there, read-only or not). The
// copy gets the source's read-only state. A failed copy leaves no partial
// target behind.
BOOL CopyFile(const CString& source, const CString& target, BOOL failIfExists);

// Opens a file for reading only when it is, as opened, a plain file of this
// user's with one name, its own name no symbolic link: what a program this
// one started left at a name it was given, taken only when it is what the
// program was to make. nullptr with ERROR_CANT_RESOLVE_FILENAME for a link,
// ERROR_ACCESS_DENIED for anything else that is no such file.
FILE* OpenOwnFile(const CString& path);

// Copies what the open file holds, from its start, to `target`, as CopyFile
// copies a file named by its path.
BOOL CopyOpenFile(FILE* source, const CString& target, BOOL failIfExists);

// Whether the disk that holds `folder` has no block left that this user
// may write to; false when it cannot be asked.
bool DiskIsFull(const CString& folder);

// Whether the open file lies on the disk that holds `folder` and that disk
// is not the one of the output folder the scope alive holds: a file of a
// working folder elsewhere, whose full disk is not the site's. False for a
// stream without a descriptor (one written behind).
bool OnDiskOfOnly(FILE* file, const CString& folder);

// The bytes this user may still write on the disk that holds `folder`; -1
// when it cannot be asked.
long long DiskRoom(const CString& folder);

// Whether a write to `path` that failed as on a full disk was stopped by
// the file-size limit the program runs under (ulimit -f) rather than by
// the disk: the limit is set and smaller than the room left on the disk
// that holds the path's folder (the current folder for a bare name).
bool FileSizeLimitStopped(const CString& path);

// Deletes one file (a symbolic link itself, never what it points to).
BOOL DeleteFile(const CString& path);

// Renames a file or folder; an existing target fails with
// ERROR_ALREADY_EXISTS. A file moves across file systems by copy and delete.
BOOL MoveFile(const CString& source, const CString& target);

// Renames a file over an existing one in a single step (same file system),
// so that readers see either the old file or the new one, never neither.
BOOL ReplaceFile(const CString& source, const CString& target);

// Creates one folder. Fails with ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND
// (a parent is missing), ERROR_ACCESS_DENIED or ERROR_DISK_FULL.
BOOL CreateDirectory(const CString& path);

// Removes an empty folder (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemoveDirectory(const CString& path);

// FILE_ATTRIBUTE_DIRECTORY and FILE_ATTRIBUTE_READONLY (no write permission
// for anyone), or FILE_ATTRIBUTE_NORMAL when neither holds;
// INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD GetFileAttributes(const CString& path);

// Sets or clears the read-only state (removes every write permission, or
// gives the owner write permission back); other bits are ignored.
BOOL SetFileAttributes(const CString& path, DWORD attributes);

// The length of a file in bytes, -1 when it cannot be read.
std::int64_t GetFileLength(const CString& path);

// Whether this user may write the file at the path, or replace it, as the
// permissions of the file and of the folder that holds it say: for each the
// owner's, the group's or everyone's write permission, whichever applies to
// the user, and the system's own check. Root is judged by the same
// permissions, so that a file or folder its owner made read-only, or one of
// another user, is not written by a program run as root either. A path
// where nothing exists is judged by its folder alone. False sets the last
// error to why: ERROR_ACCESS_DENIED for a permission, ERROR_WRITE_PROTECT
// for a disk mounted to be read only, ERROR_FILENAME_EXCED_RANGE for a name
// (or the path) longer than the system takes, ERROR_PATH_NOT_FOUND for a
// folder that is missing or a part of the path that is no folder, and the
// code of the system's error for anything else.
bool MayWriteFile(const CString& path);

// Whether anything exists at the path; whether it is a folder; whether it
// is a symbolic link itself.
bool PathExists(const CString& path);
bool IsFolder(const CString& path);
bool IsSymbolicLink(const CString& path);

// The process's current folder, without a trailing '/'.
CString GetCurrentDirectory();
BOOL SetCurrentDirectory(const CString& path);

// Makes a new private folder (mode 0700) named by the pattern formatted with
// the base and a number, for the numbers first..last in turn, e.g. the
// pattern u"%stmp%04d/" gives base + "tmp0001/". Each try creates the folder
// itself, so a folder that exists, whoever made it, is never taken. Returns
// the folder made, or an empty text when none could be: GetLastError is then
// ERROR_ALREADY_EXISTS when every number was taken, otherwise the error of
// the try that stopped the search (ERROR_PATH_NOT_FOUND, ...). lastTried,
// when given, receives the last name tried either way.
CString CreateUniqueFolder(const CString& base, const char16_t* pattern, int first = 1, int last = 9999,
                           CString* lastTried = nullptr);

// Deletes a folder with everything below it. Symbolic links are removed as
// links: nothing outside the tree is ever touched. A path that is itself a
// link loses only the link. FALSE when anything was left.
BOOL DeleteTree(const CString& path);

// --- Inside a folder the program owns (a course's working folder) ---
// `root` is the owned folder (ending in '/'); `name` is a relative path below
// it with '/' between levels. Each level is opened relative to the one above
// it without following a symbolic link, so none of these ever reaches
// outside the root. A symbolic link at any level, or a plain file that has a
// second name (a hard link), is not the program's own: the operation is
// refused with ERROR_CANT_RESOLVE_FILENAME and the entry is left alone. A
// name with an empty, "." or ".." level, or that is absolute, fails with
// ERROR_INVALID_NAME.

// Opens a plain file for reading ("rb") or creates or truncates one for
// writing ("wb"). Anything but a plain file (a folder, a pipe, a device) is
// refused with ERROR_ACCESS_DENIED.
FILE* OpenFileBeneath(const CString& root, const CString& name, const char* mode);

// Opens root + name for reading as OpenFileBeneath does, a plain file with
// a second name too: reading it changes neither name.
FILE* ReadFileBeneath(const CString& root, const CString& name);

// The folder root + name (name may be empty), opened as the levels above a
// file are: a descriptor, or -1 with GetLastError set.
int OpenFolderBeneath(const CString& root, const CString& name);

// One entry of a folder listed beneath a root.
struct FolderEntry {
    enum Kind { kFile, kFolder, kLink, kOther };
    CString name;
    Kind kind;              // kFile: a plain file (with any number of names)
    std::int64_t length;    // of a plain file
};

// The entries of the folder root + sub (sub empty or ending in '/'), sorted
// by name, "." and ".." left out, none followed. FALSE with GetLastError
// set when the folder could not be opened as OpenFolderBeneath opens it.
// The one walk of a folder: callers decide what a link among the entries
// means to them.
BOOL ListFolderBeneath(const CString& root, const CString& sub, std::vector<FolderEntry>& entries);

// Whether a file named `leaf` in the open folder could be written now: not
// a link or anything but a plain file. A file written `inPlace` (appended
// to, as OpenFileBeneath's "wb" empties it) must be writable and have no
// second name; one that a whole new file replaces by a rename may have
// either, as only this name then changes: the folder must take the new
// file, as for a file not there yet.
BOOL CheckWritableAt(int folder, const CString& leaf, bool inPlace);

// Creates one folder (its parent must exist); an existing folder succeeds.
BOOL CreateFolderBeneath(const CString& root, const CString& name);

// Whether root + name is a folder reached without a link on the way.
BOOL CheckFolderBeneath(const CString& root, const CString& name);

// Deletes one plain file, read-only or not.
BOOL DeleteFileBeneath(const CString& root, const CString& name);

// Removes the file root + name only if it is a part a killed writer of this
// program left (RemoveStrayPart); true when it went.
bool RemoveStrayPartBeneath(const CString& root, const CString& name);

// Sets or clears the read-only state of a plain file, as SetFileAttributes.
BOOL SetFileAttributesBeneath(const CString& root, const CString& name, DWORD attributes);

// Copies fromRoot + fromName to toRoot + toName, replacing a plain file that
// is there (read-only or not); the copy is writable. Both sides are walked
// as above, except that the copy is renamed over the target only when
// whole: a failed copy leaves the old file, and a target with a second name
// is replaced, never written through. A target below an output folder's
// scope is reached beneath that folder, as CopyFile's is.
BOOL CopyFileBeneath(const CString& fromRoot, const CString& fromName, const CString& toRoot, const CString& toName);

// The first entry on the way from root to root + name that is a symbolic
// link or a plain file with a second name (root + the levels up to it), or
// an empty text when there is none. For telling the user which entry was
// refused.
CString FindLinkBeneath(const CString& root, const CString& name);

// --- Into a folder others may have written to (the output folder) ---
// The scope opens the folder once, when it starts, and holds it by that
// descriptor: every level below it is reached from the descriptor, never by
// the folder's path again, so a folder renamed or moved while the scope
// lives (or a link put in its place) keeps receiving what is written below
// it where it now is, and nothing reaches what took its old place.
// While an OutputFolderScope is alive, OpenFile, CopyFile (its target),
// CreateDirectory, DeleteFile, ReplaceFile and MoveFile (their targets) and
// SetFileAttributes, given a path that lies below the scope's folder
// (relative to the current folder, or absolute), walk to it as the calls
// "beneath" a root do: a symbolic link met below the folder is refused with
// ERROR_CANT_RESOLVE_FILENAME and left alone, so nothing outside the folder
// is read, written or removed through it. A file with a second name is
// replaced by a whole new file (a write anew, a copy) and keeps its other
// name's bytes and state, as a read-only file is, whoever owns it; a
// change in place (appending, updating, a new read-only state) of a file
// with a second name is refused as a link is. Paths
// elsewhere are not affected. The first entry refused is kept for the
// message that names it. Writes below the folder are watched too: once one
// fails for a full disk (or a cause like it, see NoteFailure), the file is
// kept for the message and every later open for writing, copy or new
// folder below the folder fails, so that a run stops writing at its first
// failed write.
// Scopes do not nest: an inner one replaces the outer one until it ends.
// With a WriteBehindScope beside it, files written below the folder are
// written behind (see WriteBehind.h), and every call here that looks at a
// file below the folder (or lists, copies or removes a folder) first lets
// the writes to it reach the disk.
class OutputFolderScope {
public:
    explicit OutputFolderScope(const CString& folder);
    ~OutputFolderScope();
    OutputFolderScope(const OutputFolderScope&) = delete;
    OutputFolderScope& operator=(const OutputFolderScope&) = delete;

    // The first symbolic link below the folder, by name, at any depth
    // (nothing is followed), as a full path; empty when there is none. A
    // run looks before it writes anything: a link there would take its
    // writes outside.
    CString FindLink() const;

    // The first link (or second name) refused, as a full path; empty when
    // none was met. Which of the two it was is told as it was found, for a
    // message that must not look again once the entry may have changed.
    const CString& RefusedLink() const { return m_refused; }
    bool RefusedIsLink() const { return m_refusedIsLink; }
    // The full path of the first file below the folder that could not be
    // written whole for a full disk; empty while none.
    const CString& FullDiskAt() const { return m_fullDisk; }
    void NoteFullDisk(const CString& path);

    // What else fails every later write below the folder, so that a run
    // stops at its first failed write and tells the cause once, in words.
    enum class Cause {
        None,
        Gone,          // the folder was removed (it may stand again, new)
        ReadOnlyDisk,  // the disk it lies on may only be read
        NoPermission,  // this user may not write in the folder
    };
    // Notes the failure of writing `path` (below the folder; relative to
    // the current folder or absolute) with `error` when its cause is one
    // every later write shares: a full disk, as NoteFullDisk, or one of
    // Cause. A failure of the file's own (a folder at its name) is not.
    void NoteFailure(const CString& path, DWORD error);
    Cause StopCause() const { return m_cause; }
    // The folder the cause concerns, a full path ending in '/'.
    const CString& StopCauseAt() const { return m_causeAt; }
    // Whether a full disk or a Cause was met: nothing more is written.
    bool Stopped() const { return !m_fullDisk.IsEmpty() || m_cause != Cause::None; }
    // The error a write refused after that gets.
    DWORD StopError() const;

    // The scope alive, or nullptr.
    static OutputFolderScope* Current();
    // The path relative to the folder when `path` lies below it; false
    // when it does not (or is the folder itself).
    bool Below(const CString& path, CString& relative) const;
    // The same, and true with an empty `relative` for the folder itself.
    bool AtOrBelow(const CString& path, CString& relative) const;
    // Notes a refusal of `relative` when GetLastError tells of a link.
    void NoteRefusal(const CString& relative);
    // Notes `relative` as a symbolic link met below the folder, told as a
    // link whatever stands at its name by the time the refusal is told.
    void NoteLink(const CString& relative);
    const CString& Folder() const { return m_folder; }
    // The folder as opened when the scope started, or -1 when it could not
    // be opened (every call below it then fails).
    int Descriptor() const { return m_fd; }
    // Makes the folder held the current one (a run writes relative to it).
    BOOL Enter() const;
    // Takes the folder held for this process alone, without waiting: the
    // folder itself is locked through the scope's descriptor (so whatever
    // name reaches it), nothing is written in it, and the lock goes with
    // the scope or with the process, however it ends. False when another
    // scope, of this process or another, holds it, or a folder above or
    // below it, now; true when taken, or when the folder could not be
    // opened (entering it then fails).
    bool TakeAlone();
    // Whether `folder` (its links followed, as a write into it would) is
    // the folder held or lies anywhere below it, by device and inode: the
    // same folder may be named through a link or a bind mount.
    bool Holds(const CString& folder) const;

private:
    bool Relate(const CString& path, CString& relative, bool itself) const;

    CString m_folder;                   // ends in '/'
    std::vector<std::string> m_levels;  // of the folder as given
    std::vector<std::string> m_real;    // of the folder with its links resolved
    int m_fd = -1;
    CString m_refused;
    bool m_refusedIsLink = false;
    CString m_fullDisk;
    Cause m_cause = Cause::None;
    CString m_causeAt;
    OutputFolderScope* m_outer;
    // The current folder as last asked, for paths relative to it, and
    // whether it is the folder held.
    mutable CString m_current;
    mutable unsigned m_currentSeen = 0;
    mutable bool m_currentKnown = false;
    mutable bool m_currentHeld = false;
};

