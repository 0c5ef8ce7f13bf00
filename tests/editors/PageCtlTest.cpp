// The page editor's controller on small courses: tabs, set-up and store,
// new and deleted pages and chapters, the row commands, media of rows, the
// item commands with their placement, boxes, headings and drill-downs. Each
// course is written as a string of letters, one per element, and every
// command is checked by the list it leaves and the questions it asked.

#include "document/CTovrin1Doc.h"
#include "document/CourseShell.h"
#include "document/DocEditors.h"
#include "document/MediaRun.h"
#include "editors/PageCtl.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTip.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTstHead.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Letters of the course strings.
const std::map<char, int> kLetters = {
    {'C', CHAPHEAD}, {'P', PAGEHEAD}, {'b', BULLET}, {'f', FIGBULL}, {'g', FIGURE}, {'s', AUDIO},
    {'h', HEAD},     {'t', TIP},      {'i', ITSTRUE}, {'l', NETLINK}, {'m', TMMHEAD}, {'y', TRYHEAD},
    {'q', QZHEAD},   {'z', SBSHEAD},  {'x', TSTHEAD}, {'d', DDHEAD},  {'D', DDTXT},   {'G', GLOSSHEAD},
};

// The pointer is raw and unowned; Build hands it to the course list at once. Bullets start with
// the words "text", so a test that needs an empty row must clear the text itself.
cElem* Make(char letter)
{
    switch (letter) {
    case 'C': return new cChapHead(u"Chapter", u"Heading", u"Intro");
    case 'P': return new cPageHead();
    case 'b': return new cBullet(u"text");
    case 'f': return new cFigBull();
    case 'g': return new cFigure();
    case 's': return new cAudio();
    case 'h': return new cHead();
    case 't': return new cTip();
    case 'i': return new cItsTrue();
    case 'l': return new cNetLink();
    case 'm': return new cTmmHead();
    case 'y': return new cTryHead();
    case 'q': return new cQzHead();
    case 'z': return new cSbsHead();
    case 'x': return new cTstHead();
    case 'd': return new cDDHead();
    case 'D': return new cDDTxt();
    // G is the one letter of the table without a case above; it becomes a plain element that
    // carries just the type GLOSSHEAD. A letter the table lacks, such as ?, becomes type TESTINFO,
    // which Layout prints as <256>.
    default: {
        auto* elem = new cElem();
        elem->iType = kLetters.count(letter) ? kLetters.at(letter) : TESTINFO;
        return elem;
    }
    }
}

// The dialogs of the page editor, answered from queues.
class PageScriptedUi : public PageCtlUi {
public:
    // One scripted answer to the row question: the button pressed, then the choices made for the
    // figure and for the sound.
    struct Move {
        int result;
        int figure;
        int sound;
    };
    int MoveRow(int mode, int& pictureMask, int& audioMask) override
    {
        // Both masks are passed in and out: on entry they hold what is offered, on return what was
        // chosen. They must be recorded before the answer overwrites them, or the tests would
        // compare the answer with itself.
        moves.push_back({mode, pictureMask, audioMask});
        // With no answer queued the question is cancelled, so a question a test did not expect
        // leaves the course as it was.
        const Move answer = moveAnswers.empty() ? Move{IDCANCEL, 0, 0} : moveAnswers.front();
        if (!moveAnswers.empty())
            moveAnswers.pop_front();
        pictureMask = answer.figure;
        audioMask = answer.sound;
        return answer.result;
    }
    int PageHeading(cHead&) override { return headingResult; }
    int Media(MediaRun& run) override
    {
        // This stores a copy taken before the handler runs, so mediaRuns shows what the controller
        // offered and not what the handler wrote into the run.
        mediaRuns.push_back(run);
        return media ? media(run) : IDCANCEL;
    }
    int ItemEditor(int kind, ItemEditorRun& run) override
    {
        // The values are copied out because the run is just a reference for the length of the
        // call. Nothing is changed in the course here, whatever result is returned.
        items.push_back({kind, run.posHead, run.chapter, run.tab, run.questSel});
        return itemResult;
    }

    // When a row is deleted, the masks hold one bit per possible answer: 1 for answer 0, 2 for
    // answer 1 and 4 for answer 2.
    struct MoveAsked {
        int mode;
        int figureMask;
        int soundMask;
    };
    struct ItemRun {
        int kind;
        POSITION head;
        int chapter;
        int tab;
        int questSel;
    };
    std::deque<Move> moveAnswers;
    std::vector<MoveAsked> moves;
    // 1 keeps the heading; with 3 the controller itself takes the heading out of the list.
    int headingResult = 1;
    std::function<int(MediaRun&)> media;
    std::vector<MediaRun> mediaRuns;
    int itemResult = 1;
    std::vector<ItemRun> items;
};

class RecordingShell : public CourseShell {
public:
    void ChapterRemoved(CTovrin1Doc&, int count) override { removed.push_back(count); }
    std::vector<int> removed;
};

