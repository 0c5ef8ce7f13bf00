// The style-sheet choice, page heads, fonts, the printable version, the
// master record and the graphics set: their records' edge cases, plain
// text and text passes.

#include "ElemTestKit.h"

#include "model/elements/cCSS.h"
#include "model/elements/cFont.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cMaster.h"
#include "model/elements/cPrintable.h"

#include <array>

using namespace elemtest;

namespace {

// Gives the lines n<first> to n<first + count - 1>, each ending in a line feed: StyleSheetLines(1,
// 3) is "n1\nn2\nn3\n". The names are numbered so that a part filled from the wrong line shows up.
std::string StyleSheetLines(int first, int count)
{
    std::string lines;
    for (int i = first; i < first + count; ++i)
        lines += "n" + std::to_string(i) + "\n";
    return lines;
}

// The number of parts does not follow the record's count: counts of 12 and 8, and no count at all,
// are read alike. Up to ten name lines fill the parts in order, surplus lines are passed over, and
// parts without a line stay empty.
TEST(StyleSheetChoice, NameLinesFillUpToTenParts)
{
    struct Case {
        const char* name;
        std::string bytes;
        int names;  // n1, n2, ... fill this many parts
    };
    const Case cases[] = {
        {"ten", "*ELE 340 0 2 10 1\nsheet.css\n" + StyleSheetLines(1, 10), 10},
        {"twelve lines for a count of 12", "*ELE 340 0 2 12 1\nsheet.css\n" + StyleSheetLines(1, 12), 10},
        {"ten lines for a count of 8", "*ELE 340 0 2 8 1\nsheet.css\n" + StyleSheetLines(1, 10), 10},
        {"three", "*ELE 340 0 2 10 1\nsheet.css\n" + StyleSheetLines(1, 3), 3},
        {"no count", "*ELE 340 0 2\nsheet.css\n" + StyleSheetLines(1, 2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header of a following record shows where the reader stops. It must return something
        // other than RECORD_EOF and leave that header in in.line, which ends in \r\n although the
        // bytes hold a bare line feed.
        RecordStream in(c.bytes + "*ELE 10 1.0\n");
        cCSS css;
        EXPECT_NE(RECORD_EOF, css.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(u"*ELE 10 1.0\r\n"), in.line);
        EXPECT_EQ(CString(u"sheet.css"), css.szSheetName);
        EXPECT_EQ(2, css.iSheetMode);
        EXPECT_EQ(cCSS::kPartCount, css.iPartCount);
        for (int i = 0; i < cCSS::kPartCount; ++i) {
            // Part i takes name n(i + 1). With three names szPart[2] is n3, and szPart[3] onwards
            // must be empty.
            const CString expected = i < c.names ? CString("n" + std::to_string(i + 1)) : CString();
            EXPECT_EQ(expected, css.szPart[i]) << i;
        }
    }
}

// The letters do not follow the storage order, which is a, e, c, b, d, h, f, g, i, j: style B is
// kept in szPart[3] and style E in szPart[1]. Setters and getters must share this mapping, because
// the record has no letters and tells the parts apart by their line alone.
TEST(StyleSheetChoice, PartsAreKeptInTheirLetterOrder)
{
    cCSS css;
    css.SetStyleA(u"a");
    css.SetStyleB(u"b");
    css.SetStyleC(u"c");
    css.SetStyleD(u"d");
    css.SetStyleE(u"e");
    css.SetStyleF(u"f");
    css.SetStyleG(u"g");
    css.SetStyleH(u"h");
    css.SetStyleI(u"i");
    css.SetStyleJ(u"j");
    // The blank line after the header is the empty sheet name. It has to be written, or style A
    // would be read back as the name and each part would move up by one.
    EXPECT_EQ("*ELE 340 0 0 10 0\n\na\ne\nc\nb\nd\nh\nf\ng\ni\nj\n", Record(css));
    const std::array<CString, 10> got = {css.GetStyleA(), css.GetStyleB(), css.GetStyleC(), css.GetStyleD(),
        css.GetStyleE(), css.GetStyleF(), css.GetStyleG(), css.GetStyleH(), css.GetStyleI(), css.GetStyleJ()};
    const std::array<CString, 10> letters = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"};
    EXPECT_EQ(letters, got);
}

TEST(PageHead, Records)
{
    cHead head;
    EXPECT_EQ(HEAD, head.iType);
    // An empty head still writes two blank lines, one each for szText2 and szText3, which are
    // found by position. The empty szText adds no line.
    EXPECT_EQ("*ELE 62 0 0\n\n\n", Record(head));

    // The first two lines go to szText2 and szText3 without their line ends, whether these are
    // \r\n or \n. Everything after them becomes szText, with \r\n after each line. No header
    // follows, so the reader returns RECORD_EOF.
    RecordStream in("*ELE 63 1 1\nsecond\r\nthird\n<b>x</b>\n<i>y</i>\n");
    cHead read(HTMLHEAD);
    read.szText2 = u"old";
    EXPECT_EQ(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(1, read.iNoTopNav);
    EXPECT_EQ(1, read.iOption2);
    EXPECT_EQ(CString(u"second"), read.szText2);
    EXPECT_EQ(CString(u"third"), read.szText3);
    EXPECT_EQ(CString(u"<b>x</b>\r\n<i>y</i>\r\n"), read.szText);

    // The next header comes at once, so there are no text lines. The reader must not take that
    // header for szText2, and it must clear the old texts instead of leaving them in an element
    // that is read again.
    RecordStream empty("*ELE 62 0 0\n*ELE 62 0 0\n");
    cHead none;
    none.szText2 = u"old";
    none.szText3 = u"old";
    EXPECT_NE(RECORD_EOF, none.ReadText(empty.get(), empty.line));
    EXPECT_TRUE(none.szText2.IsEmpty());
    EXPECT_TRUE(none.szText3.IsEmpty());
}

class PageHeadTexts : public WithResources {};

TEST_F(PageHeadTexts, PlainTextShowsTheTextsThatAreThere)
{
    struct Case {
        const char16_t* text;
        const char16_t* text2;
        const char16_t* text3;
        CString expected;
    };
    const CString html = Res(16824);
    const CString second = Res(16825);
    const CString third = Res(16844);
    // The order shown is szText3, szText, szText2, which is not the order of the record. The first
    // two each start with a line feed of their own, while szText2 does not. A text that ends in
    // \r\n keeps it and still gets the closing line feed.
    const Case cases[] = {
        {u"", u"", u"", u""},
        {u"", u"two", u"", second + u": two\n"},
        {u"<meta>\r\n", u"", u"", u"\n" + html + u": <meta>\r\n\n"},
        {u"<meta>", u"two", u"three",
            u"\n" + third + u": three\n" + u"\n" + html + u": <meta>\n" + second + u": two\n"},
    };
    for (const Case& c : cases) {
        cHead head;
        head.szText = c.text;
        head.szText2 = c.text2;
        head.szText3 = c.text3;
        // The old content shows that GetPlainText replaces the string: with three empty texts the
        // result is empty, not "replaced".
        CString out = u"replaced";
        head.GetPlainText(0, &out, nullptr);
        EXPECT_EQ(c.expected, out);
    }
}

TEST_F(PageHeadTexts, Passes)
{
    cHead head;
    head.szText = u"html";
    head.szText2 = u"two";
    head.szText3 = u"three";

    // The spelling pass shows the HTML text alone, while the editing pass below goes through
    // szText2, szText3 and szText. Reply 1 with a text stores that text in the element. The
    // caption is the bare label, without the "2.1 " passed in.
    ScriptedPassDlg spell({{1, CString(u"HTML")}});
    EXPECT_EQ(TEXTPASS_DONE, head.SpellCheck(&spell, nullptr, u"2.1 "));
    ASSERT_EQ(1u, spell.shown.size());
    EXPECT_EQ(Res(16824), spell.shown[0].caption);
    EXPECT_EQ(CString(u"HTML"), head.szText);

    ScriptedPassDlg edit;
    EXPECT_EQ(TEXTPASS_DONE, head.EditText(&edit, nullptr, u"2.1 "));
    std::vector<std::pair<CString, CString>> shown;
    for (const auto& s : edit.shown)
        shown.emplace_back(s.caption, s.text);
    const std::vector<std::pair<CString, CString>> expected = {
        {Res(16825), u"two"}, {Res(16844), u"three"}, {Res(16824), u"HTML"}};
    EXPECT_EQ(expected, shown);

    // The first text is accepted and the second reply, 2, cancels. The pass ends there, so two
    // texts have been shown and the third never appears.
    ScriptedPassDlg cancel({{1, {}}, {2, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.EditText(&cancel, nullptr, u""));
    EXPECT_EQ(2u, cancel.shown.size());
}

TEST(Font, Records)
{
    cFont font;
    EXPECT_EQ(FONT, font.iType);
    // The colours are hexadecimal; the link colour's default is ee0000.
    EXPECT_EQ("*ELE 65 0 ee0000 8b1a55 ff 0\n\n\n", Record(font));

    // The closing markup's lines are joined.
    RecordStream in("*ELE 66 ff 1 2 3 1\n<font color=\"red\">\n</b>\r\n</font>\n*ELE 68 0 0 0 0 0\n");
    cFont side(FONT2);
    side.szClose = u"old";
    // The first line is the opening markup, and all lines up to the next header form the closing
    // one. Their line ends are dropped, so "</b>\r\n</font>" becomes "</b></font>" and replaces
    // the old value.
    EXPECT_NE(RECORD_EOF, side.ReadText(in.get(), in.line));
    EXPECT_EQ(0xFFu, side.clrText);
    EXPECT_EQ(1u, side.clrLink);
    EXPECT_EQ(3u, side.clrHover);
    EXPECT_EQ(1, side.iMarkup);
    EXPECT_EQ(CString(u"<font color=\"red\">"), side.GetText());
    EXPECT_EQ(CString(u"</b></font>"), side.GetText2());

    side.iSave = 0;
    // Reset brings back the default colours and empties both markups but keeps the type. The
    // record therefore still starts with 66, not with the 65 of a plain FONT.
    side.Reset();
    EXPECT_EQ(FONT2, side.iType);
    EXPECT_EQ("*ELE 66 0 ee0000 8b1a55 ff 0\n\n\n", Record(side));
}

TEST(Printable, Records)
{
    cPrintable printable;
    // The first line holds the fourteen options, which default to 1 except for the first, 0, and
    // the tenth, -1. The second holds the chapter flags, two by default, each followed by a blank.
    EXPECT_EQ("*ELE 71\n0 1 1 1 1 1 1 1 1 -1 1 1 1 1\n1 1 \n", Record(printable));

    struct Case {
        const char* name;
        const char* bytes;
        std::vector<int> flags;
        int firstOption;
    };
    // A flags line sets both the number of flags and their values, so three flags become two in
    // the first case. Without such a line the three stay but turn to 1. From a flag that does not
    // scan onwards all are 1: "0 x 0 0 " gives 0, 1, 1, 1. The blank after the last flag may be
    // absent, and later lines are skipped.
    const Case cases[] = {
        {"two chapters", "*ELE 71\n5 1 1 1 1 1 1 1 1 -1 1 1 1 1\n1 0 \n", {1, 0}, 5},
        {"no flags line", "*ELE 71\n5 1 1\n", {1, 1, 1}, 5},
        {"no options line", "*ELE 71\n", {1, 1, 1}, 0},
        {"a flag that does not scan", "*ELE 71\n0\n0 x 0 0 \n", {0, 1, 1, 1}, 0},
        {"no blank after the last flag", "*ELE 71\n0\n0 1 0\n", {0, 1, 0}, 0},
        {"lines after the flags", "*ELE 71\n0\n0 \nstray\n", {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(std::string(c.bytes) + "*ELE 10 1.0\n");
        cPrintable read;
        // Three zeros tell the outcomes apart: flags left alone would stay 0, and flags set back
        // to their default become 1.
        read.iChapPrint = {0, 0, 0};
        EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(u"*ELE 10 1.0\r\n"), in.line);
        EXPECT_EQ(c.flags, read.iChapPrint);
        EXPECT_EQ(c.firstOption, read.iOptions[0]);
    }
}

// A chapter without a flag counts as printed, so reading index 5 or -1 gives 1. Setting index 4
// extends the two default flags to five and fills the gap at 2 and 3 with 1. Setting a negative
// index changes nothing.
TEST(Printable, ChapterFlagsGrowWithTheChapters)
{
    cPrintable printable;
    EXPECT_EQ(1, printable.GetChapPrint(5));
    EXPECT_EQ(1, printable.GetChapPrint(-1));
    printable.SetChapPrint(4, 0);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 0}), printable.iChapPrint);
    EXPECT_EQ(0, printable.GetChapPrint(4));
    printable.SetChapPrint(-2, 0);
    EXPECT_EQ(5u, printable.iChapPrint.size());
}

// The record ends after its first text line. The other three texts must come out empty, not keep
// what the element held before.
TEST(Master, ReaderEmptiesWhatTheRecordLacks)
{
    RecordStream in("*ELE 343\npic.png\n*ELE 10 1.0\n");
    cMaster master;
    master.szPicture2 = u"old";
    master.szMasterName = u"old";
    master.szDescription = u"old";
    EXPECT_NE(RECORD_EOF, master.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"pic.png"), master.szPicture1);
    EXPECT_TRUE(master.szPicture2.IsEmpty());
    EXPECT_TRUE(master.szMasterName.IsEmpty());
    EXPECT_TRUE(master.szDescription.IsEmpty());
}

TEST(GraphicsSet, Record)
{
    cGraphSet set;
    set.szSetName = u"ocean";
    set.iOpt[1] = 3;
    set.iFrom[0] = cGraphSet::FROM_SET;
    set.szFile[0] = u"backbtn0.gif";
    // The header gives the slot count 59, the colour in decimal (16777215 is 0xFFFFFF) and the
    // eight options. Then come the set name, the numbers line and one line for each slot. An empty
    // slot is written as "0 " so that later slots keep their position.
    std::string expected = "*ELE 51 59 16777215 0 3 0 0 0 0 0 0\nocean\n0 \n2 backbtn0.gif\n";
    for (int i = 1; i < cGraphSet::kSlotCount; ++i)
        expected += "0 \n";
    EXPECT_EQ(expected, Record(set));
}

TEST(GraphicsSet, SlotLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        int filled;  // slots read from the lines "1 s0", "1 s1", ...
    };
    // These 61 lines are two more than there are slots, so a reader that trusts the count of 61
    // would run past the arrays. The slots filled are limited by both the count and 59. No count
    // means all slots, a negative one means none, and iCount is 59 afterwards in each case.
    std::string many;
    for (int i = 0; i < 61; ++i)
        many += "1 s" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"count above the slots", "*ELE 51 61 255 0 0 0 0 0 0 0 0\nset\n1 set/1.gif\n" + many, 59},
        {"count below the lines", "*ELE 51 3 255 0 0 0 0 0 0 0 0\nset\n1 set/1.gif\n" + many, 3},
        {"no count", "*ELE 51\nset\n1 set/1.gif\n" + many, 59},
        {"negative count", "*ELE 51 -4 255\nset\n1 set/1.gif\n" + many, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes + "*ELE 10 1.0\n");
        cGraphSet set;
        EXPECT_NE(RECORD_EOF, set.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(u"*ELE 10 1.0\r\n"), in.line);
        EXPECT_EQ(cGraphSet::kSlotCount, set.iCount);
        EXPECT_EQ(CString(u"set"), set.szSetName);
        EXPECT_EQ(1, set.iNumbersFrom);
        EXPECT_EQ(CString(u"set/1.gif"), set.szNumbers);
        for (int i = 0; i < cGraphSet::kSlotCount; ++i) {
            const bool filled = i < c.filled;
            EXPECT_EQ(filled ? 1 : 0, set.iFrom[i]) << i;
            EXPECT_EQ(filled ? CString("s" + std::to_string(i)) : CString(), set.szFile[i]) << i;
        }
    }

