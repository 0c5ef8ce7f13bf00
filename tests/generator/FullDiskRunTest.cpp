// Generation onto a full disk, shown by a limit on the size of every file
// the process writes: the run stops at the first write that fails (a page,
// a stock picture copied, a folder), one message names that limit and the
// file, and the run fails.

#include "LxrTestPaths.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

namespace {

// A full disk made by the file-size limit is told as that limit.
constexpr UINT IDS_FILE_SIZE_LIMIT = 27001;

class FullDiskRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }
};

TEST_F(FullDiskRun, RunStopsAtTheFirstFailedWriteWithOneMessage)
{
    // 0: the first stock picture copied fails; 512: a start page; 4096: a
    // page of a chapter.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{512}, rlim_t{4096}}) {
        SCOPED_TRACE(limit);
        TestFolder place;
        ASSERT_TRUE(CreateDirectory(place(u"site")));
        CTovrin1Doc doc;
        doc.szProgDir = kProgDir;
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromUtf8(kSample)));
        doc.szProgDir = kProgDir;
        MessageBoxRecorder boxes;
        GenOutcome outcome;
        {
            const FileSizeLimit full(limit);
            outcome = RunGeneration(doc, place(u"site/"), GenMode::Site);
        }
        EXPECT_EQ(-1, outcome.result);
        ASSERT_EQ(1, boxes.Count());
        CString format;
        format.LoadString(IDS_FILE_SIZE_LIMIT);
        const CString after = format.Mid(format.Find(u"%s") + 2);
        ASSERT_FALSE(after.IsEmpty());
        EXPECT_EQ(after, boxes[0].text.Right(after.GetLength()));
        EXPECT_NE(-1, boxes[0].text.Find(place(u"site/"))) << boxes[0].text.ToUtf8();

        // Once there is room again, the next run writes the whole site.
        MessageBoxRecorder again;
        EXPECT_EQ(1, RunGeneration(doc, place(u"site/"), GenMode::Site).result);
        EXPECT_EQ(0, again.Count());
    }
}

} // namespace
