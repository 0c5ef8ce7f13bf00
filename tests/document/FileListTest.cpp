// The file list: records of the working folder, their restoring, and
// crafted lists that must not reach outside the working folder.

#include "ProjectTestKit.h"
#include "support/DiskFlushes.h"
#include "support/FileSizeLimit.h"
#include "support/SampleCoursePath.h"
#include "support/TreeSnapshot.h"

#include "document/project/cGraphic.h"
#include "support/FileBytes.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

#include <set>

using namespace projecttest;

namespace {

// Writes the file list of a course's working folder into memory and reads lists back from a file,
// as an open does. Put and List serve the saving side, Restore and RestoreWritten the loading
// side. The tests then compare the files in the working folder and the message boxes shown.
class FileList : public ProjectTest {
protected:
    CString Work(const char16_t* relative) const { return doc->szTempDir + relative; }
    void Put(const char16_t* relative, const std::string& bytes)
    {
        // The working folder's path is cut down to the part below the test folder, since WriteFile
        // puts that folder in front itself.
        folder.WriteFile(CString(doc->szTempDir.Mid(folder.Path().GetLength())) + relative, bytes);
    }
    std::string List()
    {
        char* buffer = nullptr;
        std::size_t size = 0;
        FILE* file = open_memstream(&buffer, &size);
        const TextEncoding encoding = doc->FileListEncoding();
        WriteBom(file, encoding);
        doc->SaveFileList(file, encoding);
        // open_memstream sets the buffer and its size for good when the stream is closed, so the
        // bytes may be taken only after this. The buffer then belongs to the caller and is freed
        // below.
        std::fclose(file);
        std::string bytes(buffer, size);
        std::free(buffer);
        return bytes;
    }
    // Read from a file of its own, as an open reads it: an empty list is an
    // empty file.
    int Restore(const std::string& bytes)
    {
        folder.WriteFile(u"restored.lxg", bytes);
        return RestoreWritten();
    }
    // Kept apart from Restore so that a test can write the list first and change the conditions
    // before it is read.
    int RestoreWritten()
    {
        CStdioFile file;
        EXPECT_TRUE(file.Open(folder(u"restored.lxg"), "rb"));
        // The encoding is a global that the reader uses; it is set back afterwards so that a later
        // read does not inherit this file's.
        iInEncoding = DetectBom(file.GetStream());
        const int result = doc->LoadFileList(file.GetStream());
        iInEncoding = iDefInEncoding;
        return result;
    }
};

// The code tells the folder: 300 the working folder itself, 304 other/, 303 css/. A style sheet is
// stored without its byte order mark and with single line ends, and the size counts what is
// stored: 15 bytes on disk become 10. The last line end closes the record and is not counted.
TEST_F(FileList, RecordsOfEveryFolderInOrder)
{
    Put(u"a.png", "0123456789");
    Put(u"other/docs/manual.pdf", "PDF");
    Put(u"css/nva_base.cs1", "\xEF\xBB\xBF" "a {}\r\nb {}\r\n");
    EXPECT_EQ("*ELE 300 10\na.png\n0123456789\n"
              "*ELE 304 3\ndocs/manual.pdf\nPDF\n"
              "*ELE 303 10\nnva_base.cs1\na {}\nb {}\n\n",
              List());
}

// The same codes lead back to the folders, with 301 for images/. Backslashes in a name separate
// folders, and those below other/ are made as needed.
TEST_F(FileList, RestoresFilesAndFolders)
{
    Restore("*ELE 300 3\nroot.png\nabc\n*ELE 301 2\nb.gif\nxy\n*ELE 304 3\ndocs\\deep\\m.pdf\nPDF\n"
            "*ELE 303 10\nsite.css\na {}\nb {}\n\n");
    EXPECT_EQ(3, GetFileLength(Work(u"root.png")));
    EXPECT_EQ(2, GetFileLength(Work(u"images/b.gif")));
    EXPECT_EQ(3, GetFileLength(Work(u"other/docs/deep/m.pdf")));
    EXPECT_EQ(10, GetFileLength(Work(u"css/site.css")));
    EXPECT_EQ(0, boxes.Count());
}

// The working folder is filled from the list at every open: a course with
// many pictures waited for each copy to reach the disk before it opened.
// What a save keeps, the project and its list, still goes onto the disk.
TEST_F(FileList, AnOpenWaitsForNoCopyToReachTheDiskAndASaveFlushesWhatItKeeps)
{
    // The list's path is the project's with the last letter changed to g, as course.lxg goes with
    // course.lxt.
    const std::string list = ReadBytes(kSample.substr(0, kSample.size() - 1) + "g");
    // Without a picture in the list, an open without flushes would prove nothing.
    ASSERT_NE(std::string::npos, list.find("*ELE 300 ")) << "the sample's list holds no picture";
    folder.WriteFile(u"course.lxt", ReadBytes(kSample));
    folder.WriteFile(u"course.lxg", list);

    // The counter is a running total, so both checks compare it with its value just before the
    // step.
    std::int64_t before = DiskFlushesSoFar();
    ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
    EXPECT_EQ(0, DiskFlushesSoFar() - before);
    EXPECT_EQ(0, boxes.Count());
    // List may begin with a byte order mark, so the comparison starts at the first record.
    EXPECT_EQ(list, List().substr(List().find("*ELE"))) << "the working folder does not hold the list's files";

    before = DiskFlushesSoFar();
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"saved.lxt")));
    // At least two: one for the project and one for its list.
    EXPECT_GE(DiskFlushesSoFar() - before, 2);
    EXPECT_EQ(list, folder.ReadFile(u"saved.lxg"));
}

