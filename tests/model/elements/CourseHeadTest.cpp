// The course head, the colour part of a master course, the old logo pair and
// the last generation: records, layout defaults from the registry, plain
// text, labelled fields and text passes.

#include "ElemTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/LayoutDefaults.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLogos.h"
#include "platform/core/Registry.h"

#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <sstream>

using namespace elemtest;

namespace {

// The count of blank-separated words of a record's first line.
int HeaderWords(const std::string& record)
{
    // Without a line end, find returns npos and substr takes the whole record, so an empty record
    // counts 0 words. Runs of blanks count as one separator.
    std::istringstream header(record.substr(0, record.find('\n')));
    int words = 0;
    for (std::string word; header >> word;)
        ++words;
    return words;
}

// Course heads with an empty registry (the test's own folder).
class CourseHead : public WithTestFolder {};

TEST_F(CourseHead, Record)
{
    // The constructor takes title, course name, text, owner and years, but the record stores the
    // course name first and the text last. The lone CR that ends the text comes out as the
    // record's LF.
    cClassHead head(u"Title", u"One<CR>Two", u"<p>x</p>\r", u"Owner", u"1999");
    // The default frame layout depends on the language of the resources, so it is pinned to keep
    // the literal record below valid in each of them.
    head.iFrame = 0;
    EXPECT_EQ("*ELE 50 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7\n"
              "One<CR>Two\nTitle\nOwner\n1999\n<p>x</p>\n",
        Record(head));

    // An empty title-page text writes no line.
    head.szText.Empty();
    EXPECT_EQ("*ELE 50 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7\n"
              "One<CR>Two\nTitle\nOwner\n1999\n",
        Record(head));

    // With iSave at 0 the element writes nothing at all, not even its header line.
    head.iSave = 0;
    EXPECT_EQ("", Record(head));
}

TEST_F(CourseHead, FramelessNumbersAreWrittenOnlyWhenInUse)
{
    struct Case {
        int frameless;
        int sideJs;
        int words;  // "*ELE" and the numbers
    };
    // The short header is "*ELE" and 21 numbers, which makes 22 words; four more numbers follow as
    // soon as iFrameless or iSideJs is set. iFramelessMode is 5 in all four cases, so the first
    // one shows that a mode by itself does not bring the extra numbers in.
    const Case cases[] = {{0, 0, 22}, {1, 0, 26}, {0, 1, 26}, {1, 1, 26}};
    for (const Case& c : cases) {
        cClassHead head;
        head.iFrameless = c.frameless;
        head.iFramelessMode = 5;
        head.iSideJs = c.sideJs;
        EXPECT_EQ(c.words, HeaderWords(Record(head))) << c.frameless << " " << c.sideJs;
    }
}

TEST_F(CourseHead, ShortRecordsKeepTheDefaults)
{
    // 21 numbers, and the texts stop after the course name.
    RecordStream in("*ELE 50 ff 0 0 100 0 0 0 0 2 28 -1 0 0 0 0 8 0 0 0 7\nName\r\n");
    cClassHead head;
    // The fields are filled with old values first, so that a reader which merely skips what the
    // record lacks would leave them visible. Missing texts must become empty, missing years the
    // current year, and iSideJs 0.
    head.szTitle = u"old title";
    head.szCopyOwner = u"old owner";
    head.szText = u"old text";
    head.iSideJs = 1;
    EXPECT_EQ(RECORD_EOF, head.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"Name"), head.szCourseName);
    EXPECT_TRUE(head.szTitle.IsEmpty());
    EXPECT_TRUE(head.szCopyOwner.IsEmpty());
    EXPECT_EQ(CurrentYearText(), head.szCopyYears);
    EXPECT_TRUE(head.szText.IsEmpty());
    EXPECT_EQ(0xFFu, head.clrSide);
    EXPECT_EQ(100, head.iSideWidth);
    EXPECT_EQ(0, head.iFrameless);
    EXPECT_EQ(0, head.iFramelessMode);
    EXPECT_EQ(0, head.iFramelessMode2);
    EXPECT_EQ(0, head.iSideJs);

