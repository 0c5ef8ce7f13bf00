/*
 * Shows the quiz held by QuizCtl as a scrolling form and feeds the author's input back to it. The
 * widgets for ten questions of five answers are created once; which of them appear, and where,
 * follows the counts in QuizCtl. A change of count or kind takes one path: Collect copies the
 * widgets into QuizCtl, QuizCtl acts, and ShowAll refills, shows and lays out the blocks. Collect
 * has to come first, since ShowAll overwrites the fields. While m_ready is 0, count notifications
 * are ignored.
 */
#include "editors/QzDlg.h"

#include "document/CTovrin1Doc.h"
#include "editors/ActivityDialogs.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/activityeditors.h"
#include "ui/CountSteps.h"

#include <algorithm>

namespace {

CSpinButtonCtrl* CountSpin(CWnd& dlg)
{
    return static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_QZ_COUNT_SPIN));
}

} // namespace

// Controls of question n (from 1) have their base id plus n, so each range runs from +1 to +10 and
// has to grow with kMaxQuest.
BEGIN_MESSAGE_MAP(QzDlg, ActivityDlg)
    ON_EN_CHANGE(IDC_QZ_COUNT, OnQuestCount)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_QZ_ANS_COUNT + 1, IDC_QZ_ANS_COUNT + 10, OnAnsCount)
    ON_COMMAND_RANGE(IDC_QZ_KIND0 + 1, IDC_QZ_KIND0 + 10, OnKind0)
    ON_COMMAND_RANGE(IDC_QZ_KIND1 + 1, IDC_QZ_KIND1 + 10, OnKind1)
    ON_COMMAND_RANGE(IDC_QZ_DELETE, IDC_QZ_DELETE, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_QZ_CLOSE, IDC_QZ_CLOSE, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_QZ_SPELL, IDC_QZ_SPELL, OnTemplateButton)
    ON_COMMAND_RANGE(IDC_ACTIVITY_HEADING, IDC_ACTIVITY_HEADING, OnTemplateButton)
END_MESSAGE_MAP()

QzDlg::QzDlg(CWnd* parent) : ActivityDlg(IDD_QUIZ, parent) {}

QzDlg::~QzDlg() = default;

// This and the next accessors index without a range check: q must be below kMaxQuest and a below
// kMaxAns. Widgets exist for hidden questions too, so q may lie past the current count.
Cedit2& QzDlg::QuestionText(int q)
{
    return m_blocks[static_cast<std::size_t>(q)].text;
}

Cedit2& QzDlg::AnswerText(int q, int a)
{
    return m_blocks[static_cast<std::size_t>(q)].answers[static_cast<std::size_t>(a)].text;
}

Cedit2& QzDlg::AnswerText2(int q, int a)
{
    return m_blocks[static_cast<std::size_t>(q)].answers[static_cast<std::size_t>(a)].text2;
}

Cedit2& QzDlg::RightText(int q)
{
    return m_blocks[static_cast<std::size_t>(q)].right;
}

CWnd& QzDlg::Letter(int q, int a)
{
    return m_blocks[static_cast<std::size_t>(q)].answers[static_cast<std::size_t>(a)].letter;
}

CSpinButtonCtrl& QzDlg::AnswerSpin(int q)
{
    return m_blocks[static_cast<std::size_t>(q)].spin;
}

