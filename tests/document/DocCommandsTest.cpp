// The course document's command table and the commands behind it, with
// test doubles in the launcher registry for the editors, the dialogs and
// the generator: the update rules, the page editor entries the outline
// uses, Generate, the printable version, Preview and View with the browser
// launch they end in, the picture browser, and the URL decoder.

#include "LxrTestPaths.h"
#include "support/SampleCoursePath.h"
#include "document/BrowserLaunch.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFolders.h"
#include "document/DocCommandTable.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "document/SmallScreenPageRun.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/window/Wnd.h"
#include "support/FakePageEditor.h"
#include "support/LaunchRecorder.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The state an update handler leaves on a menu item.
class RecordingCmdUI : public CCmdUI {
public:
    // Neither override calls the base class, so an update handler can run against this object
    // without a menu behind it.
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetText(const char16_t* newText) override { text = CString(newText); }
    // Empty means the handler never called Enable, which is a different result from calling it
    // with FALSE. The same holds for the text below.
    std::optional<bool> enabled;
    std::optional<CString> text;
};

GenOutcome Outcome(int result)
{
    GenOutcome outcome;
    outcome.result = result;
    return outcome;
}

// Commands run against a real course document, while the launchers they would open are replaced by
// doubles that record what they were given. Message boxes and browser launches are recorded too,
// so a test can check a whole command from the first dialog to the page it opens.
class DocCommandsTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        // The current directory belongs to the whole process, so it is kept here and put back in
        // TearDown for the tests that follow.
        m_start = GetCurrentDirectory();
        doc = std::make_unique<CTovrin1Doc>();
    }
    void TearDown() override
    {
        SetCurrentDirectory(m_start);
        // The document is the first of the fixture's own members and would otherwise be destroyed
        // after the recorders declared below it. Destroying it here keeps them alive while the
        // course goes away.
        doc.reset();
    }

    // A copy, since a course never generated gets a folder beside its
    // project.
    void OpenSample()
    {
        const CString sample = CString::FromUtf8(kSample);
        // FALSE lets CopyFile overwrite an earlier copy, so one test can open the sample several
        // times.
        ASSERT_TRUE(CopyFile(sample, folder(u"SafeLifting.lxt"), FALSE));
        // The companion file differs only in the last letter of its name: the final "t" of .lxt is
        // cut off and "g" put in its place.
        ASSERT_TRUE(CopyFile(sample.Left(sample.GetLength() - 1) + u"g", folder(u"SafeLifting.lxg"), FALSE));
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"SafeLifting.lxt")));
    }

    // A folder below the test folder, made, without its trailing '/'.
    CString Made(const char16_t* name)
    {
        const CString path = folder(name);
        CreateDirectory(path);
        return path;
    }

    // Doubles for the output-folder dialog (answering with `path`) and a
    // generator that records where it ran and what the run showed.
    DocLaunchers Generating(const CString& path, int result = 1)
    {
        DocLaunchers l;
        l.outputFolder = [this, path](CTovrin1Doc&, OutputFolderRequest& request) {
            // The request is stored before the path is filled in, so the tests see what the
            // command proposed and not the double's answer.
            requests.push_back(request);
            request.path = path;
            // An empty path plays a cancelled dialog.
            return !path.IsEmpty();
        };
        l.generate = [this, result](CTovrin1Doc& d, const CString& into, GenMode) {
            // The flags are copied while the run is going on, because the commands clear them
            // afterwards; a test that looked at the document after the command would find only
            // zeros.
            runs.push_back({into, d.iPrint, d.iPreview, iOutEncoding, SmallScreenPageRun::Wanted()});
            return Outcome(result);
        };
        l.viewNow = [this](CTovrin1Doc&, int preset, const CString&) {
            presets.push_back(preset);
            // Read when the box is shown, not when the doubles are built, so a test may set
            // viewChoice at any time before the command runs.
            return viewChoice;
        };
        l.printable = [](CTovrin1Doc&) { return true; };
        return l;
    }

    struct Run {
        CString folder;
        int print;
        int preview;
        TextEncoding encoding;
        bool smallScreenPage;
    };

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
    LaunchRecorder browser;
    std::vector<OutputFolderRequest> requests;
    std::vector<Run> runs;
    std::vector<int> presets;
    // What the view-now box answers: 0 opens nothing, 1 the generated site, 2 the small-screen
    // page pdavw.htm.
    int viewChoice = 0;

private:
    CString m_start;
};

// Expected texts are read from the same resources the commands use, so rewording a string does not
// break a test.
CString Loaded(UINT id)
{
    return LoadResString(id);
}

