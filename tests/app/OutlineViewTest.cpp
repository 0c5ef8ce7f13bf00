// The course outline: the nodes it shows for a course (label, picture,
// depth, expanded), the node tables, and the expansion the author leaves.

#include "LxrTestPaths.h"
#include "OutlineNodeDump.h"
#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "platform/core/FileSystem.h"
#include "platform/window/KeyState.h"
#include "platform/window/SimulatedClock.h"
#include "support/FakePageEditor.h"
#include "support/FileBytes.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Shows a course in a real outline view under a simulated clock. Tests first fill doc, through Add
// or OpenSample, then call Show, and afterwards act on view.tree or move the clock. Dump turns the
// resulting tree into text for comparison.
class OutlineView : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // The document is attached before OnInitialUpdate, which builds the nodes from it. Elements
    // added later would need a rebuild to appear.
    void Show()
    {
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        view.SetDocument(doc.get());
        view.OnInitialUpdate();
    }

    std::string Dump() const
    {
        std::string out;
        DumpNodes(view.tree, view.tree.GetRootItem(), 0, out);
        return out;
    }

    // Appends an element made by `make`, marked as read (collapsed).
    template <class T>
    T* Add(std::function<void(T&)> fill = nullptr)
    {
        // The element is filled before it joins the list. SetNew(0) runs after fill, so a test
        // that wants the node expanded must call SetNew(1) on the returned pointer.
        auto* elem = new T;
        if (fill)
            fill(*elem);
        elem->SetNew(0);
        doc->lstElem.AddTail(elem);
        return elem;
    }

    void OpenSample()
    {
        namespace fs = std::filesystem;
        // The sample is copied into the test's folder, so saves and autosaves go there and leave
        // the example as it is.
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"SafeLifting.lxt")));
    }

    // The dump against the golden outline `name` (rewritten when asked).
    static void ExpectGolden(const std::string& actual, const char* name)
    {
        const std::string golden = std::string(LXR_FIXTURES_DIR) + "/outline/" + name;
        // In update mode the file is rewritten and nothing is compared, so such a run says nothing
        // about whether the outline is right.
        if (UpdateGoldenRequested()) {
            std::ofstream(golden, std::ios::binary) << actual;
            return;
        }
        std::ifstream in(golden, std::ios::binary);
        std::stringstream expected;
        // A golden file that cannot be opened leaves this text empty, so the comparison fails and
        // shows the actual dump.
        expected << in.rdbuf();
        EXPECT_EQ(expected.str(), actual) << name;
    }

    static constexpr std::uint64_t kMinute = 60 * 1000;
    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
    SimulatedClock clock;
    // Declared last and therefore destroyed first, while the document and clock it works with
    // still exist.
    CTov1View view;
};

