// The title page editor's store rules over a course list: the title and
// course name as stored, the site-text options that create the site texts
// or leave them out, the exclusive pair, and the two logo pairs.

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/TitlePageCtl.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTxtList.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs the title page controller on a small course of one class head and one chapter head, and
// checks what a store or a logo dialog leaves in the course list. Each test fills the controller's
// fields, calls the operation and compares element fields or the row of type numbers that Types
// returns. Tests that loop over cases call SetUp again to start from a fresh course, so a
// controller has to be made after that call and not kept across it.
class TitlePageCtlTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
        // A second SetUp replaces the document, so head is set anew here and a pointer saved from
        // the earlier course must not be used. Only the list receives the head; p_classHead is
        // left for the controller's Open.
        head = new cClassHead();
        head->szTitle = u"Lifting";
        doc->lstElem.AddTail(head);
        doc->lstElem.AddTail(new cChapHead(u"One", u"", u""));
    }

    // The types of the course list in order.
    std::string Types() const
    {
        std::string out;
        // GetNext returns the current element and moves pos on, to null after the last, which ends
        // the loop. The fresh course gives "50 102": class head, then chapter head.
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            out += (out.empty() ? "" : " ") + std::to_string(static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType());
        return out;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    cClassHead* head = nullptr;
};

TEST_F(TitlePageCtlTest, TextsAreStoredInTheirOwnForms)
{
    TitlePageCtl ctl(*doc);
    ctl.Open();
    // Line breaks in the title and owner are removed without a blank in their place, and the ends
    // are trimmed, so this becomes "Safelifting". In the course name an inner break becomes <CR>
    // and the last one is dropped. The text is kept exactly as typed.
    ctl.szTitle = u"  Safe\r\nlifting  ";
    ctl.szCourseName = u"Line one\r\nLine two\n";
    ctl.szOwner = u" Harbour\r\nside ";
    ctl.szText = u"<p>a</p>\r\n<p>b</p>";
    ctl.StoreTitlePage();
    EXPECT_EQ(head->szTitle, CString(u"Safelifting"));
    EXPECT_EQ(doc->szCourseTitle, CString(u"Safelifting"));
    EXPECT_EQ(head->szCourseName, CString(u"Line one<CR>Line two"));
    EXPECT_EQ(head->szCopyOwner, CString(u"Harbourside"));
    EXPECT_EQ(head->szText, CString(u"<p>a</p>\r\n<p>b</p>"));
    // Opened again, the course name shows on two lines.
    TitlePageCtl again(*doc);
    again.Open();
    EXPECT_EQ(again.szCourseName, CString(u"Line one\r\nLine two"));
}

