#include "ui/NewLexDlg.h"

#include "platform/core/Resources.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/ComboBox.h"
#include "resources/dialogs/spelling.h"
#include "ui/BFDlg.h"
#include "ui/ControlCaption.h"
#include "ui/SpellTables.h"

BEGIN_MESSAGE_MAP(NewLexDlg, BDlg)
    ON_BN_CLICKED(IDC_NEW_LEX_BROWSE, OnBrowse)
    ON_EN_KILLFOCUS(IDC_NEW_LEX_NAME, OnNameKillFocus)
    ON_BN_CLICKED(IDC_SPELL_HELP, OnHelp)
END_MESSAGE_MAP()

NewLexDlg::NewLexDlg(CWnd* parent) : BDlg(IDD_NEW_LEXICON, parent) {}

BOOL NewLexDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CString caption = LoadResString(IDS_NEW_LEXICON_CAPTION);
    caption.Remove(u'&');
    SetWindowText(caption);
    for (UINT id : {IDC_NEW_LEX_LANGUAGE_LABEL, IDC_NEW_LEX_NAME_LABEL, IDC_NEW_LEX_BROWSE, IDC_SPELL_HELP})
        SetDlgItemText(id, ControlCaption(id));
    btnOk.Bind(IDOK, this);
    btnHelp.Bind(IDC_SPELL_HELP, this);
    btnCancel.Bind(IDCANCEL, this);
    btnBrowse.Bind(IDC_NEW_LEX_BROWSE, this);
    btnOk.SetWindowText(LoadResString(IDOK));
    btnCancel.SetWindowText(LoadResString(IDCANCEL));
    if (SpellHelpHidden())
        btnHelp.ShowWindow(SW_HIDE);

    LanguageTable languages;
    languages.Load();
    szLangCodes = languages.codes;
    szLangNames = languages.names;
    iLangIds = languages.ids;
    iLangCount = static_cast<int>(std::min(szLangNames.size(), iLangIds.size()));
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_LEX_LANGUAGE));
    for (int i = 0; i < iLangCount; ++i)
        combo->AddString(szLangNames[static_cast<std::size_t>(i)]);
    const int main = languages.IndexOfCode(MainLexiconCode(SSCE_GetMainLexFiles()));
    if (main >= 0 && main < iLangCount)
        combo->SetCurSel(main);
    btnOk.EnableWindow(FALSE);
    return TRUE;
}

void NewLexDlg::OnNameKillFocus()
{
    CString text;
    GetDlgItemText(IDC_NEW_LEX_NAME, text);
    text.Trim();
    text.Replace(u"\\", u"/");
    const int slash = text.ReverseFind(u'/');
    CString name = text.Mid(slash + 1);
    if (!name.IsEmpty()) {
        const int dot = name.ReverseFind(u'.');
        if (dot < 0)
            name += u".tlx";
        else if (name.Mid(dot).CompareNoCase(u".tlx") != 0)
            name = name.Left(dot) + u".tlx";
    }
    if (slash < 0) {
        SetDlgItemText(IDC_NEW_LEX_NAME, name);
        btnOk.EnableWindow(!name.IsEmpty());
        return;
    }
    const CString folder = text.Left(slash + 1);
    if (name.IsEmpty()) {
        SetDlgItemText(IDC_NEW_LEX_NAME, text);
        return;
    }
    btnOk.EnableWindow(TRUE);
    const bool lexiconFolder = LexiconFolderWithSlash(folder).CompareNoCase(LexiconFolderWithSlash(szLexDir)) == 0;
    SetDlgItemText(IDC_NEW_LEX_NAME, lexiconFolder ? name : folder + name);
}

void NewLexDlg::OnBrowse()
{
    const CString filter = LoadResString(IDS_LEXICON_FILTER) + u"|*.tlx||";
    BFDlg dialog(TRUE, nullptr, u"", OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                 filter.GetString(), this);
    dialog.m_ofn.lpstrInitialDir = szLexDir.GetString();
    const CString title = LoadResString(IDS_NEW_LEXICON_CAPTION);
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    SetDlgItemText(IDC_NEW_LEX_NAME, dialog.GetPathName());
    OnNameKillFocus();
}

void NewLexDlg::OnOK()
{
    // Put the typed name into its final form even when OK is pressed
    // straight from the edit.
    OnNameKillFocus();
    CString text;
    GetDlgItemText(IDC_NEW_LEX_NAME, text);
    text.Trim();
    text.Replace(u"\\", u"/");
    const int slash = text.ReverseFind(u'/');
    if (text.Mid(slash + 1).IsEmpty())
        return;
    const int selected = static_cast<CComboBox*>(GetDlgItem(IDC_NEW_LEX_LANGUAGE))->GetCurSel();
    if (selected >= 0 && selected < iLangCount)
        iNewLang = static_cast<std::int16_t>(iLangIds[static_cast<std::size_t>(selected)]);
    else
        iNewLang = static_cast<std::int16_t>(SpellLanguageId(MainLexiconCode(SSCE_GetMainLexFiles())));
    if (slash < 0) {
        szNewName = text;
        szNewFolder = szLexDir;
        if (szNewFolder.GetLength() > 1 && szNewFolder[szNewFolder.GetLength() - 1] == u'/')
            szNewFolder = szNewFolder.Left(szNewFolder.GetLength() - 1);
    } else {
        szNewName = text.Mid(slash + 1);
        szNewFolder = text.Left(slash);
    }
    BDlg::OnOK();
}

void NewLexDlg::OnHelp() { OpenSpellHelp(); }
