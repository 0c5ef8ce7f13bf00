/*
 * Edits one chapter of the course, which is kept as a flat list of elements where a chapter or
 * page head owns what follows it up to the next head. FillTabs makes one tab per head plus an
 * empty one; SetUpPage reads the current tab into slots (element pointers and list positions) and
 * the text fields, and StorePage writes the fields back. Row, media and item commands that
 * restructure the list call StorePage first, then change list and slots together. The slots are
 * plain pointers into the list, so a removed element must also leave its slot.
 */
#include "editors/PageCtl.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseShell.h"
#include "document/DocEditors.h"
#include "document/ElemImages.h"
#include "document/MediaRun.h"
#include "document/UnchangedMark.h"
#include "editors/FieldText.h"
#include "editors/PageStrings.h"
#include "model/elements/ElemType.h"
#include "model/elements/UnitHeads.h"
#include "model/elements/cAudio.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTip.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "ui/EditorPreview.h"
#include "ui/KeepChangesQuestion.h"

#include <algorithm>
#include <initializer_list>

PageCtlUi::~PageCtlUi() = default;

namespace {

bool IsOneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The row-move question's mask for one kind of a deleted row's media: 1
// when the row has it, 2 when the row above may take it, 4 when the row
// below may (it exists and has none of its own).
template <typename Media>
int MoveMask(const std::array<Media*, PageCtl::kMaxRows>& media, int row, int rows)
{
    if (!media[static_cast<std::size_t>(row)])
        return 0;
    // With three rows and a figure only on the middle one, the mask is 1 + 2 + 4 = 7; when row 0
    // is the only row, it is 1.
    int mask = 1;
    for (const int step : {-1, 1}) {
        const int next = row + step;
        if (next >= 0 && next < rows && !media[static_cast<std::size_t>(next)])
            mask |= step < 0 ? 2 : 4;
    }
    return mask;
}

// The row that takes a deleted row's media after the question's answer (1
// the row above, 2 the row below), or -1 when the media goes with the row.
int MoveTarget(int choice, int row, int rows)
{
    // The bounds are tested again, so an answer of 1 for row 0 gives -1 instead of a slot before
    // the first.
    if (choice == 1 && row > 0)
        return row - 1;
    if (choice == 2 && row + 1 < rows)
        return row + 1;
    return -1;
}

// Elements of groups and others that a page's walk passes over.
constexpr std::initializer_list<int> kPassedInPage = {43,  45,  54,  55,  56,  120, 183, 186, 192, 198, 204, 205,
                                                      220, 242, 248, 251, 252, 254, 255, 260, 262, 326, 328, 332};
// What the walk to a chapter's end passes over.
constexpr std::initializer_list<int> kPassedToChapterEnd = {
    43,  45,  54,  55,  56,  62,  105, 120, 137, 143, 149, 172, 178, 179, 180, 183, 186, 192, 195, 198,
    201, 204, 205, 220, 230, 233, 239, 242, 245, 248, 251, 252, 254, 255, 260, 262, 326, 328, 330, 332};
// A page's own elements, deleted with it.
constexpr std::initializer_list<int> kPageOwned = {43,  45,  62,  120, 137, 143, 172, 178, 179, 180, 183,
                                                   186, 192, 195, 198, 201, 204, 205, 230, 233, 239, 242,
                                                   245, 248, 251, 252, 254, 255, 260, 262, 330, 332};
// Elements a page keeps in place when it is deleted.
constexpr std::initializer_list<int> kPageKept = {54, 55, 56, 220, 326, 328};
// Elements that make a test chapter's page not empty.
constexpr std::initializer_list<int> kPageContent = {43,  45,  120, 137, 172, 178, 179, 180, 183, 186,
                                                     192, 195, 198, 201, 204, 205, 230, 233, 239, 242,
                                                     245, 248, 251, 252, 254, 255, 260, 262, 330, 332};
// Once one of these is met, SetUpPageTab counts later figures, sounds, headings and boxes as the
// item's, not the page's. DDHEAD has the same effect but is handled apart, because it also fills a
// slot.
constexpr std::initializer_list<int> kItemHeads = {QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD};

// Only reports: the walks that call it go on and leave the element in the list.
void ReportMissingElem(const char16_t* format, int type)
{
    CString text;
    text.Format(format, static_cast<long>(type));
    AfxMessageBox(text, MB_OK);
}

// A chapter's one-line texts: CR removed, LF a blank, trimmed.
CString ChapterOneLine(CString text)
{
    // CR goes first so that a CR LF pair becomes one blank: "A", CR, LF, "B" gives "A B".
    text.Remove(u'\r');
    text.Replace(u'\n', u' ');
    text.Trim();
    return text;
}

// A page title is kept trimmed; blanks a file left at its ends are no change.
bool SameTrimmed(const CString& typed, const CString& stored)
{
    return SameText(Trimmed(typed), Trimmed(stored));
}

// Drops CR LF pairs only; a blank or a tab still counts as text for RowEmpty.
CString WithoutBreaks(CString text)
{
    text.Replace(u"\r\n", u"");
    return text;
}

// Ties an item button to the head type that marks its item in the list, the editor to open, and
// the types that end the search for the item. A new item is inserted before the first of those
// types met.
struct ItemKind {
    UINT command;
    int headType;
    int editorKind;
    std::initializer_list<int> stops;
};

// Link, tell-me-more and the others stop at 330 too: no new item lands
// inside a drill-down.
const ItemKind kItemKinds[] = {
    {PageIds::kTellMore, TMMHEAD, kEditTellMore, {50, 102, 105, 180, 201, 239, 245, 330}},
    {PageIds::kTryThis, TRYHEAD, kEditTryThis, {50, 102, 105, 180, 201, 245, 330}},
    {PageIds::kStepByStep, SBSHEAD, kEditStepByStep, {50, 102, 105, 245, 330}},
    {PageIds::kLink, NETLINK, kEditLink, {50, 102, 105, 180, 195, 201, 239, 245, 330}},
    {PageIds::kQuiz, QZHEAD, kEditQuiz, {50, 102, 105, 201, 245, 330}},
    {PageIds::kTest, TSTHEAD, kEditTest, {50, 102, 105}},
};

// Null for a command that is not in the table; RunItem refuses such a command before it touches
// the page.
const ItemKind* FindItemKind(UINT command)
{
    for (const ItemKind& kind : kItemKinds)
        if (kind.command == command)
            return &kind;
    return nullptr;
}

// Where ToggleBox ends its walk and inserts a new box. The two lists differ only in 230: an
// ITSTRUE box goes before such an element, a TIP box may land after it.
constexpr std::initializer_list<int> kItsTrueStops = {50, 102, 105, 137, 180, 195, 201, 230, 239, 245, 330};
constexpr std::initializer_list<int> kTipStops = {50, 102, 105, 137, 180, 195, 201, 239, 245, 330};

} // namespace

PageCtl::PageCtl(CTovrin1Doc& d, PageCtlUi& u) : doc(d), ui(u) {}

CObList& PageCtl::List() const
{
    return doc.lstElem;
}

// The cast is unchecked: the list must hold nothing but cElem objects, and pos must be a live
// position in it.
cElem* PageCtl::At(POSITION pos) const
{
    return static_cast<cElem*>(doc.lstElem.GetAt(pos));
}

// Null when the chapter index has no position or the element there is not a chapter head, so
// callers test the result before using it.
cChapHead* PageCtl::ChapterHead() const
{
    const POSITION pos = doc.posChap.GetAt(iChap);
    if (!pos)
        return nullptr;
    cElem* elem = At(pos);
    return elem->iType == CHAPHEAD ? static_cast<cChapHead*>(elem) : nullptr;
}

CString PageCtl::ChapterText() const
{
    const cChapHead* head = ChapterHead();
    return head ? head->szHeading : CString();
}