BOOL QzDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    // Spins write into their boxes during setup, which raises EN_CHANGE; 0 keeps that from being
    // taken as the author's input.
    m_ready = 0;
    m_ctl = std::make_unique<QuizCtl>(*p_doc, posHead, *this);
    CFont* font = GetFont();
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    auto label = [&](CStatic& s, UINT id, const CString& text, const CRect& r, DWORD style = SS_LEFT) {
        s.Create(text, WS_CHILD | WS_VISIBLE | style, r, this, id);
        s.SetFont(font);
    };
    auto edit = [&](Cedit2& e, UINT id, const CRect& r, bool oneLine) {
        e.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | (oneLine ? ES_AUTOHSCROLL : ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL), r,
                 this, id);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.Setup(p_doc, 0);
        e.LimitText(oneLine ? kLineLimit : kTextLimit);
    };
    label(m_titleLabel, IDC_QZ_TITLE_LABEL, LoadResString(IDC_QZ_TITLE_LABEL), CRect(5, 3, 320, 25));
    edit(m_title, IDC_QZ_TITLE, CRect(5, 30, 325, 55), true);
    label(m_textLabel, IDC_QZ_TEXT_LABEL, LoadResString(IDC_QZ_TEXT_LABEL), CRect(5, 60, 400, 85));
    edit(m_text, IDC_QZ_TEXT, CRect(5, 90, w - 25, 145), false);
    label(m_countLabel, IDC_QZ_COUNT_LABEL, LoadResString(IDC_QZ_COUNT_LABEL), CRect(330, 30, w - 80, 60), SS_RIGHT);
    for (UINT id : {IDC_QZ_CLOSE, IDC_QZ_SPELL, IDC_QZ_DELETE})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(SW_HIDE);
    // The arrows, set beside the box, take their width off it: the box is
    // placed over both, so that two digits stay readable.
    if (CWnd* count = GetDlgItem(IDC_QZ_COUNT))
        count->MoveWindow(w - 75, 30, 50, 25);
    if (CSpinButtonCtrl* spin = CountSpin(*this)) {
        spin->MoveWindow(w - 45, 30, 20, 25);
        spin->SetBuddy(GetDlgItem(IDC_QZ_COUNT));
        spin->SetRange(0, QuizCtl::kMaxQuest);
    }
    if (m_heading.Bind(IDC_ACTIVITY_HEADING, this)) {
        m_heading.SetWindowText(LoadResString(IDC_ACTIVITY_HEADING));
        // Beside the introduction's label, clear of the introduction box.
        m_heading.MoveWindow(w - 250, 58, 225, 28);
    }
    SetWindowText(LoadResString(IDS_QZ_CAPTION));
    LayoutControls();
    CRect placed;
    m_titleLabel.GetWindowRect(&placed);
    ScreenToClient(&placed);
    // The title label was created at top 3, so the difference is how far it has moved since. A
    // label now at 33 gives 30, by which Layout lowers the questions.
    m_dy = placed.top - 3;
    for (int q = 0; q < QuizCtl::kMaxQuest; ++q)
        CreateBlock(q);
    m_ctl->Open();
    m_title.SetHTML(m_ctl->title);
    m_text.SetHTML(m_ctl->text);
    ShowAll(Cedit2::Showing::Anew);
    m_ready = 1;
    return TRUE;
}

// The windows get a placeholder rectangle and no WS_VISIBLE: ShowAll decides which appear and
// Layout where.
void QzDlg::CreateBlock(int q)
{
    QuestBlock& b = m_blocks[static_cast<std::size_t>(q)];
    CFont* font = GetFont();
    const CRect none(0, 0, 10, 10);
    const UINT n = static_cast<UINT>(q) + 1;
    auto edit = [&](Cedit2& e, UINT id) {
        e.Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, none, this, id);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.Setup(p_doc, 0);
        e.LimitText(kTextLimit);
    };
    auto label = [&](CStatic& s, UINT id, const CString& text, DWORD style) {
        s.Create(text, WS_CHILD | style, none, this, id);
        s.SetFont(font);
    };
    CString number;
    number.Format(LoadResString(IDS_QZ_QUEST_FORMAT).GetString(), static_cast<int>(n));
    label(b.label, IDC_QZ_QUEST_LABEL + n, number, SS_LEFT);
    edit(b.text, IDC_QZ_QUEST_TEXT + n);
    b.frame.Create(LoadResString(IDS_QZ_KIND_FRAME), WS_CHILD | BS_GROUPBOX, none, this, IDC_QZ_KIND_FRAME + n);
    b.frame.SetFont(font);
    // WS_GROUP starts a new radio group here and kind1 joins it by lacking the style, so a click
    // in one question does not clear the kind of another.
    b.kind0.Create(LoadResString(IDS_QZ_KIND0), WS_CHILD | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, none, this,
                   IDC_QZ_KIND0 + n);
    b.kind0.SetFont(font);
    b.kind1.Create(LoadResString(IDS_QZ_KIND1), WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON, none, this, IDC_QZ_KIND1 + n);
    b.kind1.SetFont(font);
    label(b.countLabel, IDC_QZ_ANS_COUNT_LABEL + n, LoadResString(IDS_QZ_ANS_COUNT_LABEL), SS_RIGHT);
    // Read-only, so the author changes the count by the arrows and not by typing; UDS_SETBUDDYINT
    // below writes it into this box, and the resulting EN_CHANGE leads to OnAnsCount.
    b.count.Create(WS_CHILD | ES_READONLY | ES_RIGHT, none, this, IDC_QZ_ANS_COUNT + n);
    b.count.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    b.count.SetFont(font);
    b.spin.Create(WS_CHILD | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, none, this, IDC_QZ_ANS_SPIN + n);
    b.spin.SetBuddy(&b.count);
    b.spin.SetRange(0, QuizCtl::kMaxAns);
    b.spin.SetBase(10);
    for (int a = 0; a < QuizCtl::kMaxAns; ++a) {
        AnswerRow& r = b.answers[static_cast<std::size_t>(a)];
        // Each question takes ten ids per base, two per answer. Question 2, answer 3 (both from 0)
        // gives 26: the text has offset 26 and the second text 27.
        const UINT s = static_cast<UINT>(10 * q + 2 * a);
        CString caption;
        if (a == 0)
            caption.Format(u"%s %ld", LoadResString(14546).GetString(), 1L);
        else
            caption.Format(u"%ld", static_cast<long>(a + 1));
        label(r.label, IDC_QZ_ANS_LABEL + s, caption, SS_RIGHT);
        edit(r.text, IDC_QZ_ANS_TEXT + s);
        CString letter;
        letter += static_cast<char16_t>(u'A' + a);
        label(r.letter, IDC_QZ_ANS_LETTER + s, letter, SS_CENTER);
        edit(r.text2, IDC_QZ_ANS_TEXT + s + 1);
    }
    label(b.rightLabel, IDC_QZ_RIGHT_LABEL + n, LoadResString(IDS_QZ_RIGHT_LABEL), SS_RIGHT);
    edit(b.right, IDC_QZ_RIGHT_TEXT + n);
}

