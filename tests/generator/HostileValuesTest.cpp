// Author values that try to run a script in the learner's browser: a style
// sheet name that would end the glossary frame page's link attribute, and
// addresses with a scheme that runs code (web links, a drill-down's outside
// address, contacts of every kind, the test server's script). A whole run
// writes every such address as "#" and keeps every other address as typed.

#include "BackMatterKit.h"

#include "support/ScriptInAttribute.h"

#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cLink.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Has;

class HostileValuesTest : public backtest::BackMatterTest {
protected:
    // The text of every page and script of the site.
    std::vector<std::pair<std::string, std::string>> Pages() const
    {
        std::vector<std::pair<std::string, std::string>> pages;
        const fs::path root = out.ToUtf8();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".htm" || ext == ".js"))
                pages.emplace_back(fs::relative(entry.path(), root).string(), Site(CString::FromUtf8(
                                                                                  fs::relative(entry.path(), root).string())));
        }
        return pages;
    }
};

// The sheet name is the frame page's default for the link it writes with
// document.writeln: read as the browser reads the script string, it must
// hold no quote or bracket that would end the attribute or the tag.
TEST_F(HostileValuesTest, SheetNameStaysInTheGlossaryLinkAttribute)
{
    ClassLayout();
    doc->p_css->szSheetName = u"a\" onerror=\"alert(5)\" x=\"<b>.css";
    Back<cGlossHead>(GLOSSHEAD)->szTerm = u"Water";
    ASSERT_EQ(1, Run().result);
    const std::string page = Site(u"glossary/gloss2.htm");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, std::regex("if \\(css1\\.length < 1\\) css1 = (\"[^\\n]*\");")));
    const ScriptReading reading = ReadScript(CString::FromUtf8(found[1].str()).str());
    ASSERT_EQ(1u, reading.strings.size());
    const std::string sheet = CString(reading.strings[0]).ToUtf8();
    EXPECT_EQ("../a&quot; onerror=&quot;alert(5)&quot; x=&quot;&lt;b&gt;.css", sheet);
}

// Every address field: one that runs code leaves no trace in any page,
// however its scheme is spelt; the others stay as typed.
TEST_F(HostileValuesTest, AddressesThatRunCodeBecomeNothing)
{
    const std::vector<const char16_t*> hostile = {
        u"javascript:alert(71)",
        u"  JaVaScRiPt:alert(72)",
        u"vbscript:msgbox(73)",
        u"data:text/html;base64,PHNjcmlwdD5hbGVydCg3NCk8L3NjcmlwdD4=",
        u"java\tscript:alert(75)",
        u"java&#x09;script:alert(76)",
        u"javascript&colon;alert(77)",
        u"&#106;avascript:alert(78)",
    };
    const std::vector<std::pair<const char16_t*, const char*>> kept = {
        {u"https://example.org/lift?a=1&b=2", "https://example.org/lift?a=1&amp;b=2"},
        {u"mailto:desk@example.org", "mailto:desk@example.org"},
        {u"ftp://files.example.org/", "ftp://files.example.org/"},
        {u"news:comp.safety", "news:comp.safety"},
        {u"pages/more.htm", "pages/more.htm"},
    };
    int number = 0;
    const auto webLink = [&](const CString& address) {
        auto* link = builder->Add<cNetLink>(NETLINK);
        link->szUrl = address;
        link->szText.Format(u"Link %d", ++number);
    };
    const auto drillDown = [&](const CString& address) {
        auto* head = builder->Add<cDDHead>(DDHEAD);
        head->szTitle.Format(u"More %d", ++number);
        head->iOption1 = 1;
        head->szUrl = address;
    };
    Back<cConHead>(CONHEAD)->szText = u"Ask us.";
    const auto contact = [&](const CString& address, int kind) {
        auto* person = Back<cContact>(CONTACT);
        person->iHasLink = static_cast<short>(kind);
        person->szLink = address;
        person->szText.Format(u"Contact %d", ++number);
    };
    int kind = 0;
    for (const char16_t* address : hostile) {
        builder->Page(u"Links");
        webLink(address);
        drillDown(address);
        contact(address, kind++ % 5);
    }
    for (const auto& [address, written] : kept) {
        builder->Page(u"Kept");
        webLink(address);
    }
    // The test server grades a test: its form posts to the script address.
    auto* server = builder->Add<cTestInfo>(TESTINFO);
    server->iServer = 1;
    server->szScriptUrl = u"javascript:alert(79)//";
    doc->p_testInfo = server;
    builder->Page(u"Before the test");
    builder->Test(1, u"Check");
    auto* question = builder->Add<cTstQuest>(TSTQUEST);
    question->szText = u"Bend the knees?";
    question->iKind = TSTQ_TRUEFALSE;
    builder->Add<cTstRight>(TSTRIGHT)->iKind = TSTQ_TRUEFALSE;

    ASSERT_EQ(1, Run().result);
    const auto pages = Pages();
    ASSERT_FALSE(pages.empty());
    const std::regex trace("alert\\(7[0-9]\\)|msgbox\\(73\\)|PHNjcmlwdD5hbGVydCg3NCk8L3NjcmlwdD4=");
    for (const auto& [name, text] : pages)
        EXPECT_FALSE(std::regex_search(text, trace)) << name;
    const auto anywhere = [&](const std::string& part) {
        for (const auto& [name, text] : pages)
            if (Has(text, part))
                return true;
        return false;
    };
    for (const auto& [address, written] : kept)
        EXPECT_TRUE(anywhere("href=\"" + std::string(written) + "\"")) << written;
    // What takes the place of each refused address, in each kind of field.
    EXPECT_TRUE(anywhere("href=\"#\" accesskey=\"N\" id=\"con1\""));
    EXPECT_TRUE(anywhere("<form name=\"test\" action=\"#\""));
}

} // namespace