    struct Slot {
        const char* line;
        int origin;
        const char16_t* name;
    };
    const Slot slots[] = {
        {"2 backbtn0.gif", 2, u"backbtn0.gif"},
        {"0 ", 0, u""},
        {"0", 0, u""},
        {"1 my file.png", 1, u"my file.png"},
    };
    // A slot line is a number, one blank and the name, which may itself hold blanks. A lone "0"
    // without the blank is accepted too. The 9 set beforehand must give way to the number read.
    for (const Slot& s : slots) {
        RecordStream in(std::string("*ELE 51 1 0 0 0 0 0 0 0 0 0\n\n0 \n") + s.line + "\n");
        cGraphSet set;
        set.iFrom[0] = 9;
        EXPECT_EQ(RECORD_EOF, set.ReadText(in.get(), in.line));
        EXPECT_EQ(s.origin, set.iFrom[0]) << s.line;
        EXPECT_EQ(CString(s.name), set.szFile[0]) << s.line;
    }
}

TEST(GraphicsSet, ResetAndDefaultNames)
{
    cGraphSet set;
    set.szSetName = u"ocean";
    set.clrBack = 0x123456;
    set.iOpt.fill(1);
    set.iFrom.fill(2);
    set.szNumbers = u"ocean/1.gif";
    set.iNumbersFrom = 2;
    set.szFile.fill(u"x.gif");

    // The default names replace the name in each slot listed here, and a slot without a default is
    // emptied: slot 29 loses its "x.gif". The origins are another matter, as iFrom[0] is still 2
    // afterwards.
    set.SetDefaultNames();
    const std::pair<int, const char16_t*> names[] = {
        {0, u"backbtn0.png"}, {15, u"stepbtn1.png"}, {24, u"q.png"}, {26, u"lcap.png"}, {27, u"audio.jpg"},
        {28, u"sidebkg.jpg"}, {29, u""}, {30, u""}, {31, u"bullet2.png"}, {39, u"v.png"}, {40, u"upbtn0.png"},
        {41, u"upbtn1.png"}, {42, u""}, {54, u""}, {56, u""}, {57, u""}, {58, u"flowchart.png"}};
    for (const auto& [slot, name] : names)
        EXPECT_EQ(CString(name), set.szFile[slot]) << slot;
    EXPECT_EQ(2, set.iFrom[0]);

    set.Reset();
    EXPECT_EQ(cGraphSet::kSlotCount, set.iCount);
    EXPECT_EQ(0xFFFFFFu, set.clrBack);
    EXPECT_TRUE(set.szSetName.IsEmpty());
    EXPECT_TRUE(set.szNumbers.IsEmpty());
    EXPECT_EQ(0, set.iNumbersFrom);
    for (int i = 0; i < cGraphSet::kSlotCount; ++i) {
        EXPECT_EQ(0, set.iFrom[i]);
        EXPECT_TRUE(set.szFile[i].IsEmpty());
    }
    EXPECT_EQ((std::array<int, 8>{}), set.iOpt);

    // Slot 56 has a stem although SetDefaultNames leaves its name empty. Slot 54 has none, and 59,
    // one past the last slot, gives an empty string instead of reading beyond the table.
    EXPECT_EQ(CString(u"favicon"), cGraphSet::SlotStem(56));
    EXPECT_TRUE(cGraphSet::SlotStem(54).IsEmpty());
    EXPECT_TRUE(cGraphSet::SlotStem(59).IsEmpty());
}

// Every label the look records load, and every text a new course head is
// made from, has its string.
class LookStrings : public WithResources {};

TEST_F(LookStrings, EveryLabelExists)
{
    // Without the module no label could be looked up, so the test is skipped rather than failed.
    // The ids are listed by hand, and a new label is checked only once it is added here.
    if (!ResourceModule::Current().IsLoaded())
        GTEST_SKIP() << "the resource module is not built";
    const UINT ids[] = {1057, 1058, 1075, 14486, 14488, 14489, 14490, 14491, 14492, 14493, 14780, 16028, 16810,
        16824, 16825, 16844, 17105};
    for (UINT id : ids)
        EXPECT_FALSE(Res(id).IsEmpty()) << id;
}

} // namespace