// Reads just the blocks and rows QuizCtl has entries for, so it has to run while the widgets still
// show the same counts. Second texts are read for kind 0 too, where they are filled but hidden.
void QzDlg::Collect()
{
    if (!m_ctl)
        return;
    m_ctl->title = m_title.GetHTML();
    m_ctl->text = m_text.GetHTML();
    for (int q = 0; q < m_ctl->QuestCount(); ++q) {
        QuizCtl::Question& data = m_ctl->quest[static_cast<std::size_t>(q)];
        QuestBlock& b = m_blocks[static_cast<std::size_t>(q)];
        data.text = b.text.GetHTML();
        data.right = b.right.GetHTML();
        data.kind = b.kind1.GetCheck() == 1 ? 1 : 0;
        for (std::size_t a = 0; a < data.answers.size(); ++a) {
            data.answers[a].text = b.answers[a].text.GetHTML();
            data.answers[a].text2 = b.answers[a].text2.GetHTML();
        }
    }
}

void QzDlg::ShowAll(Cedit2::Showing how)
{
    // A field grown under the author's hand goes home before the rows
    // move: moved while grown, it would leave its grown frame over the
    // rows that now lie where it was.
    if (CWnd* focus = GetFocus(); focus && focus->GetParent() == this && dynamic_cast<Cedit2*>(focus))
        SetFocus();
    for (int q = 0; q < QuizCtl::kMaxQuest; ++q) {
        QuestBlock& b = m_blocks[static_cast<std::size_t>(q)];
        const bool shown = q < m_ctl->QuestCount();
        // Blocks past the count are emptied as well as hidden, so a question added later starts
        // without the texts of a removed one.
        const QuizCtl::Question empty;
        const QuizCtl::Question& data = shown ? m_ctl->quest[static_cast<std::size_t>(q)] : empty;
        b.text.Show(data.text, how);
        b.right.Show(data.right, how);
        b.kind0.SetCheck(data.kind == 0 ? 1 : 0);
        b.kind1.SetCheck(data.kind == 1 ? 1 : 0);
        const int show = shown ? SW_SHOW : SW_HIDE;
        for (CWnd* w : std::initializer_list<CWnd*>{&b.label, &b.text, &b.frame, &b.kind0, &b.kind1, &b.countLabel,
                                                   &b.count, &b.spin, &b.rightLabel, &b.right})
            w->ShowWindow(show);
        for (int a = 0; a < QuizCtl::kMaxAns; ++a) {
            AnswerRow& r = b.answers[static_cast<std::size_t>(a)];
            const bool answer = shown && a < static_cast<int>(data.answers.size());
            const bool pair = answer && data.kind == 1;
            r.text.Show(answer ? data.answers[static_cast<std::size_t>(a)].text : CString(), how);
            r.text2.Show(answer ? data.answers[static_cast<std::size_t>(a)].text2 : CString(), how);
            r.label.ShowWindow(answer ? SW_SHOW : SW_HIDE);
            r.text.ShowWindow(answer ? SW_SHOW : SW_HIDE);
            r.letter.ShowWindow(pair ? SW_SHOW : SW_HIDE);
            r.text2.ShowWindow(pair ? SW_SHOW : SW_HIDE);
        }
    }
    SetSpins();
    Layout();
}

