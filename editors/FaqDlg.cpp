/*
 * Shows the FAQ as a scrolling column of edit boxes and buttons and passes what is typed to
 * FaqCtl. BuildPage makes the fixed controls, ShowRows matches the number of row controls to ctl's
 * questions and categories, and LayoutRows places and fills them in the order of ctl.rows. Control
 * row k stands for entry k of its kind, so CollectRows must copy the boxes into ctl before a
 * command changes the rows, and ShowRows must follow it.
 */
#include "editors/FaqDlg.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"
#include "ui/ControlCaption.h"
#include "ui/TextLimits.h"

#include <algorithm>

namespace {

constexpr long kCategoryLimit = 50000;
constexpr int kFirstRowTop = 240;
constexpr int kFaqRowPitch = 105;

// The 10 by 10 rectangle is only a start; callers or LayoutRows place the box afterwards.
// ES_WANTRETURN makes Enter start a new line instead of pressing the dialog's default button.
void MakeEdit(Cedit2& edit, CWnd* parent, UINT id, long limit, CTovrin1Doc* doc)
{
    edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                CRect(0, 0, 10, 10), parent, id);
    edit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    edit.SetFont(parent->GetFont());
    edit.Setup(doc, 1);
    edit.LimitText(limit);
}

void Place(CWnd& wnd, int x, int y, int width, int height)
{
    wnd.MoveWindow(x, y, width, height);
}

} // namespace

// Rows are held by pointer, so the controls keep their addresses while the vector grows.
// SpellTargets hands out such addresses.
struct FaqDlg::QuestionRow {
    CStatic questionLabel;
    CStatic answerLabel;
    Cedit2 question;
    Cedit2 answer;
    TextButton addCategory;
    TextButton remove;
    TextButton add;
};

struct FaqDlg::CategoryRow {
    CButton frame;
    CStatic label;
    Cedit2 title;
    TextButton remove;
};

// Each range covers 40 ids, one for each row allowed by kMaxQuestions and kMaxCategories. Raising
// those limits needs wider ranges here and in OnRowCommand, and ids that still do not overlap.
BEGIN_MESSAGE_MAP(FaqDlg, BaseDlg)
    ON_COMMAND(IDC_FAQ_CLOSE, OnCloseButton)
    ON_COMMAND(IDC_FAQ_DELETE, OnDeleteButton)
    ON_COMMAND(IDC_FAQ_SPELL, OnSpellButton)
    ON_COMMAND(IDC_BACK_PAGE_HEAD, OnPageHeadButton)
    ON_COMMAND(IDC_FAQ_COPY, OnCopyButton)
    ON_EN_KILLFOCUS(IDC_FAQ_COUNT, OnCountKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_FAQ_SPIN, OnSpinDelta)
    ON_COMMAND_RANGE(IDC_FAQ_ADD_QUEST, IDC_FAQ_ADD_QUEST + 39, OnRowCommand)
    ON_COMMAND_RANGE(IDC_FAQ_DEL_QUEST, IDC_FAQ_DEL_QUEST + 39, OnRowCommand)
    ON_COMMAND_RANGE(IDC_FAQ_ADD_CAT, IDC_FAQ_ADD_CAT + 39, OnRowCommand)
    ON_COMMAND_RANGE(IDC_FAQ_DEL_CAT, IDC_FAQ_DEL_CAT + 39, OnRowCommand)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

FaqDlg::FaqDlg(CTovrin1Doc& doc)
    : BackMatterPageDlg(IDD_FAQ, doc,
                        {IDC_FAQ_COUNT, IDC_FAQ_SPIN, FaqCtl::kMaxQuestions, &FaqCtl::SetQuestionCount,
                         &FaqCtl::ChangeQuestionCount})
{
}

// The rows must go here, while the derived members still exist: a base destructor can no longer
// reach this class's overrides. The destructor also has to stand below the two row structs, whose
// full definitions are needed to delete them.
FaqDlg::~FaqDlg()
{
    DestroyRows();
}

BOOL FaqDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    LayoutControls();
    return TRUE;
}

