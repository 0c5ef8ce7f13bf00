/*
 * Shows a course as a tree and keeps its scrolling, selection and autosave. BuildTree walks the
 * element list once and makes the nodes, the parallel arrays posItem and hItem, and the document's
 * chapter count and chapter positions. List changes are not patched into the tree: RefreshOutline
 * has to run after them, or nodes keep stale positions. PlaceTree sets the scroll bars and the
 * tree's place and must follow a change in the size of the tree or pane. The autosave runs on a
 * timer, and one outline writes for the whole course.
 */
#include "app/CTov1View.h"

#include "resources/menus/commands.h"
#include "resources/resource.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseAutosave.h"
#include "document/project/ProjectSideFiles.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cElem.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/text/EncodingScope.h"
#include "model/text/StripTags.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileStamp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Gdi.h"
#include "platform/window/KeyboardIdle.h"
#include "platform/window/WinApp.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The pictures of the image list, in its order.
constexpr UINT kNodeBitmaps[] = {
    IDB_OUTLINE_COURSE, IDB_OUTLINE_CHAPTER,   IDB_OUTLINE_PAGE,     IDB_OUTLINE_WEBLINK, IDB_OUTLINE_TELLMORE,
    IDB_OUTLINE_TRYTHIS, IDB_OUTLINE_QUIZ,     IDB_OUTLINE_STEPBYSTEP, IDB_OUTLINE_TEST,  IDB_OUTLINE_DRILLDOWN,
    IDB_OUTLINE_QUESTION, IDB_OUTLINE_STEP,    IDB_OUTLINE_TESTPAGE};

// Indexes into the image list, so the order must match kNodeBitmaps; a picture added to one needs
// its entry at the same place in the other.
enum NodeImage {
    IMG_COURSE = 0, IMG_CHAPTER, IMG_PAGE, IMG_WEBLINK, IMG_TELLMORE, IMG_TRYTHIS, IMG_QUIZ,
    IMG_STEPBYSTEP, IMG_TEST, IMG_DRILLDOWN, IMG_QUESTION, IMG_STEP, IMG_TESTPAGE
};

// Size of the node pictures in pixels and the unit of the vertical scroll range.
constexpr int kNodeHeight = 32;
constexpr int kLineScroll = 12;
constexpr int kPageScroll = 60;
// A wheel notch reports 120, which scrolls 120 / 4 = 30 pixels.
constexpr int kWheelDivisor = 4;
constexpr int kMaxDrillDownNodes = 7;
constexpr int kMaxQuestionLabel = 190;

constexpr UINT IDS_WEBLINK_NODE = 14518;
constexpr UINT IDS_QUIZ_NODE = 14450;
constexpr UINT IDS_TELLMORE_NODE = 14449;
constexpr UINT IDS_STEPBYSTEP_NODE = 14451;
constexpr UINT IDS_TRYTHIS_NODE = 14456;
constexpr UINT IDS_SURVEY_NODE = 5628;
constexpr UINT IDS_PRACTICE_NODE = 5629;
constexpr UINT IDS_TEST_NODE = 14511;
constexpr UINT IDS_DRILLDOWN_NODE = 16199;
constexpr UINT IDS_CANNOT_OPEN_FILE = 14501;

// Tags and trailing blanks removed, within the label's own string.
CString Plain(CString text)
{
    StripTagsInPlace(text);
    // Trimmed after the tags are gone, because a tag can hide a blank: "Intro <br>" becomes "Intro
    // " first.
    text.TrimRight();
    return text;
}

void AppendNumber(std::u16string& out, int number)
{
    // Enough for the longest int, -2147483648 with 11 characters, so the conversion cannot run out
    // of room.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    for (const char* c = digits; c != end; ++c)
        out += static_cast<char16_t>(*c);
}

// "2. Title" for a chapter (page 0) and "2.5 Title" for a page, made
// without the formatter: an outline makes one per chapter and page.
CString TitleLabel(int chapter, int page, const CString& title)
{
    std::u16string label;
    label.reserve(title.GetLength() + 12);
    AppendNumber(label, chapter);
    if (page > 0) {
        label += u'.';
        AppendNumber(label, page);
        label += u' ';
    } else {
        label += u". ";
    }
    label += title.str();
    return Plain(CString(std::move(label)));
}