// Tests with a table of cases call TearDown and then SetUp before each case, to start from an
// empty course. GoogleTest's own SetUp before the body and TearDown after it keep the pairs
// balanced, so both must stay repeatable within one test.
class PageCtlTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        // Drops the answers and recordings of an earlier case. Assigning to the member keeps the
        // object at its address, where the controller made below is given it.
        ui = PageScriptedUi();
        boxes.Clear();
        doc = std::make_unique<CTovrin1Doc>();
        ctl = std::make_unique<PageCtl>(*doc, ui);
        // RunItem returns -1 for a kind whose slot is empty, without reaching the dialogs. These
        // placeholders let the commands get as far as PageScriptedUi::ItemEditor, which records
        // the run and does not call the slot.
        for (int kind = kEditTellMore; kind <= kEditDrillDown; ++kind)
            ItemEditorSlot(kind) = [](ItemEditorRun&) { return 0; };
        // The shell is set for the whole program, so the previous one is kept and put back in
        // TearDown; otherwise a pointer to this fixture's member would outlive the fixture.
        m_shell = SetCourseShell(&shell);
    }
    void TearDown() override
    {
        SetCourseShell(m_shell);
        for (int kind = kEditTellMore; kind <= kEditDrillDown; ++kind)
            ItemEditorSlot(kind) = nullptr;
        // The controller was built on *doc, so it goes before the document.
        ctl.reset();
        doc.reset();
    }

    // Appends a course string's elements; chapters go into the index.
    void Build(const std::string& letters)
    {
        for (char letter : letters) {
            if (letter == ' ')
                continue;
            cElem* elem = Make(letter);
            const POSITION pos = doc->lstElem.AddTail(elem);
            // The chapter index must name the chapter heads in list order, counted from 0: "C P C"
            // stores two positions and leaves iChapCnt at 2. The option copies iChapNoTitle and
            // iChapTest are not filled here; a test that needs them sets them.
            if (elem->iType == CHAPHEAD)
                doc->posChap.SetAtGrow(doc->iChapCnt++, pos);
        }
    }

    // The course list as letters (unknown types by number).
    std::string Layout() const
    {
        std::string out;
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos) {
            const int type = static_cast<cElem*>(doc->lstElem.GetNext(pos))->iType;
            char letter = 0;
            for (const auto& [l, t] : kLetters)
                if (t == type && l != 'G')
                    letter = l;
            if (type == GLOSSHEAD)
                letter = 'G';
            // The brackets keep neighbouring numbers apart: types 183 and 192 in a row read
            // <183><192>.
            out += letter ? std::string(1, letter) : "<" + std::to_string(type) + ">";
        }
        return out;
    }

    // Counts elements from 0 over the whole course, and the spaces of a course string do not
    // count: in "C P h" the heading is Nth(2). The index must name an existing element.
    cElem* Nth(int index) const
    {
        return static_cast<cElem*>(doc->lstElem.GetAt(doc->lstElem.FindIndex(index)));
    }
    int IndexOf(POSITION target) const
    {
        int index = 0;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos; doc->lstElem.GetNext(pos), ++index)
            if (pos == target)
                return index;
        return -1;
    }
    // Bullet texts in list order.
    std::vector<std::string> Bullets() const
    {
        std::vector<std::string> out;
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->iType == BULLET)
                out.push_back(static_cast<cBullet*>(elem)->szText.ToUtf8());
        }
        return out;
    }
    // Numbers the bullets r0, r1 and so on through the whole course, not per page. Call it before
    // Open, which copies the texts into fields.row; named later, the rows would still show the old
    // texts.
    void NameBullets()
    {
        int n = 0;
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->iType == BULLET)
                static_cast<cBullet*>(elem)->szText = CString::FromUtf8("r" + std::to_string(n++));
        }
    }
    // Opens chapter `chapter` on tab `tab`.
    void Open(int chapter = 0, int tab = 1)
    {
        // The order matters: FillTabs builds the tabs of the chapter in iChap, and SetUpPage then
        // loads the tab in iCurTab. Tab 0 is the chapter itself and tab 1 its first page.
        ctl->iChap = chapter;
        ctl->FillTabs();
        ctl->iCurTab = tab;
        ctl->SetUpPage();
    }

    TestFolder folder;
    std::unique_ptr<CTovrin1Doc> doc;
    PageScriptedUi ui;
    RecordingShell shell;
    std::unique_ptr<PageCtl> ctl;
    MessageBoxRecorder boxes;

private:
    CourseShell* m_shell = nullptr;
};

std::vector<std::string> Texts(const std::vector<CString>& texts)
{
    std::vector<std::string> out;
    for (const CString& text : texts)
        out.push_back(text.ToUtf8());
    return out;
}

