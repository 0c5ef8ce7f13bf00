#pragma once
// What the FAQ and contacts editors share beyond the window: the page they
// edit through a controller (`Ctl`: Open, Store, Delete, PageHead,
// RemovePageHead) with the position of the page's head element, and the
// commands on that page: close (storing or not), delete, page heading,
// preview, copy and the spelling pass over the editor's rich edits in page
// order. The editor supplies how its rows reach the controller and which
// edits the spelling pass visits.

#include "document/BackMatter.h"
#include "document/DocEditors.h"
#include "editors/BackMatterDlg.h"

#include <vector>

class Cedit2;

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
class BackMatterPageDlg : public BackMatterDlg<ModelessEditor> {
public:
    BackMatterPageDlg(UINT templateId, CTovrin1Doc& doc) : BackMatterDlg(templateId, doc), ctl(doc) {}

    void OnOK() override { CloseDlg(true); }
    void OnCancel() override { CloseDlg(false); }
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    // Closes; `store` writes what was typed first.
    void CloseDlg(bool store);
    void CopyToClipboard();

    Ctl ctl;

protected:
    // The rows into the controller, then the controller into the course.
    void StorePage();
    // The rows' texts into the controller.
    virtual void CollectRows() = 0;
    // The rich edits the spelling pass visits, in page order.
    virtual std::vector<Cedit2*> SpellTargets() = 0;

    void OnCloseButton() { CloseDlg(true); }
    void OnDeleteButton() { OnDelete(); }
    void OnSpellButton() { OnSpellCheck(); }
    void OnPageHeadButton() { OnPageHead(); }
    void OnCopyButton() { CopyToClipboard(); }
    void OnClose() { CloseDlg(true); }
};
