#include "app/AppDocumentWindows.h"

#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/GlossTreeDlg.h"
#include "editors/PageDlg.h"
#include "editors/TitlePageDlg.h"
#include "platform/spell/SpellEngine.h"
#include "ui/CourseEditor.h"
#include "ui/FieldCarets.h"

void AppDocumentWindows::RefreshViews(CTovrin1Doc& doc, CView* view, LPARAM hint, CObject* object)
{
    const std::vector<CView*> views = doc.GetViews();
    for (CView* each : views) {
        if (auto* outline = dynamic_cast<CTov1View*>(each)) {
            outline->RefreshOutline(view, hint, object);
            if (each == view && outline->tree.GetSafeHwnd())
                outline->tree.UpdateWindow();
        } else if (each != view) {
            each->OnUpdate(view, hint, object);
        }
    }
}

void AppDocumentWindows::CreateEditors(CTovrin1Doc& doc)
{
    // The spelling dialogs' help file lies in the program folder.
    SSCE_SetHelpFile(doc.szProgDir + u"ssce.hlp");
    doc.p_pageDlg = new PageDlg(doc);
    doc.p_faqDlg = new FaqDlg(doc);
    doc.p_glossTreeDlg = new GlossTreeDlg(doc);
    doc.p_glossDlg = new GlossDlg(doc);
    doc.p_contactDlg = new ContactDlg(doc);
}

void AppDocumentWindows::DeleteEditors(CTovrin1Doc& doc)
{
    delete doc.p_pageDlg;
    doc.p_pageDlg = nullptr;
    delete doc.p_glossDlg;
    doc.p_glossDlg = nullptr;
    delete doc.p_glossTreeDlg;
    doc.p_glossTreeDlg = nullptr;
    delete doc.p_faqDlg;
    doc.p_faqDlg = nullptr;
    delete doc.p_contactDlg;
    doc.p_contactDlg = nullptr;
}

namespace {

// The editors open on `doc`, oldest first: shown, or hidden while another
// course is in front.
std::vector<CourseEditor*> OpenEditors(CTovrin1Doc& doc)
{
    std::vector<CourseEditor*> open;
    for (CourseEditor* editor : CourseEditor::Listed()) {
        auto* window = dynamic_cast<CWnd*>(editor);
        if (editor->EditedCourse() == &doc && window && window->m_hWnd &&
            (window->IsWindowVisible() || editor->HiddenWithCourse()))
            open.push_back(editor);
    }
    return open;
}

// Runs `step` on each open editor of the course; every field gets its caret
// and selection back after, so that the author goes on where they were,
// whichever window the save, close or pass came from.
void EachOpenEditorKeepingCarets(CTovrin1Doc& doc, bool (CourseEditor::*step)())
{
    const std::vector<CourseEditor*> editors = OpenEditors(doc);
    std::vector<CWnd*> windows;
    for (CourseEditor* editor : editors)
        windows.push_back(dynamic_cast<CWnd*>(editor));
    const FieldCarets carets(windows);
    for (CourseEditor* editor : editors)
        (editor->*step)();
    carets.Restore();
}

} // namespace

bool AppDocumentWindows::EditorsOpen(CTovrin1Doc& doc) { return !OpenEditors(doc).empty(); }

void AppDocumentWindows::StoreEditors(CTovrin1Doc& doc)
{
    // Storing reads each field's text, which moves a rich field's caret.
    EachOpenEditorKeepingCarets(doc, &CourseEditor::StoreShown);
}

void AppDocumentWindows::StoreEditorsForCopy(CTovrin1Doc& doc)
{
    EachOpenEditorKeepingCarets(doc, &CourseEditor::StoreShownForCopy);
}

void AppDocumentWindows::ShowStoredInEditors(CTovrin1Doc& doc)
{
    // The fields take the pass's changes; the author's place in each moves
    // with its text.
    EachOpenEditorKeepingCarets(doc, &CourseEditor::ShowStored);
}

void AppDocumentWindows::CourseOpened(CTovrin1Doc& doc)
{
    for (CView* view : doc.GetViews())
        if (auto* outline = dynamic_cast<CTov1View*>(view))
            outline->StartAutosave();
}

std::vector<CWnd*> EditorWindows(CTovrin1Doc& doc)
{
    std::vector<CWnd*> windows;
    if (doc.p_pageDlg && doc.p_pageDlg->WindowCreated())
        windows.push_back(doc.p_pageDlg);
    if (doc.p_faqDlg && doc.p_faqDlg->WindowCreated())
        windows.push_back(doc.p_faqDlg);
    if (doc.p_glossTreeDlg && doc.p_glossTreeDlg->WindowCreated())
        windows.push_back(doc.p_glossTreeDlg);
    if (doc.p_glossDlg && doc.p_glossDlg->WindowCreated())
        windows.push_back(doc.p_glossDlg);
    if (doc.p_contactDlg && doc.p_contactDlg->WindowCreated())
        windows.push_back(doc.p_contactDlg);
    if (doc.p_titlePageDlg && doc.p_titlePageDlg->m_hWnd)
        windows.push_back(doc.p_titlePageDlg);
    return windows;
}