TEST_F(PageCtlTest, TabsOfAChapterNumberItsPagesAndEndWithTheNewPageTab)
{
    Build("C P b P b C P");
    Open(0, 0);
    EXPECT_EQ(Texts(ctl->tabText), (std::vector<std::string>{"Chapter", "Page 1", "Page 2", "New Page"}));
    EXPECT_EQ(ctl->iPageCnt, 2);
    // The page of the second chapter is not counted, and the closing New Page tab has type 0 in
    // place of an element type.
    EXPECT_EQ(ctl->iTabType, (std::vector<int>{CHAPHEAD, PAGEHEAD, PAGEHEAD, 0}));
    EXPECT_EQ(ctl->iChapOptionsEnabled, 1);
}

TEST_F(PageCtlTest, AChapterWithoutPagesClearsItsFirstOptionAndOffersNoOptions)
{
    Build("C C P");
    static_cast<cChapHead*>(Nth(0))->iNoTitlePage = 1;
    Open(0, 0);
    EXPECT_EQ(ctl->TabCount(), 2);
    EXPECT_EQ(ctl->iChapOptionsEnabled, 0);
    // The option is cleared in the chapter element itself, not just in the field shown to the
    // author.
    EXPECT_EQ(static_cast<cChapHead*>(Nth(0))->iNoTitlePage, 0);
    EXPECT_EQ(ctl->fields.option[0], 0);
}

TEST_F(PageCtlTest, SetUpTakesThirtyRowsTheirMediaItemsAndDrillDowns)
{
    // Builds 32 bullets, two more than a page has rows. The second has a figure and a sound, the
    // last a figure. The first bullet is element 3, after the chapter, the page and the heading.
    std::string page = "C P h";
    for (int i = 0; i < 32; ++i)
        page += i == 1 ? "bfs" : i == 31 ? "bf" : "b";
    page += "i t l m y q z x d g D d D";
    Build(page);
    NameBullets();
    // A level of 9 lies outside 0 to 6. SetUpPage puts it to 1 both in the element and in the
    // controller's own array.
    static_cast<cBullet*>(Nth(3))->iLevel = 9;
    Open();
    EXPECT_EQ(ctl->iRowCnt, 30);
    EXPECT_EQ(ctl->fields.row[29].ToUtf8(), "r29");
    EXPECT_EQ(static_cast<cBullet*>(Nth(3))->iLevel, 1);
    EXPECT_EQ(ctl->iLevel[0], 1);
    EXPECT_NE(ctl->p_rowFig[1], nullptr);
    EXPECT_NE(ctl->p_rowAudio[1], nullptr);
    // The figure of the 32nd bullet belongs to no row.
    EXPECT_EQ(ctl->p_rowFig[29], nullptr);
    EXPECT_NE(ctl->p_pageHead, nullptr);
    EXPECT_EQ(ctl->iHasItsTrue, 1);
    EXPECT_EQ(ctl->iHasTip, 1);
    for (UINT command : {PageIds::kLink, PageIds::kTellMore, PageIds::kTryThis, PageIds::kQuiz,
                         PageIds::kStepByStep, PageIds::kTest})
        EXPECT_TRUE(ctl->HasItem(command)) << command;
    // In "d g D d D" the figure stands between the head and the text of the first drill-down, so
    // the first slot has a figure and the second has none.
    EXPECT_EQ(ctl->iDdCnt, 2);
    EXPECT_NE(ctl->p_ddFig[0], nullptr);
    EXPECT_EQ(ctl->p_ddFig[1], nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PageCtlTest, AnUnexpectedElementIsReportedAndLeftInPlace)
{
    Build("C P b ? b");
    Open();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text.ToUtf8(), "SetUpPage:Element 256 not found");
    EXPECT_EQ(ctl->iRowCnt, 2);
    EXPECT_EQ(Layout(), "CPb<256>b");
}

