/*
 * Runs the drill-down dialog as a view over a DrillCtl, which holds the head texts, the link
 * options and the media. Handlers that redraw text boxes first call Collect to copy the controls
 * into the controller, let the controller act, and then show its state again. ShowOptions covers
 * the option controls, and ShowRows and Layout cover the rows. The controller is made in
 * OnInitDialog, so code that can run earlier tests m_ctl first.
 */
#include "editors/drilldown.h"

#include "document/CTovrin1Doc.h"
#include "editors/ActivityDialogs.h"
#include "editors/CaptionIds.h"
#include "platform/core/Resources.h"
#include "platform/window/CommonDialogs.h"
#include "resources/dialogs/activityeditors.h"
#include "platform/window/DC.h"
#include "platform/window/Edit.h"
#include "platform/window/FileDialog.h"
#include "ui/grphvw.h"

#include <algorithm>

namespace {
constexpr UINT kNoPicture = 14950;
constexpr UINT kPictureFilter = 14811;
constexpr UINT kAllFilter = 14813;
constexpr UINT kCaption = 16199;

// The head texts: 0 the sub-pages' top text, 1 the description, 2 the
// link's caption.
constexpr UINT kHeadIds[] = {IDC_DD_TOP_TEXT, IDC_DD_DESCRIPTION, IDC_DD_LABEL};

// A string that is missing or empty gives a visible placeholder, so the gap shows on the dialog
// instead of leaving a blank control.
CString Caption(UINT id)
{
    CString text = LoadResString(id);
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}
} // namespace

// Single controls are mapped as ranges of one id because a range handler receives the id, which
// OnLinkOption and OnTemplateButton switch on. The row media range needs ten consecutive ids, one
// for each row.
BEGIN_MESSAGE_MAP(drilldown, ActivityDlg)
    ON_COMMAND_RANGE(IDC_DD_TEXT_LINK, IDC_DD_LINK_BOX, OnLinkOption)
    ON_COMMAND_RANGE(IDC_DD_URL_LINK, IDC_DD_URL_LINK, OnLinkOption)
    ON_COMMAND_RANGE(IDC_DD_PARENT_FRAME, IDC_DD_PARENT_FRAME, OnLinkOption)
    ON_COMMAND_RANGE(IDC_DD_NEW_WINDOW, IDC_DD_NEW_WINDOW, OnLinkOption)
    ON_COMMAND(IDC_DD_BOX_COLOR, OnBoxColor)
    ON_COMMAND(IDC_DD_HEAD_FIGURE, OnHeadFigure)
    ON_COMMAND(IDC_DD_ROLLOVER, OnRollOverPicture)
    ON_COMMAND(IDC_DD_REMOVE_ROLLOVER, OnRemoveRollOver)
    ON_COMMAND_RANGE(IDC_DD_ROW_MEDIA, IDC_DD_ROW_MEDIA + 9, OnRowMedia)
    ON_COMMAND_RANGE(IDC_DD_DELETE, IDC_DD_CLOSE, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_DD_SPELL, IDC_DD_SPELL, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_ACTIVITY_HEADING, IDC_ACTIVITY_HEADING, OnTemplateButton)
END_MESSAGE_MAP()

drilldown::drilldown(CWnd* parent) : ActivityDlg(IDD_DRILL_DOWN, parent) {}

drilldown::~drilldown() = default;

