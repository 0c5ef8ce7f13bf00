/*
 * Draws a pair of arrows on a Qt widget and steps a number that may live in the text of another
 * window, the buddy. A press goes to ClickArrow, which reads the position, lets the parent refuse
 * or change the step, stores the result with SetPos and sends the parent a scroll message. With
 * UDS_SETBUDDYINT, GetPos reads the buddy's text and SetPos writes it. SpinBackend holds the
 * range, position, base and buddy, and the buddy points back to the spin through upDown, so both
 * ends have to be kept in step.
 */
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"

#include <QPolygonF>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class SpinWidget : public QWidget {
public:
    explicit SpinWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    int pressed = 0;   // +1 the up arrow is held, -1 the down arrow

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWindow(WindowOfWidget(this), painter);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        auto* spin = static_cast<CSpinButtonCtrl*>(WindowOfWidget(this));
        if (!spin || e->button() != Qt::LeftButton)
            return;
        const bool horizontal = (spin->GetStyle() & UDS_HORZ) != 0;
        const QPoint p = e->position().toPoint();
        // The right half or the upper half steps up. In a vertical spin 20 high, rows 0 to 9 give
        // 1 and rows from 10 on give -1.
        pressed = horizontal ? (p.x() >= width() / 2 ? 1 : -1) : (p.y() < height() / 2 ? 1 : -1);
        update();
        // Comes last, because the parent hears of the click inside it and may destroy the window;
        // the widget is not touched afterwards.
        spin->ClickArrow(pressed);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        pressed = 0;
        update();
    }
};

class SpinBackend : public WidgetBackend {
public:
    SpinBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new SpinWidget(parent)) {}
    ~SpinBackend() override { LeaveBuddy(); }
    // The buddy stops sending its keys and typed numbers to a gone spin.
    void LeaveBuddy()
    {
        // The shared flag tells whether the buddy still exists before its pointer is followed.
        // Another spin may have taken the buddy since, and its link must stay, hence the
        // comparison with Wnd().
        if (buddy && buddyAlive && *buddyAlive && buddy->GetImpl()->upDown == Wnd())
            buddy->GetImpl()->upDown = nullptr;
    }
    QWidget* Widget() const override { return m_widget; }
    void DefaultPaint(CDC& dc) override
    {
        CRect client;
        Wnd()->GetClientRect(&client);
        const bool horizontal = (Wnd()->GetStyle() & UDS_HORZ) != 0;
        CRect first = client, second = client;
        if (horizontal) {
            first.right = second.left = client.left + client.Width() / 2;
        } else {
            first.bottom = second.top = client.top + client.Height() / 2;
        }
        // `first` is up (or left, which steps down); `second` is down (or right).
        const int firstDir = horizontal ? -1 : 1;
        dc.DrawFrameControl(&first, DFC_BUTTON, DFCS_BUTTONPUSH | (m_widget->pressed == firstDir ? DFCS_PUSHED : 0));
        dc.DrawFrameControl(&second, DFC_BUTTON, DFCS_BUTTONPUSH | (m_widget->pressed == -firstDir ? DFCS_PUSHED : 0));
        QPainter* p = PainterOf(dc);
        if (!p)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        p->setBrush(Wnd()->IsWindowEnabled() ? QColor(0, 0, 0) : QColor(160, 160, 160));
        // A positive dir points the tip up, or right in a horizontal spin. The half size is a
        // quarter of the shorter side but at least 2, so a 16 by 10 half gives 2.5.
        auto arrow = [&](const CRect& r, int dir) {
            const QPointF c((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
            const double s = std::max(2.0, std::min(r.Width(), r.Height()) / 4.0);
            QPolygonF tri;
            if (horizontal)
                tri << QPointF(c.x() + dir * s, c.y()) << QPointF(c.x() - dir * s, c.y() - s) << QPointF(c.x() - dir * s, c.y() + s);
            else
                tri << QPointF(c.x(), c.y() - dir * s) << QPointF(c.x() - s, c.y() + dir * s) << QPointF(c.x() + s, c.y() + dir * s);
            p->drawPolygon(tri);
        };
        arrow(first, firstDir);
        arrow(second, -firstDir);
        p->restore();
    }
    int lower = 100;   // the default range runs from 100 down to 0
    int upper = 0;
    int pos = 0;
    int base = 10;
    CWnd* buddy = nullptr;
    // A share of the buddy's own flag, which stays readable after the buddy is gone.
    std::shared_ptr<bool> buddyAlive;

private:
    SpinWidget* m_widget;
};

} // namespace

