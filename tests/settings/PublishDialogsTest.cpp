// The publishing dialogs in their windows, driven by the modal script on
// the sample course with the launchers the program registers at start-up:
// Generate, the printable version and View from the document's commands;
// the output-folder panel's rules; the test chapters and the printable
// settings stored, cancelled and rendered.

#include "document/BrowserLaunch.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFolders.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/window/Button.h"
#include "platform/window/CmdTarget.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/viewnow.h"
#include "settings/ChapSelDlg.h"
#include "settings/ChapterTests.h"
#include "settings/PrintableDlg.h"
#include "settings/SavDlg.h"
#include "settings/SettingsLaunchers.h"
#include "support/FileBytes.h"
#include "support/LaunchRecorder.h"
#include "support/MessageBoxRecorder.h"
#include "support/RenderForReview.h"
#include "SampleCourseTest.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "ui/UiLaunchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using PublishDialogsTest = SampleCourseTest;

// The printable-version or the test-chapters dialog, by its template, run
// on the course; what it ended with.
INT_PTR RunChapterDialog(CTovrin1Doc& doc, UINT templateId)
{
    // The printable dialog needs its settings read from the course before DoModal, while the
    // chapter dialog is handed only the document. Any id other than IDD_PRINTABLE ends up at the
    // chapter dialog.
    if (templateId == IDD_PRINTABLE) {
        PrintableDlg dialog;
        dialog.pDoc = &doc;
        dialog.settings = PrintableSettings::Read(doc);
        return dialog.DoModal();
    }
    ChapSelDlg dialog;
    dialog.pDoc = &doc;
    return dialog.DoModal();
}

TEST_F(PublishDialogsTest, GenerateFromTheWindowWritesTheSiteViewsItAndViewOpensItAgain)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    // Throughout these tests 15774 is the command for Generate, 15777 the one for View and 23978
    // the one for the printable version.
    RecordingCmdUI generate(15774);
    ASSERT_TRUE(UpdateDocCommand(*doc, generate));
    EXPECT_EQ(generate.enabled, std::optional<bool>(true));

    const CString site = Made(u"new site");
    // A course never generated starts in its own folder beside its
    // project, which is made for it.
    const CString courseFolder = folder(u"course");
    // The windows are modal, so the command does not return until they have closed. Their answers
    // must therefore be queued before the command is run.
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Do([&](CWnd& w) {
        auto& dialog = dynamic_cast<CFileDialog&>(w);
        // The start folder is expected with a slash at its end, so the comparison adds one to the
        // course folder's path.
        const CString start = courseFolder + u"/";
        EXPECT_EQ(CString(dialog.m_ofn.lpstrInitialDir), start) << CString(dialog.m_ofn.lpstrInitialDir).ToUtf8() << " " << start.ToUtf8();
        EXPECT_TRUE(IsFolder(courseFolder));
        EXPECT_TRUE(dialog.IsFolderMode());
        EXPECT_EQ(dialog.GetOkCaption(), LoadResString(IDS_OUTPUT_OK));
        // On this first run the package kind and opening the manifest are disabled, while saving
        // first is offered but not ticked.
        EXPECT_FALSE(Enabled(w, IDC_OUT_KIND_IMS));
        EXPECT_FALSE(Enabled(w, IDC_OUT_OPEN_MANIFEST));
        EXPECT_TRUE(Enabled(w, IDC_OUT_SAVE_FIRST));
        EXPECT_FALSE(Checked(w, IDC_OUT_SAVE_FIRST));
    }).Check(IDC_OUT_NUMBERS, 1).Folder(site).Return(IDOK);
    // This second window comes after the site is written. Its button opens the site, which
    // accounts for the first recorded launch.
    script.Expect(IDD_VIEW_NOW).Press(IDC_VIEW_NOW_SITE);
    ASSERT_TRUE(RunDocCommand(*doc, 15774));
    // Nothing left pending means that each scripted window really opened. Without this check a
    // window that never came up would go unnoticed.
    EXPECT_EQ(script.Pending(), 0u);

    EXPECT_TRUE(PathExists(site + u"/index.htm"));
    EXPECT_TRUE(PathExists(site + u"/pdavw.htm"));
    ASSERT_NE(doc->p_lastGen, nullptr);
    // The option ticked in the panel ends up in the last-generation element, which the run itself
    // creates.
    EXPECT_EQ(doc->p_lastGen->iTextNumbers, 1);
    // A launch is recorded as a list of words: the opening program first, then the page as a file
    // address.
    const std::vector<CString> start{u"xdg-open", FileUrl(site + u"/index.htm")};
    ASSERT_EQ(browser.launches.size(), 1u);
    EXPECT_EQ(browser.launches[0], start);

    // View needs no window this time: the script is used up, and the page comes from the last
    // generation. The launch must equal the first one word for word.
    ASSERT_TRUE(RunDocCommand(*doc, 15777));
    ASSERT_EQ(browser.launches.size(), 2u);
    EXPECT_EQ(browser.launches[1], start);
    EXPECT_EQ(boxes.Count(), 0);
}