BOOL drilldown::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    m_ctl = std::make_unique<DrillCtl>(*p_doc, posHead, *this);
    CString caption = LoadResString(kCaption);
    // A title bar would show the ampersand as a plain character, so it is taken out.
    caption.Remove(u'&');
    SetWindowText(caption);
    for (UINT id : {IDC_DD_LABEL_LABEL, IDC_DD_TEXT_LINK, IDC_DD_PICTURE_LINK, IDC_DD_LINK_BOX,
                    IDC_DD_BOX_COLOR_LABEL, IDC_DD_TITLE_LABEL, IDC_DD_ROWS_LABEL, IDC_DD_DELETE, IDC_DD_CLOSE,
                    IDC_ACTIVITY_HEADING, IDC_DD_URL_LINK, IDC_DD_URL_LABEL, IDC_DD_PARENT_FRAME, IDC_DD_NEW_WINDOW,
                    IDC_DD_REMOVE_ROLLOVER, IDC_DD_PICTURE_LABEL, IDC_DD_ROLLOVER_LABEL})
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->SetWindowText(Caption(id));
    // The link group's number is also the test editor's link box, whose
    // string names the test: this frame has its own words.
    SetDlgItemText(IDC_DD_LINK_GROUP, Caption(IDS_DD_LINK_GROUP));
    m_group.SubclassDlgItem(IDC_DD_LINK_GROUP, this);
    m_headingButton.Bind(IDC_ACTIVITY_HEADING, this);
    m_removeButton.Bind(IDC_DD_REMOVE_ROLLOVER, this);
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    m_headingButton.MoveWindow(w - 150, 20, 150, 40);
    // These buttons are hidden but keep their ids, and OnTemplateButton still answers their
    // commands.
    for (UINT id : {IDC_DD_DELETE, IDC_DD_CLOSE, IDC_DD_SPELL})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(SW_HIDE);
    if (CWnd* spell = GetDlgItem(IDC_DD_SPELL))
        spell->SetWindowText(LoadResString(kSpellCaption));
    CFont* font = GetFont();
    LOGFONT small{};
    if (font) {
        font->GetLogFont(&small);
        // A negative height asks for characters 11 units high, not for a line cell of that height.
        small.lfHeight = -11;
        m_smallFont.CreateFontIndirect(&small);
    }
    // In the order of kHeadIds, with right edges that follow the client width: at a width of 800
    // the description runs from 305 to 590.
    const CRect places[] = {CRect(170, 335, w - 25, 375), CRect(305, 155, w - 210, 225), CRect(10, 30, w - 160, 60)};
    for (std::size_t i = 0; i < m_head.size(); ++i) {
        Cedit2& e = m_head[i];
        e.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, places[i], this,
                 kHeadIds[i]);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.Setup(p_doc, 0);
        e.LimitText(kTextLimit);
    }
    if (CWnd* url = GetDlgItem(IDC_DD_URL))
        static_cast<CEdit*>(url)->LimitText(kLineLimit);
    // The third head text was created at top 30, so its top after this call tells how far the
    // controls were moved down. If it lands at 42, m_dy is 12, the rows label goes to 392 and the
    // first row starts at 442.
    LayoutControls();
    CRect placed;
    m_head[2].GetWindowRect(&placed);
    ScreenToClient(&placed);
    m_dy = placed.top - 30;
    // Done after LayoutControls, so that the places saved are the moved ones.
    for (std::size_t i = 0; i < m_head.size(); ++i)
        m_head[i].SaveHomeRect();
    if (CWnd* rows = GetDlgItem(IDC_DD_ROWS_LABEL))
        rows->MoveWindow(5, 380 + m_dy, 595, 20);
    m_headFigure.SubclassDlgItem(IDC_DD_HEAD_FIGURE, this);
    m_headFigure.pDoc = p_doc;
    // The roll-over button and its remove button are placed from the figure's corner. The figure
    // is 95 wide, which leaves a gap of 5; the remove button ends at 65 + 25 = 90, level with the
    // figure's bottom.
    CRect figure;
    m_headFigure.GetWindowRect(&figure);
    ScreenToClient(&figure);
    m_headFigure.MoveWindow(figure.left, figure.top, 95, 90);
    m_rollOver.SubclassDlgItem(IDC_DD_ROLLOVER, this);
    m_rollOver.pDoc = p_doc;
    m_rollOver.iMode = 5;
    m_rollOver.MoveWindow(figure.left + 100, figure.top, 155, 55);
    m_removeButton.MoveWindow(figure.left + 100, figure.top + 65, 155, 25);
    const bool tips = m_tips.Create(this);
    if (tips) {
        m_tips.SetMaxTipWidth(250);
        // Pairs of control and tip string; the address box uses one number for both.
        const struct {
            UINT control;
            UINT tip;
        } controlTips[] = {{IDC_DD_URL_LINK, IDS_DD_URL_LINK_TIP},
                           {IDC_DD_PARENT_FRAME, IDS_DD_PARENT_FRAME_TIP},
                           {IDC_DD_URL, IDC_DD_URL},
                           {IDC_DD_NEW_WINDOW, IDS_DD_NEW_WINDOW_TIP},
                           {IDC_ACTIVITY_HEADING, IDS_ACTIVITY_HEADING_TIP},
                           {IDC_DD_ROLLOVER, IDS_DD_ROLLOVER_TIP}};
        for (const auto& t : controlTips)
            if (CWnd* control = GetDlgItem(static_cast<int>(t.control)))
                m_tips.AddTool(control, LoadResString(t.tip));
    }
    // The rows get the small font only if it could be made, else the dialog's own, and no tool tip
    // control if creating it failed.
    m_rows.Create(*this, p_doc, font, m_smallFont.IsValid() ? &m_smallFont : font, IDC_DD_ROW_TEXT, IDC_DD_ROW_MEDIA,
                  tips ? &m_tips : nullptr);
    // Must come before the head texts, address, options and rows are shown, since all of them are
    // read from the controller.
    m_ctl->Open();
    for (std::size_t i = 0; i < m_head.size(); ++i)
        m_head[i].SetHTML(m_ctl->head[i]);
    if (CWnd* url = GetDlgItem(IDC_DD_URL))
        url->SetWindowText(m_ctl->options.url);
    ShowOptions();
    ShowRows(Cedit2::Showing::Anew);
    if (CWnd* pictureLink = GetDlgItem(IDC_DD_PICTURE_LINK))
        pictureLink->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
    // the first tab stop.
    return FALSE;
}

