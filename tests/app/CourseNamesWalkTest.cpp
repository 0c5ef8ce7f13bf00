// The files a course keeps beside its project and the names the program
// makes from the author's file name, walked through the window by mouse and
// keys: names with dots, blanks and no ".lxt", another course's files in
// the same folder, a file that is not a course, a save that was stopped,
// and the title page that comes with an opened course, whose words are
// autosaved like any other change.

#include "FlatText.h"
#include "MainWindowInput.h"
#include "LxrTestPaths.h"
#include "app/FoldersSection.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ProjectSideFiles.h"
#include "model/elements/cClassHead.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartFile.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SimulatedClock.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/passes.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"
#include "support/SampleCoursePath.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr std::uint64_t kPeriod = 20 * 60 * 1000;

const std::string kSampleList = kSample.substr(0, kSample.size() - 1) + "g";

// Each test starts the program itself: with a command line, or with none
// and the welcome box closed by its button.
class CourseNamesWalk : public MainWindowInput {
protected:
    void SetUp() override { ASSERT_TRUE(LoadResources()); }

    bool Start(std::vector<CString> arguments)
    {
        app.SetCommandLine(std::move(arguments));
        const bool started = app.InitInstance();
        if (started)
            Main().ShowWindow(SW_SHOW);
        return started;
    }

    // Started with no course: the welcome box closed by its button, and
    // the new course behind it closed.
    void StartWithoutCourse()
    {
        ASSERT_TRUE(Start({}));
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE));
        });
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        if (Outline())
            CloseCourse();
    }

    // The sample course as folder/`name`, its file list beside it as
    // folder/`list`.
    CString CopySample(const CString& name, const CString& list)
    {
        folder.WriteFile(name, ReadBytes(kSample));
        folder.WriteFile(list, ReadBytes(kSampleList));
        return folder(name);
    }

    CTovrin1Doc& Course() { return *Outline()->GetDocument(); }

    // File Save As, the dialog given `path`; each box the save shows is
    // read and answered in turn (0: Return). The boxes' texts.
    std::vector<CString> SaveAsByMenu(const CString& path, std::initializer_list<int> answers = {})
    {
        std::vector<CString> texts;
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(path).Return(IDOK);
        for (const int button : answers)
            script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(texts, button));
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"Save &As..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(texts);
        return texts;
    }

    // The first entry of the recent list, shown readable, opens the bytes
    // on disk at `project`; the course is closed again.
    void OpenFirstRecent(const CString& project)
    {
        {
            ModalScript script;
            script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", (u"1 " + PathForDisplay(project)).GetString()}));
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_NE(Outline(), nullptr);
        EXPECT_EQ(Course().GetPathName(), project);
        CloseCourse();
    }

    // Nothing in the folder at `at` is named with the replacement
    // character's bytes.
    static void ExpectNoReplacedName(const std::string& at)
    {
        for (const auto& entry : std::filesystem::directory_iterator(at)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("\xef\xbf\xbd"), std::string::npos) << name;
        }
    }

    // File Close on the active course; unsaved changes are left by No.
    void CloseCourse()
    {
        ASSERT_NE(Outline(), nullptr);
        const CTovrin1Doc* closed = &Course();
        ModalScript script;
        if (Course().IsModified())
            script.Expect(IDD_MSGBOX).Do([](CWnd& box) { UserInput::ClickMiddle(box.GetDlgItem(IDNO)); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(!Outline() || Outline()->GetDocument() != closed);
    }
};

// What is typed into the title page that comes up with an opened course is
// autosaved at the period that falls while the page is still up, whichever
// way the course was opened.
class TitlePageAtOpen {
public:
    TitlePageAtOpen(SimulatedClock& clock, const CString& autosave) : m_clock(clock), m_autosave(autosave) {}

    // The title page's step: the words typed, a period passed, the
    // autosave read, the page closed by its close box.
    std::function<void(CWnd&)> Step()
    {
        return [this](CWnd& page) {
            CWnd* owner = page.GetDlgItem(IDC_TITLE_OWNER);
            ASSERT_NE(owner, nullptr);
            UserInput::ClickShown(page, *owner);
            UserInput::Key('A', FCONTROL);
            UserInput::Type(kTyped);
            m_clock.Advance(kPeriod);
            m_autosaved = ReadBytes(m_autosave).find(kTyped.ToUtf8()) != std::string::npos;
            UserInput::CloseBox(&page);
        };
    }
    bool Autosaved() const { return m_autosaved; }

    inline static const CString kTyped = u"Typed while the opening title page is up";

private:
    SimulatedClock& m_clock;
    CString m_autosave;
    bool m_autosaved = false;
};

TEST_F(CourseNamesWalk, TheTitlePageThatComesWithAnOpenedCourseIsAutosaved)
{
    const CString project = CopySample(u"SafeLifting.lxt", u"SafeLifting.lxg");
    const CString autosave = folder(u"SafeLifting.lx~");
    SimulatedClock clock;
    enum class Route { WelcomeBoxOpen, FileOpen, RecentList };
    const struct {
        const char* name;
        Route route;
    } routes[] = {
        {"the welcome box's Open", Route::WelcomeBoxOpen},
        {"File Open", Route::FileOpen},
        {"the File menu's recent course", Route::RecentList},
    };
    ASSERT_TRUE(Start({}));
    for (const auto& r : routes) {
        SCOPED_TRACE(r.name);
        TitlePageAtOpen page(clock, autosave);
        {
            ModalScript script;
            switch (r.route) {
            case Route::WelcomeBoxOpen:
                script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
                    UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_OPEN));
                });
                script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
                script.Expect(IDD_TITLE_PAGE).Do(page.Step());
                PumpMessages();
                break;
            case Route::FileOpen:
                script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
                script.Expect(IDD_TITLE_PAGE).Do(page.Step());
                EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
                break;
            case Route::RecentList:
                script.Expect(IDD_TITLE_PAGE).Do(page.Step());
                // The menu shows the name readable; choosing it opens the bytes on disk.
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", (u"1 " + PathForDisplay(project)).GetString()}));
                break;
            }
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_TRUE(page.Autosaved()) << "the period while the page was up";
        ASSERT_NE(Outline(), nullptr);
        CloseCourse();
        DeleteFile(autosave);
    }
}

