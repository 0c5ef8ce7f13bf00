/*
 * The dialog edits one number, iServerMode, through three radios whose index in kRadios is the
 * stored value. OnInitDialog turns the number into a checked radio, and OnOK turns the checked
 * radio back into the number.
 */
#include "settings/TestInfoDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cTestInfo.h"
#include "resources/dialogs/courseforms.h"
#include "settings/TestServerElem.h"
#include "ui/ControlCaption.h"

namespace {
// The radios by the value they store.
constexpr UINT kRadios[3] = {IDC_PROGRESS_NONE, IDC_PROGRESS_TAKEN, IDC_PROGRESS_PASSED};
constexpr UINT kProgressTips[3] = {IDS_PROGRESS_NONE_TIP, IDS_PROGRESS_TAKEN_TIP, IDS_PROGRESS_PASSED_TIP};
} // namespace

TestInfoDlg::TestInfoDlg(CWnd* parent) : BDlg(IDD_PROGRESS, parent) {}

int TestInfoDlg::Choice(int stored)
{
    return stored == 1 || stored == 2 ? stored : 0;
}

BOOL TestInfoDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(ControlCaption(IDS_PROGRESS_TITLE));
    SetDlgItemText(IDOK, ControlCaption(IDS_PROGRESS_OK));
    m_ok.Bind(IDOK, this);
    m_cancel.Bind(IDCANCEL, this);
    for (const UINT id : {IDC_PROGRESS_NONE, IDC_PROGRESS_LABEL, IDC_PROGRESS_TAKEN, IDC_PROGRESS_PASSED})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    if (m_tips.Create(this)) {
        for (int i = 0; i < 3; ++i)
            m_tips.Add(this, kRadios[i], kProgressTips[i]);
        m_tips.Activate();
    }
    // A course without the element shows radio 0 and gets no element just by opening the dialog.
    const int choice = Choice(pDoc && pDoc->p_testInfo ? pDoc->p_testInfo->iServerMode : 0);
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(static_cast<int>(kRadios[i]), i == choice ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void TestInfoDlg::OnOK()
{
    int choice = 0;
    // The search starts at 1: with neither later radio checked, choice stays 0, which is the first
    // radio's value.
    for (int i = 1; i < 3; ++i)
        if (IsDlgButtonChecked(static_cast<int>(kRadios[i])) == BST_CHECKED)
            choice = i;
    // CourseTestInfo makes the element when it is missing, so pDoc must be set here.
    CourseTestInfo(*pDoc).iServerMode = choice;
    pDoc->SetModifiedFlag();
    EndDialog(IDOK);
}
