// Where the next button, and a test's pass and fail, lead: small courses in
// memory, one table per concern.

#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTxtList.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// A course in the document's list: chapters with their folders, pages and
// tests, built in list order.
class NavCourseBuilder {
public:
    // Keeps only a reference, so a builder serves one document: after NewDoc a new builder has to
    // be made, as the table loops do.
    explicit NavCourseBuilder(CTovrin1Doc& doc) : m_doc(doc) {}

    // Numbers chapters from 1 in call order and keeps four places in step: the element list,
    // posChap (counted from 0), the folder names (counted from 1) and iChapCnt. A folder name
    // comes from title and number, so Introduction as chapter 1 gives int01 and Basics as chapter
    // 2 gives bas02; the expected links are built on these.
    POSITION Chapter(const char16_t* name, int noTitlePage = 0, int testChapter = 0)
    {
        auto* head = new cChapHead(name, u"", u"");
        head->iNoTitlePage = noTitlePage;
        head->iTestChap = testChapter;
        const POSITION pos = m_doc.lstElem.AddTail(head);
        const int chapter = m_doc.posChap.GetSize() + 1;
        m_doc.posChap.SetAtGrow(chapter - 1, pos);
        m_doc.gen.szChapFolder.Set(chapter, CTovrin1Doc::ChapterFolderName(name, chapter));
        m_doc.iChapCnt = chapter;
        return pos;
    }

    // Pages get no number here; the caller of From has to pass the one that fits the position.
    POSITION Page(const char16_t* title = u"Page") { return m_doc.lstElem.AddTail(new cPageHead(title, u"")); }

    // A test head with its parameters (when named or local) and optional
    // branching.
    POSITION Test(int inSequence, const char16_t* name = nullptr, int local = 0)
    {
        auto* head = new cTstHead();
        head->iPlacement = inSequence;
        const POSITION pos = m_doc.lstElem.AddTail(head);
        // Without a name and the local flag there is no cTstParm at all, which gives a test
        // without a name. Otherwise it directly follows its head in the list.
        if (name || local) {
            auto* parm = new cTstParm();
            parm->SetTestName(name ? name : u"");
            parm->iServerFlag = local;
            m_doc.lstElem.AddTail(parm);
        }
        return pos;
    }

    // Goes to the end of the list and so belongs to the test added last; call it right after Test.
    // The arguments are branching kinds: 0 to 6 lead somewhere, the larger ones tried below give
    // no target. The pointer is returned for setting the addresses of kind 5 and for comparing
    // with links.jump.
    cTstJump* Jump(int pass, int fail)
    {
        auto* jump = new cTstJump();
        jump->iBranch = 1;
        jump->iPassTarget = pass;
        jump->iFailTarget = fail;
        m_doc.lstElem.AddTail(jump);
        return jump;
    }

    // Goes to the head of the list, so it can be added after the chapters without coming between
    // pages. inUse decides whether the certificate counts at all, atEnd whether a plain course
    // ends on its page or only offers it.
    void Certificate(int inUse, int atEnd)
    {
        auto* certif = new cCertif();
        certif->iLastTest = inUse;
        certif->iCertMode = atEnd;
        m_doc.lstElem.AddHead(certif);
        m_doc.p_certif = certif;
    }

    // With iInstrPage set to 1 the course has no instructions page, so the home page leads
    // straight into the first chapter.
    void NoInstructions()
    {
        auto* texts = new cTxtList();
        texts->iInstrPage = 1;
        m_doc.lstElem.AddHead(texts);
        m_doc.p_txtList = texts;
    }

private:
    CTovrin1Doc& m_doc;
};

class NavLinksTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        gentest::LoadResources();
        NewDoc();
    }

    // A fresh document for the next course of a table.
    void NewDoc()
    {
        // Positions and builders made for the previous document must not be used after this line.
        doc = std::make_unique<CTovrin1Doc>();
        doc->gen.szExt = u".htm";
        doc->gen.szStartPage = u"main.htm";
    }

    // Mode 0 from the element at `pos`, written as page `page` of `chapter`
    // (a test's page number is the one of the next content page).
    int From(POSITION pos, int chapter, int page, CTovrin1Doc::NavLinks& links, const CString& current = u"")
    {
        doc->iGenChap = chapter;
        doc->iGenPage = page;
        return doc->GetNavLinks(pos, 0, current, links);
    }

    // Asks on behalf of pages at the root, hence chapter 0 and page 0 and expected links without
    // ../ in front. Without a position the walk starts at the list's head, which may be a
    // certificate or text element added there rather than a chapter.
    int Course(int mode, CTovrin1Doc::NavLinks& links, POSITION pos = nullptr)
    {
        doc->iGenChap = 0;
        doc->iGenPage = 0;
        return doc->GetNavLinks(pos ? pos : doc->lstElem.GetHeadPosition(), mode, u"", links);
    }

    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
};