// A question or step: its number, then its text on one line, cut to the
// first 190 characters (counted with the tags) and marked "...".
CString NumberedLabel(int number, const CString& text)
{
    // The limit includes the number in front: after "3. " there is room for 187 characters of
    // text.
    constexpr std::size_t kMax = kMaxQuestionLabel;
    const auto isBreak = [](char16_t c) { return c == u'\r' || c == u'\n'; };
    std::u16string label;
    label.reserve(kMax + 3);
    AppendNumber(label, number);
    label += u". ";
    // Only what the label can show is copied, a line at a time: question
    // texts can be long.
    std::u16string_view rest(text.str());
    // Line breaks are dropped without a blank in their place: number 3 with "ab", a line break and
    // "cd" gives "3. abcd". A break of two characters takes an extra round that copies nothing.
    while (!rest.empty() && label.size() < kMax) {
        const std::size_t limit = std::min(rest.size(), kMax - label.size());
        std::size_t take = 0;
        while (take < limit && !isBreak(rest[take]))
            ++take;
        label.append(rest.substr(0, take));
        rest.remove_prefix(take);
        if (!rest.empty() && isBreak(rest.front()))
            rest.remove_prefix(1);
    }
    // Leftover line breaks alone do not count as cut text, so a text that just fits and ends in a
    // break gets no dots.
    if (std::find_if_not(rest.begin(), rest.end(), isBreak) != rest.end())
        label += u"...";
    return Plain(CString(std::move(label)));
}

// Elements a test chapter shows no node for.
bool HiddenInTestChapter(int type)
{
    switch (type) {
    case NETLINK: case QZHEAD: case QZQUEST: case TMMHEAD: case SBSHEAD: case SBSTXT: case TRYHEAD: case DDHEAD:
        return true;
    // Course, chapter and page heads and the test's own elements come here and keep their nodes.
    default:
        return false;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CTov1View, CView)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_VIEW_EXPORT_TEXT, OnExportText)
    ON_UPDATE_COMMAND_UI(ID_VIEW_EXPORT_TEXT, OnUpdatePassCommand)
    ON_COMMAND(ID_VIEW_FILE_ENCODING, OnFileEncoding)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FILE_ENCODING, OnUpdatePassCommand)
    ON_COMMAND(ID_VIEW_IMPORT_HTML, OnImportHtml)
    ON_UPDATE_COMMAND_UI(ID_VIEW_IMPORT_HTML, OnUpdatePassCommand)
    ON_COMMAND(ID_VIEW_SPELLING, OnSpellCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SPELLING, OnUpdateSpellCheck)
    ON_COMMAND(ID_VIEW_FIND_REPLACE, OnFindReplace)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FIND_REPLACE, OnUpdatePassCommand)
    ON_COMMAND(ID_RICH_COPY, OnRichCopy)
    ON_UPDATE_COMMAND_UI(ID_RICH_COPY, OnUpdateRichSelection)
    ON_COMMAND(ID_RICH_CUT, OnRichCut)
    ON_UPDATE_COMMAND_UI(ID_RICH_CUT, OnUpdateRichSelection)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateRichSelection)
    ON_COMMAND(ID_RICH_PASTE, OnRichPaste)
    ON_UPDATE_COMMAND_UI(ID_RICH_PASTE, OnUpdateRichPaste)
    ON_COMMAND(ID_RICH_PASTE_SPECIAL, OnEditPasteSpecial)
    ON_UPDATE_COMMAND_UI(ID_RICH_PASTE_SPECIAL, OnUpdateRichPaste)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
    ON_WM_SIZE()
    ON_COMMAND(CTov1View::kOpenEditorCommand, OnOpenEditor)
END_MESSAGE_MAP()

