/*
 * Runs the question editor's window: it makes one set of controls for all question kinds, shows
 * and places those the current question needs, and moves what the author types between them and a
 * TstQuestCtl. Collect reads the controls into the controller's form, keys and rectangles, and
 * GetData writes those into the course's elements; on the way back Refresh loads the elements and
 * Layout fills the controls. A handler that ends in Layout collects or stores first, because
 * Layout overwrites the boxes from the form. While iInit is set the code itself is filling
 * controls and the change handlers return at once; m_busy does the same for the four rectangle
 * boxes. The document, posHead and iQuest must be set before the dialog opens.
 */
#include "assessment/TstQuestDlg.h"

#include "assessment/NumberText.h"
#include "assessment/RowIds.h"
#include "assessment/TestNumbers.h"
#include "assessment/TestWideCommands.h"
#include "assessment/TstCtl.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/DocLaunchers.h"
#include "imaging/ImageSize.h"
#include "model/elements/cElem.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "ui/ControlCaption.h"
#include "ui/CountSteps.h"
#include "ui/EditorPreview.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"
#include "ui/TypingCaret.h"
#include "ui/WebPictureLaunch.h"
#include "ui/grphvw.h"

#include <algorithm>
#include <vector>

namespace {
constexpr long kQuestTextLimit = 50000;
constexpr long kQuestRowLimit = 5000;
constexpr int kCoordLimit = 8;
// With kMaxAns at 20 this is 19, so a range from a row id base to base + kLast covers rows 0 to
// 19, and a handler gets its row back by subtracting the base.
constexpr UINT kLast = TstQuestCtl::kMaxAns - 1;
// A message the dialog posts to itself, so that the focus moves only after the messages already
// waiting are handled.
constexpr UINT kKeysBack = WM_USER + 0x321;

// What a count box holds: `taken` when it is a count (past `most`, the
// most), `within` when it is one the box can be as typed.
struct TypedCount {
    // The text as typed, kept so that the message about a changed count can quote it.
    CString text;
    bool taken = false;
    bool within = false;
    // A count to use only when taken is set; otherwise callers go on with the count they had.
    int value = 0;
};

// Reads a count box without changing it. With most at 20, "7" gives taken and within with value 7;
// "25" gives taken but not within, and value is cut to 20; text that is no count leaves both flags
// false, so the caller keeps its old count and says so.
TypedCount ReadCountBox(const CWnd& box, int most)
{
    TypedCount typed;
    box.GetWindowText(typed.text);
    const TestNumbers::Count count = TestNumbers::ReadCount(typed.text, most);
    typed.taken = count.verdict == TestNumbers::Verdict::Number || count.verdict == TestNumbers::Verdict::TooLarge;
    typed.within = count.verdict == TestNumbers::Verdict::Number;
    typed.value = std::min(count.value, most);
    return typed;
}

void ShowIf(CWnd& wnd, bool on)
{
    wnd.ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Turns a row index into its letter: 0 gives A, and 19, the last row, gives T.
CString Letter(int k)
{
    CString text;
    text.Format(u"%c", static_cast<char16_t>(u'A' + k));
    return text;
}
} // namespace

// The ranges rest on the resource ids lying together. The rectangle boxes are matched from
// IDC_TSQ_Y to IDC_TSQ_WIDTH, so the ids of X and height must lie between those two; Collect and
// PreTranslateMessage test the same range. The count boxes send EN_CHANGE for text set by code as
// well as for typing, which is why their handlers look at iInit first.
BEGIN_MESSAGE_MAP(TstQuestDlg, BaseDlg)
    ON_CBN_SELCHANGE(IDC_TSQ_NUMBER, OnQuestionList)
    ON_COMMAND(IDC_TSQ_PREVIOUS, OnPrevious)
    ON_COMMAND(IDC_TSQ_NEXT, OnNext)
    ON_CBN_SELCHANGE(IDC_TSQ_KIND, OnKindList)
    ON_COMMAND(IDC_TSQ_SCORE, OnScoreCheck)
    ON_COMMAND(IDC_TSQ_ADD, OnNewQuestion)
    ON_COMMAND(IDC_TSQ_DELETE, OnDeleteQuestion)
    ON_COMMAND(ID_EDITOR_DELETE, OnDeleteQuestion)
    ON_COMMAND(IDC_TSQ_COLORS, OnColours)
    ON_COMMAND(IDC_TSQ_POINTS, OnPoints)
    ON_COMMAND(IDC_TSQ_SCORING, OnScoring)
    ON_COMMAND(IDC_TSQ_OPTIONS, OnTestOptions)
    ON_COMMAND(IDC_TSQ_REPORTING, OnReporting)
    ON_COMMAND(IDC_TSQ_REGINFO, OnRegInfo)
    ON_EN_CHANGE(IDC_TSQ_COUNT, OnAnsCount)
    ON_EN_CHANGE(IDC_TSQ_COUNT2, OnAnsCount2)
    ON_COMMAND_RANGE(IDC_TSQ_ROW_KEY, IDC_TSQ_ROW_KEY + kLast, OnKeyButton)
    ON_COMMAND_RANGE(IDC_TSQ_ROW_RANK, IDC_TSQ_ROW_RANK + kLast, OnRankClick)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_TSQ_ROW_CHOICE, IDC_TSQ_ROW_CHOICE + kLast, OnChoice)
    ON_COMMAND(IDC_TSQ_RESET_ORDER, OnResetOrder)
    ON_COMMAND(IDC_TSQ_THIRD_LABEL, OnThirdLabel)
    ON_COMMAND(IDC_TSQ_CONTINUE, OnContinueTable)
    ON_COMMAND(IDC_TSQ_HINT, OnHintCheck)
    ON_COMMAND_RANGE(IDC_TSQ_LINE_SCRIPT, IDC_TSQ_LINE_PACKAGED, OnLineOption)
    ON_CBN_SELCHANGE(IDC_TSQ_FRAME_LIST, OnSelectFrame)
    ON_EN_CHANGE(IDC_TSQ_FRAME_COUNT, OnFrameCount)
    ON_COMMAND(IDC_TSQ_FRAME_DELETE, OnFrameDelete)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_TSQ_Y, IDC_TSQ_WIDTH, OnFrameEdit)
    ON_EN_KILLFOCUS(IDC_TSQ_PIC_WIDTH, OnPictureSize)
    ON_EN_KILLFOCUS(IDC_TSQ_PIC_HEIGHT, OnPictureSize)
    ON_COMMAND(IDC_TSQ_FRAME_PICTURE, OnFramePicture)
    ON_COMMAND_RANGE(IDC_TSQ_PICTURE, IDC_TSQ_TARGET_PICTURE, OnPictureButton)
    ON_COMMAND(IDC_TSQ_CLEAR_PICTURES, OnClearPictures)
    ON_MESSAGE(kKeysBack, OnKeysBack)
    ON_WM_CLOSE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

TstQuestDlg::TstQuestDlg(CWnd* parent) : BaseDlg(IDD_TEST_QUESTION, parent)
{
    // This pointer must point into m_frames at all times, since FramesFromView finds the selected
    // index by subtracting the start of the array.
    m_curFrame = &m_frames[0];
}

TstQuestDlg::~TstQuestDlg() = default;

// --- Opening ---

BOOL TstQuestDlg::OnInitDialog()
{
    // Set before the controls exist: making and filling them sends change notices, and until the
    // first Layout is done there is nothing a handler could usefully read.
    iInit = 1;
    BaseDlg::OnInitDialog();
    // Made ahead of CreateTips, which picks its texts by iSurvey, and ahead of the test below,
    // which needs the number of questions.
    m_ctl = std::make_unique<TstQuestCtl>(*p_doc, posHead, iQuest);
    SetWindowText(ControlCaption(IDD_TEST_QUESTION));
    // The two buttons are hidden but stay in the dialog; Esc still arrives as OnCancel.
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->ShowWindow(SW_HIDE);
    }
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SetWindowText(ControlCaption(1052));
    CreateControls();
    CreateTips();
    LayoutControls();
    if (iQuest >= m_ctl->iQuestCnt) {
        // The row after the last asks for a new question.
        if (m_ctl->iQuestCnt > 0)
            m_ctl->Refresh(m_ctl->iQuestCnt - 1);
        // With three questions and iQuest at 3, question index 2 is loaded first and then a fourth
        // is added. In a test without questions there is none to load, so the adding comes alone.
        m_ctl->AddQuestion();
    } else {
        m_ctl->Refresh(iQuest);
    }
    // Both calls read what Refresh or AddQuestion has just loaded, so they have to come after it.
    FillQuestionList();
    Layout();
    iInit = 0;
    m_text->SetFocus();
    // FALSE tells the dialog manager that the focus is set already; with TRUE it would move it to
    // the first control in the tab order.
    return FALSE;
}

