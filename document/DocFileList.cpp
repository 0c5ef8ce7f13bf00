// The course's file list and the other/ folder tree.

#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/DocMessageIds.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ProjectFileName.h"
#include "document/project/ProjectMessages.h"
#include "document/project/cGraphic.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr const char16_t* kOther = u"other/";
constexpr UINT IDS_FILE_LIST_CUT = 24752;
constexpr UINT IDS_FILES_MISSING = 24753;
constexpr UINT IDS_LOST_FILE_LIST = 24759;
constexpr int kOtherLength = 6;

// What a walk of a folder tree does on its way.
struct TreeVisit {
    std::function<void(const CString& folder)> enter;   // before the folder's entries
    std::function<void(const CString& name, std::int64_t length)> file;
    std::function<void(const CString& folder)> leave;   // after them
    bool deep = true;                                    // subfolders are walked too
};

// Walks one of the working folder's own folders, base + folder (empty or
// ending with '/'), and with `deep` its subfolders: a folder that is not the
// course's own is reported and left (a missing one is not reported), a link
// among the entries is reported and never followed, and each plain file
// goes to the visit by its name below base. The count of the entries met,
// each folder's "." and ".." included.
int WalkOwnTree(const CString& base, const CString& folder, const TreeVisit& visit)
{
    std::vector<FolderEntry> entries;
    if (!ListFolderBeneath(base, folder, entries)) {
        if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
            ReportBeneathProblem(base, folder);
        return 0;
    }
    if (visit.enter)
        visit.enter(folder);
    int count = 2;
    for (const FolderEntry& entry : entries) {
        ++count;
        const CString name = folder + entry.name;
        if (entry.kind == FolderEntry::kLink) {
            SetLastError(ERROR_CANT_RESOLVE_FILENAME);
            ReportBeneathProblem(base, name);
        } else if (entry.kind == FolderEntry::kFolder) {
            if (visit.deep)
                count += WalkOwnTree(base, name + u"/", visit);
        } else {
            visit.file(name, entry.length);
        }
    }
    if (visit.leave)
        visit.leave(folder);
    return count;
}

// Writes one record per plain file of the folder (folders are skipped,
// links reported). False when the list refused a write.
bool WriteFolder(FILE* list, const CString& base, const CString& folder, cGraphic& record)
{
    bool ok = true;
    WalkOwnTree(base, folder, {.file =
                                   [&](const CString& name, std::int64_t length) {
                                       record.SetName(name.Mid(folder.GetLength()));
                                       record.iSize = length;
                                       ok = record.WriteList(list, base) && ok;
                                   },
                               .deep = false});
    return ok;
}

bool FitsCodePage(const CString& name)
{
    return MultiByteToWide(CP_ACP, WideToMultiByte(CP_ACP, name.str())) == name;
}

// Whether the name of every entry of base + folder, and with `deep` of its
// subfolders, fits the ANSI code page. Links are not the course's files.
bool NamesFitCodePage(const CString& base, const CString& folder, bool deep)
{
    std::vector<FolderEntry> entries;
    ListFolderBeneath(base, folder, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.kind == FolderEntry::kLink)
            continue;
        if (!FitsCodePage(entry.name))
            return false;
        if (deep && entry.kind == FolderEntry::kFolder && !NamesFitCodePage(base, folder + entry.name + u"/", true))
            return false;
    }
    return true;
}

} // namespace

TextEncoding CTovrin1Doc::FileListEncoding() const
{
    const bool fit = NamesFitCodePage(szTempDir, CString(), false) && NamesFitCodePage(szTempDir, u"images/", false) &&
                     NamesFitCodePage(szTempDir, u"cert/", false) && NamesFitCodePage(szTempDir, kOther, true) &&
                     NamesFitCodePage(szTempDir, u"css/", false);
    return fit ? ENC_ANSI : ENC_UTF8;
}

int CTovrin1Doc::SaveFileList(FILE* list, TextEncoding encoding)
{
    const OutEncodingScope written(encoding, true);
    RefusalReportScope reports;

    cGraphic root;
    cGraphic2 images;
    cGraphic3 cert;
    cGraCss css;
    bool ok = WriteFolder(list, szTempDir, CString(), root);
    ok = WriteFolder(list, szTempDir, u"images/", images) && ok;
    ok = WriteFolder(list, szTempDir, u"cert/", cert) && ok;
    AddOtherFiles(list, szTempDir, kOther);
    ok = WriteFolder(list, szTempDir, u"css/", css) && ok;
    return ok && std::ferror(list) == 0 ? 0 : -1;
}

int CTovrin1Doc::AddOtherFiles(FILE* list, CString base, CString folder)
{
    cGraphic4 record;
    return WalkOwnTree(base, folder, {.file = [&](const CString& name, std::int64_t length) {
                                          record.SetName(name.Mid(kOtherLength));
                                          record.iSize = length;
                                          record.WriteList(list, base);
                                      }});
}