// Each row sets up what is installed and what the course holds, then asks for the state of one
// menu item. Items depend on different things: Generate on its launchers, View only on an earlier
// run, and the user list on a run as well as on the course's own server.
TEST_F(DocCommandsTest, UpdateRulesFollowTheCourseAndWhatIsInstalled)
{
    FakePageEditor page;
    cLastGen lastGen;
    cTestInfo testInfo;
    struct Case {
        const char* name;
        UINT id;
        bool withLaunchers;
        bool generated;
        int server;  // -1: no test-server settings
        // std::nullopt demands that the handler leaves the item's state alone.
        std::optional<bool> enabled;
        // 0 demands that the handler sets no text.
        UINT textId;
    } cases[] = {
        {"nothing installed grays Generate", 15774, false, false, -1, false, 0},
        {"Generate with its dialog and generator", 15774, true, false, -1, true, 0},
        {"the second Generate takes its text", 15775, true, false, -1, true, 14556},
        {"FTP before the first run", 15776, true, false, -1, false, 14555},
        {"FTP after a run", 15776, true, true, -1, true, 14555},
        {"View before the first run", 15777, false, false, -1, false, 0},
        {"View after a run", 15777, false, true, -1, true, 0},
        {"test server by FTP after a run", 15788, true, true, -1, true, 0},
        {"user list without the own server", 15789, true, true, 0, false, 0},
        {"user list before a run", 15789, true, false, 1, false, 0},
        {"user list with a run and the own server", 15789, true, true, 1, true, 0},
        {"second web link", 15786, true, true, -1, false, 0},
        {"reserved command", 16013, true, true, -1, false, 0},
        {"page editor missing", 15770, false, false, -1, false, 0},
        {"page editor there", 15770, true, false, -1, true, 0},
        {"chapter 3 there", 24026, true, false, -1, true, 0},
        {"test server dialog leaves its item", 1322, true, false, -1, std::nullopt, 0},
        {"help pages of the program folder", 16025, false, false, -1, true, 0},
        {"new chapter needs nothing", 550, false, false, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocLaunchers l;
        if (c.withLaunchers) {
            l = Generating(u"x");
            // Empty bodies are enough, because the update rules look only at whether a launcher is
            // there and do not call it.
            l.ftpUpload = [](CTovrin1Doc&) {};
            l.ftpTestServer = [](CTovrin1Doc&) {};
            l.userList = [](CTovrin1Doc&) {};
            l.testServer = [](CTovrin1Doc&) {};
            l.pageEditor = [&page](CTovrin1Doc&) { return &page; };
        }
        DocLaunchersScope scope(std::move(l));
        // The document gets plain pointers to locals of this test. They are set back to null after
        // the loop, so that it does not keep addresses of objects that are gone.
        doc->p_lastGen = c.generated ? &lastGen : nullptr;
        testInfo.iServer = c.server;
        doc->p_testInfo = c.server >= 0 ? &testInfo : nullptr;
        RecordingCmdUI ui(c.id);
        // The result says that the id is in the table, not that the item is enabled, so it is true
        // for grayed items as well.
        EXPECT_TRUE(UpdateDocCommand(*doc, ui));
        EXPECT_EQ(ui.enabled, c.enabled);
        EXPECT_EQ(ui.text, c.textId ? std::optional<CString>(Loaded(c.textId)) : std::nullopt);
    }
    doc->p_lastGen = nullptr;
    doc->p_testInfo = nullptr;

    // An id outside the table is refused by both functions, which lets a caller tell "not mine"
    // from "known but grayed".
    RecordingCmdUI unknown(57601);
    EXPECT_FALSE(UpdateDocCommand(*doc, unknown));
    EXPECT_FALSE(RunDocCommand(*doc, 57601));
}

TEST_F(DocCommandsTest, TheTableCoversEveryCommandOnceAndGrayedCommandsDoNothing)
{
    for (const DocCommand& c : DocCommands()) {
        // Comparing addresses also catches overlapping ranges: an id claimed by two entries would
        // be found in only one of them, and the check for the other entry would fail.
        for (UINT id = c.idFirst; id <= c.idLast; ++id)
            EXPECT_EQ(FindDocCommand(id), &c) << id;
    }
    // Every chapter past the third has its command too.
    EXPECT_EQ(FindDocCommand(24040), FindDocCommand(24024));
    EXPECT_NE(FindDocCommand(24288), nullptr);
    // The chapter entry runs from 24024 up to 24288 at most; 24289 must not be taken for one more
    // chapter.
    EXPECT_NE(FindDocCommand(24289), FindDocCommand(24024));

    bool ran = false;
    DocLaunchers l;
    l.generate = [&ran](CTovrin1Doc&, const CString&, GenMode) {
        ran = true;
        return Outcome(1);
    };
    DocLaunchersScope scope(std::move(l));
    // The generator is there but the dialog is not, and that alone grays the command. It still
    // counts as handled, so the result is true although nothing runs.
    EXPECT_TRUE(RunDocCommand(*doc, 15774));  // no output-folder dialog: grayed
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(DocCommandsTest, ChapterCommandsOpenThePageEditorOnTheirChapter)
{
    FakePageEditor page;
    DocLaunchers l;
    l.pageEditor = [&page](CTovrin1Doc&) { return &page; };
    DocLaunchersScope scope(std::move(l));

    // Chapter commands count from 24024, so 24025 is the chapter with index 1. The editor does not
    // exist yet and is created before it is shown.
    EXPECT_TRUE(RunDocCommand(*doc, 24025));
    EXPECT_EQ(page.chapter, 1);
    EXPECT_EQ(page.reshown, 0);
    EXPECT_EQ(page.calls, (std::vector<std::string>{"create", "show"}));

    page.calls.clear();
    doc->OnChapter(24024 + 7);  // any chapter, past the table's three
    EXPECT_EQ(page.chapter, 7);
    EXPECT_EQ(page.reshown, 1);
    // The editor already exists, so its contents are stored before it is hidden and moved to the
    // other chapter; the other order would lose what was typed on the old one.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"store", "hide", "show", "focus"}));

    page.calls.clear();
    doc->HidePageDlg();
    // Storing comes first here too, since destroy ends the editor and whatever it still holds.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"store", "hide", "destroy"}));
    EXPECT_FALSE(page.created);
}

TEST_F(DocCommandsTest, CurrentChapterPastTheLastAddsAChapter)
{
    FakePageEditor page;
    DocLaunchers l;
    l.pageEditor = [&page](CTovrin1Doc&) { return &page; };
    DocLaunchersScope scope(std::move(l));
    OpenSample();
    const int chapters = doc->iChapCnt;
    ASSERT_GE(chapters, 2);

    doc->iCurChap = 1;
    doc->OnEditCurChap();
    EXPECT_EQ(page.chapter, 1);
    EXPECT_EQ(page.tab, 0);
    EXPECT_EQ(doc->iChapCnt, chapters);

    // With two chapters this is 7, which is brought down to 2, the index one past the last
    // chapter. Editing that entry adds a chapter, so the count becomes three and not eight.
    doc->iCurChap = chapters + 5;  // clamped to the "+" entry
    doc->OnEditCurChap();
    EXPECT_EQ(doc->iChapCnt, chapters + 1);
}

// A test chapter or a test course overrides the kind the outline asks for, but only on a page: tab
// 0 is the chapter's title and keeps its kind. An unknown kind still brings up the page and stops
// before an element editor opens.
TEST_F(DocCommandsTest, ElementEditorKindFromTheOutline)
{
    OpenSample();
    ASSERT_GE(doc->iChapCnt, 2);
    // The rows with chapter 1 open this chapter, so setting its iTestChap changes the editor kind
    // they get.
    auto* second = static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap.GetAt(1)));
    cClassHead* head = doc->CourseHead();
    ASSERT_NE(head, nullptr);
    struct Case {
        const char* name;
        int chapter;
        int tab;
        int kind;
        int testChapter;
        int testCourse;
        int openedKind;  // 0: no element editor
    } cases[] = {
        {"quiz on a page", 0, 2, kEditQuiz, 0, 0, kEditQuiz},
        {"drill-down on a page", 0, 1, kEditDrillDown, 0, 0, kEditDrillDown},
        {"a page of a test chapter is a test", 1, 1, kEditTellMore, 1, 0, kEditTest},
        {"the title tab of a test chapter keeps its kind", 1, 0, kEditLink, 1, 0, kEditLink},
        {"every page of a test course is a test", 0, 3, kEditTryThis, 0, 1, kEditTest},
        {"an unknown kind opens nothing", 0, 1, 9, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new double for each row, so the kind and row left by one case cannot pass for the
        // result of the next.
        FakePageEditor page;
        DocLaunchers l;
        l.pageEditor = [&page](CTovrin1Doc&) { return &page; };
        DocLaunchersScope scope(std::move(l));
        // Both flags are written in each row, including the zeros, so no test setting carries over
        // from the row before.
        second->iTestChap = c.testChapter;
        head->iTestCourse = c.testCourse;
        doc->ShowElemEditor(24024 + c.chapter, c.tab, c.kind, 4);
        EXPECT_EQ(page.chapter, c.chapter);
        EXPECT_EQ(page.tab, c.tab);
        // The setting-up flag goes up once and down once. A missing 0 would leave the editor
        // thinking that it is still being filled.
        EXPECT_EQ(page.settingUp, (std::vector<int>{1, 0}));
        EXPECT_EQ(page.kind, c.openedKind);
        EXPECT_EQ(page.row, c.openedKind ? 4 : -1);
    }
}

TEST_F(DocCommandsTest, GenerateMakesTheLastOutputFolderRunsAndViewsTheSite)
{
    OpenSample();
    // The rest of the test needs a course that was never generated, since it checks that
    // OnGenerate creates the last-generation element itself.
    ASSERT_EQ(doc->p_lastGen, nullptr);
    const CString site = Made(u"my site");
    folder.WriteFile(u"my site/index.htm", "<html></html>");
    viewChoice = 1;
    // The dialog answers with a file below the site folder. Only the folder counts: the typed name
    // is dropped and the run goes into "my site/".
    DocLaunchersScope scope(Generating(site + u"/typed name.htm"));

    doc->OnGenerate();

    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].folder, site + u"/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fileName, u"index.htm");
    EXPECT_EQ(requests[0].titleId, 14525u);
    // The new last-generation element stands before the first chapter head.
    ASSERT_NE(doc->p_lastGen, nullptr);
    EXPECT_EQ(doc->p_lastGen->szFolder, site + u"/");
    bool seenLastGen = false;
    // Walks up to the first chapter head and stops there. The new element must have been met by
    // then, as elements after that head belong to a chapter.
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem == doc->p_lastGen)
            seenLastGen = true;
        if (elem->iType == CHAPHEAD) {
            EXPECT_TRUE(seenLastGen);
            break;
        }
    }
    // The run writes the small-screen page with the site; the command
    // itself writes nothing after the run.
    EXPECT_TRUE(runs[0].smallScreenPage);
    EXPECT_FALSE(SmallScreenPageRun::Wanted());
    EXPECT_FALSE(PathExists(site + u"/pdavw.htm"));
    EXPECT_EQ(presets, std::vector<int>{0});
    ASSERT_EQ(browser.launches.size(), 1u);
    EXPECT_EQ(browser.launches[0],
              (std::vector<CString>{u"xdg-open", FileUrl(site + u"/index.htm")}));
    // The space in the folder name must reach the browser as %20.
    EXPECT_NE(browser.launches[0][1].Find(u"my%20site/index.htm"), -1);
    EXPECT_EQ(boxes.Count(), 0);
}