// SetPos writes into the boxes and so can raise EN_CHANGE; without the guard the handlers would
// call ShowAll and come back here. The former value is restored instead of 1, because OnInitDialog
// gets here while it is still 0. After a refused removal this returns the arrows to the true
// count.
void QzDlg::SetSpins()
{
    const int ready = m_ready;
    m_ready = 0;
    if (CSpinButtonCtrl* spin = CountSpin(*this))
        spin->SetPos(m_ctl->QuestCount());
    for (int q = 0; q < m_ctl->QuestCount(); ++q)
        m_blocks[static_cast<std::size_t>(q)].spin.SetPos(
            static_cast<int>(m_ctl->quest[static_cast<std::size_t>(q)].answers.size()));
    m_ready = ready;
}

// Stacks the blocks downwards, y being the running top edge. With m_dy and iScrollY at 0 the first
// question starts at 190; with two answers it takes 75 + 2 * 50 + 60 = 235, so the next starts at
// 425.
void QzDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    // At a width of 825 this is 400: of a pair, the first text spans 105 to 390, the letter 391 to
    // 409 and the second text 415 to 800. The single text of kind 0 spans 105 to 800.
    const int half = (w - 25) / 2;
    int y = kFirstQuest + m_dy - iScrollY;
    for (int q = 0; q < m_ctl->QuestCount(); ++q) {
        QuestBlock& b = m_blocks[static_cast<std::size_t>(q)];
        const QuizCtl::Question& data = m_ctl->quest[static_cast<std::size_t>(q)];
        b.label.MoveWindow(CRect(5, y, 100, y + 25));
        b.text.MoveWindow(5, y + 30, w - 190, 40);
        // Saved after each move, as the rectangle a grown field goes back to; left stale, it would
        // send the field to its former place.
        b.text.SaveHomeRect();
        b.frame.MoveWindow(CRect(w - 180, y - 5, w - 25, y + 60));
        b.kind0.MoveWindow(CRect(w - 175, y + 13, w - 30, y + 33));
        b.kind1.MoveWindow(CRect(w - 175, y + 35, w - 30, y + 55));
        b.countLabel.MoveWindow(CRect(105, y, 435, y + 25));
        b.count.MoveWindow(440, y, 40, 25);
        b.spin.MoveWindow(480, y, 20, 25);
        y += kQuestHeight;
        for (std::size_t a = 0; a < data.answers.size(); ++a) {
            AnswerRow& r = b.answers[a];
            r.label.MoveWindow(CRect(5, y, 100, y + 20));
            if (data.kind == 1) {
                r.text.MoveWindow(105, y, half - 115, 45);
                r.letter.MoveWindow(half - 9, y, 18, 45);
                r.text2.MoveWindow(half + 15, y, w - 25 - (half + 15), 45);
                r.text2.SaveHomeRect();
            } else {
                r.text.MoveWindow(105, y, w - 130, 45);
            }
            r.text.SaveHomeRect();
            y += kAnsHeight;
        }
        b.rightLabel.MoveWindow(CRect(10, y - 3, 140, y + 55));
        b.right.MoveWindow(145, y, w - 170, 55);
        b.right.SaveHomeRect();
        y += kRightHeight;
    }
    // y was lowered by iScrollY at the start, so adding it back makes the range independent of the
    // current scrolling. Content ending at 700 in a client area 500 high gives 260; a short form
    // gives 0.
    SetScrollRange(SB_VERT, 0, std::max(0, y + iScrollY - static_cast<int>(client.Height()) + 60));
    Invalidate();
}

