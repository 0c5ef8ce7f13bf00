#pragma once
// Locks that tell what a running process holds from what a process left
// when it ended, however it ended: the system lets go of a lock when the
// last descriptor its holder had of it closes, a kill included.
//
// A folder's things (working folders, the parts of a save) are made while
// the folder is held shared and locked at once; a sweep holds the folder
// alone, so that what it finds unlocked was left, never half made.

#include <functional>
#include <string>

class FolderLock {
public:
    enum class How {
        Shared,     // waits while a sweep holds the folder
        AloneNow,   // not held when another process makes or sweeps there
    };
    // The folder itself is locked: nothing is added to it. A folder that
    // cannot be opened is not held.
    FolderLock(const std::string& folder, How how);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Locks the open file for as long as `fd` (or a duplicate of it) stays
// open; false when another descriptor holds it.
bool LockOpenFile(int fd);

// When no process holds a lock on the file at `path`: runs `first` with
// the lock taken (for what the file stands for), then removes the file if
// it is still the one locked. True when it removed it; false when a
// process holds it, nothing is there, or it is no file.
bool RemoveUnheldFile(const std::string& path, const std::function<void()>& first = nullptr);

// Whether another open of the folder open as `folder` holds it (a run's
// output folder, a sweep), for a look that takes nothing: a shared lock is
// tried and let go at once.
bool HeldByAnother(int folder);

// Whether a folder below the open `folder`, at any depth, links not
// followed, is held by another open of it (what cannot be listed is not
// looked into).
bool HeldBelow(int folder);

// Whether a folder above the open `folder`, up to the top, is held by
// another open of it.
bool HeldAbove(int folder);
