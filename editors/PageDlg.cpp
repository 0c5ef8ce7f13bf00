/*
 * Shows one chapter in a tabbed window whose controls are built by code on each show and dropped
 * on hide. A row command runs one path: CollectFields copies the controls into `ctl.fields`, the
 * PageCtl operation works on those and on the course, then ShowFields, ShowTab and LayoutRows
 * bring the result back. A tab is stored while `ctl.iCurTab` still names it, before the next one
 * is set up. `iReady` is 0 while code sets spins or builds controls, so their change messages are
 * not taken for the author's. The dialog is also the PageCtlUi through which the controller runs
 * further dialogs.
 */
#include "editors/PageDlg.h"

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/CloseModelessEditor.h"
#include "editors/PageButtonPictures.h"
#include "editors/PageStrings.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigBull.h"
#include "platform/core/Resources.h"
#include "platform/window/ButtonBitmap.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/editorbase.h"
#include "ui/HeadDlg.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/MoveRowDlg.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"
#include "ui/TypingCaret.h"

#include <algorithm>

namespace {

constexpr UINT kNote = 105;
constexpr UINT kRowCountSpin = 3507;
constexpr UINT kRowCountEdit = 3506;
constexpr UINT kDeletePage = 280;
constexpr UINT kDeleteChapter = 281;
// Several ids from here on serve twice, as the control's id and as the id of the string it shows
// (see the `Res` calls in CreateControls). Renumbering one also changes which string is loaded.
constexpr UINT kLabelText3 = 14499;
constexpr UINT kLabelText = 14497;
constexpr UINT kLabelTitle = 14495;
// The row commands and the span and keep controls use base + row, counted from 0: the delete
// button of row 3 is 24650 + 3 = 24653. The bases lie 50 apart, so the 30 rows of one control
// never run into the range of the next.
constexpr UINT kRowMedia = 24450;
constexpr UINT kRowLevelUp = 24500;
constexpr UINT kRowLevelDown = 24550;
constexpr UINT kRowUp = 24600;
constexpr UINT kRowDown = 24900;
constexpr UINT kRowDelete = 24650;
constexpr UINT kRowInsert = 24700;
constexpr UINT kRowSpanEdit = 24750;
constexpr UINT kRowSpan = 24800;
constexpr UINT kRowLevel = 24850;
constexpr UINT kRowKeep = 24950;
constexpr UINT kDrillDownLabel = 15264;
constexpr UINT kTipLabel = 14455;
constexpr UINT kItsTrueLabel = 24368;
constexpr UINT kTestChapter = 25011;
constexpr UINT kNoTitlePage = 17112;
constexpr UINT kNoPageList = 17113;
constexpr UINT kNoChapterNumber = 5668;

// Distance from the top of one row to the top of the next. The row's text field is 10 less, which
// leaves the gap between rows.
constexpr int kPageRowPitch = 105;
constexpr int kPageMinWidth = 850;
// At this window width or below, LayoutRows leaves the controls where they are and only repaints.
constexpr int kNarrowest = 490;

// The item buttons in their row, with the strings of their labels.
constexpr UINT kItemCommands[] = {PageIds::kTellMore, PageIds::kTryThis, PageIds::kStepByStep,
                                  PageIds::kLink,     PageIds::kQuiz,    PageIds::kTest};
// Runs parallel to kItemCommands: one index k picks the command, the label, the button in
// `Controls::items` and the picture asked of PageButtonPictures. A new item needs the same place
// in each, and the arrays of 6 in Controls must grow with it.
constexpr UINT kItemLabels[] = {14449, 14456, 14451, 14518, 14450, 14547};

bool Maximized(const CWnd& wnd)
{
    return (wnd.GetStyle() & WS_MAXIMIZE) != 0;
}

// A string that is absent or empty gives a visible marker, so the control shows that its text is
// missing instead of standing blank.
CString Res(UINT id)
{
    CString text = LoadResString(id);
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}

} // namespace

// The controls of one row position, not of one bullet. When rows move, the controller moves the
// contents and ShowFields writes them into these controls, which keep their ids and their index.
struct PageDlg::Row {
    Cedit2 edit;
    PictureBtn media;
    CButton levelUp;
    CButton levelDown;
    CButton up;
    CButton down;
    CButton del;
    CButton ins;
    CButton keep;
    CStatic level;
    CSpinButtonCtrl span;
    CEdit spanEdit;
};

// Everything CreateControls builds, held as one object so that hiding the editor can drop it in
// one step. Its absence is the sign that nothing is shown, which is why so many methods test
// `m_controls` first. Members are destroyed in reverse order of declaration, so their order
// matters.
struct PageDlg::Controls {
    PageButtonPictures pictures;  // first: it outlives the buttons showing them
    CStatic labelTitle;
    CStatic labelText;
    CStatic labelText3;
    CStatic note;
    Cedit2 chapTitle;
    Cedit2 text;
    Cedit2 text3;
    CButton testChapter;
    CButton noTitlePage;
    CButton noPageList;
    CButton noChapterNumber;
    CButton deleteChapter;
    CButton deletePage;
    CStatic rowCountLabel;
    CEdit rowCountEdit;
    CSpinButtonCtrl rowCount;
    // All 30 rows are created at once. Those past `ctl.iRowCnt` stay hidden, so changing the row
    // count creates and destroys no windows.
    std::array<Row, PageCtl::kMaxRows> rows;
    CButton tip;
    CStatic tipLabel;
    Cedit2 tipText;
    CButton itsTrue;
    CStatic itsTrueLabel;
    Cedit2 itsTrueText;
    std::array<CButton, 6> items;
    std::array<CStatic, 6> itemLabels;
    std::array<PictureBtn, PageCtl::kMaxDrillDowns> dd;
    std::array<CStatic, PageCtl::kMaxDrillDowns> ddLabels;
    CToolTipCtrl tips;
};