// Cancelling is the author's own choice and gets no message, while a folder that does not exist is
// reported once. Neither case may reach the generator or the browser.
TEST_F(DocCommandsTest, GenerateEndsWithoutARunWhenCancelledOrTheFolderIsMissing)
{
    OpenSample();
    struct Case {
        const char* name;
        CString path;
        int messages;
    } cases[] = {
        {"cancelled", CString(), 0},
        {"a folder that is not there", folder(u"gone/deeper/index.htm"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        runs.clear();
        DocLaunchersScope scope(Generating(c.path));
        doc->OnGenerate();
        EXPECT_TRUE(runs.empty());
        EXPECT_EQ(boxes.Count(), c.messages);
        EXPECT_TRUE(browser.launches.empty());
    }
}

TEST_F(DocCommandsTest, AGeneratorFailureIsToldOnceAndLeavesNoRunFlags)
{
    OpenSample();
    const CString site = Made(u"site");
    for (UINT command : {15774u, 23978u}) {
        SCOPED_TRACE(command);
        boxes.Clear();
        DocLaunchers l = Generating(site);
        // The exception must be caught inside the command. The author gets one message, and the
        // run flags are cleared on this path as they are after a good run; a flag left at 1 would
        // turn the next ordinary run into a printable or small-screen one.
        l.generate = [](CTovrin1Doc&, const CString&, GenMode) -> GenOutcome { throw std::runtime_error("disk gone"); };
        DocLaunchersScope scope(std::move(l));
        EXPECT_TRUE(RunDocCommand(*doc, command));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, u"Error Generating Document");
        EXPECT_EQ(doc->iPrint, 0);
        EXPECT_EQ(doc->iPdaView, 0);
        EXPECT_TRUE(browser.launches.empty());
    }
}

TEST_F(DocCommandsTest, OutputFolderDialogStartsInTheLastOutputFolderOnlyWhenItExists)
{
    OpenSample();
    const CString there = Made(u"there");
    struct Case {
        const char* name;
        CString last;
        bool backslashes;
        bool taken;
    } cases[] = {
        {"an existing folder", there + u"/", false, true},
        {"with backslashes", there + u"/", true, true},
        {"a folder of another machine", u"C:/Courses/Old/", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->szCourseDir = folder(u"course/");
        // The flag starts out cleared so that the check at the end of the row can tell whether a
        // cancelled dialog marked the course as changed.
        doc->SetModifiedFlag(FALSE);
        CString stored = c.last;
        if (c.backslashes)
            stored.Replace(u'/', u'\\');
        cLastGen lastGen;
        lastGen.szFolder = stored;
        doc->p_lastGen = &lastGen;
        requests.clear();
        // The empty answer cancels the dialog, so each row tests only the folder it was offered.
        DocLaunchersScope scope(Generating(CString()));
        doc->OnGenerate();
        // Cleared before the first ASSERT, because a failing ASSERT leaves the test at once and
        // the document would keep a pointer to a local that is gone.
        doc->p_lastGen = nullptr;
        ASSERT_EQ(requests.size(), 1u);
        // Otherwise the course's own folder beside its project. The
        // toolkit's dialog reads only '/' as a separator.
        const CString expected = c.taken ? there + u"/" : folder(u"SafeLifting/");
        EXPECT_EQ(requests[0].initialFolder, expected);
        // In the fallback row this folder has to be made for the dialog, and it is there even
        // though the dialog was then cancelled.
        EXPECT_TRUE(IsFolder(expected));
        // The dialog was cancelled: the course is as it was.
        EXPECT_EQ(doc->szCourseDir, folder(u"course/"));
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(DocCommandsTest, ViewNowOffersNoSmallScreenPageForAFramedLmsPackage)
{
    OpenSample();
    cLmsInfo lms;
    viewChoice = 2;
    DocLaunchers l = Generating(Made(u"lms"));
    folder.WriteFile(u"lms/pdavw.htm", "<html></html>");
    // The run itself sets these two values, so the command must look at them after generating.
    // Mode 4 with kind 2 makes the preset -1 instead of the 0 that a plain course gets.
    l.generate = [](CTovrin1Doc& d, const CString&, GenMode) {
        d.gen.iReportMode = 4;
        d.lmsProf.iLmsKind = 2;
        return Outcome(1);
    };
    DocLaunchersScope scope(std::move(l));
    doc->p_lmsInfo = &lms;
    doc->OnGenerate();
    doc->p_lmsInfo = nullptr;
    EXPECT_EQ(presets, std::vector<int>{-1});
    ASSERT_EQ(browser.launches.size(), 1u);
    // The preset changes only what the box offers; an answer of 2 still opens the small-screen
    // page.
    EXPECT_EQ(browser.launches[0][1], FileUrl(folder(u"lms/pdavw.htm")));
    EXPECT_EQ(doc->iPdaView, 0);
}

TEST_F(DocCommandsTest, PrintableVersionRunsWithThePrintFlagAndOffersToView)
{
    OpenSample();
    const CString out = Made(u"print");
    folder.WriteFile(u"print/print.htm", "<html></html>");
    // As with Generate, the dialog returns a file path and the run gets only its folder.
    DocLaunchersScope scope(Generating(out + u"/print.htm"));
    // The answer waits for the offer to view the result, the one box this command shows.
    boxes.Answer(IDYES);
    doc->OnPrintVersion();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].print, 1);
    // A printable run must not ask for the small-screen page that an ordinary run writes.
    EXPECT_FALSE(runs[0].smallScreenPage);
    EXPECT_EQ(runs[0].folder, out + u"/");
    EXPECT_EQ(requests.at(0).fileName, u"print.htm");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, Loaded(14567));
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION | MB_YESNO));
    ASSERT_EQ(browser.launches.size(), 1u);
    EXPECT_EQ(browser.launches[0][1], FileUrl(out + u"/print.htm"));
    EXPECT_EQ(doc->iPrint, 0);
    EXPECT_EQ(doc->iStyleChanged, 0);
}

