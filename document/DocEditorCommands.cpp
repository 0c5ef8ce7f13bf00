// The document's entries into its modeless editors: the page editor on a
// chapter, a page tab and one element, the FAQ, glossary and contacts
// editors, and hiding the page editor before the outline drags.

#include "document/CTovrin1Doc.h"

#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"

#include <algorithm>

ModelessEditor::~ModelessEditor() = default;

// The table is a function-local static, built on the first call, so editors can register during
// start-up whatever order their source files are initialised in. The returned reference is
// writable: callers both fill and read slots through it.
ItemEditorLauncher& ItemEditorSlot(int kind)
{
    static ItemEditorLauncher slots[kEditDrillDown + 1];
    if (kind >= kEditTellMore && kind <= kEditDrillDown)
        return slots[kind];
    // Cleared on every such call, so a launcher assigned through an out-of-range kind never
    // survives to the next lookup.
    slots[0] = nullptr;
    return slots[0];
}

namespace {

constexpr UINT kFirstChapterCommand = 24024;

PageEditor* PageEditorOf(CTovrin1Doc& doc)
{
    // Calling an empty std::function throws, so an unfilled slot is turned into null here.
    const auto& slot = GetDocLaunchers().pageEditor;
    return slot ? slot(doc) : nullptr;
}

template <class Editor>
Editor* EditorOf(const std::function<Editor*(CTovrin1Doc&)>& slot, CTovrin1Doc& doc)
{
    return slot ? slot(doc) : nullptr;
}

// Created and shown when it is not there yet; either way in front of the
// other windows with the keyboard.
void FocusOrCreate(ModelessEditor* editor, CTovrin1Doc& doc)
{
    if (!editor)
        return;
    if (!editor->WindowCreated()) {
        if (!editor->CreateFor(doc))
            return;
        // CreateFor may already have left the window visible; showing it again would fill it a
        // second time.
        if (!editor->IsVisible())
            editor->ShowEditor();
    }
    editor->Focus();
}

} // namespace

void CTovrin1Doc::OnPageEditor()
{
    PageEditor* editor = PageEditorOf(*this);
    if (!editor)
        return;
    if (!editor->WindowCreated()) {
        if (!editor->CreateFor(*this))
            return;
        editor->SetChapterIndex(0);
        if (editor->IsVisible())
            editor->Focus();
        else
            editor->ShowEditor();
        return;
    }
    // The rows on screen still belong to the previous chapter, so they are stored before the index
    // changes. Hiding and showing then makes ShowEditor refill the window for chapter 0.
    editor->StorePage();
    editor->SetChapterIndex(0);
    editor->HideEditor();
    editor->ShowEditor();
    editor->Focus();
}

void CTovrin1Doc::OnChapter(UINT command)
{
    PageEditor* editor = PageEditorOf(*this);
    if (!editor)
        return;
    // Command 24024 is chapter 0, so 24026 gives 2. Both sides are cast to int so that a lower id
    // gives a negative number instead of wrapping.
    const int chapter = static_cast<int>(command) - static_cast<int>(kFirstChapterCommand);
    if (!editor->WindowCreated()) {
        if (!editor->CreateFor(*this))
            return;
        editor->SetChapterIndex(chapter);
        editor->SetReshown(0);
        if (editor->IsVisible())
            editor->Focus();
        else
            editor->ShowEditor();
        return;
    }
    editor->StorePage();
    editor->SetChapterIndex(chapter);
    editor->HideEditor();
    editor->SetReshown(1);
    editor->ShowEditor();
    editor->Focus();
}

void CTovrin1Doc::OnEditCurChap()
{
    // An index equal to iChapCnt means one past the last chapter and starts a new one. With 3
    // chapters, 7 is clamped to 3 and calls OnNewChap, while -1 becomes 0 and opens the first.
    iCurChap = std::clamp(iCurChap, 0, std::max(iChapCnt, 0));
    if (iCurChap == iChapCnt)
        OnNewChap();
    else
        ShowChapPage(kFirstChapterCommand + static_cast<UINT>(iCurChap), 0);
}

void CTovrin1Doc::ShowChapPage(UINT command, int tab)
{
    PageEditor* editor = PageEditorOf(*this);
    if (!editor)
        return;
    // The flag spans the chapter and tab choice and must be cleared on both ways out, including
    // when OnChapter could not create the window.
    editor->SetSettingUp(1);
    OnChapter(command);
    if (!editor->WindowCreated()) {
        editor->SetSettingUp(0);
        return;
    }
    // OnChapter has refilled the window on its current tab; those rows are stored before another
    // tab replaces them.
    editor->StorePage();
    editor->SelectTab(tab);
    editor->SetSettingUp(0);
    editor->SetUpPage();
    editor->Focus();
    editor->Redisplay();
}

void CTovrin1Doc::ShowElemEditor(UINT command, int tab, int kind, int row)
{
    PageEditor* editor = PageEditorOf(*this);
    if (!editor)
        return;
    ShowChapPage(command, tab);
    if (!editor->WindowCreated())
        return;
    // Without a course head the document keeps its earlier iTestCourse, which the test below still
    // reads.
    if (cClassHead* head = CourseHead())
        iTestCourse = head->iTestCourse;
    const int chapter = static_cast<int>(command) - static_cast<int>(kFirstChapterCommand);
    bool testChapter = false;
    if (chapter >= 0 && chapter < posChap.GetSize()) {
        if (const POSITION pos = posChap.GetAt(chapter))
            testChapter = static_cast<cChapHead*>(lstElem.GetAt(pos))->iTestChap == 1;
    }
    // In a test chapter or test course, tabs after the first hold tests: kind 3 on tab 2 becomes
    // 6, while on tab 0 it stays 3.
    if ((testChapter || iTestCourse == 1) && tab > 0)
        kind = kEditTest;
    // Any other kind, such as 0, leaves just the page open.
    if (kind >= kEditTellMore && kind <= kEditDrillDown)
        editor->OpenElementEditor(kind, row);
}

void CTovrin1Doc::HidePageDlg()
{
    PageEditor* editor = PageEditorOf(*this);
    if (!editor || !editor->WindowCreated())
        return;
    // Storing comes first because the rows go with the window. The next page command then finds
    // WindowCreated false and creates it anew.
    editor->StorePage();
    editor->HideEditor();
    editor->DestroyEditor();
}

void CTovrin1Doc::OnFaq()
{
    FocusOrCreate(EditorOf(GetDocLaunchers().faqEditor, *this), *this);
}

void CTovrin1Doc::OnGlossTree()
{
    FocusOrCreate(EditorOf(GetDocLaunchers().glossTreeEditor, *this), *this);
}

void CTovrin1Doc::OnContacts()
{
    FocusOrCreate(EditorOf(GetDocLaunchers().contactEditor, *this), *this);
}

void CTovrin1Doc::ShowGlossDlg()
{
    FocusOrCreate(EditorOf(GetDocLaunchers().glossEditor, *this), *this);
}

void CTovrin1Doc::ShowGlossTerm(const CString& term)
{
    // ShowGlossDlg returns no editor, so the registry is asked again for the one to select the
    // term in.
    ShowGlossDlg();
    if (GlossaryEditor* editor = EditorOf(GetDocLaunchers().glossEditor, *this))
        editor->ShowTerm(term);
}
