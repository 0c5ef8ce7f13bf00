#pragma once
// What the text export writes: everything (0), the chapters with the FAQ,
// glossary and contacts (1), or the chapters with the parts checked (2).

#include "platform/window/Dialog.h"

class TextExportDlg : public CDialog {
public:
    explicit TextExportDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int iChoice = -1;
    int bFaq = 0;
    int bGloss = 0;
    int bContacts = 0;

protected:
    void OnChoice();
    DECLARE_MESSAGE_MAP()
};