TEST_F(DocCommandsTest, PreviewWritesIntoTheGeneratedFolderAndAsksOnceForAnother)
{
    OpenSample();
    // Never generated: nothing to preview into.
    {
        DocLaunchersScope scope(Generating(CString()));
        // Preview expects its flag to be raised by the caller and lowers it on each way out,
        // including this one, where there is no folder to write into.
        doc->iPreview = 1;
        doc->Preview();
        EXPECT_TRUE(runs.empty());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, u"Error Generating Document");
        EXPECT_EQ(doc->iPreview, 0);
    }

    // Generated in this session: no question, the look-changed note first.
    const CString site = Made(u"site");
    folder.WriteFile(u"site/prvw.htm", "<html></html>");
    {
        DocLaunchersScope scope(Generating(site));
        // This run makes the site folder one that was chosen in this session, which is why the
        // preview below asks nothing about it. viewChoice is 0, so the run itself launches no
        // browser and the single launch counted later is the preview's.
        doc->OnGenerate();
        runs.clear();
        boxes.Clear();
        doc->iStyleChanged = 1;
        doc->iPreview = 1;
        // Answers are used up in the order they are queued: OK goes to the note about the changed
        // look, Yes to the offer to view.
        boxes.Answer(IDOK);
        boxes.Answer(IDYES);
        doc->Preview();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].preview, 1);
        EXPECT_EQ(runs[0].folder, site + u"/");
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes[0].text, Loaded(25003));
        EXPECT_EQ(boxes[1].text, Loaded(14567));
        ASSERT_EQ(browser.launches.size(), 1u);
        EXPECT_EQ(browser.launches[0][1], FileUrl(site + u"/prvw.htm"));
        EXPECT_EQ(doc->iPreview, 0);
    }

    // A folder the course names but this session never chose: asked once.
    const CString other = Made(u"other");
    doc->p_lastGen->szFolder = other + u"/";
    doc->iStyleChanged = 0;
    // The rounds build on each other. No ends the first without a run and is not remembered, so
    // the second asks again. Yes runs and is remembered, so the third, marked by 0, runs without
    // the question and shows only the offer to view.
    for (int answer : {IDNO, IDYES, 0}) {
        SCOPED_TRACE(answer);
        DocLaunchersScope scope(Generating(CString()));
        runs.clear();
        boxes.Clear();
        // The queue must match the boxes of the round: No alone in the first, Yes and then No in
        // the second, and a single No for the offer in the third.
        if (answer)
            boxes.Answer(answer);
        if (answer != IDNO)
            boxes.Answer(IDNO);  // the offer to view
        doc->iPreview = 1;
        doc->Preview();
        const bool asked = answer != 0;
        EXPECT_EQ(runs.size(), answer == IDNO ? 0u : 1u);
        if (asked) {
            ASSERT_GE(boxes.Count(), 1);
            EXPECT_NE(boxes[0].text.Find(other), -1);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes[0].text, Loaded(14567));
        }
    }
}

