/*
 * Carries a test's display and feedback options between a test head and a small dialog. The caller
 * runs LoadFrom before the dialog opens; OnInitDialog shows the members as ticks, and ReadControls
 * brings the ticks back into the members on each feedback choice and on OK. StoreInto then writes
 * them to a head when the caller asks for it. The feedback choice and iServerSide together decide
 * whether the options that need the own server can be changed.
 */
#include "assessment/TstOptDlg.h"

#include "model/elements/ReportMode.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstHead.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/testeditor.h"
#include "ui/ControlCaption.h"

BEGIN_MESSAGE_MAP(TstOptDlg, BDlg)
    ON_COMMAND_RANGE(IDC_OPT_FDB_NONE, IDC_OPT_FDB_ANSWER, OnFeedbackChoice)
END_MESSAGE_MAP()

namespace {

struct Option {
    UINT id;
    int TstOptDlg::*member;
    UINT tip;
};

// Ties a check box to its member and its tool tip, so that showing and reading the options run
// over the same table. The tips 17423 to 17425, missing here, go to the three feedback choices.
constexpr Option kOptions[] = {
    {IDC_OPT_SHOW_WRONG, &TstOptDlg::iShowWrong, 17421}, {IDC_OPT_SHOW_SCORE, &TstOptDlg::iShowScore, 17422},
    {IDC_OPT_NUMBER, &TstOptDlg::iNumber, 17426},        {IDC_OPT_LEARNER, &TstOptDlg::iLearner, 17427},
    {IDC_OPT_RIGHT, &TstOptDlg::iRight, 17428},          {IDC_OPT_OWN_PAGE, &TstOptDlg::iOwnPage, 17429},
    {IDC_OPT_RETRY, &TstOptDlg::iRetry, 17430},
};

} // namespace

TstOptDlg::TstOptDlg(CWnd* parent) : BDlg(IDD_TEST_OPTIONS, parent), m_tips(std::make_unique<CToolTipCtrl>()) {}

TstOptDlg::~TstOptDlg() = default;

void TstOptDlg::LoadFrom(const cTstHead& head, const cTestInfo* info)
{
    // The head stores what is left out and the dialog shows what is shown, so these two are
    // reversed here and again in StoreInto.
    iShowWrong = head.iOmitWrong == 0 ? 1 : 0;
    iShowScore = head.iOmitScore == 0 ? 1 : 0;
    iFeedback = head.iFeedback;
    iNumber = head.iQANum > 0 ? 1 : 0;
    iLearner = head.iTestFlag1 > 0 ? 1 : 0;
    iRight = head.iTestFlag2 > 0 ? 1 : 0;
    // iOwnPage belongs to iTestFlag4 and iRetry to iTestFlag3; StoreInto must keep the same
    // pairing.
    iOwnPage = head.iTestFlag4 > 0 ? 1 : 0;
    iRetry = head.iTestFlag3 > 0 ? 1 : 0;
    iServerSide = info && OwnServerInUse(info->iReportKind, info->iServer) ? 1 : 0;
}

void TstOptDlg::StoreInto(cTstHead& head) const
{
    head.iOmitScore = iShowScore ? 0 : 1;
    head.iOmitWrong = iShowWrong ? 0 : 1;
    head.iFeedback = iFeedback;
    head.iQANum = iNumber ? 1 : 0;
    head.iTestFlag1 = iLearner ? 1 : 0;
    head.iTestFlag2 = iRight ? 1 : 0;
    head.iTestFlag3 = iRetry ? 1 : 0;
    head.iTestFlag4 = iOwnPage ? 1 : 0;
}

BOOL TstOptDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(ControlCaption(IDS_OPT_CAPTION));
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SetWindowText(ControlCaption(1052));
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText(ControlCaption(2));
    // Relies on the option ids forming one run; an id without a control is passed over, and the
    // group frame gets an empty caption.
    for (UINT id = IDC_OPT_SHOW_WRONG; id <= IDC_OPT_RETRY; ++id) {
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->SetWindowText(id == IDC_OPT_GROUP ? CString() : ControlCaption(id));
    }
    m_tips->Create(this);
    m_tips->SetMaxTipWidth(250);
    for (const Option& option : kOptions)
        m_tips->AddTool(GetDlgItem(static_cast<int>(option.id)), LoadResString(option.tip));
    for (UINT id = IDC_OPT_FDB_NONE; id <= IDC_OPT_FDB_ANSWER; ++id)
        m_tips->AddTool(GetDlgItem(static_cast<int>(id)), LoadResString(17423 + (id - IDC_OPT_FDB_NONE)));
    m_tips->Activate(TRUE);
    for (const Option& option : kOptions)
        CheckDlgButton(static_cast<int>(option.id), this->*option.member ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(static_cast<int>(IDC_OPT_FDB_NONE) + i, iFeedback == i ? BST_CHECKED : BST_UNCHECKED);
    // Has to come after the ticks are set: it reads the controls back into the members, and would
    // otherwise overwrite the loaded options with blank boxes.
    UpdateControls();
    return TRUE;
}

void TstOptDlg::ReadControls()
{
    for (const Option& option : kOptions)
        this->*option.member = IsDlgButtonChecked(static_cast<int>(option.id)) == BST_CHECKED ? 1 : 0;
    // With no choice ticked iFeedback keeps its value, so the initial -1 survives.
    for (int i = 0; i < 3; ++i) {
        if (IsDlgButtonChecked(static_cast<int>(IDC_OPT_FDB_NONE) + i) == BST_CHECKED)
            iFeedback = i;
    }
}

void TstOptDlg::UpdateControls()
{
    ReadControls();
    // Disabled boxes keep their ticks, so ReadControls still reads them and StoreInto still writes
    // them.
    const BOOL on = iServerSide && iFeedback > 0 ? TRUE : FALSE;
    for (UINT id : {IDC_OPT_GROUP, IDC_OPT_LEARNER, IDC_OPT_RIGHT, IDC_OPT_OWN_PAGE, IDC_OPT_RETRY})
        GetDlgItem(static_cast<int>(id))->EnableWindow(on);
}

void TstOptDlg::OnFeedbackChoice(UINT id)
{
    for (UINT other = IDC_OPT_FDB_NONE; other <= IDC_OPT_FDB_ANSWER; ++other)
        CheckDlgButton(static_cast<int>(other), other == id ? BST_CHECKED : BST_UNCHECKED);
    UpdateControls();
}

void TstOptDlg::OnOK()
{
    ReadControls();
    BDlg::OnOK();
}
