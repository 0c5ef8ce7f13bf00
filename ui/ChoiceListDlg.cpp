#include "ui/ChoiceListDlg.h"

#include "resources/dialogs/smalldlgs.h"
#include "ui/ControlCaption.h"

BEGIN_MESSAGE_MAP(ChoiceListDlg, BDlg)
    ON_BN_CLICKED(IDC_CHOICE_LIST_ON, OnListOn)
END_MESSAGE_MAP()

ChoiceListDlg::ChoiceListDlg(CWnd* parent) : BDlg(IDD_CHOICE_LIST, parent) {}

BOOL ChoiceListDlg::OnInitDialog()
{
    SetWindowText(LoadResString(IDD_CHOICE_LIST));
    SetDlgItemText(IDC_CHOICE_LIST_ON, ControlCaption(IDC_CHOICE_LIST_ON));
    SetDlgItemText(IDC_CHOICE_LIST_LABEL, ControlCaption(IDC_CHOICE_LIST_LABEL));
    SetDlgItemText(IDOK, LoadResString(IDS_CHOICE_LIST_OK));
    btnOK.Bind(IDOK, this);
    btnCancel.Bind(IDCANCEL, this);
    CWnd* list = GetDlgItem(IDC_CHOICE_LIST_TEXT);
    if (iUseList < 1) {
        CheckDlgButton(IDC_CHOICE_LIST_ON, BST_UNCHECKED);
        list->EnableWindow(FALSE);
        list->SetWindowText(u"");
    } else {
        CheckDlgButton(IDC_CHOICE_LIST_ON, BST_CHECKED);
        list->EnableWindow(TRUE);
        szChoices.Replace(u"|", u"\r\n");
        list->SetWindowText(szChoices);
    }
    return BDlg::OnInitDialog();
}

void ChoiceListDlg::OnListOn()
{
    GetDlgItem(IDC_CHOICE_LIST_TEXT)->EnableWindow(IsDlgButtonChecked(IDC_CHOICE_LIST_ON) == BST_CHECKED);
}

void ChoiceListDlg::OnOK()
{
    if (IsDlgButtonChecked(IDC_CHOICE_LIST_ON) == BST_CHECKED) {
        iUseList = 1;
        GetDlgItemText(IDC_CHOICE_LIST_TEXT, szChoices);
        szChoices.Replace(u"\r", u"|");
        szChoices.Remove(u'\n');
    } else {
        iUseList = 0;
        szChoices.Empty();
    }
    EndDialog(IDOK);
}
