/*
 * Gives the child frame its window class and fills its client area with a splitter of one column
 * and at most two rows.
 */
#include "app/CChildFrame.h"

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = u"NorvaleLXR";
    return CMDIChildWnd::PreCreateWindow(cs);
}

BOOL CChildFrame::OnCreateClient(CCreateContext* context)
{
    return m_wndSplitter.CreateDynamic(this, kMaxRows, 1, CSize(kMinPane, kMinPane), context,
                                       WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, AFX_IDW_PANE_FIRST);
}
