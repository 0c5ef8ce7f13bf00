#pragma once
// The list of a figure's accompanying files (template 1325): the names in
// sorted order, Add copying each chosen file into the working folder at
// once (it stays there whatever happens next), Remove taking a name off
// the list (never its file). OK hands the list back in szList joined with
// "|"; Cancel keeps the caller's list.

#include "platform/core/CStringArray.h"
#include "platform/window/ListBox.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class AudioListDlg : public BDlg {
public:
    explicit AudioListDlg(CWnd* parent = nullptr);
    ~AudioListDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The "|"-separated list: in, and out after OK.
    CString szList;
    // The working folder, ending with '/'.
    CString szFolder;
    // The names, sorted without regard to case; equal names keep their order.
    CStringArray szNames;

    // Puts a name (trimmed; empty names are dropped) before the first that
    // is greater without regard to case.
    void InsertName(CString name);

protected:
    void OnAdd();
    void OnRemove();
    DECLARE_MESSAGE_MAP()

private:
    void Refill();

    CListBox m_list;
    std::unique_ptr<CToolTipCtrl> m_tips;
    std::array<TextButton, 4> m_buttons;
};
