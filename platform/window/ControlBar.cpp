/*
 * Lays out and paints a status bar and the dock bars that hold tool bars. Both kinds answer
 * WM_SIZEPARENT by cutting a band off the free rectangle carried in the message, so whichever
 * window is asked first gets the outer edge and the next one sees only what is left. With the
 * query flag set they shrink the rectangle but move nothing. Docked tool bars are also kept in one
 * shared set, which DockControlBar fills, a dock bar's end empties and IsDockedBar reads. In the
 * status bar pane 0 shows messages, while the later panes are indicators switched on or off at
 * idle time.
 */
#include "platform/window/ControlBar.h"

#include "platform/core/Resources.h"
#include "platform/window/Gdi.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kStatusHeight = 22;
constexpr int kIndicatorPadding = 12;

// The pointers serve only as keys and are never followed, so an entry has to be erased before its
// address could be reused by another window.
std::set<const CWnd*>& Docked()
{
    static std::set<const CWnd*> docked;
    return docked;
}

// Takes a band of `thickness` off the free rectangle's edge `align`;
// returns the band.
CRect TakeBand(CRect& free, DWORD align, int thickness)
{
    // The band starts as the whole free rectangle and only one side is pulled in. With free at
    // 0,0,200,100, a bottom band of 22 covers y 78 to 100 and free then ends at 78. Top is the
    // fallback when no other edge bit is set.
    CRect band = free;
    if (align & CBRS_ALIGN_BOTTOM) {
        band.top = free.bottom - thickness;
        free.bottom = band.top;
    } else if (align & CBRS_ALIGN_LEFT) {
        band.right = free.left + thickness;
        free.left = band.right;
    } else if (align & CBRS_ALIGN_RIGHT) {
        band.left = free.right - thickness;
        free.right = band.left;
    } else {
        band.bottom = free.top + thickness;
        free.top = band.bottom;
    }
    return band;
}

} // namespace

bool IsDockedBar(const CWnd* bar) { return Docked().count(bar) != 0; }

// The status bar.

BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The alignment bits sit in the bar's own style, not the window's.
    return CWnd::Create(u"msctls_statusbar32", u"", style & ~CBRS_ALIGN_ANY, CRect(0, 0, 0, kStatusHeight), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // Replaces the earlier panes, texts set since then included. An indicator's width is measured
    // here once from its resource string; SetPaneText does not measure again.
    m_panes.clear();
    CClientDC dc(this);
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        if (pane.id != 0) {
            pane.text = LoadResString(pane.id);
            pane.width = dc.GetTextExtent(pane.text).cx + kIndicatorPadding;
        }
        m_panes.push_back(pane);
    }
    Invalidate();
    return TRUE;
}

UINT CStatusBar::GetItemID(int index) const
{
    // A result of 0 can mean a bad index or a pane that was given the id 0.
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

void CStatusBar::SetPaneText(int index, const char16_t* text)
{
    if (index < 0 || index >= GetCount())
        return;
    m_panes[static_cast<std::size_t>(index)].text = text ? CString(text) : CString();
    Invalidate();
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text : CString();
}

// Walks from the last pane to the first because each right edge depends on the panes after it.
// With a client width of 300 and indicators 50 and 40 wide, pane 2 spans 258 to 298, pane 1 spans
// 206 to 256 and pane 0 gets 2 to 204. An unknown index gives an empty rectangle.
void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    CRect client;
    GetClientRect(&client);
    // Indicators from the right edge, the message pane takes the rest.
    int right = client.right - 2;
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Pane& p = m_panes[static_cast<std::size_t>(i)];
        const int left = i == 0 ? client.left + 2 : right - p.width;
        if (i == index) {
            *rect = CRect(left, client.top + 2, right, client.bottom - 1);
            return;
        }
        right = left - 2;
    }
    *rect = CRect();
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        const Pane& p = m_panes[static_cast<std::size_t>(i)];
        // A pane that is off keeps its frame and its place; only the text is left out.
        if (!p.on)
            continue;
        CRect text = r;
        text.DeflateRect(4, 0);
        dc.DrawText(p.text, &text, (i == 0 ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
    }
}

LRESULT CStatusBar::OnSizeParent(WPARAM, LPARAM lp)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lp);
    if (!layout || !(GetStyle() & WS_VISIBLE))
        return FALSE;
    // The band is taken before the query flag is looked at, so a query reports the same remaining
    // rectangle as a real layout.
    const CRect band = TakeBand(layout->rect, CBRS_ALIGN_BOTTOM, kStatusHeight);
    if (!layout->query)
        MoveWindow(band);
    return TRUE;
}

