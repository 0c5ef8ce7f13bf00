/*
 * Runs a modal dialog that shows child dialogs one at a time under a tab strip. DoModal measures
 * the pages' templates to fix the page area, OnInitDialog builds the strip and the buttons around
 * it, and ShowPage swaps the visible page. A click on a tab arrives in OnNotify as two notices:
 * the first asks the old page for leave, the second shows the new page. The sheet holds plain
 * pointers to its pages and does not delete them, so they must live as long as it uses them.
 */
#include "platform/window/PropertySheet.h"
#include "platform/window/Button.h"
#include "platform/window/WndImpl.h"

namespace {

constexpr int kSheetMargin = 7;
// Height kept free for the tab labels: the page area starts this far below the top of the strip.
constexpr int kTabBand = 26;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kSheetButtonGap = 6;

} // namespace

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId, nullptr), m_captionId(captionId) {}

CPropertyPage::CPropertyPage(const DialogTemplate& pageTemplate)
    : CDialog(pageTemplate.id, nullptr), m_captionId(0), m_indirect(pageTemplate)
{
}

std::optional<DialogTemplate> CPropertyPage::GetPageTemplate() const
{
    // A template handed to the constructor wins over the resource. The result can be empty;
    // DoModal then leaves the page out of its measuring, and ShowPage fails.
    if (m_indirect)
        return m_indirect;
    return ResourceModule::Current().GetDialog(m_nIDTemplate);
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }
// A refusal here also stops OK and Apply, since both ask the active page first.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
void CPropertyPage::OnOK() { m_modified = false; }
void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply()
{
    // Goes through the virtual OnOK, so a page that overrides only OnOK stores its values on Apply
    // as well.
    OnOK();
    return TRUE;
}

CString CPropertyPage::GetCaption() const
{
    // A caption id of 0 means the tab takes its text from the template.
    if (m_captionId)
        return ResourceModule::Current().GetString(m_captionId);
    const std::optional<DialogTemplate> t = GetPageTemplate();
    return t ? t->caption : CString();
}

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(const char16_t* caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_caption(caption ? caption : u""), m_start(selectPage)
{
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    m_pages.push_back(page);
    // Before the window exists, adding to m_pages is enough, as OnInitDialog makes the tabs from
    // it. Later the tab has to be inserted here, at the same index as the page, because tab and
    // page indexes are used as one number.
    if (m_hWnd)
        Tabs().InsertItem(static_cast<int>(m_pages.size()) - 1, page->GetCaption());
}

CTabCtrl& CPropertySheet::Tabs()
{
    // An owner may subclass the strip: its object then holds the window.
    if (m_hWnd && !m_tabs.m_hWnd)
        if (CWnd* strip = GetDlgItem(AFX_IDC_TAB_CONTROL))
            return *static_cast<CTabCtrl*>(strip);
    return m_tabs;
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.size()); }

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // An index out of range gives null, including the -1 that stands for no active page.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }
int CPropertySheet::GetActiveIndex() const { return m_active; }

void CPropertySheet::SetTitle(const char16_t* title)
{
    m_caption = title ? title : u"";
    if (m_hWnd)
        SetWindowText(m_caption);
}

INT_PTR CPropertySheet::DoModal()
{
    // The sheet is as big as its biggest page.
    int width = 200, height = 100;
    for (CPropertyPage* page : m_pages)
        if (const std::optional<DialogTemplate> t = page->GetPageTemplate()) {
            // A dialog unit is a quarter of the base width and an eighth of the base height;
            // adding 2 and 4 rounds to the nearest pixel. A width of 101 units with a base of 7
            // gives 709 / 4 = 177.
            const CSize base = DialogBaseUnits(*t);
            width = std::max(width, static_cast<int>((t->cx * base.cx + 2) / 4));
            height = std::max(height, static_cast<int>((t->cy * base.cy + 4) / 8));
        }
    // With the smallest page, 200 by 100, the area is 9, 33 to 209, 133 and the client comes to
    // 218 by 169.
    m_pageArea = CRect(kSheetMargin + 2, kSheetMargin + kTabBand, kSheetMargin + 2 + width, kSheetMargin + kTabBand + height);
    const int clientWidth = m_pageArea.right + kSheetMargin + 2;
    const int clientHeight = m_pageArea.bottom + kSheetMargin + kSheetButtonGap + kButtonHeight;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = m_caption;
    // Has to run before the base units are read, because a font set in it changes them. A size set
    // in it is lost: cx and cy are written below.
    PrepareSheetTemplate(t);
    // The template is in the dialog units of its font.
    const CSize base = DialogBaseUnits(t);
    // Rounded up, so the client does not come out too small for the pixels wanted: 218 pixels with
    // a base of 7 give 878 / 7 = 125 units.
    t.cx = static_cast<int>((clientWidth * 4 + base.cx - 1) / base.cx);
    t.cy = static_cast<int>((clientHeight * 8 + base.cy - 1) / base.cy);
    InitModalIndirect(t, m_pParentWnd);
    return CDialog::DoModal();
}