    // A header of colours only: the other numbers come from the defaults.
    RecordStream colours("*ELE 50 10 20\n*ELE 10 1.0\n");
    // Colours are read as hexadecimal, so 10 and 20 become 0x10 and 0x20. The second header line
    // ends the record, hence a result other than RECORD_EOF. The values 99 and ENC_UNICODE must
    // give way to the defaults, as the record has no numbers for them.
    cClassHead other;
    other.iServHeight = 99;
    other.iXmlEnc = ENC_UNICODE;
    EXPECT_NE(RECORD_EOF, other.ReadText(colours.get(), colours.line));
    EXPECT_EQ(0x10u, other.clrSide);
    EXPECT_EQ(0x20u, other.clrTitle);
    EXPECT_EQ(CLR_SERV_DEFAULT, other.clrServ);
    EXPECT_EQ(SERV_HEIGHT_DEFAULT, other.iServHeight);
    EXPECT_EQ(ENC_ANSI, other.iXmlEnc);
    EXPECT_EQ(CurrentYearText(), other.szCopyYears);
}

TEST_F(CourseHead, Constructors)
{
    cClassHead fresh;
    EXPECT_EQ(CLASSHEAD, fresh.iType);
    EXPECT_EQ(1, fresh.iSave);
    EXPECT_EQ(CurrentYearText(), fresh.szCopyYears);
    EXPECT_EQ(4, fresh.szCopyYears.GetLength());
    EXPECT_EQ(ENC_UTF8, fresh.iHtmlEnc);
    EXPECT_EQ(ENC_ANSI, fresh.iXmlEnc);
    EXPECT_EQ(CLR_SIDE_DEFAULT, fresh.clrSide);
    EXPECT_EQ(GLOSS_WIDTH_DEFAULT, fresh.iGlossWidth);

    cClassHead given(u"T", u"N", u"X", u"O", u"2001");
    EXPECT_EQ(CString(u"T"), given.szTitle);
    EXPECT_EQ(CString(u"N"), given.szCourseName);
    EXPECT_EQ(CString(u"X"), given.szText);
    EXPECT_EQ(CString(u"O"), given.szCopyOwner);
    EXPECT_EQ(CString(u"2001"), given.szCopyYears);
    // An empty years argument stands for the current year, so a head made this way does not keep
    // an empty text.
    EXPECT_EQ(CurrentYearText(), cClassHead(u"T", u"N", u"X", u"O", u"").szCopyYears);
}

TEST(LayoutDefaults, FrameLayoutFollowsTheLanguageDirection)
{
    // The flag is compared as text and not as a number: just the exact "0" gives layout 0, while "
    // 0", "00" and an empty flag give 6.
    const std::pair<const char16_t*, int> cases[] = {{u"0", 0}, {u"1", 6}, {u"", 6}, {u" 0", 6}, {u"00", 6}};
    for (const auto& [flag, frame] : cases)
        EXPECT_EQ(frame, FrameLayoutFor(flag)) << CString(flag).ToUtf8();
}

class CourseHeadTexts : public WithResources {
protected:
    // The base class supplies the resources, and this member gives the heads an empty registry of
    // their own. As a member it exists before the test body makes its first head, whose
    // constructor reads the registry.
    TestFolder folder;
};

TEST_F(CourseHeadTexts, PlainText)
{
    struct Case {
        int noBottomNav;
        int testCourse;
        CString expected;
    };
    // The <CR> mark in the course name becomes a line break, and the text keeps its own CR LF. The
    // title and the years do not appear in this form.
    const CString base = u"------ One\nTwo -------\n\n<p>x</p>\r\n\nOwner\n";
    // The base text ends with a line end, so a single label follows it directly; when both flags
    // are set, a line break parts the two labels.
    const Case cases[] = {
        {0, 0, base},
        {1, 0, base + Res(16810)},
        {0, 1, base + Res(17105)},
        {1, 1, base + Res(16810) + u"\n" + Res(17105)},
    };
    for (const Case& c : cases) {
        cClassHead head(u"Title", u"One<CR>Two", u"<p>x</p>\r\n", u"Owner", u"");
        head.iNoBottomNav = c.noBottomNav;
        head.iTestCourse = c.testCourse;
        // The old content has to disappear, because GetPlainText replaces the caller's text and
        // does not append to it.
        CString out = u"replaced";
        head.GetPlainText(3, &out, nullptr);
        EXPECT_EQ(c.expected, out);
    }
}

