/*
 * Edits the scoring settings of one test: its id, time limit, attempts, name and value pairs, what
 * follows a pass or a fail, and how results are kept. OnInitDialog needs posHead and p_tstHead in
 * place; it finds the test's TSTPARM and TSTJUMP elements behind the head, adds those that are
 * absent, and fills the controls from them. The handlers mostly enable, show or correct controls,
 * while Store checks the numbers and writes the controls back to the elements. OnDone stores
 * before ending; OnCancel puts back the test id alone. iReadyParm holds back the kill-focus
 * handlers during opening, and m_ended keeps the dialog from ending twice.
 */
#include "assessment/TstParmDlg.h"

#include "assessment/TestNumbers.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstJump.h"
#include "model/text/NumberText.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/testeditor.h"
#include "ui/ControlCaption.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"

#include <algorithm>

namespace {

// Number of choices in the pass group and in the fail group. A choice's offset from the first id
// of its group is the value kept in iPassTarget or iFailTarget, so the ids of a group must stay in
// one run.
constexpr int kChoices = 7;

// Tells where the elements that belong to a test head stop: at the next head of some kind, at a
// NETLINK or at the first question part. Without this stop a walk could take the settings of a
// following test for those of this one.
bool EndsTheSettings(int type)
{
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSHEAD:
    case TRYHEAD: case TSTHEAD: case DDHEAD: case NETLINK: case TSTQUEST: case TSTRIGHT: case TSTANS:
        return true;
    default:
        return false;
    }
}

using TestNumbers::Verdict;

// Nothing, or nought: the author wants no time limit.
bool NoLimit(const TestNumbers::Minutes& m)
{
    return m.verdict == Verdict::Empty || (m.verdict == Verdict::Number && m.value == 0.0);
}

} // namespace

BEGIN_MESSAGE_MAP(TstParmDlg, BaseDlg)
    ON_BN_CLICKED(IDC_PARM_DONE, OnDone)
    ON_EN_CHANGE(IDC_PARM_COUNT, OnPairCount)
    ON_EN_KILLFOCUS(IDC_PARM_ID, OnKillFocusTestId)
    ON_BN_CLICKED(IDC_PARM_TIMED, OnPassMarkCheck)
    ON_EN_KILLFOCUS(IDC_PARM_MINUTES, OnKillFocusPassMark)
    ON_EN_KILLFOCUS(IDC_PARM_ATTEMPTS, OnKillFocusAttempts)
    ON_BN_CLICKED(IDC_PARM_BRANCH, OnBranchCheck)
    ON_COMMAND_RANGE(IDC_PARM_PASS, IDC_PARM_PASS + kChoices - 1, OnPassChoice)
    ON_COMMAND_RANGE(IDC_PARM_FAIL, IDC_PARM_FAIL + kChoices - 1, OnFailChoice)
    ON_BN_CLICKED(IDC_PARM_SHARED, OnSharedCheck)
    ON_BN_CLICKED(IDC_PARM_APPLY_ALL, OnApplyButton)
    ON_BN_CLICKED(IDC_PARM_NO_REPORT, OnResultsCheck)
    ON_BN_CLICKED(IDC_PARM_STORE_DEFAULT, OnServerResultsCheck)
    ON_BN_CLICKED(IDC_PARM_SPELL, OnSpellButton)
END_MESSAGE_MAP()

TstParmDlg::TstParmDlg(CWnd* parent) : BaseDlg(IDD_TEST_SCORING, parent) {}

TstParmDlg::~TstParmDlg() = default;