TEST_F(OutlineView, SampleCourseMatchesItsGoldenOutline)
{
    OpenSample();
    Show();

    ExpectGolden(Dump(), "safe-lifting.txt");
    EXPECT_EQ(view.iItemCnt, static_cast<int>(view.tree.GetCount()));
    EXPECT_GT(doc->iChapCnt, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OutlineView, LabelsAndPicturesFollowTheCourseList)
{
    // The limit of 190 characters includes the number. "1. " and 188 letters make 191, so the
    // label keeps the number and 187 letters and gains "...", while the next text fits exactly.
    const CString long191 = CString(u'a', 188);   // "1. " + 188 = 191 characters
    const CString exact190 = CString(u'b', 187);  // "2. " + 187 = 190 characters
    Add<cClassHead>([](cClassHead& h) { h.szTitle = u"<b>Lifting</b>  "; });
    Add<cChapHead>([](cChapHead& c) { c.szTitle = u"<i>Basics</i> "; });
    Add<cPageHead>([](cPageHead& p) { p.szTitle = u"Post<b>ure</b>"; });
    Add<cQzHead>();
    Add<cQzQuest>([&](cQzQuest& q) { q.szText = long191; });
    Add<cQzQuest>([&](cQzQuest& q) { q.szText = exact190; });
    // Tags and line breaks are dropped without putting a blank in their place, so this reads
    // "Bendthe knees".
    Add<cQzQuest>([](cQzQuest& q) { q.szText = u"<p>Bend\r\nthe knees</p>"; });
    // Line breaks at the cut count for nothing.
    Add<cQzQuest>([](cQzQuest& q) { q.szText = CString(u'c', 187) + u"\r\n"; });
    // Without its line break this text is 187 letters and an "e". With "5. " that is 191
    // characters, one over the limit, so it is cut.
    Add<cQzQuest>([](cQzQuest& q) { q.szText = CString(u'd', 187) + u"\r\ne"; });
    // The two links here get a node each. The bullet and the link behind it get none, so three
    // links give two rows.
    Add<cNetLink>();
    Add<cNetLink>();
    Add<cBullet>();
    Add<cNetLink>();
    // Eight sub-pages give seven rows, as the eighth is not shown. A row takes szLabel, or
    // "Drill-Down" when that is empty, and never the title.
    for (int i = 0; i < 8; ++i)
        Add<cDDHead>([i](cDDHead& d) {
            d.szLabel = i == 1 ? CString(u"Why") : CString();
            d.szTitle = u"Heading of the sub-page";
        });
    Add<cChapHead>([](cChapHead& c) {
        c.szTitle = u"Check  ";
        // In a test chapter the page has picture 12 instead of 2, and neither its quiz head nor
        // its sub-page gets a node.
        c.iTestChap = 1;
    });
    Add<cPageHead>([](cPageHead& p) { p.szTitle = u"Final"; });
    Add<cQzHead>();
    Add<cTstHead>([](cTstHead& t) { t.iSurvey = 1; });
    Add<cTstQuest>([](cTstQuest& q) { q.szText = u"Which?"; });
    Add<cDDHead>();
    Show();

    // No row ends in " +" because Add marks each element as read. Question numbers start again at
    // 1 under the survey.
    const std::string expected =
        "0 Lifting\n"
        "  1 1. Basics\n"
        "    2 1.1 Posture\n"
        "      6 Quiz\n"
        "        10 1. " + std::string(187, 'a') + "...\n"
        "        10 2. " + std::string(187, 'b') + "\n"
        "        10 3. Bendthe knees\n"
        "        10 4. " + std::string(187, 'c') + "\n"
        "        10 5. " + std::string(187, 'd') + "...\n"
        "      3 Web Link\n"
        "      3 Web Link\n"
        "      9 Drill-Down\n"
        "      9 Why\n"
        "      9 Drill-Down\n"
        "      9 Drill-Down\n"
        "      9 Drill-Down\n"
        "      9 Drill-Down\n"
        "      9 Drill-Down\n"
        "  1 2. Check\n"
        "    12 2.1 Final\n"
        "      8 Survey\n"
        "        10 1. Which?\n";
    EXPECT_EQ(expected, Dump());
    EXPECT_EQ(doc->iChapCnt, 2);
    // The list holds 27 elements. The bullet, the link behind it, the eighth sub-page, and the
    // quiz head and sub-page of the test chapter have no node, which leaves 22. An index into the
    // node tables is therefore not an index into the list.
    EXPECT_EQ(view.iItemCnt, 22);
}

TEST_F(OutlineView, SelectionAndExpansionAreKeptThroughRebuilds)
{
    Add<cClassHead>();
    Add<cChapHead>([](cChapHead& c) { c.szTitle = u"One"; });
    auto* page = Add<cPageHead>([](cPageHead& p) { p.szTitle = u"P"; });
    Add<cQzHead>();
    Add<cQzQuest>([](cQzQuest& q) { q.szText = u"Q"; });
    Show();
    const HTREEITEM chapter = view.tree.GetChildItem(view.tree.GetRootItem());
    EXPECT_EQ(view.GetSelElem(), nullptr);

    view.tree.ClickItem(chapter);
    EXPECT_EQ(view.iSelType, CHAPHEAD);
    ASSERT_NE(view.GetSelPos(), nullptr);

    // The author opens the chapter and its page; the outline is rebuilt.
    view.tree.ToggleByUser(view.tree.GetRootItem());
    view.tree.ToggleByUser(chapter);
    view.tree.ToggleByUser(view.tree.GetChildItem(chapter));
    // The expansion is stored in the element itself, which is how it outlives the tree nodes that
    // a rebuild replaces.
    EXPECT_EQ(page->iNew, 1);
    view.RefreshOutline(nullptr, 0, nullptr);
    // The course head has no title, so its row is picture 0, an empty label and " +". The quiz was
    // never opened and stays closed. Unlike the expansion, the selection is gone after this
    // refresh.
    EXPECT_EQ("0  +\n  1 1. One +\n    2 1.1 P +\n      6 Quiz\n        10 1. Q\n", Dump());
    EXPECT_EQ(view.GetSelPos(), nullptr);
}

TEST_F(OutlineView, CoursesOfMoreThan4000NodesAreShownWhole)
{
    Add<cClassHead>();
    Add<cChapHead>();
    cPageHead* last = nullptr;
    for (int i = 0; i < 4100; ++i)
        last = Add<cPageHead>();
    Show();
    // One course head, one chapter and 4100 pages make 4102 nodes, so the last index is 4101.
    ASSERT_EQ(view.iItemCnt, 4102);
    EXPECT_EQ(view.tree.GetCount(), 4102u);
    view.tree.ClickItem(view.hItem[4101]);
    EXPECT_EQ(view.GetSelElem(), last);
    // An untitled page shows its bare number, with no blank left behind it.
    EXPECT_EQ(view.tree.GetItemText(view.hItem[4101]).ToUtf8(), "1.4100");
}

// A generated course of 5041 nodes: the nodes from the 3990th on, where
// the node tables once ended, against their golden dump.
TEST_F(OutlineView, AGeneratedCourseOfMoreThan4000NodesMatchesItsGoldenOutline)
{
    // SetNew(1) has to follow Add, which has just set the mark to 0.
    Add<cClassHead>([](cClassHead& h) { h.szTitle = u"Generated"; })->SetNew(1);
    for (int c = 1; c <= 40; ++c) {
        Add<cChapHead>([c](cChapHead& h) { h.szTitle.Format(u"Chapter %d", c); })->SetNew(1);
        for (int p = 1; p <= 25; ++p) {
            // Odd pages are expanded, and below so is the quiz of every third page, so the golden
            // text covers open and closed nodes in several combinations.
            Add<cPageHead>([p](cPageHead& h) { h.szTitle.Format(u"Page %d", p); })->SetNew(p % 2);
            Add<cQzHead>()->SetNew(p % 3 == 0 ? 1 : 0);
            for (int q = 1; q <= 2; ++q)
                Add<cQzQuest>([p, q](cQzQuest& h) { h.szText.Format(u"<p>Question %d of page %d</p>", q, p); });
            Add<cTmmHead>();
        }
    }
    Show();
    // Each page brings five nodes: itself, the quiz head, two questions and the tell-more head. A
    // chapter thus has 1 + 25 * 5 = 126, and 1 + 40 * 126 = 5041.
    ASSERT_EQ(view.iItemCnt, 5041);

    const std::string dump = Dump();
    std::size_t from = 0;
    // Each round steps past one line end, so the text kept starts at node index 3990. The count
    // checked above ensures that there are that many lines, since a failed find would wrap from
    // back to 0.
    for (int i = 0; i < 3990; ++i)
        from = dump.find('\n', from) + 1;
    ExpectGolden(dump.substr(from), "generated-5041.txt");
}

TEST_F(OutlineView, ScrollingMovesTheTreeWithinTheRangeOfItsNodes)
{
    OpenSample();
    Show();
    view.ShowWindow(SW_SHOW);
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int range = static_cast<int>(view.tree.GetCount()) * 32;
    // The steps build on each other. A line is 12 and a page 60, so the position goes 0, 12, 72,
    // 12. Bottom and top jump to the ends, and a further line down at the bottom changes nothing.
    // A wheel turn of -120 moves down 30, and 240 would move up 60 but stops at 0.
    const struct {
        UINT code;
        int wheel;
        int expected;
    } steps[] = {
        {SB_LINEUP, 0, 0},     {SB_LINEDOWN, 0, 12}, {SB_PAGEDOWN, 0, 72},  {SB_PAGEUP, 0, 12},
        {SB_BOTTOM, 0, range}, {SB_LINEDOWN, 0, range}, {SB_TOP, 0, 0},   {0, -120, 30},
        {0, 240, 0},
    };
    for (const auto& step : steps) {
        // A wheel value of 0 marks a scroll-bar step. The wheel distance travels in the high word,
        // where the cast keeps the bits of a negative value.
        if (step.wheel)
            view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(step.wheel)), 0);
        else
            view.SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(step.code), 0), 0);
        EXPECT_EQ(view.iScrollPos, step.expected) << step.code << " " << step.wheel;
        EXPECT_EQ(view.GetScrollPos(SB_VERT), step.expected);
    }
}

