/*
 * Builds the link dialog's rows of controls in code and passes what is typed in them through a
 * LinkCtl to the course. p_doc and posFirstLink have to be set before the dialog opens;
 * posFirstLink and iLinks are copied back as the links change. CollectRows takes typed text from
 * the controls into LinkCtl's rows, KeepRows carries it on into the links, and ShowRows goes the
 * other way. m_ready keeps the count box from reacting while code sets the count itself.
 */
#include "editors/LinkDlg.h"

#include "document/CTovrin1Doc.h"
#include "editors/CaptionIds.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/linkdialog.h"
#include "ui/CountSteps.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"
#include "ui/TypingCaret.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(LinkDlg, BaseDlg)
    ON_COMMAND(IDC_LINK_CLOSE, OnCloseButton)
    ON_COMMAND(IDC_LINK_DELETE, OnDeleteButton)
    ON_COMMAND(IDC_LINK_SPELL, OnSpellButton)
    ON_EN_CHANGE(IDC_LINK_COUNT, OnCountChange)
END_MESSAGE_MAP()

LinkDlg::LinkDlg(CWnd* parent) : BaseDlg(IDD_LINKS, parent) {}

LinkDlg::~LinkDlg() = default;

BOOL LinkDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    m_ctl = std::make_unique<LinkCtl>(*p_doc, posFirstLink);
    // Setting up the spin writes into its buddy, the count box, which sends EN_CHANGE; while
    // m_ready is 0 OnCountChange ignores that.
    m_ready = 0;
    CFont* font = GetFont();
    const struct {
        UINT id;
        UINT text;
        int y;
        int height;
    } buttons[] = {{IDC_LINK_DELETE, IDC_LINK_DELETE, 65, 28},
                   {IDC_LINK_SPELL, kSpellCaption, 35, 28},
                   {IDC_LINK_CLOSE, IDC_LINK_CLOSE, 3, 30}};
    for (const auto& b : buttons) {
        if (CWnd* button = GetDlgItem(static_cast<int>(b.id))) {
            button->SetWindowText(LoadResString(b.text));
            button->MoveWindow(430, b.y, 120, b.height);
            button->ShowWindow(SW_HIDE);
        }
    }
    m_countLabel.Create(LoadResString(IDC_LINK_COUNT_LABEL), WS_CHILD | WS_VISIBLE, CRect(5, 5, 130, 50), this,
                        IDC_LINK_COUNT_LABEL);
    m_countLabel.SetFont(font);
    m_count.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(130, 3, 170, 28), this, IDC_LINK_COUNT);
    m_count.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_count.SetFont(font);
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, CRect(170, 3, 190, 28),
                  this, IDC_LINK_SPIN);
    m_spin.SetBuddy(&m_count);
    m_spin.SetRange(1, LinkCtl::kMaxRows);
    m_spin.SetBase(10);
    const struct {
        UINT id;
        CRect place;
    } headings[] = {{IDC_LINK_URL_HEADING, CRect(10, 55, 350, 90)},
                    {IDC_LINK_TEXT_HEADING, CRect(360, 55, 725, 90)},
                    {IDC_LINK_WINDOW_HEADING, CRect(750, 55, 915, 90)}};
    for (std::size_t i = 0; i < m_headings.size(); ++i) {
        m_headings[i].Create(LoadResString(headings[i].id), WS_CHILD | WS_VISIBLE, headings[i].place, this,
                             headings[i].id);
        m_headings[i].SetFont(font);
    }
    SetWindowText(LoadResString(IDS_LINK_CAPTION));
    LayoutControls();
    for (int i = 0; i < LinkCtl::kMaxRows; ++i) {
        Row& r = m_rows[static_cast<std::size_t>(i)];
        const UINT n = static_cast<UINT>(i);
        // Rows are 35 apart and 30 high: the first starts at iTopY + 125, the fifth at iTopY +
        // 265.
        const int y = iTopY + 125 + 35 * i;
        CString number;
        number.Format(u"%ld", static_cast<long>(i + 1));
        // The row's controls are made without WS_VISIBLE; ShowRows decides which of them appear
        // once the links are read.
        r.number.Create(number, WS_CHILD, CRect(5, y, 20, y + 30), this, IDC_LINK_NUMBER + n);
        r.number.SetFont(font);
        r.url.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(20, y, 350, y + 30), this, IDC_LINK_URL + n);
        r.url.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.url.SetFont(font);
        r.url.LimitText(2048);
        r.url.SetWindowText(u" ");
        r.text.Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, CRect(360, y, 750, y + 30), this,
                      IDC_LINK_TEXT + n);
        r.text.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.text.SetFont(font);
        r.text.Setup(p_doc, 0);
        r.text.LimitText(kTextLimit);
        r.text.SetHTML(u" ");
        r.text.SaveHomeRect();
        r.newWindow.Create(u"", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(760, y, 915, y + 30), this,
                           IDC_LINK_NEW_WINDOW + n);
    }
    m_ctl->Open();
    iLinks = m_ctl->iLinks;
    ShowRows(Cedit2::Showing::Anew);
    m_spin.SetPos(iLinks);
    m_ready = 1;
    SetScrollRange(SB_VERT, 0, GetScrollExtent());
    return TRUE;
}

