// Opening, saving, creating and closing a course.

#include "document/ProgramFolder.h"
#include "document/CTovrin1Doc.h"

#include "document/AutosaveChoice.h"
#include "document/CourseFileUse.h"
#include "document/CourseFolders.h"
#include "document/CourseShell.h"
#include "document/DocMessageIds.h"
#include "document/DocTextIds.h"
#include "document/DocumentWindows.h"
#include "document/LoadLosses.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cVersion.h"
#include "document/project/ElemFactory.h"
#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "document/project/cGraphic.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/BulkAllocationScope.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileStampBlocks.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PartFile.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT IDS_NEW_TITLE = 14486;
constexpr UINT IDS_NEW_COURSE_NAME = 14488;
constexpr UINT IDS_NEW_TEXT = 14490;
constexpr UINT IDS_NEW_OWNER = 14492;
constexpr UINT IDS_CHANGED_ON_DISK = 23992;
constexpr UINT IDS_NOT_A_COURSE = 27180;
constexpr UINT IDS_SAVE_STOPPED = 27181;
constexpr UINT IDS_FILE_LIST_MISSING = 27183;
constexpr WriteRefusalTexts kSaveRefusals{
    .permission = 27184, .nameTooLong = 26460, .noFolder = 26461, .readOnlyDisk = 26462, .other = 26463};
constexpr UINT IDS_OTHER_COURSES_FILE = 27185;
constexpr UINT IDS_OTHER_COURSES_PROJECT = 27186;
// The longest "defmaster" value the registry gives (in bytes of UTF-16).
constexpr DWORD kMasterValueBytes = 1560;

// The default master course of a new course, or an empty text.
CString DefaultMasterPath(const CString& progDir)
{
    HKEY key = GetAppRegistryKey();
    if (!key)
        return CString();
    CString apply;
    CString master;
    long applyAtNew = 0;
    if (RegQueryStringValue(key, u"applymaster", apply) == ERROR_SUCCESS &&
        ScanFormat(apply.GetString(), u"%ld", &applyAtNew) == 1 && applyAtNew == 1)
        RegQueryStringValue(key, u"defmaster", master, kMasterValueBytes);
    RegCloseKey(key);
    master.Replace(u'\\', u'/');
    if (master.IsEmpty())
        return CString();
    // A bare name is a master of the user's or the program's plan/ folder.
    return master.Find(u'/', 1) > 0 ? master : ProgramFileToRead(progDir, u"plan/" + master);
}

bool InCourseList(int type)
{
    const ElemTypeInfo* info = FindElemType(type);
    return info && (info->list == ElemList::Course || info->list == ElemList::Either) && type != BULL1;
}

bool InBackMatter(int type)
{
    const ElemTypeInfo* info = FindElemType(type);
    return info && (info->list == ElemList::BackMatter || info->list == ElemList::Either);
}

// Deletes the elements a list may hold; any other is reported and left.
void DeleteKnown(CObList& list, bool (*belongs)(int))
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (belongs(elem->iType)) {
            list.RemoveAt(at);
            delete elem;
        } else {
            ReportResString(IDS_UNEXPECTED_ELEMENT, 0, elem->iType);
        }
    }
}

// Whether the file holds a course: its first line of any length (blank
// lines before it are passed over, as the load passes them) opens a record.
// A text, a picture or an empty file does not: opened as a course it would
// show as an empty one, and a save would write a course over it.
bool HoldsCourseRecords(const CString& path)
{
    CStdioFile file;
    if (!file.Open(path, "rb"))
        return true;
    const InEncodingScope encoding(DetectBom(file.GetStream()));
    CString line;
    int status = 0;
    do
        status = ReadTextLine(file.GetStream(), line);
    while (status != RECORD_EOF && line.GetLength() < 4);
    return status != RECORD_EOF && IsRecordHeader(line);
}

// The parts a save of the course left when it was stopped (killed, or a
// full disk) before it renamed them over the project or a companion: they
// are never finished, so they go, and the author is told which they were.
void RemoveStoppedSaveParts(const CString& path)
{
    std::vector<CString> files = ProjectCompanions(path);
    files.insert(files.begin(), path);
    std::vector<CString> removed;
    for (const CString& file : files) {
        // A part another copy of the program is writing now stays.
        if (AtomicFile::RemoveStoppedPart(file))
            removed.push_back(PartFilePath(file));
    }
    if (!removed.empty())
        ReportResString(IDS_SAVE_STOPPED, MB_ICONINFORMATION, NamedList(removed));
}

