// Site texts: positional reading of the tagged blocks, older records, stored
// lines that begin with "*", plain text, the text passes and the lookup by
// tag.

#include "ElemTestKit.h"

#include "model/elements/cTxtList.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace elemtest;

namespace {

// The tags in record order.
const std::vector<std::string> kTxtListTags = {"remember", "loadlast", "home", "faq", "help", "index", "click",
    "tocontinue", "copyright", "by", "rightsreserved", "noframes", "trythis", "quiz", "tellmore", "testpage",
    "stepbs", "sbs2", "nojava", "itstrue", "tip", "glossary", "glossinstr", "glossnofrm", "clickforans",
    "quizans", "tstnojs", "and", "tstenablejs", "tstscorehere", "step", "instruction", "whatitlooks", "coursemap",
    "freqquest", "faqintro", "categories", "faqquestions", "faqanswers", "answer", "contact", "constdtitle",
    "clickhere", "mousehere", "commit", "optional", "exitau", "finished", "audio", "netlink"};

int TxtListIndex(const char* tag)
{
    const auto it = std::find(kTxtListTags.begin(), kTxtListTags.end(), tag);
    // The check is non-fatal, so an unknown tag is reported but still returns 50, one past the
    // last valid index.
    EXPECT_NE(kTxtListTags.end(), it) << tag;
    return static_cast<int>(it - kTxtListTags.begin());
}

// A record whose n-th block holds the line "text<n>" (n from 1).
std::string NumberedTxtListRecord(int blocks, bool otherTags = false, const char* numbers = " 1 6")
{
    // The numbers string brings its own leading space, so an empty one gives the bare header "*ELE
    // 323".
    std::string bytes = std::string("*ELE 323") + numbers + "\n";
    // With own tags, blocks may be at most 50, because the tag table is indexed without a check.
    // With otherTags every block is headed "*x", so only its position can tell the reader which
    // text it is.
    for (int i = 0; i < blocks; ++i)
        bytes += "*" + (otherTags ? std::string("x") : kTxtListTags[i]) + "\ntext" + std::to_string(i + 1) + "\n";
    return bytes;
}

// The record bytes end lines with "\n", but the reader hands texts over with "\r\n", so block 3 is
// expected as "text3\r\n".
CString NumberedTxtListText(int n)
{
    CString text;
    text.Format(u"text%d\r\n", n);
    return text;
}

// Fetches the texts through the public lookup, in record order, so that entry i belongs to
// kTxtListTags[i]. A failed lookup still pushes an empty text, which keeps the later entries
// aligned.
std::vector<CString> TxtListTexts(const cTxtList& list)
{
    std::vector<CString> texts;
    for (const std::string& tag : kTxtListTags) {
        CString text;
        EXPECT_TRUE(list.GetTagText(CString(("*" + tag).c_str()), text)) << tag;
        texts.push_back(text);
    }
    return texts;
}

TEST(cTxtList, RecordOfANewElement)
{
    // An empty text still writes its tag line. Since blocks are read by position, leaving one out
    // would shift every later text.
    cTxtList list;
    std::string expected = "*ELE 323 0 0\n";
    for (const std::string& tag : kTxtListTags)
        expected += "*" + tag + "\n";
    EXPECT_EQ(expected, Record(list));
    // With iSave at 0 the element writes nothing at all, not even its header.
    list.iSave = 0;
    EXPECT_EQ("", Record(list));
}

TEST(cTxtList, ReaderTakesBlocksByPositionAndKeepsLineEnds)
{
    for (const bool otherTags : {false, true}) {
        SCOPED_TRACE(otherTags ? "other tags" : "own tags");
        // The header of the next record ends the last block. The reader must stop there and leave
        // that line in in.line for its caller, which is why the result is not RECORD_EOF.
        RecordStream in(NumberedTxtListRecord(cTxtList::kTextCount, otherTags) + "*ELE 61\n");
        cTxtList list;
        EXPECT_NE(RECORD_EOF, list.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(u"*ELE 61\r\n"), in.line);
        EXPECT_EQ(1, list.iInstrPage);
        EXPECT_EQ(6, list.iTxtFlags);
        const std::vector<CString> texts = TxtListTexts(list);
        for (int i = 0; i < cTxtList::kTextCount; ++i)
            EXPECT_EQ(NumberedTxtListText(i + 1), texts[i]) << kTxtListTags[i];
    }
}

TEST(cTxtList, NumberLine)
{
    // The two numbers behave differently when they can't be read: the first keeps its earlier
    // value, the second becomes 0. In " x 4" the bad first word doesn't stop the second from being
    // read as 4.
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"", {9, 0}},
        {" 1", {1, 0}},
        {" 0 4", {0, 4}},
        {" x 4", {9, 4}},
    };
    for (const auto& [numbers, expected] : cases) {
        SCOPED_TRACE(numbers);
        RecordStream in(NumberedTxtListRecord(0, false, numbers));
        cTxtList list;
        // Both fields start at 9, a value no input contains, so that a kept value can be told from
        // one that was reset.
        list.iInstrPage = 9;
        list.iTxtFlags = 9;
        EXPECT_EQ(RECORD_EOF, list.ReadText(in.get(), in.line));
        EXPECT_EQ(expected.first, list.iInstrPage);
        EXPECT_EQ(expected.second, list.iTxtFlags);
    }
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that compare with Res()
// texts run under this fixture's own name.
class TxtListWithResources : public WithResources {};

