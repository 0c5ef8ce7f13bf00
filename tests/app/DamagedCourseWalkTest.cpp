// A damaged course opened and saved through the main window by mouse and
// keys: the open names each loss by what the author knows, and Ctrl+S asks,
// before it writes, whether the saved course may lack it, until a save
// wrote.

#include "FlatText.h"
#include "MainWindowInput.h"
#include "LxrTestPaths.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/ParallelRecordReader.h"
#include "platform/core/FileSystem.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kSampleCourse = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting";

// Records read ahead on every thread, in small parts, so that even a short
// course is read ahead; `taken` counts the records so read.
ParallelReadOptions ReadAheadOptions(std::size_t& taken)
{
    ParallelReadOptions options;
    options.leastFileBytes = 1;
    options.partBytes = 1024;
    options.threads = ParallelReadOptions::kMostThreads;
    options.taken = &taken;
    return options;
}

// The welcome box closed by its button, no course open.
class DamagedCourseWalk : public MainWindowInput {
protected:
    void SetUp() override
    {
        MainWindowInput::SetUp();
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE)); });
        PumpMessages();
    }
};

TEST_F(DamagedCourseWalk, TheOpenNamesEachLossAndTheFirstSaveTellsThemOnce)
{
    // Two records the program cannot take, before the 20th and 30th headers.
    std::string project = ReadBytes(kSampleCourse + ".lxt");
    std::vector<long> lines;
    for (const auto& [before, inserted] : {std::pair{30, "*ELE 999 1\nunknown\n"}, std::pair{20, "*ELE abc\nstray\n"}}) {
        std::size_t at = 0;
        for (int headers = 0; headers < before; ++headers)
            at = project.find("\n*ELE", at) + 1;
        project.insert(at, inserted);
        lines.insert(lines.begin(), 1 + std::count(project.begin(), project.begin() + static_cast<long>(at), '\n'));
    }
    lines[1] += 2;  // the damaged header went in above the unknown record
    // The title page's picture with a size ten bytes too many, and the list
    // cut inside the next picture.
    std::string list = ReadBytes(kSampleCourse + ".lxg");
    const std::size_t logo = list.find("*ELE 300 135\nlogo.png\n");
    ASSERT_NE(logo, std::string::npos);
    list.replace(logo, 12, "*ELE 300 145");
    list.resize(list.find("pallet.png\n") + 20);
    folder.WriteFile(u"course.lxt", project);
    folder.WriteFile(u"course.lxg", list);
    const CString path = folder(u"course.lxt");

    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();

    // Each box's text, read as shown, and OK clicked.
    std::vector<CString> texts;
    std::string projectAtWarning;
    const auto readAndClose = [&](CWnd& box) {
        CString text;
        box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
        texts.push_back(text);
        if (text.Find(u"Saving it now") >= 0)
            projectAtWarning = ReadBytes(path);
        UserInput::ClickMiddle(box.GetDlgItem(IDOK));
    };
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(path).Return(IDOK);
        for (int box = 0; box < 4; ++box)
            script.Expect(IDD_MSGBOX).Do(readAndClose);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(texts);
    }
    ASSERT_NE(Outline(), nullptr);
    const std::string opened = BoxTexts(texts);
    for (const std::string& said : {"Line " + std::to_string(lines[0]) + " of the course file starts a damaged record",
                                    std::string("LoadFile:Element 999 not found"), std::string("wrong size for logo.png"),
                                    std::string("cut short"), std::string("pallet.png")})
        EXPECT_NE(opened.find(said), std::string::npos) << said << " in:\n" << opened;

    texts.clear();
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(readAndClose);
        UserInput::Click(&Outline()->tree, CPoint(5, 5));
        UserInput::Key('S', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(texts.size(), 1u) << BoxTexts(texts);
    for (const std::string& said : {"the damaged record at line " + std::to_string(lines[0]),
                                    "the record of type 999 at line " + std::to_string(lines[1]), std::string("pallet.png")})
        EXPECT_NE(texts[0].ToUtf8().find(said), std::string::npos) << said << " in:\n" << texts[0].ToUtf8();
    EXPECT_EQ(projectAtWarning, project) << "told before the course is written";
    EXPECT_EQ(ReadBytes(path).find("*ELE abc"), std::string::npos);

    // Told once: the next save asks nothing (a box would find no answer).
    ModalScript none;
    UserInput::Key('S', FCONTROL);
    PumpMessages();
}

