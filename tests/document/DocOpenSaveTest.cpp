// Saving, opening, creating and closing courses: the project, its copy and
// its file list on disk, failures that must leave the old files alone, and
// new-course defaults.

#include "ProjectTestKit.h"
#include "support/FileSizeLimit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cVersion.h"
#include "document/CourseShell.h"
#include "document/project/ProjectSideFiles.h"
#include "model/elements/cMaster.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace projecttest;

namespace {

class DocOpenSave : public ProjectTest {
protected:
    // A document holding a small course, saved in the encoding.
    void MakeCourse(TextEncoding encoding)
    {
        doc->iFileEnc = encoding;
        doc->NewCourse();
        doc->lstElem.AddTail(new cPageHead(u"Première page", u"<p>Grüße</p>\n"));
        folder.WriteFile(CString(doc->szTempDir.Mid(folder.Path().GetLength())) + u"a.png", "0123456789");
    }
};

TEST_F(DocOpenSave, SavedCoursesReopenAndSaveToTheSameBytes)
{
    struct Case {
        TextEncoding encoding;
        std::string mark;
    };
    const Case cases[] = {{ENC_ANSI, ""}, {ENC_UTF8, "\xEF\xBB\xBF"}, {ENC_UNICODE, "\xFF\xFE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        doc = std::make_unique<CTovrin1Doc>();
        MakeCourse(c.encoding);
        ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
        const std::string project = folder.ReadFile(u"course.lxt");
        EXPECT_EQ(c.mark, project.substr(0, c.mark.size()));
        EXPECT_EQ(project, folder.ReadFile(u"course.lx2"));
        const std::string list = folder.ReadFile(u"course.lxg");
        EXPECT_EQ("*ELE 300 10\na.png\n0123456789\n", list);

        auto reopened = std::make_unique<CTovrin1Doc>();
        ASSERT_TRUE(reopened->OnOpenDocument(folder(u"course.lxt")));
        EXPECT_EQ(c.encoding, reopened->iFileEnc);
        EXPECT_EQ(10, GetFileLength(reopened->szTempDir + u"a.png"));
        EXPECT_EQ(folder(u"course.lxt"), reopened->GetPathName());
        ASSERT_TRUE(reopened->OnSaveDocument(folder(u"again.lxt")));
        EXPECT_EQ(project, folder.ReadFile(u"again.lxt"));
        EXPECT_EQ(list, folder.ReadFile(u"again.lxg"));
    }
    EXPECT_EQ(0, boxes.Count());
}

// The records name the program that writes them; the course takes that
// version from its save, not from a check of its records.
TEST_F(DocOpenSave, TheCoursesVersionBecomesTheProgramsAtItsSave)
{
    MakeCourse(ENC_UTF8);
    ASSERT_NE(doc->p_version, nullptr);
    doc->p_version->text = u"3.0";
    EXPECT_TRUE(doc->RecordBytes().starts_with("*ELE 10 8.3.0\n"));
    EXPECT_EQ(CString(u"3.0"), doc->p_version->text);
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    EXPECT_EQ(CString(u"8.3.0"), doc->p_version->text);
}

// A file name the ANSI code page cannot hold comes back from a save and an
// open as it was: the list goes to UTF-8 with its mark, and only then.
TEST_F(DocOpenSave, EveryFileNameSurvivesASaveAndAnOpen)
{
    struct Case {
        const char16_t* name;  // in the working folder
        std::string mark;      // of the saved list
    };
    const Case cases[] = {
        {u"\u0444\u043e\u0442\u043e.png", "\xEF\xBB\xBF"},
        {u"other/\u043f\u0430\u043f\u043a\u0430/notes.pdf", "\xEF\xBB\xBF"},
        {u"css/\u03b1.css", "\xEF\xBB\xBF"},
        {u"caf\u00e9 \u20ac.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        doc = std::make_unique<CTovrin1Doc>();
        MakeCourse(ENC_ANSI);
        folder.WriteFile(CString(doc->szTempDir.Mid(folder.Path().GetLength())) + c.name, "picture");
        ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
        const std::string list = folder.ReadFile(u"course.lxg");
        EXPECT_EQ(c.mark, list.substr(0, c.mark.size()));
        EXPECT_EQ(std::string::npos, list.find('?'));

        auto reopened = std::make_unique<CTovrin1Doc>();
        ASSERT_TRUE(reopened->OnOpenDocument(folder(u"course.lxt")));
        EXPECT_EQ(7, GetFileLength(reopened->szTempDir + c.name));
        EXPECT_EQ(10, GetFileLength(reopened->szTempDir + u"a.png"));
    }
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(DocOpenSave, AFullDiskLeavesTheOldProjectAndCopy)
{
    MakeCourse(ENC_UTF8);
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    const std::string before = folder.ReadFile(u"course.lxt");
    const std::string list = folder.ReadFile(u"course.lxg");
    doc->lstElem.AddTail(new cPageHead(u"More", CString(std::u16string(20000, u'x'))));

    // Writes beyond the limit fail as they would on a full disk.
    const BOOL result = [&] {
        const FileSizeLimit limit(4096);
        return doc->OnSaveDocument(folder(u"course.lxt"));
    }();

    EXPECT_FALSE(result);
    ASSERT_EQ(1, boxes.Count());
    // The disk filled by the file-size limit: the limit is named.
    EXPECT_EQ(folder(u"course.lxt") + u" could not be written completely: it would pass the file-size limit this session runs under (ulimit -f). Raise the limit and try again.", boxes[0].text);
    EXPECT_EQ(before, folder.ReadFile(u"course.lxt"));
    EXPECT_EQ(before, folder.ReadFile(u"course.lx2"));
    EXPECT_EQ(list, folder.ReadFile(u"course.lxg"));
    EXPECT_FALSE(PathExists(folder(u"course.lxt.lxr-part~")));
}

// The disk of the working folder fills while a course opens: the open
// fails as a whole with one message, its partial working folder goes, and
// the course's files on disk stay as they were, so no later save can write
// the cut files over the good ones.
TEST_F(DocOpenSave, AnOpenThatCannotRestoreEveryFileFailsAndKeepsTheCourse)
{
    MakeCourse(ENC_UTF8);
    const CString work = doc->szTempDir;
    folder.WriteFile(CString(work.Mid(folder.Path().GetLength())) + u"big.wav", std::string(16384, 'w'));
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    const std::string project = folder.ReadFile(u"course.lxt");
    const std::string list = folder.ReadFile(u"course.lxg");
    const CString parent = work.Left(work.GetLength() - 1).Left(work.Left(work.GetLength() - 1).ReverseFind(u'/') + 1);
    const auto folders = [&parent] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(parent.ToUtf8()))
            n += entry.is_directory() ? 1 : 0;
        return n;
    };
    const int before = folders();

    auto reopened = std::make_unique<CTovrin1Doc>();
    // Writes beyond the limit fail as they would on a full disk.
    const BOOL opened = [&] {
        const FileSizeLimit limit(4096);
        return reopened->OnOpenDocument(folder(u"course.lxt"));
    }();

    EXPECT_FALSE(opened);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"would pass the file-size limit")) << boxes[0].text.ToUtf8();
    EXPECT_GE(boxes[0].text.Find(u"big.wav"), 0) << boxes[0].text.ToUtf8();
    EXPECT_EQ(before, folders());
    EXPECT_EQ(project, folder.ReadFile(u"course.lxt"));
    EXPECT_EQ(list, folder.ReadFile(u"course.lxg"));
}

