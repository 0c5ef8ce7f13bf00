// The generation run as a whole: the sample course generated headless in
// each mode, the stages this build does not write yet, a second run in one
// document, the walk's reports of misplaced elements, and the ways a run
// ends early (stopped, failed writing, thrown) with the folder restored.

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseShell.h"
#include "document/GenProgress.h"
#include "generator/GenerateCommand.h"
#include "generator/SiteArchive.h"
#include "model/elements/ElemType.h"
#include "document/project/ElemFactory.h"
#include "model/elements/cCSS.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"

#include <clocale>
#include <csignal>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file and folder below `root`, relative, folders ending in '/'.
std::vector<std::string> Listing(const fs::path& root)
{
    // A directory is walked in no fixed order, so the set sorts the names and two listings can be
    // compared directly. The order is by character code, and expected lists must follow it:
    // "graphics/lift-tip.wav" stands before "graphics/lift.png" because '-' sorts before '.'.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory())
            name += '/';
        names.insert(name);
    }
    return {names.begin(), names.end()};
}

using gentest::Bytes;

// A progress window that asks to stop, or throws, at a chosen step report.
class ScriptedProgress : public GenProgress {
public:
    enum class At { Nothing, Stop, Throw };
    // Reports are counted from 1: with 3, the third SetStep acts and the calls before and after it
    // do nothing.
    ScriptedProgress(At what, int report) : m_what(what), m_report(report) {}
    // Clears the stop request but not the count of reports, so a second Start does not make the
    // script play again.
    void Start() override { m_stopped = false; }
    void SetTotal(int) override {}
    void SetStep(int) override
    {
        if (++m_reports != m_report)
            return;
        // The exception leaves through the run's own call of SetStep, as a failure in the middle
        // of the work would.
        if (m_what == At::Throw)
            throw std::runtime_error("a failure inside the run");
        // Stopping is only a request. Nothing ends here; the run has to ask Stopped and leave by
        // itself.
        if (m_what == At::Stop)
            m_stopped = true;
    }
    bool Stopped() const override { return m_stopped; }
    // Counts the calls, so a test can tell that the window was closed exactly once, also after a
    // stop or an exception.
    void Finish() override { ++finished; }
    int finished = 0;

private:
    At m_what;
    int m_report;
    int m_reports = 0;
    bool m_stopped = false;
};

// Stands in for the application's shell for the length of a run, so that the run gets a
// ScriptedProgress when it asks for a progress window. The test installs it with SetCourseShell
// and must put the previous shell back, since this one is a local of the test.
class ProgressShell : public CourseShell {
public:
    ProgressShell(ScriptedProgress::At what, int report) : m_what(what), m_report(report) {}
    std::unique_ptr<GenProgress> MakeProgress() override
    {
        auto progress = std::make_unique<ScriptedProgress>(m_what, m_report);
        // The pointer is taken before ownership passes to the caller. It stays valid only while
        // the caller keeps the window, and the tests read it after the run, while the document
        // still exists.
        made = progress.get();
        return progress;
    }
    ScriptedProgress* made = nullptr;

private:
    ScriptedProgress::At m_what;
    int m_report;
};

// Looks through the recorded messages for the whole text, or with part set for a piece of it,
// which suits messages that also name a file.
bool Shown(const MessageBoxRecorder& boxes, const char16_t* text, bool part = false)
{
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        if (part ? box.text.Find(text) >= 0 : box.text == text)
            return true;
    return false;
}

