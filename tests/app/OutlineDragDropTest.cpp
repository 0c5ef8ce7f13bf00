// Rearranging the course in the outline by dragging nodes with the tree's
// mouse messages: where a moved node lands in the saved project, and drops
// that must leave the saved project byte for byte as it was.

#include "LxrTestPaths.h"
#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "support/FileBytes.h"
#include "support/OutlineTreeKit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

void DumpLabels(const CTreeCtrl& tree, HTREEITEM item, int depth, std::string& out)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        out += std::string(2 * depth, ' ') + tree.GetItemText(item).ToUtf8() + "\n";
        DumpLabels(tree, tree.GetChildItem(item), depth + 1, out);
    }
}

class OutlineDragDrop : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    void OpenSample()
    {
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"SafeLifting.lxt")));
    }

    void Show(CTov1View& view, CTovrin1Doc& shown)
    {
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        view.SetDocument(&shown);
        view.OnInitialUpdate();
    }

    HTREEITEM Node(const std::string& label)
    {
        ExpandAllNodes(view.tree, view.tree.GetRootItem());
        HTREEITEM item = FindNode(view.tree, view.tree.GetRootItem(), label);
        EXPECT_TRUE(item) << label;
        return item;
    }

    static CPoint Middle(CTreeCtrl& tree, HTREEITEM item)
    {
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        return r.CenterPoint();
    }

    // Scrolls the outline with its scroll bar, as the author would, until
    // `item` shows in the pane.
    void Reveal(HTREEITEM item)
    {
        CRect pane, r;
        view.GetClientRect(&pane);
        ASSERT_TRUE(view.tree.GetItemRect(item, &r, TRUE));
        if (r.top >= 0 && r.bottom <= pane.bottom)
            return;
        const int target = std::max(0, view.tree.GetScrollOffset() + static_cast<int>(r.top - pane.Height() / 2));
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(target)), 0);
        ASSERT_TRUE(view.tree.GetItemRect(item, &r, TRUE));
        ASSERT_TRUE(r.top >= 0 && r.bottom <= pane.bottom) << view.tree.GetItemText(item).ToUtf8();
    }

    // Presses the button on `from`, moves with it held onto `to` (scrolling
    // the outline on the way when `to` is out of sight) and lets go.
    void Drag(HTREEITEM from, HTREEITEM to)
    {
        ASSERT_TRUE(from && to);
        CTreeCtrl& tree = view.tree;
        Reveal(from);
        const CPoint start = Middle(tree, from);
        const auto at = [](CPoint p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); };
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(start));
        tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(CPoint(start.x + 12, start.y)));
        ASSERT_TRUE(view.tree.bDragging) << "the move started a drag";
        Reveal(to);
        const CPoint end = Middle(tree, to);
        tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(end));
        tree.SendMessage(WM_LBUTTONUP, 0, at(end));
        EXPECT_FALSE(view.tree.bDragging);
    }

    // The outline of the project as saved, read back into a new document.
    std::string SavedOutline(const CString& path)
    {
        EXPECT_TRUE(doc->OnSaveDocument(path));
        CTovrin1Doc reread;
        EXPECT_TRUE(reread.OnOpenDocument(path));
        CTov1View shown;
        Show(shown, reread);
        std::string out;
        DumpLabels(shown.tree, shown.tree.GetRootItem(), 0, out);
        return out;
    }

    // Inserts `elem` before the element that `label` names in the outline.
    void InsertBefore(const std::string& label, cElem* elem)
    {
        elem->SetNew(0);
        doc->lstElem.InsertBefore(view.tree.GetPos(Node(label)), elem);
        view.RefreshOutline(nullptr, 0, nullptr);
    }

    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
    CTov1View view;
};

