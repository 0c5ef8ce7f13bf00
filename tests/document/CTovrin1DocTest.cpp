#include "document/CTovrin1Doc.h"

#include "document/DocumentWindows.h"
#include "model/elements/cClassHead.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The course's working folders sit in the test folder's data/norvale/.
class DocFolders : public WithTestFolder {
protected:
    void SetUp() override
    {
        // A failure here keeps the test body from running, so no document is built without its
        // resources.
        ASSERT_TRUE(LoadResources());
    }

    CString Norvale() const { return folder.DataHome() + u"/norvale/"; }
    CString WorkFolder(int number) const
    {
        // The number is padded to four digits, so 1 gives tmp0001/. The closing slash lets callers
        // append a name directly and matches the form of szTempDir.
        CString path;
        path.Format(u"%stmp%04d/", Norvale(), number);
        return path;
    }
    static fs::path Native(const CString& path) { return fs::path(NativePath(path)); }
    static std::string Utf8(const CString& text) { return NativePath(text); }
};

TEST_F(DocFolders, EachDocumentGetsItsOwnWorkingFolderAndRemovesItAtTheEnd)
{
    // Both documents must be alive together: the second gets number 2 only because number 1 is
    // still in use.
    auto first = std::make_unique<CTovrin1Doc>();
    auto second = std::make_unique<CTovrin1Doc>();

    EXPECT_EQ(first->szTempDir, WorkFolder(1));
    EXPECT_EQ(second->szTempDir, WorkFolder(2));
    for (const CTovrin1Doc* doc : {first.get(), second.get()}) {
        EXPECT_TRUE(doc->HasWorkingFolder());
        for (const char16_t* sub : {u"images", u"cert", u"other", u"css"})
            EXPECT_TRUE(IsFolder(doc->szTempDir + sub)) << Utf8(doc->szTempDir + sub);
        // Nobody else may look into a course's working copies.
        const auto perms = fs::status(Native(doc->szTempDir)).permissions();
        // The mask covers the octal bits 077. Mode 0700 leaves none of them and passes, while 0750
        // would leave 050 and fail.
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    }

    // Destroying the first while the second lives shows that each document removes its own folder
    // and leaves the other's alone.
    first.reset();
    EXPECT_FALSE(PathExists(WorkFolder(1)));
    EXPECT_TRUE(IsFolder(WorkFolder(2)));
    second.reset();
    EXPECT_FALSE(PathExists(WorkFolder(2)));
}

TEST_F(DocFolders, AFolderLeftBehindIsNeitherTakenNorRemoved)
{
    // Writing the file creates tmp0001 before any document exists, so the document has to pass
    // over that number and take 2.
    folder.WriteFile(u"data/norvale/tmp0001/images/left.png", "kept");

    {
        CTovrin1Doc doc;
        EXPECT_EQ(doc.szTempDir, WorkFolder(2));
    }
    EXPECT_EQ(folder.ReadFile(u"data/norvale/tmp0001/images/left.png"), "kept");
    EXPECT_FALSE(PathExists(WorkFolder(2)));
}

TEST_F(DocFolders, RemovalTakesEverythingBelowTheWorkingFolder)
{
    CString work;
    {
        CTovrin1Doc doc;
        work = doc.szTempDir;
        // The literal tmp0001 is the document's own folder, since it is the first document in a
        // fresh test folder.
        folder.WriteFile(u"data/norvale/tmp0001/course.png", "p");
        folder.WriteFile(u"data/norvale/tmp0001/images/theme.png", "p");
        folder.WriteFile(u"data/norvale/tmp0001/cert/cert.htm", "c");
        folder.WriteFile(u"data/norvale/tmp0001/css/a_base.cs1", "s");
        folder.WriteFile(u"data/norvale/tmp0001/other/deep/deeper/notes.txt", "n");
        folder.WriteFile(u"data/norvale/tmp0001/images/sub/x.png", "p");
        // A read-only file at the deepest level must not stop the removal of the folders above it.
        ASSERT_EQ(SetFileAttributes(work + u"other/deep/deeper/notes.txt", FILE_ATTRIBUTE_READONLY), TRUE);
    }
    EXPECT_FALSE(PathExists(work));
    EXPECT_TRUE(IsFolder(Norvale()));
}

