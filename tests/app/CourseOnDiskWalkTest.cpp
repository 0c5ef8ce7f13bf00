// What a course's files on disk hold when the author's program ended
// without a save, when the project may not be written, and when another
// program saved it meanwhile: each walked by mouse and keyboard through the
// window, and what is on disk read afterwards.

#include "MainWindowInput.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "editors/PageCtl.h"
#include "editors/PageDlg.h"
#include "model/elements/cClassHead.h"
#include "platform/core/FileSystem.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SimulatedClock.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/OutlineTreeKit.h"
#include "support/SampleCoursePath.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr std::uint64_t kMinute = 60 * 1000;

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void WriteBytes(const CString& path, const std::string& bytes)
{
    std::FILE* out = std::fopen(NativePath(path).c_str(), "wb");
    ASSERT_NE(out, nullptr) << path.ToUtf8();
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Sets when a file last changed, `ago` before now.
void WrittenAgo(const CString& path, std::chrono::minutes ago)
{
    fs::last_write_time(NativePath(path), fs::file_time_type::clock::now() - ago);
}

mode_t ModeOf(const CString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(NativePath(path).c_str(), &st), 0);
    return st.st_mode & 0777;
}

// A course made from the welcome box, saved by Ctrl+S and closed: a
// project on disk, and the program with no course open.
class CourseOnDiskWalk : public MainWindowInput {
protected:
    void SetUp() override
    {
        MainWindowInput::SetUp();
        project = NewCourseSavedByKey();
        ASSERT_FALSE(project.IsEmpty());
        autosave = project.Left(project.GetLength() - 4) + u".lx~";
        saved = ReadBytes(project);
        ASSERT_NE(saved.find("New Course"), std::string::npos);
        CloseCourse();
    }

    CTovrin1Doc& Course() { return *Outline()->GetDocument(); }
    CString Title() { return Course().CourseHead() ? Course().CourseHead()->szTitle : CString(); }