// An entry of the working folder that cannot be read back as a file (here
// a pipe in a picture's place) fails the save and the old file list stays:
// a list never goes out without one of the course's files.
TEST_F(DocOpenSave, ASaveKeepsTheOldListWhenAFileCannotBeReadBack)
{
    MakeCourse(ENC_UTF8);
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    const std::string list = folder.ReadFile(u"course.lxg");
    ASSERT_TRUE(DeleteFile(doc->szTempDir + u"a.png"));
    ASSERT_EQ(0, ::mkfifo(NativePath(doc->szTempDir + u"a.png").c_str(), 0600));
    EXPECT_FALSE(doc->OnSaveDocument(folder(u"course.lxt")));
    EXPECT_GE(boxes.Count(), 1);
    EXPECT_EQ(list, folder.ReadFile(u"course.lxg"));
    EXPECT_FALSE(PathExists(folder(u"course.lxg.lxr-part~")));
}

// Every name made from a project's path: its whole name with the ".lxt"
// ending (only that one) replaced, or, without it, the ending added; so no
// two names give one companion but "x" and "x.lxt".
TEST_F(DocOpenSave, CompanionNamesComeFromTheWholeFileName)
{
    struct Case {
        const char16_t* path;
        const char16_t* stem;  // what the copy, list, autosave and text start with
        const char16_t* site;
    };
    const Case cases[] = {
        {u"/c/my.lxt.d/c.lxt", u"/c/my.lxt.d/c", u"/c/my.lxt.d/c/"},
        {u"/c/a.lxt/b.lxt", u"/c/a.lxt/b", u"/c/a.lxt/b/"},
        {u"/c/v1.2/course", u"/c/v1.2/course", u"/c/v1.2/course_site/"},
        {u"/c/course.txt", u"/c/course.txt", u"/c/course.txt_site/"},
        {u"/c/course.lxt.bak", u"/c/course.lxt.bak", u"/c/course.lxt.bak_site/"},
        {u"/c/Lifting v1.5", u"/c/Lifting v1.5", u"/c/Lifting v1.5_site/"},
        {u"/c/Lifting v1.6.lxt", u"/c/Lifting v1.6", u"/c/Lifting v1.6/"},
        {u"/c/Safe Lifting.draft", u"/c/Safe Lifting.draft", u"/c/Safe Lifting.draft_site/"},
        {u"/c/COURSE.LXT", u"/c/COURSE.LXT", u"/c/COURSE.LXT_site/"},
        {u"c.lxt", u"c", u"c/"},
        {u"/c/.lxt", u"/c/.lxt", u"/c/.lxt_site/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NativePath(c.path));
        const CString stem(c.stem);
        EXPECT_EQ(stem + u".lx2", ProjectCopyName(c.path));
        EXPECT_EQ(stem + u".lxg", ProjectFileListName(c.path));
        EXPECT_EQ(stem + u".lx~", ProjectAutosaveName(c.path));
        EXPECT_EQ(stem + u".lx~3", ProjectAutosaveName(c.path, 3));
        EXPECT_EQ(stem + u".txt", ProjectTextExportName(c.path));
        EXPECT_EQ(CString(c.site), ProjectSiteFolder(c.path));
    }
    // The one pair that shares them.
    EXPECT_EQ(CString(u"/c/Lifting v1.5"), ProjectSharingCompanions(u"/c/Lifting v1.5.lxt"));
    EXPECT_EQ(CString(u"/c/Lifting v1.5.lxt"), ProjectSharingCompanions(u"/c/Lifting v1.5"));
    for (const char16_t* nameless : {u"", u"/c/"}) {
        EXPECT_TRUE(ProjectCopyName(nameless).IsEmpty());
        EXPECT_TRUE(ProjectFileListName(nameless).IsEmpty());
        EXPECT_TRUE(ProjectAutosaveName(nameless).IsEmpty());
        EXPECT_TRUE(ProjectCompanions(nameless).empty());
    }
}

TEST_F(DocOpenSave, ACourseInAFolderNamedLikeAProjectKeepsItsFilesBesideIt)
{
    MakeCourse(ENC_UTF8);
    folder.WriteFile(u"my.lxt.d/keep", "");
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"my.lxt.d/c.lxt")));
    EXPECT_EQ(folder.ReadFile(u"my.lxt.d/c.lxt"), folder.ReadFile(u"my.lxt.d/c.lx2"));
    EXPECT_NE(std::string::npos, folder.ReadFile(u"my.lxt.d/c.lxg").find("0123456789"));
    EXPECT_FALSE(PathExists(folder(u"my.lx2.d")));
    EXPECT_FALSE(PathExists(folder(u"my.lxg")));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(DocOpenSave, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    MakeCourse(ENC_UTF8);
    // A save killed mid-way leaves its temporary files; one of them was
    // since replaced by a link to a file elsewhere.
    folder.WriteFile(u"course.lxt.lxr-part~", "half a project");
    folder.WriteFile(u"course.lx2.lxr-part~", "half a copy");
    folder.WriteFile(u"elsewhere.txt", "not the course's");
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"elsewhere.txt")).c_str(), NativePath(folder(u"course.lxg.lxr-part~")).c_str()));

    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    for (const char16_t* left : {u"course.lxt.lxr-part~", u"course.lx2.lxr-part~", u"course.lxg.lxr-part~"})
        EXPECT_FALSE(PathExists(folder(left))) << NativePath(left);
    EXPECT_EQ("not the course's", folder.ReadFile(u"elsewhere.txt"));
    EXPECT_EQ(folder.ReadFile(u"course.lxt"), folder.ReadFile(u"course.lx2"));
    EXPECT_EQ(0, boxes.Count());
}