TEST_F(TitlePageCtlTest, OptionsCreateTheSiteTextsOnlyWhenOneLeavesItsDefault)
{
    // The defaults are 0, 1, 0, 0, and they create no element. The second option is stored
    // inverted: turning it off sets flag 2. The first and third set flags 1 and 4 when on, and the
    // fourth goes to iInstrPage instead of the flags.
    const struct {
        TitlePageCtl::Options options;
        bool created;
        int flags;
        int instr;
    } cases[] = {
        {{0, 1, 0, 0}, false, 0, 0},
        {{1, 1, 0, 0}, true, 1, 0},
        {{0, 0, 0, 0}, true, 2, 0},
        {{0, 1, 1, 0}, true, 4, 0},
        {{0, 1, 0, 1}, true, 0, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        TitlePageCtl ctl(*doc);
        ctl.Open();
        ctl.options = c.options;
        ctl.StoreTitlePage();
        // Fatal on a mismatch, because the checks below read through p_txtList.
        ASSERT_EQ(doc->p_txtList != nullptr, c.created);
        if (!c.created) {
            EXPECT_EQ(Types(), "50 102");
            continue;
        }
        // Placed at the end of the course-level part, with default texts.
        EXPECT_EQ(Types(), "50 323 102");
        EXPECT_EQ(doc->p_txtList->iTxtFlags, c.flags);
        EXPECT_EQ(doc->p_txtList->iInstrPage, c.instr);
        EXPECT_FALSE(doc->p_txtList->home.IsEmpty());
        // Back at the defaults, the element stays with its options cleared.
        ctl.options = TitlePageCtl::Options();
        // Storing the defaults avoids creating an element but does not remove one: 323 stays in
        // the list.
        ctl.StoreTitlePage();
        EXPECT_EQ(Types(), "50 323 102");
        EXPECT_EQ(doc->p_txtList->iTxtFlags, 0);
        EXPECT_EQ(doc->p_txtList->iInstrPage, 0);
    }
}

TEST_F(TitlePageCtlTest, OptionsShowWhatTheSiteTextsHold)
{
    auto* texts = new cTxtList();
    // Flags 2 and 4 without 1 read back as first option off, second off because its flag is
    // inverted, and third on; iInstrPage gives the fourth.
    texts->iTxtFlags = 2 | 4;
    texts->iInstrPage = 1;
    doc->lstElem.AddTail(texts);
    doc->p_txtList = texts;
    TitlePageCtl ctl(*doc);
    ctl.Open();
    EXPECT_EQ(ctl.options, (TitlePageCtl::Options{0, 0, 1, 1}));
    // The site-texts dialog changed them: shown again from the element.
    texts->iTxtFlags = 1;
    ctl.ReadOptions();
    EXPECT_EQ(ctl.options, (TitlePageCtl::Options{1, 1, 0, 1}));
}

TEST_F(TitlePageCtlTest, TheTwoTitleOptionsExcludeEachOther)
{
    TitlePageCtl ctl(*doc);
    ctl.Open();
    // Turning one option on clears the other, whichever was set first. Turning one off does not
    // bring the other back, so both can be 0.
    ctl.SetMainPage(1);
    ctl.SetTitleBlock(1);
    EXPECT_EQ(ctl.options.mainPage, 0);
    EXPECT_EQ(ctl.options.titleBlock, 1);
    ctl.SetMainPage(1);
    EXPECT_EQ(ctl.options.titleBlock, 0);
    ctl.SetMainPage(0);
    EXPECT_EQ(ctl.options.mainPage, 0);
    EXPECT_EQ(ctl.options.titleBlock, 0);
}

TEST_F(TitlePageCtlTest, ASiteTextsElementOfAServerCourseStartsWithTheServersHomeText)
{
    auto* server = new cTestInfo();
    server->iServer = 1;
    doc->lstElem.AddTail(server);
    doc->p_testInfo = server;
    TitlePageCtl ctl(*doc);
    ctl.Open();
    // One option has to leave its default, or the store would create no site texts whose home text
    // could be checked.
    ctl.options.mainPage = 1;
    ctl.StoreTitlePage();
    ASSERT_NE(doc->p_txtList, nullptr);
    EXPECT_EQ(doc->p_txtList->home, CString(u"Back to the course home"));
}

TEST_F(TitlePageCtlTest, ACourseWithoutHeadGetsOneAtTheHead)
{
    // The head is taken out of the list before it is deleted, so the document keeps no pointer to
    // freed memory. From here on the fixture's head must not be used.
    doc->lstElem.RemoveAt(doc->lstElem.GetHeadPosition());
    delete head;
    TitlePageCtl ctl(*doc);
    ctl.Open();
    EXPECT_EQ(Types(), "50 102");
    // The new head goes before the chapter and is the one both the document and the controller
    // point to; it starts with a title that is not empty.
    EXPECT_EQ(doc->p_classHead, ctl.p_head);
    EXPECT_FALSE(ctl.szTitle.IsEmpty());
}

TEST_F(TitlePageCtlTest, LogoPairsAreMadeWhereTheyBelongAndKeptAsTheDialogSays)
{
    // Types 54 and 326 are the first pair's picture and sound, and 55 is the second pair's
    // picture. Result 2 leaves neither element in the list even though both keep values are 1.
    // Without a first pair, the second goes right behind the class head.
    const struct {
        int pair;
        int result;
        int keepFigure;
        int keepSound;
        const char* types;
    } cases[] = {
        {1, 0, 1, 1, "50 54 326 102"},
        {1, 0, 1, 0, "50 54 102"},
        {1, 2, 1, 1, "50 102"},
        {2, 0, 1, 0, "50 55 102"},
    };
    for (const auto& c : cases) {
        SetUp();
        TitlePageCtl ctl(*doc);
        ctl.Open();
        // Stays -1 if OnLogo never calls the function, so the check of the mode below fails then
        // too.
        int mode = -1;
        // Stands in for the dialog: it notes the mode OnLogo prepared, then sets which of the two
        // elements are to stay.
        ctl.OnLogo(c.pair, [&](MediaRun& run) {
            mode = run.iMode;
            run.iHasFigure = c.keepFigure;
            run.iHasAudio = c.keepSound;
            return c.result;
        });
        EXPECT_EQ(mode, c.pair == 1 ? 4 : 5);
        EXPECT_EQ(Types(), c.types);
    }
    // The second pair goes after the first pair's sound; its picture is 51
    // wide, the first keeps the default width.
    SetUp();
    TitlePageCtl ctl(*doc);
    ctl.Open();
    const auto keep = [](MediaRun& run) {
        run.iHasFigure = 1;
        run.iHasAudio = 1;
        return 0;
    };
    // The first pair must be in the list before the second is made, so that its sound, 326, is
    // there for 55 to follow.
    ctl.OnLogo(1, keep);
    ctl.OnLogo(2, keep);
    EXPECT_EQ(Types(), "50 54 326 55 328 102");
    EXPECT_EQ(doc->p_logo2->szWidth, CString(u"51"));
    EXPECT_EQ(doc->p_logo1->szWidth, cFigure().szWidth);
}

} // namespace