// The sheet's 9 bytes, its closing line end and the "*ELE" of the next record make up the 14
// claimed. The reader must stop before that header and drop the closing line end, leaving 9 bytes
// and the next record whole.
TEST_F(FileList, AStyleSheetWithTooLargeASizeIsCutAtTheNextRecord)
{
    Restore("*ELE 303 14\nsite.css\na {}\nb {}\n*ELE 300 2\nok\nhi\n");
    EXPECT_EQ(9, GetFileLength(Work(u"css/site.css")));
    EXPECT_EQ(2, GetFileLength(Work(u"ok")));
    // Older writers counted a sheet before its line ends were made single.
    EXPECT_EQ(0, boxes.Count());
}

// When a size does not lead to the next record, the entry's end has to be found by the next record
// header, or by the end of the list for the last entry. The content must come back byte for byte,
// whatever the size said.
TEST_F(FileList, AnEntryWhoseSizeIsWrongKeepsItsBytesAndIsNamed)
{
    // Picture bytes hold line ends of their own, as a PNG's signature does.
    const std::string picture = "\x89PNG\r\n\x1a\nIHDR\n\x01\x02png\nwav\n";
    // Like the picture, the sheet ends with a line end of its own. The record adds another, and
    // just that one may be dropped.
    const std::string sheet = "a {}\nb {}\nc {}\n";
    // Two sound entries placed after or before the wrong one, to show that the reader finds its
    // way back to the records.
    const std::string later = "*ELE 301 2\nb.gif\nxy\n*ELE 300 3\nc.wav\nabc\n";
    // The size is passed as text so that it can be missing, no number at all or too large for one.
    const auto entry = [](const char* type, const std::string& size, const char* name, const std::string& bytes) {
        return std::string("*ELE ") + type + " " + size + "\n" + name + "\n" + bytes + "\n";
    };
    const std::string exact = std::to_string(picture.size());
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* damaged;
        std::string restored;
    };
    // The picture has 23 bytes, so ten too few gives 13, which ends inside it, and ten too many
    // gives 33, which reaches into the next record's header.
    const Case cases[] = {
        {"ten bytes too few", entry("300", std::to_string(picture.size() - 10), "bad.png", picture) + later, u"bad.png", picture},
        {"ten bytes too many", entry("300", std::to_string(picture.size() + 10), "bad.png", picture) + later, u"bad.png", picture},
        {"negative", entry("300", "-5", "bad.png", picture) + later, u"bad.png", picture},
        {"text", entry("300", "abc", "bad.png", picture) + later, u"bad.png", picture},
        {"huge", entry("300", "99999999999", "bad.png", picture) + later, u"bad.png", picture},
        {"no size", entry("300", "", "bad.png", picture) + later, u"bad.png", picture},
        {"the last entry's, too few", later + entry("300", "3", "bad.png", picture), u"bad.png", picture},
        {"the last entry's, negative", later + entry("300", "-1", "bad.png", picture), u"bad.png", picture},
        {"an images/ picture's", entry("301", "4", "bad.png", picture) + later, u"images/bad.png", picture},
        {"a style sheet's, too few", entry("303", "4", "site.css", sheet) + later, u"css/site.css", sheet},
        // Sizes at the edges of the reader's type.
        {"the least long", entry("300", "-9223372036854775808", "bad.png", picture) + later, u"bad.png", picture},
        {"one below it", entry("300", "-9223372036854775809", "bad.png", picture) + later, u"bad.png", picture},
        {"the greatest long", entry("300", "9223372036854775807", "bad.png", picture) + later, u"bad.png", picture},
        {"one above it", entry("300", "9223372036854775808", "bad.png", picture) + later, u"bad.png", picture},
        {"minus zero", entry("300", "-0", "bad.png", picture) + later, u"bad.png", picture},
        {"a sign alone", entry("300", "-", "bad.png", picture) + later, u"bad.png", picture},
        {"20 digits", entry("300", "12345678901234567890", "bad.png", picture) + later, u"bad.png", picture},
        {"a style sheet's, the least long", entry("303", "-9223372036854775808", "site.css", sheet) + later,
         u"css/site.css", sheet},
        {"another file's, the least long", entry("304", "-9223372036854775808", "bad.png", picture) + later,
         u"other/bad.png", picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the case before would let a failed restore pass unnoticed.
        for (const char16_t* name :
             {u"bad.png", u"images/bad.png", u"other/bad.png", u"css/site.css", u"images/b.gif", u"c.wav"})
            DeleteFile(Work(name));
        boxes.Clear();

        // A wrong size is no cut list: the entries are all there, and the result must not say
        // otherwise.
        EXPECT_NE(kFileListIncomplete, Restore(c.bytes));

        EXPECT_EQ(c.restored, ReadBytes(Work(c.damaged)));
        EXPECT_EQ("xy", ReadBytes(Work(u"images/b.gif")));
        EXPECT_EQ("abc", ReadBytes(Work(u"c.wav")));
        std::string shown;
        for (const auto& box : boxes.Boxes())
            shown += box.text.ToUtf8() + "\n";
        ASSERT_EQ(1, boxes.Count()) << shown;
        // Named as the author knows it, not by the working folder's path.
        EXPECT_GE(boxes[0].text.Find(CString(u" ") + c.damaged), 0) << shown;
        EXPECT_LT(boxes[0].text.Find(doc->szTempDir), 0) << shown;
        // The bytes were recovered in full, so nothing is recorded as lost although a message was
        // shown.
        EXPECT_TRUE(doc->loadLosses.Empty());
    }
}

