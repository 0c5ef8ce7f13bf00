/*
 * Offers three radio buttons whose position in kRadios is the value of iChoice, so the array order
 * must match the encoding numbers.
 */
#include "app/EncodingDlg.h"

#include "app/PassDlgText.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/passes.h"

namespace {

constexpr UINT IDS_ENCODING_CAPTION = 25113;
constexpr UINT kRadios[] = {IDC_ENCODING_ANSI, IDC_ENCODING_UTF8, IDC_ENCODING_UNICODE};

} // namespace

EncodingDlg::EncodingDlg(CWnd* parent) : BDlg(IDD_ENCODING, parent) {}

BOOL EncodingDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDS_ENCODING_CAPTION));
    SetPassControlTexts(this, kRadios, static_cast<int>(std::size(kRadios)));
    btnOk.Bind(IDOK, this);
    btnCancel.Bind(IDCANCEL, this);
    // A value outside 0 to 2 would index past kRadios; -1, the initial value, opens on ANSI.
    const int choice = iChoice >= 0 && iChoice <= 2 ? iChoice : 0;
    CheckRadioButton(IDC_ENCODING_ANSI, IDC_ENCODING_UNICODE, static_cast<int>(kRadios[choice]));
    return TRUE;
}

void EncodingDlg::OnOK()
{
    // Stays 0 if no button is checked.
    iChoice = 0;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(static_cast<int>(kRadios[i])) == BST_CHECKED)
            iChoice = i;
    BDlg::OnOK();
}
