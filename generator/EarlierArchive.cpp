#include "generator/EarlierArchive.h"

#include "document/CTovrin1Doc.h"
#include "generator/SiteArchive.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileStamp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ZipDirectory.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The page every site run writes anew before it makes its archive, for an
// archive whose list of files cannot be read.
constexpr const char16_t* kStartPage = u"index";

} // namespace

CString SitePageExtension(const CTovrin1Doc& doc)
{
    CString ext = doc.p_regInfo ? doc.p_regInfo->szExt : CString();
    ext.Trim();
    return ext.IsEmpty() ? CString(u".htm") : ext;
}

CString EarlierRunArchive(CTovrin1Doc& doc, const CString& folder)
{
    const CString archive = SiteArchiveName(doc.CourseHead());
    const std::int64_t archived = FileStamp::WrittenAt(folder + archive);
    if (archived < 0)
        return CString();
    const std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFile(folder + archive, "rb"), &std::fclose);
    const std::optional<std::vector<ZipEntry>> entries =
        file ? ReadZipDirectory(file.get()) : std::optional<std::vector<ZipEntry>>();
    if (!entries)
        return FileStamp::WrittenAt(folder + kStartPage + SitePageExtension(doc)) > archived ? archive : CString();
    // Only what it packs, and only with other bytes: a page the folder got
    // since (a printable version's) or a picture copied again as it was
    // leaves it the last run's.
    const CString root = folder.IsEmpty() ? GetCurrentDirectory() + u"/" : folder;
    for (const ZipEntry& entry : *entries) {
        const CString name = PathFromNative(entry.name);
        if (!entry.folder && FileStamp::WrittenAt(folder + name) > archived &&
            !FileMatches(root, name, entry.length, entry.crc))
            return archive;
    }
    return CString();
}
