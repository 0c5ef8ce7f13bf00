// The results-reporting dialog in its window on the sample course: storing
// the own test server and a learning-management target, Escape and the
// close box, the kind-2 identifiers asked through the test editors' slot,
// refused values, the verification launch and the three layouts.

#include "document/BrowserLaunch.h"
#include "document/DocCommandTable.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/reporting.h"
#include "resources/menus/commands.h"
#include "settings/LmsDlg.h"

#include "SampleCourseTest.h"

#include <cstdlib>
#include <vector>

namespace {

using LmsDlgTest = SampleCourseTest;

// A fixed list for the tests that fill the dialog's settings themselves, so their results do not
// depend on the targets the command offers. Choosing the first entry works without a question,
// choosing the second brings one up.
std::vector<LmsProfileEntry> DlgProfiles()
{
    std::vector<LmsProfileEntry> list(2);
    list[0] = {u"Alpha", u"alpha", 1, 2, 1, u"https://lms.example/alpha"};
    list[1] = {u"Beta", u"beta", 2, -1, 0, u""};
    return list;
}

TEST_F(LmsDlgTest, TheOwnTestServerFromTheWindow)
{
    OpenSample();
    // The command reaches the dialog through the document's launchers, so they have to be in place
    // before it is run and stay until it returns.
    DocLaunchersScope scope(StartupLaunchers());
    RecordingCmdUI command(ID_DOC_LMS);
    ASSERT_TRUE(UpdateDocCommand(*doc, command));
    EXPECT_EQ(command.enabled, std::optional<bool>(true));
    // The whole script is laid down first, because the command does not return until the dialog is
    // closed. The steps then run in order inside its modal loop.
    ModalScript script;
    script.Expect(IDD_REPORTING)
        .Do([](CWnd& w) {
            // No reporting: the server block shows, disabled.
            EXPECT_TRUE(Visible(w, IDC_REP_URL));
            EXPECT_FALSE(Enabled(w, IDC_REP_URL));
            EXPECT_FALSE(Visible(w, IDC_REP_LMS_ADDRESS));
        })
        .Select(IDC_REP_CHOICE, kChoiceServer)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Enabled(w, IDC_REP_URL));
            // Choosing the server preselects the second grading mode, so the first one has to be
            // pressed explicitly below.
            EXPECT_TRUE(Checked(w, IDC_REP_MODE2));
            EXPECT_FALSE(Visible(w, IDC_REP_NAME_FIRST));
        })
        .Press(IDC_REP_MODE1)
        .Do([](CWnd& w) { EXPECT_FALSE(Enabled(w, IDC_REP_STORE_ANSWERS)); })
        .SetText(IDC_REP_ID, u"Safe Lifting!")
        .Press(IDC_REP_PASSWORDS)
        .SetText(IDC_REP_PASSWORD1, u"open|sesame")
        .Do([](CWnd& w) {
            CString typed;
            w.GetDlgItemText(IDC_REP_PASSWORD1, typed);
            // The bar is dropped as the text enters the box, not at OK: the window already shows
            // the password without it.
            EXPECT_EQ(typed, u"opensesame");
        })
        .SetText(IDC_REP_NUMBER, u"12")
        .SetText(IDC_REP_COUNT, u"2")
        .Do([](CWnd& w) {
            // A count of 2 shows the rows at offsets 0 and 1, so the row at offset 2 must still be
            // hidden.
            EXPECT_TRUE(Visible(w, IDC_REP_VALUE_FIRST + 1));
            EXPECT_FALSE(Visible(w, IDC_REP_NAME_FIRST + 2));
        })
        .SetText(IDC_REP_NAME_FIRST + 1, u"room")
        .SetText(IDC_REP_VALUE_FIRST + 1, u"B2")
        .Press(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, ID_DOC_LMS));
    // Nothing pending means that every step was carried out. Without this check, a dialog that
    // never opened or closed early could pass unnoticed.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NE(doc->p_testInfo, nullptr);
    EXPECT_EQ(doc->p_testInfo->iServer, 1);
    // The identifier is made lower case, and the blank and the exclamation mark each become an
    // underscore, so "Safe Lifting!" ends with one.
    EXPECT_EQ(doc->p_regInfo->course_id, u"safe_lifting_");
    EXPECT_EQ(doc->p_regInfo->passwd, u"opensesame");
    EXPECT_EQ(doc->p_testInfo2->iPairCount, 2);
    // Looks at the written course as well as at the elements in memory, since a value could be set
    // and still not be saved.
    const std::string saved = Saved(u"saved.lxt");
    EXPECT_NE(saved.find("*ELE 256 1 0 0 0 0"), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0);
}