TEST_F(OutlineDragDrop, APageDraggedOntoAnotherChapterIsSavedAsItsFirstPageWithItsActivities)
{
    OpenSample();
    Show(view, *doc);
    Drag(Node("How injuries happen"), Node("Lifting the right way"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());

    const std::string outline = SavedOutline(folder(u"moved.lxt"));
    EXPECT_EQ(outline.find("    1.2 "), std::string::npos) << outline;
    EXPECT_NE(outline.find("  2. Lifting the right way\n"
                           "    2.1 How injuries happen\n"
                           "      Web Link\n"
                           "      Quiz\n"
                           "        1. Which movement harms your back most?\n"
                           "      Tell Me More\n"),
              std::string::npos)
        << outline;
    EXPECT_NE(outline.find("    2.2 Before you lift\n"), std::string::npos) << outline;
}

TEST_F(OutlineDragDrop, RefusedDropsLeaveTheSavedProjectByteForByte)
{
    struct Case {
        const char* what;
        const char* dragged;
        const char* target;
        std::vector<int> answers;   // of the boxes the drop asks
        std::vector<UINT> asked;    // the strings those boxes show
    } cases[] = {
        {"a quiz question onto a test question", "Which movement", "Where should the load", {}, {}},
        {"a page onto its own chapter", "How injuries happen", "Why lifting matters", {}, {}},
        {"a chapter onto its own page", "Lifting the right way", "Team lifts", {}, {}},
        {"a quiz onto a chapter without pages", "Quiz", "Extra", {}, {15826}},
        {"a quiz onto a page with a quiz, cancelled", "Quiz", "Team lifts", {IDCANCEL}, {14552}},
    };
    OpenSample();
    Show(view, *doc);
    // A last chapter without pages, and a quiz of page 2.2's own.
    auto* extra = new cChapHead;
    extra->szTitle = u"Extra";
    doc->lstElem.AddTail(extra);
    InsertBefore("Check your knowledge", new cQzHead);
    const CString saved = folder(u"course.lxt");
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    const std::string before = ReadBytes(saved);

    for (const Case& c : cases) {
        boxes.Clear();
        for (int answer : c.answers)
            boxes.Answer(answer);
        // The first quiz in the outline is page 1.2's.
        Drag(Node(c.dragged), Node(c.target));
        ASSERT_EQ(boxes.Count(), static_cast<int>(c.asked.size())) << c.what;
        for (std::size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(boxes[static_cast<int>(i)].text, LoadResString(c.asked[i])) << c.what;
        ASSERT_TRUE(doc->OnSaveDocument(saved));
        EXPECT_EQ(ReadBytes(saved), before) << c.what;
    }
}

TEST_F(OutlineDragDrop, AReplacedActivityGoesWholeUnlessItsRunHoldsWhatMayNotBeRemoved)
{
    OpenSample();
    Show(view, *doc);
    // Page 2.2 gets a quiz with a question, then a bullet after it.
    InsertBefore("Check your knowledge", new cQzHead);
    auto* question = new cQzQuest;
    question->szText = u"Old question";
    InsertBefore("Check your knowledge", question);
    auto* bullet = new cBullet;
    InsertBefore("Check your knowledge", bullet);
    const auto quizOf = [this](const char* page) {
        HTREEITEM item = view.tree.GetChildItem(Node(page));
        while (item && view.tree.GetItemText(item) != u"Quiz")
            item = view.tree.GetNextSiblingItem(item);
        return item;
    };

    // The bullet is not part of the quiz: nothing goes, the drop is refused.
    const CString saved = folder(u"course.lxt");
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    const std::string before = ReadBytes(saved);
    boxes.Answer(IDOK);
    Drag(quizOf("How injuries happen"), Node("Team lifts"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].text, CString(u"TransferData: Ran into unexpected item during conflict deletion: 143 drag = 180"));
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    EXPECT_EQ(ReadBytes(saved), before);

    // Without the bullet the old quiz and its question go, the moved one
    // takes their place.
    const POSITION at = doc->lstElem.Find(bullet);
    ASSERT_TRUE(at);
    doc->lstElem.RemoveAt(at);
    delete bullet;
    view.RefreshOutline(nullptr, 0, nullptr);
    boxes.Clear();
    boxes.Answer(IDOK);
    Drag(quizOf("How injuries happen"), Node("Team lifts"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(14552));
    const std::string outline = SavedOutline(folder(u"replaced.lxt"));
    // A quiz carries the tell-me-more that follows it.
    EXPECT_EQ(outline.find("Quiz"), outline.rfind("Quiz")) << outline;
    EXPECT_NE(outline.find("      Team lifting guide\n"
                           "      Quiz\n"
                           "        1. Which movement harms your back most?\n"
                           "      Tell Me More\n"
                           "  3. Check"),
              std::string::npos)
        << outline;
    EXPECT_EQ(outline.find("Old question"), std::string::npos);
}

TEST_F(OutlineDragDrop, ATestQuestionTakesAPointOfThePassMarkToItsNewTestWhenTheAuthorAgrees)
{
    struct Case {
        const char* what;
        int kind;          // of the moved question
        int notScored;     // its scoring record's parameter
        int fromSurvey;    // the mode of its test
        int answer;        // to the question, when asked
        bool asked;
        int fromMastery;   // afterwards; 3 and 2 before
        int toMastery;
        int notScoredAfter;
    } cases[] = {
        {"agreed", 1, 0, 0, IDYES, true, 2, 3, 0},
        {"declined", 1, 0, 0, IDNO, true, 3, 2, 0},
        {"a kind without points", 4, 0, 0, IDYES, false, 3, 2, 0},
        {"a question not scored", 1, 1, 0, IDYES, false, 3, 2, 1},
        {"from a survey, which makes it not scored", 1, 0, 1, IDYES, false, 3, 2, 1},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Answer(c.answer);
        CTovrin1Doc course;
        const auto add = [&course](cElem* elem) {
            elem->SetNew(1);
            course.lstElem.AddTail(elem);
            return elem;
        };
        add(new cClassHead);
        add(new cChapHead);
        add(new cPageHead);
        auto* from = static_cast<cTstHead*>(add(new cTstHead));
        from->iSurvey = c.fromSurvey;
        from->iMastery = 3;
        auto* moved = static_cast<cTstQuest*>(add(new cTstQuest));
        moved->iKind = c.kind;
        auto* scoring = static_cast<cTstRight*>(add(new cTstRight));
        scoring->iParam = c.notScored;
        add(new cTstQuest);
        add(new cPageHead);
        auto* to = static_cast<cTstHead*>(add(new cTstHead));
        to->iMastery = 2;
        auto* target = add(new cTstQuest);
        CTov1View shown;
        Show(shown, course);
        const auto nodeOf = [&](const cElem* elem) -> HTREEITEM {
            for (std::size_t i = 0; i < shown.posItem.size(); ++i)
                if (course.lstElem.GetAt(shown.posItem[i]) == elem)
                    return shown.hItem[i];
            return nullptr;
        };
        const HTREEITEM dragged = nodeOf(moved);
        const HTREEITEM drop = nodeOf(target);
        ASSERT_TRUE(dragged && drop) << c.what;
        EXPECT_EQ(shown.tree.OnDrop(dragged, drop), 1) << c.what;
        EXPECT_EQ(boxes.Count(), c.asked ? 1 : 0) << c.what;
        EXPECT_EQ(from->iMastery, c.fromMastery) << c.what;
        EXPECT_EQ(to->iMastery, c.toMastery) << c.what;
        EXPECT_EQ(scoring->iParam, c.notScoredAfter) << c.what;
        // The question and its scoring record now stand before the target.
        POSITION pos = course.lstElem.Find(target);
        course.lstElem.GetPrev(pos);
        EXPECT_EQ(course.lstElem.GetPrev(pos), scoring) << c.what;
        EXPECT_EQ(course.lstElem.GetAt(pos), moved) << c.what;
    }
}

// The drop itself, between nodes past the 4000 slots the tables once had.
TEST_F(OutlineDragDrop, NodesPast4000AreDroppedLikeAnyOther)
{
    const auto add = [this](cElem* elem) {
        elem->SetNew(0);
        doc->lstElem.AddTail(elem);
    };
    add(new cClassHead);
    add(new cChapHead);
    cPageHead* last = nullptr;
    for (int i = 0; i < 4100; ++i) {
        last = new cPageHead;
        add(last);
    }
    add(new cChapHead);
    add(new cPageHead);
    Show(view, *doc);
    ASSERT_EQ(view.iItemCnt, 4104);
    EXPECT_EQ(view.tree.OnDrop(view.hItem[4101], view.hItem[4102]), 1);
    // The last page of chapter 1 is now the first of chapter 2.
    POSITION pos = doc->lstElem.GetTailPosition();
    doc->lstElem.GetPrev(pos);
    EXPECT_EQ(doc->lstElem.GetAt(pos), last);
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem.GetPrev(pos))->GetType(), PAGEHEAD);
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType(), CHAPHEAD);
    EXPECT_EQ(view.iItemCnt, 4104);
}