// Two chapters: Introduction (two pages) and Basics (one page).
struct TwoChapters {
    POSITION ch1, p11, p12, ch2, p21;
};

// With secondNoTitle set, Basics opens on 01bas02 instead of 00bas02.
TwoChapters BuildTwoChapters(NavCourseBuilder& course, int secondNoTitle = 0)
{
    TwoChapters c;
    c.ch1 = course.Chapter(u"Introduction");
    c.p11 = course.Page();
    c.p12 = course.Page();
    c.ch2 = course.Chapter(u"Basics", secondNoTitle);
    c.p21 = course.Page();
    return c;
}

// fromChapter picks the starting page: 0 is the first page of chapter 1, 1 its last page, 2 the
// only page of chapter 2, and -1 is like 1 but with a second chapter that has no title page. found
// is compared with the return value of GetNavLinks, the other results with the links.
struct PageCase {
    const char* name;
    std::function<void(CTovrin1Doc&, NavCourseBuilder&)> setUp;
    int fromChapter;  // 1 or 2: the second or the last page of the course
    std::string next;
    int found;
    int atEnd;
    int certificate;
};

TEST_F(NavLinksTest, ContentPagesFollowTheSequenceAndTheCourseEnd)
{
    // found and atEnd do not follow from each other: they are 0 and 1 at the plain course end,
    // both 1 with one unit per chapter, both 0 on the exit page of a reporting course, and 1 and 0
    // for server testing with a certificate. The certificate value tells that one is in use, even
    // where next is still the start page. Printing turns addresses into anchors, so
    // ../int01/02int01.htm becomes #02int01.
    const PageCase cases[] = {
        {"next page of the chapter", nullptr, 0, "../int01/02int01.htm", 1, 0, 0},
        {"next chapter's title page", nullptr, 1, "../bas02/00bas02.htm", 1, 0, 0},
        {"next chapter without title page", [](CTovrin1Doc&, NavCourseBuilder&) {}, -1, "../bas02/01bas02.htm", 1, 0, 0},
        {"course end: the start page", nullptr, 2, "../main.htm", 0, 1, 0},
        {"course end with a certificate at the end", [](CTovrin1Doc&, NavCourseBuilder& c) { c.Certificate(1, 1); }, 2,
         "../cert/cert.htm", 0, 1, 1},
        {"course end with a certificate page offered", [](CTovrin1Doc&, NavCourseBuilder& c) { c.Certificate(1, 0); },
         2, "../main.htm", 0, 1, 1},
        {"certificate element not in use", [](CTovrin1Doc&, NavCourseBuilder& c) { c.Certificate(0, 1); }, 2,
         "../main.htm", 0, 1, 0},
        {"tests-only course ends on the end page", [](CTovrin1Doc& d, NavCourseBuilder&) { d.gen.iTestOnly = 1; }, 2,
         "../end.htm", 0, 1, 0},
        {"LMS reporting ends on the exit page", [](CTovrin1Doc& d, NavCourseBuilder&) { d.gen.iReportMode = 1; }, 2,
         "../exit.htm", 0, 0, 0},
        {"LMS reporting with a certificate at the end",
         [](CTovrin1Doc& d, NavCourseBuilder& c) {
             d.gen.iReportMode = 2;
             c.Certificate(1, 1);
         },
         2, "../cert/cert.htm", 0, 1, 1},
        {"one unit per chapter: the chapter ends on the exit page",
         [](CTovrin1Doc& d, NavCourseBuilder&) {
             d.gen.iReportMode = 1;
             d.gen.iChapUnits = 1;
         },
         1, "../exit.htm", 1, 1, 0},
        {"server testing without certificate: back to the start page",
         [](CTovrin1Doc& d, NavCourseBuilder&) { d.gen.iSst = 1; }, 2, "../main.htm", 0, 1, 0},
        {"server testing with a certificate: the certificate page",
         [](CTovrin1Doc& d, NavCourseBuilder& c) {
             d.gen.iSst = 2;
             c.Certificate(1, 0);
         },
         2, "../cert/cert.htm", 1, 0, 1},
        {"printable: a page anchor", [](CTovrin1Doc& d, NavCourseBuilder&) { d.iPrint = 1; }, 0, "#02int01", 1, 0, 0},
        {"printable: a title page anchor", [](CTovrin1Doc& d, NavCourseBuilder&) { d.iPrint = 1; }, 1, "#00bas02", 1, 0,
         0},
        {"printable: the course end", [](CTovrin1Doc& d, NavCourseBuilder&) { d.iPrint = 1; }, 2, "#main", 0, 1, 0},
        {"printable tests-only course: the end",
         [](CTovrin1Doc& d, NavCourseBuilder&) {
             d.iPrint = 1;
             d.gen.iTestOnly = 1;
         },
         2, "#end", 0, 1, 0},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewDoc();
        NavCourseBuilder course(*doc);
        const TwoChapters pages = BuildTwoChapters(course, c.fromChapter < 0 ? 1 : 0);
        // Rows with nullptr hold an empty std::function, which throws when called. The others
        // change the course after it is built, so the positions in pages are already taken.
        if (c.setUp)
            c.setUp(*doc, course);
        CTovrin1Doc::NavLinks links;
        int found = 0;
        switch (c.fromChapter) {
        case 0:
            found = From(pages.p11, 1, 1, links);
            break;
        case 1:
        case -1:
            found = From(pages.p12, 1, 2, links);
            break;
        default:
            found = From(pages.p21, 2, 1, links);
            break;
        }
        EXPECT_EQ(c.next, gentest::Utf8(links.next));
        EXPECT_EQ(c.found, found);
        EXPECT_EQ(c.atEnd, links.atEnd);
        EXPECT_EQ(c.certificate, links.certificate);
        EXPECT_EQ(0, links.nextIsSst);
        // The course has no test, so the pass target keeps its default, the word none.
        EXPECT_EQ(CString(u"none"), links.pass);
    }
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(NavLinksTest, NoPositionFollowsTheCourseEnd)
{
    NavCourseBuilder course(*doc);
    BuildTwoChapters(course);
    CTovrin1Doc::NavLinks links;
    // The links are filled with old values to show that the call resets them: next is replaced and
    // certificate goes back to 0.
    links.next = u"stale";
    links.certificate = 1;
    EXPECT_EQ(0, From(nullptr, 2, 1, links));
    EXPECT_EQ(CString(u"../main.htm"), links.next);
    EXPECT_EQ(1, links.atEnd);
    EXPECT_EQ(0, links.certificate);
}

TEST_F(NavLinksTest, ChapterTitlePageLeadsToItsFirstPage)
{
    NavCourseBuilder course(*doc);
    const TwoChapters pages = BuildTwoChapters(course);
    CTovrin1Doc::NavLinks links;
    EXPECT_EQ(1, From(pages.ch2, 2, 0, links));
    EXPECT_EQ(CString(u"../bas02/01bas02.htm"), links.next);
    // A chapter of tests only: its pages are not in the sequence.
    static_cast<cChapHead*>(doc->lstElem.GetAt(pages.ch2))->iTestChap = 1;
    // The walk now passes over the only page of chapter 2, and as no chapter follows it reaches
    // the course end.
    EXPECT_EQ(0, From(pages.ch2, 2, 0, links));
    EXPECT_EQ(CString(u"../main.htm"), links.next);
}

TEST_F(NavLinksTest, CoursePagesLinkFromTheRoot)
{
    struct Case {
        const char* name;
        int mode;
        std::function<void(CTovrin1Doc&, NavCourseBuilder&)> setUp;
        std::string next;
    };
    // The mode tells which kind of page asks: 1 and 3 go to the instructions if the course has
    // them, 2 goes to index2.htm, and 5 passes the instructions and goes to the first chapter. In
    // a tests-only course mode 2 goes to the first chapter as well.
    const Case cases[] = {
        {"home page: the instructions", 1, nullptr, "instr.htm"},
        {"main2 and reg2 too", 3, nullptr, "instr.htm"},
        {"home page without instructions: the first title page", 1,
         [](CTovrin1Doc&, NavCourseBuilder& c) { c.NoInstructions(); }, "int01/00int01.htm"},
        {"registration page: the registration start", 2, nullptr, "index2.htm"},
        {"registration of a tests-only course goes into the course", 2,
         [](CTovrin1Doc& d, NavCourseBuilder&) { d.gen.iTestOnly = 1; }, "int01/00int01.htm"},
        {"side bar walk", 5, nullptr, "int01/00int01.htm"},
        {"printable home without instructions", 1,
         [](CTovrin1Doc& d, NavCourseBuilder& c) {
             d.iPrint = 1;
             c.NoInstructions();
         },
         "#00int01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDoc();
        NavCourseBuilder course(*doc);
        BuildTwoChapters(course);
        if (c.setUp)
            c.setUp(*doc, course);
        CTovrin1Doc::NavLinks links;
        EXPECT_EQ(1, Course(c.mode, links));
        EXPECT_EQ(c.next, gentest::Utf8(links.next));
    }
}

TEST_F(NavLinksTest, FirstPageWithoutTitlePageAndSideBarOfALaterChapter)
{
    NavCourseBuilder course(*doc);
    course.NoInstructions();
    course.Chapter(u"Introduction", 1);
    course.Page();
    const POSITION ch2 = course.Chapter(u"Basics");
    course.Page();
    CTovrin1Doc::NavLinks links;
    EXPECT_EQ(1, Course(1, links));
    EXPECT_EQ(CString(u"int01/01int01.htm"), links.next);
    // The side bar asks from each chapter's head before the chapter loop.
    EXPECT_EQ(1, Course(5, links, ch2));
    EXPECT_EQ(CString(u"bas02/00bas02.htm"), links.next);
}

TEST_F(NavLinksTest, SideBarOfATestsOnlyUnitEndsOnTheExitPage)
{
    doc->gen.iReportMode = 4;
    // One unit per chapter confines the walk to chapter 1. Its page does not count because the
    // chapter is for tests only, so the walk ends on the exit page without going on to Basics, and
    // still returns 1.
    doc->gen.iChapUnits = 1;
    NavCourseBuilder course(*doc);
    course.Chapter(u"Quizzes", 1, 1);
    course.Page();
    course.Chapter(u"Basics");
    CTovrin1Doc::NavLinks links;
    EXPECT_EQ(1, Course(5, links));
    EXPECT_EQ(CString(u"exit.htm"), links.next);
    EXPECT_EQ(1, links.atEnd);
}

TEST_F(NavLinksTest, TestsInTheSequence)
{
    struct Case {
        const char* name;
        int inSequence;
        const char16_t* testName;
        int local;
        int sst;
        int print;
        std::string next;
        int nextIsSst;
        std::string name2;
    };
    // A test page takes the number of the page before it plus a z, here 01int01z. With iSst 2 a
    // test not graded locally is asked for by name instead: next stays empty, nextIsSst is 1, and
    // blank and dot in the name become underscores, so Final test.1 gives Final_test_1. An
    // optional one leaves next on the following page but still gives its name. With iSst 1 the
    // test remains a page.
    const Case cases[] = {
        {"a test of the sequence is the z page", 1, nullptr, 0, 0, 0, "../int01/01int01z.htm", 0, ""},
        {"an optional test is skipped", 0, nullptr, 0, 0, 0, "../int01/02int01.htm", 0, ""},
        {"printable: the test's anchor", 1, nullptr, 0, 0, 1, "#01int01z", 0, ""},
        {"a server test is asked for by name", 1, u"Final test.1", 0, 2, 0, "", 1, "Final_test_1"},
        {"an optional server test gives its name only", 0, u"opt", 0, 2, 0, "../int01/02int01.htm", 0, "opt"},
        {"a test graded locally is a page", 1, u"local", 1, 2, 0, "../int01/01int01z.htm", 0, ""},
        {"graded in the page and posted", 1, u"posted", 0, 1, 0, "../int01/01int01z.htm", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDoc();
        doc->gen.iSst = c.sst;
        doc->iPrint = c.print;
        NavCourseBuilder course(*doc);
        course.Chapter(u"Introduction");
        const POSITION p1 = course.Page();
        course.Test(c.inSequence, c.testName, c.local);
        course.Page();
        CTovrin1Doc::NavLinks links;
        EXPECT_EQ(1, From(p1, 1, 1, links));
        EXPECT_EQ(c.next, gentest::Utf8(links.next));
        EXPECT_EQ(c.nextIsSst, links.nextIsSst);
        // For the other rows testName is not checked, so their empty name2 is no expectation.
        if (c.sst == 2 && !c.local) {
            EXPECT_EQ(c.name2, gentest::Utf8(links.testName));
        }
    }
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(NavLinksTest, ServerTestWithoutNameIsReported)
{
    doc->gen.iSst = 2;
    NavCourseBuilder course(*doc);
    course.Chapter(u"Introduction");
    course.Page();
    const POSITION p2 = course.Page();
    // Added without a name, so the test is in the sequence but there is nothing to ask the server
    // for.
    const POSITION test = course.Test(1);
    course.Page();
    CTovrin1Doc::NavLinks links;
    From(p2, 1, 2, links);
    EXPECT_EQ(1, links.nextIsSst);
    EXPECT_TRUE(links.testName.IsEmpty());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"page 2 of chapter 1"));

    boxes.Clear();
    // Asked from the test itself, the page number is 3, the one of the next content page; the
    // message still has to name page 2, the one before the test.
    From(test, 1, 3, links);
    EXPECT_EQ(CString(u"../int01/03int01.htm"), links.next);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"page 2 of chapter 1"));

    // With the LMS reporting the test server serves no test.
    boxes.Clear();
    doc->gen.iReportMode = 1;
    From(p2, 1, 2, links);
    EXPECT_EQ(0, boxes.Count());
}

