#pragma once
// The test's display and feedback options: seven on/off options and the
// feedback setting of the test head. LoadFrom fills the members from a
// head, StoreInto writes them back; only the caller decides whether (after
// OK) and converts the feedback when the setting changed.

#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"

#include <memory>

class cTestInfo;
class cTstHead;

class TstOptDlg : public BDlg {
public:
    explicit TstOptDlg(CWnd* parent = nullptr);
    ~TstOptDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void LoadFrom(const cTstHead& head, const cTestInfo* info);
    void StoreInto(cTstHead& head) const;

    int iShowWrong = 0;
    int iShowScore = 0;
    int iFeedback = -1;
    int iNumber = 0;
    int iLearner = 0;
    int iRight = 0;
    int iOwnPage = 0;
    int iRetry = 0;
    int iServerSide = 0;

protected:
    void OnFeedbackChoice(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void UpdateControls();
    std::unique_ptr<CToolTipCtrl> m_tips;
};
