#pragma once
// The contacts editor: the introduction and one row per contact (its text,
// its address line and its kind), with a count box. Modeless: the document
// owns the one editor it has (ModelessEditor). What the commands do to the
// course is ContactCtl's.
//
// Every way of closing stores what was typed: the close command, the close
// box and Esc.

#include "editors/BackMatterPageDlg.h"
#include "editors/ContactCtl.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "ui/Cedit2.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class ContactDlg : public BackMatterPageDlg<ContactCtl, &ContactCtl::posConHead, &BackMatter::CopyContacts> {
public:
    explicit ContactDlg(CTovrin1Doc& doc);
    ~ContactDlg() override;

    // --- The dialog ---
    BOOL OnInitDialog() override;

    // A shown row's text and address boxes (0-based), as the author types
    // into them.
    Cedit2& TextEdit(int row) { return (*m_rows)[static_cast<std::size_t>(row)].text; }
    CEdit& LinkEdit(int row) { return (*m_rows)[static_cast<std::size_t>(row)].link; }

protected:
    void DestroyControls() override { DestroyRows(); }
    void BuildPage() override;
    void CollectRows() override;
    std::vector<Cedit2*> SpellTargets() override;
    void ShowRows(Cedit2::Showing how) override;
    void ShowHeadAgain() override;

    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        Cedit2 text;
        CEdit link;
        CComboBox kind;
    };

    void DestroyRows();

    std::unique_ptr<Cedit2> m_intro;
    std::unique_ptr<std::array<Row, ContactCtl::kMaxContacts>> m_rows;
    TextButton m_copyBtn;
    TextButton m_headBtn;
};