// A folder its owner made read-only keeps a course out as a read-only file
// does, for root as for anyone: refused before anything is written.
TEST_F(DocOpenSave, AFolderTheAuthorMayNotWriteIsRefusedBeforeAnythingIsWritten)
{
    MakeCourse(ENC_UTF8);
    ASSERT_TRUE(CreateDirectory(folder(u"locked")));
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"locked/course.lxt")));
    const std::string project = folder.ReadFile(u"locked/course.lxt");
    const std::string list = folder.ReadFile(u"locked/course.lxg");
    folder.WriteFile(u"locked/keep", "");
    ASSERT_TRUE(DeleteFile(folder(u"locked/course.lx2")));
    doc->lstElem.AddTail(new cPageHead(u"Added", u"<p>after</p>\n"));
    const struct {
        const char* name;
        const char16_t* path;
    } cases[] = {
        {"the saved course", u"locked/course.lxt"},
        {"a new name there", u"locked/other.lxt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        ASSERT_EQ(0, ::chmod(NativePath(folder(u"locked")).c_str(), 0555));
        EXPECT_FALSE(doc->OnSaveDocument(folder(c.path)));
        ASSERT_EQ(0, ::chmod(NativePath(folder(u"locked")).c_str(), 0755));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_NE(-1, boxes[0].text.Find(u"you do not have permission to write " + folder(c.path))) << boxes[0].text.ToUtf8();
        EXPECT_EQ(project, folder.ReadFile(u"locked/course.lxt"));
        EXPECT_EQ(list, folder.ReadFile(u"locked/course.lxg"));
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder(u"locked"))))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ((std::vector<std::string>{"course.lxg", "course.lxt", "keep"}), left);
    }
}

