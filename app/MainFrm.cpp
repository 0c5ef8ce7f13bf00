/*
 * Builds the main window's bars and keeps the chapter box and the Chapter submenu in step with the
 * active course. Chapter changes arrive as commands whose lp is a count or a chapter number;
 * activation brings the same update for whichever course is now in front. Menu items are found by
 * comparing captions, so UpdateMenuCaptions must have put the chapter 1 caption in place before
 * SyncChapterList can use it as its anchor. The box counts from 0 and the captions from 1: entry 0
 * is chapter 1, and the last entry is "+".
 */
#include "app/MainFrm.h"

#include "app/AppDocumentWindows.h"
#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "platform/core/Resources.h"
#include "platform/window/StdCommands.h"
#include "ui/DialogBrush.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Names both the tool bar resource and the bitmap with its pictures.
constexpr UINT kMainFrameId = 95;
constexpr UINT kChapterMenuTitle = 14565;
constexpr UINT kChapterOneCaption = 14823;
constexpr UINT kChapterItemCaption = 24024;
constexpr UINT kBeforeChapterOne = 14500;
constexpr UINT kNewChapterCaption = 14824;
constexpr UINT kNewChapterText = 550;
constexpr UINT kHelpForm = 16026;
constexpr UINT kHelpMenuTitle = 16027;
constexpr UINT kHelpAnchorItem = 14585;
constexpr UINT kHelpContents = 16025;
constexpr UINT kNotAvailable = 16013;
// Counted from 0; the two buttons after it are set up along with the box.
constexpr int kChapterBoxButton = 10;
constexpr int kChapterBoxWidth = 60;
constexpr int kChapterBoxDropHeight = 160;
// Kept in the pixel order 0xRRGGBB that TintBitmap compares with. RGB() puts red in the low byte
// and would give 0xC1C2C2, which is another colour.
constexpr COLORREF kToolBarKey = 0xC2C2C1;   // red 0xC2, green 0xC2, blue 0xC1 as the bitmap stores it

// Resource texts can hold a second part after a line feed; just the part before it is wanted. Text
// without a line feed comes back whole.
CString FirstLine(const CString& text)
{
    const int lf = text.Find(u'\n');
    return lf >= 0 ? text.Left(lf) : text;
}

// OnCreate passes the length 4 by hand, so it must change with this list.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

// Each flag marks the first run of its own function, OnChapterAdded or SyncChapterList. That first
// run selects entry 0 without asking ShownChapter.
bool CMainFrame::s_chapterBoxFilled = false;
bool CMainFrame::s_chapterListSynced = false;

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_CBN_SELCHANGE(CMainFrame::kChapterBox, OnChapterSelChange)
    ON_MESSAGE(WM_ACTIVATE, OnActivate)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// The window goes while this object is still whole; later its handlers would run on members
// already destroyed.
CMainFrame::~CMainFrame()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = u"NorvaleLXR";
    return CMDIFrameWnd::PreCreateWindow(cs);
}