TEST_F(PageCtlTest, StoreWritesThePageAndLeavesBulletsPastTheLastRowAlone)
{
    Build("C P " + std::string(32, 'b'));
    NameBullets();
    Open();
    // Blanks and line ends around the title are cut off when it is stored.
    ctl->fields.text = u"  Title \r\n";
    ctl->fields.text3 = u"Body";
    ctl->fields.row[0] = u"first";
    ctl->fields.keepLines[0] = 1;
    ctl->iLevel[0] = 4;
    ctl->StorePage();
    auto* page = static_cast<cPageHead*>(Nth(1));
    EXPECT_EQ(page->szTitle.ToUtf8(), "Title");
    EXPECT_EQ(page->szText.ToUtf8(), "Body");
    auto* first = static_cast<cBullet*>(Nth(2));
    EXPECT_EQ(first->szText.ToUtf8(), "first");
    EXPECT_EQ(first->iKeepLines, 1);
    EXPECT_EQ(first->iLevel, 4);
    // With 32 bullets the rows end at r29; r30 and r31 have no field to be stored from and must
    // keep their texts.
    EXPECT_EQ(Bullets().back(), "r31");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PageCtlTest, StoreOfTheChapterTabMakesOneLineTitlesAndKeepsTheOptionCopies)
{
    Build("C P b");
    Open(0, 0);
    // A line break inside the title becomes one blank, whether it is written \r\n or \n, and outer
    // blanks go, so this gives "New title". The intro may have several lines and keeps its breaks.
    ctl->fields.title = u" New\r\ntitle ";
    ctl->fields.text = u"Head\nline";
    ctl->fields.text3 = u"Intro\r\nkept";
    // The options stand in the order iNoTitlePage, iNoPageList, iTestChap, iNoChapNum. The
    // document holds copies of the first and the third, indexed by chapter, which must follow the
    // element.
    ctl->fields.option = {1, 0, 1, 1};
    ctl->StorePage();
    auto* chapter = static_cast<cChapHead*>(Nth(0));
    EXPECT_EQ(chapter->szTitle.ToUtf8(), "New title");
    EXPECT_EQ(chapter->szHeading.ToUtf8(), "Head line");
    EXPECT_EQ(chapter->szIntro.ToUtf8(), "Intro\r\nkept");
    EXPECT_EQ(chapter->iNoTitlePage, 1);
    EXPECT_EQ(chapter->iNoPageList, 0);
    EXPECT_EQ(chapter->iTestChap, 1);
    EXPECT_EQ(chapter->iNoChapNum, 1);
    EXPECT_EQ(doc->iChapNoTitle.at(0), 1);
    EXPECT_EQ(doc->iChapTest.at(0), 1);
}

TEST_F(PageCtlTest, TheNewPageTabAddsAPageWithThreeRowsAtTheChaptersEnd)
{
    struct Case {
        const char* course;
        int chapter;
        const char* expected;
    };
    const Case cases[] = {
        {"C P b C P b", 1, "CPbCPbPbbb"},
        {"C P b l C P b", 0, "CPblPbbbCPb"},
        {"C C P b", 0, "CPbbbCPb"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Build(c.course);
        ctl->iChap = c.chapter;
        ctl->FillTabs();
        ctl->iCurTab = ctl->TabCount() - 1;
        // SetUpPage turns this tab into the new page and appends another New Page tab behind it,
        // so the index is kept beforehand. As tab 0 is the chapter, the index is also the page
        // number: in the first case, tab 2 becomes "Page 2".
        const int newTab = ctl->iCurTab;
        ctl->SetUpPage();
        EXPECT_EQ(Layout(), c.expected) << c.course;
        EXPECT_EQ(ctl->iRowCnt, 3);
        EXPECT_EQ(ctl->tabText[newTab].ToUtf8(), "Page " + std::to_string(newTab));
        EXPECT_EQ(ctl->tabText.back().ToUtf8(), "New Page");
        EXPECT_EQ(static_cast<cBullet*>(Nth(IndexOf(ctl->posRow[0])))->iLevel, 1);
    }
}

TEST_F(PageCtlTest, DeletingAPageAsksAndRenumbersTheTabs)
{
    Build("C P b P b f s m P b C P");
    // Tab 2 is the second page, which reaches up to the next page head: P b f s m go, media and
    // tell-me-more included. The third page then becomes "Page 2", and the tab before the deleted
    // one is opened.
    Open(0, 2);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(ctl->OnDeletePage());
    EXPECT_EQ(Layout(), "CPbPbfsmPbCP");
    boxes.Answer(IDOK);
    EXPECT_TRUE(ctl->OnDeletePage());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(Layout(), "CPbPbCP");
    EXPECT_EQ(Texts(ctl->tabText), (std::vector<std::string>{"Chapter", "Page 1", "Page 2", "New Page"}));
    EXPECT_EQ(ctl->iCurTab, 1);
    EXPECT_EQ(ctl->iPageCnt, 2);
}

TEST_F(PageCtlTest, DeletingTheOnlyPageLeavesTheChapterTab)
{
    Build("C P b");
    Open();
    boxes.Answer(IDOK);
    EXPECT_TRUE(ctl->OnDeletePage());
    EXPECT_EQ(Layout(), "C");
    EXPECT_EQ(ctl->iCurTab, 0);
    EXPECT_EQ(ctl->TabCount(), 2);
}

TEST_F(PageCtlTest, ATestChapterDeletesOnlyEmptyPagesAndAsksNothing)
{
    Build("C P b P x");
    // A page whose bullet has no text counts as empty, so page 1 may go without a question. Page 2
    // holds a test and is refused.
    static_cast<cBullet*>(Nth(2))->szText.Empty();
    static_cast<cChapHead*>(Nth(0))->iTestChap = 1;
    Open(0, 2);
    EXPECT_FALSE(ctl->OnDeletePage());
    ctl->iCurTab = 1;
    ctl->SetUpPage();
    EXPECT_TRUE(ctl->OnDeletePage());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Layout(), "CPx");
}

