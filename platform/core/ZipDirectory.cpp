/*
 * Reads a zip archive's central directory without unpacking anything, and computes CRC-32 sums
 * over blocks of memory. The end record, looked for in the archive's last bytes, gives the
 * directory's offset and length. The whole directory is then loaded into one string and walked
 * entry by entry. A bad signature or a length that runs past the data gives up the whole result,
 * so a caller gets no partial list. Reading moves the file's position and leaves the file open.
 */
#include "platform/core/ZipDirectory.h"

#include "platform/core/LittleEndian.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// The zip format's records, by their signatures and fixed lengths.
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::uint32_t kDirectoryEnd64Locator = 0x07064b50;
constexpr std::uint32_t kDirectoryEnd64 = 0x06064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::size_t kDirectoryEndLength = 22;
constexpr std::size_t kLocatorLength = 20;
constexpr std::size_t kDirectoryEntryLength = 46;
// The end record holds its comment's length in 16 bits, which bounds how far back the search must
// go.
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr unsigned kMadeOnUnix = 3;
constexpr std::uint32_t kFileType = 0170000;
constexpr std::uint32_t kLinkType = 0120000;
// All ones in a 32-bit field mean that the real value is in a 64-bit record.
constexpr std::uint32_t kNoRoom32 = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Field = 0x0001;

// Checks no bounds: callers first make sure that `at + length` lies within `bytes`.
std::uint64_t Little(const std::string& bytes, std::size_t at, int length)
{
    return LittleEndian(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, length);
}

bool ReadAt(FILE* file, std::uint64_t offset, std::size_t length, std::string& bytes)
{
    // fseek takes a long, so a larger offset would turn negative in the cast below.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()))
        return false;
    bytes.assign(length, '\0');
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(bytes.data(), 1, length, file) == length;
}

// Where the central directory lies and how long it is; false when the
// archive's end record cannot be found or read.
bool FindDirectory(FILE* file, std::uint64_t& offset, std::uint64_t& length)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < static_cast<long>(kDirectoryEndLength))
        return false;
    const std::size_t tail = std::min<std::size_t>(size, kDirectoryEndLength + kLongestComment);
    std::string bytes;
    if (!ReadAt(file, size - tail, tail, bytes))
        return false;
    // The last place where a whole end record still fits, plus one because the loop decrements
    // before it looks. A 22-byte archive starts at 1 and tests only position 0.
    std::size_t end = tail - kDirectoryEndLength + 1;
    while (end-- > 0 && Little(bytes, end, 4) != kDirectoryEnd) {
    }
    // When nothing matched, the last decrement wrapped `end` round to the largest value, so this
    // test catches it.
    if (end >= tail)
        return false;
    length = Little(bytes, end + 12, 4);
    offset = Little(bytes, end + 16, 4);
    if (offset != kNoRoom32 && length != kNoRoom32)
        return true;
    // A large archive keeps both in its 64-bit end record.
    if (end < kLocatorLength || Little(bytes, end - kLocatorLength, 4) != kDirectoryEnd64Locator)
        return false;
    std::string record;
    // The locator sits just before the end record, and its 8 bytes at 8 say where the 64-bit end
    // record starts.
    if (!ReadAt(file, Little(bytes, end - kLocatorLength + 8, 8), 56, record) ||
        Little(record, 0, 4) != kDirectoryEnd64)
        return false;
    length = Little(record, 40, 8);
    offset = Little(record, 48, 8);
    return true;
}

// The length of a file too long for its entry's 32 bits, from the entry's
// 64-bit field (the length comes first in it); false when it has none.
bool Zip64Length(const std::string& extra, std::uint64_t& length)
{
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const auto tag = static_cast<std::uint16_t>(Little(extra, at, 2));
        const std::size_t size = Little(extra, at + 2, 2);
        // Together with the minimum of 8 below, this keeps the read of the length inside `extra`.
        if (at + 4 + size > extra.size())
            return false;
        if (tag == kZip64Field) {
            if (size < 8)
                return false;
            length = Little(extra, at + 4, 8);
            return true;
        }
        // Steps over the 4-byte tag and size and the field's data: a field of 5 bytes at 0 puts
        // the next at 9.
        at += 4 + size;
    }
    return false;
}

} // namespace

std::optional<std::vector<ZipEntry>> ReadZipDirectory(FILE* file)
{
    const std::optional<std::vector<ZipEntry>> unreadable;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string directory;
    // An archive without entries has a directory of length 0, which reads successfully and gives
    // an empty list, not nothing.
    if (!file || !FindDirectory(file, offset, length) || length > std::numeric_limits<std::size_t>::max() ||
        !ReadAt(file, offset, static_cast<std::size_t>(length), directory))
        return unreadable;
    std::vector<ZipEntry> entries;
    for (std::size_t at = 0; at < directory.size();) {
        if (directory.size() - at < kDirectoryEntryLength || Little(directory, at, 4) != kDirectoryEntry)
            return unreadable;
        const unsigned madeOn = static_cast<unsigned>(Little(directory, at + 5, 1));
        const std::size_t nameLength = Little(directory, at + 28, 2);
        const std::size_t extraLength = Little(directory, at + 30, 2);
        const std::size_t rest = nameLength + extraLength + Little(directory, at + 32, 2);
        const auto mode = static_cast<std::uint32_t>(Little(directory, at + 38, 4) >> 16);
        // The check above left at least 46 bytes, so the subtraction cannot wrap. It must come
        // before the name and extra field are cut out.
        if (directory.size() - at - kDirectoryEntryLength < rest)
            return unreadable;
        ZipEntry entry;
        entry.name = directory.substr(at + kDirectoryEntryLength, nameLength);
        entry.crc = static_cast<std::uint32_t>(Little(directory, at + 16, 4));
        entry.length = Little(directory, at + 24, 4);
        if (entry.length == kNoRoom32 &&
            !Zip64Length(directory.substr(at + kDirectoryEntryLength + nameLength, extraLength), entry.length))
            return unreadable;
        entry.folder = !entry.name.empty() && entry.name.back() == '/';
        // The upper 16 bits hold a Unix mode only if a Unix zip wrote the entry: 0120777 masked
        // with 0170000 gives 0120000, a link.
        entry.link = madeOn == kMadeOnUnix && (mode & kFileType) == kLinkType;
        entries.push_back(std::move(entry));
        at += kDirectoryEntryLength + rest;
    }
    return entries;
}

// A length of 0 returns `crc` unchanged and leaves `bytes` unread.
std::uint32_t ZipCrc32(std::uint32_t crc, const void* bytes, std::size_t length)
{
    const auto* at = static_cast<const Bytef*>(bytes);
    // zlib takes at most 4 GB a call.
    while (length > 0) {
        const auto step = static_cast<uInt>(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
        crc = static_cast<std::uint32_t>(::crc32(crc, at, step));
        at += step;
        length -= step;
    }
    return crc;
}