TEST_F(CourseNamesWalk, TheTitlePageOfACourseOpenedFromTheCommandLineIsAutosaved)
{
    const CString project = CopySample(u"SafeLifting.lxt", u"SafeLifting.lxg");
    SimulatedClock clock;
    TitlePageAtOpen page(clock, folder(u"SafeLifting.lx~"));
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do(page.Step());
        ASSERT_TRUE(Start({project}));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(page.Autosaved());
    ASSERT_NE(Outline(), nullptr);
    CloseCourse();
}

// Save As under names with dots, blanks and no ".lxt", beside the course
// the author opened: each name keeps its own file list, copy, autosave and
// site folder, made from its whole name, and the opened course's files
// stay as they were (its list still holds every picture). Two versions of
// a course share nothing.
TEST_F(CourseNamesWalk, EachNameASaveAsGivesKeepsFilesOfItsOwn)
{
    const CString sample = CopySample(u"SafeLifting.lxt", u"SafeLifting.lxg");
    const std::string sampleList = ReadBytes(kSampleList);
    StartWithoutCourse();
    const struct {
        const char* name;
        const char16_t* typed;
        const char16_t* project;  // the dialog adds ".lxt" to a name without a dot
        const char16_t* stem;     // what every companion's name starts with
        const char16_t* site;
    } cases[] = {
        {"another ending", u"SafeLifting.draft", u"SafeLifting.draft", u"SafeLifting.draft", u"SafeLifting.draft_site/"},
        {"a version number", u"Lifting v1.5", u"Lifting v1.5", u"Lifting v1.5", u"Lifting v1.5_site/"},
        {"the next version", u"Lifting v1.6", u"Lifting v1.6", u"Lifting v1.6", u"Lifting v1.6_site/"},
        {"blanks and the course ending", u"Safe Lifting copy.lxt", u"Safe Lifting copy.lxt", u"Safe Lifting copy",
         u"Safe Lifting copy/"},
        {"no dot", u"SafeLiftingCopy", u"SafeLiftingCopy.lxt", u"SafeLiftingCopy", u"SafeLiftingCopy/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString project = folder(c.project);
        const CString stem = folder(c.stem);
        SimulatedClock clock;
        OpenByMenu(sample, 0);
        ASSERT_NE(Outline(), nullptr);
        EXPECT_TRUE(SaveAsByMenu(folder(c.typed)).empty());
        EXPECT_EQ(Course().GetPathName(), project);
        EXPECT_FALSE(Course().IsModified());
        EXPECT_EQ(ReadBytes(stem + u".lx2"), ReadBytes(project));
        EXPECT_NE(ReadBytes(stem + u".lxg").find("\nlogo.png\n"), std::string::npos) << "its own list";
        EXPECT_TRUE(ReadBytes(folder(u"SafeLifting.lxg")) == sampleList) << "the opened course's list";
        EXPECT_EQ(OutputDialogStart(), folder(c.site));

        TypeOwner(u"Typed after the Save As");
        {
            // Autosaved without a word.
            ModalScript script;
            clock.Advance(kPeriod);
        }
        EXPECT_NE(ReadBytes(stem + u".lx~").find("Typed after the Save As"), std::string::npos);
        CloseCourse();
    }
    EXPECT_TRUE(ReadBytes(folder(u"SafeLifting.lxg")) == sampleList);
    EXPECT_FALSE(PathExists(folder(u"SafeLifting.lx2")));
    EXPECT_FALSE(PathExists(folder(u"Lifting v1.lxg")));
    // The opened course still finds every picture: no box before its
    // title page.
    EXPECT_TRUE(OpenByMenu(sample, 0).empty());
    CloseCourse();
}

// A Save As whose companions another course in the folder uses (the
// project "x" shares them with a project "x.lxt") asks before it writes
// over them; the question's default, Return, writes nothing. Yes saves.
TEST_F(CourseNamesWalk, ASaveAsAsksBeforeWritingOverAnotherCoursesFiles)
{
    const CString sample = CopySample(u"SafeLifting.lxt", u"SafeLifting.lxg");
    const CString other = CopySample(u"SafeLifting.draft.lxt", u"SafeLifting.draft.lxg");
    const CString otherList = folder(u"SafeLifting.draft.lxg");
    const std::string otherListBytes = "*ELE 300 5\nother.png\nother\n";
    folder.WriteFile(u"SafeLifting.draft.lxg", otherListBytes);
    StartWithoutCourse();
    OpenByMenu(sample, 0, u"Typed before the Save As");
    ASSERT_NE(Outline(), nullptr);
    const CString target = folder(u"SafeLifting.draft");

    const std::vector<CString> kept = SaveAsByMenu(target, {0});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(Flat(kept[0]).Find(otherList + u" is a file of the course " + other), -1) << kept[0].ToUtf8();
    EXPECT_NE(Flat(kept[0]).Find(u"saving this course as " + target), -1) << kept[0].ToUtf8();
    EXPECT_FALSE(PathExists(target)) << "nothing saved";
    EXPECT_EQ(ReadBytes(otherList), otherListBytes);
    EXPECT_TRUE(Course().IsModified());
    EXPECT_EQ(Course().GetPathName(), sample);

    const std::vector<CString> replaced = SaveAsByMenu(target, {IDYES});
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_NE(ReadBytes(target).find("Typed before the Save As"), std::string::npos);
    EXPECT_NE(ReadBytes(otherList).find("\nlogo.png\n"), std::string::npos);
    EXPECT_FALSE(Course().IsModified());
    EXPECT_EQ(ReadBytes(other), ReadBytes(kSample)) << "the other project itself";
    CloseCourse();
}

// Two new courses of one title take one name from it: the second's first
// Ctrl+S asks before it writes over the first course, and Return keeps it.
TEST_F(CourseNamesWalk, ANewCourseNamedLikeAnExistingOneAsksBeforeItsSave)
{
    ASSERT_TRUE(Start({}));
    const CString first = NewCourseSavedByKey();
    ASSERT_FALSE(first.IsEmpty());
    const std::string saved = ReadBytes(first);
    {
        // A master course is offered first, and declined.
        ModalScript script;
        script.Expect(IDD_MASTER).Do([](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDCANCEL)); });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) {
            TypeInto(page, IDC_TITLE_OWNER, u"The second course's owner");
            UserInput::CloseBox(&page);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&New"}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    ASSERT_EQ(Course().GetPathName(), first);
    const std::vector<CString> asked = SaveByKey({0});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(Flat(asked[0]).Find(first + u" is another course's project"), -1) << asked[0].ToUtf8();
    EXPECT_EQ(ReadBytes(first), saved);
    EXPECT_TRUE(Course().IsModified());
    CloseCourse();
}

