#include "platform/core/FileStampBlocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Word(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// An FNV-style hash of a block taken a 64-bit word at a time in four lanes
// that do not wait for each other: a byte at a time, the chain of
// multiplications made stamping a large project cost more than reading it.
// The lanes are named locals, which stay in registers. The hash only ever
// meets another taken by this program in the same session.
std::uint64_t BlockHash(const char* bytes, std::size_t count)
{
    std::uint64_t a = kFnvOffset;
    std::uint64_t b = kFnvOffset + 1;
    std::uint64_t c = kFnvOffset + 2;
    std::uint64_t d = kFnvOffset + 3;
    constexpr std::size_t kStep = 4 * sizeof a;
    std::size_t i = 0;
    for (; i + kStep <= count; i += kStep) {
        a = (a ^ Word(bytes + i)) * kFnvPrime;
        b = (b ^ Word(bytes + i + 8)) * kFnvPrime;
        c = (c ^ Word(bytes + i + 16)) * kFnvPrime;
        d = (d ^ Word(bytes + i + 24)) * kFnvPrime;
    }
    for (; i < count; ++i)
        a = (a ^ static_cast<unsigned char>(bytes[i])) * kFnvPrime;
    std::uint64_t hash = kFnvOffset;
    for (const std::uint64_t lane : {a, b, c, d})
        hash = (hash ^ lane ^ (lane >> 29)) * kFnvPrime;
    return hash;
}

} // namespace

FileStampBlocks::FileStampBlocks(int fd) : m_fd(fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return;
    m_stamp.exists = true;
    m_stamp.size = st.st_size;
    m_stamp.written = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    m_blocks = static_cast<std::size_t>((m_stamp.size + static_cast<std::int64_t>(kBlockBytes) - 1) /
                                        static_cast<std::int64_t>(kBlockBytes));
    m_hashes.assign(m_blocks, 0);
    m_taken = std::make_unique<std::atomic<bool>[]>(m_blocks);
}

void FileStampBlocks::Read(std::int64_t at, const char* bytes, std::size_t count)
{
    if (!m_stamp.exists || at < 0)
        return;
    const auto block = static_cast<std::int64_t>(kBlockBytes);
    const std::int64_t end = std::min(at + static_cast<std::int64_t>(count), m_stamp.size);
    // The first block that begins at or after `at`.
    for (std::int64_t begin = (at + block - 1) / block * block; begin < end; begin += block) {
        const std::int64_t blockEnd = std::min(begin + block, m_stamp.size);
        if (blockEnd > end)
            break;
        const auto index = static_cast<std::size_t>(begin / block);
        if (m_taken[index].exchange(true))
            continue;
        m_hashes[index] = BlockHash(bytes + (begin - at), static_cast<std::size_t>(blockEnd - begin));
    }
}

FileStamp FileStampBlocks::Finish()
{
    if (!m_stamp.exists)
        return FileStamp{};
    std::string buffer;
    std::uint64_t hash = kFnvOffset;
    for (std::size_t index = 0; index < m_blocks; ++index) {
        if (!m_taken[index].load()) {
            const auto begin = static_cast<std::int64_t>(index * kBlockBytes);
            const auto size = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(kBlockBytes), m_stamp.size - begin));
            buffer.resize(size);
            std::size_t got = 0;
            while (got < size) {
                const ssize_t now = ::pread(m_fd, buffer.data() + got, size - got, begin + static_cast<std::int64_t>(got));
                if (now < 0 && errno == EINTR)
                    continue;
                if (now <= 0)
                    return FileStamp{};
                got += static_cast<std::size_t>(now);
            }
            m_hashes[index] = BlockHash(buffer.data(), size);
        }
        hash = (hash ^ m_hashes[index]) * kFnvPrime;
    }
    FileStamp stamp = m_stamp;
    stamp.hash = hash;
    return stamp;
}