// Mouse messages carry 16-bit coordinates: the tree covers its pane and
// scrolls its nodes into it, so a node some 130,000 pixels down the course
// is clicked and dragged where the pane shows it.
TEST_F(OutlineDragDrop, NodesPast4000AreSelectedAndDraggedWithTheMouse)
{
    const auto add = [this](cElem* elem, int expanded) {
        elem->SetNew(expanded);
        doc->lstElem.AddTail(elem);
        return elem;
    };
    add(new cClassHead, 1);
    add(new cChapHead, 1);
    cElem* last = nullptr;
    for (int i = 0; i < 4100; ++i)
        last = add(new cPageHead, 0);
    add(new cChapHead, 1);
    cElem* next = add(new cPageHead, 0);
    Show(view, *doc);
    ASSERT_EQ(view.iItemCnt, 4104);

    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    CRect pane, tree, node;
    view.GetClientRect(&pane);
    view.tree.GetClientRect(&tree);
    EXPECT_EQ(tree.Size(), pane.Size());
    ASSERT_TRUE(view.tree.GetItemRect(view.hItem[4101], &node, TRUE));
    ASSERT_TRUE(pane.PtInRect(node.CenterPoint())) << node.top;

    const LPARAM at = MAKELPARAM(static_cast<WORD>(node.CenterPoint().x), static_cast<WORD>(node.CenterPoint().y));
    view.tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    view.tree.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(view.GetSelElem(), last);

    Drag(view.hItem[4101], view.hItem[4102]);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The last page of chapter 1 is now the first of chapter 2.
    POSITION pos = doc->lstElem.GetTailPosition();
    EXPECT_EQ(doc->lstElem.GetPrev(pos), next);
    EXPECT_EQ(doc->lstElem.GetPrev(pos), last);
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType(), CHAPHEAD);
}

} // namespace
