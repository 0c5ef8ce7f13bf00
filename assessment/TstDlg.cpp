/*
 * Builds and runs the dialog that edits one test: a header, up to ten question rows and the
 * buttons for settings that live elsewhere. The controls are made once when the dialog opens;
 * Rebuild then lets the controller behind m_ctl read the course list, and ShowHeader and ShowRows
 * copy its values into the controls. Handlers go the other way: Collect copies the controls into
 * the controller, which changes the list, and the affected controls are shown again. Typed text
 * reaches the course only through StoreAll, so a handler that ends in Rebuild calls KeepTyped
 * first where that text must survive. The flags iInit, m_inCount, m_storing and m_takingShown hold
 * off handlers that the dialog's own writes and message boxes would set off.
 */
#include "assessment/TstDlg.h"

#include "assessment/NumberText.h"
#include "assessment/TestNumbers.h"
#include "assessment/RowIds.h"
#include "assessment/TestFeedback.h"
#include "assessment/TestWideCommands.h"
#include "assessment/TstOptDlg.h"
#include "assessment/TstParmDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/UnchangedMark.h"
#include "document/DocLaunchers.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cHead.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "platform/core/Resources.h"
#include "platform/window/CommonDialogs.h"
#include "resources/dialogs/testeditor.h"
#include "ui/ControlCaption.h"
#include "ui/CountSteps.h"
#include "ui/EditorPreview.h"
#include "ui/HeadDlg.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"
#include "ui/TypingCaret.h"
#include "ui/grphvw.h"

#include <algorithm>
#include <vector>

namespace {
// Applies to the text editor of a question row; the rich editors of the header take kTextLimit
// instead.
constexpr long kTestRowLimit = 50000;
// Pixels a row takes without a table. A table row adds one of the two areas below it, so a table
// with its own labels takes 210 and one that continues the table before takes 150.
constexpr int kRowHeight = 110;
constexpr int kScaleArea = 100;
constexpr int kJoinedScaleArea = 40;
// Offset of the last row's control from the first one's in each id range, 9 for ten rows. It is
// unsigned so that it adds to the control ids without a conversion.
constexpr UINT kLastRow = TstCtl::kMaxQuest - 1;
// The note of a row whose question a graded test never grades.
constexpr UINT IDS_NOTE_NOT_GRADED = 5640;
constexpr UINT IDS_SHOWN_LABEL = 16683;
} // namespace

// The row handlers get their row by subtracting the first id of the range, so the ids of one kind
// of row control must stay consecutive. A range of a single id is used where one handler serves
// two controls and needs to be told which was pressed. Weights and texts have no entry here:
// Collect reads them when they are needed.
BEGIN_MESSAGE_MAP(TstDlg, BaseDlg)
    ON_EN_CHANGE(IDC_TST_COUNT, OnChangeQuestCount)
    ON_EN_KILLFOCUS(IDC_TST_ID, OnKillFocusTestId)
    ON_EN_KILLFOCUS(IDC_TST_MASTERY, OnKillFocusMastery)
    ON_EN_KILLFOCUS(IDC_TST_SHOWN, OnKillFocusShown)
    ON_COMMAND_RANGE(IDC_TST_ROW_EDIT, IDC_TST_ROW_EDIT + kLastRow, OnEditQuestion)
    ON_COMMAND_RANGE(IDC_TST_ROW_CHECK, IDC_TST_ROW_CHECK + kLastRow, OnScoreCheck)
    ON_COMMAND_RANGE(IDC_TST_ROW_DELETE, IDC_TST_ROW_DELETE + kLastRow, OnDeleteQuestion)
    ON_COMMAND_RANGE(IDC_TST_ROW_JOIN, IDC_TST_ROW_JOIN + kLastRow, OnJoinCheck)
    ON_COMMAND_RANGE(IDC_TST_KIND_TEST, IDC_TST_KIND_SCORED, OnTestKind)
    ON_COMMAND_RANGE(IDC_TST_LINK_ON, IDC_TST_LINK_OFF, OnLinkMode)
    ON_COMMAND_RANGE(IDC_TST_PICTURE_LINK, IDC_TST_PICTURE_LINK, OnLinkKind)
    ON_COMMAND_RANGE(IDC_TST_TEXT_LINK, IDC_TST_TEXT_LINK, OnLinkKind)
    ON_COMMAND(IDC_TST_BOXED, OnBoxed)
    ON_COMMAND(IDC_TST_BOX_COLOR, OnBoxColor)
    ON_COMMAND(IDC_TST_CLEAR_PICTURES, OnClearPictures)
    ON_COMMAND_RANGE(IDC_TST_LINK_PICTURE, IDC_TST_LINK_PICTURE, OnChoosePicture)
    ON_COMMAND_RANGE(IDC_TST_ROLLOVER_PICTURE, IDC_TST_ROLLOVER_PICTURE, OnChoosePicture)
    ON_COMMAND(IDC_TST_REPORTING, OnReporting)
    ON_COMMAND(IDC_TST_SCORING, OnScoring)
    ON_COMMAND(IDC_TST_OPTIONS, OnTestOptions)
    ON_COMMAND(IDC_TST_COLORS, OnColours)
    ON_COMMAND(IDC_TST_POINTS, OnPoints)
    ON_COMMAND(IDC_TST_REGINFO, OnRegInfo)
    ON_COMMAND(IDC_TST_PAGEHEAD, OnPageHeadButton)
    ON_COMMAND(IDC_TST_DELETE, OnDeleteButton)
    ON_COMMAND(IDC_TST_SPELL, OnSpellButton)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

TstDlg::TstDlg(CWnd* parent) : BaseDlg(IDD_TEST_EDITOR, parent) {}

TstDlg::~TstDlg() = default;

// --- Opening ---

BOOL TstDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    // Held until everything is built and filled, because setting up the spin control and writing
    // the count box send the same change notice as typing does, and OnChangeQuestCount would take
    // it for a new count.
    iInit = 1;
    m_ctl = std::make_unique<TstCtl>(*p_doc, posHead);
    SetWindowText(ControlCaption(5001));
    // IDC_TST_HIDDEN stays usable though it is not seen: OnMouseWheel moves the focus to it.
    for (UINT id : {IDC_TST_DELETE, IDC_TST_SPELL, IDC_TST_HIDDEN}) {
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->ShowWindow(SW_HIDE);
    }
    CreateHeader();
    // All ten rows are created now, used or not. A later change of the count only moves, shows and
    // hides them in ShowRows.
    for (int row = 0; row < TstCtl::kMaxQuest; ++row)
        CreateRow(row);
    // Tips are attached to existing windows, so this follows the creation of the header and the
    // rows. The layout in turn comes before Rebuild, because RowTop measures from where the link
    // group box stands.
    CreateTips();
    LayoutControls();
    Rebuild();
    iInit = 0;
    // A row number set before the dialog opened goes straight on to that question's editor; -1
    // stands for none. The number is cleared before the call, and iInit is already 0, so the
    // editor opens just as it does from the row's button.
    if (iQuestSel >= 0) {
        const int row = iQuestSel;
        iQuestSel = -1;
        OnEditQuestion(Id(IDC_TST_ROW_EDIT, row));
    }
    return TRUE;
}