// iTestChapter is what SetUpChapterTab last read from the chapter head, so it still answers for
// the chapter while a page tab is loaded.
bool PageCtl::IsTestChapter() const
{
    return iTestChapter == 1 || doc.iTestCourse == 1;
}

// The three vectors are parallel, one entry per tab, and must grow, shrink and clear together.
void PageCtl::ClearTabs()
{
    posTab.clear();
    iTabType.clear();
    tabText.clear();
}

// Walks from the chapter's head to the next chapter head. A chapter with two pages gives four
// entries: the chapter, the two pages and an empty one; iPageCnt is 2. Ends by loading the chapter
// tab.
void PageCtl::FillTabs()
{
    ClearTabs();
    const POSITION chapter = doc.posChap.GetAt(iChap);
    POSITION pos = chapter;
    while (pos) {
        const POSITION at = pos;
        cElem* elem = static_cast<cElem*>(List().GetNext(pos));
        if (elem->iType == CHAPHEAD) {
            if (at != chapter)
                break;
            posTab.push_back(at);
            iTabType.push_back(CHAPHEAD);
            tabText.push_back(static_cast<cChapHead*>(elem)->szTitle);
        } else if (elem->iType == PAGEHEAD) {
            posTab.push_back(at);
            iTabType.push_back(PAGEHEAD);
            // The position is already pushed, so size minus one is this tab's own index: the first
            // page gets 1.
            tabText.push_back(PageTabText(static_cast<int>(posTab.size()) - 1));
        }
    }
    // Counted before the empty tab is added; the one taken off is the chapter tab.
    iPageCnt = std::max(0, static_cast<int>(posTab.size()) - 1);
    // A null position marks the tab for a new page. Selecting it makes SetUpPage create the page.
    posTab.push_back(nullptr);
    iTabType.push_back(0);
    tabText.push_back(NewPageTabText());
    iCurTab = 0;
    SetUpPage();
}

// Drops the pointers only; the elements stay in the list.
void PageCtl::ForgetPage()
{
    p_pageHead = nullptr;
    posPageHead = nullptr;
    p_tip = nullptr;
    posTip = nullptr;
    iHasTip = 0;
    p_itsTrue = nullptr;
    posItsTrue = nullptr;
    iHasItsTrue = 0;
}

// Empties the slot without freeing anything, so the caller must already have deleted the row's
// elements or moved them to another slot.
void PageCtl::ClearRow(int row)
{
    p_row[row] = nullptr;
    posRow[row] = nullptr;
    p_rowFig[row] = nullptr;
    posRowFig[row] = nullptr;
    p_rowAudio[row] = nullptr;
    posRowAudio[row] = nullptr;
    iLevel[row] = 0;
    iSpan[row] = 0;
    iMaxSpan[row] = 0;
    fields.row[row].Empty();
    fields.keepLines[row] = 0;
}

// Loads the current tab from the elements, overwriting the fields; whatever was typed must be
// stored before. An index outside the tabs falls back to the chapter tab.
void PageCtl::SetUpPage()
{
    ForgetPage();
    if (iCurTab < 0 || iCurTab >= TabCount())
        iCurTab = 0;
    if (posTab.empty())
        return;
    // Fills the null entry with a new page head, so the type read next is PAGEHEAD and the page
    // loads like one that was there before.
    if (!posTab[iCurTab])
        InitializeBulPage();
    iTabKind = iTabType[iCurTab] == CHAPHEAD ? 0 : 1;
    // All slots are cleared, not just those in use, so none keeps a pointer from the tab loaded
    // before.
    for (int row = 0; row < kMaxRows; ++row)
        ClearRow(row);
    if (iTabKind == 1)
        SetUpPageTab();
    else
        SetUpChapterTab();
    iPrevTabKind = iTabKind;
    // Must come after the rows are read, since it works from their figures, sounds and spans.
    UpdateMediaButtons();
}

// Sorts the page's elements into slots in one walk up to the next head. A figure or sound belongs
// to the last bullet read before it; whether it is the row's at all depends on itemsMet and
// rowsFull.
void PageCtl::SetUpPageTab()
{
    iRowCnt = 0;
    iDdCnt = 0;
    posDd.fill(nullptr);
    p_dd.fill(nullptr);
    p_ddFig.fill(nullptr);
    posTmm = posTry = posSbs = posQuiz = posTest = posLink = nullptr;
    const POSITION head = posTab[iCurTab];
    auto* page = static_cast<cPageHead*>(At(head));
    fields.text = page->szTitle;
    fields.text3 = page->szText;
    // A page without these boxes never assigns the texts below, so the previous tab's would
    // otherwise remain.
    fields.tip.Empty();
    fields.itsTrue.Empty();

    // Turns true at the first item or drill-down head and stays so: from there on, media, headings
    // and boxes are part of an item and must not replace the page's own.
    bool itemsMet = false;
    // Bullets past the last row take no figure or sound of their own rows.
    bool rowsFull = false;
    // The slot of the drill-down whose head was the element just read, or -1. Only a FIGURE
    // directly behind the head is taken as its picture.
    int lastDd = -1;
    POSITION pos = head;
    // The page's own head is skipped, since a PAGEHEAD ends the loop.
    List().GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        cElem* elem = static_cast<cElem*>(List().GetNext(pos));
        const int type = elem->iType;
        if (type == CLASSHEAD || type == CHAPHEAD || type == PAGEHEAD)
            break;
        // A figure or sound standing before the first bullet goes to slot 0 instead of slot -1.
        const int lastRow = std::max(iRowCnt - 1, 0);
        if (type == BULLET) {
            if (iRowCnt >= kMaxRows) {
                rowsFull = true;
                continue;
            }
            auto* bullet = static_cast<cBullet*>(elem);
            // The level is corrected in the element itself, not just in the slot, so both agree
            // before anything is stored.
            if (bullet->iLevel < 0 || bullet->iLevel > kMaxLevel)
                bullet->iLevel = 1;
            p_row[iRowCnt] = bullet;
            posRow[iRowCnt] = at;
            iLevel[iRowCnt] = bullet->iLevel;
            fields.row[iRowCnt] = bullet->szText;
            fields.keepLines[iRowCnt] = bullet->iKeepLines == 1 ? 1 : 0;
            ++iRowCnt;
        } else if (type == FIGBULL) {
            if (!itemsMet && !rowsFull) {
                auto* figure = static_cast<cFigBull*>(elem);
                p_rowFig[lastRow] = figure;
                posRowFig[lastRow] = at;
                // A figure with iAlign 0 covers no rows: with span 0, the rows below it keep their
                // media buttons.
                iSpan[lastRow] = figure->iAlign == 0 ? 0 : figure->iRowSpan;
            }
        } else if (type == AUDIO) {
            if (!itemsMet && !rowsFull) {
                p_rowAudio[lastRow] = static_cast<cAudio*>(elem);
                posRowAudio[lastRow] = at;
            }
        } else if (type == HEAD) {
            if (!itemsMet) {
                p_pageHead = static_cast<cHead*>(elem);
                posPageHead = at;
            }
        } else if (type == ITSTRUE) {
            if (!itemsMet) {
                p_itsTrue = static_cast<cItsTrue*>(elem);
                posItsTrue = at;
                iHasItsTrue = 1;
                fields.itsTrue = p_itsTrue->szText;
            }
        } else if (type == TIP) {
            if (!itemsMet) {
                p_tip = static_cast<cTip*>(elem);
                posTip = at;
                iHasTip = 1;
                fields.tip = p_tip->szText;
            }
        } else if (type == NETLINK) {
            // The first link counts, even one behind an item; of several item heads of one type,
            // the last one met is kept.
            if (!posLink)
                posLink = at;
        } else if (IsOneOf(type, kItemHeads)) {
            itemsMet = true;
            lastDd = -1;
            if (type == TMMHEAD)
                posTmm = at;
            else if (type == TRYHEAD)
                posTry = at;
            else if (type == QZHEAD)
                posQuiz = at;
            else if (type == SBSHEAD)
                posSbs = at;
            else
                posTest = at;
        } else if (type == DDHEAD) {
            itemsMet = true;
            lastDd = -1;
            // A drill-down past the limit gets no slot. lastDd stays -1 then, so its figure is not
            // given to another drill-down.
            if (iDdCnt < kMaxDrillDowns) {
                posDd[iDdCnt] = at;
                p_dd[iDdCnt] = static_cast<cDDHead*>(elem);
                lastDd = iDdCnt;
                ++iDdCnt;
            }
            // Skips the reset at the end of the loop, so the next element still sees which
            // drill-down it follows.
            continue;
        } else if (type == FIGURE) {
            if (lastDd >= 0)
                p_ddFig[lastDd] = static_cast<cFigBull*>(elem);
        } else if (!IsOneOf(type, kPassedInPage)) {
            ReportMissingElem(u"SetUpPage:Element %ld not found", type);
        }
        lastDd = -1;
    }
}