// OK stores the folder and the options, so the course counts as changed;
// with "save first" the project is saved after every option is stored, so
// the file written holds the options of the run and the course is clean.
TEST_F(PublishDialogsTest, OkMarksTheCourseChangedAndSaveFirstSavesTheChosenOptions)
{
    for (const int saveFirst : {0, 1}) {
        SCOPED_TRACE(saveFirst);
        // Each round gets a new document, so that neither the modified flag nor the options of the
        // first round reach the second.
        doc = std::make_unique<CTovrin1Doc>();
        OpenSample();
        DocLaunchersScope scope(StartupLaunchers());
        ASSERT_NE(doc->CourseHead(), nullptr);
        // The option is turned to the opposite of what the sample holds. Ticking the value it
        // already has would pass even if the dialog stored nothing.
        const int sideJs = doc->CourseHead()->iSideJs ? 0 : 1;
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
            .Check(IDC_OUT_SIDE_JS, sideJs)
            .Check(IDC_OUT_SAVE_FIRST, saveFirst)
            .Folder(Made(saveFirst ? u"site saved first" : u"site"))
            .Return(IDOK);
        // The window that offers to view the site still comes up after Generate and has to be
        // closed for the command to return. Cancelling it leaves the written site alone.
        script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
        ASSERT_TRUE(RunDocCommand(*doc, 15774));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(doc->CourseHead()->iSideJs, sideJs);
        // Storing the options marks the course changed, and the save clears that mark again, so
        // the flag is the opposite of saveFirst.
        EXPECT_EQ(doc->IsModified(), saveFirst == 0);
        if (saveFirst) {
            // The project file written during the run is compared with a fresh save of the course
            // as it now stands. They match only if the save came after the last option was stored.
            const std::string onDisk = folder.ReadFile(u"course.lxt");
            EXPECT_EQ(onDisk, Saved(u"again.lxt"));
        }
    }
}

TEST_F(PublishDialogsTest, CancelInEitherDialogWritesNothing)
{
    OpenSample();
    // The course's saved form is kept as text, so that a change in any stored element shows up,
    // not just in the fields checked by name.
    const std::string before = Saved(u"before.lxt");
    ASSERT_EQ(doc->p_lastGen, nullptr);
    DocLaunchersScope scope(StartupLaunchers());
    const CString site = Made(u"site");
    {
        // Each dialog gets a script of its own in its own block, so one script is gone before the
        // next is made.
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Check(IDC_OUT_ZIP, 1).Folder(site).Return(IDCANCEL);
        RunDocCommand(*doc, 15774);
    }
    {
        ModalScript script;
        // A width is typed before Escape, so that there is something to throw away.
        script.Expect(IDD_PRINTABLE).SetText(IDC_PRINT_WIDTH, u"300").Key(VK_ESCAPE);
        RunDocCommand(*doc, 23978);
    }
    // The course is as it was: no last-generation element was made.
    EXPECT_EQ(doc->p_lastGen, nullptr);
    // The flag and the saved text are checked before the next block, because pressing the store
    // button there keeps the printable settings, which is a change to the course in itself.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Saved(u"after.lxt"), before);
    {
        // Here the first window is accepted and only the folder dialog is cancelled, so the run
        // stops between the two and must leave no print.htm behind.
        ModalScript script;
        script.Expect(IDD_PRINTABLE).Press(IDC_PRINT_STORE);
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Folder(site).Return(IDCANCEL);
        RunDocCommand(*doc, 23978);
    }
    EXPECT_FALSE(PathExists(site + u"/index.htm"));
    EXPECT_FALSE(PathExists(site + u"/print.htm"));
    EXPECT_TRUE(browser.launches.empty());
    // The marks for a zip and for a printable run must be back at 0, or they would colour the next
    // Generate.
    EXPECT_EQ(doc->iZip, 0);
    EXPECT_EQ(doc->iPrint, 0);
    EXPECT_EQ(doc->p_lastGen, nullptr);
}

// The folder dialog is titled for what the run writes; a folder typed
// that does not exist yet is made and written, and one that cannot be made
// is refused with a word.
TEST_F(PublishDialogsTest, TheFolderDialogNamesWhatItWritesAndMakesATypedFolder)
{
    struct Case {
        const char* what;
        UINT command;
        const char16_t* typed;
        const char16_t* page;
        UINT title;
        // When false, no page is expected, and a message box must name the typed folder instead.
        bool written;
    } cases[] = {
        {"Generate into a folder not there yet", 15774, u"new/site", u"/index.htm", 14525, true},
        {"the printable version into one", 23978, u"new/print", u"/print.htm", IDS_OUTPUT_PRINT_TITLE, true},
        {"Generate beneath a file", 15774, u"a file/site", u"/index.htm", 14525, false},
    };
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    // A plain file takes the name that the third case needs as a folder, so nothing can be made
    // beneath it.
    std::FILE* file = std::fopen(folder(u"a file").ToUtf8().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder goes on counting across the cases, so each one compares with the count at
        // its own start.
        const int boxesBefore = boxes.Count();
        const CString typed = folder(c.typed);
        ModalScript script;
        // The printable run has a settings window ahead of the folder dialog and asks in a message
        // box whether to view the result. The answer is no, so nothing is opened.
        if (c.command == 23978) {
            script.Expect(IDD_PRINTABLE).Press(IDC_PRINT_STORE);
            boxes.Answer(IDNO);
        }
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Folder(typed).Return(IDOK);
        // The viewing window follows only a Generate that wrote its site. Expecting it in the
        // refused case would leave the script with a window still pending.
        if (c.written && c.command == 15774)
            script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
        RunDocCommand(*doc, c.command);
        EXPECT_EQ(script.Pending(), 0u);
        // The folder dialog is looked up by kind and not by position, because in the printable
        // case the settings window is recorded ahead of it.
        const auto run = std::find_if(script.Runs().begin(), script.Runs().end(),
                                      [](const ModalScript::Record& r) { return r.kind == ModalKind::FileDialog; });
        ASSERT_NE(run, script.Runs().end());
        EXPECT_EQ(run->caption, LoadResString(c.title));
        EXPECT_EQ(PathExists(typed + c.page), c.written);
        if (c.written) {
            ASSERT_NE(doc->p_lastGen, nullptr);
            // The folder is stored with a slash at its end, even though it was typed without one.
            EXPECT_EQ(doc->p_lastGen->szFolder, typed + u"/");
            EXPECT_EQ(boxes.Count(), boxesBefore + (c.command == 23978 ? 1 : 0)) << "only the question to view it";
        } else {
            // The count is asserted first because the next line reads the new message by its
            // index. Find gives a position of 0 or more when the typed path occurs in the text.
            ASSERT_EQ(boxes.Count(), boxesBefore + 1);
            EXPECT_GE(boxes[boxesBefore].text.Find(typed), 0) << boxes[boxesBefore].text.ToUtf8();
        }
    }
}