BOOL CTov1View::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lp);
    // Notifications from other windows go to the base class untouched.
    if (header->hwndFrom == tree.GetSafeHwnd()) {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(lp);
        if (header->code == TVN_SELCHANGING || header->code == TVN_SELCHANGED) {
            hSelItem = nm->itemNew.hItem;
            // A handle that the last build did not record, null included, gives -1 and so type 0.
            const int index = FindItem(hSelItem);
            const cElem* elem = index < 0 ? nullptr : tree.GetElem(hSelItem);
            iSelType = elem ? elem->GetType() : 0;
        } else if (header->code == TVN_ITEMEXPANDED) {
            tree.RecordExpansion(nm->itemNew.hItem, nm->action == TVE_EXPAND);
            // The tree grew or shrank: the scroll bars follow (a rebuild
            // places the tree once, at its end).
            if (!tree.bRebuilding)
                PlaceTree();
        } else if (header->code == TVN_BEGINDRAG || header->code == TVN_BEGINRDRAG) {
            // A drag with the right button is handled like one with the left; the tree ends it on
            // the release of either.
            tree.OnBeginDrag(*nm);
        } else if (header->code == TVN_ENDLABELEDIT) {
            *result = tree.OnEndLabelEdit(*reinterpret_cast<const NMTVDISPINFO*>(lp));
            return TRUE;
        } else if (header->code == NM_DBLCLK) {
            // Opening the node's editor opens or closes the node itself.
            tree.OpenItem(nullptr);
            *result = 1;
            return TRUE;
        }
    }
    return CView::OnNotify(wp, lp, result);
}

void CTov1View::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    hSelItem = nullptr;
    iSelType = 0;

    CRect area;
    GetClientRect(&area);
    // TVS_NOSCROLL keeps the tree from showing bars of its own: the view owns them, and PlaceTree
    // moves the tree to match.
    tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_NOSCROLL | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                area, this, kTreeId);
    // Set before the first rebuild, because the tree finds elements through p_doc and asks for a
    // rebuild through p_view after a drag.
    tree.p_doc = p_doc;
    tree.p_view = this;

    imgList.Create(kNodeHeight, kNodeHeight, ILC_COLOR24 | ILC_MASK, 0, static_cast<int>(std::size(kNodeBitmaps)));
    for (UINT id : kNodeBitmaps) {
        CBitmap bitmap;
        bitmap.LoadBitmap(id);
        // Black pixels become transparent. The order of adding gives the pictures the indexes in
        // NodeImage.
        imgList.Add(&bitmap, RGB(0, 0, 0));
    }
    tree.SetImageList(&imgList, TVSIL_NORMAL);

    Invalidate();
    RefreshOutline(nullptr, 0, nullptr);
    tree.Invalidate();
    tree.UpdateWindow();
    StartAutosave();
}

void CTov1View::StartAutosave()
{
    // Both OnInitialUpdate and AppDocumentWindows::CourseOpened lead here; setting the timer again
    // would start its period over.
    if (m_autosaveStarted || !m_hWnd)
        return;
    SetTimer(kAutosaveTimer, AutosavePeriodMs());
    m_autosaveStarted = true;
}

UINT CTov1View::AutosavePeriodMs()
{
    // LXR_AUTOSAVE_PERIOD_MS shortens the period, so that a test, or an
    // author trying out what a crash leaves, need not wait 20 minutes.
    const char* value = std::getenv("LXR_AUTOSAVE_PERIOD_MS");
    // Tells where the number ended, so that trailing characters can be noticed.
    char* end = nullptr;
    const unsigned long period = value ? std::strtoul(value, &end, 10) : 0;
    // Taken when the whole text is a number from 1 to the standard period: "5000" is used, while
    // "5000x", "0" and a larger number fall back. "-1" wraps round to a huge value and falls back
    // too.
    return period > 0 && period <= kAutosavePeriodMs && end && *end == '\0' ? static_cast<UINT>(period)
                                                                            : kAutosavePeriodMs;
}

