#pragma once
// The course outline: the one view of a course document. Its tree shows the
// course head, the chapters, their pages and each page's activities and
// questions in course-list order, and two tables link every node to the
// list position of its element. The tables grow with the course: every shown
// element has a node and an entry.
//
// Every 20 minutes the course's first outline autosaves it (document/
// CourseAutosave): a course changed, or whose open editors hold what it
// does not, is written beside its project, with what the editors show; the
// copy of a course with no unsaved change goes then, and when the view
// closes, but only the copy this program wrote (or whose work the author
// opened) and only while it still holds those bytes. A course never saved
// has no autosave name: the author is told so once. The modified flag is
// left alone.

#include "app/COutlineTree.h"
#include "document/RangeOptions.h"
#include "platform/core/CStringArray.h"
#include "platform/window/ImageList.h"
#include "platform/window/View.h"

#include <functional>
#include <memory>
#include <vector>

class HtmlImportDlg;
class TextPassDlg;
class CTovrin1Doc;
class cElem;

class CTov1View : public CView {
public:
    // The tree's window id.
    static constexpr UINT kTreeId = 4101;
    static constexpr UINT kChapterCountCommand = 572;
    // Opens the editor of the selected node.
    static constexpr UINT kOpenEditorCommand = 15802;
    // The autosave timer and its period.
    static constexpr UINT_PTR kAutosaveTimer = 16801;
    static constexpr UINT kAutosavePeriodMs = 20 * 60 * 1000;
    // The period in use: kAutosavePeriodMs, or a shorter one the
    // environment's LXR_AUTOSAVE_PERIOD_MS gives.
    static UINT AutosavePeriodMs();
    // What a period has to tell waits while a box is up or until the
    // keyboard has been still this long, checked on this timer: a box
    // raised while the author types would take the typed words.
    static constexpr UINT_PTR kAutosaveNoteTimer = 16802;
    static constexpr UINT kKeyboardStillMs = 3000;

    void SetDocument(CTovrin1Doc* doc) { p_doc = doc; }
    CTovrin1Doc* GetDocument() const { return p_doc; }

    // Makes the tree and its pictures and builds the outline.
    void OnInitialUpdate() override;
    // Rebuilds the outline from the document, then tells the view of the
    // change.
    virtual void RefreshOutline(CView* sender, LPARAM hint, CObject* hintObject);
    // Rebuilds the tree from the document's course list; sets the document's
    // chapter count and chapter index on the way. Nothing without a tree.
    void BuildTree();

    // Starts the autosave period, once: when the course was read, before
    // the title page that comes with it, or else with the first update.
    void StartAutosave();
    // Writes the autosave copy now, and tells what there is to tell when a
    // box may come; false when nothing was written.
    bool Autosave();
    void DropAutosave() const;

    // The table index of a node, or -1.
    int FindItem(HTREEITEM item) const;
    // The selected node's list position and element; null without one.
    POSITION GetSelPos() const;
    cElem* GetSelElem() const;
    // Edit Paste of rich text: pages and bullets from the clipboard's rich
    // text at the selected node; 0 when it gave nothing to paste.
    int PastePages();

