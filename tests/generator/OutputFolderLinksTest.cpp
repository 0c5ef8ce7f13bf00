// Links that another program left in the output folder: the sample course
// generated into a folder where a start page, the pictures' folder or a
// chapter folder is a link to a place outside. The link is refused and
// named once, the run fails, and nothing outside changes.

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "platform/core/FileSystem.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class OutputFolderLinks : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }
};

TEST_F(OutputFolderLinks, LinkInTheOutputFolderIsRefusedAndNothingOutsideChanges)
{
    struct Case {
        const char* link;    // in the output folder
        const char* target;  // below outside/
    };
    const Case cases[] = {
        {"index.htm", "page.htm"},
        {"graphics", "pictures"},
        {"why01", "chapter"},
        {"images", "pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        TestFolder place;
        place.WriteFile(u"outside/page.htm", "someone else's page");
        place.WriteFile(u"outside/pictures/keep.png", "someone else's picture");
        place.WriteFile(u"outside/chapter/keep.htm", "someone else's chapter");
        place.WriteFile(u"site/old.txt", "left in the output folder");
        const std::string link = NativePath(place(u"site/")) + c.link;
        ASSERT_EQ(0, ::symlink(NativePath(place(u"outside/") + CString::FromUtf8(c.target)).c_str(), link.c_str()));
        const auto before = TreeSnapshot(place(u"outside"));

        CTovrin1Doc doc;
        doc.szProgDir = kProgDir;
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromUtf8(kSample)));
        doc.szProgDir = kProgDir;
        MessageBoxRecorder boxes;
        const GenOutcome outcome = RunGeneration(doc, place(u"site/"), GenMode::Site);

        EXPECT_EQ(-1, outcome.result);
        EXPECT_EQ(before, TreeSnapshot(place(u"outside")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(0, boxes[0].text.Find(CString::FromUtf8(link) + u" is a symbolic link")) << boxes[0].text.ToUtf8();
    }
}

} // namespace