// A result of -1 stops the creation of the window. A missing chapter box does not: the code that
// fills or reads it for a course checks its window first.
int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(kMainFrameId))
        return -1;
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4))
        return -1;

    CreateDockBars();
    // Index 0 is the top band in CreateDockBars, which has to run first.
    m_dockBars[0]->DockControlBar(&m_wndToolBar);

    // The button pictures, tinted, one per button that is not a separator.
    CBitmap strip;
    m_imgList.Create(16, 15, ILC_COLOR8 | ILC_MASK, 0, 4);
    if (strip.LoadBitmap(kMainFrameId)) {
        // The tint has to be in the pixels before Add takes them; black is the colour that becomes
        // transparent.
        TintBitmap(strip);
        m_imgList.Add(&strip, RGB(0, 0, 0));
    }
    SetMenuBackground(DIALOG_COLOR);
    // Capped so that the loop stays inside m_buttons. The records are taken before buttons 10 to
    // 12 are changed below, so they hold the buttons as loaded.
    m_buttonCount = std::min(m_wndToolBar.GetCount(), kMaxButtons);
    int images = 0;
    for (int i = 0; i < m_buttonCount; ++i) {
        ButtonRecord& b = m_buttons[static_cast<std::size_t>(i)];
        m_wndToolBar.GetButtonInfo(i, b.id, b.style, b.image);
        // Separators have no picture and must not count towards the size of the image list.
        if (!(b.style & TBBS_SEPARATOR))
            ++images;
    }
    m_imgList.SetImageCount(images);
    m_wndToolBar.SetImageList(&m_imgList);

    m_wndToolBar.EnableToolTips(TRUE);
    if (m_toolTip.Create(&m_wndToolBar))
        m_toolTip.AddTool(&m_wndToolBar);

    // The chapter box over button 10's place.
    m_wndToolBar.SetButtonInfo(kChapterBoxButton, kChapterBox, TBBS_SEPARATOR, kChapterBoxWidth);
    CRect place;
    m_wndToolBar.GetItemRect(kChapterBoxButton, &place);
    place.top = 0;
    // The height of a drop-down box includes its open list, so this is not the height of the
    // closed box.
    place.bottom = kChapterBoxDropHeight;
    if (m_wndChapBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, place, &m_wndToolBar,
                            kChapterBox)) {
        m_wndToolBar.SetButtonInfo(kChapterBoxButton + 1, kCurrentChapterCommand, TBBS_BUTTON, 7);
        m_wndToolBar.SetButtonInfo(kChapterBoxButton + 2, kInsertChapterCommand, TBBS_BUTTON, 8);
        m_toolTip.Activate(TRUE);
    }
    RecalcLayout();
    return 0;
}

void CMainFrame::CreateDockBars()
{
    struct Band {
        DWORD align;
        UINT id;
    };
    static const Band bands[] = {
        {CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_DOCKBAR_TOP},
        {CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_DOCKBAR_BOTTOM},
        {CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, AFX_IDW_DOCKBAR_LEFT},
        {CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT, AFX_IDW_DOCKBAR_RIGHT},
    };
    // The array keeps the order of bands: top, bottom, left, right.
    for (std::size_t i = 0; i < 4; ++i) {
        m_dockBars[i] = std::make_unique<CBmpDockBar>();
        m_dockBars[i]->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, bands[i].align,
                              bands[i].id);
    }
}

// Replaces the key colour with a vertical shading of the dialog colour and leaves the other pixels
// as they are.
void CMainFrame::TintBitmap(CBitmap& bitmap)
{
    std::vector<DWORD> pixels = bitmap.GetBits();
    const int width = bitmap.GetBitmapDimension().cx;
    // The row is found by dividing by the width, so zero must not get through.
    if (width <= 0)
        return;
    const DWORD key = kToolBarKey;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] & 0xFFFFFF) != key)
            continue;
        const int row = static_cast<int>(i / static_cast<std::size_t>(width));
        // The added brightness peaks at row 8: row 0 adds 0, row 4 adds 8, row 8 adds 16 and row
        // 14 adds 4. A channel of 250 would reach 266 in row 8 and is held at 255.
        const int b = 2 * (8 - std::abs(row - 8));
        const int red = std::clamp(static_cast<int>(GetRValue(DIALOG_COLOR)) + b, 0, 255);
        const int green = std::clamp(static_cast<int>(GetGValue(DIALOG_COLOR)) + b, 0, 255);
        const int blue = std::clamp(static_cast<int>(GetBValue(DIALOG_COLOR)) + b, 0, 255);
        // Packed with red high, as the pixels are, whereas DIALOG_COLOR was taken apart with red
        // low.
        pixels[i] = (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) | static_cast<DWORD>(blue);
    }
    bitmap.SetBits(pixels);
}

// Paints just the strip to the right of the tool bar, at the bar's height. TRUE reports the erase
// as done, also before the tool bar exists.
BOOL CMainFrame::OnEraseBkgnd(CDC* dc)
{
    if (!dc || !m_wndToolBar.m_hWnd)
        return TRUE;
    CRect bar, client;
    m_wndToolBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    GetClientRect(&client);
    const CRect band(bar.right + 3, bar.top, client.right - 4, bar.bottom);
    m_background.Paint(*dc, band);
    return TRUE;
}

