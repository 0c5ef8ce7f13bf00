#include "platform/window/Document.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/FileDialog.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/StdCommands.h"
#include "platform/window/View.h"
#include "platform/window/WinApp.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::SetTitle(const CString& title)
{
    m_strTitle = title;
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const CString& path, BOOL addToRecent)
{
    m_strPathName = path;
    const int slash = path.ReverseFind(u'/');
    SetTitle(slash >= 0 ? path.Mid(slash + 1) : path);
    if (addToRecent)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(path);
}

void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    if (view && view->m_pDocument == this)
        view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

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
    for (CView* view : m_views) {
        CFrameWnd* other = view->GetParentFrame();
        if (other && other != frame)
            return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName);
}

namespace {

CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    return slash > 0 ? path.Left(slash) : CString();
}

} // namespace

// Without a path the save dialog asks for one: titled "Save As", offering
// the template's file type first (its extension added to a name typed
// without one), then all files, with the title as the name, starting in the
// document's folder, else in the folder of the file opened or saved last.
BOOL CDocument::DoSave(const CString& path, BOOL replace)
{
    CString target = path;
    if (target.IsEmpty()) {
        CString typeName, extension;
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(typeName, CDocTemplate::filterName);
            m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt);
        }
        if (!extension.IsEmpty() && extension[0] != u'.')
            extension = u"." + extension;
        CString filter;
        if (!typeName.IsEmpty() && !extension.IsEmpty())
            filter = typeName + u"|*" + extension + u"|";
        filter += LoadResString(AFX_IDS_ALLFILTER) + u"|*||";
        CString name = m_strTitle;
        if (!name.IsEmpty() && !extension.IsEmpty() && name.Find(u'.') < 0)
            name += extension;
        CFileDialog dialog(FALSE, extension.IsEmpty() ? nullptr : extension.Mid(1).GetString(),
                           name.IsEmpty() ? nullptr : name.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           filter.GetString());
        const CString title = LoadResString(AFX_IDS_SAVEFILE);
        if (!title.IsEmpty())
            dialog.m_ofn.lpstrTitle = title.GetString();
        CString folder = FolderOf(m_strPathName);
        const CRecentFileList* recent = AfxGetApp() ? AfxGetApp()->GetRecentFileList() : nullptr;
        if (folder.IsEmpty() && recent && recent->GetCount() > 0)
            folder = FolderOf((*recent)[0]);
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder.GetString();
        if (dialog.DoModal() != IDOK)
            return FALSE;
        target = dialog.GetPathName();
    }
    if (!OnSaveDocument(target))
        return FALSE;
    if (replace)
        SetPathName(target);
    return TRUE;
}

void CDocument::CloseDocument()
{
    OnCloseDocument();
    // Destroying a frame removes its views from the document.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else
            RemoveView(view);
        if (!m_views.empty() && m_views.front() == view)
            RemoveView(view);
    }
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    CloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(CString()); }
