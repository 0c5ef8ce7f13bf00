// The document's Generate, printable version, Preview and View commands:
// the output folder they share, the runs of the site generator through the
// launcher registry, the small-screen start page copied beside the site and
// the browser opened on the result.

#include "document/CTovrin1Doc.h"
#include "document/CourseFolders.h"

#include "document/DocLaunchers.h"
#include "document/DocMessageIds.h"
#include "document/DocumentWatch.h"
#include "document/GenProgress.h"
#include "document/PreviewSettings.h"
#include "document/BrowserLaunch.h"
#include "document/SmallScreenPageRun.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cTestInfo.h"
#include "document/project/ProjectSideFiles.h"
#include "model/text/EncodingScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/HexDigit.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT IDS_CANNOT_ENTER = 14524;
constexpr UINT IDS_FOLDER_TITLE = 14525;
constexpr UINT IDS_VIEW_NOW = 14567;
constexpr UINT IDS_STYLE_CHANGED = 25003;
constexpr UINT IDS_PREVIEW_FOREIGN_FOLDER = 25004;
constexpr UINT IDS_NO_PAGE_TO_VIEW = 27468;
constexpr UINT IDD_OUTPUT_FOLDER_PANEL = 15799;

const char16_t kGenerateError[] = u"Error Generating Document";

// A failure inside a command's guard.
struct GenerateFailure {};

void Report(UINT formatId, const CString& argument)
{
    CString message;
    message.Format(LoadResString(formatId).GetString(), argument);
    AfxMessageBox(message);
}

CString WithSlashes(CString path)
{
    path.Replace(u'\\', u'/');
    return path;
}

CString EndingInSlash(CString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/')
        folder += u"/";
    return folder;
}

// The last output folder when it can be used: it holds a '/' and is an
// existing folder (a folder named by a project from elsewhere that is not
// there is never created or written to). Empty otherwise.
CString UsableLastFolder(const cLastGen* lastGen)
{
    if (!lastGen)
        return CString();
    const CString folder = WithSlashes(lastGen->szFolder);
    if (folder.Find(u'/') < 0 || !IsFolder(folder))
        return CString();
    return EndingInSlash(folder);
}

bool EndsChapterSearch(const cElem* elem)
{
    return elem->iType == CHAPHEAD || elem->iType == PAGEHEAD;
}

} // namespace

void CTovrin1Doc::TakeLastOutputFolder()
{
    const CString folder = UsableLastFolder(p_lastGen);
    if (!folder.IsEmpty())
        szCourseDir = folder;
}

void CTovrin1Doc::FindOrMakeLastGen()
{
    if (p_lastGen)
        return;
    POSITION before = nullptr;
    for (POSITION pos = lstElem.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        if (EndsChapterSearch(elem)) {
            before = at;
            break;
        }
        if (elem->iType == LASTGEN) {
            p_lastGen = static_cast<cLastGen*>(elem);
            return;
        }
    }
    auto* lastGen = new cLastGen();
    lastGen->iSave = 1;
    lastGen->szFolder = szCourseDir;
    if (before)
        lstElem.InsertBefore(before, lastGen);
    else
        lstElem.AddTail(lastGen);
    p_lastGen = lastGen;
    if (!szCourseDir.IsEmpty())
        CreateDirectory(szCourseDir);
}

