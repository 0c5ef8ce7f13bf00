#pragma once
// The test chapters: whether the whole course, and which chapters, consist
// of tests only. One check box per chapter, made when the dialog opens; OK
// stores the marks at once (and marks the course modified), Cancel keeps
// them as they were.

#include "settings/ChapterTests.h"
#include "settings/DialogTips.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <memory>
#include <vector>

class CTovrin1Doc;

class ChapSelDlg : public BDlg {
public:
    explicit ChapSelDlg(CWnd* parent = nullptr);
    ~ChapSelDlg() override;

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;

protected:
    void OnOK() override;
    void OnMarkAll();
    void OnClearAll();
    DECLARE_MESSAGE_MAP()

private:
    ChapterTests m_tests;
    std::vector<std::unique_ptr<CButton>> m_boxes;
    TextButton m_ok;
    TextButton m_cancel;
    TextButton m_markAll;
    TextButton m_clearAll;
    GroupBox m_group;
    DialogTips m_tips;
};