// The tree covers the outline's pane at every size of the pane, and is as
// wide as its widest row.
TEST_F(OutlineView, TheTreeCoversThePaneAtEverySize)
{
    OpenSample();
    Show();
    view.ShowWindow(SW_SHOW);
    for (const CSize size : {CSize(300, 200), CSize(640, 900)}) {
        view.MoveWindow(0, 0, size.cx, size.cy);
        CRect pane, tree;
        view.GetClientRect(&pane);
        view.tree.GetWindowRect(&tree);
        view.ScreenToClient(&tree);
        // The width is the larger of the pane and the widest row, while the height is the pane's
        // own even when there are more rows.
        EXPECT_EQ(tree, CRect(0, 0, std::max(pane.right, view.tree.GetContentSize().cx), pane.bottom))
            << size.cx << "x" << size.cy;
    }
}

// The pane shows a scroll bar for each way the outline is larger than it,
// and none where it fits; sideways the bar moves the tree across the pane.
TEST_F(OutlineView, ThePaneShowsAScrollBarWhereTheOutlineIsLarger)
{
    OpenSample();
    Show();
    view.ShowWindow(SW_SHOW);
    const struct {
        CSize size;
        bool vertical;
        bool horizontal;
    } cases[] = {
        {CSize(2000, 2000), false, false},
        {CSize(2000, 60), true, false},
        {CSize(60, 2000), false, true},
        {CSize(60, 60), true, true},
    };
    for (const auto& c : cases) {
        view.MoveWindow(0, 0, c.size.cx, c.size.cy);
        EXPECT_EQ((view.GetStyle() & WS_VSCROLL) != 0, c.vertical) << c.size.cx << "x" << c.size.cy;
        EXPECT_EQ((view.GetStyle() & WS_HSCROLL) != 0, c.horizontal) << c.size.cx << "x" << c.size.cy;
    }

    // Narrow but tall, so the sideways bar is the one that appears and the pane's height is not
    // reduced by scrolling rows.
    view.MoveWindow(0, 0, 60, 2000);
    int minPos = 0, maxPos = 0;
    view.GetScrollRange(SB_HORZ, &minPos, &maxPos);
    ASSERT_GT(maxPos, 0);
    CRect pane;
    view.GetClientRect(&pane);
    // The tree's rectangle in the pane's coordinates, where a negative left edge shows how far it
    // has been moved.
    const auto treeRect = [this] {
        CRect tree;
        view.tree.GetWindowRect(&tree);
        view.ScreenToClient(&tree);
        return tree;
    };
    // SB_BOTTOM, SB_LINEUP and SB_TOP have the same values as the right, line-left and left codes,
    // so they serve for the sideways bar too.
    view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), maxPos);
    // Fully scrolled, the tree starts maxPos left of the pane and ends at its right edge. Its
    // whole width is thus pane.right + maxPos, as the last check of this group confirms.
    EXPECT_EQ(treeRect(), CRect(-maxPos, 0, pane.right, pane.bottom));
    view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(treeRect().left, 12 - maxPos);
    view.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(treeRect(), CRect(0, 0, pane.right + maxPos, pane.bottom));

    // A node opened from the keyboard lengthens the tree past a pane it
    // fitted: the bar comes, and the node stays open at the next opening.
    view.MoveWindow(0, 0, 2000, 2000);
    // The pane is made just 4 higher than the rows, so opening one closed chapter is enough to
    // need the vertical bar.
    view.MoveWindow(0, 0, 2000, view.tree.GetContentSize().cy + 4);
    ASSERT_FALSE(view.GetStyle() & WS_VSCROLL);
    HTREEITEM closed = view.tree.GetChildItem(view.tree.GetRootItem());
    // Chapters that are already open are passed over, since the right arrow would not expand them.
    while (closed && (view.tree.GetItemState(closed, TVIS_EXPANDED) & TVIS_EXPANDED))
        closed = view.tree.GetNextSiblingItem(closed);
    ASSERT_NE(closed, nullptr) << "the sample has a closed chapter";
    view.tree.SelectItem(closed);
    PressKey(&view.tree, VK_RIGHT);
    EXPECT_TRUE(view.tree.GetItemState(closed, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(view.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(view.tree.GetElem(closed)->iNew, 1);
}

// Stands for the main window: records the chapter selections it is sent.
class ChapterRecorder : public CWnd {
public:
    std::vector<LPARAM> chapters;
    std::vector<LPARAM> counts;

protected:
    // The view and its tree report upwards as commands, with the chapter or the count in lp. Other
    // commands are accepted and not recorded.
    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        if (LOWORD(static_cast<DWORD>(wp)) == COutlineTree::kSelectChapterCommand)
            chapters.push_back(lp);
        if (LOWORD(static_cast<DWORD>(wp)) == CTov1View::kChapterCountCommand)
            counts.push_back(lp);
        return TRUE;
    }
};

TEST_F(OutlineView, TheMainWindowHearsTheChapterOfAClickAndTheCountOnFocus)
{
    Add<cClassHead>();
    Add<cChapHead>();
    Add<cPageHead>();
    Add<cChapHead>();
    Add<cPageHead>();
    ChapterRecorder main;
    // The view is created here as a child and not through Show, which gives it no parent to report
    // to.
    ASSERT_TRUE(main.Create(u"MainWindow", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
    ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 600), &main, 1));
    view.SetDocument(doc.get());
    view.OnInitialUpdate();
    // The nodes start collapsed, and a hidden node has no rectangle to click on. With the root and
    // both chapters open, all five can be reached.
    view.tree.Expand(view.hItem[0], TVE_EXPAND);
    view.tree.Expand(view.hItem[1], TVE_EXPAND);
    view.tree.Expand(view.hItem[3], TVE_EXPAND);

    // Course head, chapter 1, its page, chapter 2, its page, then below every node.
    for (int i : {0, 1, 2, 3, 4}) {
        CRect rect;
        ASSERT_TRUE(view.tree.GetItemRect(view.hItem[i], &rect, TRUE));
        // A point just inside the label. Real mouse messages are sent, so the tree does its own
        // hit test.
        view.tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 2, rect.top + 2));
        view.tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
    }
    view.tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 590));
    // Chapters count from 0 and the course head reports -1. A page reports its chapter, and the
    // press below the last node reports the last chapter, which accounts for the final 1.
    EXPECT_EQ(main.chapters, (std::vector<LPARAM>{-1, 0, 0, 1, 1, 1}));

    // The view passes the focus to its tree and the chapter count up.
    view.SetFocus();
    EXPECT_EQ(main.counts, (std::vector<LPARAM>{2}));
    EXPECT_EQ(CWnd::GetFocus(), &view.tree);
}

