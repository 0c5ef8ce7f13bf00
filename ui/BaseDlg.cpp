/*
 * Runs an editor dialog: a tool bar with formatting commands for the edit control in p_edit, a tab
 * strip that switches the text between rich and HTML source form, scrolling of the client area,
 * and the rules for which field has the keyboard. OnInitDialog builds the bar and tabs,
 * LayoutControls places the controls, and idle messages refresh the button states through the
 * update handlers. Commands reach the control through p_edit, which can be cleared when the
 * control loses the focus, so methods that open a dialog hold their own pointer. iFormatOn and the
 * control's iForm follow the form shown.
 */
#include "ui/BaseDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/WindowIcon.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/editorbase.h"
#include "ui/Cedit2Doc.h"
#include "ui/DialogBrush.h"
#include "ui/PasteSpecialDlg.h"
#include "ui/ScrollRequest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The buttons in bar order; a 0 makes a separator. OnInitDialog treats index 25 as the Close
// button whichever table p_buttons names, so a table that replaces this one needs its Close there
// too.
const UINT kButtons[] = {
    ID_RICH_CUT, ID_RICH_COPY, ID_RICH_PASTE, 0, ID_RICH_FONT, ID_RICH_COLOR, 0,
    ID_RICH_BULLETS, ID_RICH_NUMBERS, ID_RICH_LETTERS, 0,
    ID_RICH_LARGER, ID_RICH_SMALLER, ID_RICH_BOLD, ID_RICH_ITALIC, ID_RICH_UNDERLINE, 0,
    ID_RICH_ALIGN_LEFT, ID_RICH_ALIGN_CENTER, ID_RICH_ALIGN_RIGHT, 0, ID_EDITOR_PREVIEW, 0,
    ID_EDITOR_DELETE, ID_EDITOR_SPELL, ID_EDITOR_CLOSE,
};
constexpr int kButtonCount = 26;
static_assert(sizeof kButtons / sizeof kButtons[0] == kButtonCount);
constexpr int kCloseButton = 25;

// The character-format members a formatting command writes back as read.
constexpr DWORD kFormatMask = 0xD6FBAFAF;
// The background grey of the tool-bar pictures, which TintBitmap replaces. Its three channels are
// equal, so it compares the same in pixel and COLORREF byte order.
constexpr COLORREF kToolBarKey = 0xC0C0C0;
constexpr int kLineStep = 12;
constexpr int kPageStep = 60;
constexpr std::size_t kMaxTip = 80;

bool Usable(const CWnd* w) { return w && w->IsWindowVisible() && w->IsWindowEnabled(); }

// A button that runs a command, not one that holds a setting the author
// changes in place.
bool IsCommandButton(const CWnd& w)
{
    if (w.GetClassName().CompareNoCase(u"BUTTON") != 0)
        return false;
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared as a whole.
    switch (w.GetStyle() & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_GROUPBOX: return false;
    default: return true;
    }
}

} // namespace

