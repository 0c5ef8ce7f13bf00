/*
 * Fills the document launchers with small functions that look up a document's editor pointer when
 * called, not when registered, and adds the media, link and activity editors.
 */
#include "editors/EditorLaunchers.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "editors/ActivityLaunchers.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/GlossTreeDlg.h"
#include "editors/LinkDlg.h"
#include "editors/MediaDlg.h"
#include "editors/PageDlg.h"

void RegisterEditorLaunchers(DocLaunchers& launchers)
{
    launchers.pageEditor = [](CTovrin1Doc& doc) -> PageEditor* { return doc.p_pageDlg; };
    launchers.faqEditor = [](CTovrin1Doc& doc) -> ModelessEditor* { return doc.p_faqDlg; };
    launchers.glossTreeEditor = [](CTovrin1Doc& doc) -> ModelessEditor* { return doc.p_glossTreeDlg; };
    launchers.glossEditor = [](CTovrin1Doc& doc) -> GlossaryEditor* { return doc.p_glossDlg; };
    launchers.contactEditor = [](CTovrin1Doc& doc) -> ModelessEditor* { return doc.p_contactDlg; };
    RegisterMediaDialog();
    // Runs the link editor modally. posFirstLink is read back after DoModal, so that a first
    // position changed by the dialog reaches the caller through run.posHead.
    ItemEditorSlot(kEditLink) = [](ItemEditorRun& run) {
        LinkDlg dialog(nullptr);
        dialog.p_doc = run.doc;
        dialog.posFirstLink = run.posHead;
        const int result = static_cast<int>(dialog.DoModal());
        run.posHead = dialog.posFirstLink;
        return result;
    };
    RegisterActivityEditors(launchers);
}
