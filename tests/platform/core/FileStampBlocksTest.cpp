#include "platform/core/FileStampBlocks.h"
#include "platform/core/FileSystem.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t kStampBlock = FileStampBlocks::kBlockBytes;

std::string StampedFileBytes(std::size_t size)
{
    std::string bytes;
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "*ELE " + std::to_string(i) + " 1 0\r\nLine of page text\r\n";
    bytes.resize(size);
    return bytes;
}

// An open descriptor of a file, closed when it goes.
class ReadOnlyDescriptor {
public:
    explicit ReadOnlyDescriptor(const CString& path) : m_fd(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyDescriptor(const ReadOnlyDescriptor&) = delete;
    ReadOnlyDescriptor& operator=(const ReadOnlyDescriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// StampReads as a reader of the file makes them: [at, at + count) of its bytes.
using StampReads = std::vector<std::pair<std::int64_t, std::int64_t>>;

void FeedReads(FileStampBlocks& blocks, const std::string& bytes, const StampReads& reads)
{
    for (const auto& [at, count] : reads)
        blocks.Read(at, bytes.data() + at, static_cast<std::size_t>(count));
}

// Whatever the reads brought, in whatever order, the stamp made from them is
// the stamp of the file's bytes: whole blocks are taken from the reads, the
// rest is read by the stamp itself.
TEST(FileStampBlocksTest, TheStampFromAnyReadsIsTheStampOfTheFile)
{
    struct Case {
        const char* name;
        std::size_t size;
        StampReads reads;
    };
    const std::int64_t b = kStampBlock;
    const Case cases[] = {
        {"no read: the stamp reads it all", 2 * kStampBlock + 999, {}},
        {"whole blocks in order", 2 * kStampBlock + 999, {{0, b}, {b, b}, {2 * b, 999}}},
        {"whole blocks backwards, one twice", 2 * kStampBlock + 999, {{2 * b, 999}, {b, b}, {b, b}, {0, b}}},
        {"one read of the whole file", 2 * kStampBlock + 999, {{0, 2 * b + 999}}},
        {"reads across blocks, none begins at one", 2 * kStampBlock + 999, {{100, 2 * b}, {b - 1, b + 2}}},
        {"pieces of blocks only", 2 * kStampBlock + 999, {{0, b - 1}, {b + 1, b - 1}, {2 * b, 998}}},
        {"a read past the end of the file", 2 * kStampBlock + 999, {{2 * b, b}}},
        {"a file of whole blocks", 2 * kStampBlock, {{b, b}}},
        {"a file shorter than a block", 4321, {{0, 4321}}},
        {"an empty file", 0, {}},
    };
    const TestFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = StampedFileBytes(c.size);
        folder.WriteFile(u"course.lxt", bytes);
        const FileStamp expected = FileStamp::Of(folder(u"course.lxt"));
        ASSERT_TRUE(expected.exists);
        const ReadOnlyDescriptor file(folder(u"course.lxt"));
        FileStampBlocks blocks(file.fd());
        // A read past the end brings nothing the file holds.
        bytes.resize(c.size + kStampBlock);
        FeedReads(blocks, bytes, c.reads);
        const FileStamp stamp = blocks.Finish();
        EXPECT_TRUE(stamp.SameBytes(expected));
        EXPECT_EQ(expected.size, stamp.size);
        EXPECT_EQ(expected.written, stamp.written);
    }
}

// The stamp is made from the bytes the reader got, not from another reading
// of the file: a block that changed on disk after the reader read it leaves
// the stamp of what was read, which the file no longer holds. And a file that
// lost its end before the stamp read it is stamped as missing.
TEST(FileStampBlocksTest, TheStampHoldsWhatTheReaderRead)
{
    const TestFolder folder;
    const std::string read = StampedFileBytes(2 * kStampBlock + 10);
    folder.WriteFile(u"course.lxt", read);
    const FileStamp before = FileStamp::Of(folder(u"course.lxt"));
    const ReadOnlyDescriptor file(folder(u"course.lxt"));
    FileStampBlocks blocks(file.fd());
    FeedReads(blocks, read, {{0, kStampBlock}});

    std::string changed = read;
    changed[5] ^= 0x20;
    const int out = ::open(NativePath(folder(u"course.lxt")).c_str(), O_WRONLY);
    ASSERT_GE(out, 0);
    ASSERT_EQ(::pwrite(out, changed.data(), changed.size(), 0), static_cast<ssize_t>(changed.size()));
    ::close(out);
    const FileStamp stamp = blocks.Finish();
    EXPECT_TRUE(stamp.SameBytes(before));
    EXPECT_FALSE(stamp.SameBytes(FileStamp::Of(folder(u"course.lxt"))));

    FileStampBlocks cut(file.fd());
    ASSERT_EQ(::truncate(NativePath(folder(u"course.lxt")).c_str(), kStampBlock), 0);
    EXPECT_FALSE(cut.Finish().exists);
    EXPECT_FALSE(FileStampBlocks(-1).Finish().exists);
}

// Readers on several threads hand in overlapping reads at once: each block is
// hashed once, and the stamp is the file's.
TEST(FileStampBlocksTest, ReadsFromSeveralThreadsMakeTheFilesStamp)
{
    const TestFolder folder;
    const std::string bytes = StampedFileBytes(40 * kStampBlock + 77);
    folder.WriteFile(u"course.lxt", bytes);
    const ReadOnlyDescriptor file(folder(u"course.lxt"));
    FileStampBlocks blocks(file.fd());
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&, reader] {
            for (std::int64_t at = reader * 3 * kStampBlock; at < static_cast<std::int64_t>(bytes.size()); at += kStampBlock) {
                const std::int64_t count = std::min<std::int64_t>(kStampBlock, static_cast<std::int64_t>(bytes.size()) - at);
                blocks.Read(at, bytes.data() + at, static_cast<std::size_t>(count));
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_TRUE(blocks.Finish().SameBytes(FileStamp::Of(folder(u"course.lxt"))));
}

} // namespace
