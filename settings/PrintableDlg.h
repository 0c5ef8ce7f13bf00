#pragma once
// The contents of the printable version: content options, the answer
// placement, the widest picture, page breaks and headers, and the chapters
// it includes. It edits a private copy of the course's printable element;
// OK stores the copy into the course (making the element when the course
// has none), Cancel leaves the course as it was.

#include "settings/DialogTips.h"
#include "settings/PrintableSettings.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <memory>
#include <vector>

class CTovrin1Doc;

class PrintableDlg : public BDlg {
public:
    explicit PrintableDlg(CWnd* parent = nullptr);
    ~PrintableDlg() override;

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;
    // The private copy; the command fills it before the run.
    PrintableSettings settings;

protected:
    void OnAllContent();
    void OnNoContent();
    void OnStore();
    void OnAllChapters();
    void OnNoChapters();
    void OnContentChanged();
    void OnWidthChanged();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CButton>> m_boxes;
    TextButton m_buttons[6];
    GroupBox m_group;
    DialogTips m_tips;
};