void drilldown::Check(UINT id, int state)
{
    if (auto* button = static_cast<CButton*>(GetDlgItem(static_cast<int>(id))))
        button->SetCheck(state);
}

// Gives 1 only for a plain check; a missing control or the indeterminate state counts as 0.
int drilldown::Checked(UINT id)
{
    auto* button = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
    return button && button->GetCheck() == 1 ? 1 : 0;
}

void drilldown::Enable(UINT id, bool on)
{
    if (CWnd* control = GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(on ? TRUE : FALSE);
}

// Goes from controller to controls only. It writes none of the text boxes, so typed text survives
// a call made without Collect.
void drilldown::ShowOptions()
{
    const DrillCtl::Options& o = m_ctl->options;
    const DrillCtl::States s = m_ctl->LinkStates();
    Check(IDC_DD_TEXT_LINK, o.linkKind == 0 ? 1 : 0);
    Check(IDC_DD_PICTURE_LINK, o.linkKind == 1 ? 1 : 0);
    Check(IDC_DD_LINK_BOX, o.linkBox);
    Check(IDC_DD_URL_LINK, o.outside);
    Check(IDC_DD_NEW_WINDOW, o.newWindow);
    Check(IDC_DD_PARENT_FRAME, o.parentFrame);
    for (UINT id : {IDC_DD_HEAD_FIGURE, IDC_DD_PICTURE_LABEL, IDC_DD_ROLLOVER_LABEL, IDC_DD_ROLLOVER})
        Enable(id, s.picture);
    Enable(IDC_DD_REMOVE_ROLLOVER, s.removeRollOver);
    for (UINT id : {IDC_DD_DESCRIPTION, IDC_DD_BOX_COLOR, IDC_DD_BOX_COLOR_LABEL})
        Enable(id, s.box);
    Enable(IDC_DD_URL_LABEL, s.address);
    Enable(IDC_DD_URL, s.address);
    Enable(IDC_DD_PARENT_FRAME, s.parentFrame);
    Enable(IDC_DD_NEW_WINDOW, s.newWindow);
    Enable(IDC_DD_TOP_TEXT, s.rows);
    m_headFigure.SetFigure(m_ctl->headMedia.fig);
    m_rollOver.szFile = o.rollOver;
    // Only the caption falls back to the no-picture string; szFile stays empty.
    const CString shown = o.rollOver.IsEmpty() ? LoadResString(kNoPicture) : o.rollOver;
    m_rollOver.szCaption = shown;
    m_rollOver.SetWindowText(shown);
    m_rollOver.Invalidate();
    m_headFigure.Invalidate();
    Invalidate();
}

// Takes the texts, the address and the rows. The link options and the colour are not read here
// because their handlers pass each change on at once.
void drilldown::Collect()
{
    if (!m_ctl)
        return;
    for (std::size_t i = 0; i < m_head.size(); ++i)
        m_ctl->head[i] = m_head[i].GetHTML();
    if (CWnd* url = GetDlgItem(IDC_DD_URL))
        url->GetWindowText(m_ctl->options.url);
    m_rows.Collect(*m_ctl);
}

void drilldown::ShowRows(Cedit2::Showing how)
{
    m_rows.Show(*m_ctl, how);
    Layout();
}

// Rows are placed in window coordinates, less the scroll offset, so the offset is added back for
// the range. With a height of 600, t = 1000 unscrolled and t = 900 scrolled by 100 both give 500.
// A page that fits gives 0.
void drilldown::Layout()
{
    CRect client;
    GetClientRect(&client);
    static constexpr RowPlaces kPlaces{95, 90, 95, 5, 90, 23, kRowPitch};
    const int t = m_rows.Layout(*m_ctl, kFirstRow + m_dy - iScrollY, static_cast<int>(client.Width()), kPlaces,
                                m_ctl->LinkStates().rows);
    SetScrollRange(SB_VERT, 0, std::max(0, t + iScrollY + 100 - static_cast<int>(client.Height())));
    Invalidate();
}

void drilldown::OnLinkOption(UINT id)
{
    Collect();
    switch (id) {
    case IDC_DD_TEXT_LINK: m_ctl->OnLinkKind(0); break;
    case IDC_DD_PICTURE_LINK: m_ctl->OnLinkKind(1); break;
    case IDC_DD_LINK_BOX: m_ctl->OnLinkBox(Checked(id)); break;
    case IDC_DD_URL_LINK: m_ctl->OnUrlLink(Checked(id)); break;
    case IDC_DD_PARENT_FRAME: m_ctl->OnParentFrame(Checked(id)); break;
    case IDC_DD_NEW_WINDOW: m_ctl->OnNewWindow(Checked(id)); break;
    default: return;
    }
    ShowOptions();
    // The rows' texts are unchanged, but LinkStates may now enable or disable them, so a new
    // layout is enough.
    Layout();
}

void drilldown::OnBoxColor()
{
    CColorDialog dialog(m_ctl->options.color, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_ctl->options.color = dialog.GetColor();
    Invalidate();
}

// The colour swatch is filled after the base has painted, or it would be painted over. The inset
// keeps the control's edge: a control at 100 to 130 across is filled from 102 up to 129.
void drilldown::OnPaint()
{
    BaseDlg::OnPaint();
    CWnd* swatch = GetDlgItem(IDC_DD_BOX_COLOR);
    if (!swatch || !m_ctl)
        return;
    CRect r;
    swatch->GetWindowRect(&r);
    ScreenToClient(&r);
    r.left += 2;
    r.top += 2;
    r.right -= 1;
    r.bottom -= 1;
    CClientDC dc(this);
    CBrush fill(m_ctl->options.color);
    dc.FillRect(&r, &fill);
}

void drilldown::OnHeadFigure()
{
    // ShowRows rewrites the rows from the controller, so text typed since the last Collect would
    // be lost without this.
    Collect();
    m_ctl->OnHeadFigure();
    ShowOptions();
    ShowRows(Cedit2::Showing::WhereHeld);
}

void drilldown::OnRollOverPicture()
{
    const CString filter = LoadResString(kPictureFilter) + u"|*.png;*.jpg;*.jpeg;*.gif|" + LoadResString(kAllFilter) +
                           u"|*.*||";
    // The title and filter are held in locals because the dialog keeps bare pointers to their
    // characters until DoModal returns.
    const CString title = LoadResString(IDS_DD_ROLLOVER_TIP);
    grphvw dialog(TRUE, nullptr, m_ctl->options.rollOver.GetString(),
                  OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOVALIDATE,
                  filter.GetString(), this);
    dialog.m_ofn.lpstrInitialDir = p_doc->szPictDir.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    // Cancel leaves the controller and the controls as they were.
    if (dialog.DoModal() != IDOK)
        return;
    Collect();
    m_ctl->SetRollOver(dialog.GetPathName());
    ShowOptions();
}

void drilldown::OnRemoveRollOver()
{
    m_ctl->RemoveRollOver();
    ShowOptions();
}

void drilldown::OnRowMedia(UINT id)
{
    Collect();
    // The distance from the first media id is the row, counted from 0: the first id plus 3 is the
    // fourth row.
    m_ctl->OnMedia(static_cast<int>(id - IDC_DD_ROW_MEDIA));
    ShowRows(Cedit2::Showing::WhereHeld);
}

void drilldown::OnTemplateButton(UINT id)
{
    switch (id) {
    case IDC_DD_CLOSE: OnOK(); break;
    case IDC_DD_SPELL: OnSpellCheck(); break;
    case IDC_DD_DELETE: OnDelete(); break;
    case IDC_ACTIVITY_HEADING: OnPageHead(); break;
    default: break;
    }
}

void drilldown::OnDelete()
{
    Collect();
    // The dialog ends only if the controller reports the deletion done; otherwise it stays open
    // with its texts.
    if (m_ctl && m_ctl->Delete(IDS_DD_ASK_DELETE))
        EndDialog(3);
}

void drilldown::OnPageHead()
{
    Collect();
    m_ctl->OnPageHead();
}

void drilldown::OnPagePreview()
{
    // Lets the preview work from what is typed now, stored or not.
    Collect();
    m_ctl->Preview(iChap, iTab);
}

// Maps a text number to its edit box: 0 to 2 are the head texts, and numbers from kRowText on are
// rows, so kRowText + 2 is row 2. Numbers outside both ranges give null.
Cedit2* drilldown::SpellTarget(int text)
{
    if (text >= ItemsCtl::kRowText) {
        const int r = text - ItemsCtl::kRowText;
        return r < ItemsCtl::kMaxItems ? &m_rows.Text(r) : nullptr;
    }
    return text >= 0 && text < 3 ? &m_head[static_cast<std::size_t>(text)] : nullptr;
}

void drilldown::OnSpellCheck()
{
    // The controller supplies the order of the texts, and SpellTarget finds the box for each
    // number.
    RunSpelling(*this, *p_doc, m_ctl->SpellOrder(), [this](int text) { return SpellTarget(text); });
}