// Looked up by title because positions in the menu bar can shift, as when a maximized child window
// adds its system menu in front.
CMenu* CMainFrame::GetChapterMenu() const
{
    CMenu* menu = GetMenu();
    if (!menu)
        return nullptr;
    const int at = FindMenuItem(menu, LoadResString(kChapterMenuTitle));
    return at >= 0 ? menu->GetSubMenu(at) : nullptr;
}

// Returns the position, or -1 for no match or no menu. The match is exact, including the "&", so
// callers must build captions the same way as the items were built.
int CMainFrame::FindMenuItem(const CMenu* menu, const CString& caption)
{
    if (!menu)
        return -1;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (text == caption)
            return i;
    }
    return -1;
}

CString CMainFrame::ChapterCaption(int chapter)
{
    CString caption;
    caption.Format(LoadResString(kChapterItemCaption).GetString(), static_cast<long>(chapter),
                   static_cast<long>(chapter));
    caption = FirstLine(caption);
    // An access key opens one item of its menu: the digits 1 to 9 go to the
    // first nine chapters, 0 to the tenth, and the later ones have none.
    if (chapter >= 10) {
        const int key = caption.Find(u'&');
        if (key >= 0) {
            // Where the "&" stands before the number, "&10" becomes "10" and then "1&0", while
            // "&11" just becomes "11".
            caption.Delete(key);
            if (chapter == 10)
                caption.Insert(key + 1, u'&');
        }
    }
    return caption;
}

CTovrin1Doc* CMainFrame::GetActiveCourse() { return dynamic_cast<CTovrin1Doc*>(GetActiveDocument()); }

BOOL CMainFrame::OnCommand(WPARAM wp, LPARAM lp)
{
    const UINT id = LOWORD(static_cast<DWORD>(wp));
    const UINT code = HIWORD(static_cast<DWORD>(wp));
    switch (id) {
    case kChapterAdded:
        OnChapterAdded(static_cast<int>(lp));
        return TRUE;
    case kChapterRemoved:
        RemoveChapterItem(static_cast<int>(lp));
        return TRUE;
    case kChapterCount:
        SyncChapterList(static_cast<int>(lp));
        return TRUE;
    case kChapterBox:
        // Code 0 is the program's own request to select entry lp. The box's notifications have
        // other codes and go on to the message map, which calls OnChapterSelChange.
        if (code != 0)
            break;
        m_wndChapBox.SetCurSel(static_cast<int>(lp));
        m_wndChapBox.Invalidate();
        // Read back from the box, so the course gets what was really selected.
        if (CTovrin1Doc* doc = GetActiveCourse())
            doc->iCurChap = m_wndChapBox.GetCurSel();
        return TRUE;
    default:
        break;
    }
    return CMDIFrameWnd::OnCommand(wp, lp);
}

void CMainFrame::OnChapterSelChange()
{
    CTovrin1Doc* doc = GetActiveCourse();
    if (!doc)
        return;
    // Choosing "+" stores an index equal to the chapter count: with 5 chapters it is entry 5.
    doc->iCurChap = m_wndChapBox.GetCurSel();
    // The document's current-chapter command opens that chapter, or adds
    // one for the "+" entry.
    OnCmdMsg(kCurrentChapterCommand, CN_COMMAND, nullptr);
}

// The entry count is one more than the chapter count because of "+". With 3 chapters a selection
// of 3 is lowered to 2; with no chapters the result is -1 and nothing is selected.
void CMainFrame::FillChapterBox(int count, int selection)
{
    if (!m_wndChapBox.m_hWnd)
        return;
    // Only this function fills the box, so as many entries as asked for
    // are already "1" to count and "+": refilling hundreds of entries on
    // every focus of an outline would change nothing but the time it takes.
    if (m_wndChapBox.GetCount() != count + 1) {
        m_wndChapBox.ResetContent();
        for (int k = 1; k <= count; ++k) {
            CString entry;
            entry.Format(u"%ld", static_cast<long>(k));
            m_wndChapBox.AddString(entry.GetString());
        }
        m_wndChapBox.AddString(u"+");
    }
    // "+" adds a chapter when chosen; it is never shown as the current one,
    // which "Edit the chosen chapter" would open. No selection (-1) leaves
    // the box without one, as a fresh fill does.
    m_wndChapBox.SetCurSel(std::min(selection, count - 1));
    m_wndChapBox.Invalidate();
}

