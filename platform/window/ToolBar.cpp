/*
 * Keeps a row of buttons as a plain list in the window's backend and draws it, hit-tests it and
 * lays it out from one geometry, GetItemRect. A left click runs from the widget's press and
 * release through ClickButton to a WM_COMMAND at the owner; the idle update runs the other way,
 * with the owner's handlers setting button states through ToolCmdUI. The CToolBar methods reach
 * the list through DataOf, so they have an effect only once the window exists. Image size must be
 * set before a bitmap is loaded, because the strip is cut at that size. RepositionBars then fits
 * such bars and others around a parent's client area.
 */
#include "platform/window/ToolBar.h"
#include "platform/window/ControlBar.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/StdCommands.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"

#include "platform/core/Resources.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// One entry of the bar, separators included, so indexes count separators too. The field `image`
// has two meanings, and TBBS_SEPARATOR must be tested before it is read.
struct Button {
    UINT id = 0;
    UINT style = TBBS_BUTTON;   // with the state bits
    int image = 0;              // for a separator: its width
};

// Space around the row of buttons on each side, used by both GetItemRect and CalcFixedLayout.
constexpr int kToolBarMargin = 2;
// The width SetButtons gives a separator, and also the widest one that DefaultPaint marks with a
// line.
constexpr int kSeparatorWidth = 8;

// The frame that shows a bar's fly-by prompts: its owner's.
CFrameWnd* PromptFrame(CWnd* bar)
{
    return GetParentFrameOf(bar->GetOwner() ? bar->GetOwner() : bar->GetParent());
}

class ToolBarWidget : public QWidget {
public:
    explicit ToolBarWidget(QWidget* parent) : QWidget(parent)
    {
        // A click on the bar must leave the keyboard focus where it was, so that the command acts
        // on the window the user was working in.
        setFocusPolicy(Qt::NoFocus);
        // Qt reports moves with no button held only when tracking is on, and the fly-by prompts
        // depend on those moves.
        setMouseTracking(true);
    }
    // Index of the button held down by the mouse, or -1. DefaultPaint draws that button sunken.
    int pressed = -1;
    // The command whose prompt the pointer brought up; 0 for none.
    UINT flyBy = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWindow(WindowOfWidget(this), painter);
    }
    // Leaving the bar brings back the idle prompt.
    void leaveEvent(QEvent*) override
    {
        CWnd* bar = WindowOfWidget(this);
        if (!bar || !flyBy)
            return;
        // Without this reset, coming back to the same button would find its id unchanged and send
        // no prompt.
        flyBy = 0;
        if (CFrameWnd* frame = PromptFrame(bar))
            frame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        auto* bar = static_cast<CToolBar*>(WindowOfWidget(this));
        if (!bar || e->button() != Qt::LeftButton)
            return;
        const QPoint p = e->position().toPoint();
        const int i = bar->HitTest(CPoint(p.x(), p.y()));
        // HitTest also returns separators and disabled buttons, so they are ruled out here. Hidden
        // buttons have no width and are not hit.
        if (i >= 0 && !(bar->GetButtonStyle(i) & (TBBS_SEPARATOR | TBBS_DISABLED))) {
            pressed = i;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        auto* bar = static_cast<CToolBar*>(WindowOfWidget(this));
        // The index is saved and cleared before the command goes out, since a handler may change
        // the bar; no member is touched after ClickButton.
        const int was = pressed;
        pressed = -1;
        update();
        if (!bar || was < 0)
            return;
        const QPoint p = e->position().toPoint();
        // Letting go over another button, or off the bar, cancels the click.
        if (bar->HitTest(CPoint(p.x(), p.y())) == was)
            bar->ClickButton(bar->GetItemID(was));
    }
};

// The state behind a CToolBar. The default sizes follow the rule LoadToolBar uses, a button 7
// larger than its picture: 16 + 7 = 23 and 15 + 7 = 22.
struct ToolBarData {
    std::vector<Button> buttons;
    CSize buttonSize{23, 22};
    CSize imageSize{16, 15};
    DWORD barStyle = 0;
    // Filled by SetBitmap. `images` points either here or at a list the caller keeps, which must
    // then outlive its use by the bar.
    CImageList ownImages;
    CImageList* images = nullptr;
    CImageList* disabledImages = nullptr;
};