// The count of test parameters by the spin's arrows and by Up and Down in
// its box, as a person sets it: each step shows or hides a row.
TEST_F(LmsDlgTest, TheParameterCountAnswersItsArrowsAndTheArrowKeys)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    ModalScript script;
    script.Expect(IDD_REPORTING)
        .Select(IDC_REP_CHOICE, kChoiceServer)
        .Do([](CWnd& w) {
            // Reads the box anew on each call, so every check sees what the window shows after the
            // step before it.
            const auto count = [&w] {
                CString shown;
                w.GetDlgItemText(IDC_REP_COUNT, shown);
                return shown;
            };
            // The later counts build on this 0. A failed ASSERT in here leaves this lambda and not
            // the test function.
            ASSERT_EQ(count(), u"0");
            CWnd* spin = w.GetDlgItem(IDC_REP_COUNT_SPIN);
            ASSERT_NE(spin, nullptr);
            CRect arrows;
            spin->GetClientRect(&arrows);
            ASSERT_FALSE(arrows.IsRectEmpty());
            // Half the width and a quarter of the height falls on the upper arrow, three quarters
            // on the lower one. For a height of 20 these are 5 and 15.
            ASSERT_TRUE(InputEvents::ClickAt(*spin, CPoint(arrows.Width() / 2, arrows.Height() / 4)));
            EXPECT_EQ(count(), u"1") << "the upper arrow";
            EXPECT_TRUE(Visible(w, IDC_REP_NAME_FIRST));
            // The key is sent to the dialog and not to the box, so the box needs the focus first.
            w.GetDlgItem(IDC_REP_COUNT)->SetFocus();
            ASSERT_TRUE(InputEvents::Key(w, VK_UP));
            EXPECT_EQ(count(), u"2") << "Up in the box";
            EXPECT_TRUE(Visible(w, IDC_REP_NAME_FIRST + 1));
            ASSERT_TRUE(InputEvents::Key(w, VK_DOWN));
            EXPECT_EQ(count(), u"1") << "Down in the box";
            // Going from 2 back to 1 hides the second row, at offset 1, again.
            EXPECT_FALSE(Visible(w, IDC_REP_NAME_FIRST + 1));
            ASSERT_TRUE(InputEvents::ClickAt(*spin, CPoint(arrows.Width() / 2, arrows.Height() * 3 / 4)));
            EXPECT_EQ(count(), u"0") << "the lower arrow";
        })
        .Press(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, ID_DOC_LMS));
    EXPECT_EQ(script.Pending(), 0u);
}