TEST_F(TxtListWithResources, OlderRecordsGetTheLaterTextsDefaults)
{
    // These six are the last tags in record order. When a record ends before them they get a
    // resource text, while any earlier missing text stays empty.
    const std::pair<const char*, UINT> older[] = {{"commit", 15796}, {"optional", 15797}, {"exitau", 329},
        {"finished", 15821}, {"audio", 15848}, {"netlink", 14518}};
    // The block counts are 0, 1, 44 and 46. With 44 the record stops just before "commit", so all
    // six defaults apply; with 46 "commit" and "optional" come from the record and the other four
    // are defaults.
    for (const int blocks : {0, 1, TxtListIndex("mousehere") + 1, TxtListIndex("optional") + 1}) {
        SCOPED_TRACE(blocks);
        RecordStream in(NumberedTxtListRecord(blocks) + "*ELE 61\n");
        cTxtList list;
        EXPECT_NE(RECORD_EOF, list.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(u"*ELE 61\r\n"), in.line);
        const std::vector<CString> texts = TxtListTexts(list);
        for (int i = 0; i < TxtListIndex("commit"); ++i)
            EXPECT_EQ(i < blocks ? NumberedTxtListText(i + 1) : CString(), texts[i]) << kTxtListTags[i];
        for (const auto& [tag, id] : older) {
            const int i = TxtListIndex(tag);
            // Without this check a resource that failed to load would compare equal to a text left
            // empty, and the next line would prove nothing.
            EXPECT_FALSE(Res(id).IsEmpty()) << id;
            EXPECT_EQ(i < blocks ? NumberedTxtListText(i + 1) : Res(id), texts[i]) << tag;
        }
    }
}

TEST(cTxtList, RecordReadsBackUnchanged)
{
    cTxtList list;
    RecordStream first(NumberedTxtListRecord(cTxtList::kTextCount));
    list.ReadText(first.get(), first.line);
    // The three texts cover the line-end cases: home has no final line end and gains one in the
    // record, the empty faq writes only its tag, and tip already ends in "\n" and gets no second
    // one.
    list.home = u"Start\r\n<b>here</b>";
    list.faq = u"";
    list.tip = u"Hint\n";
    const std::string written = Record(list);
    EXPECT_NE(std::string::npos, written.find("*home\nStart\n<b>here</b>\n*faq\n*help\ntext5\n"));
    EXPECT_NE(std::string::npos, written.find("*tip\nHint\n*glossary\n"));

    RecordStream in(written);
    cTxtList copy;
    EXPECT_EQ(RECORD_EOF, copy.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"Start\r\n<b>here</b>\r\n"), copy.home);
    EXPECT_TRUE(copy.faq.IsEmpty());
    EXPECT_EQ(CString(u"Hint\r\n"), copy.tip);
    // The texts in memory may change on the first round trip, as home gains a final "\r\n", but
    // the written record must be stable from then on.
    EXPECT_EQ(written, Record(copy));
}