// A file that is not a course (a text, a picture, an empty file) is
// refused at the open with one message naming it as not a course, by each
// route that opens a file: nothing is opened, nothing written beside it.
TEST_F(CourseNamesWalk, AFileThatIsNotACourseIsRefusedAtTheOpen)
{
    const struct {
        const char* name;
        const char16_t* file;
        std::string bytes;
    } cases[] = {
        {"a text", u"notes.txt", "Lift with your legs.\nKeep the load close.\n"},
        {"a picture", u"photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"an empty file", u"empty.lxt", ""},
    };
    StartWithoutCourse();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = folder(c.file);
        folder.WriteFile(c.file, c.bytes);
        const std::vector<CString> told = OpenByMenu(path, 1, CString(), false);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(Flat(told[0]), path + u" is not a course: it does not hold the records of a course file. Nothing was "
                                  u"opened.");
        EXPECT_EQ(Outline(), nullptr);
        EXPECT_EQ(ReadBytes(path), c.bytes);
        for (const char16_t* ending : {u".lxg", u".lx2", u".lx~"})
            EXPECT_FALSE(PathExists(path + ending)) << NativePath(ending);
    }
}

TEST_F(CourseNamesWalk, AFileThatIsNotACourseIsRefusedFromTheCommandLine)
{
    const CString notes = folder(u"notes.txt");
    folder.WriteFile(u"notes.txt", "Lift with your legs.\n");
    std::vector<CString> told;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(told, IDOK));
        EXPECT_FALSE(Start({notes}));
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(Flat(told[0]).Find(notes + u" is not a course"), -1) << told[0].ToUtf8();
    EXPECT_EQ(ReadBytes(notes), "Lift with your legs.\n");
}