void FaqDlg::BuildPage()
{
    SetWindowText(ControlCaption(IDS_FAQ_CAPTION));
    if (CWnd* label = GetDlgItem(IDC_FAQ_COUNT_LABEL))
        label->SetWindowText(ControlCaption(IDC_FAQ_COUNT_LABEL));
    // The caption has its own id because the spelling button takes its text from a different
    // string than its control id. The last value decides visibility: the close and spelling
    // buttons are set up but hidden, as is the delete button below.
    const struct {
        TextButton& button;
        UINT id;
        UINT text;
        bool shown;
    } buttons[] = {{m_closeBtn, IDC_FAQ_CLOSE, IDC_FAQ_CLOSE, false},
                   {m_copyBtn, IDC_FAQ_COPY, IDC_FAQ_COPY, true},
                   {m_spellBtn, IDC_FAQ_SPELL, IDS_BACK_SPELL, false},
                   {m_headBtn, IDC_BACK_PAGE_HEAD, IDC_BACK_PAGE_HEAD, true}};
    for (const auto& b : buttons) {
        // A button that already has a window is not bound a second time, but its caption and
        // visibility are set again.
        if (!b.button.m_hWnd)
            b.button.Bind(b.id, this);
        b.button.SetWindowText(ControlCaption(b.text));
        b.button.ShowWindow(b.shown ? SW_SHOW : SW_HIDE);
    }
    if (CWnd* remove = GetDlgItem(IDC_FAQ_DELETE)) {
        remove->SetWindowText(ControlCaption(IDC_FAQ_DELETE));
        remove->ShowWindow(SW_HIDE);
    }
    CRect client;
    GetClientRect(&client);
    const int width = static_cast<int>(client.Width());
    m_titleLabel = std::make_unique<CStatic>();
    m_titleLabel->Create(ControlCaption(IDC_FAQ_TITLE_LABEL), WS_CHILD | WS_VISIBLE, CRect(10, 90, 300, 108), this,
                         IDC_FAQ_TITLE_LABEL);
    m_titleLabel->SetFont(GetFont());
    m_title = std::make_unique<Cedit2>();
    MakeEdit(*m_title, this, IDC_FAQ_TITLE, kTextLimit, p_doc);
    Place(*m_title, 10, 110, width - 40, 25);
    m_introLabel = std::make_unique<CStatic>();
    m_introLabel->Create(ControlCaption(IDC_FAQ_INTRO_LABEL), WS_CHILD | WS_VISIBLE, CRect(5, 140, 115, 210), this,
                         IDC_FAQ_INTRO_LABEL);
    m_introLabel->SetFont(GetFont());
    m_intro = std::make_unique<Cedit2>();
    MakeEdit(*m_intro, this, IDC_FAQ_INTRO, kTextLimit, p_doc);
    Place(*m_intro, 120, 140, width - 150, 70);
    m_title->SetHTML(ctl.szTitle);
    m_title->SaveHomeRect();
    m_intro->SetHTML(ctl.szIntro);
    m_intro->SaveHomeRect();
    ShowRows(Cedit2::Showing::Anew);
}

// Puts ctl's title and introduction back into boxes that already exist. Before BuildPage or after
// DestroyRows there are none, and nothing happens.
void FaqDlg::ShowHeadAgain()
{
    if (m_title)
        m_title->ShowAgain(ctl.szTitle);
    if (m_intro)
        m_intro->ShowAgain(ctl.szIntro);
}

