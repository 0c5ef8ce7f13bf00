/*
 * Lets the user edit the side-menu script as plain text, with SideMenuScript doing the file work.
 * OnInitDialog reads the script into szText and the edit control; the two save handlers read the
 * control back before writing. Each handler builds its own SideMenuScript from the document's
 * folders, so pDoc must be set before the dialog opens.
 */
#include "appearance/SideMenuDlg.h"

#include "appearance/SideMenuScript.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/MessageBox.h"
#include "resources/dialogs/graphics.h"
#include "ui/ControlCaption.h"

namespace {

void Report(UINT id, const CString& path)
{
    CString text;
    text.Format(LoadResString(id), path);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

} // namespace

BEGIN_MESSAGE_MAP(SideMenuDlg, BDlg)
    ON_BN_CLICKED(IDC_SIDEMENU_SAVE, OnSave)
    ON_BN_CLICKED(IDC_SIDEMENU_SAVE_DEFAULT, OnSaveDefault)
    ON_BN_CLICKED(IDC_SIDEMENU_DELETE, OnDeleteCopy)
END_MESSAGE_MAP()

SideMenuDlg::SideMenuDlg(CWnd* parent) : BDlg(IDD_SIDEMENU, parent), pToolTip(std::make_unique<CToolTipCtrl>()) {}

SideMenuDlg::~SideMenuDlg() = default;

BOOL SideMenuDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDS_SIDEMENU_CAPTION));
    // Same order and number as m_buttons, since the loop below pairs them by index; Cancel is
    // bound here too but takes its caption from string 2.
    constexpr UINT kButtons[] = {IDC_SIDEMENU_SAVE, IDC_SIDEMENU_SAVE_DEFAULT, IDCANCEL, IDC_SIDEMENU_DELETE};
    for (UINT id : {IDC_SIDEMENU_SAVE, IDC_SIDEMENU_SAVE_DEFAULT, IDC_SIDEMENU_DELETE})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Bind(kButtons[i], this);
    if (pToolTip->Create(this)) {
        pToolTip->SetMaxTipWidth(250);
        const struct {
            UINT control, tip;
        } tips[] = {{IDC_SIDEMENU_SAVE, IDS_SIDEMENU_SAVE_TIP},
                    {IDC_SIDEMENU_SAVE_DEFAULT, IDS_SIDEMENU_SAVE_DEFAULT_TIP},
                    {IDC_SIDEMENU_DELETE, IDS_SIDEMENU_DELETE_TIP}};
        for (const auto& t : tips)
            pToolTip->AddTool(GetDlgItem(static_cast<int>(t.control)), LoadResString(t.tip));
        pToolTip->Activate(TRUE);
    }
    const SideMenuScript script(pDoc->szTempDir, pDoc->szProgDir);
    // Read fails only when neither the course copy nor the default can be read, so the warning
    // names the default, the last one tried, and the edit control starts empty.
    if (!script.Read(szText))
        Report(IDS_SIDEMENU_UNREADABLE, script.DefaultPath());
    SetDlgItemText(IDC_SIDEMENU_TEXT, szText);
    return TRUE;
}

BOOL SideMenuDlg::PreTranslateMessage(MSG* msg)
{
    if (pToolTip)
        pToolTip->RelayEvent(msg);
    return BDlg::PreTranslateMessage(msg);
}

void SideMenuDlg::OnSave()
{
    GetDlgItemText(IDC_SIDEMENU_TEXT, szText);
    const SideMenuScript script(pDoc->szTempDir, pDoc->szProgDir);
    if (!script.SaveCourseCopy(szText))
        Report(IDS_SIDEMENU_NOT_WRITTEN, script.CoursePath());
    EndDialog(IDOK);
}

void SideMenuDlg::OnSaveDefault()
{
    GetDlgItemText(IDC_SIDEMENU_TEXT, szText);
    const SideMenuScript script(pDoc->szTempDir, pDoc->szProgDir);
    CString path;
    // SaveDefault sets path on failure too, even when ProgramFileToWrite gives none, so the
    // warning can name a file.
    if (!script.SaveDefault(szText, path))
        Report(IDS_SIDEMENU_NOT_WRITTEN, path);
    EndDialog(IDOK);
}

void SideMenuDlg::OnDeleteCopy()
{
    // Any answer but Yes leaves the dialog open with the typed text untouched.
    if (AfxMessageBox(LoadResString(IDS_SIDEMENU_DELETE_ASK), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    SideMenuScript(pDoc->szTempDir, pDoc->szProgDir).DeleteCourseCopy();
    EndDialog(IDOK);
}
