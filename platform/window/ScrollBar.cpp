/*
 * Backs a scroll-bar control with a QScrollBar that reports what the user does and leaves the
 * stored position to the program. ScrollBackend turns an action into a scroll message to the
 * parent, which answers through SetScrollPos or SetScrollInfo. Callers see a range whose end
 * includes the page, while the QScrollBar's maximum excludes it, so the setters and getters
 * convert between the two with the current page.
 */
#include "platform/window/ScrollBar.h"
#include "platform/window/WndImpl.h"

#include <QScrollBar>

namespace {

class ScrollBackend : public WidgetBackend {
public:
    ScrollBackend(CWnd* wnd, QWidget* parent)
        : WidgetBackend(wnd), m_bar(new QScrollBar((wnd->GetStyle() & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent))
    {
        m_bar->setFocusPolicy(Qt::NoFocus);
        QObject::connect(m_bar, &QScrollBar::actionTriggered, m_bar, [this](int action) { Action(action); });
        QObject::connect(m_bar, &QScrollBar::sliderReleased, m_bar, [this] { Send(SB_ENDSCROLL, 0); });
    }
    QWidget* Widget() const override { return m_bar; }
    QScrollBar* Bar() const { return m_bar; }
    int pos = 0;
    UINT page = 0;
    // True while the setters below change the bar; Action sends nothing meanwhile, so the
    // program's own changes are not reported as the user's.
    bool setting = false;

private:
    void Send(UINT code, int position)
    {
        CWnd* parent = Wnd()->GetParent();
        if (!parent)
            return;
        // The message has room for 16 bits of position: 70000 arrives as 4464. The full value
        // during a drag is nTrackPos from GetScrollInfo.
        parent->SendMessage(m_bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), reinterpret_cast<LPARAM>(Wnd()->m_hWnd));
    }
    void Action(int action)
    {
        if (setting)
            return;
        const std::optional<UINT> sent = ScrollCodeOf(action);
        if (!sent)
            return;
        const UINT code = *sent;
        // Qt has already moved the slider position for this action but not yet the value, so
        // putting pos back cancels the step. A drag is left alone, or the box would not follow the
        // mouse.
        const int track = m_bar->sliderPosition();
        // The box stays where it was until the parent moves it.
        if (code != SB_THUMBTRACK)
            m_bar->setSliderPosition(pos);
        Send(code, code == SB_THUMBTRACK ? track : 0);
    }
    QScrollBar* m_bar;
};

} // namespace

std::unique_ptr<WidgetBackend> MakeScrollBarBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ScrollBackend>(wnd, parent);
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SCROLLBAR", u"", style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const
{
    ScrollBackend* b = BackendOf<ScrollBackend>(this);
    return b ? b->pos : 0;
}

int CScrollBar::SetScrollPos(int pos, BOOL)
{
    ScrollBackend* b = BackendOf<ScrollBackend>(this);
    if (!b)
        return 0;
    const int old = b->pos;
    b->pos = std::clamp(pos, b->Bar()->minimum(), std::max(b->Bar()->minimum(), b->Bar()->maximum() + static_cast<int>(b->page) - (b->page ? 1 : 0)));
    b->setting = true;
    b->Bar()->setValue(b->pos);
    b->setting = false;
    return old;
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const
{
    ScrollBackend* b = BackendOf<ScrollBackend>(this);
    if (minPos)
        *minPos = b ? b->Bar()->minimum() : 0;
    // Undoes the conversion of SetScrollRange: a bar maximum of 91 with a page of 10 reads as 100.
    if (maxPos)
        *maxPos = b ? b->Bar()->maximum() + static_cast<int>(b->page) - (b->page ? 1 : 0) : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL)
{
    ScrollBackend* b = BackendOf<ScrollBackend>(this);
    if (!b)
        return;
    // A range of 0 to 100 with a page of 10 gives the bar 0 to 91, as the box then covers 91 to
    // 100 at its end. A page of 0 leaves the range as it is.
    b->setting = true;
    // The toolkit's maximum is the last position of the box's top.
    b->Bar()->setRange(minPos, std::max(minPos, maxPos - static_cast<int>(b->page) + (b->page ? 1 : 0)));
    b->Bar()->setPageStep(b->page ? static_cast<int>(b->page) : 10);
    b->setting = false;
    // Brings the position into the new range.
    SetScrollPos(b->pos);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw)
{
    ScrollBackend* b = BackendOf<ScrollBackend>(this);
    if (!b || !info)
        return FALSE;
    // Read before the page changes, because the conversion needs the page the bar was set with.
    // Going from a page of 10 to 20, a later read would give 91 + 20 - 1 = 110 in place of 100.
    int lo = 0, hi = 0;
    GetScrollRange(&lo, &hi);
    if (info->fMask & SIF_PAGE)
        b->page = info->nPage;
    if (info->fMask & SIF_RANGE) {
        lo = info->nMin;
        hi = info->nMax;
    }
    // Runs for a new page alone too, since the bar's maximum depends on it. The position comes
    // last, to be clamped to the new range.
    SetScrollRange(lo, hi, redraw);
    if (info->fMask & SIF_POS)
        SetScrollPos(info->nPos, redraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const
{
    ScrollBackend* b = BackendOf<ScrollBackend>(this);
    if (!b || !info)
        return FALSE;
    // The mask is only stored: the fields are filled whatever it asks for.
    info->fMask = mask;
    GetScrollRange(&info->nMin, &info->nMax);
    info->nPage = b->page;
    info->nPos = b->pos;
    info->nTrackPos = b->Bar()->sliderPosition();
    return TRUE;
}
