#include "ui/MsgBoxDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/ui.h"
#include "ui/GrowingText.h"

namespace {

constexpr UINT kIconBits = 0x30;
constexpr UINT kInformationBit = 0x40;
constexpr int kYesGap = 5;

void Place(CWnd* button, const CRect& where)
{
    button->MoveWindow(where);
    button->ShowWindow(SW_SHOW);
}

} // namespace

BEGIN_MESSAGE_MAP(MsgBoxDlg, BDlg)
    ON_BN_CLICKED(IDYES, OnYes)
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

MsgBoxDlg::MsgBoxDlg(CWnd* parent) : BDlg(IDD_MSGBOX, parent) {}

void MsgBoxDlg::SetMessage(const CString& text, UINT type, UINT helpId)
{
    szMessage = text;
    nType = type;
    nHelpId = helpId;
}

BOOL MsgBoxDlg::OnInitDialog()
{
    BDlg::OnInitDialog();

    stIcon.SubclassDlgItem(IDC_MSGBOX_ICON, this);
    if (nType & kIconBits)
        stIcon.SetIcon(LoadStandardIcon(IDI_WARNING));
    else if (nType & kInformationBit)
        stIcon.SetIcon(LoadStandardIcon(IDI_INFORMATION));
    else
        stIcon.ShowWindow(SW_HIDE);

    TextButton* buttons[] = {&btnOk, &btnCancel, &btnYes, &btnNo};
    const UINT ids[] = {IDOK, IDCANCEL, IDYES, IDNO};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->Bind(ids[i], this);
        buttons[i]->ShowWindow(SW_HIDE);
    }

    const CRect placeA = RectInDialog(*this, btnOk);
    const CRect placeB = RectInDialog(*this, btnCancel);

    const ResourceModule& module = ResourceModule::Current();
    btnYes.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_YES)));
    btnNo.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_NO)));
    btnOk.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_OK)));
    btnCancel.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_CANCEL)));

    switch (nType & MB_TYPEMASK) {
    case MB_OK:
        Place(&btnOk, placeA);
        break;
    case MB_OKCANCEL:
        Place(&btnOk, placeA);
        Place(&btnCancel, placeB);
        break;
    case MB_YESNOCANCEL: {
        const CRect yes(2 * placeA.left - placeA.right - kYesGap, placeA.top, 2 * placeA.left - placeA.right - kYesGap + placeA.Width(),
                        placeA.bottom);
        Place(&btnYes, yes);
        Place(&btnNo, placeA);
        Place(&btnCancel, placeB);
        break;
    }
    case MB_YESNO:
        Place(&btnYes, placeA);
        Place(&btnNo, placeB);
        break;
    default:
        break;
    }

    SetWindowText(FilterResString(module.GetString(IDS_APP_TITLE)));
    ShowMessageText();

    // Return answers with the button the caller made the default, and the
    // focus starts on it: a box whose safe answer is its second button
    // never takes the first at a blind Return.
    const UINT answer = static_cast<UINT>(DefaultMessageBoxResult(nType));
    for (int i = 0; i < 4; ++i) {
        if (ids[i] == answer) {
            SetDefID(answer);
            GotoDlgCtrl(buttons[i]);
            return FALSE;
        }
    }
    return TRUE;
}

void MsgBoxDlg::ShowMessageText()
{
    if (CWnd* text = GetDlgItem(IDC_MSGBOX_TEXT))
        ShowGrowingText(*this, *text, szMessage, {&btnOk, &btnCancel, &btnYes, &btnNo});
}

void MsgBoxDlg::OnYes() { EndDialog(IDYES); }

void MsgBoxDlg::OnNo() { EndDialog(IDNO); }

int ShowMessageBoxDialog(const CString& text, UINT type, UINT helpId)
{
    // Named no parent, the box is owned by the window the author works in
    // (a file dialog's panel too), else by the main window.
    MsgBoxDlg box(nullptr);
    box.SetMessage(text, type, helpId);
    return static_cast<int>(box.DoModal());
}

void RouteMessageBoxesToDialog() { SetMessageBoxHandler(ShowMessageBoxDialog); }
