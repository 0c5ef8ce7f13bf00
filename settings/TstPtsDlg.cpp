/*
 * The window side of the question points: boxes and radios are filled from m_points and read back
 * into it, while TestPoints decides about levels, defaults and number texts. ShowValues fills the
 * form at opening and again after a reset. OnOK checks all seven boxes before it stores any, so
 * one refused text stores nothing.
 */
#include "settings/TstPtsDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/Edit.h"
#include "resources/dialogs/courseforms.h"
#include "ui/ControlCaption.h"

namespace {

// The value boxes, first to seventh value, with their labels and tips.
struct ValueBox {
    UINT edit;
    UINT label;
    UINT tip;
};
// Row i serves value i of PointsForm and text i of Store, so the rows must stay in value order.
constexpr ValueBox kValueBoxes[7] = {
    {IDC_PTS_VALUE1, IDC_PTS_LABEL1, IDS_PTS_TIP1}, {IDC_PTS_VALUE2, IDC_PTS_LABEL2, IDS_PTS_TIP2},
    {IDC_PTS_VALUE3, IDC_PTS_LABEL3, IDS_PTS_TIP3}, {IDC_PTS_VALUE4, IDC_PTS_LABEL4, IDS_PTS_TIP4},
    {IDC_PTS_VALUE5, IDC_PTS_LABEL5, IDS_PTS_TIP5}, {IDC_PTS_VALUE6, IDC_PTS_LABEL6, IDS_PTS_TIP6},
    {IDC_PTS_VALUE7, IDC_PTS_LABEL7, IDS_PTS_TIP7},
};
// The level radios by level.
constexpr UINT kLevelRadios[3] = {IDC_PTS_COURSE, IDC_PTS_TEST, IDC_PTS_QUESTION};
constexpr UINT kLevelTips[3] = {IDS_PTS_COURSE_TIP, IDS_PTS_TEST_TIP, IDS_PTS_QUESTION_TIP};

} // namespace

BEGIN_MESSAGE_MAP(TstPtsDlg, BDlg)
    ON_BN_CLICKED(IDC_PTS_RESET, OnReset)
END_MESSAGE_MAP()

TstPtsDlg::TstPtsDlg(CTovrin1Doc& doc, TestPointsRequest& request) : BDlg(IDD_TEST_POINTS, nullptr), m_points(doc, request)
{
}

BOOL TstPtsDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(ControlCaption(IDS_TEST_POINTS_TITLE));
    // A label's control id is also the id of its caption.
    for (const ValueBox& b : kValueBoxes)
        SetDlgItemText(static_cast<int>(b.label), ControlCaption(b.label));
    for (const UINT id : {IDC_PTS_COURSE, IDC_PTS_TEST, IDC_PTS_QUESTION, IDC_PTS_RESET, IDC_PTS_PARTIAL_ON,
                          IDC_PTS_PARTIAL_OFF})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDOK, ControlCaption(1));
    SetDlgItemText(IDCANCEL, ControlCaption(2));
    const UINT buttons[3] = {IDC_PTS_RESET, IDOK, IDCANCEL};
    for (int i = 0; i < 3; ++i)
        m_buttons[i].Bind(buttons[i], this);
    if (m_tips.Create(this)) {
        for (const ValueBox& b : kValueBoxes)
            m_tips.Add(this, b.edit, b.tip);
        for (int level = 0; level < 3; ++level)
            m_tips.Add(this, kLevelRadios[level], kLevelTips[level]);
        m_tips.Add(this, IDC_PTS_PARTIAL_ON, IDS_PTS_PARTIAL_ON_TIP);
        m_tips.Add(this, IDC_PTS_PARTIAL_OFF, IDS_PTS_PARTIAL_OFF_TIP);
        m_tips.Activate();
    }
    for (int level = 0; level < 3; ++level)
        GetDlgItem(static_cast<int>(kLevelRadios[level]))->ShowWindow(m_points.Offers(level) ? SW_SHOW : SW_HIDE);
    ShowValues();
    return TRUE;
}

void TstPtsDlg::ShowValues()
{
    const int shown = m_points.ShownLevel();
    // All three radios are set, not just the shown one, so a reset that changes the level also
    // clears the old mark.
    for (int level = 0; level < 3; ++level)
        CheckDlgButton(static_cast<int>(kLevelRadios[level]), level == shown ? BST_CHECKED : BST_UNCHECKED);
    const PointsForm form = m_points.Shown();
    for (std::size_t i = 0; i < form.values.size(); ++i)
        SetDlgItemText(static_cast<int>(kValueBoxes[i].edit), TestPoints::ShowValue(form.values[i]));
    CheckDlgButton(IDC_PTS_PARTIAL_ON, form.partial ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PTS_PARTIAL_OFF, form.partial ? BST_UNCHECKED : BST_CHECKED);
}

int TstPtsDlg::SelectedLevel() const
{
    // The course radio is not tested: it is the answer when neither of the others is checked.
    for (int level = 2; level > 0; --level)
        if (IsDlgButtonChecked(static_cast<int>(kLevelRadios[level])) == BST_CHECKED)
            return level;
    return kCoursePoints;
}

void TstPtsDlg::OnReset()
{
    // The level is the selected radio's, which may differ from the one whose values are shown.
    // After resetting a question whose test has its own element, ShowValues selects the test and
    // shows its values; typed texts not yet stored are replaced.
    m_points.Reset(SelectedLevel());
    ShowValues();
}

void TstPtsDlg::OnOK()
{
    std::array<CString, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        GetDlgItemText(static_cast<int>(kValueBoxes[i].edit), texts[i]);
        // Store reads with this same function, so a text that passes here is sure to replace the
        // old value.
        if (TestPoints::ValueOf(texts[i]))
            continue;
        // A box without a number would keep its old value unseen: name it
        // and leave the author in it.
        CString message;
        message.Format(LoadResString(IDS_PTS_NO_NUMBER).GetString(), ControlCaption(kValueBoxes[i].label).GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        if (auto* box = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kValueBoxes[i].edit)))) {
            box->SetFocus();
            // Selects the whole text, so typing replaces it at once.
            box->SetSel(0, -1);
        }
        // Leaving without EndDialog keeps the dialog open, and only the first faulty box is named
        // at each try.
        return;
    }
    // Values loaded from the question can be stored into the course by choosing its radio; the
    // question's own element then stays as it was.
    m_points.Store(SelectedLevel(), texts, IsDlgButtonChecked(IDC_PTS_PARTIAL_ON) == BST_CHECKED);
    EndDialog(IDOK);
}