// A course file cut short (a full disk, a copy that stopped, a crash)
// reads as a shorter course: the open names the record it ends in, by the
// load alone and with records read ahead on other threads, and Ctrl+S asks
// before it writes the shorter course; Cancel writes nothing, and once OK
// wrote it the next save asks nothing.
TEST_F(DamagedCourseWalk, ACutCourseIsNamedAtTheOpenAndAskedAboutBeforeASave)
{
    const std::string sample = ReadBytes(kSampleCourse + ".lxt");
    const std::string list = ReadBytes(kSampleCourse + ".lxg");
    const struct {
        const char* name;
        const char* through; // the file ends after the first of these
        long line;           // the line of the record it ends in
    } cuts[] = {
        {"inside a header", "\n*ELE 205", 209},
        {"inside a header's numbers", "\n*ELE 262 1 1", 284},
        {"after a chapter's header, before its texts", "\n*ELE 102 0 0 0 1 0\n", 259},
        {"inside a line of text", "\nTurn with your", 203},
    };
    std::size_t taken = 0;
    const ParallelReadOptions shared = ReadAheadOptions(taken);
    const CString path = folder(u"course.lxt");
    for (const bool ahead : {false, true}) {
        std::optional<ParallelReadOptionsScope> scope;
        if (ahead)
            scope.emplace(shared);
        for (const auto& cut : cuts) {
            SCOPED_TRACE(std::string(cut.name) + (ahead ? ", read ahead" : ", read by the load"));
            const std::size_t at = sample.find(cut.through);
            ASSERT_NE(at, std::string::npos);
            const std::string project = sample.substr(0, at + std::strlen(cut.through));
            folder.WriteFile(u"course.lxt", project);
            folder.WriteFile(u"course.lxg", list);
            CString line;
            line.Format(u"%ld", cut.line);

            const std::vector<CString> opened = OpenByMenu(path, 1);
            ASSERT_NE(Outline(), nullptr);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(Flat(opened[0]).Find(u"The course file ends inside its record at line " + line + u":"), 0)
                << opened[0].ToUtf8();

            std::vector<CString> asked = SaveByKey({IDCANCEL});
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_GE(Flat(asked[0]).Find(u"without the end of the course file after line " + line + u"."), 0)
                << asked[0].ToUtf8();
            EXPECT_EQ(ReadBytes(path), project) << "Cancel writes nothing";

            asked = SaveByKey({IDOK});
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NE(ReadBytes(path), project);
            EXPECT_TRUE(SaveByKey({}).empty());

            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
            PumpMessages();
        }
    }
    EXPECT_GT(taken, 0u) << "no record was read ahead";
}

// A course file cut exactly between two records reads as a whole shorter
// course. The copy every save leaves beside the project tells it: a copy
// that begins with every byte of the project and goes on held records the
// project lost. Named at the open (by the load alone and with records read
// ahead) and asked about before Ctrl+S writes; a copy that is missing,
// equal, or of another state of the course says nothing.
TEST_F(DamagedCourseWalk, ACourseCutBetweenRecordsIsToldByItsLongerCopy)
{
    const std::string sample = ReadBytes(kSampleCourse + ".lxt");
    const std::string list = ReadBytes(kSampleCourse + ".lxg");
    const std::string project = sample.substr(0, sample.find("\n*ELE 205") + 1);
    ASSERT_LT(project.size(), sample.size());
    const long line = static_cast<long>(std::count(project.begin(), project.end(), '\n'));
    std::string older = sample;
    const std::size_t changed = older.find("Lift");
    ASSERT_LT(changed, project.size());
    older.replace(changed, 4, "Hoist");
    const struct {
        const char* name;
        std::optional<std::string> copy;
        bool told;
    } copies[] = {
        {"the copy holds the whole course", sample, true},
        {"no copy", std::nullopt, false},
        {"the copy is of an older course", older, false},
        {"the copy equals the course file", project, false},
    };
    std::size_t taken = 0;
    const ParallelReadOptions shared = ReadAheadOptions(taken);
    const CString path = folder(u"course.lxt");
    const CString copyPath = folder(u"course.lx2");
    for (const bool ahead : {false, true}) {
        std::optional<ParallelReadOptionsScope> scope;
        if (ahead)
            scope.emplace(shared);
        for (const auto& row : copies) {
            SCOPED_TRACE(std::string(row.name) + (ahead ? ", read ahead" : ", read by the load"));
            folder.WriteFile(u"course.lxt", project);
            folder.WriteFile(u"course.lxg", list);
            DeleteFile(copyPath);
            if (row.copy)
                folder.WriteFile(u"course.lx2", *row.copy);

            const std::vector<CString> opened = OpenByMenu(path, row.told ? 1 : 0);
            ASSERT_NE(Outline(), nullptr);
            if (row.told) {
                ASSERT_EQ(opened.size(), 1u);
                CString said;
                said.Format(u"The course file holds %ld bytes of the %ld its last saved copy %s holds",
                            static_cast<long>(project.size()), static_cast<long>(sample.size()),
                            copyPath.GetString());
                EXPECT_EQ(Flat(opened[0]).Find(said), 0) << opened[0].ToUtf8();
                CString after;
                after.Format(u"the records after line %ld are not in the course. Open %s", line,
                             copyPath.GetString());
                EXPECT_GE(Flat(opened[0]).Find(after), 0) << opened[0].ToUtf8();

                std::vector<CString> asked = SaveByKey({IDCANCEL});
                ASSERT_EQ(asked.size(), 1u);
                CString without;
                without.Format(u"without the end of the course file after line %ld.", line);
                EXPECT_GE(Flat(asked[0]).Find(without), 0) << asked[0].ToUtf8();
                EXPECT_EQ(ReadBytes(path), project) << "Cancel writes nothing";
                EXPECT_EQ(ReadBytes(copyPath), sample) << "Cancel keeps the copy";
                EXPECT_EQ(SaveByKey({IDOK}).size(), 1u);
            }
            EXPECT_TRUE(SaveByKey({}).empty());
            EXPECT_EQ(ReadBytes(copyPath), ReadBytes(path));

            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
            PumpMessages();
        }
    }
    EXPECT_GT(taken, 0u) << "no record was read ahead";
}

