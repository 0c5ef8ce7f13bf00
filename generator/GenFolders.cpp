// The output folder's subfolders and the files the pages refer to that no
// page writer makes: theme pictures, the course's own pictures and other
// files, the learning-management stock files, the SCORM frame page, the CD
// start files; and the run's working copies of the graphics set and the
// style-sheet choice.

#include "document/GraphicsSetList.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"

#include "document/masters/MasterCopy.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/elements/cRegInfo.h"
#include "model/html/SafeFileId.h"
#include "model/html/TemplateFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PlainFileName.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

constexpr UINT IDS_GRAPHICS_FOLDER = 14464;
constexpr UINT IDS_IMAGES_FOLDER = 14465;
constexpr UINT IDS_QUIZ_FOLDER = 14467;
constexpr UINT IDS_GLOSSARY_FOLDER = 14471;
constexpr UINT IDS_LMS_FOLDER = 15820;
constexpr UINT IDS_STOCK_FILE_MISSING = 17372;
constexpr UINT IDS_LMS_NAME_NOT_PLAIN = 26993;

constexpr int kNumberedPictures = 60;
// Style-sheet modes: none (pages carry font markup), one generated sheet.
constexpr int kSheetNone = 0;
constexpr int kSheetGenerated = 1;

// The numbered-picture modes of a graphics set: a series beside a chosen
// file, or a series in the course's own images/ folder.
constexpr int kNumbersBesideFile = 1;
constexpr int kNumbersInCourse = 3;

// A file up to this size is read whole and written as the pages are.
constexpr std::int64_t kStreamedCopyBytes = 1 << 20;

// Writes the source's `length` bytes into the target as the run writes its
// pages, so that a run writing its files behind goes on while they reach the
// disk; a target that cannot be written is the run's failure, named once.
// False, with nothing opened for writing, when the source could not be read
// whole: the caller then copies it as the system does.
bool CopyByPageStreams(CTovrin1Doc& doc, const CString& source, std::int64_t length, const CString& target)
{
    FILE* in = OpenFile(source, "rb");
    if (!in)
        return false;
    std::string bytes(static_cast<std::size_t>(length) + 1, '\0');
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), in);
    const bool whole = read == static_cast<std::size_t>(length) && !std::ferror(in);
    std::fclose(in);
    if (!whole)
        return false;
    // A write that fails behind is reported at the run's end.
    if (FILE* out = doc.OpenRunFile(target, "wb")) {
        std::fwrite(bytes.data(), 1, read, out);
        doc.CloseRunFile(out, target);
    }
    return true;
}

// The copies of a run into one folder of the site, each replacing what is
// there, a read-only file too; a missing source is passed over, a copy that
// fails is the run's failure, named once.
class FolderCopies {
public:
    explicit FolderCopies(CTovrin1Doc& doc) : m_doc(doc) {}

    // The system copies a read-only source (the copy gets its state), an
    // empty one (which is also what a pipe or a device reports) and a large
    // one.
    void Copy(const CString& source, const CString& target)
    {
        const DWORD attributes = GetFileAttributes(source);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return;
        const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        const std::int64_t length = GetFileLength(source);
        const bool streamed =
            !readOnly && length > 0 && length <= kStreamedCopyBytes && CopyByPageStreams(m_doc, source, length, target);
        if (!streamed && !CopyFile(source, target, FALSE))
            m_doc.RunFileFailed(target, GetLastError());
    }

    // The plain files of a folder's top level.
    void CopyFolderFiles(const CString& from, const CString& to)
    {
        for (const CString& name : FolderFiles(from))
            Copy(from + name, to + name);
    }

    // Pictures 1 to 60 and "lcap" of a numbered series: stem + n + extension
    // become images/n + extension.
    void CopyNumberedSeries(const CString& stem, const CString& extension)
    {
        for (int n = 1; n <= kNumberedPictures; ++n) {
            CString name;
            name.Format(u"%ld%s", n, extension);
            CString source;
            source.Format(u"%s%ld%s", stem, n, extension);
            Copy(source, u"images/" + name);
        }
        Copy(stem + u"lcap" + extension, u"images/lcap" + extension);
    }

private:
    CTovrin1Doc& m_doc;
};

// Makes a folder of the output folder. True when it exists afterwards or
// failed for a reason the caller does not count; false after the message
// when it failed with one of the errors in `counted`.
bool MakeOutputFolder(const CString& name, UINT message, std::initializer_list<DWORD> counted)
{
    if (CreateDirectory(name))
        return true;
    const DWORD error = GetLastError();
    // A cause every later write shares is told once, when the run ends.
    if (OutputFolderScope* output = OutputFolderScope::Current())
        output->NoteFailure(name, error);
    for (DWORD stop : counted) {
        if (error == stop) {
            ReportResString(message, 0);
            return false;
        }
    }
    return true;
}