bool TstParmDlg::Checked(UINT id) const
{
    return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void TstParmDlg::SetChecked(UINT id, bool on)
{
    CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

// Passes over an id that has no control.
void TstParmDlg::Enable(UINT id, bool on)
{
    if (CWnd* w = GetDlgItem(static_cast<int>(id)))
        w->EnableWindow(on ? TRUE : FALSE);
}

void TstParmDlg::ShowMinutes(float minutes)
{
    SetDlgItemText(IDC_PARM_MINUTES, NumberText(minutes));
}

// True when results go to an LMS and the course's LMS settings have iLmsChoice above 0. Choice 6
// of the pass and fail groups is not offered then; choice 4 takes its place.
bool TstParmDlg::LmsNextChoice() const
{
    return ReportsToLms(iReportKind) && p_doc->p_lmsInfo && p_doc->p_lmsInfo->iLmsChoice > 0;
}

// --- Opening ---

BOOL TstParmDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    CObList& list = p_doc->lstElem;
    p_tstParm = nullptr;
    posTstParm = posTstJump = nullptr;
    p_tstJump = nullptr;
    POSITION heading = nullptr;
    POSITION pos = posHead;
    // Steps past the head itself, which is a type that would end the walk at once.
    list.GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (EndsTheSettings(elem->GetType()))
            break;
        // Remembered as the place behind which a new TSTPARM goes.
        if (elem->GetType() == HEAD && !heading)
            heading = at;
        if (elem->GetType() == TSTPARM && !posTstParm) {
            posTstParm = at;
            p_tstParm = static_cast<cTstParm*>(elem);
        } else if (elem->GetType() == TSTJUMP) {
            posTstJump = at;
            p_tstJump = static_cast<cTstJump*>(elem);
        }
    }
    // A test without settings gets them on opening, so the code below needs no null checks. The
    // order becomes head, heading if there is one, TSTPARM, TSTJUMP. Cancel does not take the new
    // elements out again, hence the modified flag here.
    if (!p_tstParm) {
        p_tstParm = new cTstParm();
        posTstParm = list.InsertAfter(heading ? heading : posHead, p_tstParm);
        p_doc->SetModifiedFlag();
    }
    if (!p_tstJump) {
        p_tstJump = new cTstJump();
        posTstJump = list.InsertAfter(posTstParm, p_tstJump);
        p_doc->SetModifiedFlag();
    }
    // Made after the TSTPARM is certain to exist. The controller holds the same position as this
    // dialog, so whoever removes the element must clear both.
    m_ctl = std::make_unique<TstCtl>(*p_doc, posHead);
    m_ctl->posTstParm = posTstParm;
    if (const cTestInfo* info = p_doc->p_testInfo) {
        iReportKind = info->iReportKind;
        iServerTest = info->iServer;
    }

    CRect client;
    GetClientRect(&client);
    CFont* font = GetFont();
    // Each editor goes just below its label.
    auto rich = [&](std::unique_ptr<Cedit2>& e, UINT id, UINT label, int height, const CString& html) {
        CRect above;
        GetDlgItem(static_cast<int>(label))->GetWindowRect(&above);
        ScreenToClient(&above);
        // The label's rectangle is in client coordinates by now, as Create needs. The editor's
        // right edge lies at half the client width less 39, but no further left than 200: a width
        // of 600 gives 261, a width of 400 gives 200 instead of 161.
        const int y = above.bottom + 2;
        e = std::make_unique<Cedit2>();
        e->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL,
                  CRect(9, y, std::max<int>(client.Width() / 2 - 39, 200), y + height), this, id);
        e->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e->SetFont(font);
        e->Setup(p_doc, 0);
        e->LimitText(kTextLimit);
        e->SetHTML(html);
    };
    rich(m_text, IDC_PARM_TEXT, IDC_PARM_TEXT_LABEL, 55, p_tstParm->GetText());
    rich(m_inst, IDC_PARM_INST, IDC_PARM_INST_LABEL, 50, p_tstHead->szScoreInst);

    for (UINT id : {IDC_PARM_INST_LABEL, IDC_PARM_TIMED, IDC_PARM_MINUTES_LABEL, IDC_PARM_BRANCH, IDC_PARM_JUMP1,
                    IDC_PARM_JUMP2, IDC_PARM_PASS_LABEL, IDC_PARM_FAIL_LABEL, IDC_PARM_PASS_NEW, IDC_PARM_FAIL_NEW,
                    IDC_PARM_SHARED, IDC_PARM_SHARED2, IDC_PARM_APPLY_ALL, IDC_PARM_SERVER, IDC_PARM_NO_CERT,
                    IDC_PARM_NO_REPORT, IDC_PARM_STORE_DEFAULT, IDC_PARM_RESULTS_GROUP, IDC_PARM_STORE_ANSWERS,
                    IDC_PARM_STORE_TIME, IDC_PARM_ATTEMPTS_LABEL, IDC_PARM_TEXT_LABEL, IDC_PARM_PAIRS_LABEL,
                    IDC_PARM_NAME_LABEL, IDC_PARM_VALUE_LABEL, IDC_PARM_DONE})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    // One loop captions both groups, so the ids of the fail group must come after those of the
    // pass group.
    for (UINT id = IDC_PARM_PASS; id < IDC_PARM_FAIL + kChoices; ++id)
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    // Both buttons are hidden, but OnOK still reaches OnDone by a direct call.
    for (UINT id : {IDC_PARM_DONE, IDC_PARM_SPELL})
        GetDlgItem(static_cast<int>(id))->ShowWindow(SW_HIDE);

    CRect name;
    GetDlgItem(IDC_PARM_NAME_LABEL)->GetWindowRect(&name);
    ScreenToClient(&name);
    CRect value;
    GetDlgItem(IDC_PARM_VALUE_LABEL)->GetWindowRect(&value);
    ScreenToClient(&value);
    // Creates all twenty rows without WS_VISIBLE and fills them, the ones beyond the count too;
    // the count then only switches their visibility. With the label's bottom at 100 the rows start
    // at 104, 129, 154 and so on, leaving 3 pixels between edits 22 high.
    for (int i = 0; i < 20; ++i) {
        const int y = name.bottom + 4 + 25 * i;
        const auto n = static_cast<std::size_t>(i);
        m_names[n].Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(name.left, y, name.left + 115, y + 22), this,
                          IDC_PARM_NAME + static_cast<UINT>(i));
        m_values[n].Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(value.left, y, value.left + 170, y + 22),
                           this, IDC_PARM_VALUE + static_cast<UINT>(i));
        for (CEdit* e : {&m_names[n], &m_values[n]}) {
            e->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
            e->SetFont(font);
            e->LimitText(2048);
        }
        CString pairName;
        CString pairValue;
        p_tstParm->GetPair(i, pairName, pairValue);
        m_names[n].SetWindowText(pairName);
        m_values[n].SetWindowText(pairValue);
    }
    CRect count;
    GetDlgItem(IDC_PARM_COUNT)->GetWindowRect(&count);
    ScreenToClient(&count);
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                  CRect(count.right, count.top, count.right + 20, count.bottom), this, IDC_PARM_SPIN);
    m_spin.SetBuddy(GetDlgItem(IDC_PARM_COUNT));
    // The dialog shows at most nineteen pairs.
    m_spin.SetRange(0, kPairRows);
    m_spin.SetBase(10);
    // A stored count outside the range is brought to its nearest end: 25 shows nineteen rows, and
    // nineteen is then what Store writes back.
    const int pairs = std::clamp<int>(p_tstParm->iPairCount, 0, kPairRows);
    for (int i = 0; i < 20; ++i) {
        m_names[static_cast<std::size_t>(i)].ShowWindow(i < pairs ? SW_SHOW : SW_HIDE);
        m_values[static_cast<std::size_t>(i)].ShowWindow(i < pairs ? SW_SHOW : SW_HIDE);
    }
    // Set before the spin button writes into the count box: that change raises OnPairCount, which
    // then finds the same count and has no row to switch.
    iPairCnt = pairs;
    m_spin.SetPos(pairs);
    CString shownCount;
    shownCount.Format(u"%ld", static_cast<long>(pairs));
    SetDlgItemText(IDC_PARM_COUNT, shownCount);

    // Without a server the pairs cannot be edited. OnResultsCheck, called further down, may enable
    // IDC_PARM_SERVER again for a course that reports to an LMS.
    if (iServerTest == 0) {
        for (UINT id : {IDC_PARM_SPIN, IDC_PARM_PAIRS_LABEL, IDC_PARM_NAME_LABEL, IDC_PARM_VALUE_LABEL, IDC_PARM_SERVER})
            Enable(id, false);
        for (int i = 0; i < 20; ++i) {
            m_names[static_cast<std::size_t>(i)].EnableWindow(FALSE);
            m_values[static_cast<std::size_t>(i)].EnableWindow(FALSE);
        }
    }
    if (p_tstHead->iAttemptLim >= 1) {
        CString attempts;
        attempts.Format(u"%ld", static_cast<long>(p_tstHead->iAttemptLim));
        SetDlgItemText(IDC_PARM_ATTEMPTS, attempts);
    }
    SetResultsFromHead();
    // This box and the next two show the reverse of the stored flags: a tick stands for 0. Store
    // turns them back the same way.
    if (iServerTest != 0)
        SetChecked(IDC_PARM_SERVER, p_tstParm->iServerFlag == 0);
    SetChecked(IDC_PARM_NO_CERT, p_tstHead->iCertif == 0);
    Enable(IDC_PARM_NO_CERT, p_tstHead->iReport == 0);
    SetChecked(IDC_PARM_NO_REPORT, p_tstHead->iReport == 0);
    // Reads the tick of IDC_PARM_NO_REPORT, so it must follow the line that sets it.
    OnResultsCheck();

    // Reporting by session uses the second part of the test name as its id and has no use for the
    // texts, the time limit or branching, so those controls are disabled.
    if (ReportsBySession(iReportKind)) {
        CString caption = ControlCaption(IDS_PARM_CAPTION_KIND2);
        if (!szTarget.IsEmpty())
            caption += u" " + szTarget;
        SetWindowText(caption);
        SetDlgItemText(IDC_PARM_ID_LABEL, ControlCaption(IDS_PARM_ID_KIND2));
        SetDlgItemText(IDC_PARM_INFO, ControlCaption(IDS_PARM_PAIRS_KIND2));
        SetDlgItemText(IDC_PARM_ID, p_tstParm->GetTestName2());
        for (UINT id : {IDC_PARM_TEXT_LABEL, IDC_PARM_INST_LABEL})
            Enable(id, false);
        m_text->EnableWindow(FALSE);
        m_inst->EnableWindow(FALSE);
        Enable(IDC_PARM_TIMED, false);
        Enable(IDC_PARM_BRANCH, false);
    } else {
        SetWindowText(ControlCaption(IDS_PARM_CAPTION));
        SetDlgItemText(IDC_PARM_ID_LABEL, ControlCaption(IDC_PARM_ID_LABEL));
        SetDlgItemText(IDC_PARM_INFO, ControlCaption(ReportsThroughRunTime(iReportKind) ? IDS_PARM_PAIRS_LMS : IDC_PARM_INFO));
        SetDlgItemText(IDC_PARM_ID, p_tstParm->GetTestName());
    }

    SetChecked(IDC_PARM_TIMED, p_tstJump->iTimeLimit == 1);
    // The minutes must be in the box before OnPassMarkCheck reads it. A test with 0 minutes
    // therefore opens with 5.0 proposed, in a disabled box if the limit is off.
    ShowMinutes(p_tstJump->fMinutes);
    OnPassMarkCheck();
    SetChecked(IDC_PARM_BRANCH, p_tstJump->iBranch == 1);
    // Keeps a stored target within the seven choices, so that one button of each group is ticked:
    // 9 becomes 6, and where LmsNextChoice holds that 6 becomes 4.
    int pass = std::clamp(p_tstJump->iPassTarget, 0, kChoices - 1);
    int fail = std::clamp(p_tstJump->iFailTarget, 0, kChoices - 1);
    if (LmsNextChoice()) {
        pass = pass == 6 ? 4 : pass;
        fail = fail == 6 ? 4 : fail;
    }
    for (int i = 0; i < kChoices; ++i) {
        SetChecked(IDC_PARM_PASS + static_cast<UINT>(i), i == pass);
        SetChecked(IDC_PARM_FAIL + static_cast<UINT>(i), i == fail);
    }
    SetDlgItemText(IDC_PARM_PASS_URL, p_tstJump->szPassTarget);
    SetDlgItemText(IDC_PARM_FAIL_URL, p_tstJump->szFailTarget);
    SetChecked(IDC_PARM_PASS_NEW, p_tstJump->iPassNewWin == 1);
    SetChecked(IDC_PARM_FAIL_NEW, p_tstJump->iFailNewWin == 1);
    SetChecked(IDC_PARM_JUMP1, p_tstJump->iJump1 == 1);
    SetChecked(IDC_PARM_JUMP2, p_tstJump->iJump2 == 1);
    // Comes after the choices are ticked, because it looks at choice 5 to decide whether the
    // address fields can be used.
    OnBranchCheck();

    // The value 0 ticks neither box, 1 the first alone and 2 both. Store and OnApplyToAllTests
    // form the value from the boxes by the same rule.
    iShared = std::clamp(p_tstJump->iJump3, 0, 2);
    SetChecked(IDC_PARM_SHARED, iShared > 0);
    SetChecked(IDC_PARM_SHARED2, iShared == 2);
    Enable(IDC_PARM_SHARED2, iShared > 0);
    if (iServerTest == 2) {
        for (UINT id : {IDC_PARM_SHARED, IDC_PARM_SHARED2, IDC_PARM_APPLY_ALL})
            Enable(id, false);
    }
    LayoutControls();
    SetScrollRange(SB_VERT, 0, GetScrollExtent());
    // Set last: until now the kill-focus handlers return at once, so focus changes while the
    // controls are being filled neither store an id nor bring up a warning.
    iReadyParm = 1;
    return TRUE;
}

