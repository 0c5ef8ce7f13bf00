#include "ui/MoveRowDlg.h"

#include "resources/dialogs/smalldlgs.h"
#include "ui/ControlCaption.h"

namespace {

// The index of the checked button of a group of three, 0 when none is.
int CheckedIndex(const CWnd& dlg, int first)
{
    for (int i = 0; i < 3; ++i)
        if (dlg.IsDlgButtonChecked(first + i) == BST_CHECKED)
            return i;
    return 0;
}

} // namespace

MoveRowDlg::MoveRowDlg(CWnd* parent) : CDialog(IDD_MOVE_ROW, parent) {}

BOOL MoveRowDlg::OnInitDialog()
{
    SetWindowText(LoadResString(IDD_MOVE_ROW));
    SetDlgItemText(IDOK, LoadResString(1));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    for (int id = IDC_MOVE_ROW_PICTURE1; id <= IDC_MOVE_ROW_SOUND3; ++id)
        SetDlgItemText(id, ControlCaption(static_cast<UINT>(id)));
    if (iMode == 1) {
        SetDlgItemText(IDC_MOVE_ROW_PICTURE1, ControlCaption(IDS_MOVE_ROW_PICTURE_TRAVELS));
        SetDlgItemText(IDC_MOVE_ROW_PICTURE2, ControlCaption(IDS_MOVE_ROW_PICTURE_STAYS));
        SetDlgItemText(IDC_MOVE_ROW_SOUND1, ControlCaption(IDS_MOVE_ROW_SOUND_TRAVELS));
        SetDlgItemText(IDC_MOVE_ROW_SOUND2, ControlCaption(IDS_MOVE_ROW_SOUND_STAYS));
        GetDlgItem(IDC_MOVE_ROW_PICTURE3)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_MOVE_ROW_SOUND3)->ShowWindow(SW_HIDE);
    }
    for (int i = 0; i < 3; ++i) {
        if (!(iPictureMask & (1 << i)))
            GetDlgItem(IDC_MOVE_ROW_PICTURE1 + i)->EnableWindow(FALSE);
        if (!(iAudioMask & (1 << i)))
            GetDlgItem(IDC_MOVE_ROW_SOUND1 + i)->EnableWindow(FALSE);
    }
    if (iPicture >= 0 && iPicture < 3)
        CheckRadioButton(IDC_MOVE_ROW_PICTURE1, IDC_MOVE_ROW_PICTURE3, IDC_MOVE_ROW_PICTURE1 + iPicture);
    if (iAudio >= 0 && iAudio < 3)
        CheckRadioButton(IDC_MOVE_ROW_SOUND1, IDC_MOVE_ROW_SOUND3, IDC_MOVE_ROW_SOUND1 + iAudio);
    return CDialog::OnInitDialog();
}

void MoveRowDlg::OnOK()
{
    iPicture = CheckedIndex(*this, IDC_MOVE_ROW_PICTURE1);
    iAudio = CheckedIndex(*this, IDC_MOVE_ROW_SOUND1);
    iPictureMask = iPicture;
    iAudioMask = iAudio;
    EndDialog(IDOK);
}