// Both sets of ids are bound to the same handlers, since iAltIds picks which set an editor's Close
// button and tabs use. WM_PAINT and WM_CTLCOLOR have no entry here: the map of BDlg calls the
// overrides virtually.
BEGIN_MESSAGE_MAP(BaseDlg, BDlg)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_QUERYDRAGICON()
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY(TCN_SELCHANGING, IDC_FORM_TABS, OnFormTabChanging)
    ON_NOTIFY(TCN_SELCHANGING, IDC_FORM_TABS_ALT, OnFormTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, IDC_FORM_TABS, OnFormTabChange)
    ON_NOTIFY(TCN_SELCHANGE, IDC_FORM_TABS_ALT, OnFormTabChange)

    ON_COMMAND(ID_RICH_CUT, OnCut)
    ON_COMMAND(ID_RICH_COPY, OnCopy)
    ON_COMMAND(ID_RICH_PASTE, OnPaste)
    ON_COMMAND(ID_EDIT_PASTE_SPECIAL, OnPaste)
    ON_COMMAND(ID_RICH_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_RICH_BOLD, OnBold)
    ON_COMMAND(ID_RICH_ITALIC, OnItalic)
    ON_COMMAND(ID_RICH_UNDERLINE, OnUnderline)
    ON_COMMAND(ID_RICH_LARGER, OnLarger)
    ON_COMMAND(ID_RICH_SMALLER, OnSmaller)
    ON_COMMAND(ID_RICH_FONT, OnFont)
    ON_COMMAND(ID_RICH_COLOR, OnTextColor)
    ON_COMMAND(ID_RICH_ALIGN_LEFT, OnAlignLeft)
    ON_COMMAND(ID_RICH_ALIGN_CENTER, OnAlignCenter)
    ON_COMMAND(ID_RICH_ALIGN_RIGHT, OnAlignRight)
    ON_COMMAND(ID_RICH_BULLETS, OnBullets)
    ON_COMMAND(ID_RICH_NUMBERS, OnNumbers)
    ON_COMMAND(ID_RICH_LETTERS, OnLetters)
    ON_COMMAND(ID_EDITOR_PREVIEW, OnPreviewCommand)
    ON_COMMAND(ID_EDITOR_SPELL, OnSpellCommand)
    ON_COMMAND(ID_EDITOR_DELETE, OnDeleteCommand)
    ON_COMMAND(ID_EDITOR_DELETE_ALT, OnDeleteCommand)
    ON_COMMAND(ID_EDITOR_GLOSSARY, OnGlossary)
    ON_COMMAND(ID_EDITOR_PAGE_HEAD, OnPageHeadCommand)
    ON_COMMAND(ID_EDITOR_PAGE_HEAD_ALT, OnPageHeadCommand)
    ON_COMMAND(ID_EDITOR_CLOSE, OnCloseCommand)
    ON_COMMAND(ID_EDITOR_CLOSE_ALT, OnCloseCommand)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnToggleToolBar)
    ON_COMMAND(ID_EDITOR_CLOSE_CAPTION, OnNothing)

    ON_UPDATE_COMMAND_UI(ID_RICH_CUT, OnUpdateHasControl)
    ON_UPDATE_COMMAND_UI(ID_RICH_COPY, OnUpdateHasControl)
    ON_UPDATE_COMMAND_UI(ID_RICH_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_SPECIAL, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_RICH_BOLD, OnUpdateBold)
    ON_UPDATE_COMMAND_UI(ID_RICH_ITALIC, OnUpdateItalic)
    ON_UPDATE_COMMAND_UI(ID_RICH_UNDERLINE, OnUpdateUnderline)
    ON_UPDATE_COMMAND_UI(ID_RICH_LARGER, OnUpdateControlFormatOn)
    ON_UPDATE_COMMAND_UI(ID_RICH_SMALLER, OnUpdateControlFormatOn)
    ON_UPDATE_COMMAND_UI(ID_RICH_FONT, OnUpdateControlFormatOn)
    ON_UPDATE_COMMAND_UI(ID_RICH_COLOR, OnUpdateControlFormatOn)
    ON_UPDATE_COMMAND_UI(ID_RICH_ALIGN_LEFT, OnUpdateAlignLeft)
    ON_UPDATE_COMMAND_UI(ID_RICH_ALIGN_CENTER, OnUpdateAlignCenter)
    ON_UPDATE_COMMAND_UI(ID_RICH_ALIGN_RIGHT, OnUpdateAlignRight)
    ON_UPDATE_COMMAND_UI(ID_RICH_BULLETS, OnUpdateBullets)
    ON_UPDATE_COMMAND_UI(ID_RICH_NUMBERS, OnUpdateNumbers)
    ON_UPDATE_COMMAND_UI(ID_RICH_LETTERS, OnUpdateLetters)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_PREVIEW, OnUpdatePreview)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_SPELL, OnUpdateSpell)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_DELETE, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_DELETE_ALT, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_GLOSSARY, OnUpdateGlossary)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_PAGE_HEAD, OnUpdatePageHead)
    ON_UPDATE_COMMAND_UI(ID_EDITOR_PAGE_HEAD_ALT, OnUpdatePageHead)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateToolBar)
END_MESSAGE_MAP()

BaseDlg::BaseDlg(UINT templateId, CWnd* parent)
    : BDlg(templateId, parent), p_buttons(kButtons), iButtonCount(kButtonCount), iToolBarId(IDR_EDIT_BAR)
{
}

BaseDlg::~BaseDlg() = default;

// Replaces the key grey with the dialog colour in a vertical shade: the amount added is 0 at row
// 0, 16 at row 8 and 2 at row 15. Below row 16 it turns negative and darkens, so the shade is made
// for pictures 16 pixels high.
void BaseDlg::TintBitmap(CBitmap& bitmap)
{
    std::vector<DWORD> pixels = bitmap.GetBits();
    const int width = bitmap.GetBitmapDimension().cx;
    if (width <= 0)
        return;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] & 0xFFFFFF) != kToolBarKey)
            continue;
        const int row = static_cast<int>(i / static_cast<std::size_t>(width));
        const int amount = 2 * (8 - std::abs(row - 8));
        const auto channel = [amount](BYTE c) { return static_cast<DWORD>(std::clamp(c + amount, 0, 255)); };
        // Pixels hold red above blue, while a COLORREF holds blue above red; the channels are
        // therefore put in place one by one. The top byte of the pixel is kept.
        pixels[i] = (pixels[i] & 0xFF000000) | (channel(GetRValue(DIALOG_COLOR)) << 16) |
                    (channel(GetGValue(DIALOG_COLOR)) << 8) | channel(GetBValue(DIALOG_COLOR));
    }
    bitmap.SetBits(pixels);
}

