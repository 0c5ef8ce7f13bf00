#include "platform/core/FolderHandle.h"

#include "platform/core/NativePath.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

FolderHandle::FolderHandle(const CString& folder)
    : m_fd(::open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderHandle::~FolderHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CString FolderHandle::Path() const
{
    // The system names each open descriptor of the process; the name of a
    // folder's leads into the folder itself.
    return m_fd < 0 ? CString() : PathFromNative("/proc/self/fd/" + std::to_string(m_fd));
}