int CTovrin1Doc::LoadFileList(FILE* list, const NamedFileList* named)
{
    RefusalReportScope reports;
    const long start = std::ftell(list);
    const bool empty = std::fgetc(list) == EOF;
    std::fseek(list, start, SEEK_SET);
    bool recordMet = false;
    bool cut = false;
    std::vector<CString> cutOff;

    CString line;
    int status = 0;
    do
        status = ReadTextLineA(list, line);
    while (status != RECORD_EOF && line.GetLength() < 4);

    while (status != RECORD_EOF) {
        long code = 0;
        ScanFormat(line.GetString() + 4, u"%ld", &code);
        if (code < GRAPHIC || code > GRAPHIC4 || szTempDir.IsEmpty()) {
            // The writer ends every line: one without its end was cut.
            cut = cut || !EndsWithLineBreak(line);
            status = ReadTextLineA(list, line);
            continue;
        }
        std::unique_ptr<cGraphic> record;
        switch (code) {
        case GRAPHIC:
            record = std::make_unique<cGraphic>();
            break;
        case GRAPHIC2:
            record = std::make_unique<cGraphic2>();
            break;
        case GRAPHIC3:
            record = std::make_unique<cGraphic3>();
            break;
        case GRACSS:
            record = std::make_unique<cGraCss>();
            break;
        default:
            record = std::make_unique<cGraphic4>();
            break;
        }
        recordMet = true;
        status = record->ReadText(list, line, szTempDir, this);
        if (record->unpackFailed)
            return kFileListIncomplete;
        cut = cut || record->listCut;
        if (record->listCut && !record->lost.IsEmpty())
            cutOff.push_back(record->lost);
        else if (!record->lost.IsEmpty())
            loadLosses.Add(record->lost);
    }
    // The system refused the list's bytes: what came back is no measure of
    // what it held, and its reader names it.
    if (std::ferror(list))
        return kFileListUnreadable;
    // A list that holds bytes but no record was cut short as well; an empty
    // one is a course without files, unless the course names some. A list
    // whole in itself may still lack a file the course names (cut between
    // two entries, an entry taken out).
    const bool cutShort = cut || (!recordMet && !empty);
    ReportFileListLosses(cutShort || !recordMet ? LoadFilteredString(IDS_FILE_LIST_CUT) : CString(), cutShort, cutOff,
                         named);
    return status;
}

void CTovrin1Doc::LoseFileList(const CString& listName, const NamedFileList* named)
{
    loadLosses.Add(FormatResString(IDS_LOST_FILE_LIST, listName));
    ReportFileListLosses(IsFolder(listName) ? FolderAtFileText(listName) : FormatResString(IDS_CANNOT_WRITE, listName),
                         true, {}, named);
}

void CTovrin1Doc::ReportFileListLosses(const CString& said, bool sayAlone, std::vector<CString> missing,
                                       const NamedFileList* named)
{
    std::set<CString> seen(missing.begin(), missing.end());
    for (const CString& name : UnresolvedFiles(named ? named->Files() : CourseFileNames(*this), szTempDir)) {
        if (seen.insert(name).second)
            missing.push_back(name);
    }
    if (missing.empty() && (!sayAlone || said.IsEmpty()))
        return;
    CString text = said;
    if (!missing.empty()) {
        for (const CString& name : missing)
            loadLosses.Add(name);
        text += (text.IsEmpty() ? u"" : u"\n\n") + FormatResString(IDS_FILES_MISSING, NamedList(missing));
    }
    ShowReport(text, MB_ICONWARNING);
}

int CTovrin1Doc::CopyOtherFiles(CString base, CString folder)
{
    // other/ and its subfolders go to the output folder's graphics/, each
    // level reached beneath the output folder the run guards, so that a
    // link there never takes a copy outside.
    const OutputFolderScope* output = OutputFolderScope::Current();
    const CString site = output ? output->Folder() : GetCurrentDirectory() + u"/";
    const auto targetOf = [&](const CString& name) { return u"graphics/" + name.Mid(kOtherLength); };
    return WalkOwnTree(base, folder,
                       {.enter =
                            [&](const CString& at) {
                                if (at != kOther)
                                    CreateDirectory(site + targetOf(at));
                            },
                        .file =
                            [&](const CString& name, std::int64_t) {
                                if (CopyFileBeneath(base, name, site, targetOf(name)))
                                    return;
                                // A failed copy fails the run, named once: a
                                // link or a full disk met in the site by the
                                // run's end, any other failure here.
                                const DWORD error = GetLastError();
                                gen.iFailed = 1;
                                if (error != ERROR_CANT_RESOLVE_FILENAME && error != ERROR_DISK_FULL)
                                    ReportWriteProblem(targetOf(name), error);
                            }});
}

int CTovrin1Doc::DeleteFolderTree(CString base, CString folder)
{
    base.Replace(u'\\', u'/');
    return WalkOwnTree(base, folder,
                       {.file =
                            [&](const CString& name, std::int64_t) {
                                if (!DeleteFileBeneath(base, name) && GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
                                    ReportBeneathProblem(base, name);
                            },
                        .leave = [&](const CString& at) { RemoveDirectory(base + at); }});
}