bool CTov1View::Autosave()
{
    if (!p_doc)
        return false;
    CTovrin1Doc& doc = *p_doc;
    // One write per course and period whatever its panes: the course's first
    // outline writes. A drag, paste or import in any of them changes the
    // lists between its steps; the next period writes.
    std::vector<const CTov1View*> outlines;
    for (const CView* view : doc.GetViews())
        if (const auto* outline = dynamic_cast<const CTov1View*>(view))
            outlines.push_back(outline);
    // A view missing from the document's list still writes when no other outline is there to do
    // it.
    if (outlines.empty())
        outlines.push_back(this);
    if (outlines.front() != this)
        return false;
    for (const CTov1View* outline : outlines)
        if (outline->tree.bDragging || outline->iChangingLists)
            return false;
    const bool written = AutosaveCourse(doc);
    // Runs whether or not a file was written, since notes can be waiting either way.
    TellAutosaveNotesWhenQuiet();
    return written;
}

void CTov1View::TellAutosaveNotesWhenQuiet()
{
    // Notes wait while a modal dialog is up or a key was pressed within the last kKeyboardStillMs,
    // so that a message does not catch the author's typing.
    if (p_doc && !p_doc->onDisk.autosaveNotes.empty() &&
        (ModalDispatcher::RunUp() || KeyboardIdleMs() < kKeyboardStillMs)) {
        // Setting the same id again replaces the running timer, so repeated waits do not pile up.
        SetTimer(kAutosaveNoteTimer, kKeyboardStillMs);
        return;
    }
    // A timer repeats until it is killed, and the notes need telling once.
    KillTimer(kAutosaveNoteTimer);
    if (p_doc)
        TellAutosaveNotes(*p_doc);
}

void CTov1View::OnTimer(UINT_PTR id)
{
    if (id == kAutosaveTimer)
        Autosave();
    else if (id == kAutosaveNoteTimer)
        TellAutosaveNotesWhenQuiet();
    CView::OnTimer(id);
}

void CTov1View::DropAutosave() const
{
    // Needs a document; OnDestroy tests for one before calling.
    DropCourseAutosave(*p_doc);
}

void CTov1View::OnDestroy()
{
    // With unsaved changes the autosave stays on disk when the window goes.
    if (p_doc && !p_doc->IsModified())
        DropAutosave();
    // The folder made for a course that was never saved; only an empty one
    // goes, so nothing the author put there is lost.
    if (p_doc && !p_doc->szCourseDir.IsEmpty() && !PathExists(p_doc->GetPathName()))
        RemoveDirectory(p_doc->szCourseDir);
    CView::OnDestroy();
}

void CTov1View::RefreshOutline(CView* sender, LPARAM hint, CObject* hintObject)
{
    // The tree comes first, so that the repaint caused by OnUpdate finds the new nodes.
    BuildTree();
    OnUpdate(sender, hint, hintObject);
}

HTREEITEM CTov1View::AddNode(CString label, int image, HTREEITEM parent, POSITION pos)
{
    // Appends as the last child, so siblings appear in the order of the calls. A null parent puts
    // the node at the root.
    const HTREEITEM item = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, std::move(label),
                                           image, image, 0, 0, reinterpret_cast<LPARAM>(pos),
                                           parent ? parent : TVI_ROOT, TVI_LAST);
    // posItem and hItem grow together: index i is the i-th node made in both, and iItemCnt is
    // their length. FindItem and GetSelPos rely on this.
    posItem.push_back(pos);
    hItem.push_back(item);
    ++iItemCnt;
    return item;
}