BOOL BaseDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    m_hIcon = LoadIconResource(IDI_DIALOG);
    SetWindowIcon(*this, m_hIcon);

    p_toolBar = std::make_unique<DlgToolBar>();
    p_toolBar->CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, CRect(0, 0, 0, 0),
                        AFX_IDW_TOOLBAR);
    p_toolBar->LoadToolBar(iToolBarId);

    if (m_buttonPictures.LoadBitmap(iToolBarId)) {
        TintBitmap(m_buttonPictures);
        p_toolBar->SetBitmap(&m_buttonPictures);
    }
    CBitmap disabled;
    if (disabled.LoadBitmap(IDB_EDIT_BAR_DISABLED)) {
        TintBitmap(disabled);
        // The image list is a member because a tool bar does not make its own copy of a list it is
        // given; it has to live as long as the bar draws.
        m_disabledPictures.Create(16, 16, ILC_COLOR8, 0, 4);
        m_disabledPictures.Add(&disabled, CLR_INVALID);
        p_toolBar->SetDisabledImageList(&m_disabledPictures);
    }
    p_toolBar->SetButtons(p_buttons, iButtonCount);

    const UINT closeId = iAltIds ? ID_EDITOR_CLOSE_ALT : ID_EDITOR_CLOSE;
    // The last bar item becomes a gap, and a real button is created over it as a child of the bar.
    // The gap gives the left edge and the height, and the button is made 100 pixels wide.
    p_toolBar->SetButtonInfo(kCloseButton, closeId, TBBS_SEPARATOR, 25);
    CRect place;
    p_toolBar->GetItemRect(kCloseButton, &place);
    place.right = place.left + 100;
    if (!btnClose.Create(LoadResString(ID_EDITOR_CLOSE_CAPTION), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, place,
                         p_toolBar.get(), closeId))
        return FALSE;
    btnClose.SetFont(GetFont());
    btnClose.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);

    p_barTips = std::make_unique<CToolTipCtrl>();
    p_tabTips = std::make_unique<CToolTipCtrl>();
    for (CToolTipCtrl* tips : {p_barTips.get(), p_tabTips.get()})
        if (tips->Create(this)) {
            tips->SetMaxTipWidth(250);
            tips->Activate(TRUE);
        }
    p_toolBar->EnableToolTips(TRUE);
    EnableToolTips(TRUE);

    const UINT tabsId = iAltIds ? IDC_FORM_TABS_ALT : IDC_FORM_TABS;
    tabForm.Create(WS_CHILD | TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE | TCS_BUTTONS | TCS_TOOLTIPS,
                   CRect(50, 50, 250, 250), this, tabsId);
    const UINT captions[] = {IDS_FORM_RICH, IDS_FORM_SOURCE, IDS_FORM_RESTORE, ID_EDITOR_CLOSE_CAPTION};
    for (int i = 0; i < 4; ++i)
        tabForm.InsertItem(i, LoadResString(captions[i]));
    // The strip starts hidden, with the source tab selected. The tab numbers 0 rich, 1 source, 2
    // restore and 3 close are the ones the tab handlers switch on.
    tabForm.ShowWindow(SW_HIDE);
    tabForm.SetFont(GetFont());
    tabForm.SetCurSel(1);
    tabForm.EnableToolTips(TRUE);
    // Tips go on the first three tabs only, each over the tab's rectangle as it is now. The tool
    // ids start at 1, as a tool bound to a rectangle must not have id 0.
    for (int i = 0; i < 3; ++i) {
        CRect tab;
        tabForm.GetItemRect(i, &tab);
        p_tabTips->AddTool(&tabForm, LoadResString(captions[i]), &tab, static_cast<UINT_PTR>(i + 1));
    }
    tabForm.ModifyStyle(0, TCS_OWNERDRAWFIXED);

    ComputePreview();
    iTopY = 20;
    iPosY = iPosX = iScrollX = iScrollY = 0;
    return TRUE;
}

void BaseDlg::ComputePreview()
{
    // Preview is offered only when the last generated site is found on disk: C:\site becomes
    // C:/site/, and that folder, its graphics and its images must all exist. A missing document or
    // a name without a slash leaves it off.
    iCanPreview = 0;
    if (iNoPreview || !p_doc || !p_doc->p_lastGen)
        return;
    CString folder = p_doc->p_lastGen->szFolder;
    folder.Replace(u'\\', u'/');
    if (folder.Find(u'/') < 0)
        return;
    // The folder as the generator names it ends with a slash; one kept
    // without it still names the same subfolders.
    if (folder.Right(1) != u"/")
        folder += u"/";
    if (IsFolder(folder) && IsFolder(folder + u"graphics") && IsFolder(folder + u"images"))
        iCanPreview = 1;
}

void BaseDlg::OnDestroy()
{
    // Tips go before the windows they belong to, and the Close button before the tool bar, which
    // is its parent. The base runs last.
    for (auto* tips : {&p_barTips, &p_tabTips})
        if (*tips) {
            (*tips)->DestroyWindow();
            tips->reset();
        }
    btnClose.DestroyWindow();
    if (p_toolBar) {
        p_toolBar->DestroyWindow();
        p_toolBar.reset();
    }
    tabForm.DestroyWindow();
    BDlg::OnDestroy();
}

BOOL BaseDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    const UINT code = HIWORD(static_cast<DWORD>(wp));
    CWnd* from = reinterpret_cast<CWnd*>(lp);
    // The field the author types in, a plain box as well as a rich one: a
    // window closed over the editor gives the keyboard back to it.
    if (from && (code == EN_SETFOCUS || (code == CBN_SETFOCUS && from->GetClassName().CompareNoCase(u"COMBOBOX") == 0)))
        p_lastField = from;
    // A menu's, a key's, a tool bar's or a command button's command; not a
    // field's notice nor a check box's click.
    const bool command = from ? code == BN_CLICKED && IsCommandButton(*from) : code <= 1;
    const BOOL handled = BDlg::OnCommand(wp, lp);
    // The command has already run here and may have closed the dialog, so GiveKeyboardToField
    // checks the window first.
    if (command && handled)
        GiveKeyboardToField();
    return handled;
}

