// The exit page and the three closing pages built from lms/end.htm: their
// texts, the template's tags in either letter case, the LMS profile's exit
// files, and a closing page that cannot be created. The sample course's
// pages are golden files of StartPagesTest.

#include "generator/PageScriptsKit.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gentest::Has;
using scriptstest::Count;

// Each test here runs with the test folder as the process's current directory, because pages are
// opened, read and looked for by bare names such as exit.htm. A test sets up the document first
// and then calls Generate; a setting changed after that call has no effect on the pages already
// written.
class ExitPagesTest : public scriptstest::ScriptDocTest {
protected:
    void SetUp() override
    {
        ScriptDocTest::SetUp();
        // The old directory must be read before the switch on the next step, or TearDown would
        // have nothing but the test folder to go back to.
        saved = GetCurrentDirectory();
        SetCurrentDirectory(folder.Path());
    }
    // The current directory belongs to the whole process, so leaving it changed would carry over
    // into the tests that run afterwards.
    void TearDown() override { SetCurrentDirectory(saved); }

    // Puts the new element into the document's list and hands it back for filling. The list entry
    // does not set the document's direct pointer, so callers that need p_txtList, p_regInfo or
    // p_lmsInfo assign it themselves.
    cElem* Add(int type)
    {
        cElem* elem = CreateElem(type);
        doc->lstElem.AddTail(elem);
        return elem;
    }

    // Opens exit.htm, lets GenExit fill it and returns GenExit's result alone. The closing must
    // give 0 even when GenExit fails, since a closing page that cannot be made does not spoil
    // exit.htm itself. The three closing pages are created inside GenExit, under the run's own
    // extension, while the name exit.htm is fixed here.
    int Generate()
    {
        MakeSkeleton();
        FILE* file = OpenFile(u"exit.htm", "wb");
        EXPECT_NE(nullptr, file);
        const int result = doc->GenExit(file);
        EXPECT_EQ(0, doc->CloseRunFile(file, u"exit.htm"));
        return result;
    }

    std::string Read(const char16_t* name) { return folder.ReadFile(name); }

    CString saved;
};

