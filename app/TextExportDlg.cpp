/*
 * Asks which parts of the course the text export should write and leaves the answer in public
 * fields for the caller to read after the dialog closes. The radio buttons drive OnChoice, which
 * enables the check boxes only for the third choice, and OnOK turns the controls into numbers.
 */
#include "app/TextExportDlg.h"

#include "app/PassDlgText.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/passes.h"

namespace {

constexpr UINT IDS_EXPORT_CAPTION = 16010;
constexpr UINT IDS_EXPORT_OK = 16673;
constexpr UINT kChecks[] = {IDC_EXPORT_FAQ, IDC_EXPORT_GLOSS, IDC_EXPORT_CONTACTS};

} // namespace

BEGIN_MESSAGE_MAP(TextExportDlg, CDialog)
    ON_BN_CLICKED(IDC_EXPORT_ALL, OnChoice)
    ON_BN_CLICKED(IDC_EXPORT_CONTENT, OnChoice)
    ON_BN_CLICKED(IDC_EXPORT_CHOSEN, OnChoice)
END_MESSAGE_MAP()

TextExportDlg::TextExportDlg(CWnd* parent) : CDialog(IDD_TEXT_EXPORT, parent) {}

BOOL TextExportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_EXPORT_ALL, IDC_EXPORT_CHOSEN, IDC_EXPORT_ALL);
    SetWindowText(LoadResString(IDS_EXPORT_CAPTION));
    SetDlgItemText(IDOK, LoadResString(IDS_EXPORT_OK).GetString());
    SetDlgItemText(IDCANCEL, LoadResString(IDS_CANCEL).GetString());
    constexpr UINT texts[] = {IDC_EXPORT_ALL, IDC_EXPORT_CONTENT, IDC_EXPORT_CHOSEN,
                              IDC_EXPORT_FAQ, IDC_EXPORT_GLOSS,   IDC_EXPORT_CONTACTS};
    SetPassControlTexts(this, texts, static_cast<int>(std::size(texts)));
    // Checking a radio button from code sends no click, so the check boxes get their first state
    // by this direct call.
    OnChoice();
    return TRUE;
}

void TextExportDlg::OnChoice()
{
    const BOOL chosen = IsDlgButtonChecked(IDC_EXPORT_CHOSEN) == BST_CHECKED;
    for (UINT id : kChecks)
        GetDlgItem(static_cast<int>(id))->EnableWindow(chosen);
}

// The controls are read before the base class closes the dialog; after a cancel iChoice is still
// -1. Disabled boxes keep their ticks: choose the parts, tick the FAQ, then go back to everything,
// and the result is iChoice 0 with bFaq 1. A caller must therefore look at iChoice first.
void TextExportDlg::OnOK()
{
    iChoice = IsDlgButtonChecked(IDC_EXPORT_CHOSEN) ? 2 : IsDlgButtonChecked(IDC_EXPORT_CONTENT) ? 1 : 0;
    bFaq = IsDlgButtonChecked(IDC_EXPORT_FAQ) == BST_CHECKED ? 1 : 0;
    bGloss = IsDlgButtonChecked(IDC_EXPORT_GLOSS) == BST_CHECKED ? 1 : 0;
    bContacts = IsDlgButtonChecked(IDC_EXPORT_CONTACTS) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
