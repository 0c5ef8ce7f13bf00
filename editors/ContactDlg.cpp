/*
 * Builds and runs the contacts window: an introduction above a fixed set of rows, of which as many
 * are visible as the controller has contacts. BuildPage creates the controls at each showing,
 * ShowRows fills them from the controller and CollectRows reads them back. Row i stands for
 * ctl.contacts[i], so the rows are collected before the controller's contacts change and shown
 * again afterwards.
 */
#include "editors/ContactDlg.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"
#include "ui/ControlCaption.h"
#include "ui/TextLimits.h"

#include <algorithm>

namespace {

constexpr int kLinkLimit = 2048;
// A row's text box is 40 high, which leaves a gap of 5 between rows; row 3 starts 135 below row 0.
constexpr int kContactRowPitch = 45;
// The order matters: an entry's index in the drop-down is the kind number stored in the contact.
constexpr UINT kKinds[] = {IDS_CON_KIND_MAIL, IDS_CON_KIND_WEB, IDS_CON_KIND_FTP, IDS_CON_KIND_NEWS,
                           IDS_CON_KIND_OTHER};

} // namespace

BEGIN_MESSAGE_MAP(ContactDlg, BaseDlg)
    ON_COMMAND(IDC_CON_CLOSE, OnCloseButton)
    ON_COMMAND(IDC_CON_DELETE, OnDeleteButton)
    ON_COMMAND(IDC_CON_SPELL, OnSpellButton)
    ON_COMMAND(IDC_BACK_PAGE_HEAD, OnPageHeadButton)
    ON_COMMAND(IDC_CON_COPY, OnCopyButton)
    ON_EN_KILLFOCUS(IDC_CON_COUNT, OnCountKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CON_SPIN, OnSpinDelta)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

ContactDlg::ContactDlg(CTovrin1Doc& doc)
    : BackMatterPageDlg(IDD_CONTACTS, doc,
                        {IDC_CON_COUNT, IDC_CON_SPIN, ContactCtl::kMaxContacts, &ContactCtl::SetContactCount,
                         &ContactCtl::ChangeContactCount})
{
}

ContactDlg::~ContactDlg()
{
    DestroyRows();
}

BOOL ContactDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    LayoutControls();
    // FALSE tells Windows not to set the keyboard focus to the dialog's default control.
    return FALSE;
}

void ContactDlg::BuildPage()
{
    for (UINT id : {IDC_CON_LABEL, IDC_CON_INTRO_LABEL, IDC_CON_COUNT_LABEL, IDC_CON_TEXT_HEADING,
                    IDC_CON_LINK_HEADING, IDC_CON_KIND_HEADING})
        if (CWnd* label = GetDlgItem(static_cast<int>(id)))
            label->SetWindowText(ControlCaption(id));
    for (UINT id : {IDC_CON_CLOSE, IDC_CON_DELETE, IDC_CON_SPELL}) {
        if (CWnd* button = GetDlgItem(static_cast<int>(id))) {
            button->SetWindowText(ControlCaption(id == IDC_CON_SPELL ? IDS_BACK_SPELL : id));
            button->ShowWindow(SW_HIDE);
        }
    }
    for (auto [button, id] : {std::pair<TextButton*, UINT>{&m_copyBtn, IDC_CON_COPY}, {&m_headBtn, IDC_BACK_PAGE_HEAD}}) {
        // The window can be shown again after hiding, so a button that is already bound is only
        // given its caption.
        if (!button->m_hWnd)
            button->Bind(id, this);
        button->SetWindowText(ControlCaption(id));
    }
    SetWindowText(ControlCaption(IDS_CON_CAPTION));
    CRect client;
    GetClientRect(&client);
    CFont* font = GetFont();
    m_intro = std::make_unique<Cedit2>();
    m_intro->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                    CRect(9, 155, static_cast<int>(client.Width()) - 30, 188), this, IDC_CON_INTRO);
    m_intro->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_intro->SetFont(font);
    m_intro->Setup(p_doc, 1);
    m_intro->LimitText(kTextLimit);
    m_intro->SetHTML(ctl.szIntro);
    m_intro->SaveHomeRect();
    // The rows start 40 below the top of the address heading, so a heading at 210 puts the first
    // row at 250. Without that heading they start at 240.
    int y = 240;
    if (CWnd* heading = GetDlgItem(IDC_CON_LINK_HEADING)) {
        CRect place;
        heading->GetWindowRect(&place);
        ScreenToClient(&place);
        y = static_cast<int>(place.top) + 40;
    }
    m_rows = std::make_unique<std::array<Row, ContactCtl::kMaxContacts>>();
    for (int i = 0; i < ContactCtl::kMaxContacts; ++i) {
        Row& r = (*m_rows)[static_cast<std::size_t>(i)];
        const UINT n = static_cast<UINT>(i);
        const int top = y + kContactRowPitch * i;
        // The row's controls are created without WS_VISIBLE; ShowRows decides which of them
        // appear.
        r.text.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                      CRect(5, top, 510, top + 40), this, IDC_CON_TEXT + n);
        r.text.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.text.SetFont(font);
        r.text.Setup(p_doc, 1);
        r.text.LimitText(kTextLimit);
        r.text.SaveHomeRect();
        r.link.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(515, top, 730, top + 25), this, IDC_CON_TEXT + n);
        r.link.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.link.SetFont(font);
        r.link.LimitText(kLinkLimit);
        // A combo box's height includes its opened list, hence 120 here although the rows are 45
        // apart.
        r.kind.Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(735, top, 950, top + 120), this,
                      IDC_CON_KIND + n);
        r.kind.SetFont(font);
        for (UINT kind : kKinds)
            r.kind.AddString(ControlCaption(kind));
        r.kind.SetCurSel(0);
    }
    ShowRows(Cedit2::Showing::Anew);
}