// On a test's own page testName belongs to that test, so the name of a following server test comes
// in next. On a content page next stays empty and testName holds the following test. The walk
// stops at the first element of the sequence, so the third test plays no part.
TEST_F(NavLinksTest, TestPageKeepsItsOwnNameAndGivesTheFollowingOne)
{
    doc->gen.iSst = 2;
    NavCourseBuilder course(*doc);
    course.Chapter(u"Introduction");
    course.Page();
    const POSITION first = course.Test(1, u"first");
    course.Test(1, u"second");
    course.Page();
    course.Test(1, u"third");
    CTovrin1Doc::NavLinks links;
    EXPECT_EQ(1, From(first, 1, 2, links));
    EXPECT_EQ(CString(u"first"), links.testName);
    EXPECT_EQ(CString(u"second"), links.next);
    EXPECT_EQ(1, links.nextIsSst);
}

// The content page in front of a server test receives the test's jump and its targets. Kind 2 for
// pass gives the page after the test, 02int01; kind 0 for fail means the same test again, which is
// given by its name with failIsSst 1.
TEST_F(NavLinksTest, ContentPageGetsTheBranchingOfItsServerTest)
{
    doc->gen.iSst = 2;
    NavCourseBuilder course(*doc);
    course.Chapter(u"Introduction");
    const POSITION p1 = course.Page();
    course.Test(1, u"check");
    cTstJump* jump = course.Jump(2, 0);
    course.Page();
    CTovrin1Doc::NavLinks links;
    EXPECT_EQ(1, From(p1, 1, 1, links));
    EXPECT_EQ(jump, links.jump);
    EXPECT_EQ(CString(u"check"), links.testName);
    EXPECT_EQ(CString(u"../int01/02int01.htm"), links.pass);
    EXPECT_EQ(0, links.passIsSst);
    EXPECT_EQ(CString(u"check"), links.fail);
    EXPECT_EQ(1, links.failIsSst);
}

