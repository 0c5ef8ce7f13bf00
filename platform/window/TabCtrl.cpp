/*
 * Implements a tab control whose tabs, selection and layout live in a TabBackend, with CTabCtrl as
 * the interface to it. Changes to tabs, font, style or size only mark the layout dirty; painting,
 * hit testing and the rectangle queries call Layout first, which measures again when needed. A
 * mouse press goes through HitTest to ClickTab, which asks the parent before it moves the
 * selection and tells it afterwards. SetCurSel moves the selection without telling anyone.
 */
#include "platform/window/TabCtrl.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

struct Tab {
    CString text;
    int image = -1;
    LPARAM param = 0;
    // Client coordinates, valid only after TabBackend::Layout has run with the dirty flag clear.
    CRect rect;
};

// Space on each side of the caption along the tab's length.
constexpr int kPadding = 6;
constexpr int kTabButtonGap = 3;
// Room across a button tab between its raised or sunken edge and the
// caption, so the caption never touches the edge.
constexpr int kButtonRoom = 2;

class TabWidget : public QWidget {
public:
    explicit TabWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::TabFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWindow(WindowOfWidget(this), painter);
    }
    // Selection changes on the press, not on the release. A press that hits no tab does nothing.
    void mousePressEvent(QMouseEvent* e) override
    {
        auto* tab = static_cast<CTabCtrl*>(WindowOfWidget(this));
        if (!tab || e->button() != Qt::LeftButton)
            return;
        TCHITTESTINFO hit;
        hit.pt = CPoint(e->position().toPoint().x(), e->position().toPoint().y());
        const int index = tab->HitTest(&hit);
        if (index >= 0)
            tab->ClickTab(index);
    }
};

class TabBackend : public WidgetBackend {
public:
    TabBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new TabWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    void DefaultPaint(CDC& dc) override;
    void StyleChanged() override { m_dirty = true; }
    // Only notes that the size changed, since wrapping depends on it; returning false leaves the
    // message to be handled further.
    bool ControlMessage(UINT message, WPARAM, LPARAM, LRESULT&) override
    {
        if (message == WM_SIZE)
            m_dirty = true;
        return false;
    }
    void FontChanged() override { m_dirty = true; }

    // Lays the tabs out: along the top, or down the left or right edge with
    // TCS_VERTICAL; several rows (columns) with TCS_MULTILINE.
    void Layout()
    {
        if (!m_dirty)
            return;
        m_dirty = false;
        const DWORD style = Wnd()->GetStyle();
        const QFontMetrics fm(ToQFont(Wnd()->GetFont()));
        CRect client;
        Wnd()->GetClientRect(&client);
        const bool vertical = (style & TCS_VERTICAL) != 0;
        const bool buttons = (style & TCS_BUTTONS) != 0;
        // Vertical tabs wrap into further columns even without TCS_MULTILINE.
        const bool multi = (style & TCS_MULTILINE) != 0 || vertical;
        const int gap = buttons ? kTabButtonGap : 0;
        // A font 13 pixels high gives 13 + 6 = 19, or 23 for button tabs.
        const int thickness = fm.height() + 6 + (buttons ? 2 * kButtonRoom : 0);
        const int limit = vertical ? client.Height() : client.Width();
        int along = 0, row = 0;
        rows = tabs.empty() ? 0 : 1;
        for (Tab& t : tabs) {
            const int length = fm.horizontalAdvance(ToQString(t.text)) + 2 * kPadding;
            // With a limit of 100, two tabs of 60 do not fit together, so the second starts row 1
            // at 0. The `along > 0` test keeps a tab longer than the limit in the row it starts,
            // instead of leaving an empty row before it.
            if (multi && along > 0 && along + length > limit) {
                along = 0;
                ++row;
                ++rows;
            }
            if (vertical) {
                // Columns on the right are counted inward from the edge. With right = 200,
                // thickness 20 and gap 3, column 0 starts at 200 - 23 + 3 = 180 and column 1 at
                // 157.
                const int x = (style & TCS_RIGHT) ? client.right - (row + 1) * (thickness + gap) + gap : row * (thickness + gap);
                t.rect = CRect(x, along, x + thickness, along + length);
            } else {
                const int y = row * (thickness + gap);
                t.rect = CRect(along, y, along + length, y + thickness);
            }
            along += length + gap;
        }
        // Kept for AdjustRect, which works out the whole band from it.
        m_thickness = thickness;
    }

    std::vector<Tab> tabs;
    // Index of the selected tab, or -1 for none. Inserting and deleting must shift it so that it
    // stays on the same tab.
    int current = -1;
    int rows = 0;
    int m_thickness = 0;
    bool m_dirty = true;

private:
    TabWidget* m_widget;
};