TEST_F(PageCtlTest, DeletingAChapterRemovesEverythingUpToTheNextChapter)
{
    // The glossary head G stands inside the deleted chapter and stays in the list. That is why the
    // next chapter, whose position moves to index 1 of posChap, is element 4 afterwards: C P b G
    // C.
    Build("C P b C h g s G P b f s m P t C P");
    // The copies are kept per chapter, so the middle entry must go with its chapter; otherwise its
    // 1 would pass to the chapter that moves up.
    doc->iChapNoTitle = {0, 1, 0};
    doc->iChapTest = {0, 1, 0};
    doc->iGenChap = 2;
    Open(1, 0);
    boxes.Answer(IDOK);
    EXPECT_TRUE(ctl->DelChap());
    EXPECT_EQ(Layout(), "CPbGCP");
    EXPECT_EQ(doc->iChapCnt, 2);
    EXPECT_EQ(doc->posChap.GetSize(), 2);
    EXPECT_EQ(IndexOf(doc->posChap.GetAt(1)), 4);
    EXPECT_EQ(doc->iChapNoTitle, (std::vector<int>{0, 0}));
    EXPECT_EQ(doc->iChapTest, (std::vector<int>{0, 0}));
    EXPECT_EQ(doc->iGenChap, 1);
    // The shell is told 3, the number of chapters before the deletion, while iChapCnt is 2 after
    // it.
    EXPECT_EQ(shell.removed, (std::vector<int>{3}));
}

TEST_F(PageCtlTest, ACancelledChapterDeletionChangesNothing)
{
    Build("C P b");
    Open(0, 0);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(ctl->DelChap());
    EXPECT_EQ(Layout(), "CPb");
    EXPECT_TRUE(shell.removed.empty());
}

TEST_F(PageCtlTest, MoreRowsFollowTheLastRowAndItsMedia)
{
    Build("C P h b b f s l");
    Open();
    // Set in the controller alone, this level of the last row is what the added rows take over.
    // They go behind the row's figure and sound and before the link, so the first of them is
    // element 7.
    ctl->iLevel[1] = 3;
    ctl->OnChangeRowCount(4);
    EXPECT_EQ(Layout(), "CPhbbfsbbl");
    EXPECT_EQ(ctl->iRowCnt, 4);
    EXPECT_EQ(static_cast<cBullet*>(Nth(7))->iLevel, 3);
}

TEST_F(PageCtlTest, FewerRowsRemoveAnEmptyRowOrAskForTheLastOne)
{
    Build("C P b b b b b");
    NameBullets();
    // A text of nothing but line ends counts as empty. Going from five rows to four therefore
    // takes out r1 without a question, though it is not the last row, and r2 moves up into its
    // place.
    static_cast<cBullet*>(Nth(3))->szText = u"\r\n";
    Open();
    ctl->OnChangeRowCount(4);
    EXPECT_EQ(Bullets(), (std::vector<std::string>{"r0", "r2", "r3", "r4"}));
    EXPECT_EQ(ctl->fields.row[1].ToUtf8(), "r2");
    EXPECT_EQ(boxes.Count(), 0);

    // No empty row is left now, so the last row is the one to go, and because it has text the
    // author is asked first.
    boxes.Answer(IDCANCEL);
    ctl->OnChangeRowCount(3);
    EXPECT_EQ(ctl->iRowCnt, 4);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text.ToUtf8(), "Delete the row \"r4\"?");

    boxes.Answer(IDOK);
    ctl->OnChangeRowCount(3);
    EXPECT_EQ(Bullets(), (std::vector<std::string>{"r0", "r2", "r3"}));
}

TEST_F(PageCtlTest, LevelsStayBetweenZeroAndSix)
{
    struct Case {
        int level;
        bool up;
        int expected;
    };
    for (const Case& c : {Case{6, true, 6}, Case{5, true, 6}, Case{0, false, 0}, Case{1, false, 0}}) {
        TearDown();
        SetUp();
        Build("C P b");
        static_cast<cBullet*>(Nth(2))->iLevel = c.level;
        Open();
        if (c.up)
            ctl->OnLevelUp(0);
        else
            ctl->OnLevelDown(0);
        // The level is read from the element although the test does not call StorePage: the level
        // commands write it there themselves.
        EXPECT_EQ(static_cast<cBullet*>(Nth(2))->iLevel, c.expected) << c.level << c.up;
    }
}

