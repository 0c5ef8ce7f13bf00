/*
 * Sets up the find bar's texts and passes a click on its button to the host window as a command;
 * the search itself is the host's work.
 */
#include "ui/FindFieldDlg.h"

#include "resources/dialogs/smalldlgs.h"
#include "ui/ControlCaption.h"

BEGIN_MESSAGE_MAP(FindFieldDlg, BDlg)
    ON_BN_CLICKED(IDC_FIND_FIELD_FIND, OnFind)
END_MESSAGE_MAP()

FindFieldDlg::FindFieldDlg(CWnd* parent) : BDlg(IDD_FIND_FIELD, parent) {}

BOOL FindFieldDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CString caption = LoadResString(IDS_FIND_FIELD_CAPTION);
    // An ampersand marks an access key on a button, but a title bar would show it.
    caption.Remove(u'&');
    SetWindowText(caption);
    SetDlgItemText(IDC_FIND_FIELD_LABEL, ControlCaption(IDC_FIND_FIELD_LABEL));
    SetDlgItemText(IDC_FIND_FIELD_FIND, ControlCaption(IDC_FIND_FIELD_FIND));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    btnFind.Bind(IDC_FIND_FIELD_FIND, this);
    btnCancel.Bind(IDCANCEL, this);
    return TRUE;
}

void FindFieldDlg::OnFind()
{
    if (CWnd* host = GetParent())
        host->SendMessage(WM_COMMAND, IDC_FIND_FIELD_FIND, 0);
}

// Hiding instead of ending the dialog keeps the typed text for the next showing.
void FindFieldDlg::OnCancel() { ShowWindow(SW_HIDE); }