// Fills the background, draws the page's edge unless the tabs are buttons, and then draws each
// tab, either itself or through the parent.
void TabBackend::DefaultPaint(CDC& dc)
{
    Layout();
    CTabCtrl* tab = static_cast<CTabCtrl*>(Wnd());
    const DWORD style = tab->GetStyle();
    CRect client;
    tab->GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    const bool buttons = (style & TCS_BUTTONS) != 0;
    if (!buttons) {
        CRect panel = client;
        // AdjustRect gives the page area, which lies two pixels inside the edge; inflating by two
        // puts the edge back around it.
        tab->AdjustRect(FALSE, &panel);
        panel.InflateRect(2, 2);
        dc.DrawEdge(&panel, EDGE_RAISED, BF_RECT);
    }
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        const Tab& t = tabs[static_cast<std::size_t>(i)];
        CRect r = t.rect;
        const bool selected = i == current;
        if (style & TCS_OWNERDRAWFIXED) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_TAB;
            dis.CtlID = static_cast<UINT>(tab->GetDlgCtrlID());
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = selected ? ODS_SELECTED : 0;
            dis.hwndItem = tab->m_hWnd;
            dis.hDC = &dc;
            dis.rcItem = r;
            // The owner gets the value stored with TCIF_PARAM, so it can tell tabs apart without
            // relying on their index.
            dis.itemData = static_cast<std::uintptr_t>(t.param);
            // Whatever the owner's handler selects or sets in the DC is undone before the edge and
            // the next tab are drawn.
            const int saved = dc.SaveDC();
            if (CWnd* parent = tab->GetParent())
                parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            dc.RestoreDC(saved);
        } else {
            if (selected && buttons)
                dc.FillSolidRect(&r, GetSysColor(COLOR_3DLIGHT));
            CRect text = r;
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            dc.DrawText(t.text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // Drawn after the content, so owner-drawn tabs get an edge too and cannot paint over it.
        // Tabs that are not buttons leave out the side facing the page: the bottom for tabs along
        // the top, the inner side for vertical ones.
        if (buttons)
            dc.DrawEdge(&r, selected ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        else
            dc.DrawEdge(&r, EDGE_RAISED, (style & TCS_VERTICAL) ? (BF_TOP | BF_BOTTOM | ((style & TCS_RIGHT) ? BF_RIGHT : BF_LEFT))
                                                                : (BF_LEFT | BF_TOP | BF_RIGHT));
    }
}

} // namespace

std::unique_ptr<WidgetBackend> MakeTabBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<TabBackend>(wnd, parent);
}

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysTabControl32", u"", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, const char16_t* text)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    // The cast is needed because GetItem writes through the same field; the overload called here
    // only reads from it.
    item.pszText = const_cast<char16_t*>(text);
    return InsertItem(index, &item);
}

// Inserts a tab and returns its actual position: an index past the end appends, a negative one
// fails with -1. Only the fields named in the mask are taken; the others keep their defaults.
LONG CTabCtrl::InsertItem(int index, const TCITEM* item)
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || !item || index < 0)
        return -1;
    Tab t;
    if ((item->mask & TCIF_TEXT) && item->pszText)
        t.text = CString(item->pszText);
    if (item->mask & TCIF_IMAGE)
        t.image = item->iImage;
    if (item->mask & TCIF_PARAM)
        t.param = item->lParam;
    const int at = std::min(index, static_cast<int>(b->tabs.size()));
    b->tabs.insert(b->tabs.begin() + at, t);
    // If nothing is selected, tab 0 becomes the selection, wherever the new tab went, and the
    // parent is not told. Otherwise an insertion at or before the selected tab shifts the index:
    // with current = 1, inserting at 1 makes it 2.
    if (b->current < 0)
        b->current = 0;
    else if (at <= b->current && b->tabs.size() > 1)
        ++b->current;
    b->m_dirty = true;
    Invalidate();
    return at;
}

// Fills only the fields the mask asks for. Text goes into the caller's buffer, which needs
// cchTextMax set to its size in characters.
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || !item || index < 0 || index >= static_cast<int>(b->tabs.size()))
        return FALSE;
    const Tab& t = b->tabs[static_cast<std::size_t>(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One place is kept for the closing zero: with cchTextMax = 4, a caption of five
        // characters is cut to three.
        const int n = std::min(t.text.GetLength(), item->cchTextMax - 1);
        for (int i = 0; i < n; ++i)
            item->pszText[i] = t.text[i];
        item->pszText[n] = 0;
    }
    if (item->mask & TCIF_IMAGE)
        item->iImage = t.image;
    if (item->mask & TCIF_PARAM)
        item->lParam = t.param;
    return TRUE;
}