Cedit2* BaseDlg::LastField()
{
    // Only compared: a field of a tab or row built again may be gone.
    for (CWnd* stop : TabStops())
        if (stop == p_lastEdit)
            return p_lastEdit;
    return nullptr;
}

CWnd* BaseDlg::KeyboardField()
{
    // The field last focused wins if it is usable, then the last rich field, then the first rich
    // field among the stops. The remembered pointers are compared with the current tab stops
    // before use, because their controls may have been destroyed.
    const std::vector<CWnd*> stops = TabStops();
    for (CWnd* stop : stops)
        if (stop == p_lastField && Usable(stop))
            return stop;
    if (Cedit2* last = LastField())
        return last;
    for (CWnd* stop : stops)
        if (auto* field = dynamic_cast<Cedit2*>(stop))
            return field;
    return nullptr;
}

void BaseDlg::ForgetLastField()
{
    p_lastField = nullptr;
    p_lastEdit = nullptr;
}

CWnd* BaseDlg::KeyboardControl(CWnd* last)
{
    // The control that had the keyboard gets it back if it takes input; a command button does not
    // count, so that typing goes on in a field.
    if (Usable(last) && (dynamic_cast<Cedit2*>(last) || !IsCommandButton(*last)))
        return last;
    if (CWnd* field = KeyboardField())
        return field;
    return BDlg::KeyboardControl(last);
}

void BaseDlg::GiveKeyboardToField()
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    CWnd* focus = GetFocus();
    if (!focus || (focus != this && !IsChild(focus)))
        return;
    if (dynamic_cast<Cedit2*>(focus) && Usable(focus))
        return;
    // A list, check box or other control the author was using keeps the focus; only the dialog
    // itself, a command button or an unusable control gives it up.
    if (focus != this && Usable(focus) && !IsCommandButton(*focus))
        return;
    if (CWnd* field = KeyboardField())
        field->SetFocus();
}

void BaseDlg::OnOK()
{
    // PreOK runs while the controls still exist, before the base ends the dialog; the Close
    // command comes through here too.
    PreOK();
    BDlg::OnOK();
}

void BaseDlg::OnCancel() { BDlg::OnCancel(); }

void BaseDlg::OnClose()
{
    if (iCloseBoxCancels) {
        BDlg::OnClose();
        return;
    }
    // Sent to the dialog itself rather than clicked on the tool bar, so that
    // the editor's own binding of its Close command runs.
    SendMessage(WM_COMMAND, iAltIds ? ID_EDITOR_CLOSE_ALT : ID_EDITOR_CLOSE, 0);
}

HBRUSH BaseDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) { return BDlg::OnCtlColor(dc, wnd, ctlColor); }

