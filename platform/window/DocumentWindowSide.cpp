// The document's window side: its views, their frames, its template, the
// recent-file list and the save dialog. The side is installed as the
// program starts, in every program this layer is linked into; the views
// reach this file through AddView and RemoveView, so no program with views
// lacks it.

#include "platform/window/DocumentWindowSide.h"

#include "platform/core/Resources.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/Document.h"
#include "platform/window/FileDialog.h"
#include "platform/window/FolderOfPath.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/StdCommands.h"
#include "platform/window/View.h"
#include "platform/window/WinApp.h"

#include <algorithm>

namespace {

class WindowSide final : public DocumentWindowSide {
public:
    void Forget(CDocument& doc) override
    {
        if (CDocTemplate* docTemplate = doc.GetDocTemplate())
            docTemplate->RemoveDocument(&doc);
        for (CView* view : doc.GetViews())
            view->m_pDocument = nullptr;
    }

    void ShowTitle(CDocument& doc) override
    {
        for (CView* view : doc.GetViews())
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->OnUpdateFrameTitle(TRUE);
    }

    void AddToRecentFiles(const CString& path) override
    {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(path);
    }

    // Titled "Save As", offering the template's file type first (its
    // extension added to a name typed without one), then all files, with the
    // title as the name, starting in the document's folder, else in the
    // folder of the file opened or saved last.
    bool AskSavePath(CDocument& doc, CString& path) override
    {
        CString typeName, extension;
        if (CDocTemplate* docTemplate = doc.GetDocTemplate()) {
            docTemplate->GetDocString(typeName, CDocTemplate::filterName);
            docTemplate->GetDocString(extension, CDocTemplate::filterExt);
        }
        if (!extension.IsEmpty() && extension[0] != u'.')
            extension = u"." + extension;
        CString filter;
        if (!typeName.IsEmpty() && !extension.IsEmpty())
            filter = typeName + u"|*" + extension + u"|";
        filter += LoadResString(AFX_IDS_ALLFILTER) + u"|*||";
        CString name = doc.GetTitle();
        if (!name.IsEmpty() && !extension.IsEmpty() && name.Find(u'.') < 0)
            name += extension;
        CFileDialog dialog(FALSE, extension.IsEmpty() ? nullptr : extension.Mid(1).GetString(),
                           name.IsEmpty() ? nullptr : name.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           filter.GetString());
        const CString title = LoadResString(AFX_IDS_SAVEFILE);
        if (!title.IsEmpty())
            dialog.m_ofn.lpstrTitle = title.GetString();
        CString folder = FolderOfPath(doc.GetPathName());
        const CRecentFileList* recent = AfxGetApp() ? AfxGetApp()->GetRecentFileList() : nullptr;
        if (folder.IsEmpty() && recent && recent->GetCount() > 0)
            folder = FolderOfPath((*recent)[0]);
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder.GetString();
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        return true;
    }

    bool ShownElsewhere(const CDocument& doc, const CFrameWnd* frame) override
    {
        for (CView* view : doc.GetViews()) {
            const CFrameWnd* other = view->GetParentFrame();
            if (other && other != frame)
                return true;
        }
        return false;
    }

    // Destroying a frame removes its views from the document.
    void CloseFrames(CDocument& doc) override
    {
        while (!doc.GetViews().empty()) {
            CView* view = doc.GetViews().front();
            CFrameWnd* frame = view->GetParentFrame();
            if (frame && frame->m_hWnd)
                frame->DestroyWindow();
            else
                doc.RemoveView(view);
            if (!doc.GetViews().empty() && doc.GetViews().front() == view)
                doc.RemoveView(view);
        }
    }
};

// Never destroyed: a document may outlive the program's static objects.
[[maybe_unused]] const bool g_installed = (SetDocumentWindowSide(new WindowSide), true);

} // namespace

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
