/*
 * Keeps a stack of document views in m_rows and turns mouse input into splits, removals and height
 * changes. CreateDynamic must run first, because it stores the limits and the creation context
 * that MakePane needs for later panes. A press records in m_tracking what BarAt found under the
 * pointer, and the release decides between SplitRow, DeleteRow and a new height. Each successful
 * change ends in RecalcLayout, which gives the last row whatever height is left and moves the
 * views to match.
 */
#include "platform/window/SplitterWnd.h"

#include "platform/window/Document.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/Gdi.h"
#include "platform/window/ToolBar.h"
#include "platform/window/View.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateDynamic(CWnd* parent, int maxRows, int maxCols, SIZE minSize, CCreateContext* context,
                                 DWORD style, UINT id)
{
    // Only one column and one or two rows are accepted; any other shape fails before a window is
    // made.
    if (!parent || !context || maxRows < 1 || maxRows > 2 || maxCols != 1)
        return FALSE;
    m_maxRows = maxRows;
    m_minSize = CSize(minSize.cx, minSize.cy);
    // Copied because SplitRow makes further panes from it long after this call has returned. The
    // document it points to must still exist then.
    m_context = *context;
    CRect area;
    parent->GetClientRect(&area);
    // The splitter scrolls nothing itself: the panes carry their scroll bars.
    if (!CWnd::Create(u"AfxSplitter", u"", style & ~(WS_HSCROLL | WS_VSCROLL), area, parent, id))
        return FALSE;
    m_rows.push_back(Row{});
    if (!MakePane(0)) {
        DestroyWindow();
        return FALSE;
    }
    // Hands the first view back through the caller's own context, not through the stored copy.
    context->m_pLastView = m_rows[0].view;
    RecalcLayout();
    return TRUE;
}

// Makes a view through the context's factory and stores it in m_rows[row], so the caller must have
// pushed that Row already. Returns null when there is no factory, it yields nothing, or the window
// cannot be created; the Row is then left for the caller to deal with.
CView* CSplitterWnd::MakePane(int row)
{
    if (!m_context.m_newView)
        return nullptr;
    CView* view = m_context.m_newView(m_context.m_pCurrentDoc);
    if (!view)
        return nullptr;
    view->m_bAutoDelete = TRUE;
    if (!view->Create(FRAME_CLASS, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
                      AFX_IDW_PANE_FIRST + 16 * static_cast<UINT>(row))) {
        delete view;
        return nullptr;
    }
    // The document learns of the view only once its window exists, so a failed creation leaves
    // nothing to unregister.
    if (m_context.m_pCurrentDoc)
        m_context.m_pCurrentDoc->AddView(view);
    m_rows[static_cast<std::size_t>(row)].view = view;
    return view;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (col != 0 || row < 0 || row >= GetRowCount())
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)].view;
}

// Adds up the heights and bars of the rows above, so those heights must be current. With rows of
// 100 and 193 pixels, Top(1) is 100 + 7 = 107.
int CSplitterWnd::Top(int row) const
{
    // One row shows the split box above it while another row may come.
    int top = GetRowCount() == 1 && m_maxRows > 1 ? kSplitterSize : 0;
    for (int r = 0; r < row; ++r)
        top += m_rows[static_cast<std::size_t>(r)].height + kSplitterSize;
    return top;
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    for (int r = 0; r < GetRowCount(); ++r) {
        Row& row = m_rows[static_cast<std::size_t>(r)];
        const int top = Top(r);
        // The last row's stored height is overwritten on each layout, so resizing the splitter
        // changes that row alone. It stops at 0 when the client area is too small.
        if (r == GetRowCount() - 1)
            row.height = std::max(0, static_cast<int>(client.bottom) - top);
        if (row.view && row.view->m_hWnd)
            row.view->MoveWindow(0, top, client.Width(), row.height);
    }
    Invalidate();
}