// Replaces only the fields named in the mask. The layout is marked dirty because a new caption
// changes this tab's length and so the place of those after it.
BOOL CTabCtrl::SetItem(int index, const TCITEM* item)
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || !item || index < 0 || index >= static_cast<int>(b->tabs.size()))
        return FALSE;
    Tab& t = b->tabs[static_cast<std::size_t>(index)];
    if ((item->mask & TCIF_TEXT) && item->pszText)
        t.text = CString(item->pszText);
    if (item->mask & TCIF_IMAGE)
        t.image = item->iImage;
    if (item->mask & TCIF_PARAM)
        t.param = item->lParam;
    b->m_dirty = true;
    Invalidate();
    return TRUE;
}

// Deleting the selected tab leaves none selected, and no neighbour takes over. Deleting an earlier
// one moves the index down: current = 2 becomes 1 when tab 0 goes. The parent gets no notification
// either way.
BOOL CTabCtrl::DeleteItem(int index)
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || index < 0 || index >= static_cast<int>(b->tabs.size()))
        return FALSE;
    b->tabs.erase(b->tabs.begin() + index);
    if (b->current == index)
        b->current = -1;
    else if (b->current > index)
        --b->current;
    b->m_dirty = true;
    Invalidate();
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b)
        return FALSE;
    b->tabs.clear();
    b->current = -1;
    b->m_dirty = true;
    Invalidate();
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    return b ? static_cast<int>(b->tabs.size()) : 0;
}

int CTabCtrl::GetCurSel() const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    return b ? b->current : -1;
}

// Returns the previous selection. A result of -1 means either that the call failed or that no tab
// was selected before, and an index of -1 is refused, so this cannot clear the selection.
int CTabCtrl::SetCurSel(int index)
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || index < 0 || index >= static_cast<int>(b->tabs.size()))
        return -1;
    const int old = b->current;
    b->current = index;
    Invalidate();
    return old;
}

// Returns TRUE only if the selection moved; a click on the tab already selected sends nothing.
BOOL CTabCtrl::ClickTab(int index)
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || index < 0 || index >= static_cast<int>(b->tabs.size()) || index == b->current)
        return FALSE;
    NMHDR hdr;
    // A non-zero answer to TCN_SELCHANGING keeps the old tab.
    if (NotifyParent(this, &hdr, TCN_SELCHANGING) != 0)
        return FALSE;
    // The parent's handler may have destroyed this window, so that is checked before the backend
    // is touched again.
    if (!m_hWnd)
        return FALSE;
    // Set before TCN_SELCHANGE goes out, so a handler that calls GetCurSel sees the new tab.
    b->current = index;
    Invalidate();
    NotifyParent(this, &hdr, TCN_SELCHANGE);
    return TRUE;
}

BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || !rect || index < 0 || index >= static_cast<int>(b->tabs.size()))
        return FALSE;
    b->Layout();
    *rect = b->tabs[static_cast<std::size_t>(index)].rect;
    return TRUE;
}

// Counts columns when the tabs are vertical. Without tabs the result is 0.
int CTabCtrl::GetRowCount() const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b)
        return 0;
    b->Layout();
    return b->rows;
}

// Returns the tab containing info->pt, given in client coordinates, or -1. The gaps between button
// tabs belong to no tab.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || !info)
        return -1;
    b->Layout();
    for (std::size_t i = 0; i < b->tabs.size(); ++i)
        if (b->tabs[i].rect.PtInRect(info->pt))
            return static_cast<int>(i);
    return -1;
}

// Converts between the control's rectangle and its page area: FALSE shrinks the first to the
// second, TRUE grows it back by the same amounts. With one row of tabs 19 thick and no buttons,
// (0, 0, 200, 100) becomes (2, 21, 198, 98).
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const
{
    TabBackend* b = BackendOf<TabBackend>(this);
    if (!b || !rect)
        return;
    b->Layout();
    const DWORD style = GetStyle();
    // Each row of buttons counts with a gap after it, the last row included, which keeps the page
    // clear of the buttons.
    const int band = b->rows * (b->m_thickness + ((style & TCS_BUTTONS) ? kTabButtonGap : 0));
    const int sign = larger ? -1 : 1;
    if (style & TCS_VERTICAL) {
        if (style & TCS_RIGHT)
            rect->right -= sign * band;
        else
            rect->left += sign * band;
    } else {
        rect->top += sign * band;
    }
    rect->left += sign * 2;
    rect->right -= sign * 2;
    rect->bottom -= sign * 2;
    if (!(style & TCS_VERTICAL))
        rect->top += sign * 2;
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

// Passes an owner-draw request on to DrawItem and reports it as handled, even where DrawItem is
// the empty default.
BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lp, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
    if (result)
        *result = TRUE;
    return TRUE;
}