// Each test gets the sample course opened in a new document, output folders inside its own test
// folder, and a recorder that catches the messages. A run takes its folder as an argument, except
// a preview, which gets an empty path and relies on SetLastFolder.
class GenClassTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        // A course that fails to open ends SetUp with a fatal failure, and GoogleTest then skips
        // the test's body, so the tests can use the document without checking.
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        // Set once more after opening, so the run works with the fixture's program folder even if
        // opening changed the field.
        doc->szProgDir = kProgDir;
    }

    // An output folder below the test's folder, ending with '/'.
    CString Out(const char16_t* name)
    {
        // The run gets the path with its slash, and tests append file names to it directly. An
        // existing folder is fine, since the result of creating it is ignored.
        const CString path = folder(name) + u"/";
        CreateDirectory(path);
        return path;
    }

    // The course's last output folder, for previews.
    void SetLastFolder(const CString& path)
    {
        // A course without such an element gets one, entered both in the list and in the direct
        // pointer; otherwise the present one is reused and only its folder changes.
        if (!doc->p_lastGen) {
            doc->p_lastGen = new cLastGen;
            doc->lstElem.AddTail(doc->p_lastGen);
        }
        doc->p_lastGen->SetFolder(path);
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(GenClassTest, SampleCourseSiteTree)
{
    const CString out = Out(u"site");
    // The run works inside the output folder, so the test compares the current directory before
    // and after it.
    const CString before = GetCurrentDirectory();
    const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ(before, GetCurrentDirectory());
    EXPECT_EQ(0, doc->iPrint);

    // The fixture program folder's theme pictures, the course's own files,
    // the chapter folders with their title pages and the course-level pages.
    const std::vector<std::string> tree = {
        "cert/", "cert/cert.htm", "che03/", "che03/00che03.htm", "che03/01che03z.htm", "end.htm", "exit.htm",
        "expauth.htm", "faqs.htm", "glossary/",
        "glossary/dis0000.htm", "glossary/glosintr.htm", "glossary/gloss2.htm", "glossary/glossidx.htm",
        "glossary/lev0000.htm",
        "graphics/", "graphics/box.png", "graphics/disc.wav", "graphics/grip.png", "graphics/lift-tip.wav",
        "graphics/lift.png", "graphics/logo.png", "graphics/pallet.png", "graphics/posture.png",
        "graphics/signals-on.png", "graphics/signals.png", "graphics/spine.png", "graphics/warehouse.png",
        "graphics/welcome.wav", "help.htm", "images/", "images/backbtn0.png", "images/nextbtn0.png", "images/sidebkg.jpg",
        "index.htm", "index4.htm", "index5.htm", "instr.htm", "lif02/", "lif02/00lif02.htm", "lif02/01lif02.htm",
        "lif02/01lif02s.htm", "lif02/01lif02t.htm", "lif02/02lif02.htm", "lif02/02lif02d.htm", "lif02/02lif02e.htm",
        "lif02/02lif02f.htm", "main.htm", "map.htm", "menu.htm", "notauth.htm", "pda.htm", "qui04/",
        "qui04/00qui04.htm", "qui04/01qui04.htm", "qui04/02qui04.htm", "qui04/03qui04.htm", "qui04/03qui04z.htm",
        "quiz/", "sidebar.htm", "why01/", "why01/00why01.htm", "why01/01why01.htm", "why01/01why01z.htm",
        "why01/02why01.htm", "why01/02why01a.htm", "why01/02why01q.htm"
    };
    // Compares the whole tree, so a file too many fails as well as a missing one. A page added to
    // the site must be entered in the list at its sorted place.
    EXPECT_EQ(tree, Listing(out.ToUtf8()));

    EXPECT_EQ(0, boxes.Count());
}

TEST_F(GenClassTest, PrintableWritesNoSiteFrame)
{
    const CString out = Out(u"print");
    // Leaves the temporary contents file of an earlier run in the way; it must be gone after the
    // run.
    folder.WriteFile(u"print/print2.tmp", "left from an earlier run");
    const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Printable);
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ(0, doc->iPrint);
    const fs::path root = out.ToUtf8();
    EXPECT_FALSE(fs::exists(root / "exit.htm"));
    EXPECT_FALSE(fs::exists(root / "print2.tmp"));
    // Chapters are numbered from 1, so the last one is iChapCnt itself. None of them may have got
    // a folder.
    for (int chapter = 1; chapter <= doc->iChapCnt; ++chapter)
        EXPECT_FALSE(fs::exists(root / doc->gen.szChapFolder.Get(chapter).ToUtf8()));
}

TEST_F(GenClassTest, PreviewWritesOnlyItsPage)
{
    const CString out = Out(u"preview");
    SetLastFolder(out);
    POSITION pos = doc->lstElem.GetHeadPosition();
    // GetAt looks at the element without moving, and GetNext steps on only when it is not a page.
    // The loop thus ends with pos on the first page, or null when the course has none.
    while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != PAGEHEAD)
        doc->lstElem.GetNext(pos);
    ASSERT_NE(nullptr, pos);
    // Preview mode depends on these fields as well as on the argument: the flag, the chapter and
    // page numbers, and the position of the element to show must be set before the run.
    doc->iPreview = 1;
    doc->iGenChap = 1;
    doc->iGenPage = 1;
    doc->posPreview = pos;
    // The path is empty because the preview goes to the course's last output folder, set above.
    const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
    doc->iPreview = 0;
    EXPECT_EQ(1, outcome.result);
    // The editor's chapter and page are kept; every folder name is "xxx".
    EXPECT_EQ(1, doc->iGenChap);
    EXPECT_EQ(u"xxx", doc->gen.szChapFolder.Get(1));
    const std::vector<std::string> tree = Listing(out.ToUtf8());
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "prvw.htm"));
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "quiz/"));
    // Only the pictures the page shows come along, beside it.
    EXPECT_EQ((std::vector<std::string>{"graphics/", "graphics/box.png", "graphics/posture.png", "graphics/spine.png",
                                        "prvw.htm", "quiz/"}),
              tree);
}

