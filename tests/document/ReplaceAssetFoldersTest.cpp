// The course's css/ and images/ replaced by a master's before it is applied,
// and the pictures a style sheet names travelling along with it, in both
// directions (applying a master and saving one).

#include "AsciiUtf16.h"
#include "ProjectTestKit.h"

#include "document/masters/MasterCopy.h"
#include "document/masters/MasterSaveRequest.h"
#include "model/elements/ElemType.h"
#include "document/project/ElemFactory.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <string>

using namespace projecttest;

namespace {

class ReplaceAssetFolders : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        doc->NewCourse();
        scratch = doc->MakeImportFolder();
        ASSERT_FALSE(scratch.IsEmpty());
    }
    void TearDown() override
    {
        CTovrin1Doc::ClearScratchFolder(scratch, 1);
        RemoveDirectory(scratch);
    }

    // A file under an absolute folder inside the test folder.
    void Put(const CString& root, const CString& relative, std::string_view bytes)
    {
        folder.WriteFile(root.Mid(folder.Path().GetLength()) + relative, bytes);
    }
    std::string Read(const CString& root, const CString& relative)
    {
        return folder.ReadFile(root.Mid(folder.Path().GetLength()) + relative);
    }
    bool InWork(const CString& relative) const { return PathExists(doc->szTempDir + relative); }

    void Replace(std::initializer_list<MasterOption> ticked)
    {
        int option[9] = {};
        for (MasterOption o : ticked)
            option[o] = 1;
        doc->ReplaceAssetFolders(scratch, option);
    }

    CString scratch;
};

TEST_F(ReplaceAssetFolders, TheCoursesFolderEndsWithExactlyTheMastersFiles)
{
    Put(doc->szTempDir, u"images/old.png", "old");
    Put(doc->szTempDir, u"images/same.png", "course");
    Put(doc->szTempDir, u"images/Thumbs.DB", "cache");
    Put(scratch, u"images/same.png", "master");
    Put(scratch, u"images/new.png", "new");
    SetFileAttributes(doc->szTempDir + u"images/old.png", FILE_ATTRIBUTE_READONLY);
    SetFileAttributes(doc->szTempDir + u"images/same.png", FILE_ATTRIBUTE_READONLY);

    Replace({MO_GRAPHICS});

    EXPECT_FALSE(InWork(u"images/old.png"));
    EXPECT_EQ("master", Read(doc->szTempDir, u"images/same.png"));
    EXPECT_EQ("new", Read(doc->szTempDir, u"images/new.png"));
    EXPECT_EQ("cache", Read(doc->szTempDir, u"images/Thumbs.DB"));
    EXPECT_EQ(0u, GetFileAttributes(doc->szTempDir + u"images/same.png") & FILE_ATTRIBUTE_READONLY);
}

TEST_F(ReplaceAssetFolders, OnlyTheTickedFoldersAreReplaced)
{
    Put(doc->szTempDir, u"css/own.css", "body {}");
    Put(doc->szTempDir, u"images/own.png", "own");
    Put(scratch, u"css/master.css", "p {}");
    Put(scratch, u"images/master.png", "m");

    Replace({MO_CSS});
    EXPECT_FALSE(InWork(u"css/own.css"));
    EXPECT_TRUE(InWork(u"css/master.css"));
    EXPECT_TRUE(InWork(u"images/own.png"));
    EXPECT_FALSE(InWork(u"images/master.png"));

    Replace({});
    EXPECT_TRUE(InWork(u"css/master.css"));
}

// How a style sheet may name a picture: each form brings back.gif from the
// master's root into the course's, whatever the sheet's encoding.
TEST_F(ReplaceAssetFolders, PicturesNamedBySheetsComeAlong)
{
    struct Case {
        const char* what;
        std::string sheet;
    };
    const Case cases[] = {
        {"double quotes, no mark", "body { background: \"graphics/back.gif\"; }\n"},
        {"single quotes, UTF-8", "\xEF\xBB\xBF" "body { background: 'graphics/back.gif'; }\r\n"},
        {"url( ), UTF-16", Utf16("body {\r\n background: url(graphics/back.gif) repeat;\r\n}\r\n")},
        {"backslashes", "td { background: url(graphics\\back.gif); }"},
        {"at the end of the line", "/* graphics/back.gif\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFile(doc->szTempDir + u"back.gif");
        Put(scratch, u"css/look.css", c.sheet);
        Put(scratch, u"back.gif", "GIF89a");

        Replace({MO_CSS});

        EXPECT_EQ(c.sheet, Read(doc->szTempDir, u"css/look.css"));
        EXPECT_EQ("GIF89a", Read(doc->szTempDir, u"back.gif"));
    }
}

TEST_F(ReplaceAssetFolders, NamesThatLeaveTheFolderAreRefused)
{
    // A working folder of its own, so that its parent is not the scratch
    // folder's and an escape would show.
    doc->szTempDir = folder(u"work/");
    CreateDirectory(doc->szTempDir);
    CreateDirectory(doc->szTempDir + u"css/");
    Put(scratch, u"css/look.css",
        "a { background: url(graphics/../outside.gif); }\n"
        "b { background: url(graphics//abs.gif); }\n"
        "c { background: url(graphics/..\\outside.gif); }\n"
        "d { background: url(graphics/missing.gif); }\n");
    Put(scratch, u"../outside.gif", "secret");
    Put(scratch, u"abs.gif", "x");

    Replace({MO_CSS});

    EXPECT_TRUE(InWork(u"css/look.css"));
    EXPECT_FALSE(PathExists(folder(u"outside.gif")));
    EXPECT_FALSE(InWork(u"abs.gif"));
    EXPECT_FALSE(InWork(u"missing.gif"));
}

TEST_F(ReplaceAssetFolders, ReadingASheetLeavesTheInputEncodingAtItsDefault)
{
    Put(scratch, u"css/look.css", Utf16("x"));
    Replace({MO_CSS});
    EXPECT_EQ(iDefInEncoding, iInEncoding);
}

// Saving a master: a course style sheet's pictures are gathered from the
// course's root into the scratch folder's root.
TEST_F(ReplaceAssetFolders, SavingAMasterGathersThePicturesItsSheetsName)
{
    doc->lstElem.InsertBefore(doc->posChap[0], CreateElem(CSS));
    Put(doc->szTempDir, u"css/look.css", "body { background: url('graphics/back.gif'); }\n");
    Put(doc->szTempDir, u"back.gif", "GIF89a");
    MasterSaveRequest request;
    request.szScratchDir = scratch;
    request.iOption[MO_CSS] = 1;
    CObList master(10);

    doc->CopyFromCourse(master, request);
    CTovrin1Doc::EmptyList(master);

    EXPECT_TRUE(PathExists(scratch + u"css/look.css"));
    EXPECT_EQ("GIF89a", Read(scratch, u"back.gif"));
}

} // namespace