void CPropertySheet::PrepareSheetTemplate(DialogTemplate&) {}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                  CRect(kSheetMargin, kSheetMargin, client.right - kSheetMargin, m_pageArea.bottom + 2), this,
                  AFX_IDC_TAB_CONTROL);
    m_tabs.SetFont(GetFont());
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_tabs.InsertItem(static_cast<int>(i), m_pages[i]->GetCaption());

    const bool apply = !(m_dwFlags & PSH_NOAPPLYNOW);
    const struct {
        UINT id;
        const char16_t* text;
        DWORD style;
    } buttons[] = {{IDOK, u"OK", BS_DEFPUSHBUTTON}, {IDCANCEL, u"Cancel", BS_PUSHBUTTON}, {ID_APPLY_NOW, u"&Apply", BS_PUSHBUTTON}};
    int right = client.right - kSheetMargin;
    // Placed from the right edge inwards, so without Apply the Cancel button takes the outermost
    // place. In a client 400 wide, Apply spans 318 to 393, Cancel 237 to 312 and OK 156 to 231.
    for (int i = apply ? 2 : 1; i >= 0; --i) {
        auto* b = new CButton;
        b->GetImpl()->placeholder = true;
        const CRect r(right - kButtonWidth, client.bottom - kSheetMargin - kButtonHeight, right, client.bottom - kSheetMargin);
        b->Create(buttons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttons[i].style, r, this, buttons[i].id);
        b->SetFont(GetFont());
        right -= kButtonWidth + kSheetButtonGap;
    }
    if (CWnd* applyButton = GetDlgItem(ID_APPLY_NOW))
        applyButton->EnableWindow(FALSE);
    // No page is active yet, so the first ShowPage finds none to hide. A start index past the end
    // falls back to the last page: 7 with three pages becomes 2.
    m_active = -1;
    if (!m_pages.empty())
        ShowPage(std::min<int>(static_cast<int>(m_start), GetPageCount() - 1));
    return TRUE;
}

BOOL CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    // A page gets its window when it is first shown, which is why OK, Cancel and Apply test
    // m_hWnd. A failure here returns before the old page is hidden or m_active changes.
    if (!page->m_hWnd) {
        std::optional<DialogTemplate> t = page->GetPageTemplate();
        if (!t)
            return FALSE;
        // The template may describe a free-standing dialog: its frame goes, and so does
        // WS_VISIBLE, so that the page does not appear before it is in place.
        t->style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD | DS_CONTROL;
        t->x = t->y = 0;
        if (!page->CreateIndirect(*t, this))
            return FALSE;
        page->MoveWindow(m_pageArea);
        // The strip's window covers the page area too, so the page is raised above it.
        page->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (CPropertyPage* old = GetActivePage(); old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    // Set before OnSetActive, so that a page asking for the active page there finds itself. On a
    // switch the page is still hidden at that point and shows with what OnSetActive filled in.
    m_active = index;
    Tabs().SetCurSel(index);
    page->OnSetActive();
    page->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (hdr && hdr->idFrom == AFX_IDC_TAB_CONTROL) {
        // TRUE in the result makes the strip keep its present tab, and no TCN_SELCHANGE follows.
        if (hdr->code == TCN_SELCHANGING) {
            CPropertyPage* old = GetActivePage();
            *result = (old && old->m_hWnd && !old->OnKillActive()) ? TRUE : FALSE;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            ShowPage(Tabs().GetCurSel());
            return TRUE;
        }
    }
    return CDialog::OnNotify(wp, lp, result);
}

void CPropertySheet::OnOK()
{
    // Only the active page is asked: the others were asked when their tabs were left. A refusal
    // keeps the sheet open.
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd && !page->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd)
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd && !page->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd && page->IsModified())
            page->OnApply();
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(FALSE);
}
