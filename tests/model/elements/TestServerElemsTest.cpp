// The test-server settings, the course's and a test's parameter pairs and
// the branching element: their records, the pair count from a file, and
// their plain texts.

#include "ElemTestKit.h"

#include "support/TestFolder.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstJump.h"

#include <string>

using namespace elemtest;

namespace {

// These tests pin the server, parameter and branching elements to exact record lines: Record
// writes an element, ReadAs parses one from text, and the plain-text tests compare against
// resource strings. A new settings element writes six zeros in its header, then the script
// address, then its default text of one space.
TEST(TestInfoRecord, DefaultWritesAddressAndBlankText)
{
    cTestInfo info;
    EXPECT_EQ("*ELE 256 0 0 0 0 0 0\nhttp://127.0.0.1/scripts/nvlsvtst.exe\n \n", Record(info));
}

TEST(TestInfoRecord, ScriptLineSplitsAtTheFirstBar)
{
    // Spaces around both parts are dropped, and only the first bar splits, so the second part
    // keeps its own: "p=1|q".
    auto info = ReadAs<cTestInfo>("*ELE 256 1 3 2 1 5 2\nhttp://h/s.exe  |  p=1|q  \nText\n");
    EXPECT_EQ(CString(u"http://h/s.exe"), info->szScriptUrl);
    EXPECT_EQ(CString(u"p=1|q"), info->szScriptUrl2);
    EXPECT_EQ(CString(u"Text\r\n"), info->szText);
    EXPECT_EQ(2, info->iServerMode);
    EXPECT_TRUE(info->UsesTestServer());

    // A header without the server mode leaves it off.
    EXPECT_EQ(0, ReadAs<cTestInfo>("*ELE 256 1 3 2 1 5\nu\n")->iServerMode);
}

TEST(TestInfo2Record, PairsThenOneEmptyLineForNoText)
{
    cTestInfo2 pairs;
    pairs.iPairCount = 2;
    pairs.SetPair(0, u"a", u"1");
    // The line end in the value would break the pair's line in two, so it is left out of the
    // record, while the element is not changed by being written.
    pairs.SetPair(1, u"b", u"2\r\n");
    EXPECT_EQ("*ELE 258 2\na=1\nb=2\n\n", Record(pairs));
    EXPECT_EQ(CString(u"2\r\n"), pairs.szValues[1]) << "the element keeps its own";
}

TEST(TestInfo2Record, PairLinesSplitAtTheFirstEquals)
{
    // The count takes three lines as pairs and leaves the fourth as text. A line without an equals
    // sign becomes a value with an empty name, so nothing in it is lost.
    auto pairs = ReadAs<cTestInfo2>("*ELE 258 3\nx=y=z\nno equals\n=v\nnote\n");
    ASSERT_EQ(3, pairs->iPairCount);
    const std::pair<const char16_t*, const char16_t*> expected[] = {{u"x", u"y=z"}, {u"", u"no equals"}, {u"", u"v"}};
    for (int i = 0; i < 3; ++i) {
        CString name;
        CString value;
        EXPECT_TRUE(pairs->GetPair(i, name, value));
        EXPECT_EQ(CString(expected[i].first), name);
        EXPECT_EQ(CString(expected[i].second), value);
    }
    EXPECT_EQ(CString(u"note\r\n"), pairs->szText);
}

TEST(TestInfo2Record, CountOfZeroMakesEveryLineText)
{
    // The count decides what is a pair, not the look of the line.
    auto pairs = ReadAs<cTestInfo2>("*ELE 258 0\na=1\nb=2\n");
    EXPECT_EQ(0, pairs->iPairCount);
    EXPECT_EQ(CString(u"a=1\r\nb=2\r\n"), pairs->szText);
}

TEST(TestInfo2Record, CountsFromAFileAreMadeSafe)
{
    struct {
        const char* record;
        int pairs;
    } const cases[] = {
        {"*ELE 258 -5\na=1\n", 0},
        {"*ELE 258 99999\na=1\nb=2\n", 2},
        {"*ELE 258 4\na=1\n", 1},
        {"*ELE 258\na=1\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        auto pairs = ReadAs<cTestInfo2>(c.record);
        EXPECT_EQ(c.pairs, pairs->iPairCount);
        CString name;
        CString value;
        // The count itself is the first index past the end. GetPair must refuse it, and a negative
        // one, instead of reaching outside the arrays.
        EXPECT_FALSE(pairs->GetPair(c.pairs, name, value));
        EXPECT_FALSE(pairs->GetPair(-1, name, value));
    }
}

TEST(TestInfo2Record, MorePairsThanTheEditorOffersSurvive)
{
    // In this record the identifier line stands between the header and the pairs.
    std::string record = "*ELE 260 25 1\ntst_big\n";
    for (int i = 0; i < 25; ++i)
        record += "n" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    record += "Notes\n";
    auto parm = ReadAs<cTstParm>(record);
    EXPECT_EQ(25, parm->iPairCount);
    CString name;
    CString value;
    EXPECT_TRUE(parm->GetPair(24, name, value));
    EXPECT_EQ(CString(u"v24"), value);
    // The comparison covers the whole record, so a pair dropped or moved anywhere shows up, and
    // the archive copy below has to pass the same check.
    EXPECT_EQ(record, Record(*parm));
    std::unique_ptr<cElem> copy = Unarchived(Archived(*parm));
    EXPECT_EQ(record, Record(*copy));
}

TEST(TstParmRecord, IdentifierLine)
{
    struct {
        const char* line;
        const char16_t* name;
        const char16_t* name2;
    } const cases[] = {
        {"tst00001", u"tst00001", u""},
        {"tst00001|Unit 1", u"tst00001", u"Unit 1"},
        {"|Unit 1", u"", u"Unit 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto parm = ReadAs<cTstParm>(std::string("*ELE 260 1 1\n") + c.line + "\nk=v\n\n");
        EXPECT_EQ(CString(c.name), parm->GetTestName());
        EXPECT_EQ(CString(c.name2), parm->GetTestName2());
        EXPECT_EQ(1, parm->iServerFlag);
        EXPECT_EQ(1, parm->iPairCount);
    }
}

TEST(TstParmRecord, BlankTextIsWrittenAsNone)
{
    cTstParm parm;
    parm.szTestName = u"tst1";
    // White space alone counts as no text, so the record gets the same empty line as for an empty
    // string.
    parm.szText = u" \r\n\t";
    EXPECT_EQ("*ELE 260 0 0\ntst1\n\n", Record(parm));
    EXPECT_EQ(CString(u" \r\n\t"), parm.szText) << "the element keeps its own";
}

TEST(TstJumpRecord, MinutesWithSixDecimals)
{
    cTstJump jump;
    jump.iTimeLimit = 1;
    jump.fMinutes = 2.5f;
    jump.szFailTarget = u"retry.htm";
    const std::string record = Record(jump);
    // The pass target is empty but keeps its line; without it "retry.htm" would be read as the
    // pass target.
    EXPECT_EQ("*ELE 262 1 0 0 0 2.500000 0 0 0 0 0\n\nretry.htm\n", record);
    // The extra line belongs to no field and must not end up in the fail target.
    auto back = ReadAs<cTstJump>(record + "stray\n");
    EXPECT_EQ(2.5f, back->fMinutes);
    EXPECT_EQ(CString(u"retry.htm"), back->szFailTarget);
}

class TestServerPlainText : public WithResources {
protected:
    TestFolder folder;
};

TEST_F(TestServerPlainText, TestInfo)
{
    cTestInfo info;
    info.szText = u"Line\r\n";
    info.szScriptUrl2 = u"extra";
    CString text;
    info.GetPlainText(0, &text, nullptr);
    // The CR LF in the text becomes a line feed and the field adds its own, hence the two after
    // "Line".
    EXPECT_EQ(Res(14651) + u": http://127.0.0.1/scripts/nvlsvtst.exe\n" + Res(14652) + u": Line\n\n" + Res(16675)
            + u" extra\n" + Res(14653) + u"\n",
        text);
}

TEST_F(TestServerPlainText, PairsFourToALine)
{
    cTestInfo2 pairs;
    // One more than fits on a line: the break comes after the fourth pair, and the fifth starts a
    // new line. Each pair, the last included, ends in a semicolon and a space.
    pairs.iPairCount = 5;
    for (int i = 0; i < 5; ++i)
        pairs.SetPair(i, CString(u"n"), CString(u"v"));
    pairs.szText = u"Note";
    CString text;
    pairs.GetPlainText(0, &text, nullptr);
    EXPECT_EQ(Res(14655) + u": n = v; n = v; n = v; n = v; \nn = v; \n" + Res(14656) + u": Note\n", text);
}

TEST_F(TestServerPlainText, TstParmNameAndServerFlag)
{
    CTovrin1Doc doc;
    cTestInfo server;
    // The document only points at this local, so the pointer has to be cleared before the test
    // returns.
    doc.p_testInfo = &server;
    cTstParm parm;
    parm.szTestName = u"tst1";
    parm.szTestName2 = u"Other";
    parm.szText = u"\r\n ";
    parm.iServerFlag = 1;

    // With the test server on, the first name and the flag's caption appear. The blank text adds
    // no line.
    server.iServer = 1;
    CString text;
    parm.GetPlainText(0, &text, &doc);
    CString flag = Res(1401);
    // The resource is a dialog caption, where a doubled ampersand stands for a single one. Plain
    // text shows it single.
    flag.Replace(u"&&", u"&");
    EXPECT_EQ(Res(14657) + u" tst1\n" + flag + u"\n", text);

    // Without the server and with report kind 2, the second name takes over and the flag's line
    // goes, although iServerFlag is still 1.
    server.iServer = 0;
    server.iReportKind = 2;
    parm.GetPlainText(0, &text, &doc);
    EXPECT_EQ(Res(14657) + u" Other\n", text);
    // Locals are destroyed in reverse order, so the settings go before the document, which must
    // not be left pointing at them.
    doc.p_testInfo = nullptr;
}

TEST_F(TestServerPlainText, JumpOnlyWithATimeLimit)
{
    cTstJump jump;
    jump.iBranch = 1;
    // The old content shows that the text is cleared, not just left alone, when there is no time
    // limit to report.
    CString text = u"old";
    jump.GetPlainText(0, &text, nullptr);
    EXPECT_TRUE(text.IsEmpty());

    jump.iTimeLimit = 1;
    jump.fMinutes = 5.0f;
    // Target 5 prints the address with the new-window note, while target 3 below prints a fixed
    // resource text and no address.
    jump.iPassTarget = 5;
    jump.szPassTarget = u"next.htm";
    jump.iPassNewWin = 1;
    jump.iFailTarget = 3;
    jump.GetPlainText(0, &text, nullptr);
    EXPECT_EQ(Res(16686) + u"= 5.000000 " + Res(16687) + u"\n" + Res(16750) + u", next.htm " + Res(16762) + u"\n"
            + Res(16751) + u", " + Res(11510) + u"\n",
        text);
}

TEST(TstJumpPass, EditsBothTargetsWithThePrefix)
{
    cTstJump jump;
    // The answers are used in order, so the first goes to the pass target and the second to the
    // fail target.
    ScriptedPassDlg dlg({{1, CString(u"a.htm")}, {1, CString(u"b.htm")}});
    EXPECT_EQ(TEXTPASS_DONE, jump.EditText(&dlg, nullptr, u"3.1 "));
    EXPECT_EQ(CString(u"a.htm"), jump.szPassTarget);
    EXPECT_EQ(CString(u"b.htm"), jump.szFailTarget);
    // The targets are addresses, not prose, so the spelling pass finishes normally without opening
    // a dialog.
    ScriptedPassDlg spell;
    EXPECT_EQ(TEXTPASS_DONE, jump.SpellCheck(&spell, nullptr, u""));
    EXPECT_TRUE(spell.shown.empty());
}

} // namespace