// Loads the chapter head's texts and options, then the heading, figure and sound that stand before
// the next unit head. The chapter has one place for media, which uses row slot 0 although iRowCnt
// is 0.
void PageCtl::SetUpChapterTab()
{
    iRowCnt = 0;
    cChapHead* chapter = ChapterHead();
    if (!chapter)
        return;
    fields.title = chapter->szTitle;
    fields.text = chapter->szHeading;
    fields.text3 = chapter->szIntro;
    // Without pages the chapter's iNoTitlePage is set back to 0 in the element itself, and the
    // options are disabled.
    if (iPageCnt < 1) {
        chapter->iNoTitlePage = 0;
        iChapOptionsEnabled = 0;
    } else {
        iChapOptionsEnabled = 1;
    }
    iTestChapter = chapter->iTestChap == 1 ? 1 : 0;
    // This order of the four options is fixed: StorePage and Unstored read them by the same
    // indexes.
    fields.option = {chapter->iNoTitlePage == 1, chapter->iNoPageList == 1, iTestChapter, chapter->iNoChapNum == 1};

    // posTab[0] is the chapter's head; the walk starts behind it, because a unit head ends it.
    POSITION pos = posTab[0];
    List().GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        cElem* elem = static_cast<cElem*>(List().GetNext(pos));
        const int type = elem->iType;
        if (IsUnitHead(type))
            break;
        if (type == HEAD) {
            p_pageHead = static_cast<cHead*>(elem);
            posPageHead = at;
        } else if (type == FIGURE || type == FIGBULL) {
            p_rowFig[0] = static_cast<cFigBull*>(elem);
            posRowFig[0] = at;
        } else if (type == AUDIO) {
            p_rowAudio[0] = static_cast<cAudio*>(elem);
            posRowAudio[0] = at;
        }
    }
}

// Reads the tab again from the elements without storing first, for use after something else
// changed them; unstored text in the fields is replaced.
void PageCtl::ReloadPage()
{
    if (const cChapHead* chapter = ChapterHead(); chapter && !tabText.empty())
        tabText[0] = chapter->szTitle;
    SetUpPage();
}

// Writes the fields into the current tab's elements and marks the course changed only if the
// unit's image differs afterwards. Does nothing on the empty tab, which has no elements yet. No
// element is added or removed here, so all cached positions stay good.
void PageCtl::StorePage()
{
    if (iCurTab < 0 || iCurTab >= TabCount() || !posTab[iCurTab])
        return;
    // The tab is stored whenever the editor leaves it; the course is
    // marked changed only when the store changed it.
    const UnitImage before = ImageOfUnit(List(), posTab[iCurTab]);
    cElem* head = At(posTab[iCurTab]);
    if (head->iType == PAGEHEAD) {
        auto* page = static_cast<cPageHead*>(head);
        if (!SameTrimmed(fields.text, page->szTitle))
            page->SetTitle(Trimmed(fields.text));
        // Needs no comparison of its own: storing an equal text leaves the image as it was.
        page->SetText(fields.text3);
        StoreRows();
        if (iHasTip && p_tip)
            p_tip->SetText(fields.tip);
        if (iHasItsTrue && p_itsTrue)
            p_itsTrue->SetText(fields.itsTrue);
    } else if (head->iType == CHAPHEAD) {
        auto* chapter = static_cast<cChapHead*>(head);
        // A one-line text is stored only when its tidy form differs, so
        // blanks a file left at its ends are not a change the author made.
        if (!SameText(ChapterOneLine(fields.title), ChapterOneLine(chapter->szTitle)))
            chapter->SetTitle(ChapterOneLine(fields.title));
        if (!SameText(ChapterOneLine(fields.text), ChapterOneLine(chapter->szHeading)))
            chapter->SetHeading(ChapterOneLine(fields.text));
        chapter->szIntro = fields.text3;
        chapter->iNoTitlePage = fields.option[0] ? 1 : 0;
        chapter->iNoPageList = fields.option[1] ? 1 : 0;
        chapter->iTestChap = fields.option[2] ? 1 : 0;
        chapter->iNoChapNum = fields.option[3] ? 1 : 0;
        // The per-chapter vectors may be shorter than the chapter index needs. With iChap 4 they
        // grow to five entries, the new ones 0.
        const std::size_t need = static_cast<std::size_t>(iChap) + 1;
        if (doc.iChapNoTitle.size() < need)
            doc.iChapNoTitle.resize(need, 0);
        if (doc.iChapTest.size() < need)
            doc.iChapTest.resize(need, 0);
        // These repeat the chapter head's flags for the whole course and must be written together
        // with them.
        doc.iChapNoTitle[static_cast<std::size_t>(iChap)] = chapter->iNoTitlePage;
        doc.iChapTest[static_cast<std::size_t>(iChap)] = chapter->iTestChap;
        if (iCurTab == 0 && !tabText.empty())
            tabText[0] = chapter->szTitle;
    }
    if (ImageOfUnit(List(), posTab[iCurTab]) != before)
        doc.SetModifiedFlag();
}

// Makes the comparisons of StorePage without writing, so a field added to one belongs in the other
// too. Row levels are left out because the level commands write them to the bullet at once.
bool PageCtl::Unstored() const
{
    if (iCurTab < 0 || iCurTab >= TabCount() || !posTab[iCurTab])
        return false;
    const cElem* head = At(posTab[iCurTab]);
    if (head->iType == CHAPHEAD) {
        const auto* chapter = static_cast<const cChapHead*>(head);
        const std::array<int, 4> stored{chapter->iNoTitlePage, chapter->iNoPageList, chapter->iTestChap,
                                        chapter->iNoChapNum};
        // A stored value other than 1 counts as off, just as SetUpChapterTab reads it; comparing
        // the raw numbers could report a change on an untouched tab.
        for (std::size_t o = 0; o < stored.size(); ++o)
            if ((stored[o] == 1) != (fields.option[o] != 0))
                return true;
        return !SameText(ChapterOneLine(fields.title), ChapterOneLine(chapter->szTitle)) ||
               !SameText(ChapterOneLine(fields.text), ChapterOneLine(chapter->szHeading)) ||
               !SameText(fields.text3, chapter->szIntro);
    }
    if (head->iType != PAGEHEAD)
        return false;
    const auto* page = static_cast<const cPageHead*>(head);
    if (!SameTrimmed(fields.text, page->szTitle) || !SameText(fields.text3, page->szText))
        return true;
    for (int row = 0; row < iRowCnt && row < kMaxRows; ++row) {
        const cBullet* bullet = p_row[row];
        if (bullet && (!SameText(fields.row[row], bullet->szText) || bullet->iKeepLines != (fields.keepLines[row] ? 1 : 0)))
            return true;
        // A figure with iAlign 0 is skipped: its slot is loaded with span 0 whatever the element
        // holds, so the two may differ without an edit.
        const cFigBull* figure = p_rowFig[row];
        if (figure && figure->iAlign != 0 && figure->iRowSpan != iSpan[row])
            return true;
    }
    return (iHasTip && p_tip && !SameText(fields.tip, p_tip->szText)) ||
           (iHasItsTrue && p_itsTrue && !SameText(fields.itsTrue, p_itsTrue->szText));
}

