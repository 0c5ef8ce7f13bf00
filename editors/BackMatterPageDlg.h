#pragma once
// What the FAQ and contacts editors share beyond the window: the page they
// edit through a controller (`Ctl`: Open, Store, Delete, PageHead,
// RemovePageHead) with the position of the page's head element, and the
// commands on that page: close (storing, or not after a delete), delete,
// page heading, preview, copy, the count box with its spin, and the
// spelling pass over the editor's rich edits in page order. The editor
// supplies how its rows reach the controller, how they are shown again, and
// which edits the spelling pass visits.

#include "document/BackMatter.h"
#include "document/DocEditors.h"
#include "editors/BackMatterDlg.h"
#include "platform/window/SpinButtonCtrl.h"

#include <cstddef>
#include <vector>

class Cedit2;

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
class BackMatterPageDlg : public BackMatterDlg<ModelessEditor> {
public:
    // The count box: its id and its spin's, the most rows it takes, and the
    // controller's setters for a typed count and for one step of the spin.
    struct CountBox {
        UINT box;
        UINT spin;
        int most;
        void (Ctl::*setCount)(int);
        bool (Ctl::*changeCount)(int);
    };

    BackMatterPageDlg(UINT templateId, CTovrin1Doc& doc, CountBox count)
        : BackMatterDlg(templateId, doc), ctl(doc), m_count(count)
    {
    }

    // SW_SHOW opens the page in the controller and builds the controls
    // from it; anything else takes them down and hides the window.
    BOOL ShowDlg(int command) override;
    void OnOK() override { CloseDlg(true); }
    // Esc keeps what was typed, as every other way out of these pages does.
    void OnCancel() override { CloseDlg(true); }
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;
    bool StoreShown() override;
    // The page shown again from the course in the controls it has: the
    // author keeps the field they were in, its form and their place in it.
    bool ShowStored() override;

    // Closes; `store` writes what was typed first.
    void CloseDlg(bool store);
    void CopyToClipboard();

    Ctl ctl;

protected:
    // The controls made and filled from the controller just opened.
    virtual void BuildPage() = 0;
    // The rows into the controller, then the controller into the course.
    void StorePage();
    // The rows' texts into the controller.
    virtual void CollectRows() = 0;
    // The rich edits the spelling pass visits, in page order.
    virtual std::vector<Cedit2*> SpellTargets() = 0;
    // The rows again, after the controller's rows changed.
    virtual void ShowRows(Cedit2::Showing how) = 0;
    // The fields above the rows again from the controller just opened, each
    // keeping its form and the author's place.
    virtual void ShowHeadAgain() = 0;
    // The count of rows shown in the count box and its spin.
    void ShowCount(std::size_t rows);

    // The count box lost the focus to another control of the editor: the
    // count is taken. Losing it with the window (to the main window, a menu
    // or a box) leaves the box as it is, for the next store to take.
    void OnCountKillFocus();
    // A count typed into the count box: one it takes sets the rows, any
    // other text is refused by a box that names the editor, brought to the
    // front; the rows are shown again. Nothing while it shows the count.
    void TakeCount();
    void OnSpinDelta(NMHDR* header, LRESULT* result);

    void OnCloseButton() { CloseDlg(true); }
    void OnDeleteButton() { OnDelete(); }
    void OnSpellButton() { OnSpellCheck(); }
    void OnPageHeadButton() { OnPageHead(); }
    void OnCopyButton() { CopyToClipboard(); }
    void OnClose() { CloseDlg(true); }

private:
    CountBox m_count;
    CSpinButtonCtrl* m_spin = nullptr;
    CString m_shownCount;
};
