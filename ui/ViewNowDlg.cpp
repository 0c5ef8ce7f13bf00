/*
 * Lets iResult carry a preset in and the choice out: OnInitDialog consumes the preset, and each
 * button handler stores its answer before ending the dialog.
 */
#include "ui/ViewNowDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/viewnow.h"
#include "ui/ControlCaption.h"
#include "ui/GrowingText.h"

BEGIN_MESSAGE_MAP(ViewNowDlg, BDlg)
    ON_BN_CLICKED(IDC_VIEW_NOW_SITE, OnViewSite)
    ON_BN_CLICKED(IDC_VIEW_NOW_SMALL, OnViewSmall)
    ON_BN_CLICKED(IDC_VIEW_NOW_CLOSE, OnCloseButton)
END_MESSAGE_MAP()

ViewNowDlg::ViewNowDlg(CWnd* parent) : BDlg(IDD_VIEW_NOW, parent) {}

BOOL ViewNowDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    TextButton* buttons[] = {&btnClose, &btnSite, &btnSmall};
    const UINT ids[] = {IDC_VIEW_NOW_CLOSE, IDC_VIEW_NOW_SITE, IDC_VIEW_NOW_SMALL};
    for (int i = 0; i < 3; ++i)
        buttons[i]->Bind(ids[i], this);
    CString label = ControlCaption(IDC_VIEW_NOW_LABEL);
    // The blank line sets the note apart; without a note the label keeps its own caption.
    if (!szNote.IsEmpty())
        label += u"\n\n" + szNote;
    ShowGrowingText(*this, *GetDlgItem(IDC_VIEW_NOW_LABEL), label, {&btnClose, &btnSite, &btnSmall});
    btnSite.SetWindowText(ControlCaption(IDC_VIEW_NOW_SITE));
    btnSmall.SetWindowText(ControlCaption(IDC_VIEW_NOW_SMALL));
    if (iResult == -1)
        btnSmall.EnableWindow(FALSE);
    // The preset has been read by now; clearing it makes 0 the answer when the window is closed
    // without a button, where -1 would otherwise come back.
    iResult = 0;
    return TRUE;
}

void ViewNowDlg::OnViewSite()
{
    iResult = 1;
    EndDialog(IDOK);
}

void ViewNowDlg::OnViewSmall()
{
    iResult = 2;
    EndDialog(IDOK);
}

void ViewNowDlg::OnCloseButton()
{
    iResult = 0;
    EndDialog(IDCANCEL);
}
