// The run's private folder: never in the output folder, whatever the
// temporary folder names, and gone with its lock when the run ends.

#include "support/TestFolder.h"

#include "generator/RunFolder.h"
#include "platform/core/CurrentFolderScope.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RunFolder, NeverLiesInTheOutputFolder)
{
    TestFolder folder;
    const CString out = folder(u"site/");
    ASSERT_TRUE(CreateDirectory(out));
    const CurrentFolderScope back;
    ASSERT_TRUE(SetCurrentDirectory(out));
    const OutputFolderScope output(out);
    for (const CString& temp : {out, out + u"sub"}) {
        SCOPED_TRACE(temp.ToUtf8());
        CreateDirectory(out + u"sub");
        ::setenv("TMPDIR", NativePath(temp).c_str(), 1);

        const CString made = MakeRunFolder();

        ASSERT_FALSE(made.IsEmpty());
        EXPECT_EQ(0, made.Find(folder.DataHome() + u"/norvale/lxr-run")) << made.ToUtf8();
        EXPECT_TRUE(IsFolder(made));
        RemoveRunFolder(made);
        EXPECT_FALSE(PathExists(made));
        EXPECT_FALSE(PathExists(made.Left(made.GetLength() - 1) + u".lock"));
    }
}

} // namespace
