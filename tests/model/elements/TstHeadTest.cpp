// The test head's record with and without the test-server run numbers, its
// link block, the heading text's line joins and its plain text against the
// course's test-server and certificate settings.

#include "ElemTestKit.h"

#include "support/TestFolder.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstHead.h"

using namespace elemtest;

namespace {

TEST(TstHeadRecord, NewHeadIsOneHeaderLine)
{
    cTstHead head;
    // A new head writes 16 numbers after the element type. The third is the mastery, whose -1
    // means that none has been set.
    EXPECT_EQ("*ELE 245 0 0 -1 0 0 0 0 0 0 0 0 0 0 0 0 0\n", Record(head));
}

TEST(TstHeadRecord, TestServerRecordAddsTheRunNumbers)
{
    cTstHead head;
    head.iCertif = 1;
    head.iAttemptLim = 3;
    testServerRecord rec;
    // The values 10 to 16 differ from each other, so the expected line shows where each one lands:
    // r[0] to r[5] come between the twelfth and thirteenth plain numbers, and r[6] comes after the
    // attempt limit.
    for (int i = 0; i < 7; ++i)
        rec.r[i] = 10 + i;
    rec.iTstNum = 4;
    SinkStream sink;
    head.WriteText(sink.get(), &rec);
    EXPECT_EQ("*ELE 245 0 0 -1 0 0 0 0 0 0 0 0 0 10 11 12 13 14 15 1 0 0 3 16 3\n", sink.bytes());
}

TEST(TstHeadRecord, LinkBlockOnlyWhenSomethingDiffersFromTheDefaults)
{
    cTstHead head;
    // A link text of blanks and the colour white both count as defaults, so no *IMAGELINK block is
    // written. Writing must not trim the element's own text.
    head.szLinkText = u"   ";
    head.clrLink = 0xFFFFFF;
    EXPECT_EQ("*ELE 245 0 0 -1 0 0 0 0 0 0 0 0 0 0 0 0 0\n", Record(head));
    EXPECT_EQ(CString(u"   "), head.szLinkText) << "the element keeps its own";

    // Black differs from the default white, which is enough to bring the block out. It has the
    // three numbers and four empty lines, as the blank link text is written empty.
    head.clrLink = 0;
    EXPECT_EQ("*ELE 245 0 0 -1 0 0 0 0 0 0 0 0 0 0 0 0 0\n*IMAGELINK 0 0 0\n\n\n\n\n", Record(head));
}

TEST(TstHeadRecord, LinkFlagsOutOfRangeReadAsZero)
{
    // A flag other than 0 or 1 becomes 0 without disturbing its neighbours: "2 1 255" gives 0, 1
    // and 255. When numbers are missing, as in "1", the text flag stays 0 and the colour white.
    struct {
        const char* numbers;
        int linkFlag;
        int textLink;
        COLORREF colour;
    } const cases[] = {
        {"2 1 255", 0, 1, 255},
        {"1 5 0", 1, 0, 0},
        {"-1 -1 16777215", 0, 0, 0xFFFFFF},
        {"1", 1, 0, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbers);
        auto head = ReadAs<cTstHead>(std::string("*ELE 245 0\n*IMAGELINK ") + c.numbers + "\na.png\nb.png\nGo\n");
        EXPECT_EQ(c.linkFlag, head->iLinkFlag);
        EXPECT_EQ(c.textLink, head->iTextLink);
        EXPECT_EQ(c.colour, head->clrLink);
        EXPECT_EQ(CString(u"a.png"), head->szLinkImage);
        EXPECT_EQ(CString(u"Go"), head->szLinkText);
    }
}

TEST(TstHeadRecord, HeadingTextOfTwoLinesReadsBackAsOneLine)
{
    cTstHead head;
    // The break is written as a line end, but the reader joins heading lines with nothing between
    // them. The other texts with several lines, tested below, keep their breaks as \r\n.
    head.szText = u"Part one\r\npart two";
    const std::string record = Record(head);
    EXPECT_NE(std::string::npos, record.find("\nPart one\npart two\n"));
    EXPECT_EQ(CString(u"Part onepart two"), ReadAs<cTstHead>(record)->szText);
}

TEST(TstHeadRecord, BlocksAndTextsReadBack)
{
    int status = 0;
    // Mastery is the third number, feedback the seventh, and the store setting and attempt limit
    // are the last two. In the link block, the lines after "Link" form the second text, which
    // loses its trailing blanks. No header follows the record, so the status is RECORD_EOF.
    auto head = ReadAs<cTstHead>("*ELE 245 1 1 75 4 1 1 2 1 1 0 1 0 1 1 2 9\nHeading\n*IMAGELINK 1 1 65280\n"
                         "pic.png\npic2.png\nLink\nsecond\nlink text  \n*SCOREINST\nFirst\nSecond\n\n",
        &status);
    EXPECT_EQ(RECORD_EOF, status);
    EXPECT_EQ(1, head->iPlacement);
    EXPECT_EQ(75, head->iMastery);
    EXPECT_EQ(2, head->iFeedback);
    EXPECT_EQ(1, head->iTestFlag3);
    EXPECT_EQ(2, head->iStore);
    EXPECT_EQ(9, head->iAttemptLim);
    EXPECT_EQ(CString(u"Heading"), head->szText);
    EXPECT_EQ(COLORREF(65280), head->clrLink);
    EXPECT_EQ(CString(u"second\r\nlink text"), head->szLinkText2);
    EXPECT_EQ(CString(u"First\r\nSecond"), head->szScoreInst);
}

TEST(TstHeadRecord, MissingNumbersKeepTheirValues)
{
    // The header line stops after the first number, the placement. What it doesn't reach keeps the
    // constructor's values, so the mastery stays -1 and the colour white.
    auto head = ReadAs<cTstHead>("*ELE 245 1\n");
    EXPECT_EQ(1, head->iPlacement);
    EXPECT_EQ(-1, head->iMastery);
    EXPECT_EQ(0xFFFFFFu, head->clrLink);
}

TEST(TstHeadRecord, HeadingLineLikeABlockTagIsGuarded)
{
    cTstHead head;
    // Unguarded, this line would be read as the start of the score block. The writer puts a blank
    // in front of it, and that blank stays in the text after reading.
    head.szText = u"*SCOREINST is a word here";
    auto back = ReadAs<cTstHead>(Record(head));
    EXPECT_EQ(CString(u" *SCOREINST is a word here"), back->szText);
    EXPECT_TRUE(back->szScoreInst.IsEmpty());
}

TEST(TstHead, SurveyHasNoMastery)
{
    cTstHead head;
    head.iMastery = 80;
    EXPECT_EQ(80, head.GetMastery());
    // With the survey flag set, GetMastery() answers 0 although iMastery was set to 80.
    head.iSurvey = 1;
    EXPECT_EQ(0, head.GetMastery());
}

TEST(TstHead, TextPassesVisitFourTextsAndStopAtCancel)
{
    cTstHead head;
    head.szText = u"Heading";
    head.szScoreInst = u"Score";
    ScriptedPassDlg all;
    EXPECT_EQ(TEXTPASS_DONE, head.SpellCheck(&all, nullptr, u"1.2 "));
    // The two empty texts are shown as well, so the count is four with only two filled in. The
    // heading comes first and the score text last, and the caption starts with the number passed
    // in.
    ASSERT_EQ(4u, all.shown.size());
    EXPECT_EQ(CString(u"Heading"), all.shown[0].text);
    EXPECT_EQ(CString(u"Score"), all.shown[3].text);
    EXPECT_EQ(0, all.shown[0].caption.Find(u"1.2 "));

    // Answer 1 replaces the heading and answer 2 cancels at the second text. The last two are then
    // not shown, but the heading keeps its change.
    ScriptedPassDlg cancel({{1, CString(u"Changed")}, {2, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.EditText(&cancel, nullptr, u""));
    EXPECT_EQ(2u, cancel.shown.size());
    EXPECT_EQ(CString(u"Changed"), head.szText);

    cTextFieldArray fields;
    EXPECT_TRUE(head.GetTextFields(fields));
    // Only the heading is handed out as a text field, unlike the four texts of the passes above.
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(CString(u"Changed"), fields[0].text);
}

// The plain text depends on the course's test server and certificate.
class TstHeadPlainText : public WithResources {
protected:
    // The certificate lookup is global, so it is taken away again before other tests run.
    void TearDown() override { SetCertificateLookup(nullptr); }
    TestFolder folder;
};

TEST_F(TstHeadPlainText, LinesFollowTheOptions)
{
    cTstHead head;
    head.szText = u"Quiz";
    head.iMastery = 70;
    head.iOmitWrong = 1;
    head.iFeedback = 1;
    head.iQANum = 1;
    head.iTestFlag4 = 1;
    head.szLinkImage = u"go.png";
    head.szScoreInst = u"Do well";
    CString text;
    head.GetPlainText(0, &text, nullptr);
    // Each option set above adds a line of its own, in this fixed order. The strings come from the
    // resources by number, so the test doesn't depend on their wording.
    const CString expected = Res(14715) + u": Quiz\n" + Res(15823) + u"70\n" + Res(17389) + u"\n" + Res(17391)
        + u"\n" + Res(17393) + u"\n" + Res(17398) + u"\n" + Res(25267) + u"go.png\n" + Res(5636) + u"Do well\n";
    EXPECT_EQ(expected, text);

    // The same text variable is passed again. Finding no go.png shows both that placement 1 drops
    // the link line and that the old content was replaced rather than added to.
    head.iPlacement = 1;
    head.GetPlainText(0, &text, nullptr);
    EXPECT_EQ(-1, text.Find(u"go.png"));
}

TEST_F(TstHeadPlainText, ServerAndCertificateLines)
{
    CTovrin1Doc doc;
    cTestInfo server;
    doc.p_testInfo = &server;
    SetCertificateLookup([](CTovrin1Doc*) { return true; });

    cTstHead head;
    // With both omit flags set, a single line, 17390, stands between the heading and the lines
    // listed in the table.
    head.iOmitWrong = head.iOmitScore = 1;
    head.iCertif = 1;
    head.iStore = 0;
    head.iAttemptLim = 2;

    // The server setting, report kind and store options decide together. {1, 0, 1} gives all five
    // lines and the attempt limit, {2, 0, 3} the same without 1130, and {1, 1, 1} has neither the
    // store lines nor the limit although the server is on.
    struct {
        int serverOn;
        int reportKind;
        int storeOptions;
        std::vector<UINT> lines;  // after the feedback line
        bool attempts;
    } const cases[] = {
        {0, 0, 1, {25103}, false},
        {0, 2, 1, {25103, 25102}, false},
        {1, 3, 0, {25103, 25102}, true},
        {1, 0, 1, {25103, 25102, 25105, 1130, 23915}, true},
        {2, 0, 3, {25103, 25102, 25105, 23915}, true},
        {1, 1, 1, {25103, 25102}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serverOn << " " << c.reportKind << " " << c.storeOptions);
        server.iServer = c.serverOn;
        server.iReportKind = c.reportKind;
        server.iStoreOptions = c.storeOptions;
        CString text;
        head.GetPlainText(0, &text, &doc);
        // The heading line is written even though the heading is empty.
        CString expected = Res(14715) + u": \n" + Res(17390) + u"\n";
        for (UINT id : c.lines)
            expected += Res(id) + u"\n";
        if (c.attempts)
            expected += Res(5616) + u"2\n";
        EXPECT_EQ(expected, text);
    }
    // The document only borrows the test info, which is destroyed before it at the end of this
    // scope, so the pointer must not be left behind.
    doc.p_testInfo = nullptr;
}

} // namespace