// Ranged entries hand over the id, from which one handler works out the row. The spins are heard
// through EN_CHANGE of their read-only buddy fields, which also fires when code sets a spin; the
// handlers therefore test `iReady`. Check boxes without an entry here, such as kRowKeep, are
// simply read by CollectFields.
BEGIN_MESSAGE_MAP(PageDlg, BaseDlg)
    ON_NOTIFY(TCN_SELCHANGING, IDC_PAGE_TABS, OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PAGE_TABS, OnTabChange)
    ON_COMMAND(kDeletePage, OnDeletePage)
    ON_COMMAND(kDeleteChapter, OnDeleteChapter)
    ON_COMMAND(IDC_PAGE_OK, OnOK)
    ON_COMMAND(IDC_PAGE_SPELL, OnSpellCheck)
    ON_COMMAND(IDC_PAGE_GLOSSARY, OnGlossaryButton)
    ON_EN_CHANGE(kRowCountEdit, OnRowCountChange)
    ON_CONTROL_RANGE(EN_CHANGE, kRowSpanEdit, kRowSpanEdit + 29, OnSpanChange)
    ON_COMMAND_RANGE(kRowMedia, kRowMedia + 29, OnRowCommand)
    ON_COMMAND_RANGE(kRowLevelUp, kRowLevelUp + 29, OnRowCommand)
    ON_COMMAND_RANGE(kRowLevelDown, kRowLevelDown + 29, OnRowCommand)
    ON_COMMAND_RANGE(kRowUp, kRowUp + 29, OnRowCommand)
    ON_COMMAND_RANGE(kRowDown, kRowDown + 29, OnRowCommand)
    ON_COMMAND_RANGE(kRowDelete, kRowDelete + 29, OnRowCommand)
    ON_COMMAND_RANGE(kRowInsert, kRowInsert + 29, OnRowCommand)
    ON_COMMAND_RANGE(PageIds::kTellMore, PageIds::kQuiz, OnItemCommand)
    ON_COMMAND(PageIds::kItsTrue, OnItsTrue)
    ON_COMMAND(PageIds::kTip, OnTip)
    ON_COMMAND_RANGE(PageIds::kTest, PageIds::kTest, OnItemCommand)
    ON_COMMAND_RANGE(PageIds::kDrillDown, PageIds::kDrillDown + 6, OnDrillDownCommand)
    ON_COMMAND_RANGE(kNoTitlePage, kNoPageList, OnChapterOption)
    ON_COMMAND_RANGE(kTestChapter, kTestChapter, OnChapterOption)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

PageDlg::PageDlg(CTovrin1Doc& doc) : BaseDlg(IDD_PAGE_EDITOR, nullptr), ctl(doc, *this)
{
    p_doc = &doc;
}

// The window goes here, while the members of this class still exist, so messages sent during its
// destruction meet a complete object.
PageDlg::~PageDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

// A successful Create runs OnInitDialog, but no page controls exist yet. `iReady` therefore stays
// 0, which holds layout off until ShowDlg has built them.
bool PageDlg::CreateFor(CTovrin1Doc& doc)
{
    p_doc = &doc;
    if (!Create(IDD_PAGE_EDITOR, nullptr))
        return false;
    iCreated = 1;
    iReady = 0;
    return true;
}

bool PageDlg::IsVisible() const
{
    return m_hWnd && IsWindowVisible();
}

void PageDlg::Focus()
{
    // The keyboard is taken only when the system let the window come to the front.
    if (m_hWnd && SetForegroundWindow())
        SetFocus();
}

// Drops the controls before their parent window and stores nothing. A caller that wants the typed
// text kept must store it first.
void PageDlg::DestroyEditor()
{
    DestroyControls();
    if (m_hWnd)
        DestroyWindow();
    iCreated = 0;
}

BOOL PageDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    tabCtrl.SubclassDlgItem(IDC_PAGE_TABS, this);
    ctl.iRowCnt = -1;
    ctl.iTabKind = 0;
    ctl.iPrevTabKind = -1;
    iCreated = 1;
    // Every window starts at the template's size, so its first show grows it.
    iFirstShow = 1;
    LayoutControls();
    // FALSE tells the dialog manager that it should not choose the focus itself; ShowDlg gives it
    // to the tab strip later.
    return FALSE;
}

// --- Showing and hiding ---

