#pragma once
// One test's scoring on a test server and its branching: the test's
// parameter element (id, notes, up to 19 name/value pairs shown), its
// branching element (time limit, where passing and failing lead, the shared
// setting) and four settings of the test head. Both elements are made on
// opening when missing and stay. The test id is stored on leaving its edit
// by the test id rule; Done and the tool bar's close store the rest and end
// with IDOK; Esc stores nothing and puts back the id the test had. A time
// limit or an attempts allowed that the test pages cannot hold is refused
// with a message where it is left (the field keeps the text; the focus
// goes where the author sent it), and again by Done, which keeps the
// dialog open with the field focused.

#include "assessment/TstCtl.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"

#include <array>
#include <memory>

class cTstHead;
class cTstJump;
class cTstParm;

class TstParmDlg : public BaseDlg {
public:
    static constexpr int kPairRows = 19;

    explicit TstParmDlg(CWnd* parent = nullptr);
    ~TstParmDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSpellCheck() override;

    // Writes the controls into the three elements; a parameter element left
    // with nothing in it and no server testing is removed. False, with
    // nothing written, when a number is refused.
    bool Store();
    // The shared branching setting to every test of the course.
    void OnApplyToAllTests();

    // In: set by the opener.
    cTstHead* p_tstHead = nullptr;
    POSITION posHead = nullptr;
    int iTestChapter = 0;
    CString szTarget;
    // Out: the elements after the run (the parameters may be gone).
    cTstParm* p_tstParm = nullptr;
    POSITION posTstParm = nullptr;
    cTstJump* p_tstJump = nullptr;
    POSITION posTstJump = nullptr;

    int iReportKind = 0;    // the course's reporting kind
    int iServerTest = 0;
    int iPairCnt = -1;
    int iShared = 0;
    int iReadyParm = 0;

protected:
    void OnDone();
    void OnPairCount();
    void OnKillFocusTestId();
    void OnPassMarkCheck();
    void OnKillFocusPassMark();
    void OnKillFocusAttempts();
    void OnBranchCheck();
    void OnPassChoice(UINT id);
    void OnFailChoice(UINT id);
    void OnSharedCheck();
    void OnApplyButton() { OnApplyToAllTests(); }
    void OnResultsCheck();
    void OnServerResultsCheck();
    void OnSpellButton() { OnSpellCheck(); }
    DECLARE_MESSAGE_MAP()

private:
    bool Checked(UINT id) const;
    void SetChecked(UINT id, bool on);
    void Enable(UINT id, bool on);
    void ShowMinutes(float minutes);
    // The message, then the field focused with its text selected.
    void Refuse(UINT field, UINT message);
    bool NumbersKept();
    // Says `message` about the text `field` is left with, unless it was
    // said about that very text when the field was left before: the
    // keyboard coming back to the field after the word and leaving it again
    // brings nothing new to say.
    void SayOnLeaving(UINT field, UINT message, const CString& text);
    void SetResultsFromHead();
    bool LmsNextChoice() const;

    std::unique_ptr<TstCtl> m_ctl;
    std::unique_ptr<Cedit2> m_text;
    std::unique_ptr<Cedit2> m_inst;
    std::array<CEdit, 20> m_names;
    std::array<CEdit, 20> m_values;
    CSpinButtonCtrl m_spin;
    bool m_ended = false;
    // The text each number field was refused with when last left; empty
    // once it holds a number it keeps.
    CString m_saidMinutes;
    CString m_saidAttempts;
};
