#pragma once
// The spelling options: the engine's option switches, automatic
// correction, how many suggestions it offers and the language of its main
// lexicons. OK hands every setting to the engine, which keeps them; Cancel
// changes nothing.

#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <vector>

class SpellOptDlg : public BDlg {
public:
    explicit SpellOptDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    std::vector<CString> szLangCodes;
    std::vector<CString> szLangNames;
    std::vector<int> iMainLexIdx;   // for each language entry, its table index
    TextButton btnOk;
    TextButton btnHelp;
    TextButton btnCancel;
    GroupBox grpDepth;

protected:
    void OnHelp();
    DECLARE_MESSAGE_MAP()
};