TEST_F(CourseHeadTexts, LabelledFields)
{
    cClassHead head(u"Title", u"Name", u"Text", u"Owner", u"1999");
    cTextFieldArray fields;
    EXPECT_TRUE(head.GetTextFields(fields));
    // The order of the fields is part of the check: owner and years come before the text, unlike
    // in the constructor.
    const std::vector<std::pair<UINT, CString>> expected = {
        {1075, u"Title"}, {14489, u"Name"}, {14493, u"Owner"}, {14780, u"1999"}, {14491, u"Text"}};
    std::vector<std::pair<UINT, CString>> got;
    for (const cTextField& field : fields)
        got.emplace_back(field.labelId, field.text);
    EXPECT_EQ(expected, got);
}

TEST_F(CourseHeadTexts, PassesShowTheCourseNameOnLines)
{
    for (bool spelling : {true, false}) {
        SCOPED_TRACE(spelling ? "spelling" : "find and replace");
        cClassHead head(u"Title", u"Safety<CR>at work", u"Text", u"Owner", u"");
        // A scripted step is an answer and an optional new text: 1 accepts, and an empty second
        // part leaves the text as it was. The steps meet the owner, the course name and the text
        // in that order; title and years are not offered. The name is shown with CR LF in place of
        // <CR>, and the edited text is turned back into the mark when it is stored.
        ScriptedPassDlg dlg({{1, CString(u"Owner Ltd")}, {1, CString(u"Safety\r\nat home")}, {1, {}}});
        const int result = spelling ? head.SpellCheck(&dlg, nullptr, u"1.2 ") : head.EditText(&dlg, nullptr, u"1.2 ");
        EXPECT_EQ(TEXTPASS_DONE, result);
        ASSERT_EQ(3u, dlg.shown.size());
        // The captions are the labels alone: the numbering prefix is not used.
        EXPECT_EQ(Res(14493), dlg.shown[0].caption);
        EXPECT_EQ(Res(14489), dlg.shown[1].caption);
        EXPECT_EQ(CString(u"Safety\r\nat work"), dlg.shown[1].text);
        EXPECT_EQ(Res(14491), dlg.shown[2].caption);
        EXPECT_EQ(CString(u"Owner Ltd"), head.szCopyOwner);
        EXPECT_EQ(CString(u"Safety<CR>at home"), head.szCourseName);
    }

    cClassHead head(u"Title", u"A<CR>B", u"Text", u"Owner", u"");
    // Answer 2 cancels, so its text is dropped and the pass stops there: two texts were shown and
    // the third was not reached.
    ScriptedPassDlg cancel({{1, {}}, {2, CString(u"lost")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.SpellCheck(&cancel, nullptr, u""));
    EXPECT_EQ(CString(u"A<CR>B"), head.szCourseName);
    EXPECT_EQ(2u, cancel.shown.size());
}

// The per-user layout values under the application's key.
class LayoutRegistry : public WithTestFolder {
protected:
    void SetUp() override
    {
        LoadResources();
        // Both strings are parts of the registry path, so with either one empty the values would
        // go under a key that the elements do not read. The test is skipped before the key is
        // opened.
        if (Res(134).IsEmpty() || Res(57344).IsEmpty())
            GTEST_SKIP() << "the resource module is not built";
        ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\" + Res(134) + u"\\" + Res(57344), &m_key));
    }
    void TearDown() override
    {
        // TearDown also runs after a skip or a failed assertion in SetUp, when no key was opened
        // and m_key is still null.
        if (m_key)
            RegCloseKey(m_key);
    }
    void Set(const char16_t* name, const CString& value) { RegSetStringValue(m_key, name, value); }

    HKEY m_key = nullptr;
};

TEST_F(LayoutRegistry, ValuesOverrideTheDefaults)
{
    // Colours scan as hexadecimal with or without 0x, so "0x00FF00" gives 0xFF00 and "cfcfcf"
    // gives 0xCFCFCF. Widths are decimal and may have leading blanks and a sign, as "  -3" does.
    Set(u"side", u"0x00FF00");
    Set(u"sidew", u"200");
    Set(u"step", u"cfcfcf");
    Set(u"glosswid", u"  -3");
    Set(u"frame", u"4");
    Set(u"frameless", u"1");
    Set(u"Tip", u"0x1");              // letter case differs: not ours
    Set(u"title", u"pink");           // does not scan
    Set(u"try", CString(u'1', 200));  // longer than a value may be
    RegSetDWordValue(m_key, u"serv", 5);  // not a text
    Set(u"other", u"7");

    // The lambda is generic because the course head and the master colours are separate classes
    // whose layout fields have the same names and must follow the same rules.
    auto check = [](const auto& elem) {
        EXPECT_EQ(0xFF00u, elem.clrSide);
        EXPECT_EQ(200, elem.iSideWidth);
        EXPECT_EQ(0xCFCFCFu, elem.clrStep);
        EXPECT_EQ(-3, elem.iGlossWidth);
        EXPECT_EQ(4, elem.iFrame);
        EXPECT_EQ(CLR_TIP_DEFAULT, elem.clrTip);
        EXPECT_EQ(CLR_TITLE_DEFAULT, elem.clrTitle);
        EXPECT_EQ(CLR_TRY_DEFAULT, elem.clrTry);
        EXPECT_EQ(CLR_SERV_DEFAULT, elem.clrServ);
        EXPECT_EQ(SERV_HEIGHT_DEFAULT, elem.iServHeight);
    };
    {
        SCOPED_TRACE("new course head");
        cClassHead head(u"T", u"N", u"", u"", u"");
        check(head);
        // The "frameless" value reaches a head made with texts, but not one made by the default
        // constructor, which the next block expects to stay at 0.
        EXPECT_EQ(1, head.iFrameless);
    }
    {
        SCOPED_TRACE("course head recreated by class");
        cClassHead head;
        check(head);
        EXPECT_EQ(0, head.iFrameless);
    }
    {
        SCOPED_TRACE("master colours");
        cColors colours;
        check(colours);
        EXPECT_EQ(0, colours.iFrameless);
    }
}

TEST_F(LayoutRegistry, ReadersStartFromTheRegistry)
{
    Set(u"frameless", u"1");
    Set(u"svch", u"33");

    // The record stops before the frameless numbers, so iFrameless comes from the registry
    // although the default constructor left it at 0. It does hold a serv height of 28, and that
    // wins over the 33 in the registry.
    RecordStream in("*ELE 50 ff 0 0 100 0 0 0 0 2 28 -1 0 0 0 0 8 0 0 0 7\n");
    cClassHead head;
    head.ReadText(in.get(), in.line);
    EXPECT_EQ(1, head.iFrameless);
    EXPECT_EQ(0, head.iSideJs);
    EXPECT_EQ(28, head.iServHeight);

    // This record ends after the width, so the serv height falls back to the registry's 33. The
    // "frameless" value is not taken over here, unlike in the course head.
    RecordStream colours("*ELE 40 ff 0 0 100\n");
    cColors master;
    master.ReadText(colours.get(), colours.line);
    EXPECT_EQ(33, master.iServHeight);
    EXPECT_EQ(0, master.iFrameless);
    EXPECT_EQ(100, master.iSideWidth);
}

TEST_F(LayoutRegistry, ReloadingTheDefaultsDropsTheCourseLayout)
{
    Set(u"tip", u"0xABCDEF");
    cClassHead head;
    // The colour is changed after construction, so the expected value can come only from the
    // reload. The reload also resets iTestCourse but leaves the texts alone.
    head.clrTip = 1;
    head.iTestCourse = 1;
    head.szTitle = u"kept";
    head.LoadLayoutDefaults();
    EXPECT_EQ(0xABCDEFu, head.clrTip);
    EXPECT_EQ(0, head.iTestCourse);
    EXPECT_EQ(CString(u"kept"), head.szTitle);
}

TEST_F(LayoutRegistry, DefaultFrameComesFromTheLanguage)
{
    // With no "frame" value in the key, the layout follows from the language flag in the
    // resources.
    EXPECT_EQ(FrameLayoutFor(Res(16028)), cClassHead().iFrame);
    EXPECT_EQ(FrameLayoutFor(Res(16028)), cColors().iFrame);
}

class MasterColours : public WithTestFolder {};

TEST_F(MasterColours, RecordAndStrayLines)
{
    cColors colours;
    // Pinned for the same reason as in the course head's record: the default varies with the
    // language.
    colours.iFrame = 0;
    colours.iFrameless = 1;
    EXPECT_EQ("*ELE 40 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 1 0 0\n", Record(colours));

    // Lines that belong to no field are skipped up to the next header. That header stays in the
    // line buffer, with CR LF as its end, for whichever reader comes next.
    RecordStream in("*ELE 40 1 2 3 4\nstray\n\n*ELE 10 1.0\n");
    cColors read;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"*ELE 10 1.0\r\n"), in.line);
    EXPECT_EQ(3u, read.clrServ);
    EXPECT_EQ(4, read.iSideWidth);
    EXPECT_EQ(CLR_TIP_DEFAULT, read.clrTip);
}