// A dialog or a run may let the author close the course while it waits:
// the command then touches nothing of it afterwards (the sanitizer tells a
// touch of the freed course).
TEST_F(DocCommandsTest, ACourseClosedDuringAWaitIsNotTouchedAfterIt)
{
    // Destroys the document in the middle of its own command, as closing the course window during
    // a dialog would.
    const auto close = [this] { doc.reset(); };
    const struct {
        const char* wait;
        void (CTovrin1Doc::*command)();
        // Replaces one launcher of the working set with a version that closes the course, so each
        // row reaches exactly the wait it names.
        std::function<void(DocLaunchers&)> closing;
    } cases[] = {
        {"the output-folder dialog", &CTovrin1Doc::OnGenerate,
         [&](DocLaunchers& l) {
             l.outputFolder = [&](CTovrin1Doc&, OutputFolderRequest& request) {
                 request.path = folder(u"");
                 close();
                 return true;
             };
         }},
        {"the generation", &CTovrin1Doc::OnGenerate,
         [&](DocLaunchers& l) { l.generate = [&](CTovrin1Doc&, const CString&, GenMode) { close(); return Outcome(1); }; }},
        {"the view-now box", &CTovrin1Doc::OnGenerate,
         [&](DocLaunchers& l) { l.viewNow = [&](CTovrin1Doc&, int, const CString&) { close(); return 1; }; }},
        {"the printable-version dialog", &CTovrin1Doc::OnPrintVersion,
         [&](DocLaunchers& l) { l.printable = [&](CTovrin1Doc&) { close(); return true; }; }},
        {"the printable version's generation", &CTovrin1Doc::OnPrintVersion,
         [&](DocLaunchers& l) { l.generate = [&](CTovrin1Doc&, const CString&, GenMode) { close(); return Outcome(1); }; }},
        {"the fonts dialog", &CTovrin1Doc::OnFonts, [&](DocLaunchers& l) { l.fonts = [&](CTovrin1Doc&) { close(); }; }},
        {"the certificate dialog", &CTovrin1Doc::OnCertificate,
         [&](DocLaunchers& l) { l.certificate = [&](CTovrin1Doc&, cCertif* c) { close(); return c; }; }},
    };
    boxes.Answer(IDYES);
    for (const auto& c : cases) {
        // The row before ended with the course destroyed, so each row starts with a new document
        // and a newly opened sample.
        doc = std::make_unique<CTovrin1Doc>();
        OpenSample();
        DocLaunchers l = Generating(Made(u"site"));
        c.closing(l);
        DocLaunchersScope scope(std::move(l));
        // The command is called through a plain pointer because doc becomes null while it runs.
        CTovrin1Doc* course = doc.get();
        (course->*c.command)();
        // A null doc shows that the command really got as far as the wait; without this check a
        // command that stopped early would pass unnoticed.
        EXPECT_EQ(doc, nullptr) << c.wait;
        EXPECT_TRUE(browser.launches.empty()) << c.wait;
    }
}

