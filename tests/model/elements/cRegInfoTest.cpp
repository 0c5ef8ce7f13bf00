// Registration and test-page settings: the number line, the positional
// reading of the tagged blocks, older records, the score words' separator,
// stored lines that begin with "*", plain text with masked passwords, and
// the two text passes.

#include "ElemTestKit.h"

#include "support/TestFolder.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/cRegInfo.h"
#include "support/TestResources.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace elemtest;

namespace {

// The tags in record order, as a file written by the program carries them.
const std::vector<std::string> kRegInfoTags = {"course_id", "passwd", "reg_tit", "reg_instr", "reg_vertit",
    "reg_verinstr", "fail_tit", "surv_tit", "surv_txt", "storetim_tit", "storetim_txt", "score_tit", "score_txt",
    "score_info", "mastery", "missed", "last_txt", "first_txt", "user_text", "pass_txt", "cook_txt", "reg_txt",
    "submit_txt", "next_txt", "back_txt", "grade_txt", "false_txt", "true_txt", "rep_pw", "lang", "doctype",
    "questno", "youans", "corrans", "feedback", "reg_retitle", "reg_retext", "reg_reinstr", "reg_renew", "failed",
    "charset", "gradebtn", "hintshow", "hinthide", "survey", "szExt", "resetOrder", "timeLimit", "attemptLimit",
    "html", "head", "body", "sidebktxt", "menubktxt", "progauth", "progexp", "notauth", "expauth", "locale"};

// After the code 59 come the colour in hex, iLoginOnly, iRegOptA, a 1 that no field below reads
// back, iSrvOpt1 and iSrvOpt2, iRegValue, iSrvOpt3 to iSrvOpt5 and iRegOptB. Here that gives ff00,
// 1, 1, (1), 2, 2, 7, 2, 2, 2, 1. The server numbers are 2 so that a reader that took them over
// would be noticed.
const char* const kNumberLine = "*ELE 59 ff00 1 1 1 2 2 7 2 2 2 1\n";

// A record whose n-th block holds "text<n>" (n from 1), under the tag
// "*<tag>" or, with `otherTags`, under "*x"; `blocks` of them.
std::string NumberedRegInfoRecord(int blocks, bool otherTags = false)
{
    std::string bytes = kNumberLine;
    // Without `otherTags` the loop indexes kRegInfoTags, so `blocks` may not be larger than that
    // list.
    for (int i = 0; i < blocks; ++i)
        bytes += "*" + (otherTags ? std::string("x") : kRegInfoTags[i]) + "\ntext" + std::to_string(i + 1) + "\n";
    return bytes;
}

// The text NumberedRegInfoRecord stores in block n. It counts from 1, so the text for a tag's
// index i is the one for i + 1.
CString NumberedRegInfoText(int n)
{
    CString text;
    text.Format(u"text%d", n);
    return text;
}

// The element's texts in record order.
std::vector<CString> RegInfoTexts(const cRegInfo& reg)
{
    std::vector<CString> texts;
    for (const std::string& tag : kRegInfoTags) {
        CString text;
        // Going through GetTagText also checks that the element knows each tag of the list under
        // its name with a star in front. An unknown tag fails the test but still adds an entry,
        // which keeps the positions right.
        EXPECT_TRUE(reg.GetTagText(CString(("*" + tag).c_str()), text)) << tag;
        texts.push_back(text);
    }
    return texts;
}

// Position of a tag in the record, counted from 0: "course_id" is 0, "lang" is 29. A misspelt tag
// marks the test as failed and gives 0, so that callers can still use the result as an index.
int RegInfoIndex(const char* tag)
{
    for (std::size_t i = 0; i < kRegInfoTags.size(); ++i)
        if (kRegInfoTags[i] == tag)
            return static_cast<int>(i);
    ADD_FAILURE() << tag;
    return 0;
}

// Fills every text with "text<n>" and sets `reg` as a file of the program
// would.
void ReadNumbered(cRegInfo& reg)
{
    // The record starts with kNumberLine, so the numbers are set as well: iRegValue is 7 and
    // iRegOptB is 1 afterwards, which the tests on plain text have to take into account.
    RecordStream in(NumberedRegInfoRecord(cRegInfo::kTextCount));
    reg.ReadText(in.get(), in.line);
}

TEST(cRegInfo, NewElementRecord)
{
    cRegInfo reg;
    std::string expected = "*ELE 59 ffffff 0 0 1 0 0 0 0 0 0 0\n";
    // The loop stops one tag short because the last one, "locale", is written only when it has a
    // text. The others are written even when empty.
    for (std::size_t i = 0; i + 1 < kRegInfoTags.size(); ++i)
        expected += "*" + kRegInfoTags[i] + "\n";
    EXPECT_EQ(expected, Record(reg));

    reg.iSave = 0;
    EXPECT_EQ("", Record(reg));
}

TEST(cRegInfo, NumberLine)
{
    struct Case {
        const char* name;
        // The five server numbers, from iSrvOpt1 to iSrvOpt5; on the line iRegValue stands between
        // the second and the third. In the second row 3 and -3 are too large for the first two and
        // become 0, the 7 and -3 after them are written as they are, and the last 7 becomes 0.
        int srv[5];
        // Two counts the caller may pass in. They go between iSrvOpt2 and iRegValue, so 12 and 34
        // stand before the 9; with a null pointer they are left out and the line is two numbers
        // shorter.
        const int* pair;
        const char* header;
    };
    static const int kPair[2] = {12, 34};
    const Case cases[] = {
        {"in range", {-2, 2, 1, 5, -1}, nullptr, "*ELE 59 ff 1 0 1 -2 2 9 1 5 -1 1\n"},
        {"out of range", {3, -3, 7, -3, 7}, nullptr, "*ELE 59 ff 1 0 1 0 0 9 7 -3 0 1\n"},
        {"course counts", {1, 0, 0, 0, 0}, kPair, "*ELE 59 ff 1 0 1 1 0 12 34 9 0 0 0 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cRegInfo reg;
        reg.clrRegTitle = 0xFF;
        reg.iLoginOnly = 1;
        reg.iRegValue = 9;
        reg.iRegOptB = 1;
        reg.iSrvOpt1 = c.srv[0];
        reg.iSrvOpt2 = c.srv[1];
        reg.iSrvOpt3 = c.srv[2];
        reg.iSrvOpt4 = c.srv[3];
        reg.iSrvOpt5 = c.srv[4];
        SinkStream sink;
        reg.WriteText(sink.get(), c.pair);
        const std::string bytes = sink.bytes();
        // Compares the number line alone. If no line end were found, npos + 1 would wrap to 0 and
        // the empty string would fail the comparison.
        EXPECT_EQ(c.header, bytes.substr(0, bytes.find('\n') + 1));
        // A number out of range is written as 0; the element keeps its own.
        const int kept[5] = {reg.iSrvOpt1, reg.iSrvOpt2, reg.iSrvOpt3, reg.iSrvOpt4, reg.iSrvOpt5};
        EXPECT_TRUE(std::equal(kept, kept + 5, c.srv));
    }
}

TEST(cRegInfo, ReaderTakesNumbersAndBlocksByPosition)
{
    // The same blocks are read twice, the second time with each tag replaced by "*x". The texts
    // must land in the same fields, which shows that a block's position decides and its tag only
    // marks where a block begins.
    for (const bool otherTags : {false, true}) {
        SCOPED_TRACE(otherTags ? "other tags" : "own tags");
        RecordStream in(NumberedRegInfoRecord(cRegInfo::kTextCount, otherTags) + "*ELE 61\n");
        cRegInfo reg;
        EXPECT_NE(RECORD_EOF, reg.ReadText(in.get(), in.line));
        // The reader has to go one line past its own record to see that it ended, and leaves that
        // line in the caller's buffer for the next element. It comes with CR LF although the
        // record is stored with LF.
        EXPECT_EQ(CString(u"*ELE 61\r\n"), in.line);

        EXPECT_EQ(0xFF00u, reg.clrRegTitle);
        EXPECT_EQ(1, reg.iLoginOnly);
        EXPECT_EQ(1, reg.iRegOptA);
        EXPECT_EQ(7, reg.iRegValue);
        EXPECT_EQ(1, reg.iRegOptB);
        // The server copies are the generator's, never the file's.
        for (int value : {reg.iSrvOpt1, reg.iSrvOpt2, reg.iSrvOpt3, reg.iSrvOpt4, reg.iSrvOpt5})
            EXPECT_EQ(0, value);

        const std::vector<CString> texts = RegInfoTexts(reg);
        for (int i = 0; i < cRegInfo::kTextCount; ++i)
            EXPECT_EQ(NumberedRegInfoText(i + 1), texts[i]) << kRegInfoTags[i];
    }
}

TEST(cRegInfo, ShortNumberLineLeavesTheRestAlone)
{
    RecordStream in("*ELE 59 ff 1\n");
    cRegInfo reg;
    // The line ends after iLoginOnly. iRegOptA keeps the 1 set here, but iRegValue and iRegOptB go
    // from 5 to 0, so a missing number is not treated alike for each field. With no blocks in the
    // record, course_id is left as it was.
    reg.iRegOptA = 1;
    reg.iRegValue = 5;
    reg.iRegOptB = 5;
    reg.course_id = u"kept";
    EXPECT_EQ(RECORD_EOF, reg.ReadText(in.get(), in.line));
    EXPECT_EQ(0xFFu, reg.clrRegTitle);
    EXPECT_EQ(1, reg.iLoginOnly);
    EXPECT_EQ(1, reg.iRegOptA);
    EXPECT_EQ(0, reg.iRegValue);
    EXPECT_EQ(0, reg.iRegOptB);
    EXPECT_EQ(CString(u"kept"), reg.course_id);
}

class RegInfoWithResources : public WithResources {};

TEST_F(RegInfoWithResources, OlderRecordsGetTheLaterTextsDefaults)
{
    // What the reader gives a text that an older record does not reach.
    struct Older {
        const char* tag;
        UINT id;  // 0: empty
    };
    // Defaults exist from "lang" on. Most come from a string resource; an id of 0 marks a text
    // that is emptied instead.
    const Older older[] = {{"lang", 101}, {"doctype", 106}, {"questno", 23903}, {"reg_retitle", 24334},
        {"reg_renew", 24340}, {"failed", 25109}, {"charset", 25130}, {"survey", 5628}, {"szExt", 5608},
        {"html", 961}, {"body", 963}, {"sidebktxt", 0}, {"menubktxt", 0}, {"progexp", 1318}, {"expauth", 25808},
        {"locale", 0}};

    // The cuts fall before the first text, among the texts that have no default, right after
    // "feedback" (35 blocks) and right after "body" (52 blocks). Each leaves a different set of
    // texts for the reader to fill in.
    for (const int blocks : {0, 20, RegInfoIndex("feedback") + 1, RegInfoIndex("body") + 1}) {
        SCOPED_TRACE(blocks);
        cRegInfo reg;
        // Texts the reader does not reach or give a default keep their values.
        ReadNumbered(reg);
        RecordStream in(NumberedRegInfoRecord(blocks) + "*ELE 61\n");
        EXPECT_NE(RECORD_EOF, reg.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(u"*ELE 61\r\n"), in.line);

        const std::vector<CString> texts = RegInfoTexts(reg);
        // Texts before "lang" have no default, so they keep what they held even when the record is
        // shorter. With 0 blocks that covers the first 29; with 35 blocks the record itself
        // supplies the first 35.
        for (int i = 0; i < std::max(blocks, RegInfoIndex("lang")); ++i)
            EXPECT_EQ(NumberedRegInfoText(i + 1), texts[i]) << kRegInfoTags[i];
        for (const Older& o : older) {
            const int i = RegInfoIndex(o.tag);
            // A text the record does reach must not be overwritten by its default, so it is left
            // to the loop above.
            if (i >= blocks) {
                EXPECT_EQ(o.id ? Res(o.id) : CString(), texts[i]) << o.tag;
            }
        }
    }
}

TEST(cRegInfo, ScoreWordsGetASeparatingBlankWhenShort)
{
    // A blank is added to short score words so that the number behind them does not stick to them:
    // "abcde" gets one, "abcdef" with six characters does not. "abcd " already ends in a blank and
    // stays, yet a single blank still gets a second one, and an empty text becomes one blank.
    const std::pair<const char*, const char16_t*> cases[] = {
        {"", u" "},
        {" ", u"  "},
        {"x", u"x "},
        {"abc", u"abc "},
        {"abcd ", u"abcd "},
        {"abcde", u"abcde "},
        {"abcdef", u"abcdef"},
        {"Your score:", u"Your score:"},
        {"a&nbsp;", u"a&nbsp;"},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        std::string bytes = kNumberLine;
        // Blocks are counted, not looked up, so the 13 texts in front need their tags, though
        // empty, to bring score_info into its place.
        for (int i = 0; i < RegInfoIndex("score_info"); ++i)
            bytes += "*" + kRegInfoTags[i] + "\n";
        bytes += std::string("*score_info\n") + stored + "\n*mastery\nm\n";
        RecordStream in(bytes);
        cRegInfo reg;
        reg.ReadText(in.get(), in.line);
        EXPECT_EQ(CString(expected), reg.score_info);
        // The text behind it shows that an empty score line did not shift the blocks that follow.
        EXPECT_EQ(CString(u"m"), reg.mastery);
    }
}

TEST(cRegInfo, TextsLoseTheirLineEndsAndEmptyTextsKeepTheirTags)
{
    cRegInfo reg;
    // Three kinds of line end to lose: CR LF after a longer text, a bare LF, and a text that is
    // nothing but a line end. The inner CR LF of reg_instr stays and makes two lines in the file.
    reg.reg_instr = u"First line\r\nSecond line\r\n";
    reg.reg_txt = u"Ends with a feed\n";
    reg.missed = u"\r\n";
    const std::string bytes = Record(reg);
    EXPECT_NE(std::string::npos, bytes.find("*reg_instr\nFirst line\nSecond line\n*reg_vertit\n"));
    EXPECT_NE(std::string::npos, bytes.find("*reg_txt\nEnds with a feed\n*submit_txt\n"));
    // An empty text is written as its tag alone, because the reader counts blocks and a missing
    // one would move each later text up by one. The locale is last, so nothing shifts when it is
    // left out.
    EXPECT_NE(std::string::npos, bytes.find("*expauth\n"));
    EXPECT_EQ(std::string::npos, bytes.find("*locale"));

    RecordStream in(bytes);
    cRegInfo copy;
    EXPECT_EQ(RECORD_EOF, copy.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"First line\r\nSecond line"), copy.reg_instr);
    EXPECT_EQ(CString(u"Ends with a feed"), copy.reg_txt);
    EXPECT_TRUE(copy.missed.IsEmpty());
    EXPECT_TRUE(copy.locale.IsEmpty());

    reg.locale = u"de-DE";
    const std::string withLocale = Record(reg);
    const std::string tail = "\n*expauth\n*locale\nde-DE\n";
    // Only the end of the record is compared: the locale follows the empty expauth block and
    // closes the record. The subtraction needs a record at least as long as the tail, as substr
    // throws otherwise.
    EXPECT_EQ(tail, withLocale.substr(withLocale.size() - tail.size()));
}

TEST(cRegInfo, StoredLinesThatBeginWithAStarKeepTheLaterTextsInPlace)
{
    cRegInfo reg;
    ReadNumbered(reg);
    // A line that begins with a star would be taken for the tag of the next block. The writer puts
    // a blank in front of it; the second line has its stars further in and is written unchanged.
    reg.reg_instr = u"*Important:* read this\r\nthen *this*";
    reg.passwd = u"*secret";
    RecordStream in(Record(reg));
    cRegInfo copy;
    copy.ReadText(in.get(), in.line);
    // The blank in front is what the file keeps of the star line; HTML
    // shows it as before.
    EXPECT_EQ(CString(u" *Important:* read this\r\nthen *this*"), copy.reg_instr);
    EXPECT_EQ(CString(u" *secret"), copy.passwd);
    const std::vector<CString> texts = RegInfoTexts(copy);
    // Starts right behind reg_instr, the later of the two changed texts. Had a star line been read
    // as a tag, the texts from here on would be off by one and the numbers would show it.
    for (int i = RegInfoIndex("reg_vertit"); i < RegInfoIndex("locale"); ++i)
        EXPECT_EQ(NumberedRegInfoText(i + 1), texts[i]) << kRegInfoTags[i];
}

TEST(cRegInfo, MalformedRecordsNeverCrash)
{
    // Headers cut off at several points, letters where numbers belong, numbers too long for their
    // fields, a text line before the first tag, and empty lines with no block to go into.
    const char* const cases[] = {
        "*ELE 59",
        "*ELE 59\n",
        "*ELE",
        "*E",
        "*ELE 59 zz yy\n*a\n*b",
        "*ELE 59 ffffffffff 99999999999999999999 -1\n*course_id\nx\n",
        "*ELE 59 0 0 0 1 0 0 0\nno tag line first\nsecond\n*ELE 61\n",
        "*ELE 59 0\n\n\n\n",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        RecordStream in(bytes);
        cRegInfo reg;
        const int status = reg.ReadText(in.get(), in.line);
        // Whatever the record holds, the reader may stop only at the end of the file or on the
        // header of another record. A stop anywhere else would leave the caller in the middle of
        // this one.
        EXPECT_TRUE(status == RECORD_EOF || IsRecordHeader(in.line));
        // The output does not matter; the call checks that an element filled from such a record
        // can still be written.
        Record(reg);
    }
}

TEST_F(RegInfoWithResources, SetDefaults)
{
    cRegInfo reg;
    // Filled first, so that the texts SetDefaults keeps can be told from those it empties or
    // loads.
    ReadNumbered(reg);
    reg.iSrvOpt1 = reg.iSrvOpt3 = 2;
    reg.SetDefaults();

    EXPECT_EQ(0xFFFFFFu, reg.clrRegTitle);
    for (int value : {reg.iLoginOnly, reg.iRegOptA, reg.iSrvOpt1, reg.iSrvOpt2, reg.iRegValue, reg.iSrvOpt3,
             reg.iSrvOpt4, reg.iSrvOpt5, reg.iRegOptB})
        EXPECT_EQ(0, value);

    const std::vector<CString> texts = RegInfoTexts(reg);
    // The course id and the two menu texts survive a reset. That differs from reading an older
    // record, where sidebktxt and menubktxt are emptied.
    for (const char* kept : {"course_id", "sidebktxt", "menubktxt"})
        EXPECT_EQ(NumberedRegInfoText(RegInfoIndex(kept) + 1), texts[RegInfoIndex(kept)]) << kept;
    for (const char* emptied : {"passwd", "rep_pw", "locale"})
        EXPECT_TRUE(texts[RegInfoIndex(emptied)].IsEmpty()) << emptied;
    const std::pair<const char*, UINT> loaded[] = {{"reg_tit", 14605}, {"reg_instr", 14610}, {"missed", 14630},
        {"reg_txt", 14650}, {"false_txt", 191}, {"true_txt", 190}, {"lang", 101}, {"doctype", 106},
        {"feedback", 23909}, {"charset", 25130}, {"survey", 5628}, {"szExt", 5608}, {"html", 961},
        {"progauth", 1316}, {"expauth", 25808}};
    for (const auto& [tag, id] : loaded) {
        // A missing string resource would give an empty text on both sides and let the next check
        // pass, so the resource itself is checked first.
        EXPECT_FALSE(Res(id).IsEmpty()) << id;
        EXPECT_EQ(Res(id), texts[RegInfoIndex(tag)]) << tag;
    }
}

class RegInfoWithDocument : public WithTestFolder {
protected:
    void SetUp() override
    {
        // The strings are loaded before the document is made. A fatal failure in SetUp also keeps
        // the test body from running, so no test uses a null `doc`.
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }
    // A member of the derived fixture, so the document is destroyed before the base that holds the
    // test folder.
    std::unique_ptr<CTovrin1Doc> doc;
};

// The labels of the plain text in their order; from gradebtn on a colon and
// a blank stand between label and text, also where the label has no colon of
// its own.
const std::pair<const char*, UINT> kPlainJoined[] = {{"passwd", 14601}, {"reg_tit", 14604},
    {"reg_instr", 14660}, {"reg_vertit", 14606}, {"reg_verinstr", 14608}, {"reg_retitle", 24333},
    {"reg_retext", 24335}, {"reg_reinstr", 24337}, {"reg_renew", 24339}, {"fail_tit", 14611},
    {"surv_tit", 14613}, {"surv_txt", 14615}, {"storetim_tit", 14617}, {"storetim_txt", 14619},
    {"score_tit", 14621}, {"score_txt", 14623}, {"score_info", 14625}, {"mastery", 14627}, {"failed", 25110},
    {"last_txt", 14631}, {"first_txt", 14633}, {"user_text", 14635}, {"pass_txt", 14637}, {"cook_txt", 14639},
    {"reg_txt", 14649}, {"submit_txt", 14641}, {"next_txt", 14643}, {"back_txt", 14645}, {"grade_txt", 14647},
    {"false_txt", 25271}, {"true_txt", 25272}, {"rep_pw", 15828}, {"questno", 23904}, {"youans", 23906},
    {"corrans", 23908}, {"feedback", 23910}, {"charset", 25131}, {"locale", 25885}};
// These labels are compared without their trailing colon, and ": " is added by hand, so a label
// may have a colon in the resource or not.
const std::pair<const char*, UINT> kPlainSpaced[] = {{"gradebtn", 25302}, {"hintshow", 25304},
    {"hinthide", 25306}, {"survey", 5628}, {"szExt", 5607}, {"resetOrder", 17434}, {"timeLimit", 5609},
    {"attemptLimit", 5614}, {"html", 964}, {"head", 965}, {"body", 966}, {"sidebktxt", 984},
    {"menubktxt", 987}, {"progauth", 1315}, {"progexp", 1317}, {"notauth", 25806}, {"expauth", 25810}};

TEST_F(RegInfoWithDocument, PlainTextMasksThePasswords)
{
    cRegInfo reg;
    ReadNumbered(reg);
    // The passwords contain words that occur nowhere else in the expected text, so the two
    // searches at the end can find a leak.
    reg.passwd = u"open sesame";
    reg.rep_pw = u"report-2024";
    reg.iRegOptB = 0;

    // Registration text is added to what is already there, and a line feed goes in between because
    // "Before" has none. The hint's plain text, by contrast, replaces what it finds.
    CString out = u"Before";
    reg.GetPlainText(3, &out, doc.get());

    // The numbers set by ReadNumbered choose the head lines: iLoginOnly and iRegOptA are 1 and
    // pick 14598 and 14600, and iRegValue gives " 7". iRegOptB was set to 0 above, so its line,
    // 25812, is missing.
    CString expected = u"Before\n" + Res(14598) + u"\n" + Res(14600) + u"\n" + Res(5611) + u" 7\n" + Res(1075)
        + u": text1";
    const std::vector<CString> texts = RegInfoTexts(reg);
    for (const auto& [tag, id] : kPlainJoined) {
        // The mask has eight stars whatever the length: the eleven characters here and the two of
        // "pw" in the next test look the same, so the text does not give the length away either.
        const CString text = CString(tag) == u"passwd" || CString(tag) == u"rep_pw" ? CString(u"********")
                                                                                    : texts[RegInfoIndex(tag)];
        expected += u"\n" + Res(id) + text;
    }
    for (const auto& [tag, id] : kPlainSpaced) {
        CString label = Res(id);
        label.TrimRight(u':');
        expected += u"\n" + label + u": " + texts[RegInfoIndex(tag)];
    }
    // The next element's text starts on a line of its own.
    expected += u"\n";
    EXPECT_EQ(expected, out);
    // Find gives -1 when nothing is found. This holds the masking on its own, even if the way
    // `expected` is built above is changed one day.
    EXPECT_EQ(-1, out.Find(u"sesame"));
    EXPECT_EQ(-1, out.Find(u"report-2024"));
}

TEST_F(RegInfoWithDocument, PlainTextHeadLines)
{
    doc->szCourseName = u"Safety 101";
    struct Case {
        const char* name;
        int loginOnly, optA, optB, value;
        const char16_t* courseId;
        const char16_t* passwd;
        CString head;
    };
    // A course id of blanks, tabs and line ends counts as empty and the course name stands in for
    // it. An iRegValue of 0 leaves its line out. An empty password shows the bare label without
    // stars, so a reader can see that none is set.
    const Case cases[] = {
        {"defaults, blank course id", 0, 0, 0, 0, u" \t\n", u"",
            Res(14597) + u"\n" + Res(14599) + u"\n" + Res(1075) + u": Safety 101\n" + Res(14601) + u"\n"},
        {"options", 1, 1, 1, 3, u"SAFE", u"pw",
            Res(14598) + u"\n" + Res(14600) + u"\n" + Res(25812) + u"\n" + Res(5611) + u" 3\n" + Res(1075)
                + u": SAFE\n" + Res(14601) + u"********\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cRegInfo reg;
        reg.iLoginOnly = c.loginOnly;
        reg.iRegOptA = c.optA;
        reg.iRegOptB = c.optB;
        reg.iRegValue = c.value;
        reg.course_id = c.courseId;
        reg.passwd = c.passwd;
        CString out;
        reg.GetPlainText(0, &out, doc.get());
        // Compares just the head; the texts that follow are the subject of the test above.
        EXPECT_EQ(c.head, out.Left(c.head.GetLength()));
    }
}

TEST(cRegInfo, LabelledTextCarriesNoTexts)
{
    cRegInfo reg;
    reg.passwd = u"secret";
    reg.rep_pw = u"secret";
    // The element offers no labelled fields, so neither password can get out this way. The stale
    // entry must go as well, or a caller would take it for a field of this element.
    cTextFieldArray fields = {{1, u"stale"}};
    EXPECT_FALSE(reg.GetTextFields(fields));
    EXPECT_TRUE(fields.empty());
}

TEST_F(RegInfoWithResources, TextPasses)
{
    // The label of each text the passes show, in their order; the two
    // marked false are only in the find-and-replace pass.
    struct Step {
        const char* tag;
        UINT label;
        bool spelling;
    };
    // The spelling pass leaves out charset, locale and szExt, which hold codes and not prose. The
    // course id, both passwords, missed, lang and doctype are not in the list, so neither pass
    // shows them.
    const Step steps[] = {{"reg_tit", 14604, true}, {"reg_instr", 14660, true}, {"reg_vertit", 14606, true},
        {"reg_verinstr", 14608, true}, {"reg_retitle", 24333, true}, {"reg_retext", 24335, true},
        {"reg_reinstr", 24337, true}, {"reg_renew", 24339, true}, {"fail_tit", 14611, true},
        {"surv_tit", 14613, true}, {"surv_txt", 14615, true}, {"storetim_tit", 14617, true},
        {"storetim_txt", 14619, true}, {"score_tit", 14621, true}, {"score_txt", 14623, true},
        {"score_info", 14625, true}, {"mastery", 14627, true}, {"failed", 25110, true},
        {"last_txt", 14631, true}, {"first_txt", 14633, true}, {"user_text", 14635, true},
        {"pass_txt", 14637, true}, {"cook_txt", 14639, true}, {"reg_txt", 14649, true},
        {"submit_txt", 14641, true}, {"next_txt", 14643, true}, {"back_txt", 14645, true},
        {"grade_txt", 14647, true}, {"false_txt", 25271, true}, {"true_txt", 25272, true},
        {"questno", 23904, true}, {"youans", 23906, true}, {"corrans", 23908, true}, {"feedback", 23910, true},
        {"charset", 25131, false}, {"locale", 25885, false}, {"gradebtn", 25302, true},
        {"hintshow", 25304, true}, {"hinthide", 25306, true}, {"survey", 5628, true}, {"szExt", 5607, false},
        {"resetOrder", 17434, true}, {"timeLimit", 5609, true}, {"attemptLimit", 5614, true},
        {"html", 964, true}, {"head", 965, true}, {"body", 966, true}, {"sidebktxt", 984, true},
        {"menubktxt", 987, true}, {"progauth", 1315, true}, {"progexp", 1317, true}, {"notauth", 25806, true},
        {"expauth", 25810, true}};

    for (const bool spelling : {true, false}) {
        SCOPED_TRACE(spelling ? "spelling" : "find and replace");
        cRegInfo reg;
        ReadNumbered(reg);
        // Taken before the pass runs, since the pass changes reg_tit and the dialog has to be
        // compared with the text as it was shown.
        const std::vector<CString> texts = RegInfoTexts(reg);
        // One answer for the first text, which is reg_tit; the script has none for the rest, and
        // the pass still runs to its end.
        ScriptedPassDlg dlg({{1, CString(u"edited")}});
        const int result = spelling ? reg.SpellCheck(&dlg, nullptr, u"1.2 ") : reg.EditText(&dlg, nullptr, u"1.2 ");
        EXPECT_EQ(TEXTPASS_DONE, result);

        std::vector<ScriptedPassDlg::Shown> expected;
        for (const Step& s : steps)
            if (s.spelling || !spelling)
                expected.push_back({Res(s.label), texts[RegInfoIndex(s.tag)]});
        // Fatal, because the loop below uses the same index for both lists.
        ASSERT_EQ(expected.size(), dlg.shown.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i].caption, dlg.shown[i].caption) << i;
            EXPECT_EQ(expected[i].text, dlg.shown[i].text) << i;
        }
        EXPECT_EQ(CString(u"edited"), reg.reg_tit);
    }
}

TEST(cRegInfo, CancelledPassStopsAndKeepsTheTextsBefore)
{
    cRegInfo reg;
    reg.reg_tit = u"a";
    reg.reg_instr = u"b";
    reg.reg_vertit = u"c";
    // The first answer accepts with a new text, the second cancels. The "B" that comes with the
    // cancel is dropped, the third text is not shown, and the change already made to reg_tit is
    // not undone.
    ScriptedPassDlg dlg({{1, CString(u"A")}, {2, CString(u"B")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, reg.EditText(&dlg, nullptr, CString()));
    EXPECT_EQ(2u, dlg.shown.size());
    EXPECT_EQ(CString(u"A"), reg.reg_tit);
    EXPECT_EQ(CString(u"b"), reg.reg_instr);
}

} // namespace
