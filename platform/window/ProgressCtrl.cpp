/*
 * Draws a progress bar and keeps its range, position and step. These values live in
 * ProgressBackend, not in CProgressCtrl: the setters change them and invalidate the window where
 * the picture changes, and DefaultPaint works out the bar from them. While there is no backend,
 * the setters do nothing and the getters give 0.
 */
#include "platform/window/ProgressCtrl.h"
#include "platform/window/WndImpl.h"

#include <QPainter>
#include <QWidget>

namespace {

class ProgressWidget : public QWidget {
public:
    explicit ProgressWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWindow(WindowOfWidget(this), painter);
    }
};

class ProgressBackend : public WidgetBackend {
public:
    ProgressBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new ProgressWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    void DefaultPaint(CDC& dc) override
    {
        CRect client;
        Wnd()->GetClientRect(&client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        CRect inner = client;
        dc.DrawEdge(&inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        inner.DeflateRect(1, 1);
        // SetRange32 takes equal or reversed bounds as they come. For those only the frame is
        // drawn, which also keeps the divisions below from dividing by zero.
        const int span = upper - lower;
        if (span <= 0 || inner.IsRectEmpty())
            return;
        const bool vertical = (Wnd()->GetStyle() & PBS_VERTICAL) != 0;
        // Held as long long so that the product with the width or height cannot overflow an int.
        // Position 25 in 0 to 100 with 200 pixels inside gives 25 * 200 / 100 = 50 pixels, from
        // the left or, when vertical, from the bottom.
        const long long done = std::clamp(pos - lower, 0, span);
        CRect bar = inner;
        if (vertical)
            bar.top = inner.bottom - static_cast<LONG>(done * inner.Height() / span);
        else
            bar.right = inner.left + static_cast<LONG>(done * inner.Width() / span);
        dc.FillSolidRect(&bar, GetSysColor(COLOR_HIGHLIGHT));
    }
    int lower = 0;
    int upper = 100;
    int pos = 0;
    int step = 10;

private:
    ProgressWidget* m_widget;
};

} // namespace

std::unique_ptr<WidgetBackend> MakeProgressBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ProgressBackend>(wnd, parent);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"msctls_progress32", u"", style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (ProgressBackend* b = BackendOf<ProgressBackend>(this)) {
        b->lower = lower;
        b->upper = upper;
        // std::clamp needs its bounds in order, so they are sorted first; the position is pulled
        // into the new range.
        b->pos = std::clamp(b->pos, std::min(lower, upper), std::max(lower, upper));
        Invalidate();
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    ProgressBackend* b = BackendOf<ProgressBackend>(this);
    lower = b ? b->lower : 0;
    upper = b ? b->upper : 0;
}

int CProgressCtrl::GetPos() const
{
    ProgressBackend* b = BackendOf<ProgressBackend>(this);
    return b ? b->pos : 0;
}

int CProgressCtrl::SetPos(int pos)
{
    ProgressBackend* b = BackendOf<ProgressBackend>(this);
    if (!b)
        return 0;
    const int old = b->pos;
    b->pos = std::clamp(pos, std::min(b->lower, b->upper), std::max(b->lower, b->upper));
    Invalidate();
    return old;
}

int CProgressCtrl::SetStep(int step)
{
    ProgressBackend* b = BackendOf<ProgressBackend>(this);
    if (!b)
        return 0;
    // What comes back is the previous step, not a position.
    const int old = b->step;
    b->step = step;
    return old;
}

int CProgressCtrl::StepIt()
{
    ProgressBackend* b = BackendOf<ProgressBackend>(this);
    if (!b)
        return 0;
    const int old = b->pos;
    // The part beyond a bound is carried over to the other end. In 0 to 100 with step 10, 95 goes
    // to 105 and wraps to 5; with step -10, 3 goes to -7 and wraps to 93. Landing exactly on a
    // bound does not wrap, so a full bar is shown.
    int next = b->pos + b->step;
    if (next > b->upper)
        next = b->lower + (next - b->upper);
    else if (next < b->lower)
        next = b->upper - (b->lower - next);
    b->pos = next;
    Invalidate();
    return old;
}
