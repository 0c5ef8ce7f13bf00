#include "editors/ActivityLaunchers.h"

#include "document/CTovrin1Doc.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "editors/PageDlg.h"
#include "editors/QzDlg.h"
#include "editors/SbsDlg.h"
#include "editors/TellMore.h"
#include "editors/TryDlg.h"
#include "editors/drilldown.h"

namespace {

// One modal run of an editor over the head the page editor gives.
template <class Editor>
int RunEditor(ItemEditorRun& run)
{
    Editor dialog(nullptr);
    dialog.p_doc = run.doc;
    dialog.posHead = run.posHead;
    dialog.iChap = run.chapter;
    dialog.iTab = run.tab;
    dialog.iFresh = run.fresh;
    return static_cast<int>(dialog.DoModal());
}

} // namespace

void RegisterActivityEditors(DocLaunchers& launchers)
{
    // As the page's own tell-me-more button: only while a page shows.
    launchers.tellMore = [](CTovrin1Doc& doc) {
        PageDlg* page = doc.p_pageDlg;
        if (page && page->WindowCreated() && page->IsVisible() && page->ctl.iTabKind == 1)
            page->OpenElementEditor(kEditTellMore, 0);
    };
    ItemEditorSlot(kEditTellMore) = RunEditor<TellMore>;
    ItemEditorSlot(kEditTryThis) = RunEditor<TryDlg>;
    ItemEditorSlot(kEditQuiz) = RunEditor<QzDlg>;
    ItemEditorSlot(kEditStepByStep) = RunEditor<SbsDlg>;
    ItemEditorSlot(kEditDrillDown) = RunEditor<drilldown>;
}