// A project emptied by a crash, opened from the command line beside its
// autosave copy: the work is offered, and Yes opens it.
TEST_F(CourseNamesWalk, AnAutosaveBesideAnEmptiedProjectIsOfferedFromTheCommandLine)
{
    const CString project = folder(u"SafeLifting.lxt");
    folder.WriteFile(u"SafeLifting.lxt", "");
    folder.WriteFile(u"SafeLifting.lx~", ReadBytes(kSample));
    folder.WriteFile(u"SafeLifting.lxg", ReadBytes(kSampleList));
    std::vector<CString> asked;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(asked, IDYES));
        script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
        ASSERT_TRUE(Start({project}));
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(asked);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Flat(asked[0]).Find(folder(u"SafeLifting.lx~") + u" holds changes to this course"), 0)
        << asked[0].ToUtf8();
    ASSERT_NE(Outline(), nullptr);
    EXPECT_EQ(Course().GetPathName(), project);
    EXPECT_TRUE(Course().IsModified());
    EXPECT_EQ(SaveByKey().size(), 0u);
    EXPECT_EQ(ReadBytes(project), ReadBytes(kSample));
    CloseCourse();
}

// A Save As the system cannot carry out for a reason other than a
// permission says that reason: a name longer than the system takes (the
// file list's name, four bytes longer than the project's), a folder that
// is not there, a file where a folder should be. Nothing is written and
// the course keeps its name.
TEST_F(CourseNamesWalk, ASaveAsRefusedSaysWhy)
{
    const CString sample = CopySample(u"SafeLifting.lxt", u"SafeLifting.lxg");
    folder.WriteFile(u"a file", "not a folder\n");
    // 252 bytes with its ending: the project's name fits, its list's does not.
    const CString longName = CString::FromUtf8(std::string(248, 'n')) + u".v12";
    const struct {
        const char* name;
        CString typed;
        CString named; // the file the message names
        const char16_t* why;
    } cases[] = {
        {"a name too long", folder(longName), folder(longName + u".lxg"), u"is longer than the system takes"},
        {"a missing folder", folder(u"gone/course.lxt"), folder(u"gone/course.lxt"), u"does not exist"},
        {"a file for a folder", folder(u"a file/course.lxt"), folder(u"a file/course.lxt"), u"is not a folder"},
    };
    StartWithoutCourse();
    OpenByMenu(sample, 0, u"Typed before the Save As");
    ASSERT_NE(Outline(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CString> told = SaveAsByMenu(c.typed, {IDOK});
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(Flat(told[0]).Find(c.named), -1) << told[0].ToUtf8();
        EXPECT_NE(Flat(told[0]).Find(c.why), -1) << told[0].ToUtf8();
        EXPECT_EQ(Flat(told[0]).Find(u"permission"), -1) << told[0].ToUtf8();
        EXPECT_FALSE(PathExists(c.typed));
        EXPECT_EQ(Course().GetPathName(), sample);
        EXPECT_TRUE(Course().IsModified());
    }
    CloseCourse();
}

// A save that was stopped (killed, or a full disk) leaves the parts it
// was writing; the next open removes them and names them, and the course
// opens as its last finished save left it. A part another copy of the
// program is writing at that moment (its autosave here) is that copy's:
// it stays, unnamed, and that save ends as it would have.
TEST_F(CourseNamesWalk, TheOpenNamesAndRemovesWhatAStoppedSaveLeft)
{
    const CString project = CopySample(u"Safe Lifting.lxt", u"Safe Lifting.lxg");
    const CString parts[] = {folder(u"Safe Lifting.lxt.lxr-part~"), folder(u"Safe Lifting.lxg.lxr-part~")};
    for (const CString& part : parts)
        folder.WriteFile(part.Mid(folder.Path().GetLength()), "half written");
    AtomicFile otherCopy;
    ASSERT_TRUE(otherCopy.Open(ProjectAutosaveName(project)));
    StartWithoutCourse();
    const std::vector<CString> told = OpenByMenu(project, 1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(Flat(told[0]).Find(u"A save of this course was stopped before it ended"), -1) << told[0].ToUtf8();
    for (const CString& part : parts) {
        EXPECT_NE(Flat(told[0]).Find(part), -1) << told[0].ToUtf8();
        EXPECT_FALSE(PathExists(part));
    }
    const CString running = PartFilePath(ProjectAutosaveName(project));
    EXPECT_EQ(Flat(told[0]).Find(running), -1) << told[0].ToUtf8();
    EXPECT_TRUE(PathExists(running));
    ASSERT_EQ(std::fputs("autosaved by the other copy", otherCopy.GetStream()), 1);
    EXPECT_TRUE(otherCopy.Commit());
    EXPECT_EQ(ReadBytes(ProjectAutosaveName(project)), "autosaved by the other copy");
    // Which the next open would offer.
    ASSERT_TRUE(DeleteFile(ProjectAutosaveName(project)));
    EXPECT_EQ(ReadBytes(project), ReadBytes(kSample));
    CloseCourse();
    EXPECT_TRUE(OpenByMenu(project, 0).empty()) << "told once";
    CloseCourse();
}

// The messages about a course's own files name the file and what went
// wrong with it: a missing file list is missing, a save into a folder the
// author may not write is refused for want of permission.
TEST_F(CourseNamesWalk, MessagesNameTheFileAndWhatWentWrong)
{
    const CString project = CopySample(u"Lifting v1.5.lxt", u"Lifting v1.5.lxg");
    const CString list = folder(u"Lifting v1.5.lxg");
    ASSERT_TRUE(DeleteFile(list));
    StartWithoutCourse();
    const std::vector<CString> missing = OpenByMenu(project, 1, u"Typed without the list");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(Flat(missing[0]).Find(u"The course's file list " + list + u" is missing"), -1) << missing[0].ToUtf8();
    ASSERT_NE(Outline(), nullptr);

    const CString projectFolder = folder(CString());
    struct stat before {};
    ASSERT_EQ(::stat(NativePath(projectFolder).c_str(), &before), 0);
    ASSERT_EQ(::chmod(NativePath(projectFolder).c_str(), 0555), 0);
    const std::vector<CString> refused = SaveByKey({IDOK});
    ASSERT_EQ(::chmod(NativePath(projectFolder).c_str(), before.st_mode & 07777), 0);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(Flat(refused[0]).Find(u"you do not have permission to write " + project), -1) << refused[0].ToUtf8();
    EXPECT_TRUE(Course().IsModified());
    CloseCourse();
}

// A course never saved has no name to autosave beside: the first period
// with a change tells the author so, once; saved, it is autosaved.
TEST_F(CourseNamesWalk, ACourseNeverSavedIsToldOnceThatItIsNotAutosaved)
{
    SimulatedClock clock;
    ASSERT_TRUE(Start({}));
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_NEW));
        });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) { UserInput::CloseBox(&page); });
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    TypeOwner(u"Typed in a course never saved");
    std::vector<CString> told;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(told, IDOK));
        clock.Advance(kPeriod);
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(Flat(told[0]).Find(u"has not been saved yet, so its changes cannot be autosaved"), -1) << told[0].ToUtf8();
    {
        // Told once: a box here fails the script.
        ModalScript script;
        clock.Advance(2 * kPeriod);
    }
    const CString project = Course().GetPathName();
    EXPECT_TRUE(SaveByKey().empty());
    TypeOwner(u"Typed once it was saved");
    {
        ModalScript script;
        clock.Advance(kPeriod);
    }
    EXPECT_NE(ReadBytes(project.Left(project.GetLength() - 4) + u".lx~").find("Typed once it was saved"),
              std::string::npos);
    CloseCourse();
}