TEST_F(PublishDialogsTest, PrintableVersionFromTheWindow)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    const CString out = Made(u"print");
    // The question to view the result comes up inside the command, so its answer has to be queued
    // beforehand.
    boxes.Answer(IDYES);
    ModalScript script;
    // The steps run in order on the open window, each relying on the state left by the ones
    // before. Pressing the tests and quizzes boxes disables the choice radios, and pressing the
    // one for all content enables them again. The last chapter press clears the first chapter's
    // box, which was ticked by default.
    script.Expect(IDD_PRINTABLE)
        .Do([](CWnd& w) {
            // Defaults of a course without printable settings.
            EXPECT_FALSE(Checked(w, IDC_PRINT_CENTRE));
            EXPECT_TRUE(Checked(w, IDC_PRINT_TESTS));
            EXPECT_TRUE(Checked(w, IDC_PRINT_CHOICE1));
            EXPECT_TRUE(Checked(w, IDC_PRINT_BOX_BASE + 1));
            CString width;
            w.GetDlgItemText(IDC_PRINT_WIDTH, width);
            EXPECT_EQ(width, u"");
        })
        .SetText(IDC_PRINT_WIDTH, u"a1-2")
        .Do([](CWnd& w) {
            // The width box keeps digits only, apart from a minus in front: "a1-2" loses its
            // letter and its inner minus and becomes 12, while another test types -40 and keeps
            // the sign.
            CString width;
            w.GetDlgItemText(IDC_PRINT_WIDTH, width);
            EXPECT_EQ(width, u"12");
        })
        .Press(IDC_PRINT_TESTS)
        .Press(IDC_PRINT_QUIZZES)
        .Do([](CWnd& w) { EXPECT_FALSE(Enabled(w, IDC_PRINT_CHOICE0)); })
        .Press(IDC_PRINT_ALL_CONTENT)
        .Do([](CWnd& w) { EXPECT_TRUE(Enabled(w, IDC_PRINT_CHOICE0)); })
        .Press(IDC_PRINT_BOX_BASE + 1)
        .Press(IDC_PRINT_STORE);
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Do([](CWnd& w) {
        // The printable run offers no package options.
        EXPECT_FALSE(Enabled(w, IDC_OUT_MANIFEST));
        EXPECT_FALSE(Enabled(w, IDC_OUT_MEDIA_LOCAL));
        EXPECT_TRUE(Enabled(w, IDC_OUT_ZIP));
    }).Folder(out).Return(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, 23978));
    EXPECT_EQ(script.Pending(), 0u);

    ASSERT_NE(doc->p_printable, nullptr);
    EXPECT_EQ(doc->p_printable->iOptions[kPrintMaxPictureWidth], 12);
    // Chapters are counted from 0 here but from 1 in the box ids, so this is the box
    // IDC_PRINT_BOX_BASE + 1 that was cleared above.
    EXPECT_EQ(doc->p_printable->GetChapPrint(0), 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(PathExists(out + u"/print.htm"));
    // The single message is the question to view the printable version. There is no viewing window
    // as after Generate, and the yes opens print.htm directly.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(14567));
    ASSERT_EQ(browser.launches.size(), 1u);
    EXPECT_EQ(browser.launches[0][1], FileUrl(out + u"/print.htm"));
}