TEST_F(DocCommandsTest, ViewOpensTheStartPageOfTheCourseKind)
{
    OpenSample();
    const CString site = Made(u"site");
    cLastGen lastGen;
    lastGen.szFolder = site + u"/";
    cTestInfo testInfo;
    cLmsInfo lms;
    doc->p_lastGen = &lastGen;
    struct Case {
        const char* name;
        int reportKind;  // -1: no test settings
        bool lmsInfo;
        const char16_t* hub;
        int lmsKind;
        int print;
        const char16_t* page;
    } cases[] = {
        {"plain course", -1, false, u"none", 0, 0, u"index.htm"},
        {"hub page of the profile", 2, true, u"KPMID.HTM", 0, 0, u"index2.htm"},
        {"framed SCORM package", 4, true, u"none", 5, 0, u"scrmfrm.htm"},
        {"framed package needs the LMS element", 4, false, u"none", 2, 0, u"index.htm"},
        {"printable run", -1, false, u"none", 0, 1, u"print.htm"},
    };
    // All the pages exist before the first row runs, so the page opened is chosen by the settings
    // and not by which file happens to be there.
    for (const Case& c : cases)
        folder.WriteFile(CString(u"site/") + c.page, "<html></html>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser.launches.clear();
        testInfo.iReportKind = c.reportKind;
        doc->p_testInfo = c.reportKind >= 0 ? &testInfo : nullptr;
        doc->p_lmsInfo = c.lmsInfo ? &lms : nullptr;
        doc->lmsProf.szLmsFile[kLmsLaunchPageSlot] = c.hub;
        doc->lmsProf.iLmsKind = c.lmsKind;
        doc->iPrint = c.print;
        EXPECT_TRUE(RunDocCommand(*doc, 15777));
        ASSERT_EQ(browser.launches.size(), 1u);
        EXPECT_EQ(browser.launches[0][1], FileUrl(site + u"/" + c.page));
    }
    doc->iPrint = 0;
    doc->p_testInfo = nullptr;
    doc->p_lmsInfo = nullptr;

    // The last run a printable version into a folder of its own: there is
    // no start page there, which is said rather than given to the browser.
    const CString print = Made(u"print");
    folder.WriteFile(u"print/print.htm", "<html></html>");
    // This folder holds only print.htm, and iPrint is back at 0, so View looks for index.htm and
    // does not find it. The message has to name the full path of the missing page.
    lastGen.szFolder = print + u"/";
    browser.launches.clear();
    boxes.Clear();
    EXPECT_TRUE(RunDocCommand(*doc, 15777));
    EXPECT_TRUE(browser.launches.empty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(print + u"/index.htm"), -1) << boxes[0].text.ToUtf8();
    doc->p_lastGen = nullptr;
}

