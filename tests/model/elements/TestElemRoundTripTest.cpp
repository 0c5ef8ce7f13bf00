// Every test element writes its record and reads it back to the same
// record, in each of the three file encodings, and survives the clipboard's
// archive form.

#include "ElemTestKit.h"

#include "model/elements/cOrder.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

#include <functional>

using namespace elemtest;

namespace {

// Builds the element list that the round-trip, archive and broken-record tests all run over, so a
// case added here is covered by each of them. A case pairs a name with a function that fills a new
// element, and the class it names also supplies the blank element to read into. RecordOnly marks
// the cases whose texts come back changed although the record they write stays the same.
std::vector<RoundTripCase> TestElemCases()
{
    return {
        Case<cTstHead>("new test head", [](cTstHead&) {}),
        Case<cTstHead>("test head with every setting", [](cTstHead& e) {
            // The accented letter has different bytes in the different encodings, so reading with
            // the wrong one changes the text.
            e.szText = u"Final test \u00e9";
            e.iSurvey = 1;
            e.iMastery = 80;
            e.iCountShown = 5;
            e.iOmitWrong = 1;
            e.iFeedback = 2;
            e.iQANum = 1;
            e.iTestFlag3 = 1;
            e.iCertif = 1;
            e.iReport = 1;
            e.iStore = 3;
            e.iAttemptLim = 2;
            e.szLinkImage = u"test.png";
            e.szLinkImage2 = u"test_over.png";
            e.iLinkFlag = 1;
            e.iTextLink = 1;
            e.clrLink = 0x123456;
            e.szLinkText = u"Take the test";
            // A line end inside the link text must not be taken for the end of the field.
            e.szLinkText2 = u"Two lines\r\nof link text";
            // The second line starts with an asterisk, as the record's own markers do, and must
            // still come back as text.
            e.szScoreInst = u"Pass with 80 points.\r\n*Bring a pen.";
        }),
        Case<cTstHead>("test head with only a link colour", [](cTstHead& e) { e.clrLink = 0; }),
        // The default settings text is one space, which a read gives back
        // with its line end.
        RecordOnly(Case<cTestInfo>("default test server", [](cTestInfo&) {})),
        Case<cTestInfo>("test server with a second script part", [](cTestInfo& e) {
            e.iServer = 2;
            e.iReportKind = 3;
            e.iStoreOptions = 1;
            e.iRadio = 1;
            e.iValue5 = 7;
            e.iServerMode = 2;
            e.szScriptUrl = u"https://tests.example.org/run";
            // This part shares a line with the script address, after a bar, and the reader splits
            // that line at the first bar.
            e.szScriptUrl2 = u"mode=full";
            e.szText = kHtml;
        }),
        Case<cTestInfo2>("course test parameters", [](cTestInfo2& e) {
            e.iPairCount = 2;
            e.SetPair(0, u"a", u"1");
            // The value contains an equals sign. Pair lines split at the first one, so
            // "lang=fr=CA" gives back "lang" and "fr=CA".
            e.SetPair(1, u"lang", u"fr=CA");
            e.szText = u"Notes\r\n";
        }),
        Case<cTstParm>("test parameters with both names", [](cTstParm& e) {
            e.szTestName = u"tst00001";
            // Both names go on one line with a bar between them, so the first could not contain a
            // bar and read back unchanged.
            e.szTestName2 = u"Unit_1";
            e.iServerFlag = 1;
            e.iPairCount = 1;
            e.SetPair(0, u"level", u"2");
            e.szText = u"Hard one\r\n";
        }),
        Case<cTstJump>("branching with targets", [](cTstJump& e) {
            e.iTimeLimit = 1;
            e.iBranch = 1;
            e.iPassTarget = 5;
            e.iFailTarget = 2;
            e.iPassNewWin = 1;
            e.iJump1 = 1;
            e.iJump3 = 4;
            // A fraction that binary floating point holds exactly, so the decimal text in the
            // record gives back the same number.
            e.fMinutes = 2.5f;
            e.szPassTarget = u"https://example.org/next";
        }),
        Case<cTstPts>("points", [](cTstPts& e) {
            e.iPtsMode = 2;
            e.iPtsFlag = 1;
            e.dPts1 = 2.0;
            e.dPts5 = 50.0;
            e.dPts6 = 10.0;
        }),
        Case<cTstQuest>("question with every block", [](cTstQuest& e) {
            e.szText = kHtml;
            e.iKind = TSTQ_LISTONE;
            e.iSpare = 3;
            e.iOption2 = 1;
            e.iCount = 4;
            // Two lines with no line end after the last, so the block's end has to be found
            // without one being stored in the text.
            e.szText2 = u"is the answer\r\nof all";
            e.iPicWidth = 120;
            e.iPicHeight = 0;
            e.szPicture = u"map.png";
            e.iTargetA = 1;
            e.iTargetB = 2;
            e.iTargetC = 3;
            e.iTargetD = 4;
            e.iRowHeight = 30;
            e.szTargetPicture = u"back.png";
        }),
        Case<cTstQuest>("scale question without picture", [](cTstQuest& e) {
            e.szText = u"How much?\r\n";
            e.iKind = TSTQ_SCALE;
            e.iOption = 1;
            e.iCount = 3;
        }),
        Case<cTstAns>("answer on a picture", [](cTstAns& e) {
            e.szText = kHtml;
            e.iLeft = 10;
            e.iTop = 20;
            e.iWidth = 30;
            e.iHeight = 40;
            e.iList = 1;
        }),
        Case<cTstAns>("answer without text", [](cTstAns&) {}),
        Case<cTstRight>("text answer scoring", [](cTstRight& e) {
            // The kind decides what the record holds after its header: this case has a text
            // answer, and the ones below have a number range, letters and a plain choice.
            e.iKind = TSTQ_TEXT;
            e.iRight = 30;
            e.szRight = u"yes";
            e.iWeight = 2;
            e.szGradeBtn = u"Check";
        }),
        Case<cTstRight>("range scoring", [](cTstRight& e) {
            e.iKind = TSTQ_NUMBER;
            // Both limits are exact in binary, so reading their decimal text loses nothing.
            e.dLow = 1.5;
            e.dHigh = 4.25;
        }),
        Case<cTstRight>("letters scoring", [](cTstRight& e) {
            e.iKind = TSTQ_MATCHING;
            e.szRight = u"BCA";
            e.iParam = 1;
        }),
        Case<cTstRight>("choice scoring", [](cTstRight& e) { e.iRight = 3; }),
        Case<cTstFdb>("feedback", [](cTstFdb& e) {
            e.iKind = 3;
            e.szText = kHtml;
        }),
        Case<cTstHint>("hint", [](cTstHint& e) {
            e.iOff = 1;
            e.szShow = u"Show";
            e.szHide = u"Hide";
            // The hint's text is read as a block: it comes back with its
            // line end.
            e.szHint = u"Look at the map.\r\n";
        }),
        // Texts with bare line feeds and no last line end are written as
        // any other; a read gives them back with CR LF line ends.
        RecordOnly(Case<cTstColors>("test colours", [](cTstColors& e) {
            // Both texts below have a line that starts with an asterisk, and the style text even
            // begins like the *CSS marker. The reader must not end or switch the text there.
            e.iTestLevel = 1;
            e.szColorScript = u"var a = 1;\n/* note\n*/\nvar b = 2;";
            e.szCss = u"*CSS-looking line\n.x { color: red; }";
        })),
    };
}

// The parameter is the file encoding, so the whole list runs once for each.
class TestElemRoundTrip : public ::testing::TestWithParam<TextEncoding> {};

TEST_P(TestElemRoundTrip, RecordReadsBackUnchanged)
{
    // Must stay alive until the check is done, because both writing and reading depend on the
    // encoding it sets.
    EncodingScope scope(GetParam());
    ExpectRecordsReadBack(TestElemCases());
}

// The test framework accepts only letters, digits and underscores in these names and wants them
// unique, which the number of the encoding gives.
INSTANTIATE_TEST_SUITE_P(Encodings, TestElemRoundTrip, ::testing::Values(ENC_ANSI, ENC_UTF8, ENC_UNICODE),
    [](const auto& info) { return "Encoding" + std::to_string(info.param); });

TEST(TestElemArchive, RecreatesEachClassByName)
{
    ExpectArchivesRecreateTheirClass(TestElemCases());
}

// Cuts the archived bytes of each case short. Loading them must end in an exception, and the
// partly built element must be freed on the way out.
TEST(TestElemArchive, TruncatedDataThrowsAndLeaksNothing)
{
    ExpectCutArchivesThrow(TestElemCases());
}

// This class is not in the shared list, so its archive form and its record are both checked here.
TEST(TestElemArchive, OrderKeepsItsTextsAndNumbers)
{
    cOrder order;
    order.iOrderValue = 3;
    order.szItems.Add(u"first");
    order.szItems.Add(u"second");
    // Entry i belongs to text i: the record writes "first" with 7 and "second" with 9 on one line
    // each, so the two lists must be of the same length.
    order.nItems = {7, 9};
    std::unique_ptr<cElem> copy = Unarchived(Archived(order));
    auto* back = dynamic_cast<cOrder*>(copy.get());
    // Stops the test, since the checks below go through the pointer.
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(3, back->iOrderValue);
    ASSERT_EQ(2, back->szItems.GetSize());
    EXPECT_EQ(CString(u"second"), back->szItems[1]);
    EXPECT_EQ((std::vector<UINT>{7, 9}), back->nItems);
    EXPECT_EQ("*ELE 45 3\nfirst 7\nsecond 9\n", Record(order));
}

} // namespace