// Chapter 1: page 1, the test, pages 2 and 3; chapter 2 with a title page
// and one page.
struct BranchCase {
    const char* name;
    int pass;
    int fail;
    std::function<void(CTovrin1Doc&)> setUp;
    std::string passTarget;
    std::string failTarget;
};

TEST_F(NavLinksTest, TestBranchingKinds)
{
    // Kinds 4 to 6 differ between pass and fail: 4 is the chapter's last page for pass and its
    // first for fail, 5 takes szPassTarget or szFailTarget, and 6 is the next chapter for pass and
    // the start page for fail. Kind 3 goes one page further than 2, to 03 instead of 02. With one
    // unit per chapter, kind 6 gives the same targets as kind 4.
    const BranchCase cases[] = {
        {"the same test again", 0, 0, nullptr, "01int01z.htm", "01int01z.htm"},
        {"the caller's page", 1, 1, nullptr, "01int01.htm", "01int01.htm"},
        {"the next page", 2, 2, nullptr, "../int01/02int01.htm", "../int01/02int01.htm"},
        {"the second page", 3, 3, nullptr, "../int01/03int01.htm", "../int01/03int01.htm"},
        {"the chapter's last and first page", 4, 4, nullptr, "../int01/03int01.htm", "../int01/00int01.htm"},
        {"addresses", 5, 5, nullptr, "https://example.org/ok", "retry.htm"},
        {"the next chapter, or the start page", 6, 6, nullptr, "../bas02/00bas02.htm", "../main.htm"},
        {"with server testing the second start page", 6, 6, [](CTovrin1Doc& d) { d.gen.iSst = 1; },
         "../bas02/00bas02.htm", "../main2.htm"},
        {"one unit per chapter keeps the chapter", 6, 6,
         [](CTovrin1Doc& d) {
             d.gen.iReportMode = 1;
             d.gen.iChapUnits = 1;
         },
         "../int01/03int01.htm", "../int01/00int01.htm"},
        {"a choice out of range leaves none", 7, 9, nullptr, "none", "none"},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewDoc();
        NavCourseBuilder course(*doc);
        course.Chapter(u"Introduction");
        course.Page();
        // Placement 0 makes the test optional; its branching applies all the same.
        const POSITION test = course.Test(0);
        cTstJump* jump = course.Jump(c.pass, c.fail);
        jump->szPassTarget = u"https://example.org/ok";
        jump->szFailTarget = u"retry.htm";
        course.Page();
        course.Page();
        course.Chapter(u"Basics");
        course.Page();
        if (c.setUp)
            c.setUp(*doc);
        CTovrin1Doc::NavLinks links;
        // Page 2 is the content page after the test, so the test itself is 01int01z. The current
        // page passed in here is what kind 1 returns to.
        From(test, 1, 2, links, u"01int01.htm");
        EXPECT_EQ(jump, links.jump);
        EXPECT_EQ(c.passTarget, gentest::Utf8(links.pass));
        EXPECT_EQ(c.failTarget, gentest::Utf8(links.fail));
        EXPECT_EQ(0, links.passIsSst);
        EXPECT_EQ(0, links.failIsSst);
    }
}