// The text export writes beside the project under a name made from its
// whole name: a course saved as "x.txt" or "x.tmp" keeps its project.
TEST_F(CourseNamesWalk, TheTextExportNeverWritesOverTheProject)
{
    const CString sample = CopySample(u"SafeLifting.lxt", u"SafeLifting.lxg");
    std::vector<ProcessLaunch> launches;
    const ProcessLaunchHook previous = SetProcessLaunchHook([&launches](const ProcessLaunch& launch, int*) {
        launches.push_back(launch);
        return TRUE;
    });
    StartWithoutCourse();
    const struct {
        const char* name;
        const char16_t* project;
        const char16_t* text;
    } cases[] = {
        {"a course named like its text", u"Lifting.txt", u"Lifting.txt.txt"},
        {"a course named like the work file", u"Lifting.tmp", u"Lifting.tmp.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launches.clear();
        OpenByMenu(sample, 0);
        ASSERT_NE(Outline(), nullptr);
        const CString project = folder(c.project);
        EXPECT_TRUE(SaveAsByMenu(project).empty());
        const std::string saved = ReadBytes(project);
        ASSERT_FALSE(saved.empty());
        {
            ModalScript script;
            script.Expect(IDD_TEXT_EXPORT).Key(VK_RETURN);
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Export the Text..."}));
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(ReadBytes(project), saved);
        EXPECT_NE(ReadBytes(folder(c.text)).find("Safe Lifting at Work"), std::string::npos);
        EXPECT_EQ(launches.size(), 1u);
        CloseCourse();
    }
    SetProcessLaunchHook(previous);
}

// A course whose file name is not UTF-8 ("caf" and the Latin-1 byte E9)
// opens from the command line, is autosaved and saved with every
// companion under the name's own bytes, and opens again from the recent
// list; nothing is written under the replacement character's bytes.
TEST_F(CourseNamesWalk, ACourseWhoseNameIsNotUtf8OpensAndSaves)
{
    const std::string at = NativePath(folder.Path());
    const CString project = PathFromNative(at + "caf\xe9.lxt");
    folder.WriteFile(PathFromNative("caf\xe9.lxt"), ReadBytes(kSample));
    folder.WriteFile(PathFromNative("caf\xe9.lxg"), ReadBytes(kSampleList));
    SimulatedClock clock;
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) {
            TypeInto(page, IDC_TITLE_OWNER, u"Typed into caf\u00e9");
            UserInput::CloseBox(&page);
        });
        ASSERT_TRUE(Start({project}));
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    EXPECT_EQ(Course().GetPathName(), project);
    {
        ModalScript script;
        clock.Advance(kPeriod);
    }
    const std::string typed = "Typed into caf\xc3\xa9";
    EXPECT_NE(ReadBytes(at + "caf\xe9.lx~").find(typed), std::string::npos);
    EXPECT_TRUE(SaveByKey().empty());
    EXPECT_NE(ReadBytes(at + "caf\xe9.lxt").find(typed), std::string::npos);
    EXPECT_EQ(ReadBytes(at + "caf\xe9.lx2"), ReadBytes(at + "caf\xe9.lxt"));
    EXPECT_NE(ReadBytes(at + "caf\xe9.lxg").find("\nlogo.png\n"), std::string::npos);
    CloseCourse();
    ExpectNoReplacedName(at);
    OpenFirstRecent(project);
}