// Places the header from the top down in four blocks: text, id and numbers (y0), test kind and
// link mode (y1), buttons (y2) and link settings (y3). The right-hand column is measured from the
// client width, so it keeps its distance from the right edge.
void TstDlg::CreateHeader()
{
    CFont* font = GetFont();
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int y0 = iTopY + 5;
    // The caption comes from the control's own id. Where another text is wanted, as for the
    // mastery label, it is replaced after creation.
    auto label = [&](CStatic& s, UINT id, const CRect& r, DWORD style = 0) {
        s.Create(ControlCaption(id), WS_CHILD | WS_VISIBLE | style, r, this, id);
        s.SetFont(font);
    };
    auto edit = [&](CEdit& e, UINT id, const CRect& r) {
        e.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, r, this, id);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.LimitText(kLineLimit);
    };
    auto button = [&](CButton& b, UINT id, UINT text, DWORD style, const CRect& r) {
        b.Create(ControlCaption(text), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r, this, id);
        b.SetFont(font);
    };
    auto rich = [&](std::unique_ptr<Cedit2>& e, UINT id, const CRect& r) {
        e = std::make_unique<Cedit2>();
        e->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, r, this, id);
        e->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e->SetFont(font);
        e->Setup(p_doc, 0);
        e->LimitText(kTextLimit);
    };
    label(m_labels[0], IDC_TST_HEADING_LABEL, CRect(10, y0, 300, y0 + 20));
    rich(m_text, IDC_TST_TEXT, CRect(10, y0 + 20, w - 285, y0 + 65));
    const int x = w - 270;
    // Two lines: the reporting id's label is longer than the test id's.
    label(m_labels[1], IDC_TST_ID_LABEL, CRect(x, y0 - 6, x + 122, y0 + 26));
    edit(m_id, IDC_TST_ID, CRect(x + 125, y0, x + 260, y0 + 24));
    label(m_labels[2], IDC_TST_COUNT_LABEL, CRect(x, y0 + 28, x + 120, y0 + 50));
    edit(m_count, IDC_TST_COUNT, CRect(x + 125, y0 + 28, x + 170, y0 + 52));
    // With UDS_SETBUDDYINT an arrow click writes the new number into the count box, whose change
    // notice then runs OnChangeQuestCount. Arrows and typing thus take the same path.
    m_countSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                       CRect(x + 170, y0 + 28, x + 190, y0 + 52), this, IDC_TST_COUNT_SPIN);
    m_countSpin.SetBuddy(&m_count);
    m_countSpin.SetRange(0, TstCtl::kMaxQuest);
    m_countSpin.SetBase(10);
    label(m_labels[3], IDC_TST_MASTERY_LABEL, CRect(x, y0 + 56, x + 120, y0 + 78));
    m_labels[3].SetWindowText(ControlCaption(15823));
    edit(m_mastery, IDC_TST_MASTERY, CRect(x + 125, y0 + 56, x + 170, y0 + 80));
    label(m_labels[4], IDC_TST_SHOWN_LABEL, CRect(x, y0 + 84, x + 120, y0 + 106));
    edit(m_shown, IDC_TST_SHOWN, CRect(x + 125, y0 + 84, x + 170, y0 + 108));
    m_shownSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                       CRect(x + 170, y0 + 84, x + 190, y0 + 108), this, IDC_TST_SHOWN_SPIN);
    m_shownSpin.SetBuddy(&m_shown);
    // Only a starting range: SetCount narrows it to 0 up to the number of questions as soon as the
    // header is shown.
    m_shownSpin.SetRange(-1, TstCtl::kMaxQuest);
    m_shownSpin.SetBase(10);

    const int y1 = y0 + 75;
    button(m_groups[0], IDC_TST_KIND_GROUP, IDC_TST_KIND_GROUP, BS_GROUPBOX, CRect(10, y1, 300, y1 + 95));
    m_groups[0].SetWindowText(u"");
    // The three ids follow each other in the order of the test kinds 0, 1 and 2. OnTestKind
    // subtracts the first id to get the kind, and ShowHeader uses the kind as the index into
    // m_kinds.
    for (int i = 0; i < 3; ++i) {
        const UINT id = IDC_TST_KIND_TEST + static_cast<UINT>(i);
        button(m_kinds[static_cast<std::size_t>(i)], id, id, BS_AUTORADIOBUTTON,
               CRect(20, y1 + 12 + 26 * i, 290, y1 + 34 + 26 * i));
    }
    button(m_groups[1], IDC_TST_LINK_GROUP, IDC_TST_LINK_GROUP, BS_GROUPBOX, CRect(310, y1, w - 280, y1 + 95));
    m_groups[1].SetWindowText(u"");
    for (int i = 0; i < 2; ++i) {
        const UINT id = IDC_TST_LINK_ON + static_cast<UINT>(i);
        button(m_linkModes[static_cast<std::size_t>(i)], id, id, BS_AUTORADIOBUTTON,
               CRect(320, y1 + 12 + 30 * i, w - 290, y1 + 36 + 30 * i));
    }

    const int y2 = y1 + 120;
    // The order matters beyond the layout: UpdateEnabled reaches reporting, registration and
    // points as m_buttons 0, 4 and 6. A button inserted in between would shift those numbers.
    const struct {
        UINT id;
        UINT text;
    } buttons[] = {{IDC_TST_REPORTING, IDC_TST_REPORTING}, {IDC_TST_SCORING, IDC_TST_SCORING},
                   {IDC_TST_OPTIONS, IDC_TST_OPTIONS},     {IDC_TST_PAGEHEAD, IDC_TST_PAGEHEAD},
                   {IDC_TST_REGINFO, 14685},               {IDC_TST_COLORS, 25309},
                   {IDC_TST_POINTS, 25308}};
    // Two rows of four, wide enough for the longest caption.
    const int bw = (w - 20) / 4 - 4;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const int bx = 10 + static_cast<int>(i % 4) * (bw + 4);
        const int by = y2 + static_cast<int>(i / 4) * 32;
        button(m_buttons[i], buttons[i].id, buttons[i].text, BS_PUSHBUTTON, CRect(bx, by, bx + bw, by + 28));
    }

    const int y3 = y2 + 72;
    button(m_linkBox, IDC_TST_LINK_BOX, IDC_TST_LINK_BOX, BS_GROUPBOX, CRect(10, y3, w - 20, y3 + 160));
    button(m_textLink, IDC_TST_TEXT_LINK, IDC_TST_TEXT_LINK, BS_AUTORADIOBUTTON, CRect(20, y3 + 18, 280, y3 + 40));
    rich(m_linkCaption, IDC_TST_LINK_CAPTION, CRect(30, y3 + 42, 270, y3 + 71));
    button(m_pictureLink, IDC_TST_PICTURE_LINK, IDC_TST_PICTURE_LINK, BS_AUTORADIOBUTTON,
           CRect(20, y3 + 80, 280, y3 + 102));
    // The caption given here is soon replaced: UpdateLinkControls writes the names of the chosen
    // pictures into this label.
    label(m_pictureName, IDC_TST_PICTURE_LABEL, CRect(30, y3 + 104, 150, y3 + 126));
    button(m_clearPictures, IDC_TST_CLEAR_PICTURES, IDC_TST_CLEAR_PICTURES, BS_PUSHBUTTON,
           CRect(155, y3 + 101, 290, y3 + 125));
    button(m_linkPicture, IDC_TST_LINK_PICTURE, IDC_TST_PICTURE_LABEL, BS_PUSHBUTTON,
           CRect(30, y3 + 128, 155, y3 + 154));
    button(m_rolloverPicture, IDC_TST_ROLLOVER_PICTURE, IDC_TST_ROLLOVER_LABEL, BS_PUSHBUTTON,
           CRect(160, y3 + 128, 290, y3 + 154));
    button(m_boxed, IDC_TST_BOXED, IDC_TST_BOXED, BS_AUTOCHECKBOX, CRect(300, y3 + 18, 740, y3 + 40));
    rich(m_linkText2, IDC_TST_LINK_TEXT2, CRect(300, y3 + 42, 740, y3 + 107));
    button(m_boxColor, IDC_TST_BOX_COLOR, IDC_TST_BOX_COLOR_LABEL, BS_PUSHBUTTON, CRect(300, y3 + 114, 460, y3 + 140));
}