TEST_F(ExitPagesTest, WithoutReportingTheTextIsOnlyInTheTitle)
{
    EXPECT_EQ(0, Generate());
    const std::string exit = Read(u"exit.htm");
    EXPECT_TRUE(Has(exit, "<title>" + gentest::Res(329).ToUtf8() + "</title>"));
    EXPECT_TRUE(Has(exit, " class=\"exit\" "));
    EXPECT_TRUE(Has(exit, "<div id=\"pagediv\">\n</div>\n"));
    // One occurrence in the whole page, with the title already matched above, proves that the body
    // does not repeat the text.
    EXPECT_EQ(1, Count(exit, gentest::Res(329).ToUtf8()));
    // The three closing pages, each with its own text, in every mode.
    EXPECT_TRUE(Has(Read(u"end.htm"), gentest::Res(15821).ToUtf8()));
    EXPECT_TRUE(Has(Read(u"notauth.htm"), gentest::Res(25805).ToUtf8()));
    EXPECT_TRUE(Has(Read(u"expauth.htm"), gentest::Res(25808).ToUtf8()));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(ExitPagesTest, ClosingPageTagsInCapitalsAndTheMarkedText)
{
    auto* texts = static_cast<cTxtList*>(Add(TXTLIST));
    // The line break at the end must go while the bold tags stay: the title is expected as "All
    // <b>done</b>" and the body paragraph as "<p>All <b>done</b></p>".
    texts->finished = u"All <b>done</b>\r\n";
    doc->p_txtList = texts;
    auto* reg = static_cast<cRegInfo*>(Add(REGINFO));
    reg->notauth = u"Not you";
    reg->expauth = u"Too late";
    doc->p_regInfo = reg;
    doc->gen.page.header = CString(u"<p>HEAD</p>");
    doc->gen.page.footer = CString(u"<p>FOOT</p>");
    doc->cssGen.iSheetMode = 1;
    doc->cssGen.szSheetName = u"nv.css";
    EXPECT_EQ(0, Generate());
    const std::string end = Read(u"end.htm");
    // The template's mark, and no trace of its own tags in capitals.
    EXPECT_EQ(0u, end.find("\xEF\xBB\xBF<!DOCTYPE html>"));
    EXPECT_FALSE(Has(end, "<HTML>"));
    EXPECT_FALSE(Has(end, "<HEAD>"));
    EXPECT_FALSE(Has(end, "</BODY>"));
    EXPECT_TRUE(Has(end, "<title>All <b>done</b></title>"));
    EXPECT_TRUE(Has(end, "<body  class=\"exit\" "));
    EXPECT_TRUE(Has(end, " onload=\"done();\">"));
    // The style links and the pages script come before the head ends.
    EXPECT_LT(end.find("href=\"nv.css\""), end.find("</head>"));
    EXPECT_LT(end.find("var pos = [-1"), end.find("</head>"));
    // In the body the text sits between header and footer; in the title not.
    const std::size_t text = end.find("<p>All <b>done</b></p>");
    // Stops here when the paragraph is missing, because the comparisons below need a real offset
    // and npos is the largest value there is.
    ASSERT_NE(std::string::npos, text);
    EXPECT_LT(end.find("HEAD"), text);
    EXPECT_GT(end.find("FOOT"), text);
    // Counts capitals, so a header repeated in the title and a leftover HEAD tag of the template
    // would both push the number above 1.
    EXPECT_EQ(1, Count(end, "HEAD"));
    EXPECT_TRUE(Has(end, "<a href=\"end.htm\">again</a>"));
    EXPECT_TRUE(Has(Read(u"notauth.htm"), "<p>Not you</p>"));
    EXPECT_TRUE(Has(Read(u"expauth.htm"), "<p>Too late</p>"));
}

TEST_F(ExitPagesTest, ProfileExitFilesInReportingModes)
{
    // The target names only its exit page files.
    auto* lms = static_cast<cLmsInfo*>(Add(LMSINFO));
    lms->szLmsDesc = u"Unit target";
    doc->p_lmsInfo = lms;
    for (CString& name : doc->lmsProf.szLmsFile)
        name = u"none";
    doc->lmsProf.szLmsFile[kLmsExitAttrs] = u"unitexa.txt";
    doc->lmsProf.szLmsFile[kLmsExitScript] = u"unitexs.js";
    doc->lmsProf.szLmsFile[kLmsExitText] = u"unitext.htm";
    doc->gen.iReportMode = 1;
    // The extension carries its dot. It has to reach the names of the closing pages and also the
    // links and script text inside them, so "end.htm" becomes "end.html" in each place checked
    // below.
    doc->gen.szExt = u".html";
    EXPECT_EQ(0, Generate());
    const std::string exit = Read(u"exit.htm");
    EXPECT_TRUE(Has(exit, " class=\"exit\" "));
    EXPECT_TRUE(Has(exit, "onunload=\"leave();\""));
    EXPECT_TRUE(Has(exit, "<script>var bye = \"end.html\";</script>"));
    EXPECT_TRUE(Has(exit, "<p class=\"bye\">" + gentest::Res(329).ToUtf8() + "</p>"));
    EXPECT_TRUE(PathExists(u"end.html"));
    EXPECT_TRUE(PathExists(u"expauth.html"));
    EXPECT_TRUE(Has(Read(u"notauth.html"), "<a href=\"end.html\">again</a>"));
    EXPECT_EQ(0, boxes.Count());
}

// The pages come in the order end, notauth, expauth. With the second one blocked, the first
// exists, the third is never begun, and the run counts one failure and shows one warning.
TEST_F(ExitPagesTest, ClosingPageThatCannotBeMadeStopsTheRest)
{
    // A folder that already has the page's name makes opening that name for writing fail.
    CreateDirectory(u"notauth.htm");
    EXPECT_EQ(-1, Generate());
    ASSERT_EQ(1, boxes.Count());
    // The type also holds the button bits; the mask leaves the icon part to compare.
    EXPECT_EQ(MB_ICONWARNING, boxes[0].type & MB_ICONMASK);
    EXPECT_TRUE(boxes[0].text.Find(u"notauth.htm") >= 0);
    EXPECT_TRUE(PathExists(u"end.htm"));
    EXPECT_FALSE(PathExists(u"expauth.htm"));
    EXPECT_EQ(1, doc->gen.iFailed);
}

TEST_F(ExitPagesTest, MissingTemplateLeavesEmptyClosingPages)
{
    // Points the program folder at a newly made, empty one, so lms/end.htm cannot be found there.
    doc->szProgDir = folder(u"prog/");
    CreateDirectory(doc->szProgDir);
    Generate();
    for (const char16_t* name : {u"end.htm", u"notauth.htm", u"expauth.htm"}) {
        EXPECT_TRUE(PathExists(name));
        // The page is created and holds the three-byte UTF-8 mark and nothing more.
        EXPECT_EQ("\xEF\xBB\xBF", Read(name));
    }
}

} // namespace
