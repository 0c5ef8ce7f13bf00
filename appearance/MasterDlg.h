#pragma once
// The master-course dialog. Mode 0 lists the masters, loads the selected
// one into a scratch list and folder, shows its previews, description and
// parts, and OK merges the ticked parts into the course. Mode 1 offers the
// parts the course holds, two previews and a description, and OK writes
// the master to a file the author names. Cancel changes nothing; the
// default master and whether new courses get it are kept per user.

#include "appearance/MasterChoices.h"
#include "appearance/ScrollingDlg.h"
#include "platform/core/CObList.h"
#include "ui/GroupBox.h"
#include "ui/PictWnd.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class CTovrin1Doc;
class cMaster;

class MasterDlg : public ScrollingDlg {
public:
    static constexpr int kScrollRange = 300;

    explicit MasterDlg(CWnd* parent = nullptr);
    ~MasterDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    int iMode = 0;
    CTovrin1Doc* pDoc = nullptr;
    int iApplyAtNew = 0;
    int iApplyAtNewRead = 0;
    std::array<int, MO_COUNT> iOption{};
    CString szDescription;
    CString szMasterPath;
    CString szMasterTitle;
    CString szPicture1;
    CString szPicture2;
    CString szSavedTempDir;
    CString szScratchDir;
    CObList lstMaster{10};

protected:
    void OnSelMaster();
    void OnBrowseMaster();
    void OnChooseImage();
    void OnChooseImage2();
    void OnRemoveImage();
    void OnRemoveImage2();
    void SaveRegistry();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadSelected();
    void ShowMembers();
    void TakeControls();
    void ShowPicture(int which);
    void ChooseImage(int which);
    void RemoveImage(int which);
    // Deletes a replaced or removed picture from the scratch images/ once
    // neither picture names it.
    void DeleteUnnamedPicture(const CString& name);
    void StoreApplyAtNew();
    void ShowList(int selected);

    std::unique_ptr<MasterList> m_list;
    std::array<PictWnd, 2> m_pictures;
    std::array<TextButton, 8> m_buttons;
    GroupBox m_partsFrame;
    GroupBox m_defaultFrame;
};
