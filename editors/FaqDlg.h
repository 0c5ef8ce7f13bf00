#pragma once
// The FAQ editor: the FAQ's title and introduction, then one row per
// question (question, answer, insert-category, delete and add buttons) and
// per category (a frame reaching down to the next category, its title and
// a delete button), in the order of the FAQ page. Modeless: the document
// owns the one editor it has (ModelessEditor). What the commands do to the
// course is FaqCtl's.
//
// Every way of closing stores what was typed: the close command, the close
// box and Esc.

#include "editors/BackMatterPageDlg.h"
#include "editors/FaqCtl.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/Static.h"
#include "ui/Cedit2.h"
#include "ui/TextButton.h"

#include <memory>
#include <vector>

class FaqDlg : public BackMatterPageDlg<FaqCtl, &FaqCtl::posFaqHead, &BackMatter::CopyFaq> {
public:
    explicit FaqDlg(CTovrin1Doc& doc);
    ~FaqDlg() override;

    // --- The dialog ---
    BOOL OnInitDialog() override;

    int iRowTop = 0;

protected:
    void OnRowCommand(UINT id);
    void DestroyControls() override { DestroyRows(); }
    void BuildPage() override;
    void CollectRows() override;
    std::vector<Cedit2*> SpellTargets() override;
    // Makes, places and fills the question and category rows.
    void ShowRows(Cedit2::Showing how) override;
    void ShowHeadAgain() override;

    DECLARE_MESSAGE_MAP()

private:
    struct QuestionRow;
    struct CategoryRow;

    void LayoutRows(Cedit2::Showing how);
    void DestroyRows();

    std::unique_ptr<Cedit2> m_title;
    std::unique_ptr<Cedit2> m_intro;
    std::unique_ptr<CStatic> m_titleLabel;
    std::unique_ptr<CStatic> m_introLabel;
    std::vector<std::unique_ptr<QuestionRow>> m_questions;
    std::vector<std::unique_ptr<CategoryRow>> m_categories;
    TextButton m_copyBtn;
    TextButton m_headBtn;
    TextButton m_closeBtn;
    TextButton m_spellBtn;
};