TEST_F(OutlineView, NodesNameTheEditorTheyOpen)
{
    Add<cClassHead>();
    Add<cChapHead>();
    Add<cPageHead>();
    Add<cChapHead>();
    Add<cPageHead>();
    Add<cPageHead>();
    auto* page3 = Add<cPageHead>();
    auto* tmm = Add<cTmmHead>();
    Add<cDDHead>();
    auto* dd2 = Add<cDDHead>();
    Add<cTstHead>();
    Add<cTstQuest>();
    auto* q2 = Add<cTstQuest>();
    // All four elements lie on the third page of chapter 2, so they share the command and page 3.
    // The page itself has kind 0. A row counts from 0 among the elements of its kind, so the
    // second sub-page and the second question have row 1, and -1 means no row.
    const struct {
        cElem* elem;
        ElemEditorTarget target;
    } cases[] = {
        {page3, {24025, 3, 0, -1}},
        {tmm, {24025, 3, 1, -1}},
        {dd2, {24025, 3, 7, 1}},
        {q2, {24025, 3, 6, 1}},
    };
    for (const auto& c : cases) {
        // The target is worked out from the list alone, so this part runs before any window
        // exists.
        const ElemEditorTarget t = COutlineTree::EditorTargetOf(doc->lstElem, doc->lstElem.Find(c.elem));
        EXPECT_EQ(t, c.target) << t.chapterCommand << " " << t.page << " " << t.kind << " " << t.row;
    }

    // A double click opens or closes the node once, and it is remembered.
    Show();
    // Index 6 is page3: course head, chapter, page, chapter and two pages come before it, each
    // with a node.
    view.tree.ClickItem(view.hItem[6]);
    view.tree.DoubleClickItem(view.hItem[6]);
    EXPECT_EQ(page3->iNew, 1);
    EXPECT_TRUE(view.tree.GetItemState(view.hItem[6], TVIS_EXPANDED) & TVIS_EXPANDED);
    view.tree.DoubleClickItem(view.hItem[6]);
    EXPECT_EQ(page3->iNew, 0);
}