// An element that cannot be previewed is no failure: the run gives 1, says so in a message and
// still leaves a prvw.htm.
TEST_F(GenClassTest, PreviewOfAnElementWithoutWriter)
{
    const CString out = Out(u"preview");
    SetLastFolder(out);
    POSITION pos = doc->lstElem.GetHeadPosition();
    while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != BULLET)
        doc->lstElem.GetNext(pos);
    ASSERT_NE(nullptr, pos);
    doc->iPreview = 1;
    doc->posPreview = pos;
    const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
    doc->iPreview = 0;
    EXPECT_EQ(1, outcome.result);
    EXPECT_TRUE(Shown(boxes, u"Sorry - preview not yet implemented"));
    EXPECT_TRUE(fs::exists(out.ToUtf8() + "prvw.htm"));
}

// The first run leaves its state in the document, and the second must not be affected by it. The
// measure is a new document with the same change, generated once: both folders must hold the same
// names and the same bytes.
TEST_F(GenClassTest, SecondRunInOneDocumentEqualsAFreshOne)
{
    // A course changed after opening: another chapter title.
    POSITION pos = doc->posChap.GetAt(0);
    // The folder name follows the title: "Zebra crossing" as the first chapter gives "zeb01",
    // checked at the end.
    static_cast<cChapHead*>(doc->lstElem.GetAt(pos))->szTitle = u"Zebra crossing";

    RunGeneration(*doc, Out(u"first"), GenMode::Site);
    const GenOutcome second = RunGeneration(*doc, Out(u"second"), GenMode::Site);

    CTovrin1Doc fresh;
    fresh.szProgDir = kProgDir;
    ASSERT_TRUE(fresh.OnOpenDocument(CString::FromUtf8(kSample)));
    fresh.szProgDir = kProgDir;
    static_cast<cChapHead*>(fresh.lstElem.GetAt(fresh.posChap.GetAt(0)))->szTitle = u"Zebra crossing";
    const GenOutcome once = RunGeneration(fresh, Out(u"fresh"), GenMode::Site);

    EXPECT_EQ(once.result, second.result);
    const fs::path a = folder(u"second").ToUtf8();
    const fs::path b = folder(u"fresh").ToUtf8();
    // Must hold before the files are compared, because the loop takes its names from one folder
    // and opens them in both.
    ASSERT_EQ(Listing(b), Listing(a));
    for (const std::string& name : Listing(a)) {
        // Folder names end with a slash and have no bytes to compare.
        if (name.back() != '/') {
            EXPECT_EQ(Bytes(b / name), Bytes(a / name)) << name;
        }
    }
    EXPECT_EQ(u"zeb01", doc->gen.szChapFolder.Get(1));
}

TEST_F(GenClassTest, MisplacedElementsAreReportedAndPassed)
{
    // A second course header and a stray tip after it, before the first chapter.
    const POSITION first = doc->posChap.GetAt(0);
    // Both elements go directly before the first chapter, so the header inserted first also stands
    // first. The run reports each one, skips it and still succeeds.
    doc->lstElem.InsertBefore(first, CreateElem(CLASSHEAD));
    doc->lstElem.InsertBefore(first, CreateElem(TIP));
    const GenOutcome outcome = RunGeneration(*doc, Out(u"site"), GenMode::Site);
    EXPECT_EQ(1, outcome.result);
    EXPECT_TRUE(Shown(boxes, u"GenClass: Found CLASSHEAD in wrong place"));
    EXPECT_TRUE(Shown(boxes, u"GenClass: Found TIP in wrong place"));
}

TEST_F(GenClassTest, StoppedRunKeepsFilesAndSkipsLaterStages)
{
    // The stop comes at the third step report, when the theme pictures are already in place but
    // the chapters are not all begun.
    ProgressShell shell(ScriptedProgress::At::Stop, 3);
    CourseShell* previous = SetCourseShell(&shell);
    // Drops a progress window the document may already hold, so that the run has to ask the new
    // shell for one.
    doc->dlgPrg.reset();
    const CString out = Out(u"site");
    folder.WriteFile(u"site/print2.tmp", "x");
    const CString before = GetCurrentDirectory();
    const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
    // Put back before the checks, so that a failing assertion that leaves the test cannot leave
    // the global shell pointing at a dead local.
    SetCourseShell(previous);
    // A stopped run gives 0, which sets it apart from a finished run with 1 and a failed one with
    // -1.
    EXPECT_EQ(0, outcome.result);
    EXPECT_EQ(before, GetCurrentDirectory());
    ASSERT_NE(nullptr, shell.made);
    EXPECT_EQ(1, shell.made->finished);
    EXPECT_TRUE(fs::is_directory(out.ToUtf8() + "images"));
    EXPECT_FALSE(fs::exists(out.ToUtf8() + "print2.tmp"));
    // The walk ended early: not every chapter was started.
    EXPECT_LT(doc->gen.iChapsStarted, doc->iChapCnt);
}