TEST_F(PageCtlTest, ExchangingRowsMovesMediaAsTheAuthorChooses)
{
    struct Case {
        const char* course;
        int row;
        bool down;
        PageScriptedUi::Move answer;
        const char* layout;
        std::vector<std::string> bullets;
        size_t questions;
    };
    // Where r0 has a figure and a sound and r1 moves above it, a choice of 0 lets a medium travel
    // with r0, and 1 hands it to r1. So 1, 0 gives b f b s: r1 with the figure, then r0 with the
    // sound. Rows without media move without a question, and the first row up or the last row down
    // changes nothing.
    const Case cases[] = {
        {"C P b b b", 0, true, {IDOK, 0, 0}, "CPbbb", {"r1", "r0", "r2"}, 0},
        {"C P b b b", 0, false, {IDOK, 0, 0}, "CPbbb", {"r0", "r1", "r2"}, 0},
        {"C P b b b", 2, true, {IDOK, 0, 0}, "CPbbb", {"r0", "r1", "r2"}, 0},
        {"C P b f s b", 1, false, {IDOK, 0, 0}, "CPbbfs", {"r1", "r0"}, 1},
        {"C P b f s b", 1, false, {IDOK, 1, 0}, "CPbfbs", {"r1", "r0"}, 1},
        {"C P b f s b", 1, false, {IDOK, 0, 1}, "CPbsbf", {"r1", "r0"}, 1},
        {"C P b f s b", 1, false, {IDCANCEL, 0, 0}, "CPbfsb", {"r0", "r1"}, 1},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Build(c.course);
        NameBullets();
        Open();
        ui.moveAnswers.push_back(c.answer);
        if (c.down)
            ctl->OnRowDown(c.row);
        else
            ctl->OnRowUp(c.row);
        EXPECT_EQ(Layout(), c.layout) << c.course << " row " << c.row;
        EXPECT_EQ(Bullets(), c.bullets) << c.course << " row " << c.row;
        EXPECT_EQ(ui.moves.size(), c.questions);
        if (!ui.moves.empty()) {
            // Mode 1 asks about an exchange of rows, mode 0 about a deletion.
            EXPECT_EQ(ui.moves[0].mode, 1);
        }
    }
}