// A double click opens the page editor on the node's chapter and page and
// asks it for the node's own editor.
TEST_F(OutlineView, ADoubleClickOpensThePageEditorOnTheNodesElement)
{
    Add<cClassHead>();
    Add<cChapHead>();
    Add<cPageHead>();
    Add<cChapHead>();
    Add<cPageHead>();
    Add<cPageHead>();
    Add<cPageHead>();
    Add<cTmmHead>();
    Add<cDDHead>();
    Add<cDDHead>();
    Add<cTstHead>();
    Add<cTstQuest>();
    Add<cTstQuest>();
    // Declared before the scope that installs it, so the launcher is withdrawn before the editor
    // it points to is destroyed.
    FakePageEditor page;
    DocLaunchers launchers;
    launchers.pageEditor = [&page](CTovrin1Doc&) { return &page; };
    DocLaunchersScope scope(std::move(launchers));
    Show();
    // Node 6 is the third page of chapter 2, 7 its tell-more head, 9 its second sub-page and 12
    // its second test question.
    const struct {
        int node;   // in course-list order
        int kind;   // of the element editor asked for, 0: none
        int row;
    } cases[] = {{6, 0, -1}, {7, kEditTellMore, -1}, {9, kEditDrillDown, 1}, {12, kEditTest, 1}};
    for (const auto& c : cases) {
        // Cleared for each case, because the page node asks for no element editor and would
        // otherwise show the values of an earlier double click.
        page.kind = 0;
        page.row = -1;
        view.tree.ClickItem(view.hItem[c.node]);
        view.tree.DoubleClickItem(view.hItem[c.node]);
        // The chapter is counted from 0 here, so 1 is the second chapter, while tab 3 is the third
        // page counted from 1.
        EXPECT_EQ(page.chapter, 1) << c.node;
        EXPECT_EQ(page.tab, 3) << c.node;
        EXPECT_EQ(page.kind, c.kind) << c.node;
        EXPECT_EQ(page.row, c.row) << c.node;
    }
}