void BaseDlg::OnPaint()
{
    if (!IsIconic()) {
        BDlg::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

void BaseDlg::PreOK() {}

void BaseDlg::OnPreviewTest() { AfxMessageBox(u"Pagepreview not yet implemented", MB_OK); }

void BaseDlg::OnDelete() { AfxMessageBox(u"insert code to Delete Page/Chapter"); }

void BaseDlg::OnPageHead() {}

void BaseDlg::OnPagePreview() { AfxMessageBox(u"OnPagepreview not yet implemented"); }

void BaseDlg::OnSpellCheck() { AfxMessageBox(u"insert code for Spell checker now"); }

LRESULT BaseDlg::OnKickIdle(WPARAM, LPARAM)
{
    // A modal dialog has no frame window to refresh its bar, so the idle message does it here. The
    // TRUE disables a button whose command has no handler.
    if (p_toolBar && p_toolBar->m_hWnd && p_toolBar->IsWindowVisible())
        p_toolBar->OnUpdateCmdUI(this, TRUE);
    return 0;
}

BOOL BaseDlg::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    UINT_PTR id = header->idFrom;
    // With TTF_IDISHWND the field holds a window handle rather than an id, so the control's id is
    // looked up; it is also the number of the text resource.
    if (info->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(CWnd::FromHandle(reinterpret_cast<HWND>(id))->GetDlgCtrlID());
    CString text = LoadResString(static_cast<UINT>(id));
    // A command's string is the status text, a newline and the tip, so only the part after the
    // newline is shown; a string without one is shown whole.
    const int newline = text.Find(u'\n');
    if (newline >= 0)
        text = text.Mid(newline + 1);
    // At most 79 characters are copied, which leaves room for the null in the 80 of szText.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), kMaxTip - 1);
    std::copy_n(text.GetString(), n, info->szText);
    info->szText[n] = 0;
    info->lpszText = nullptr;
    *result = 0;
    return TRUE;
}

// Layout and scrolling.

EscChoice BaseDlg::AskOnEscTakingTyped(bool unstored)
{
    const EscChoice choice = AskOnEsc(unstored || TypedNumberPending());
    if (choice != EscChoice::Keep)
        return choice;
    TakeTypedNumber();
    // Keep is reported only while the window still exists after the number was taken; without it
    // the answer becomes Stay.
    return m_hWnd ? EscChoice::Keep : EscChoice::Stay;
}

void BaseDlg::LayoutControls()
{
    CRect client, remaining;
    GetClientRect(&client);
    // This first call only asks what area the bars would leave; the controls are then moved out of
    // their way, and a second call places the bars themselves.
    RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, reposQuery, &remaining, &client);
    const int dx = remaining.left - client.left;
    const int dy = remaining.top - iScrollY - client.top + 5;
    // The shift is added to the present position, so a second call of this method would move the
    // controls again.
    for (CWnd* child : Children()) {
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        child->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    }
    RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    if (p_toolBar && p_toolBar->m_hWnd) {
        CRect bar;
        p_toolBar->GetWindowRect(&bar);
        ScreenToClient(&bar);
        p_toolBar->MoveWindow(bar.left, bar.top, bar.Width(), bar.Height() + 3);
    }
}

int BaseDlg::GetScrollExtent()
{
    int lowest = 0;
    for (CWnd* child : Children()) {
        // The control's own style bit is asked, not IsWindowVisible, which would be false for all
        // of them while the dialog itself is still hidden.
        if (!(child->GetStyle() & WS_VISIBLE))
            continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        lowest = std::max(lowest, static_cast<int>(r.bottom));
    }
    CRect client;
    GetClientRect(&client);
    // Bottoms are measured in the scrolled client area, so the scroll position is added back: a
    // lowest edge at 500 with 60 scrolled and 400 visible gives 500 + 60 - 400 + 20 = 180. A
    // negative result means that everything fits.
    return lowest + std::max(iScrollY, 0) - client.Height() + 20;
}

int BaseDlg::ScrollTarget(int bar, UINT code, UINT pos, int current) const
{
    int low = 0, high = 0;
    GetScrollRange(bar, &low, &high);
    // The horizontal codes have the values of the vertical ones.
    return ScrollRequestTarget(code, pos, current, low, high, ScrollSteps{kLineStep, kPageStep, true});
}

CRect BaseDlg::ToolBarPlace() const
{
    CRect place;
    if (p_toolBar && p_toolBar->m_hWnd) {
        p_toolBar->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    return place;
}

void BaseDlg::KeepToolBar(const CRect& place)
{
    if (!p_toolBar || !p_toolBar->m_hWnd)
        return;
    p_toolBar->MoveWindow(place);
    p_toolBar->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void BaseDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // ScrollWindow moves the child windows, the tool bar among them, so its place is noted first
    // and KeepToolBar puts it back on top afterwards.
    const CRect place = ToolBarPlace();
    BDlg::OnVScroll(code, pos, bar);
    // A bar pointer means a scroll-bar control inside the dialog; only the dialog's own bar moves
    // the contents.
    if (bar)
        return;
    if (code != SB_ENDSCROLL) {
        const int target = ScrollTarget(SB_VERT, code, pos, iPosY);
        // The contents move against the scroll: from position 24 to 36 the shift is 24 - 36 = -12,
        // upwards. iTopY follows by the same amount, and iPosY is set only after both have used
        // its old value.
        ScrollWindow(0, iPosY - target);
        iTopY += iPosY - target;
        iPosY = iScrollY = target;
        SetScrollPos(SB_VERT, target);
    }
    KeepToolBar(place);
}

void BaseDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    const CRect place = ToolBarPlace();
    BDlg::OnHScroll(code, pos, bar);
    if (bar)
        return;
    if (code != SB_ENDSCROLL) {
        const int target = ScrollTarget(SB_HORZ, code, pos, iPosX);
        ScrollWindow(iPosX - target, 0);
        iPosX = iScrollX = target;
        SetScrollPos(SB_HORZ, target);
    }
    KeepToolBar(place);
}

BOOL BaseDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    // One wheel notch of 120 changes the position by 120 / -4 = -30. Only iScrollY is changed
    // here; iPosY still holds the old position, from which OnVScroll works out how far to move.
    iScrollY = std::max(0, iScrollY + delta / -4);
    SetScrollPos(SB_VERT, iScrollY);
    OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(iScrollY), nullptr);
    if (p_toolBar && p_toolBar->m_hWnd) {
        p_toolBar->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        p_toolBar->Invalidate();
    }
    return 0;
}

BOOL BaseDlg::WheelScroll(short delta)
{
    int lower = 0;
    int upper = 0;
    GetScrollRange(SB_VERT, &lower, &upper);
    // Half the wheel delta is used, so a notch of 120 moves 60 pixels, held between 0 and the end
    // of the scroll range. iScrollY is left for OnVScroll to set.
    const int target = std::clamp(iScrollY - delta / 2, 0, std::max(upper, 0));
    // The qualified call runs this class's scrolling even where a derived editor overrides
    // OnVScroll.
    BaseDlg::OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(target), nullptr);
    return TRUE;
}

// Commands on the control.

void BaseDlg::OnCut()
{
    if (p_edit)
        p_edit->Cut();
}

void BaseDlg::OnCopy()
{
    if (p_edit)
        p_edit->Copy();
}

void BaseDlg::OnSelectAll()
{
    if (p_edit)
        p_edit->SetSel(0, -1);
}

