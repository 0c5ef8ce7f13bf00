// The learning-management profile's page files (head script, body
// attributes, body start) and the mergers of body and root attributes.

#include "generator/PageScriptsKit.h"

#include "model/elements/cLmsInfo.h"
#include "model/elements/cTxtList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gentest::SinkStream;

// Checks how the text files of a learning-management profile end up in a page's head, body tag and
// body start, and how two attribute lists become one. The merge tests call static methods on plain
// strings. The page tests put files under a prog folder, name them in the profile's slots and then
// call the document's writers, which find the files through szProgDir. A missing file shows as a
// recorded message box, so the boxes are checked as well as the output.
constexpr UINT IDS_LMS_FILE_MISSING = 330;

TEST(MergeBodyAttrs, HandlersJoinAndTheLaterValueWins)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        const char16_t* merged;
    };
    // Known attributes are written first, in a fixed order and spelling; what is left of a and
    // then of b follows with its blanks. A handler from a is closed with a semicolon unless it has
    // one, so a() and b() give a();b(), while a handler found only in b stays as it is. For values
    // such as bgcolor, b replaces a.
    const Case cases[] = {
        {u"onLoad=\"a()\" bgcolor=\"white\"", u"ONLOAD=\"b()\" BGCOLOR=\"black\" class=\"x\"",
         u"onLoad=\"a();b()\" bgcolor=\"black\"      class=\"x\" "},
        {u"onLoad=\"a()\"", u"", u"onLoad=\"a();\" "},
        {u"", u"onload=\"b()\"", u"onLoad=\"b()\" "},
        {u"onLoad=\"a();\"", u"onLoad=\"b()\"", u"onLoad=\"a();b()\" "},
        // A blank inside quotes stays in its attribute.
        {u"onUnload=\"if (done) exit();\" id=\"p\"", u"", u"onUnload=\"if (done) exit();\"   id=\"p\" "},
        {u"onunload='if (x) say(\"bye\")'", u"", u"onUnload=\"if (x) say(&quot;bye&quot;);\" "},
        // Link colours: alink and vlink go first, so link finds its own.
        {u"LINK=\"#111111\" VLINK=\"#222222\" ALINK=\"#333333\" TEXT=\"#444444\"", u"link=\"#555555\"",
         u"alink=\"#333333\" vlink=\"#222222\" text=\"#444444\" link=\"#555555\" "},
        {u"BGCOLOR=\"#ffffff\" BACKGROUND=\"images/b.png\"", u"onFocus=\"f()\" onBlur=\"g()\"",
         u"onFocus=\"f()\" onBlur=\"g()\" bgcolor=\"#ffffff\" background=\"images/b.png\" "},
        // Line ends of a profile file separate attributes like blanks.
        {u"onLoad=\"init()\"\r\nonUnload=\"done()\"\r\n", u"", u"onLoad=\"init();\" onUnload=\"done();\" "},
        {u"class=\"p\"", u"dir=\"rtl\"", u" class=\"p\" dir=\"rtl\" "},
        {u"", u"", u" "},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that the result replaces the old content instead of being
        // appended.
        CString out = u"left over";
        EXPECT_EQ(1, CTovrin1Doc::MergeBodyAttrs(c.a, c.b, out));
        EXPECT_EQ(CString(c.merged), out) << CString(c.a).ToUtf8() << " + " << CString(c.b).ToUtf8();
    }
    // The result may go over either list.
    CString list = u"onLoad=\"a()\"";
    CTovrin1Doc::MergeBodyAttrs(list, u"onLoad=\"b()\"", list);
    EXPECT_EQ(CString(u"onLoad=\"a();b()\" "), list);
}

