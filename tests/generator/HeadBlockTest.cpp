// The meta lines every page head carries: golden files for the character
// set cases, and the block rebuilt on every run.

#include "generator/PageScriptsKit.h"
#include "support/GoldenFiles.h"

#include "model/elements/cRegInfo.h"

#include <gtest/gtest.h>

namespace {

// Calls BuildHeadBlock directly on the fixture's document and reads the result from
// gen.szHeadBlock, so no site generation is needed. The charset in p_regInfo is the only input the
// tests vary.
class HeadBlockTest : public scriptstest::ScriptDocTest {};

TEST_F(HeadBlockTest, CharsetCases)
{
    struct Case {
        const char* name;
        const char16_t* charset;  // null: the course has no registration settings
    };
    const Case cases[] = {
        {"scripts-head-default", nullptr},
        {"scripts-head-empty", u""},
        {"scripts-head-utf8", u"utf-8"},
        {"scripts-head-short", u"abc"},          // three characters: ignored
        {"scripts-head-latin", u"ISO-8859-1"},
        {"scripts-head-quote", u"utf-8\" onload=\"alert(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document, so the settings of the case before must not carry over
        // into this one.
        doc->p_regInfo = nullptr;
        if (c.charset)
            Add(doc->p_regInfo)->charset = c.charset;
        doc->BuildHeadBlock();
        const std::string block = doc->gen.szHeadBlock.ToUtf8();
        EXPECT_TRUE(block.ends_with("<meta name=\"viewport\" content=\"width=device-width\"/>\n"));
        // With the ending checked above, four line breaks mean exactly four lines, whether or not
        // the charset is accepted.
        EXPECT_EQ(4, scriptstest::Count(block, "\n"));
        // The case name picks both the output folder and the golden folder, so names must stay
        // unique.
        folder.WriteFile(u"out/" + CString(c.name) + u"/head.htm", block);
        ExpectGoldenFolder(folder(u"out/" + CString(c.name) + u"/"), c.name);
    }
}

TEST_F(HeadBlockTest, EveryRunBuildsItAfresh)
{
    Add(doc->p_regInfo)->charset = u"utf-8";
    doc->BuildHeadBlock();
    EXPECT_NE(std::string::npos, doc->gen.szHeadBlock.ToUtf8().find("content=\"text/html; charset=utf-8;\""));
    doc->p_regInfo->charset.Empty();
    doc->BuildHeadBlock();
    // Position 0 matters: a block appended to the first run's text would be found further along.
    EXPECT_EQ(0, doc->gen.szHeadBlock.ToUtf8().find("<meta http-equiv=\"Content-Type\" content=\"text/html\"/>\n"));
}

} // namespace