TEST(OldLogos, Reader)
{
    struct Case {
        const char* bytes;
        const char16_t* logo1;
        const char16_t* logo2;
    };
    // The first line is the first logo, and the lines after it are joined without a break into the
    // second, so "images/" and "b.png" give images/b.png. With no lines at all the first logo
    // keeps its default path, while the second is emptied.
    const Case cases[] = {
        {"*ELE 53\nimages/a.png\nimages/b.png\n", u"images/a.png", u"images/b.png"},
        // An empty second path: only one logo figure comes of it.
        {"*ELE 53\nimages/a.png\n\n", u"images/a.png", u""},
        {"*ELE 53\nimages/a.png\n", u"images/a.png", u""},
        {"*ELE 53\nimages/a.png\nimages/\nb.png\n", u"images/a.png", u"images/b.png"},
        {"*ELE 53\n", u"images/logo.png", u""},
    };
    for (const Case& c : cases) {
        RecordStream in(c.bytes);
        cLogos logos;
        EXPECT_EQ(RECORD_EOF, logos.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(c.logo1), logos.szLogo1) << c.bytes;
        EXPECT_EQ(CString(c.logo2), logos.szLogo2) << c.bytes;
    }
}

class OldLogosText : public WithResources {};

TEST_F(OldLogosText, PlainText)
{
    // A new element has default paths for both logos; it is the reader that empties the second
    // one.
    cLogos logos;
    CString out;
    logos.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(Res(1057) + u": images/logo.png\n" + Res(1058) + u": images/logo2.png\n", out);
}

TEST(LastGeneration, Records)
{
    cLastGen last;
    last.SetFolder(u"C:/out/site/");
    last.iTextNumbers = 1;
    EXPECT_EQ("*ELE 56 1\nC:/out/site/\n", Record(last));

    // A folder spread over two lines is joined.
    RecordStream in("*ELE 56 0\nC:/out\n/site/\n*ELE 10 1.0\n");
    cLastGen read;
    // The flag starts at 1 so that the 0 in the record is seen to be stored.
    read.iTextNumbers = 1;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"C:/out/site/"), read.szFolder);
    EXPECT_EQ(0, read.iTextNumbers);
}

} // namespace
