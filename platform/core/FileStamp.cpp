#include "platform/core/FileStamp.h"

#include "platform/core/CStdioFile.h"
#include "platform/core/FileStampBlocks.h"
#include "platform/core/FileSystem.h"

#include <cstdio>

#include <sys/stat.h>

namespace {

std::int64_t ChangedAt(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

std::int64_t FileStamp::WrittenAt(const CString& path)
{
    struct stat st {};
    if (::stat(NativePath(path).c_str(), &st) != 0)
        return -1;
    return ChangedAt(st);
}

FileStamp FileStamp::Of(const CString& path)
{
    CStdioFile file;
    if (!file.Open(path, "rb"))
        return FileStamp{};
    // The time and bytes of the file that is read, even if another program
    // puts a new one in its place meanwhile.
    return FileStampBlocks(::fileno(file.GetStream())).Finish();
}