// The only option of the SCORM 2004 target says what it does: the whole
// course reports as one unit, where a later option makes each chapter a
// unit of its own.
TEST_F(LmsDlgTest, TheOnlyOptionOfATargetSaysWhatItDoes)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    ModalScript script;
    script.Expect(IDD_REPORTING)
        .Do([](CWnd& w) {
            auto& choice = static_cast<CComboBox&>(*w.GetDlgItem(IDC_REP_CHOICE));
            // Looks the target up by the start of its text, from the top of the list, so the test
            // does not depend on its position.
            const int scorm = choice.FindString(-1, u"SCORM 2004");
            // Also catches a text that was not found, for which FindString returns a negative
            // number.
            ASSERT_GE(scorm, kFirstProfileChoice);
            choice.SetFocus();
            // One Down for each position, counted from the first entry, where the list stands when
            // the course reports nothing.
            for (int k = 0; k < scorm; ++k)
                InputEvents::Key(w, VK_DOWN);
            ASSERT_EQ(choice.GetCurSel(), scorm);
            EXPECT_TRUE(Visible(w, IDC_REP_OPTION_FIRST));
            EXPECT_FALSE(Visible(w, IDC_REP_OPTION_FIRST + 1));
            CString label;
            w.GetDlgItemText(IDC_REP_OPTION_FIRST, label);
            EXPECT_EQ(label, u"The whole course reports as one unit");
        })
        .Key(VK_ESCAPE);
    RunDocCommand(*doc, ID_DOC_LMS);
    EXPECT_EQ(script.Pending(), 0u);
}

// A course identifier longer than its box shows from its start when the
// dialog opens, not scrolled to its end.
TEST_F(LmsDlgTest, ALongCourseIdentifierShowsFromItsStart)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    // Set before the dialog opens, because the identifier it offers is made from the title.
    doc->szCourseTitle = u"Safe lifting at work, a short course for warehouse staff";
    const CString id = u"safe_lifting_at_work_a_short_course_for_warehouse_staff";
    auto fromStart = [](CWnd& w) {
        auto& box = static_cast<CEdit&>(*w.GetDlgItem(IDC_REP_ID));
        // Starts at -1, so a GetSel that leaves the values alone cannot pass for a caret at the
        // start.
        int start = -1, end = -1;
        box.GetSel(start, end);
        // Start and end both at 0 mean a caret before the first character and nothing selected. A
        // caret at the end would have scrolled the long text.
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 0);
    };
    ModalScript script;
    script.Expect(IDD_REPORTING)
        .Do([&](CWnd& w) {
            CString shown;
            w.GetDlgItemText(IDC_REP_ID, shown);
            // The first 20 characters are exactly "safe_lifting_at_work", so the comparison stops
            // before the comma of the title and does not depend on how that is converted.
            ASSERT_EQ(shown.Left(20), id.Left(20)) << shown.ToUtf8();
            fromStart(w);
        })
        .Press(IDCANCEL);
    RunDocCommand(*doc, ID_DOC_LMS);
    EXPECT_EQ(script.Pending(), 0u);
}

// The server's grading, chosen with its radio, comes back as it was after
// the author looked at a learning-management target: the target list is
// walked with the arrow keys, the radio clicked.
TEST_F(LmsDlgTest, TheServersGradingSurvivesALookAtAnotherTarget)
{
    for (const UINT mode : {IDC_REP_MODE1, IDC_REP_MODE2}) {
        SCOPED_TRACE(mode == IDC_REP_MODE1 ? "graded in the browser" : "graded on the server");
        // A new document for each mode, so that the second pass does not start from the reporting
        // settings stored by the first.
        doc = std::make_unique<CTovrin1Doc>();
        OpenSample();
        DocLaunchersScope scope(StartupLaunchers());
        ModalScript script;
        script.Expect(IDD_REPORTING)
            .Do([mode](CWnd& w) {
                auto& choice = static_cast<CComboBox&>(*w.GetDlgItem(IDC_REP_CHOICE));
                const int scorm = choice.FindString(-1, u"SCORM 1.2");
                ASSERT_GE(scorm, kFirstProfileChoice);
                // Takes the focus on each call, because the click on the radio in between may have
                // moved it away from the list.
                const auto step = [&](UINT key, int times) {
                    choice.SetFocus();
                    for (int k = 0; k < times; ++k)
                        InputEvents::Key(w, key);
                };
                step(VK_DOWN, kChoiceServer);
                ASSERT_EQ(choice.GetCurSel(), kChoiceServer);
                InputEvents::Click(*w.GetDlgItem(static_cast<int>(mode)));
                // The distance from the server entry to the target. With the server at 1 and the
                // target at 4 it would be three steps, each selecting the entry it passes, and the
                // way back takes as many.
                step(VK_DOWN, scorm - kChoiceServer);
                ASSERT_EQ(choice.GetCurSel(), scorm);
                step(VK_UP, scorm - kChoiceServer);
                ASSERT_EQ(choice.GetCurSel(), kChoiceServer);
                EXPECT_TRUE(Checked(w, mode));
                // The other radio is checked too, since both could be set if the group were
                // restored carelessly.
                EXPECT_FALSE(Checked(w, mode == IDC_REP_MODE1 ? IDC_REP_MODE2 : IDC_REP_MODE1));
            })
            .Press(IDOK);
        ASSERT_TRUE(RunDocCommand(*doc, ID_DOC_LMS));
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_NE(doc->p_testInfo, nullptr);
        // The first mode is stored as 1 and the second as 2. The report kind stays 0, so the
        // target that was merely looked at leaves no trace in the course.
        EXPECT_EQ(doc->p_testInfo->iServer, mode == IDC_REP_MODE1 ? 1 : 2);
        EXPECT_EQ(doc->p_testInfo->iReportKind, 0);
    }
}

