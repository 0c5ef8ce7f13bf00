/*
 * Converts a column's choices from one line joined by "|" to one choice per line for editing, and
 * back on OK. OnInitDialog fills the controls from iUseList and szChoices, OnListOn enables the
 * edit box to match the tick, and OnOK writes both fields before it closes the dialog.
 */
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
    // Any flag below 1, a negative one too, opens the dialog unticked.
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
        CString lines;
        GetDlgItemText(IDC_CHOICE_LIST_TEXT, lines);
        // The course keeps a column's choices in one line apart by "|", so
        // a choice holding one would come back as two.
        if (lines.Find(u'|') >= 0) {
            AfxMessageBox(IDS_CHOICE_LIST_BAR, MB_OK | MB_ICONWARNING);
            const int bar = lines.Find(u'|');
            CWnd* list = GetDlgItem(IDC_CHOICE_LIST_TEXT);
            list->SetFocus();
            // The end position is exclusive: a bar at index 4 is selected as 4 to 5.
            list->SendMessage(EM_SETSEL, static_cast<WPARAM>(bar), static_cast<LPARAM>(bar + 1));
            return;
        }
        iUseList = 1;
        szChoices = lines;
        // CR becomes the separator and LF is dropped, so "red", CR LF, "blue" is kept as
        // "red|blue".
        szChoices.Replace(u"\r", u"|");
        szChoices.Remove(u'\n');
    } else {
        // Unticking discards the choices, even text still standing in the disabled box.
        iUseList = 0;
        szChoices.Empty();
    }
    EndDialog(IDOK);
}