// Takes the rows from the slots, so iLevel and iSpan must be right before a store. Leaves marking
// the course changed to the image comparison in StorePage.
void PageCtl::StoreRows()
{
    for (int row = 0; row < iRowCnt && row < kMaxRows; ++row) {
        cBullet* bullet = p_row[row];
        if (!bullet)
            continue;
        bullet->SetText(fields.row[row]);
        bullet->iLevel = iLevel[row];
        bullet->iKeepLines = fields.keepLines[row] ? 1 : 0;
        if (p_rowFig[row])
            p_rowFig[row]->iRowSpan = iSpan[row];
    }
}

// Turns the empty tab into a page with three blank bullets at the end of the chapter. SetUpPage
// calls it for a null position; there must be a tab before it, whose head is where the walk
// starts.
void PageCtl::InitializeBulPage()
{
    const int tab = iCurTab;
    if (tab < 1 || tab >= TabCount())
        return;
    // Start after the head of the tab before; in a chapter without pages
    // that is the chapter head, which would otherwise end the walk at once.
    POSITION pos = posTab[tab - 1];
    List().GetNext(pos);
    // Stays null when no further chapter follows; the page then goes to the end of the list.
    POSITION before = nullptr;
    while (pos) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(List().GetNext(pos))->iType;
        if (type == CHAPHEAD) {
            before = at;
            break;
        }
        if (!IsOneOf(type, kPassedToChapterEnd))
            ReportMissingElem(u"InitializeBulPage:Element %ld not found", type);
    }
    auto* page = new cPageHead();
    const POSITION head = before ? List().InsertBefore(before, page) : List().AddTail(page);
    // Moves on with each insertion, so the bullets stand in a row directly behind the page head.
    POSITION after = head;
    for (int i = 0; i < 3; ++i)
        after = List().InsertAfter(after, new cBullet());
    posTab[tab] = head;
    iTabType[tab] = PAGEHEAD;
    ++iPageCnt;
    tabText[tab] = PageTabText(tab);
    // Adds a new empty tab behind the page: chapter, page, null becomes chapter, page, page, null
    // when tab 2 is filled.
    posTab.insert(posTab.begin() + tab + 1, nullptr);
    iTabType.insert(iTabType.begin() + tab + 1, 0);
    tabText.insert(tabText.begin() + tab + 1, NewPageTabText());
    doc.SetModifiedFlag();
}

// Takes the element out of the list and frees it. The position and every copy of the pointer are
// dead afterwards, so callers clear or overwrite the slots that held them.
void PageCtl::RemoveElem(POSITION pos)
{
    cElem* elem = At(pos);
    List().RemoveAt(pos);
    delete elem;
}

// Removes a page head and the elements the page owns, and returns the position of the next head,
// or null at the end of the list. Types in kPageKept stay in the list and from then on follow
// whatever stood before the page.
POSITION PageCtl::DeletePageElems(POSITION head)
{
    POSITION pos = head;
    // The next position must be fetched before the head is removed, because removal ends the
    // head's position. The loop keeps the same order for each element.
    List().GetNext(pos);
    RemoveElem(head);
    while (pos) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(List().GetNext(pos))->iType;
        if (type == CLASSHEAD || type == CHAPHEAD || type == PAGEHEAD)
            return at;
        if (IsOneOf(type, kPageOwned))
            RemoveElem(at);
        else if (!IsOneOf(type, kPageKept))
            ReportMissingElem(u"PageDlg::DelPg :Element %ld not found", type);
    }
    return nullptr;
}

// Deletes the current page with its tab entry and makes the tab before it current. iPageCnt and
// the loaded slots are left to the caller: OnDeletePage lowers the count and calls SetUpPage,
// without which the slots would point at freed elements.
POSITION PageCtl::DelPg()
{
    const int tab = iCurTab;
    if (tab < 1 || tab >= TabCount() || !posTab[tab])
        return nullptr;
    const POSITION end = DeletePageElems(posTab[tab]);
    posTab.erase(posTab.begin() + tab);
    iTabType.erase(iTabType.begin() + tab);
    tabText.erase(tabText.begin() + tab);
    // The tabs behind the deleted one moved left, so their captions are made again from their new
    // indexes: the page at tab 3 is now captioned as tab 2.
    for (int t = tab; t < TabCount(); ++t)
        tabText[t] = iTabType[t] == PAGEHEAD ? PageTabText(t) : NewPageTabText();
    iCurTab = std::max(tab - 1, 0);
    doc.SetModifiedFlag();
    return end;
}

// Judges the elements, not the fields, so text that is typed but not stored does not count.
// Titles, page text, bullet and heading texts and the types in kPageContent each make a page not
// empty.
bool PageCtl::PageIsEmpty(POSITION head) const
{
    const auto* page = static_cast<const cPageHead*>(At(head));
    if (!page->szTitle.IsEmpty() || !page->szText.IsEmpty())
        return false;
    POSITION pos = head;
    List().GetNext(pos);
    while (pos) {
        const cElem* elem = static_cast<cElem*>(List().GetNext(pos));
        const int type = elem->iType;
        if (type == CLASSHEAD || type == CHAPHEAD || type == PAGEHEAD)
            break;
        if (type == BULLET && !static_cast<const cBullet*>(elem)->szText.IsEmpty())
            return false;
        if (type == HEAD) {
            const auto* heading = static_cast<const cHead*>(elem);
            if (!heading->szText.IsEmpty() || !heading->szText2.IsEmpty() || !heading->szText3.IsEmpty())
                return false;
        }
        if (IsOneOf(type, kPageContent))
            return false;
    }
    return true;
}