// A folder at the file list's name (opening it works, reading it fails)
// is told as what it is, with the pictures the course misses; Ctrl+S says
// so again and writes nothing, neither the project nor its copy, rather
// than asking about the losses, writing the project and then failing on
// the list as on a missing permission.
TEST_F(DamagedCourseWalk, AFolderAtTheListsNameIsToldAsAFolderAndNothingIsWritten)
{
    const std::string project = ReadBytes(kSampleCourse + ".lxt");
    folder.WriteFile(u"course.lxt", project);
    const CString path = folder(u"course.lxt");
    const CString list = folder(u"course.lxg");
    ASSERT_TRUE(CreateDirectory(list));
    const CString folderText = list + u" is a folder, where the course keeps a file of that name";

    const std::vector<CString> opened = OpenByMenu(path, 1);
    ASSERT_NE(Outline(), nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Find(folderText), 0) << opened[0].ToUtf8();
    EXPECT_GE(opened[0].Find(u"which are missing: logo.png"), 0) << opened[0].ToUtf8();
    EXPECT_FALSE(Outline()->GetDocument()->IsModified());

    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        const std::vector<CString> said = SaveByKey({0});
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].Find(folderText), 0) << said[0].ToUtf8();
        EXPECT_LT(said[0].Find(u"permission"), 0) << said[0].ToUtf8();
        EXPECT_EQ(ReadBytes(path), project);
        EXPECT_FALSE(PathExists(folder(u"course.lx2")));
        EXPECT_TRUE(IsFolder(list));
    }
}

// A folder that came to stand at the project's name since the course was
// last opened, opened again from the File menu's recent list: told as a
// folder, no course opens, and the folder and the file list stay as they
// were.
TEST_F(DamagedCourseWalk, AFolderAtTheProjectsNameIsToldAsAFolder)
{
    folder.WriteFile(u"course.lxt", ReadBytes(kSampleCourse + ".lxt"));
    const std::string list = ReadBytes(kSampleCourse + ".lxg");
    folder.WriteFile(u"course.lxg", list);
    const CString path = folder(u"course.lxt");
    const auto shown = [this, &path] { return Outline() && Outline()->GetDocument()->GetPathName() == path; };
    ASSERT_TRUE(OpenByMenu(path, 0).empty());
    ASSERT_TRUE(shown());
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();
    ASSERT_FALSE(shown());
    ASSERT_TRUE(DeleteFile(path));
    ASSERT_TRUE(CreateDirectory(path));

    std::vector<CString> said;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(said, IDOK));
        const CString recent = u"&1 " + path;
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", recent.GetString()}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(said);
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].Find(path + u" is a folder, where the course keeps a file of that name"), 0) << said[0].ToUtf8();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(IsFolder(path));
    EXPECT_EQ(folder.ReadFile(u"course.lxg"), list);
}

