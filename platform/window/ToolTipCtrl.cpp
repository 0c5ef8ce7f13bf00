/*
 * Finds the tip text for a point in a window and shows it with Qt's own tool tip; a CToolTipCtrl
 * is just a hidden window holding a list of tools. ShowToolTip calls ToolTipTextOf, which tries
 * tool bar buttons, then registered controls, then a parent with tips enabled. Texts not stored
 * are asked for by TTN_NEEDTEXTW. The controls share one list, joined in Create, and
 * ForgetToolTipCtrl must take a control out before its object goes away.
 */
#include "platform/window/ToolTipCtrl.h"
#include "platform/window/ToolBar.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// Window and id together identify a tool. The window is only pointed to.
struct Tool {
    CWnd* window;
    UINT_PTR id;
    // True when the text is asked for each time the tip is needed, instead of being kept in
    // `text`.
    bool callback;
    CString text;
    CRect rect;     // empty: the whole window
};

class ToolTipWidget : public QWidget {
public:
    explicit ToolTipWidget(QWidget* parent) : QWidget(parent) { hide(); }
};

class ToolTipBackend : public WidgetBackend {
public:
    ToolTipBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new ToolTipWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;

private:
    ToolTipWidget* m_widget;
};

std::vector<CToolTipCtrl*>& Controls()
{
    static std::vector<CToolTipCtrl*> controls;
    return controls;
}

// Sends the request and reads the answer at once. The owner may point lpszText at its text or fill
// szText, which is used when lpszText is null or still the callback marker. The result is copied
// before `info` goes out of scope.
CString AskOwner(CWnd* owner, CWnd* tool, UINT_PTR id, bool isWindow)
{
    if (!owner || !owner->m_hWnd)
        return CString();
    NMTTDISPINFO info;
    info.hdr.hwndFrom = nullptr;
    // idFrom holds a window handle or a plain id; TTF_IDISHWND tells the owner which.
    info.hdr.idFrom = isWindow ? reinterpret_cast<UINT_PTR>(tool->m_hWnd) : id;
    info.hdr.code = TTN_NEEDTEXTW;
    info.uFlags = isWindow ? TTF_IDISHWND : 0;
    owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(info.hdr.idFrom), reinterpret_cast<LPARAM>(&info));
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK)
        return CString(info.lpszText);
    return CString(info.szText);
}

} // namespace

std::unique_ptr<WidgetBackend> MakeToolTipBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ToolTipBackend>(wnd, parent);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!CWnd::Create(u"tooltips_class32", u"", (style & ~WS_VISIBLE) | WS_CHILD, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    // Only a control that was really created joins the list.
    Controls().push_back(this);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char16_t* text, LPCRECT rect, UINT_PTR toolId)
{
    ToolTipBackend* b = BackendOf<ToolTipBackend>(this);
    if (!b || !tool)
        return FALSE;
    // LPSTR_TEXTCALLBACK is a marker, not a string, so it is compared and must not be read as
    // text.
    Tool t{tool, toolId, text == LPSTR_TEXTCALLBACK, CString(), CRect()};
    if (!t.callback && text)
        t.text = CString(text);
    if (rect)
        t.rect = CRect(*rect);
    b->tools.push_back(t);
    return TRUE;
}

// Changes each tool with this window and id. Null text leaves an empty tip.
void CToolTipCtrl::UpdateTipText(const char16_t* text, CWnd* tool, UINT_PTR toolId)
{
    if (ToolTipBackend* b = BackendOf<ToolTipBackend>(this))
        for (Tool& t : b->tools)
            if (t.window == tool && t.id == toolId) {
                t.callback = text == LPSTR_TEXTCALLBACK;
                t.text = t.callback || !text ? CString() : CString(text);
            }
}

void CToolTipCtrl::Activate(BOOL activate)
{
    if (ToolTipBackend* b = BackendOf<ToolTipBackend>(this))
        b->active = activate != FALSE;
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    ToolTipBackend* b = BackendOf<ToolTipBackend>(this);
    if (!b)
        return -1;
    const int old = b->maxWidth;
    b->maxWidth = width;
    return old;
}

// A tool without a rectangle stands for its whole window, so the owner gets the window's handle;
// one with a rectangle is asked for by id.
CString CToolTipCtrl::GetToolText(CWnd* tool, UINT_PTR toolId) const
{
    ToolTipBackend* b = BackendOf<ToolTipBackend>(this);
    if (!b)
        return CString();
    for (const Tool& t : b->tools)
        if (t.window == tool && t.id == toolId)
            return t.callback ? AskOwner(GetParent(), tool, toolId, t.rect.IsRectEmpty()) : t.text;
    return CString();
}

CString ToolTipTextOf(CWnd* window, CPoint point)
{
    if (!window || !window->m_hWnd)
        return CString();
    // A tool bar with tips makes each button a tool named by its command,
    // whose text the bar's owner gives.
    if (auto* bar = dynamic_cast<CToolBar*>(window); bar && (bar->GetBarStyle() & CBRS_TOOLTIPS)) {
        const int i = bar->HitTest(point);
        // Once a button with a command is hit, the owner's answer is final, even when empty; the
        // registered tools are not tried.
        if (i >= 0 && !(bar->GetButtonStyle(i) & TBBS_SEPARATOR) && bar->GetItemID(i))
            return AskOwner(bar->GetOwner(), bar, bar->GetItemID(i), false);
    }
    for (CToolTipCtrl* c : Controls()) {
        ToolTipBackend* b = c->m_hWnd ? BackendOf<ToolTipBackend>(c) : nullptr;
        if (!b || !b->active)
            continue;
        // The first match wins. GetToolText then searches again by id, so areas of one window need
        // different ids to show different texts.
        for (const Tool& t : b->tools)
            if (t.window == window && (t.rect.IsRectEmpty() || t.rect.PtInRect(point)))
                return c->GetToolText(window, t.id);
    }
    CWnd* parent = window->GetParent();
    if (parent && parent->GetImpl()->toolTips)
        return AskOwner(parent, window, static_cast<UINT_PTR>(window->GetDlgCtrlID()), true);
    return CString();
}

void ShowToolTip(CWnd* window, CPoint point, const QPoint& global)
{
    CString text = ToolTipTextOf(window, point);
    // A label lets the pointer through to the window under it but keeps
    // the tip it was given.
    if (text.IsEmpty() && window && window->m_hWnd)
        for (CWnd* c : window->Children()) {
            CRect r;
            c->GetWindowRect(&r);
            window->ScreenToClient(&r);
            if (c->GetClassName().CompareNoCase(u"STATIC") != 0 || !c->IsWindowVisible() || !r.PtInRect(point))
                continue;
            // Moves the point into the label's coordinates: (45, 12) over a label at (40, 10)
            // becomes (5, 2).
            text = ToolTipTextOf(c, CPoint(point.x - r.left, point.y - r.top));
            if (!text.IsEmpty())
                break;
        }
    if (text.IsEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, ToQString(text));
}

// Compares addresses only and does not look into `wnd`, so a window that is not in the list is
// simply ignored.
void ForgetToolTipCtrl(CWnd* wnd)
{
    auto& all = Controls();
    all.erase(std::remove(all.begin(), all.end(), wnd), all.end());
}