// The chapter boxes are made when the dialog opens, inside its frame: each
// answers a click and Space, and Tab reaches them after the buttons above
// the frame and before the dialog's own buttons.
TEST_F(PublishDialogsTest, ChapterBoxesAnswerClicksSpaceAndTab)
{
    OpenSample();
    const int chapters = doc->posChap.GetSize();
    ASSERT_GE(chapters, 3);
    struct Case {
        const char* what;
        UINT templateId;
        // The ids of this button and of the first box differ between the two dialogs, and the
        // table is what lets one test body serve both.
        UINT none;        // the button that clears every box
        UINT firstBox;
        UINT closing;     // the button after the boxes in Tab order
    } cases[] = {
        {"printable version", IDD_PRINTABLE, IDC_PRINT_NO_CHAPTERS, IDC_PRINT_BOX_BASE + 1, IDC_PRINT_STORE},
        {"test chapters", IDD_CHAPTER_TESTS, IDC_CHAPSEL_NONE, IDC_CHAPSEL_FIRST_BOX, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript script;
        // The case is captured by reference, which holds because the dialog runs and closes within
        // the same turn of the loop.
        script.Expect(c.templateId).Do([&c, chapters](CWnd& w) {
            // All boxes are cleared first, so that the click below has to tick each one whatever
            // the course had marked. A failing ASSERT in here leaves only this lambda, not the
            // test.
            ASSERT_TRUE(InputEvents::Click(*w.GetDlgItem(static_cast<int>(c.none))));
            for (int i = 0; i < chapters; ++i) {
                SCOPED_TRACE(i);
                // The box ids follow one another without a gap, so box i is found at firstBox + i.
                CWnd* box = w.GetDlgItem(static_cast<int>(c.firstBox) + i);
                ASSERT_NE(box, nullptr);
                EXPECT_FALSE(Checked(w, c.firstBox + static_cast<UINT>(i)));
                ASSERT_TRUE(InputEvents::Click(*box));
                EXPECT_TRUE(Checked(w, c.firstBox + static_cast<UINT>(i))) << "a click ticks it";
                EXPECT_EQ(CWnd::GetFocus(), box);
                // The key is sent to the dialog and not to the box, so it reaches the box only
                // through the focus that the click gave it.
                ASSERT_TRUE(InputEvents::Key(w, VK_SPACE));
                EXPECT_FALSE(Checked(w, c.firstBox + static_cast<UINT>(i))) << "Space clears it";
            }
            // Tab order is walked from the button just ahead of the boxes. The clicks left the
            // focus on the last box, so it has to be moved back first.
            w.GetDlgItem(static_cast<int>(c.none))->SetFocus();
            for (int i = 0; i < chapters; ++i) {
                ASSERT_TRUE(InputEvents::Key(w, VK_TAB));
                EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(static_cast<int>(c.firstBox) + i)) << "Tab to box " << i + 1;
            }
            // One more Tab leaves the frame and must land on the dialog's own button, which shows
            // that no box was put at the end of the order.
            ASSERT_TRUE(InputEvents::Key(w, VK_TAB));
            EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(static_cast<int>(c.closing)));
        }).Press(IDCANCEL);
        EXPECT_EQ(RunChapterDialog(*doc, c.templateId), IDCANCEL);
        EXPECT_EQ(script.Pending(), 0u);
    }
}

// Chapters 2 and 3 chosen by clicks on their boxes: the printable version
// holds those two chapters and no other.
TEST_F(PublishDialogsTest, APrintableVersionOfTwoChosenChapters)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    const int chapters = doc->posChap.GetSize();
    // Four chapters are needed for the test to mean something: two chosen ones and at least one
    // left out on either side of them.
    ASSERT_GE(chapters, 4);
    std::vector<CString> headings;
    for (int i = 0; i < chapters; ++i)
        headings.push_back(static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap.GetAt(i)))->szHeading);
    const CString out = Made(u"print");
    boxes.Answer(IDYES);
    ModalScript script;
    script.Expect(IDD_PRINTABLE).Do([](CWnd& w) {
        ASSERT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_PRINT_NO_CHAPTERS)));
        // The box ids count chapters from 1, so base + 2 and base + 3 are the entries 1 and 2 of
        // the headings list.
        ASSERT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_PRINT_BOX_BASE + 2)));
        ASSERT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_PRINT_BOX_BASE + 3)));
        ASSERT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_PRINT_STORE)));
    });
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Folder(out).Return(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, 23978));
    EXPECT_EQ(script.Pending(), 0u);
    const std::string page = ReadBytes((out + u"/print.htm").ToUtf8());
    ASSERT_FALSE(page.empty());
    // The chapter blocks are counted by their opening tag, with each search starting one character
    // past the last hit. Two hits then prove that no extra chapter slipped in, whatever its
    // heading.
    std::size_t parts = 0;
    for (std::size_t at = page.find("<div class=\"chapter\">"); at != std::string::npos;
         at = page.find("<div class=\"chapter\">", at + 1))
        ++parts;
    EXPECT_EQ(parts, 2u);
    for (int i = 0; i < chapters; ++i) {
        // The text is matched with the tags around it, in the letter case the page uses. That
        // keeps a heading from being found in another place, such as a line of body text.
        const std::string heading = "<I>" + headings[static_cast<std::size_t>(i)].ToUtf8() + "</i></h2>";
        SCOPED_TRACE(heading);
        EXPECT_EQ(page.find(heading) != std::string::npos, i == 1 || i == 2);
    }
}