// The same command does two things, depending on where the chosen files lie: pictures from
// elsewhere are copied into the working folder, and pictures already in it are deleted after a
// question.
TEST_F(DocCommandsTest, PictureBrowserCopiesInOrDeletesFromTheWorkingFolder)
{
    folder.WriteFile(u"pictures/a b.png", "a");
    folder.WriteFile(u"pictures/c.jpg", "c");
    // The double holds this list by reference, so assigning to it between calls changes what the
    // next dialog returns; an empty list plays Cancel.
    std::vector<CString> chosen;
    DocLaunchers l;
    l.pictureFiles = [&chosen](CTovrin1Doc&, PictureChoice& choice) {
        EXPECT_EQ(choice.titleId, 16816u);
        EXPECT_NE(choice.filter.Find(u"*.png;*.jpg;*.jpeg;*.bmp;*.gif"), -1);
        for (const CString& file : chosen)
            choice.files.Add(file);
        return !chosen.empty();
    };
    DocLaunchersScope scope(std::move(l));

    CString withBackslashes = folder(u"pictures/c.jpg");
    // A path with backslashes must be taken apart like one with slashes, or c.jpg would not arrive
    // under its own name.
    withBackslashes.Replace(u'/', u'\\');
    chosen = {folder(u"pictures/a b.png"), withBackslashes};
    doc->OnBrowseImages();
    EXPECT_TRUE(PathExists(doc->szTempDir + u"a b.png"));
    EXPECT_TRUE(PathExists(doc->szTempDir + u"c.jpg"));
    EXPECT_EQ(boxes.Count(), 0);

    chosen = {doc->szTempDir + u"a b.png", doc->szTempDir + u"c.jpg"};
    // Cancel must leave the pictures where they are; the same choice is then confirmed below.
    boxes.Answer(IDCANCEL);
    doc->OnBrowseImages();
    EXPECT_TRUE(PathExists(doc->szTempDir + u"c.jpg"));
    boxes.Answer(IDOK);
    doc->OnBrowseImages();
    // One question for each call, not for each picture: two calls with two files each give two
    // boxes, and the copying before them gave none.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].type, static_cast<UINT>(MB_ICONWARNING | MB_OKCANCEL));
    EXPECT_FALSE(PathExists(doc->szTempDir + u"a b.png"));
    EXPECT_FALSE(PathExists(doc->szTempDir + u"c.jpg"));
    EXPECT_TRUE(PathExists(folder(u"pictures/c.jpg")));
}

TEST_F(DocCommandsTest, AppearanceDialogsMarkTheLookChanged)
{
    CString caption;
    int runsSeen = 0;
    DocLaunchers l;
    l.graphicsSheet = [&](CTovrin1Doc&, const CString& text) {
        caption = text;
        ++runsSeen;
    };
    l.fonts = [&](CTovrin1Doc&) { ++runsSeen; };
    DocLaunchersScope scope(std::move(l));
    for (UINT id : {1043u, 16014u}) {
        // Set back for each command, so the 1 found afterwards comes from that command alone.
        doc->iStyleChanged = 0;
        EXPECT_TRUE(RunDocCommand(*doc, id));
        EXPECT_EQ(doc->iStyleChanged, 1) << id;
    }
    EXPECT_EQ(runsSeen, 2);
    // The caption must not contain the "&" that marks a shortcut letter in a menu text.
    EXPECT_EQ(caption.Find(u'&'), -1);
    EXPECT_FALSE(caption.IsEmpty());
    doc->iStyleChanged = 0;
    // Without a launcher the command is still known, but as no dialog was shown the look must not
    // count as changed.
    EXPECT_TRUE(RunDocCommand(*doc, 17240));  // no style-sheet dialog: nothing
    EXPECT_EQ(doc->iStyleChanged, 0);
}