TEST(cTxtList, StoredLinesThatBeginWithAStarKeepTheLaterTextsInPlace)
{
    cTxtList list;
    RecordStream first(NumberedTxtListRecord(cTxtList::kTextCount));
    list.ReadText(first.get(), first.line);
    // Written as they are, these lines would look like the start of a new block and of a new
    // record. The writer puts a space before each star, and the space stays in the text when it is
    // read back.
    list.copyright = u"*\r\n*ELE 5\r\n";
    RecordStream in(Record(list));
    cTxtList copy;
    copy.ReadText(in.get(), in.line);
    EXPECT_EQ(CString(u" *\r\n *ELE 5\r\n"), copy.copyright);
    const std::vector<CString> texts = TxtListTexts(copy);
    for (int i = TxtListIndex("by"); i < cTxtList::kTextCount; ++i)
        EXPECT_EQ(NumberedTxtListText(i + 1), texts[i]) << kTxtListTags[i];
}

TEST(cTxtList, MalformedRecordsNeverCrash)
{
    // The inputs are a header without a line end, one without a type number, a block cut off after
    // its tag, lines before any tag, and an oversized and a negative number. Only the end-of-file
    // result is checked, not the values that were read.
    const char* const cases[] = {"*ELE 323", "*ELE", "*ELE 323 1 2\n*remember", "*ELE 323 1 2\nno tag\n\n\n",
        "*ELE 323 99999999999999999999 -5\n*a\n*b\n*c\n"};
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        RecordStream in(bytes);
        cTxtList list;
        EXPECT_EQ(RECORD_EOF, list.ReadText(in.get(), in.line));
        // The result is ignored; the call shows that a list filled from such input can still be
        // written.
        Record(list);
    }
}

TEST_F(TxtListWithResources, SetDefaults)
{
    const std::pair<const char*, UINT> defaults[] = {{"remember", 14457}, {"home", 4185}, {"faq", 4188},
        {"index", 4099}, {"quiz", 14450}, {"nojava", 14543}, {"tip", 14455}, {"and", 14477},
        {"faqintro", 14575}, {"answer", 14546}, {"contact", 4189}, {"mousehere", 14743}, {"commit", 15796},
        {"exitau", 329}, {"netlink", 14518}};
    cTxtList list;
    // Nonzero numbers first, so that the zeros expected below must come from SetDefaults.
    list.iInstrPage = 1;
    list.iTxtFlags = 7;
    list.SetDefaults();
    EXPECT_EQ(0, list.iInstrPage);
    EXPECT_EQ(0, list.iTxtFlags);
    const std::vector<CString> texts = TxtListTexts(list);
    for (const CString& text : texts)
        EXPECT_FALSE(text.IsEmpty());
    for (const auto& [tag, id] : defaults)
        EXPECT_EQ(Res(id), texts[TxtListIndex(tag)]) << tag;
}