TEST_F(DocFolders, LinksInsideTheWorkingFolderAreRemovedNotFollowed)
{
    folder.WriteFile(u"outside/precious/file.txt", "mine");
    folder.WriteFile(u"outside/single.txt", "mine too");
    const fs::path outside = Native(folder(u"outside"));
    CString work;
    {
        CTovrin1Doc doc;
        work = doc.szTempDir;
        // The link is named without a closing slash, so the entry itself becomes the link. A
        // removal that went through it would delete the file outside.
        fs::create_directory_symlink(outside / "precious", Native(work + u"other/linked"));
        fs::create_symlink(outside / "single.txt", Native(work + u"images/single.txt"));
        // The folders the document removes one by one may themselves be links.
        fs::remove(Native(work + u"css"));
        // The real css folder had to go first, because a link cannot be made under a name already
        // taken. Removing it with fs::remove works only while it is empty.
        fs::create_directory_symlink(outside / "precious", Native(work + u"css"));
    }
    EXPECT_FALSE(PathExists(work));
    EXPECT_EQ(folder.ReadFile(u"outside/precious/file.txt"), "mine");
    EXPECT_EQ(folder.ReadFile(u"outside/single.txt"), "mine too");
}

TEST_F(DocFolders, RefusesWithAMessageWhenNoFolderCanBeMade)
{
    // A file where the parent of the working folders should be.
    folder.WriteFile(u"data/norvale", "in the way");
    // The recorder comes before the document because the message is raised during construction.
    MessageBoxRecorder boxes;
    {
        CTovrin1Doc doc;
        EXPECT_FALSE(doc.HasWorkingFolder());
        EXPECT_TRUE(doc.szTempDir.IsEmpty());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
        // Find gives the position of the match or -1, so zero or more means that the message names
        // the first folder tried.
        EXPECT_GE(boxes[0].text.Find(WorkFolder(1).GetString()), 0) << Utf8(boxes[0].text);
    }
    // Read after the document is gone, so this covers its destructor as well as its constructor.
    EXPECT_EQ(folder.ReadFile(u"data/norvale"), "in the way");
}

// Pictures are first looked for among the course's own, never among the
// program's files.
TEST_F(DocFolders, FoldersStartFromTheProgramsOwnFolderAndPicturesFromTheWorkingFolder)
{
    // On Linux this link leads to the running executable, here the test program, so the expected
    // folder is wherever that was built.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    const CString expected = CString(exe.parent_path().string() + "/");
    CTovrin1Doc doc;
    EXPECT_EQ(doc.szProgDir, expected);
    EXPECT_EQ(doc.szCourseDir, expected);
    // Without a working folder szTempDir is empty, and the comparison below could pass on two
    // empty strings.
    ASSERT_TRUE(doc.HasWorkingFolder());
    EXPECT_EQ(doc.szPictDir, doc.szTempDir);
}

TEST_F(DocFolders, GenerationWorkCopiesStartFromTheProgramsStyleSheet)
{
    CTovrin1Doc doc;
    const cCSS& css = doc.cssGen;
    EXPECT_EQ(css.szSheetName, CString(u"norvale.css"));
    EXPECT_EQ(css.iSheetMode, 0);
    EXPECT_EQ(css.iPartCount, 10);
    const CString letters[] = {css.GetStyleA(), css.GetStyleB(), css.GetStyleC(), css.GetStyleD(), css.GetStyleE(),
                               css.GetStyleF(), css.GetStyleG(), css.GetStyleH(), css.GetStyleI(), css.GetStyleJ()};
    // Ten parts are counted but only the first eight, a to h, start with a style; i and j start
    // empty.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(letters[i], CString(i < 8 ? u"base" : u"")) << "letter " << char('a' + i);

    const cGraphSet& set = doc.graphSetGen;
    EXPECT_EQ(set.clrBack, 0xFFFFFFu);
    EXPECT_TRUE(set.szSetName.IsEmpty());
    for (const CString& name : set.szFile)
        EXPECT_TRUE(name.IsEmpty());
}

