// The site texts without their window: where the page header, footer and
// extra head text go when first stored, what the defaults command changes
// and keeps, the option bits behind the check boxes, what opening and
// storing make in the course, and the copy that leaves passwords out.

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/elements/cHead.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTxtList.h"
#include "platform/core/Resources.h"
#include "platform/window/Clipboard.h"
#include "settings/CourseTexts.h"
#include "support/TestResources.h"
#include "ui/WindowClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the list from head to tail and returns each element's iType, so a test can check which
// elements exist and their order in a single comparison.
std::vector<int> Types(const CTovrin1Doc& doc)
{
    std::vector<int> types;
    // GetNext returns the element at pos and moves pos on, to null after the last one. An empty
    // list therefore skips the loop and gives an empty vector.
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
        types.push_back(static_cast<const cElem*>(doc.lstElem.GetNext(pos))->iType);
    return types;
}

// Returns a reference into the form, so a test can read a text or assign it before a store. The
// tag must name a row of the table: a negative row number would turn into a huge index in the
// cast.
CString& Row(CourseTextForm& form, const char16_t* tag)
{
    return form.texts[static_cast<std::size_t>(CourseTextRowOf(tag))];
}

class CourseTextsTest : public ::testing::Test {
protected:
    // Expected texts are compared with LoadResString, so the resources have to be loaded before
    // the first test of the suite.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadResources()); }
    // A course head, a font element and a chapter.
    void SetUp() override
    {
        // The list and p_classHead refer to the same element. The pointer is set by hand because
        // these tests build the course themselves instead of opening one.
        doc.p_classHead = new cClassHead;
        doc.lstElem.AddTail(doc.p_classHead);
        doc.lstElem.AddTail(new cFont(FONT));
        doc.lstElem.AddTail(new cChapHead);
    }
    CTovrin1Doc doc;
};

TEST_F(CourseTextsTest, EveryTextOfTheSiteTextsElementIsOnThePageOnce)
{
    // Counts the rows whose texts belong to the site texts element and compares that with the
    // element's own count, so a text added to one side alone breaks the test.
    int siteTexts = 0;
    for (const CourseTextRow& row : kCourseTextTable)
        siteTexts += row.owner == CourseTextOwner::TxtList ? 1 : 0;
    EXPECT_EQ(cTxtList::kTextCount - 1, siteTexts);  // all but the mouse-over hint
    // Each tag of the spelling steps must lead to a table row; a negative result means that it
    // does not.
    for (const CourseTextStep& step : kCourseTextSpelling)
        EXPECT_GE(CourseTextRowOf(step.tag), 0) << CString(step.tag).ToUtf8();
}

TEST_F(CourseTextsTest, OpeningMakesNothingAndTheStoreMakesBothElementsBeforeTheChapter)
{
    // The form is const and goes to the store unchanged, so whatever appears in the course
    // afterwards comes from storing and not from an edit.
    const CourseTextForm form = ReadCourseTexts(doc);
    EXPECT_EQ(nullptr, doc.p_txtList);
    EXPECT_EQ(nullptr, doc.p_regInfo);
    EXPECT_FALSE(doc.IsModified());
    // The form already shows the home text from the resources although no site texts element
    // exists yet, so reading has to fill in defaults by itself.
    EXPECT_EQ(LoadResString(4185), form.texts[static_cast<std::size_t>(CourseTextRowOf(u"*home"))]);
    EXPECT_TRUE(form.options.contentPages);

    StoreCourseTexts(doc, form);
    EXPECT_TRUE(doc.IsModified());
    // Both new elements land directly before the chapter and after the font, REGINFO first. The
    // parentheses around the braced list keep its commas from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{CLASSHEAD, FONT, REGINFO, TXTLIST, CHAPHEAD}), Types(doc));
    // Blank header, footer and head texts make no element.
    EXPECT_EQ(nullptr, doc.p_header);
    EXPECT_EQ(nullptr, doc.p_footer);
    EXPECT_EQ(nullptr, doc.p_htmlHead);

    // With results reported, a new site texts element names its home link differently.
    CTovrin1Doc server;
    auto* info = new cTestInfo;
    info->iServer = 1;
    server.lstElem.AddTail(info);
    server.p_testInfo = info;
    // Reading alone is enough to see the difference: with iServer at 1 the home text comes from
    // string 14700 instead of 4185.
    CourseTextForm reporting = ReadCourseTexts(server);
    EXPECT_EQ(LoadResString(14700), Row(reporting, u"*home"));
}

