// The course's file list and the other/ folder tree.

#include "document/CTovrin1Doc.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "document/project/ProjectMessages.h"
#include "document/project/cGraphic.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CFileFind.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <memory>

namespace {

constexpr const char16_t* kOther = u"other/";
constexpr int kOtherLength = 6;

// Whether base + folder is one of the working folder's own folders, none of
// its levels a link. A link is reported; a missing folder is not.
bool OwnFolder(const CString& base, const CString& folder)
{
    if (CheckFolderBeneath(base, folder))
        return true;
    if (GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
        ReportBeneathProblem(base, folder);
    return false;
}

// A link found among a folder's entries is not the course's: it is reported
// and left alone.
void ReportLink(const CString& base, const CString& name)
{
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    ReportBeneathProblem(base, name);
}

// Writes one record per plain file of the folder (folders are skipped,
// links reported). False when the list refused a write.
bool WriteFolder(FILE* list, const CString& base, const CString& folder, cGraphic& record)
{
    if (!folder.IsEmpty() && !OwnFolder(base, folder))
        return true;
    bool ok = true;
    CFileFind finder;
    BOOL more = finder.FindFile(base + folder + u"*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        if (finder.IsSymbolicLink()) {
            ReportLink(base, folder + finder.GetFileName());
            continue;
        }
        record.SetName(finder.GetFileName());
        record.iSize = finder.GetLength();
        ok = record.WriteList(list, base) && ok;
    }
    return ok;
}

bool FitsCodePage(const CString& name)
{
    return MultiByteToWide(CP_ACP, WideToMultiByte(CP_ACP, name.str())) == name;
}

// Whether the name of every entry of base + folder, and with `deep` of its
// subfolders, fits the ANSI code page.
bool NamesFitCodePage(const CString& base, const CString& folder, bool deep)
{
    CFileFind finder;
    BOOL more = finder.FindFile(base + folder + u"*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsSymbolicLink())
            continue;
        if (!FitsCodePage(finder.GetFileName()))
            return false;
        if (deep && finder.IsDirectory() && !NamesFitCodePage(base, folder + finder.GetFileName() + u"/", true))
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
    int count = 0;
    if (!OwnFolder(base, folder))
        return count;
    cGraphic4 record;
    CFileFind finder;
    BOOL more = finder.FindFile(base + folder + u"*.*");
    while (more) {
        more = finder.FindNextFile();
        ++count;
        if (finder.IsDots())
            continue;
        if (finder.IsSymbolicLink()) {
            ReportLink(base, folder + finder.GetFileName());
            continue;
        }
        if (finder.IsDirectory()) {
            count += AddOtherFiles(list, base, folder + finder.GetFileName() + u"/");
            continue;
        }
        record.SetName(folder.Mid(kOtherLength) + finder.GetFileName());
        record.iSize = finder.GetLength();
        record.WriteList(list, base);
    }
    return count;
}

int CTovrin1Doc::LoadFileList(FILE* list)
{
    RefusalReportScope reports;
    CString line;
    int status = 0;
    do
        status = ReadTextLineA(list, line);
    while (status != RECORD_EOF && line.GetLength() < 4);

    while (status != RECORD_EOF) {
        long code = 0;
        ScanFormat(line.GetString() + 4, u"%ld", &code);
        if (code < GRAPHIC || code > GRAPHIC4 || szTempDir.IsEmpty()) {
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
        status = record->ReadText(list, line, szTempDir, this);
        if (record->unpackFailed)
            return kFileListIncomplete;
    }
    return status;
}

int CTovrin1Doc::CopyOtherFiles(CString base, CString folder)
{
    const CString target = GetCurrentDirectory() + u"/graphics/" + folder.Mid(kOtherLength);
    if (folder != kOther)
        CreateDirectory(target);
    int count = 0;
    if (!OwnFolder(base, folder))
        return count;
    CFileFind finder;
    BOOL more = finder.FindFile(base + folder + u"*.*");
    while (more) {
        more = finder.FindNextFile();
        ++count;
        if (finder.IsDots())
            continue;
        if (finder.IsSymbolicLink())
            ReportLink(base, folder + finder.GetFileName());
        else if (finder.IsDirectory())
            count += CopyOtherFiles(base, folder + finder.GetFileName() + u"/");
        else
            CopyFileBeneath(base, folder + finder.GetFileName(), target, finder.GetFileName());
    }
    return count;
}

int CTovrin1Doc::DeleteFolderTree(CString base, CString folder)
{
    base.Replace(u'\\', u'/');
    int count = 0;
    if (!OwnFolder(base, folder))
        return count;
    CFileFind finder;
    BOOL more = finder.FindFile(base + folder + u"*.*");
    while (more) {
        more = finder.FindNextFile();
        ++count;
        if (finder.IsDots())
            continue;
        if (finder.IsSymbolicLink())
            ReportLink(base, folder + finder.GetFileName());
        else if (finder.IsDirectory())
            count += DeleteFolderTree(base, folder + finder.GetFileName() + u"/");
        else if (!DeleteFileBeneath(base, folder + finder.GetFileName()) &&
                 GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
            ReportBeneathProblem(base, folder + finder.GetFileName());
    }
    finder.Close();
    RemoveDirectory(base + folder);
    return count;
}