CString CourseNameForAutorun(const cClassHead* head)
{
    if (!head)
        return CString();
    CString name = head->szCourseName;
    name.Replace(u"<CR>", u"");
    name.Remove(u'"');
    name.Remove(u'\n');
    name.Remove(u'\r');
    return name;
}

// The run's graphics set: the stock names, then what the course's set
// decides, with its pictures copied into images/ (only the flowchart in a
// preview).
void PrepareGraphicsSet(CTovrin1Doc& doc, FolderCopies& images)
{
    cGraphSet& work = doc.graphSetGen;
    work.Reset();
    work.SetDefaultNames();
    if (!doc.p_graphSet)
        return;
    const cGraphSet& set = *doc.p_graphSet;
    const bool copy = !doc.iPreview;
    const CString courseImages = doc.szTempDir + u"images/";

    if (!set.szSetName.IsEmpty()) {
        work.szSetName = set.szSetName;
        // A set the author saved lives in the user's program folder.
        const CString setFolder = GraphicsSetFolder(doc.szProgDir, set.szSetName);
        if (copy && !setFolder.IsEmpty())
            images.CopyFolderFiles(setFolder, u"images/");
    }
    doc.gen.szNumExt = u".png";

    if (set.iNumbersFrom == kNumbersBesideFile && set.szNumbers.Find(u'.', 1) > 0) {
        work.iNumbersFrom = kNumbersBesideFile;
        work.szNumbers = set.szNumbers;
        const int dot = set.szNumbers.ReverseFind(u'.');
        doc.gen.szNumExt = set.szNumbers.Mid(dot);
        // "arrow1.png" names the series arrow1.png, arrow2.png, ...
        if (copy)
            images.CopyNumberedSeries(set.szNumbers.Left(dot - 1), doc.gen.szNumExt);
    }

    // A button pair is decided by its first slot's number.
    for (int i = 0; i < cGraphSet::kSlotCount;) {
        const int number = set.iFrom[i];
        work.iFrom[i] = number;
        const int handled = IsPairedGraphicsEntry(i) ? 2 : 1;
        if (number == cGraphSet::FROM_AUTHOR || number == cGraphSet::FROM_SET) {
            for (int j = i; j < i + handled; ++j) {
                if (!set.szFile[j].IsEmpty())
                    work.szFile[j] = set.szFile[j];
            }
        }
        i += handled;
    }
    // The author's own pictures are the ones the course names, by the list
    // that tells an open which of them a damaged file list lost.
    if (copy) {
        ForEachNamedFile(set, [&](const CString&, const CString& name) {
            if (IsSafeProjectFileName(name))
                images.Copy(courseImages + name, u"images/" + name);
            return false;
        });
    }

    images.Copy(courseImages + u"flowchart.png", u"images/flowchart.png");

    if (set.iNumbersFrom == kNumbersInCourse && set.szNumbers.Find(u'.') >= 0) {
        work.iNumbersFrom = kNumbersInCourse;
        doc.gen.szNumExt = set.szNumbers.Mid(set.szNumbers.ReverseFind(u'.'));
        if (copy)
            images.CopyNumberedSeries(courseImages, doc.gen.szNumExt);
    }

    work.clrBack = set.clrBack;
    work.iOpt = set.iOpt;
}

// The profile of the run's target, read afresh; each template name it gave
// that is not one file of lms/ is named (its slot names no file).
void ReadRunLmsProfile(CTovrin1Doc& doc)
{
    doc.ReadLmsProfile();
    for (const CString& name : doc.lmsProf.refusedFiles)
        ReportResString(IDS_LMS_NAME_NOT_PLAIN, MB_ICONWARNING, name);
}

// The profile's stock files, named in one text separated by '|', from the
// program's lms/ into the site's top level; a file already there stays.
void CopyLmsStockFiles(const CTovrin1Doc& doc)
{
    const CString lmsDir = doc.szProgDir + u"lms/";
    const CString& list = doc.lmsProf.szLmsExtra;
    for (int start = 0; start <= list.GetLength();) {
        int end = list.Find(u'|', start);
        if (end < 0)
            end = list.GetLength();
        CString name = list.Mid(start, end - start);
        start = end + 1;
        name.Trim();
        if (name.IsEmpty())
            continue;
        // A profile is outside input: a name that reaches another folder
        // would copy a file from there, or beside the site.
        if (!IsPlainFileName(name)) {
            ReportResString(IDS_LMS_NAME_NOT_PLAIN, MB_ICONWARNING, name);
            continue;
        }
        if (!PathExists(lmsDir + name) || IsFolder(lmsDir + name)) {
            ReportResString(IDS_STOCK_FILE_MISSING, MB_ICONWARNING, lmsDir + name);
            continue;
        }
        CopyFile(lmsDir + name, name, TRUE);
    }
}