void CTov1View::BuildTree()
{
    if (!tree.GetSafeHwnd() || !p_doc)
        return;
    CTovrin1Doc& doc = *p_doc;
    // Holds back painting while the nodes are replaced; it must be switched on again before the
    // tree is painted below.
    tree.SetRedraw(FALSE);
    tree.DeleteAllItems();
    // The document's chapter count and positions are made anew by this walk, so they are up to
    // date only after a rebuild.
    doc.iChapCnt = 0;
    doc.posChap.RemoveAll();
    iItemCnt = 0;
    posItem.clear();
    hItem.clear();
    // Reset after the deletion, because removing the selected node can send selection changes that
    // set these again.
    hSelItem = nullptr;
    iSelType = 0;

    // The latest node of each kind of parent. A question, for instance, goes under the last head
    // of its kind seen in the list.
    HTREEITEM course = nullptr, chapter = nullptr, page = nullptr, quiz = nullptr, test = nullptr, steps = nullptr;
    int pageNum = 0;
    int questionNum = 0;
    int drillDowns = 0;
    bool testChapter = false;
    int previousType = 0;
    // The fixed labels, loaded once for the whole outline.
    const CString webLinkLabel = LoadResString(IDS_WEBLINK_NODE);
    const CString quizLabel = LoadResString(IDS_QUIZ_NODE);
    const CString tellMoreLabel = LoadResString(IDS_TELLMORE_NODE);
    const CString stepsLabel = LoadResString(IDS_STEPBYSTEP_NODE);
    const CString tryThisLabel = LoadResString(IDS_TRYTHIS_NODE);
    const CString drillDownLabel = LoadResString(IDS_DRILLDOWN_NODE);
    CString testLabels[3] = {LoadResString(IDS_TEST_NODE), LoadResString(IDS_SURVEY_NODE),
                             LoadResString(IDS_PRACTICE_NODE)};
    for (CString& testLabel : testLabels)
        testLabel.TrimRight();
    // One entry per node in the order of hItem, used after the walk to expand the nodes.
    std::vector<bool> opened;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the element's own position is kept here for its node.
        const POSITION at = pos;
        cElem* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        const int type = elem->GetType();
        // Taken before the hidden elements are skipped, so the type before is that of the true
        // neighbour in the list.
        const int before = previousType;
        previousType = type;
        // iTestCourse comes from the course head handled below, so that head has to stand before
        // the elements it governs.
        if (HiddenInTestChapter(type) && (testChapter || doc.iTestCourse))
            continue;
        switch (type) {
        case CLASSHEAD: {
            auto* head = static_cast<cClassHead*>(elem);
            doc.iTestCourse = head->iTestCourse;
            course = AddNode(Plain(head->szTitle), IMG_COURSE, nullptr, at);
            break;
        }
        case CHAPHEAD: {
            auto* head = static_cast<cChapHead*>(elem);
            // Stored at the count before it is raised: the first chapter lies at index 0 and is
            // labelled 1.
            doc.posChap.SetAtGrow(doc.iChapCnt, at);
            ++doc.iChapCnt;
            chapter = AddNode(TitleLabel(doc.iChapCnt, 0, head->szTitle), IMG_CHAPTER, course, at);
            pageNum = 0;
            testChapter = head->iTestChap != 0;
            break;
        }
        case PAGEHEAD:
            ++pageNum;
            page = AddNode(TitleLabel(doc.iChapCnt, pageNum, static_cast<cPageHead*>(elem)->szTitle),
                           testChapter || doc.iTestCourse ? IMG_TESTPAGE : IMG_PAGE, chapter, at);
            questionNum = 0;
            drillDowns = 0;
            break;
        case NETLINK:
            // A run of links shares the node of its first: three in a row give one node, and a
            // link after some other element starts a new one.
            if (before != NETLINK)
                AddNode(webLinkLabel, IMG_WEBLINK, page, at);
            break;
        case QZHEAD:
            quiz = AddNode(quizLabel, IMG_QUIZ, page, at);
            // One counter serves quizzes, steps and tests, so their heads restart it.
            questionNum = 0;
            break;
        case QZQUEST:
            AddNode(NumberedLabel(++questionNum, static_cast<cQzQuest*>(elem)->szText), IMG_QUESTION, quiz, at);
            break;
        case TMMHEAD:
            AddNode(tellMoreLabel, IMG_TELLMORE, page, at);
            break;
        case SBSHEAD:
            steps = AddNode(stepsLabel, IMG_STEPBYSTEP, page, at);
            questionNum = 0;
            break;
        case SBSTXT:
            AddNode(NumberedLabel(++questionNum, static_cast<cSbsTxt*>(elem)->szText), IMG_STEP, steps, at);
            break;
        case TRYHEAD:
            AddNode(tryThisLabel, IMG_TRYTHIS, page, at);
            break;
        case TSTHEAD: {
            const int mode = static_cast<cTstHead*>(elem)->iSurvey;
            // iSurvey 1 picks the survey label and 2 the practice label; other values give the
            // plain test label.
            test = AddNode(testLabels[mode == 2 ? 2 : mode == 1 ? 1 : 0], IMG_TEST, page, at);
            questionNum = 0;
            break;
        }
        case TSTQUEST:
            AddNode(NumberedLabel(++questionNum, static_cast<cTstQuest*>(elem)->szText), IMG_QUESTION, test, at);
            break;
        case DDHEAD:
            // The count restarts at a page head, so the limit holds per page. The eighth and later
            // ones stay in the course without a node.
            if (++drillDowns <= kMaxDrillDownNodes) {
                // Named as the page's link names it, not by its sub-page's heading.
                const CString caption = Plain(static_cast<cDDHead*>(elem)->szLabel);
                AddNode(caption.IsEmpty() ? drillDownLabel : caption, IMG_DRILLDOWN, page, at);
            }
            break;
        default:
            break;
        }
        // An element gives at most one node; whether it shows open is taken
        // now, while the element is at hand.
        if (static_cast<int>(opened.size()) < iItemCnt)
            opened.push_back(elem->iNew == 1);
    }

    tree.bRebuilding = 1;
    // The items were all just made, and made closed: only the open ones
    // need telling.
    for (int i = 0; i < iItemCnt; ++i)
        if (opened[static_cast<std::size_t>(i)])
            tree.Expand(hItem[i], TVE_EXPAND);
    // Back on before the placing and painting below, which would otherwise show nothing new.
    tree.SetRedraw(TRUE);
    PlaceTree();
    Invalidate();
    // Changes the stacking order alone: position and size are left out by the flags.
    tree.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    UpdateWindow();
    tree.UpdateWindow();
    tree.bRebuilding = 0;
    // The tree counted the chapters: the main window's chapter box and
    // Chapter submenu follow whatever changed them, for the active course.
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (main && main->m_hWnd && main->GetActiveDocument() == p_doc)
        main->SendMessage(WM_COMMAND, kChapterCountCommand, doc.iChapCnt);
}