TEST_F(DocOpenSave, AProjectThatCannotBeCreatedIsReported)
{
    MakeCourse(ENC_UTF8);
    EXPECT_FALSE(doc->OnSaveDocument(folder(u"missing/course.lxt")));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"missing/course.lxt"));
}

TEST_F(DocOpenSave, AReadOnlyCopyIsReplaced)
{
    MakeCourse(ENC_UTF8);
    folder.WriteFile(u"course.lx2", "old copy");
    SetFileAttributes(folder(u"course.lx2"), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
    EXPECT_EQ(folder.ReadFile(u"course.lxt"), folder.ReadFile(u"course.lx2"));
}

TEST_F(DocOpenSave, OpeningReportsMissingFiles)
{
    EXPECT_FALSE(doc->OnOpenDocument(folder(u"none.lxt")));
    folder.WriteFile(u"alone.lxt", "*ELE 105\nPage\n");
    EXPECT_TRUE(doc->OnOpenDocument(folder(u"alone.lxt")));
    ASSERT_EQ(2, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"none.lxt"));
    EXPECT_NE(-1, boxes[1].text.Find(u"alone.lxg"));
    EXPECT_EQ(ENC_ANSI, doc->iFileEnc);
}

// A course file edited by hand may hold numbers its fields cannot hold: each
// field keeps its value, and the open says so once, naming the test and the
// box the author knows (or the number's place in its record) and what was
// written and kept. The other numbers of the line are read as written.
TEST_F(DocOpenSave, NumbersTheFieldsCannotHoldAreNamedOnceAtOpen)
{
    const std::string fine = "*ELE 102 0 0 0 0 0\nOne\nOne\n<p>c</p>\n*ELE 105\nPage\n<p>p</p>\n"
                             "*ELE 245 0 0 1 0 0 0 2 0 0 0 0 0 0 0 0 0\nFirst test\n"
                             "*ELE 248 0 0 0 0\n<p>Q</p>\n*ELE 251 0 0 1\n1\n";
    const std::string odd = "*ELE 105\nPage\n<p>p</p>\n"
                            "*ELE 245 0 0 99999999999 0 0 0 2 0 0 0 0 0 0 0 0 1e9\nSecond test\n"
                            "*ELE 248 0 0 0 0\n<p>Q</p>\n*ELE 251 0 0 many\n1\n"
                            "*ELE 254 10 20 2147483648 5 0\nA\n"
                            "*ELE 262 1 1 2 0 1e39 0 0 0 0 0\n\n\n"
                            "*ELE 102 0 0 0 0 0\nTwo\nTwo\n<p>c</p>\n*ELE 143 2 x\n<p>bullet</p>\n";
    folder.WriteFile(u"odd.lxt", fine + odd);
    folder.WriteFile(u"odd.lxg", "");
    const auto line = [&](const std::string& header) {
        const std::string bytes = fine + odd;
        return std::to_string(1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(bytes.find(header)), '\n'));
    };
    ASSERT_TRUE(doc->OnOpenDocument(folder(u"odd.lxt")));
    ASSERT_EQ(1, boxes.Count());
    const std::string head = line("*ELE 245 0 0 9");
    EXPECT_EQ("Some numbers in the course file are not numbers their fields can hold. Each of those fields keeps "
              "the value named here, which saving the course writes: "
              "Mastery score of the test after page 2 of chapter 1 (line " + head + "): \"99999999999\", kept -1, "
              "Attempts allowed of the test after page 2 of chapter 1 (line " + head + "): \"1e9\", kept 0, "
              "Weight of the test after page 2 of chapter 1 (line " + line("*ELE 251 0 0 m") + "): \"many\", kept 0, "
              "number 3 of the TSTANS record of the test after page 2 of chapter 1 (line " + line("*ELE 254") + "): "
              "\"2147483648\", kept -1, "
              "Time limit of the test after page 2 of chapter 1 (line " + line("*ELE 262") + "): \"1e39\", kept 0, "
              "number 2 of the BULLET record at line " + line("*ELE 143") + ": \"x\", kept 0.",
              boxes[0].text.ToUtf8());
    EXPECT_EQ(MB_ICONWARNING, boxes[0].type & MB_ICONMASK);
}