// Creates the controls of one row hidden and at a dummy place; ShowRows gives them their position,
// content and visibility. The ids come from the row number, which is how the range handlers find
// the row again.
void TstDlg::CreateRow(int row)
{
    CFont* font = GetFont();
    Row& r = m_rows[static_cast<std::size_t>(row)];
    const CRect zero(0, 0, 10, 10);
    CString title;
    title.Format(LoadResString(IDS_TST_ROW_TITLE).GetString(), static_cast<long>(row + 1));
    r.title.Create(title, WS_CHILD, zero, this, Id(IDC_TST_ROW_TITLE, row));
    r.kind.Create(u"", WS_CHILD, zero, this, Id(IDC_TST_ROW_KIND, row));
    r.text = std::make_unique<Cedit2>();
    r.text->Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, zero, this,
                   Id(IDC_TST_ROW_TEXT, row));
    r.text->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    r.text->Setup(p_doc, 0);
    r.text->LimitText(kTestRowLimit);
    r.edit.Create(ControlCaption(IDC_TST_ROW_EDIT), WS_CHILD | WS_TABSTOP, zero, this, Id(IDC_TST_ROW_EDIT, row));
    r.remove.Create(ControlCaption(IDC_TST_ROW_DELETE), WS_CHILD | WS_TABSTOP, zero, this,
                    Id(IDC_TST_ROW_DELETE, row));
    r.check.Create(u"", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, zero, this, Id(IDC_TST_ROW_CHECK, row));
    r.note.Create(u"", WS_CHILD, zero, this);
    r.weightLabel.Create(ControlCaption(IDC_TST_ROW_WEIGHT_LABEL), WS_CHILD | SS_RIGHT, zero, this,
                         Id(IDC_TST_ROW_WEIGHT_LABEL, row));
    r.weight.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, zero, this, Id(IDC_TST_ROW_WEIGHT, row));
    r.weight.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    r.weight.LimitText(39);
    r.join.Create(ControlCaption(25286), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, zero, this,
                  Id(IDC_TST_ROW_JOIN, row));
    // Each row has a block of 20 ids for its three scale labels, so the second label of the third
    // row (row 2, i 1) gets the first id plus 41.
    for (int i = 0; i < 3; ++i)
        r.scale[static_cast<std::size_t>(i)].Create(u"", WS_CHILD, zero, this,
                                                    IDC_TST_ROW_SCALE + static_cast<UINT>(20 * row + i));
    // A window made with Create starts with the system font, so each control has to be given the
    // dialog's font.
    for (CWnd* wnd : std::initializer_list<CWnd*>{&r.title, &r.kind, r.text.get(), &r.edit, &r.remove, &r.check,
                                                  &r.note, &r.weightLabel, &r.weight, &r.join, &r.scale[0],
                                                  &r.scale[1], &r.scale[2]})
        wnd->SetFont(font);
}

void TstDlg::CreateTips()
{
    // Without a tip window the editor works on without tips; UpdateRowTips tests the handle for
    // this case.
    if (!m_tips.Create(this))
        return;
    m_tips.SetMaxTipWidth(250);
    const struct {
        UINT control;
        UINT text;
    } header[] = {{IDC_TST_ID, 17399},           {IDC_TST_COUNT, 17402},     {IDC_TST_TEXT, 17403},
                  {IDC_TST_LINK_ON, 17404},      {IDC_TST_LINK_OFF, 17405},  {IDC_TST_KIND_TEST, 17406},
                  {IDC_TST_KIND_SURVEY, 17407},  {IDC_TST_KIND_SCORED, 5631}, {IDC_TST_REPORTING, 17409},
                  {IDC_TST_SCORING, 17410},      {IDC_TST_OPTIONS, 17411},   {IDC_TST_REGINFO, 17412},
                  {IDC_TST_SHOWN, 17413},        {IDC_TST_COLORS, 25317},    {IDC_TST_POINTS, 25464},
                  {IDC_TST_CLEAR_PICTURES, 25772}};
    // The controls are looked up by id and a missing one is skipped, so the table may name an id
    // that has no window.
    for (const auto& tip : header) {
        if (CWnd* control = GetDlgItem(static_cast<int>(tip.control)))
            m_tips.AddTool(control, LoadResString(tip.text));
    }
    // The note is registered with an empty text because UpdateRowTips can only change the text of
    // a tool that is already known.
    for (Row& r : m_rows) {
        m_tips.AddTool(&r.edit, LoadResString(6400));
        m_tips.AddTool(&r.weight, LoadResString(17432));
        m_tips.AddTool(&r.check, LoadResString(17420));
        m_tips.AddTool(&r.note, u"");
    }
    m_tips.Activate(TRUE);
}