// Shows how results are stored, which applies only when iServerTest is 2; otherwise the controls
// are disabled and their ticks left alone.
void TstParmDlg::SetResultsFromHead()
{
    const int third = p_doc->p_testInfo ? p_doc->p_testInfo->iStoreOptions : 0;
    const bool on = iServerTest == 2;
    for (UINT id : {IDC_PARM_RESULTS_GROUP, IDC_PARM_STORE_DEFAULT, IDC_PARM_STORE_ANSWERS, IDC_PARM_STORE_TIME})
        Enable(id, on);
    if (!on)
        return;
    const int store = p_tstHead->iStore;
    SetChecked(IDC_PARM_STORE_DEFAULT, store == 0);
    // At 0 the test follows the course, whose setting is shown but locked: 1 is answers and time,
    // 2 answers, 3 time. The test's own values lie one higher, 2 for both, 3 for answers and 4 for
    // time, so a course value of 2 and a test value of 3 give the same ticks.
    if (store == 0) {
        SetChecked(IDC_PARM_STORE_ANSWERS, third == 1 || third == 2);
        SetChecked(IDC_PARM_STORE_TIME, third == 1 || third == 3);
        Enable(IDC_PARM_STORE_ANSWERS, false);
        Enable(IDC_PARM_STORE_TIME, false);
    } else {
        SetChecked(IDC_PARM_STORE_ANSWERS, store == 2 || store == 3);
        SetChecked(IDC_PARM_STORE_TIME, store == 2 || store == 4);
    }
}

