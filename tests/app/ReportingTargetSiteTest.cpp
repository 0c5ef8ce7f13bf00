// A course generated into a folder, then given a reporting target (which
// gives it an identifier of its own) and generated into the same folder
// again, from the window with F9 and by lxr_generate: its own earlier site
// is never taken for another course's, whichever target it had.

#include "SampleWindowSite.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/window/ComboBox.h"
#include "platform/window/MessageLoop.h"
#include "resources/dialogs/reporting.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/ftp.h"
#include "resources/menus/commands.h"
#include "settings/LmsSettings.h"

#include <string>

namespace {

class ReportingTargetSite : public SampleWindowSite {
protected:
    // Tests > Reporting, the target list walked by the arrow keys to the
    // entry that starts with `target` ("" for the first, no reporting), OK.
    void ChooseTarget(const char16_t* target)
    {
        ModalScript script;
        script.Expect(IDD_REPORTING).Do([target](CWnd& w) {
            auto& choice = static_cast<CComboBox&>(*w.GetDlgItem(IDC_REP_CHOICE));
            const int want = *target ? choice.FindString(-1, target) : kChoiceNone;
            ASSERT_GE(want, 0) << CString(target).ToUtf8();
            choice.SetFocus();
            for (int k = 0; k < 20 && choice.GetCurSel() != want; ++k)
                UserInput::Key(choice.GetCurSel() < want ? VK_DOWN : VK_UP);
            ASSERT_EQ(choice.GetCurSel(), want);
            UserInput::ClickMiddle(w.GetDlgItem(IDOK));
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Tests", u"&Reporting..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
};

TEST_F(ReportingTargetSite, TheCoursesOwnEarlierSiteIsNotAnotherCourses)
{
    CTovrin1Doc& doc = OpenSample();
    const CString site = folder(u"site");
    CreateDirectory(site);
    ASSERT_TRUE(GenerateInto(site));
    // The run without a person stops at another course's site: the course's
    // own site from before its target must not be one.
    const CString line = folder(u"line");
    CreateDirectory(line);
    ASSERT_EQ(0, GenerateByCommandLine(folder(u"course.lxt"), line)) << "the sample before its target";

    ChooseTarget(u"SCORM 1.2");
    ASSERT_NE(doc.p_lmsInfo, nullptr);
    UserInput::ClickMiddle(&Outline()->tree);
    UserInput::Key('S', FCONTROL);
    ASSERT_FALSE(doc.IsModified());
    EXPECT_EQ(0, GenerateByCommandLine(folder(u"course.lxt"), line))
        << "the sample with its target, over its site from before";

    for (const char16_t* target : {u"SCORM 1.2", u""}) {
        SCOPED_TRACE(*target ? "with the target" : "back to no reporting");
        if (!*target)
            ChooseTarget(target);
        // A question about another course's site would meet a script that
        // expects none.
        EXPECT_TRUE(GenerateInto(site, !*target));
    }
}

// The test server's commands and files belong to a course that reports to
// its own test server. A learning-management target keeps the record's
// server-side number at 1, yet offers neither: the Tests menu's User List
// stays grey after a run, and the FTP dialog, even opened by Publish the
// Test Server, starts on the site with the test-server files greyed.
TEST_F(ReportingTargetSite, OnlyTheOwnTestServerOffersItsUserListAndFiles)
{
    CTovrin1Doc& doc = OpenSample();
    const CString site = folder(u"site");
    CreateDirectory(site);
    // `noTarget`: the manifest the output panel keeps ticked from the run
    // before names no system now, which the panel says first.
    struct Case {
        const char16_t* target;
        bool server;
        bool noTarget;
    } cases[] = {
        {u"SCORM 2004", false, false},
        {u"The course's own test server", true, true},
        {u"SCORM 1.2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.target).ToUtf8());
        ChooseTarget(c.target);
        ASSERT_NE(doc.p_testInfo, nullptr);
        ASSERT_TRUE(GenerateInto(site, c.noTarget));

        // Alt+T opens the Tests menu as the outline has it.
        UserInput::ClickMiddle(&Outline()->tree);
        UserInput::Key('T', FALT);
        CMenu* bar = Main().GetMenu();
        CMenu* tests = bar->GetSubMenu(CMainFrame::FindMenuItem(bar, u"&Tests"));
        ASSERT_NE(tests, nullptr);
        EXPECT_EQ(!(tests->GetMenuState(ID_DOC_USER_LIST, MF_BYCOMMAND) & MF_GRAYED), c.server);
        UserInput::Key(VK_ESCAPE);
        UserInput::Key(VK_ESCAPE);

        bool testFiles = false;
        bool testFilesOffered = false;
        ModalScript script;
        script.Expect(IDD_FTP).Do([&](CWnd& w) {
            testFiles = w.IsDlgButtonChecked(IDC_FTP_SEND_TEST) != 0;
            testFilesOffered = w.GetDlgItem(IDC_FTP_SEND_TEST)->IsWindowEnabled();
            UserInput::ClickMiddle(w.GetDlgItem(IDC_FTP_CLOSE));
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Publish", u"Publish the &Test Server..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(testFiles, c.server);
        EXPECT_EQ(testFilesOffered, c.server);
    }
}

// After a SCORM run the panel keeps the manifest ticked; with the course
// on its own test server the next F9 warns that no system is named. The
// warning comes up once the folder dialog is on screen, not before it:
// what the author types after F9 goes to the dialog they see, and the
// box's OK leaves the dialog as it was. A tick given by the author still
// warns at once.
TEST_F(ReportingTargetSite, TheNoSystemWarningComesUpOverTheFolderDialogShown)
{
    OpenSample();
    const CString site = folder(u"site");
    CreateDirectory(site);
    ChooseTarget(u"SCORM 1.2");
    ASSERT_TRUE(GenerateInto(site));
    ChooseTarget(u"The course's own test server");

    UserInput::ClickMiddle(&Outline()->tree);
    ModalScript script;
    // The script answers the runs in the order they come: the folder
    // dialog first, then the warning over it.
    ModalScript::Answer& panel = script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL);
    script.Expect(IDD_MSGBOX).Key(VK_RETURN);
    const auto clickManifest = [](CWnd& w) { UserInput::ClickMiddle(w.GetDlgItem(IDC_OUT_MANIFEST)); };
    // Untick, tick (the second warning), untick.
    panel.Do(clickManifest).Do(clickManifest);
    script.Expect(IDD_MSGBOX).Key(VK_RETURN);
    panel.Do(clickManifest).Do([](CWnd& w) { EXPECT_FALSE(w.IsDlgButtonChecked(IDC_OUT_MANIFEST)); });
    panel.Folder(site).Return(IDOK);
    script.Expect(IDD_VIEW_NOW).Key(VK_ESCAPE);
    UserInput::Key(VK_F9);
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.Runs().size(), 4u);
    for (const std::size_t box : {0u, 1u})
        EXPECT_EQ(script.Runs()[box].text, LoadResString(IDS_OUTPUT_NO_LMS));
}

} // namespace