// The program's SCORM frame page as scrmfrm + page extension, in the site
// encoding, loading the start page under the site's extension.
void WriteFramePage(CTovrin1Doc& doc)
{
    TemplateFile frame(doc.szProgDir + u"lms/scrmfrm.htm");
    if (!frame.IsOpen())
        return;
    const CString name = u"scrmfrm" + doc.gen.szExt;
    FILE* out = doc.OpenRunFile(name, "wb");
    if (!out)
        return;
    WriteBom(out, doc.iHtmlEnc);
    CString line;
    while (frame.ReadLine(line)) {
        line.Replace(u"index.htm", u"index" + doc.gen.szExt);
        WriteTextString(out, line);
    }
    doc.CloseRunFile(out, name);
}

// The CD start file from the program's autorun.tmp, every "Course" naming
// the course.
void WriteAutorun(CTovrin1Doc& doc)
{
    TemplateFile autorun(doc.szProgDir + u"autorun.tmp");
    if (!autorun.IsOpen())
        return;
    const CString name = u"autorun.inf";
    FILE* out = doc.OpenRunFile(name, "wb");
    if (!out)
        return;
    if (iOutEncoding >= ENC_UNICODE)
        WriteBom(out, ENC_UNICODE);
    const CString course = CourseNameForAutorun(doc.p_classHead);
    CString line;
    while (autorun.ReadLine(line)) {
        line.Replace(u"Course", course);
        WriteTextString(out, line);
    }
    doc.CloseRunFile(out, name);
}

} // namespace

int CTovrin1Doc::GenFolders()
{
    if (!iPreview) {
        if (!MakeOutputFolder(u"images", IDS_IMAGES_FOLDER, {ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL}))
            return -1;
    }
    FolderCopies images(*this);
    if (!iPreview)
        images.CopyFolderFiles(szProgDir + u"images/", u"images/");

    if (p_classHead) {
        clrSide = p_classHead->clrSide;
        clrTitle = p_classHead->clrTitle;
        clrServ = p_classHead->clrServ;
        gen.iFrameless = p_classHead->iFrameless;
        iSideJs = p_classHead->iSideJs;
    }
    // Printable and preview runs have no side bar to script.
    if (iPrint || iPreview)
        iSideJs = 0;

    szCourseName = SafeFileId(p_regInfo ? p_regInfo->course_id : CString());

    PrepareGraphicsSet(*this, images);

    if (!iPreview) {
        if (!MakeOutputFolder(u"graphics", IDS_GRAPHICS_FOLDER, {ERROR_PATH_NOT_FOUND}))
            return -1;
        FolderCopies(*this).CopyFolderFiles(szTempDir, u"graphics/");
        CopyOtherFiles(szTempDir, u"other/");
    }
    if (!MakeOutputFolder(u"quiz", IDS_QUIZ_FOLDER, {ERROR_PATH_NOT_FOUND}))
        return -1;
    if (!iPreview && !MakeOutputFolder(u"glossary", IDS_GLOSSARY_FOLDER, {ERROR_PATH_NOT_FOUND}))
        return -1;

    if (ReportsToLms(gen.iReportMode)) {
        const bool folder = MakeOutputFolder(u"lms", IDS_LMS_FOLDER, {ERROR_PATH_NOT_FOUND});
        ReadRunLmsProfile(*this);
        if (folder)
            CopyLmsStockFiles(*this);
    } else if (ProfileBesideOwnServer(gen.iReportMode)) {
        ReadRunLmsProfile(*this);
    }
    if (ReportsThroughRunTime(gen.iReportMode) && p_lmsInfo && ProfileReadsScorm11Structure(lmsProf.iLmsKind))
        WriteFramePage(*this);

    if (!iPreview && PathExists(szProgDir + u"browse.exe") && !PathExists(u"browse.exe"))
        CopyFile(szProgDir + u"browse.exe", u"browse.exe", TRUE);

    ResetStyleSheetWork();
    cssGen.iLayout = 0;
    cssGen.iSheetMode = 0;
    cssGen.iVertical = 0;
    cssGen.SetStyleI(CString());
    cssGen.SetStyleJ(CString());
    if (p_css) {
        cssGen.iLayout = p_css->iLayout;
        cssGen.iSheetMode = p_css->iSheetMode;
        cssGen.iPartCount = p_css->iPartCount;
        cssGen.iVertical = p_css->iVertical;
        // A course that never named its sheet keeps the default name, which
        // its pages link to; an empty name would write no sheet at all.
        if (!CString(p_css->szSheetName).Trim().IsEmpty())
            cssGen.szSheetName = p_css->szSheetName;
        cssGen.szPart = p_css->szPart;
    }
    if (cssGen.iSheetMode == kSheetGenerated && !iPreview) {
        CString sheet = cssGen.szSheetName;
        sheet.Replace(u'\\', u'/');
        cssGen.szSheetName = sheet.Mid(sheet.ReverseFind(u'/') + 1);
        GenCss();
    }

    gen.iFontMarkup = cssGen.iSheetMode == kSheetNone;
    for (const cFont* font : {p_font, p_font2, p_font3})
        if (font && font->iMarkup == 1)
            gen.iFontMarkup = 1;

    if (!iPreview)
        WriteAutorun(*this);
    return 0;
}