// Makes every control once. Those from the dialog template are subclassed; the others start
// hidden, with a placeholder rectangle, until Layout places them. The order of creation is also
// the Tab order, so a new control has to be made at the point where Tab should reach it.
void TstQuestDlg::CreateControls()
{
    CFont* font = GetFont();
    LOGFONT log{};
    // The controls do not own the font they are given, so the copy is a member that lives as long
    // as they do. When copying fails, the dialog's own font serves.
    if (font && font->GetLogFont(&log) && m_fontCopy.CreateFontIndirect(&log))
        font = &m_fontCopy;
    const CRect zero(0, 0, 10, 10);
    m_number.SubclassDlgItem(IDC_TSQ_NUMBER, this);
    m_kind.SubclassDlgItem(IDC_TSQ_KIND, this);
    m_score.SubclassDlgItem(IDC_TSQ_SCORE, this);
    m_weightLabel.SubclassDlgItem(IDC_TSQ_WEIGHT_LABEL, this);
    m_weight.SubclassDlgItem(IDC_TSQ_WEIGHT, this);
    m_weight.LimitText(39);
    for (UINT id : {IDC_TSQ_NUMBER_LABEL, IDC_TSQ_KIND_LABEL, IDC_TSQ_WEIGHT_LABEL}) {
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->SetWindowText(ControlCaption(id));
    }
    // Button i of m_buttons gets id i of this list, and CreateTips lists its texts in the same
    // order. The first one also serves Layout as the anchor below which the page begins.
    const UINT buttons[] = {IDC_TSQ_POINTS, IDC_TSQ_COLORS, IDC_TSQ_ADD, IDC_TSQ_DELETE,
                            IDC_TSQ_SCORING, IDC_TSQ_OPTIONS, IDC_TSQ_REPORTING, IDC_TSQ_REGINFO};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].Bind(buttons[i], this);
        CString caption = ControlCaption(buttons[i]);
        if (buttons[i] == IDC_TSQ_REPORTING)
            caption.Replace(u"...", u"");
        m_buttons[i].SetWindowText(caption);
    }
    // A kind's place in the list is used as the kind itself: Layout selects by kind and OnKindList
    // passes the selected index on. The entries therefore have to start at kind 0, run without
    // gaps and stay unsorted.
    for (int kind = TSTQ_CHOICE; kind < TSTQ_APPLET; ++kind)
        m_kind.AddString(LoadResString(IDS_TSTKIND_FIRST + static_cast<UINT>(kind)).GetString());

    // A text id of 0 makes an empty label, which Layout fills later because its wording depends on
    // the question.
    auto label = [&](CStatic& s, UINT id, UINT text, DWORD style = 0) {
        s.Create(text ? ControlCaption(text).GetString() : u"", WS_CHILD | style, zero, this, id);
        s.SetFont(font);
    };
    auto edit = [&](CEdit& e, UINT id, int limit, DWORD style = ES_AUTOHSCROLL) {
        e.Create(WS_CHILD | WS_TABSTOP | style, zero, this, id);
        e.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.SetFont(font);
        e.LimitText(limit);
    };
    auto button = [&](CButton& b, UINT id, UINT text, DWORD style) {
        b.Create(text ? ControlCaption(text).GetString() : u"", WS_CHILD | WS_TABSTOP | style, zero, this, id);
        b.SetFont(font);
    };
    // Makes a text box tied to the document. The setting for growing is only a start value, as
    // Layout sets it again for the answer boxes of each kind.
    auto rich = [&](std::unique_ptr<Cedit2>& e, UINT id, long limit, bool grows = true) {
        e = std::make_unique<Cedit2>();
        e->Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, zero, this, id);
        e->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e->SetFont(font);
        e->Setup(p_doc, 0);
        e->LimitText(limit);
        e->iNoGrow = grows ? 0 : 1;
    };
    // The spin writes its number into the box beside it, and that sends the box's EN_CHANGE, so an
    // arrow click and typing reach the same handler. It is also why SetPos is called under iInit
    // when code moves the spin. The range 1 to 20 fits the rectangles too, since kMaxFrames is 20
    // as well.
    auto spin = [&](CSpinButtonCtrl& s, CEdit& buddy, UINT id) {
        s.Create(WS_CHILD | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, zero, this, id);
        s.SetBuddy(&buddy);
        s.SetRange(1, TstQuestCtl::kMaxAns);
        s.SetBase(10);
    };
    auto pictureButton = [&](PictureBtn& b, UINT id, int overlay) {
        b.Create(ControlCaption(id).GetString(), WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, zero, this, id);
        b.iMode = 4;
        b.iOverlay = overlay;
        b.pDoc = p_doc;
        b.szCaption = ControlCaption(id);
        b.SetFont(font);
    };
    label(m_note, IDC_TSQ_NOTE, 0);
    pictureButton(m_prev, IDC_TSQ_PREVIOUS, IDB_TSQ_PREVIOUS);
    pictureButton(m_next, IDC_TSQ_NEXT, IDB_TSQ_NEXT);
    // These two stay visible for every question; Layout only enables or greys them.
    m_prev.ShowWindow(SW_SHOW);
    m_next.ShowWindow(SW_SHOW);
    label(m_textLabel, IDC_TSQ_TEXT_LABEL, IDC_TSQ_TEXT_LABEL);
    rich(m_text, IDC_TSQ_TEXT, kQuestTextLimit);
    label(m_text2Label, IDC_TSQ_TEXT2_LABEL, IDC_TSQ_TEXT2);
    rich(m_text2, IDC_TSQ_TEXT2, kQuestTextLimit);
    label(m_countLabel, IDC_TSQ_COUNT_LABEL, IDC_TSQ_COUNT_LABEL);
    edit(m_count, IDC_TSQ_COUNT, 2);
    spin(m_countSpin, m_count, IDC_TSQ_COUNT_SPIN);
    label(m_count2Label, IDC_TSQ_COUNT2_LABEL, IDC_TSQ_COUNT2_LABEL);
    edit(m_count2, IDC_TSQ_COUNT2, 2);
    spin(m_count2Spin, m_count2, IDC_TSQ_COUNT2_SPIN);
    button(m_keyFrame, IDC_TSQ_KEY_FRAME, IDC_TSQ_KEY_FRAME, BS_GROUPBOX);
    button(m_resetOrder, IDC_TSQ_RESET_ORDER, IDS_TSQ_RANK_RESET, BS_PUSHBUTTON);
    button(m_third, IDC_TSQ_THIRD_LABEL, IDS_TSQ_THIRD_CHECK, BS_AUTOCHECKBOX);
    button(m_continue, IDC_TSQ_CONTINUE, 25286, BS_AUTOCHECKBOX);
    pictureButton(m_picture, IDC_TSQ_PICTURE, 0);
    pictureButton(m_target, IDC_TSQ_TARGET_PICTURE, 0);
    // A group's background shows as a swatch of the picture beside its
    // caption.
    m_picture.iMode = 5;
    m_target.iMode = 5;
    button(m_clear, IDC_TSQ_CLEAR_PICTURES, IDC_TSQ_CLEAR_PICTURES, BS_PUSHBUTTON);
    label(m_partnerLabel, IDC_TSQ_PARTNER_LABEL, IDC_TSQ_PARTNER_LABEL);
    edit(m_partner, IDC_TSQ_PARTNER, kCoordLimit);
    button(m_lines[0], IDC_TSQ_LINE_SCRIPT, IDC_TSQ_LINE_SCRIPT, BS_RADIOBUTTON);
    button(m_lines[1], IDC_TSQ_LINE_PACKAGED, IDC_TSQ_LINE_PACKAGED, BS_RADIOBUTTON);
    button(m_framePicture, IDC_TSQ_FRAME_PICTURE, IDC_TSQ_FRAME_PICTURE, BS_PUSHBUTTON);
    label(m_framePictureLabel, IDC_TSQ_FRAME_PICTURE_LABEL, IDC_TSQ_FRAME_PICTURE_LABEL);
    label(m_picWidthLabel, IDC_TSQ_PIC_WIDTH_LABEL, IDC_TSQ_PIC_WIDTH_LABEL);
    edit(m_picWidth, IDC_TSQ_PIC_WIDTH, kCoordLimit);
    label(m_picHeightLabel, IDC_TSQ_PIC_HEIGHT_LABEL, IDC_TSQ_PIC_HEIGHT_LABEL);
    edit(m_picHeight, IDC_TSQ_PIC_HEIGHT, kCoordLimit);
    m_pictWnd.Create(zero, this, IDC_TSQ_PICTWND);
    m_pictWnd.ShowWindow(SW_HIDE);
    label(m_frameCountLabel, IDC_TSQ_FRAME_COUNT_LABEL, IDC_TSQ_FRAME_COUNT_LABEL);
    edit(m_frameCount, IDC_TSQ_FRAME_COUNT, kCoordLimit);
    spin(m_frameCountSpin, m_frameCount, IDC_TSQ_FRAME_COUNT_SPIN);
    label(m_frameListLabel, IDC_TSQ_FRAME_LIST_LABEL, IDC_TSQ_FRAME_LIST_LABEL);
    m_frameList.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, zero, this, IDC_TSQ_FRAME_LIST);
    m_frameList.SetFont(font);
    label(m_frameNote, IDC_TSQ_FRAME_NOTE, IDC_TSQ_FRAME_NOTE);
    button(m_frameDelete, IDC_TSQ_FRAME_DELETE, IDC_TSQ_FRAME_DELETE, BS_PUSHBUTTON);
    const UINT coordLabels[] = {IDC_TSQ_X_LABEL, IDC_TSQ_Y_LABEL, IDC_TSQ_WIDTH_LABEL, IDC_TSQ_HEIGHT_LABEL};
    // The order x, y, width, height is fixed: the box number in FrameNumber, the texts in
    // ShowFrameEdits, the labels in OnFrameEdit and the pointers given to the rectangles below all
    // use these indexes.
    const UINT coords[] = {IDC_TSQ_X, IDC_TSQ_Y, IDC_TSQ_WIDTH, IDC_TSQ_HEIGHT};
    for (std::size_t i = 0; i < 4; ++i) {
        label(m_coordLabels[i], coordLabels[i], coordLabels[i]);
        edit(m_coords[i], coords[i], kCoordLimit);
    }

    // All twenty rows are made now, so a change of kind or count creates no windows. Kinds share
    // them for different things: the answer boxes also hold a text question's values, the script
    // values and the scale labels, and the feedback boxes of rows 0 and 1 hold the right and wrong
    // texts.
    for (int k = 0; k < TstQuestCtl::kMaxAns; ++k) {
        Row& r = m_rows[static_cast<std::size_t>(k)];
        label(r.letter, Id(IDC_TSQ_ROW_LETTER, k), 0);
        label(r.number, Id(IDC_TSQ_ROW_NUMBER, k), 0, SS_RIGHT);
        rich(r.answer, Id(IDC_TSQ_ROW_ANSWER, k), kQuestRowLimit);
        // The keys of the answers make one group: the arrows go from key
        // to key, never into the texts and feedback between them.
        button(r.key, Id(IDC_TSQ_ROW_KEY, k), 0, BS_RADIOBUTTON | (k == 0 ? WS_GROUP : 0));
        r.rank.Create(Id(IDC_TSQ_ROW_RANK, k), this);
        r.rank.SetFont(font);
        r.choice.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, zero, this,
                        Id(IDC_TSQ_ROW_CHOICE, k));
        r.choice.SetFont(font);
        rich(r.answer2, Id(IDC_TSQ_ROW_ANSWER2, k), kQuestRowLimit);
        label(r.fdbLabel, Id(IDC_TSQ_ROW_FDB_LABEL, k), 23902);
        rich(r.fdb, Id(IDC_TSQ_ROW_FDB, k), kQuestRowLimit);
        label(r.fdb2Label, Id(IDC_TSQ_ROW_FDB2_LABEL, k), 25316);
        rich(r.fdb2, Id(IDC_TSQ_ROW_FDB2, k), kQuestRowLimit);
    }
    // The hint sits below the answers, and Tab comes to it after them.
    button(m_hint, IDC_TSQ_HINT, IDC_TSQ_HINT, BS_AUTOCHECKBOX);
    button(m_hintFrame, IDC_TSQ_HINT_FRAME, 0, BS_GROUPBOX);
    label(m_hintLabel, IDC_TSQ_HINT_LABEL, IDC_TSQ_HINT_LABEL);
    rich(m_hintText, IDC_TSQ_HINT_TEXT, kQuestRowLimit);
    label(m_showLabel, IDC_TSQ_SHOW_LABEL, IDC_TSQ_SHOW_LABEL);
    edit(m_show, IDC_TSQ_SHOW, kLineLimit);
    label(m_hideLabel, IDC_TSQ_HIDE_LABEL, IDC_TSQ_HIDE_LABEL);
    edit(m_hide, IDC_TSQ_HIDE, kLineLimit);
    // The rectangles drawn on the picture.
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
        // The rectangles and the picture window keep pointers to each other and to this dialog's
        // boxes, so m_frames and m_coords have to stay where they are for the dialog's life. The
        // number equals the index in the array.
        CropFrame& f = m_frames[i];
        f.pDialog = this;
        f.pPictWnd = &m_pictWnd;
        f.pEditX = &m_coords[0];
        f.pEditY = &m_coords[1];
        f.pEditWidth = &m_coords[2];
        f.pEditHeight = &m_coords[3];
        f.number = static_cast<int>(i);
        m_pictWnd.pFrames[i] = &f;
    }
    // The picture window gets the addresses of the selection and the count, not copies: what
    // FramesToView sets is visible there at once, and FramesFromView reads the selection back
    // through the same pointer.
    m_pictWnd.ppCurFrame = &m_curFrame;
    m_pictWnd.pFrameCount = &m_frameCnt;
    m_pictWnd.pFrameList = &m_frameList;
    m_pictWnd.szFolder = p_doc->szTempDir;
    m_pictWnd.szWorkFolder = p_doc->szTempDir;
    // The question is looked up when the callback runs, so it follows the author from question to
    // question.
    m_pictWnd.namedElsewhere = [this](const CString& name) { return CourseNamesFile(*p_doc, name, m_ctl->Quest()); };
}

void TstQuestDlg::CreateTips()
{
    m_tips = std::make_unique<CToolTipCtrl>();
    // Without a tooltip window the editor still opens, just without tips.
    if (!m_tips->Create(this))
        return;
    m_tips->SetMaxTipWidth(250);
    EnableToolTips(TRUE);
    auto tip = [this](CWnd& control, UINT text) { m_tips->AddTool(&control, LoadResString(text).GetString()); };
    const bool scored = m_ctl->iSurvey == 2;
    tip(m_score, scored ? 5633 : 17420);
    tip(m_weight, 17432);
    if (scored)
        tip(m_note, 5635);
    // Entry i belongs to m_buttons[i], in the order in which CreateControls binds them.
    const UINT buttonTips[] = {25464, 25317, 25468, 25470, 25469, 25467, 25466, 25465};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        tip(m_buttons[i], buttonTips[i]);
    tip(m_prev, 25495);
    tip(m_next, 25496);
    tip(m_count2, 25731);
    tip(m_clear, 5603);
    tip(m_partner, 25756);
    for (Row& r : m_rows)
        tip(r.rank, IDC_TSQ_ROW_RANK);
}

