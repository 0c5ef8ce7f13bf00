#pragma once
// What the page editor knows of one chapter, apart from its window: the
// tabs and the elements each shows, the rows of the page shown, its items,
// boxes and drill-downs, and the values its controls hold. Every command of
// the page editor that changes the course is an operation here; the dialog
// copies its controls into `fields` before a command and shows the result
// afterwards. The dialogs a command runs (row moves, page heading, media,
// item editors, spelling) go through PageCtlUi, which tests script.
//
// The controller owns no element: it holds positions in the document's
// course list and inserts, removes and deletes the elements itself.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <array>
#include <vector>

class CTovrin1Doc;
class cAudio;
class cBullet;
class cChapHead;
class cDDHead;
class cElem;
class cFigBull;
class cHead;
class cItsTrue;
class cTip;
struct ItemEditorRun;
struct MediaRun;

// The dialogs the page editor runs on top of itself.
class PageCtlUi {
public:
    virtual ~PageCtlUi();
    // The row-move question: the masks in, the chosen indexes out; IDOK or
    // IDCANCEL.
    virtual int MoveRow(int mode, int& pictureMask, int& audioMask) = 0;
    // The page heading dialog on `head`; 3 = remove it.
    virtual int PageHeading(cHead& head) = 0;
    // The media dialog; 0 = done.
    virtual int Media(MediaRun& run) = 0;
    // The registered editor of a page item kind; -1 when none is registered.
    virtual int ItemEditor(int kind, ItemEditorRun& run) = 0;
};

// Control identifiers the page editor's commands are known by.
namespace PageIds {
constexpr UINT kTellMore = 109;
constexpr UINT kTryThis = 111;
constexpr UINT kStepByStep = 112;
constexpr UINT kLink = 113;
constexpr UINT kQuiz = 114;
constexpr UINT kItsTrue = 115;
constexpr UINT kTip = 116;
constexpr UINT kTest = 14473;
constexpr UINT kDrillDown = 15234;
constexpr UINT kPageTitle = 102;
constexpr UINT kChapTitle = 103;
constexpr UINT kPageText = 104;
constexpr UINT kItsTrueText = 117;
constexpr UINT kTipText = 118;
constexpr UINT kRowText = 500;
} // namespace PageIds

class PageCtl {
public:
    static constexpr int kMaxRows = 30;
    static constexpr int kMaxDrillDowns = 6;
    static constexpr int kMaxLevel = 6;

    // The values of the controls, in the dialog's terms. On the chapter tab
    // `title` is editor 103, `text` editor 102 and `text3` editor 104; on a
    // page tab `text` (102) is the page title and `text3` (104) the page
    // text.
    struct Fields {
        CString title;
        CString text;
        CString text3;
        std::array<int, 4> option{}; // check boxes 17112, 17113, 25011, 5668
        std::array<CString, kMaxRows> row;
        std::array<int, kMaxRows> keepLines{};
        CString tip;
        CString itsTrue;
    };

    PageCtl(CTovrin1Doc& doc, PageCtlUi& ui);

    // --- Tabs ---
    // Fills the tabs of chapter iChap (chapter, pages, the new-page tab) and
    // sets up tab 0.
    void FillTabs();
    void ClearTabs();
    int TabCount() const { return static_cast<int>(posTab.size()); }
    // The chapter's own caption text (its heading).
    CString ChapterText() const;
    // Fills the members and fields of tab iCurTab; the new-page tab becomes
    // a new page first.
    void SetUpPage();
    // SetUpPage again after the course changed under the editor, with the
    // chapter tab's title read anew.
    void ReloadPage();
    // Writes the fields into the elements of tab iCurTab.
    void StorePage();
    // Whether StorePage would change the course.
    bool Unstored() const;
    // The walk placing a new page and its three rows after the chapter's
    // last page; tab iCurTab becomes that page.
    void InitializeBulPage();
    // Removes the page of tab iCurTab with its elements; returns the
    // position of the element that ended the page.
    POSITION DelPg();
    // The delete-page command (asks first outside a test chapter); true
    // when the page went.
    bool OnDeletePage();
    // The delete-chapter command; true when the chapter went (the editor
    // closes then).
    bool DelChap();
    bool IsTestChapter() const;