int CTov1View::FindItem(HTREEITEM item) const
{
    if (!item)
        return -1;
    const auto it = std::find(hItem.begin(), hItem.end(), item);
    return it == hItem.end() ? -1 : static_cast<int>(it - hItem.begin());
}

POSITION CTov1View::GetSelPos() const
{
    const int index = FindItem(hSelItem);
    // Going through the recorded nodes makes an unknown selection give null instead of an old
    // position.
    return index < 0 ? nullptr : posItem[index];
}

cElem* CTov1View::GetSelElem() const
{
    const POSITION pos = GetSelPos();
    return pos && p_doc ? static_cast<cElem*>(p_doc->lstElem.GetAt(pos)) : nullptr;
}

void CTov1View::OnDraw(CDC*)
{
    // The view paints nothing itself, as the tree covers it; a repaint is a chance to put the tree
    // in place.
    PlaceTree();
}

void CTov1View::PlaceTree()
{
    if (!tree.GetSafeHwnd())
        return;
    // The pane shows a scroll bar for each way the outline is larger than
    // it; one bar's strip can make the other needed.
    const CSize content = tree.GetContentSize();
    // The whole window is measured, not the client area, because that already lacks the strips of
    // the bars shown now and the decision would depend on the last one.
    CRect pane;
    GetWindowRect(&pane);
    const int strip = GetSystemMetrics(SM_CXVSCROLL);
    bool vertical = content.cy > pane.Height();
    const bool horizontal = content.cx > pane.Width() - (vertical ? strip : 0);
    // In a pane of 300 by 200 with strips of 17, content of 310 by 190 needs the horizontal bar,
    // which leaves a height of 183, so the vertical one is needed as well.
    vertical = vertical || (horizontal && content.cy > pane.Height() - strip);
    ModifyStyle((vertical ? 0 : WS_VSCROLL) | (horizontal ? 0 : WS_HSCROLL),
                (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0));
    // Read after the style change, since the bars take their strips from the client area.
    CRect area;
    GetClientRect(&area);
    SetScrollRange(SB_VERT, 0, static_cast<int>(tree.GetCount()) * kNodeHeight, TRUE);
    // Content 500 wide in an area of 300 scrolls from 0 to 200; narrower content gives 0 instead
    // of a negative end.
    SetScrollRange(SB_HORZ, 0, std::max(0, static_cast<int>(content.cx - area.Width())), TRUE);
    // Read back after the range was set, because a shorter range pulls the position in with it.
    iScrollX = GetScrollPos(SB_HORZ);
    // The tree covers the pane and shows its nodes from the scroll position
    // on: its mouse messages stay within the pane's coordinates however
    // long the course. It is as wide as its widest row, so that no row is
    // cut short, and scrolled sideways it starts left of the pane.
    tree.MoveWindow(-iScrollX, 0, std::max(area.Width(), content.cx), area.Height(), FALSE);
    // The vertical offset comes from iScrollPos, which ScrollTo keeps, while the horizontal one is
    // the tree window's own position.
    tree.SetScrollOffset(iScrollPos);
}

