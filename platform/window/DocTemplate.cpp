/*
 * Makes, lists and closes the open documents of one kind. OpenDocumentFile runs the makers in
 * turn: the document first, then the frame, whose create context carries the document and the view
 * maker, then the contents, and last the initial update. A document is in m_docs before its frame
 * loads, and a deleted one leaves the list through RemoveDocument, reached from its destructor.
 * CloseAllDocuments does not ask to save, so SaveAllModified has to come first where changes
 * matter.
 */
#include "platform/window/DocTemplate.h"

#include "platform/core/Resources.h"
#include "platform/window/Document.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/StdCommands.h"
#include "platform/window/View.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT resourceId, DocumentMaker document, FrameMaker frame, ViewMaker view)
    : m_nIDResource(resourceId), m_makeDocument(std::move(document)), m_makeFrame(std::move(frame)),
      m_makeView(std::move(view))
{
}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments();
    for (CDocument* doc : m_docs)
        doc->SetDocTemplate(nullptr);
}

BOOL CDocTemplate::GetDocString(CString& field, DocStringIndex index) const
{
    // Fields are counted by line feeds: for a, b and c split by them, index 1 skips one, so from
    // is 2, end is 3 and the field is b. The last field runs to the end of the string.
    const CString all = LoadResString(m_nIDResource);
    int from = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        const int lf = all.Find(u'\n', from);
        if (lf < 0) {
            field.Empty();
            return FALSE;
        }
        from = lf + 1;
    }
    const int end = all.Find(u'\n', from);
    field = end < 0 ? all.Mid(from) : all.Mid(from, end - from);
    return field.IsEmpty() ? FALSE : TRUE;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (std::find(m_docs.begin(), m_docs.end(), doc) == m_docs.end())
        m_docs.push_back(doc);
    doc->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
}

CDocument* CDocTemplate::FindDocument(const CString& path) const
{
    for (CDocument* doc : m_docs)
        if (!path.IsEmpty() && doc->GetPathName() == path)
            return doc;
    return nullptr;
}

CDocument* CDocTemplate::OpenDocumentFile(const CString& path, BOOL makeVisible)
{
    CDocument* doc = m_makeDocument ? m_makeDocument() : nullptr;
    if (!doc)
        return nullptr;
    doc->m_bAutoDelete = TRUE;
    AddDocument(doc);

    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    context.m_newView = m_makeView;
    CFrameWnd* frame = m_makeFrame ? m_makeFrame() : nullptr;
    if (!frame || !frame->LoadFrame(m_nIDResource, WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                    nullptr, &context)) {
        delete frame;
        delete doc;
        return nullptr;
    }
    frame->m_bAutoDelete = TRUE;

    if (path.IsEmpty()) {
        CString title = LoadResString(AFX_IDS_UNTITLED);
        // The first untitled document takes the plain resource string, the second the same string
        // with 2 appended. The number is used up even when OnNewDocument then fails.
        if (++m_untitledCount > 1) {
            CString number;
            number.Format(u"%d", m_untitledCount);
            title += number;
        }
        doc->SetTitle(title);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            delete doc;
            return nullptr;
        }
    } else {
        // The path is set only after a successful read, so a failed open does not put it among the
        // recent files here.
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            delete doc;
            return nullptr;
        }
        doc->SetPathName(path);
    }
    frame->InitialUpdateFrame(doc, makeVisible);
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        child->MDIActivate();
    return doc;
}

BOOL CDocTemplate::SaveAllModified()
{
    const std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs)
        if (!doc->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments()
{
    // CloseDocument may delete the document, so only the pointer's value is used after it. Taking
    // the front entry out each time is what ends the loop.
    while (!m_docs.empty()) {
        CDocument* doc = m_docs.front();
        doc->CloseDocument();
        // A document that is not deleted with its close leaves the list here.
        RemoveDocument(doc);
    }
}