// A save writes a new file in the place of the old one, which would replace
// a file its author made read-only, or another user's file, as readily as
// any other: such a file is refused as one the author may not write, before
// anything is written. So is a folder at either name, told as what it is:
// the project would be written and its file list refused after it.
bool MayReplaceProjectFiles(const CString& path)
{
    for (const CString& file : {path, ProjectFileListName(path)}) {
        if (!file.IsEmpty() && IsFolder(file)) {
            ReportFolderAtFile(file);
            return false;
        }
        if (!file.IsEmpty() && !MayWriteFile(file)) {
            ShowReport(WriteRefusalText(kSaveRefusals, GetLastError(), file), MB_ICONWARNING);
            return false;
        }
    }
    return true;
}

// A save under a name this course never read or wrote may meet another
// course's files there: the projects "x" and "x.lxt" share their
// companions' names, and the name a course never saved takes from its
// title may be an existing course's. The files the save would write over
// are named in one question, whose default writes nothing. A project file
// the save dialog asked about already (`path` is not the course's own
// name) is replaced with its companions, as the author chose; companions
// whose project is gone are no course's, and go.
bool ConfirmReplacingOtherCourse(const ProjectOnDisk& onDisk, const CString& path, const CString& ownName)
{
    if (onDisk.project == path)
        return true;
    CString question;
    if (PathExists(path)) {
        if (path != ownName || !onDisk.project.IsEmpty())
            return true;
        question = FormatResString(IDS_OTHER_COURSES_PROJECT, path);
    } else {
        const CString other = ProjectSharingCompanions(path);
        std::vector<CString> theirs;
        if (PathExists(other))
            for (const CString& companion : ProjectSavedCompanions(path))
                if (PathExists(companion))
                    theirs.push_back(companion);
        if (theirs.empty())
            return true;
        question = FormatResString(IDS_OTHER_COURSES_FILE, NamedList(theirs), other, path);
    }
    return AfxMessageBox(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// Another copy of the program, or any other program, saved the project
// since this copy read or wrote it: the author decides whether this course
// goes over that work.
bool ConfirmReplacingChangedProject(const ProjectOnDisk& onDisk, const CString& path)
{
    if (!onDisk.ChangedSince(path))
        return true;
    CString question;
    question.Format(LoadFilteredString(IDS_CHANGED_ON_DISK).GetString(), path.GetString());
    return AfxMessageBox(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

} // namespace

BOOL CTovrin1Doc::OnOpenDocument(const CString& path)
{
    // The autosave copy is offered whatever the project holds: a project
    // emptied or cut by a crash may leave the copy as all there is of the
    // work.
    const std::vector<OfferedAutosave> autosaves = ChooseAutosaves(path);
    const CString opened = OpenedAutosave(autosaves);
    // The autosaved work is read in place of the project; the course keeps
    // the project's name, so that its save writes the project.
    const CString source = opened.IsEmpty() ? path : opened;
    if (!IsFolder(source) && !HoldsCourseRecords(source)) {
        ReportResString(IDS_NOT_A_COURSE, MB_ICONWARNING, source);
        return FALSE;
    }
    szProjPath = path;
    const CString listName = ProjectFileListName(path);
    CStdioFile file;
    if (IsFolder(source)) {
        ReportFolderAtFile(source);
        return FALSE;
    }
    if (!file.Open(source, "rb")) {
        ReportFileProblem(source);
        return FALSE;
    }
    const CString base = CourseBaseFolder(szProgDir);
    if (iMakeDir)
        CreateDirectory(base);
    iPathSet = 1;
    iMakeDir = 0;

    iFileEnc = DetectBom(file.GetStream());
    // The project is stamped from the bytes its load reads, not read a
    // second time for it; work read from an autosave copy leaves the
    // project to be read for its stamp.
    std::optional<FileStampBlocks> stamp;
    if (opened.IsEmpty())
        stamp.emplace(fileno(file.GetStream()));
    // The files the course names, for the file list's check, noted as the
    // load puts each element in its list.
    NamedFileList named;
    {
        const InEncodingScope projectEncoding(iFileEnc);
        // The course in memory takes about three times its file: its texts
        // in UTF-16, its elements and their list.
        const BulkAllocationScope room(static_cast<std::size_t>(std::max<std::int64_t>(GetFileLength(source), 0)) * 3);
        LoadFile(file.GetStream(), nullptr, nullptr, FolderOfFile(path), stamp ? &*stamp : nullptr, &named);
    }
    onDisk.Saw(path, stamp ? stamp->Finish() : FileStamp::Of(path));
    file.Close();

    if (!listName.IsEmpty()) {
        CStdioFile list;
        if (list.Open(listName, "rb")) {
            int loaded = 0;
            {
                const InEncodingScope listEncoding(DetectBom(list.GetStream()));
                loaded = LoadFileList(list.GetStream(), &named);
            }
            list.Close();
            // A course whose files did not all come back whole is not opened:
            // saving it would write the cut files over the good ones. Its
            // partial working folder goes, the project's files stay as they are.
            if (loaded == kFileListIncomplete) {
                RemoveWorkingFolder();
                return FALSE;
            }
            if (loaded == kFileListUnreadable)
                LoseFileList(listName, &named);
        } else if (const DWORD error = GetLastError(); error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            // No list: a course without files, unless it names some.
            ReportFileListLosses(FormatResString(IDS_FILE_LIST_MISSING, listName), true, {}, &named);
        } else {
            // A list that is there but may not be read held files all the
            // same: a save must not write an empty one over it unasked.
            LoseFileList(listName, &named);
        }
    }
    // Only now that the course opened: an open that fails leaves the autosave
    // copy as it was, whatever the author answered.
    SettleAutosaves(autosaves, onDisk);
    RemoveStoppedSaveParts(path);
    SetPathName(path);
    // What was read differs from the project until it is saved.
    if (!opened.IsEmpty())
        SetModifiedFlag(TRUE);
    // The course is open from here: what the author types into the title
    // page that comes with it is autosaved like any other change.
    GetDocumentWindows().CourseOpened(*this);
    OnTitlePage();
    return TRUE;
}

void CTovrin1Doc::StoreEditors()
{
    DocumentWindows& windows = GetDocumentWindows();
    if (!windows.EditorsOpen(*this))
        return;
    const bool unchanged = !IsModified();
    const std::string before = unchanged ? RecordBytes() : std::string();
    windows.StoreEditors(*this);
    // The editors mark the course changed whenever they store.
    if (unchanged) {
        const bool changed = RecordBytes() != before;
        SetModifiedFlag(changed);
        if (!changed)
            return;
    }
    RefreshViews(nullptr, 0, nullptr);
}

std::string CTovrin1Doc::RecordBytes() const
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (!memory)
        return {};
    {
        const OutEncodingScope encoding(iFileEnc);
        SaveFile(memory, nullptr, nullptr);
    }
    std::string bytes;
    if (std::fclose(memory) == 0 && data)
        bytes.assign(data, size);
    std::free(data);
    return bytes;
}

BOOL CTovrin1Doc::SaveModified()
{
    StoreEditors();
    return CDocument::SaveModified();
}

BOOL CTovrin1Doc::OnSaveDocument(const CString& path)
{
    StoreEditors();
    try {
        if (!MayReplaceProjectFiles(path) || !ConfirmReplacingChangedProject(onDisk, path) ||
            !ConfirmReplacingOtherCourse(onDisk, path, GetPathName()) || !loadLosses.ConfirmSave())
            return FALSE;
        szProjPath = path;
        AtomicFile project;
        if (!project.Open(path)) {
            ReportWriteProblem(path, GetLastError());
            return FALSE;
        }
        {
            const OutEncodingScope projectEncoding(iFileEnc);
            WriteBom(project.GetStream(), iFileEnc);
            SaveFile(project.GetStream(), nullptr, nullptr);
        }
        if (!project.Commit()) {
            ReportWriteProblem(path, GetLastError());
            return FALSE;
        }
        onDisk.Saw(path);
        // The course is now one this program wrote, as its file says.
        if (p_version)
            p_version->SetText(LoadResString(IDS_PROGRAM_VERSION));

        // The copy is the saved project byte for byte.
        const CString copy = ProjectCopyName(path);
        if (!copy.IsEmpty() && !AtomicFile::ReplaceWithCopy(path, copy)) {
            ReportWriteProblem(copy, GetLastError());
            return FALSE;
        }

        const CString listName = ProjectFileListName(path);
        if (!listName.IsEmpty()) {
            AtomicFile list;
            bool written = list.Open(listName);
            DWORD error = written ? ERROR_SUCCESS : GetLastError();
            if (written) {
                const TextEncoding encoding = FileListEncoding();
                WriteBom(list.GetStream(), encoding);
                written = SaveFileList(list.GetStream(), encoding) == 0;
                error = GetLastError();
                // A list missing one of its files never replaces the old
                // one: it is not committed, and goes with `list`.
                if (written && !list.Commit()) {
                    written = false;
                    error = GetLastError();
                }
            }
            if (!written) {
                ReportWriteProblem(listName, error);
                return FALSE;
            }
        }
        SetModifiedFlag(FALSE);
        // What the open lost is lost on disk too: no later save asks again.
        loadLosses.Clear();
        // The course now has the name its author chose: closing the title
        // page never moves it to one made from its title.
        iPathSet = 1;
        iJustOpened = 0;
        return TRUE;
    } catch (...) {
        AfxMessageBox(u"Error Saving Document", MB_OK);
        return FALSE;
    }
}

BOOL CTovrin1Doc::OnNewDocument()
{
    DeleteContents();
    iJustOpened = 1;
    NewCourse();
    return TRUE;
}

BOOL CTovrin1Doc::NewCourse()
{
    iChapCnt = 0;
    posChap.RemoveAll();

    auto* version = new cVersion;
    version->text = LoadResString(IDS_PROGRAM_VERSION);
    lstElem.AddHead(version);
    p_version = version;
    p_classHead = new cClassHead(LoadResString(IDS_NEW_TITLE), LoadResString(IDS_NEW_COURSE_NAME), LoadResString(IDS_NEW_TEXT),
                                 LoadResString(IDS_NEW_OWNER), CString());
    lstElem.AddTail(p_classHead);
    auto* chapter = new cChapHead(LoadResString(IDS_NEW_CHAPTER), LoadResString(IDS_NEW_HEADING), LoadResString(IDS_NEW_INTRO));
    posChap.SetAtGrow(0, lstElem.AddTail(chapter));
    // Counted here too, so that a course made without a window is whole.
    iChapCnt = 1;
    iChapNoTitle.assign(1, 0);
    iChapTest.assign(1, 0);

    for (const int kind : {TSTPTS, TSTCOLORS}) {
        const ElemCreator* creator = FindElemCreator(kind);
        const bool present = kind == TSTPTS ? p_tstPts != nullptr : p_tstColors != nullptr;
        if (present || !creator || !creator->makeDefault)
            continue;
        cElem* elem = creator->makeDefault(*this);
        lstElem.InsertBefore(posChap.GetAt(0), elem);
        creator->store(*this, elem);
    }

    CourseShell& shell = GetCourseShell();
    if (shell.NewCourseRequested() && iJustOpened == 1) {
        const CString master = DefaultMasterPath(szProgDir);
        if (!master.IsEmpty())
            ApplyMasterFile(master);
    }
    shell.ClearNewCourseRequest();
    if (shell.StartupDialogShown()) {
        shell.RunApplyMaster(*this);
        OnTitlePage();
    }
    return TRUE;
}

void CTovrin1Doc::OnTitlePage()
{
    GetCourseShell().RunTitlePage(*this);

    const CString base = CourseBaseFolder(szProgDir);
    if (!IsFolder(base))
        CreateDirectory(base);
    szCourseDir = base;

    if (iJustOpened == 1 || iPathSet == 0) {
        cClassHead* head = nullptr;
        for (POSITION pos = lstElem.GetHeadPosition(); pos && !head;) {
            auto* elem = static_cast<cElem*>(lstElem.GetNext(pos));
            if (elem->iType == CLASSHEAD)
                head = static_cast<cClassHead*>(elem);
        }
        if (head) {
            clrSide = head->clrSide;
            clrTitle = head->clrTitle;
            clrServ = head->clrServ;
            p_classHead = head;
            const CString name = CourseFileName(head->szTitle);
            if (!name.IsEmpty()) {
                szCourseDir = base + name + u"/";
                CreateDirectory(szCourseDir);
                SetPathName(base + name + u".lxt", FALSE);
            }
        }
    }
    iJustOpened = 0;
    iPathSet = 1;
    iMakeDir = 0;
}

void CTovrin1Doc::OnCloseDocument()
{
    try {
        DeleteKnown(lstElem, InCourseList);
        DeleteKnown(lstElem2, InBackMatter);
    } catch (...) {
        AfxMessageBox(u"Error Deleting Document", MB_OK);
    }
    ClearElementPointers();
    // The chapter heads were deleted with the course list; a later load into
    // this document must not insert at their freed positions.
    posChap.RemoveAll();
    iChapCnt = 0;
}

void CTovrin1Doc::ClearElementPointers()
{
    p_lastGen = nullptr;
    p_classHead = nullptr;
    p_regInfo = nullptr;
    p_tstPts = nullptr;
    p_tstColors = nullptr;
    p_testInfo = nullptr;
    p_logo1 = nullptr;
    p_audio1 = nullptr;
    p_logo2 = nullptr;
    p_audio2 = nullptr;
    p_txtList = nullptr;
    p_header = nullptr;
    p_htmlHead = nullptr;
    p_footer = nullptr;
    p_font = nullptr;
    p_font2 = nullptr;
    p_font3 = nullptr;
    p_usrList = nullptr;
    p_lmsInfo = nullptr;
    p_author = nullptr;
    p_certif = nullptr;
    p_css = nullptr;
    p_printable = nullptr;
    p_master = nullptr;
    p_graphSet = nullptr;
    p_testInfo2 = nullptr;
    p_version = nullptr;
}
