/*
 * Runs push buttons, check boxes, radio buttons and group frames as Qt widgets behind the Win32
 * button messages. The mouse, the space key and BM_CLICK all lead to CButton::Click, which changes
 * the check state of the automatic types through messages and then tells the parent. The state
 * itself (held down, check, picture) lives in the widget: the backend's message handler reads and
 * writes it, and its paint methods draw from it. What is drawn depends on the type bits of the
 * window style, read afresh for each paint.
 */
#include "platform/window/Button.h"
#include "platform/window/ButtonBitmap.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// The picture of a BS_BITMAP button, set and read.
constexpr UINT kSetImage = 0x00F7;
constexpr UINT kGetImage = 0x00F6;

bool IsRadioType(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

class ButtonWidget : public QWidget {
public:
    explicit ButtonWidget(QWidget* parent) : QWidget(parent) {}
    bool pressed = false;   // the mouse went down inside and is held
    // Kept as BM_SETCHECK hands it over. Click steps the automatic types through 0, 1 and, for
    // three-state boxes, 2.
    int check = BST_UNCHECKED;
    // Borrowed: the button neither copies nor deletes the bitmap, so it must outlive its use here
    // or be replaced by null first.
    const CBitmap* image = nullptr;  // BS_BITMAP: shown in place of the caption

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWindow(WindowOfWidget(this), painter);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        pressed = true;
        // A radio button takes the focus with its click, tab stop or not:
        // the arrow keys go on from the one chosen.
        if (CWnd* w = WindowOfWidget(this))
            if ((w->GetStyle() & WS_TABSTOP) || IsRadioType(w->GetStyle() & BS_TYPEMASK))
                w->SetFocus();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || !pressed)
            return;
        // Cleared before Click, so a BN_CLICKED handler that asks for the state no longer gets
        // BST_PUSHED. Nothing in the widget is used after Click returns.
        pressed = false;
        update();
        // Letting go outside the button cancels the click: it is drawn up again, but the parent
        // hears nothing.
        if (rect().contains(e->position().toPoint()))
            if (auto* b = static_cast<CButton*>(WindowOfWidget(this)))
                b->Click();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Space clicks as the key goes down, without the pressed look. Other keys go to the base
        // class, so they can travel on to the parent widget.
        if (e->key() == Qt::Key_Space) {
            if (auto* b = static_cast<CButton*>(WindowOfWidget(this)))
                b->Click();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    // Which button shows as the default follows the focus: the buttons
    // beside this one are drawn again as it comes and goes.
    void focusInEvent(QFocusEvent* e) override
    {
        UpdateSiblings();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        UpdateSiblings();
        QWidget::focusOutEvent(e);
    }

private:
    // This widget is among its parent's children, so the loop redraws it too.
    void UpdateSiblings()
    {
        if (QWidget* parent = parentWidget())
            for (ButtonWidget* sibling : parent->findChildren<ButtonWidget*>(Qt::FindDirectChildrenOnly))
                sibling->update();
    }
};

// An owner-drawn button counts as a push button, so while it has the focus the dialog's default
// button does not show as the default.
bool IsPushType(UINT type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW; }

// Whether a push button shows as the default one: the focused push button
// is, since Enter presses it; with the focus elsewhere the dialog's
// default button is.
bool ShowsAsDefault(CWnd* button)
{
    CWnd* parent = button->GetParent();
    CWnd* focus = CWnd::GetFocus();
    // A focused check box or edit field falls through to the dialog's default button, and so does
    // a push button with another parent.
    if (focus && focus->GetParent() == parent && focus->GetClassName().CompareNoCase(u"BUTTON") == 0 &&
        IsPushType(ButtonTypeOfStyle(focus->GetStyle())))
        return focus == button;
    // The reply carries the id in its low word and DC_HASDEFID in the high one, so only the low
    // word is compared; 0 means there is no default. An id of -1 becomes 0xFFFFFFFF as a UINT and
    // matches no low word.
    const LRESULT defId = parent ? parent->SendMessage(DM_GETDEFID) : 0;
    return defId != 0 && LOWORD(static_cast<DWORD>(defId)) == static_cast<UINT>(button->GetDlgCtrlID());
}

bool IsCheckType(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

class ButtonBackend : public WidgetBackend {
public:
    ButtonBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_widget(new ButtonWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    ButtonWidget* Button() const { return m_widget; }

    void StyleChanged() override
    {
        const DWORD style = Wnd()->GetStyle();
        // A group frame is drawn around controls made after it, so it lies
        // over them: the pointer passes through it to them, and it never
        // takes the focus.
        const bool frame = IsGroupFrameType(ButtonTypeOfStyle(style));
        m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, frame);
        // Under NoFocus Qt gives no focus by click, which is why mousePressEvent sets it itself
        // for a radio button that is no tab stop.
        m_widget->setFocusPolicy((style & WS_TABSTOP) && !frame ? Qt::StrongFocus : Qt::NoFocus);
    }

    bool ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        switch (message) {
        case BM_GETCHECK: result = m_widget->check; return true;
        case BM_SETCHECK:
            // Other types answer the message but keep their state. Checking a radio button this
            // way leaves the rest of its group alone; clearing the others is Click's work.
            if (IsCheckType(ButtonTypeOfStyle(Wnd()->GetStyle()))) {
                m_widget->check = static_cast<int>(wp);
                m_widget->update();
            }
            result = 0;
            return true;
        case BM_GETSTATE:
            // The check value fills the low bits and the flags are added above it: a checked box
            // (1), held down (4) and focused (8) answers 13.
            result = m_widget->check | (m_widget->pressed ? BST_PUSHED : 0) | (CWnd::GetFocus() == Wnd() ? BST_FOCUS : 0);
            return true;
        case BM_SETSTATE:
            // Only the look changes: no focus moves and no BN_CLICKED is sent.
            m_widget->pressed = wp != 0;
            m_widget->update();
            return true;
        case BM_SETSTYLE:
            // Swaps the type bits alone; flags such as BS_LEFTTEXT and BS_MULTILINE stay as they
            // were.
            Wnd()->ModifyStyle(BS_TYPEMASK, static_cast<DWORD>(wp) & BS_TYPEMASK);
            return true;
        case BM_CLICK:
            static_cast<CButton*>(Wnd())->Click();
            return true;
        case kSetImage:
            // The former picture is not handed back, so a caller that needs it must ask with
            // kGetImage first. Null brings the caption back.
            m_widget->image = reinterpret_cast<const CBitmap*>(lp);
            m_widget->update();
            result = 0;
            return true;
        case kGetImage: result = reinterpret_cast<LRESULT>(m_widget->image); return true;
        default: return false;
        }
    }

    void DefaultPaint(CDC& dc) override;

private:
    void PaintPush(CDC& dc, const CRect& client, DWORD style);
    void PaintImage(CDC& dc, const CRect& area);
    void PaintCheck(CDC& dc, const CRect& client, DWORD style, UINT type);
    void PaintGroup(CDC& dc, const CRect& client, DWORD style);
    ButtonWidget* m_widget;
};

void ButtonBackend::DefaultPaint(CDC& dc)
{
    CWnd* wnd = Wnd();
    const DWORD style = wnd->GetStyle();
    const UINT type = ButtonTypeOfStyle(style);
    CRect client;
    wnd->GetClientRect(&client);
    if (type == BS_OWNERDRAW) {
        // Lives on the stack and points at the caller's DC, so whoever handles WM_DRAWITEM may use
        // it only during the call.
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(wnd->GetDlgCtrlID());
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (m_widget->pressed ? ODS_SELECTED : 0) | (CWnd::GetFocus() == wnd ? ODS_FOCUS : 0) |
                        (wnd->IsWindowEnabled() ? 0 : ODS_DISABLED) | (ShowsAsDefault(wnd) ? ODS_DEFAULT : 0);
        dis.hwndItem = wnd->m_hWnd;
        dis.hDC = &dc;
        dis.rcItem = client;
        if (CWnd* parent = wnd->GetParent())
            parent->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    if (type == BS_GROUPBOX)
        PaintGroup(dc, client, style);
    else if (IsCheckType(type))
        PaintCheck(dc, client, style, type);
    else
        PaintPush(dc, client, style);
}

void ButtonBackend::PaintPush(CDC& dc, const CRect& client, DWORD style)
{
    CRect r = client;
    // The face shrinks by a pixel on each side, or it would paint over the black frame.
    if (ShowsAsDefault(Wnd())) {
        dc.FrameRect(&r, GetStockBrush(BLACK_BRUSH));
        r.DeflateRect(1, 1);
    }
    dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | (m_widget->pressed ? DFCS_PUSHED : 0));
    // For a 75 by 23 default button the face is (1,1)-(74,22) and the text area (4,4)-(71,19);
    // while pressed that area moves to (5,5)-(72,20), so the caption sinks with the face.
    CRect text = r;
    text.DeflateRect(3, 3);
    if (m_widget->pressed)
        text.OffsetRect(1, 1);
    if (m_widget->image && (style & BS_BITMAP)) {
        PaintImage(dc, text);
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    const CString caption = Wnd()->GetWindowText();
    // DT_VCENTER works only together with DT_SINGLELINE, so a multi-line caption starts at the top
    // of its area.
    const UINT format = DT_CENTER | ((style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER));
    if (Wnd()->IsWindowEnabled()) {
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(caption, &text, format);
    } else {
        // The light copy goes first, a pixel down and right, and the grey one over it, which gives
        // the engraved look. In the other order the highlight would cover the grey text.
        CRect shifted = text;
        shifted.OffsetRect(1, 1);
        dc.SetTextColor(GetSysColor(COLOR_3DHILIGHT));
        dc.DrawText(caption, &shifted, format);
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc.DrawText(caption, &text, format);
    }
}

void ButtonBackend::PaintImage(CDC& dc, const CRect& area)
{
    const QImage* image = BitmapImage(*m_widget->image);
    QPainter* painter = PainterOf(dc);
    if (!image || !painter)
        return;
    // Centred at its own size, or scaled down to fit.
    QSize size = image->size();
    // A 40 by 20 picture in a 20 by 20 area becomes 20 by 10 and is placed 5 pixels down. Smaller
    // pictures are not enlarged.
    if (size.width() > area.Width() || size.height() > area.Height())
        size.scale(area.Width(), area.Height(), Qt::KeepAspectRatio);
    const QRect place(area.left + (area.Width() - size.width()) / 2, area.top + (area.Height() - size.height()) / 2,
                      size.width(), size.height());
    // The painter belongs to the DC, so the opacity must not stay behind for later drawing.
    painter->save();
    if (!Wnd()->IsWindowEnabled())
        painter->setOpacity(0.35);
    painter->drawImage(place, *image);
    painter->restore();
}

void ButtonBackend::PaintCheck(CDC& dc, const CRect& client, DWORD style, UINT type)
{
    HBRUSH brush = AskCtlColor(Wnd(), CTLCOLOR_STATIC, dc);
    if (brush)
        dc.FillRect(&client, brush);
    const int box = 13;
    const bool leftText = (style & BS_LEFTTEXT) != 0;
    // The box is centred in height: in a client area 20 high it runs from 3 to 16. BS_LEFTTEXT
    // puts it at the right edge.
    CRect boxRect(leftText ? client.right - box : client.left, client.top + (client.Height() - box) / 2, 0, 0);
    boxRect.right = boxRect.left + box;
    boxRect.bottom = boxRect.top + box;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    // Any state but unchecked is drawn as checked, the third one included.
    if (m_widget->check != BST_UNCHECKED)
        state |= DFCS_CHECKED;
    if (!Wnd()->IsWindowEnabled())
        state |= DFCS_INACTIVE;
    dc.DrawFrameControl(&boxRect, DFC_BUTTON, state);
    CRect text = client;
    if (leftText)
        text.right -= box + 4;
    else
        text.left += box + 4;
    const UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    // Set after AskCtlColor was given the DC, so grey wins over a text colour chosen there.
    if (!Wnd()->IsWindowEnabled())
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc.DrawText(Wnd()->GetWindowText(), &text, format);
}

void ButtonBackend::PaintGroup(CDC& dc, const CRect& client, DWORD)
{
    HBRUSH brush = AskCtlColor(Wnd(), CTLCOLOR_STATIC, dc);
    const CString caption = Wnd()->GetWindowText();
    // The frame's top line runs through the middle of the caption: with text 16 high it starts 8
    // down. An empty caption is measured as "X", so the frame keeps its place without one.
    const CSize extent = dc.GetTextExtent(caption.IsEmpty() ? CString(u"X") : caption);
    CRect frame = client;
    frame.top += extent.cy / 2;
    dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A second rectangle one pixel further in, with the colours swapped, turns the outline into an
    // etched groove.
    frame.DeflateRect(1, 1);
    dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if (caption.IsEmpty())
        return;
    CRect text(client.left + 8, client.top, client.left + 8 + extent.cx + 4, client.top + extent.cy);
    // Filling behind the caption breaks the frame line, so this must follow the frame. The strip
    // is 4 pixels wider than the text, 2 on each side.
    if (brush && dc.GetBkMode() == OPAQUE)
        dc.FillRect(&text, brush);
    else
        dc.FillSolidRect(&text, dc.GetBkColor());
    text.left += 2;
    if (!Wnd()->IsWindowEnabled())
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc.DrawText(caption, &text, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
}

} // namespace

UINT ButtonTypeOfStyle(DWORD style) { return style & BS_TYPEMASK; }

// Types are numbers, not flags: 7 | 0xB gives 0xF, which equals neither part, so it is compared on
// its own.
bool IsGroupFrameType(UINT buttonType) { return buttonType == BS_GROUPBOX || buttonType == (BS_GROUPBOX | BS_OWNERDRAW); }

bool IsGroupFrame(const CWnd* wnd)
{
    // The class is checked because the low style bits mean other things in other window classes.
    // Null is no frame.
    return wnd && wnd->GetClassName().CompareNoCase(u"BUTTON") == 0 && IsGroupFrameType(ButtonTypeOfStyle(wnd->GetStyle()));
}

std::unique_ptr<WidgetBackend> MakeButtonBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ButtonBackend>(wnd, parent);
}

BOOL CButton::Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"BUTTON", caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetState() const { return static_cast<UINT>(const_cast<CButton*>(this)->SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    // Replaces the whole low word, not just the type as BM_SETSTYLE does: the caller must pass
    // BS_LEFTTEXT, BS_MULTILINE or BS_BITMAP again to keep them. The WS_ bits in the high word
    // stay.
    ModifyStyle(0xFFFF, style & 0xFFFF);
    if (redraw)
        Invalidate();
}

void SetButtonBitmap(CButton& button, const CBitmap* bitmap)
{
    button.SendMessage(kSetImage, 0, reinterpret_cast<LPARAM>(bitmap));
}

const CBitmap* GetButtonBitmap(CButton& button)
{
    return reinterpret_cast<const CBitmap*>(button.SendMessage(kGetImage, 0, 0));
}

// Gives the run of the tab order from the nearest starter at or before the control up to the next
// starter. With A and D as starters in A, B, C, D, asking for B gives A, B, C. A control without a
// place in the order comes back alone, and null as a list holding one null.
std::vector<CWnd*> ControlGroupOf(CWnd* control)
{
    CWnd* parent = control ? control->GetParent() : nullptr;
    if (!parent || !parent->IsChild(control))
        return {control};
    // A static text's group bit is the resource compiler's default for a
    // label, not a border its author drew between buttons. A group box is
    // one the person sees: the buttons it frames are a set of their own,
    // marked or not (a dialog that makes its controls at run time).
    const auto starts = [](const CWnd* c) {
        return ((c->GetStyle() & WS_GROUP) && c->GetClassName().CompareNoCase(u"STATIC") != 0) || IsGroupFrame(c);
    };
    const std::vector<CWnd*>& siblings = TabOrderOf(parent);
    const auto self = std::find(siblings.begin(), siblings.end(), control);
    if (self == siblings.end())
        return {control};
    auto first = self;
    while (first != siblings.begin() && !starts(*first))
        --first;
    // Begins after the control, so that its own group mark does not end its group.
    auto last = self + 1;
    while (last != siblings.end() && !starts(*last))
        ++last;
    return std::vector<CWnd*>(first, last);
}

void CButton::Click()
{
    if (!m_hWnd || !IsWindowEnabled() || IsGroupFrame(this))
        return;
    ButtonBackend* b = BackendOf<ButtonBackend>(this);
    const UINT type = GetStyle() & BS_TYPEMASK;
    if (b && (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE)) {
        // Three-state boxes go 0, 1, 2 and back to 0; two-state ones go from any non-zero value to
        // 0. Plain BS_CHECKBOX and BS_RADIOBUTTON are left unchanged, for the parent to set on
        // BN_CLICKED.
        const int next = type == BS_AUTO3STATE ? (b->Button()->check + 1) % 3 : (b->Button()->check ? 0 : 1);
        SetCheck(next);
    } else if (b && type == BS_AUTORADIOBUTTON) {
        for (CWnd* s : ControlGroupOf(this))
            if (s != this && s->GetClassName().CompareNoCase(u"BUTTON") == 0 &&
                (s->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                s->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        SetCheck(BST_CHECKED);
    }
    // Sent last, so the parent's handler reads the new check state.
    NotifyParent(this, BN_CLICKED);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Turns a WM_DRAWITEM handed back to the button into a DrawItem call, so that a button class can
// do its own drawing. FALSE leaves other messages unhandled.
BOOL CButton::OnChildNotify(UINT message, WPARAM, LPARAM lp, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
    if (result)
        *result = TRUE;
    return TRUE;
}