// The outline starts no label edit itself; one started from outside renames
// the node only, and the next rebuild shows the element's own text again.
TEST_F(OutlineView, ALabelEditRenamesTheNodeButNotItsElement)
{
    Add<cClassHead>();
    auto* chapter = Add<cChapHead>([](cChapHead& c) { c.szTitle = u"One"; });
    Show();
    const HTREEITEM node = view.hItem[1];
    const struct {
        BOOL cancel;
        const char16_t* shown;
    } cases[] = {{TRUE, u"1. One"}, {FALSE, u"Renamed"}};
    // The cancelled edit comes first, while the node still has its original label. In the reverse
    // order "Renamed" would already be there.
    for (const auto& c : cases) {
        CEdit* edit = view.tree.EditLabel(node);
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(u"Renamed");
        view.tree.EndEditLabelNow(c.cancel);
        EXPECT_EQ(view.tree.GetItemText(node), CString(c.shown)) << c.cancel;
    }
    EXPECT_EQ(chapter->szTitle, CString(u"One"));
    EXPECT_FALSE(doc->IsModified());
    view.RefreshOutline(nullptr, 0, nullptr);
    EXPECT_EQ(view.tree.GetItemText(view.hItem[1]), CString(u"1. One"));
}

TEST_F(OutlineView, AutosaveWritesTheSavedBytesBesideTheProjectEveryTwentyMinutes)
{
    OpenSample();
    // Only the final ending names the copy: the folder keeps its name.
    std::filesystem::create_directories(folder(u"x.lxt").ToUtf8());
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"x.lxt/course.lxt")));
    Show();
    // The document has just been saved, so it is marked as changed to give the autosave a reason
    // to write.
    doc->SetModifiedFlag(TRUE);
    const CString copy = folder(u"x.lxt/course.lx~");

    // One millisecond short of the period nothing may be written, and the next millisecond
    // completes it.
    clock.Advance(20 * kMinute - 1);
    EXPECT_FALSE(PathExists(copy));
    clock.Advance(1);
    EXPECT_EQ(ReadBytes(folder(u"x.lxt/course.lxt")), ReadBytes(copy));
    // An autosave is not a save: the document still counts as changed, so the author's own save
    // remains due.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());

    // A failed write is reported and leaves the previous copy whole.
    const std::string previous = ReadBytes(copy);
    // The folder "gone" is never created, so the next write must fail.
    doc->szProjPath = folder(u"gone/course.lxt");
    clock.Advance(20 * kMinute);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.Find(u"course.lx~"), -1);
    EXPECT_EQ(previous, ReadBytes(copy));
}

