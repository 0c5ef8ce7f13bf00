#include "generator/SiteArchive.h"

#include "model/elements/cClassHead.h"
#include "model/html/SafeFileId.h"
#include "platform/core/FileSystem.h"

#include <vector>

namespace {

constexpr const char16_t* kPartSuffix = u".part~";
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

} // namespace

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
    const CString part(kPartSuffix);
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
            const bool leftover = entry.name.Right(part.GetLength()) == part ||
                                  (sub.IsEmpty() && (entry.name == temporary || IsZipTemporary(entry.name)));
            if (leftover)
                DeleteFile(root + sub + entry.name);
        }
    }
}