    // The course as numbered text from the element at `pos` on, as the range
    // options say; the covered elements are appended to `covered`.
    CStringArray CourseToText(POSITION pos, CObList* covered);
    // Edit Copy: the selected node's part of the course on the clipboard.
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* cmdUI);
    // Edit Paste: course elements from the clipboard into the course.
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* cmdUI);
    int PasteNative();
    // The course's texts as a text file beside the project.
    void OnExportText();
    // The project file's encoding for the next save.
    void OnFileEncoding();
    void OnUpdatePassCommand(CCmdUI* cmdUI);
    // An HTML page as a page, or as an activity still free in the page of
    // the selected node, with the files it refers to; the outline is rebuilt.
    void OnImportHtml();
    // The node that shows the element at `pos`, or null.
    HTREEITEM FindTreeItem(POSITION pos) const;
    // The course-wide spelling pass from the selected node, with the
    // dialog the maker gives; unavailable until a maker is installed.
    void OnSpellCheck();
    void OnUpdateSpellCheck(CCmdUI* cmdUI);
    using TextPassDlgMaker = std::function<std::unique_ptr<TextPassDlg>(CWnd* parent)>;
    static TextPassDlgMaker spellDlgMaker;
    // The course-wide find-and-replace pass from the selected node: the
    // dialog the maker gives (the find dialog unless a test installs
    // another) asks the find text first, then the range is asked; the
    // outline is rebuilt at the end.
    void OnFindReplace();
    static TextPassDlgMaker findDlgMaker;

    // Text editing of the rich-text control that has the focus (in one of
    // the editors); each is enabled only while such a control has it.
    static BOOL IsRichEditWnd(CWnd* wnd);
    void OnRichCopy();
    void OnRichCut();
    void OnRichPaste();
    void OnEditPasteSpecial();
    void OnEditUndo();
    // Empties the text as one change that undo takes back.
    void OnEditClear();
    void OnEditSelectAll();
    void OnUpdateRichSelection(CCmdUI* cmdUI);
    void OnUpdateRichPaste(CCmdUI* cmdUI);
    void OnUpdateEditUndo(CCmdUI* cmdUI);
    void OnUpdateEditSelectAll(CCmdUI* cmdUI);

    // Which parts a whole-course pass covers; kept between passes.
    RangeOptions range;

    COutlineTree tree;
    CImageList imgList;
    int iItemCnt = 0;
    std::vector<POSITION> posItem;
    std::vector<HTREEITEM> hItem;
    HTREEITEM hSelItem = nullptr;
    int iSelType = 0;
    int iScrollPos = 0;
    // How far the tree is scrolled sideways, in pixels.
    int iScrollX = 0;
    // Set while a paste or an import on this outline changes the course
    // lists: no autosave meanwhile.
    int iChangingLists = 0;

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    // Each period writes the autosave copy of a changed course; once the
    // course is saved this program's own copy has served and goes.
    void OnTimer(UINT_PTR id);
    // Tells the course's autosave notes when a box may come, else checks
    // again on kAutosaveNoteTimer.
    void TellAutosaveNotesWhenQuiet();
    // A course that closes saved leaves no autosave copy, and a new course
    // closed without saving no empty course folder.
    void OnDestroy();
    // Tells the main window the course's chapter count (command 572, the
    // count in the second parameter) and gives the focus to the tree.
    void OnSetFocus(CWnd* old);
    // The view's scroll bars scroll the tree within the pane: 12 pixels a
    // line, 60 a page; down over 32 pixels per node, sideways over what
    // the widest row lacks of the pane's width. Each shows while the tree
    // is longer or wider than the pane.
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    // The tree covers the pane at every size.
    void OnSize(UINT type, int cx, int cy);
    void OnOpenEditor();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // Where a course-wide pass starts: the selected node's element, else the
    // first visible node's. A node without an element stands for the
    // course's first element, or, with `orFirstVisible`, for the first
    // visible node's element. Null when there is none.
    POSITION PassStart(bool orFirstVisible) const;
    // Asks which part of the course a pass from an element of `type` covers
    // (the course head and chapter and page heads have a choice) into the
    // range options; false when the author cancelled.
    bool AskPassRange(int type, UINT captionId, UINT okTextId);
    void ScrollTo(int position);
    // The position a scroll code gives `bar` from `current` (not clamped).
    int ScrollTarget(int bar, UINT code, UINT pos, int current) const;
    // The scroll bars and ranges from the tree's size, and the tree over
    // the pane scrolled to the scroll positions.
    void PlaceTree();
    HTREEITEM AddNode(CString label, int image, HTREEITEM parent, POSITION pos);
    // The import the dialog chose, at the outline node `item` (a page's
    // activity kinds only when `inPage`); `start` is the element the
    // command started from, shown expanded afterwards.
    void ImportHtml(const HtmlImportDlg& dlg, bool inPage, HTREEITEM item, POSITION start);

    CTovrin1Doc* p_doc = nullptr;
    bool m_autosaveStarted = false;
};