void BaseDlg::OnPaste()
{
    // The dialog takes the focus: the control is held here, not in p_edit.
    Cedit2* edit = p_edit;
    if (!edit)
        return;
    // In rich mode the author chooses the format first; otherwise the clipboard is pasted as plain
    // text without a question.
    if (edit->IsRichMode()) {
        PasteSpecialDlg dialog(this);
        dialog.AddRichFormats();
        if (dialog.DoModal() == IDOK) {
            CWaitCursor wait;
            SetCapture();
            edit->PasteSpecial(dialog.cfChosen);
            ReleaseCapture();
        }
    } else {
        CWaitCursor wait;
        SetCapture();
        edit->PasteSpecial(CF_TEXT);
        ReleaseCapture();
    }
    edit->SetFocus();
}

void BaseDlg::ToggleEffect(DWORD effect, DWORD maskBits)
{
    if (!Formatting())
        return;
    CHARFORMAT cf;
    p_edit->GetSelectionCharFormat(cf);
    // The effect's mask bit may be missing when the selection is mixed; it is added so that the
    // flipped effect is applied to the whole selection.
    cf.dwMask |= maskBits;
    cf.dwEffects ^= effect;
    p_edit->SetSelectionCharFormat(cf);
}

void BaseDlg::OnBold()
{
    // Only the members uniform over the selection are written back with the
    // new weight: a selection of several sizes or colours keeps them.
    if (!Formatting())
        return;
    CHARFORMAT cf;
    p_edit->GetSelectionCharFormat(cf);
    cf.dwMask = (cf.dwMask & kFormatMask & ~CFM_WEIGHT) | CFM_BOLD;
    cf.dwEffects ^= CFE_BOLD;
    p_edit->SetSelectionCharFormat(cf);
}

void BaseDlg::OnItalic() { ToggleEffect(CFE_ITALIC, CFM_ITALIC); }

void BaseDlg::OnUnderline() { ToggleEffect(CFE_UNDERLINE, CFM_UNDERLINE); }

void BaseDlg::ScaleHeight(double factor)
{
    if (!Formatting())
        return;
    CHARFORMAT cf;
    p_edit->GetSelectionCharFormat(cf);
    // Heights are twips: 240, or 12 points, grows to 276, and the inverse factor brings it back to
    // 240. The cast drops any fraction.
    cf.yHeight = static_cast<LONG>(cf.yHeight * factor);
    cf.dwMask |= CFM_SIZE;
    p_edit->SetSelectionCharFormat(cf);
}

void BaseDlg::OnLarger() { ScaleHeight(1.15); }

void BaseDlg::OnSmaller() { ScaleHeight(0.8695652173913044); }