namespace {

// Records cut short, tags without their lines, numbers out of range and
// stray marker lines: every reader ends at the end of the file without
// reading outside its buffers, and what it read can be written.
TEST(TestElemMalformed, ReadersSurviveBrokenRecords)
{
    // Among these are numbers too large for an int or a double, a pair count of 20 with two lines
    // behind it, and block markers with nothing after them.
    const std::string records[] = {
        "*ELE",
        "*ELE 245 99999999999999999999 -99999999999999999999 x y",
        "*ELE 245\n*IMAGELINK",
        "*ELE 245\n*IMAGELINK 1 1 1\n*SCOREINST",
        "*ELE 248 5\n*SZTEXT2",
        "*ELE 248 6\n*IMAGE",
        "*ELE 248 9\n*TARGETIMAGE\n*TARGETIMAGE 1 2",
        "*ELE 251 2\n\n",
        "*ELE 251 2 0 0\n-\n",
        "*ELE 251 3\nx y\n",
        "*ELE 251 3\n1e999 -1e999\n",
        "*ELE 251 0 0 0\n0\n*GRADEBTN",
        "*ELE 255 0",
        "*ELE 258 20\n=\n==\n",
        "*ELE 260 3 1\n|",
        "*ELE 262 1 1 1 1 nan",
        "*ELE 43 1\n*CSS",
        "*ELE 45 -1 -1 -1",
        "\xFF\xFE\x00",
    };
    for (const std::string& record : records) {
        // Each record goes to the reader of each case, not only to the class its tag belongs to,
        // so most readers here get lines meant for another element.
        for (const RoundTripCase& c : TestElemCases()) {
            SCOPED_TRACE(std::string(c.name) + " reading " + record);
            // The added line feed completes the last line, so the record breaks off after a line
            // and not inside one.
            RecordStream in(record + "\n");
            auto elem = c.blank();
            // No other element follows, so a reader that returns anything else has stopped before
            // the end or taken stray text for a tag.
            EXPECT_EQ(RECORD_EOF, c.read(*elem, in.get(), in.line));
            // Whatever counts and texts the broken record left behind, writing the element must
            // still work.
            EXPECT_FALSE(Record(*elem).empty());
        }
    }
}

} // namespace