void LinkDlg::CollectRows()
{
    for (int i = 0; i < m_ctl->iLinks; ++i) {
        Row& r = m_rows[static_cast<std::size_t>(i)];
        LinkCtl::Row& row = m_ctl->rows[static_cast<std::size_t>(i)];
        r.url.GetWindowText(row.url);
        row.text = r.text.GetHTML();
        row.newWindow = r.newWindow.GetCheck() == 1 ? 1 : 0;
    }
}

void LinkDlg::ShowRows(Cedit2::Showing how)
{
    // All the rows are written, so one that has lost its link is emptied as well as hidden. Its
    // box goes back to checked, the value a new LinkCtl::Row starts with.
    for (int i = 0; i < LinkCtl::kMaxRows; ++i) {
        Row& r = m_rows[static_cast<std::size_t>(i)];
        const bool shown = i < m_ctl->iLinks;
        const LinkCtl::Row& row = m_ctl->rows[static_cast<std::size_t>(i)];
        r.url.SetWindowText(shown ? row.url : CString());
        r.text.Show(shown ? row.text : CString(), how);
        r.newWindow.SetCheck(shown ? row.newWindow : 1);
        for (CWnd* w : std::initializer_list<CWnd*>{&r.number, &r.url, &r.text, &r.newWindow})
            w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
    iLinks = m_ctl->iLinks;
    posFirstLink = m_ctl->posFirstLink;
}

void LinkDlg::OnCountChange()
{
    if (!m_ready || !m_ctl || m_ctl->iLinks == 0)
        return;
    // The typed text has to be in LinkCtl's rows before the count moves, because ShowRows then
    // refills the controls from those rows.
    CollectRows();
    StepCountTo(m_spin.GetPos(), [this] { return m_ctl->iLinks; }, [this](int next) {
        m_ctl->OnCountChange(next);
        return true;
    });
    ShowRows(Cedit2::Showing::WhereHeld);
    // A cancelled question leaves the links as they were: with the spin at 2 and 3 links still
    // there, the box goes back to 3. m_ready is off because SetPos changes the count box and would
    // bring control back here.
    m_ready = 0;
    m_spin.SetPos(m_ctl->iLinks);
    m_ready = 1;
}

bool LinkDlg::StoreShown()
{
    // A dialog not yet built, already closed or hidden has nothing to store. The handle is tested
    // before IsWindowVisible, which needs one.
    if (!m_ctl || !m_hWnd || !IsWindowVisible())
        return false;
    KeepRows();
    return true;
}

void LinkDlg::KeepRows()
{
    CollectRows();
    m_ctl->Store();
    posFirstLink = m_ctl->posFirstLink;
}

void LinkDlg::OnCloseButton()
{
    OnOK();
}

void LinkDlg::OnOK()
{
    KeepRows();
    EndDialog(IDOK);
}

void LinkDlg::OnCancel()
{
    // The caret is noted before the question takes the focus, so that Stay can put it back.
    // Collecting comes before Unstored, which compares LinkCtl's rows with the links and never
    // looks at the controls.
    const TypingCaret caret;
    if (m_ctl)
        CollectRows();
    switch (AskOnEscTakingTyped(m_ctl && m_ctl->Unstored())) {
    case EscChoice::Keep: OnOK(); break;
    case EscChoice::Discard: BaseDlg::OnCancel(); break;
    case EscChoice::Stay: caret.Restore(); break;
    }
}

void LinkDlg::OnDelete()
{
    CollectRows();
    if (!m_ctl->Delete())
        return;
    // The links are freed by now, so the old position must not be handed on. A cancelled question
    // has already returned above, with the dialog still open.
    posFirstLink = nullptr;
    EndDialog(3);
}

void LinkDlg::OnSpellCheck()
{
    // One SpellDlg is pointed at the text of each shown row in turn; cancelling it skips the
    // remaining rows. The addresses are not checked.
    SpellDlg spell(this);
    for (int i = 0; i < m_ctl->iLinks; ++i) {
        spell.pTargetEdit = &m_rows[static_cast<std::size_t>(i)].text;
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}