void BaseDlg::OnFont()
{
    if (!Formatting())
        return;
    Cedit2* edit = p_edit;   // the dialog takes the focus
    CHARFORMAT2 cf;
    edit->GetSelectionCharFormat(cf);
    cf.dwMask |= kFormatMask;
    LOGFONT lf;
    // Twips become points and then pixels: 240 at 96 dots to the inch gives -(240 / 20) * 96 / 72
    // = -16. The minus sign asks for character height rather than cell height.
    lf.lfHeight = -(cf.yHeight / 20) * edit->GetLogPixelsY() / 72;
    lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
    lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    std::copy(std::begin(cf.szFaceName), std::end(cf.szFaceName), std::begin(lf.lfFaceName));
    lf.lfCharSet = cf.bCharSet;
    if (cf.wWeight)
        lf.lfWeight = cf.wWeight;

    CFontDialog dialog(&lf, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dialog.m_cf.rgbColors = cf.crTextColor;
    if (dialog.DoModal() != IDOK)
        return;
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    // The effects start from nothing, which also drops CFE_AUTOCOLOR; with it set the chosen
    // colour would be ignored.
    cf.dwEffects = 0;
    if (chosen.lfItalic)
        cf.dwEffects |= CFE_ITALIC;
    if (chosen.lfWeight >= 600)
        cf.dwEffects |= CFE_BOLD;
    if (chosen.lfUnderline)
        cf.dwEffects |= CFE_UNDERLINE;
    if (chosen.lfStrikeOut)
        cf.dwEffects |= CFE_STRIKEOUT;
    cf.bPitchAndFamily = chosen.lfPitchAndFamily;
    std::copy(std::begin(chosen.lfFaceName), std::end(chosen.lfFaceName), std::begin(cf.szFaceName));
    cf.wWeight = static_cast<WORD>(chosen.lfWeight);
    cf.bCharSet = chosen.lfCharSet;
    // GetSize counts tenths of a point and yHeight twentieths, so 120 for 12 points becomes 240.
    cf.yHeight = dialog.GetSize() * 2;
    cf.crTextColor = dialog.GetColor();
    cf.dwMask |= CFM_FACE | CFM_CHARSET;
    edit->SetSelectionCharFormat(cf);
    edit->SetFocus();
}

void BaseDlg::OnTextColor()
{
    if (!Formatting())
        return;
    Cedit2* edit = p_edit;   // the dialog takes the focus
    CHARFORMAT cf;
    edit->GetSelectionCharFormat(cf);
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    // Text in the automatic colour is drawn in the window text colour, whatever crTextColor holds,
    // so the dialog starts from that.
    const COLORREF start = (cf.dwEffects & CFE_AUTOCOLOR) ? windowText : cf.crTextColor;
    CColorDialog dialog(start, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Choosing the window text colour leaves an automatic colour automatic, so it goes on
    // following the system setting; another colour ends that.
    if (dialog.GetColor() != windowText)
        cf.dwEffects &= ~CFE_AUTOCOLOR;
    cf.crTextColor = dialog.GetColor();
    cf.dwMask |= CFM_COLOR;
    edit->SetSelectionCharFormat(cf);
    edit->SetFocus();
}

void BaseDlg::SetAlignment(WORD alignment)
{
    if (!Formatting())
        return;
    PARAFORMAT pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = alignment;
    p_edit->SetParaFormat(pf);
}

void BaseDlg::OnAlignLeft() { SetAlignment(PFA_LEFT); }

void BaseDlg::OnAlignCenter() { SetAlignment(PFA_CENTER); }

void BaseDlg::OnAlignRight() { SetAlignment(PFA_RIGHT); }

void BaseDlg::ToggleNumbering(WORD numbering)
{
    if (!Formatting())
        return;
    PARAFORMAT2 pf;
    p_edit->GetParaFormat(pf);
    pf.dwMask |= PFM_NUMBERING | PFM_OFFSET;
    pf.dxOffset = 200;
    pf.wNumbering = pf.wNumbering == numbering ? 0 : numbering;
    if (iRichLevel < 2) {
        // Below level 2 the control gets the shorter structure. The copy still carries the size of
        // the longer one, so cbSize is set anew.
        PARAFORMAT plain = pf;
        plain.cbSize = sizeof(PARAFORMAT);
        p_edit->SetParaFormat(plain);
        return;
    }
    pf.dwMask |= PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE;
    pf.wNumberingStart = 1;
    pf.wNumberingStyle = numbering == PFN_ARABIC ? PFNS_NEWNUMBER : PFNS_PERIOD;
    p_edit->SetParaFormat(pf);
}

void BaseDlg::OnBullets() { ToggleNumbering(PFN_BULLET); }

void BaseDlg::OnNumbers() { ToggleNumbering(PFN_ARABIC); }

void BaseDlg::OnLetters() { ToggleNumbering(PFN_UCLETTER); }

void BaseDlg::OnPreviewCommand() { OnPagePreview(); }

void BaseDlg::OnSpellCommand() { OnSpellCheck(); }

void BaseDlg::OnDeleteCommand() { OnDelete(); }

void BaseDlg::OnGlossary()
{
    if (p_doc)
        p_doc->ShowGlossDlg();
}

void BaseDlg::OnPageHeadCommand() { OnPageHead(); }

void BaseDlg::OnCloseCommand() { OnOK(); }

void BaseDlg::OnToggleToolBar()
{
    if (!p_toolBar || !p_toolBar->m_hWnd)
        return;
    p_toolBar->ShowWindow(p_toolBar->IsWindowVisible() ? SW_HIDE : SW_SHOWNOACTIVATE);
}

// Idle states.

void BaseDlg::OnUpdateHasControl(CCmdUI* ui) { ui->Enable(p_edit != nullptr); }

void BaseDlg::OnUpdatePaste(CCmdUI* ui) { ui->Enable(p_edit && p_edit->CanPaste(0)); }

void BaseDlg::OnUpdateControlFormatOn(CCmdUI* ui) { ui->Enable(Formatting()); }

void BaseDlg::UpdateEffect(CCmdUI* ui, DWORD effect)
{
    ui->Enable(iFormatOn != 0);
    CHARFORMAT cf;
    // Without a control the format is not read, and the check below tests p_edit first for the
    // same reason.
    if (p_edit)
        p_edit->GetSelectionCharFormat(cf);
    ui->SetCheck(p_edit && (cf.dwEffects & effect) ? 1 : 0);
}

void BaseDlg::OnUpdateBold(CCmdUI* ui) { UpdateEffect(ui, CFE_BOLD); }

void BaseDlg::OnUpdateItalic(CCmdUI* ui) { UpdateEffect(ui, CFE_ITALIC); }

void BaseDlg::OnUpdateUnderline(CCmdUI* ui) { UpdateEffect(ui, CFE_UNDERLINE); }

void BaseDlg::UpdateAlignment(CCmdUI* ui, WORD alignment)
{
    ui->Enable(iFormatOn != 0);
    PARAFORMAT pf;
    if (p_edit)
        p_edit->GetParaFormat(pf);
    ui->SetCheck(p_edit && pf.wAlignment == alignment ? 1 : 0);
}

void BaseDlg::OnUpdateAlignLeft(CCmdUI* ui) { UpdateAlignment(ui, PFA_LEFT); }

void BaseDlg::OnUpdateAlignCenter(CCmdUI* ui) { UpdateAlignment(ui, PFA_CENTER); }

void BaseDlg::OnUpdateAlignRight(CCmdUI* ui) { UpdateAlignment(ui, PFA_RIGHT); }

void BaseDlg::UpdateNumbering(CCmdUI* ui, WORD numbering, bool needsLevel2)
{
    // Numbers and letters need the numbering members of PARAFORMAT2, which ToggleNumbering sends
    // only from level 2 on; bullets do without them.
    ui->Enable(needsLevel2 ? iFormatOn && iRichLevel >= 2 : Formatting());
    PARAFORMAT pf;
    if (p_edit)
        p_edit->GetParaFormat(pf);
    ui->SetCheck(p_edit && pf.wNumbering == numbering ? 1 : 0);
}

void BaseDlg::OnUpdateBullets(CCmdUI* ui) { UpdateNumbering(ui, PFN_BULLET, false); }

void BaseDlg::OnUpdateNumbers(CCmdUI* ui) { UpdateNumbering(ui, PFN_ARABIC, true); }

void BaseDlg::OnUpdateLetters(CCmdUI* ui) { UpdateNumbering(ui, PFN_UCLETTER, true); }

void BaseDlg::OnUpdatePreview(CCmdUI* ui) { ui->Enable(iCanPreview && !iNoPreview); }

void BaseDlg::OnUpdateSpell(CCmdUI* ui) { ui->Enable(iSpellOn != 0); }

void BaseDlg::OnUpdateDelete(CCmdUI* ui) { ui->Enable(!iNoDelete); }

void BaseDlg::OnUpdateGlossary(CCmdUI* ui) { ui->Enable(iGlossOn != 0); }

void BaseDlg::OnUpdatePageHead(CCmdUI* ui) { ui->Enable(!iNoPageHead); }

void BaseDlg::OnUpdateToolBar(CCmdUI* ui) { ui->SetCheck(p_toolBar && p_toolBar->IsWindowVisible() ? 1 : 0); }

// The form tab strip.

void BaseDlg::OnFormTabChanging(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (!p_edit)
        return;
    // The author's place, for a change that ends in the form left.
    m_formPlace = p_edit->TakePlace();
    try {
        const int leaving = tabForm.GetCurSel();
        // Leaving the source takes the typed text into szHtml; leaving the rich form converts it
        // to HTML, so that OnFormTabChange starts from the current text either way.
        if (leaving == 1) {
            p_edit->GetSourceText();
            szFormText = p_edit->szHtml;
        } else if (leaving == 0) {
            p_edit->RtfToHtml();
        }
    } catch (...) {
    }
}

void BaseDlg::SourceCleanUp(Cedit2& edit)
{
    // The whole text is selected so that both formats reach all of it; it stays selected, which is
    // why callers finish with CaretToStart.
    edit.SetSel(0, -1);
    PARAFORMAT2 pf;
    pf.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE;
    pf.wNumbering = 0;
    pf.wNumberingStyle = 0;
    edit.SetParaFormat(pf);
    // The effects are cleared; heights and weights are left alone, since
    // the format written carries none.
    CHARFORMAT cf;
    cf.dwMask = kFormatMask & ~(CFM_SIZE | CFM_WEIGHT);
    cf.dwEffects = 0;
    edit.SetSelectionCharFormat(cf);
    tabForm.SetCurSel(1);
}

void BaseDlg::CaretToStart(Cedit2& edit)
{
    edit.SetSel(0, 0);
    edit.Invalidate();
}

void BaseDlg::ToSourceForm(Cedit2& edit)
{
    iFormatOn = 0;
    edit.ShowSource();
    szFormText = edit.szHtml;
    SourceCleanUp(edit);
    edit.iForm = 1;
    CaretToStart(edit);
}

void BaseDlg::OnFormTabChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The control is held here for the whole change: the restore question
    // takes the focus, and a control that loses it forgets itself as p_edit.
    Cedit2* edit = p_edit;
    if (!edit)
        return;
    try {
        switch (tabForm.GetCurSel()) {
        case 0:
            iFormatOn = 1;
            edit->HtmlToRtf();
            szFormText = edit->szWork;
            tabForm.SetCurSel(0);
            edit->iForm = 0;
            CaretToStart(*edit);
            break;
        case 1: ToSourceForm(*edit); break;
        case 2:
            if (AfxMessageBox(LoadResString(IDS_FORM_RESTORE_ASK), MB_OKCANCEL) == IDOK) {
                iFormatOn = 0;
                tabForm.SetCurSel(1);
                edit->RevertText();
                SourceCleanUp(*edit);
                edit->iForm = 1;
                CaretToStart(*edit);
            } else {
                // Cancel changes nothing: the control stays in the form it
                // had, rich text or HTML, its tab with it, and the author's
                // place in it. Leaving the rich form took its HTML.
                if (edit->iForm == 0)
                    edit->RichFromHtml();
                edit->PutPlace(m_formPlace);
                tabForm.SetCurSel(edit->iForm == 0 ? 0 : 1);
            }
            // The author goes on in the control the question interrupted.
            if (GetFocus() != edit)
                edit->SetFocus();
            // szFormText has to match the form that was kept or restored: szWork for rich text,
            // szHtml for the source.
            szFormText = edit->iForm == 0 ? edit->szWork : edit->szHtml;
            break;
        case 3:
            iFormatOn = 0;
            edit->ShowSource();
            szFormText = edit->szHtml;
            edit->iForm = 1;
            tabForm.SetCurSel(1);
            // The flag is raised only around the focus change, so that this loss of focus can be
            // told from an ordinary one.
            edit->iCommitting = 1;
            SetFocus();
            edit->iCommitting = 0;
            break;
        default: break;
        }
    } catch (...) {
    }
    Invalidate();
}