TEST_F(PageCtlTest, DeletingARowOffersOnlyTheNeighboursThatCanTakeItsMedia)
{
    struct Case {
        const char* course;
        int row;
        PageScriptedUi::Move answer;
        int figureMask;
        int soundMask;
        const char* layout;
    };
    // Answer 0 drops a medium with its row, 1 gives it to the row above and 2 to the row below. A
    // neighbour is offered where it exists and has no such medium yet: in the fourth case the row
    // above already has a figure, so the figure mask is 1 | 4, and with no sound to place the
    // sound mask is 0.
    const Case cases[] = {
        {"C P b f s b b", 0, {IDOK, 0, 0}, 1 | 4, 1 | 4, "CPbb"},
        {"C P b f s b b", 0, {IDOK, 2, 2}, 1 | 4, 1 | 4, "CPbfsb"},
        {"C P b b f s", 1, {IDOK, 1, 1}, 1 | 2, 1 | 2, "CPbfs"},
        {"C P b f b f b", 1, {IDOK, 0, 0}, 1 | 4, 0, "CPbfb"},
        {"C P b b f s", 1, {IDCANCEL, 0, 0}, 1 | 2, 1 | 2, "CPbbfs"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Build(c.course);
        Open();
        ui.moveAnswers.push_back(c.answer);
        ctl->OnRowDelete(c.row);
        ASSERT_EQ(ui.moves.size(), 1u) << c.course;
        EXPECT_EQ(ui.moves[0].mode, 0);
        EXPECT_EQ(ui.moves[0].figureMask, c.figureMask) << c.course;
        EXPECT_EQ(ui.moves[0].soundMask, c.soundMask) << c.course;
        EXPECT_EQ(Layout(), c.layout) << c.course << " row " << c.row;
    }
}

TEST_F(PageCtlTest, DeletingARowWithTextAsksAndAnEmptyOneGoesAtOnce)
{
    Build("C P b b b");
    NameBullets();
    static_cast<cBullet*>(Nth(3))->szText = u" \t\r\n";
    Open();
    // The row is blank in both the element and the field. With no media on these rows the question
    // comes as a message box, not through MoveRow.
    ctl->fields.row[1] = u" \t\r\n";
    ctl->OnRowDelete(1);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(Bullets(), (std::vector<std::string>{"r0", "r2"}));
    boxes.Answer(IDCANCEL);
    ctl->OnRowDelete(0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(ctl->iRowCnt, 2);
}

TEST_F(PageCtlTest, ARowIsInsertedAfterTheRowsMediaUpToThirtyRows)
{
    Build("C P b f s b");
    NameBullets();
    Open();
    ctl->OnRowInsert(0);
    EXPECT_EQ(Layout(), "CPbfsbb");
    EXPECT_EQ(ctl->iRowCnt, 3);
    EXPECT_EQ(ctl->fields.row[2].ToUtf8(), "r1");

    // Fills the page to its limit of 30 rows, so that the next insertion is refused with a message
    // and must leave the list untouched.
    ctl->OnChangeRowCount(30);
    ASSERT_EQ(ctl->iRowCnt, 30);
    const std::string before = Layout();
    ctl->OnRowInsert(3);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text.ToUtf8(), "A page holds at most 30 rows.");
    EXPECT_EQ(Layout(), before);
}

TEST_F(PageCtlTest, RowMediaOffersTheFreeRowsBelowAndRemovesWhatACancelMade)
{
    Build("C P b b b b b s b");
    Open();
    ctl->OnRowMedia(1);
    ASSERT_EQ(ui.mediaRuns.size(), 1u);
    // Row 1 can span rows 1, 2 and 3; row 4 has a sound and ends the free rows. No handler is set
    // yet, so this first run is cancelled and must leave no new element behind.
    EXPECT_EQ(ui.mediaRuns[0].iMaxSpan, 3);
    EXPECT_EQ(ui.mediaRuns[0].iMode, 2);
    EXPECT_EQ(ui.mediaRuns[0].iHasFigure, 0);
    EXPECT_EQ(Layout(), "CPbbbbbsb");

    doc->szPictDir = u"/old/";
    ui.media = [](MediaRun& run) {
        run.iHasFigure = 1;
        run.iHasAudio = 0;
        run.iSpan = 2;
        run.szLastDir = u"/chosen/";
        return 0;
    };
    ctl->OnRowMedia(1);
    EXPECT_EQ(Layout(), "CPbbfbbbsb");
    EXPECT_EQ(ctl->iSpan[1], 2);
    EXPECT_EQ(doc->szPictDir.ToUtf8(), "/chosen/");
    // A span of 2 from row 1 covers row 2, whose media button hides; row 3 lies below the figure
    // and keeps its button.
    EXPECT_EQ(ctl->iButtonShown[2], 0);
    EXPECT_EQ(ctl->iButtonShown[3], 1);
    // Opened again, the figure is offered the same rows: the row with a
    // sound ends them.
    ctl->OnRowMedia(1);
    EXPECT_EQ(ui.mediaRuns.back().iMaxSpan, 3);
}

TEST_F(PageCtlTest, TheChapterTabsMediaStandsAfterItsHeading)
{
    Build("C h P b");
    Open(0, 0);
    ui.media = [](MediaRun& run) {
        run.iHasFigure = 1;
        run.iHasAudio = 1;
        return 0;
    };
    ctl->OnRowMedia(0);
    EXPECT_EQ(Layout(), "ChgsPb");
    EXPECT_EQ(ui.mediaRuns[0].iMode, 4);
    // The chapter tab has no rows to span, so -1 stands where a row is offered a count.
    EXPECT_EQ(ui.mediaRuns[0].iMaxSpan, -1);
}

TEST_F(PageCtlTest, ItemGroupsGoBeforeTheirStopTypes)
{
    struct Case {
        const char* course;
        UINT command;
        const char* layout;
    };
    // A new group is put before the first later item of the page, or else before the next page,
    // the next chapter or the end. In "C P b t q" the link goes behind the tip and before the
    // quiz. An item that already exists, as in the step-by-step case, is opened and nothing is
    // added. The numbers are the group's further elements, which have no letter.
    const Case cases[] = {
        {"C P b z C", PageIds::kQuiz, "CPbq<183><192><186>zC"},
        {"C P b", PageIds::kQuiz, "CPbq<183><192><186>"},
        {"C P b t q", PageIds::kLink, "CPbtlq"},
        {"C P b y", PageIds::kTellMore, "CPbm<198>y"},
        {"C P b d D", PageIds::kTryThis, "CPby<242>dD"},
        {"C P b z d P", PageIds::kStepByStep, "CPbzdP"},
        {"C P b m q P", PageIds::kTest, "CPbmqx<248><254><251>P"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Build(c.course);
        Open();
        ctl->RunItem(c.command);
        EXPECT_EQ(Layout(), c.layout) << c.course << " " << c.command;
        ASSERT_EQ(ui.items.size(), 1u);
        EXPECT_EQ(ui.items[0].tab, 1);
        EXPECT_TRUE(ctl->HasItem(c.command));
    }
}

TEST_F(PageCtlTest, ANewTestHasServerParametersOnlyWithServerSideTesting)
{
    Build("C P b");
    auto* info = new cTestInfo();
    // Compared with the test made without this setting, one more element, <260>, follows the test
    // head.
    info->iServer = 1;
    doc->lstElem.AddHead(info);
    doc->p_testInfo = info;
    Open();
    ctl->RunItem(PageIds::kTest);
    EXPECT_EQ(Layout(), "<256>CPbx<260><248><254><251>");
}

TEST_F(PageCtlTest, AnEditorThatDeletesItsGroupLeavesNoItemAndNoneRunsWithoutAnEditor)
{
    Build("C P b q");
    Open();
    ui.itemResult = 3;
    EXPECT_EQ(ctl->RunItem(PageIds::kQuiz), 3);
    EXPECT_FALSE(ctl->HasItem(PageIds::kQuiz));

    // With an empty slot the command must stop before it adds the group: the list stays as it was
    // and no second run is recorded.
    ItemEditorSlot(kEditTellMore) = nullptr;
    EXPECT_EQ(ctl->RunItem(PageIds::kTellMore), -1);
    EXPECT_EQ(ui.items.size(), 1u);
    EXPECT_EQ(Layout(), "CPbq");
}

TEST_F(PageCtlTest, ATestChapterRunsOnlyTheTestAndReturnsToTheChapterTab)
{
    Build("C P b");
    static_cast<cChapHead*>(Nth(0))->iTestChap = 1;
    Open(0, 0);
    ctl->iCurTab = 1;
    ctl->SetUpPage();
    const std::string before = Layout();
    ctl->RunItem(PageIds::kQuiz);
    ctl->OnTip();
    ctl->OnItsTrue();
    ctl->OnPageHead();
    ctl->OnDrillDown(0);
    EXPECT_EQ(Layout(), before);
    EXPECT_TRUE(ui.items.empty());

    // The selected question is handed over once: the run gets 2, and the controller is back at -1
    // afterwards.
    ctl->iQuestSel = 2;
    ui.itemResult = 3;
    ui.items.clear();
    ctl->RunItem(PageIds::kTest);
    ASSERT_EQ(ui.items.size(), 1u);
    EXPECT_EQ(ui.items[0].questSel, 2);
    EXPECT_EQ(ctl->iQuestSel, -1);
    EXPECT_TRUE(ctl->returnedToChapter);
    EXPECT_EQ(ctl->iCurTab, 0);
    // The test was deleted and the page held nothing else but a bullet with text.
    EXPECT_EQ(Layout(), "CPbx<248><254><251>");
}

TEST_F(PageCtlTest, BoxesAreAddedInPlaceAndRemovedAfterTheQuestion)
{
    Build("C P b t l");
    Open();
    ctl->OnItsTrue();
    EXPECT_EQ(Layout(), "CPbitl");
    EXPECT_EQ(ctl->iHasItsTrue, 1);
    // The typed text must reach the element even though the removal is then cancelled.
    ctl->fields.itsTrue = u"true";
    boxes.Answer(IDCANCEL);
    ctl->OnItsTrue();
    EXPECT_EQ(Layout(), "CPbitl");
    EXPECT_EQ(static_cast<cItsTrue*>(Nth(3))->szText.ToUtf8(), "true");
    boxes.Answer(IDOK);
    ctl->OnTip();
    EXPECT_EQ(Layout(), "CPbil");
    EXPECT_EQ(ctl->iHasTip, 0);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].text.ToUtf8(), "Remove the tip box with its text?");
}

