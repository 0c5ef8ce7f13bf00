// Test questions and answers: the count that lives on two lines of the
// record, the optional blocks, the line ends of the texts, the plain text,
// the text passes and the answer text made ready for a page.

#include "ElemTestKit.h"

#include "model/elements/GenContext.h"
#include "model/elements/cCSS.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

using namespace elemtest;

namespace {

// Reads one question from a whole record, header line included. The status ReadText returns is
// dropped, so a test that must know whether the file ended there has to drive RecordStream itself,
// as ReaderResetsRegionAndStopsAtEndOfFile does.
std::unique_ptr<cTstQuest> ReadQuest(const std::string& record)
{
    RecordStream in(record);
    auto quest = std::make_unique<cTstQuest>();
    quest->ReadText(in.get(), in.line);
    return quest;
}

TEST(TstQuestRecord, CountComesFromTheHeaderOrThePictureLineByKind)
{
    // Kinds 5 and 13 take the count from the fourth number after 248 and fall back to 6 and 5 when
    // it is missing; a -3 for kind 5 also gives 6. Kind 13 keeps its 8 although the picture line
    // says 2. Kinds 15 and 6 go by the third number of the picture line instead: 3 wins over the
    // header's 7, and a line with only two numbers gives -1. Kind 0 drops the 7 and ends with 0.
    struct {
        const char* record;
        int count;
    } const cases[] = {
        {"*ELE 248 5 0 0 4\n", 4},
        {"*ELE 248 5 0 0\n", 6},
        {"*ELE 248 5 0 0 -3\n", 6},
        {"*ELE 248 13 0 0\n", 5},
        {"*ELE 248 13 0 0 8\n*IMAGE 1 1 2 0\n\n", 8},
        {"*ELE 248 0 0 0 7\n", 0},
        {"*ELE 248 15 0 0 7\n*IMAGE -1 -1 3 1\nx.png\n", 3},
        {"*ELE 248 6 0 0 7\n*IMAGE 1 1\nx.png\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.count, ReadQuest(c.record)->iCount);
    }
}

TEST(TstQuestRecord, ScaleQuestionWithoutPictureKeepsItsCount)
{
    cTstQuest quest;
    quest.iKind = TSTQ_SCALE;
    quest.iCount = 4;
    // The scale kind carries its count on the header, so the 4 survives writing and reading with
    // no *IMAGE block in the record.
    EXPECT_EQ("*ELE 248 5 0 0 4\n", Record(quest));
    EXPECT_EQ(4, ReadQuest(Record(quest))->iCount);
}

TEST(TstQuestRecord, PictureBlockForASizeWithoutAName)
{
    cTstQuest quest;
    // An untouched size is -1, as the height in the result shows, so a width of 0 counts as set
    // and brings in the picture block. The empty name still gets a line of its own.
    quest.iPicWidth = 0;
    EXPECT_EQ("*ELE 248 0 0 0 0\n*IMAGE 0 -1 0 0\n\n", Record(quest));
}

TEST(TstQuestRecord, TargetBlockOrderAndDefaults)
{
    cTstQuest quest;
    // Four different numbers make the order on the line visible: A, B, D, C, then the row height,
    // hence "1 2 4 3 -1". D stands before C, so a change to the writer or the reader alone would
    // swap the two on a round trip.
    quest.iTargetA = 1;
    quest.iTargetB = 2;
    quest.iTargetC = 3;
    quest.iTargetD = 4;
    quest.szTargetPicture = u"t.png  ";
    EXPECT_EQ("*ELE 248 0 0 0 0\n*TARGETIMAGE 1 2 4 3 -1\nt.png\n", Record(quest));

    // A target line without a row height reads it as 0.
    auto back = ReadQuest("*ELE 248 9 0 0\n*TARGETIMAGE 1\nt.png\n");
    EXPECT_EQ(1, back->iTargetA);
    // A target number missing from the line becomes -1, while the row height has its own fallback.
    EXPECT_EQ(-1, back->iTargetB);
    EXPECT_EQ(0, back->iRowHeight);
}

TEST(TstQuestRecord, SecondTextJoinsWithCrLfAndLosesTrailingBlankLines)
{
    cTstQuest quest;
    quest.iKind = TSTQ_LISTONE;
    // The blank lines and blanks after "second" are dropped on writing. The reader puts CR LF
    // between the two lines but none after the last, so the text comes back shorter than it was
    // set.
    quest.szText2 = u"first\r\nsecond\r\n\r\n  ";
    const std::string record = Record(quest);
    EXPECT_EQ("*ELE 248 14 0 0 0\n*SZTEXT2\nfirst\nsecond\n", record);
    EXPECT_EQ(CString(u"first\r\nsecond"), ReadQuest(record)->szText2);
}

TEST(TstQuestRecord, BlocksOutOfOrderBecomeTextOfTheBlockBefore)
{
    // After the picture block the reader no longer looks for *SZTEXT2, only for *TARGETIMAGE. The
    // tag and its text therefore run into the picture name, whose lines are joined with nothing
    // between them, while the question text keeps its CR LF.
    auto quest = ReadQuest("*ELE 248 0 0 0\nQ\n*IMAGE 1 2 3 0\npic\n*SZTEXT2\nrest\n*TARGETIMAGE 1 1 1 1 1\nt\n"
                           "*TARGETIMAGE 2 2 2 2 2\nu\n*ELE 254\n");
    EXPECT_EQ(CString(u"Q\r\n"), quest->szText);
    EXPECT_EQ(CString(u"pic*SZTEXT2rest"), quest->szPicture);
    // A repeated target block replaces the first, and the reader ends on
    // the next record.
    EXPECT_EQ(2, quest->iTargetA);
    EXPECT_EQ(CString(u"u"), quest->szTargetPicture);
}

TEST(TstQuestRecord, TextLinesLikeBlockTagsAreGuarded)
{
    cTstQuest quest;
    // The writer puts a blank in front of a text line that starts like a block tag, and the reader
    // leaves it there, so the text grows by one character. Without it the line would open a
    // picture block, which the empty szPicture rules out.
    quest.szText = u"*IMAGE of a cat\r\n";
    auto back = ReadQuest(Record(quest));
    EXPECT_EQ(CString(u" *IMAGE of a cat\r\n"), back->szText);
    EXPECT_TRUE(back->szPicture.IsEmpty());
}

TEST(TstAnsRecord, FinalCrIsWrittenAsLf)
{
    cTstAns ans;
    // The lone CR counts as the line end: one LF is written, not a CR followed by an LF.
    ans.szText = u"Paris\r";
    EXPECT_EQ("*ELE 254 -1 -1 -1 -1 0\nParis\n", Record(ans));
    EXPECT_EQ(CString(u"Paris\r"), ans.szText) << "the element keeps its own";
}

TEST(TstAnsRecord, ReaderResetsRegionAndStopsAtEndOfFile)
{
    RecordStream in("*ELE 254 5\nA\nB");
    cTstAns ans;
    // Values set beforehand show that a short header resets what it does not reach: the 5 goes to
    // iLeft, iTop falls back to -1 and iList to 0. The last line has no line end, so "B" gets none
    // either.
    ans.iTop = 9;
    ans.iList = 1;
    EXPECT_EQ(RECORD_EOF, ans.ReadText(in.get(), in.line));
    EXPECT_EQ(5, ans.iLeft);
    EXPECT_EQ(-1, ans.iTop);
    EXPECT_EQ(0, ans.iList);
    EXPECT_EQ(CString(u"A\r\nB"), ans.szText);
}

// A course file edited by hand may hold a number past what its field holds:
// the field keeps its default (a picture at its own size, a rectangle not
// drawn, a weight of 0) rather than the number cut to another.
TEST(TstQuestRecord, NumbersPastAnIntKeepTheDefault)
{
    const struct {
        const char* record;
        // A lambda without captures converts to this plain function pointer, which lets one table
        // cover questions, answers and scoring rules. The boundary rows matter most: 2147483647 is
        // the largest int and is kept, 2147483648 is one past it and gives the default.
        int (*field)(const std::string& record);
        int expected;
    } cases[] = {
        {"*ELE 248 6 0 0 1\n*IMAGE 99999999999 40 1 0\nx.png\n",
         [](const std::string& r) { return ReadQuest(r)->iPicWidth; }, -1},
        {"*ELE 248 6 0 0 1\n*IMAGE 40 2147483648 1 0\nx.png\n",
         [](const std::string& r) { return ReadQuest(r)->iPicHeight; }, -1},
        {"*ELE 248 6 0 0 1\n*IMAGE 2147483647 40 1 0\nx.png\n",
         [](const std::string& r) { return ReadQuest(r)->iPicWidth; }, 2147483647},
        {"*ELE 248 9 0 0 1\n*TARGETIMAGE -1 -1 -1 -1 99999999999\n\n",
         [](const std::string& r) { return ReadQuest(r)->iRowHeight; }, 0},
        {"*ELE 254 10 20 99999999999 -2147483649 0\nA\n",
         [](const std::string& r) {
             RecordStream in(r);
             cTstAns ans;
             ans.ReadText(in.get(), in.line);
             // Two checks folded into one int: -9 reports a width or height that took a cut
             // number, and 10 shows that the good number earlier on the line was still read.
             return ans.iWidth == -1 && ans.iHeight == -1 ? ans.iLeft : -9;
         },
         10},
        {"*ELE 251 0 0 99999999999\n0\n",
         [](const std::string& r) {
             RecordStream in(r);
             cTstRight rule;
             rule.ReadText(in.get(), in.line);
             return rule.iWeight;
         },
         0},
        {"*ELE 251 2 0 1\n99999999999 knees\n",
         [](const std::string& r) {
             RecordStream in(r);
             cTstRight rule;
             rule.ReadText(in.get(), in.line);
             // The text behind the number must survive even when the number does not fit; -9
             // reports that it was lost.
             return rule.szRight == u"knees" ? rule.iRight : -9;
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(c.field(c.record), c.expected);
    }
}

class TstQuestText : public WithResources {};

TEST_F(TstQuestText, PlainTextByKind)
{
    CString typeLabel = Res(5200);
    // The type label is a format string with a number in front; the plain text uses it without
    // that part, so the expectation strips it too.
    typeLabel.Replace(u"#%ld ", u"");
    // The kind names are consecutive strings counted from 14663, so kind 5 is looked up at 14668.
    // A new kind needs its name at the matching id.
    const auto head = [&](int kind) { return u"Q?\n" + typeLabel + u": " + Res(14663 + kind) + u"\n"; };

    // One question with texts, picture and size filled serves the whole table, so that the kind
    // alone decides which lines appear. The choice kind shows none of them.
    cTstQuest quest;
    quest.szText = u"Q?";
    quest.szPicture = u"p.png";
    quest.szTargetPicture = u"t.png";
    quest.szText2 = u"rest";
    quest.iPicWidth = 10;
    quest.iPicHeight = 20;
    quest.iOption = 1;
    const CString pictureLines = Res(25288) + u" p.png\n" + Res(25289) + u" 10, " + Res(25290) + u" 20\n";

    struct {
        int kind;
        CString rest;
    } const cases[] = {
        {TSTQ_CHOICE, u""},
        {TSTQ_SCALE, Res(25286) + u"\n"},
        {TSTQ_LISTONE, Res(25287) + u" rest\n"},
        {TSTQ_HOTSPOT, pictureLines},
        {TSTQ_DRAG, pictureLines + Res(25291) + u" p.png\n"},
        {TSTQ_LINES, Res(25291) + u" p.png\n" + Res(25292) + u" t.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        quest.iKind = c.kind;
        CString text;
        quest.GetPlainText(0, &text, nullptr);
        EXPECT_EQ(head(c.kind) + c.rest, text);
    }

    quest.iKind = TSTQ_APPLET;
    quest.szPicture.Empty();
    quest.iCount = 3;
    quest.iTargetA = 1;
    quest.iTargetB = 2;
    quest.iTargetC = 3;
    quest.iTargetD = 4;
    CString text;
    quest.GetPlainText(0, &text, nullptr);
    // The target numbers come out as D, A, B, which gives 4, 1, 2, and the second word of the line
    // is put in lower case.
    EXPECT_EQ(head(TSTQ_APPLET) + Res(25293) + Res(25294).MakeLower() + u"\n" + Res(25296) + u": " + Res(16062)
            + u": 3, " + Res(25301) + u": 4, " + Res(24393) + u": 1, " + Res(24391) + u": 2\n",
        text);

    // A kind without a name keeps the label and its colon and leaves the rest of the line empty.
    quest.iKind = 99;
    quest.GetPlainText(0, &text, nullptr);
    EXPECT_EQ(u"Q?\n" + typeLabel + u": \n", text);
}

TEST_F(TstQuestText, AnswerPlainTextAndFields)
{
    cTstAns ans;
    ans.szText = u"Rome";
    CString text;
    ans.GetPlainText(0, &text, nullptr);
    EXPECT_EQ(CString(u"  Rome\n"), text);

    cTextFieldArray fields;
    EXPECT_TRUE(ans.GetTextFields(fields));
    cTstQuest quest;
    // The second call adds to the array and does not clear it, so both fields are there, in call
    // order. An empty question still yields its field.
    EXPECT_TRUE(quest.GetTextFields(fields));
    ASSERT_EQ(2u, fields.size());
    EXPECT_EQ(14546u, fields[0].labelId);
    EXPECT_EQ(14785u, fields[1].labelId);
}

TEST_F(TstQuestText, SecondTextIsPassedOnlyWhenThere)
{
    cTstQuest quest;
    quest.szText = u"Q";
    ScriptedPassDlg one;
    EXPECT_EQ(TEXTPASS_DONE, quest.SpellCheck(&one, nullptr, u"2.1 "));
    ASSERT_EQ(1u, one.shown.size());
    EXPECT_EQ(u"2.1 " + Res(5627), one.shown[0].caption);

    quest.szText2 = u"after";
    // An answer of 1 with no text accepts what is shown; with a text it also replaces it. The
    // first answer leaves the question text alone, the second changes szText2.
    ScriptedPassDlg two({{1, {}}, {1, CString(u"changed")}});
    EXPECT_EQ(TEXTPASS_DONE, quest.EditText(&two, nullptr, u""));
    EXPECT_EQ(2u, two.shown.size());
    EXPECT_EQ(CString(u"changed"), quest.szText2);
}

TEST(TstAnsHtml, ParagraphsPathsAndScripts)
{
    cCSS classSheet;
    classSheet.iSheetMode = 1;
    cCSS tableSheet;
    tableSheet.iSheetMode = 0;

    cTstAns ans;
    // The blank line between "One" and "Two" becomes two breaks or a paragraph tag, depending on
    // the sheet. The blank line inside the script is dropped without markup, since a tag there
    // would break the code. With iPrint set, "../graphics/" loses its "../".
    ans.szText = u"One\r\n\r\nTwo <img src=\"../graphics/a.png\"/>\r\n<script>\r\na();\r\n\r\nb();\r\n</script>";
    struct {
        const char* name;
        const cCSS* sheet;
        int print;
        const char16_t* expected;
    } const cases[] = {
        {"class layout", &classSheet, 0,
            u"One<br/><br/>\nTwo <img src=\"../graphics/a.png\"/>\n<script>\na();\nb();\n</script>"},
        {"table layout, plain pages", &tableSheet, 0,
            u"One\n<p>Two <img src=\"../graphics/a.png\"/>\n<script>\na();\nb();\n</script>"},
        {"printable version", &classSheet, 1,
            u"One<br/><br/>\nTwo <img src=\"graphics/a.png\"/>\n<script>\na();\nb();\n</script>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenContext ctx;
        ctx.cssGen = c.sheet;
        ctx.iPrint = c.print;
        EXPECT_EQ(CString(c.expected), ans.GetHtmlText(ctx));
    }
}

} // namespace