    // File Open on the project. `atBox`, when given, answers the box that
    // comes before the course opens (none may come otherwise); the title
    // page gets `typed` as its owner and is closed with its close box.
    void OpenProject(std::function<void(CWnd&)> atBox, const CString& typed = CString())
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        if (atBox)
            script.Expect(IDD_MSGBOX).Do(std::move(atBox));
        script.Expect(IDD_TITLE_PAGE).Do([&typed](CWnd& page) {
            if (!typed.IsEmpty())
                TypeInto(page, IDC_TITLE_OWNER, typed);
            UserInput::CloseBox(&page);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // Copy A of the two-copy tests, a second process of this test: it opens
    // the parent's project, types, and waits until its autosave holds the
    // words.
    void OpenAsCopyA(const char* parentsProject)
    {
        project = CString(parentsProject);
        autosave = project.Left(project.GetLength() - 4) + u".lx~";
        OpenProject({}, u"Typed in copy A");
        ASSERT_NE(Outline(), nullptr);
        UserInput::WaitFor([this] { return ReadBytes(autosave).find("Typed in copy A") != std::string::npos; }, 60000);
    }

    // Ctrl+S in the outline; `atBox`, when given, answers the box it shows.
    void SaveByKey(std::function<void(CWnd&)> atBox = {})
    {
        ModalScript script;
        if (atBox)
            script.Expect(IDD_MSGBOX).Do(std::move(atBox));
        UserInput::Click(&Outline()->tree, CPoint(5, 5));
        UserInput::Key('S', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // File Close; a course with unsaved changes is closed without them.
    void CloseCourse()
    {
        ModalScript script;
        if (Outline() && Course().IsModified())
            script.Expect(IDD_MSGBOX).Do([](CWnd& box) { UserInput::ClickMiddle(box.GetDlgItem(IDNO)); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Outline(), nullptr);
    }

    // The sample's page 2.1, opened by a double click on its node, with the
    // caret clicked into its second row and moved to the end; null when
    // the editor did not open.
    CWnd* SecondRowOfPage21()
    {
        CTreeCtrl& tree = Outline()->tree;
        ExpandAllNodes(tree, tree.GetRootItem());
        const HTREEITEM node = FindNode(tree, tree.GetRootItem(), "2.1 ");
        if (!node)
            return nullptr;
        tree.EnsureVisible(node);
        UserInput::DoubleClick(&tree, NodeMiddle(node));
        PumpMessages();
        PageDlg* page = Course().p_pageDlg;
        if (!page || !page->IsWindowVisible())
            return nullptr;
        CWnd* row = page->GetDlgItem(PageIds::kRowText + 1);
        UserInput::ClickShown(*page, *row);
        UserInput::Key(VK_END, FCONTROL);
        return row;
    }

    // File Exit on a changed course: an autosave period passes while its
    // save question waits, then Cancel answers it.
    void PeriodWhileExitAsks(SimulatedClock& clock)
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do([&clock](CWnd& box) {
            clock.Advance(20 * kMinute);
            UserInput::ClickMiddle(box.GetDlgItem(IDCANCEL));
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"E&xit"}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // A box's text, and a click on one of its buttons (0: Esc, -1: its
    // close box).
    static std::function<void(CWnd&)> Answer(CString& text, int button)
    {
        return [&text, button](CWnd& box) {
            box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
            text.Remove(u'\n');
            if (button > 0)
                UserInput::ClickMiddle(box.GetDlgItem(button));
            else if (button == 0)
                UserInput::Key(VK_ESCAPE);
            else
                UserInput::CloseBox(&box);
        };
    }

    CString project;
    CString autosave;
    std::string saved;
};

// The autosave copy a program left when it ended without saving is offered
// when the course opens whenever it holds other bytes than the project,
// however the two files' times stand (a backup or sync tool touches the
// project, a save follows a copy kept for later); it goes only as the author
// chooses. The course is then changed, autosaved, saved by Ctrl+S, left
// unchanged for an autosave period and closed: a copy kept for later is
// never written over or deleted on the way, the save writes the project,
// never the copy, and the next open offers the kept copy again.
TEST_F(CourseOnDiskWalk, AnAutosaveWithOtherWorkGoesOnlyAsTheAuthorChooses)
{
    const std::string recovered = Replaced(saved, "New Course", "Recovered Course");
    enum class Left { Gone, Kept };
    const struct {
        const char* name;
        bool otherBytes;
        bool newer;
        std::optional<int> answer;  // no box without one; 0: Esc, -1: the close box
        const char16_t* title;
        Left autosaveAtEnd;
    } cases[] = {
        {"newer work opened", true, true, IDYES, u"Recovered Course", Left::Gone},
        {"newer work discarded", true, true, IDNO, u"New Course", Left::Gone},
        {"newer work kept by Cancel", true, true, IDCANCEL, u"New Course", Left::Kept},
        {"newer work kept by Esc", true, true, 0, u"New Course", Left::Kept},
        {"newer work kept by the close box", true, true, -1, u"New Course", Left::Kept},
        {"a newer copy of the saved bytes", false, true, std::nullopt, u"New Course", Left::Gone},
        {"work older than the touched project, opened", true, false, IDYES, u"Recovered Course", Left::Gone},
        {"work older than the touched project, kept by Cancel", true, false, IDCANCEL, u"New Course", Left::Kept},
        {"an older copy of the saved bytes", false, false, std::nullopt, u"New Course", Left::Gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(project, saved);
        const std::string copy = c.otherBytes ? recovered : saved;
        WriteBytes(autosave, copy);
        WrittenAgo(project, std::chrono::minutes(c.newer ? 120 : 60));
        WrittenAgo(autosave, std::chrono::minutes(c.newer ? 60 : 120));
        const bool kept = c.autosaveAtEnd == Left::Kept;

        // The course's outline starts its autosave period on this clock.
        SimulatedClock clock;
        CString question;
        OpenProject(c.answer ? Answer(question, *c.answer) : std::function<void(CWnd&)>(), u"Typed after opening");
        ASSERT_NE(Outline(), nullptr);
        if (c.answer) {
            EXPECT_NE(question.Find(autosave), -1) << question.ToUtf8();
            EXPECT_NE(question.Find(project), -1) << question.ToUtf8();
            EXPECT_NE(question.Find(u"Pictures and other files added after the last save"), -1);
        }
        EXPECT_EQ(Title(), CString(c.title));
        EXPECT_EQ(Course().GetPathName(), project);
        EXPECT_TRUE(Course().IsModified());

        clock.Advance(20 * kMinute);
        if (kept) {
            EXPECT_EQ(ReadBytes(autosave), copy) << "a kept copy is not written over";
            EXPECT_NE(ReadBytes(autosave + u"2").find("Typed after opening"), std::string::npos)
                << "autosaved under the next name";
        } else
            EXPECT_NE(ReadBytes(autosave).find("Typed after opening"), std::string::npos) << "autosaved";
        const std::string autosaved = ReadBytes(autosave);

        SaveByKey();
        EXPECT_FALSE(Course().IsModified());
        const std::string written = ReadBytes(project);
        EXPECT_NE(written.find("Typed after opening"), std::string::npos);
        EXPECT_EQ(written.find("Recovered Course") != std::string::npos, CString(c.title) == u"Recovered Course");
        EXPECT_EQ(ReadBytes(autosave), autosaved) << "Save writes the project, never the copy";

        clock.Advance(20 * kMinute);
        CloseCourse();
        EXPECT_EQ(PathExists(autosave), kept);
        EXPECT_FALSE(PathExists(autosave + u"2")) << "the saved course's own copy went";
        if (!kept)
            continue;
        EXPECT_EQ(ReadBytes(autosave), copy);
        // The project is newer than the kept copy now: it is offered all the same.
        CString again;
        OpenProject(Answer(again, IDNO));
        EXPECT_NE(again.Find(autosave), -1) << again.ToUtf8();
        EXPECT_FALSE(PathExists(autosave)) << "No discards it";
        CloseCourse();
        DeleteFile(autosave);
    }
}

// An open that fails once the author answered the question about the
// autosave copy (the project gone, or no room for the file list's pictures
// in the working folder, here under a file-size limit) leaves the copy as it was, whatever the
// answer: it may be all that is left of the course, and the course window
// that closes at once never wrote it.
TEST_F(CourseOnDiskWalk, AnOpenThatFailsLeavesTheAutosaveWhateverTheAnswer)
{
    const std::string recovered = Replaced(saved, "New Course", "Recovered Course");
    const CString list = project.Left(project.GetLength() - 4) + u".lxg";
    const std::string savedList = ReadBytes(list);
    // A picture larger than the disk has room for.
    const std::string picture(8192, 'x');
    const std::string bigList = "*ELE 300 " + std::to_string(picture.size()) + "\nbig.png\n" + picture + "\n";
    enum class Failure { ProjectGone, DiskFull };
    const struct {
        const char* name;
        Failure failure;
        int answer;  // 0: Esc, -1: the close box
        const char16_t* told;
    } cases[] = {
        {"project gone, No", Failure::ProjectGone, IDNO, u"cannot be opened"},
        {"project gone, Cancel", Failure::ProjectGone, IDCANCEL, u"cannot be opened"},
        {"project gone, Esc", Failure::ProjectGone, 0, u"cannot be opened"},
        {"project gone, the close box", Failure::ProjectGone, -1, u"cannot be opened"},
        {"no room, Yes", Failure::DiskFull, IDYES, u"file-size limit"},
        {"no room, No", Failure::DiskFull, IDNO, u"file-size limit"},
        {"no room, Cancel", Failure::DiskFull, IDCANCEL, u"file-size limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failure == Failure::ProjectGone) {
            DeleteFile(project);
            WriteBytes(list, savedList);
        } else {
            WriteBytes(project, saved);
            WrittenAgo(project, std::chrono::minutes(60));
            WriteBytes(list, bigList);
        }
        WriteBytes(autosave, recovered);

        CString question;
        std::vector<CString> told;
        {
            std::optional<FileSizeLimit> disk;
            if (c.failure == Failure::DiskFull)
                disk.emplace(4096);
            ModalScript script;
            script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
            script.Expect(IDD_MSGBOX).Do(Answer(question, c.answer));
            script.Expect(IDD_MSGBOX).Do([&told](CWnd& box) {
                CString text;
                box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
                told.push_back(text);
                UserInput::ClickMiddle(box.GetDlgItem(IDOK));
            });
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_NE(question.Find(autosave), -1) << question.ToUtf8();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].Find(c.told), -1) << told[0].ToUtf8();
        EXPECT_EQ(Outline(), nullptr) << "nothing opened";
        EXPECT_TRUE(ReadBytes(autosave) == recovered) << "the copy as it was";
    }
    WriteBytes(project, saved);
    WriteBytes(list, savedList);
    DeleteFile(autosave);
}

// A project emptied or overwritten beside its autosave copy (a crash while
// it was written, another program) still has its work offered: Yes opens
// the autosaved course under the project's name and Ctrl+S writes it there;
// Cancel leaves the project refused as no course and the copy as it was.
TEST_F(CourseOnDiskWalk, AnAutosaveIsOfferedWhateverTheProjectHolds)
{
    const std::string recovered = Replaced(saved, "New Course", "Recovered Course");
    const struct {
        const char* name;
        std::string project;
    } states[] = {
        {"an empty project", ""},
        {"a project that is no course", "Lift with your legs.\n"},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        WriteBytes(project, state.project);
        WriteBytes(autosave, recovered);

        CString question;
        std::vector<CString> told;
        {
            ModalScript script;
            script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
            script.Expect(IDD_MSGBOX).Do(Answer(question, IDCANCEL));
            script.Expect(IDD_MSGBOX).Do([&told](CWnd& box) {
                CString text;
                box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
                text.Remove(u'\n');
                told.push_back(text);
                UserInput::ClickMiddle(box.GetDlgItem(IDOK));
            });
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_NE(question.Find(autosave), -1) << question.ToUtf8();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Find(project + u" is not a course"), 0) << told[0].ToUtf8();
        EXPECT_EQ(Outline(), nullptr);
        EXPECT_EQ(ReadBytes(autosave), recovered) << "kept as it was";
        EXPECT_EQ(ReadBytes(project), state.project);

        OpenProject(Answer(question, IDYES));
        ASSERT_NE(Outline(), nullptr);
        EXPECT_EQ(Title(), CString(u"Recovered Course"));
        EXPECT_EQ(Course().GetPathName(), project);
        EXPECT_TRUE(Course().IsModified());
        SaveByKey();
        EXPECT_NE(ReadBytes(project).find("Recovered Course"), std::string::npos);
        CloseCourse();
        EXPECT_FALSE(PathExists(autosave)) << "the opened copy goes with the save";
    }
}

// A Save onto a project or file list the author may not write, or into a
// folder the author may not write, is refused for want of permission to
// write that file, for root as for anyone: the files keep their
// bytes, the refused one its mode, no copy is made, and the course stays
// changed.
TEST_F(CourseOnDiskWalk, ASaveOntoAFileTheAuthorMayNotWriteIsRefused)
{
    const CString list = project.Left(project.GetLength() - 4) + u".lxg";
    const CString copy = project.Left(project.GetLength() - 4) + u".lx2";
    const CString projectFolder = project.Left(project.ReverseFind(u'/'));
    enum class Refused { Project, List, Folder };
    const struct {
        const char* name;
        Refused refused;
        mode_t mode;
        bool anotherUsers;
    } cases[] = {
        {"a read-only project", Refused::Project, 0444, false},
        {"another user's project", Refused::Project, 0644, true},
        {"a read-only file list", Refused::List, 0444, false},
        {"a read-only folder", Refused::Folder, 0555, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString& file = c.refused == Refused::List ? list : project;
        const CString& locked = c.refused == Refused::Folder ? projectFolder : file;
        const mode_t unlocked = c.refused == Refused::Folder ? ModeOf(projectFolder) : 0644;
        DeleteFile(copy);
        OpenProject({}, u"Typed before the refused save");
        ASSERT_NE(Outline(), nullptr);
        ASSERT_TRUE(Course().IsModified());
        const std::string before = ReadBytes(file);
        ASSERT_EQ(::chmod(NativePath(locked).c_str(), c.mode), 0);
        if (c.anotherUsers && ::chown(NativePath(file).c_str(), 65534, ::getegid()) != 0) {
            std::printf("%s: skipped, this user cannot give a file away\n", c.name);
            ::chmod(NativePath(file).c_str(), 0644);
            CloseCourse();
            continue;
        }

        CString message;
        SaveByKey(Answer(message, IDOK));
        EXPECT_NE(message.Find(u"you do not have permission to write " + file), -1) << message.ToUtf8();
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_EQ(ModeOf(locked), c.mode);
        EXPECT_EQ(ReadBytes(project).find("Typed before the refused save"), std::string::npos);
        EXPECT_FALSE(PathExists(copy));
        EXPECT_TRUE(Course().IsModified());

        if (c.anotherUsers)
            ASSERT_EQ(::chown(NativePath(file).c_str(), ::geteuid(), ::getegid()), 0);
        ASSERT_EQ(::chmod(NativePath(locked).c_str(), unlocked), 0);
        CloseCourse();
    }
}

// Another program (another copy of this one) saves the course while it is
// open here: Ctrl+S asks before it goes over that work. No keeps the other
// program's file and the course's changes; Yes saves; the next save, over
// this copy's own file, asks nothing. A file rewritten with the same bytes
// is no change.
TEST_F(CourseOnDiskWalk, ASaveAsksBeforeGoingOverWhatAnotherProgramSaved)
{
    OpenProject({}, u"Typed in this copy");
    ASSERT_NE(Outline(), nullptr);
    const std::string theirs = Replaced(saved, "New Course", "Saved by the other copy");
    WriteBytes(project, theirs);

    CString question;
    SaveByKey(Answer(question, IDNO));
    EXPECT_NE(question.Find(project), -1) << question.ToUtf8();
    EXPECT_EQ(ReadBytes(project), theirs);
    EXPECT_TRUE(Course().IsModified());

    SaveByKey(Answer(question, IDYES));
    EXPECT_NE(ReadBytes(project).find("Typed in this copy"), std::string::npos);
    EXPECT_FALSE(Course().IsModified());

    // Changed again here, the file rewritten by another program with the
    // bytes it had: no question.
    TypeOwner(u"Typed again");
    WriteBytes(project, ReadBytes(project));
    SaveByKey();
    EXPECT_NE(ReadBytes(project).find("Typed again"), std::string::npos);
    CloseCourse();
}

// Starts this test again in a second process of the program, with
// `variables` added to the environment the parent's test selection (a
// shard) left out of; its output goes to `log`, and its standard input is
// `input` when one is given.
pid_t StartThisTestAgain(std::vector<std::string> variables, const CString& log, int input = -1)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    for (char** entry = environ; *entry; ++entry)
        if (!std::string_view(*entry).starts_with("GTEST_"))
            variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : variables)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string output = NativePath(log);
    std::vector<std::string> args = {self, filter};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        child = 0;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits, at most a minute, until `done` holds or the process `child` ended
// (it is then set to 0); whether `done` held.
bool WaitForOtherCopy(const std::function<bool()>& done, pid_t& child)
{
    for (int i = 0; i < 1200; ++i) {
        if (done())
            return true;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Ends the process `child` as a crash does (SIGKILL: no save, no close).
void Crash(pid_t child)
{
    if (!child)
        return;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The program killed (SIGKILL: no save, no close) after it autosaved a
// changed course: the next opening offers the work, and Ctrl+S puts it in
// the project. The program that is killed is a second process of this
// test, started on this test alone; it opens the course by input, types
// and waits for its autosave, with the period shortened: into the title
// page, closed by its close box, or into a row of the sample's page 2.1,
// whose editor stays open with the words in its field (nothing else
// changed: the course itself holds what its project holds).
constexpr const char* kKilledCopyProject = "LXR_TEST_KILLED_COPY_PROJECT";
constexpr const char* kKilledCopyRoute = "LXR_TEST_KILLED_COPY_ROUTE";

TEST_F(CourseOnDiskWalk, TheWorkOfAKilledProgramIsOfferedAtTheNextOpening)
{
    if (const char* parentsProject = std::getenv(kKilledCopyProject)) {
        // The copy that is killed.
        project = CString(parentsProject);
        const bool inPageEditor = std::string(std::getenv(kKilledCopyRoute)) == "page";
        OpenProject({}, inPageEditor ? CString() : CString(u"Typed before the kill"));
        ASSERT_NE(Outline(), nullptr);
        if (inPageEditor) {
            ASSERT_NE(SecondRowOfPage21(), nullptr);
            UserInput::Type(u" Typed before the kill");
        }
        const CString copy = project.Left(project.GetLength() - 4) + u".lx~";
        UserInput::WaitFor([&copy] { return ReadBytes(copy).find("Typed before the kill") != std::string::npos; },
                           60000);
        // Nothing more: the parent kills this process once the copy is there.
        UserInput::WaitFor([] { return false; }, 60000);
        return;
    }

    const char* routes[] = {"title", "page"};
    for (const char* route : routes) {
        SCOPED_TRACE(route);
        if (std::string(route) == "page") {
            project = folder(u"SafeLifting.lxt");
            autosave = folder(u"SafeLifting.lx~");
            CopyFile(CString::FromUtf8(kSample), project, FALSE);
            CopyFile(CString::FromUtf8(kSample.substr(0, kSample.size() - 1) + "g"), folder(u"SafeLifting.lxg"),
                     FALSE);
            saved = ReadBytes(project);
        }
        pid_t child = StartThisTestAgain({std::string(kKilledCopyProject) + "=" + NativePath(project),
                                          std::string(kKilledCopyRoute) + "=" + route, "LXR_AUTOSAVE_PERIOD_MS=200"},
                                         folder(u"killed-copy.log"));
        ASSERT_NE(child, 0);
        const bool autosaved = WaitForOtherCopy(
            [this] { return ReadBytes(autosave).find("Typed before the kill") != std::string::npos; }, child);
        Crash(child);
        ASSERT_TRUE(autosaved) << ReadBytes(folder(u"killed-copy.log"));
        ASSERT_EQ(ReadBytes(project), saved);
        WrittenAgo(project, std::chrono::minutes(1));

        CString question;
        OpenProject(Answer(question, IDYES));
        ASSERT_NE(Outline(), nullptr);
        EXPECT_NE(question.Find(autosave), -1) << question.ToUtf8();
        EXPECT_TRUE(Course().IsModified());
        SaveByKey();
        EXPECT_NE(ReadBytes(project).find("Typed before the kill"), std::string::npos);
        CloseCourse();
    }
}

// Two running copies of the program on one course: copy A, a second
// process of this test, changes it and autosaves; this copy, B, with no
// unsaved change, lets its autosave period pass and closes the course. A's
// copy stays, whether B never autosaved or B's own copy was there before A
// wrote over it, and is still there when A crashes.
constexpr const char* kOtherCopyProject = "LXR_TEST_OTHER_COPY_PROJECT";

TEST_F(CourseOnDiskWalk, AnAutosaveIsRemovedOnlyByTheCopyThatWroteIt)
{
    if (const char* parentsProject = std::getenv(kOtherCopyProject)) {
        // Copy A: it changes the course and waits for its autosave, then
        // does nothing more (its next period is far off) until B ends it.
        OpenAsCopyA(parentsProject);
        if (HasFatalFailure())
            return;
        char end = 0;
        while (::read(STDIN_FILENO, &end, 1) > 0) {
        }
        return;
    }

    const struct {
        const char* name;
        bool bAutosavesAndSaves;
        bool closeBox;  // B ends by its main window's close box, else by File Close
    } cases[] = {
        {"B never changed", false, false},
        {"B autosaved and saved before A wrote over its copy", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClock clock;
        OpenProject({}, c.bAutosavesAndSaves ? CString(u"Typed in copy B") : CString());
        ASSERT_NE(Outline(), nullptr);
        if (c.bAutosavesAndSaves) {
            clock.Advance(20 * kMinute);
            ASSERT_NE(ReadBytes(autosave).find("Typed in copy B"), std::string::npos);
            SaveByKey();
        }
        ASSERT_FALSE(Course().IsModified());

        int input[2] = {-1, -1};
        ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
        pid_t a = StartThisTestAgain({std::string(kOtherCopyProject) + "=" + NativePath(project),
                                      "LXR_AUTOSAVE_PERIOD_MS=200"},
                                     folder(u"copy-a.log"), input[0]);
        ::close(input[0]);
        ASSERT_NE(a, 0);
        const bool autosaved = WaitForOtherCopy(
            [this] { return ReadBytes(autosave).find("Typed in copy A") != std::string::npos; }, a);
        if (!autosaved) {
            Crash(a);
            ::close(input[1]);
            FAIL() << ReadBytes(folder(u"copy-a.log"));
        }
        const std::string theirs = ReadBytes(autosave);

        clock.Advance(20 * kMinute);
        EXPECT_TRUE(ReadBytes(autosave) == theirs) << "B's period passed";
        if (c.closeBox) {
            UserInput::CloseBox(&Main());
            PumpMessages();
            EXPECT_EQ(app.m_pMainWnd, nullptr);
        } else {
            CloseCourse();
        }
        EXPECT_TRUE(ReadBytes(autosave) == theirs) << "B closed";
        Crash(a);
        ::close(input[1]);
        EXPECT_TRUE(ReadBytes(autosave) == theirs) << "A crashed";
        DeleteFile(autosave);
    }
}

// Two running copies of the program on one course: this copy, B, opens it;
// copy A, a second process of this test, opens it too, types and is killed
// once its autosave holds its words. The author types in B: B's periods
// keep A's copy as it is, tell the author once which file holds work that
// is not in this course and how to open it, and autosave B's words under
// the next name. Closed without a save, the next open offers both, A's
// first.
constexpr const char* kCrashedCopyProject = "LXR_TEST_CRASHED_COPY_PROJECT";

TEST_F(CourseOnDiskWalk, AnAutosaveNeverGoesOverAnotherCopysWork)
{
    if (const char* parentsProject = std::getenv(kCrashedCopyProject)) {
        // Copy A: it types, and waits for its autosave and the kill.
        OpenAsCopyA(parentsProject);
        if (HasFatalFailure())
            return;
        UserInput::WaitFor([] { return false; }, 60000);
        return;
    }

    SimulatedClock clock;
    OpenProject({});
    ASSERT_NE(Outline(), nullptr);
    pid_t a = StartThisTestAgain({std::string(kCrashedCopyProject) + "=" + NativePath(project),
                                  "LXR_AUTOSAVE_PERIOD_MS=200"},
                                 folder(u"crashed-copy.log"));
    ASSERT_NE(a, 0);
    const bool autosaved =
        WaitForOtherCopy([this] { return ReadBytes(autosave).find("Typed in copy A") != std::string::npos; }, a);
    Crash(a);
    ASSERT_TRUE(autosaved) << ReadBytes(folder(u"crashed-copy.log"));
    const std::string theirs = ReadBytes(autosave);
    const CString next = autosave + u"2";

    TypeOwner(u"Typed in copy B");
    CString told;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(Answer(told, IDOK));
        clock.Advance(20 * kMinute);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_NE(told.Find(autosave + u" holds work that is not in this course"), -1) << told.ToUtf8();
    EXPECT_NE(told.Find(u"open it again"), -1) << told.ToUtf8();
    EXPECT_NE(told.Find(next), -1) << told.ToUtf8();
    EXPECT_TRUE(ReadBytes(autosave) == theirs) << "A's work stays";
    EXPECT_NE(ReadBytes(next).find("Typed in copy B"), std::string::npos);

    // Told once: the next period writes without a word (a box would fail
    // the script).
    TypeOwner(u"Typed again in copy B");
    {
        ModalScript script;
        clock.Advance(20 * kMinute);
    }
    EXPECT_TRUE(ReadBytes(autosave) == theirs);
    EXPECT_NE(ReadBytes(next).find("Typed again in copy B"), std::string::npos);
    CloseCourse();
    EXPECT_TRUE(ReadBytes(autosave) == theirs);
    EXPECT_NE(ReadBytes(next).find("Typed again in copy B"), std::string::npos) << "closed without a save";

    // The next open offers A's work, kept by Cancel, then B's, opened.
    CString first, second;
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_MSGBOX).Do(Answer(first, IDCANCEL));
        script.Expect(IDD_MSGBOX).Do(Answer(second, IDYES));
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) { UserInput::CloseBox(&page); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_NE(first.Find(autosave + u" holds changes"), -1) << first.ToUtf8();
    EXPECT_NE(second.Find(next + u" holds changes"), -1) << second.ToUtf8();
    ASSERT_NE(Outline(), nullptr);
    SaveByKey();
    EXPECT_NE(ReadBytes(project).find("Typed again in copy B"), std::string::npos);
    EXPECT_TRUE(ReadBytes(autosave) == theirs) << "kept for later";
    clock.Advance(20 * kMinute);
    EXPECT_FALSE(PathExists(next)) << "B's copy, saved, goes";
    CloseCourse();
    DeleteFile(autosave);
}

// Another copy's work at the autosave's name, met at a period that falls
// while Exit's save question waits: this copy autosaves under the next name
// and says nothing over the question; once the question is gone (by the
// next period at the latest) the author is told which file holds that
// work, and the later periods are silent.
TEST_F(CourseOnDiskWalk, AnotherCopysWorkMetWhileABoxIsUpIsToldAtTheNextPeriod)
{
    SimulatedClock clock;
    OpenProject({}, u"Typed in this copy");
    ASSERT_NE(Outline(), nullptr);
    // What another running copy autosaved meanwhile.
    const std::string theirs = Replaced(saved, "New Course", "Another copy's course");
    WriteBytes(autosave, theirs);
    const CString next = autosave + u"2";
    PeriodWhileExitAsks(clock);
    ASSERT_NE(Outline(), nullptr) << "Exit cancelled";
    EXPECT_TRUE(ReadBytes(autosave) == theirs);
    EXPECT_NE(ReadBytes(next).find("Typed in this copy"), std::string::npos);
    CString told;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(Answer(told, IDOK));
        clock.Advance(20 * kMinute);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_NE(told.Find(autosave + u" holds work that is not in this course"), -1) << told.ToUtf8();
    EXPECT_NE(told.Find(next), -1) << told.ToUtf8();
    {
        ModalScript script;
        clock.Advance(2 * 20 * kMinute);
    }
    EXPECT_TRUE(ReadBytes(autosave) == theirs);
    CloseCourse();
    DeleteFile(autosave);
}

// A folder standing at the autosave's name holds no autosave and takes
// none: the period writes under the next name without a word, and when
// the program ended without a save, the next open offers that copy.
TEST_F(CourseOnDiskWalk, AFolderAtTheAutosavesNameIsPassedOver)
{
    ASSERT_TRUE(CreateDirectory(autosave));
    const CString next = autosave + u"2";
    SimulatedClock clock;
    OpenProject({}, u"Typed beside a folder");
    ASSERT_NE(Outline(), nullptr);
    {
        ModalScript script;
        clock.Advance(20 * kMinute);
    }
    const std::string autosaved = ReadBytes(next);
    EXPECT_NE(autosaved.find("Typed beside a folder"), std::string::npos);
    CloseCourse();
    // As a program that ended without a save leaves it.
    WriteBytes(next, autosaved);

    CString question;
    OpenProject(Answer(question, IDYES));
    ASSERT_NE(Outline(), nullptr);
    EXPECT_NE(question.Find(next + u" holds changes"), -1) << question.ToUtf8();
    EXPECT_TRUE(Course().IsModified());
    SaveByKey();
    EXPECT_NE(ReadBytes(project).find("Typed beside a folder"), std::string::npos);
    CloseCourse();
    EXPECT_TRUE(IsFolder(autosave));
}

// An autosave that cannot be written, into a folder the author may not
// write (read-only, refused as a save is refused, for root too), onto a
// disk with no room left (here a file-size limit) or into a folder moved
// away meanwhile, is told once for the course with its reason, and never
// while another box is up: a period that falls while
// Exit's save question waits says nothing, the failure is told once the
// question is gone, and the later periods are silent. Nothing is written.
TEST_F(CourseOnDiskWalk, AnAutosaveThatCannotBeWrittenIsToldOnce)
{
    const CString projectFolder = project.Left(project.ReverseFind(u'/'));
    const mode_t unlocked = ModeOf(projectFolder);
    const CString movedFolder = projectFolder + u" moved";
    enum class Refusal { ReadOnlyFolder, NoRoom, FolderGone };
    const struct {
        const char* name;
        Refusal refusal;
        const char16_t* why;
    } cases[] = {
        {"a read-only folder", Refusal::ReadOnlyFolder, u"you do not have permission"},
        {"no room on the disk", Refusal::NoRoom, u"the disk may be full"},
        {"the folder moved away", Refusal::FolderGone, u"its folder does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClock clock;
        OpenProject({}, u"Typed before the refused autosave");
        ASSERT_NE(Outline(), nullptr);
        std::optional<FileSizeLimit> disk;
        if (c.refusal == Refusal::ReadOnlyFolder)
            ASSERT_EQ(::chmod(NativePath(projectFolder).c_str(), 0555), 0);
        else if (c.refusal == Refusal::NoRoom)
            disk.emplace(saved.size() / 2);
        else
            ASSERT_EQ(::rename(NativePath(projectFolder).c_str(), NativePath(movedFolder).c_str()), 0);
        PeriodWhileExitAsks(clock);
        ASSERT_NE(Outline(), nullptr) << "Exit cancelled";
        CString told;
        {
            ModalScript script;
            script.Expect(IDD_MSGBOX).Do(Answer(told, IDOK));
            clock.Advance(20 * kMinute);
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_NE(told.Find(autosave), -1) << told.ToUtf8();
        EXPECT_NE(told.Find(c.why), -1) << told.ToUtf8();
        EXPECT_NE(told.Find(u"not said again"), -1) << told.ToUtf8();
        {
            ModalScript script;
            clock.Advance(3 * 20 * kMinute);
        }
        if (c.refusal == Refusal::FolderGone)
            ASSERT_EQ(::rename(NativePath(movedFolder).c_str(), NativePath(projectFolder).c_str()), 0);
        EXPECT_FALSE(PathExists(autosave));
        disk.reset();
        ASSERT_EQ(::chmod(NativePath(projectFolder).c_str(), unlocked), 0);
        CloseCourse();
    }
}

// A period that falls while the author types in a page editor's row, and
// meets another copy's work at the autosave's name or cannot write the
// autosave: the copy is written (or not) at the period as ever, but no box
// comes while the keys go on, so every typed word lands in the row (a box
// would take the focus, the next space would press its button unread and
// the words after it would go nowhere). Once the keyboard has been still a
// short while the box comes, once.
TEST_F(CourseOnDiskWalk, AnAutosaveBoxWaitsUntilTheAuthorStopsTyping)
{
    project = folder(u"SafeLifting.lxt");
    autosave = folder(u"SafeLifting.lx~");
    CopyFile(CString::FromUtf8(kSample), project, FALSE);
    CopyFile(CString::FromUtf8(kSample.substr(0, kSample.size() - 1) + "g"), folder(u"SafeLifting.lxg"), FALSE);
    const CString projectFolder = project.Left(project.ReverseFind(u'/'));
    const mode_t unlocked = ModeOf(projectFolder);
    const std::string theirs = "another copy's work";
    const struct {
        const char* name;
        bool readOnly;
        const char16_t* told;
    } cases[] = {{"another copy's work met", false, u" holds work that is not in this course"},
                 {"a read-only folder", true, u"not said again"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedClock clock;
        OpenProject({});
        ASSERT_NE(Outline(), nullptr);
        if (c.readOnly)
            ASSERT_EQ(::chmod(NativePath(projectFolder).c_str(), 0555), 0);
        else
            WriteBytes(autosave, theirs);
        CWnd* row = SecondRowOfPage21();
        ASSERT_NE(row, nullptr);
        {
            // A box here fails the script.
            ModalScript script;
            clock.Advance(20 * kMinute - 1000);
            UserInput::Type(u" Typed before");
            clock.Advance(1000);
            UserInput::Type(u" and after the period");
            PumpMessages();
        }
        CString text;
        row->GetWindowText(text);
        EXPECT_NE(text.Find(u" Typed before and after the period"), -1) << text.ToUtf8();
        EXPECT_EQ(CWnd::GetFocus(), row);
        if (c.readOnly) {
            EXPECT_FALSE(PathExists(autosave));
        } else {
            EXPECT_TRUE(ReadBytes(autosave) == theirs);
            EXPECT_NE(ReadBytes(autosave + u"2").find("Typed before"), std::string::npos) << "written at the period";
        }
        CString told;
        {
            ModalScript script;
            script.Expect(IDD_MSGBOX).Do(Answer(told, IDOK));
            clock.Advance(CTov1View::kKeyboardStillMs);
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_NE(told.Find(autosave), -1) << told.ToUtf8();
        EXPECT_NE(told.Find(c.told), -1) << told.ToUtf8();
        {
            ModalScript script;
            clock.Advance(2 * 20 * kMinute);
        }
        ASSERT_EQ(::chmod(NativePath(projectFolder).c_str(), unlocked), 0);
        {
            // The row's words are the course's unsaved change.
            ModalScript script;
            script.Expect(IDD_MSGBOX).Do([](CWnd& box) { UserInput::ClickMiddle(box.GetDlgItem(IDNO)); });
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(Outline(), nullptr);
        DeleteFile(autosave);
        DeleteFile(autosave + u"2");
    }
}

} // namespace