TEST(MergeLangAttrs, OneLanguageAttribute)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        const char16_t* merged;
    };
    // The languages are joined with a comma and a blank, a first. When a already ends in a comma,
    // b follows directly, so "en," and "fr" give "en,fr". If neither list names a language, no
    // lang is written.
    const Case cases[] = {
        {u"lang=\"en\"", u"lang=\"fr\"", u"lang=\"en, fr\" "},
        {u"", u"lang=\"fr\"", u"lang=\"fr\" "},
        {u"lang=\"en\" dir=\"ltr\"", u"", u"lang=\"en\"   dir=\"ltr\" "},
        {u"lang=\"en,\"", u"LANG=\"fr\"", u"lang=\"en,fr\" "},
        {u"xmlns=\"http://www.w3.org/1999/xhtml\"", u"dir=\"rtl\"",
         u" xmlns=\"http://www.w3.org/1999/xhtml\" dir=\"rtl\" "},
        // The first "lang" may be the one of xml:lang; the whole attribute goes.
        {u"xmlns=\"x\" xml:lang=\"en\"", u"lang=\"de\"", u"lang=\"en, de\"  xmlns=\"x\" "},
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(1, CTovrin1Doc::MergeLangAttrs(c.a, c.b, out));
        EXPECT_EQ(CString(c.merged), out) << CString(c.a).ToUtf8() << " + " << CString(c.b).ToUtf8();
    }
}

class LmsPageIncludesTest : public scriptstest::ScriptDocTest {
protected:
    void SetUp() override
    {
        ScriptDocTest::SetUp();
        doc->szProgDir = folder(u"prog/");
        Add(doc->p_lmsInfo)->szLmsDesc = u"Our LMS";
        doc->gen.iReportMode = 2;
        // Comes out after the head script, so this line alone means that no script was written.
        doc->gen.szHeadBlock = u"<meta name=\"head\"/>\n";
    }

    // Takes the bare file name, which is looked up in the lms folder below szProgDir; Put needs
    // that folder in the name.
    void Slot(LmsSlot slot, const CString& name) { doc->lmsProf.szLmsFile.at(static_cast<std::size_t>(slot)) = name; }
    void Put(const CString& name, std::string_view bytes) { folder.WriteFile(u"prog/" + name, bytes); }

    std::string HeadBlock()
    {
        SinkStream sink;
        doc->WriteHeadBlock(sink.get());
        return sink.bytes();
    }

    // Expects exactly one box and clears it, so the next call counts from zero again. On a wrong
    // count the ASSERT leaves only this helper: the test goes on and the boxes stay.
    void ExpectMissing(const CString& name)
    {
        ASSERT_EQ(1, boxes.Count());
        CString text;
        text.Format(gentest::Res(IDS_LMS_FILE_MISSING).GetString(), doc->szProgDir + name, u"Our LMS");
        EXPECT_EQ(text, boxes[0].text);
        EXPECT_EQ(MB_ICONWARNING, boxes[0].type & MB_ICONMASK);
        boxes.Clear();
    }
};