TEST_F(NavLinksTest, BranchingNearTheEnds)
{
    NavCourseBuilder course(*doc);
    course.Chapter(u"Introduction", 1);
    course.Page();
    const POSITION test = course.Test(1);
    course.Jump(3, 4);
    course.Page();
    CTovrin1Doc::NavLinks links;
    // One page after the test: it is also the second; the first page of a
    // chapter without title page is 01.
    From(test, 1, 2, links);
    EXPECT_EQ(CString(u"../int01/02int01.htm"), links.pass);
    EXPECT_EQ(CString(u"../int01/01int01.htm"), links.fail);

    // Nothing after the test: the course's end.
    NewDoc();
    NavCourseBuilder last(*doc);
    last.Chapter(u"Introduction");
    last.Page();
    const POSITION lastTest = last.Test(1);
    // Kind 2 finds no page after the test and follows the course end; kind 6 for fail goes to the
    // start page. Further down the pass target moves with the end: to exit.htm once reporting is
    // on, then to the certificate page, for which a certificate in use is enough even with
    // iCertMode 0.
    last.Jump(2, 6);
    From(lastTest, 1, 2, links);
    EXPECT_EQ(CString(u"../main.htm"), links.pass);
    EXPECT_EQ(CString(u"../main.htm"), links.fail);
    doc->gen.iReportMode = 2;
    From(lastTest, 1, 2, links);
    EXPECT_EQ(CString(u"../exit.htm"), links.pass);
    last.Certificate(1, 0);
    From(lastTest, 1, 2, links);
    EXPECT_EQ(CString(u"../cert/cert.htm"), links.pass);
}