// The scoring box and the note say what they do in the test's kind: in a
// survey with scored questions the box scores a question.
void TstDlg::UpdateRowTips(int row)
{
    if (!m_tips.GetSafeHwnd())
        return;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    const bool scoredSurvey = m_ctl->iSurvey == 2;
    m_tips.UpdateTipText(LoadResString(scoredSurvey ? 5633 : 17420), &r.check);
    m_tips.UpdateTipText(scoredSurvey ? LoadResString(5635) : CString(), &r.note);
}

// --- Showing ---

void TstDlg::Rebuild()
{
    // The order is fixed: Walk finds the positions, BuildRow uses them to add the labels and
    // feedback a row lacks, and Load then reads the values, including those of the added elements.
    // Whatever the controls hold and StoreAll has not written is lost here.
    m_ctl->Walk();
    for (int row = 0; row < m_ctl->iQuestCnt; ++row)
        m_ctl->BuildRow(row);
    m_ctl->Load();
    ShowHeader();
    ShowRows();
}

// Fills the header from the controller. It reads the link mode and the pictures from the test head
// itself, since those are changed there directly and not through the waiting values.
void TstDlg::ShowHeader()
{
    const TstCtl::Header& h = m_ctl->head;
    m_text->SetHTML(h.text);
    m_id.SetWindowText(h.testId);
    // SetCount writes the count box, which would run OnChangeQuestCount. The flag is put back to
    // what it was and not simply cleared, because during OnInitDialog it has to stay set after
    // this call.
    const bool ready = iInit == 0;
    iInit = 1;
    SetCount(m_ctl->iQuestCnt);
    iInit = ready ? 0 : 1;
    m_mastery.SetWindowText(h.mastery);
    m_linkCaption->SetHTML(h.linkText);
    m_linkText2->SetHTML(h.linkText2);
    for (int i = 0; i < 3; ++i)
        m_kinds[static_cast<std::size_t>(i)].SetCheck(m_ctl->iSurvey == i ? 1 : 0);
    // Placement 0 is the first choice, and any other value shows as the second. The radio buttons
    // must be set before UpdateLinkControls, which reads the mode from them.
    const int mode = m_ctl->Head().iPlacement;
    m_linkModes[0].SetCheck(mode == 0 ? 1 : 0);
    m_linkModes[1].SetCheck(mode == 0 ? 0 : 1);
    UpdateLinkControls();
    UpdateEnabled();
}

// Shows the question count and the number of questions shown, in the boxes and in their arrows.
// Callers must have iInit or m_inCount set, as writing the count box sends a change notice.
void TstDlg::SetCount(int count)
{
    m_countSpin.SetPos(count);
    CString text;
    text.Format(u"%ld", static_cast<long>(count));
    m_count.SetWindowText(text);
    // The range goes first because a spin control keeps its position within its range: with the
    // old range 0 to 3, a new position of 5 would not be taken.
    m_shownSpin.SetRange(0, count);
    m_shownSpin.SetPos(m_ctl->head.shownPos);
    text.Format(u"%ld", static_cast<long>(m_ctl->head.shownPos));
    m_shown.SetWindowText(text);
}

// Greys what the test kind, the reporting kind and the available launchers do not allow. Reporting
// by session is handled last, since it overrides the mastery box that a graded test has just
// enabled.
void TstDlg::UpdateEnabled()
{
    // Without a parameter element the id box stays grey, and OnKillFocusTestId tests the same two
    // conditions before it applies an id.
    const bool ids = m_ctl->IdsEdited() && m_ctl->Parm();
    m_id.EnableWindow(ids ? TRUE : FALSE);
    m_labels[1].EnableWindow(ids ? TRUE : FALSE);
    const bool graded = m_ctl->iSurvey == 0;
    m_mastery.EnableWindow(graded ? TRUE : FALSE);
    m_labels[3].EnableWindow(graded ? TRUE : FALSE);
    const bool shown = m_ctl->PicksShown();
    for (CWnd* w : std::initializer_list<CWnd*>{&m_labels[4], &m_shown, &m_shownSpin})
        w->EnableWindow(shown ? TRUE : FALSE);
    m_buttons[0].EnableWindow(GetDocLaunchers().lmsSettings ? TRUE : FALSE);
    m_buttons[4].EnableWindow(GetDocLaunchers().regInfo ? TRUE : FALSE);
    m_buttons[6].EnableWindow(GetDocLaunchers().testPoints ? TRUE : FALSE);
    const bool kind2 = ReportsBySession(m_ctl->ReportKind());
    m_labels[0].ShowWindow(kind2 ? SW_HIDE : SW_SHOW);
    m_labels[1].SetWindowText(ControlCaption(kind2 ? 16055 : IDC_TST_ID_LABEL));
    for (CWnd* w : std::initializer_list<CWnd*>{m_text.get(), &m_count, &m_countSpin, &m_labels[2], &m_kinds[0],
                                                &m_kinds[1], &m_linkModes[0], &m_linkModes[1]})
        w->EnableWindow(kind2 ? FALSE : TRUE);
    if (kind2) {
        m_mastery.EnableWindow(FALSE);
        m_labels[3].EnableWindow(FALSE);
    }
}

// Sets the link boxes from the waiting header values and greys what the choice does not use. Those
// values must be current, so a handler for one of these boxes calls Collect first; otherwise the
// old state would be put back over the author's click.
void TstDlg::UpdateLinkControls()
{
    const bool on = m_linkModes[0].GetCheck() == 1;
    const TstCtl::Header& h = m_ctl->head;
    m_textLink.SetCheck(h.pictureLink ? 0 : 1);
    m_pictureLink.SetCheck(h.pictureLink ? 1 : 0);
    m_boxed.SetCheck(h.boxed);
    // Taken from the test head because SetLinkPicture and OnClearPictures change the names there.
    // Two pictures show as "a.png / b.png", one alone without the slash.
    CString names = m_ctl->Head().szLinkImage;
    if (!m_ctl->Head().szLinkImage2.IsEmpty())
        names += u" / " + m_ctl->Head().szLinkImage2;
    m_pictureName.SetWindowText(names);
    // The link's caption and its pictures' names and clearing go with the
    // link; only choosing a picture waits for the picture link.
    for (CWnd* w : std::initializer_list<CWnd*>{&m_textLink, &m_pictureLink, &m_boxed, m_linkCaption.get(),
                                                &m_pictureName, &m_clearPictures})
        w->EnableWindow(on ? TRUE : FALSE);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_linkPicture, &m_rolloverPicture})
        w->EnableWindow(on && h.pictureLink ? TRUE : FALSE);
    m_linkText2->EnableWindow(on && h.boxed ? TRUE : FALSE);
    m_boxColor.EnableWindow(on && h.boxed ? TRUE : FALSE);
}