// --- Handlers ---

void TstParmDlg::OnPairCount()
{
    // A negative count marks a change made by this handler itself, further down, and is ignored.
    if (iPairCnt < 0)
        return;
    CString text;
    GetDlgItemText(IDC_PARM_COUNT, text);
    // A number within range is taken as typed, one too large is cut to kPairRows, and anything
    // else keeps the present count.
    const TestNumbers::Count typed = TestNumbers::ReadCount(text, kPairRows);
    const bool taken = typed.verdict == Verdict::Number || typed.verdict == Verdict::TooLarge;
    const int p = taken ? std::min(typed.value, kPairRows) : iPairCnt;
    if (typed.verdict != Verdict::Number) {
        // The box shows the count kept; its change is not a new count.
        const int shown = iPairCnt;
        // SetPos changes the count box and so calls this handler again; -1 makes that inner call
        // return. The count must be back before the message and the row switching below, which
        // both need the old value.
        iPairCnt = -1;
        m_spin.SetPos(p);
        iPairCnt = shown;
        TestNumbers::SayCountKept(text, iPairCnt, p);
    }
    // Switches just the rows between the old and the new count. Going from 3 to 5 shows the rows
    // with index 3 and 4; going back to 3 hides them with their text kept, so raising the count
    // again brings it back.
    if (p > iPairCnt) {
        for (int i = iPairCnt; i < p; ++i) {
            m_names[static_cast<std::size_t>(i)].ShowWindow(SW_SHOW);
            m_values[static_cast<std::size_t>(i)].ShowWindow(SW_SHOW);
        }
    } else {
        for (int i = p; i < iPairCnt; ++i) {
            m_names[static_cast<std::size_t>(i)].ShowWindow(SW_HIDE);
            m_values[static_cast<std::size_t>(i)].ShowWindow(SW_HIDE);
        }
    }
    iPairCnt = p;
}

