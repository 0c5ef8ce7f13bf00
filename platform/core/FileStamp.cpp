#include "platform/core/FileStamp.h"

#include "platform/core/CStdioFile.h"

#include <cstdio>
#include <string>

#include <sys/stat.h>

namespace {
constexpr std::size_t kChunk = 1 << 16;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
} // namespace

FileStamp FileStamp::Of(const CString& path)
{
    FileStamp stamp;
    CStdioFile file;
    if (!file.Open(path, "rb"))
        return stamp;
    // The time of the file that is read, even if another program puts a
    // new one in its place meanwhile.
    struct stat st {};
    if (::fstat(::fileno(file.GetStream()), &st) != 0)
        return stamp;
    stamp.written = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    std::uint64_t hash = kFnvOffset;
    std::int64_t size = 0;
    std::string buffer(kChunk, '\0');
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.GetStream());
        for (std::size_t i = 0; i < got; ++i)
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * kFnvPrime;
        size += static_cast<std::int64_t>(got);
        if (got < buffer.size())
            break;
    }
    if (std::ferror(file.GetStream()))
        return FileStamp{};
    stamp.exists = true;
    stamp.size = size;
    stamp.hash = hash;
    return stamp;
}