// Adds up the heights of the rows before this one, in client coordinates. With the group box
// ending at 400, a table in row 0 and a table continuing it in row 1, row 2 starts at 400 + 20 +
// 210 + 150 = 780. Called with the question count, it gives the end of the last row.
int TstDlg::RowTop(int row) const
{
    // Below the link group box where the layout put it (scrolled with it).
    CRect box;
    m_linkBox.GetWindowRect(&box);
    ScreenToClient(&box);
    int y = box.bottom + 20;
    for (int r = 0; r < row; ++r) {
        y += kRowHeight;
        if (m_ctl->iKinds[static_cast<std::size_t>(r)] == TSTQ_SCALE)
            y += m_ctl->rows[static_cast<std::size_t>(r)].joined ? kJoinedScaleArea : kScaleArea;
    }
    return y;
}

// Places and fills all ten rows from the controller's values and hides those past the count. Text
// typed since the last Collect is overwritten, so callers collect or store beforehand.
void TstDlg::ShowRows()
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int count = m_ctl->iQuestCnt;
    const bool kind2 = ReportsBySession(m_ctl->ReportKind());
    const bool questEditor = static_cast<bool>(TstQuestEditorSlot());
    for (int row = 0; row < TstCtl::kMaxQuest; ++row) {
        Row& r = m_rows[static_cast<std::size_t>(row)];
        const auto q = static_cast<std::size_t>(row);
        const bool shown = row < count;
        const int y = RowTop(row);
        const int kind = m_ctl->iKinds[q];
        const bool table = shown && kind == TSTQ_SCALE;
        r.title.MoveWindow(5, y - 5, 213, 25);
        r.kind.MoveWindow(220, y - 5, 380, 25);
        r.text->MoveWindow(5, y + 51, w - 260, 42);
        r.text->SaveHomeRect();
        r.edit.MoveWindow(40, y + 20, 200, 30);
        r.remove.MoveWindow(w - 170, y - 8, 140, 27);
        r.check.MoveWindow(w - 250, y + 22, 220, 20);
        r.note.MoveWindow(w - 250, y + 30, 220, 20);
        r.weightLabel.MoveWindow(w - 250, y + 45, 170, 19);
        r.weight.MoveWindow(w - 75, y + 45, 45, 23);
        r.join.MoveWindow(w - 360, y + kRowHeight - 10, 330, 20);
        r.scale[0].MoveWindow(5, y + kRowHeight - 10, w - 375, 25);
        r.scale[1].MoveWindow(5, y + kRowHeight + 15, w - 375, 40);
        r.scale[2].MoveWindow(10, y + kRowHeight + 60, w - 380, 20);
        const TstCtl::Row& values = m_ctl->rows[q];
        // An unused row keeps its old content, which is not seen. The first row is the exception:
        // without questions its editor stays visible and holds the free text, which Collect reads
        // back from the same place.
        if (shown) {
            r.kind.SetWindowText(LoadResString(IDS_TSTKIND_FIRST + static_cast<UINT>(kind)));
            r.text->SetHTML(values.text);
            r.check.SetWindowText(ControlCaption(m_ctl->iSurvey == 2 ? 5632 : IDC_TST_ROW_CHECK));
            r.check.SetCheck(values.check);
            r.note.SetWindowText(ControlCaption(m_ctl->iSurvey == 0 ? IDS_NOTE_NOT_GRADED : 5634));
            r.weight.SetWindowText(values.weight);
            r.join.SetCheck(values.joined);
        } else if (row == 0) {
            r.text->SetHTML(m_ctl->freeText);
        }
        // The scoring box and the note exclude each other: a shown row has the box when its
        // question can be scored in this kind of test, and otherwise the note that says why not.
        const bool check = shown && m_ctl->HasCheck(row);
        const bool weight = shown && m_ctl->ShowsWeight(row);
        auto show = [](CWnd& wnd, bool on) { wnd.ShowWindow(on ? SW_SHOW : SW_HIDE); };
        show(r.title, shown);
        show(r.kind, shown);
        show(*r.text, shown || row == 0);
        show(r.edit, shown);
        show(r.remove, shown);
        show(r.check, check);
        show(r.note, shown && !check);
        show(r.weightLabel, weight);
        show(r.weight, weight);
        show(r.join, table && row > 0);
        // A table can only continue a table directly before it. The box is therefore visible from
        // the second row on, but greyed when the row above is of another kind; the first row never
        // reaches into the array at -1.
        r.join.EnableWindow(table && row > 0 && m_ctl->iKinds[q - (row > 0 ? 1 : 0)] == TSTQ_SCALE ? TRUE : FALSE);
        for (int i = 0; i < 3; ++i) {
            CStatic& label = r.scale[static_cast<std::size_t>(i)];
            // A table that continues the one before has no labels of its own, which is why RowTop
            // gives it 40 extra pixels and not 100.
            const bool has = table && !values.joined;
            show(label, has);
            if (!has)
                continue;
            const int answers = m_ctl->iAnsCnt[q];
            CString text = ControlCaption(i == 0 ? IDS_TST_SCALE_LOW_LABEL
                                                 : i == 1 ? IDS_TST_SCALE_HIGH_LABEL : IDS_TST_SCALE_MIDDLE_LABEL);
            // The labels come from the first three answers: low end, high end, middle. With two
            // answers the middle label shows its caption alone and is greyed; with five, the last
            // two are not shown here.
            if (i < answers) {
                const auto* answer = static_cast<const cElem*>(
                    p_doc->lstElem.GetAt(m_ctl->posTstAns[q][static_cast<std::size_t>(i)]));
                text += u" " + answer->GetText();
            }
            label.SetWindowText(text);
            label.EnableWindow(i < 2 || answers >= 3 ? TRUE : FALSE);
        }
        // Under reporting by session the questions are fixed: titles, scoring, weights, editing
        // and deleting are greyed. Only the first row's text stays open, as it may be the free
        // text.
        const BOOL enabled = kind2 ? FALSE : TRUE;
        for (CWnd* wnd : std::initializer_list<CWnd*>{&r.title, &r.kind, &r.remove, &r.check, &r.weight})
            wnd->EnableWindow(enabled);
        r.edit.EnableWindow(!kind2 && questEditor ? TRUE : FALSE);
        UpdateRowTips(row);
        r.text->EnableWindow(kind2 && row > 0 ? FALSE : TRUE);
    }
    // RowTop is measured from the scrolled window, so the scroll offset is added back to make the
    // range independent of it. An end at 900 while scrolled by 200 gives 800, as does an end at
    // 1100 unscrolled.
    SetScrollRange(SB_VERT, 0, std::max(RowTop(count) + iScrollY - 300, GetScrollExtent()));
    Invalidate();
}

