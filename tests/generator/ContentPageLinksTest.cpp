// The links of a content page to its drill-downs and its test, in small
// courses: a page of many bullets and drill-downs written whole, each
// drill-down reached by its own letter and access key with its roll-over
// preloaded; and the test link of reporting kind 2, whose parameters are
// course texts that must survive the address and the attribute.

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "GenFixturePaths.h"
#include "GenMessageIds.h"
#include "PageScriptsKit.h"

#include "generator/GenerateCommand.h"
#include "model/elements/cBullet.h"
#include "model/elements/cCSS.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;

using chaptertest::CourseBuilder;
using scriptstest::Count;

// "%XX" sequences back to their bytes.
std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

class ContentPageLinksTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        course = std::make_unique<CourseBuilder>(*doc);
    }

    // Class layout with block markup, set before the first chapter.
    void BlockLayout()
    {
        auto* css = course->Add<cCSS>(CSS);
        css->iSheetMode = 1;
        css->iLayout = 1;
        css->szSheetName = u"norvale.css";
        for (std::size_t part = 0; part < 8; ++part)
            css->szPart[part] = u"base";
        doc->p_css = css;
    }

    // A picture of the course's working folder, which the run copies into
    // graphics/.
    void Picture(const char16_t* name)
    {
        std::ofstream(fs::path(doc->szTempDir.ToUtf8()) / CString(name).ToUtf8(), std::ios::binary) << "picture";
    }

    CString Generate(const char16_t* name)
    {
        const CString out = folder(name) + u"/";
        CreateDirectory(out);
        EXPECT_EQ(1, RunGeneration(*doc, out, GenMode::Site).result);
        return out;
    }

    // The first content page of the first chapter, and its folder name.
    std::string FirstPage(const CString& site, std::string* dir = nullptr) const
    {
        const std::string folder = doc->gen.szChapFolder.Get(1).ToUtf8();
        if (dir)
            *dir = folder;
        return Bytes(fs::path(site.ToUtf8()) / folder / ("01" + folder + ".htm"));
    }

    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<CourseBuilder> course;
    MessageBoxRecorder boxes;
};

// One drill-down of the large page: its place, whether it is a picture
// link with a roll-over picture, and its outside address.
struct DrillDown {
    bool textBox;
    bool picture;
    const char16_t* outside;
};

constexpr int kBullets = 40;
const DrillDown kDrillDowns[] = {
    {true, false, nullptr}, {false, false, nullptr}, {true, true, nullptr},  {false, true, nullptr},
    {true, false, nullptr}, {false, false, nullptr}, {true, true, nullptr},  {false, false, u"https://example.org/a?b=1&c=2"},
};

// Forty bullets and eight drill-downs, in the text box and in the bottom
// row, three with a roll-over picture, the last leading outside: every
// bullet in order, no element reported, each drill-down linked by the
// letter of its place ('d' to 'k') with that letter as its access key, its
// sub-page written, and the roll-over pictures preloaded under the names
// their pictures carry.
TEST_F(ContentPageLinksTest, FortyBulletsAndEightDrillDowns)
{
    for (const bool block : {false, true}) {
        SCOPED_TRACE(block ? "block layout" : "table layout");
        SetUp();
        if (block)
            BlockLayout();
        course->Chapter(u"Loads", u"Moving loads");
        course->Page(u"Everything at once");
        for (int i = 0; i < kBullets; ++i) {
            CString text;
            text.Format(u"Bullet number %02d\r\n", i + 1);
            course->Add<cBullet>(BULLET)->szText = text;
        }
        for (int i = 0; i < 8; ++i) {
            const DrillDown& d = kDrillDowns[i];
            auto* head = course->Add<cDDHead>(DDHEAD);
            head->szLabel.Format(u"Detail %d", i);
            head->szTitle.Format(u"Drill-down %d", i);
            head->szText = u"<p>More about it.</p>";
            head->iValue1 = d.textBox ? 1 : 0;
            if (d.outside) {
                head->iOption1 = 1;
                head->szUrl = d.outside;
            }
            if (d.picture) {
                head->iValue2 = 1;
                head->szUrl2.Format(u"over%d.png", i);
                auto* figure = course->Add<cFigure>(FIGURE);
                figure->szFile.Format(u"dd%d.png", i);
                figure->iSave = 1;
                Picture(figure->szFile.str().c_str());
                Picture(head->szUrl2.str().c_str());
            }
        }
        course->Page(u"Next");
        const CString site = Generate(block ? u"block" : u"table");
        // The fixture program folder has no bullet scripts for block markup;
        // any other message is a fault of the page.
        const CString noTemplate = LoadResString(IDS_TEMPLATE_MISSING).Left(13);
        for (const auto& box : boxes.Boxes())
            if (box.text.Left(13) != noTemplate)
                ADD_FAILURE() << "message: " << box.text.ToUtf8();
        boxes.Clear();

        std::string dir;
        const std::string page = FirstPage(site, &dir);
        std::size_t at = 0;
        for (int i = 1; i <= kBullets; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "Bullet number %02d", i);
            const std::size_t found = page.find(text, at);
            ASSERT_NE(std::string::npos, found) << text << " in order";
            at = found;
        }
        const std::size_t bottom = page.find("<a name=\"link_bot\"></a>");
        ASSERT_NE(std::string::npos, bottom);

        // Every link with an access key of a drill-down letter, by letter.
        std::map<char, std::vector<std::pair<std::string, std::size_t>>> links;
        const std::regex anchor("<a href=\"([^\"]*)\" accesskey=\"([d-k])\"");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), anchor); it != std::sregex_iterator(); ++it)
            links[(*it)[2].str()[0]].push_back({(*it)[1].str(), static_cast<std::size_t>(it->position())});
        ASSERT_EQ(8u, links.size());
        for (int i = 0; i < 8; ++i) {
            const DrillDown& d = kDrillDowns[i];
            const char letter = static_cast<char>('d' + i);
            SCOPED_TRACE(std::string("drill-down ") + letter);
            const std::string target = d.outside ? "https://example.org/a?b=1&amp;c=2" : "01" + dir + letter + ".htm";
            // Block markup repeats each link as its text alternative.
            ASSERT_EQ(block ? 2u : 1u, links[letter].size());
            for (const auto& [href, where] : links[letter]) {
                EXPECT_EQ(target, href);
                EXPECT_EQ(d.textBox, where < bottom);
            }
            if (!d.outside) {
                EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / dir / ("01" + dir + letter + ".htm")));
            }
            const std::string name = std::string(d.textBox ? "imgc" : "imgb") + std::to_string(i);
            EXPECT_EQ(d.picture ? 1 : 0,
                      Count(page, name + "on.src = \"../graphics/over" + std::to_string(i) + ".png\";"));
            EXPECT_EQ(d.picture ? 1 : 0, Count(page, name + "off.src = \"../graphics/dd" + std::to_string(i) + ".png\";"));
            EXPECT_EQ(d.picture ? 1 : 0, Count(page, "name=\"" + name + "\""));
            EXPECT_EQ(d.picture ? 1 : 0, Count(page, "onMouseOver=\"imgOn('" + name + "')\""));
        }
        // No other drill-down picture is preloaded.
        const std::regex preload("img[bc][0-9]+on = new Image\\(\\);");
        EXPECT_EQ(3, std::distance(std::sregex_iterator(page.begin(), page.end(), preload), std::sregex_iterator()));
        EXPECT_NE(std::string::npos, page.rfind("</html>"));
    }
}