TEST_F(PageCtlTest, APageHeadingFollowsTheTabsHeadAndGoesWhenRemoved)
{
    Build("C P b");
    Open(0, 0);
    ctl->OnPageHead();
    EXPECT_EQ(Layout(), "ChPb");
    // The heading exists now, so this second call edits it instead of adding another, and the
    // result 3 takes it out of the list.
    ui.headingResult = 3;
    ctl->OnPageHead();
    EXPECT_EQ(Layout(), "CPb");
}

TEST_F(PageCtlTest, DrillDownsFillTheirSlotsAndMoveUpWhenOneIsDeleted)
{
    Build("C P b C");
    Open();
    ctl->OnDrillDown(0);
    EXPECT_EQ(Layout(), "CPbdDC");
    EXPECT_EQ(ctl->iDdCnt, 1);
    ctl->OnDrillDown(1);
    ctl->OnDrillDown(2);
    EXPECT_EQ(ctl->iDdCnt, 3);
    // Noted before the deletion to show that the remaining drill-downs keep their list positions
    // and just move up one slot. The freed last slot becomes null and is labelled as an empty one.
    const POSITION second = ctl->posDd[1];
    const POSITION third = ctl->posDd[2];
    // A slot past the empty one adds nothing.
    EXPECT_EQ(ctl->OnDrillDown(5), -1);
    ui.itemResult = 3;
    ctl->OnDrillDown(0);
    EXPECT_EQ(ctl->iDdCnt, 2);
    EXPECT_EQ(ctl->posDd[0], second);
    EXPECT_EQ(ctl->posDd[1], third);
    EXPECT_EQ(ctl->posDd[2], nullptr);
    EXPECT_EQ(ctl->DrillDownLabel(2, true).ToUtf8(), "Drill Down");
}

TEST_F(PageCtlTest, SpellingGoesThroughTheTabsTextsInOrder)
{
    Build("C P b b b t i");
    Open();
    using namespace PageIds;
    // The tip comes before the its-true box. Row controls have consecutive ids, so row 2 is
    // kRowText + 2. The chapter tab uses the page's title and text controls again, after its own
    // title.
    EXPECT_EQ(ctl->SpellTargets(),
              (std::vector<UINT>{kPageTitle, kPageText, kRowText, kRowText + 1, kRowText + 2, kTipText, kItsTrueText}));
    ctl->iCurTab = 0;
    ctl->SetUpPage();
    EXPECT_EQ(ctl->SpellTargets(), (std::vector<UINT>{kChapTitle, kPageTitle, kPageText}));
}

} // namespace
