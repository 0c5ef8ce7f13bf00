#pragma once
// Asks for the file name and language of a new user lexicon. After IDOK
// the caller reads szNewFolder (no trailing slash), szNewName (always with
// the ".tlx" extension) and iNewLang.

#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <cstdint>
#include <vector>

class NewLexDlg : public BDlg {
public:
    explicit NewLexDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString szNewName;
    CString szNewFolder;
    std::int16_t iSession = 0;
    std::int16_t iNewLang = 0;
    std::vector<int> iLangIds;
    std::vector<CString> szLangCodes;
    std::vector<CString> szLangNames;
    int iLangCount = 0;
    TextButton btnOk;
    TextButton btnHelp;
    TextButton btnCancel;
    TextButton btnBrowse;

protected:
    void OnBrowse();
    void OnNameKillFocus();
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