// The program itself, started from a shell with the name's bytes as its
// argument, opens that course: the part a stopped save left beside it is
// removed as the course opens.
TEST_F(CourseNamesWalk, TheProgramOpensACourseWhoseNameIsNotUtf8FromItsArgument)
{
    const std::string at = NativePath(folder.Path());
    folder.WriteFile(PathFromNative("caf\xe9.lxt"), ReadBytes(kSample));
    folder.WriteFile(PathFromNative("caf\xe9.lxg"), ReadBytes(kSampleList));
    const std::string part = at + "caf\xe9.lxt.lxr-part~";
    folder.WriteFile(PathFromNative("caf\xe9.lxt.lxr-part~"), "half written");
    const std::string program = LXR_BIN_DIR "/lxr";
    const std::string argument = at + "caf\xe9.lxt";
    std::vector<std::string> variables = {"QT_QPA_PLATFORM=offscreen"};
    for (char** entry = environ; *entry; ++entry)
        if (!std::string_view(*entry).starts_with("QT_QPA_PLATFORM="))
            variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : variables)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    bool removed = false;
    for (int i = 0; i < 600 && !removed; ++i) {
        removed = !std::filesystem::exists(part);
        if (!removed)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(removed) << "the course did not open";
    EXPECT_EQ(ReadBytes(argument), ReadBytes(kSample));
}

