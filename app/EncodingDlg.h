#pragma once
// The project file's encoding: ANSI (0), UTF-8 (1) or UTF-16 (2).

#include "ui/BDlg.h"
#include "ui/TextButton.h"

class EncodingDlg : public BDlg {
public:
    explicit EncodingDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int iChoice = -1;

    TextButton btnOk;
    TextButton btnCancel;
};