class ToolBarBackend : public WidgetBackend {
public:
    ToolBarBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new ToolBarWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    ToolBarWidget* Bar() const { return m_widget; }
    bool ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) override;
    void DefaultPaint(CDC& dc) override;
    ToolBarData data;

private:
    ToolBarWidget* m_widget;
};

// Gives null until the window has a backend, which callers take as "no bar". The cast is
// unchecked, so `wnd` must be a tool bar window. A const window still yields changeable data.
ToolBarData* DataOf(const CWnd* wnd)
{
    auto* b = wnd->GetImpl() && wnd->GetImpl()->backend ? static_cast<ToolBarBackend*>(wnd->GetImpl()->backend.get()) : nullptr;
    return b ? &b->data : nullptr;
}

// Carries a handler's answer to the button whose command is in m_nID. OnUpdateCmdUI reuses one
// object for the whole bar and sets m_nID anew for each button.
class ToolCmdUI : public CCmdUI {
public:
    explicit ToolCmdUI(CToolBar* bar) : m_bar(bar) {}
    void Enable(BOOL on) override
    {
        m_bar->EnableButton(m_nID, on);
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { m_bar->CheckButton(m_nID, check != 0); }
    // Buttons show pictures only, so a text set by a handler is dropped.
    void SetText(const char16_t*) override {}

private:
    CToolBar* m_bar;
};

// Returns true with `result` filled in when the message is dealt with here, and false when it
// should go on to further handling.
bool ToolBarBackend::ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result)
{
    CWnd* bar = Wnd();
    switch (message) {
    case WM_MOUSEMOVE: {
        // Fly-by: the pointer over a button shows its command's prompt in
        // the frame's status bar, elsewhere on the bar the idle prompt.
        if (!(data.barStyle & CBRS_FLYBY))
            return false;
        auto* toolBar = static_cast<CToolBar*>(bar);
        const int i = toolBar->HitTest(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
        // Id 0 stands for both a separator and no button at all, so either one brings back the
        // idle prompt. A disabled button still shows its prompt.
        const UINT id = i >= 0 && !(toolBar->GetButtonStyle(i) & TBBS_SEPARATOR) ? toolBar->GetItemID(i) : 0;
        // Moves arrive in quick succession; the frame is told only when the pointer reaches a
        // different command.
        if (id != m_widget->flyBy) {
            m_widget->flyBy = id;
            if (CFrameWnd* frame = PromptFrame(bar))
                frame->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE);
        }
        return false;
    }
    case WM_NOTIFY:
        // Tips asked of the bar for its child windows (the owner enabled
        // them) are the owner's to give.
        if (reinterpret_cast<const NMHDR*>(lp)->code == TTN_NEEDTEXTW && bar->GetOwner() && bar->GetOwner() != bar) {
            // The test that the owner is not the bar itself matters: sending to itself would
            // arrive in this same case again without end.
            result = bar->GetOwner()->SendMessage(WM_NOTIFY, wp, lp);
            return true;
        }
        return false;
    // A non-zero lp names the control that sent the command. ClickButton sends lp 0 straight to
    // the owner and so does not pass through here.
    case WM_COMMAND:
        // A control placed on the bar (a push button beside the bar's own
        // buttons) tells the bar, its parent; the owner acts on it, as on a
        // click on one of the bar's own buttons, whose commands go there.
        if (lp != 0 && bar->GetOwner() && bar->GetOwner() != bar) {
            bar->GetOwner()->SendMessage(WM_COMMAND, wp, lp);
            result = 0;
            return true;
        }
        return false;
    case WM_IDLEUPDATECMDUI:
        // A hidden bar skips the work of asking the handlers. Here wp carries the flag to disable
        // commands that have no handler.
        if (bar->IsWindowVisible()) {
            if (CWnd* target = bar->GetOwner())
                static_cast<CToolBar*>(bar)->OnUpdateCmdUI(target, static_cast<BOOL>(wp));
        }
        result = 0;
        return true;
    case WM_ERASEBKGND:
        if (!(bar->GetStyle() & TBSTYLE_TRANSPARENT))
            if (auto* dc = reinterpret_cast<CDC*>(wp)) {
                CRect r;
                bar->GetClientRect(&r);
                dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
            }
        // A transparent bar answers TRUE as well, though nothing was filled, so that no default
        // erase paints over what lies behind it.
        result = TRUE;
        return true;
    default: return false;
    }
}