TEST_F(NavLinksTest, BranchingInTestsOnlyParts)
{
    doc->gen.iSst = 2;
    NavCourseBuilder course(*doc);
    course.Chapter(u"Exams", 1, 1);
    course.Page();
    course.Test(0, u"one");
    course.Page();
    const POSITION second = course.Test(0, u"two");
    // Kind 0 for pass repeats this test, given by its name. Kind 4 for fail asks for the chapter's
    // beginning, which here is its first test, one, and not the content page in front of that.
    course.Jump(0, 4);
    course.Page();
    course.Test(0, u"three");
    course.Chapter(u"Finals", 1, 1);
    course.Test(0, u"four");

    CTovrin1Doc::NavLinks links;
    // Two content pages come before the test, so the next one would be page 3.
    From(second, 1, 3, links);
    EXPECT_EQ(CString(u"two"), links.testName);
    // Tests of a tests-only chapter are its sequence.
    EXPECT_EQ(CString(u"three"), links.next);
    EXPECT_EQ(1, links.nextIsSst);
    EXPECT_EQ(CString(u"two"), links.pass);
    EXPECT_EQ(1, links.passIsSst);
    EXPECT_EQ(CString(u"one"), links.fail);
    EXPECT_EQ(1, links.failIsSst);
    EXPECT_EQ(0, boxes.Count());
}

} // namespace
