#pragma once
// The contacts editor: the introduction and one row per contact (its text,
// its address line and its kind), with a count box. Modeless: the document
// owns the one editor it has (ModelessEditor). What the commands do to the
// course is ContactCtl's.
//
// The close command and the close box store; Esc closes without storing
// what was typed since the last store (count changes, preview and copy
// store first).

#include "document/DocEditors.h"
#include "editors/BackMatterDlg.h"
#include "editors/ContactCtl.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "ui/Cedit2.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class ContactDlg : public BackMatterDlg<ModelessEditor> {
public:
    explicit ContactDlg(CTovrin1Doc& doc);
    ~ContactDlg() override;

    // --- The dialog ---
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    BOOL ShowDlg(int command) override;
    void CloseDlg(bool store);
    void StoreContacts();
    void CopyToClipboard();

    ContactCtl ctl;

protected:
    void OnCloseButton() { CloseDlg(true); }
    void OnDeleteButton() { OnDelete(); }
    void OnSpellButton() { OnSpellCheck(); }
    void OnPageHeadButton() { OnPageHead(); }
    void OnCopyButton() { CopyToClipboard(); }
    void OnCountKillFocus();
    void OnSpinDelta(NMHDR* header, LRESULT* result);
    void OnClose() { CloseDlg(true); }
    void DestroyControls() override { DestroyRows(); }

    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        Cedit2 text;
        CEdit link;
        CComboBox kind;
    };

    void CollectRows();
    void ShowRows();
    void DestroyRows();

    std::unique_ptr<Cedit2> m_intro;
    std::unique_ptr<std::array<Row, ContactCtl::kMaxContacts>> m_rows;
    TextButton m_copyBtn;
    TextButton m_headBtn;
    CSpinButtonCtrl* m_spin = nullptr;
};