void TstQuestDlg::FillQuestionList()
{
    // The old state is kept and put back, so that a call from OnInitDialog leaves iInit set until
    // the opening is finished.
    const bool ready = iInit == 0;
    iInit = 1;
    m_number.ResetContent();
    for (int n = 1; n <= m_ctl->iQuestCnt; ++n)
        m_number.AddString(Number(n).GetString());
    // With three questions the list reads 1, 2, 3, +, and choosing + gives index 3, the question
    // count, which Select takes as a request to add one. At ten questions the + is left out.
    if (m_ctl->iQuestCnt < TstQuestCtl::kMaxQuest)
        m_number.AddString(u"+");
    m_number.SetCurSel(m_ctl->iQuest);
    iInit = ready ? 0 : 1;
}

// --- Showing a question ---

void TstQuestDlg::Layout()
{
    // Layout builds the page from the top down. It hides everything that depends on the kind, then
    // places what this question shows; T is the y of the next free line, and each block moves it
    // on by its own height. The texts come from the form, so anything typed but not collected is
    // overwritten. The iInit guard keeps the texts and spin positions set here from coming back as
    // changes.
    const bool ready = iInit == 0;
    iInit = 1;
    // Hiding every control on the way hands the keyboard on; the author's
    // control (the count just stepped by an arrow) gets it back.
    CWnd* focus = GetFocus();
    // A focus outside this dialog is left alone and not taken back at the end.
    if (focus && !IsChild(focus))
        focus = nullptr;
    TstQuestCtl& c = *m_ctl;
    const TstQuestCtl::Form& f = c.form;
    const int kind = c.iKind;
    CRect client;
    GetClientRect(&client);
    // The width the page is laid out for, never below 1000: in a window 800 wide the controls
    // still stand as for 1000, so columns measured from R do not run into each other.
    const int R = std::max(static_cast<int>(client.Width()), 1000);
    CRect anchor;
    m_buttons[0].GetWindowRect(&anchor);
    ScreenToClient(&anchor);
    CRect kindLabel;
    GetDlgItem(IDC_TSQ_KIND_LABEL)->GetWindowRect(&kindLabel);
    ScreenToClient(&kindLabel);
    m_prev.MoveWindow(900, kindLabel.top - 4, 70, 45);
    m_next.MoveWindow(980, kindLabel.top - 4, 70, 45);
    // With three questions, Next is grey on the third; a further question is added by the + entry
    // or the add button.
    m_prev.EnableWindow(c.iQuest > 0 ? TRUE : FALSE);
    m_next.EnableWindow(c.iQuest + 1 < c.iQuestCnt ? TRUE : FALSE);
    int T = anchor.bottom + 10;

    // Everything that depends on the kind starts hidden.
    for (CWnd* w : std::initializer_list<CWnd*>{
             &m_note, &m_text2Label, m_text2.get(), &m_countLabel, &m_count, &m_countSpin, &m_count2Label,
             &m_count2, &m_count2Spin, &m_keyFrame, &m_resetOrder, &m_third, &m_continue, &m_picture, &m_target,
             &m_clear, &m_partnerLabel, &m_partner, &m_lines[0], &m_lines[1], &m_framePicture,
             &m_framePictureLabel, &m_picWidthLabel, &m_picWidth, &m_picHeightLabel, &m_picHeight, &m_pictWnd,
             &m_frameCountLabel, &m_frameCount, &m_frameCountSpin, &m_frameListLabel, &m_frameList, &m_frameNote,
             &m_frameDelete, &m_coordLabels[0], &m_coordLabels[1], &m_coordLabels[2], &m_coordLabels[3],
             &m_coords[0], &m_coords[1], &m_coords[2], &m_coords[3]})
        w->ShowWindow(SW_HIDE);
    for (Row& r : m_rows) {
        for (CWnd* w : std::initializer_list<CWnd*>{&r.letter, &r.number, r.answer.get(), r.answer2.get(), &r.key,
                                                    &r.fdbLabel, r.fdb.get(), &r.fdb2Label, r.fdb2.get(), &r.rank,
                                                    &r.choice})
            w->ShowWindow(SW_HIDE);
        // The rows are shared, so what other kinds changed is undone here: fixed heights, the
        // right-aligned numbers of the drag key and the greyed labels of a continued table.
        r.answer->iNoGrow = 0;
        r.letter.ModifyStyle(SS_RIGHT, 0);
        r.letter.EnableWindow(TRUE);
        r.answer->EnableWindow(TRUE);
    }
    // A continued preference table greys the second count; other questions need it enabled again.
    m_count2.EnableWindow(TRUE);
    m_count2Spin.EnableWindow(TRUE);
    m_count2Label.EnableWindow(TRUE);

    // A kind past TSTQ_LISTONE has no entry to select, so the list then shows none.
    m_kind.SetCurSel(kind <= TSTQ_LISTONE ? kind : -1);
    m_number.SetCurSel(c.iQuest);

    // Question text.
    m_textLabel.MoveWindow(5, T, 315, 20);
    m_textLabel.ShowWindow(SW_SHOW);
    m_text->MoveWindow(5, T + 23, R - 145, 57);
    m_text->SaveHomeRect();
    m_text->SetHTML(f.text);
    m_text->ShowWindow(SW_SHOW);
    T += 95;

    // Score controls.
    const bool check = c.HasScoreCheck();
    m_score.SetWindowText(ControlCaption(c.iSurvey == 2 ? 5632 : 9400));
    m_score.SetCheck(f.scoreCheck);
    ShowIf(m_score, check);
    CRect scoreRect;
    m_score.GetWindowRect(&scoreRect);
    ScreenToClient(&scoreRect);
    // The note stands where the score box would, and takes the weight's
    // room too when no weight shows: it is longer than the box's caption.
    CRect noteRect = scoreRect;
    if (!c.ShowsWeight()) {
        CRect weightRect;
        m_weight.GetWindowRect(&weightRect);
        ScreenToClient(&weightRect);
        noteRect.right = std::max(noteRect.right, weightRect.right);
    }
    m_note.MoveWindow(noteRect);
    m_note.SetWindowText(ControlCaption(c.iSurvey == 2 ? 5634 : IDS_TSQ_NOT_SCORED_KIND));
    ShowIf(m_note, !check);
    ShowIf(m_weightLabel, c.ShowsWeight());
    ShowIf(m_weight, c.ShowsWeight());
    m_weight.SetWindowText(f.weight);

    // Decides whether this question shows an answer key. Without it the answers appear without key
    // buttons, rank boxes or choice lists, and Collect leaves the keys in the form as they are,
    // because it reads visible key buttons only.
    const bool keyed = c.GradedCounted();
    const bool rows = TstQuestCtl::RowKind(kind);
    if (rows) {
        m_countLabel.MoveWindow(10, T, 210, 25);
        m_count.MoveWindow(225, T, 39, 25);
        m_countSpin.MoveWindow(264, T, 21, 25);
        m_countSpin.SetPos(c.iAns);
        m_count.SetWindowText(Number(c.iAns));
        for (CWnd* w : std::initializer_list<CWnd*>{&m_countLabel, &m_count, &m_countSpin})
            w->ShowWindow(SW_SHOW);
        T += 30;
    }
    // Lines up label, box and spin from the left. For matching, the label stands at 730 with width
    // 140, so the box starts at 875 and, being 29 wide, puts the spin at 904.
    auto showCount2 = [&](UINT text, int x, int y, int lw, int ew, int value) {
        m_count2Label.SetWindowText(ControlCaption(text));
        m_count2Label.MoveWindow(x, y, lw, 25);
        m_count2.MoveWindow(x + lw + 5, y, ew, 25);
        m_count2Spin.MoveWindow(x + lw + 5 + ew, y, 21, 25);
        m_count2Spin.SetPos(value);
        m_count2.SetWindowText(Number(value));
        for (CWnd* w : std::initializer_list<CWnd*>{&m_count2Label, &m_count2, &m_count2Spin})
            w->ShowWindow(SW_SHOW);
    };
    // Where a first count was shown, T has moved 30 past it, so T - 30 puts the second count on
    // the same line. The paired kinds show the number of items the question has now; the other two
    // show count2 from the form, which waits there for GetData.
    if (kind == TSTQ_SCALE)
        showCount2(5619, 670, T, 250, 50, f.count2);
    else if (kind == TSTQ_LISTMULTI)
        showCount2(5619, 300, T - 30, 400, 39, f.count2);
    else if (kind == TSTQ_MATCHING || kind == TSTQ_LINES)
        showCount2(IDC_TSQ_COUNT2_LABEL, 730, T - 30, 140, 29, c.iAns2);

    int coordLeft = 0;
    // LayoutPicture moves T below the picture and may set coordLeft, so it has to run before the
    // drag count, which is placed by both.
    if (TstQuestCtl::PictureKind(kind))
        LayoutPicture(T, coordLeft);
    if (kind == TSTQ_DRAG) {
        showCount2(IDC_TSQ_COUNT_LABEL, coordLeft + 10, T, 220, 39, c.iAns2);
        T += 30;
    }
    // A multiple-select question turned these into check boxes. They start as radio buttons again,
    // and the rows below switch them where the kind allows several keys.
    for (Row& r : m_rows)
        r.key.SetButtonStyle(BS_RADIOBUTTON);
    // The key's frame is wide enough for its caption and starts below the
    // ranking's button.
    constexpr int kKeyFrameWidth = 100;
    if (kind == TSTQ_RANKING && keyed) {
        m_resetOrder.MoveWindow(870, T - 5, 150, 30);
        m_resetOrder.ShowWindow(SW_SHOW);
        T += 45;
    }

    // Answer rows.
    const int firstRow = T;
    if (rows) {
        const bool twoLists = kind == TSTQ_MATCHING || kind == TSTQ_LINES;
        const bool lists = kind == TSTQ_LISTMULTI || kind == TSTQ_LISTONE;
        // Splits the width for two lists. With R at 1000, half is 410: the first answers run from
        // 105 to 325, the choice list from 358 to 403, and the second list's numbers start at 430.
        const int half = (R - 180) / 2;
        for (int k = 0; k < c.iAns; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            CString letter = Letter(k);
            if (k == 0)
                letter = ControlCaption(kind == TSTQ_CHOICE || kind == TSTQ_LISTONE ? 14546 : IDS_TSQ_FIRST_LABEL)
                         + u" " + letter;
            r.letter.SetWindowText(letter);
            r.letter.MoveWindow(5, T, 95, lists ? 30 : 40);
            r.letter.ShowWindow(SW_SHOW);
            r.answer->MoveWindow(105, T, (twoLists ? half - 85 : R - 180) - 105, lists ? 30 : 50);
            r.answer->iNoGrow = lists ? 1 : 0;
            r.answer->SaveHomeRect();
            r.answer->SetHTML(f.answers[static_cast<std::size_t>(k)]);
            r.answer->ShowWindow(SW_SHOW);
            if (keyed && TstQuestCtl::KeyRowKind(kind)) {
                // A check box flips itself when clicked. The plain radio style does not, so for
                // those kinds OnKeyButton sets the new state on every key.
                r.key.SetButtonStyle(kind == TSTQ_MULTISEL || kind == TSTQ_LISTMULTI ? BS_AUTOCHECKBOX : BS_RADIOBUTTON);
                r.key.SetWindowText(Letter(k));
                r.key.MoveWindow(R - 165, T, 45, 30);
                r.key.SetCheck(f.keys[static_cast<std::size_t>(k)]);
                r.key.ShowWindow(SW_SHOW);
            } else if (keyed && kind == TSTQ_RANKING) {
                r.rank.MoveWindow(R - 170, T, 40, 30);
                r.rank.ShowWindow(SW_SHOW);
            } else if (keyed && twoLists) {
                // The 200 is the height with the list open; the closed box takes its height from
                // the font.
                r.choice.MoveWindow(half - 52, T, 45, 200);
                r.choice.ShowWindow(SW_SHOW);
            }
            // An answer takes 70, or 50 in the list kinds, and each feedback box below it 65 more:
            // a multiple-select answer with both feedback texts takes 200. Picture click is left
            // out here, since LayoutPicture shows the selected rectangle's text in a single box.
            T += lists ? 50 : 70;
            if (c.PerAnswerFeedback() && kind != TSTQ_PICCLICK) {
                r.fdbLabel.SetWindowText(ControlCaption(23902));
                r.fdbLabel.MoveWindow(5, T, 135, 50);
                r.fdb->MoveWindow(145, T, R - 180 - 145, 55);
                r.fdb->SaveHomeRect();
                r.fdb->SetHTML(f.feedback[static_cast<std::size_t>(k)]);
                ShowIf(r.fdbLabel, true);
                ShowIf(*r.fdb, true);
                T += 65;
                if (kind == TSTQ_MULTISEL) {
                    r.fdb2Label.MoveWindow(5, T, 135, 55);
                    r.fdb2->MoveWindow(145, T, R - 180 - 145, 55);
                    r.fdb2->SaveHomeRect();
                    r.fdb2->SetHTML(f.feedback2[static_cast<std::size_t>(k)]);
                    ShowIf(r.fdb2Label, true);
                    ShowIf(*r.fdb2, true);
                    T += 65;
                }
            }
        }
        // With three ranking answers and no feedback, T ends 210 below firstRow, so the frame runs
        // from 20 above firstRow to 190 below it. The third rank box ends at 170 and lies inside.
        if (keyed && kind == TSTQ_RANKING) {
            // As tall as the rows: the last rank box inside it too.
            m_keyFrame.MoveWindow(R - 178, firstRow - 20, kKeyFrameWidth, T - firstRow);
            m_keyFrame.ShowWindow(SW_SHOW);
        } else if (keyed && twoLists) {
            m_keyFrame.MoveWindow(half - 80, firstRow - 20, kKeyFrameWidth, 70 * c.iAns + 20);
            m_keyFrame.ShowWindow(SW_SHOW);
        }
    }
    // The second list.
    if (TstCtl::Paired(kind)) {
        const int half = (R - 180) / 2;
        // Beside a first list the second begins level with it; a drag question has no text rows on
        // the left, so its list starts at the next free line.
        int y = kind == TSTQ_DRAG ? T : firstRow + 5;
        // Runs to the longer of the two lists, so y ends below both. With five answers and three
        // items, five places are laid out and three are shown.
        for (int k = 0; k < std::max(c.iAns, c.iAns2) && k < TstQuestCtl::kMaxAns; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            CString text;
            if (kind == TSTQ_DRAG) {
                // Drag items carry letters and the other second lists numbers; ShowRanks writes
                // its choices the same way, so that a choice names the item as the author sees it.
                text = k == 0 ? ControlCaption(14546) + u" " + Letter(0) : Letter(k);
                r.number.MoveWindow(5, y, 105, 30);
                r.answer2->MoveWindow(115, y, R - 140 - 115, 60);
            } else {
                text = k == 0 ? CString() : Number(k + 1);
                if (k == 0)
                    text.Format(LoadResString(IDS_TSQ_ROW_NUMBER).GetString(), 1L);
                r.number.MoveWindow(half + 20, y, 115, 55);
                r.answer2->MoveWindow(half + 140, y, R - 140 - half - 140, 50);
            }
            r.number.SetWindowText(text);
            r.answer2->SaveHomeRect();
            r.answer2->SetHTML(f.answers2[static_cast<std::size_t>(k)]);
            if (k < c.iAns2) {
                ShowIf(r.number, true);
                ShowIf(*r.answer2, true);
            }
            y += 70;
        }
        // The blocks that follow start below whichever list ends lower.
        T = std::max(T, y);
        if (keyed && kind != TSTQ_DRAG) {
            m_resetOrder.MoveWindow(490, T, 95, 30);
            m_resetOrder.ShowWindow(SW_SHOW);
            T += 35;
        }
    }
    if (keyed && TstQuestCtl::KeyRowKind(kind) && c.iAns > 0) {
        m_keyFrame.MoveWindow(R - 178, firstRow - 20, kKeyFrameWidth, T - firstRow + 20);
        m_keyFrame.ShowWindow(SW_SHOW);
        T += 5;
    }
    if (kind == TSTQ_MATCHING || kind == TSTQ_LINES) {
        ShowIf(m_partnerLabel, kind == TSTQ_MATCHING);
        m_partnerLabel.MoveWindow(380, T, 340, 25);
        m_partner.MoveWindow(725, T, 80, 25);
        m_partner.SetWindowText(f.partner);
        ShowIf(m_partner, true);
        T += 35;
        m_picture.MoveWindow(210, T, 240, 50);
        m_clear.MoveWindow(460, T, 250, 50);
        m_target.MoveWindow(720, T, 290, 50);
        ShowPictureButtons();
        for (CWnd* w : std::initializer_list<CWnd*>{&m_picture, &m_clear, &m_target})
            w->ShowWindow(SW_SHOW);
        T += 60;
    }
    if (kind == TSTQ_SCRIPT) {
        m_coordLabels[0].SetWindowText(ControlCaption(25358));
        m_coordLabels[0].MoveWindow(10, T, 490, 25);
        m_coordLabels[0].ShowWindow(SW_SHOW);
        T += 30;
        const UINT labels[] = {25359, 25361, 25362, 25364, 25367};
        const UINT notes[] = {25360, 25360, 25363, 25365, 25368};
        // The five script values borrow the answer boxes of rows 0 to 4. Collect reads them back
        // because the boxes are visible, and it does not trim this kind's texts.
        for (int k = 0; k < 5; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            r.letter.SetWindowText(ControlCaption(labels[k]));
            r.letter.MoveWindow(5, T, 215, 25);
            r.answer->iNoGrow = 1;
            r.answer->MoveWindow(225, T, 155, 25);
            r.answer->SaveHomeRect();
            r.answer->SetHTML(f.answers[static_cast<std::size_t>(k)]);
            r.number.SetWindowText(ControlCaption(notes[k]));
            r.number.MoveWindow(390, T, 530, 25);
            for (CWnd* w : std::initializer_list<CWnd*>{&r.letter, r.answer.get(), &r.number})
                w->ShowWindow(SW_SHOW);
            T += 35;
        }
    }
    if (kind == TSTQ_TRUEFALSE) {
        Row& r0 = m_rows[0];
        Row& r1 = m_rows[1];
        CString text;
        text.Format(u"%s %s", ControlCaption(14546).GetString(), LoadResString(191).GetString());
        r0.letter.SetWindowText(text);
        r0.letter.MoveWindow(5, T, 145, 20);
        r1.letter.SetWindowText(LoadResString(190));
        r1.letter.MoveWindow(50, T + 25, 100, 20);
        ShowIf(r0.letter, true);
        ShowIf(r1.letter, true);
        // Without a key the two words still show, but no buttons to mark the right one. Rows 0 and
        // 1 lend their labels and key buttons for this.
        if (keyed) {
            m_keyFrame.MoveWindow(200, T - 5, 220, 50);
            r0.key.SetWindowText(LoadResString(191));
            r0.key.MoveWindow(280, T + 5, 100, 18);
            r1.key.SetWindowText(LoadResString(190));
            r1.key.MoveWindow(280, T + 25, 100, 18);
            r0.key.SetCheck(f.keys[0]);
            r1.key.SetCheck(f.keys[1]);
            for (CWnd* w : std::initializer_list<CWnd*>{&m_keyFrame, &r0.key, &r1.key})
                w->ShowWindow(SW_SHOW);
        }
        T += 50;
    }
    if (kind == TSTQ_TEXT || kind == TSTQ_NUMBER) {
        Row& r0 = m_rows[0];
        Row& r1 = m_rows[1];
        const bool text = kind == TSTQ_TEXT;
        r0.letter.SetWindowText(ControlCaption(text ? 25274 : 25276));
        r1.letter.SetWindowText(ControlCaption(text ? IDS_TSQ_ACCEPTED : 25277));
        // Both boxes get their text even when one of them will stay hidden. Collect reads visible
        // boxes only for these kinds, so a hidden one leaves its value in the form.
        for (Row* r : {&r0, &r1}) {
            r->answer->iNoGrow = 1;
            r->answer->SetHTML(f.answers[r == &r0 ? 0 : 1]);
        }
        if (text) {
            r0.letter.MoveWindow(5, T, 245, 20);
            r0.answer->MoveWindow(250, T, 100, 30);
            r1.letter.MoveWindow(5, T + 45, 240, 30);
            r1.answer->MoveWindow(250, T + 45, R - 185 - 250, 30);
            ShowIf(r0.letter, true);
            ShowIf(*r0.answer, true);
            // A text question without a key keeps its first box and hides the accepted answers; a
            // number question hides both of its boxes, since they are nothing but the key.
            ShowIf(r1.letter, keyed);
            ShowIf(*r1.answer, keyed);
            T += 80;
        } else {
            r0.letter.MoveWindow(25, T + 20, 75, 20);
            r0.answer->MoveWindow(100, T + 18, 130, 30);
            r1.letter.MoveWindow(240, T + 20, 80, 20);
            r1.answer->MoveWindow(320, T + 18, 130, 30);
            m_keyFrame.MoveWindow(10, T, 450, 51);
            for (CWnd* w : std::initializer_list<CWnd*>{&r0.letter, r0.answer.get(), &r1.letter, r1.answer.get(),
                                                        &m_keyFrame})
                ShowIf(*w, keyed);
            T += 55;
        }
        // Done here for both branches, after the boxes have their final places.
        r0.answer->SaveHomeRect();
        r1.answer->SaveHomeRect();
    }
    if (kind == TSTQ_SCALE) {
        const UINT labels[] = {IDS_TST_SCALE_LOW_LABEL, IDS_TST_SCALE_HIGH_LABEL, IDS_TST_SCALE_MIDDLE_LABEL};
        // The third row stands at T + 90, below the check boxes at T + 60, because the middle
        // label belongs to the check box above it.
        const int ys[] = {T, T + 30, T + 90};
        const bool joined = f.continued == 1;
        for (int k = 0; k < 3; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            r.letter.SetWindowText(ControlCaption(labels[k]));
            r.letter.MoveWindow(5, ys[k], 210, 25);
            r.answer->iNoGrow = 1;
            r.answer->MoveWindow(220, ys[k], 430, 25);
            r.answer->SaveHomeRect();
            r.answer->SetHTML(k < c.iAns ? f.answers[static_cast<std::size_t>(k)] : CString(u" "));
            // The first two labels are open to typing in any table that stands alone, the third
            // only when the table has a third label. A table that continues the one before it has
            // all three greyed.
            const bool on = !joined && (k < 2 || c.iAns > 2);
            r.letter.EnableWindow(on ? TRUE : FALSE);
            r.answer->EnableWindow(on ? TRUE : FALSE);
            ShowIf(r.letter, true);
            ShowIf(*r.answer, true);
        }
        m_third.MoveWindow(10, T + 60, 440, 25);
        m_third.SetCheck(f.thirdLabel);
        m_third.EnableWindow(joined ? FALSE : TRUE);
        ShowIf(m_third, true);
        m_continue.MoveWindow(600, T + 60, 320, 25);
        m_continue.SetCheck(f.continued);
        // A table can continue only another table. The test on iQuest comes first so that the
        // first question never asks for index -1, and an empty position is not looked up in the
        // list.
        const bool prevTable = c.iQuest > 0 && c.posQuest[static_cast<std::size_t>(c.iQuest - 1)]
                               && static_cast<cTstQuest*>(p_doc->lstElem.GetAt(
                                      c.posQuest[static_cast<std::size_t>(c.iQuest - 1)]))->iKind == TSTQ_SCALE;
        m_continue.EnableWindow(prevTable ? TRUE : FALSE);
        ShowIf(m_continue, c.iQuest > 0);
        for (CWnd* w : std::initializer_list<CWnd*>{&m_count2Label, &m_count2, &m_count2Spin})
            w->EnableWindow(joined ? FALSE : TRUE);
        T += 120;
    }
    if (kind == TSTQ_LISTMULTI || kind == TSTQ_LISTONE || kind == TSTQ_APPLET) {
        m_text2Label.MoveWindow(10, T, R - 150, 25);
        m_text2->MoveWindow(10, T + 30, R - 150, 50);
        m_text2->SaveHomeRect();
        m_text2->SetHTML(f.text2);
        ShowIf(m_text2Label, true);
        ShowIf(*m_text2, true);
        T += 85;
    }
    if (c.PairApplies()) {
        for (int k = 0; k < 2; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            // Rows 0 and 1 use the same labels for per-answer feedback, so each use sets its
            // caption anew; otherwise the wording of an earlier question would stay.
            r.fdbLabel.SetWindowText(ControlCaption(k == 0 ? 23900 : 23901));
            r.fdbLabel.MoveWindow(5, T, 190, 45);
            r.fdb->MoveWindow(200, T, R - 140 - 200, 55);
            r.fdb->SaveHomeRect();
            r.fdb->SetHTML(f.feedback[static_cast<std::size_t>(k)]);
            ShowIf(r.fdbLabel, true);
            ShowIf(*r.fdb, true);
            T += k == 0 ? 65 : 60;
        }
    }
    if (kind == TSTQ_LINES) {
        m_lines[0].MoveWindow(10, T, 700, 20);
        m_lines[1].MoveWindow(10, T + 25, 700, 20);
        m_lines[0].SetCheck(f.lineOption ? 0 : 1);
        m_lines[1].SetCheck(f.lineOption ? 1 : 0);
        ShowIf(m_lines[0], true);
        ShowIf(m_lines[1], true);
        T += 45;
    }
    // Hint.
    m_hint.MoveWindow(5, T + 10, R - 185, 20);
    m_hint.SetCheck(f.hint);
    m_hint.ShowWindow(SW_SHOW);
    T += 10;
    m_hintFrame.MoveWindow(5, T + 25, R - 140, 95);
    T += 25;
    m_hintLabel.MoveWindow(10, T + 10, 185, 25);
    m_hintText->MoveWindow(200, T + 10, R - 140 - 200, 30);
    m_hintText->SaveHomeRect();
    m_hintText->SetHTML(f.hintText);
    m_showLabel.MoveWindow(10, T + 45, 185, 35);
    m_show.MoveWindow(200, T + 45, 350, 35);
    m_show.SetWindowText(f.hintShow);
    m_hideLabel.MoveWindow(555, T + 45, 200, 35);
    m_hide.MoveWindow(760, T + 45, R - 140 - 760, 35);
    m_hide.SetWindowText(f.hintHide);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_hintFrame, &m_hintLabel, m_hintText.get(), &m_showLabel, &m_show,
                                                &m_hideLabel, &m_hide}) {
        // Without a hint its boxes stay in view and only go grey. OnHintCheck does the same for a
        // click, so no new layout is needed there.
        w->ShowWindow(SW_SHOW);
        w->EnableWindow(f.hint ? TRUE : FALSE);
    }
    // Fills the rank boxes and choice lists placed above; until then they still hold what an
    // earlier question left in them.
    ShowRanks();
    // Taken last, when the controls stand where this question puts them.
    SetScrollRange(SB_VERT, 0, std::max(GetScrollExtent(), 0));
    Invalidate();
    // Tab: each answer's text, its key, its own feedback; the question's
    // two feedback texts, shown in the first two rows' feedback boxes, come
    // after the last answer.
    CWnd* afterAnswers = m_rows.back().fdb2.get();
    for (std::size_t k = 0; k < 2; ++k) {
        Cedit2& feedback = *m_rows[k].fdb;
        // Where the pair applies, row 0's box goes behind the last row's and row 1's behind that.
        // Otherwise each returns behind its own label, which undoes the order an earlier question
        // left.
        feedback.PlaceInTabOrderAfter(c.PairApplies() ? afterAnswers : &m_rows[k].fdbLabel);
        if (c.PairApplies())
            afterAnswers = &feedback;
    }
    // The control may be gone from view or greyed after a change of kind, and then it must not get
    // the keyboard.
    if (focus && focus != GetFocus() && focus->IsWindowVisible() && focus->IsWindowEnabled())
        focus->SetFocus();
    iInit = ready ? 0 : 1;
}

