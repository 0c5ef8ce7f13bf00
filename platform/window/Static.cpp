/*
 * Draws static controls and reports clicks on them. The Qt widget passes painting to PaintWindow
 * and turns a left button release into STN_CLICKED, while StaticBackend::DefaultPaint chooses what
 * to draw from the window's style. CStatic itself holds no picture: its setters store the icon or
 * bitmap pointer in the backend and invalidate the window, and the next paint reads it.
 * Owner-drawn controls send WM_DRAWITEM to the parent instead, and OnChildNotify turns that
 * message into a DrawItem call.
 */
#include "platform/window/Static.h"
#include "platform/window/WndImpl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class StaticWidget : public QWidget {
public:
    explicit StaticWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWindow(WindowOfWidget(this), painter);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        CWnd* w = WindowOfWidget(this);
        // The style is read at each release, so a change of SS_NOTIFY takes effect at once.
        if (w && (w->GetStyle() & SS_NOTIFY) && e->button() == Qt::LeftButton)
            NotifyParent(w, STN_CLICKED);
    }
};

class StaticBackend : public WidgetBackend {
public:
    StaticBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new StaticWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    // A label or a frame without SS_NOTIFY lets the pointer through to
    // whatever lies under it: a frame made before the controls inside it
    // lies over them.
    void StyleChanged() override
    {
        m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, !(Wnd()->GetStyle() & SS_NOTIFY));
    }
    void DefaultPaint(CDC& dc) override;
    // Both pointers are borrowed: the backend draws them and never frees them. Null means there is
    // nothing to draw.
    HICON icon = nullptr;
    CBitmap* bitmap = nullptr;

private:
    StaticWidget* m_widget;
};

// The type is a number within SS_TYPEMASK, so it is compared as a whole; SS_SUNKEN, SS_CENTERIMAGE
// and SS_NOPREFIX are separate bits tested on the full style. Rectangles, frames and etched lines
// return early, and what remains is an icon, a bitmap or text.
void StaticBackend::DefaultPaint(CDC& dc)
{
    CWnd* wnd = Wnd();
    const DWORD style = wnd->GetStyle();
    const DWORD type = style & SS_TYPEMASK;
    CRect client;
    wnd->GetClientRect(&client);
    // Handled before AskCtlColor, so the parent gets no colour request for an owner-drawn control.
    // Without a parent nothing is painted.
    if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(wnd->GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = wnd->IsWindowEnabled() ? 0 : ODS_DISABLED;
        dis.hwndItem = wnd->m_hWnd;
        dis.hDC = &dc;
        dis.rcItem = client;
        if (CWnd* parent = wnd->GetParent())
            parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    HBRUSH brush = AskCtlColor(wnd, CTLCOLOR_STATIC, dc);
    switch (type) {
    case SS_BLACKRECT: dc.FillSolidRect(&client, GetSysColor(COLOR_3DDKSHADOW)); return;
    case SS_GRAYRECT: dc.FillSolidRect(&client, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: dc.FillSolidRect(&client, GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        // A frame's inside is filled only if a brush came back; otherwise what was there stays
        // visible.
        if (brush)
            dc.FillRect(&client, brush);
        const int sys = type == SS_BLACKFRAME ? COLOR_3DDKSHADOW : type == SS_GRAYFRAME ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
        dc.FrameRect(&client, GetSysColorBrush(sys));
        return;
    }
    case SS_ETCHEDHORZ: {
        // The line is a strip two pixels high at the top edge, however tall the control is.
        CRect r(client.left, client.top, client.right, client.top + 2);
        dc.DrawEdge(&r, EDGE_ETCHED, BF_TOP | BF_BOTTOM);
        return;
    }
    case SS_ETCHEDVERT: {
        CRect r(client.left, client.top, client.left + 2, client.bottom);
        dc.DrawEdge(&r, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
        return;
    }
    case SS_ETCHEDFRAME: dc.DrawEdge(&client, EDGE_ETCHED, BF_RECT); return;
    default: break;
    }
    if (brush)
        dc.FillRect(&client, brush);
    if (type == SS_ICON) {
        // The background has been filled by now, so an empty icon control still shows its brush.
        if (icon)
            dc.DrawIcon(0, 0, icon);
        return;
    }
    if (type == SS_BITMAP) {
        if (bitmap && bitmap->IsValid()) {
            const CSize s = bitmap->GetBitmapDimension();
            // The target rectangle has the bitmap's own size, so the picture is neither stretched
            // nor centred in the control.
            dc.DrawBitmap(*bitmap, CRect(0, 0, s.cx, s.cy));
        }
        return;
    }
    CRect text = client;
    if (style & SS_SUNKEN) {
        // BF_ADJUST shrinks `text` by the edge just drawn, which keeps the caption inside it.
        dc.DrawEdge(&text, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    UINT format = DT_LEFT;
    if (type == SS_CENTER)
        format = DT_CENTER;
    else if (type == SS_RIGHT)
        format = DT_RIGHT;
    // DT_VCENTER works only together with DT_SINGLELINE, so a vertically centred caption gives up
    // word wrapping.
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        format |= DT_SINGLELINE;
    else if (style & SS_CENTERIMAGE)
        format |= DT_SINGLELINE | DT_VCENTER;
    else
        format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if ((style & SS_ELLIPSISMASK) != 0)
        format |= DT_END_ELLIPSIS;
    const CString caption = wnd->GetWindowText();
    if (wnd->IsWindowEnabled()) {
        dc.DrawText(caption, &text, format);
    } else {
        // Set after AskCtlColor, so grey replaces any text colour chosen there while the control
        // is disabled.
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc.DrawText(caption, &text, format);
    }
}

} // namespace

std::unique_ptr<WidgetBackend> MakeStaticBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<StaticBackend>(wnd, parent);
}

BOOL CStatic::Create(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"STATIC", text, style, rect, parent, id);
}

// Returns the previous icon, which the caller may still have to release. The icon shows only if
// the control's type is SS_ICON; the style is not changed here. Null removes the icon, and is also
// the result when there is no backend.
HICON CStatic::SetIcon(HICON icon)
{
    StaticBackend* b = BackendOf<StaticBackend>(this);
    if (!b)
        return nullptr;
    HICON old = b->icon;
    b->icon = icon;
    Invalidate();
    return old;
}

HICON CStatic::GetIcon() const
{
    StaticBackend* b = BackendOf<StaticBackend>(this);
    return b ? b->icon : nullptr;
}

// Works as SetIcon does, for controls of type SS_BITMAP.
CBitmap* CStatic::SetBitmap(CBitmap* bitmap)
{
    StaticBackend* b = BackendOf<StaticBackend>(this);
    if (!b)
        return nullptr;
    CBitmap* old = b->bitmap;
    b->bitmap = bitmap;
    Invalidate();
    return old;
}

CBitmap* CStatic::GetBitmap() const
{
    StaticBackend* b = BackendOf<StaticBackend>(this);
    return b ? b->bitmap : nullptr;
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// Claims WM_DRAWITEM even if DrawItem is not overridden, in which case the control stays
// unpainted. Other messages are left to the caller.
BOOL CStatic::OnChildNotify(UINT message, WPARAM, LPARAM lp, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
    if (result)
        *result = TRUE;
    return TRUE;
}