BOOL PageDlg::ShowDlg(int command)
{
    if (!m_hWnd)
        return FALSE;
    // The remembered fields are keyed by tab number only, and the next show may be of another
    // chapter, where the same numbers mean other pages.
    m_tabField.clear();
    if (command != SW_SHOW) {
        // Every command other than SW_SHOW ends here. The controls go together with whatever they
        // hold, so storing has to come before the hide.
        DestroyControls();
        iMaximized = 0;
        ctl.ClearTabs();
        tabCtrl.DeleteAllItems();
        return ShowWindow(command);
    }
    iMaximized = Maximized(*this) ? 1 : 0;
    // The order counts: FillTabs gives the controller its tabs and sets up tab 0, CreateControls
    // makes the windows and sets `iReady`, and only then can Refresh fill and place them.
    // LayoutRows would return at once if `iReady` were still 0.
    ctl.FillTabs();
    CreateControls();
    Refresh();
    iReady = 1;
    SetCaption();
    tabCtrl.SetFocus();
    return ShowWindow(iMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
}

void PageDlg::CreateControls()
{
    // `m_controls` exists from early on in this method, so it is `iReady` at 0 that keeps the
    // change messages of half-built spins out of OnRowCountChange and OnSpanChange.
    iBuilding = 1;
    iReady = 0;
    if (iFirstShow) {
        // A new window grows to show more rows on its first show only.
        CRect window;
        GetWindowRect(&window);
        // The width is the larger of the template's less 20 and 850: 900 gives 880, while 860
        // gives 850. The height always gains 260.
        SetWindowPos(nullptr, 0, 0, std::max(static_cast<int>(window.Width()) - 20, kPageMinWidth), static_cast<int>(window.Height()) + 260,
                     SWP_NOMOVE | SWP_NOZORDER);
        iFirstShow = 0;
    }
    m_controls = std::make_unique<Controls>();
    Controls& c = *m_controls;
    CFont* font = GetFont();
    // A placeholder size. The controls are created without WS_VISIBLE, so nobody sees them there:
    // ShowTab decides which appear and LayoutRows puts them in place.
    const CRect none(0, 0, 10, 10);
    auto label = [&](CStatic& s, UINT id, const CString& text, DWORD style = SS_LEFT) {
        s.Create(text, WS_CHILD | style, none, this, id);
        s.SetFont(font);
    };
    auto edit = [&](Cedit2& e, UINT id, DWORD style) {
        e.Create(WS_CHILD | WS_TABSTOP | style, none, this, id);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.Setup(p_doc, 0);
        e.LimitText(kTextLimit);
        e.SetHTML(CString());
    };
    auto button = [&](CButton& b, UINT id, const CString& text, DWORD style = BS_PUSHBUTTON) {
        b.Create(text, WS_CHILD | WS_TABSTOP | style, none, this, id);
        b.SetFont(font);
    };
    label(c.labelTitle, kLabelTitle, Res(kLabelTitle));
    label(c.labelText, kLabelText, Res(kLabelText));
    label(c.labelText3, kLabelText3, Res(kLabelText3));
    label(c.note, kNote, Res(IDS_CHAPTER_NOTE));
    edit(c.chapTitle, PageIds::kChapTitle, ES_AUTOHSCROLL);
    edit(c.text, PageIds::kPageTitle, ES_MULTILINE | ES_WANTRETURN);
    edit(c.text3, PageIds::kPageText, ES_MULTILINE | WS_VSCROLL);
    button(c.testChapter, kTestChapter, Res(kTestChapter), BS_AUTOCHECKBOX | BS_MULTILINE);
    button(c.noTitlePage, kNoTitlePage, Res(kNoTitlePage), BS_AUTOCHECKBOX);
    button(c.noPageList, kNoPageList, Res(kNoPageList), BS_AUTOCHECKBOX);
    button(c.noChapterNumber, kNoChapterNumber, Res(kNoChapterNumber), BS_AUTOCHECKBOX);
    button(c.deleteChapter, kDeleteChapter, Res(IDS_DELETE_CHAPTER));
    button(c.deletePage, kDeletePage, Res(IDS_DELETE_PAGE));
    label(c.rowCountLabel, IDS_ROW_COUNT_LABEL, Res(IDS_ROW_COUNT_LABEL), SS_RIGHT);
    c.rowCountEdit.Create(WS_CHILD | ES_READONLY | ES_RIGHT, none, this, kRowCountEdit);
    c.rowCountEdit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    c.rowCountEdit.SetFont(font);
    c.rowCount.Create(WS_CHILD | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, none, this, kRowCountSpin);
    // With UDS_SETBUDDYINT the spin writes its position into this read-only field, which is how a
    // click on the arrows ends up in OnRowCountChange.
    c.rowCount.SetBuddy(&c.rowCountEdit);
    c.rowCount.SetRange(0, PageCtl::kMaxRows);
    c.rowCount.SetBase(10);
    for (int i = 0; i < PageCtl::kMaxRows; ++i) {
        Row& r = c.rows[static_cast<std::size_t>(i)];
        const UINT n = static_cast<UINT>(i);
        edit(r.edit, PageIds::kRowText + n, ES_MULTILINE | WS_VSCROLL);
        // Owner-drawn: the button paints the row's figure and sound itself, and ShowRows hands
        // them over. It gets the document here, before either is set.
        r.media.Create(Res(IDS_MEDIA_BUTTON), WS_CHILD | BS_OWNERDRAW, none, this, kRowMedia + n);
        r.media.pDoc = p_doc;
        button(r.levelUp, kRowLevelUp + n, u">", BS_PUSHBUTTON | BS_BITMAP);
        button(r.levelDown, kRowLevelDown + n, u"<", BS_PUSHBUTTON | BS_BITMAP);
        button(r.up, kRowUp + n, u"^", BS_PUSHBUTTON | BS_BITMAP);
        button(r.down, kRowDown + n, u"v", BS_PUSHBUTTON | BS_BITMAP);
        SetButtonBitmap(r.levelUp, c.pictures.Row(PageButtonPictures::kLevelIn));
        SetButtonBitmap(r.levelDown, c.pictures.Row(PageButtonPictures::kLevelOut));
        SetButtonBitmap(r.up, c.pictures.Row(PageButtonPictures::kRowUp));
        SetButtonBitmap(r.down, c.pictures.Row(PageButtonPictures::kRowDown));
        button(r.del, kRowDelete + n, u"-");
        button(r.ins, kRowInsert + n, u"+");
        button(r.keep, kRowKeep + n, Res(IDS_KEEP_LINES), BS_AUTOCHECKBOX);
        label(r.level, kRowLevel, u"1");
        r.spanEdit.Create(WS_CHILD | ES_READONLY | ES_RIGHT, none, this, kRowSpanEdit + n);
        r.spanEdit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.spanEdit.SetFont(font);
        r.span.Create(WS_CHILD | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, none, this, kRowSpan + n);
        r.span.SetBuddy(&r.spanEdit);
        r.span.SetRange(0, PageCtl::kMaxRows);
        r.span.SetBase(10);
    }
    button(c.tip, PageIds::kTip, Res(kTipLabel), BS_PUSHBUTTON | BS_BITMAP);
    label(c.tipLabel, kTipLabel, Res(kTipLabel), SS_CENTER);
    edit(c.tipText, PageIds::kTipText, ES_MULTILINE | WS_VSCROLL);
    button(c.itsTrue, PageIds::kItsTrue, Res(IDS_ITSTRUE_BUTTON), BS_PUSHBUTTON | BS_BITMAP);
    label(c.itsTrueLabel, kItsTrueLabel, Res(kItsTrueLabel), SS_CENTER);
    edit(c.itsTrueText, PageIds::kItsTrueText, ES_MULTILINE | WS_VSCROLL);
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        button(c.items[k], kItemCommands[k], Res(kItemLabels[k]), BS_PUSHBUTTON | BS_BITMAP);
        label(c.itemLabels[k], kItemLabels[k], Res(kItemLabels[k]), SS_CENTER);
    }
    for (std::size_t k = 0; k < c.dd.size(); ++k) {
        const UINT n = static_cast<UINT>(k);
        // Slot -1 belongs to no drill-down, so the default wording is used. ShowItems later writes
        // each slot's own title into the label below the button.
        c.dd[k].Create(ctl.DrillDownLabel(-1, false), WS_CHILD | BS_OWNERDRAW, none, this, PageIds::kDrillDown + n);
        c.dd[k].pDoc = p_doc;
        c.dd[k].iMode = 1;
        label(c.ddLabels[k], kDrillDownLabel + n, ctl.DrillDownLabel(-1, true), SS_CENTER);
    }
    c.tipText.iNoGrow = 1;
    c.itsTrueText.iNoGrow = 1;
    // The hints are optional: if the tooltip window cannot be created, the rest of the editor
    // works without it.
    if (c.tips.Create(this)) {
        c.tips.SetMaxTipWidth(250);
        // Hints load their string directly and not through `Res`, so a missing one does not show
        // the marker text.
        auto tip = [&c](CWnd& control, UINT text) { c.tips.AddTool(&control, LoadResString(text)); };
        tip(c.testChapter, IDS_TEST_CHAPTER_TIP);
        tip(c.noChapterNumber, IDS_NO_CHAPTER_NUMBER_TIP);
        tip(c.tip, IDS_TIP_TIPBOX);
        tip(c.itsTrue, IDS_TIP_ITSTRUE);
        for (Row& r : c.rows) {
            tip(r.media, IDS_TIP_MEDIA);
            tip(r.levelUp, IDS_TIP_LEVEL_UP);
            tip(r.levelDown, IDS_TIP_LEVEL_DOWN);
            tip(r.up, IDS_TIP_ROW_UP);
            tip(r.down, IDS_TIP_ROW_DOWN);
            tip(r.del, IDS_TIP_ROW_DELETE);
            tip(r.ins, IDS_TIP_ROW_INSERT);
            tip(r.keep, IDS_KEEP_LINES_TIP);
            tip(r.spanEdit, IDS_TIP_SPAN);
        }
        c.tips.Activate(TRUE);
    }
    iBuilding = 0;
    iReady = 1;
}

void PageDlg::DestroyControls()
{
    if (!m_controls)
        return;
    // Cleared before the fields are deleted, so that it cannot go on pointing at one of them.
    p_edit = nullptr;
    m_controls.reset();
}

// --- Controls and controller ---