void TstParmDlg::OnKillFocusTestId()
{
    if (!iReadyParm || !m_ctl->Parm())
        return;
    CString typed;
    GetDlgItemText(IDC_PARM_ID, typed);
    // The id is stored on leaving the field, and the box then shows the id that ApplyTestId
    // returned. OnCancel undoes this through RestoreTestId.
    SetDlgItemText(IDC_PARM_ID, m_ctl->ApplyTestId(typed));
}

void TstParmDlg::OnPassMarkCheck()
{
    // Runs when the box is ticked, when it is cleared and on opening. In each case the minutes
    // text is looked at, and a usable number is written back in the form ShowMinutes gives it.
    const bool on = Checked(IDC_PARM_TIMED);
    Enable(IDC_PARM_MINUTES, on);
    Enable(IDC_PARM_MINUTES_LABEL, on);
    CString text;
    GetDlgItemText(IDC_PARM_MINUTES, text);
    const TestNumbers::Minutes m = TestNumbers::ReadMinutes(text);
    // No limit yet: five minutes are proposed. A text that is no limit a
    // page can keep stays as it is, to be refused where it is left.
    if (NoLimit(m) || m.verdict == Verdict::TooSmall)
        ShowMinutes(5.0f);
    else if (m.verdict == Verdict::Number)
        ShowMinutes(static_cast<float>(m.value));
}

void TstParmDlg::OnKillFocusPassMark()
{
    if (!iReadyParm)
        return;
    CString text;
    GetDlgItemText(IDC_PARM_MINUTES, text);
    const TestNumbers::Minutes m = TestNumbers::ReadMinutes(text);
    if (NoLimit(m)) {
        m_saidMinutes.Empty();
        // CheckDlgButton raises no click, so OnPassMarkCheck does not run and replace the 0.0 with
        // five minutes.
        SetChecked(IDC_PARM_TIMED, false);
        SetDlgItemText(IDC_PARM_MINUTES, u"0.0");
        return;
    }
    SayOnLeaving(IDC_PARM_MINUTES, m.verdict != Verdict::Number ? IDS_PARM_MINUTES_RANGE : 0, text);
}

void TstParmDlg::OnKillFocusAttempts()
{
    if (!iReadyParm)
        return;
    CString text;
    GetDlgItemText(IDC_PARM_ATTEMPTS, text);
    const Verdict v = TestNumbers::ReadAttempts(text).verdict;
    // An empty field is accepted. Other unusable text brings only a warning here; NumbersKept
    // refuses it when storing.
    SayOnLeaving(IDC_PARM_ATTEMPTS, v != Verdict::Empty && v != Verdict::Number ? IDS_PARM_ATTEMPTS_RANGE : 0, text);
}

