#pragma once
// The page's web links: one to five rows of address, text and new-window
// box over LinkCtl. Close, the window's close box and Enter store the rows
// and end with IDOK; Esc with rows not stored yet asks whether to keep them
// (IDOK), discard them (IDCANCEL; links added or removed by the count stay)
// or stay; Delete removes every link and ends with 3.

#include "editors/LinkCtl.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "ui/CourseEditor.h"

#include <array>
#include <memory>

class LinkDlg : public BaseDlg, public CourseEditor {
public:
    explicit LinkDlg(CWnd* parent = nullptr);
    ~LinkDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDelete() override;
    void OnSpellCheck() override;

    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override;

    POSITION posFirstLink = nullptr;
    int iLinks = 0;

protected:
    void OnCloseButton();
    void OnCountChange();
    void OnDeleteButton() { OnDelete(); }
    void OnSpellButton() { OnSpellCheck(); }

    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CStatic number;
        CEdit url;
        Cedit2 text;
        CButton newWindow;
    };
    void CollectRows();
    // The rows into the course.
    void KeepRows();
    void ShowRows(Cedit2::Showing how);

    std::unique_ptr<LinkCtl> m_ctl;
    std::array<Row, LinkCtl::kMaxRows> m_rows;
    CStatic m_countLabel;
    CEdit m_count;
    CSpinButtonCtrl m_spin;
    std::array<CStatic, 3> m_headings;
    int m_ready = 0;
};