void PageDlg::CollectFields()
{
    // Reads only what the current tab uses; the other values in `fields` keep what the controller
    // put there. Nothing reaches the course here: that takes `ctl.StorePage` or another controller
    // operation.
    if (!m_controls)
        return;
    Controls& c = *m_controls;
    PageCtl::Fields& f = ctl.fields;
    if (ctl.iTabKind == 0) {
        f.title = c.chapTitle.GetHTML();
        // The order is fixed by `Fields::option`: no title page, no page list, test chapter, no
        // chapter number. ShowFields reads the same four places back.
        f.option = {c.noTitlePage.GetCheck() == 1, c.noPageList.GetCheck() == 1, c.testChapter.GetCheck() == 1,
                    c.noChapterNumber.GetCheck() == 1};
    }
    f.text = c.text.GetHTML();
    f.text3 = c.text3.GetHTML();
    if (ctl.iTabKind == 1) {
        // Stops at the row count, so hidden rows never overwrite `fields`. The count is -1 before
        // a page has been set up, and then no row is read.
        for (int i = 0; i < ctl.iRowCnt && i < PageCtl::kMaxRows; ++i) {
            Row& r = c.rows[static_cast<std::size_t>(i)];
            f.row[static_cast<std::size_t>(i)] = r.edit.GetHTML();
            f.keepLines[static_cast<std::size_t>(i)] = r.keep.GetCheck() == 1 ? 1 : 0;
        }
        // The box fields are always there but may be disabled and empty. Their text is taken only
        // when the page really has the box.
        if (ctl.iHasTip)
            f.tip = c.tipText.GetHTML();
        if (ctl.iHasItsTrue)
            f.itsTrue = c.itsTrueText.GetHTML();
    }
}

// The reverse of CollectFields, with `how` passed on to each text field. It overwrites what the
// controls hold, so typed text survives only if it was collected or stored before.
void PageDlg::ShowFields(Cedit2::Showing how)
{
    if (!m_controls)
        return;
    Controls& c = *m_controls;
    const PageCtl::Fields& f = ctl.fields;
    c.chapTitle.Show(f.title, how);
    c.text.Show(f.text, how);
    c.text3.Show(f.text3, how);
    c.noTitlePage.SetCheck(f.option[0]);
    c.noPageList.SetCheck(f.option[1]);
    c.testChapter.SetCheck(f.option[2]);
    c.noChapterNumber.SetCheck(f.option[3]);
    // Goes through all 30 rows, not just those in use. Rows past the count are emptied, so a row
    // added later does not come up with the text of a deleted one.
    for (int i = 0; i < PageCtl::kMaxRows; ++i) {
        Row& r = c.rows[static_cast<std::size_t>(i)];
        const bool used = ctl.iTabKind == 1 && i < ctl.iRowCnt;
        r.edit.Show(used ? f.row[static_cast<std::size_t>(i)] : CString(), how);
        r.keep.SetCheck(used ? f.keepLines[static_cast<std::size_t>(i)] : 0);
        CString level;
        level.Format(u"%ld", static_cast<long>(ctl.iLevel[static_cast<std::size_t>(i)]));
        r.level.SetWindowText(level);
    }
    c.tipText.Show(ctl.iHasTip ? f.tip : CString(), how);
    c.itsTrueText.Show(ctl.iHasItsTrue ? f.itsTrue : CString(), how);
}

void PageDlg::StorePage()
{
    CollectFields();
    ctl.StorePage();
}

// False means nothing was stored: there is no editor, or it is hidden for a reason other than the
// course being hidden with it. `iCreated` is tested first, so the window is asked only when there
// should be one.
bool PageDlg::StoreShown()
{
    if (!iCreated || !(IsWindowVisible() || HiddenWithCourse()))
        return false;
    StorePage();
    return true;
}

// Works against StoreShown: here the course's values replace those in the controls. Whoever
// changes the course under an open editor should call StoreShown first, or text typed since the
// last store is lost.
bool PageDlg::ShowStored()
{
    if (!iCreated || !IsWindowVisible())
        return false;
    // The same elements, their texts changed: every field keeps its form
    // and the author's place.
    ctl.ReloadPage();
    Refresh(Cedit2::Showing::Again);
    return true;
}

void PageDlg::Refresh(Cedit2::Showing how)
{
    // Only the count is compared. With an equal number of tabs just the captions are rewritten,
    // which keeps the strip from being rebuilt after every command; a page added or removed makes
    // the counts differ and rebuilds it.
    const bool same = tabCtrl.GetItemCount() == ctl.TabCount();
    if (!same) {
        tabCtrl.DeleteAllItems();
        for (int t = 0; t < ctl.TabCount(); ++t)
            tabCtrl.InsertItem(t, ctl.tabText[static_cast<std::size_t>(t)]);
    } else {
        for (int t = 0; t < ctl.TabCount(); ++t) {
            TCITEM item{};
            item.mask = TCIF_TEXT;
            // TCITEM wants a writable pointer because the same structure also serves for reading;
            // setting an item does not write through it.
            item.pszText = const_cast<char16_t*>(ctl.tabText[static_cast<std::size_t>(t)].GetString());
            tabCtrl.SetItem(t, &item);
        }
    }
    // Selecting a tab from code sends no TCN_SELCHANGE, so this does not lead back into
    // OnTabChange.
    tabCtrl.SetCurSel(ctl.iCurTab);
    ShowFields(how);
    ShowTab();
    SetRowCountSpin();
    LayoutRows();
    SetCaption();
}

void PageDlg::SetRowCountSpin()
{
    if (!m_controls)
        return;
    // Setting the spin changes its buddy field and sends EN_CHANGE, which must not count as the
    // author asking for rows. The old value is put back instead of 1, so a call made while the
    // editor is not ready leaves it so.
    const int ready = iReady;
    iReady = 0;
    m_controls->rowCount.SetPos(std::max(ctl.iRowCnt, 0));
    iReady = ready;
}

void PageDlg::SetCaption()
{
    // Chapters are counted from 0 and need the 1 added. Page tabs follow the chapter tab 0, so
    // their index is already the page number: chapter index 2 gives "3. Heading" on the chapter
    // tab and "3.4 Heading" on tab 4.
    CString caption;
    if (ctl.iTabKind == 0)
        caption.Format(u"%ld. %s", static_cast<long>(ctl.iChap + 1), ctl.ChapterText());
    else
        caption.Format(u"%ld.%ld %s", static_cast<long>(ctl.iChap + 1), static_cast<long>(ctl.iCurTab),
                       ctl.ChapterText());
    SetWindowText(caption);
}

// Needs `m_controls` and reads the check boxes themselves, not `fields`, so a click takes effect
// before anything is collected. A box that is disabled here keeps its check mark, and
// CollectFields still reads it.
void PageDlg::ApplyChapterRules()
{
    Controls& c = *m_controls;
    const bool noTitle = c.noTitlePage.GetCheck() == 1;
    const bool noList = c.noPageList.GetCheck() == 1;
    const bool test = c.testChapter.GetCheck() == 1;
    c.note.ShowWindow(noTitle || noList ? SW_HIDE : SW_SHOW);
    // The chapter tab borrows the picture button of row 0 for the chapter's own picture, which has
    // no use without a title page.
    c.rows[0].media.EnableWindow(!noTitle && MediaDialogSlot() ? TRUE : FALSE);
    c.text3.EnableWindow(!noTitle);
    c.noPageList.EnableWindow(!noTitle && !test);
    c.noTitlePage.EnableWindow(ctl.iChapOptionsEnabled);
    c.testChapter.EnableWindow(ctl.iChapOptionsEnabled);
}