TEST_F(TxtListWithResources, PlainText)
{
    cTxtList list;
    RecordStream first(NumberedTxtListRecord(cTxtList::kTextCount));
    list.ReadText(first.get(), first.line);
    // This is the one text without a final line end, so the output must add "\n" after it; the
    // others keep their own "\r\n".
    list.home = u"Home";

    // One label per text in record order. The 0 stands at "faqintro", which the plain text leaves
    // out entirely.
    const UINT labels[] = {14698, 14699, 14701, 14702, 14703, 14704, 14705, 14706, 14707, 14708, 14709, 14711,
        14712, 14713, 14714, 14715, 14716, 14717, 14718, 14719, 14720, 14721, 14722, 14723, 14724, 14725, 14726,
        14727, 14728, 14729, 14730, 14731, 14732, 14733, 14734, 0, 14736, 14737, 14738, 14739, 14740, 14741, 14742,
        14744, 15798, 328, 15801, 15822, 15844, 23912};
    const std::vector<CString> texts = TxtListTexts(list);
    CString allTexts;
    for (int i = 0; i < cTxtList::kTextCount; ++i)
        if (labels[i] != 0)
            allTexts += Res(labels[i]) + u": " + texts[i] + (texts[i].Right(1) == u"\n" ? u"" : u"\n");

    struct Case {
        int instrPage;
        int flags;
        CString head;
    };
    const Case cases[] = {
        {0, 0, CString()},
        {0, 2, CString()},
        {1, 1, Res(1172) + u"\n" + Res(1110) + u"\n"},
        {0, 7, Res(1110) + u"\n" + Res(1112) + u"\n"},
        {-1, 4, Res(1172) + u"\n" + Res(1112) + u"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        list.iInstrPage = c.instrPage;
        list.iTxtFlags = c.flags;
        // The earlier output has no line end, so GetPlainText must start a new line before adding
        // its own.
        CString out = u"Before";
        list.GetPlainText(0, &out, nullptr);
        EXPECT_EQ(u"Before\n" + c.head + allTexts, out);
    }
}

TEST_F(TxtListWithResources, TextPasses)
{
    for (const bool spelling : {true, false}) {
        cTxtList list;
        list.SetDefaults();
        // The member has a trailing underscore because "and" is an operator word in C++. Its
        // changed wording shows that the caption comes from the default and not from the current
        // text.
        list.and_ = u"and also";
        ScriptedPassDlg dlg({{1, CString(u"Start")}});
        EXPECT_EQ(TEXTPASS_DONE, spelling ? list.SpellCheck(&dlg, nullptr, u"1 ") : list.EditText(&dlg, nullptr, u"1 "));
        // This one has to be fatal, since the steps below index dlg.shown directly.
        ASSERT_EQ(static_cast<std::size_t>(cTxtList::kTextCount), dlg.shown.size());
        EXPECT_EQ(CString(u"Start"), list.remember);

        // Each text is captioned by its default wording in quotation marks;
        // the mouse-over hint comes right after the quiz answer heading.
        const std::pair<int, UINT> steps[] = {{0, 14457}, {2, 4185}, {25, 14470}, {26, 14743}, {27, 14476},
            {28, 14477}, {43, 14583}, {44, 15796}, {49, 14518}};
        for (const auto& [step, id] : steps)
            EXPECT_EQ(u"\"" + Res(id) + u"\"", dlg.shown[step].caption) << step;
        EXPECT_EQ(CString(u"and also"), dlg.shown[28].text);
    }

    // The second answer cancels the pass: no third text is shown, and the wording sent along with
    // the cancel is not stored.
    cTxtList list;
    ScriptedPassDlg dlg({{1, {}}, {2, CString(u"lost")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, list.EditText(&dlg, nullptr, CString()));
    EXPECT_EQ(2u, dlg.shown.size());
    EXPECT_TRUE(list.loadlast.IsEmpty());
}

TEST(cTxtList, LookupByTag)
{
    cTxtList list;
    list.faq = u"Questions";
    list.and_ = u"und";
    CString text = u"unchanged";
    EXPECT_TRUE(list.GetTagText(u"*faq", text));
    EXPECT_EQ(CString(u"Questions"), text);
    EXPECT_TRUE(list.GetTagText(u"*and", text));
    EXPECT_EQ(CString(u"und"), text);
    // The star is part of the key. A failed lookup returns false and leaves the output as it was,
    // here still "und" from the call before.
    EXPECT_FALSE(list.GetTagText(u"faq", text));
    EXPECT_FALSE(list.GetTagText(u"*passwd", text));
    EXPECT_EQ(CString(u"und"), text);
}

} // namespace