TEST_F(DocCommandsTest, HelpAndWebLinksGoToTheBrowserAsOneArgument)
{
    // The space in the folder name is there on purpose: the path must reach the opener as one
    // encoded argument and not fall into two.
    doc->szProgDir = folder(u"program folder/");
    folder.WriteFile(u"program folder/help/index.htm", "<html></html>");
    EXPECT_TRUE(RunDocCommand(*doc, 16025));
    EXPECT_TRUE(RunDocCommand(*doc, 15785));
    ASSERT_EQ(browser.launches.size(), 2u);
    EXPECT_EQ(browser.launches[0],
              (std::vector<CString>{u"xdg-open", FileUrl(folder(u"program folder/help/index.htm"))}));
    EXPECT_EQ(browser.launches[1], (std::vector<CString>{u"xdg-open", Loaded(14591)}));

    // The update rule looks at the disk each time, so the item turns gray as soon as the help
    // pages are gone.
    DeleteTree(folder(u"program folder/help"));
    RecordingCmdUI ui(16025);
    UpdateDocCommand(*doc, ui);
    EXPECT_EQ(ui.enabled, false);
}

// A desktop without an opener, or whose opener starts nothing, must not
// swallow the click: the author learns what to open by hand.
TEST_F(DocCommandsTest, ABrowserThatCannotStartIsToldWithWhatToOpenByHand)
{
    const CString site = Made(u"my site");
    folder.WriteFile(u"my site/index.htm", "<html></html>");
    cLastGen lastGen;
    lastGen.szFolder = site + u"/";
    doc->p_lastGen = &lastGen;
    struct Case {
        const char* name;
        UINT command;
        BOOL started;  // the opener's launch
        int exitCode;  // the opener's status
        CString shown;
    };
    const Case cases[] = {
        {"View the site, no opener", 15777, FALSE, 0, site + u"/index.htm"},
        {"View the site, the opener starts nothing", 15777, TRUE, 3, site + u"/index.htm"},
        {"a web link", 15785, TRUE, 4, Loaded(14591)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // Stands in for starting the opener. It separates two failures: a launch that does not
        // happen at all, and an opener that starts but ends with a status other than 0. Both must
        // lead to the same message.
        const ProcessLaunchHook previous = SetProcessLaunchHook([&c](const ProcessLaunch&, int* exitCode) {
            // A caller that does not ask for the exit status may pass null.
            if (exitCode)
                *exitCode = c.exitCode;
            SetLastError(c.started ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
            return c.started;
        });
        EXPECT_TRUE(RunDocCommand(*doc, c.command));
        // Put back before the ASSERT below, which leaves the test when it fails; the hook refers
        // to this row and must not outlive it.
        SetProcessLaunchHook(previous);
        ASSERT_EQ(boxes.Count(), 1);
        CString expected;
        expected.Format(Loaded(23940).GetString(), c.shown);
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_NE(boxes[0].text.Find(c.shown), -1);
    }
    doc->p_lastGen = nullptr;
}

TEST(FileUrl, EncodesEverythingButPlainPathCharacters)
{
    const struct {
        const char16_t* path;
        const char16_t* url;
    } cases[] = {
        {u"/home/ann/site/index.htm", u"file:///home/ann/site/index.htm"},
        {u"/tmp/a b/#1?x%.htm", u"file:///tmp/a%20b/%231%3Fx%25.htm"},
        {u"C:\\Kurse\\\u00fcbung.htm", u"file:///C%3A/Kurse/%C3%BCbung.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUrl(c.path), c.url) << CString(c.path).ToUtf8();
}

// Decoding is a single pass: %2541 gives %41 and is not decoded again, and in %%41 the first % has
// no two hex digits after it and stays. Neighbouring escapes are read together as UTF-8, and if
// that fails each byte becomes one character. So %C3%A9%E9 gives three characters, while the "-"
// in %C3%A9-%E9 splits it into two runs that are judged separately.
TEST(UnescapeUrl, DecodesTwoDigitEscapesOnly)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", u""},
        {u"a%20b", u"a b"},
        {u"100%2F", u"100/"},
        {u"100%", u"100%"},
        {u"%zz", u"%zz"},
        {u"a%2", u"a%2"},
        {u"%41%4a%4A", u"AJJ"},
        {u"%2541", u"%41"},
        {u"%%41", u"%A"},
        {u"caf%C3%A9.png", u"caf\u00E9.png"},
        {u"%E6%BC%A2%E5%AD%97", u"\u6F22\u5B57"},
        {u"caf%E9", u"caf\u00E9"},
        {u"%C3", u"\u00C3"},
        {u"%C3%A9%E9", u"\u00C3\u00A9\u00E9"},
        {u"%C3%A9-%E9", u"\u00E9-\u00E9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTovrin1Doc::UnescapeUrl(c.in), c.out) << CString(c.in).ToUtf8();
}

} // namespace