// Places the picture, its rectangles, the key to its left and the coordinate boxes below. T comes
// in as the next free line and leaves as the one after this block. coordLeft is set only when a
// click or drag key is shown and otherwise keeps the caller's value. A question must be loaded, as
// its stored picture size is read here.
void TstQuestDlg::LayoutPicture(int& T, int& coordLeft)
{
    TstQuestCtl& c = *m_ctl;
    const int kind = c.iKind;
    const bool frames = kind != TSTQ_HOTSPOT;
    m_framePicture.MoveWindow(10, T + 10, 130, 30);
    m_framePictureLabel.MoveWindow(145, T + 10, 215, 30);
    m_picWidthLabel.MoveWindow(10, T + 43, 195, 30);
    m_picWidth.MoveWindow(210, T + 45, 60, 25);
    m_picHeightLabel.MoveWindow(280, T + 45, 225, 25);
    m_picHeight.MoveWindow(510, T + 45, 60, 25);
    m_picWidth.SetWindowText(c.form.picWidth);
    m_picHeight.SetWindowText(c.form.picHeight);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_framePicture, &m_framePictureLabel, &m_picWidthLabel, &m_picWidth,
                                                &m_picHeightLabel, &m_picHeight})
        w->ShowWindow(SW_SHOW);
    m_frameList.ResetContent();
    // At least one entry, so that a rectangle can be selected before any has been counted.
    for (int n = 1; n <= std::max(c.iFrameCnt, 1); ++n)
        m_frameList.AddString(Number(n).GetString());
    m_frameList.SetCurSel(c.iCurFrame);
    if (frames) {
        m_frameListLabel.MoveWindow(10, T + 75, 190, 25);
        m_frameList.MoveWindow(210, T + 75, 50, 185);
        m_frameDelete.MoveWindow(400, T + 75, 200, 30);
        m_frameCountLabel.MoveWindow(10, T + 105, 190, 25);
        m_frameCount.MoveWindow(210, T + 105, 30, 25);
        m_frameCountSpin.MoveWindow(241, T + 105, 19, 25);
        m_frameNote.MoveWindow(280, T + 105, 370, 25);
        m_frameCountSpin.SetPos(c.iFrameCnt);
        m_frameCount.SetWindowText(Number(c.iFrameCnt));
        for (CWnd* w : std::initializer_list<CWnd*>{&m_frameListLabel, &m_frameList, &m_frameDelete,
                                                    &m_frameCountLabel, &m_frameCount, &m_frameCountSpin,
                                                    &m_frameNote})
            w->ShowWindow(SW_SHOW);
        T += 70;
        T += 40;
    } else {
        T += 70;
        m_frameNote.MoveWindow(100, T, 400, 20);
        m_frameNote.ShowWindow(SW_SHOW);
    }
    // The key, left of the picture, in columns of five.
    const bool keyed = c.GradedCounted();
    int keyRight = 0;
    // Five answers to a column: 5 give one column, 6 give two, 20 give four, and none still counts
    // as one. The key's bottom follows the answers up to four, so three end it at T + 130; from
    // five on it is fixed at T + 190.
    const int columns = std::clamp((c.iAns + 4) / 5, 1, 4);
    const int keyBottom = c.iAns < 5 ? T + 30 * c.iAns + 40 : T + 190;
    if (keyed && kind == TSTQ_PICCLICK) {
        for (int k = 0; k < c.iAns; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            r.key.SetButtonStyle(BS_RADIOBUTTON);
            r.key.SetWindowText(Number(k + 1));
            // Answer index 7 falls in column 1, place 2, which puts its button at x 65 and y T +
            // 100.
            r.key.MoveWindow(15 + 50 * (k / 5), T + 40 + 30 * (k % 5), 45, 25);
            r.key.SetCheck(c.form.keys[static_cast<std::size_t>(k)]);
            r.key.ShowWindow(SW_SHOW);
        }
        // The frame is at least as wide as its caption.
        keyRight = std::max(10 + 60 * columns, 110);
        coordLeft = columns == 1 ? 100 : columns == 2 ? 180 : columns == 3 ? 240 : 250;
    } else if (keyed && kind == TSTQ_DRAG) {
        for (int k = 0; k < c.iAns; ++k) {
            Row& r = m_rows[static_cast<std::size_t>(k)];
            const int x = 15 + 80 * (k / 5);
            const int y = T + 40 + 30 * (k % 5);
            r.letter.SetWindowText(Number(k + 1));
            // The letter label shows a right-aligned number here; Layout takes that style off
            // again before the next question.
            r.letter.ModifyStyle(0, SS_RIGHT);
            r.letter.MoveWindow(x, y, 30, 20);
            r.choice.MoveWindow(x + 32, y, 45, 150);
            r.letter.ShowWindow(SW_SHOW);
            r.choice.ShowWindow(SW_SHOW);
        }
        keyRight = std::max(10 + 90 * columns, 120);
        m_resetOrder.MoveWindow(10, keyBottom + 5, keyRight - 10, 35);
        m_resetOrder.ShowWindow(SW_SHOW);
        // With two columns keyRight is 190 and the other term 180, so the coordinates start at
        // 190, clear of the key.
        coordLeft = std::max(100 + 80 * (columns - 1), keyRight);
    }
    if (keyRight > 0) {
        m_keyFrame.MoveWindow(10, T + 20, keyRight - 10, keyBottom - T - 20);
        m_keyFrame.ShowWindow(SW_SHOW);
    }
    // The picture starts 10 to the right of the key, or at 10 when there is none.
    const int left = keyRight + 10;
    // The picture's size: the largest rectangle corner, the picture's own,
    // then a stored size.
    int width = 100;
    int height = 100;
    for (int k = 0; k < c.iFrameCnt; ++k) {
        width = std::max(width, c.frames[static_cast<std::size_t>(k)].right);
        height = std::max(height, c.frames[static_cast<std::size_t>(k)].bottom);
    }
    if (c.picture.GetLength() > 2 && !p_doc->szTempDir.IsEmpty()) {
        int w = 0;
        int h = 0;
        GetImageSize((p_doc->szTempDir + c.picture).Left(511), w, h, c.picture);
        width = std::max(width, w);
        height = std::max(height, h);
    }
    const cTstQuest* q = c.Quest();
    // A stored size replaces the measured one, even when it is smaller; a negative value means
    // that none is stored. With a rectangle reaching 340 and an image 300 wide the window is 340
    // wide, but a stored 250 makes it 250.
    if (q->iPicWidth >= 0)
        width = q->iPicWidth;
    if (q->iPicHeight >= 0)
        height = q->iPicHeight;
    m_pictWnd.szFolder = p_doc->szTempDir;
    m_pictWnd.szName = c.picture;
    m_pictWnd.szPath = c.picture.IsEmpty() ? CString() : p_doc->szTempDir + c.picture;
    m_pictWnd.iCropMode = 1;
    m_pictWnd.MoveWindow(left, T + 30, std::max(width, 20), std::max(height, 20));
    m_pictWnd.ShowWindow(SW_SHOW);
    FramesToView();
    // Goes below the taller of picture and key. A picture 400 high beside three answers gives T +
    // 430 against T + 130, so the coordinates start at T + 440.
    T = std::max(T + 30 + height, keyBottom) + 10;
    const int C = coordLeft;
    // Two columns: x above y on the left, width above height on the right.
    const int xs[] = {C + 10, C + 10, C + 170, C + 170};
    const int ys[] = {T, T + 35, T, T + 35};
    const int exs[] = {C + 120, C + 120, C + 310, C + 310};
    for (std::size_t i = 0; i < 4; ++i) {
        m_coordLabels[i].SetWindowText(ControlCaption(i == 0 ? IDC_TSQ_X_LABEL : i == 1 ? IDC_TSQ_Y_LABEL
                                                               : i == 2 ? IDC_TSQ_WIDTH_LABEL : IDC_TSQ_HEIGHT_LABEL));
        m_coordLabels[i].MoveWindow(xs[i], ys[i], i < 2 ? 100 : 130, 20);
        m_coords[i].MoveWindow(exs[i], ys[i], 50, 25);
        m_coordLabels[i].ShowWindow(SW_SHOW);
        m_coords[i].ShowWindow(SW_SHOW);
    }
    ShowFrameEdits();
    T += 65;
    if (kind == TSTQ_PICCLICK && c.PerAnswerFeedback()) {
        Row& r = m_rows[0];
        r.fdbLabel.SetWindowText(ControlCaption(23902));
        r.fdbLabel.MoveWindow(5, T, 135, 40);
        CRect client;
        GetClientRect(&client);
        r.fdb->MoveWindow(145, T, std::max(static_cast<int>(client.Width()), 1000) - 140 - 145, 40);
        r.fdb->SaveHomeRect();
        // The one feedback box shows the text of the selected rectangle, and Collect writes it
        // back to the place iCurFrame names. It has to be collected before the selection moves.
        r.fdb->SetHTML(c.form.feedback[static_cast<std::size_t>(c.iCurFrame)]);
        ShowIf(r.fdbLabel, true);
        ShowIf(*r.fdb, true);
        T += 45;
    }
    if (kind == TSTQ_DRAG) {
        // Steps back up so that the picture buttons stand to the right of the coordinate boxes
        // instead of below them.
        T -= 40;
        m_picture.MoveWindow(750, T - 15, 250, 55);
        m_clear.MoveWindow(750, T + 45, 250, 50);
        ShowPictureButtons();
        m_picture.ShowWindow(SW_SHOW);
        m_clear.ShowWindow(SW_SHOW);
        T += 10 + 100;
    }
}