TEST_F(PublishDialogsTest, PrintableSettingsAreSavedWithTheCourse)
{
    OpenSample();
    const int chapters = doc->posChap.GetSize();
    ASSERT_GE(chapters, 2);
    {
        // The dialog is run by itself, without the command. Storing the settings therefore does
        // not depend on a folder being chosen or a page being written.
        PrintableDlg dialog;
        dialog.pDoc = doc.get();
        dialog.settings = PrintableSettings::Read(*doc);
        ModalScript script;
        script.Expect(IDD_PRINTABLE)
            .Press(IDC_PRINT_CENTRE)
            .Press(IDC_PRINT_CHOICE3)
            .SetText(IDC_PRINT_WIDTH, u"-40")
            .Press(IDC_PRINT_NO_CHAPTERS)
            .Press(IDC_PRINT_BOX_BASE + 2)
            .Press(IDC_PRINT_STORE);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // The course is saved only after the block has closed the dialog and the script, so the text
    // shows what was handed to the document.
    const std::string saved = Saved(u"saved.lxt");
    std::string chapterFlags;
    // There is one flag for each chapter, followed by a blank. Only the second box was ticked, so
    // a course of four chapters gives "0 1 0 0 ".
    for (int i = 0; i < chapters; ++i)
        chapterFlags += i == 1 ? "1 " : "0 ";
    // The record is matched as one piece, options and chapter flags together, so a value in the
    // wrong place fails as well. The tenth option is the typed width, -40.
    const std::string record = "*ELE 71\n1 1 1 3 1 1 1 1 1 -40 1 1 1 1\n" + chapterFlags + "\n";
    // If the record is missing, the start of the saved text is printed to show what was written
    // instead.
    EXPECT_NE(saved.find(record), std::string::npos) << saved.substr(0, 600);
}

TEST_F(PublishDialogsTest, CancelAndEscapeLeaveTheSavedCourseAsItWas)
{
    OpenSample();
    const std::string before = Saved(u"before.lxt");
    // The flag is cleared after the first save, so if it is set later, one of the four dialogs did
    // it.
    doc->SetModifiedFlag(FALSE);
    struct Case {
        const char* name;
        UINT templateId;
        UINT typed;     // a box changed
        bool escape;
    } cases[] = {
        {"printable, Cancel", IDD_PRINTABLE, IDC_PRINT_CENTRE, false},
        {"printable, Escape", IDD_PRINTABLE, IDC_PRINT_CENTRE, true},
        {"test chapters, Cancel", IDD_CHAPTER_TESTS, IDC_CHAPSEL_COURSE, false},
        {"test chapters, Escape", IDD_CHAPTER_TESTS, IDC_CHAPSEL_ALL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        // The answer is held by reference so that the case can add its own steps to it: a width
        // for the printable dialog, then the way of closing.
        ModalScript::Answer& answer = script.Expect(c.templateId).Press(c.typed);
        if (c.templateId == IDD_PRINTABLE)
            answer.SetText(IDC_PRINT_WIDTH, u"250");
        if (c.escape)
            answer.Key(VK_ESCAPE);
        else
            answer.Press(IDCANCEL);
        EXPECT_EQ(RunChapterDialog(*doc, c.templateId), IDCANCEL);
        EXPECT_FALSE(doc->IsModified());
        // A cancelled dialog must not even create the settings element, since an empty one would
        // still change the saved file.
        EXPECT_EQ(doc->p_printable, nullptr);
    }
    // One comparison at the end covers all four rounds, because they ran on the same course.
    EXPECT_EQ(Saved(u"after.lxt"), before);
}

TEST_F(PublishDialogsTest, TestChaptersFromTheOutputFolderDialog)
{
    OpenSample();
    const int chapters = doc->posChap.GetSize();
    // No chapter marked to begin with.
    ChapterTests none = ChapterTests::Read(*doc);
    // The sample's marks for the course and its chapters are taken away through ChapterTests, the
    // same way the dialog stores them. The flag is cleared next, so the later IsModified() speaks
    // for the dialog alone.
    none.iTestCourse = 0;
    std::fill(none.iTestChap.begin(), none.iTestChap.end(), 0);
    none.Store(*doc);
    doc->SetModifiedFlag(FALSE);
    DocLaunchersScope scope(StartupLaunchers());
    OutputFolderRequest request;
    request.titleId = 14525;
    request.templateId = IDD_OUTPUT_PANEL;
    ModalScript script;
    // The chapter dialog opens on top of this one, in the middle of its steps: the press does not
    // return until that dialog has closed. The button's colour set is therefore 0 before the press
    // and 1 after it, once chapters are marked.
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
        .Do([](CWnd& w) { EXPECT_EQ(dynamic_cast<SavDlg&>(w).btnChapters.iColorSet, 0); })
        .Press(IDC_OUT_CHAPTERS)
        .Do([](CWnd& w) { EXPECT_EQ(dynamic_cast<SavDlg&>(w).btnChapters.iColorSet, 1); })
        .Return(IDCANCEL);
    // Although queued second, these steps run between two steps of the folder dialog. All boxes
    // are ticked and the first is then cleared, which leaves every chapter but the first marked.
    script.Expect(IDD_CHAPTER_TESTS)
        .Do([](CWnd& w) {
            EXPECT_FALSE(Checked(w, IDC_CHAPSEL_COURSE));
            CWnd* first = w.GetDlgItem(IDC_CHAPSEL_FIRST_BOX);
            ASSERT_NE(first, nullptr);
            CString caption;
            first->GetWindowText(caption);
            EXPECT_EQ(caption, u"1");
        })
        .Press(IDC_CHAPSEL_ALL)
        .Press(IDC_CHAPSEL_FIRST_BOX)
        .Press(IDOK);
    // The launcher returns false because the folder dialog was cancelled in the end.
    EXPECT_FALSE(GetDocLaunchers().outputFolder(*doc, request));
    // The marks stay although the output folder was not chosen.
    EXPECT_TRUE(doc->IsModified());
    // For a course of four chapters this gives 0, 1, 1, 1.
    std::vector<int> expected(static_cast<std::size_t>(chapters), 1);
    expected[0] = 0;
    EXPECT_EQ(doc->iChapTest, expected);
    // The mark is kept in two places, the document's list and the chapter's own head, and both
    // must agree.
    const auto* second = static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap.GetAt(1)));
    EXPECT_EQ(second->iTestChap, 1);
    EXPECT_EQ(doc->iTestCourse, 0);
}