void PageDlg::ShowTab()
{
    if (!m_controls)
        return;
    Controls& c = *m_controls;
    const bool chapter = ctl.iTabKind == 0;
    const int chapterShow = chapter ? SW_SHOW : SW_HIDE;
    const int pageShow = chapter ? SW_HIDE : SW_SHOW;
    for (CWnd* w : std::initializer_list<CWnd*>{&c.labelTitle, &c.chapTitle, &c.testChapter, &c.noTitlePage,
                                                 &c.noPageList, &c.noChapterNumber})
        w->ShowWindow(chapterShow);
    // The fields `text` and `text3` serve both kinds of tab with different meanings, so only their
    // labels change.
    c.labelText.SetWindowText(Res(chapter ? kLabelText : IDS_PAGE_TITLE_LABEL));
    c.labelText3.SetWindowText(Res(chapter ? kLabelText3 : IDS_PAGE_TEXT_LABEL));
    c.labelText.ShowWindow(SW_SHOW);
    c.labelText3.ShowWindow(SW_SHOW);
    c.text.ShowWindow(SW_SHOW);
    c.text3.ShowWindow(SW_SHOW);
    // ApplyChapterRules may have disabled this field on a chapter without a title page. It has to
    // be enabled again here or it would stay locked on the page tabs.
    c.text3.EnableWindow(TRUE);
    for (CWnd* w : std::initializer_list<CWnd*>{&c.rowCountLabel, &c.rowCountEdit, &c.rowCount, &c.tip,
                                                 &c.tipLabel, &c.tipText, &c.itsTrue, &c.itsTrueLabel,
                                                 &c.itsTrueText})
        w->ShowWindow(pageShow);
    // Closing, spelling and deleting are the tool bar's.
    c.deleteChapter.ShowWindow(SW_HIDE);
    c.deletePage.ShowWindow(SW_HIDE);
    for (UINT id : {static_cast<UINT>(IDC_PAGE_OK), static_cast<UINT>(IDC_PAGE_SPELL)})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->ShowWindow(SW_HIDE);
    if (chapter) {
        c.note.ShowWindow(SW_SHOW);
        ApplyChapterRules();
    } else {
        c.note.ShowWindow(SW_HIDE);
    }
    ShowRows();
    ShowItems();
}

void PageDlg::ShowRows()
{
    Controls& c = *m_controls;
    const bool page = ctl.iTabKind == 1;
    for (int i = 0; i < PageCtl::kMaxRows; ++i) {
        Row& r = c.rows[static_cast<std::size_t>(i)];
        const std::size_t n = static_cast<std::size_t>(i);
        const bool used = page && i < ctl.iRowCnt;
        const int show = used ? SW_SHOW : SW_HIDE;
        for (CWnd* w : std::initializer_list<CWnd*>{&r.edit, &r.levelUp, &r.levelDown, &r.up, &r.down, &r.del,
                                                     &r.ins, &r.keep, &r.level})
            w->ShowWindow(show);
        // On a page tab the button needs a row in use, on the chapter tab only row 0 has one.
        // `iButtonShown` takes it away from rows covered by the span of a picture above.
        const bool media = (page ? used : i == 0) && ctl.iButtonShown[n];
        r.media.ShowWindow(media ? SW_SHOW : SW_HIDE);
        r.media.EnableWindow(MediaDialogSlot() ? TRUE : FALSE);
        r.media.SetFigure(ctl.p_rowFig[n]);
        r.media.SetAudio(ctl.p_rowAudio[n]);
        // A span is offered only for a row whose figure has an `iAlign` other than 0.
        const bool span = used && ctl.p_rowFig[n] && ctl.p_rowFig[n]->iAlign != 0;
        const int ready = iReady;
        // Range and position both reach the buddy field, and OnSpanChange itself calls this
        // method; without the guard the two could call each other. The range comes first, so the
        // position is set against this row's limit and not the previous one.
        iReady = 0;
        r.span.SetRange(1, std::max(ctl.iMaxSpan[n], 1));
        r.span.SetPos(std::max(ctl.iSpan[n], 1));
        iReady = ready;
        r.span.ShowWindow(span ? SW_SHOW : SW_HIDE);
        r.spanEdit.ShowWindow(span ? SW_SHOW : SW_HIDE);
    }
}

void PageDlg::ShowItems()
{
    Controls& c = *m_controls;
    const bool page = ctl.iTabKind == 1;
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        const UINT command = kItemCommands[k];
        // Translates the button's command into the kind under which its editor is registered. A
        // button with no registered editor is shown but disabled. The last branch takes whatever
        // is left, so a new command needs its own line before it.
        const int kind = command == PageIds::kTellMore     ? kEditTellMore
                         : command == PageIds::kTryThis    ? kEditTryThis
                         : command == PageIds::kStepByStep ? kEditStepByStep
                         : command == PageIds::kLink       ? kEditLink
                         : command == PageIds::kQuiz       ? kEditQuiz
                                                           : kEditTest;
        c.items[k].ShowWindow(page ? SW_SHOW : SW_HIDE);
        c.itemLabels[k].ShowWindow(page ? SW_SHOW : SW_HIDE);
        c.items[k].EnableWindow(ItemEditorSlot(kind) ? TRUE : FALSE);
        // A present item shows its button pressed in, in colour.
        c.items[k].SetState(ctl.HasItem(command) ? TRUE : FALSE);
        SetButtonBitmap(c.items[k], c.pictures.ItemPicture(static_cast<int>(k), ctl.HasItem(command)));
    }
    c.tip.SetState(ctl.iHasTip ? TRUE : FALSE);
    c.itsTrue.SetState(ctl.iHasItsTrue ? TRUE : FALSE);
    SetButtonBitmap(c.tip, c.pictures.ItemPicture(PageButtonPictures::kTip, ctl.iHasTip != 0));
    SetButtonBitmap(c.itsTrue, c.pictures.ItemPicture(PageButtonPictures::kItsTrue, ctl.iHasItsTrue != 0));
    c.tipText.EnableWindow(ctl.iHasTip ? TRUE : FALSE);
    c.tipText.iNoGrow = ctl.iHasTip ? 0 : 1;
    c.itsTrueText.EnableWindow(ctl.iHasItsTrue ? TRUE : FALSE);
    c.itsTrueText.iNoGrow = ctl.iHasItsTrue ? 0 : 1;
    const bool drillDowns = ItemEditorSlot(kEditDrillDown) != nullptr;
    for (int k = 0; k < PageCtl::kMaxDrillDowns; ++k) {
        const std::size_t n = static_cast<std::size_t>(k);
        // Slot 0 always shows, then every filled slot and one empty slot for adding the next. With
        // two drill-downs these are slots 0, 1 and 2; with six, all six buttons are in use.
        const bool shown = page && (k == 0 || k <= ctl.iDdCnt);
        c.dd[n].ShowWindow(shown ? SW_SHOW : SW_HIDE);
        c.ddLabels[n].ShowWindow(shown ? SW_SHOW : SW_HIDE);
        c.dd[n].EnableWindow(drillDowns ? TRUE : FALSE);
        // Follows the drill-down's existence, not its figure: a drill-down without a figure sets
        // it too.
        c.dd[n].iHasPicture = ctl.posDd[n] ? 1 : 0;
        c.dd[n].SetFigure(ctl.p_ddFig[n]);
        c.ddLabels[n].SetWindowText(ctl.DrillDownLabel(k, true));
        c.dd[n].Invalidate();
    }
}

