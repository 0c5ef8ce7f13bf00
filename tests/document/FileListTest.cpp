// The file list: records of the working folder, their restoring, and
// crafted lists that must not reach outside the working folder.

#include "ProjectTestKit.h"
#include "support/FileSizeLimit.h"
#include "support/TreeSnapshot.h"

#include "document/project/cGraphic.h"
#include "platform/core/FileSystem.h"

#include <set>

using namespace projecttest;

namespace {

class FileList : public ProjectTest {
protected:
    CString Work(const char16_t* relative) const { return doc->szTempDir + relative; }
    void Put(const char16_t* relative, const std::string& bytes)
    {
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
        std::fclose(file);
        std::string bytes(buffer, size);
        std::free(buffer);
        return bytes;
    }
    int Restore(const std::string& bytes)
    {
        ByteFile file(bytes);
        iInEncoding = DetectBom(file.get());
        const int result = doc->LoadFileList(file.get());
        iInEncoding = iDefInEncoding;
        return result;
    }
};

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

TEST_F(FileList, AStyleSheetWithTooLargeASizeIsCutAtTheNextRecord)
{
    Restore("*ELE 303 14\nsite.css\na {}\nb {}\n*ELE 300 2\nok\nhi\n");
    EXPECT_EQ(9, GetFileLength(Work(u"css/site.css")));
    EXPECT_EQ(2, GetFileLength(Work(u"ok")));
}

TEST_F(FileList, AnEntryWhoseSizeIsWrongLosesOnlyItsOwnFile)
{
    // Picture bytes hold line ends of their own, as a PNG's signature does.
    const std::string picture = "\x89PNG\r\n\x1a\nIHDR\n\x01\x02png\nwav\n";
    const std::string later = "*ELE 301 2\nb.gif\nxy\n*ELE 300 3\nc.wav\nabc\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* damaged;
    };
    const Case cases[] = {
        {"a picture's size too small", "*ELE 300 6\nbad.png\n" + picture + "\n" + later, u"bad.png"},
        {"a picture's size too large", "*ELE 300 24\nbad.png\nab\n" + later, u"bad.png"},
        {"a style sheet's size too small", "*ELE 303 4\nsite.css\na {}\nb {}\nc {}\n\n" + later, u"css/site.css"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char16_t* name : {u"bad.png", u"css/site.css", u"images/b.gif", u"c.wav"})
            DeleteFile(Work(name));
        boxes.Clear();
        const std::string root = NativePath(doc->szTempDir);
        const auto names = [&] {
            std::set<std::string> found;
            for (const auto& [path, entry] : TreeSnapshot(doc->szTempDir))
                if (path.size() > root.size())
                    found.insert(path.substr(root.size()));
            return found;
        };
        std::set<std::string> expected = names();
        expected.insert({"c.wav", "images/b.gif"});

        EXPECT_NE(kFileListIncomplete, Restore(c.bytes));

        EXPECT_EQ(expected, names());
        EXPECT_EQ(2, GetFileLength(Work(u"images/b.gif")));
        EXPECT_EQ(3, GetFileLength(Work(u"c.wav")));
        std::string shown;
        for (const auto& box : boxes.Boxes())
            shown += box.text.ToUtf8() + "\n";
        ASSERT_EQ(1, boxes.Count()) << shown;
        EXPECT_GE(boxes[0].text.Find(Work(c.damaged)), 0) << shown;
    }
}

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
        {"negative size", "*ELE 300 -5\nescape.txt\nabc\n"},
        {"size past the end", "*ELE 300 999\nescape.txt\nabc\n"},
        {"a folder the working folder lacks", "*ELE 300 3\nnowhere/escape.txt\nabc\n"},
        {"a style sheet in a folder the working folder lacks", "*ELE 303 3\nnowhere/escape.txt\nabc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        DeleteFile(Work(u"after"));
        // The entry alone is left out: the rest of the list opens.
        EXPECT_NE(kFileListIncomplete, Restore(c.bytes + "*ELE 300 2\nafter\nhi\n"));
        EXPECT_EQ(2, GetFileLength(Work(u"after")));
        EXPECT_EQ(1, boxes.Count());
        EXPECT_FALSE(PathExists(folder(u"escape.txt")));
        EXPECT_FALSE(PathExists(folder(u"data/escape.txt")));
        EXPECT_FALSE(PathExists(Work(u"escape.txt")));
    }
}

TEST_F(FileList, ShortOrEmptyListsRestoreNothing)
{
    Restore("");
    Restore("ab\n");
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(FileList, AFullDiskIsToldOnceWhileTheListIsRestored)
{
    const std::string big(8192, 'x');
    std::string list;
    for (const char* name : {"a.png", "b.png", "c.png"})
        list += "*ELE 300 " + std::to_string(big.size()) + "\n" + name + "\n" + big + "\n";

    {
        // Writes beyond the limit fail as they would on a full disk.
        const FileSizeLimit limit(4096);
        Restore(list);
    }

    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(CString(u"The disk is full: ") + Work(u"a.png") +
                  u" could not be written completely. Free some space on the disk and try again.",
              boxes[0].text);
}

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
        ASSERT_EQ(c.patches.size(), patches.size());
        for (std::size_t i = 0; i < patches.size(); ++i)
            EXPECT_EQ(CString(c.patches[i]), patches[i]);
    }
    EXPECT_TRUE(CssPatchFiles(u"site.css", u"1.0").empty());
}

} // namespace
