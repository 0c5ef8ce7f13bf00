/*
 * Connects a window to the document it shows: commands its own map leaves go on to the document,
 * and both the window's end and the object's destructor take the view off the document's list.
 */
#include "platform/window/View.h"

#include "platform/window/Document.h"
#include "platform/window/FrameWnd.h"

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe)
{
    if (CWnd::OnCmdMsg(id, code, cmdUI, probe))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, cmdUI, probe);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CView::PostNcDestroy()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    CWnd::PostNcDestroy();
    // Deleting comes last, since no member may be touched after it.
    if (m_bAutoDelete)
        delete this;
}