void ToolBarBackend::DefaultPaint(CDC& dc)
{
    auto* bar = static_cast<CToolBar*>(Wnd());
    const ToolBarData* d = &data;
    CRect client;
    bar->GetClientRect(&client);
    if (d->barStyle & CBRS_BORDER_BOTTOM) {
        // The etched line takes the lowest two pixel rows, which CalcFixedLayout adds to the
        // height for this style.
        CRect line(client.left, client.bottom - 2, client.right, client.bottom);
        dc.DrawEdge(&line, EDGE_ETCHED, BF_TOP | BF_BOTTOM);
    }
    // On a flat bar a button gets an edge only while it is down; otherwise each one has a raised
    // edge.
    const bool flat = (bar->GetStyle() & TBSTYLE_FLAT) != 0;
    for (int i = 0; i < static_cast<int>(d->buttons.size()); ++i) {
        const Button& b = d->buttons[static_cast<std::size_t>(i)];
        if (b.style & TBBS_HIDDEN)
            continue;
        CRect r;
        bar->GetItemRect(i, &r);
        if (b.style & TBBS_SEPARATOR) {
            // A separator wider than kSeparatorWidth, as SetButtonInfo can make it, stays blank
            // and just keeps its space free.
            if (r.Width() <= kSeparatorWidth) {
                CRect line(r.CenterPoint().x - 1, r.top + 2, r.CenterPoint().x + 1, r.bottom - 2);
                dc.DrawEdge(&line, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
            }
            continue;
        }
        // A button looks down when its state says so or while the mouse holds it; the second case
        // leaves its style bits alone.
        const bool down = (b.style & (TBBS_CHECKED | TBBS_PRESSED)) || m_widget->pressed == i;
        if (down)
            dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
        else if (!flat)
            dc.DrawEdge(&r, EDGE_RAISED, BF_RECT);
        // A picture is drawn at the size its list was made for, pixel for
        // pixel, in the middle of its button: a list of another size than
        // the bar's is neither resampled nor set off centre.
        const auto at = [&](const CImageList& list) {
            const CSize size = list.GetImageSize();
            // A 16x15 picture in a 23x22 button starts (23 - 16) / 2 = 3 pixels in and (22 - 15) /
            // 2 = 3 down; when the button is down both become 4.
            return CPoint(r.left + (r.Width() - size.cx) / 2 + (down ? 1 : 0),
                          r.top + (r.Height() - size.cy) / 2 + (down ? 1 : 0));
        };
        const bool disabled = (b.style & TBBS_DISABLED) != 0;
        // The disabled list may be shorter than the normal one; an index beyond its end falls back
        // to the faded normal picture.
        if (disabled && d->disabledImages && b.image < d->disabledImages->GetImageCount()) {
            d->disabledImages->Draw(&dc, b.image, at(*d->disabledImages), ILD_TRANSPARENT);
        } else if (d->images) {
            QPainter* p = PainterOf(dc);
            if (disabled && p) {
                // Without disabled pictures the normal ones are drawn faded.
                p->save();
                // The opacity belongs to the shared painter, so the save and restore around it
                // keep the following buttons from fading too.
                p->setOpacity(0.35);
                d->images->Draw(&dc, b.image, at(*d->images), ILD_TRANSPARENT);
                p->restore();
            } else {
                d->images->Draw(&dc, b.image, at(*d->images), ILD_TRANSPARENT);
            }
        }
    }
}

} // namespace

std::unique_ptr<WidgetBackend> MakeToolBarBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ToolBarBackend>(wnd, parent);
}