TEST_F(LmsDlgTest, ALearningManagementTargetAndEscapeAndTheCloseBox)
{
    OpenSample();
    // The saved text is the yardstick for Escape: it catches any change to the course, including
    // one that does not set the modified flag. The flag is cleared next so that it can be checked
    // on its own.
    const std::string before = Saved(u"before.lxt");
    doc->SetModifiedFlag(FALSE);
    {
        // Escape after typing leaves the course as it was.
        LmsDlg dialog;
        // The dialog is set up directly instead of through the command, so that it gets the fixed
        // profiles. The document and the settings both have to be in place before DoModal.
        dialog.pDoc = doc.get();
        dialog.settings = LmsSettings::Read(*doc, DlgProfiles());
        ModalScript script;
        script.Expect(IDD_REPORTING).SetText(IDC_REP_NUMBER, u"40").SetText(IDC_REP_ID, u"x").Key(VK_ESCAPE);
        dialog.DoModal();
    }
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Saved(u"after.lxt"), before);

    LmsDlg dialog;
    dialog.pDoc = doc.get();
    dialog.settings = LmsSettings::Read(*doc, DlgProfiles());
    ModalScript script;
    script.Expect(IDD_REPORTING)
        .Select(IDC_REP_CHOICE, kFirstProfileChoice)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Visible(w, IDC_REP_LMS_ADDRESS));
            EXPECT_FALSE(Visible(w, IDC_REP_SERVER_GROUP));
            // This target also uses the course identifier and the script.
            EXPECT_TRUE(Visible(w, IDC_REP_ID));
            // This target has three options, at offsets 0 to 2, so the row at offset 3 stays
            // hidden.
            EXPECT_TRUE(Visible(w, IDC_REP_OPTION_FIRST + 2));
            EXPECT_FALSE(Visible(w, IDC_REP_OPTION_FIRST + 3));
            CString address;
            w.GetDlgItemText(IDC_REP_LMS_ADDRESS, address);
            EXPECT_EQ(address, u"https://lms.example/alpha");
        })
        .Press(IDC_REP_OPTION_FIRST + 1)
        .SetText(IDC_REP_AUTHOR, u"Ann Author")
        .Close();
    // The close box stores what was entered, where Escape above dropped it.
    dialog.DoModal();
    ASSERT_NE(doc->p_lmsInfo, nullptr);
    // The course keeps the second name of the profile, "alpha", and not the "Alpha" that comes
    // first. The option is kept by its offset: the button at 1 was pressed, so 1 is stored.
    EXPECT_EQ(doc->p_lmsInfo->szLmsName, u"alpha");
    EXPECT_EQ(doc->p_lmsInfo->iLmsChoice, 1);
    EXPECT_EQ(doc->p_testInfo->iReportKind, 1);
    ASSERT_NE(doc->p_author, nullptr);
    EXPECT_EQ(doc->p_author->szAuthor, u"Ann Author");
}

