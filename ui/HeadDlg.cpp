#include "ui/HeadDlg.h"

#include "model/elements/cHead.h"
#include "resources/dialogs/smalldlgs.h"
#include "ui/ControlCaption.h"

BEGIN_MESSAGE_MAP(HeadDlg, BDlg)
    ON_BN_CLICKED(IDC_HEAD_REMOVE, OnRemove)
END_MESSAGE_MAP()

HeadDlg::HeadDlg(CWnd* parent) : BDlg(IDD_HEAD, parent), p_tipCtrl(std::make_unique<CToolTipCtrl>()) {}

HeadDlg::~HeadDlg() = default;

BOOL HeadDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDD_HEAD));
    for (UINT id : {IDC_HEAD_TEXT2_LABEL, IDC_HEAD_TEXT_LABEL, IDC_HEAD_TEXT3_LABEL, IDC_HEAD_REMOVE,
                    IDC_HEAD_NO_TOP_NAV, IDC_HEAD_OPTION2})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    btnRemove.Bind(IDC_HEAD_REMOVE, this);
    SetDlgItemText(IDOK, LoadResString(1));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    btnOK.Bind(IDOK, this);
    btnCancel.Bind(IDCANCEL, this);

    if (p_tipCtrl->Create(this)) {
        p_tipCtrl->SetMaxTipWidth(250);
        p_tipCtrl->AddTool(GetDlgItem(IDC_HEAD_OPTION2), LoadResString(IDS_HEAD_OPTION2_TIP));
        p_tipCtrl->AddTool(GetDlgItem(IDC_HEAD_NO_TOP_NAV), LoadResString(IDS_HEAD_NO_TOP_NAV_TIP));
        p_tipCtrl->Activate(TRUE);
    }

    if (p_head) {
        SetDlgItemText(IDC_HEAD_TEXT3, p_head->szText3);
        SetDlgItemText(IDC_HEAD_TEXT, p_head->szText);
        SetDlgItemText(IDC_HEAD_TEXT2, p_head->szText2);
        CheckDlgButton(IDC_HEAD_NO_TOP_NAV, p_head->iNoTopNav ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_HEAD_OPTION2, p_head->iOption2 ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

void HeadDlg::OnOK()
{
    if (p_head) {
        CString text;
        GetDlgItemText(IDC_HEAD_TEXT3, text);
        p_head->SetText3(text);
        GetDlgItemText(IDC_HEAD_TEXT, text);
        p_head->SetText(text);
        GetDlgItemText(IDC_HEAD_TEXT2, text);
        p_head->SetText2(text);
        p_head->iNoTopNav = IsDlgButtonChecked(IDC_HEAD_NO_TOP_NAV) == BST_CHECKED ? 1 : 0;
        p_head->iOption2 = IsDlgButtonChecked(IDC_HEAD_OPTION2) == BST_CHECKED ? 1 : 0;
    }
    EndDialog(IDOK);
}

void HeadDlg::OnRemove()
{
    if (AfxMessageBox(LoadResString(IDS_HEAD_REMOVE_ASK), MB_OKCANCEL | MB_ICONWARNING) == IDOK)
        EndDialog(HEAD_REMOVED);
}