TEST_F(PublishDialogsTest, TestChapterBoxesOfALongCourse)
{
    ASSERT_TRUE(doc->NewCourse());
    // A new course has fewer chapters than the test needs, so more are appended until there are
    // 45, enough for boxes beyond chapter 44, where the last row begins.
    while (doc->posChap.GetSize() < 45)
        doc->AppendChap();
    ChapSelDlg dialog;
    dialog.pDoc = doc.get();
    ModalScript script;
    script.Expect(IDD_CHAPTER_TESTS).Do([](CWnd& w) {
        struct Box {
            int chapter;
            // The positions fit boxes 40 apart, starting at 15, in rows 25 apart. Up to chapter 30
            // a row holds ten, so chapter 10 stands at 15 + 9 * 40 = 375. From chapter 31 it holds
            // thirteen, so chapter 43 stands at 15 + 12 * 40 = 495 and chapter 44 starts a new
            // row.
            int left, top;
        } boxes[] = {{10, 375, 105}, {11, 15, 130}, {30, 375, 155}, {31, 15, 180}, {43, 495, 180}, {44, 15, 205}};
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.chapter);
            CWnd* box = w.GetDlgItem(IDC_CHAPSEL_FIRST_BOX + b.chapter - 1);
            ASSERT_NE(box, nullptr);
            CRect r;
            box->GetWindowRect(&r);
            // GetWindowRect gives screen coordinates, and the table holds positions inside the
            // dialog.
            w.ScreenToClient(&r);
            EXPECT_EQ(r.left, b.left);
            EXPECT_EQ(r.top, b.top);
        }
        // The frame, OK and the dialog grew to hold the last row.
        CRect ok;
        w.GetDlgItem(IDOK)->GetWindowRect(&ok);
        w.ScreenToClient(&ok);
        // The last row starts at 205, so OK has to lie clear of it, below 225.
        EXPECT_GT(ok.top, 225);
        CRect client;
        w.GetClientRect(&client);
        EXPECT_GE(client.bottom, ok.bottom);
    }).Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(PublishDialogsTest, OutputFolderPanelRules)
{
    OpenSample();
    cTestInfo* testInfo = doc->p_testInfo;
    // If the sample has no such element, one is made here and only lent to the document. The
    // unique_ptr remains its owner, and a null pointer says that the document already had its own.
    std::unique_ptr<cTestInfo> own;
    if (!testInfo) {
        own = std::make_unique<cTestInfo>();
        testInfo = own.get();
        doc->p_testInfo = testInfo;
    }
    testInfo->iReportKind = 0;
    testInfo->iServer = 1;
    std::unique_ptr<cRegInfo> ownReg;
    if (!doc->p_regInfo) {
        ownReg = std::make_unique<cRegInfo>();
        doc->p_regInfo = ownReg.get();
    }
    // A charset is set beforehand so that the run can be seen to empty it.
    doc->p_regInfo->charset = u"ISO-8859-1";
    const CString site = Made(u"site");

    OutputFolderRequest request;
    request.templateId = IDD_OUTPUT_PANEL;
    // The request asks for UTF-16 pages, which the panel does not allow with this test info. The
    // choice moves to UTF-8, and that is what the request holds after OK.
    request.options.iHtmlEnc = ENC_UNICODE;
    request.iManifest = 1;
    // Kind 0 matches none of the four radios, so the panel opens with the manifest ticked and no
    // kind chosen, and it hands the 0 back unchanged.
    request.iManifestKind = 0;
    request.iZip = 1;
    // Opening the manifest starts out ticked but depends on the zip here. Once the zip box is
    // cleared it is disabled, and a disabled box counts as 0 in the result.
    request.iOpenManifest = 1;
    DocLaunchersScope scope(StartupLaunchers());
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
        .Do([](CWnd& w) {
            EXPECT_FALSE(Enabled(w, IDC_OUT_HTML_UTF16));
            EXPECT_TRUE(Checked(w, IDC_OUT_HTML_UTF8));
            EXPECT_TRUE(Checked(w, IDC_OUT_MANIFEST));
            for (const UINT id : {IDC_OUT_KIND_IMS, IDC_OUT_KIND_SCORM12, IDC_OUT_KIND_SCORM12X, IDC_OUT_KIND_SCORM2004})
                EXPECT_FALSE(Checked(w, id));
            EXPECT_TRUE(Checked(w, IDC_OUT_OPEN_MANIFEST));
            CString caption;
            w.GetDlgItemText(IDC_OUT_OPEN_MANIFEST, caption);
            EXPECT_EQ(caption, LoadResString(IDS_OUT_EDIT_MANIFEST));
        })
        .Check(IDC_OUT_ZIP, 0)
        .Do([](CWnd& w) { EXPECT_FALSE(Enabled(w, IDC_OUT_OPEN_MANIFEST)); })
        .Folder(site)
        .Return(IDOK);
    // The count is taken before the launcher is called, since the warning appears while the dialog
    // is opening.
    const int shownBefore = boxes.Count();
    ASSERT_TRUE(GetDocLaunchers().outputFolder(*doc, request));
    // A manifest without an LMS element is warned of as the dialog opens.
    if (!doc->p_lmsInfo) {
        ASSERT_EQ(boxes.Count(), shownBefore + 1);
        EXPECT_EQ(boxes[shownBefore].text, LoadResString(IDS_OUTPUT_NO_LMS));
    }
    // The launcher writes the outcome into the same request that carried the starting values, so
    // the checks from here on compare the two.
    EXPECT_EQ(request.path, site);
    EXPECT_EQ(request.options.iHtmlEnc, ENC_UTF8);
    EXPECT_EQ(request.iManifest, 1);
    EXPECT_EQ(request.iManifestKind, 0);
    EXPECT_EQ(request.iZip, 0);
    EXPECT_EQ(request.iOpenManifest, 0);
    EXPECT_EQ(doc->p_regInfo->charset, u"");
    EXPECT_TRUE(doc->IsModified());
    // The borrowed elements are taken out of the document before their owners here go out of
    // scope, so it is not left pointing at freed memory.
    if (own)
        doc->p_testInfo = nullptr;
    if (ownReg)
        doc->p_regInfo = nullptr;
}