// Adds or drops controls only at the end, whichever entry was changed. After deleting the first of
// three questions, the third row's controls go, and LayoutRows puts the former second and third
// texts into rows 0 and 1. This keeps the ids free of gaps, so that a button's id less its base is
// still the row index.
void FaqDlg::ShowRows(Cedit2::Showing how)
{
    const std::size_t questions = ctl.questions.size();
    const std::size_t categories = ctl.categories.size();
    while (m_questions.size() > questions)
        m_questions.pop_back();
    while (m_categories.size() > categories)
        m_categories.pop_back();
    CFont* font = GetFont();
    const CRect none(0, 0, 10, 10);
    while (m_questions.size() < questions) {
        const UINT k = static_cast<UINT>(m_questions.size());
        auto row = std::make_unique<QuestionRow>();
        row->questionLabel.Create(ControlCaption(IDC_FAQ_QUEST_LABEL), WS_CHILD | WS_VISIBLE, none, this, IDC_FAQ_QUEST_LABEL + k);
        row->answerLabel.Create(ControlCaption(IDS_FAQ_ANSWER_LABEL), WS_CHILD | WS_VISIBLE, none, this, IDC_FAQ_QUEST_LABEL + k);
        row->questionLabel.SetFont(font);
        row->answerLabel.SetFont(font);
        MakeEdit(row->question, this, IDC_FAQ_QUESTION + k, kTextLimit, p_doc);
        MakeEdit(row->answer, this, IDC_FAQ_ANSWER + k, kTextLimit, p_doc);
        const struct {
            TextButton& button;
            UINT id;
            UINT text;
        } buttons[] = {{row->addCategory, IDC_FAQ_ADD_CAT + k, IDC_FAQ_ADD_CAT},
                       {row->remove, IDC_FAQ_DEL_QUEST + k, IDC_FAQ_DEL_QUEST},
                       {row->add, IDC_FAQ_ADD_QUEST + k, IDC_FAQ_ADD_QUEST}};
        for (const auto& b : buttons) {
            b.button.Create(ControlCaption(b.text), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, b.id);
            b.button.SetFont(font);
        }
        m_questions.push_back(std::move(row));
    }
    while (m_categories.size() < categories) {
        const UINT j = static_cast<UINT>(m_categories.size());
        auto row = std::make_unique<CategoryRow>();
        row->frame.Create(ControlCaption(IDC_FAQ_CAT_FRAME), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, none, this, IDC_FAQ_CAT_FRAME);
        row->frame.SetFont(font);
        row->label.Create(ControlCaption(IDS_FAQ_CAT_LABEL), WS_CHILD | WS_VISIBLE, none, this, IDS_FAQ_CAT_LABEL);
        row->label.SetFont(font);
        MakeEdit(row->title, this, IDC_FAQ_CAT_TEXT + j, kCategoryLimit, p_doc);
        row->remove.Create(ControlCaption(IDC_FAQ_DEL_CAT), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_MULTILINE, none, this,
                           IDC_FAQ_DEL_CAT + j);
        row->remove.SetFont(font);
        m_categories.push_back(std::move(row));
    }
    LayoutRows(how);
}

// Needs as many control rows as ctl has entries, since it indexes m_questions and m_categories
// without a check; ShowRows sees to that before calling it.
void FaqDlg::LayoutRows(Cedit2::Showing how)
{
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    // Positions are window coordinates, so the column starts higher by the scrolled distance: at a
    // scroll of 100 the first row starts at 140.
    iRowTop = kFirstRowTop - iScrollY;
    bool lastWasQuestion = false;
    CategoryRow* previous = nullptr;
    int previousTop = 0;
    for (const FaqCtl::Row& r : ctl.rows) {
        const int y = iRowTop;
        if (!r.category) {
            // Makes room for the Add Category button, which starts 22 above its question. The
            // buttons of a question at 240 end at 342; the next question is moved from 345 to 365,
            // so its Add Category button starts at 343 instead of 323. After a category no gap is
            // needed, because its controls end higher.
            if (lastWasQuestion)
                iRowTop += 20;
            const int top = iRowTop;
            QuestionRow& row = *m_questions[static_cast<std::size_t>(r.index)];
            const FaqCtl::Question& q = ctl.questions[static_cast<std::size_t>(r.index)];
            Place(row.questionLabel, 5, top, 80, 15);
            Place(row.answerLabel, 15, top + 35, 85, 30);
            Place(row.question, 85, top + 1, w - 115, 31);
            Place(row.answer, 115, top + 35, w - 145, 45);
            Place(row.addCategory, 5, top - 22, 120, 21);
            Place(row.remove, w - 275, top + 80, 120, 22);
            Place(row.add, w - 150, top + 80, 120, 22);
            row.question.Show(q.question, how);
            row.question.SaveHomeRect();
            row.answer.Show(q.answer, how);
            row.answer.SaveHomeRect();
            iRowTop += kFaqRowPitch;
            lastWasQuestion = true;
        } else {
            CategoryRow& row = *m_categories[static_cast<std::size_t>(r.index)];
            // Every frame has the one width: a narrower one would run
            // through its category's Delete Category button.
            if (previous)
                Place(previous->frame, 2, previousTop, w - 27, y - previousTop);
            // The height of 85 is provisional. The frame is stretched to the top of the next
            // category, or to the end of the rows after the loop, so that it encloses the
            // category's questions.
            Place(row.frame, 2, y, w - 27, 85);
            Place(row.label, 10, y + 20, 125, 20);
            Place(row.remove, w - 170, y + 30, 140, 40);
            Place(row.title, 10, y + 40, w - 185, 35);
            row.title.Show(ctl.categories[static_cast<std::size_t>(r.index)].title, how);
            row.title.SaveHomeRect();
            previous = &row;
            previousTop = y;
            iRowTop += kFaqRowPitch;
            lastWasQuestion = false;
        }
    }
    if (previous)
        Place(previous->frame, 2, previousTop, w - 27, iRowTop - previousTop);
    iRowTop += 30;
    ShowCount(ctl.questions.size());
    // The scrolled distance is added back, so the range is the same at every scroll position. One
    // question unscrolled ends at 345, plus 30 makes 375; in a window 300 high the range is 375 +
    // 30 - 300 = 105. Content that fits gives 0.
    SetScrollRange(SB_VERT, 0, std::max(0, iRowTop + iScrollY + 30 - static_cast<int>(client.Height())));
    Invalidate();
}