namespace {

// Collects the enabled state of each indicator in the caller's vector, which must outlive it.
// Checks and texts set by a command handler are ignored, so a handler can only switch a pane on or
// off.
class IndicatorCmdUI : public CCmdUI {
public:
    explicit IndicatorCmdUI(std::vector<bool>& on) : m_on(on) {}
    void Enable(BOOL on) override
    {
        m_on[m_nIndex] = on != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(const char16_t*) override {}

private:
    std::vector<bool>& m_on;
};

} // namespace

LRESULT CStatusBar::OnIdleUpdateCmdUI(WPARAM wp, LPARAM)
{
    CWnd* target = GetOwner();
    if (!target || !IsWindowVisible())
        return 0;
    // Every pane starts as on, so an indicator goes off only if Enable is called with FALSE during
    // its update.
    std::vector<bool> on(m_panes.size(), true);
    IndicatorCmdUI ui(on);
    for (std::size_t i = 1; i < m_panes.size(); ++i) {
        ui.m_nID = m_panes[i].id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(target, static_cast<BOOL>(wp));
    }
    bool changed = false;
    for (std::size_t i = 1; i < m_panes.size(); ++i)
        if (m_panes[i].on != on[i]) {
            m_panes[i].on = on[i];
            changed = true;
        }
    // This runs on idle, so the bar is repainted only when some indicator really changed.
    if (changed)
        Invalidate();
    return 0;
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lp)
{
    // The window's text is the message pane's text. Before SetIndicators has made any pane, the
    // text is dropped by the range check.
    SetPaneText(0, reinterpret_cast<const char16_t*>(lp));
    return TRUE;
}

// Dock bars.

BEGIN_MESSAGE_MAP(CDockBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDockBar::~CDockBar()
{
    // Covers a dock bar that ends without OnDestroy having run; after OnDestroy the list is
    // already empty.
    for (CToolBar* bar : m_bars)
        Docked().erase(bar);
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, DWORD barStyle, UINT id)
{
    m_barStyle = barStyle;
    return CWnd::Create(u"AfxControlBar", u"", style, CRect(0, 0, 0, 0), parent, id);
}

void CDockBar::DockControlBar(CToolBar* bar)
{
    if (!bar || std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end())
        return;
    // Takes the bar out of the sibling dock bars first, since a bar listed in two of them would be
    // placed twice in each layout.
    if (CWnd* parent = GetParent())
        for (CWnd* sibling : parent->Children())
            if (auto* other = dynamic_cast<CDockBar*>(sibling); other && other != this)
                other->m_bars.erase(std::remove(other->m_bars.begin(), other->m_bars.end(), bar), other->m_bars.end());
    m_bars.push_back(bar);
    Docked().insert(bar);
    const DWORD align = m_barStyle & CBRS_ALIGN_ANY;
    bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | align);
}

// The band is as thick as the thickest visible bar: heights of 26 and 30 give 30. With no visible
// bar it is 0, so an empty dock bar takes no room. The length is handed back unchanged.
CSize CDockBar::CalcDynamicLayout(int length, DWORD mode)
{
    const bool horizontal = (mode & LM_HORZ) != 0;
    int thickness = 0;
    for (CToolBar* bar : m_bars) {
        if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        const CSize s = bar->CalcFixedLayout(FALSE, horizontal);
        thickness = std::max(thickness, static_cast<int>(horizontal ? s.cy : s.cx));
    }
    return horizontal ? CSize(length, thickness) : CSize(thickness, length);
}

LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lp)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lp);
    if (!layout || !(GetStyle() & WS_VISIBLE))
        return FALSE;
    const DWORD align = m_barStyle & CBRS_ALIGN_ANY;
    const bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const int length = horizontal ? layout->rect.Width() : layout->rect.Height();
    const CSize size = CalcDynamicLayout(length, horizontal ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK);
    const CRect band = TakeBand(layout->rect, align, horizontal ? size.cy : size.cx);
    if (layout->query)
        return TRUE;
    MoveWindow(band);
    // The bars sit on the band one after the other, over it in the z-order.
    int offset = 0;
    // Positions are in the same coordinates as the band, not relative to it. In a horizontal band,
    // bars 120 and 80 wide start at band.left and band.left + 120; hidden ones leave no gap.
    for (CToolBar* bar : m_bars) {
        if (!bar->m_hWnd || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        const CSize s = bar->CalcFixedLayout(FALSE, horizontal);
        if (horizontal) {
            bar->SetWindowPos(&CWnd::wndTop, band.left + offset, band.top, s.cx, s.cy, SWP_NOACTIVATE);
            offset += s.cx;
        } else {
            bar->SetWindowPos(&CWnd::wndTop, band.left, band.top + offset, s.cx, s.cy, SWP_NOACTIVATE);
            offset += s.cy;
        }
    }
    return TRUE;
}

void CDockBar::OnDestroy()
{
    for (CToolBar* bar : m_bars)
        Docked().erase(bar);
    m_bars.clear();
    CWnd::OnDestroy();
}
