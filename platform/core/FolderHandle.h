#pragma once
// A folder held open and named by a path any library takes, whatever
// bytes the folder's own name holds: a library that reads paths as UTF-8
// cannot reach a folder another program named in another encoding, but
// reaches it, and everything in it, through this name while the handle
// lives.

#include "platform/core/CString.h"

class FolderHandle {
public:
    // `folder` as the program carries it (NativePath). Not open when it is
    // no folder or cannot be read.
    explicit FolderHandle(const CString& folder);
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The folder's other name, without a trailing '/'; empty when not open.
    CString Path() const;

private:
    int m_fd;
};