std::unique_ptr<WidgetBackend> MakeSpinBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<SpinBackend>(wnd, parent);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(u"msctls_updown32", u"", style, rect, parent, id))
        return FALSE;
    // The buddy is the window just before this one among its siblings, so the order in which the
    // controls are made matters. It can be looked up only once the spin's own window exists.
    if ((style & UDS_AUTOBUDDY) && parent)
        if (CWnd* previous = GetWindow(GW_HWNDPREV))
            SetBuddy(previous);
    return TRUE;
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    // A lower above the upper is allowed and turns the arrows' direction round, so code that
    // clamps takes the smaller and larger of the two.
    if (SpinBackend* b = BackendOf<SpinBackend>(this)) {
        b->lower = lower;
        b->upper = upper;
    }
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    lower = b ? b->lower : 0;
    upper = b ? b->upper : 0;
}

int CSpinButtonCtrl::GetPos() const
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    if (!b)
        return 0;
    // Although const, this updates the stored position from the text: with a range of 0 to 2000,
    // "1,250" makes it 1250, and "5000" makes it 2000.
    if (b->buddy && b->buddy->m_hWnd && (GetStyle() & UDS_SETBUDDYINT)) {
        // The buddy's text is the position only when it is a whole number
        // (a sign, digits and thousands commas); any other text ("1e9",
        // "2.5", letters) leaves the position as it was, and a number past
        // the range is held at its end, however many digits it has.
        CString text = b->buddy->GetWindowText();
        text.Remove(u',');
        text.Trim();
        const bool negative = text.Left(1) == u"-";
        const int start = negative || text.Left(1) == u"+" ? 1 : 0;
        // Holding the running value here keeps a long row of digits from overflowing. The cap is
        // beyond what an int can hold, so the clamp below still ends at the right limit.
        const long long stop = 1LL << 32;
        long long magnitude = 0;
        // A sign alone or an empty text has no digits and does not count as a number.
        bool whole = start < text.GetLength();
        for (int i = start; whole && i < text.GetLength(); ++i) {
            whole = text[i] >= u'0' && text[i] <= u'9';
            magnitude = std::min(magnitude * 10 + (text[i] - u'0'), stop);
        }
        // Base 16 takes the other branch, where %li accepts the 0x prefix that SetPos writes:
        // "0x1F" gives 31.
        if (whole && b->base != 16)
            b->pos = static_cast<int>(std::clamp<long long>(negative ? -magnitude : magnitude,
                                                            std::min(b->lower, b->upper), std::max(b->lower, b->upper)));
        else if (long v = 0; b->base == 16 && ScanFormat(text.GetString(), u"%li", &v) == 1)
            b->pos = static_cast<int>(std::clamp<long>(v, std::min(b->lower, b->upper), std::max(b->lower, b->upper)));
    }
    return b->pos;
}