// A person clicks a radio of each group and walks it with the arrows: each
// key moves the choice within its own group only, round at the ends, as
// in every other dialog.
TEST_F(PublishDialogsTest, TheArrowKeysMoveWithinEachRadioGroupOfThePanel)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    struct Step {
        // Each step names a key and the radio that must be chosen after it, and starts from where
        // the step before it ended.
        UINT key;
        UINT chosen;
    };
    struct Group {
        const char* name;
        UINT clicked;
        std::vector<Step> steps;
        // All radios of the group are listed, so that after each key the others can be checked to
        // be clear. In the first group Down from SCORM 2004 goes round to IMS, and Up from there
        // goes back again.
        std::vector<UINT> members;
    } groups[] = {
        {"manifest kind", IDC_OUT_KIND_IMS,
         {{VK_DOWN, IDC_OUT_KIND_SCORM12}, {VK_RIGHT, IDC_OUT_KIND_SCORM12X}, {VK_DOWN, IDC_OUT_KIND_SCORM2004},
          {VK_DOWN, IDC_OUT_KIND_IMS}, {VK_UP, IDC_OUT_KIND_SCORM2004}, {VK_LEFT, IDC_OUT_KIND_SCORM12X}},
         {IDC_OUT_KIND_IMS, IDC_OUT_KIND_SCORM12, IDC_OUT_KIND_SCORM12X, IDC_OUT_KIND_SCORM2004}},
        {"page encoding", IDC_OUT_HTML_UTF8,
         {{VK_DOWN, IDC_OUT_HTML_UTF16}, {VK_DOWN, IDC_OUT_HTML_ANSI}, {VK_UP, IDC_OUT_HTML_UTF16}},
         {IDC_OUT_HTML_ANSI, IDC_OUT_HTML_UTF8, IDC_OUT_HTML_UTF16}},
        {"LMS-file encoding", IDC_OUT_XML_UTF16,
         {{VK_UP, IDC_OUT_XML_UTF8}, {VK_LEFT, IDC_OUT_XML_ANSI}, {VK_RIGHT, IDC_OUT_XML_UTF8}},
         {IDC_OUT_XML_ANSI, IDC_OUT_XML_UTF8, IDC_OUT_XML_UTF16}},
    };
    OutputFolderRequest request;
    request.templateId = IDD_OUTPUT_PANEL;
    // The manifest is switched on in the request, because the kind radios of the first group are
    // of use only with it.
    request.iManifest = 1;
    request.iManifestKind = 2;
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
        .Do([&](CWnd& w) {
            for (const Group& g : groups) {
                SCOPED_TRACE(g.name);
                // The click both chooses the starting radio and gives it the focus, which decides
                // the group that the arrow keys then move in.
                ASSERT_TRUE(InputEvents::Click(*w.GetDlgItem(static_cast<int>(g.clicked))));
                ASSERT_TRUE(Checked(w, g.clicked));
                for (const Step& s : g.steps) {
                    ASSERT_TRUE(InputEvents::Key(w, s.key));
                    for (const UINT id : g.members)
                        EXPECT_EQ(Checked(w, id), id == s.chosen) << id << " after key " << s.key;
                    // The focus has to travel with the choice, or the next arrow would start from
                    // the wrong radio.
                    EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(static_cast<int>(s.chosen)));
                }
            }
            // The other groups kept their choices.
            EXPECT_TRUE(Checked(w, IDC_OUT_KIND_SCORM12X));
            EXPECT_TRUE(Checked(w, IDC_OUT_HTML_UTF16));
        })
        .Return(IDCANCEL);
    GetDocLaunchers().outputFolder(*doc, request);
    EXPECT_EQ(script.Pending(), 0u);
}

