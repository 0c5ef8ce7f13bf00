// Templates under a cache: read from disk once, the same lines and input
// encoding as without it, a missing template looked for every time.

#include "support/TestFolder.h"

#include "model/html/TemplateCache.h"
#include "model/html/TemplateFile.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> TemplateLines(const CString& path, bool* open = nullptr)
{
    TemplateFile file(path);
    if (open)
        *open = file.IsOpen();
    std::vector<std::string> lines;
    CString line;
    while (file.ReadLine(line))
        lines.push_back(line.ToUtf8());
    return lines;
}

TEST_F(WithTestFolder, CachedTemplateIsReadOnceAndReadsTheSame)
{
    folder.WriteFile(u"t.js", "\xEF\xBB\xBFvar a = 1;\nvar b = \xC3\xA9;");
    const CString path = folder(u"t.js");
    const std::vector<std::string> plain = TemplateLines(path);
    ASSERT_EQ(2u, plain.size());

    const TextEncoding before = iInEncoding;
    TemplateCache cache;
    EXPECT_EQ(plain, TemplateLines(path));
    EXPECT_EQ(before, iInEncoding);
    // Changed on disk: the run still has what it read.
    folder.WriteFile(u"t.js", "changed");
    EXPECT_EQ(plain, TemplateLines(path));
    {
        TemplateFile file(path);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(ENC_UTF8, iInEncoding);
    }
    EXPECT_EQ(before, iInEncoding);
}

TEST_F(WithTestFolder, MissingTemplateIsLookedForEachTime)
{
    const CString path = folder(u"late.js");
    TemplateCache cache;
    bool open = true;
    TemplateLines(path, &open);
    EXPECT_FALSE(open);
    folder.WriteFile(u"late.js", "var late = 1;\n");
    EXPECT_EQ(std::vector<std::string>{"var late = 1;\r\n"}, TemplateLines(path, &open));
    EXPECT_TRUE(open);
}

} // namespace