int CMainFrame::ShownChapter(int count)
{
    // The box's own choice stays; a box left empty (a course closed, the
    // next one opened) shows the active course's current chapter, which the
    // course then keeps, so that the box and the course name one chapter.
    const int kept = m_wndChapBox.m_hWnd ? m_wndChapBox.GetCurSel() : -1;
    CTovrin1Doc* course = GetActiveCourse();
    // The count may belong to a course other than the active one; then no course is changed.
    if (!course || course->iChapCnt != count)
        return kept;
    // With 4 chapters a kept entry 6 becomes 3; with nothing kept, the course's own index is used.
    // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
    const int shown = std::clamp(kept >= 0 ? kept : course->iCurChap, 0, std::max(count - 1, 0));
    if (count > 0)
        course->iCurChap = shown;
    return shown;
}

// The new item goes right after the previous chapter's; if that one is not found, the menu stays
// as it is. An item's command is kCurrentChapterCommand plus the chapter number.
void CMainFrame::OnChapterAdded(int count)
{
    if (CMenu* chapters = GetChapterMenu()) {
        const int previous = FindMenuItem(chapters, ChapterCaption(count - 1));
        if (previous >= 0)
            chapters->InsertMenu(static_cast<UINT>(previous + 1), MF_BYPOSITION | MF_STRING,
                                 kCurrentChapterCommand + static_cast<UINT>(count), ChapterCaption(count).GetString());
    }
    const bool first = !s_chapterBoxFilled;
    s_chapterBoxFilled = true;
    // ShownChapter is evaluated before FillChapterBox can empty the box, so it still sees the old
    // selection.
    FillChapterBox(count, first ? 0 : ShownChapter(count));
    DrawMenuBar();
}

// Takes away the menu item alone; the box is refilled when a new count arrives.
void CMainFrame::RemoveChapterItem(int chapter)
{
    RecalcLayout();
    if (CMenu* chapters = GetChapterMenu()) {
        const int at = FindMenuItem(chapters, ChapterCaption(chapter));
        if (at >= 0)
            chapters->RemoveMenu(static_cast<UINT>(at), MF_BYPOSITION);
    }
    DrawMenuBar();
}

void CMainFrame::SyncChapterList(int count)
{
    CMenu* chapters = GetChapterMenu();
    const int one = chapters ? FindMenuItem(chapters, ChapterCaption(1)) : -1;
    if (one >= 0) {
        for (int k = 2; k <= count; ++k) {
            // Chapter k belongs k - 1 places below chapter 1: with that at position 2, chapter 3
            // belongs at 4. Any other text there means the item is missing and is inserted.
            const int at = one + k - 1;
            CString text;
            if (at < chapters->GetMenuItemCount())
                chapters->GetMenuString(static_cast<UINT>(at), text, MF_BYPOSITION);
            if (at >= chapters->GetMenuItemCount() || text != ChapterCaption(k))
                chapters->InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING,
                                     kCurrentChapterCommand + static_cast<UINT>(k), ChapterCaption(k).GetString());
        }
        // Removes surplus chapters until a number is not found. With a count of 0 it starts at
        // chapter 1, meets the anchor itself and stops, so the anchor stays for the next sync.
        for (int k = count + 1;; ++k) {
            const int at = FindMenuItem(chapters, ChapterCaption(k));
            if (at < 0 || at <= one)
                break;
            chapters->RemoveMenu(static_cast<UINT>(at), MF_BYPOSITION);
        }
    }
    const bool first = !s_chapterListSynced;
    s_chapterListSynced = true;
    FillChapterBox(count, first ? 0 : ShownChapter(count));
    m_wndToolBar.Invalidate();
    RecalcLayout();
    SetMenuBackground(DIALOG_COLOR);
    DrawMenuBar();
}

