#pragma once
// Where the course's test results go and how learners are identified:
// nowhere, to the course's own test server, or to a learning-management
// system of one of the program's profiles, each target with its own
// layout. The dialog edits working values (LmsSettings); a new target
// changes only them. OK and the close box store them into the course,
// Escape drops them. What acts on the course at once: the naming of its
// tests, and the 16-digit test identifiers a kind-2 target asks for.

#include "settings/DialogTips.h"
#include "settings/LmsSettings.h"
#include "platform/window/ComboBox.h"
#include "platform/window/SpinButtonCtrl.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

class CTovrin1Doc;

class LmsDlg : public BDlg {
public:
    explicit LmsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;
    LmsSettings settings;

protected:
    void OnOK() override;
    void OnClose();
    void OnChoice();
    void OnSstMode(UINT id);
    void OnPasswords();
    void OnPasswordTyped(UINT id);
    void OnFirstPasswordTyped();
    void OnSstFileBox();
    void OnSstFileDone();
    void OnCourseIdDone();
    void OnOption(UINT id);
    void OnPairCount();
    void OnVerify();
    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void ShowValues();
    void ApplyLayout();
    void ShowBlock(bool server, bool lms);
    void EnableServer(bool on);
    void ShowPairRows();
    void PlaceServerFields(bool lowered);
    void NameTests();
    bool Store();
    void Show(UINT id, bool on);
    void Enable(UINT id, bool on);

    CComboBox m_choice;
    CSpinButtonCtrl m_spin;
    GroupBox m_serverGroup;
    GroupBox m_regGroup;
    GroupBox m_optionGroup;
    TextButton m_verify;
    TextButton m_ok;
    DialogTips m_tips;
    // The course identifier's and script address's places in the server
    // block, and in the learning-management layout below the options.
    CRect m_serverPlaces[4];
    bool m_ready = false;
};