// In a test chapter a page goes without a question, but only when it is empty; elsewhere the
// author must confirm. Returns false when nothing was deleted.
bool PageCtl::OnDeletePage()
{
    if (iCurTab < 1 || iCurTab >= TabCount() || !posTab[iCurTab])
        return false;
    if (IsTestChapter()) {
        if (!PageIsEmpty(posTab[iCurTab]))
            return false;
    } else {
        if (AfxMessageBox(LoadResString(IDS_ASK_DELETE_PAGE), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        StorePage();
    }
    // DelPg has to come first: it moves iCurTab to the tab that SetUpPage then loads.
    DelPg();
    --iPageCnt;
    SetUpPage();
    return true;
}

// Removes the chapter's head, its own heading and media, and its pages, then its entries in the
// course's per-chapter lists. Afterwards there are no tabs; FillTabs must load another chapter
// before the page commands are used again.
bool PageCtl::DelChap()
{
    if (AfxMessageBox(LoadResString(IDS_ASK_DELETE_CHAPTER), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    StorePage();
    const POSITION head = doc.posChap.GetAt(iChap);
    if (!head)
        return false;
    const int chapter = doc.posChap.Find(head);
    POSITION pos = head;
    List().GetNext(pos);
    RemoveElem(head);
    while (pos) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(List().GetNext(pos))->iType;
        if (type == CLASSHEAD || type == CHAPHEAD)
            break;
        // A page is removed as a whole, and the walk resumes at the head DeletePageElems returns,
        // so the following page is met as a PAGEHEAD again. GLOSSHEAD is passed over without a
        // report and stays in the list.
        if (type == HEAD || type == FIGURE || type == FIGBULL || type == AUDIO)
            RemoveElem(at);
        else if (type == PAGEHEAD)
            pos = DeletePageElems(at);
        else if (type != GLOSSHEAD)
            ReportMissingElem(u"PageDlg::DelChap :Element %ld not found", type);
    }
    iCurTab = 0;
    // The tabs hold positions that were just removed, so they are dropped before the shell is
    // told.
    ClearTabs();
    // Passes the chapter count from before the deletion; it is lowered only further down.
    GetCourseShell().ChapterRemoved(doc, doc.iChapCnt);
    if (chapter >= 0) {
        // All three lists are indexed by chapter, so each must lose the same entry or later
        // chapters would take over their neighbour's flags. The vectors may be too short to have
        // one.
        doc.posChap.RemoveAt(chapter);
        if (chapter < static_cast<int>(doc.iChapNoTitle.size()))
            doc.iChapNoTitle.erase(doc.iChapNoTitle.begin() + chapter);
        if (chapter < static_cast<int>(doc.iChapTest.size()))
            doc.iChapTest.erase(doc.iChapTest.begin() + chapter);
    }
    doc.iChapCnt = std::max(doc.iChapCnt - 1, 0);
    doc.iGenChap = std::max(doc.iGenChap - 1, 0);
    doc.SetModifiedFlag();
    return true;
}

// --- Rows ---

void PageCtl::RefillRowTexts()
{
    // Reads the texts back from the bullets. A command must have called StorePage before it
    // changed the rows, or what was typed would be lost here.
    for (int row = 0; row < iRowCnt; ++row)
        if (p_row[row])
            fields.row[row] = p_row[row]->szText;
}

// Copies everything kept per row; a new per-row array must be added here and in ClearRow. The
// source slot stays as it was, so the caller overwrites or clears it.
void PageCtl::MoveRowSlot(int to, int from)
{
    p_row[to] = p_row[from];
    posRow[to] = posRow[from];
    p_rowFig[to] = p_rowFig[from];
    posRowFig[to] = posRowFig[from];
    p_rowAudio[to] = p_rowAudio[from];
    posRowAudio[to] = posRowAudio[from];
    iLevel[to] = iLevel[from];
    iSpan[to] = iSpan[from];
    iMaxSpan[to] = iMaxSpan[from];
    fields.row[to] = fields.row[from];
    fields.keepLines[to] = fields.keepLines[from];
}

// True for a row without media whose stored text has at most CR LF pairs; such a row can be
// dropped without asking.
bool PageCtl::RowEmpty(int row) const
{
    return p_row[row] && WithoutBreaks(p_row[row]->szText).IsEmpty() && !p_rowFig[row] && !p_rowAudio[row];
}

// Growing appends bullets behind the last row. Shrinking first drops empty rows, searched from the
// bottom, and asks before deleting the last row once none is empty. From five rows to three with
// only row 1 empty, row 1 goes silently, then the author is asked about the former row 4. Cancel
// stops there, but rows already removed stay removed.
void PageCtl::OnChangeRowCount(int count)
{
    if (iRowCnt < 0 || iTabKind != 1)
        return;
    count = std::clamp(count, 0, kMaxRows);
    if (count == iRowCnt)
        return;
    StorePage();
    if (count > iRowCnt) {
        // After the last row's bullet, figure and sound; on a page without
        // rows after its heading. Bullets past the last row stay after them.
        POSITION point = iRowCnt > 0 ? RowEnd(iRowCnt - 1) : posPageHead ? posPageHead : posTab[iCurTab];
        while (iRowCnt < count) {
            auto* bullet = new cBullet();
            // A new row takes the level of the row above it; the first row of a page without rows
            // gets level 1.
            bullet->iLevel = iRowCnt > 0 ? iLevel[iRowCnt - 1] : 1;
            point = List().InsertAfter(point, bullet);
            ClearRow(iRowCnt);
            p_row[iRowCnt] = bullet;
            posRow[iRowCnt] = point;
            iLevel[iRowCnt] = bullet->iLevel;
            ++iRowCnt;
        }
    } else {
        while (iRowCnt > count) {
            int empty = -1;
            for (int row = iRowCnt - 1; row >= 0; --row) {
                if (RowEmpty(row)) {
                    empty = row;
                    break;
                }
            }
            if (empty >= 0) {
                RemoveElem(posRow[empty]);
                // Runs upward from the gap so that each slot is copied before it is overwritten.
                for (int row = empty; row < iRowCnt - 1; ++row)
                    MoveRowSlot(row, row + 1);
                ClearRow(iRowCnt - 1);
                --iRowCnt;
                continue;
            }
            const int last = iRowCnt - 1;
            CString question;
            question.Format(LoadResString(IDS_ASK_DELETE_ROW).GetString(), p_row[last]->szText);
            if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                break;
            // The row's sound and figure go with it; the one question about the text covers them.
            if (posRowAudio[last])
                RemoveElem(posRowAudio[last]);
            if (posRowFig[last])
                RemoveElem(posRowFig[last]);
            RemoveElem(posRow[last]);
            ClearRow(last);
            --iRowCnt;
        }
        RefillRowTexts();
    }
    UpdateMediaButtons();
    doc.SetModifiedFlag();
}

// Changes the level at once, without StorePage; the limit is kMaxLevel.
void PageCtl::OnLevelUp(int row)
{
    if (row < 0 || row >= iRowCnt || iLevel[row] >= kMaxLevel)
        return;
    ++iLevel[row];
    // Slot and bullet must agree: StoreRows later writes iLevel back and would undo a level set
    // only in the bullet.
    p_row[row]->iLevel = iLevel[row];
    doc.SetModifiedFlag();
}

// The counterpart of OnLevelUp, with 0 as the lower limit.
void PageCtl::OnLevelDown(int row)
{
    if (row < 0 || row >= iRowCnt || iLevel[row] <= 0)
        return;
    --iLevel[row];
    p_row[row]->iLevel = iLevel[row];
    doc.SetModifiedFlag();
}

// Moving row 3 up is the same exchange as moving row 2 down, so OnRowDown does the work for both.
void PageCtl::OnRowUp(int row)
{
    if (row < 1 || row >= iRowCnt)
        return;
    OnRowDown(row - 1);
}

// Exchanges rows a and a + 1. The list positions stay where they are and the two bullets change
// places in them, so figures and sounds keep their place unless the author's answer moves them
// too.
void PageCtl::OnRowDown(int a)
{
    const int b = a + 1;
    if (a < 0 || b >= iRowCnt)
        return;
    StorePage();
    const bool figures = p_rowFig[a] || p_rowFig[b];
    const bool sounds = p_rowAudio[a] || p_rowAudio[b];
    // Going in, 3 means there is something to ask about and 0 that there is not. Coming back, 0
    // means the media travels with its text; any other value leaves it in place.
    int figureChoice = figures ? 3 : 0;
    int soundChoice = sounds ? 3 : 0;
    if (figures || sounds) {
        if (ui.MoveRow(1, figureChoice, soundChoice) != IDOK)
            return;
    }
    // posRow is not exchanged below, because each position still belongs to the same row and only
    // holds the other bullet.
    List().SetAt(posRow[a], p_row[b]);
    List().SetAt(posRow[b], p_row[a]);
    std::swap(p_row[a], p_row[b]);
    std::swap(iLevel[a], iLevel[b]);
    std::swap(fields.keepLines[a], fields.keepLines[b]);
    p_row[a]->iLevel = iLevel[a];
    p_row[b]->iLevel = iLevel[b];
    if (figures && figureChoice == 0) {
        // The pointers are exchanged while posRowFig still has the old positions. Both figures are
        // then unlinked, not deleted, and each is inserted again behind its new row's bullet.
        std::swap(p_rowFig[a], p_rowFig[b]);
        for (int row : {a, b})
            if (posRowFig[row])
                List().RemoveAt(posRowFig[row]);
        for (int row : {a, b}) {
            posRowFig[row] = p_rowFig[row] ? List().InsertAfter(posRow[row], p_rowFig[row]) : nullptr;
        }
        std::swap(iSpan[a], iSpan[b]);
        std::swap(iMaxSpan[a], iMaxSpan[b]);
    }
    if (sounds && soundChoice == 0) {
        std::swap(p_rowAudio[a], p_rowAudio[b]);
        for (int row : {a, b})
            if (posRowAudio[row])
                List().RemoveAt(posRowAudio[row]);
        for (int row : {a, b}) {
            // Keeps a row's order of bullet, figure, sound, which RowEnd relies on. The figures
            // must be moved before this, so that posRowFig is up to date.
            const POSITION after = posRowFig[row] ? posRowFig[row] : posRow[row];
            posRowAudio[row] = p_rowAudio[row] ? List().InsertAfter(after, p_rowAudio[row]) : nullptr;
        }
    }
    // The texts in the fields were not exchanged; since StorePage ran at the start, they can be
    // read from the exchanged bullets.
    RefillRowTexts();
    UpdateMediaButtons();
    doc.SetModifiedFlag();
}

// A row with media asks through ui.MoveRow where the media should go; a row without media asks
// only if it has visible text. Cancel leaves the row alone, though its text has been stored.
void PageCtl::OnRowDelete(int row)
{
    if (row < 0 || row >= iRowCnt)
        return;
    StorePage();
    int figureChoice = 0;
    int soundChoice = 0;
    if (p_rowFig[row] || p_rowAudio[row]) {
        // The masks tell the dialog what is possible, and the same variables bring the answers
        // back, which MoveTarget then reads.
        int figureMask = MoveMask(p_rowFig, row, iRowCnt);
        int soundMask = MoveMask(p_rowAudio, row, iRowCnt);
        if (ui.MoveRow(0, figureMask, soundMask) != IDOK)
            return;
        figureChoice = figureMask;
        soundChoice = soundMask;
    } else {
        CString text = p_row[row]->szText;
        // Blanks and tabs do not count as text here, so a row holding only those is deleted
        // without a question, unlike in RowEmpty.
        text.Replace(u"\r\n", u"");
        text.Remove(u'\t');
        text.Remove(u' ');
        if (!text.IsEmpty()) {
            CString question;
            question.Format(LoadResString(IDS_ASK_DELETE_ROW).GetString(), p_row[row]->szText);
            if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return;
        }
    }
    // From here to the shift at the end the slot still holds the freed bullet. That is harmless
    // only because a target is a neighbouring row, never this one.
    RemoveElem(posRow[row]);
    if (cFigBull* figure = p_rowFig[row]) {
        const int target = MoveTarget(figureChoice, row, iRowCnt);
        if (target >= 0) {
            // Only unlinks the figure, so the same object can go behind the target row's bullet.
            List().RemoveAt(posRowFig[row]);
            posRowFig[target] = List().InsertAfter(posRow[target], figure);
            p_rowFig[target] = figure;
            // Moved down, the picture starts a row later and spans one less.
            const int shrink = target > row ? 1 : 0;
            // A span of 3 moved to the row below becomes 2, moved to the row above it stays 3; it
            // never falls below 1. UpdateMediaButtons fits it to the remaining rows at the end.
            iSpan[target] = std::max(iSpan[row] - shrink, 1);
            iMaxSpan[target] = std::max(iMaxSpan[row] - shrink, 1);
        } else {
            RemoveElem(posRowFig[row]);
        }
    }
    if (cAudio* sound = p_rowAudio[row]) {
        const int target = MoveTarget(soundChoice, row, iRowCnt);
        if (target >= 0) {
            List().RemoveAt(posRowAudio[row]);
            // The figure was dealt with first, so a figure that just moved to the target row is
            // already known and the sound goes behind it.
            const POSITION after = posRowFig[target] ? posRowFig[target] : posRow[target];
            posRowAudio[target] = List().InsertAfter(after, sound);
            p_rowAudio[target] = sound;
        } else {
            RemoveElem(posRowAudio[row]);
        }
    }
    // Closes the gap; media given to the row below moves up with that row's slot.
    for (int r = row; r < iRowCnt - 1; ++r)
        MoveRowSlot(r, r + 1);
    ClearRow(iRowCnt - 1);
    --iRowCnt;
    RefillRowTexts();
    UpdateMediaButtons();
    doc.SetModifiedFlag();
}

// The last element of a row, behind which the next row may be inserted. Relies on the order
// bullet, figure, sound.
POSITION PageCtl::RowEnd(int row) const
{
    if (posRowAudio[row])
        return posRowAudio[row];
    if (posRowFig[row])
        return posRowFig[row];
    return posRow[row];
}

// Adds an empty row below the given one, at the same level, behind that row's media so that they
// stay with it.
void PageCtl::OnRowInsert(int row)
{
    if (row < 0 || row >= iRowCnt)
        return;
    if (row >= kMaxRows - 1 || iRowCnt >= kMaxRows) {
        CString text;
        text.Format(LoadResString(IDS_ROWS_FULL).GetString(), static_cast<long>(kMaxRows));
        AfxMessageBox(text, MB_OK);
        return;
    }
    StorePage();
    const POSITION after = RowEnd(row);
    // Runs from the bottom so that no slot is overwritten before it is copied: with four rows and
    // an insertion after row 1, slot 3 goes to 4, then 2 to 3, which frees slot 2.
    for (int r = iRowCnt - 1; r > row; --r)
        MoveRowSlot(r + 1, r);
    ClearRow(row + 1);
    auto* bullet = new cBullet();
    bullet->iLevel = iLevel[row];
    posRow[row + 1] = List().InsertAfter(after, bullet);
    p_row[row + 1] = bullet;
    iLevel[row + 1] = bullet->iLevel;
    ++iRowCnt;
    RefillRowTexts();
    UpdateMediaButtons();
    doc.SetModifiedFlag();
}

// Only the slot changes; StoreRows carries the span to the figure. The upper limit is what
// UpdateMediaButtons last computed for this row.
void PageCtl::OnChangeSpan(int row, int span)
{
    if (row < 0 || row >= iRowCnt || !p_rowFig[row])
        return;
    iSpan[row] = std::clamp(span, 1, std::max(iMaxSpan[row], 1));
}

// The media dialog needs both a figure and a sound, so missing ones are created and put into the
// list before it runs. Whatever is not to be kept is removed afterwards. On the chapter tab only
// row 0 is accepted.
void PageCtl::OnRowMedia(int row)
{
    const bool chapterTab = iTabKind == 0;
    if (row < 0 || row >= kMaxRows || (chapterTab && row != 0) || (!chapterTab && row >= iRowCnt))
        return;
    POSITION anchor = chapterTab ? posTab[0] : posRow[row];
    // If the chapter's heading stands directly behind its head, a new figure goes behind the
    // heading, not between the two.
    if (chapterTab && posPageHead) {
        POSITION next = posTab[0];
        List().GetNext(next);
        if (next == posPageHead)
            anchor = posPageHead;
    }
    // Elements made for the run and taken out again after Cancel leave the
    // course as it was.
    const UnchangedMark mark(doc);
    StorePage();
    MediaRun run;
    run.iHasFigure = p_rowFig[row] ? 1 : 0;
    run.iHasAudio = p_rowAudio[row] ? 1 : 0;
    if (!p_rowFig[row]) {
        if (chapterTab) {
            auto* figure = new cFigure();
            figure->iAlign = 0;
            p_rowFig[0] = figure;
            posRowFig[0] = List().InsertAfter(anchor, figure);
        } else {
            auto* figure = new cFigBull();
            figure->iAlign = 1;
            p_rowFig[row] = figure;
            posRowFig[row] = List().InsertAfter(anchor, figure);
            // Counts this row and those below it up to the next one with media of its own: for row
            // 1 with a sound on row 4, rows 1, 2 and 3 give 3.
            int span = 1;
            for (int r = row + 1; r < iRowCnt && !p_rowFig[r] && !p_rowAudio[r]; ++r)
                ++span;
            iMaxSpan[row] = span;
        }
    }
    if (!p_rowAudio[row]) {
        // The row has a figure by now in every case, so posRowFig is a valid place to insert the
        // sound behind.
        auto* sound = new cAudio();
        sound->iKind = 1;
        sound->iPlayMode = 0;
        p_rowAudio[row] = sound;
        posRowAudio[row] = List().InsertAfter(posRowFig[row], sound);
    }
    run.iMode = row == 0 ? 4 : 2;
    run.p_figure = p_rowFig[row];
    run.p_audio = p_rowAudio[row];
    run.szLastDir = doc.szPictDir;
    run.szWorkDir = doc.szTempDir;
    run.szProgDir = doc.szProgDir;
    run.p_doc = &doc;
    run.iSpan = chapterTab ? -1 : std::max(iSpan[row], 1);
    run.iMaxSpan = chapterTab ? -1 : std::max(iMaxSpan[row], 1);
    // Starts with what existed before the run, so any result but 0 keeps the old elements and
    // removes the ones made here.
    int keepFigure = run.iHasFigure;
    int keepSound = run.iHasAudio;
    if (ui.Media(run) == 0) {
        keepFigure = run.iHasFigure;
        keepSound = run.iHasAudio;
        doc.szPictDir = run.szLastDir;
        // Must be read before the removals below, while the figure surely exists.
        if (!chapterTab)
            iSpan[row] = p_rowFig[row]->iAlign == 0 ? 1 : std::max(run.iSpan, 1);
    }
    if (!keepSound) {
        RemoveElem(posRowAudio[row]);
        p_rowAudio[row] = nullptr;
        posRowAudio[row] = nullptr;
    }
    // Serves both cases: a figure made for this run and not wanted, and an older one the author
    // dropped in the dialog.
    if (!keepFigure) {
        RemoveElem(posRowFig[row]);
        p_rowFig[row] = nullptr;
        posRowFig[row] = nullptr;
        iSpan[row] = 0;
    }
    UpdateMediaButtons();
    doc.SetModifiedFlag();
}

// Decides which rows show a media button and how far each figure may span. With five rows and a
// single figure of span 3 on row 1, rows 0, 1 and 4 show buttons and iMaxSpan[1] is 4. Must run
// after every change to rows or media, since the span commands rely on its limits.
void PageCtl::UpdateMediaButtons()
{
    iButtonShown.fill(0);
    if (iTabKind == 0) {
        iButtonShown[0] = 1;
        return;
    }
    int owner = -1;
    // A figure's span ends before the first row with a sound of its own, as
    // the media command counts it: that row keeps its button.
    bool growing = false;
    // The loop runs once even without rows, so slot 0 gets valid values; its button is hidden
    // again afterwards.
    const int rows = std::max(iRowCnt, 1);
    for (int row = 0; row < rows && row < kMaxRows; ++row) {
        if (p_rowFig[row]) {
            iButtonShown[row] = 1;
            iMaxSpan[row] = 1;
            owner = row;
            growing = true;
        } else {
            iButtonShown[row] = owner >= 0 && row - owner < iSpan[owner] ? 0 : 1;
            iSpan[row] = 0;
            iMaxSpan[row] = 1;
            growing = growing && !p_rowAudio[row];
            if (owner >= 0 && growing)
                ++iMaxSpan[owner];
        }
    }
    if (iRowCnt == 0)
        iButtonShown[0] = 0;
    for (int row = 0; row < kMaxRows; ++row) {
        iMaxSpan[row] = std::max(iMaxSpan[row], 1);
        // A span of 4 is cut to 2 when rows were deleted and only two are left to cover. Figures
        // with iAlign 0 keep their value.
        if (p_rowFig[row] && p_rowFig[row]->iAlign != 0)
            iSpan[row] = std::clamp(iSpan[row], 1, iMaxSpan[row]);
    }
}

// --- Items ---

bool PageCtl::Guarded() const
{
    // True only on a page tab of a test chapter, where ToggleBox and OnPageHead do nothing; the
    // heading on the chapter tab stays editable.
    return iTabKind == 1 && IsTestChapter();
}

// Returns a reference so that RunItem can set the position. An unknown command would give posTest,
// so the command must be checked first, as RunItem does with FindItemKind.
POSITION& PageCtl::ItemMember(UINT command)
{
    switch (command) {
    case PageIds::kTellMore:
        return posTmm;
    case PageIds::kTryThis:
        return posTry;
    case PageIds::kStepByStep:
        return posSbs;
    case PageIds::kLink:
        return posLink;
    case PageIds::kQuiz:
        return posQuiz;
    default:
        return posTest;
    }
}

bool PageCtl::HasItem(UINT command) const
{
    // The cast only lets a const method share ItemMember; nothing is written through it.
    return const_cast<PageCtl*>(this)->ItemMember(command) != nullptr;
}

namespace {

// Builds the elements of a new, blank item in list order, head first. The caller owns them until
// it has put each into the list.
std::vector<cElem*> MakeGroup(UINT command, const CTovrin1Doc& doc)
{
    switch (command) {
    case PageIds::kTellMore:
        return {new cTmmHead(), new cTmmTxt()};
    case PageIds::kTryThis:
        return {new cTryHead(), new cTryTxt()};
    case PageIds::kStepByStep:
        return {new cSbsHead(), new cSbsTxt(), new cSbsMore()};
    case PageIds::kLink:
        return {new cNetLink()};
    case PageIds::kQuiz:
        return {new cQzHead(), new cQzQuest(), new cQzAns(), new cQzRight()};
    default: {
        std::vector<cElem*> group{new cTstHead()};
        // A test gets the extra parameter element only when the course has test information with
        // iServer set.
        if (doc.p_testInfo && doc.p_testInfo->iServer != 0)
            group.push_back(new cTstParm());
        group.push_back(new cTstQuest());
        group.push_back(new cTstAns());
        group.push_back(new cTstRight());
        return group;
    }
    }
}

} // namespace

// Finds the page's item, or creates it, and runs its editor. Returns -1 when the command is
// refused before anything changed, otherwise the editor's result.
int PageCtl::RunItem(UINT command)
{
    const ItemKind* kind = FindItemKind(command);
    returnedToChapter = false;
    if (!kind || iTabKind != 1 || iCurTab < 1)
        return -1;
    const bool test = command == PageIds::kTest;
    // In a test chapter the test is the only item a page can have.
    if (!test && IsTestChapter())
        return -1;
    if (!ItemEditorSlot(kind->editorKind))
        return -1;
    const POSITION head = posTab[iCurTab];
    const UnchangedMark mark(doc);
    StorePage();
    POSITION& member = ItemMember(command);
    POSITION pos = head;
    List().GetNext(pos);
    POSITION stop = nullptr;
    while (pos) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(List().GetNext(pos))->iType;
        // A test that is already known keeps its position; for the other items the first matching
        // head behind the page head is taken.
        if (type == kind->headType && !(test && member)) {
            member = at;
            break;
        }
        // Checked after the head type, so an item that stands right at its stop is still found. If
        // none is found, this is where the new group goes; without a stop it goes to the end of
        // the list.
        if (IsOneOf(type, kind->stops)) {
            stop = at;
            break;
        }
    }
    const bool fresh = !member;
    if (fresh) {
        std::vector<cElem*> group = MakeGroup(command, doc);
        POSITION at = stop ? List().InsertBefore(stop, group[0]) : List().AddTail(group[0]);
        member = at;
        // Each element goes behind the one before it, so the group stands together in the order
        // MakeGroup gave.
        for (std::size_t i = 1; i < group.size(); ++i)
            at = List().InsertAfter(at, group[i]);
        doc.SetModifiedFlag();
    }
    ItemEditorRun run;
    run.doc = &doc;
    run.posHead = member;
    run.chapter = iChap;
    run.tab = iCurTab;
    run.testChapter = iTestChapter;
    run.questSel = test ? iQuestSel : -1;
    run.fresh = fresh ? 1 : 0;
    const int result = ui.ItemEditor(kind->editorKind, run);
    // After result 3 the position is forgotten, as the item is taken to be gone. The link editor
    // may hand back another position in run.posHead, so that one is taken over.
    if (result == 3)
        member = nullptr;
    else if (command == PageIds::kLink)
        member = run.posHead;
    if (test) {
        iQuestSel = -1;
        // In a test chapter the editor always returns to the chapter tab. After result 3 the page
        // goes too if it is empty, and returnedToChapter tells the caller that the tab has
        // changed.
        if (IsTestChapter()) {
            StorePage();
            if (result == 3)
                OnDeletePage();
            iCurTab = 0;
            SetUpPage();
            returnedToChapter = true;
        }
    }
    doc.SetModifiedFlag();
    return result;
}

// Opens the drill-down in the given slot, creating it in the first empty one. Returns -1 when
// refused, which includes every page of a test chapter.
int PageCtl::OnDrillDown(int slot)
{
    if (iTabKind != 1 || iCurTab < 1 || IsTestChapter() || !ItemEditorSlot(kEditDrillDown))
        return -1;
    // A slot outside the range is moved to the nearest valid one: -1 becomes 0.
    const int k = std::clamp(slot, 0, kMaxDrillDowns - 1);
    // Only the empty slot after the last drill-down adds one; slots past it
    // are not shown.
    if (!posDd[k] && k != iDdCnt)
        return -1;
    const UnchangedMark mark(doc);
    StorePage();
    const bool fresh = !posDd[k];
    if (fresh) {
        // A new drill-down goes to the very end of the page, behind the others, so slot order and
        // list order stay the same.
        POSITION pos = posTab[iCurTab];
        List().GetNext(pos);
        POSITION end = nullptr;
        while (pos) {
            const POSITION at = pos;
            const int type = static_cast<cElem*>(List().GetNext(pos))->iType;
            if (type == CLASSHEAD || type == CHAPHEAD || type == PAGEHEAD) {
                end = at;
                break;
            }
        }
        auto* head = new cDDHead();
        const POSITION at = end ? List().InsertBefore(end, head) : List().AddTail(head);
        List().InsertAfter(at, new cDDTxt());
        posDd[k] = at;
        p_dd[k] = head;
        iDdCnt = std::min(iDdCnt + 1, kMaxDrillDowns);
    }
    ItemEditorRun run;
    run.doc = &doc;
    run.posHead = posDd[k];
    run.chapter = iChap;
    run.tab = iCurTab;
    run.fresh = fresh ? 1 : 0;
    const int result = ui.ItemEditor(kEditDrillDown, run);
    // After result 3 the later slots close up: of three drill-downs with the first one gone, slots
    // 1 and 2 move to 0 and 1, and slot 2 becomes empty.
    if (result == 3) {
        for (int i = k; i < iDdCnt - 1; ++i) {
            posDd[i] = posDd[i + 1];
            p_dd[i] = p_dd[i + 1];
        }
        --iDdCnt;
        posDd[iDdCnt] = nullptr;
        p_dd[iDdCnt] = nullptr;
    }
    // The editor may have added or removed a picture, so all slots are looked up again by the rule
    // SetUpPageTab uses: a FIGURE directly behind the head.
    for (int i = 0; i < kMaxDrillDowns; ++i) {
        p_ddFig[i] = nullptr;
        if (!posDd[i])
            continue;
        POSITION next = posDd[i];
        List().GetNext(next);
        if (next && At(next)->iType == FIGURE)
            p_ddFig[i] = static_cast<cFigBull*>(At(next));
    }
    doc.SetModifiedFlag();
    return result;
}

// The drill-down's own title if it has one, otherwise the general label. With blanks set, hyphens
// in the general label become blanks; a title is returned unchanged.
CString PageCtl::DrillDownLabel(int slot, bool blanks) const
{
    if (slot >= 0 && slot < kMaxDrillDowns && p_dd[slot] && !p_dd[slot]->szTitle.IsEmpty())
        return p_dd[slot]->szTitle;
    CString label = LoadResString(IDS_DRILL_DOWN);
    if (blanks)
        label.Replace(u'-', u' ');
    return label;
}

// Adds the box if the page has none, otherwise removes it after a question. One walk finds both
// the existing box and the place for a new one.
void PageCtl::ToggleBox(bool itsTrue)
{
    if (iTabKind != 1 || Guarded())
        return;
    StorePage();
    // A reference, so the assignments at the end change the page's own flag.
    int& has = itsTrue ? iHasItsTrue : iHasTip;
    if (has && AfxMessageBox(LoadResString(itsTrue ? IDS_ASK_REMOVE_ITSTRUE : IDS_ASK_REMOVE_TIP),
                             MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    const int boxType = itsTrue ? ITSTRUE : TIP;
    POSITION pos = posTab[iCurTab];
    List().GetNext(pos);
    POSITION stop = nullptr;
    POSITION found = nullptr;
    while (pos) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(List().GetNext(pos))->iType;
        if (type == boxType && !found)
            found = at;
        // Stopping here puts a new box in front of the items; without a stop it goes to the end of
        // the list.
        if (IsOneOf(type, itsTrue ? kItsTrueStops : kTipStops)) {
            stop = at;
            break;
        }
    }
    if (has) {
        if (found)
            RemoveElem(found);
        if (itsTrue) {
            p_itsTrue = nullptr;
            posItsTrue = nullptr;
            fields.itsTrue.Empty();
        } else {
            p_tip = nullptr;
            posTip = nullptr;
            fields.tip.Empty();
        }
        has = 0;
    } else {
        // Both branches of the conditional need one common type, hence the casts to the base
        // class.
        cElem* box = itsTrue ? static_cast<cElem*>(new cItsTrue()) : static_cast<cElem*>(new cTip());
        const POSITION at = stop ? List().InsertBefore(stop, box) : List().AddTail(box);
        if (itsTrue) {
            p_itsTrue = static_cast<cItsTrue*>(box);
            posItsTrue = at;
            fields.itsTrue.Empty();
        } else {
            p_tip = static_cast<cTip*>(box);
            posTip = at;
            fields.tip.Empty();
        }
        has = 1;
    }
    doc.SetModifiedFlag();
}

void PageCtl::OnItsTrue()
{
    ToggleBox(true);
}

void PageCtl::OnTip()
{
    ToggleBox(false);
}

// Edits the heading of a page or of the chapter. A missing one is created directly behind the head
// first, because the dialog works on an existing element; result 3 removes it again.
void PageCtl::OnPageHead()
{
    if (posTab.empty() || !posTab[iCurTab] || Guarded())
        return;
    StorePage();
    if (!posPageHead) {
        p_pageHead = new cHead();
        posPageHead = List().InsertAfter(posTab[iCurTab], p_pageHead);
        doc.SetModifiedFlag();
    }
    if (ui.PageHeading(*p_pageHead) == 3) {
        RemoveElem(posPageHead);
        p_pageHead = nullptr;
        posPageHead = nullptr;
        doc.SetModifiedFlag();
    }
}

// Lists the text controls the current tab really shows, in checking order. Row controls are found
// by adding the row to kRowText, so their ids must be consecutive.
std::vector<UINT> PageCtl::SpellTargets() const
{
    using namespace PageIds;
    if (iTabKind == 0)
        return {kChapTitle, kPageTitle, kPageText};
    std::vector<UINT> targets{kPageTitle, kPageText};
    for (int row = 0; row < iRowCnt; ++row)
        targets.push_back(kRowText + static_cast<UINT>(row));
    if (iHasTip)
        targets.push_back(kTipText);
    if (iHasItsTrue)
        targets.push_back(kItsTrueText);
    return targets;
}

void PageCtl::OnPagePreview()
{
    if (posTab.empty())
        return;
    // The preview is given the document, so typed text has to be in the elements first. Page tabs
    // of a test chapter are stored but not previewed.
    StorePage();
    if (iTabKind == 0 || !IsTestChapter())
        PreviewPage(doc, posTab[iCurTab], iChap + 1, iCurTab);
}