void TstQuestDlg::ShowPictureButtons()
{
    const cTstQuest* q = m_ctl->Quest();
    if (!q)
        return;
    // A drag question shows one picture button, and what stands behind it is the target picture;
    // m_target is not shown for that kind.
    const bool drag = m_ctl->iKind == TSTQ_DRAG;
    m_picture.szFile = drag ? q->szTargetPicture : q->szPicture;
    m_target.szFile = q->szTargetPicture;
    for (auto [button, id] :
         {std::pair<PictureBtn*, UINT>{&m_picture, IDC_TSQ_PICTURE}, {&m_target, IDC_TSQ_TARGET_PICTURE}}) {
        // The caption names the picture the swatch shows.
        button->szCaption = ControlCaption(id);
        if (!button->szFile.IsEmpty())
            button->szCaption += u" " + button->szFile;
        button->SetWindowText(button->szCaption);
        button->Invalidate();
    }
}

// Shows the author's order from the controller, without reading any control: ranking gets a number
// per row, the paired kinds get their choice lists filled again, and other kinds are left alone.
void TstQuestDlg::ShowRanks()
{
    TstQuestCtl& c = *m_ctl;
    const int kind = c.iKind;
    if (kind == TSTQ_RANKING) {
        bool any = false;
        for (int k = 0; k < c.iAns; ++k) {
            const int rank = c.RankOf(k);
            any = any || rank > 0;
            m_rows[static_cast<std::size_t>(k)].rank.ShowRank(rank);
        }
        // The button's caption tells whether there is any ranking to reset.
        m_resetOrder.SetWindowText(ControlCaption(any ? IDS_TSQ_RANK_RESET : IDS_TSQ_RANK_NONE));
        return;
    }
    if (!TstCtl::Paired(kind))
        return;
    m_resetOrder.SetWindowText(ControlCaption(IDS_TSQ_RANK_RESET));
    const bool ready = iInit == 0;
    iInit = 1;
    for (int k = 0; k < c.iAns; ++k) {
        CComboBox& list = m_rows[static_cast<std::size_t>(k)].choice;
        list.ResetContent();
        for (const int v : c.Choices(k))
            list.AddString(kind == TSTQ_DRAG ? Letter(v).GetString() : Number(v + 1).GetString());
        // A row that has chosen offers only its own choice, so entry 0 is that choice. A row
        // without one shows nothing selected.
        list.SetCurSel(c.iSel[static_cast<std::size_t>(k)] >= 0 ? 0 : -1);
    }
    iInit = ready ? 0 : 1;
}

