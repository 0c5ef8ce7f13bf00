#pragma once
// Whether a pass that starts at a chapter or a page stays within it (0) or
// goes on through the following ones (1). The wording speaks of pages when
// bPage is 1, of chapters otherwise.

#include "ui/BDlg.h"
#include "ui/TextButton.h"

class ItemRangeDlg : public BDlg {
public:
    explicit ItemRangeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString szCaption;
    CString szOkText;
    int iChoice = -1;
    int bPage = 0;

    TextButton btnOk;
    TextButton btnCancel;
};