int CTovrin1Doc::ChooseOutputFolder(const CString& fileName)
{
    // The dialog starts in the last output folder. A course not yet
    // generated somewhere that exists starts in its own folder, made for
    // it: beside its project, named after it, wherever the author saved it
    // (never the project's folder itself, whose files the site's archive
    // would take in); unsaved, or where no folder can be made, among the
    // user's courses. Only OK makes the chosen folder the course's.
    CString start = UsableLastFolder(p_lastGen);
    if (start.IsEmpty() && PathExists(GetPathName())) {
        start = ProjectSiteFolder(GetPathName());
        CreateDirectory(start);
        if (!IsFolder(start))
            start.Empty();
    }
    if (start.IsEmpty()) {
        const CString base = CourseBaseFolder(szProgDir);
        const CString name = CourseFileName(CourseHead() ? CourseHead()->szTitle : szCourseTitle);
        CreateDirectory(base);
        start = name.IsEmpty() ? base : base + name + u"/";
        CreateDirectory(start);
    }

    OutputFolderRequest request;
    request.fileName = fileName;
    request.initialFolder = start;
    request.titleId = IDS_FOLDER_TITLE;
    request.templateId = IDD_OUTPUT_FOLDER_PANEL;
    // The last-generation element is made when a folder is chosen: a
    // cancelled dialog leaves the course as it was.
    request.iTextNumbers = p_lastGen ? p_lastGen->iTextNumbers : cLastGen().iTextNumbers;
    request.iOpenManifest = iOpenManifest;

    cClassHead* head = CourseHead();
    if (head)
        PublishingOptions::Of(*head).StoreIn(*this);
    request.iManifestKind = iManifestKind;
    request.iManifest = iManifest;
    request.iZip = iZip;
    request.iSaveFirst = iSaveFirst;
    request.options = PublishingOptions::Of(*this);

    const DocumentWatch watch(*this);
    if (!GetDocLaunchers().outputFolder(*this, request) || watch.Gone())
        return 0;

    CString outputFolder = WithSlashes(request.path);
    if (!IsFolder(outputFolder)) {
        const int cut = outputFolder.ReverseFind(u'/');
        outputFolder = cut >= 0 ? outputFolder.Left(cut) : CString();
    }
    while (outputFolder.GetLength() > 1 && outputFolder[outputFolder.GetLength() - 1] == u'/')
        outputFolder = outputFolder.Left(outputFolder.GetLength() - 1);
    szCourseDir = outputFolder + u"/";
    // The run enters the folder itself, and leaves it again.
    if (outputFolder.IsEmpty() || !IsFolder(outputFolder)) {
        Report(IDS_CANNOT_ENTER, outputFolder);
        return -1;
    }

    // The same folder and options chosen again record nothing new. The
    // choices are compared one by one: a comparison of the whole course's
    // records would write every element, and writing tidies texts in place,
    // so the pages made next would differ from those made from the file.
    const int elements = lstElem.GetCount();
    FindOrMakeLastGen();
    const bool changed = lstElem.GetCount() != elements
        || p_lastGen->szFolder != szCourseDir
        || p_lastGen->iTextNumbers != request.iTextNumbers
        || iOpenManifest != request.iOpenManifest
        || iManifestKind != request.iManifestKind
        || iManifest != request.iManifest
        || iZip != request.iZip
        || iSaveFirst != request.iSaveFirst
        || PublishingOptions::Of(*this) != request.options
        || (head && PublishingOptions::Of(*head) != request.options);
    p_lastGen->szFolder = szCourseDir;
    p_lastGen->iTextNumbers = request.iTextNumbers;
    iOpenManifest = request.iOpenManifest;
    iManifestKind = request.iManifestKind;
    iManifest = request.iManifest;
    iZip = request.iZip;
    iSaveFirst = request.iSaveFirst;
    request.options.StoreIn(*this);
    szSessionOutFolder = szCourseDir;
    if (head)
        request.options.StoreIn(*head);
    if (changed)
        SetModifiedFlag(TRUE);

    // Saved after every choice is stored, so the project saved "first"
    // holds the options this run uses.
    if (iSaveFirst && !szProjPath.IsEmpty())
        OnSaveDocument(szProjPath);
    return 1;
}

void CTovrin1Doc::OnGenerate()
{
    if (!GetDocLaunchers().CanGenerate())
        return;
    // The folder dialog, the progress window and the view-now box all let
    // the author close the course meanwhile.
    const DocumentWatch watch(*this);
    try {
        if (ChooseOutputFolder(u"index" + gen.szExt) <= 0 || watch.Gone())
            return;
        // The run reads with the default and writes the site's encoding;
        // the view-now choice and the view that follows still see both.
        const OutEncodingScope htmlEncoding(iHtmlEnc, true);
        const InEncodingScope defaultInput(iDefInEncoding);
        GenOutcome outcome;
        {
            const SmallScreenPageRun smallScreenPage;
            outcome = GetDocLaunchers().generate(*this, szCourseDir, GenMode::Site);
        }
        if (watch.Gone())
            return;
        iStyleChanged = 0;
        if (outcome.result != 1)
            return;
        int preset = 0;
        if (ReportsThroughRunTime(gen.iReportMode) && p_lmsInfo && ProfileReadsScorm11Structure(lmsProf.iLmsKind))
            preset = -1;
        const auto& viewNow = GetDocLaunchers().viewNow;
        const int choice = viewNow ? viewNow(*this, preset, outcome.archiveNote) : 0;
        if (watch.Gone())
            return;
        if (choice == 2) {
            iPdaView = 1;
            OnViewCourse();
        } else if (choice == 1) {
            OnViewCourse();
        }
        iPdaView = 0;
    } catch (...) {
        if (!watch.Gone())
            iPdaView = 0;
        AfxMessageBox(kGenerateError);
    }
}

void CTovrin1Doc::OnPrintVersion()
{
    const DocLaunchers& launchers = GetDocLaunchers();
    if (!launchers.CanGenerate() || !launchers.printable)
        return;
    const DocumentWatch watch(*this);
    try {
        if (!launchers.printable(*this) || watch.Gone())
            return;
        iPrint = 1;
        if (ChooseOutputFolder(u"print" + gen.szExt) <= 0) {
            if (!watch.Gone())
                iPrint = 0;
            return;
        }
        if (watch.Gone())
            return;
        const GenOutcome outcome = launchers.generate(*this, szCourseDir, GenMode::Printable);
        if (watch.Gone())
            return;
        iStyleChanged = 0;
        if (outcome.result != 1) {
            iPrint = 0;
            return;
        }
        // The run is over; the view that follows opens the printable page.
        iPrint = 1;
        CString question = LoadResString(IDS_VIEW_NOW);
        if (!outcome.archiveNote.IsEmpty())
            question += u"\n\n" + outcome.archiveNote;
        if (AfxMessageBox(question, MB_ICONINFORMATION | MB_YESNO) == IDYES && !watch.Gone())
            OnViewCourse();
    } catch (...) {
        AfxMessageBox(kGenerateError);
    }
    if (!watch.Gone())
        iPrint = 0;
}

