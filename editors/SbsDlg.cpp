/*
 * Builds the step-by-step editor's controls in code and passes texts between them and a StepsCtl,
 * which holds the steps and changes the course. A count or media change takes one path: Collect
 * copies the edits into the StepsCtl, the StepsCtl acts, and ShowAll refills the rows and ends in
 * Layout. The row windows for all possible steps are made once in OnInitDialog and afterwards just
 * shown or hidden. The flag m_ready keeps the count handler quiet while the code itself moves the
 * spin.
 */
#include "editors/SbsDlg.h"

#include "document/CTovrin1Doc.h"
#include "editors/ActivityDialogs.h"
#include "editors/CaptionIds.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/activityeditors.h"
#include "ui/CountSteps.h"

#include <algorithm>

// Media ids count from 1, so step index 0 has IDC_SBS_MEDIA + 1. The range is inclusive and goes
// one id past the fiftieth row; StepsCtl::OnMedia ignores an index at or beyond the step count.
BEGIN_MESSAGE_MAP(SbsDlg, ActivityDlg)
    ON_EN_CHANGE(IDC_SBS_COUNT, OnStepCount)
    ON_COMMAND_RANGE(IDC_SBS_MEDIA + 1, IDC_SBS_MEDIA + 51, OnMediaCommand)
    ON_COMMAND_RANGE(IDC_SBS_DELETE, IDC_SBS_CLOSE, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_SBS_SPELL, IDC_SBS_SPELL, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_ACTIVITY_HEADING, IDC_ACTIVITY_HEADING, OnTemplateButton)
END_MESSAGE_MAP()

SbsDlg::SbsDlg(CWnd* parent) : ActivityDlg(IDD_STEP_BY_STEP, parent) {}

SbsDlg::~SbsDlg() = default;