// Warns once for a given text. Leaving the field twice with the same bad text brings up one
// message; a good value in between empties the note, so the same bad text is then reported again.
// Message 0 means the field is in order.
void TstParmDlg::SayOnLeaving(UINT field, UINT message, const CString& text)
{
    CString& said = field == IDC_PARM_MINUTES ? m_saidMinutes : m_saidAttempts;
    if (!message) {
        said.Empty();
        return;
    }
    if (said == text)
        return;
    // Noted before the box comes up: the box taking the keyboard from the
    // field says nothing a second time either.
    said = text;
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

void TstParmDlg::Refuse(UINT field, UINT message)
{
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    // The window may have been destroyed while the message was up, and GetDlgItem needs one.
    if (!m_hWnd)
        return;
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(field)))) {
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
}

// Checks the typed numbers before Store changes anything, so a refusal leaves the elements as they
// were. Bad minutes count only while the time limit is ticked; the attempts are checked in any
// case, since no box switches them off.
bool TstParmDlg::NumbersKept()
{
    CString text;
    GetDlgItemText(IDC_PARM_MINUTES, text);
    const TestNumbers::Minutes m = TestNumbers::ReadMinutes(text);
    if (Checked(IDC_PARM_TIMED) && !NoLimit(m) && m.verdict != Verdict::Number) {
        Refuse(IDC_PARM_MINUTES, IDS_PARM_MINUTES_RANGE);
        return false;
    }
    GetDlgItemText(IDC_PARM_ATTEMPTS, text);
    const Verdict v = TestNumbers::ReadAttempts(text).verdict;
    if (v != Verdict::Empty && v != Verdict::Number) {
        Refuse(IDC_PARM_ATTEMPTS, IDS_PARM_ATTEMPTS_RANGE);
        return false;
    }
    return true;
}

void TstParmDlg::OnBranchCheck()
{
    const bool on = Checked(IDC_PARM_BRANCH) && !ReportsBySession(iReportKind);
    for (UINT id : {IDC_PARM_PASS_LABEL, IDC_PARM_FAIL_LABEL, IDC_PARM_JUMP1, IDC_PARM_JUMP2, IDC_PARM_PASS_URL,
                    IDC_PARM_FAIL_URL, IDC_PARM_PASS_NEW, IDC_PARM_FAIL_NEW})
        Enable(id, on);
    for (int i = 0; i < kChoices; ++i) {
        Enable(IDC_PARM_PASS + static_cast<UINT>(i), on);
        Enable(IDC_PARM_FAIL + static_cast<UINT>(i), on);
    }
    // The loop above enabled the address fields for both groups; these calls narrow that to a
    // group whose choice 5 is ticked. The argument is not used.
    if (on) {
        OnPassChoice(0);
        OnFailChoice(0);
    }
    // Must follow the enabling loop, which would otherwise make choice 6 available again. A tick
    // on it moves to choice 4, so the group is not left without a choice.
    if (LmsNextChoice()) {
        for (UINT first : {IDC_PARM_PASS, IDC_PARM_FAIL}) {
            if (Checked(first + 6)) {
                SetChecked(first + 6, false);
                SetChecked(first + 4, true);
            }
            Enable(first + 6, false);
        }
    }
    Invalidate();
}

void TstParmDlg::OnPassChoice(UINT)
{
    const bool address = Checked(IDC_PARM_PASS + 5) && Checked(IDC_PARM_BRANCH);
    Enable(IDC_PARM_PASS_URL, address);
    Enable(IDC_PARM_PASS_NEW, address);
}

void TstParmDlg::OnFailChoice(UINT)
{
    const bool address = Checked(IDC_PARM_FAIL + 5) && Checked(IDC_PARM_BRANCH);
    Enable(IDC_PARM_FAIL_URL, address);
    Enable(IDC_PARM_FAIL_NEW, address);
}

void TstParmDlg::OnSharedCheck()
{
    const bool on = Checked(IDC_PARM_SHARED);
    Enable(IDC_PARM_SHARED2, on);
    // The second box follows the first, so ticking gives 2 and clearing gives 0. The value 1 comes
    // about when the author then clears the second box, and is read from the boxes when storing.
    SetChecked(IDC_PARM_SHARED2, on);
    iShared = on ? 2 : 0;
}

