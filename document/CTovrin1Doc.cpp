#include "document/CTovrin1Doc.h"

#include "document/DocMessageIds.h"
#include "document/DocumentWatch.h"
#include "document/DocumentWindows.h"
#include "document/GenProgress.h"
#include "document/StyleSheetDefaults.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/CourseFacts.h"
#include "model/elements/LayoutDefaults.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/cTxtList.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LockedFolder.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"

#include <mutex>

LXR_IMPLEMENT_DYNCREATE(CTovrin1Doc, CObject)

namespace {

// Working folders are numbered below the user's own data folder of the
// program; each document takes the first free number.
constexpr const char16_t* kWorkFolderPattern = u"%stmp%04d/";
constexpr const char16_t* kWorkFolderPrefix = u"tmp";
constexpr int kFirstWorkFolder = 1;
constexpr int kLastWorkFolder = 9999;
constexpr const char16_t* kWorkFolderParent = u"/norvale/";
constexpr const char16_t* kWorkSubFolders[] = {u"images", u"cert", u"other", u"css"};

template <typename... Args>
void Warn(UINT formatId, const Args&... args)
{
    CString format;
    format.LoadString(formatId);
    CString text;
    text.Format(FilterResString(format).GetString(), args...);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

// What the element texts read of the document itself.
CourseFacts FactsOfDocument(const CTovrin1Doc& doc)
{
    return {doc.p_testInfo, doc.szCourseName, doc.szProgDir};
}

// The element labels' words from the course's own site texts, when it has
// them, without the line end a text read from the file keeps. It reads only
// the document it is handed, so no closed course can be left behind in it.
bool SiteTextOfDocument(CTovrin1Doc* doc, const CString& tag, CString& text)
{
    if (!doc->p_txtList || !doc->p_txtList->GetTagText(tag, text))
        return false;
    text.TrimRight(u"\r\n");
    return true;
}

} // namespace

CTovrin1Doc::CTovrin1Doc()
{
    szProgDir = GetProgramFolder();
    szCourseDir = szProgDir;
    szPictDir = szProgDir;

    MakeWorkingFolder();
    // The picture choosers start among the course's own pictures.
    if (!szTempDir.IsEmpty())
        szPictDir = szTempDir;

    ResetStyleSheetWork();
    ReadLayoutColours();
    // Every program that opens a course makes a document first, so the
    // element writers' view of the course is in place before any of them
    // runs, whichever program or command asks.
    SetCourseFactsSource(FactsOfDocument);
    SetSiteTextLookup(SiteTextOfDocument);

    GetDocumentWindows().CreateEditors(*this);
}

CTovrin1Doc::~CTovrin1Doc()
{
    DocumentWatch::DocumentEnds(*this);
    GetDocumentWindows().DeleteEditors(*this);
    posChap.RemoveAll();
    RemoveWorkingFolder();
    DeleteElements(lstElem);
    DeleteElements(lstElem2);
}

void CTovrin1Doc::DeleteContents()
{
    RefreshViews(nullptr, 0, nullptr);
}

void CTovrin1Doc::RefreshViews(CView* view, LPARAM hint, CObject* object)
{
    GetDocumentWindows().RefreshViews(*this, view, hint, object);
}

// The folder is made by the same call that picks its number, so a number in
// use by another document, another running copy of the program or a folder
// left behind is never taken, and no other user can have made it first. Its
// lock tells later starts that it is in use.
void CTovrin1Doc::MakeWorkingFolder()
{
    const CString dataFolder = GetAppDataFolder();
    const CString base = dataFolder + kWorkFolderParent;
    CString candidate;
    if (dataFolder.IsEmpty()) {
        candidate.Format(kWorkFolderPattern, base, kFirstWorkFolder);
        Warn(IDS_WORK_FOLDER_NOT_MADE, candidate);
        return;
    }
    if (!IsFolder(base))
        CreateDirectory(base);
    // What killed runs of the program left behind goes once per start.
    static std::once_flag swept;
    std::call_once(swept, [&base] { RemoveStaleLockedFolders(base, kWorkFolderPrefix); });

    const CString made = CreateLockedFolder(base, kWorkFolderPattern, kFirstWorkFolder, kLastWorkFolder, &candidate);
    if (made.IsEmpty()) {
        if (GetLastError() == ERROR_ALREADY_EXISTS)
            Warn(IDS_WORK_FOLDERS_TAKEN, candidate, base);
        else
            Warn(IDS_WORK_FOLDER_NOT_MADE, candidate);
        return;
    }
    szTempDir = made;
    for (const char16_t* sub : kWorkSubFolders)
        CreateDirectory(szTempDir + sub);
}

void CTovrin1Doc::ResetStyleSheetWork()
{
    SetStyleSheetDefaults(cssGen);
}

// A colour the registry does not give keeps the course head's default until
// a course head is read or made.
void CTovrin1Doc::ReadLayoutColours()
{
    clrSide = CLR_SIDE_DEFAULT;
    clrTitle = CLR_TITLE_DEFAULT;
    clrServ = CLR_SERV_DEFAULT;
    ApplyLayoutRegistry({
        {u"side", &clrSide, nullptr},
        {u"title", &clrTitle, nullptr},
        {u"serv", &clrServ, nullptr},
    });
}

void CTovrin1Doc::RemoveWorkingFolder()
{
    if (szTempDir.IsEmpty())
        return;
    DeleteLockedFolder(szTempDir);
    szTempDir.Empty();
}

void CTovrin1Doc::DeleteElements(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

cClassHead* CTovrin1Doc::CourseHead()
{
    if (p_classHead)
        return p_classHead;
    for (POSITION pos = lstElem.GetHeadPosition(); pos;) {
        cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        if (elem->GetType() == CLASSHEAD)
            return static_cast<cClassHead*>(elem);
    }
    return nullptr;
}
