#pragma once
// The dialog that saves the course's pictures as a graphics set under a
// typed name: the name is cleaned as it is typed, an existing set is
// replaced after a question (or at once with its check box), and the dialog
// ends with IDOK only once the set's list was written. Enter does not end it.

#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <array>
#include <vector>

class CTovrin1Doc;

class GraphSetDlg : public BDlg {
public:
    static constexpr int kMaxSets = 100;

    explicit GraphSetDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: the set names, entry 0 the standard set's display name. Out after
    // IDOK: the count after a new set was added, or the replaced set's index.
    int nSets = 0;
    std::vector<CString> szSets;
    int iMatch = 0;
    int iExists = 0;
    int iKeepOwn = 0;
    CString szName;
    CString szSaved;   // after IDOK: the name the set was saved under
    CTovrin1Doc* pDoc = nullptr;

protected:
    void OnNameChange();
    void OnNameKillFocus();
    void ApplySet();
    void OnCancelBtn();
    DECLARE_MESSAGE_MAP()

private:
    std::array<TextButton, 2> m_buttons;
    CString m_lastCleaned;
};