// Splits `style` into bar bits and window bits, creates the window at no size, then stretches it
// across the top of the parent. The bar has no buttons yet, so the height comes from the sizes
// alone: 22 + 2 * 2 = 26, or 28 with a bottom border.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id)
{
    // 0x0F00 covers the four CBRS_BORDER_ bits. They must not reach the window style, where the
    // same values mean other things: in Win32 TBSTYLE_FLAT is 0x0800, just like
    // CBRS_BORDER_BOTTOM.
    const DWORD barStyle = style & (CBRS_ALIGN_ANY | 0x0F00 | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED | CBRS_GRIPPER);
    const DWORD windowStyle = (style & ~barStyle) | ctrlStyle | WS_CHILD;
    if (!CWnd::Create(u"ToolbarWindow32", u"", windowStyle, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // Must follow Create, since the style is stored in the backend, and come before
    // CalcFixedLayout, which reads the border bit.
    SetBarStyle(barStyle);
    if (parent) {
        CRect client;
        parent->GetClientRect(&client);
        const CSize s = CalcFixedLayout(TRUE, TRUE);
        MoveWindow(0, 0, client.Width(), s.cy);
    }
    return TRUE;
}

// Sets sizes, then buttons, then pictures. If the bitmap fails to load the result is FALSE, but
// the new sizes and buttons stay in place.
BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    const std::optional<ToolBarTemplate> t = ResourceModule::Current().GetToolBar(resourceId);
    if (!t)
        return FALSE;
    ToolBarData* d = DataOf(this);
    if (!d)
        return FALSE;
    // The template gives the picture size, and the button is 7 larger each way. This has to
    // precede LoadBitmap, which cuts the strip by the picture size. A template without sizes keeps
    // the present ones.
    if (t->buttonWidth > 0 && t->buttonHeight > 0)
        SetSizes(CSize(t->buttonWidth + 7, t->buttonHeight + 7), CSize(t->buttonWidth, t->buttonHeight));
    SetButtons(t->commands.data(), static_cast<int>(t->commands.size()));
    return LoadBitmap(resourceId);
}

BOOL CToolBar::LoadBitmap(UINT resourceId)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(resourceId))
        return FALSE;
    return SetBitmap(&bitmap);
}

// Builds the bar's own list from the strip and switches to it, replacing any list given by
// SetImageList. The strip is cut at the image size in force now; a later SetSizes does not cut it
// again.
BOOL CToolBar::SetBitmap(const CBitmap* bitmap)
{
    ToolBarData* d = DataOf(this);
    if (!d || !bitmap)
        return FALSE;
    d->ownImages.DeleteImageList();
    d->ownImages.Create(d->imageSize.cx, d->imageSize.cy, ILC_COLOR32, 0, 4);
    d->ownImages.Add(bitmap, CLR_INVALID);
    d->images = &d->ownImages;
    Invalidate();
    return TRUE;
}

// The list is only pointed to, not taken over. Null leaves the buttons without normal pictures.
void CToolBar::SetImageList(CImageList* images)
{
    if (ToolBarData* d = DataOf(this))
        d->images = images;
    Invalidate();
}

void CToolBar::SetDisabledImageList(CImageList* images)
{
    if (ToolBarData* d = DataOf(this))
        d->disabledImages = images;
    Invalidate();
}

// Replaces the whole row, dropping earlier states. Pictures are numbered across real buttons only:
// ids {100, 0, 200} give picture 0, a separator 8 wide, and picture 1. A null `ids` makes `count`
// separators, which SetButtonInfo can then fill in.
BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    ToolBarData* d = DataOf(this);
    if (!d || count < 0)
        return FALSE;
    d->buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids ? ids[i] : 0;
        if (b.id == 0) {
            b.style = TBBS_SEPARATOR;
            b.image = kSeparatorWidth;
        } else {
            b.image = image++;
        }
        d->buttons.push_back(b);
    }
    Invalidate();
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    if (ToolBarData* d = DataOf(this)) {
        d->buttonSize = button;
        d->imageSize = image;
    }
    Invalidate();
}

// Overwrites the whole style, state bits included, so a checked or disabled button loses that
// state unless `style` carries it. An index out of range is ignored.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    ToolBarData* d = DataOf(this);
    if (!d || index < 0 || index >= static_cast<int>(d->buttons.size()))
        return;
    Button& b = d->buttons[static_cast<std::size_t>(index)];
    b.id = id;
    b.style = style;
    b.image = image;
    Invalidate();
}