void ContactDlg::ShowHeadAgain()
{
    if (m_intro)
        m_intro->ShowAgain(ctl.szIntro);
}

void ContactDlg::ShowRows(Cedit2::Showing how)
{
    if (!m_rows)
        return;
    for (std::size_t i = 0; i < m_rows->size(); ++i) {
        Row& r = (*m_rows)[i];
        const bool shown = i < ctl.contacts.size();
        // Rows past the last contact are emptied as well as hidden, so no text of a removed
        // contact stays in them.
        r.text.Show(shown ? ctl.contacts[i].text : CString(), how);
        r.link.SetWindowText(shown ? ctl.contacts[i].link : CString());
        r.kind.SetCurSel(shown ? ctl.contacts[i].kind : 0);
        for (CWnd* w : std::initializer_list<CWnd*>{&r.text, &r.link, &r.kind})
            w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    ShowCount(ctl.contacts.size());
    CRect window;
    GetWindowRect(&window);
    // The page is taken as 430 plus 45 for each contact. Ten contacts need 880, so a window 600
    // high gets a range of 280; two need 520, which fits, and the range is 0.
    SetScrollRange(SB_VERT, 0,
                   std::max(0, kContactRowPitch * static_cast<int>(ctl.contacts.size()) + 430 - static_cast<int>(window.Height())));
    Invalidate();
}

void ContactDlg::DestroyRows()
{
    // Once these pointers are null, ShowHeadAgain, ShowRows and CollectRows do nothing, so a late
    // call cannot reach destroyed controls.
    m_rows.reset();
    m_intro.reset();
}

void ContactDlg::CollectRows()
{
    if (m_intro)
        ctl.szIntro = m_intro->GetHTML();
    if (!m_rows)
        return;
    // Only texts, addresses and kinds are taken over; each contact keeps its element position,
    // which Store needs.
    for (std::size_t i = 0; i < ctl.contacts.size() && i < m_rows->size(); ++i) {
        Row& r = (*m_rows)[i];
        ctl.contacts[i].text = r.text.GetHTML();
        r.link.GetWindowText(ctl.contacts[i].link);
        // GetCurSel gives -1 when nothing is selected, which becomes kind 0.
        ctl.contacts[i].kind = std::max(0, r.kind.GetCurSel());
    }
}

std::vector<Cedit2*> ContactDlg::SpellTargets()
{
    // The introduction comes first, as on the page. It is null when the controls are down, and
    // OnSpellCheck skips it then.
    std::vector<Cedit2*> targets{m_intro.get()};
    for (std::size_t i = 0; m_rows && i < ctl.contacts.size() && i < m_rows->size(); ++i)
        targets.push_back(&(*m_rows)[i].text);
    return targets;
}