// With LXR_RENDER_DIR set (make render): the output-folder panel, the test
// chapters of a 45-chapter course and the printable settings.
// The course generated last with a SCORM 1.2 manifest now reports to a
// SCORM 2004 system: the dialog opens on the SCORM 2004 manifest, and says
// so while the person clicks another kind; then to an AICC one.
TEST_F(PublishDialogsTest, TheManifestKindFollowsTheReportingTarget)
{
    OpenSample();
    doc->szProgDir = CString::FromUtf8(LXR_BIN_DIR) + u"/";
    std::unique_ptr<cTestInfo> ownTestInfo;
    if (!doc->p_testInfo) {
        ownTestInfo = std::make_unique<cTestInfo>();
        doc->p_testInfo = ownTestInfo.get();
    }
    doc->p_testInfo->iReportKind = 1;
    std::unique_ptr<cLmsInfo> ownLmsInfo;
    if (!doc->p_lmsInfo) {
        ownLmsInfo = std::make_unique<cLmsInfo>();
        doc->p_lmsInfo = ownLmsInfo.get();
    }
    DocLaunchersScope scope(StartupLaunchers());
    const CString site = Made(u"site");
    // Tells whether the note beside the kinds is showing. The control exists in either state, so
    // only its visibility counts.
    auto note = [](CWnd& w) { return w.GetDlgItem(IDC_OUT_KIND_NOTE)->IsWindowVisible() != FALSE; };
    // Builds a script step that clicks one control. The id is captured by value, because the step
    // runs long after this call has returned.
    auto click = [](UINT id) {
        return [id](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(static_cast<int>(id)))); };
    };

    struct Case {
        const char16_t* target;
        UINT kindRadio;
        // The numbers are those the request uses for the radios: 2 for SCORM 1.2 and 4 for SCORM
        // 2004.
        int kind;
    } cases[] = {{u"scorm12", IDC_OUT_KIND_SCORM12, 2}, {u"scorm2004", IDC_OUT_KIND_SCORM2004, 4}};
    // One request serves all the runs, and each opens with what the last one left. It starts with
    // kind 2, which fits the first target. The second run also opens with 2 and must move to 4 by
    // itself, and the AICC run then opens with 4.
    OutputFolderRequest request;
    request.templateId = IDD_OUTPUT_PANEL;
    request.iManifest = 1;
    request.iManifestKind = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.target).ToUtf8());
        doc->p_lmsInfo->szLmsName = c.target;
        // A kind that does not fit the target, clicked to bring up the note.
        const UINT other = c.kind == 4 ? IDC_OUT_KIND_SCORM12 : IDC_OUT_KIND_SCORM2004;
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
            .Do([&](CWnd& w) {
                EXPECT_TRUE(Checked(w, IDC_OUT_MANIFEST));
                EXPECT_TRUE(Checked(w, c.kindRadio));
                EXPECT_FALSE(note(w));
            })
            .Do(click(other))
            .Do([&](CWnd& w) {
                EXPECT_TRUE(Checked(w, other));
                ASSERT_TRUE(note(w));
                CString text;
                w.GetDlgItemText(IDC_OUT_KIND_NOTE, text);
                CString expected;
                // The note's control and its text in the resources share one id. The text has a
                // gap for the name of the fitting kind.
                expected.Format(LoadResString(IDC_OUT_KIND_NOTE).GetString(), c.kind == 4 ? u"SCORM 2004" : u"SCORM 1.2");
                EXPECT_EQ(text, expected);
            })
            .Do(click(c.kindRadio))
            .Do([&](CWnd& w) { EXPECT_FALSE(note(w)); })
            .Folder(site)
            .Return(IDOK);
        ASSERT_TRUE(GetDocLaunchers().outputFolder(*doc, request));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(request.iManifest, 1);
        EXPECT_EQ(request.iManifestKind, c.kind);
    }
    // An AICC target reads course-structure files, not a manifest: the box
    // ticked from the last run stays as the author left it, and the note
    // says why it does not fit until the author clears it.
    doc->p_lmsInfo->szLmsName = u"aicchacp";
    ModalScript script;
    // Choosing another kind does not help here, so the note stays after the click on IMS. It goes
    // away only when the manifest box itself is cleared, and the request then comes back with
    // iManifest at 0.
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
        .Do([&](CWnd& w) {
            EXPECT_TRUE(Checked(w, IDC_OUT_MANIFEST));
            EXPECT_TRUE(Checked(w, IDC_OUT_KIND_SCORM2004));
            ASSERT_TRUE(note(w));
            CString text;
            w.GetDlgItemText(IDC_OUT_KIND_NOTE, text);
            EXPECT_EQ(text, LoadResString(IDS_OUT_AICC_NOTE));
        })
        .Do(click(IDC_OUT_KIND_IMS))
        .Do([&](CWnd& w) { EXPECT_TRUE(note(w)); })
        .Do(click(IDC_OUT_MANIFEST))
        .Do([&](CWnd& w) { EXPECT_FALSE(note(w)); })
        .Folder(site)
        .Return(IDOK);
    ASSERT_TRUE(GetDocLaunchers().outputFolder(*doc, request));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(request.iManifest, 0);
    // As in the panel test, lent elements are taken out of the document before their owners are
    // destroyed.
    if (ownTestInfo)
        doc->p_testInfo = nullptr;
    if (ownLmsInfo)
        doc->p_lmsInfo = nullptr;
}

TEST_F(PublishDialogsTest, RenderForReview)
{
    // Without a folder to draw into, the test is skipped and not failed, so an ordinary run is
    // unaffected.
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    ASSERT_TRUE(doc->NewCourse());
    // Forty-five chapters make the pictures show the boxes over several rows, the case in which
    // the chapter dialog has to grow.
    while (doc->posChap.GetSize() < 45)
        doc->AppendChap();
    DocLaunchersScope scope(StartupLaunchers());
    OutputFolderRequest request;
    request.templateId = IDD_OUTPUT_PANEL;
    request.iManifest = 1;
    request.iManifestKind = 2;
    // One script serves the three windows in turn. Each expectation is added just before its
    // window is opened, and each window is closed without storing anything.
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Do(RenderStep("output-folder.png")).Return(IDCANCEL);
    GetDocLaunchers().outputFolder(*doc, request);

    ChapSelDlg chapters;
    chapters.pDoc = doc.get();
    script.Expect(IDD_CHAPTER_TESTS).Press(IDC_CHAPSEL_FIRST_BOX + 2).Do(RenderStep("test-chapters.png")).Key(VK_ESCAPE);
    chapters.DoModal();

    PrintableDlg printable;
    printable.pDoc = doc.get();
    // The settings are read from the course before the dialog runs, as it does not fetch them by
    // itself in these tests.
    printable.settings = PrintableSettings::Read(*doc);
    script.Expect(IDD_PRINTABLE).SetText(IDC_PRINT_WIDTH, u"480").Do(RenderStep("printable.png")).Key(VK_ESCAPE);
    printable.DoModal();
}

} // namespace
