// The outline's find-and-replace command with the real dialog: the first
// run takes the search, the range follows, every covered element's texts
// are searched and replaced, the outline is rebuilt, and the end of the
// pass is announced however the pass ends.

#include "OutlineCommandTest.h"

#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/findreplace.h"
#include "resources/dialogs/passes.h"
#include "resources/menus/commands.h"
#include "support/MessageBoxRecorder.h"

#include <string>
#include <vector>

namespace {

// Builds a small course in the document's flat list and runs the command against scripted dialogs.
// The usual order is Plant for fresh texts, Select for the starting node, a ModalScript for the
// answers, then Run.
class OutlineFindCommand : public OutlineCommandTest {
protected:
    void SetUp() override
    {
        OutlineCommandTest::SetUp();
        // Two chapters after the new course's own: A with pages 1 and 2,
        // B with one page, a bullet on each page.
        chapterA = new cChapHead(u"Zebra facts", u"Zebra facts", u"");
        doc->lstElem.AddTail(chapterA);
        // A page belongs to the chapter before it in the list. Pages 0 and 1 therefore fall under
        // chapter A, and the chapter added ahead of page 2 takes that one.
        for (int page = 0; page < 3; ++page) {
            if (page == 2)
                doc->lstElem.AddTail(new cChapHead(u"Other", u"Other", u""));
            pages.push_back(new cPageHead(u"Page", u""));
            doc->lstElem.AddTail(pages.back());
            bullets.push_back(new cBullet(u""));
            doc->lstElem.AddTail(bullets.back());
        }
        // The elements were appended behind the view's back, so posItem and hItem know them only
        // after this rebuild.
        view.BuildTree();
    }
    // Select stores a node handle in the view, which is dropped here before the fixture goes away.
    void TearDown() override { view.hSelItem = nullptr; }

    // Selects the node of the element.
    void Select(cElem* elem)
    {
        // posItem and hItem run in parallel: entry i holds the element's list position and its
        // tree node.
        for (int i = 0; i < view.iItemCnt; ++i)
            if (doc->lstElem.GetAt(view.posItem[i]) == elem) {
                view.tree.SelectItem(view.hItem[i]);
                view.hSelItem = view.hItem[i];
                return;
            }
        FAIL() << "no node";
    }
    cElem* CourseHead() const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == CLASSHEAD)
                return elem;
        }
        return nullptr;
    }
    // The passes change the texts, so each case plants them again. The bullets hold "zebra" in
    // small letters and the chapter "Zebra", which makes the ignore-case choice matter. The line
    // break in each bullet is there to show whether a replacement alters it.
    void Plant()
    {
        chapterA->szTitle = u"Zebra facts";
        chapterA->szHeading = u"Zebra facts";
        for (std::size_t i = 0; i < bullets.size(); ++i)
            bullets[i]->szText = u"a zebra\nbullet " + CString(std::to_string(i).c_str());
    }
    // Which bullets lost the word.
    std::vector<bool> Replaced() const
    {
        std::vector<bool> out;
        // Find is negative when the word is absent, so true means replaced.
        for (cBullet* bullet : bullets)
            out.push_back(bullet->szText.Find(u"zebra") < 0);
        return out;
    }
    // The first run: find "ZEBRA" in any case, replace every hit by "horse".
    static void AskReplaceAll(ModalScript& script)
    {
        script.Expect(IDD_FIND_REPLACE)
            .SetText(IDC_FIND_WHAT, u"ZEBRA")
            .SetText(IDC_FIND_REPLACEMENT, u"horse")
            .Check(IDC_FIND_IGNORE_CASE)
            .Press(IDC_FIND_REPLACE_ALL);
    }
    CString NodeText(cElem* elem)
    {
        for (int i = 0; i < view.iItemCnt; ++i)
            if (doc->lstElem.GetAt(view.posItem[i]) == elem)
                return view.tree.GetItemText(view.hItem[i]);
        return CString();
    }

    cChapHead* chapterA = nullptr;
    std::vector<cPageHead*> pages;
    std::vector<cBullet*> bullets;
    MessageBoxRecorder boxes;
};

TEST_F(OutlineFindCommand, IsAvailableWithACourse)
{
    EXPECT_TRUE(Enabled(ID_VIEW_FIND_REPLACE));
    view.SetDocument(nullptr);
    EXPECT_FALSE(Enabled(ID_VIEW_FIND_REPLACE));
    // The document is attached again so that the fixture ends in the state it began in.
    view.SetDocument(doc.get());
}