// Colours a new document takes before any course head is read.
struct ColourCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<std::pair<const char16_t*, const char16_t*>> values;  // registry name, text
    // A COLORREF keeps red in the lowest byte, so 0x0000ff is pure red and 0xAD5A00 has blue AD,
    // green 5A and no red.
    COLORREF side;
    COLORREF title;
    COLORREF serv;
};

class DocColours : public DocFolders, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(DocColours, StartFromTheCourseHeadDefaultsAndTheRegistry)
{
    const ColourCase& c = GetParam();
    // With no values the key is not even created, so that case also covers a missing key.
    if (!c.values.empty()) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Norvale\\Norvale LXR", &key), ERROR_SUCCESS);
        for (const auto& [name, text] : c.values)
            ASSERT_EQ(RegSetStringValue(key, name, text), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The colours are read during construction, so the values have to be written before this line.
    CTovrin1Doc doc;
    EXPECT_EQ(doc.clrSide, c.side);
    EXPECT_EQ(doc.clrTitle, c.title);
    EXPECT_EQ(doc.clrServ, c.serv);
}

// The values are picked so that a wrong reading shows: faffb9, written without 0x, is one above
// the default title colour FAFFB8, SERV would give 0 if letter case were ignored, and sidew must
// not be taken for side.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocColours,
    ::testing::Values(
        ColourCase{"NoRegistryValues", {}, 0xAD5A00, 0xFAFFB8, 0x3CCEF9},
        ColourCase{"AllThree",
                   {{u"side", u"0x00FF00"}, {u"title", u"faffb9"}, {u"serv", u"0x123456"}},
                   0x00FF00, 0xFAFFB9, 0x123456},
        ColourCase{"OthersLeftAtDefault", {{u"title", u"0x0000ff"}, {u"sidew", u"200"}}, 0xAD5A00, 0xFF, 0x3CCEF9},
        ColourCase{"NamesMatchWithLetterCase", {{u"Side", u"0x00FF00"}, {u"SERV", u"0"}}, 0xAD5A00, 0xFAFFB8,
                   0x3CCEF9},
        ColourCase{"UnreadableTextKeepsTheDefault", {{u"side", u"green"}, {u"serv", u""}}, 0xAD5A00, 0xFAFFB8,
                   0x3CCEF9}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// Records what the document asks of its windows.
class RecordingWindows : public DocumentWindows {
public:
    void CreateEditors(CTovrin1Doc& doc) override
    {
        calls.push_back("create");
        // Copied at the moment of the call, to show that the folder's path is already set when
        // editors are created.
        tempDirAtCreate = doc.szTempDir;
    }
    void DeleteEditors(CTovrin1Doc& doc) override
    {
        calls.push_back("delete");
        // The disk has to be looked at during the call, because the folder is gone once the
        // destructor has finished.
        workFolderAtDelete = IsFolder(doc.szTempDir);
    }
    void RefreshViews(CTovrin1Doc&, CView* view, LPARAM hint, CObject* object) override
    {
        calls.push_back("refresh");
        refreshed = {view, hint, object};
    }

    // The starting values differ from the null, 0 and null that a full redraw passes, so a call
    // that never came cannot look like a correct one.
    struct Refresh {
        CView* view = reinterpret_cast<CView*>(1);
        LPARAM hint = -1;
        CObject* object = reinterpret_cast<CObject*>(1);
    };
    std::vector<std::string> calls;
    CString tempDirAtCreate;
    bool workFolderAtDelete = false;
    Refresh refreshed;
};

class DocWindows : public DocFolders {
protected:
    void SetUp() override
    {
        DocFolders::SetUp();
        // The base set-up runs first, and the windows are installed before any test body builds a
        // document. The previous ones are kept for TearDown to put back.
        m_previous = SetDocumentWindows(&windows);
    }
    void TearDown() override { SetDocumentWindows(m_previous); }

    RecordingWindows windows;

private:
    DocumentWindows* m_previous = nullptr;
};

TEST_F(DocWindows, EditorsComeWithTheDocumentAndGoBeforeItsFolder)
{
    {
        CTovrin1Doc doc;
        EXPECT_EQ(windows.calls, std::vector<std::string>{"create"});
        EXPECT_EQ(windows.tempDirAtCreate, doc.szTempDir) << "editors may rely on the working folder";
    }
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"create", "delete"}));
    EXPECT_TRUE(windows.workFolderAtDelete);
}

