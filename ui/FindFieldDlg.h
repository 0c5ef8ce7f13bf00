#pragma once
// The find bar of the long settings forms: a modeless window its host
// creates hidden and shows on demand. The find button sends command 1006
// (no notification, no control) to the host, which reads the text field
// 1005 and searches its own fields; Cancel only hides the bar.

#include "ui/BDlg.h"
#include "ui/TextButton.h"

class FindFieldDlg : public BDlg {
public:
    explicit FindFieldDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnCancel() override;

    TextButton btnFind;
    TextButton btnCancel;

protected:
    void OnFind();
    DECLARE_MESSAGE_MAP()
};
