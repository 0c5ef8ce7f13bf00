// The certificate page copied with its linked files: which links are
// followed and rewritten, what the replace question does, encodings kept,
// and links that must not reach outside the page's folder.

#include "settings/CertPageFiles.h"

#include "platform/core/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test builds its source files under src/ in a test folder, copies a page into work/cert,
// then checks the returned result, the bytes on disk and the message boxes that came up. The
// copied page is named cert.htm whatever the source was called, so the tests read that name back.
class CertPageFilesTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        // Only work/ is made here. The first copy into work/cert finds no such folder, so the
        // copying code has to create it.
        ASSERT_TRUE(CreateDirectory(folder(u"work")));
    }

    // Copies a page written as `page` in src/ with the given files beside it.
    std::string Copy(const std::string& page)
    {
        folder.WriteFile(u"src/page.htm", page);
        // EXPECT is used because the ASSERT macros need a function that returns void, and this one
        // returns the text.
        EXPECT_EQ(CopyPageWithFiles(folder(u"src/page.htm"), folder(u"work/cert")), kCopyPageDone);
        return folder.ReadFile(u"work/cert/cert.htm");
    }

    // A test that expects a question must set the answer before it starts the copy.
    MessageBoxRecorder boxes;
};

TEST_F(CertPageFilesTest, LinksAreCopiedAndRewrittenToBareNames)
{
    folder.WriteFile(u"src/pics/logo.gif", "GIF");
    folder.WriteFile(u"src/seal.png", "PNG");
    folder.WriteFile(u"src/a/x.css", "css a");
    folder.WriteFile(u"src/b/x.css", "css b");
    folder.WriteFile(u"src/cert.js", "js");
    folder.WriteFile(u"src/back.jpg", "JPG");
    folder.WriteFile(u"src/m.swf", "SWF");
    folder.WriteFile(u"src/f.htm", "frame");
    // This file really exists, so the links that climb out or use an absolute path would find it
    // if they were followed.
    folder.WriteFile(u"outside.txt", "secret");
    struct Case {
        const char* name;
        std::string tag;
        std::string written;
        // A null here skips the copy check, and such rows have the same text in tag and written.
        const char16_t* copy;   // the file in the course's folder, or null
        const char* bytes;
    } cases[] = {
        {"quoted picture path", R"(<IMG SRC="pics/logo.gif" alt="">)", R"(<IMG SRC="logo.gif" alt="">)", u"logo.gif", "GIF"},
        {"bare value, lower case", "<img src=seal.png>", "<img src=seal.png>", u"seal.png", "PNG"},
        {"single quotes, backslash", R"(<img src='pics\logo.gif'>)", "<img src='logo.gif'>", u"logo.gif", "GIF"},
        {"style sheet", R"(<link rel="stylesheet" href="a/x.css">)", R"(<link rel="stylesheet" href="x.css">)", u"x.css", "css a"},
        {"a second file of that name", R"(<link rel="stylesheet" href="b/x.css">)", R"(<link rel="stylesheet" href="x_2.css">)", u"x_2.css", "css b"},
        {"script", R"(<script type="text/javascript" src="cert.js"></script>)", R"(<script type="text/javascript" src="cert.js"></script>)", u"cert.js", "js"},
        {"body background", R"(<body bgcolor="#fff" background="back.jpg">)", R"(<body bgcolor="#fff" background="back.jpg">)", u"back.jpg", "JPG"},
        {"object data", R"(<object data="m.swf" type="x">)", R"(<object data="m.swf" type="x">)", u"m.swf", "SWF"},
        {"iframe", R"(<iframe src="./f.htm">)", R"(<iframe src="f.htm">)", u"f.htm", "frame"},
        {"web address in capitals", R"(<IMG SRC="HTTP://example.com/pics/logo.gif">)", R"(<IMG SRC="HTTP://example.com/pics/logo.gif">)", nullptr, nullptr},
        {"climbing out", R"(<img src="../outside.txt">)", R"(<img src="../outside.txt">)", nullptr, nullptr},
        {"absolute path", "<img src=\"" + folder(u"outside.txt").ToUtf8() + "\">", "<img src=\"" + folder(u"outside.txt").ToUtf8() + "\">", nullptr, nullptr},
        {"missing file", R"(<img src="none.gif">)", R"(<img src="none.gif">)", nullptr, nullptr},
        {"a tag that links nothing", R"(<a href="pics/logo.gif">)", R"(<a href="pics/logo.gif">)", nullptr, nullptr},
        {"text with a lone <", "a < b and <b>c</b>", "a < b and <b>c</b>", nullptr, nullptr},
    };
    // All rows go into one page, so their order matters: a/x.css comes first and keeps its name,
    // and b/x.css then becomes x_2.css. The picture linked twice, as pics/logo.gif and
    // pics\logo.gif, is one file and stays logo.gif both times.
    std::string page, expected;
    for (const Case& c : cases) {
        page += c.tag + "\r\n";
        // Lines go in ending with \r\n and are expected back with \n alone.
        expected += c.written + "\n";
    }
    EXPECT_EQ(Copy(page), expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.copy)
            EXPECT_EQ(folder.ReadFile(CString(u"work/cert/") + c.copy), c.bytes);
    }
    // The rows for outside.txt only show that their tags were unchanged, so this checks that the
    // file was not copied either.
    EXPECT_FALSE(PathExists(folder(u"work/cert/outside.txt")));
    // A missing linked file is passed over without a message.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(CertPageFilesTest, TagsAcrossLinesAndEncodings)
{
    // The picture exists, so the last tag in the page below stays as written only because it has
    // no closing >.
    folder.WriteFile(u"src/pics/logo.gif", "GIF");
    // A tag broken over two lines is still one tag.
    EXPECT_EQ(Copy("<p>x</p><img\r\n src=\"pics/logo.gif\">y\r\n<img src=\"pics/logo.gif\""),
              "<p>x</p><img\n src=\"logo.gif\">y\n<img src=\"pics/logo.gif\"");

    // A UTF-16 page stays UTF-16 with its mark.
    std::u16string text = u"<p>\u00e9</p>\n";
    std::string utf16("\xff\xfe", 2);
    // The low byte goes first to match the FF FE mark: U+00E9 becomes E9 00.
    for (const char16_t c : text) {
        utf16 += static_cast<char>(c & 0xff);
        utf16 += static_cast<char>(c >> 8);
    }
    // The copy above already left a page in work/cert, so this second one raises the replace
    // question.
    boxes.Answer(IDNO);
    EXPECT_EQ(Copy(utf16), utf16);
}

TEST_F(CertPageFilesTest, TheReplaceQuestion)
{
    folder.WriteFile(u"src/page.htm", "<p>new</p>");
    struct Case {
        const char* name;
        int answer;
        CopyPageResult result;
        const char* page;
        bool otherKept;
    } cases[] = {
        {"yes clears the folder", IDYES, kCopyPageDone, "<p>new</p>", false},
        {"no keeps other files", IDNO, kCopyPageDone, "<p>new</p>", true},
        {"cancel leaves everything", IDCANCEL, kCopyPageCancelled, "<p>old</p>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written anew for each case, since the yes case removes other.png and both
        // yes and no replace the page.
        folder.WriteFile(u"work/cert/cert.htm", "<p>old</p>");
        folder.WriteFile(u"work/cert/other.png", "old");
        // Boxes from the previous case are dropped, so the count of one below belongs to this case
        // alone.
        boxes.Clear();
        boxes.Answer(c.answer);
        EXPECT_EQ(CopyPageWithFiles(folder(u"src/page.htm"), folder(u"work/cert/")), c.result);
        ASSERT_EQ(boxes.Count(), 1);
        // The mask leaves only the button set, so icon or default button flags don't affect the
        // comparison.
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(folder.ReadFile(u"work/cert/cert.htm"), c.page);
        EXPECT_EQ(PathExists(folder(u"work/cert/other.png")), c.otherKept);
    }
}

TEST_F(CertPageFilesTest, ImportingTheCoursesOwnPageWithYesKeepsItsFiles)
{
    folder.WriteFile(u"work/cert/cert.htm", "<img src=\"seal.png\">");
    folder.WriteFile(u"work/cert/seal.png", "PNG");
    // Yes normally clears the folder, but here the source page and its picture are in that same
    // folder, so both must come through the clearing.
    boxes.Answer(IDYES);
    EXPECT_EQ(CopyPageWithFiles(folder(u"work/cert/cert.htm"), folder(u"work/cert/")), kCopyPageDone);
    EXPECT_EQ(folder.ReadFile(u"work/cert/cert.htm"), "<img src=\"seal.png\">");
    EXPECT_EQ(folder.ReadFile(u"work/cert/seal.png"), "PNG");
}

TEST_F(CertPageFilesTest, APageThatDoesNotFitTheDiskLeavesTheOldOne)
{
    // The page is 3 + 8192 + 4 = 8199 bytes, well over the 4096 limit set below.
    folder.WriteFile(u"src/page.htm", "<p>" + std::string(8192, 'n') + "</p>");
    folder.WriteFile(u"work/cert/cert.htm", "<p>old</p>");
    boxes.Answer(IDNO);
    // Declared outside the block so that the checks can run after the limit has gone out of scope.
    CopyPageResult result = kCopyPageDone;
    {
        const FileSizeLimit limit(4096);
        result = CopyPageWithFiles(folder(u"src/page.htm"), folder(u"work/cert/"));
    }
    EXPECT_EQ(result, kCopyPageFailed);
    EXPECT_EQ(folder.ReadFile(u"work/cert/cert.htm"), "<p>old</p>");
    // A failed write must not leave its partial file beside the old page.
    EXPECT_FALSE(PathExists(folder(u"work/cert/cert.htm.lxr-part~")));
    // The first box is the replace question and the second reports the failure, naming the file.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes[1].text.Find(u"cert.htm"), -1);
}

TEST_F(CertPageFilesTest, AMissingSourceIsReportedAndCopiesNothing)
{
    EXPECT_EQ(CopyPageWithFiles(folder(u"src/none.htm"), folder(u"work/cert/")), kCopyPageFailed);
    // With no page in work/cert there is nothing to replace, so the only box is the error.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"none.htm"), -1);
    EXPECT_FALSE(PathExists(folder(u"work/cert/cert.htm")));
}

TEST_F(CertPageFilesTest, ThePageIsMadeOnceFromTheProgramsAndEditedOutside)
{
    folder.WriteFile(u"prog/cert/cert.htm", "<img src=\"certseal.png\">");
    folder.WriteFile(u"prog/cert/certseal.png", "SEAL");
    ASSERT_TRUE(EnsureCertPage(folder(u"prog/"), folder(u"work/")));
    EXPECT_EQ(folder.ReadFile(u"work/cert/certseal.png"), "SEAL");
    // This stands for an edit made outside the program. The second call must still succeed but
    // leave the text alone, and without asking, as the box count shows.
    folder.WriteFile(u"work/cert/cert.htm", "edited");
    ASSERT_TRUE(EnsureCertPage(folder(u"prog/"), folder(u"work/")));
    EXPECT_EQ(folder.ReadFile(u"work/cert/cert.htm"), "edited");
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