TEST_F(LmsPageIncludesTest, HeadScriptOnlyWhileReporting)
{
    // Three things change on the way to the page: CR LF becomes a plain newline, the #include line
    // gives way to the file's text, found from the program folder and not from lms, and page names
    // such as end.htm take the extension in szExt, also inside the included file.
    Put(u"lms/head.js", "var api = find();\r\n#include css/inc.js\r\nexit('end.htm', 'notauth.htm', 'expauth.htm');\r\n");
    Put(u"css/inc.js", "go('end.htm');\n");
    Slot(kLmsHeadScript, u"head.js");
    doc->gen.szExt = u".html";
    const std::string script = "\n<script type=\"text/javascript\">\nvar api = find();\ngo('end.html');\n"
                               "exit('end.html', 'notauth.html', 'expauth.html');\n</script>\n";
    struct Case {
        int mode;
        int sideJs;
        bool withScript;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{3, 0, true}, Case{4, 1, true}, Case{5, 0, false}}) {
        doc->gen.iReportMode = c.mode;
        doc->iSideJs = c.sideJs;  // the block is forced
        MakeSkeleton();
        EXPECT_EQ((c.withScript ? script : "") + "<meta name=\"head\"/>\n", HeadBlock()) << c.mode;
    }
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(LmsPageIncludesTest, SwitchedOffAndMissingFiles)
{
    // The word none switches a slot off, in capitals or not and with blanks around it. Nothing is
    // written and no box appears, unlike for a name whose file does not exist.
    for (const char16_t* off : {u"none", u"NONE", u" None "}) {
        Slot(kLmsHeadScript, off);
        Slot(kLmsBodyAttrs, off);
        Slot(kLmsBodyStart, off);
        EXPECT_EQ("<meta name=\"head\"/>\n", HeadBlock());
        CString attrs = u"left over";
        doc->ReadLmsBodyAttrs(attrs);
        EXPECT_TRUE(attrs.IsEmpty());
        SinkStream body;
        doc->WriteLmsBodyScript(body.get());
        EXPECT_EQ("", body.bytes());
    }
    EXPECT_EQ(0, boxes.Count());

    Slot(kLmsHeadScript, u"gone.js");
    for (int page = 0; page < 2; ++page) {  // told on every page
        EXPECT_EQ("<meta name=\"head\"/>\n", HeadBlock());
        ExpectMissing(u"lms/gone.js");
    }
    Slot(kLmsBodyAttrs, u"gone.txt");
    CString attrs = u"left over";
    doc->ReadLmsBodyAttrs(attrs);
    EXPECT_TRUE(attrs.IsEmpty());
    ExpectMissing(u"lms/gone.txt");
    Slot(kLmsBodyStart, u"gone.htm");
    SinkStream body;
    doc->WriteLmsBodyScript(body.get());
    EXPECT_EQ("", body.bytes());
    ExpectMissing(u"lms/gone.htm");
}

TEST_F(LmsPageIncludesTest, BodyAttributesCarryTheSiteQuestions)
{
    // At first zzzzz is filled from string 329 and yyyyy from string 14458; further down exitau
    // and loadlast take their places. Unlike in the head script, the CR LF line ends stay.
    Put(u"lms/body.txt", "onUnload=\"if (confirm('zzzzz')) finish();\"\r\nonLoad=\"resume('yyyyy', 'end.htm')\"\r\n");
    Slot(kLmsBodyAttrs, u"body.txt");
    CString attrs;
    doc->ReadLmsBodyAttrs(attrs);
    CString expected;
    expected.Format(u"onUnload=\"if (confirm('%s')) finish();\"\r\nonLoad=\"resume('%s', 'end.htm')\"\r\n",
        gentest::Res(329), gentest::Res(14458));
    EXPECT_EQ(expected, attrs);

    // The course's own words, escaped for a script string in an attribute.
    Add(doc->p_txtList)->exitau = u"Leave \"now\"? It's <over>\r\n";
    doc->p_txtList->loadlast = u"Back";
    doc->ReadLmsBodyAttrs(attrs);
    // Two layers of escaping: a quote gets a backslash for the script string and is then written
    // as an entity for the attribute. The angle brackets only need the entity, and the line end
    // after the course's text is dropped.
    EXPECT_EQ(CString(u"onUnload=\"if (confirm('Leave \\&quot;now\\&quot;? It\\&#39;s &lt;over&gt;')) finish();\"\r\n"
                      u"onLoad=\"resume('Back', 'end.htm')\"\r\n"),
              attrs);
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(LmsPageIncludesTest, BodyStartIsWrittenAsItIs)
{
    Put(u"lms/start.htm", "<div id=\"lms\">\n<script>init('expauth.htm');</script>\n</div>\n");
    Slot(kLmsBodyStart, u"start.htm");
    // Only the page name inside the script call follows this extension, from expauth.htm to
    // expauth.xhtml; the markup around it is copied unchanged.
    doc->gen.szExt = u".xhtml";
    SinkStream body;
    doc->WriteLmsBodyScript(body.get());
    EXPECT_EQ("<div id=\"lms\">\n<script>init('expauth.xhtml');</script>\n</div>\n", body.bytes());
}

} // namespace