void CTov1View::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // A size message can come before the tree is made; PlaceTree then returns at once.
    PlaceTree();
}

void CTov1View::OnOpenEditor()
{
    tree.OpenItem(nullptr);
}

void CTov1View::ScrollTo(int position)
{
    int minPos = 0, maxPos = 0;
    GetScrollRange(SB_VERT, &minPos, &maxPos);
    // std::clamp needs its bounds in order, which the inner max ensures even for an inverted
    // range.
    position = std::clamp(position, minPos, std::max(minPos, maxPos));
    iScrollPos = position;
    tree.SetScrollOffset(position);
    // The bar, the tree's offset and iScrollPos get the same clamped value, so they cannot drift
    // apart here.
    SetScrollPos(SB_VERT, position, TRUE);
}

int CTov1View::ScrollTarget(int bar, UINT code, UINT pos, int current) const
{
    int minPos = 0, maxPos = 0;
    GetScrollRange(bar, &minPos, &maxPos);
    // Gives the position wanted without limiting it: a line up from 5 gives -7, and ScrollTo turns
    // that into the lower end of the range.
    switch (code) {
    case SB_LINEUP: return current - kLineScroll;
    case SB_LINEDOWN: return current + kLineScroll;
    case SB_PAGEUP: return current - kPageScroll;
    case SB_PAGEDOWN: return current + kPageScroll;
    case SB_TOP: return minPos;
    case SB_BOTTOM: return maxPos;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return static_cast<int>(pos);
    default: return current;
    }
}

void CTov1View::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CView::OnVScroll(code, pos, bar);
    // A bar passed in is a control of its own; the view's own bars send null.
    if (bar)
        return;
    // The end of a scroll carries no movement.
    if (code != SB_ENDSCROLL)
        ScrollTo(ScrollTarget(SB_VERT, code, pos, iScrollPos));
}

void CTov1View::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CView::OnHScroll(code, pos, bar);
    if (bar || code == SB_ENDSCROLL)
        return;
    // The bar limits the position to its range, and PlaceTree reads the result back into iScrollX
    // and moves the tree.
    SetScrollPos(SB_HORZ, ScrollTarget(SB_HORZ, code, pos, iScrollX), TRUE);
    PlaceTree();
}

BOOL CTov1View::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // Turning the wheel up gives a positive delta and a smaller position: 120 at position 100
    // leads to 70. ScrollTo limits the lower end of the course.
    ScrollTo(std::max(0, iScrollPos - delta / kWheelDivisor));
    return CView::OnMouseWheel(flags, delta, point);
}

void CTov1View::OnSetFocus(CWnd* old)
{
    CWnd* main = GetTopLevelParent();
    // Moving between open courses rebuilds no tree, so the main window is given this course's
    // chapter count here.
    if (p_doc && main && main != this)
        main->SendMessage(WM_COMMAND, kChapterCountCommand, p_doc->iChapCnt);
    // The view hands the focus on so that keys reach the tree.
    if (tree.GetSafeHwnd())
        tree.SetFocus();
    CView::OnSetFocus(old);
}