TEST_F(CourseTextsTest, PageFrameElementsAreMadeOnlyForSomethingAndAdoptedWhenUnclaimed)
{
    // One header text and the state of the course before it is stored, with the element order and
    // header text expected afterwards.
    struct Case {
        const char* what;
        const char16_t* text;
        bool existing;        // the course holds a header before its fonts
        bool pointed;         // and the document knows it
        std::vector<int> types;
        const char16_t* stored;  // null: no header
    };
    // The new settings elements go before the chapter, a header before the fonts.
    const std::vector<int> plain = {CLASSHEAD, FONT, REGINFO, TXTLIST, CHAPHEAD};
    const std::vector<int> made = {CLASSHEAD, HEADER, FONT, REGINFO, TXTLIST, CHAPHEAD};
    // The expected order is the same as for a new header, because the existing one was added
    // between the course head and the font, just where a new one is put.
    const std::vector<int> kept = made;
    const Case cases[] = {
        {"empty", u"", false, false, plain, nullptr},
        {"blanks and line breaks", u" \r\n  \r\n", false, false, plain, nullptr},
        {"one character", u"x", false, false, made, u"x"},
        {"emptied", u"", true, true, kept, u""},
        {"unclaimed, adopted", u"<b>Hi</b>", true, false, kept, u"<b>Hi</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTovrin1Doc course;
        course.p_classHead = new cClassHead;
        course.lstElem.AddTail(course.p_classHead);
        cHeader* existing = nullptr;
        if (c.existing) {
            existing = new cHeader;
            // A text that differs from every stored one, so a header that was left untouched would
            // show.
            existing->szText = u"old";
            course.lstElem.AddTail(existing);
            // Without this the header is in the list while p_header stays null, which is the
            // unclaimed case: the store has to find the element there instead of adding a second
            // one.
            if (c.pointed)
                course.p_header = existing;
        }
        course.lstElem.AddTail(new cFont(FONT));
        course.lstElem.AddTail(new cChapHead);
        CourseTextForm form = ReadCourseTexts(course);
        // Set after reading, so it replaces whatever the form took from the course. Emptying an
        // existing header keeps the element with an empty text, while an empty text without a
        // header makes none.
        Row(form, u"header") = c.text;
        StoreCourseTexts(course, form);
        EXPECT_EQ(c.types, Types(course));
        // Leaves the pass here, since the checks below read through p_header.
        if (!c.stored) {
            EXPECT_EQ(nullptr, course.p_header);
            continue;
        }
        ASSERT_NE(nullptr, course.p_header);
        EXPECT_EQ(CString(c.stored), course.p_header->szText);
        // Compares addresses, not texts: the store must reuse the header that was there rather
        // than replace it with an equal one.
        if (c.existing)
            EXPECT_EQ(existing, course.p_header);
    }

    // Footer and head text go the same way, in that order, after what
    // precedes the chapter.
    CTovrin1Doc bare;
    // With no course head and no fonts, the chapter is the one element the new ones can be placed
    // against.
    bare.lstElem.AddTail(new cChapHead);
    CourseTextForm form = ReadCourseTexts(bare);
    Row(form, u"footer") = u"<p>F</p>";
    Row(form, u"htmlhead") = u"<meta name=\"a\" content=\"b\">";
    StoreCourseTexts(bare, form);
    EXPECT_EQ((std::vector<int>{REGINFO, TXTLIST, FOOTER, HTMLHEAD, CHAPHEAD}), Types(bare));
    ASSERT_NE(nullptr, bare.p_htmlHead);
    EXPECT_EQ(CString(u"<meta name=\"a\" content=\"b\">"), bare.p_htmlHead->szText);
}

TEST_F(CourseTextsTest, OptionBitsAsTheBoxesShowThem)
{
    // A flag value and the three boxes it stands for. Bit 1 is the main page and bit 4 the title
    // block, while bit 2 works the other way round and clears the content pages box. So 7, with
    // all three bits set, gives true, true, false.
    struct Case {
        int flags;
        bool mainPage, titleBlock, contentPages;
    };
    const Case cases[] = {
        {0, false, false, true}, {1, true, false, true}, {2, false, false, false}, {4, false, true, true},
        {7, true, true, false},
    };
    for (const Case& c : cases) {
        CourseTextOptions options;
        ShowTextFlags(c.flags, options);
        EXPECT_EQ(c.mainPage, options.mainPage) << c.flags;
        EXPECT_EQ(c.titleBlock, options.titleBlock) << c.flags;
        EXPECT_EQ(c.contentPages, options.contentPages) << c.flags;
        // The way back from boxes to bits must give the starting value, so the two functions have
        // to change together.
        EXPECT_EQ(c.flags, TextFlagsOf(options));
    }
    // Bits the boxes do not show are dropped by a store.
    CourseTextForm form = ReadCourseTexts(doc);
    form.options.noInstructions = true;
    form.options.sideButtonsOff = true;
    // This first store creates p_txtList, which the next line writes to.
    StoreCourseTexts(doc, form);
    // Bit 8 has no box. The value 9 is read as main page alone, and the store builds the flags
    // from the boxes, so 1 comes back.
    doc.p_txtList->iTxtFlags = 8 | 1;
    form = ReadCourseTexts(doc);
    StoreCourseTexts(doc, form);
    EXPECT_EQ(1, doc.p_txtList->iTxtFlags);
    // These two options were set before the first store and have since been read back and stored
    // again, so they must survive the full round trip.
    EXPECT_EQ(1, doc.p_txtList->iInstrPage);
    EXPECT_EQ(1, doc.p_classHead->iSideOption);
}

TEST_F(CourseTextsTest, DefaultsChangeTheTextsAtOnceAndKeepTheRest)
{
    for (const bool reporting : {false, true}) {
        SCOPED_TRACE(reporting ? "reporting" : "not reporting");
        CTovrin1Doc course;
        course.lstElem.AddTail(new cChapHead);
        if (reporting) {
            auto* info = new cTestInfo;
            // The other reporting value, next to the 1 used in the test of opening and storing;
            // both lead to the home text for reporting.
            info->iServer = 2;
            course.lstElem.AddHead(info);
            course.p_testInfo = info;
        }
        CourseTextForm form = ReadCourseTexts(course);
        // The tags mix texts that the defaults command resets with texts it keeps. All get the
        // same word, so either result can be told from a default.
        for (const char16_t* tag : {u"*home", u"*quiz", u"*next_txt", u"*mastery", u"*lang", u"*szExt", u"*survey",
                                    u"*menubktxt", u"*html", u"*body"})
            Row(form, tag) = u"typed";
        form.options.mainPage = true;
        form.options.noInstructions = true;
        StoreCourseTexts(course, form);
        // Cleared after the store, so that the flag checked below can come from the defaults
        // command alone.
        course.SetModifiedFlag(FALSE);

        // The command writes to the elements of the course and also returns a form to show. The
        // two may differ, as the page tags below do.
        const CourseTextForm shown = CourseTextDefaults(course);
        EXPECT_TRUE(course.IsModified());
        const cTxtList& list = *course.p_txtList;
        const cRegInfo& reg = *course.p_regInfo;
        EXPECT_EQ(LoadResString(reporting ? 14700 : 4185), list.home);
        EXPECT_EQ(LoadResString(14450), list.quiz);
        EXPECT_EQ(LoadResString(14644), reg.next_txt);
        EXPECT_EQ(LoadResString(14628), reg.mastery);
        EXPECT_EQ(LoadResString(101), reg.lang);
        // Kept: the options, the extension, survey and background texts, and
        // the page tags, which the form shows at their defaults until a store.
        EXPECT_EQ(1, list.iTxtFlags);
        EXPECT_EQ(1, list.iInstrPage);
        for (const CString* kept : {&reg.szExt, &reg.survey, &reg.menubktxt, &reg.html, &reg.body})
            EXPECT_EQ(CString(u"typed"), *kept);
        // A copy, because Row needs a form it can change and the result is const.
        CourseTextForm again = shown;
        EXPECT_EQ(LoadResString(961), Row(again, u"*html"));
        EXPECT_EQ(LoadResString(963), Row(again, u"*body"));
        EXPECT_EQ(CString(u"typed"), Row(again, u"*szExt"));
    }
}

TEST_F(CourseTextsTest, TheCopyLeavesThePasswordsOut)
{
    CourseTextForm form = ReadCourseTexts(doc);
    StoreCourseTexts(doc, form);
    // Set on the element after the store, so the course surely holds both passwords when the copy
    // is made.
    doc.p_regInfo->passwd = u"course secret";
    doc.p_regInfo->rep_pw = u"report secret";
    ASSERT_TRUE(CopyCourseTexts(doc, nullptr));

    std::vector<BYTE> list, type;
    // The clipboard has to be open while both formats are read. It is closed again before the
    // bytes are decoded, which needs only the two vectors.
    ASSERT_TRUE(OpenClipboard(nullptr));
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    ASSERT_TRUE(GetClipboardData(formats.elemList, list));
    ASSERT_TRUE(GetClipboardData(formats.copyType, type));
    CloseClipboard();
    EXPECT_EQ(REGINFO, ReadCopyType(type).value_or(0));
    CObList copies;
    // A false result goes with a filled list here, so the test stops on true before it looks at
    // the copies.
    ASSERT_FALSE(LoadElemList(list, copies));
    EXPECT_EQ((std::vector<int>{REGINFO, TXTLIST}), [&] {
        std::vector<int> types;
        for (POSITION pos = copies.GetHeadPosition(); pos;)
            types.push_back(static_cast<cElem*>(copies.GetNext(pos))->iType);
        return types;
    }());
    auto* copied = static_cast<cRegInfo*>(copies.GetHead());
    EXPECT_EQ(CString(), copied->passwd);
    EXPECT_EQ(CString(), copied->rep_pw);
    // A text that is no password must come through, so the empty fields above are not simply those
    // of a blank element.
    EXPECT_EQ(doc.p_regInfo->next_txt, copied->next_txt);
    // The list holds plain pointers and does not delete its elements. GetNext moves pos on before
    // the element it returned is deleted.
    for (POSITION pos = copies.GetHeadPosition(); pos;)
        delete static_cast<cElem*>(copies.GetNext(pos));
    // The course keeps them.
    EXPECT_EQ(CString(u"course secret"), doc.p_regInfo->passwd);
}

// Plain arithmetic on the table and a width, so neither the fixture nor the resources are needed.
TEST(CourseTextPlace, HalvesFollowTheWidthAndTheCopyrightRowDoesNot)
{
    const auto at = [](const char16_t* tag, int width) {
        return PlaceCourseText(kCourseTextTable[static_cast<std::size_t>(CourseTextRowOf(tag))], width);
    };
    struct Case {
        const char16_t* tag;
        int width;
        CRect label;
        CRect editor;
    };
    const Case cases[] = {
        {u"*click", 800, CRect(5, 140, 395, 163), CRect(15, 165, 395, 189)},
        {u"*tocontinue", 800, CRect(405, 140, 635, 163), CRect(405, 165, 635, 189)},
        {u"*faq", 800, CRect(405, 385, 785, 408), CRect(405, 410, 785, 434)},
        {u"*faq", 500, CRect(255, 385, 485, 408), CRect(255, 410, 485, 434)},
        {u"*copyright", 500, CRect(5, 660, 300, 683), CRect(15, 685, 300, 709)},
        {u"years", 500, CRect(), CRect(305, 685, 395, 709)},
        {u"*by", 500, CRect(400, 660, 450, 683), CRect(400, 685, 245, 709)},
        {u"header", 800, CRect(5, 1160, 785, 1183), CRect(15, 1185, 785, 1235)},
        {u"*noframes", 800, CRect(5, 762, 785, 785), CRect(15, 787, 785, 817)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.tag).ToUtf8() + " " + std::to_string(c.width));
        const CourseTextRects r = at(c.tag, c.width);
        EXPECT_EQ(c.label, r.label);
        EXPECT_EQ(c.editor, r.editor);
    }
}

} // namespace
