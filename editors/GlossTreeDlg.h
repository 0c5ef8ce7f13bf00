#pragma once
// The glossary tree: the whole course glossary as a tree of terms with
// their definitions, figures and sounds. From it the author opens a term in
// the glossary editor, starts a new term, renames a term or replaces its
// definition in place, copies one term or the whole glossary, checks the
// spelling of the glossary and deletes it. Modeless: the document owns the
// one it has and creates, shows and destroys its window (ModelessEditor).

#include "document/DocEditors.h"
#include "editors/GlossTreeCtl.h"
#include "platform/window/ImageList.h"
#include "platform/window/TreeCtrl.h"
#include "ui/BDlg.h"
#include "ui/CourseEditor.h"
#include "ui/TextButton.h"

#include <array>
#include <vector>

class GlossTreeDlg : public BDlg, public ModelessEditor, public CourseEditor {
public:
    explicit GlossTreeDlg(CTovrin1Doc& doc);
    ~GlossTreeDlg() override;

    // --- ModelessEditor ---
    bool WindowCreated() const override { return iCreated == 1; }
    bool CreateFor(CTovrin1Doc& doc) override;
    bool IsVisible() const override;
    void ShowEditor() override { ShowDlg(SW_SHOW); }
    void HideEditor() override { ShowDlg(SW_HIDE); }
    void Focus() override;
    void DestroyEditor() override;

    // --- CourseEditor: the tree changes the course at once, so it has
    // nothing of its own to store.
    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override { return false; }
    bool ShowStored() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    BOOL ShowDlg(int command);
    // Rebuilds the tree from the list.
    void FillTree();
    void DisableCopy();
    // 0: the selected term with its parts; 1: the whole glossary.
    void CopyToClipboard(int all);
    void CloseDlg();

    // The term of an item (its parameter).
    POSITION TermOf(HTREEITEM item) const;

    CTovrin1Doc* p_doc = nullptr;
    int iCreated = 0;
    GlossTreeCtl ctl;
    CTreeCtrl treeCtrl;
    // The items of the last fill, in insertion order.
    std::vector<HTREEITEM> hItems;

protected:
    void OnClose();
    void OnNewTerm();
    void OnItemDblClk(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnCopyOne() { CopyToClipboard(0); }
    void OnCopyAll() { CopyToClipboard(1); }
    void OnSpellCheck();
    void OnDeleteGlossary();

    DECLARE_MESSAGE_MAP()

private:
    std::array<TextButton, 6> m_buttons;
    CImageList m_images;
    int m_filling = 0;
};