// --- Reading the controls ---

void TstDlg::Collect()
{
    // Copies the controls into the waiting values and leaves the course as it is. It goes by the
    // controller's question count, so it has to run before that count changes. The link colour is
    // not read, as no control holds it: OnBoxColor writes it directly.
    TstCtl::Header& h = m_ctl->head;
    h.text = m_text->GetHTML();
    m_id.GetWindowText(h.testId);
    m_mastery.GetWindowText(h.mastery);
    // A greyed box holds nothing the author chose.
    if (m_ctl->PicksShown())
        h.shownPos = TakeShown();
    h.linkText = m_linkCaption->GetHTML();
    h.linkText2 = m_linkText2->GetHTML();
    h.pictureLink = m_pictureLink.GetCheck() == 1 ? 1 : 0;
    h.boxed = m_boxed.GetCheck() == 1 ? 1 : 0;
    // Without questions the first row's editor belongs to no question, so its text goes to
    // freeText and the loop below does nothing.
    if (m_ctl->iQuestCnt == 0)
        m_ctl->freeText = m_rows[0].text->GetHTML();
    for (int row = 0; row < m_ctl->iQuestCnt; ++row) {
        Row& r = m_rows[static_cast<std::size_t>(row)];
        TstCtl::Row& values = m_ctl->rows[static_cast<std::size_t>(row)];
        values.text = r.text->GetHTML();
        values.check = r.check.GetCheck() == 1 ? 1 : 0;
        r.weight.GetWindowText(values.weight);
        values.joined = r.join.GetCheck() == 1 ? 1 : 0;
    }
}

// Stores what the editor shows when asked from outside. False means there was nothing to store
// from: the dialog is not built yet, has no window or is not visible.
bool TstDlg::StoreShown()
{
    if (!m_ctl || !m_hWnd || !IsWindowVisible())
        return false;
    KeepTyped();
    return true;
}

// Differs from StoreShown in that the typed mastery score is not checked against the weights and
// the boxes are not rewritten with what was kept; the values go into the course as collected.
bool TstDlg::StoreShownForCopy()
{
    if (!m_ctl || !m_hWnd || !IsWindowVisible())
        return false;
    if (ShowQuestionEditorsStore())
        return true;
    Collect();
    m_ctl->StoreAll();
    return true;
}

// Returns true when a question editor is open over this one, in which case the caller must not
// store: the rows have been read afresh from the course.
bool TstDlg::ShowQuestionEditorsStore()
{
    if (!m_questionUp)
        return false;
    // Stored, the rows would put back every question the question editor
    // stored since it opened: they show what the course holds instead.
    Rebuild();
    return true;
}

// Takes everything typed into the course and shows what was kept of it. Handlers call it before
// anything that reads the course or ends in Rebuild.
void TstDlg::KeepTyped()
{
    // A message box shown on the way takes the focus from the edit boxes and so runs their focus
    // handlers. The flag keeps those from starting a second round in the middle of this one.
    if (m_storing || ShowQuestionEditorsStore())
        return;
    m_storing = true;
    // The mastery score is settled between collecting and storing: it needs the weights just read,
    // and StoreAll must write the lowered score and not the typed one. Only a graded test has such
    // a score.
    Collect();
    if (m_ctl->iSurvey == 0)
        m_ctl->TakeTypedMastery();
    m_ctl->StoreAll();
    // StoreAll may have changed the id by its rule, so the box is written again.
    m_id.SetWindowText(m_ctl->head.testId);
    // A number the store did not take shows what the test keeps.
    if (m_mastery.GetWindowText() != m_ctl->head.mastery)
        m_mastery.SetWindowText(m_ctl->head.mastery);
    // A box is written only when it differs, because setting the text of an edit control also
    // moves its caret back to the start.
    for (int row = 0; row < m_ctl->iQuestCnt && row < TstCtl::kMaxQuest; ++row) {
        CEdit& weight = m_rows[static_cast<std::size_t>(row)].weight;
        const CString& kept = m_ctl->rows[static_cast<std::size_t>(row)].weight;
        if (weight.GetWindowText() != kept)
            weight.SetWindowText(kept);
    }
    m_storing = false;
}

// --- Handlers ---

void TstDlg::OnChangeQuestCount()
{
    // Runs at each keystroke in the count box, and also when SetCount writes it below; m_inCount
    // stops that second run.
    if (iInit || m_inCount || !m_ctl)
        return;
    m_inCount = true;
    Collect();
    CString text;
    m_count.GetWindowText(text);
    // An empty box, as while a number is being retyped, or one that is no number leaves the count
    // alone. A number past the limit counts as the limit: "12" gives 10, with a word about it
    // below.
    const TestNumbers::Count typed = TestNumbers::ReadCount(text, TstCtl::kMaxQuest);
    const int count = typed.verdict == TestNumbers::Verdict::Empty || typed.verdict == TestNumbers::Verdict::NotANumber
                          ? m_ctl->iQuestCnt
                          : std::min(typed.value, TstCtl::kMaxQuest);
    const int before = m_ctl->iQuestCnt;
    // The controller adds or removes a single question per call, so going from 4 to 7 takes the
    // calls 5, 6 and 7. Each removal may be refused by the author, so the count reached can differ
    // from the one typed.
    StepCountTo(count, [this] { return m_ctl->iQuestCnt; }, [this](int next) { return m_ctl->OnChangeQuestCount(next); });
    if (typed.verdict != TestNumbers::Verdict::Number) {
        CString most;
        if (typed.verdict == TestNumbers::Verdict::TooLarge)
            most.Format(LoadResString(IDS_TST_COUNT_MOST).GetString(), static_cast<long>(TstCtl::kMaxQuest));
        TestNumbers::SayCountKept(text, before, m_ctl->iQuestCnt, most);
    }
    // New questions still lack their table labels or feedback, which BuildRow adds. The boxes then
    // show the count reached, and the mastery score is shown again because the sum of the weights
    // may have changed.
    for (int row = 0; row < m_ctl->iQuestCnt; ++row)
        m_ctl->BuildRow(row);
    SetCount(m_ctl->iQuestCnt);
    m_mastery.SetWindowText(m_ctl->head.mastery);
    ShowRows();
    m_inCount = false;
}

