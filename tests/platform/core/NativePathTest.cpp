/*
 * Checks that a file name of arbitrary bytes survives the trip into CString text and back, so that
 * a file listed on disk can be opened, copied and deleted again. PathFromNative carries each byte
 * that is not valid UTF-8 as a surrogate of its own, NativePath turns it back, and PathForDisplay
 * gives up the way back for readable text. The table cases test the conversions alone; the folder
 * cases make names through raw system calls and then reach them through the platform's file
 * functions.
 */
#include "platform/core/NativePath.h"

#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartFile.h"
#include "platform/core/UserFolders.h"

#include "support/TestFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Names as a disk may hold them, each with the text it is carried as.
struct NameCase {
    const char* bytes;
    std::u16string text;
};

// A carried byte is 0xDC00 plus its value, so FF becomes U+DCFF. ED B3 BF would decode to that
// same U+DCFF, C0 AF to a slash and F4 90 80 80 to a value past U+10FFFF, hence their byte by byte
// form.
const NameCase kNames[] = {
    {"plain.txt", u"plain.txt"},
    {"caf\xC3\xA9", u"caf\u00E9"},
    {"\xF0\x9F\x98\x80", u"\U0001F600"},
    // Latin-1 bytes, as another system's program named them.
    {"notes\xFF.txt", u"notes\xDCFF.txt"},
    {"caf\xE9", u"caf\xDCE9"},
    // A sequence cut short keeps the byte after it.
    {"\xE2\x82(", u"\xDCE2\xDC82("},
    // An encoded surrogate is not UTF-8: each of its bytes is carried, so it
    // cannot pass for a carried byte itself.
    {"\xED\xB3\xBF", u"\xDCED\xDCB3\xDCBF"},
    {"\xC0\xAF", u"\xDCC0\xDCAF"},
    {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    {"\xE2\x82\xAC\xFF\xE2\x82\xAC", u"\u20AC\xDCFF\u20AC"},
};

TEST(NativePath, EveryNameTheDiskHoldsComesBackAsItsBytes)
{
    for (const NameCase& c : kNames) {
        const CString text = PathFromNative(c.bytes);
        EXPECT_EQ(text.str(), c.text) << c.bytes;
        EXPECT_EQ(NativePath(text), c.bytes) << c.bytes;
    }
    // Every byte that can stand alone in a name.
    std::string all;
    // Zero is left out because it ends a C string. In rising order no lead byte is followed by a
    // continuation byte, so each byte from 0x80 up is carried singly.
    for (int b = 1; b <= 0xFF; ++b) {
        if (b != '/') {
            all += static_cast<char>(b);
        }
    }
    EXPECT_EQ(NativePath(PathFromNative(all)), all);
}

TEST(NativePath, ASurrogateNoDiskByteStandsForIsWrittenAsAReplacement)
{
    // Only U+DC80 to U+DCFF stand for bytes; U+DC7F lies just below. The literal is split because
    // b would be read as another hex digit.
    EXPECT_EQ(NativePath(CString(u"a\xD800" "b")), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(NativePath(CString(u"a\xDC7F")), "a\xEF\xBF\xBD");
}

TEST(NativePath, ShownACarriedByteIsAReplacementCharacter)
{
    EXPECT_EQ(PathForDisplay(PathFromNative("notes\xFF.txt")).str(), u"notes\uFFFD.txt");
    EXPECT_EQ(PathForDisplay(CString(u"caf\u00E9/\U0001F600")).str(), u"caf\u00E9/\U0001F600");
}

using NativeNames = WithTestFolder;

// Makes a file by its bytes, as another program would.
void MakeFileNamed(const std::string& path, const std::string& bytes)
{
    // O_EXCL makes a name that already exists fail here. A failed ASSERT leaves this helper only,
    // not the test that called it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST_F(NativeNames, AListedNameReachesTheSameFile)
{
    const CString site = folder(u"site/");
    const std::string root = NativePath(site);
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "mine\xFE").c_str(), 0755), 0);
    MakeFileNamed(root + "mine\xFE/photo\xFE.jpg", "jpg");
    MakeFileNamed(root + "notes\xFF.txt", "notes");

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolderBeneath(site, CString(), entries));
    std::vector<std::string> listed;
    for (const FolderEntry& e : entries) {
        listed.push_back(NativePath(e.name));
    }
    // The steps below rely on this order: entry 0 is the folder, entry 1 the file.
    EXPECT_EQ(listed, (std::vector<std::string>{"mine\xFE", "notes\xFF.txt"}));

    std::vector<std::string> found;
    CFileFind finder;
    BOOL more = finder.FindFile(site + entries[0].name + u"/*.*");
    while (more) {
        // The result tells whether another entry follows the one just loaded, so the last entry is
        // still handled before the loop ends.
        more = finder.FindNextFile();
        if (!finder.IsDots()) {
            found.push_back(NativePath(finder.GetFilePath()));
        }
    }
    EXPECT_EQ(found, (std::vector<std::string>{root + "mine\xFE/photo\xFE.jpg"}));

    const CString notes = site + entries[1].name;
    EXPECT_EQ(GetFileLength(notes), 5);
    ASSERT_TRUE(CopyFile(notes, notes + u".copy", TRUE));
    EXPECT_EQ(folder.ReadFile(PathFromNative("site/notes\xFF.txt.copy")), "notes");
    const CString part = PartFilePath(notes);
    // One function takes carried text, the other raw bytes; both must arrive at the same part
    // name.
    EXPECT_EQ(NativePath(part), root + PartFileName("notes\xFF.txt"));

    EXPECT_TRUE(DeleteFile(notes));
    EXPECT_EQ(::access((root + "notes\xFF.txt").c_str(), F_OK), -1);
    EXPECT_TRUE(DeleteTree(site + entries[0].name));
    EXPECT_EQ(::access((root + "mine\xFE").c_str(), F_OK), -1);
}

TEST_F(NativeNames, FoldersTheSystemNamesKeepTheirBytes)
{
    const std::string root = NativePath(folder.Path());
    const std::string odd = root + "tmp\xE9";
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);

    const CString before = GetCurrentDirectory();
    ASSERT_EQ(::chdir(odd.c_str()), 0);
    const CString current = GetCurrentDirectory();
    // The working folder belongs to the whole process, so it is set back before the result is
    // checked.
    ASSERT_TRUE(SetCurrentDirectory(before));
    EXPECT_EQ(NativePath(current), odd);

    const char* saved = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string restore = saved ? saved : "";
    ::setenv("TMPDIR", odd.c_str(), 1);
    const CString temp = GetTempFolder();
    ::setenv("TMPDIR", restore.c_str(), 1);
    EXPECT_EQ(NativePath(temp), odd + "/");
}

} // namespace