BOOL SbsDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    // Stays 0 until the end of this method. Setting up and filling the spin can change the count
    // box, and OnStepCount must not take that for a change by the author.
    m_ready = 0;
    m_ctl = std::make_unique<StepsCtl>(*p_doc, posHead, *this);
    CFont* font = GetFont();
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    const CRect none(0, 0, 10, 10);
    auto label = [&](CStatic& s, UINT id, const CString& text, const CRect& r, DWORD style = SS_LEFT) {
        s.Create(text, WS_CHILD | WS_VISIBLE | style, r, this, id);
        s.SetFont(font);
    };
    // Passing 0 for `visible` creates the edit hidden. The step rows begin that way, and ShowAll
    // later shows those in use.
    auto edit = [&](Cedit2& e, UINT id, const CRect& r, bool oneLine, DWORD visible = WS_VISIBLE) {
        e.Create(WS_CHILD | visible | WS_TABSTOP | (oneLine ? ES_AUTOHSCROLL : ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL),
                 r, this, id);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.Setup(p_doc, 0);
        e.LimitText(oneLine ? kLineLimit : kTextLimit);
    };
    label(m_labels[0], IDC_SBS_TITLE_LABEL, LoadResString(IDC_SBS_TITLE_LABEL), CRect(5, 3, 650, 25));
    edit(m_title, IDC_SBS_TITLE, CRect(5, 30, w - 30, 55), true);
    label(m_labels[1], IDC_SBS_HEADING_LABEL, LoadResString(IDC_SBS_HEADING_LABEL), CRect(5, 60, 420, 85));
    edit(m_heading, IDC_SBS_HEADING, CRect(5, 90, w - 30, 115), true);
    label(m_labels[2], IDC_SBS_INTRO_LABEL, LoadResString(IDC_SBS_INTRO_LABEL), CRect(5, 120, 115, 180));
    edit(m_intro, IDC_SBS_INTRO, CRect(120, 120, w - 260, 180), false);
    if (m_headingButton.Bind(IDC_ACTIVITY_HEADING, this)) {
        m_headingButton.SetWindowText(LoadResString(IDS_SBS_HEADING_BUTTON));
        m_headingButton.MoveWindow(w - 255, 120, 225, 30);
    }
    // The template's own buttons are hidden but stay in the dialog, and their ids are still routed
    // to OnTemplateButton.
    for (UINT id : {IDC_SBS_CLOSE, IDC_SBS_SPELL, IDC_SBS_DELETE})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(SW_HIDE);
    label(m_countLabel, IDC_SBS_COUNT_LABEL, LoadResString(IDC_SBS_COUNT_LABEL), CRect(w - 250, 155, w - 100, 180),
          SS_RIGHT);
    m_count.Create(WS_CHILD | WS_VISIBLE | ES_READONLY | ES_RIGHT, CRect(w - 95, 155, w - 30, 180), this, IDC_SBS_COUNT);
    m_count.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_count.SetFont(font);
    // With UDS_SETBUDDYINT the spin writes its position into the read-only count box, and the
    // change notice of that box is what calls OnStepCount.
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                  CRect(w - 60, 155, w - 30, 180), this, IDC_SBS_COUNT_SPIN);
    m_spin.SetBuddy(&m_count);
    m_spin.SetRange(1, StepsCtl::kMaxSteps);
    m_spin.SetBase(10);
    SetWindowText(LoadResString(IDS_SBS_CAPTION));
    label(m_columns[0], IDC_SBS_COLUMN1, LoadResString(IDC_SBS_COLUMN1), CRect(5, 185, 50, 210));
    label(m_columns[1], IDC_SBS_COLUMN2, LoadResString(IDC_SBS_COLUMN2), CRect(70, 185, w - 450, 210));
    label(m_columns[2], IDC_SBS_COLUMN3, LoadResString(IDC_SBS_COLUMN3), CRect(w - 445, 185, w - 35, 210));
    LayoutControls();
    CRect placed;
    m_labels[0].GetWindowRect(&placed);
    ScreenToClient(&placed);
    // How far LayoutControls moved the first label from the top of 3 it was created with. If the
    // label now stands at 11, m_dy is 8 and Layout starts the first row at 258 instead of 250.
    m_dy = placed.top - 3;
    // Rows are created hidden in a placeholder rectangle; Layout gives the used ones their real
    // place. Ids are base + n with n from 1, which OnMediaCommand undoes.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        StepRow& r = m_rows[i];
        const UINT n = static_cast<UINT>(i) + 1;
        CString number;
        number.Format(u"%ld", static_cast<long>(n));
        r.number.Create(number, WS_CHILD, none, this, IDC_SBS_NUMBER + n);
        r.number.SetFont(font);
        edit(r.text, IDC_SBS_STEP_TEXT + n, none, false, 0);
        r.text2Label.Create(LoadResString(IDS_SBS_TEXT2_LABEL), WS_CHILD, none, this, IDC_SBS_TEXT2_LABEL + n);
        r.text2Label.SetFont(font);
        edit(r.text2, IDC_SBS_TEXT2 + n, none, true, 0);
        r.media.Create(LoadResString(kMediaCaption), WS_CHILD | BS_OWNERDRAW, none, this, IDC_SBS_MEDIA + n);
        r.media.pDoc = p_doc;
    }
    m_moreLabel.Create(LoadResString(IDC_SBS_MORE_LABEL), WS_CHILD | WS_VISIBLE, none, this, IDC_SBS_MORE_LABEL);
    m_moreLabel.SetFont(font);
    edit(m_more, IDC_SBS_MORE_LABEL + 1, none, false);
    // Reads the course into m_ctl, so it has to come before the fields and rows are filled from
    // there.
    m_ctl->Open();
    m_title.SetHTML(m_ctl->title);
    m_heading.SetHTML(m_ctl->heading);
    m_intro.SetHTML(m_ctl->intro);
    m_more.SetHTML(m_ctl->more);
    ShowAll(Cedit2::Showing::Anew);
    m_ready = 1;
    return TRUE;
}

// Row s and steps[s] belong together by index alone, so this has to run before steps are added or
// removed. Rows beyond the step count are skipped, as they stand for no step.
void SbsDlg::Collect()
{
    if (!m_ctl)
        return;
    m_ctl->title = m_title.GetHTML();
    m_ctl->heading = m_heading.GetHTML();
    m_ctl->intro = m_intro.GetHTML();
    m_ctl->more = m_more.GetHTML();
    for (std::size_t s = 0; s < m_ctl->steps.size(); ++s) {
        m_ctl->steps[s].text = m_rows[s].text.GetHTML();
        m_ctl->steps[s].text2 = m_rows[s].text2.GetHTML();
    }
}

// Refills all rows from m_ctl, overwriting what the fields held, so handlers call Collect first.
void SbsDlg::ShowAll(Cedit2::Showing how)
{
    for (std::size_t s = 0; s < m_rows.size(); ++s) {
        StepRow& r = m_rows[s];
        const bool shown = s < m_ctl->steps.size();
        // Rows past the last step get empty texts and no media, so a removed step leaves nothing
        // behind for a step added later in the same row.
        const StepsCtl::Step empty;
        const StepsCtl::Step& data = shown ? m_ctl->steps[s] : empty;
        r.text.Show(data.text, how);
        r.text2.Show(data.text2, how);
        r.media.SetFigure(data.media.fig);
        r.media.SetAudio(data.media.audio);
        const int show = shown ? SW_SHOW : SW_HIDE;
        for (CWnd* w : std::initializer_list<CWnd*>{&r.number, &r.text, &r.text2Label, &r.text2, &r.media})
            w->ShowWindow(show);
        r.media.Invalidate();
    }
    // SetPos changes the count box and would call OnStepCount again. The old value is put back
    // rather than 1, because during OnInitDialog it must remain 0.
    const int ready = m_ready;
    m_ready = 0;
    m_spin.SetPos(m_ctl->StepCount());
    m_ready = ready;
    Layout();
}

void SbsDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    // Window coordinates move against the scroll position: with m_dy 0 and iScrollY 94 the first
    // row stands at 156 and the second at 250.
    int y = kFirstRow + m_dy - iScrollY;
    for (std::size_t s = 0; s < m_ctl->steps.size() && s < m_rows.size(); ++s) {
        StepRow& r = m_rows[s];
        r.number.MoveWindow(CRect(5, y + 3, 40, y + 30));
        r.text.MoveWindow(55, y + 5, w - 510, 85);
        r.text.SaveHomeRect();
        r.text2Label.MoveWindow(CRect(w - 445, y + 30, w - 110, y + 55));
        r.text2.MoveWindow(w - 445, y + 60, 410, 30);
        r.text2.SaveHomeRect();
        r.media.MoveWindow(CRect(w - 105, y + 2, w - 35, y + 60));
        y += kRowPitch;
    }
    m_moreLabel.MoveWindow(5, y + 10, 645, 25);
    m_more.MoveWindow(5, y + 40, w - 35, 35);
    m_more.SaveHomeRect();
    // Adding iScrollY back makes the range the same wherever the window is scrolled. Three steps
    // with m_dy 0 end at 250 + 3 * 94 = 532; in a client area 500 high the range is 0 to 182.
    SetScrollRange(SB_VERT, 0, std::max(0, y + iScrollY - static_cast<int>(client.Height()) + 150));
    Invalidate();
}

void SbsDlg::OnStepCount()
{
    if (!m_ready || !m_ctl)
        return;
    // The typed text has to be in m_ctl first: OnChangeStepCnt decides by it whether to ask about
    // the last step, and ShowAll overwrites the fields. ShowAll also sets the spin back to the
    // real count when the author keeps that step.
    Collect();
    StepCountTo(m_spin.GetPos(), [this] { return m_ctl->StepCount(); },
                [this](int next) { return m_ctl->OnChangeStepCnt(next); });
    ShowAll(Cedit2::Showing::WhereHeld);
}

void SbsDlg::OnMediaCommand(UINT id)
{
    if (!m_ctl)
        return;
    Collect();
    // IDC_SBS_MEDIA + 3 becomes step index 2.
    m_ctl->OnMedia(static_cast<int>(id - IDC_SBS_MEDIA) - 1);
    ShowAll(Cedit2::Showing::WhereHeld);
}

void SbsDlg::OnTemplateButton(UINT id)
{
    switch (id) {
    case IDC_SBS_CLOSE: OnOK(); break;
    case IDC_SBS_SPELL: OnSpellCheck(); break;
    case IDC_SBS_DELETE: OnDelete(); break;
    case IDC_ACTIVITY_HEADING: OnPageHead(); break;
    default: break;
    }
}

void SbsDlg::OnDelete()
{
    Collect();
    // When the author declines, Delete returns false and the dialog stays open.
    if (m_ctl && m_ctl->Delete())
        EndDialog(3);
}

void SbsDlg::OnPageHead()
{
    Collect();
    m_ctl->OnPageHead();
}

void SbsDlg::OnPagePreview()
{
    Collect();
    m_ctl->Preview(iChap, iTab);
}

// Turns a text code from StepsCtl::SpellOrder into the edit that shows it. Codes 0 to 3 are the
// fixed fields; 107 is the first text of step index 7 and 207 its second text.
Cedit2* SbsDlg::SpellTarget(int text)
{
    switch (text) {
    case StepsCtl::kTitle: return &m_title;
    case StepsCtl::kHeading: return &m_heading;
    case StepsCtl::kIntro: return &m_intro;
    case StepsCtl::kMore: return &m_more;
    default: break;
    }
    const int s = text % 100;
    // A code such as 150 names a row that does not exist and gives null.
    if (s >= StepsCtl::kMaxSteps)
        return nullptr;
    return text < 200 ? &StepText(s) : &StepText2(s);
}

// The order depends on list positions and not on text, so no Collect is needed; the targets are
// the edits on screen.
void SbsDlg::OnSpellCheck()
{
    RunSpelling(*this, *p_doc, m_ctl->SpellOrder(), [this](int text) { return SpellTarget(text); });
}