// Gives the shared setting to each test of the course at once, adding a TSTJUMP to a test that has
// none. This is written straight into the course, so Cancel does not undo it.
void TstParmDlg::OnApplyToAllTests()
{
    iShared = !Checked(IDC_PARM_SHARED) ? 0 : Checked(IDC_PARM_SHARED2) ? 2 : 1;
    p_tstJump->iJump3 = iShared;
    CObList& list = p_doc->lstElem;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION head = pos;
        if (static_cast<cElem*>(list.GetNext(pos))->GetType() != TSTHEAD)
            continue;
        // Ends up as the last element before the one that closes the settings. For head, HEAD,
        // TSTPARM, TSTQUEST the walk stops at the question with the TSTPARM in hand, and the new
        // TSTJUMP goes between the two.
        POSITION last = head;
        cTstJump* jump = nullptr;
        for (POSITION walk = pos; walk && !jump;) {
            const POSITION at = walk;
            auto* elem = static_cast<cElem*>(list.GetNext(walk));
            if (EndsTheSettings(elem->GetType()))
                break;
            if (elem->GetType() == TSTJUMP)
                jump = static_cast<cTstJump*>(elem);
            last = at;
        }
        if (!jump) {
            jump = new cTstJump();
            list.InsertAfter(last, jump);
        }
        jump->iJump3 = iShared;
    }
    p_doc->SetModifiedFlag();
}

void TstParmDlg::OnResultsCheck()
{
    Enable(IDC_PARM_NO_REPORT, true);
    // Holds the tick itself, which Store writes as 0 in iReport. With the own server in use the
    // two other boxes can be changed only while it is set; with an LMS they are free; where
    // results are kept nowhere this box is locked.
    const bool reported = Checked(IDC_PARM_NO_REPORT);
    if (OwnServerInUse(iReportKind, iServerTest)) {
        Enable(IDC_PARM_NO_CERT, reported);
        Enable(IDC_PARM_SERVER, reported);
    } else if (ReportsToLms(iReportKind)) {
        Enable(IDC_PARM_NO_CERT, true);
        Enable(IDC_PARM_SERVER, true);
    } else if (ResultsKeptNowhere(iReportKind, iServerTest)) {
        Enable(IDC_PARM_NO_REPORT, false);
        Enable(IDC_PARM_NO_CERT, true);
        Enable(IDC_PARM_SERVER, false);
    }
    SetResultsFromHead();
}

void TstParmDlg::OnServerResultsCheck()
{
    const int third = p_doc->p_testInfo ? p_doc->p_testInfo->iStoreOptions : 0;
    if (Checked(IDC_PARM_STORE_DEFAULT)) {
        SetChecked(IDC_PARM_STORE_ANSWERS, third == 1 || third == 2);
        SetChecked(IDC_PARM_STORE_TIME, third == 1 || third == 3);
        Enable(IDC_PARM_STORE_ANSWERS, false);
        Enable(IDC_PARM_STORE_TIME, false);
    } else {
        // Leaving the course's setting starts with both boxes clear and free; if they stay clear,
        // Store writes 1.
        SetChecked(IDC_PARM_STORE_ANSWERS, false);
        SetChecked(IDC_PARM_STORE_TIME, false);
        Enable(IDC_PARM_STORE_ANSWERS, true);
        Enable(IDC_PARM_STORE_TIME, true);
    }
}

void TstParmDlg::OnSpellCheck()
{
    SpellDlg spell(this);
    spell.pTargetEdit = m_text.get();
    // Cancelling the check of the first text also skips the second.
    if (spell.DoModal() == IDCANCEL)
        return;
    spell.pTargetEdit = m_inst.get();
    spell.DoModal();
}

// --- Storing and ending ---

