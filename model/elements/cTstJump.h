#pragma once
// A test's time limit and where the learner goes after passing or failing.

#include "model/elements/cElem.h"

class cTstJump : public cElem {
    LXR_DECLARE_SERIAL(cTstJump)
public:
    cTstJump();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    int iTimeLimit = 0;    // 1: the test is timed
    int iBranch = 0;       // 1: the result decides where the learner goes
    int iPassTarget = 0;   // 0 to 4 fixed choices, 5 szPassTarget, 6 a further choice
    int iFailTarget = 0;   // the same for a fail, 5 szFailTarget
    int iPassNewWin = 0;
    int iFailNewWin = 0;
    int iJump1 = 0;
    int iJump2 = 0;
    int iJump3 = 0;
    float fMinutes = 0.0f;  // time limit in minutes
    // The longest limit a page can time: browsers run a timer of more than
    // 2^31 - 1 milliseconds at once.
    static constexpr int kMostMinutes = 35791;
    CString szPassTarget;   // one line
    CString szFailTarget;   // one line
};