// An index out of range yields zeros, and style 0 equals TBBS_BUTTON, an ordinary enabled button.
// Callers must therefore check the index before trusting the style.
void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    ToolBarData* d = DataOf(this);
    if (!d || index < 0 || index >= static_cast<int>(d->buttons.size())) {
        id = style = 0;
        image = 0;
        return;
    }
    const Button& b = d->buttons[static_cast<std::size_t>(index)];
    id = b.id;
    style = b.style;
    image = b.image;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    UINT id = 0, style = 0;
    int image = 0;
    GetButtonInfo(index, id, style, image);
    return style;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    ToolBarData* d = DataOf(this);
    if (!d || index < 0 || index >= static_cast<int>(d->buttons.size()))
        return;
    d->buttons[static_cast<std::size_t>(index)].style = style;
    Invalidate();
}

UINT CToolBar::GetItemID(int index) const
{
    ToolBarData* d = DataOf(this);
    if (!d || index < 0 || index >= static_cast<int>(d->buttons.size()))
        return 0;
    return d->buttons[static_cast<std::size_t>(index)].id;
}

// Finds the first button with this id. Id 0 finds the first separator made by SetButtons, so
// callers that act on buttons must still look at the style.
int CToolBar::CommandToIndex(UINT id) const
{
    ToolBarData* d = DataOf(this);
    if (!d)
        return -1;
    for (std::size_t i = 0; i < d->buttons.size(); ++i)
        if (d->buttons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int CToolBar::GetCount() const
{
    ToolBarData* d = DataOf(this);
    return d ? static_cast<int>(d->buttons.size()) : 0;
}

// Adds up widths from the left margin. With default sizes, ids {100, 0, 200} lie at x 2 to 25, 25
// to 33 and 33 to 56, and y runs from 2 to 24. A hidden button gets an empty-width rectangle at
// its place, and an index not found gives an empty rectangle.
void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    ToolBarData* d = DataOf(this);
    if (!d || !rect)
        return;
    int x = kToolBarMargin;
    for (int i = 0; i < static_cast<int>(d->buttons.size()); ++i) {
        const Button& b = d->buttons[static_cast<std::size_t>(i)];
        const int w = (b.style & TBBS_HIDDEN) ? 0 : (b.style & TBBS_SEPARATOR) ? b.image : static_cast<int>(d->buttonSize.cx);
        if (i == index) {
            *rect = CRect(x, kToolBarMargin, x + w, kToolBarMargin + d->buttonSize.cy);
            return;
        }
        x += w;
    }
    *rect = CRect();
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point))
            return i;
    }
    return -1;
}

DWORD CToolBar::GetBarStyle() const
{
    ToolBarData* d = DataOf(this);
    return d ? d->barStyle : 0;
}

void CToolBar::SetBarStyle(DWORD style)
{
    if (ToolBarData* d = DataOf(this))
        d->barStyle = style;
    Invalidate();
}

// Both arguments are ignored; the bar is measured as a single horizontal row. The right edge of
// the last button plus the margin gives the width: 56 + 2 = 58 for the three entries traced at
// GetItemRect.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL) const
{
    ToolBarData* d = DataOf(this);
    if (!d)
        return CSize();
    CRect last;
    GetItemRect(GetCount() - 1, &last);
    return CSize(last.right + kToolBarMargin,
                 d->buttonSize.cy + 2 * kToolBarMargin + ((d->barStyle & CBRS_BORDER_BOTTOM) ? 2 : 0));
}

BOOL CToolBar::EnableButton(UINT id, BOOL enable)
{
    ToolBarData* d = DataOf(this);
    const int i = CommandToIndex(id);
    if (!d || i < 0)
        return FALSE;
    UINT& style = d->buttons[static_cast<std::size_t>(i)].style;
    const UINT next = enable ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
    // Idle updates call this again and again with the same answer; redrawing only on a change
    // keeps the bar from repainting at each idle.
    if (next != style) {
        style = next;
        Invalidate();
    }
    return TRUE;
}

BOOL CToolBar::CheckButton(UINT id, BOOL check)
{
    ToolBarData* d = DataOf(this);
    const int i = CommandToIndex(id);
    if (!d || i < 0)
        return FALSE;
    UINT& style = d->buttons[static_cast<std::size_t>(i)].style;
    const UINT next = check ? (style | TBBS_CHECKED) : (style & ~TBBS_CHECKED);
    if (next != style) {
        style = next;
        Invalidate();
    }
    return TRUE;
}