bool TstParmDlg::Store()
{
    if (!NumbersKept())
        return false;
    CString id;
    GetDlgItemText(IDC_PARM_ID, id);
    // Applied here as well, because OK pressed from the keyboard can arrive while the id field
    // still has the focus and its kill-focus handler has not run.
    if (m_ctl->Parm())
        SetDlgItemText(IDC_PARM_ID, m_ctl->ApplyTestId(id));
    // For reporting by session the text editor is disabled, and the element's text stays
    // untouched.
    if (!ReportsBySession(iReportKind))
        p_tstParm->SetText(m_text->GetHTML());
    p_tstHead->szScoreInst = m_inst->GetHTML();
    // Rows hidden beyond the count are not written, whatever text they still hold.
    for (int i = 0; i < iPairCnt; ++i) {
        CString name;
        CString value;
        m_names[static_cast<std::size_t>(i)].GetWindowText(name);
        m_values[static_cast<std::size_t>(i)].GetWindowText(value);
        p_tstParm->SetPair(i, name, value);
    }
    p_tstParm->iPairCount = static_cast<short>(std::max(iPairCnt, 0));
    CString text = p_tstParm->GetText();
    // Trims copies, for the test of emptiness below; the stored texts keep their spaces.
    text.Trim();
    CString inst = p_tstHead->szScoreInst;
    inst.Trim();
    // An element that holds an id (the reporting kind's second part among
    // them) is kept: removing it would lose the id.
    if (p_tstParm->iPairCount == 0 && text.IsEmpty() && inst.IsEmpty() && iServerTest == 0
        && p_tstParm->GetTestName().IsEmpty() && p_tstParm->GetTestName2().IsEmpty()) {
        // The list gives up the entry but does not delete the object, hence the delete. This
        // dialog's pointer and position and the controller's position all have to be cleared, or
        // they would refer to a removed element.
        p_doc->lstElem.RemoveAt(posTstParm);
        delete p_tstParm;
        p_tstParm = nullptr;
        posTstParm = nullptr;
        m_ctl->posTstParm = nullptr;
    }
    CString minutes;
    GetDlgItemText(IDC_PARM_MINUTES, minutes);
    const TestNumbers::Minutes m = TestNumbers::ReadMinutes(minutes);
    // A limit of nothing is none; a field left off keeps the minutes the
    // test had unless it holds a limit to keep.
    p_tstJump->iTimeLimit = Checked(IDC_PARM_TIMED) && !NoLimit(m) ? 1 : 0;
    // The minutes are kept even with the limit off: 12 typed and the box clear gives iTimeLimit 0
    // and fMinutes 12.
    if (m.verdict == Verdict::Number && m.value > 0.0)
        p_tstJump->fMinutes = static_cast<float>(m.value);
    p_tstJump->iBranch = Checked(IDC_PARM_BRANCH) ? 1 : 0;
    for (int i = 0; i < kChoices; ++i) {
        // If no choice of a group is ticked, the stored target stays.
        if (Checked(IDC_PARM_PASS + static_cast<UINT>(i)))
            p_tstJump->iPassTarget = i;
        if (Checked(IDC_PARM_FAIL + static_cast<UINT>(i)))
            p_tstJump->iFailTarget = i;
    }
    GetDlgItemText(IDC_PARM_PASS_URL, p_tstJump->szPassTarget);
    GetDlgItemText(IDC_PARM_FAIL_URL, p_tstJump->szFailTarget);
    p_tstJump->iPassNewWin = Checked(IDC_PARM_PASS_NEW) ? 1 : 0;
    p_tstJump->iFailNewWin = Checked(IDC_PARM_FAIL_NEW) ? 1 : 0;
    p_tstJump->iJump1 = Checked(IDC_PARM_JUMP1) ? 1 : 0;
    p_tstJump->iJump2 = Checked(IDC_PARM_JUMP2) ? 1 : 0;
    p_tstJump->iJump3 = !Checked(IDC_PARM_SHARED) ? 0 : Checked(IDC_PARM_SHARED2) ? 2 : 1;
    p_tstHead->iCertif = Checked(IDC_PARM_NO_CERT) ? 0 : 1;
    p_tstHead->iReport = Checked(IDC_PARM_NO_REPORT) ? 0 : 1;
    CString attempts;
    GetDlgItemText(IDC_PARM_ATTEMPTS, attempts);
    p_tstHead->iAttemptLim = TestNumbers::ReadAttempts(attempts).value;
    if (iServerTest == 2) {
        const bool answers = Checked(IDC_PARM_STORE_ANSWERS);
        const bool time = Checked(IDC_PARM_STORE_TIME);
        // The counterpart of SetResultsFromHead: 0 follows the course, 1 stores neither, 2 both, 3
        // answers and 4 time. With another iServerTest the stored value is left alone.
        p_tstHead->iStore = Checked(IDC_PARM_STORE_DEFAULT) ? 0 : answers && time ? 2 : answers ? 3 : time ? 4 : 1;
    }
    // The element may have been removed above.
    if (p_tstParm)
        p_tstParm->iServerFlag = Checked(IDC_PARM_SERVER) ? 0 : 1;
    p_doc->SetModifiedFlag();
    return true;
}

void TstParmDlg::OnDone()
{
    if (m_ended)
        return;
    // Set before storing, since Store can bring up a message box during which further commands may
    // arrive; they then find the dialog ending and return. A refusal clears it so the author can
    // correct the field and try again.
    m_ended = true;
    if (!Store()) {
        m_ended = false;
        return;
    }
    EndDialog(IDOK);
}

void TstParmDlg::OnOK()
{
    OnDone();
}

void TstParmDlg::OnCancel()
{
    if (m_ended)
        return;
    m_ended = true;
    // Takes back an id stored on leaving its field. Elements added on opening and the setting
    // given to all tests remain in the course.
    m_ctl->RestoreTestId();
    EndDialog(IDCANCEL);
}