// Applies the id as soon as the box is left, directly to the course. The result goes into the
// waiting values as well, since StoreAll would otherwise write the older id back.
void TstDlg::OnKillFocusTestId()
{
    if (iInit || !m_ctl || !m_ctl->Parm() || !m_ctl->IdsEdited())
        return;
    CString typed;
    m_id.GetWindowText(typed);
    const CString shown = m_ctl->ApplyTestId(typed);
    m_ctl->head.testId = shown;
    m_id.SetWindowText(shown);
}

void TstDlg::OnKillFocusMastery()
{
    if (iInit || m_storing || !m_ctl || m_ctl->iSurvey != 0)
        return;
    // TakeTypedMastery compares the typed score with the sum of the weights, so both have to be
    // read from the controls first.
    Collect();
    m_ctl->TakeTypedMastery();
    m_mastery.SetWindowText(m_ctl->head.mastery);
}

// Reads how many questions an attempt shows and returns a number from 0 to the question count.
// With 5 questions and 3 shown before, "9" gives 5, while "abc" or an empty box gives 3.
int TstDlg::TakeShown()
{
    const int count = m_ctl->iQuestCnt;
    // The earlier number is brought within the present count, which may have shrunk since it was
    // set.
    const int had = std::clamp(m_ctl->head.shownPos, 0, count);
    // The message below takes the focus from the box, which calls this again through
    // OnKillFocusShown. The inner call answers with the earlier number and shows no second
    // message.
    if (m_takingShown)
        return had;
    m_takingShown = true;
    // A count past the questions is kept at a bound, anything else that is
    // no count keeps the one the box had; either with a word, after which
    // the box shows what it keeps.
    CString typed = m_shown.GetWindowText();
    int shown = had;
    // An empty box is not taken as 0: the earlier number stays and is written back into the box.
    if (TestNumbers::ReadWhole(typed, 0, count).verdict == TestNumbers::Verdict::Empty) {
        TestNumbers::SayWholeKept(IDS_SHOWN_LABEL, typed, 0, count, Number(had));
        typed = Number(had);
    } else {
        shown = TestNumbers::TakeWhole(typed, IDS_SHOWN_LABEL, 0, count, had, had, Number(had));
    }
    if (m_shown.GetWindowText() != typed)
        m_shown.SetWindowText(typed);
    m_shownSpin.SetPos(shown);
    m_takingShown = false;
    return shown;
}

void TstDlg::OnKillFocusShown()
{
    if (iInit || m_storing || !m_ctl)
        return;
    m_ctl->head.shownPos = TakeShown();
}

void TstDlg::OnEditQuestion(UINT id)
{
    const auto& slot = TstQuestEditorSlot();
    if (!slot)
        return;
    // The question editor stores what it shows however it ends; a course
    // it leaves as it was stays unmarked.
    const UnchangedMark mark(*p_doc);
    // What the test editor shows is stored first, for the question editor
    // to start from; storing what the course holds already marks nothing
    // while the question editor shows.
    if (!iInit) {
        const UnchangedMark stored(*p_doc);
        KeepTyped();
    }
    TstQuestRun run;
    run.doc = p_doc;
    run.posHead = posHead;
    // The editor gets the row number, counted from 0, and not a list position.
    run.row = static_cast<int>(id - IDC_TST_ROW_EDIT);
    run.chapter = iChapter;
    run.tab = iTab;
    run.host = this;
    // Set only after KeepTyped, which would otherwise reload the rows and lose what was typed.
    // While it is set, a request to store reloads this dialog instead of writing its older texts
    // over the question editor's.
    m_questionUp = true;
    slot(run);
    m_questionUp = false;
    iQuestSel = -1;
    // The question editor may have changed answers, feedback or texts, so the positions and values
    // held here are out of date whatever way it ended.
    Rebuild();
}

void TstDlg::OnScoreCheck(UINT id)
{
    const int row = static_cast<int>(id - IDC_TST_ROW_CHECK);
    Collect();
    Row& r = m_rows[static_cast<std::size_t>(row)];
    const int checked = r.check.GetCheck() == 1 ? 1 : 0;
    // The box has already switched itself when this runs, so a refusal sets it back to the
    // opposite of what it now shows.
    if (!m_ctl->OnScoreCheck(row, checked))
        r.check.SetCheck(checked ? 0 : 1);
    m_mastery.SetWindowText(m_ctl->head.mastery);
    ShowRows();
}

void TstDlg::OnDeleteQuestion(UINT id)
{
    const int row = static_cast<int>(id - IDC_TST_ROW_DELETE);
    // Rebuild reads the rows from the course again, so texts typed in the other rows have to be
    // stored before the question goes.
    KeepTyped();
    if (m_ctl->OnDeleteQuestion(row))
        Rebuild();
}

void TstDlg::OnJoinCheck(UINT id)
{
    const int row = static_cast<int>(id - IDC_TST_ROW_JOIN);
    Collect();
    Row& r = m_rows[static_cast<std::size_t>(row)];
    if (!m_ctl->OnJoinCheck(row, r.join.GetCheck() == 1 ? 1 : 0))
        r.join.SetCheck(0);
    // Joining changes the height of the row from 210 to 150, so the rows after it move and its
    // three labels go.
    ShowRows();
}

void TstDlg::OnTestKind(UINT id)
{
    const int kind = static_cast<int>(id - IDC_TST_KIND_TEST);
    Collect();
    // The answer is not needed: the radio buttons are set from iSurvey afterwards, which gives the
    // new kind when it was taken and the old one when the author kept it.
    m_ctl->OnTestKind(kind);
    for (int i = 0; i < 3; ++i)
        m_kinds[static_cast<std::size_t>(i)].SetCheck(m_ctl->iSurvey == i ? 1 : 0);
    m_mastery.SetWindowText(m_ctl->head.mastery);
    UpdateEnabled();
    ShowRows();
}

void TstDlg::OnLinkMode(UINT id)
{
    // Goes straight into the test head and marks the course changed, unlike the other link
    // settings, which wait for StoreAll. OnCancel does not take it back.
    m_ctl->Head().iPlacement = id == IDC_TST_LINK_ON ? 0 : 1;
    p_doc->SetModifiedFlag();
    Collect();
    UpdateLinkControls();
}

void TstDlg::OnLinkKind(UINT id)
{
    Collect();
    m_ctl->head.pictureLink = id == IDC_TST_PICTURE_LINK ? 1 : 0;
    UpdateLinkControls();
}

void TstDlg::OnBoxed()
{
    Collect();
    UpdateLinkControls();
}