// Copies the controller's rectangles to the drawn ones, all twenty and not just the counted ones,
// so no old rectangle stays behind. FramesFromView is the way back; after any change on one side
// the matching copy has to follow, or the next one overwrites the change.
void TstQuestDlg::FramesToView()
{
    TstQuestCtl& c = *m_ctl;
    for (int i = 0; i < TstQuestCtl::kMaxFrames; ++i) {
        CropFrame& f = m_frames[static_cast<std::size_t>(i)];
        const TstQuestCtl::Frame& v = c.frames[static_cast<std::size_t>(i)];
        f.left = v.left;
        f.top = v.top;
        f.right = v.right;
        f.bottom = v.bottom;
        f.iSelected = i == c.iCurFrame ? 1 : 0;
    }
    m_frameCnt = c.iFrameCnt;
    // Clamped so that the pointer stays inside the array whatever index the controller holds.
    m_curFrame = &m_frames[static_cast<std::size_t>(std::clamp(c.iCurFrame, 0, TstQuestCtl::kMaxFrames - 1))];
    m_pictWnd.Invalidate();
}

void TstQuestDlg::FramesFromView()
{
    TstQuestCtl& c = *m_ctl;
    for (int i = 0; i < TstQuestCtl::kMaxFrames; ++i) {
        const CropFrame& f = m_frames[static_cast<std::size_t>(i)];
        c.frames[static_cast<std::size_t>(i)] = TstQuestCtl::Frame{f.left, f.top, f.right, f.bottom};
    }
    // A click on a rectangle selects it.
    if (m_curFrame)
        c.iCurFrame = static_cast<int>(m_curFrame - m_frames.data());
}

// Writes the selected rectangle into the four boxes as place and size. Left 10 and right 60 show a
// width of 50; as long as any side is missing, width and height both show -1.
void TstQuestDlg::ShowFrameEdits()
{
    const TstQuestCtl::Frame& f = m_ctl->frames[static_cast<std::size_t>(m_ctl->iCurFrame)];
    const bool set = f.IsSet();
    // Keeps OnFrameEdit from taking the numbers written here as typed ones.
    m_busy = 1;
    m_coords[0].SetWindowText(Number(f.left));
    m_coords[1].SetWindowText(Number(f.top));
    m_coords[2].SetWindowText(Number(set ? f.right - f.left : -1));
    m_coords[3].SetWindowText(Number(set ? f.bottom - f.top : -1));
    m_busy = 0;
}

// --- Reading the controls ---

void TstQuestDlg::Collect()
{
    // Collect reads the controls into the form and leaves the course's elements as they are.
    // Without a loaded question there is nothing to read for. Since the rows are shared by all
    // kinds, a box counts only when the kind uses it; a hidden one may hold another question's
    // text.
    if (!m_ctl || !m_ctl->Quest())
        return;
    TstQuestCtl& c = *m_ctl;
    TstQuestCtl::Form& f = c.form;
    const int kind = c.iKind;
    // A rectangle's box the author is still in takes its number now: the
    // tool bar's Close and Esc leave the focus where it is.
    if (CWnd* focus = GetFocus(); focus && IsChild(focus)) {
        const UINT id = static_cast<UINT>(focus->GetDlgCtrlID());
        if (id >= IDC_TSQ_Y && id <= IDC_TSQ_WIDTH)
            OnFrameEdit(id);
    }
    f.text = m_text->GetHTML();
    f.scoreCheck = m_score.GetCheck() == 1 ? 1 : 0;
    m_weight.GetWindowText(f.weight);
    const bool scalar = kind == TSTQ_TEXT || kind == TSTQ_NUMBER || kind == TSTQ_SCALE || kind == TSTQ_SCRIPT;
    for (int k = 0; k < TstQuestCtl::kMaxAns; ++k) {
        Row& r = m_rows[static_cast<std::size_t>(k)];
        const auto i = static_cast<std::size_t>(k);
        if (TstQuestCtl::RowKind(kind) && k < c.iAns)
            f.answers[i] = r.answer->GetHTML();
        // Tests the style bit of the box itself, which stays set while the dialog around it is
        // hidden; a test of actual visibility would then skip the text.
        if (scalar && (r.answer->GetStyle() & WS_VISIBLE)) {
            f.answers[i] = r.answer->GetHTML();
            if (kind != TSTQ_SCRIPT)
                f.answers[i].Trim();
        }
        if (TstCtl::Paired(kind) && k < c.iAns2)
            f.answers2[i] = r.answer2->GetHTML();
        // A question without a shown key leaves its keys in the form untouched.
        if ((TstQuestCtl::KeyRowKind(kind) || kind == TSTQ_PICCLICK || kind == TSTQ_TRUEFALSE)
            && (r.key.GetStyle() & WS_VISIBLE))
            f.keys[i] = r.key.GetCheck() == 1 ? 1 : 0;
        if (r.fdb->GetStyle() & WS_VISIBLE) {
            // A picture click's first box holds the chosen rectangle's own
            // feedback; the right and wrong pair keep their own rows.
            const auto slot =
                kind == TSTQ_PICCLICK && c.PerAnswerFeedback() ? static_cast<std::size_t>(c.iCurFrame) : i;
            f.feedback[slot] = r.fdb->GetHTML();
        }
        if (r.fdb2->GetStyle() & WS_VISIBLE)
            f.feedback2[i] = r.fdb2->GetHTML();
    }
    m_partner.GetWindowText(f.partner);
    f.lineOption = m_lines[1].GetCheck() == 1 ? 1 : 0;
    f.thirdLabel = m_third.GetCheck() == 1 ? 1 : 0;
    f.continued = m_continue.GetCheck() == 1 ? 1 : 0;
    if (kind == TSTQ_SCALE || kind == TSTQ_LISTMULTI) {
        CString text;
        m_count2.GetWindowText(text);
        // A number the box can hold is taken; an empty box, other text or a number past 20 leaves
        // count2 as it was.
        if (const TestNumbers::Count typed = TestNumbers::ReadCount(text, TstQuestCtl::kMaxAns);
            typed.verdict == TestNumbers::Verdict::Number)
            f.count2 = typed.value;
    }
    f.text2 = m_text2->GetHTML();
    f.hint = m_hint.GetCheck() == 1 ? 1 : 0;
    f.hintText = m_hintText->GetHTML();
    m_show.GetWindowText(f.hintShow);
    m_hide.GetWindowText(f.hintHide);
    m_picWidth.GetWindowText(f.picWidth);
    m_picHeight.GetWindowText(f.picHeight);
    if (TstQuestCtl::PictureKind(kind)) {
        // This comes after the loop above: the feedback was filed under the rectangle selected so
        // far, and only now may iCurFrame move to one clicked in the picture.
        FramesFromView();
        CString name = m_pictWnd.szName;
        name.Replace(u'\\', u'/');
        const int slash = name.ReverseFind(u'/');
        // Keeps the name without its folder: both "a\b.png" and "a/b.png" give "b.png".
        c.picture = slash >= 0 ? name.Mid(slash + 1) : name;
    }
}

void TstQuestDlg::Store()
{
    // A box that loses the focus while storing is under way can call Store again through
    // OnPictureSize; the flag makes that inner call return at once.
    if (m_storing)
        return;
    m_storing = true;
    Collect();
    m_ctl->GetData();
    // GetData may keep another number than was typed, so the boxes are brought in line with the
    // form afterwards.
    ShowKeptNumbers();
    m_storing = false;
}

void TstQuestDlg::ShowKeptNumbers()
{
    const TstQuestCtl::Form& f = m_ctl->form;
    // A box is rewritten only when its text differs, so one that already shows the right value
    // keeps its caret. None of these boxes reports EN_CHANGE to a handler here, so no guard is
    // needed.
    for (auto [box, kept] : {std::pair<CWnd*, const CString*>{&m_weight, &f.weight}, {&m_partner, &f.partner},
                             {&m_picWidth, &f.picWidth}, {&m_picHeight, &f.picHeight}})
        if (box->GetWindowText() != *kept)
            box->SetWindowText(*kept);
    // The first two answer boxes hold single values only for these two kinds; for others they are
    // full texts and stay as typed.
    if (m_ctl->iKind != TSTQ_TEXT && m_ctl->iKind != TSTQ_NUMBER)
        return;
    for (std::size_t k = 0; k < 2; ++k) {
        Cedit2& box = *m_rows[k].answer;
        CString shown = box.GetHTML();
        shown.Trim();
        if (shown != f.answers[k])
            box.SetHTML(f.answers[k]);
    }
}