// Swaps captions from the menu resource for their final texts and hands each item its own id back,
// since ModifyMenu sets both. It can run at every activation: a caption already replaced is either
// not found or set to the same text.
void CMainFrame::UpdateMenuCaptions()
{
    CMenu* chapters = GetChapterMenu();
    if (!chapters)
        return;
    CString one;
    one.Format(LoadResString(kChapterOneCaption).GetString(), 1L);
    const int at = FindMenuItem(chapters, one);
    if (at >= 0) {
        const UINT id = chapters->GetMenuItemID(at);
        chapters->ModifyMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING, id, ChapterCaption(1).GetString());
        if (at > 0) {
            const UINT before = chapters->GetMenuItemID(at - 1);
            chapters->ModifyMenu(static_cast<UINT>(at - 1), MF_BYPOSITION | MF_STRING, before,
                                 FirstLine(LoadResString(kBeforeChapterOne)).GetString());
        }
    }
    const int add = FindMenuItem(chapters, LoadResString(kNewChapterCaption));
    if (add >= 0)
        chapters->ModifyMenu(static_cast<UINT>(add), MF_BYPOSITION | MF_STRING, chapters->GetMenuItemID(add),
                             FirstLine(LoadResString(kNewChapterText)).GetString());
    DrawMenuBar();
}

LRESULT CMainFrame::OnActivate(WPARAM, LPARAM)
{
    m_editorsShown.Follow(GetChildFrames());
    // Must come before SyncChapterList, which looks for the caption set here.
    UpdateMenuCaptions();
    // The chapter box and the Chapter submenu show the course that is
    // active now; with none open the box is empty.
    if (CTovrin1Doc* course = GetActiveCourse())
        SyncChapterList(course->iChapCnt);
    else if (m_wndChapBox.m_hWnd)
        m_wndChapBox.ResetContent();
    return 0;
}

void CMainFrame::InitMenus()
{
    if (m_menusCompleted)
        return;
    // Set before the checks below, so an attempt that ends early is not repeated.
    m_menusCompleted = true;
    const CString form = LoadResString(kHelpForm);
    if (form != u"1" && form != u"2")
        return;
    CMenu* menu = GetMenu();
    const int helpAt = FindMenuItem(menu, LoadResString(kHelpMenuTitle));
    CMenu* help = helpAt >= 0 ? menu->GetSubMenu(helpAt) : nullptr;
    if (!help)
        return;
    const int anchor = FindMenuItem(help, FirstLine(LoadResString(kHelpAnchorItem)));
    if (anchor < 0)
        return;
    const CString caption = u"&" + LoadResString(kHelpContents);
    help->InsertMenu(static_cast<UINT>(anchor + 1), MF_BYPOSITION | MF_STRING, kHelpContents, caption.GetString());
    DrawMenuBar();
}

LRESULT CMainFrame::OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp)
{
    // The editors are windows of their own, so the frame's idle update does not reach their
    // controls; it is passed on to each open editor of the active course.
    if (MDIGetActive())
        if (CTovrin1Doc* doc = GetActiveCourse())
            for (CWnd* editor : EditorWindows(*doc))
                if (editor && editor->m_hWnd)
                    editor->SendMessageToDescendants(WM_IDLEUPDATECMDUI, wp, lp, TRUE);
    return CMDIFrameWnd::OnIdleUpdateCmdUI(wp, lp);
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wp, LPARAM)
{
    const UINT id = static_cast<UINT>(wp);
    if (id != 0) {
        // A command whose editor or dialog is not part of the program says
        // so instead of what it would do.
        const DocCommand* command = FindDocCommand(id);
        CTovrin1Doc* course = command && command->available ? GetActiveCourse() : nullptr;
        // Without an active course availability cannot be asked, and the usual text is shown.
        const bool missing = course && !command->available(*course);
        CString text = FirstLine(LoadResString(missing ? kNotAvailable : id));
        // The same texts serve as captions and formats, so access key marks and number places are
        // taken out.
        text.Replace(u"&", u"");
        text.Replace(u"%ld", u"");
        SetMessageText(text.GetString());
    }
    // Saved before it is overwritten, because the caller gets the previous id back. An id of 0
    // leaves the shown text alone but is still recorded.
    const UINT last = m_nIDLastMessage;
    m_nIDTracking = m_nIDLastMessage = id;
    return last;
}
