/*
 * Asks one question with two radio buttons and stores the answer in iChoice when OK is pressed.
 * The captions are picked in OnInitDialog, so bPage, szCaption and szOkText must be set before the
 * dialog opens.
 */
#include "app/ItemRangeDlg.h"

#include "app/PassDlgText.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/passes.h"

namespace {

constexpr UINT IDS_ITEM_RANGE_CAPTION = 14827;
constexpr UINT IDS_PAGE_ONLY = 14825;
constexpr UINT IDS_PAGE_ON = 14826;

} // namespace

ItemRangeDlg::ItemRangeDlg(CWnd* parent) : BDlg(IDD_ITEM_RANGE, parent) {}

BOOL ItemRangeDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    // Cancelling therefore leaves 0, the same as the first choice; only the dialog's result tells
    // the two apart.
    iChoice = 0;
    SetWindowText(WithoutAmpersands(szCaption.IsEmpty() ? LoadResString(IDS_ITEM_RANGE_CAPTION)
                                                        : FilterResString(szCaption)));
    // The control's own id names the chapter wording; the page wording has separate ids.
    SetDlgItemText(IDC_ITEM_THIS, PassControlText(bPage ? IDS_PAGE_ONLY : IDC_ITEM_THIS).GetString());
    SetDlgItemText(IDC_ITEM_ON, PassControlText(bPage ? IDS_PAGE_ON : IDC_ITEM_ON).GetString());
    btnOk.Bind(IDOK, this);
    btnOk.SetWindowText(WithoutAmpersands(szOkText.IsEmpty() ? LoadResString(IDS_OK_TEXT) : szOkText));
    btnCancel.Bind(IDCANCEL, this);
    btnCancel.SetWindowText(LoadResString(IDS_CANCEL));
    CheckRadioButton(IDC_ITEM_THIS, IDC_ITEM_ON, IDC_ITEM_THIS);
    return TRUE;
}

void ItemRangeDlg::OnOK()
{
    iChoice = IsDlgButtonChecked(IDC_ITEM_ON) == BST_CHECKED ? 1 : 0;
    BDlg::OnOK();
}