// A test parameter of reporting kind 2: its name and value as the course
// holds them.
struct Parameter {
    const char16_t* name;
    const char16_t* value;
};

// Reporting kind 2: the link to the test, as a button and in the text box,
// carries the system's identifier, the test's session identifier and its
// parameters. Each holds a blank, "&" or a quote: in the attribute every
// "&" between them is a reference, no quote ends the value early, and the
// address the browser reads gives back every name and value.
TEST_F(ContentPageLinksTest, KindTwoTestLinkParameters)
{
    const Parameter parameters[] = {{u"a b", u"1"}, {u"x", u"1&2"}, {u"say", u"\"hi\" & 'bye'"}};
    for (const int textBox : {0, 1}) {
        SCOPED_TRACE(textBox ? "in the text box" : "as a button");
        SetUp();
        auto* info = course->Add<cTestInfo>(TESTINFO);
        info->iReportKind = 2;
        doc->p_testInfo = info;
        auto* lms = course->Add<cLmsInfo>(LMSINFO);
        lms->szLmsName = u"frame";
        lms->szLmsId = u"LIFT&01";
        doc->p_lmsInfo = lms;
        course->Chapter(u"Loads", u"Moving loads");
        course->Page(u"Before the test");
        course->Add<cBullet>(BULLET)->szText = u"Lift with the legs.\r\n";
        cTstHead* test = course->Test(0, u"Lifting test");
        test->iLinkFlag = textBox;
        auto* parm = course->Add<cTstParm>(TSTPARM);
        parm->SetTestName2(u"T 1\"");
        parm->iPairCount = static_cast<short>(std::size(parameters));
        for (std::size_t i = 0; i < std::size(parameters); ++i)
            parm->SetPair(static_cast<int>(i), parameters[i].name, parameters[i].value);
        course->Add(TSTQUEST);
        course->Page(u"After the test");
        const CString site = Generate(textBox ? u"text-box" : u"button");

        std::string dir;
        const std::string page = FirstPage(site, &dir);
        const std::string expected = "01" + dir + "z.htm" + "LIFT%2601?SESSION=T%201%22" +
                                     "&amp;a%20b=1&amp;x=1%262&amp;say=%22hi%22%20%26%20%27bye%27";
        const std::regex anchor("<a href=\"([^\"]*)\" accesskey=\"T\" onClick=\"newwin=window.open\\('','new'\\); "
                                "newwin.focus\\(\\)\" ");
        std::vector<std::string> hrefs;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), anchor); it != std::sregex_iterator(); ++it)
            hrefs.push_back((*it)[1].str());
        ASSERT_FALSE(hrefs.empty());
        for (const std::string& one : hrefs)
            EXPECT_EQ(expected, one);

        // What the browser reads: references resolved, then the query split
        // at "&" and percent-decoded.
        std::string href = hrefs.front();
        for (std::size_t at = href.find("&amp;"); at != std::string::npos; at = href.find("&amp;", at + 1))
            href.replace(at, 5, "&");
        const std::string query = href.substr(href.find('?') + 1);
        std::vector<std::string> fields;
        std::stringstream split(query);
        for (std::string field; std::getline(split, field, '&');)
            fields.push_back(field);
        ASSERT_EQ(1 + std::size(parameters), fields.size());
        EXPECT_EQ("SESSION=T 1\"", PercentDecoded(fields[0]));
        for (std::size_t i = 0; i < std::size(parameters); ++i) {
            const std::size_t equals = fields[i + 1].find('=');
            EXPECT_EQ(CString(parameters[i].name).ToUtf8(), PercentDecoded(fields[i + 1].substr(0, equals)));
            EXPECT_EQ(CString(parameters[i].value).ToUtf8(), PercentDecoded(fields[i + 1].substr(equals + 1)));
        }
    }
}

} // namespace