TEST_F(OutlineFindCommand, ReplacesInTheChosenPartOfTheCourseAndRebuildsTheOutline)
{
    struct Case {
        const char* what;
        int start;       // 0 course head, 1 chapter A, 2 page 2
        UINT itemChoice; // the item range's radio
        std::vector<bool> replaced;
        bool chapterTitle;
    } const cases[] = {
        {"the whole course", 0, 0, {true, true, true}, true},
        {"chapter A alone", 1, IDC_ITEM_THIS, {true, true, false}, true},
        {"chapter A and the following ones", 1, IDC_ITEM_ON, {true, true, true}, true},
        {"page 2 alone", 2, IDC_ITEM_THIS, {false, true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant();
        // The previous case may have left "horse" in the labels. The rebuild comes before Select,
        // which reads the node tables.
        view.BuildTree();
        // The starting node decides the range. For page 2 the pass covers the bullet of pages[1]
        // and leaves the title of the chapter above it alone.
        Select(c.start == 0 ? CourseHead() : c.start == 1 ? static_cast<cElem*>(chapterA) : pages[1]);
        boxes.Clear();
        ModalScript script;
        AskReplaceAll(script);
        // The course head asks for a course range and other nodes for an item range, so itemChoice
        // is not used in the first case.
        if (c.start == 0)
            script.Expect(IDD_COURSE_RANGE).Press(IDOK);
        else
            script.Expect(IDD_ITEM_RANGE).Check(c.itemChoice).Press(IDOK);
        Run(ID_VIEW_FIND_REPLACE);
        EXPECT_EQ(script.Pending(), 0u);
        // Two dialogs ran, the first run and the range. A third would mean that the pass stopped
        // at a hit.
        ASSERT_EQ(script.Runs().size(), 2u) << "replace all never stops";
        EXPECT_EQ(script.Runs()[1].caption, CString(u"Find and Replace"));
        EXPECT_EQ(Replaced(), c.replaced);
        for (cBullet* bullet : bullets)
            EXPECT_EQ(bullet->szText.Find(u'\r'), -1) << "line breaks keep their form";
        EXPECT_EQ(chapterA->szTitle == u"horse facts", c.chapterTitle);
        // The label carries the chapter number before the title, so the title is looked for inside
        // it and not compared whole.
        EXPECT_EQ(NodeText(chapterA).Find(c.chapterTitle ? u"horse facts" : u"Zebra facts") >= 0, true)
            << NodeText(chapterA).ToUtf8();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(IDS_FIND_DONE));
    }
}

TEST_F(OutlineFindCommand, ACancelEndsThePassAndSaysItWasStopped)
{
    struct Case {
        const char* what;
        int cancelAt;   // 0 first run, 1 range, 2 at the second bullet's hit
        std::vector<bool> replaced;
    } const cases[] = {
        {"cancel in the first run", 0, {false, false, false}},
        {"cancel in the range", 1, {false, false, false}},
        {"cancel at a hit keeps the earlier changes", 2, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plant();
        Select(chapterA);
        boxes.Clear();
        ModalScript script;
        if (c.cancelAt == 0) {
            // The search text is filled in, so the cancel and not an empty search ends the pass.
            // No range dialog is scripted because none may follow.
            script.Expect(IDD_FIND_REPLACE).SetText(IDC_FIND_WHAT, u"zebra").Press(IDCANCEL);
        } else {
            // Skip starts the pass without replace all, so the dialog comes back at each hit.
            script.Expect(IDD_FIND_REPLACE)
                .SetText(IDC_FIND_WHAT, u"zebra")
                .SetText(IDC_FIND_REPLACEMENT, u"horse")
                .Press(IDC_FIND_SKIP);
            script.Expect(IDD_ITEM_RANGE).Press(c.cancelAt == 1 ? IDCANCEL : IDOK);
            if (c.cancelAt == 2) {
                // The chapter's title is in capitals: no hit without ignore
                // case. The first bullet is replaced, the second cancelled.
                script.Expect(IDD_FIND_REPLACE).Press(IDC_FIND_REPLACE);
                // Bullet 0 has been replaced by now, bullet 1 is the hit being cancelled and
                // bullet 2 is never reached, which gives {true, false, false}.
                script.Expect(IDD_FIND_REPLACE).Press(IDCANCEL);
            }
        }
        Run(ID_VIEW_FIND_REPLACE);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Replaced(), c.replaced);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(IDS_FIND_STOPPED));
    }
}

} // namespace