// A period after a save, with no copy beside the project, reads the project
// not at all: only the copy it has just written is read back for its stamp.
TEST_F(OutlineView, AnAutosaveAfterASaveLeavesTheProjectUnread)
{
    Add<cClassHead>();
    // 2000 titles of 200 letters make the file larger than 400000 bytes, so that one reading of
    // the project stands out from other small reads.
    for (int i = 0; i < 2000; ++i)
        Add<cChapHead>([](cChapHead& c) { c.szTitle = CString(std::u16string(200, u'w').c_str()); });
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    const auto projectBytes = static_cast<std::int64_t>(ReadBytes(folder(u"course.lxt")).size());
    ASSERT_GT(projectBytes, 400000);
    Show();
    doc->SetModifiedFlag(TRUE);
    // Taken after the test's own reading of the project for its size, which would otherwise be
    // counted.
    const std::int64_t before = BytesReadSoFar();
    ASSERT_GE(before, 0) << "the system does not count the bytes read";
    clock.Advance(20 * kMinute);
    const std::int64_t read = BytesReadSoFar() - before;
    ASSERT_TRUE(PathExists(folder(u"course.lx~")));
    // Reading back the new copy costs about one project size, and reading the project as well
    // would make it about two. The limit of one and a half tells them apart.
    EXPECT_LT(read, projectBytes * 3 / 2) << "the project was read for its stamp";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The two outlines of a split course window write one autosave a period,
// and none while either of them is moving elements. Each write to a path
// that cannot be written is reported, so the reports count the writes.
TEST_F(OutlineView, TheOutlinesOfACourseAutosaveItOnceAPeriod)
{
    Add<cClassHead>();
    doc->szProjPath = folder(u"gone/course.lxt");
    doc->SetModifiedFlag(TRUE);
    CTov1View second;
    for (CTov1View* outline : {&view, &second}) {
        ASSERT_TRUE(outline->Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        outline->SetDocument(doc.get());
        // Both outlines are registered with the document, as those of a split window are, so that
        // each can take the other into account.
        doc->AddView(outline);
        outline->OnInitialUpdate();
    }
    clock.Advance(20 * kMinute);
    EXPECT_EQ(boxes.Count(), 1);

    boxes.Clear();
    // The two reasons to hold back are tried on different outlines, one period each: a drag in the
    // second, then a list change in the first. No report may come from either period.
    second.tree.bDragging = 1;
    clock.Advance(20 * kMinute);
    second.tree.bDragging = 0;
    view.iChangingLists = 1;
    clock.Advance(20 * kMinute);
    EXPECT_EQ(boxes.Count(), 0);
    view.iChangingLists = 0;
}

TEST_F(OutlineView, PathsWithoutTheProjectEndingAreNeverAutosaved)
{
    Add<cClassHead>();
    doc->szProjPath = folder(u"untitled");
    Show();
    // Three full periods pass, so a write that was merely late would show as well.
    clock.Advance(60 * kMinute);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder(u"").ToUtf8()))
        EXPECT_NE(entry.path().extension(), ".lx~") << entry.path();
    EXPECT_TRUE(boxes.Boxes().empty());
}

// With LXR_RENDER_DIR set: the sample course's outline, its first chapter
// opened, as a picture for a look.
TEST_F(OutlineView, RenderSampleOutline)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    OpenSample();
    Show();
    view.tree.ToggleByUser(view.hItem[1]);
    view.tree.ToggleByUser(view.hItem[3]);
    view.ShowWindow(SW_SHOW);
    // The tree is a child window of the view, so it is painted along with it before the picture is
    // taken.
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CBitmap picture;
    ASSERT_TRUE(view.RenderToBitmap(picture));
    const std::string path = std::string(dir) + "/outline.png";
    ASSERT_TRUE(picture.SaveAsPng(CString(path)));
    std::printf("rendered %s\n", path.c_str());
}

}  // namespace
