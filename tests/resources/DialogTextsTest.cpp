// The texts a person reads where a value is set: each caption and tip says
// what its value does, each command names the dialog it opens, and no
// reporting target offers a sentence as the course's address in the LMS.

#include "LxrTestPaths.h"
#include "document/LmsProfileList.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/classopts.h"
#include "resources/dialogs/courseforms.h"
#include "resources/menus/commands.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

enum class Source {
    String,      // the string table
    MenuItem,    // the caption of the course menu's item with the id
    LmsAddress,  // the address text of the program's reporting target named
};

struct Case {
    const char* what;
    Source source;
    UINT id;
    const char* target;
    const char16_t* expected;
};

// The item with the id anywhere in the menu.
std::optional<CString> MenuCaption(const std::vector<MenuTemplateItem>& items, UINT id)
{
    for (const MenuTemplateItem& item : items) {
        if (item.children.empty() && item.id == id)
            return item.text;
        if (auto found = MenuCaption(item.children, id))
            return found;
    }
    return std::nullopt;
}

std::optional<CString> Read(const Case& c, const std::vector<LmsProfileEntry>& targets)
{
    ResourceModule& module = ResourceModule::Current();
    switch (c.source) {
    case Source::String: {
        CString text;
        return module.FindString(c.id, text) ? std::optional(text) : std::nullopt;
    }
    case Source::MenuItem:
        return MenuCaption(module.GetMenu(IDR_COURSE)->items, c.id);
    case Source::LmsAddress: {
        const auto at = std::find_if(targets.begin(), targets.end(),
                                     [&c](const LmsProfileEntry& e) { return e.name == CString::FromUtf8(c.target); });
        return at == targets.end() ? std::nullopt : std::optional(at->address);
    }
    }
    return std::nullopt;
}

TEST(DialogTexts, SayWhatTheirValuesDo)
{
    ASSERT_EQ(ResourceModule::Current().Load(LXR_BIN_DIR "/tovres.so"), 0);
    const std::vector<LmsProfileEntry> targets = ListLmsProfiles(LXR_BIN_DIR "/");
    const Case cases[] = {
        // Question points: the seven values in the order the test pages use them.
        {"points 1", Source::String, IDC_PTS_LABEL1, nullptr, u"Points for each right part"},
        {"points 1 tip", Source::String, IDS_PTS_TIP1, nullptr,
         u"What each part of a question scored part by part earns when it is answered right."},
        {"points 2", Source::String, IDC_PTS_LABEL2, nullptr, u"Points off for each wrong part"},
        {"points 2 tip", Source::String, IDS_PTS_TIP2, nullptr, u"What each part answered wrong costs."},
        {"points 3", Source::String, IDC_PTS_LABEL3, nullptr, u"Points for each part left unanswered"},
        {"points 3 tip", Source::String, IDS_PTS_TIP3, nullptr,
         u"What each part left unanswered earns; a selection with nothing ticked counts every answer as unanswered."},
        {"points 4", Source::String, IDC_PTS_LABEL4, nullptr, u"Right parts needed before partial credit"},
        {"points 4 tip", Source::String, IDS_PTS_TIP4, nullptr,
         u"The least number of right parts a question needs before partial credit gives it anything."},
        {"points 5", Source::String, IDC_PTS_LABEL5, nullptr, u"Percent of the best score for a right question"},
        {"points 5 tip", Source::String, IDS_PTS_TIP5, nullptr,
         u"The percentage of the best part score that makes the question right: reaching it earns full credit; "
         u"below it the question earns nothing, or with partial credit its part score divided by the best part "
         u"score."},
        {"points 6", Source::String, IDC_PTS_LABEL6, nullptr, u"Points for each wrong answer left unticked"},
        {"points 6 tip", Source::String, IDS_PTS_TIP6, nullptr,
         u"Multiple select and selection lists only: what each wrong answer that is left unticked earns."},
        {"points 7", Source::String, IDC_PTS_LABEL7, nullptr, u"Points off for each right answer left unticked"},
        {"points 7 tip", Source::String, IDS_PTS_TIP7, nullptr,
         u"Multiple select and selection lists only: what each right answer that is left unticked costs."},
        // Reporting targets that have no address of their own.
        {"AICC address", Source::LmsAddress, 0, "aicchacp", u""},
        {"SCORM 1.2 address", Source::LmsAddress, 0, "scorm12", u""},
        {"SCORM 2004 address", Source::LmsAddress, 0, "scorm2004", u""},
        // The title page's hubs.
        {"settings hub", Source::String, 989, nullptr, u"Course settings"},
        {"editors hub", Source::String, 991, nullptr, u"Glossary, FAQ and contacts"},
        // A row the graded test never grades; the test server's own note.
        {"ungraded row", Source::String, 5640, nullptr, u"Not graded"},
        {"survey row", Source::String, 5634, nullptr, u"Not scored in a survey"},
        {"graded on the server", Source::String, 14654, nullptr, u"Tests are graded on the test server."},
        // Layout sizes; the words change places when the frameless layout turns a bar.
        {"side bar", Source::String, IDC_LAYOUT_SIDE_LABEL, nullptr, u"Side bar Width (pixels)"},
        {"glossary", Source::String, IDC_LAYOUT_GLOSS_LABEL, nullptr, u"Glossary Width (pixels)"},
        {"service bar", Source::String, IDC_LAYOUT_SERV_LABEL, nullptr, u"Service bar Height (pixels)"},
        {"turned from", Source::String, IDS_LAYOUT_HEIGHT, nullptr, u"Height"},
        {"turned to", Source::String, IDS_LAYOUT_WIDTH, nullptr, u"Width"},
        // The site texts dialog takes its title after the command's prompt.
        {"site texts", Source::String, IDS_TXT_TITLE, nullptr,
         u"Edits the texts the site shows on every page\nSite texts"},
        // The learner progress dialog and the command that opens it.
        {"progress dialog", Source::String, IDS_PROGRESS_TITLE, nullptr, u"Learner Progress"},
        {"progress command", Source::MenuItem, ID_DOC_TEST_SERVER, nullptr, u"&Learner Progress..."},
        {"progress prompt", Source::String, ID_DOC_TEST_SERVER, nullptr,
         u"Chooses whether a chapter opens only once the tests before it are taken or passed\nLearner progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CString> text = Read(c, targets);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, CString(c.expected)) << text->ToUtf8();
    }
}

} // namespace
