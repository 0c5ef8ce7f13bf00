#pragma once
// The offer to view the site a run has just written: its start page, its
// small-screen page, or nothing. The caller may preset iResult to -1 to
// disable the small-screen button, and set szNote to a text said below the
// question (the box grows to show it); after the run iResult is 1 (the
// start page), 2 (the small-screen page) or 0 (Close, or the window
// closed).

#include "ui/BDlg.h"
#include "ui/TextButton.h"

class ViewNowDlg : public BDlg {
public:
    explicit ViewNowDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    int iResult = 0;
    CString szNote;
    TextButton btnClose;
    TextButton btnSite;
    TextButton btnSmall;

protected:
    void OnViewSite();
    void OnViewSmall();
    void OnCloseButton();
    DECLARE_MESSAGE_MAP()
};
