#pragma once
// The question points of the course, a test or one question: seven values
// and the partial-credit switch. The level radios only choose which
// element OK stores into; Reset acts on the course at once and stays when
// the dialog is cancelled. The opener reads the request back afterwards,
// however the dialog ended.

#include "settings/DialogTips.h"
#include "settings/TestPoints.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

class TstPtsDlg : public BDlg {
public:
    TstPtsDlg(CTovrin1Doc& doc, TestPointsRequest& request);

    BOOL OnInitDialog() override;

    // The level whose radio is selected (the course's when none is).
    int SelectedLevel() const;

protected:
    void OnOK() override;
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    void ShowValues();

    TestPoints m_points;
    TextButton m_buttons[3];
    DialogTips m_tips;
};