// A course whose records name a picture its file list did not bring back,
// with no fault in the list itself: the open names the picture, and every
// save asks before it writes the course without it (Cancel, the default,
// writes nothing), a save that failed included, until one save wrote.
TEST_F(DocOpenSave, ALostPictureIsAskedAboutAtEverySaveUntilOneWrote)
{
    const std::string project = "*ELE 178 100 100 0 1 0 0 0\nfirst.png\n*ELE 178 100 100 0 1 0 0 0\nlogo.png\n";
    const std::string first = "*ELE 300 5\nfirst.png\nabcde\n";
    const std::string back = "*ELE 301 2\nback.png\nxy\n";
    const struct {
        const char* name;
        std::string list;
    } cases[] = {
        {"cut between two entries", first},
        {"an entry taken out", first + back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        DeleteFile(folder(u"course.lx2"));
        folder.WriteFile(u"course.lxt", project);
        folder.WriteFile(u"course.lxg", c.list);
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(CString(u"The course uses these files, which are missing: logo.png."), boxes[0].text);

        boxes.Clear();
        EXPECT_FALSE(doc->OnSaveDocument(folder(u"course.lxt")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(UINT(MB_OKCANCEL), boxes[0].type & MB_TYPEMASK);
        EXPECT_EQ(IDCANCEL, DefaultMessageBoxResult(boxes[0].type));
        EXPECT_GE(boxes[0].text.Find(u"without logo.png."), 0) << boxes[0].text.ToUtf8();
        EXPECT_EQ(project, folder.ReadFile(u"course.lxt"));
        EXPECT_EQ(c.list, folder.ReadFile(u"course.lxg"));
        EXPECT_FALSE(PathExists(folder(u"course.lx2")));

        // Saved with OK, but the copy cannot take the project's place.
        ASSERT_TRUE(CreateDirectory(folder(u"course.lx2")));
        boxes.Clear();
        boxes.Answer(IDOK);
        EXPECT_FALSE(doc->OnSaveDocument(folder(u"course.lxt")));
        ASSERT_TRUE(RemoveDirectory(folder(u"course.lx2")));
        ASSERT_EQ(2, boxes.Count());
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT(MB_OKCANCEL));

        boxes.Clear();
        boxes.Answer(IDOK);
        EXPECT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_GE(boxes[0].text.Find(u"without logo.png."), 0) << boxes[0].text.ToUtf8();
        EXPECT_EQ("*ELE 300 5\nfirst.png\nabcde\n", folder.ReadFile(u"course.lxg").substr(0, first.size()));

        boxes.Clear();
        EXPECT_TRUE(doc->OnSaveDocument(folder(u"course.lxt")));
        EXPECT_EQ(0, boxes.Count());
    }
}

// A file list that is there but cannot be read held every file of the
// course: the open names it with the pictures the course misses, and a
// save writes neither the project nor a list over it unasked.
TEST_F(DocOpenSave, AFileListThatCannotBeReadIsNeverWrittenOverUnasked)
{
    const std::string project = "*ELE 178 100 100 0 1 0 0 0\nlogo.png\n";
    const std::string list = "*ELE 300 5\nlogo.png\nabcde\n";
    const CString listPath = folder(u"course.lxg");
    const struct {
        const char* name;
        bool folderInItsPlace;  // else a list its owner may write, not read
    } cases[] = {
        {"a folder in the list's place: reading it fails", true},
        {"a list of mode 200", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.folderInItsPlace && ::geteuid() == 0) {
            std::printf("%s: skipped, root reads any file\n", c.name);
            continue;
        }
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        folder.WriteFile(u"course.lxt", project);
        if (c.folderInItsPlace) {
            ASSERT_TRUE(CreateDirectory(listPath));
        } else {
            folder.WriteFile(u"course.lxg", list);
            ASSERT_EQ(0, ::chmod(NativePath(listPath).c_str(), 0200));
        }

        // A folder is told as what it is, and a save refuses it before it
        // asks or writes anything.
        const CString said = c.folderInItsPlace
                                 ? listPath + u" is a folder, where the course keeps a file of that name: the file "
                                              u"cannot be read or written there. Move or rename the folder, then try again."
                                 : u"The file " + listPath + u" cannot be opened.";
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(said + u"\n\nThe course uses these files, which are missing: logo.png.", boxes[0].text);

        boxes.Clear();
        EXPECT_FALSE(doc->OnSaveDocument(folder(u"course.lxt")));
        ASSERT_EQ(1, boxes.Count());
        if (c.folderInItsPlace) {
            EXPECT_EQ(said, boxes[0].text);
        } else {
            EXPECT_EQ(IDCANCEL, DefaultMessageBoxResult(boxes[0].type));
            EXPECT_GE(boxes[0].text.Find(u"without every file of the file list " + listPath + u", logo.png."), 0)
                << boxes[0].text.ToUtf8();
        }
        EXPECT_EQ(project, folder.ReadFile(u"course.lxt"));
        EXPECT_FALSE(PathExists(folder(u"course.lx2")));
        if (c.folderInItsPlace) {
            EXPECT_TRUE(IsFolder(listPath));
            ASSERT_TRUE(RemoveDirectory(listPath));
        } else {
            ASSERT_EQ(0, ::chmod(NativePath(listPath).c_str(), 0600));
            EXPECT_EQ(list, folder.ReadFile(u"course.lxg"));
        }
    }
}

TEST_F(DocOpenSave, ANewCourseHasItsDefaults)
{
    doc->NewCourse();
    EXPECT_EQ((std::vector<int>{VERSION, CLASSHEAD, TSTPTS, TSTCOLORS, CHAPHEAD}), Codes(doc->lstElem));
    EXPECT_EQ(CString(u"8.3.0"), At<cVersion>(doc->lstElem, 0)->text);
    EXPECT_EQ(CString(u"New Course"), doc->p_classHead->szTitle);
    EXPECT_EQ(1, doc->iChapCnt);
    EXPECT_EQ(CHAPHEAD, static_cast<cElem*>(doc->lstElem.GetAt(doc->posChap[0]))->iType);
    EXPECT_NE(nullptr, doc->p_tstPts);
    EXPECT_NE(nullptr, doc->p_tstColors);
}

TEST_F(DocOpenSave, TheTitlePageGivesANewCourseItsFolderAndPath)
{
    struct Case {
        const char16_t* title;
        const char16_t* path;
    };
    const Case cases[] = {{u"My First Course", u"documents/LXR Courses/MyFirstCourse.lxt"}, {u"   ", u""},
                          {u"../../Up", u"documents/LXR Courses/.._.._Up.lxt"}};
    for (const Case& c : cases) {
        doc = std::make_unique<CTovrin1Doc>();
        doc->OnNewDocument();
        doc->p_classHead->szTitle = c.title;
        doc->OnTitlePage();
        EXPECT_EQ(CString(*c.path ? folder(c.path) : CString()), doc->GetPathName());
        EXPECT_EQ(1, doc->iPathSet);
        EXPECT_EQ(0, doc->iJustOpened);
    }
    EXPECT_TRUE(IsFolder(folder(u"documents/LXR Courses/MyFirstCourse")));

    // Once the course has its path, a new title does not move it.
    doc->p_classHead->szTitle = u"Other";
    doc->OnTitlePage();
    EXPECT_EQ(folder(u"documents/LXR Courses/.._.._Up.lxt"), doc->GetPathName());
}

TEST_F(DocOpenSave, ClosingDeletesEveryElement)
{
    doc->NewCourse();
    doc->lstElem.AddTail(new cColors);
    ASSERT_GT(doc->iChapCnt, 0);
    doc->OnCloseDocument();
    EXPECT_TRUE(doc->lstElem.IsEmpty());
    EXPECT_EQ(nullptr, doc->p_classHead);
    // The chapter heads are gone, so nothing may still point at them.
    EXPECT_TRUE(doc->posChap.IsEmpty());
    EXPECT_EQ(0, doc->iChapCnt);
    EXPECT_EQ(0, boxes.Count());
}

} // namespace

namespace {

// A shell that asks for a new course, as File New does.
class NewCourseShell : public CourseShell {
public:
    bool NewCourseRequested() const override { return requested; }
    void ClearNewCourseRequest() override { requested = false; }
    bool requested = true;
};

TEST_F(DocOpenSave, ANewCourseTakesTheDefaultMasterFromThePlanFolder)
{
    SetRegistryKey(u"Norvale");
    SetRegistryProfileName(u"Norvale LXR");
    HKEY key = GetAppRegistryKey();
    ASSERT_NE(nullptr, key);
    RegSetStringValue(key, u"applymaster", u"1");
    RegSetStringValue(key, u"defmaster", u"plain.lxf");
    RegCloseKey(key);
    NewCourseShell shell;
    SetCourseShell(&shell);

    doc->OnNewDocument();
    SetCourseShell(nullptr);

    EXPECT_FALSE(shell.requested);
    EXPECT_EQ(0x804000u, doc->p_classHead->clrSide);
    EXPECT_EQ(0x804000u, doc->clrSide);
    ASSERT_NE(nullptr, doc->p_master);
    EXPECT_EQ(CString(u"Plain"), doc->p_master->szMasterName);
    EXPECT_NE(nullptr, doc->p_font);
    EXPECT_EQ(0, boxes.Count()) << NativePath(boxes.Count() ? boxes[0].text : CString());
    // The master's elements stand before the first chapter.
    const auto codes = Codes(doc->lstElem);
    EXPECT_EQ(CHAPHEAD, codes.back());
}

} // namespace