// Deletes the controls but leaves ctl's texts as they are, so what was typed must be collected
// beforehand.
void FaqDlg::DestroyRows()
{
    while (!m_questions.empty())
        m_questions.pop_back();
    while (!m_categories.empty())
        m_categories.pop_back();
    m_title.reset();
    m_intro.reset();
    m_titleLabel.reset();
    m_introLabel.reset();
}

// Pairs boxes and entries by index, which is right only while ctl still has the rows last shown.
// The double bound covers differing counts, for example after ctl has been emptied, and a missing
// title or introduction box leaves ctl's text alone.
void FaqDlg::CollectRows()
{
    if (m_title)
        ctl.szTitle = m_title->GetHTML();
    if (m_intro)
        ctl.szIntro = m_intro->GetHTML();
    for (std::size_t k = 0; k < m_questions.size() && k < ctl.questions.size(); ++k) {
        ctl.questions[k].question = m_questions[k]->question.GetHTML();
        ctl.questions[k].answer = m_questions[k]->answer.GetHTML();
    }
    for (std::size_t j = 0; j < m_categories.size() && j < ctl.categories.size(); ++j)
        ctl.categories[j].title = m_categories[j]->title.GetHTML();
}

// The distance from the range's base is the row index, so IDC_FAQ_DEL_QUEST + 3 deletes question
// 3. Typed text is collected first because the commands store ctl's copies and then reread them.
void FaqDlg::OnRowCommand(UINT id)
{
    CollectRows();
    const auto in = [id](UINT base) { return id >= base && id < base + 40; };
    if (in(IDC_FAQ_ADD_QUEST))
        ctl.AddQuestion(static_cast<int>(id - IDC_FAQ_ADD_QUEST));
    else if (in(IDC_FAQ_DEL_QUEST))
        ctl.DeleteQuestion(static_cast<int>(id - IDC_FAQ_DEL_QUEST));
    else if (in(IDC_FAQ_ADD_CAT))
        ctl.AddCategory(static_cast<int>(id - IDC_FAQ_ADD_CAT));
    else if (in(IDC_FAQ_DEL_CAT))
        ctl.DeleteCategory(static_cast<int>(id - IDC_FAQ_DEL_CAT));
    // Runs after a refused deletion as well, since the command's result is not looked at; the rows
    // are then simply shown again.
    ShowRows(Cedit2::Showing::WhereHeld);
}

// Lists the boxes from top to bottom as they stand on the page: title, introduction, then the
// rows, with each question before its answer. The pointers hold only until ShowRows drops a row or
// DestroyRows runs.
std::vector<Cedit2*> FaqDlg::SpellTargets()
{
    std::vector<Cedit2*> targets{m_title.get(), m_intro.get()};
    for (const FaqCtl::Row& r : ctl.rows) {
        if (r.category) {
            targets.push_back(&m_categories[static_cast<std::size_t>(r.index)]->title);
        } else {
            targets.push_back(&m_questions[static_cast<std::size_t>(r.index)]->question);
            targets.push_back(&m_questions[static_cast<std::size_t>(r.index)]->answer);
        }
    }
    return targets;
}
