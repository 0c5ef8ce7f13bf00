#include "platform/core/FileStamp.h"

#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// An FNV-style hash taken a 64-bit word at a time in four lanes that do not
// wait for each other: a byte at a time, the chain of multiplications made
// stamping a large project cost more than reading it. The hash only ever
// meets another taken by this program in the same session.
class StampHash {
public:
    void Add(const char* bytes, std::size_t count)
    {
        std::size_t i = 0;
        for (; i + sizeof m_lanes <= count; i += sizeof m_lanes) {
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                std::uint64_t word;
                std::memcpy(&word, bytes + i + lane * sizeof word, sizeof word);
                m_lanes[lane] = (m_lanes[lane] ^ word) * kFnvPrime;
            }
        }
        for (; i < count; ++i)
            m_lanes[0] = (m_lanes[0] ^ static_cast<unsigned char>(bytes[i])) * kFnvPrime;
    }

    std::uint64_t Value() const
    {
        std::uint64_t hash = kFnvOffset;
        for (const std::uint64_t lane : m_lanes)
            hash = (hash ^ lane ^ (lane >> 29)) * kFnvPrime;
        return hash;
    }

private:
    static constexpr std::size_t kLanes = 4;
    std::uint64_t m_lanes[kLanes] = {kFnvOffset, kFnvOffset + 1, kFnvOffset + 2, kFnvOffset + 3};
};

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
    FileStamp stamp;
    CStdioFile file;
    if (!file.Open(path, "rb"))
        return stamp;
    // The time of the file that is read, even if another program puts a
    // new one in its place meanwhile.
    struct stat st {};
    if (::fstat(::fileno(file.GetStream()), &st) != 0)
        return stamp;
    stamp.written = ChangedAt(st);
    StampHash hash;
    std::int64_t size = 0;
    std::string buffer(kChunk, '\0');
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.GetStream());
        hash.Add(buffer.data(), got);
        size += static_cast<std::int64_t>(got);
        if (got < buffer.size())
            break;
    }
    if (std::ferror(file.GetStream()))
        return FileStamp{};
    stamp.exists = true;
    stamp.size = size;
    stamp.hash = hash.Value();
    return stamp;
}
