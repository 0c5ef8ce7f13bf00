/*
 * Copies element fields and project files between two places, and tells which graphics-set entries
 * form pairs. For files, FolderFiles lists the names, DeleteFolderFiles deletes what that listing
 * returns, and GraphicsRefCopy hands each name it finds in a style sheet to CopyProjectFile. A
 * refused link shows up as ERROR_CANT_RESOLVE_FILENAME in the last error, so that value has to be
 * read directly after the failing call.
 */
#include "document/masters/MasterCopy.h"

#include "model/elements/cElem.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cRegInfo.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"
#include "platform/core/CMemFile.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

#include <cstddef>
#include <iterator>

namespace {

// A link met on the way from one root to the other is reported with the
// link's own path.
void ReportRefusedCopy(const CString& fromRoot, const CString& toRoot, const CString& name)
{
    // The target side is asked first, so with a link on both sides the target's is the one
    // reported.
    const bool targetSide = !FindLinkBeneath(toRoot, name).IsEmpty();
    // Set again because the link search above may have changed the last error.
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    ReportBeneathProblem(targetSide ? toRoot : fromRoot, name);
}

bool IsThumbnailCache(const CString& name)
{
    return name.CompareNoCase(u"Thumbs.db") == 0;
}

} // namespace

void CopyElemFields(cElem* from, cElem* to)
{
    CMemFile memory;
    {
        // This archive lives in its own block because it writes out its buffered data when
        // destroyed. Rewinding while it was still open could leave the end of the element missing
        // from memory.
        CArchive out(&memory, CArchive::store);
        from->Serialize(out);
    }
    memory.SeekToBegin();
    CArchive in(&memory, CArchive::load);
    to->Serialize(in);
}

void CopyCourseOwnRegistration(const cRegInfo& from, cRegInfo& to)
{
    // Fields not listed here keep the value they already have in to.
    to.course_id = from.course_id;
    to.passwd = from.passwd;
    to.rep_pw = from.rep_pw;
    to.iSrvOpt1 = from.iSrvOpt1;
    to.iSrvOpt2 = from.iSrvOpt2;
    to.iSrvOpt3 = from.iSrvOpt3;
    to.iSrvOpt4 = from.iSrvOpt4;
    to.iSrvOpt5 = from.iSrvOpt5;
    to.iRegOptB = from.iRegOptB;
}

bool IsPairedGraphicsEntry(int entry)
{
    return entry < 16 || (entry >= 40 && entry <= 53);
}

int DecidingNumber(const cGraphSet& set, int entry)
{
    // Both paired ranges start at an even number, so clearing the lowest bit finds the pair's even
    // entry: 41 reads iFrom[40] and 15 reads iFrom[14], while the unpaired 20 reads iFrom[20]. The
    // entry must not be negative.
    return set.iFrom[static_cast<std::size_t>(IsPairedGraphicsEntry(entry) ? entry & ~1 : entry)];
}

std::vector<CString> FolderFiles(const CString& folder)
{
    std::vector<CString> names;
    std::vector<FolderEntry> entries;
    ListFolderBeneath(folder, CString(), entries);
    // Links drop out here without a report, unlike in the form that takes a root and a sub-folder.
    for (const FolderEntry& entry : entries)
        if (entry.kind == FolderEntry::kFile && !IsThumbnailCache(entry.name))
            names.push_back(entry.name);
    return names;
}

std::vector<CString> FolderFiles(const CString& root, const CString& sub)
{
    std::vector<CString> names;
    std::vector<FolderEntry> entries;
    if (!ListFolderBeneath(root, sub, entries)) {
        // Any other failure, such as a missing folder, gives an empty list and no message.
        if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
            ReportBeneathProblem(root, sub);
        return names;
    }
    for (const FolderEntry& entry : entries) {
        // Tested before the link check, so a link named Thumbs.db is skipped unreported.
        if (entry.kind == FolderEntry::kFolder || IsThumbnailCache(entry.name))
            continue;
        if (entry.kind == FolderEntry::kLink) {
            SetLastError(ERROR_CANT_RESOLVE_FILENAME);
            ReportBeneathProblem(root, sub + entry.name);
            continue;
        }
        names.push_back(entry.name);
    }
    return names;
}

void DeleteFolderFiles(const CString& root, const CString& sub)
{
    // The names are collected in full before the first delete, so deleting cannot disturb a
    // listing in progress.
    for (const CString& name : FolderFiles(root, sub)) {
        if (!DeleteFileBeneath(root, sub + name) && GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
            ReportBeneathProblem(root, sub + name);
    }
}

void CopyProjectFile(const CString& fromRoot, const CString& toRoot, const CString& name)
{
    if (name.IsEmpty() || !IsSafeProjectFileName(name) || !PathExists(fromRoot + name))
        return;
    if (!CopyFileBeneath(fromRoot, name, toRoot, name) && GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
        ReportRefusedCopy(fromRoot, toRoot, name);
}

void GraphicsRefCopy(const CString& sheet, const CString& fromRoot, const CString& toRoot)
{
    CStdioFile file;
    if (!file.Open(sheet, "rb"))
        return;
    constexpr char16_t kMarker[] = u"graphics/";
    constexpr int kMarkerLength = static_cast<int>(std::size(kMarker)) - 1;
    const InEncodingScope encoding(DetectBom(file.GetStream()));
    CString line;
    while (ReadTextLine(file.GetStream(), line) != -1) {
        // Lets a reference written as graphics\a.gif match the marker too.
        line.Replace(u"\\", u"/");
        line.Remove(u'\r');
        line.Remove(u'\n');
        // In url(graphics/bg.gif) the marker is found at 4, the name starts at 4 + 9 = 13 and ends
        // before the bracket at 19, giving bg.gif, which is looked up directly under fromRoot. A
        // name without a closing quote or bracket runs to the end of the line. The search then
        // goes on, so one line may name several pictures.
        for (int at = line.Find(kMarker); at >= 0; at = line.Find(kMarker, at + 1)) {
            const int start = at + kMarkerLength;
            int end = start;
            while (end < line.GetLength() && line[end] != u'"' && line[end] != u'\'' && line[end] != u')')
                ++end;
            CopyProjectFile(fromRoot, toRoot, line.Mid(start, end - start));
        }
    }
}