int CSpinButtonCtrl::SetPos(int pos)
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    if (!b)
        return 0;
    const int old = b->pos;
    // The bounds are sorted first because std::clamp needs them in order and the default range
    // runs downwards.
    b->pos = std::clamp(pos, std::min(b->lower, b->upper), std::max(b->lower, b->upper));
    if (b->buddy && b->buddy->m_hWnd && (GetStyle() & UDS_SETBUDDYINT)) {
        CString text;
        text.Format(b->base == 16 ? u"0x%X" : u"%d", b->pos);
        b->buddy->SetWindowText(text);
    }
    return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    if (!b)
        return nullptr;
    CWnd* old = b->buddy;
    // Must come before the new buddy is stored, as it clears the link through the old pointer.
    b->LeaveBuddy();
    b->buddy = buddy;
    b->buddyAlive = buddy && buddy->GetImpl() ? buddy->GetImpl()->alive : nullptr;
    if (buddy && buddy->GetImpl())
        buddy->GetImpl()->upDown = this;
    const DWORD style = GetStyle();
    if (buddy && buddy->m_hWnd && (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        CRect br;
        buddy->GetWindowRect(&br);
        // The buddy's rectangle is in screen coordinates, while MoveWindow takes the parent's.
        if (CWnd* parent = buddy->GetParent())
            parent->ScreenToClient(&br);
        CRect mine;
        GetClientRect(&mine);
        // The spin takes its width out of the buddy. For a buddy from 10 to 110 and a spin of 16
        // aligned right, the spin gets 94 to 110 and the buddy keeps 10 to 94. A spin without a
        // width gets 16.
        const int width = mine.Width() > 0 ? static_cast<int>(mine.Width()) : 16;
        if (style & UDS_ALIGNRIGHT) {
            MoveWindow(br.right - width, br.top, width, br.Height());
            buddy->MoveWindow(br.left, br.top, br.Width() - width, br.Height());
        } else {
            MoveWindow(br.left, br.top, width, br.Height());
            buddy->MoveWindow(br.left + width, br.top, br.Width() - width, br.Height());
        }
    }
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    return b ? b->buddy : nullptr;
}

int CSpinButtonCtrl::SetBase(int base)
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    // A return of 0 means the base was refused or there is no window behind the spin. A change of
    // base leaves the buddy's text alone until the next SetPos.
    if (!b || (base != 10 && base != 16))
        return 0;
    const int old = b->base;
    b->base = base;
    return old;
}

void CSpinButtonCtrl::ClickArrow(int direction)
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    if (!b || !IsWindowEnabled())
        return;
    // Read through GetPos so that a number typed into the buddy is the one stepped from.
    const int current = GetPos();
    // With the default range of 100 down to 0 the up arrow steps by -1.
    const int step = b->upper >= b->lower ? direction : -direction;
    NMUPDOWN nm;
    nm.iPos = current;
    nm.iDelta = step;
    // A nonzero answer cancels the step. The handler may also change iDelta, which is used below,
    // or destroy the window, so m_hWnd is tested before the backend is used again.
    if (NotifyParent(this, &nm.hdr, UDN_DELTAPOS) != 0 || !m_hWnd)
        return;
    const int lo = std::min(b->lower, b->upper), hi = std::max(b->lower, b->upper);
    int next = current + nm.iDelta;
    // In a range of 0 to 10, stepping up from 10 gives 11, which becomes 0 with UDS_WRAP. Without
    // it the value is held at 10, equals the current one, and the parent gets no scroll message.
    if (next < lo)
        next = (GetStyle() & UDS_WRAP) ? hi : lo;
    else if (next > hi)
        next = (GetStyle() & UDS_WRAP) ? lo : hi;
    if (next == current)
        return;
    // Stored before the parent is told, so that a parent asking for the position in its handler
    // gets the new one.
    SetPos(next);
    TellParent(next);
}

void CSpinButtonCtrl::TakeTypedNumber()
{
    SpinBackend* b = BackendOf<SpinBackend>(this);
    if (!b || !b->buddy || !b->buddy->m_hWnd || !(GetStyle() & UDS_SETBUDDYINT))
        return;
    // The text stays as typed: the parent judges it (a count beyond the
    // range may deserve a word) and shows the count it keeps.
    const std::shared_ptr<bool> alive = GetImpl()->alive;
    // Taken before the parent is notified, because its handler may rewrite the text or destroy the
    // spin.
    const int pos = GetPos();
    NotifyParent(b->buddy, EN_CHANGE);
    // The flag is tested first: m_hWnd belongs to an object that may be gone, while the local
    // share keeps the flag itself readable.
    if (*alive && m_hWnd)
        TellParent(pos);
}

void CSpinButtonCtrl::TellParent(int pos)
{
    // The message carries 16 bits of the position, so -1 arrives as 65535; a parent that needs the
    // sign or a larger number has to ask GetPos.
    if (CWnd* parent = GetParent())
        parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                            MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hWnd));
}
