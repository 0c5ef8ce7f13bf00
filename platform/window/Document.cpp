// The document's data side: its names, flags and life cycle. Whatever needs
// a window (frames, views, the template, the save dialog, the recent files)
// goes through the installed DocumentWindowSide, so that this file links
// without the window layer.

#include "platform/window/Document.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/DocumentWindowSide.h"
#include "platform/window/StdCommands.h"

namespace {

DocumentWindowSide* g_windowSide = nullptr;

} // namespace

void SetDocumentWindowSide(DocumentWindowSide* side) { g_windowSide = side; }

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // The members still exist at this point, so the window side can read the template and the
    // views to unhook them.
    if (g_windowSide)
        g_windowSide->Forget(*this);
}

void CDocument::SetTitle(const CString& title)
{
    m_strTitle = title;
    if (g_windowSide)
        g_windowSide->ShowTitle(*this);
}

void CDocument::SetPathName(const CString& path, BOOL addToRecent)
{
    m_strPathName = path;
    // For "/a/b.x" the last slash is at 2 and the title becomes "b.x"; without a slash the search
    // gives -1 and the whole path is the title.
    const int slash = path.ReverseFind(u'/');
    SetTitle(slash >= 0 ? path.Mid(slash + 1) : path);
    if (addToRecent && g_windowSide)
        g_windowSide->AddToRecentFiles(path);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The base reads nothing and ignores the path: it calls DeleteContents and clears the modified
// flag, and a derived class does the reading.
BOOL CDocument::OnOpenDocument(const CString&)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const CString&)
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::DeleteContents() {}

void CDocument::OnCloseDocument() { DeleteContents(); }

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strTitle.IsEmpty() ? LoadResString(AFX_IDS_UNTITLED) : m_strTitle;
    CString prompt = LoadResString(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace(u"%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Another frame still shows the document: closing this one loses nothing.
    if (g_windowSide && g_windowSide->ShownElsewhere(*this, frame))
        return TRUE;
    return SaveModified();
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(const CString& path, BOOL replace)
{
    // A copy, since the dialog writes the chosen path into it. The path and title change only
    // after OnSaveDocument succeeds, so a failed save leaves both as they were.
    CString target = path;
    if (target.IsEmpty() && (!g_windowSide || !g_windowSide->AskSavePath(*this, target)))
        return FALSE;
    if (!OnSaveDocument(target))
        return FALSE;
    if (replace)
        SetPathName(target);
    return TRUE;
}

// The order matters: OnCloseDocument runs before the views are detached, the frames go next, and
// the delete comes last because nothing may touch the object after it.
void CDocument::CloseDocument()
{
    OnCloseDocument();
    if (g_windowSide)
        g_windowSide->CloseFrames(*this);
    if (m_bAutoDelete)
        delete this;
}

// CloseDocument itself does not ask, so the question comes first; Cancel or a failed save keeps
// the document open.
void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    CloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

// The empty path makes DoSave ask for a name even when the document already has one.
void CDocument::OnFileSaveAs() { DoSave(CString()); }