TEST_F(LmsDlgTest, KindTwoAsksEveryTestsIdentifierThroughTheSlot)
{
    OpenSample();
    std::vector<CString> captions;
    // Starts from the usual launchers and replaces one slot, which notes the caption instead of
    // asking for an identifier. The captions are declared earlier, so they outlive the slot that
    // refers to them.
    DocLaunchers launchers = StartupLaunchers();
    launchers.testReportingId = [&](CTovrin1Doc&, cTstHead&, POSITION, const CString& caption) { captions.push_back(caption); };
    DocLaunchersScope scope(launchers);
    // The answer to the question, the kind the settings then hold, and how many tests are asked
    // about: none after No, all three after Yes.
    struct Case {
        const char* name;
        int answer;
        int kind;
        std::size_t asked;
    } cases[] = {{"No keeps the target", IDNO, 0, 0}, {"Yes asks for each test", IDYES, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        captions.clear();
        boxes.Clear();
        // Queued before the dialog runs, because the question comes up while the target is being
        // selected.
        boxes.Answer(c.answer);
        LmsDlg dialog;
        dialog.pDoc = doc.get();
        dialog.settings = LmsSettings::Read(*doc, DlgProfiles());
        ModalScript script;
        script.Expect(IDD_REPORTING)
            .Select(IDC_REP_CHOICE, kFirstProfileChoice + 1)
            .Do([&](CWnd& w) {
                // Looks into the open dialog's own settings, as Escape follows and the course
                // would not show the choice.
                EXPECT_EQ(dynamic_cast<LmsDlg&>(w).settings.iLmsKind, c.kind);
            })
            .Key(VK_ESCAPE);
        dialog.DoModal();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(IDS_REP_ENTER_KIND_TWO));
        // Must hold before the first caption is read after the loop, where the list still has the
        // entries of the last case, the one answered with Yes.
        ASSERT_EQ(captions.size(), c.asked);
    }
    // The dot has to be the second character, so the caption starts with a single character and a
    // dot.
    EXPECT_EQ(captions[0].Find(u'.'), 1) << captions[0].ToUtf8();
}