// A run with the archive stopped before it: whoever takes the site on is
// told that the archive in the folder is an earlier run's.
TEST_F(GenClassTest, AStoppedRunSaysTheArchiveInTheFolderIsAnEarlierRuns)
{
    ProgressShell shell(ScriptedProgress::At::Stop, 3);
    CourseShell* previous = SetCourseShell(&shell);
    doc->dlgPrg.reset();
    doc->iZip = 1;
    // Uses the name the run itself would give the archive, taken from the course header, so the
    // file planted here is the one the message is about.
    folder.WriteFile(u"site/" + SiteArchiveName(doc->CourseHead()), "an earlier run's archive");
    const GenOutcome outcome = RunGeneration(*doc, Out(u"site"), GenMode::Site);
    SetCourseShell(previous);
    EXPECT_EQ(0, outcome.result);
    EXPECT_TRUE(Shown(boxes, u"is the archive of an earlier run", true));
}

TEST_F(GenClassTest, ExceptionIsReportedAndRestoresTheFolder)
{
    // The exception comes at the second step report. It must not escape RunGeneration, which turns
    // it into a message and the result -1, closes the progress window and returns to the old
    // directory.
    ProgressShell shell(ScriptedProgress::At::Throw, 2);
    CourseShell* previous = SetCourseShell(&shell);
    doc->dlgPrg.reset();
    const CString before = GetCurrentDirectory();
    const GenOutcome outcome = RunGeneration(*doc, Out(u"site"), GenMode::Site);
    SetCourseShell(previous);
    EXPECT_EQ(-1, outcome.result);
    EXPECT_EQ(before, GetCurrentDirectory());
    EXPECT_TRUE(Shown(boxes, u"Error Generating Document"));
    EXPECT_EQ(1, shell.made->finished);
    EXPECT_EQ(0, doc->iPrint);
}

TEST_F(GenClassTest, WriteErrorGivesMessageAndFailure)
{
    // The course's style sheet is generated, and far longer than 100 bytes.
    if (!doc->p_css) {
        doc->p_css = static_cast<cCSS*>(CreateElem(CSS));
        doc->lstElem.AddTail(doc->p_css);
    }
    doc->p_css->iSheetMode = 1;
    const CString out = Out(u"site");
    const CString before = GetCurrentDirectory();
    // Every file may hold 100 bytes: copies and pages beyond that fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
    // The limit holds for the whole process, so it is lifted before the checks and before anything
    // else writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(-1, outcome.result);
    EXPECT_EQ(before, GetCurrentDirectory());
    EXPECT_TRUE(Shown(boxes, u"would pass the file-size limit", true));
}

// A run that ends early, after a killed one left its contents file in the
// folder: no contents file stays to be zipped or uploaded with the site.
TEST_F(GenClassTest, NoRunLeavesAContentsFileInTheFolder)
{
    struct Case {
        // Serves as the trace text and also as the name of the case's output folder, so the names
        // must differ.
        const char* name;
        GenMode mode;
        const char16_t* inTheWay;  // a folder where the run writes a page
    };
    const Case cases[] = {
        {"a printable run that cannot write its page", GenMode::Printable, u"print.htm"},
        {"a site run that cannot write its start page", GenMode::Site, u"index.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString out = Out(CString::FromUtf8(c.name).GetString());
        // A folder with the page's name makes the run fail when it tries to write that page. The
        // contents file must be removed on this path too.
        CreateDirectory(out + c.inTheWay);
        folder.WriteFile(CString::FromUtf8(c.name) + u"/print2.tmp", "left by a killed run");
        const GenOutcome outcome = RunGeneration(*doc, out, c.mode);
        EXPECT_EQ(-1, outcome.result);
        EXPECT_FALSE(fs::exists(out.ToUtf8() + "print2.tmp"));
    }
}

TEST_F(GenClassTest, VersionNumberIgnoresACommaDecimalLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The German locale writes decimals with a comma. It must be installed on the machine, or the
    // test fails here.
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"));
    RunGeneration(*doc, Out(u"site"), GenMode::Site);
    std::setlocale(LC_ALL, saved.c_str());
    // A conversion that follows the locale would stop at the point in "8.3" and give 8.
    EXPECT_DOUBLE_EQ(8.3, doc->gen.fVersion);
}

TEST_F(GenClassTest, MissingOutputFolderRunsNothing)
{
    // The folder was never created. The run must refuse with one message and the result -1.
    const GenOutcome outcome = RunGeneration(*doc, folder(u"nowhere"), GenMode::Site);
    EXPECT_EQ(-1, outcome.result);
    EXPECT_EQ(1, boxes.Count());
}

} // namespace
