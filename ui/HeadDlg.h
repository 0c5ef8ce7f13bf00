#pragma once
// The page heading of a page, term, test or contacts page: its HTML for the
// page's head, the extra head text, the opening tag's attributes and two
// options. The host sets p_head and runs the dialog: 1 OK (the element was
// updated), 2 Cancel (unchanged), 3 remove (the host removes the element
// from its list and deletes it).

#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <memory>

class cHead;

constexpr int HEAD_REMOVED = 3;

class HeadDlg : public BDlg {
public:
    explicit HeadDlg(CWnd* parent = nullptr);
    ~HeadDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRemove();

    TextButton btnOK;
    TextButton btnCancel;
    TextButton btnRemove;
    cHead* p_head = nullptr;
    std::unique_ptr<CToolTipCtrl> p_tipCtrl;

protected:
    DECLARE_MESSAGE_MAP()
};