TEST_F(DocWindows, DeleteContentsRedrawsEveryView)
{
    CTovrin1Doc doc;
    doc.DeleteContents();
    // The constructor has already recorded a create call, so the list is not empty, and only its
    // last entry belongs to DeleteContents.
    ASSERT_EQ(windows.calls.back(), "refresh");
    EXPECT_EQ(windows.refreshed.view, nullptr);
    EXPECT_EQ(windows.refreshed.hint, 0);
    EXPECT_EQ(windows.refreshed.object, nullptr);
}

// Editors that show `title` as the course's title when asked, and store it
// as an editor does: the course marked changed, whatever it held.
class TitleEditorWindows : public DocumentWindows {
public:
    bool EditorsOpen(CTovrin1Doc&) override { return shown; }
    void StoreEditors(CTovrin1Doc& doc) override
    {
        doc.CourseHead()->szTitle = title;
        // Set even when the title is the same, so the flag alone cannot tell the document whether
        // the editors held a real change.
        doc.SetModifiedFlag();
    }

    bool shown = true;
    CString title;
};

// Closing a course with no unsaved change takes what its editors show: the
// author is asked exactly when that differs from the course.
TEST_F(DocFolders, ClosingAsksOnlyWhenTheOpenEditorsHoldAChange)
{
    const struct {
        const char* name;
        bool shown;
        bool retitled;
        bool asked;
    } cases[] = {
        {"an editor holding the course's own title", true, false, false},
        {"an editor holding a typed title", true, true, true},
        {"no editor open", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the document's block, since the document still calls its windows while
        // being destroyed. The previous windows return only after that.
        TitleEditorWindows windows;
        DocumentWindows* previous = SetDocumentWindows(&windows);
        {
            CTovrin1Doc doc;
            ASSERT_TRUE(doc.OnNewDocument());
            // Starts the course as unchanged, so any question that follows can come only from what
            // the editors show.
            doc.SetModifiedFlag(FALSE);
            windows.shown = c.shown;
            windows.title = c.retitled ? CString(u"Typed in the editor") : doc.CourseHead()->szTitle;
            MessageBoxRecorder boxes;
            // No lets the closing go on without saving, so SaveModified still returns true. Where
            // no box appears the answer goes unused.
            boxes.Answer(IDNO);
            EXPECT_TRUE(doc.SaveModified());
            EXPECT_EQ(boxes.Count(), c.asked ? 1 : 0);
            // After No the change is still unsaved and the flag stays set. With an unchanged
            // title, the mark left by storing the editors must not remain.
            EXPECT_EQ(doc.IsModified() != FALSE, c.asked);
        }
        SetDocumentWindows(previous);
    }
}

// Counts its own destruction, standing for any element the lists own.
class CountedElem : public CObject {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the document that
    // deletes the element.
    explicit CountedElem(int& deleted) : m_deleted(deleted) {}
    ~CountedElem() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(DocFolders, ElementsStillInTheListsGoWithTheDocument)
{
    int deleted = 0;
    {
        CTovrin1Doc doc;
        doc.lstElem.AddTail(new CountedElem(deleted));
        doc.lstElem.AddTail(new CountedElem(deleted));
        doc.lstElem2.AddTail(new CountedElem(deleted));
    }
    // Two elements from the first list and one from the second. Exactly 3 also rules out an
    // element deleted twice.
    EXPECT_EQ(deleted, 3);
}

} // namespace