void TstDlg::OnBoxColor()
{
    CColorDialog dialog(m_ctl->head.clrLink, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The colour waits in the header values until the next store.
    m_ctl->head.clrLink = dialog.GetColor();
    Invalidate();
}

void TstDlg::OnClearPictures()
{
    // Only the names are cleared, at once and in the test head; the picture files stay in their
    // folder.
    m_ctl->Head().szLinkImage.Empty();
    m_ctl->Head().szLinkImage2.Empty();
    p_doc->SetModifiedFlag();
    UpdateLinkControls();
}

void TstDlg::OnChoosePicture(UINT id)
{
    const CString filter = LoadResString(14811) + u"|*.png;*.jpg;*.jpeg;*.gif|" + LoadResString(14813) + u"|*.*||";
    grphvw dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.GetString(), this);
    dialog.m_ofn.lpstrInitialDir = p_doc->szPictDir.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    // Read before UpdateLinkControls sets the boxes from the header values again. The first button
    // changes the link picture (0), the other its roll-over picture (1).
    Collect();
    m_ctl->SetLinkPicture(id == IDC_TST_LINK_PICTURE ? 0 : 1, dialog.GetPathName());
    UpdateLinkControls();
}

void TstDlg::OnReporting()
{
    const auto& slot = GetDocLaunchers().lmsSettings;
    if (!slot)
        return;
    // The launched settings can change the reporting kind, which decides whether ids, questions
    // and texts may be edited. Rebuild therefore ends in a fresh UpdateEnabled, with the typed
    // text stored beforehand.
    KeepTyped();
    slot(*p_doc);
    Rebuild();
}

void TstDlg::OnScoring()
{
    KeepTyped();
    TstParmDlg dialog(nullptr);
    dialog.p_doc = p_doc;
    dialog.p_tstHead = &m_ctl->Head();
    dialog.posHead = posHead;
    dialog.iTestChapter = iTestChapter;
    dialog.DoModal();
    // Done however the dialog ended, as it works on the elements themselves and its result is not
    // asked for.
    Rebuild();
}

void TstDlg::OnTestOptions()
{
    TstOptDlg dialog(nullptr);
    dialog.LoadFrom(m_ctl->Head(), p_doc->p_testInfo);
    if (dialog.DoModal() != IDOK)
        return;
    const int before = m_ctl->Head().iFeedback;
    const int after = dialog.iFeedback;
    // Switching feedback off asks first. A Cancel here returns before StoreInto, so the other
    // options chosen in the dialog are dropped along with it.
    if (after != before && after == 0 && AfxMessageBox(IDS_TST_ASK_FEEDBACK_OFF, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // The rows are stored while the test still has the setting they were built for. The feedback
    // elements are then converted in the list, and Rebuild finds their new positions. With the
    // setting unchanged none of this is needed and the typed text simply stays in the controls.
    if (after != before)
        KeepTyped();
    dialog.StoreInto(m_ctl->Head());
    if (after != before) {
        ConvertFeedback(p_doc->lstElem, posHead, before, after);
        Rebuild();
    }
    p_doc->SetModifiedFlag();
}

void TstDlg::OnColours()
{
    KeepTyped();
    // The call may return a different position for the colours element, which is kept. Walk then
    // records all positions anew; the controls need no refresh, since their content has just been
    // stored.
    m_ctl->posTstColors = TestWide::RunColours(*p_doc, posHead, m_ctl->posTstColors);
    m_ctl->Walk();
}

void TstDlg::OnPoints()
{
    const auto& slot = GetDocLaunchers().testPoints;
    if (!slot)
        return;
    KeepTyped();
    TestPointsRequest request = TestWide::PointsRequest(*p_doc, posHead, m_ctl->posTstPts);
    slot(*p_doc, request);
    // The points element may have come or gone, so the positions are walked again.
    m_ctl->Walk();
}

void TstDlg::OnRegInfo()
{
    TestWide::RunRegInfo(*p_doc);
}

void TstDlg::OnPageHead()
{
    KeepTyped();
    // Makes the heading when the test has none, so the dialog below has an element to edit. The
    // result 3 asks for its removal, the same value OnDelete ends this editor with.
    const POSITION pos = m_ctl->MakePageHead();
    HeadDlg dialog(nullptr);
    dialog.p_head = static_cast<cHead*>(p_doc->lstElem.GetAt(pos));
    if (dialog.DoModal() == 3)
        m_ctl->RemovePageHead();
    m_ctl->Walk();
}

void TstDlg::OnPreviewTest()
{
    KeepTyped();
    PreviewPage(*p_doc, posHead, iChapter + 1, iTab + 1);
}

void TstDlg::OnSpellCheck()
{
    Collect();
    SpellDlg spell(this);
    // Checks the free text first if there are no questions, then the header's editors, then the
    // rows from the top. Cancel in one of them skips the rest. Corrections stay in the controls
    // until the next store.
    std::vector<Cedit2*> edits;
    if (m_ctl->iQuestCnt == 0)
        edits.push_back(m_rows[0].text.get());
    for (Cedit2* e : {m_text.get(), m_linkCaption.get(), m_linkText2.get()})
        edits.push_back(e);
    for (int row = 0; row < m_ctl->iQuestCnt; ++row)
        edits.push_back(m_rows[static_cast<std::size_t>(row)].text.get());
    for (Cedit2* e : edits) {
        spell.pTargetEdit = e;
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}

BOOL TstDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    // The wheel scrolls the editor, not the text editor that has the focus:
    // the focus goes to the hidden control first. One notch (120) scrolls
    // 60 pixels, once.
    if (CWnd* sink = GetDlgItem(IDC_TST_HIDDEN))
        sink->SetFocus();
    return WheelScroll(delta);
}

// --- Ending ---

void TstDlg::OnOK()
{
    // Has to run while the controls still exist, as EndDialog starts closing the window.
    KeepTyped();
    EndDialog(IDOK);
}

void TstDlg::OnCancel()
{
    // Esc leaves without storing; what the test shows and the course does
    // not hold yet goes only when the author says so.
    const TypingCaret caret;
    // Unstored compares the waiting values with the course, so text still only in the controls
    // would not count without this. The caret is remembered before it, because collecting can
    // bring up a message.
    Collect();
    switch (AskOnEscTakingTyped(m_ctl->Unstored())) {
    case EscChoice::Keep: OnOK(); break;
    case EscChoice::Discard:
        // Leaving the id box stores the id at once, so discarding the typed text is not enough to
        // undo it. Questions added or removed are in the course already and stay as they are.
        m_ctl->RestoreTestId();
        EndDialog(IDCANCEL);
        break;
    case EscChoice::Stay: caret.Restore(); break;
    }
}

void TstDlg::OnDelete()
{
    Collect();
    if (!m_ctl->DeleteTest())
        return;
    // The head element is gone, so its position must not be used again. The result 3 tells the
    // caller that the test was deleted and not just closed.
    posHead = nullptr;
    EndDialog(3);
}