// An id the bar does not have counts as not enabled.
BOOL CToolBar::IsButtonEnabled(UINT id) const
{
    const int i = CommandToIndex(id);
    return i >= 0 && !(GetButtonStyle(i) & TBBS_DISABLED) ? TRUE : FALSE;
}

BOOL CToolBar::IsButtonChecked(UINT id) const
{
    const int i = CommandToIndex(id);
    return i >= 0 && (GetButtonStyle(i) & TBBS_CHECKED) ? TRUE : FALSE;
}

// Tests the state again, because code may call this without a mouse press. The command travels in
// the low word of wp, so only the low 16 bits of the id arrive. TRUE means the button could be
// pressed, not that an owner handled it.
BOOL CToolBar::ClickButton(UINT id)
{
    const int i = CommandToIndex(id);
    if (i < 0 || (GetButtonStyle(i) & (TBBS_DISABLED | TBBS_SEPARATOR | TBBS_HIDDEN)))
        return FALSE;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    return TRUE;
}

void CToolBar::OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler)
{
    ToolCmdUI ui(this);
    // The count is read anew on each turn, since a handler may change the buttons. Hidden buttons
    // are updated too, so their state is current when they reappear.
    for (int i = 0; i < GetCount(); ++i) {
        const UINT style = GetButtonStyle(i);
        if (style & TBBS_SEPARATOR)
            continue;
        ui.m_nID = GetItemID(i);
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler);
    }
}

void RepositionBars(CWnd* parent, UINT first, UINT last, UINT leftOver, UINT flags, LPRECT rectParam, LPCRECT clientRect)
{
    if (!parent)
        return;
    // What is still free. Each bar cuts its band from it, so the order of the children decides
    // which bar gets a corner.
    CRect area;
    if (clientRect)
        area = CRect(*clientRect);
    else
        parent->GetClientRect(&area);
    for (CWnd* c : parent->Children()) {
        const UINT id = static_cast<UINT>(c->GetDlgCtrlID());
        // Tests the child's own WS_VISIBLE bit, not whether it can be seen, so the layout also
        // works while the parent is still hidden.
        if (id < first || id > last || !(c->GetStyle() & WS_VISIBLE) || IsDockedBar(c))
            continue;
        // The class name is what justifies the cast to CToolBar below.
        if (c->GetClassName().CompareNoCase(u"ToolbarWindow32") != 0) {
            // Other bars (status bar, dock bars) take their own band.
            AFX_SIZEPARENTPARAMS layout;
            layout.rect = area;
            layout.query = flags == reposQuery;
            // A non-zero answer means the bar took its band and left the remainder in
            // `layout.rect`.
            if (c->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout)))
                area = layout.rect;
            continue;
        }
        auto* bar = static_cast<CToolBar*>(c);
        const CSize s = bar->CalcFixedLayout(TRUE, TRUE);
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        CRect place;
        if (align & CBRS_ALIGN_BOTTOM) {
            place = CRect(area.left, area.bottom - s.cy, area.right, area.bottom);
            area.bottom -= s.cy;
        } else if (align & CBRS_ALIGN_LEFT) {
            place = CRect(area.left, area.top, area.left + s.cx, area.bottom);
            area.left += s.cx;
        } else if (align & CBRS_ALIGN_RIGHT) {
            place = CRect(area.right - s.cx, area.top, area.right, area.bottom);
            area.right -= s.cx;
        } else {
            // No alignment counts as top. In an 800x600 area a bar 26 high gets y 0 to 26, and a
            // left-aligned bar after it starts at y 26.
            place = CRect(area.left, area.top, area.right, area.top + s.cy);
            area.top += s.cy;
        }
        // A query shrinks `area` just the same but moves no bar.
        if (flags != reposQuery)
            bar->MoveWindow(place);
    }
    if (flags == reposQuery) {
        if (rectParam)
            *rectParam = area;
        return;
    }
    if (CWnd* rest = parent->GetDlgItem(static_cast<int>(leftOver)))
        rest->MoveWindow(area);
}