// A file list without the entry of a picture that only a drill-down head
// or a test question names: the open in the window names it, and Ctrl+S
// asks before it writes; Cancel writes nothing.
TEST_F(DamagedCourseWalk, APictureOfAHeadOrAQuestionTakenOutOfTheListIsNamed)
{
    const std::string fixtures = LXR_FIXTURES_DIR;
    struct Case {
        std::string stem;
        std::string picture;
    };
    const Case cases[] = {
        {kSampleCourse, "signals-on.png"},
        {fixtures + "/course/question-kinds/QuestionKinds", "click.png"},
        {fixtures + "/course/activities/Activities", "signals_over.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string project = ReadBytes(c.stem + ".lxt");
        std::string list = ReadBytes(c.stem + ".lxg");
        const std::size_t name = list.find("\n" + c.picture + "\n");
        ASSERT_NE(name, std::string::npos);
        const std::size_t header = list.rfind("*ELE 30", name);
        const std::size_t next = list.find("\n*ELE 30", name);
        list.erase(header, next == std::string::npos ? std::string::npos : next + 1 - header);
        const CString path = folder(CString::FromUtf8(c.picture) + u".lxt");
        folder.WriteFile(CString::FromUtf8(c.picture) + u".lxt", project);
        folder.WriteFile(CString::FromUtf8(c.picture) + u".lxg", list);

        const std::vector<CString> opened = OpenByMenu(path, 1);
        ASSERT_NE(Outline(), nullptr);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], u"The course uses these files, which are missing: " + CString::FromUtf8(c.picture) + u".");

        const std::vector<CString> asked = SaveByKey({IDCANCEL});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_GE(asked[0].Find(u"Saving it now writes it without " + CString::FromUtf8(c.picture)), 0)
            << asked[0].ToUtf8();
        EXPECT_EQ(ReadBytes(path), project);

        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
    }
}

// The file list cut exactly between two entries: the open names the
// pictures the course misses, though the list itself shows no fault. A
// save that fails after OK leaves them to be asked about again; Cancel
// writes nothing; only a save that wrote ends the question.
TEST_F(DamagedCourseWalk, TheLossesAreAskedAboutUntilASaveWrote)
{
    std::string list = ReadBytes(kSampleCourse + ".lxg");
    const std::size_t logo = list.find("*ELE 300 135\nlogo.png\n");
    ASSERT_NE(logo, std::string::npos);
    list.resize(logo);
    folder.WriteFile(u"course.lxt", ReadBytes(kSampleCourse + ".lxt"));
    folder.WriteFile(u"course.lxg", list);
    const CString path = folder(u"course.lxt");
    const CString copy = folder(u"course.lx2");

    const std::vector<CString> opened = OpenByMenu(path, 1);
    ASSERT_NE(Outline(), nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Find(u"The course uses these files, which are missing: logo.png"), 0) << opened[0].ToUtf8();

    // OK, but the project's copy cannot be written.
    ASSERT_TRUE(CreateDirectory(copy));
    std::vector<CString> said = SaveByKey({IDOK, IDOK});
    ASSERT_EQ(said.size(), 2u);
    EXPECT_GE(said[0].Find(u"Saving it now writes it without logo.png"), 0) << said[0].ToUtf8();
    EXPECT_GE(said[1].Find(copy), 0) << said[1].ToUtf8();
    ASSERT_TRUE(RemoveDirectory(copy));
    const std::string afterFailure = ReadBytes(path);

    said = SaveByKey({IDCANCEL});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_GE(said[0].Find(u"without logo.png"), 0) << said[0].ToUtf8();
    EXPECT_EQ(ReadBytes(path), afterFailure);
    EXPECT_FALSE(PathExists(copy));
    EXPECT_EQ(ReadBytes(folder(u"course.lxg")), list);

    said = SaveByKey({IDOK});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(path));
    const std::string written = ReadBytes(folder(u"course.lxg"));
    EXPECT_EQ(written.find("logo.png"), std::string::npos);

    // Written: the next save asks nothing (a box would find no answer).
    EXPECT_TRUE(SaveByKey({}).empty());
}

// Closing a changed course whose open lost pictures: Yes to saving it
// asks about the losses too; their default, Cancel, writes nothing and
// keeps the course open.
TEST_F(DamagedCourseWalk, ClosingWithASaveAsksAboutTheLossesToo)
{
    std::string list = ReadBytes(kSampleCourse + ".lxg");
    list.resize(list.find("*ELE 300 135\nlogo.png\n"));
    const std::string project = ReadBytes(kSampleCourse + ".lxt");
    folder.WriteFile(u"course.lxt", project);
    folder.WriteFile(u"course.lxg", list);
    const CString path = folder(u"course.lxt");
    ASSERT_EQ(OpenByMenu(path, 1, u"Typed before closing").size(), 1u);
    ASSERT_NE(Outline(), nullptr);
    ASSERT_TRUE(Outline()->GetDocument()->IsModified());

    std::vector<CString> texts;
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(texts, IDYES));
        script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(texts, 0));
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(texts);
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_GE(texts[1].Find(u"without logo.png"), 0) << texts[1].ToUtf8();
    ASSERT_NE(Outline(), nullptr);
    EXPECT_TRUE(Outline()->GetDocument()->IsModified());
    EXPECT_EQ(ReadBytes(path), project);
    EXPECT_EQ(ReadBytes(folder(u"course.lxg")), list);
    EXPECT_FALSE(PathExists(folder(u"course.lx2")));
}

} // namespace