// Stores the shown question and takes it as kept, so that a later Esc goes back to this state and
// no further. It returns false when no question is on view, and then nothing has been stored.
bool TstQuestDlg::StoreShown()
{
    if (!m_ctl || !m_hWnd || !IsWindowVisible())
        return false;
    Store();
    m_ctl->MarkKept();
    return true;
}

// Stores like StoreShown but does not mark the question as kept: leaving with Esc still counts
// these changes as new and can take them back.
bool TstQuestDlg::StoreShownForCopy()
{
    if (!m_ctl || !m_hWnd || !IsWindowVisible())
        return false;
    Store();
    return true;
}

// Loads the question again from its elements. The form is filled anew, so whatever was not stored
// before this call is lost.
void TstQuestDlg::ShowAgain()
{
    m_ctl->Refresh(m_ctl->iQuest);
    Layout();
}

// For the return from a test-wide dialog: what the elements hold now becomes the state that Esc
// goes back to.
void TstQuestDlg::ShowKept()
{
    ShowAgain();
    m_ctl->MarkKept();
}

// --- Navigation and kinds ---

void TstQuestDlg::OnQuestionList()
{
    if (iInit)
        return;
    // Select stores the form of the question being left, so the controls have to be read before it
    // moves on.
    Collect();
    const int index = m_number.GetCurSel();
    if (index < 0)
        return;
    m_ctl->Select(index);
    // Filled again because the + entry may have added a question and so changed the count.
    FillQuestionList();
    Layout();
}

void TstQuestDlg::OnPrevious()
{
    Collect();
    // At the first question nothing moves and the page is left as it is. OnNext does the same at
    // the last one.
    if (m_ctl->Previous())
        Layout();
}

void TstQuestDlg::OnNext()
{
    Collect();
    if (m_ctl->Next())
        Layout();
}

void TstQuestDlg::OnKindList()
{
    if (iInit)
        return;
    Collect();
    m_ctl->OnChangeKind(m_kind.GetCurSel());
    // Runs even when the author refused the change, as that puts the kind list back on the kind
    // the question still has.
    Layout();
}

void TstQuestDlg::OnScoreCheck()
{
    if (iInit)
        return;
    Collect();
    const int checked = m_score.GetCheck() == 1 ? 1 : 0;
    m_ctl->OnScoreCheck(checked);
    // Needed after a refusal too, so that the box again shows what the form holds.
    Layout();
}

void TstQuestDlg::OnNewQuestion()
{
    Collect();
    // Refused once there are ten questions; list and page are simply filled again with what is
    // there.
    m_ctl->AddQuestion();
    FillQuestionList();
    Layout();
}

void TstQuestDlg::OnDeleteQuestion()
{
    Collect();
    if (!m_ctl->OnDeleteQuestion())
        return;
    if (m_ctl->iQuestCnt == 0) {
        // Without questions there is nothing left to edit. The base class is called directly,
        // because this dialog's own OnCancel would collect and ask about a question that no longer
        // exists.
        BaseDlg::OnCancel();
        return;
    }
    FillQuestionList();
    Layout();
}

void TstQuestDlg::OnDelete()
{
    OnDeleteQuestion();
}

// --- The test-wide dialogs ---

void TstQuestDlg::OnColours()
{
    // The test-wide dialogs work on the course's elements, so the question is stored before one
    // opens and loaded again after it, since those elements may have changed. The handlers below
    // follow the same order.
    Store();
    TestWide::RunColours(*p_doc, posHead, m_ctl->posTstColors);
    ShowKept();
}

void TstQuestDlg::OnPoints()
{
    const auto& slot = GetDocLaunchers().testPoints;
    // Looked at before storing: without a launcher the click changes nothing at all.
    if (!slot)
        return;
    Store();
    TestPointsRequest request = TestWide::PointsRequest(*p_doc, posHead, m_ctl->posTstPts);
    // Adds the shown question's own points to the request for the whole test, so that both can be
    // set in one dialog.
    TestWide::AddQuestion(request, *p_doc, m_ctl->posTstQuest, m_ctl->posTstPts2);
    slot(*p_doc, request);
    ShowKept();
}

void TstQuestDlg::OnScoring()
{
    if (!host)
        return;
    Store();
    host->OnScoring();
    ShowKept();
}

void TstQuestDlg::OnTestOptions()
{
    if (!host)
        return;
    Store();
    host->OnTestOptions();
    ShowKept();
}

void TstQuestDlg::OnReporting()
{
    const auto& slot = GetDocLaunchers().lmsSettings;
    if (!slot)
        return;
    Store();
    slot(*p_doc);
    ShowKept();
}

void TstQuestDlg::OnRegInfo()
{
    // Gets the document alone and no question, so nothing is stored or loaded again around it.
    TestWide::RunRegInfo(*p_doc);
}

// --- Answers ---

void TstQuestDlg::OnAnsCount()
{
    if (iInit || !m_ctl)
        return;
    // A change of count ends in Layout, which rewrites every row from the form, so the typed texts
    // are taken first.
    Collect();
    const int before = m_ctl->iAns;
    const TypedCount typed = ReadCountBox(m_count, TstQuestCtl::kMaxAns);
    // An empty box or one with other text asks for the count there is, so no answer is added or
    // removed.
    const int wanted = typed.taken ? typed.value : before;
    // Goes one answer at a time, so the controller can ask or refuse at each step. From 4 answers,
    // a typed 7 passes through 5 and 6; a typed 25 counts as 20 and is reported below.
    StepCountTo(wanted, [this] { return m_ctl->iAns; }, [this](int next) { return m_ctl->OnChangeAnsCnt(next); });
    // The box shows the count kept: a refused step or a number past the
    // most leaves another than was typed, the latter with a word.
    iInit = 1;
    m_countSpin.SetPos(m_ctl->iAns);
    m_count.SetWindowText(Number(m_ctl->iAns));
    iInit = 0;
    if (!typed.within)
        TestNumbers::SayCountKept(typed.text, before, m_ctl->iAns);
    // Without a change of count the rows stand as they are, and the page is not built again.
    if (m_ctl->iAns != before)
        Layout();
}

void TstQuestDlg::OnAnsCount2()
{
    if (iInit || !m_ctl)
        return;
    const TypedCount typed = ReadCountBox(m_count2, TstQuestCtl::kMaxAns);
    Collect();
    const int before = m_ctl->iAns2;
    const int firstList = m_ctl->iAns;
    const int wanted = typed.taken ? typed.value : m_ctl->form.count2;
    // For columns and visible rows this one call sets the count, and kept is what the controller
    // made of it. The paired kinds are carried on towards the wanted count below, with kept
    // following every step.
    int kept = m_ctl->OnChangeAnsCnt2(wanted);
    // A paired list grows or shrinks by one item a step.
    if (TstCtl::Paired(m_ctl->iKind))
        StepCountTo(wanted, [this] { return m_ctl->iAns2; }, [this, &kept](int next) {
            kept = m_ctl->OnChangeAnsCnt2(next);
            return true;
        });
    iInit = 1;
    m_count2Spin.SetPos(kept);
    m_count2.SetWindowText(Number(kept));
    iInit = 0;
    // A paired list's shrinking the author refused was asked about.
    const bool asked = TstCtl::Paired(m_ctl->iKind) && wanted >= firstList && wanted < before;
    if (!typed.within || (kept != wanted && !asked))
        TestNumbers::SayCountKept(typed.text, before, kept);
    if (TstCtl::Paired(m_ctl->iKind) && m_ctl->iAns2 != before)
        Layout();
}

void TstQuestDlg::OnKeyButton(UINT id)
{
    const int row = static_cast<int>(id - IDC_TSQ_ROW_KEY);
    TstQuestCtl& c = *m_ctl;
    // A check box has its new state already; a right answer is one of a set.
    Collect();
    if (TstQuestCtl::SingleKey(c.iKind))
        c.OnKeyButton(row);
    // Shows the form's keys on all rows, which also takes the mark off the button that held it
    // before.
    for (int k = 0; k < TstQuestCtl::kMaxAns; ++k)
        m_rows[static_cast<std::size_t>(k)].key.SetCheck(c.form.keys[static_cast<std::size_t>(k)]);
}

void TstQuestDlg::OnRankClick(UINT id)
{
    // The order lives in the controller and not in a control, and ShowRanks leaves the text boxes
    // alone, so nothing has to be collected first.
    m_ctl->OnOrderRow(static_cast<int>(id - IDC_TSQ_ROW_RANK));
    ShowRanks();
}

void TstQuestDlg::OnChoice(UINT id)
{
    if (iInit)
        return;
    const int row = static_cast<int>(id - IDC_TSQ_ROW_CHOICE);
    CComboBox& list = m_rows[static_cast<std::size_t>(row)].choice;
    const int index = list.GetCurSel();
    // The index in the list is not the value: if the row offers 0, 2 and 3, index 1 means 2. The
    // offers have to be read before OnOrderRow changes them.
    const std::vector<int> offered = m_ctl->Choices(row);
    if (index < 0 || index >= static_cast<int>(offered.size()))
        return;
    m_ctl->OnOrderRow(row, offered[static_cast<std::size_t>(index)]);
    ShowRanks();
}

void TstQuestDlg::OnResetOrder()
{
    m_ctl->OnResetOrder();
    ShowRanks();
}

void TstQuestDlg::OnThirdLabel()
{
    Collect();
    m_ctl->OnThirdLabel(m_third.GetCheck() == 1 ? 1 : 0);
    // The table gains or loses its third label, which changes which boxes are open.
    Layout();
}

void TstQuestDlg::OnContinueTable()
{
    Collect();
    m_ctl->OnContinueTable(m_continue.GetCheck() == 1 ? 1 : 0);
    Layout();
}

void TstQuestDlg::OnHintCheck()
{
    // Greys or opens the hint's boxes without building the page again, so texts typed there and
    // elsewhere stay in their boxes.
    const int checked = m_hint.GetCheck() == 1 ? 1 : 0;
    m_ctl->OnHintCheck(checked);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_hintFrame, &m_hintLabel, m_hintText.get(), &m_showLabel, &m_show,
                                                &m_hideLabel, &m_hide})
        w->EnableWindow(checked ? TRUE : FALSE);
}

void TstQuestDlg::OnLineOption(UINT id)
{
    // These radio buttons do not switch by themselves, so both are set here; Collect later reads
    // the second one as lineOption.
    m_lines[0].SetCheck(id == IDC_TSQ_LINE_SCRIPT ? 1 : 0);
    m_lines[1].SetCheck(id == IDC_TSQ_LINE_PACKAGED ? 1 : 0);
}

// --- Rectangles and pictures ---

void TstQuestDlg::OnSelectFrame()
{
    if (iInit)
        return;
    // Files the feedback box and the coordinates under the old rectangle; after SelectFrame the
    // same boxes show the new one.
    Collect();
    m_ctl->SelectFrame(m_frameList.GetCurSel());
    FramesToView();
    ShowFrameEdits();
    if (m_ctl->iKind == TSTQ_PICCLICK && m_ctl->PerAnswerFeedback())
        m_rows[0].fdb->SetHTML(m_ctl->form.feedback[static_cast<std::size_t>(m_ctl->iCurFrame)]);
}