// A course in a folder whose name is not UTF-8 ("caf" and the Latin-1
// byte E9) is reached through File > Open by mouse and by keys, from the
// folder above; the next Open starts inside it. A Save As starts there too
// and writes the copy and every companion (list, autosave, backup) there
// under the folder's bytes, and the recent list opens the copy.
TEST_F(CourseNamesWalk, ACourseInAFolderWhoseNameIsNotUtf8IsReachedAndSavedThroughTheDialogs)
{
    const std::string inside = NativePath(folder.Path()) + "caf\xe9/";
    CopySample(PathFromNative("caf\xe9/course.lxt"), PathFromNative("caf\xe9/course.lxg"));
    const CString project = PathFromNative(inside + "course.lxt");
    const CString shownFolder = u"caf\uFFFD";
    StartWithoutCourse();
    const struct {
        const char* what;
        std::function<void()> person;
    } routes[] = {
        {"a double-click on the folder, then on the course",
         [&] {
             EXPECT_TRUE(UserInput::DoubleClickFileDialogEntry(shownFolder));
             EXPECT_TRUE(UserInput::DoubleClickFileDialogEntry(u"course.lxt"));
         }},
        {"the folder's name typed and Return, then the course's",
         [&] {
             UserInput::Type(shownFolder);
             UserInput::Key(VK_RETURN);
             UserInput::Type(u"course.lxt");
             UserInput::Key(VK_RETURN);
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        WriteProfileString(kFoldersSection, u"Last Open", folder.Path());
        ModalScript script;
        script.Expect(ModalKind::FileDialog).Live(route.person);
        script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_NE(Outline(), nullptr);
        EXPECT_EQ(Course().GetPathName(), project);
        CloseCourse();
    }

    SimulatedClock clock;
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).Live([] {
            EXPECT_TRUE(UserInput::DoubleClickFileDialogEntry(u"course.lxt")) << "Open starts elsewhere";
        });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) {
            TypeInto(page, IDC_TITLE_OWNER, u"Typed into caf\u00e9");
            UserInput::CloseBox(&page);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).Live([] {
            // The name box holds the course's name; the copy's replaces it.
            UserInput::Key('A', FCONTROL);
            UserInput::Type(u"copy");
            UserInput::Key(VK_RETURN);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"Save &As..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    const CString copy = PathFromNative(inside + "copy.lxt");
    EXPECT_EQ(Course().GetPathName(), copy);
    const std::string typed = "Typed into caf\xc3\xa9";
    EXPECT_NE(ReadBytes(inside + "copy.lxt").find(typed), std::string::npos);
    EXPECT_NE(ReadBytes(inside + "copy.lxg").find("\nlogo.png\n"), std::string::npos);
    TypeOwner(u"Typed after the copy");
    {
        ModalScript script;
        clock.Advance(kPeriod);
    }
    EXPECT_NE(ReadBytes(inside + "copy.lx~").find("Typed after the copy"), std::string::npos);
    EXPECT_TRUE(SaveByKey().empty());
    EXPECT_NE(ReadBytes(inside + "copy.lxt").find("Typed after the copy"), std::string::npos);
    EXPECT_EQ(ReadBytes(inside + "copy.lx2"), ReadBytes(inside + "copy.lxt"));
    CloseCourse();
    ExpectNoReplacedName(NativePath(folder.Path()));
    ExpectNoReplacedName(inside);
    OpenFirstRecent(copy);
}

} // namespace
