#pragma once
// What the document's editor commands ask of the modeless editors it owns.
// The editors live above the document; each implements the interface of its
// kind, and the launcher registry (DocLaunchers) tells the document which
// editor object belongs to which document. A document whose registry slot
// is empty has no such editor: its commands are grayed and do nothing.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>

class CTovrin1Doc;

// A modeless editor window owned by a document.
class ModelessEditor {
public:
    virtual ~ModelessEditor();

    // The window-created flag: the window exists (it may be hidden).
    virtual bool WindowCreated() const = 0;
    // Gives the editor the document, creates its window from its template
    // with no parent and sets the window-created flag; false when the window
    // could not be made (the flag stays clear).
    virtual bool CreateFor(CTovrin1Doc& doc) = 0;
    virtual bool IsVisible() const = 0;
    // The editor's own show routine, which fills it anew.
    virtual void ShowEditor() = 0;
    virtual void HideEditor() = 0;
    // Brings the shown window to the front of the others and gives it the
    // keyboard focus.
    virtual void Focus() = 0;
    // Destroys the window and clears the window-created flag.
    virtual void DestroyEditor() = 0;
};

// The page editor: a chapter's pages, one tab per page.
class PageEditor : public ModelessEditor {
public:
    // Stores the rows of the shown page into the course's elements.
    virtual void StorePage() = 0;
    // The chapter (from 0) the editor shows once it is shown again.
    virtual void SetChapterIndex(int chapter) = 0;
    // 0 on the first showing, 1 when the window is shown again.
    virtual void SetReshown(int reshown) = 0;
    // Set while the document chooses a chapter and a tab.
    virtual void SetSettingUp(int settingUp) = 0;
    // Makes `tab` the current tab and selects it in the tab control.
    virtual void SelectTab(int tab) = 0;
    // Builds the rows of the current tab.
    virtual void SetUpPage() = 0;
    virtual void Redisplay() = 0;
    // Opens the editor of the current page's element of `kind` (1
    // tell-me-more, 2 try-this, 3 quiz, 4 step-by-step, 5 link, 6 the test
    // at `row`, 7 the drill-down at `row`).
    virtual void OpenElementEditor(int kind, int row) = 0;
};

// The glossary editor: also selects a term.
class GlossaryEditor : public ModelessEditor {
public:
    virtual void ShowTerm(const CString& term) = 0;
};

// The element kinds the outline passes to ShowElemEditor.
enum EditorKind : int {
    kEditTellMore = 1,
    kEditTryThis = 2,
    kEditQuiz = 3,
    kEditStepByStep = 4,
    kEditLink = 5,
    kEditTest = 6,
    kEditDrillDown = 7,
};

// --- The page items' editors ---
// The page editor runs the editor of a page item kind through this
// registry; the editors' own parts fill it at start-up, so that the page
// editor and the item editors never include each other. A kind with no
// editor has its button disabled.
// What an item editor gets for one run, and what it hands back.
struct ItemEditorRun {
    CTovrin1Doc* doc = nullptr;
    // In: the head of the item's group. Out (links): the page's first link.
    POSITION posHead = nullptr;
    int chapter = 0;      // the page editor's chapter (from 0), for previews
    int tab = 0;          // the page editor's tab
    int testChapter = 0;  // the test editor: the chapter is a test chapter
    int questSel = -1;    // the test editor: the question row to open, -1 none
    int fresh = 0;        // 1: the page editor made the item's group for this run
};

// Runs the editor modally; 3 = it deleted the whole group.
using ItemEditorLauncher = std::function<int(ItemEditorRun&)>;

// The registry slot of a kind (kEditTellMore .. kEditDrillDown); kinds
// outside share an empty slot that is never run.
ItemEditorLauncher& ItemEditorSlot(int kind);
