#include "generator/SiteArchive.h"

#include "model/elements/cClassHead.h"
#include "model/html/SafeFileId.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartFile.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr UINT IDS_ZIP_EARLIER_IN_SITE = 24532;
constexpr UINT IDS_FOLDER_AT_ARCHIVE = 27303;

// A plain file of the site, by its path below the site's folder as stored
// in an archive.
struct SiteFile {
    CString relative;
    std::int64_t length = 0;
    bool packed = false;
};

// Calls `visit` with each entry below `root` and the folder below the root
// that holds it (empty, or ending in '/'), entering folders, following no
// link. False when a folder could not be listed (the walk goes on without
// it; the first such is kept in `unlisted` when given) or `visit` said to
// stop.
bool WalkSite(const CString& root, const std::function<bool(const CString&, const FolderEntry&)>& visit,
              CString* unlisted = nullptr)
{
    bool whole = true;
    std::vector<CString> pending{CString()};
    std::vector<FolderEntry> entries;
    while (!pending.empty()) {
        const CString sub = pending.back();
        pending.pop_back();
        if (!ListFolderBeneath(root, sub, entries)) {
            if (whole && unlisted)
                *unlisted = sub;
            whole = false;
            continue;
        }
        for (const FolderEntry& entry : entries) {
            if (!visit(sub, entry))
                return false;
            if (entry.kind == FolderEntry::kFolder)
                pending.push_back(sub + entry.name + u"/");
        }
    }
    return whole;
}

// The plain files and folders below `root`, none reached through a link;
// false when the site holds a link, or a folder cannot be listed.
bool ListSite(const CString& root, std::map<std::string, SiteFile>& files, std::set<std::string>& folders,
              CString* unlisted = nullptr)
{
    return WalkSite(
        root,
        [&](const CString& sub, const FolderEntry& entry) {
            const CString relative = sub + entry.name;
            if (entry.kind == FolderEntry::kFolder)
                folders.insert(NativePath(relative));
            else if (entry.kind == FolderEntry::kFile)
                files[NativePath(relative)] = {relative, entry.length};
            return entry.kind != FolderEntry::kLink;
        },
        unlisted);
}

} // namespace

bool FileMatches(const CString& root, const CString& relative, std::uint64_t length, std::uint32_t crc)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(ReadFileBeneath(root, relative), &std::fclose);
    if (!file)
        return false;
    constexpr std::size_t kChunk = 1 << 18;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::uint64_t read = 0;
    std::uint32_t sum = 0;
    for (std::size_t got; (got = std::fread(buffer.get(), 1, kChunk, file.get())) > 0;) {
        sum = ZipCrc32(sum, buffer.get(), got);
        read += got;
    }
    return !std::ferror(file.get()) && read == length && sum == crc;
}

CString SiteArchiveName(const cClassHead* head)
{
    CString name = SafeFileId(head ? head->szTitle : CString());
    if (name.IsEmpty())
        name = u"course";
    name.MakeLower();
    return name + u".zip";
}

bool ArchiveHoldsSite(const std::vector<ZipEntry>& entries, const CString& root,
                      const std::vector<CString>& leftOut, CString* unlisted)
{
    std::map<std::string, SiteFile> files;
    std::set<std::string> folders;
    if (!ListSite(root, files, folders, unlisted))
        return false;
    for (const CString& name : leftOut)
        files.erase(NativePath(name));
    std::set<std::string> seen;
    for (const ZipEntry& entry : entries) {
        if (entry.link || !seen.insert(entry.name).second)
            return false;
        if (entry.folder) {
            if (!folders.contains(entry.name.substr(0, entry.name.size() - 1)))
                return false;
            continue;
        }
        const auto file = files.find(entry.name);
        if (file == files.end() || static_cast<std::uint64_t>(file->second.length) != entry.length ||
            !FileMatches(root, file->second.relative, entry.length, entry.crc))
            return false;
        file->second.packed = true;
    }
    return std::all_of(files.begin(), files.end(), [](const auto& file) { return file.second.packed; });
}

std::map<std::string, std::int64_t> SiteFileLengths(const CString& root)
{
    std::map<std::string, SiteFile> files;
    std::set<std::string> folders;
    ListSite(root, files, folders);
    std::map<std::string, std::int64_t> lengths;
    for (const auto& [name, file] : files)
        lengths.emplace_hint(lengths.end(), name, file.length);
    return lengths;
}

CString EarlierArchiveNote(const CString& archive)
{
    CString note;
    if (IsSymbolicLink(archive))
        return note;
    if (IsFolder(archive))
        note.Format(LoadResString(IDS_FOLDER_AT_ARCHIVE), archive);
    else if (PathExists(archive))
        note.Format(LoadResString(IDS_ZIP_EARLIER_IN_SITE), archive);
    return note;
}

void RemoveRunLeftovers()
{
    const OutputFolderScope* output = OutputFolderScope::Current();
    if (!output)
        return;
    const CString& root = output->Folder();
    // A link is never the run's: the run's first look names it.
    WalkSite(root, [&root](const CString& sub, const FolderEntry& entry) {
        if (entry.kind != FolderEntry::kFile || !IsPartFileName(NativePath(entry.name)))
            return true;
        RemoveStrayPartBeneath(root, sub + entry.name);
        return true;
    });
}
