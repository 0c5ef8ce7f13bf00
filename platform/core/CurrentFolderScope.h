#pragma once
// The process's current folder, put back on every way out of a span of code
// that enters another one (a generation run enters its output folder).

#include "platform/core/CString.h"
#include "platform/core/FileSystem.h"

class CurrentFolderScope {
public:
    CurrentFolderScope() : m_folder(GetCurrentDirectory()) {}
    ~CurrentFolderScope() { SetCurrentDirectory(m_folder); }
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

    // The folder it puts back.
    const CString& Folder() const { return m_folder; }

private:
    CString m_folder;
};