void TstQuestDlg::OnFrameEdit(UINT id)
{
    // Layout hides the box the author is in, and that alone sends EN_KILLFOCUS; iInit keeps such a
    // loss of focus from counting as an edit.
    if (m_busy || iInit || !m_ctl || !TstQuestCtl::PictureKind(m_ctl->iKind))
        return;
    // The rectangle may have been moved with the mouse since the last copy, so its present place
    // is fetched before a number is applied to it.
    FramesFromView();
    TstQuestCtl& c = *m_ctl;
    const TstQuestCtl::Frame& f = c.frames[static_cast<std::size_t>(c.iCurFrame)];
    const bool set = f.IsSet();
    FrameTyped typed;
    int kept = 0;
    // Each case reads the box against the old value first and then sets it. An unchanged box gives
    // back the old value, so the call asks for what is there already. The controller may keep
    // another number when a second rectangle is in the way.
    switch (id) {
    case IDC_TSQ_X: typed = FrameNumber(0, f.left); kept = c.SetFrameX(typed.value); break;
    case IDC_TSQ_Y: typed = FrameNumber(1, f.top); kept = c.SetFrameY(typed.value); break;
    case IDC_TSQ_WIDTH:
        typed = FrameNumber(2, set ? f.right - f.left : -1);
        kept = c.SetFrameWidth(typed.value);
        break;
    case IDC_TSQ_HEIGHT:
        typed = FrameNumber(3, set ? f.bottom - f.top : -1);
        kept = c.SetFrameHeight(typed.value);
        break;
    default: return;
    }
    FramesToView();
    ShowFrameEdits();
    if (!typed.refused)
        return;
    // The word names what the rectangle kept, which the box shows already;
    // the box losing the focus to the message takes nothing again.
    static constexpr std::array<UINT, 4> kLabels = {IDC_TSQ_X_LABEL, IDC_TSQ_Y_LABEL, IDC_TSQ_WIDTH_LABEL,
                                                    IDC_TSQ_HEIGHT_LABEL};
    m_busy = 1;
    TestNumbers::SayWholeKept(kLabels[static_cast<std::size_t>(typed.box)], typed.text, 0, TestNumbers::kMostPixels,
                              Number(kept));
    m_busy = 0;
}

// Reads one box against the number the rectangle had. Had 40 and typed "12" gives 12; text that is
// no number is refused and keeps 40; a number outside the range is refused too, but takes the
// value the reader gives for it.
TstQuestDlg::FrameTyped TstQuestDlg::FrameNumber(int box, int had) const
{
    FrameTyped typed{box, had, false, m_coords[static_cast<std::size_t>(box)].GetWindowText()};
    typed.text.Trim();
    // What the box showed, such as -1 for a side not drawn yet, is no answer.
    if (typed.text == Number(had))
        return typed;
    const TestNumbers::Whole read = TestNumbers::ReadWhole(typed.text, 0, TestNumbers::kMostPixels);
    typed.refused = read.verdict != TestNumbers::Verdict::Number;
    if (read.verdict == TestNumbers::Verdict::Number || read.verdict == TestNumbers::Verdict::TooLarge
        || read.verdict == TestNumbers::Verdict::TooSmall)
        typed.value = read.value;
    return typed;
}

void TstQuestDlg::OnFrameCount()
{
    if (iInit || !m_ctl || !TstQuestCtl::PictureKind(m_ctl->iKind))
        return;
    Collect();
    const TypedCount typed = ReadCountBox(m_frameCount, TstQuestCtl::kMaxFrames);
    // At least one rectangle is asked for, so a typed 0 becomes 1; unreadable text keeps the count
    // there is.
    const int wanted = typed.taken ? std::max(typed.value, 1) : m_ctl->iFrameCnt;
    if (!typed.within || typed.value < 1) {
        // The box is corrected under iInit, since writing to it would otherwise start this handler
        // again.
        iInit = 1;
        m_frameCountSpin.SetPos(wanted);
        m_frameCount.SetWindowText(Number(wanted));
        iInit = 0;
        TestNumbers::SayCountKept(typed.text, m_ctl->iFrameCnt, wanted);
    }
    if (wanted == m_ctl->iFrameCnt)
        return;
    m_ctl->OnChangeFrameCnt(wanted);
    Layout();
}

void TstQuestDlg::OnFrameDelete()
{
    Collect();
    if (m_ctl->DeleteFrame()) {
        FramesToView();
        Layout();
    }
}

// Catches Enter and the up and down arrows in the number boxes of the picture kinds. Returning
// TRUE uses the key up; otherwise Enter would go on to the dialog's default button and close the
// editor.
BOOL TstQuestDlg::PreTranslateMessage(MSG* msg)
{
    const bool arrow = msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN);
    if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || arrow)) {
        CWnd* focus = GetFocus();
        const UINT id = focus && IsChild(focus) ? static_cast<UINT>(focus->GetDlgCtrlID()) : 0;
        if (id >= IDC_TSQ_Y && id <= IDC_TSQ_WIDTH) {
            // Up and Down step the number shown, typed or not, as in every
            // number box, and the rectangle follows at once.
            // A text that is no number stays, to be named as the box takes it.
            const TestNumbers::Whole shown =
                TestNumbers::ReadWhole(focus->GetWindowText(), -1, TestNumbers::kMostPixels);
            if (arrow && shown.verdict == TestNumbers::Verdict::Number)
                focus->SetWindowText(Number(shown.value + (msg->wParam == VK_UP ? 1 : -1)));
            OnFrameEdit(id);
            return TRUE;
        }
        if (id == IDC_TSQ_PIC_WIDTH || id == IDC_TSQ_PIC_HEIGHT) {
            // Here the keys take the number as it stands; the arrows do not step it.
            OnPictureSize();
            return TRUE;
        }
    }
    return BaseDlg::PreTranslateMessage(msg);
}

void TstQuestDlg::OnPictureSize()
{
    if (iInit || !m_ctl || !TstQuestCtl::PictureKind(m_ctl->iKind))
        return;
    // The picture window gets its size from the question's stored width and height, so the numbers
    // have to reach the element before the page is laid out.
    Store();
    Layout();
}

// Lets the author choose a picture and brings it into the working folder. The result is the name
// to use there; an empty one stands for a cancel or a failure, and callers then leave the
// question's picture alone.
CString TstQuestDlg::PictureFromChooser()
{
    const CString filter = LoadResString(14811) + u"|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.wmf;*.emf|"
                           + LoadResString(14813) + u"|*.*||";
    grphvw dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.GetString(), this);
    dialog.m_ofn.lpstrInitialDir = p_doc->szPictDir.GetString();
    // The file dialog keeps only a pointer to the title, so the string has to live until DoModal
    // returns.
    const CString title = LoadResString(188);
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return CString();
    const CString path = dialog.GetPathName();
    const int dot = path.ReverseFind(u'.');
    CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
    extension.MakeLower();
    // Metafiles go through the web picture launcher, which gets the working folder for its result;
    // other files are copied as they are. The ending was put in lower case first, so "WMF" is
    // found too.
    if (extension == u"emf" || extension == u"wmf") {
        const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
        if (slash >= 0)
            p_doc->szPictDir = path.Left(slash + 1);
        WebPictureRequest request;
        request.input = path;
        request.fileMode = true;
        request.outFolder = p_doc->szTempDir;
        request.parent = this;
        return GetWebPictureLauncher().Run(request).result;
    }
    return m_ctl->TakePicture(path);
}

void TstQuestDlg::OnFramePicture()
{
    Collect();
    const CString name = PictureFromChooser();
    if (!name.IsEmpty()) {
        // The name goes to both places: GetData writes the controller's copy, while a later
        // Collect takes the name from the picture window and would bring back the old one.
        m_ctl->picture = name;
        m_pictWnd.szName = name;
        m_ctl->GetData();
        // The new picture can change the size of the window and all that stands below it, so the
        // question is loaded and laid out again.
        ShowAgain();
    }
    KeysBackTo(m_framePicture);
}

// Gives the keyboard back to a button after a dialog it opened. The message is posted, not sent,
// so it is handled after this handler has returned. One button is remembered, the latest.
void TstQuestDlg::KeysBackTo(CWnd& button)
{
    m_keysBack = &button;
    PostMessage(kKeysBack);
}

LRESULT TstQuestDlg::OnKeysBack(WPARAM, LPARAM)
{
    // The page may have been laid out again in the meantime; a button that is hidden or grey must
    // not get the focus.
    if (m_keysBack && m_keysBack->IsWindowVisible() && m_keysBack->IsWindowEnabled())
        m_keysBack->SetFocus();
    m_keysBack = nullptr;
    return 0;
}

void TstQuestDlg::OnPictureButton(UINT id)
{
    Collect();
    const CString name = PictureFromChooser();
    if (!name.IsEmpty()) {
        m_ctl->SetPicture(id == IDC_TSQ_TARGET_PICTURE ? 1 : 0, name);
        ShowPictureButtons();
    }
    KeysBackTo(id == IDC_TSQ_TARGET_PICTURE ? static_cast<CWnd&>(m_target) : m_picture);
}

void TstQuestDlg::OnClearPictures()
{
    if (m_ctl->ClearPictures())
        ShowPictureButtons();
}

// --- Preview, spelling, closing ---

void TstQuestDlg::OnPagePreview()
{
    // The preview is made from the course, so it needs the typed text stored. It is not marked as
    // kept, so Esc can still go back behind it. The chapter and tab are passed counted from 1.
    Store();
    PreviewPage(*p_doc, posHead, iChapter + 1, iTab + 1);
}

void TstQuestDlg::OnSpellCheck()
{
    using Step = TstQuestCtl::SpellStep;
    SpellDlg spell(this);
    // Takes the stops in the order the course holds them, while the checking is done in the boxes
    // themselves, so text not stored yet is checked too. Any stop that the author breaks off ends
    // the whole pass.
    for (const Step& step : m_ctl->SpellOrder()) {
        if (step.field == Step::Element) {
            auto* elem = static_cast<cElem*>(p_doc->lstElem.GetAt(step.elem));
            if (elem->SpellCheck(&spell, p_doc, CString()) != TEXTPASS_DONE)
                return;
            continue;
        }
        Cedit2* edit = SpellEditor(step.field, step.row);
        // A stop whose box this question does not show is passed over.
        if (!edit || !(edit->GetStyle() & WS_VISIBLE))
            continue;
        // One dialog object serves all stops, so the target is set afresh each time.
        spell.pTargetWnd = nullptr;
        spell.pTargetEdit = edit;
        if (spell.DoModal() != IDOK)
            return;
    }
}

// Finds the box for a stop, or null for a row outside the twenty and for stops that have no box.
// The key of a text answer is in row 1's answer box, where Layout puts the accepted answers.
Cedit2* TstQuestDlg::SpellEditor(int field, int row)
{
    using Step = TstQuestCtl::SpellStep;
    if (row < 0 || row >= TstQuestCtl::kMaxAns)
        return nullptr;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    switch (field) {
    case Step::Text: return m_text.get();
    case Step::Text2: return m_text2.get();
    case Step::Answer: return r.answer.get();
    case Step::Answer2: return r.answer2.get();
    // A picture click shows the selected rectangle's text in the first row.
    case Step::Feedback: return m_ctl->iKind == TSTQ_PICCLICK ? m_rows[0].fdb.get() : r.fdb.get();
    case Step::Feedback2: return r.fdb2.get();
    case Step::RightKey: return m_rows[1].answer.get();
    case Step::HintText: return m_hintText.get();
    default: return nullptr;
    }
}

BOOL TstQuestDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    return WheelScroll(delta);
}

void TstQuestDlg::OnOK()
{
    // Closing destroys the controls, so their contents have to be read and stored first.
    Store();
    EndDialog(IDOK);
}

void TstQuestDlg::OnCancel()
{
    // Esc leaves without storing; what the question shows and the test does
    // not hold yet goes only when the author says so.
    const TypingCaret caret;
    Collect();
    // Keeping goes the same way as OK. Staying gives back the caret noted before Collect, so
    // typing can go on where it was.
    switch (AskOnEscTakingTyped(m_ctl && m_ctl->Unstored())) {
    case EscChoice::Keep: OnOK(); break;
    case EscChoice::Discard:
        // Answers, kinds and other structure went into the course as soon as they were changed, so
        // leaving the form unwritten is not enough: the elements themselves are put back.
        m_ctl->RestoreKept();
        BaseDlg::OnCancel();
        break;
    case EscChoice::Stay: caret.Restore(); break;
    }
}

void TstQuestDlg::OnClose()
{
    // Closing the window counts as keeping: unlike Esc it stores without a question and reports OK
    // to the caller.
    Store();
    EndDialog(IDOK);
}
