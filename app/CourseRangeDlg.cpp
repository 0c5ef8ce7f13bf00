/*
 * Shows three radio buttons and two groups of check boxes, and enables just the group that belongs
 * to the chosen radio button. Each radio click goes through Apply, which takes the same mode
 * numbers that OnOK stores: 0 whole course, 1 settings, 2 content. The fields are filled from the
 * controls in OnOK, and CopyTo hands them on afterwards.
 */
#include "app/CourseRangeDlg.h"

#include "app/PassDlgText.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/passes.h"

namespace {

constexpr UINT kSettingsChecks[] = {IDC_RANGE_LOGOS, IDC_RANGE_LAYOUT, IDC_RANGE_COURSE,
                                    IDC_RANGE_TESTS, IDC_RANGE_CSS,    IDC_RANGE_USERS};
constexpr UINT kBackChecks[] = {IDC_RANGE_FAQ, IDC_RANGE_GLOSS, IDC_RANGE_CONTACTS};

} // namespace

BEGIN_MESSAGE_MAP(CourseRangeDlg, BDlg)
    ON_BN_CLICKED(IDC_RANGE_ALL, OnRangeAll)
    ON_BN_CLICKED(IDC_RANGE_SETTINGS, OnRangeSettings)
    ON_BN_CLICKED(IDC_RANGE_CONTENT, OnRangeContent)
    ON_BN_CLICKED(IDC_RANGE_ALL_SETTINGS, OnAllSettings)
END_MESSAGE_MAP()

CourseRangeDlg::CourseRangeDlg(CWnd* parent) : BDlg(IDD_COURSE_RANGE, parent) {}

BOOL CourseRangeDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    // This clears the other buttons by id range, so the three radio ids must lie together with
    // these two at the ends.
    CheckRadioButton(IDC_RANGE_ALL, IDC_RANGE_CONTENT, IDC_RANGE_ALL);
    SetWindowText(WithoutAmpersands(szCaption.IsEmpty() ? LoadResString(IDD_COURSE_RANGE) : FilterResString(szCaption)));
    constexpr UINT texts[] = {IDC_RANGE_ALL,   IDC_RANGE_SETTINGS, IDC_RANGE_CONTENT, IDC_RANGE_LOGOS,
                              IDC_RANGE_LAYOUT, IDC_RANGE_COURSE,  IDC_RANGE_TESTS,   IDC_RANGE_CSS,
                              IDC_RANGE_USERS, IDC_RANGE_ALL_SETTINGS, IDC_RANGE_FAQ, IDC_RANGE_GLOSS,
                              IDC_RANGE_CONTACTS};
    SetPassControlTexts(this, texts, static_cast<int>(std::size(texts)));
    btnOk.Bind(IDOK, this);
    btnOk.SetWindowText(WithoutAmpersands(szOkText.IsEmpty() ? LoadResString(IDS_OK_TEXT) : szOkText));
    btnCancel.Bind(IDCANCEL, this);
    btnCancel.SetWindowText(LoadResString(IDS_CANCEL));
    // Checking a radio button from code sends no click, so the matching enabled state is set by
    // hand.
    Apply(0);
    return TRUE;
}

// Disabling a box does not clear its tick, so a choice survives switching to another mode and
// back.
void CourseRangeDlg::Apply(int mode)
{
    for (UINT id : kSettingsChecks)
        GetDlgItem(static_cast<int>(id))->EnableWindow(mode == 1);
    GetDlgItem(IDC_RANGE_ALL_SETTINGS)->EnableWindow(mode == 1);
    for (UINT id : kBackChecks)
        GetDlgItem(static_cast<int>(id))->EnableWindow(mode == 2);
}

void CourseRangeDlg::OnRangeAll() { Apply(0); }
void CourseRangeDlg::OnRangeSettings() { Apply(1); }
void CourseRangeDlg::OnRangeContent() { Apply(2); }

// Apply is not needed here: this button is enabled in mode 1 alone, when the six boxes already
// are.
void CourseRangeDlg::OnAllSettings()
{
    for (UINT id : kSettingsChecks)
        CheckDlgButton(static_cast<int>(id), BST_CHECKED);
    CheckRadioButton(IDC_RANGE_ALL, IDC_RANGE_CONTENT, IDC_RANGE_SETTINGS);
}

void CourseRangeDlg::OnOK()
{
    // The mode must be read together with the flags: ticking the logos under settings and then
    // switching to content stores mode 2 with bRangeLogos still 1.
    iRangeMode = IsDlgButtonChecked(IDC_RANGE_CONTENT) ? 2 : IsDlgButtonChecked(IDC_RANGE_SETTINGS) ? 1 : 0;
    const auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
    bRangeLogos = checked(IDC_RANGE_LOGOS);
    bRangeLayout = checked(IDC_RANGE_LAYOUT);
    bRangeCourse = checked(IDC_RANGE_COURSE);
    bRangeTests = checked(IDC_RANGE_TESTS);
    bRangeCss = checked(IDC_RANGE_CSS);
    bRangeUsers = checked(IDC_RANGE_USERS);
    bRangeFaq = checked(IDC_RANGE_FAQ);
    bRangeGloss = checked(IDC_RANGE_GLOSS);
    bRangeContacts = checked(IDC_RANGE_CONTACTS);
    BDlg::OnOK();
}

void CourseRangeDlg::CopyTo(RangeOptions& range) const
{
    range.iRangeMode = iRangeMode;
    range.bRangeLogos = bRangeLogos;
    range.bRangeLayout = bRangeLayout;
    range.bRangeCourse = bRangeCourse;
    range.bRangeTests = bRangeTests;
    range.bRangeCss = bRangeCss;
    range.bRangeUsers = bRangeUsers;
    range.bRangeFaq = bRangeFaq;
    range.bRangeGloss = bRangeGloss;
    range.bRangeContacts = bRangeContacts;
}