void PageDlg::LayoutRows()
{
    // Resizing can reach this method before the controls exist, during a switch or while they are
    // being built. Placing them then would be too early, so it waits for the call that ends the
    // update.
    if (!m_controls || !tabCtrl.m_hWnd || iSwitching || !iReady)
        return;
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    if (window.Width() <= kNarrowest) {
        Invalidate();
        return;
    }
    // The resize sends WM_SIZE and so runs this method again from within. A window of 700 is
    // widened to 850; the inner call finds that width sufficient, does its layout and returns, and
    // no third call follows.
    if (window.Width() < kPageMinWidth && !Maximized(*this))
        SetWindowPos(nullptr, 0, 0, kPageMinWidth, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // Read a second time because the window may just have been widened.
    GetClientRect(&client);
    iMaximized = Maximized(*this) ? 1 : 0;
    Controls& c = *m_controls;
    const int width = std::max<int>(client.Width(), kPageMinWidth - 20);
    // Placed as if unscrolled under no bar; LayoutControls then moves every
    // child below the tool bar and by the scroll position.
    const int top = 34;
    const int right = width - 10;
    const bool chapter = ctl.iTabKind == 0;
    const int rows = chapter ? 0 : std::max(ctl.iRowCnt, 0);
    const int rowTop = top + 150;
    // Where the boxes, items and drill-downs begin, with room for one row even when there is none.
    // With three rows it is 184 + 3 * 105 = 499; with none or one it is 289.
    const int below = rowTop + kPageRowPitch * std::max(rows, 1);

    // The grey panel reaches the window's bottom however tall the window is
    // (maximised) and below the last control when the page is longer.
    tabCtrl.MoveWindow(0, 0, width, std::max<int>(below + 240, client.Height()));
    auto place = [](CWnd& w, int x, int y, int cx, int cy) { w.MoveWindow(x, y, cx, cy); };
    // A focused field is committed before it moves, and its home rectangle is saved after the
    // move, so that the saved place is the new one and not the old.
    auto placeEdit = [](Cedit2& e, int x, int y, int cx, int cy) {
        e.CommitIfFocused();
        e.MoveWindow(x, y, cx, cy);
        e.SaveHomeRect();
    };
    // Two pairs share the same two places. ShowTab hides the OK and spelling buttons, which leaves
    // glossary and heading to be seen there.
    const struct {
        UINT id;
        int x;
    } buttons[] = {{IDC_PAGE_GLOSSARY, right - 230}, {IDC_PAGE_HEADING, right - 115},
                   {IDC_PAGE_OK, right - 230}, {IDC_PAGE_SPELL, right - 115}};
    for (const auto& b : buttons)
        if (CWnd* w = GetDlgItem(static_cast<int>(b.id)))
            place(*w, b.x, top + 50, 105, 26);
    if (chapter) {
        place(c.labelTitle, 10, top, 300, 16);
        placeEdit(c.chapTitle, 10, top + 18, right - 260, 24);
        place(c.labelText, 10, top + 48, 300, 16);
        placeEdit(c.text, 10, top + 66, right - 260, 40);
        place(c.labelText3, 10, top + 110, 300, 16);
        placeEdit(c.text3, 10, top + 128, right - 260, 90);
        place(c.rows[0].media, right - 230, top + 90, 160, 100);
        place(c.testChapter, 10, top + 226, 300, 32);
        place(c.noTitlePage, 10, top + 262, 300, 20);
        place(c.noPageList, 10, top + 286, 300, 20);
        place(c.noChapterNumber, 10, top + 310, 300, 20);
        place(c.note, 320, top + 262, right - 330, 40);
    } else {
        place(c.labelText, 10, top, 300, 16);
        placeEdit(c.text, 10, top + 18, right - 260, 28);
        place(c.labelText3, 10, top + 50, 300, 16);
        placeEdit(c.text3, 10, top + 68, right - 260, 70);
        place(c.rowCountLabel, right - 180, top + 18, 80, 20);
        place(c.rowCountEdit, right - 95, top + 16, 60, 24);
        place(c.rowCount, right - 35, top + 16, 20, 24);
    }
    for (int i = 0; i < rows; ++i) {
        Row& r = c.rows[static_cast<std::size_t>(i)];
        const int level = ctl.iLevel[static_cast<std::size_t>(i)];
        const int y = rowTop + kPageRowPitch * i;
        // The level indents the whole row by 10 per step. At level 2 the buttons start at x = 25
        // and end at 71, and the text starts at 80. With `right` at 820 the text is 820 - 70 - 80
        // - 100 = 570 wide and ends at 650, 10 short of the picture button.
        const int x = 10 * level + 5;
        place(r.levelUp, x, y, 22, 22);
        place(r.levelDown, x + 24, y, 22, 22);
        place(r.up, x, y + 24, 22, 22);
        place(r.down, x + 24, y + 24, 22, 22);
        place(r.del, x, y + 48, 22, 22);
        place(r.ins, x + 24, y + 48, 22, 22);
        place(r.level, x, y + 74, 40, 16);
        const int left = 10 * (level + 3) + 30;
        placeEdit(r.edit, left, y, right - 70 - left - 100, kPageRowPitch - 10);
        place(r.media, right - 160, y, 90, 70);
        place(r.keep, right - 160, y + 74, 100, 20);
        place(r.spanEdit, right - 65, y, 40, 24);
        place(r.span, right - 25, y, 20, 24);
    }
    // From here on the controls are placed on the chapter tab as well, where they are hidden. The
    // tip takes the left half of the width and the other box the right half.
    place(c.tip, 10, below, 50, 40);
    place(c.tipLabel, 5, below + 42, 60, 16);
    placeEdit(c.tipText, 70, below, width / 2 - 90, 80);
    place(c.itsTrue, width / 2, below, 50, 40);
    place(c.itsTrueLabel, width / 2 - 5, below + 42, 60, 16);
    placeEdit(c.itsTrueText, width / 2 + 60, below, width / 2 - 80, 80);
    for (std::size_t k = 0; k < c.items.size(); ++k) {
        const int x = 10 + static_cast<int>(k) * 110;
        place(c.items[k], x, below + 95, 100, 36);
        place(c.itemLabels[k], x, below + 133, 100, 16);
    }
    for (std::size_t k = 0; k < c.dd.size(); ++k) {
        const int x = 10 + static_cast<int>(k) * 110;
        place(c.dd[k], x, below + 160, 100, 50);
        // Two lines: a drill-down's title wraps under its button.
        place(c.ddLabels[k], x, below + 212, 100, 32);
    }
    // The strip lies under every control it frames.
    tabCtrl.SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    LayoutControls();
    // The base's extent, taken from the controls where they now stand,
    // already stands for the whole page less the window.
    SetScrollRange(SB_VERT, 0, std::max(GetScrollExtent(), 0));
    SetScrollPos(SB_VERT, iScrollY);
    Invalidate();
}

// --- Tabs ---

void PageDlg::SelectTab(int tab)
{
    // Only moves the selection, and falls back to 0 when there are no tabs. The tab left is not
    // stored and the new one not loaded: call StorePage before and SetUpPage after.
    ctl.iCurTab = std::clamp(tab, 0, std::max(ctl.TabCount() - 1, 0));
    tabCtrl.SetCurSel(ctl.iCurTab);
}

void PageDlg::SetUpPage()
{
    // Setting up the new-page tab turns it into a page and so changes the number of tabs; Refresh
    // notices this and rebuilds the strip.
    ctl.SetUpPage();
    Refresh();
}

void PageDlg::Redisplay()
{
    // Has to be set before LayoutRows, which otherwise returns without placing anything.
    iReady = 1;
    LayoutRows();
    ShowWindow(iMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void PageDlg::OnTabChanging(NMHDR*, LRESULT* result)
{
    // During TCN_SELCHANGING the strip still reports the tab being left. That is the one to store;
    // OnTabChange reads the new one.
    ctl.iCurTab = tabCtrl.GetCurSel();
    // Keeps the field last used and the place in it under this tab's number, for FocusTabField
    // when the author comes back.
    if (Cedit2* field = LastField())
        m_tabField[ctl.iCurTab] = {static_cast<UINT>(field->GetDlgCtrlID()), field->TakePlace()};
    StorePage();
    // The next tab is laid out from the top; the scrolling that follows
    // starts from there too.
    iTopY += iPosY;
    iScrollY = iPosY = 0;
    *result = 0;
}

void PageDlg::OnTabChange(NMHDR*, LRESULT*)
{
    // The clicked tab takes the keyboard before the fields of the tab left
    // are hidden: a hidden field would keep it, typed keys would change it
    // unseen, or it would pass to the next field, which grows its frame
    // over the new tab's rows.
    tabCtrl.SetFocus();
    ctl.iCurTab = tabCtrl.GetCurSel();
    ctl.SetUpPage();
    Refresh();
    FocusTabField();
    // In a test chapter a page tab leads straight to its test editor. `iQuestSel` is reset so that
    // a question picked earlier through OpenElementEditor is not opened again. The command may end
    // with the editor back on the chapter tab.
    if (ctl.IsTestChapter() && ctl.iCurTab > 0) {
        ctl.iQuestSel = -1;
        OnItemCommand(PageIds::kTest);
    }
}

void PageDlg::FocusTabField()
{
    // The remembered field may be gone, hidden or disabled by now, for instance because its row
    // was deleted meanwhile. Then the first field that can take the keyboard gets it.
    const auto left = m_tabField.find(ctl.iCurTab);
    auto* field = left != m_tabField.end() ? dynamic_cast<Cedit2*>(GetDlgItem(static_cast<int>(left->second.id)))
                                           : nullptr;
    // The field given the keys stays at its size: after a tab switch the
    // author sees the page as it is, until they act in the field.
    if (field && field->IsWindowVisible() && field->IsWindowEnabled()) {
        field->ReturnTo(left->second.place);
        field->TakeKeysUngrown();
        return;
    }
    ForgetLastField();
    if (CWnd* first = KeyboardField()) {
        if (auto* rich = dynamic_cast<Cedit2*>(first))
            rich->TakeKeysUngrown();
        else
            first->SetFocus();
    }
}

CWnd* PageDlg::KeyboardControl(CWnd* last)
{
    // The strip has the focus right after a tab switch. Treating it as no last control lets the
    // base look for a field instead of handing the keys back to the strip.
    return BaseDlg::KeyboardControl(last == &tabCtrl ? nullptr : last);
}

// --- Closing ---

void PageDlg::CloseEditor(bool store)
{
    // StorePage writes to the tab named by `iCurTab`, so the strip's selection is copied first.
    // `p_doc` is read again after the close, so closing must not delete this dialog.
    ctl.iCurTab = tabCtrl.GetCurSel();
    CloseModelessEditor(*this, *p_doc, store, [this] { StorePage(); });
    p_doc->RefreshViews(nullptr, 0, nullptr);
}

void PageDlg::OnOK()
{
    CloseEditor(true);
}

void PageDlg::OnCancel()
{
    // Esc leaves without storing; what the tab shows and the course does
    // not hold yet goes only when the author says so.
    ctl.iCurTab = tabCtrl.GetCurSel();
    // Taken before anything else can move the focus, so that choosing to stay puts the author back
    // where they were typing.
    const TypingCaret caret;
    // Unstored compares `fields` with the course. Without this step it would miss what was typed
    // since the last collect.
    CollectFields();
    const EscChoice choice = AskOnEsc(ctl.Unstored());
    if (choice == EscChoice::Stay)
        caret.Restore();
    else
        CloseEditor(choice == EscChoice::Keep);
}

void PageDlg::OnDelete()
{
    if (ctl.iTabKind == 1)
        OnDeletePage();
    else
        OnDeleteChapter();
}

void PageDlg::OnDeletePage()
{
    CollectFields();
    // False means the page is still there and nothing needs redrawing.
    if (ctl.OnDeletePage())
        Refresh();
}

void PageDlg::OnDeleteChapter()
{
    CollectFields();
    // Held in a local so that the calls after DestroyEditor do not go through the dialog.
    CTovrin1Doc& doc = *p_doc;
    if (!ctl.DelChap())
        return;
    // Nothing is stored on this path, since the elements the fields belonged to are gone.
    // DestroyEditor asks for the same step again and finds nothing left to do.
    DestroyControls();
    tabCtrl.DeleteAllItems();
    DestroyEditor();
    doc.RefreshViews(nullptr, 0, nullptr);
    FocusMainWindow();
}

// --- Rows ---

void PageDlg::OnRowCountChange()
{
    if (!iReady || !m_controls || ctl.iTabKind != 1)
        return;
    // The typed text must be in `fields` before the controller adds or removes rows, because
    // ShowFields afterwards overwrites every row from there.
    CollectFields();
    const int wanted = m_controls->rowCount.GetPos();
    ctl.OnChangeRowCount(wanted);
    ShowFields(Cedit2::Showing::WhereHeld);
    ShowTab();
    // Shows `ctl.iRowCnt` and not the number asked for, so spin and page agree even if the
    // controller settled on another count.
    SetRowCountSpin();
    LayoutRows();
}

void PageDlg::OnRowCommand(UINT id)
{
    if (!m_controls)
        return;
    CollectFields();
    // Put back before LayoutRows, so that the page stays where it was under the author's pointer.
    const int scroll = iScrollY;
    // The row is the distance from the range's base: id 24652 lies in the delete range and gives
    // 24652 - 24650 = row 2.
    const auto row = [id](UINT base) { return static_cast<int>(id - base); };
    if (id >= kRowInsert && id < kRowInsert + 30)
        ctl.OnRowInsert(row(kRowInsert));
    else if (id >= kRowDelete && id < kRowDelete + 30)
        ctl.OnRowDelete(row(kRowDelete));
    else if (id >= kRowUp && id < kRowUp + 30)
        ctl.OnRowUp(row(kRowUp));
    else if (id >= kRowDown && id < kRowDown + 30)
        ctl.OnRowDown(row(kRowDown));
    else if (id >= kRowLevelDown && id < kRowLevelDown + 30)
        ctl.OnLevelDown(row(kRowLevelDown));
    else if (id >= kRowLevelUp && id < kRowLevelUp + 30)
        ctl.OnLevelUp(row(kRowLevelUp));
    else if (id >= kRowMedia && id < kRowMedia + 30)
        ctl.OnRowMedia(row(kRowMedia));
    ShowFields(Cedit2::Showing::WhereHeld);
    ShowTab();
    SetRowCountSpin();
    iScrollY = scroll;
    LayoutRows();
}

void PageDlg::OnSpanChange(UINT id)
{
    if (!iReady || !m_controls)
        return;
    // No fields are collected or shown, as a span changes no text.
    const int row = static_cast<int>(id - kRowSpanEdit);
    ctl.OnChangeSpan(row, m_controls->rows[static_cast<std::size_t>(row)].span.GetPos());
    // The rows the span now covers give up their picture buttons, the
    // rows it left take theirs back.
    ctl.UpdateMediaButtons();
    ShowRows();
    LayoutRows();
}

// --- Items ---

void PageDlg::OnItemCommand(UINT id)
{
    CollectFields();
    ctl.RunItem(id);
    // The controller has moved to the chapter tab, so the whole window is filled anew, not just
    // the items.
    if (ctl.returnedToChapter) {
        Refresh();
        return;
    }
    // Tested after the run, not before: what the item's editor did may have ended with these
    // controls destroyed.
    if (m_controls) {
        ShowItems();
        LayoutRows();
    }
}

void PageDlg::OnDrillDownCommand(UINT id)
{
    CollectFields();
    ctl.OnDrillDown(static_cast<int>(id - PageIds::kDrillDown));
    if (m_controls) {
        ShowItems();
        LayoutRows();
    }
}

void PageDlg::OnItsTrue()
{
    CollectFields();
    ctl.OnItsTrue();
    // A box that came or went changes its text field, hence both calls. No layout is needed,
    // because the boxes' place depends on the row count alone.
    ShowFields(Cedit2::Showing::WhereHeld);
    ShowItems();
}

void PageDlg::OnTip()
{
    CollectFields();
    ctl.OnTip();
    ShowFields(Cedit2::Showing::WhereHeld);
    ShowItems();
}

void PageDlg::OnPageHead()
{
    CollectFields();
    ctl.OnPageHead();
}

void PageDlg::OnPagePreview()
{
    // The controller knows only `fields`, so text still in the controls would otherwise be left
    // out of the preview.
    CollectFields();
    ctl.OnPagePreview();
}

void PageDlg::OnSpellCheck()
{
    if (!m_controls)
        return;
    SpellDlg spell(this);
    spell.szLabel.Empty();
    // One dialog run per field, in the controller's order; Cancel ends the whole series, not just
    // the current field. Corrections are made in the controls and reach `fields` with the next
    // CollectFields.
    for (UINT id : ctl.SpellTargets()) {
        auto* edit = dynamic_cast<Cedit2*>(GetDlgItem(static_cast<int>(id)));
        if (!edit)
            continue;
        spell.pTargetEdit = edit;
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}

void PageDlg::OnGlossaryButton()
{
    p_doc->ShowGlossDlg();
}

void PageDlg::OnChapterOption(UINT id)
{
    if (!m_controls || ctl.iTabKind != 0)
        return;
    // Passed to the controller at once, because OnCtlColor picks the check box's background by it
    // in the repaint requested below.
    if (id == kTestChapter)
        ctl.iTestChapter = m_controls->testChapter.GetCheck() == 1 ? 1 : 0;
    ApplyChapterRules();
    Invalidate();
}

void PageDlg::OpenElementEditor(int kind, int row)
{
    // `row` matters for two kinds only: it is the question for a test and the slot for a
    // drill-down. The slot is held within 0 to 5, so -1 opens the first and 9 the last.
    switch (kind) {
    case kEditTellMore: OnItemCommand(PageIds::kTellMore); break;
    case kEditTryThis: OnItemCommand(PageIds::kTryThis); break;
    case kEditQuiz: OnItemCommand(PageIds::kQuiz); break;
    case kEditStepByStep: OnItemCommand(PageIds::kStepByStep); break;
    case kEditLink: OnItemCommand(PageIds::kLink); break;
    case kEditTest:
        ctl.iQuestSel = row;
        OnItemCommand(PageIds::kTest);
        break;
    case kEditDrillDown: OnDrillDownCommand(PageIds::kDrillDown + static_cast<UINT>(std::clamp(row, 0, 5))); break;
    default: break;
    }
}

// --- Layout and scrolling ---

void PageDlg::OnSize(UINT, int, int)
{
    // Also arrives while the window is being created; the tests at the head of LayoutRows deal
    // with that.
    LayoutRows();
}

void PageDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    BaseDlg::OnVScroll(code, pos, bar);
}

BOOL PageDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    return WheelScroll(delta);
}

// --- The dialogs run on top ---

int PageDlg::MoveRow(int mode, int& pictureMask, int& audioMask)
{
    // When a runner is set it answers in place of the dialog, so a row command can run without
    // anyone at the screen.
    if (moveRowRunner)
        return moveRowRunner(mode, pictureMask, audioMask);
    MoveRowDlg dialog(nullptr);
    dialog.iMode = mode;
    dialog.iPictureMask = pictureMask;
    dialog.iAudioMask = audioMask;
    const INT_PTR result = dialog.DoModal();
    // The caller's masks change only on IDOK: going in they hold the choices, coming out the
    // chosen indexes. After a cancel they are as they were.
    if (result == IDOK) {
        pictureMask = dialog.iPicture;
        audioMask = dialog.iAudio;
    }
    return static_cast<int>(result);
}

int PageDlg::PageHeading(cHead& head)
{
    HeadDlg dialog(nullptr);
    dialog.p_head = &head;
    // The result is passed on unchanged, since the controller tells removal (3) from the other
    // endings by it.
    return static_cast<int>(dialog.DoModal());
}

HBRUSH PageDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (m_controls && wnd == &m_controls->testChapter && ctl.iTestChapter == 1) {
        // The text is drawn without its own background, so the brush shows behind the letters too.
        dc->SetBkMode(TRANSPARENT);
        return &m_testChapterBrush;
    }
    return BaseDlg::OnCtlColor(dc, wnd, ctlColor);
}

int PageDlg::Media(MediaRun& run)
{
    const MediaLauncher& media = MediaDialogSlot();
    // Without a registered media dialog the answer is IDCANCEL, which is not the 0 that means
    // done.
    return media ? media(run) : IDCANCEL;
}

int PageDlg::ItemEditor(int kind, ItemEditorRun& run)
{
    const ItemEditorLauncher& launcher = ItemEditorSlot(kind);
    return launcher ? launcher(run) : -1;
}
