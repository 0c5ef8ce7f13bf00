#include "generator/SiteArchive.h"

#include "model/elements/cClassHead.h"
#include "model/html/SafeFileId.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The name zip gives its temporary file: a fixed start and a unique end.
constexpr const char16_t* kZipTempStart = u"zi";
constexpr int kZipTempUnique = 6;

bool IsZipTemporary(const CString& name)
{
    const CString start(kZipTempStart);
    if (name.GetLength() != start.GetLength() + kZipTempUnique || name.Left(start.GetLength()) != start)
        return false;
    for (int i = start.GetLength(); i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// The zip format's records, by their signatures and fixed lengths.
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
constexpr std::uint32_t kDirectoryEnd64Locator = 0x07064b50;
constexpr std::uint32_t kDirectoryEnd64 = 0x06064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::size_t kDirectoryEndLength = 22;
constexpr std::size_t kLocatorLength = 20;
constexpr std::size_t kDirectoryEntryLength = 46;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr unsigned kMadeOnUnix = 3;
constexpr std::uint32_t kFileType = 0170000;
constexpr std::uint32_t kLinkType = 0120000;

std::uint64_t Little(const std::string& bytes, std::size_t at, int length)
{
    std::uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool ReadAt(FILE* file, std::uint64_t offset, std::size_t length, std::string& bytes)
{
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
    std::size_t end = tail - kDirectoryEndLength + 1;
    while (end-- > 0 && Little(bytes, end, 4) != kDirectoryEnd) {
    }
    if (end >= tail)
        return false;
    length = Little(bytes, end + 12, 4);
    offset = Little(bytes, end + 16, 4);
    if (offset != 0xFFFFFFFF && length != 0xFFFFFFFF)
        return true;
    // A large archive keeps both in its 64-bit end record.
    if (end < kLocatorLength || Little(bytes, end - kLocatorLength, 4) != kDirectoryEnd64Locator)
        return false;
    std::string record;
    if (!ReadAt(file, Little(bytes, end - kLocatorLength + 8, 8), 56, record) ||
        Little(record, 0, 4) != kDirectoryEnd64)
        return false;
    length = Little(record, 40, 8);
    offset = Little(record, 48, 8);
    return true;
}

} // namespace

std::optional<CString> FirstLinkInArchive(const CString& path)
{
    const std::optional<CString> unreadable;
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return unreadable;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string directory;
    const bool read = FindDirectory(file, offset, length) && ReadAt(file, offset, length, directory);
    std::fclose(file);
    if (!read)
        return unreadable;
    for (std::size_t at = 0; at < directory.size();) {
        if (directory.size() - at < kDirectoryEntryLength || Little(directory, at, 4) != kDirectoryEntry)
            return unreadable;
        const unsigned madeOn = static_cast<unsigned>(Little(directory, at + 5, 1));
        const std::size_t nameLength = Little(directory, at + 28, 2);
        const std::size_t rest = nameLength + Little(directory, at + 30, 2) + Little(directory, at + 32, 2);
        const auto mode = static_cast<std::uint32_t>(Little(directory, at + 38, 4) >> 16);
        if (directory.size() - at - kDirectoryEntryLength < rest)
            return unreadable;
        if (madeOn == kMadeOnUnix && (mode & kFileType) == kLinkType)
            return CString::FromUtf8(directory.substr(at + kDirectoryEntryLength, nameLength));
        at += kDirectoryEntryLength + rest;
    }
    return CString();
}

CString SiteArchiveName(const cClassHead* head)
{
    CString name = SafeFileId(head ? head->szTitle : CString());
    if (name.IsEmpty())
        name = u"course";
    name.MakeLower();
    return name + u".zip";
}

void RemoveRunLeftovers(const CString& archive)
{
    const OutputFolderScope* output = OutputFolderScope::Current();
    if (!output)
        return;
    const CString& root = output->Folder();
    const CString temporary = u"~" + archive;
    std::vector<CString> folders{CString()};
    std::vector<FolderEntry> entries;
    while (!folders.empty()) {
        const CString sub = folders.back();
        folders.pop_back();
        if (!ListFolderBeneath(root, sub, entries))
            continue;
        for (const FolderEntry& entry : entries) {
            if (entry.kind == FolderEntry::kFolder) {
                folders.push_back(sub + entry.name + u"/");
                continue;
            }
            // A link is never the run's: the run's first look names it.
            if (entry.kind != FolderEntry::kFile)
                continue;
            const bool leftover = IsPartFileName(entry.name.ToUtf8()) ||
                                  (sub.IsEmpty() && (entry.name == temporary || IsZipTemporary(entry.name)));
            if (leftover)
                DeleteFile(root + sub + entry.name);
        }
    }
}