// Splits the last row at y. In a client area 300 high with one row, y = 100 gives upper = 100 and
// lower = 300 - 100 - 7 = 193; both must reach the minimum height.
BOOL CSplitterWnd::SplitRow(int y)
{
    if (GetRowCount() >= m_maxRows)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int last = GetRowCount() - 1;
    // The new bar starts at y; the split box goes away with the split.
    const int top = Top(last) - (GetRowCount() == 1 && m_maxRows > 1 ? kSplitterSize : 0);
    const int upper = y - top;
    const int lower = static_cast<int>(client.bottom) - y - kSplitterSize;
    if (upper < m_minSize.cy || lower < m_minSize.cy)
        return FALSE;
    m_rows[static_cast<std::size_t>(last)].height = upper;
    m_rows.push_back(Row{});
    CView* view = MakePane(last + 1);
    if (!view) {
        m_rows.pop_back();
        // The old row was already cut to `upper`; as the last row again it gets its full height
        // back here.
        RecalcLayout();
        return FALSE;
    }
    RecalcLayout();
    // Called after the layout, so the view starts with its final size.
    view->OnInitialUpdate();
    return TRUE;
}

BOOL CSplitterWnd::DeleteRow(int row)
{
    if (GetRowCount() <= 1 || row < 0 || row >= GetRowCount())
        return FALSE;
    // The view leaves m_rows before its window is destroyed, so no layout or lookup can reach it
    // meanwhile.
    CView* view = m_rows[static_cast<std::size_t>(row)].view;
    m_rows.erase(m_rows.begin() + row);
    // The remaining pane takes the first pane's id.
    for (int r = 0; r < GetRowCount(); ++r)
        if (CView* v = m_rows[static_cast<std::size_t>(r)].view)
            v->SetDlgCtrlID(static_cast<int>(AFX_IDW_PANE_FIRST + 16 * static_cast<UINT>(r)));
    // The frame must be given another active view while the old one still exists.
    if (CFrameWnd* frame = GetParentFrameOf(this); frame && frame->GetActiveView() == view)
        frame->SetActiveView(m_rows.front().view);
    if (view)
        view->DestroyWindow();
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = row >= 0 && row < GetRowCount() ? m_rows[static_cast<std::size_t>(row)].height : 0;
    minimum = m_minSize.cy;
}

int CSplitterWnd::BarAt(int y) const
{
    // With a single row only the split box, y from 0 to 6, can be hit.
    if (GetRowCount() == 1 && m_maxRows > 1)
        return y >= 0 && y < kSplitterSize ? -1 : -2;
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        const int bar = Top(r) + m_rows[static_cast<std::size_t>(r)].height;
        if (y >= bar && y < bar + kSplitterSize)
            return r;
    }
    return -2;
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    m_tracking = BarAt(point.y);
    if (m_tracking != -2)
        SetCapture();
}

// Nothing follows the pointer during a drag; the layout changes on release.
void CSplitterWnd::OnMouseMove(UINT, CPoint) {}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point)
{
    // Tracking is cleared before the capture is released and rows change, so the drag is already
    // over for anything those steps trigger.
    const int tracking = m_tracking;
    m_tracking = -2;
    if (tracking == -2)
        return;
    ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    if (tracking == -1) {
        SplitRow(point.y);
        return;
    }
    // The bar of row `tracking` dropped at y: a pane under the minimum goes.
    const int top = Top(tracking);
    // With a 300 pixel client area and a minimum of 20, dropping bar 0 at y = 10 leaves upper = 10
    // and removes row 0. Dropping it at 280 leaves lower = 13 and removes row 1.
    const int upper = point.y - top;
    const int lower = static_cast<int>(client.bottom) - point.y - kSplitterSize;
    if (upper < m_minSize.cy) {
        DeleteRow(tracking);
    } else if (lower < m_minSize.cy) {
        DeleteRow(tracking + 1);
    } else {
        m_rows[static_cast<std::size_t>(tracking)].height = upper;
        RecalcLayout();
    }
}

void CSplitterWnd::OnLButtonDblClk(UINT, CPoint point)
{
    // A double click on the split box splits in the middle; on a bar it
    // joins the rows again.
    const int bar = BarAt(point.y);
    CRect client;
    GetClientRect(&client);
    if (bar == -1)
        SplitRow(client.Height() / 2);
    else if (bar >= 0)
        DeleteRow(bar + 1);
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (GetRowCount() == 1 && m_maxRows > 1) {
        CRect box(client.left, 0, client.right, kSplitterSize);
        dc.FillSolidRect(&box, face);
        dc.Draw3dRect(&box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        const int y = Top(r) + m_rows[static_cast<std::size_t>(r)].height;
        CRect bar(client.left, y, client.right, y + kSplitterSize);
        dc.FillSolidRect(&bar, face);
        dc.Draw3dRect(&bar, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}
