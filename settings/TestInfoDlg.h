#pragma once
// How the site controls a learner's progress: freely, by the tests taken
// or by the tests passed. OK stores the choice into the course's
// test-server element (made then when the course has none) and marks the
// course modified; Cancel leaves the course as it was.

#include "settings/DialogTips.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

class CTovrin1Doc;

class TestInfoDlg : public BDlg {
public:
    explicit TestInfoDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;

    // The radio a stored value selects: 0 for any value but 1 and 2.
    static int Choice(int stored);

protected:
    void OnOK() override;

private:
    TextButton m_ok;
    TextButton m_cancel;
    DialogTips m_tips;
};