void CTovrin1Doc::Preview()
{
    const auto& generate = GetDocLaunchers().generate;
    if (!generate)
        return;
    const DocumentWatch watch(*this);
    if (iStyleChanged)
        AfxMessageBox(IDS_STYLE_CHANGED, MB_OK);
    if (watch.Gone())
        return;
    iPrint = 0;
    try {
        if (!p_lastGen)
            throw GenerateFailure();
        const CString folder = PreviewFolder(*this);
        if (folder.Find(u'/') >= 0)
            szCourseDir = EndingInSlash(folder);
        // Writing pages into a folder this session did not generate into
        // (named by a project from elsewhere) needs the author's word once.
        if (szCourseDir != szSessionOutFolder && !iPreviewConfirmed) {
            CString question;
            question.Format(LoadResString(IDS_PREVIEW_FOREIGN_FOLDER).GetString(), szCourseDir);
            const int answer = AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO);
            if (watch.Gone())
                return;
            if (answer != IDYES) {
                iPreview = 0;
                return;
            }
            iPreviewConfirmed = 1;
        }
        UsePreviewSettings(*this);
        if (!IsFolder(folder)) {
            Report(IDS_CANNOT_ENTER, folder);
            return;
        }
        const int result = generate(*this, szCourseDir, GenMode::Preview).result;
        if (watch.Gone())
            return;
        if (result != 1) {
            iPreview = 0;
            return;
        }
        if (AfxMessageBox(IDS_VIEW_NOW, MB_ICONINFORMATION | MB_YESNO) == IDYES && !watch.Gone())
            OnViewCourse();
    } catch (...) {
        if (watch.Gone()) {
            AfxMessageBox(kGenerateError);
            return;
        }
        if (dlgPrg)
            dlgPrg->Finish();
        ResetRunState();
        AfxMessageBox(kGenerateError);
    }
    if (watch.Gone())
        return;
    iPreview = 0;
    iPrint = 0;
}

void CTovrin1Doc::OnViewCourse()
{
    TakeLastOutputFolder();
    CString page = u"index";
    const int reportKind = p_testInfo ? p_testInfo->iReportKind : kReportNone;
    const bool lmsTarget = p_testInfo && p_lmsInfo;
    if (lmsTarget && ReportsToLms(reportKind) &&
        lmsProf.szLmsFile[kLmsLaunchPageSlot].CompareNoCase(u"kpmid.htm") == 0)
        page = u"index2";
    if (lmsTarget && ReportsThroughRunTime(reportKind) && ProfileStartsInScormFrame(lmsProf.iLmsKind))
        page = u"scrmfrm";
    if (iPrint > 0)
        page = u"print";
    if (iPreview)
        page = u"prvw";
    if (iPdaView)
        page = u"pdavw";
    // The last run may have written no such page there (a printable
    // version into a folder of its own has no start page): a browser given
    // a missing file shows only its own error.
    const CString path = szCourseDir + page + gen.szExt;
    if (!PathExists(path)) {
        Report(IDS_NO_PAGE_TO_VIEW, path);
        return;
    }
    OpenFileInBrowser(path);
}

void CTovrin1Doc::CopySmallScreenPage()
{
    const CString target = u"./pdavw" + gen.szExt;
    FILE* in = OpenFile(szProgDir + u"pdavw.htm", "rb");
    if (in) {
        FILE* out = OpenFile(target, "wb");
        if (out) {
            InEncodingScope inEncoding(DetectBom(in));
            OutEncodingScope outEncoding(iHtmlEnc);
            WriteBom(out, iHtmlEnc);
            const CString startPage = u"index" + gen.szExt;
            bool written = true;
            CString line;
            while (ReadTextLine(in, line) >= 0) {
                if (line.Find(u"index.htm") >= 0)
                    line.Replace(u"index.htm", startPage);
                written = WriteTextString(out, line) >= 0 && written;
            }
            written = std::fclose(out) == 0 && written;
            if (!written)
                Report(IDS_CANNOT_WRITE, target);
        }
        std::fclose(in);
    }
    CopyFile(szProgDir + u"pdabk.png", u"./pdabk.png", FALSE);
}

CString CTovrin1Doc::UnescapeUrl(const CString& text)
{
    if (text.IsEmpty())
        return text;
    // A run of escapes is the UTF-8 of its characters when it reads as
    // UTF-8 (addresses escape their bytes so); otherwise each escape stands
    // for the character with that code.
    auto flush = [](std::string& bytes, CString& out) {
        if (bytes.empty())
            return;
        const CString decoded = CString::FromUtf8(bytes);
        if (decoded.ToUtf8() == bytes) {
            out += decoded;
        } else {
            for (const unsigned char b : bytes)
                out += static_cast<char16_t>(b);
        }
        bytes.clear();
    };
    CString result;
    std::string bytes;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c == u'%' && i + 2 < length) {
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        flush(bytes, result);
        result += c;
    }
    flush(bytes, result);
    return result;
}
