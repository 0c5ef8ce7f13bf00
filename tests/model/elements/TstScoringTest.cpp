// Scoring, feedback and hint elements: the scoring body of each kind, the
// text answer's number and text, ranges, grade-button captions, the hint's
// three lines and page markup, and the feedback labels.

#include "ElemTestKit.h"

#include "support/TestFolder.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

using namespace elemtest;

namespace {

TEST(TstRightRecord, BodyByKind)
{
    // The same filled element is written for each kind, so the body shows which fields a kind
    // uses: the index, the index and text, the two bounds with six decimals, or the letters alone.
    // Scale, applet and the unknown kind 42 write the header only.
    struct {
        int kind;
        const char* body;
    } const cases[] = {
        {TSTQ_CHOICE, "2\n"},
        {TSTQ_TRUEFALSE, "2\n"},
        {TSTQ_TEXT, "2 ABC\n"},
        {TSTQ_NUMBER, "1.500000 3.000000\n"},
        {TSTQ_MULTISEL, "ABC\n"},
        {TSTQ_SCALE, ""},
        {TSTQ_LISTONE, "2\n"},
        {TSTQ_LISTMULTI, "ABC\n"},
        {TSTQ_APPLET, ""},
        {42, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        cTstRight right;
        right.iKind = c.kind;
        right.iRight = 2;
        right.dLow = 1.5;
        right.dHigh = 3.0;
        right.szRight = u"ABC";
        EXPECT_EQ("*ELE 251 " + std::to_string(c.kind) + " 0 1\n" + c.body, Record(right));
    }
}

TEST(TstRightRecord, TextAnswerKeepsNumberAndTextAsWritten)
{
    // Blanks before the number are skipped, and exactly one blank after it is taken as the
    // separator, so "30  two blanks" keeps a blank in front of its text. A line with no number
    // gives 0 and is text as a whole. A second line is joined on with nothing between: "yesand
    // more".
    struct {
        const char* body;
        int right;
        const char16_t* text;
    } const cases[] = {
        {"30 yes\n", 30, u"yes"},
        {"30 \n", 30, u""},
        {"  30 yes\n", 30, u"yes"},
        {"30  two blanks\n", 30, u" two blanks"},
        {"30 yes\nand more\n", 30, u"yesand more"},
        {"-4 minus\n", -4, u"minus"},
        {"words only\n", 0, u"words only"},
        {"30\n", 30, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto right = ReadAs<cTstRight>(std::string("*ELE 251 2 0 1\n") + c.body);
        EXPECT_EQ(c.right, right->iRight);
        EXPECT_EQ(CString(c.text), right->szRight);
    }
    cTstRight empty;
    empty.iKind = TSTQ_TEXT;
    empty.iRight = 30;
    // The separating blank is written even when no text follows the number.
    EXPECT_EQ("*ELE 251 2 0 1\n30 \n", Record(empty));
}

TEST(TstRightRecord, RangeLines)
{
    // A single number on the first line sets both bounds. The values have exact binary forms, so
    // comparing doubles with EXPECT_EQ is sound here.
    struct {
        const char* body;
        double low;
        double high;
    } const cases[] = {
        {"2.5\n", 2.5, 2.5},
        {"1 5\n", 1.0, 5.0},
        // A later line without an upper bound keeps the one before.
        {"1 5\n3\n", 3.0, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto right = ReadAs<cTstRight>(std::string("*ELE 251 3 0 1\n") + c.body);
        EXPECT_EQ(c.low, right->dLow);
        EXPECT_EQ(c.high, right->dHigh);
    }
}

TEST(TstRightRecord, WeightAndIndex)
{
    // The header holds kind, iParam and weight, in that order. With the weight missing it is read
    // as 0, although a new element is written with 1. Of several index lines the last one counts,
    // and the line without a number between them does no harm.
    auto right = ReadAs<cTstRight>("*ELE 251 0 1\n1\nnot a number\n3\n");
    EXPECT_EQ(0, right->iWeight);
    EXPECT_EQ(1, right->iParam);
    EXPECT_EQ(3, right->iRight);
}

TEST(TstRightRecord, GradeButtonCaption)
{
    cTstRight right;
    // A caption of blanks counts as none, so the *GRADEBTN block is left out.
    right.szGradeBtn = u"   ";
    EXPECT_EQ("*ELE 251 0 0 1\n0\n", Record(right));

    right.szGradeBtn = u"  Check it ";
    const std::string record = Record(right);
    EXPECT_EQ("*ELE 251 0 0 1\n0\n*GRADEBTN\nCheck it\n", record);
    int status = 0;
    // The record already ends its line, so the added text is an empty line followed by "more". The
    // caption's lines are joined with nothing between them, which gives "Check itmore".
    auto back = ReadAs<cTstRight>(record + "\nmore\n", &status);
    EXPECT_EQ(RECORD_EOF, status);
    EXPECT_EQ(CString(u"Check itmore"), back->szGradeBtn);
}

TEST(TstRightRecord, LettersLineThatLooksLikeATagIsGuarded)
{
    cTstRight right;
    right.iKind = TSTQ_RANKING;
    // The second line would start a caption block if it were written as it stands. The blank put
    // before it keeps it in the answer, and since the lines are joined on reading, that blank is
    // what separates "AB" from the rest.
    right.szRight = u"AB\r\n*GRADEBTN";
    auto back = ReadAs<cTstRight>(Record(right));
    EXPECT_EQ(CString(u"AB *GRADEBTN"), back->szRight);
    EXPECT_TRUE(back->szGradeBtn.IsEmpty());
}

TEST(TstFdbRecord, TextAndEndOfFile)
{
    cTstFdb fdb(u"Well done.", 1);
    EXPECT_EQ("*ELE 252 1\nWell done.\n", Record(fdb));
    int status = 0;
    // The last line has no line end; the reader must still take it and report the end of the file.
    // The number on the header is the feedback's kind.
    auto back = ReadAs<cTstFdb>("*ELE 252 3\nA\nB", &status);
    EXPECT_EQ(RECORD_EOF, status);
    EXPECT_EQ(3, back->GetKind());
    EXPECT_EQ(CString(u"A\r\nB"), back->GetText());
}

TEST(TstHintRecord, ThreeLines)
{
    cTstHint hint;
    hint.szShow = u"Show ";
    hint.szHint = u"Look\r\nhere\r\n";
    // The order is show caption, hide caption, then hint text to the end of the record. The empty
    // hide caption must keep its line: without it "Look" would be read as the hide caption.
    EXPECT_EQ("*ELE 255 0\nShow\n\nLook\nhere\n", Record(hint));

    struct {
        const char* record;
        const char16_t* show;
        const char16_t* hide;
        const char16_t* text;
    } const cases[] = {
        {"*ELE 255 1\n", u"", u"", u""},
        {"*ELE 255 1\nS\nH\n", u"S", u"H", u""},
        {"*ELE 255 1\nS\nH\nA\nB\n", u"S", u"H", u"A\r\nB\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        int status = 0;
        auto back = ReadAs<cTstHint>(c.record, &status);
        EXPECT_EQ(RECORD_EOF, status);
        EXPECT_EQ(1, back->iOff);
        EXPECT_EQ(CString(c.show), back->szShow);
        EXPECT_EQ(CString(c.hide), back->szHide);
        EXPECT_EQ(CString(c.text), back->szHint);
    }
}

// Course lookup for the caption test. It answers "*hintshow" and reports success for other tags
// too, but with an empty text.
bool CourseHintCaption(CTovrin1Doc*, const CString& tag, CString& out)
{
    out = tag == u"*hintshow" ? CString(u"Course hint") : CString();
    return true;
}

class TstScoringText : public WithResources {
protected:
    // The lookup is set through a free function and not held by the fixture, so it has to be taken
    // back or a later test would still get its texts.
    void TearDown() override { SetRegTextLookup(nullptr); }
};

TEST_F(TstScoringText, FeedbackLabelsByModeAndKind)
{
    // For a text answer the labels of feedback kinds 0 and 2 change places: kind 0 gets 23901
    // there and 23902 for a choice question. Mode matters for multiple selection, where kind 1 has
    // 25316 in mode 2 and 23900 in mode 1.
    struct {
        int fdbKind;
        int questKind;
        int mode;
        UINT label;
    } const cases[] = {
        {1, TSTQ_MULTISEL, 2, 25316},
        {1, TSTQ_MULTISEL, 1, 23900},
        {0, TSTQ_CHOICE, 2, 23902},
        {3, TSTQ_MULTISEL, 2, 25316},
        {0, TSTQ_TEXT, 2, 23901},
        {0, TSTQ_TEXT, 1, 23901},
        {2, TSTQ_TEXT, 1, 23902},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fdbKind << " " << c.questKind << " " << c.mode);
        cTstFdb fdb(u"Text", c.fdbKind);
        CString out;
        fdb.GetLabeledText(0, &out, nullptr, c.questKind, c.mode);
        EXPECT_EQ(Res(c.label) + u"  Text\n", out);
    }

    // GetTextFields is not told the question's kind, so kinds 0 and 2 get the labels they have
    // outside text answers. The three calls add to one array.
    cTextFieldArray fields;
    for (int kind : {0, 1, 2})
        cTstFdb(u"x", kind).GetTextFields(fields);
    ASSERT_EQ(3u, fields.size());
    EXPECT_EQ(23902u, fields[0].labelId);
    EXPECT_EQ(23900u, fields[1].labelId);
    EXPECT_EQ(23901u, fields[2].labelId);
}

TEST_F(TstScoringText, ScoringPlainTextUsesTheCourseWords)
{
    // Declared before the document, so the document is destroyed first and the folder object
    // outlives it.
    TestFolder folder;
    CTovrin1Doc doc;
    cTstRight right;
    right.iKind = TSTQ_TRUEFALSE;
    // An answer of 0 means false. With no lookup set the word comes from string 191; once the
    // lookup is there, the course's "*false_txt" takes its place.
    right.iRight = 0;
    right.iWeight = 2;
    CString text;
    right.GetPlainText(0, &text, &doc);
    EXPECT_EQ(Res(17500) + u": 2\n  " + Res(950) + u": " + Res(191) + u"\n", text);

    SetRegTextLookup([](CTovrin1Doc*, const CString& tag, CString& out) {
        out = tag == u"*false_txt" ? CString(u"Faux") : CString(u"Vrai");
        return true;
    });
    right.GetPlainText(0, &text, &doc);
    EXPECT_EQ(Res(17500) + u": 2\n  " + Res(950) + u": Faux\n", text);

    right.iKind = TSTQ_CHOICE;
    // The index counts from 0 and is shown as a letter, so 2 becomes C.
    right.iRight = 2;
    right.szGradeBtn = u"Go";
    right.GetPlainText(0, &text, &doc);
    EXPECT_EQ(Res(17500) + u": 2\n " + Res(950) + u": C\n" + Res(25302) + u": Go\n", text);

    right.iKind = TSTQ_NUMBER;
    right.szGradeBtn.Empty();
    // Equal bounds are shown as one number, not as a range.
    right.dLow = right.dHigh = 4.0;
    right.GetPlainText(0, &text, &doc);
    EXPECT_EQ(Res(17500) + u": 2\n  " + Res(950) + u": 4.000000\n", text);
}

TEST_F(TstScoringText, HintSpansCaption)
{
    TestFolder folder;
    CTovrin1Doc doc;
    cTstHint hint;
    hint.szHint = u"Think";
    // The caption is looked for in three places: the hint's own text, then the course's, then
    // string 25305. An empty text, not a missing one, moves the search on.
    struct {
        const char16_t* own;
        bool courseText;
        CString caption;
    } const cases[] = {
        {u"Mine", true, u"Mine"},
        {u"", true, u"Course hint"},
        {u"", false, Res(25305)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.ToUtf8());
        hint.szShow = c.own;
        SetRegTextLookup(c.courseText ? CourseHintCaption : nullptr);
        SinkStream sink;
        // The number 7 goes into both ids and into the clickHint call; the three must agree for
        // the page script to find the hint's spans.
        hint.WriteHintSpans(sink.get(), 7, &doc);
        EXPECT_EQ("<span class=\"hintReset\" id=\"hintReset7\" onclick=\"javascript:clickHint(7);\">"
                + c.caption.ToUtf8() + "</span><span class=\"hint\" id=\"hint7\">Think</span>\n",
            sink.bytes());
    }
}

TEST_F(TstScoringText, HintPlainTextAndPasses)
{
    cTstHint hint;
    // The old text shows that a hint without texts empties the output and does not merely leave it
    // alone.
    CString text = u"old";
    hint.GetPlainText(0, &text, nullptr);
    EXPECT_TRUE(text.IsEmpty());
    ScriptedPassDlg none;
    EXPECT_EQ(TEXTPASS_DONE, hint.SpellCheck(&none, nullptr, u"1 "));
    EXPECT_TRUE(none.shown.empty());
    // The edit pass offers the hint text even when it is empty, while the spelling pass skips it.
    ScriptedPassDlg always;
    EXPECT_EQ(TEXTPASS_DONE, hint.EditText(&always, nullptr, u"1 "));
    ASSERT_EQ(1u, always.shown.size());
    EXPECT_EQ(Res(25384), always.shown[0].caption);

    hint.szHint = u"H";
    hint.szHide = u"Hide";
    hint.GetPlainText(0, &text, nullptr);
    // The show caption is still empty and gets no line. The text starts with a line feed, which
    // sets the hint apart from what stands before it.
    EXPECT_EQ(u"\n" + Res(25384) + u": H\n" + Res(25306) + u": Hide\n", text);
    // An answer of 2 is the cancel button's result.
    ScriptedPassDlg cancel({ScriptedPassDlg::Answer{2, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, hint.SpellCheck(&cancel, nullptr, u""));
}

TEST_F(TstScoringText, ScoringPassesTextOnlyForTextAnswers)
{
    cTstRight right;
    // The letters of a multiple selection are not prose, so no pass shows them.
    right.iKind = TSTQ_MULTISEL;
    right.szRight = u"AB";
    ScriptedPassDlg dlg;
    EXPECT_EQ(TEXTPASS_DONE, right.SpellCheck(&dlg, nullptr, u""));
    EXPECT_TRUE(dlg.shown.empty());
    right.iKind = TSTQ_TEXT;
    right.szGradeBtn = u"Go";
    EXPECT_EQ(TEXTPASS_DONE, right.EditText(&dlg, nullptr, u"p "));
    // Nothing had been shown before, so both entries come from this pass: the answer text, then
    // the button caption, each with the prefix.
    ASSERT_EQ(2u, dlg.shown.size());
    EXPECT_EQ(u"p " + Res(14549), dlg.shown[0].caption);
    EXPECT_EQ(u"p " + Res(25302), dlg.shown[1].caption);
}

} // namespace