// Collect comes first because QuizCtl decides by its own copy whether dropping a question needs
// the author's consent. The second callback takes a single step and returns false when the author
// declines.
void QzDlg::OnQuestCount()
{
    CSpinButtonCtrl* spin = CountSpin(*this);
    if (!m_ready || !m_ctl || !spin)
        return;
    Collect();
    StepCountTo(spin->GetPos(), [this] { return m_ctl->QuestCount(); },
                [this](int next) { return m_ctl->OnChangeQuestCnt(next); });
    ShowAll(Cedit2::Showing::WhereHeld);
}

// The control id gives the question: base + 3 is q 2. The check against the count guards the
// indexing of `quest` below.
void QzDlg::OnAnsCount(UINT id)
{
    const int q = static_cast<int>(id - IDC_QZ_ANS_COUNT) - 1;
    if (!m_ready || !m_ctl || q < 0 || q >= m_ctl->QuestCount())
        return;
    Collect();
    StepCountTo(m_blocks[static_cast<std::size_t>(q)].spin.GetPos(), [this, q] { return static_cast<int>(m_ctl->quest[static_cast<std::size_t>(q)].answers.size()); },
                [this, q](int next) { return m_ctl->OnChangeAnsCnt(q, next); });
    ShowAll(Cedit2::Showing::WhereHeld);
}

// The radio has already switched when the command arrives, so Collect reads the new kind and
// OnKind confirms it. ShowAll then hides the letters and second texts and widens the first ones.
void QzDlg::OnKind0(UINT id)
{
    Collect();
    m_ctl->OnKind(static_cast<int>(id - IDC_QZ_KIND0) - 1, 0);
    ShowAll(Cedit2::Showing::WhereHeld);
}

void QzDlg::OnKind1(UINT id)
{
    Collect();
    m_ctl->OnKind(static_cast<int>(id - IDC_QZ_KIND1) - 1, 1);
    ShowAll(Cedit2::Showing::WhereHeld);
}

// The default case stands for IDC_ACTIVITY_HEADING, the one other id mapped here; a new button
// needs its own case, or it would run OnPageHead.
void QzDlg::OnTemplateButton(UINT id)
{
    switch (id) {
    case IDC_QZ_CLOSE: OnOK(); break;
    case IDC_QZ_SPELL: OnSpellCheck(); break;
    case IDC_QZ_DELETE: OnDelete(); break;
    default: OnPageHead(); break;
    }
}

// QuizCtl stores its copy before deleting, hence Collect. A refusal leaves the dialog open with
// its texts.
void QzDlg::OnDelete()
{
    Collect();
    if (m_ctl && m_ctl->Delete())
        EndDialog(3);
}

void QzDlg::OnPageHead()
{
    Collect();
    m_ctl->OnPageHead();
}

void QzDlg::OnPagePreview()
{
    Collect();
    m_ctl->Preview(iChap, iTab);
}

// Undoes the numbering of QuizCtl::QuestText and its siblings. For 1204, q is 2 and rest 4; (4 -
// 1) / 2 gives answer 1, and the odd 3 selects its second text.
Cedit2* QzDlg::SpellTarget(int text)
{
    if (text == QuizCtl::kTitle)
        return &m_title;
    if (text == QuizCtl::kText)
        return &m_text;
    const int q = (text - 1000) / 100;
    const int rest = (text - 1000) % 100;
    if (q < 0 || q >= QuizCtl::kMaxQuest)
        return nullptr;
    if (rest == 0)
        return &QuestionText(q);
    // Tested before the answer arithmetic, which would turn 50 into answer 24 and return null.
    if (rest == 50)
        return &RightText(q);
    const int a = (rest - 1) / 2;
    if (a >= QuizCtl::kMaxAns)
        return nullptr;
    return (rest - 1) % 2 == 0 ? &AnswerText(q, a) : &AnswerText2(q, a);
}

// The steps carry numbers instead of widgets, as QuizCtl knows none; the callback turns each
// number into its field.
void QzDlg::OnSpellCheck()
{
    RunSpelling(*this, *p_doc, m_ctl->SpellOrder(), [this](int text) { return SpellTarget(text); });
}