    // --- Rows ---
    void OnChangeRowCount(int count);
    void OnLevelUp(int row);
    void OnLevelDown(int row);
    void OnRowUp(int row);
    void OnRowDown(int row);
    void OnRowDelete(int row);
    void OnRowInsert(int row);
    void OnChangeSpan(int row, int span);
    void OnRowMedia(int row);
    // Which picture buttons show and the spans' ranges.
    void UpdateMediaButtons();

    // --- Items ---
    // Commands 109, 111, 112, 113, 114 and 14473; returns the editor's result
    // or -1 when nothing ran.
    int RunItem(UINT command);
    // Command 15234 + k.
    int OnDrillDown(int slot);
    void OnItsTrue();
    void OnTip();
    void OnPageHead();
    // The editor ids of the tab's texts in spelling order.
    std::vector<UINT> SpellTargets() const;
    // The tab through the document's preview.
    void OnPagePreview();
    // The title a drill-down label shows; empty slots the default label.
    CString DrillDownLabel(int slot, bool blanks) const;
    // Whether the current page holds an item of the command's kind.
    bool HasItem(UINT command) const;
    // The command run after a test-chapter page's test editor: true when the
    // editor went back to the chapter tab.
    bool returnedToChapter = false;

    CTovrin1Doc& doc;
    PageCtlUi& ui;
    Fields fields;

    int iChap = 0;
    int iCurTab = 0;
    int iPageCnt = 0;
    int iRowCnt = -1;
    short iTabKind = 0;
    short iPrevTabKind = -1;
    int iTestChapter = 0;
    int iQuestSel = -1;
    // Check boxes 17112 and 25011 are offered only when the chapter has pages.
    int iChapOptionsEnabled = 1;

    std::vector<POSITION> posTab;
    std::vector<int> iTabType;
    std::vector<CString> tabText;

    std::array<cBullet*, kMaxRows> p_row{};
    std::array<POSITION, kMaxRows> posRow{};
    std::array<cFigBull*, kMaxRows> p_rowFig{};
    std::array<POSITION, kMaxRows> posRowFig{};
    std::array<cAudio*, kMaxRows> p_rowAudio{};
    std::array<POSITION, kMaxRows> posRowAudio{};
    std::array<int, kMaxRows> iLevel{};
    std::array<int, kMaxRows> iSpan{};
    std::array<int, kMaxRows> iMaxSpan{};
    // Whether each row's picture button shows (spans cover rows).
    std::array<int, kMaxRows> iButtonShown{};

    cHead* p_pageHead = nullptr;
    POSITION posPageHead = nullptr;
    cTip* p_tip = nullptr;
    POSITION posTip = nullptr;
    int iHasTip = 0;
    cItsTrue* p_itsTrue = nullptr;
    POSITION posItsTrue = nullptr;
    int iHasItsTrue = 0;
    POSITION posTmm = nullptr;
    POSITION posTry = nullptr;
    POSITION posSbs = nullptr;
    POSITION posQuiz = nullptr;
    POSITION posTest = nullptr;
    POSITION posLink = nullptr;
    std::array<cDDHead*, kMaxDrillDowns> p_dd{};
    std::array<POSITION, kMaxDrillDowns> posDd{};
    std::array<cFigBull*, kMaxDrillDowns> p_ddFig{};
    int iDdCnt = 0;

private:
    CObList& List() const;
    cElem* At(POSITION pos) const;
    cChapHead* ChapterHead() const;
    void ForgetPage();
    void SetUpPageTab();
    void SetUpChapterTab();
    void StoreRows();
    void ClearRow(int row);
    void MoveRowSlot(int to, int from);
    void RefillRowTexts();
    void RemoveElem(POSITION pos);
    // Deletes a page head and the page's own elements; returns the element
    // that ended the page.
    POSITION DeletePageElems(POSITION head);
    POSITION RowEnd(int row) const;
    bool RowEmpty(int row) const;
    bool PageIsEmpty(POSITION head) const;
    POSITION& ItemMember(UINT command);
    // Runs the page heading and box commands' guard.
    bool Guarded() const;
    void ToggleBox(bool itsTrue);
};