TEST_F(LmsDlgTest, RefusedValuesKeepTheDialogOpen)
{
    OpenSample();
    // A value that OK must refuse, the message it brings up, and a value that is then accepted in
    // the same box.
    struct Case {
        const char* name;
        UINT control;
        const char16_t* bad;
        const char16_t* good;
        UINT message;
    } cases[] = {
        {"number out of range", IDC_REP_NUMBER, u"40000", u"12", 26961},
        {"script address", IDC_REP_URL, u"ftp://host/x.exe", u"https://host/x.exe", 26960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        LmsDlg dialog;
        dialog.pDoc = doc.get();
        dialog.settings = LmsSettings::Read(*doc, DlgProfiles());
        ModalScript script;
        script.Expect(IDD_REPORTING)
            .Select(IDC_REP_CHOICE, kChoiceServer)
            .SetText(c.control, c.bad)
            .Press(IDOK)
            .Do([&](CWnd&) {
                // One message after the first OK, checked while the window is still there. The
                // steps that follow type into the same dialog, so a refusal that closed it would
                // be noticed.
                ASSERT_EQ(boxes.Count(), 1);
                EXPECT_EQ(boxes[0].text, LoadResString(c.message));
            })
            .SetText(c.control, c.good)
            .Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // The number was stored by the first pass. The second dialog read it back and stored it again
    // with the address, so both are in the course at the end.
    EXPECT_EQ(doc->p_regInfo->iRegValue, 12);
    EXPECT_EQ(doc->p_testInfo->szScriptUrl, u"https://host/x.exe");
}

TEST_F(LmsDlgTest, VerificationOpensOneEncodedAddress)
{
    OpenSample();
    // The address keeps its folder and extension and swaps the file name, so nvlsvtst.exe becomes
    // nvlrpt.exe and nvlsvtst becomes nvlrpt. The password " a &b " loses its outer blanks and is
    // then encoded as a%20%26b; a bare & would begin a new parameter.
    struct Case {
        const char* name;
        const char16_t* script;
        int answer;           // to the plain-address question, 0: none asked
        const char16_t* opened;
    } cases[] = {
        {"local server", u"http://127.0.0.1/scripts/nvlsvtst.exe", 0,
         u"http://127.0.0.1/scripts/nvlrpt.exe?course_name=safe_lifting_at_work&action=verify&name=administrator&password=a%20%26b"},
        {"remote over https", u"https://tests.example/cgi/nvlsvtst", 0,
         u"https://tests.example/cgi/nvlrpt?course_name=safe_lifting_at_work&action=verify&name=administrator&password=a%20%26b"},
        {"remote over http, refused", u"http://tests.example/x.exe", IDNO, nullptr},
        {"remote over http, accepted", u"http://tests.example/x.exe", IDYES,
         u"http://tests.example/nvlrpt.exe?course_name=safe_lifting_at_work&action=verify&name=administrator&password=a%20%26b"},
        {"not a web address", u"file:///etc/x.exe", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        browser.launches.clear();
        // An answer is queued just for the cases that expect the question.
        if (c.answer)
            boxes.Answer(c.answer);
        doc->SetModifiedFlag(FALSE);
        LmsDlg dialog;
        dialog.pDoc = doc.get();
        dialog.settings = LmsSettings::Read(*doc, DlgProfiles());
        ModalScript script;
        script.Expect(IDD_REPORTING)
            .Select(IDC_REP_CHOICE, kChoiceServer)
            .SetText(IDC_REP_URL, c.script)
            .SetText(IDC_REP_REPORT_PW, u" a &b ")
            .Press(IDC_REP_VERIFY)
            .Key(VK_ESCAPE);
        dialog.DoModal();
        // The condition groups as opened and not asked. Nothing appears when the address opens
        // directly. There is one box for the plain http question, whichever way it is answered,
        // and one for an address that is refused outright.
        EXPECT_EQ(boxes.Count(), c.opened && !c.answer ? 0 : 1);
        if (c.opened) {
            ASSERT_EQ(browser.launches.size(), 1u);
            // The launch is a program and a single argument, so the whole address with its & signs
            // has to arrive as one entry.
            const std::vector<CString> expected{u"xdg-open", c.opened};
            EXPECT_EQ(browser.launches[0], expected) << browser.launches[0].back().ToUtf8();
        } else {
            EXPECT_TRUE(browser.launches.empty());
        }
        // Escape drops what was typed, even after a verification, so each case starts again from a
        // course without reporting.
        EXPECT_EQ(doc->p_testInfo, nullptr);
    }
}

TEST_F(LmsDlgTest, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    // An unset and an empty variable both skip the test, so a normal run writes no pictures.
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    OpenSample();
    const struct {
        int choice;
        const char* name;
    } layouts[] = {{kChoiceNone, "reporting-none.png"}, {kChoiceServer, "reporting-server.png"},
                   {kFirstProfileChoice, "reporting-lms.png"}};
    for (const auto& layout : layouts) {
        LmsDlg dialog;
        dialog.pDoc = doc.get();
        dialog.settings = LmsSettings::Read(*doc, DlgProfiles());
        ModalScript script;
        // Keeps a reference to the expected dialog, so that further steps can be added to the same
        // script after the optional selection.
        ModalScript::Answer& answer = script.Expect(IDD_REPORTING);
        if (layout.choice != kChoiceNone)
            answer.Select(IDC_REP_CHOICE, layout.choice);
        // The count is typed before the picture is taken, so the server layout shows three
        // parameter rows. Escape stores nothing, so every layout starts from the same course.
        answer.SetText(IDC_REP_COUNT, u"3").Do(RenderInto(std::string(dir) + "/" + layout.name)).Key(VK_ESCAPE);
        dialog.DoModal();
    }
}

} // namespace
