#include "platform/core/FileStamp.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text long enough to span two of the stamp's reading blocks, with a tail
// shorter than one of its word groups.
std::string StampedBytes()
{
    std::string bytes;
    for (int i = 0; bytes.size() < 150000; ++i)
        bytes += "*ELE " + std::to_string(i) + " 1 0\r\nLine of page text\r\n";
    bytes += "tail";
    return bytes;
}

TEST(FileStampTest, AnyChangedByteChangesTheStampAndTheSameBytesKeepIt)
{
    const TestFolder folder;
    const std::string bytes = StampedBytes();
    folder.WriteFile(u"course.lxt", bytes);
    const FileStamp first = FileStamp::Of(folder(u"course.lxt"));
    ASSERT_TRUE(first.exists);
    EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), first.size);

    folder.WriteFile(u"course.lxt", bytes);
    EXPECT_TRUE(FileStamp::Of(folder(u"course.lxt")).SameBytes(first)) << "rewritten with the same bytes";

    // A byte in each of the word lanes, across the first block's end and in
    // the tail; and two words swapped, which a sum of the lanes would miss.
    const std::size_t blockEnd = 1 << 16;
    for (const std::size_t at : {std::size_t{0}, std::size_t{9}, std::size_t{17}, std::size_t{31}, blockEnd - 1,
                                 blockEnd, bytes.size() - 1}) {
        SCOPED_TRACE(at);
        std::string changed = bytes;
        changed[at] ^= 0x20;
        folder.WriteFile(u"course.lxt", changed);
        EXPECT_FALSE(FileStamp::Of(folder(u"course.lxt")).SameBytes(first));
    }
    std::string swapped = bytes;
    swapped.replace(0, 8, bytes, 8, 8);
    swapped.replace(8, 8, bytes, 0, 8);
    ASSERT_NE(bytes, swapped);
    folder.WriteFile(u"course.lxt", swapped);
    EXPECT_FALSE(FileStamp::Of(folder(u"course.lxt")).SameBytes(first)) << "two words swapped";

    const FileStamp missing = FileStamp::Of(folder(u"gone.lxt"));
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.SameBytes(first));
}

} // namespace