// Names that lead upwards, start at the root, are too long or need a folder that is not there.
// Folders are made below other/ but not for pictures or style sheets, so "nowhere/" must fail for
// those two kinds.
TEST_F(FileList, CraftedRecordsStayInsideTheWorkingFolder)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"parent folder", "*ELE 300 3\n../escape.txt\nabc\n"},
        {"absolute", "*ELE 301 3\n/tmp/escape.txt\nabc\n"},
        {"other/ upwards", "*ELE 304 3\n..\\..\\escape.txt\nabc\n"},
        {"style sheet upwards", "*ELE 303 3\n../../escape.txt\nabc\n"},
        {"a name longer than the system takes", "*ELE 300 3\n" + std::string(300, 'e') + ".png\nabc\n"},
        {"a folder of other/ longer than the system takes", "*ELE 304 3\n" + std::string(300, 'e') + "/x.png\nabc\n"},
        {"a folder the working folder lacks", "*ELE 300 3\nnowhere/escape.txt\nabc\n"},
        {"a style sheet in a folder the working folder lacks", "*ELE 303 3\nnowhere/escape.txt\nabc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // Removed so that the check below sees the file this case restored and not an earlier one.
        DeleteFile(Work(u"after"));
        // The entry alone is left out: the rest of the list opens.
        EXPECT_NE(kFileListIncomplete, Restore(c.bytes + "*ELE 300 2\nafter\nhi\n"));
        EXPECT_EQ(2, GetFileLength(Work(u"after")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_LT(boxes[0].text.Find(doc->szTempDir), 0) << boxes[0].text.ToUtf8();
        EXPECT_FALSE(PathExists(folder(u"escape.txt")));
        EXPECT_FALSE(PathExists(folder(u"data/escape.txt")));
        // A refused name must not be shortened to its last part and written here either.
        EXPECT_FALSE(PathExists(Work(u"escape.txt")));
    }
}

// A cut shows in two ways: the last record is incomplete, or the course names a file the list did
// not bring. An empty list is thus quite in order for a course that names no files, and a loss for
// one that does.
TEST_F(FileList, AListCutShortIsToldWithTheFilesTheCourseMisses)
{
    const std::string first = "*ELE 300 5\nfirst.png\nabcde\n";
    const std::string back = "*ELE 301 2\nback.png\nxy\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool courseNamesFiles;
        // False for a list ending exactly between two entries: nothing in the list gives that
        // away, and just the missing files can be told.
        bool cut;                               // told as cut short (or empty)
        std::vector<const char16_t*> missing;   // empty: nothing is said
    };
    const Case cases[] = {
        {"empty, in a course without files", "", false, false, {}},
        {"whole, in a course without files", first, false, false, {}},
        {"empty", "", true, true, {u"logo.png", u"first.png"}},
        {"one byte", "*", true, true, {u"logo.png", u"first.png"}},
        {"cut inside a header", first + "*ELE 30", true, true, {u"logo.png"}},
        {"cut after a header", first + "*ELE 300 5\n", true, true, {u"logo.png"}},
        {"cut inside a name", first + "*ELE 300 5\nlog", true, true, {u"logo.png"}},
        {"cut inside the content", first + "*ELE 300 5\nlogo.png\nab", true, true, {u"logo.png"}},
        {"cut inside the content of a file the course does not name", first + "*ELE 301 5\nback.png\nab", true, true,
         {u"images/back.png", u"logo.png"}},
        {"cut exactly between two entries", first, true, false, {u"logo.png"}},
        {"with the entry of a file the course names taken out", first + back, true, false, {u"logo.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that neither recorded losses nor files restored earlier
        // carry over.
        doc = std::make_unique<CTovrin1Doc>();
        // The first text holds two elements naming logo.png and first.png; the second holds a page
        // that names no file.
        Load(c.courseNamesFiles ? "*ELE 178 100 100 0 1 0 0 0\nlogo.png\n*ELE 178 100 100 0 1 0 0 0\nfirst.png\n" : "*ELE 105\nPage\n");
        boxes.Clear();

        Restore(c.bytes);

        // Entries before the cut are complete and must be restored all the same.
        if (c.bytes.starts_with(first))
            EXPECT_EQ("abcde", ReadBytes(Work(u"first.png")));
        if (!c.cut && c.missing.empty()) {
            EXPECT_EQ(0, boxes.Count());
            EXPECT_TRUE(doc->loadLosses.Empty());
            continue;
        }
        ASSERT_EQ(1, boxes.Count());
        const CString& text = boxes[0].text;
        // Compared both ways: the words must also be absent when the list merely lacks an entry.
        EXPECT_EQ(c.cut, text.Find(u"file list is cut short") >= 0) << text.ToUtf8();
        for (const char16_t* name : c.missing)
            EXPECT_GE(text.Find(name), 0) << text.ToUtf8();
        EXPECT_FALSE(doc->loadLosses.Empty());
    }
}

// All three pictures have 8192 bytes and the limit is 4096, so none can be written whole. One
// message, about the first, has to do for all of them.
TEST_F(FileList, AFullDiskIsToldOnceWhileTheListIsRestored)
{
    const std::string big(8192, 'x');
    std::string list;
    for (const char* name : {"a.png", "b.png", "c.png"})
        list += "*ELE 300 " + std::to_string(big.size()) + "\n" + name + "\n" + big + "\n";

    // Written before the limit applies, since the list itself is over 24,000 bytes long.
    folder.WriteFile(u"restored.lxg", list);
    {
        // Writes beyond the limit fail as they would on a full disk.
        const FileSizeLimit limit(4096);
        RestoreWritten();
    }

    ASSERT_EQ(1, boxes.Count());
    // The disk filled by the file-size limit: the limit is named.
    EXPECT_EQ(Work(u"a.png") + u" could not be written completely: it would pass the file-size limit this session runs under (ulimit -f). Raise the limit and try again.", boxes[0].text);
}

// A sheet gets the rules of the versions after its own, oldest first: 8.1.4 lacks those of 8.1.5,
// and 8.1.5 itself needs none. An empty version counts as older than all of them.
TEST_F(FileList, OldStyleSheetsGetTheRulesOfNewerVersions)
{
    struct Case {
        const char16_t* version;
        std::vector<const char16_t*> patches;
    };
    const Case cases[] = {
        {u"5.6.0", {u"new60d.css", u"new61d.css", u"new815d.css"}},
        {u"8.1.4", {u"new815d.css"}},
        {u"8.1.5", {}},
        {u"", {u"new60d.css", u"new61d.css", u"new815d.css"}},
    };
    for (const Case& c : cases) {
        const auto patches = CssPatchFiles(u"NVD_base.cs1", c.version);
        // The counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(c.patches.size(), patches.size());
        for (std::size_t i = 0; i < patches.size(); ++i)
            EXPECT_EQ(CString(c.patches[i]), patches[i]);
    }
    // An author's own sheet gets no added rules, however old the version.
    EXPECT_TRUE(CssPatchFiles(u"site.css", u"1.0").empty());
}

} // namespace
