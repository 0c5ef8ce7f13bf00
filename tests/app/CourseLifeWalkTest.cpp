// A course through its life as the author leads it by mouse and keyboard:
// made, saved under a name of the author's choosing, generated, closed,
// opened again from the recent list, set to report its results, and put
// aside for another course. Each step is input sent to the windows on
// screen; what the course holds and where it lies are read afterwards.

#include "MainWindowInput.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFolders.h"
#include "editors/ContactDlg.h"
#include "editors/PageDlg.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ComboBox.h"
#include "platform/window/FileDialog.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/reporting.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"

#include <string>

namespace {

class CourseLifeWalk : public MainWindowInput {
protected:
    // The welcome box's New Course; the title page it opens is handed to
    // `onTitlePage`.
    CTovrin1Doc& NewCourse(std::function<void(CWnd&)> onTitlePage)
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_NEW));
        });
        script.Expect(IDD_TITLE_PAGE).Do(std::move(onTitlePage));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        return *Outline()->GetDocument();
    }

    // File Close; no question may be asked unless `answer` is given.
    void CloseCourse(int answer = 0)
    {
        ModalScript script;
        if (answer)
            script.Expect(IDD_MSGBOX).Press(static_cast<UINT>(answer));
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
};

// The first Ctrl+S of a new course, in its title page, asks for a name; the
// course keeps that name when the title page closes, and the next Ctrl+S
// writes there. Generate starts in the folder beside the project, named
// after it, also after a Save As.
TEST_F(CourseLifeWalk, ANewCourseKeepsTheNameItsAuthorChose)
{
    const CString chosen = folder(u"firstsave/Untitled.lxt");
    ASSERT_TRUE(CreateDirectory(folder(u"firstsave")));
    CTovrin1Doc& doc = NewCourse([&chosen](CWnd& page) {
        TypeInto(page, IDC_TITLE_EDIT, u"Lifting Basics");
        ModalScript saveAs;
        saveAs.Expect(ModalKind::FileDialog).File(chosen).Return(IDOK);
        UserInput::Key('S', FCONTROL);
        EXPECT_EQ(saveAs.Pending(), 0u);
        UserInput::CloseBox(&page);
    });
    EXPECT_EQ(doc.GetPathName(), chosen);
    EXPECT_FALSE(doc.IsModified());
    const CString byTitle = CourseBaseFolder(doc.szProgDir) + u"LiftingBasics.lxt";
    EXPECT_FALSE(PathExists(byTitle));

    // Typed on in the page editor, saved with Ctrl+S in the main window.
    UserInput::Click(&Outline()->tree, CPoint(5, 5));
    UserInput::Key(VK_HOME);
    UserInput::Key(VK_RIGHT);
    HTREEITEM chapter = Outline()->tree.GetChildItem(Outline()->tree.GetRootItem());
    ASSERT_NE(chapter, nullptr);
    UserInput::DoubleClick(&Outline()->tree, NodeMiddle(chapter));
    ASSERT_TRUE(doc.p_pageDlg && doc.p_pageDlg->IsWindowVisible());
    TypeInto(*doc.p_pageDlg, PageIds::kChapTitle, u"Your back");
    UserInput::CloseBox(doc.p_pageDlg);
    UserInput::Key('S', FCONTROL);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(ReadBytes(chosen).find("Your back"), std::string::npos);
    EXPECT_FALSE(PathExists(byTitle));

    EXPECT_EQ(OutputDialogStart(), folder(u"firstsave/Untitled/"));

    const CString copy = folder(u"elsewhere/Copy.lxt");
    ASSERT_TRUE(CreateDirectory(folder(u"elsewhere")));
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(copy).Return(IDOK);
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"Save &As..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(doc.GetPathName(), copy);
    EXPECT_EQ(OutputDialogStart(), folder(u"elsewhere/Copy/"));
}

// Opening a course and leaving its title page unchanged, or dropping what
// was typed there with Esc's No, leaves the course unchanged: closing it
// asks nothing.
TEST_F(CourseLifeWalk, ACourseLeftAsItWasClosesWithoutAQuestion)
{
    const CString project = folder(u"courses/Lifting.lxt");
    {
        CTovrin1Doc saved;
        ASSERT_TRUE(saved.OnNewDocument());
        ASSERT_TRUE(CreateDirectory(folder(u"courses")));
        ASSERT_TRUE(saved.OnSaveDocument(project));
    }
    app.AddToRecentFileList(project);

    // From the welcome box's recent list: the course chosen, Open, the
    // title page closed with its close box.
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            CWnd* list = dialog.GetDlgItem(IDC_STARTUP_RECENT);
            ASSERT_NE(list, nullptr);
            UserInput::Click(list, CPoint(20, 8));
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_OPEN_RECENT));
        });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) { UserInput::CloseBox(&page); });
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    CTovrin1Doc* doc = Outline()->GetDocument();
    ASSERT_EQ(doc->GetPathName(), project);
    EXPECT_FALSE(doc->IsModified()) << "opened from the recent list";

    // The title page from the Course menu: a title typed, Esc, No.
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) {
            TypeInto(page, IDC_TITLE_EDIT, u"Dropped title");
            TypeInto(page, IDC_TITLE_OWNER, u"Dropped owner");
            UserInput::Key(VK_ESCAPE);
        });
        script.Expect(IDD_MSGBOX).Press(IDNO);
        ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"&Title Page..."}));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_FALSE(doc->IsModified()) << "the title page left with No";
    CloseCourse();
    EXPECT_EQ(ReadBytes(project).find("Dropped"), std::string::npos);
}

// Ctrl+N puts the open course aside for a new one; the old course's
// editors go with it, and come back with it, holding what was typed.
TEST_F(CourseLifeWalk, ACoursesEditorsShowAndHideWithTheCourse)
{
    CTovrin1Doc& first = NewCourse([](CWnd& page) { UserInput::CloseBox(&page); });
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"Contacts"}));
    auto* contacts = dynamic_cast<ContactDlg*>(first.p_contactDlg);
    ASSERT_TRUE(contacts && contacts->IsWindowVisible());
    TypeInto(*contacts, IDC_CON_INTRO, u"Ask the safety desk");
    CMDIChildWnd* firstFrame = Main().MDIGetActive();

    {
        // The new course offers a master course first, which is declined.
        ModalScript script;
        script.Expect(IDD_MASTER).Do([](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDCANCEL)); });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) { UserInput::CloseBox(&page); });
        UserInput::Click(&Outline()->tree, CPoint(5, 5));
        UserInput::Key('N', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    CTovrin1Doc& second = *Outline()->GetDocument();
    ASSERT_NE(&second, &first);
    EXPECT_FALSE(firstFrame->IsWindowVisible());
    EXPECT_FALSE(contacts->IsWindowVisible()) << "the hidden course's editor";

    // What is typed now goes into the course on screen.
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"Contacts"}));
    auto* secondContacts = dynamic_cast<ContactDlg*>(second.p_contactDlg);
    ASSERT_TRUE(secondContacts && secondContacts->IsWindowVisible());
    TypeInto(*secondContacts, IDC_CON_INTRO, u"Ask your team leader");
    UserInput::Key(VK_ESCAPE);

    // The first course again from the Window menu: its editor with it.
    const CString firstItem = u"1 " + firstFrame->GetWindowText();
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Window", firstItem.GetString()}));
    PumpMessages();
    EXPECT_TRUE(firstFrame->IsWindowVisible());
    EXPECT_TRUE(contacts->IsWindowVisible()) << "the course's editor comes back";
    CString intro;
    contacts->GetDlgItem(IDC_CON_INTRO)->GetWindowText(intro);
    EXPECT_NE(intro.Find(u"Ask the safety desk"), -1);
    EXPECT_FALSE(secondContacts->IsWindowVisible());
}

// The reporting target chosen three times: the course's own test server,
// grading on the server; a learning-management system; the test server
// again, which still grades on the server.
TEST_F(CourseLifeWalk, EachReportingTargetKeepsItsOwnSetting)
{
    CTovrin1Doc& doc = NewCourse([](CWnd& page) { UserInput::CloseBox(&page); });
    // Chooses the target whose text starts with `text` with the keyboard
    // in the list, and presses OK.
    const auto choose = [](CWnd& dialog, const CString& text, std::function<void(CWnd&)> then) {
        auto* targets = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_REP_CHOICE));
        ASSERT_NE(targets, nullptr);
        int wanted = -1;
        for (int i = 0; i < targets->GetCount() && wanted < 0; ++i) {
            CString entry;
            targets->GetLBText(i, entry);
            if (entry.Left(text.GetLength()) == text)
                wanted = i;
        }
        ASSERT_GE(wanted, 0) << text.ToUtf8();
        targets->SetFocus();
        while (targets->GetCurSel() != wanted) {
            const int before = targets->GetCurSel();
            UserInput::Key(before < wanted ? VK_DOWN : VK_UP);
            ASSERT_NE(targets->GetCurSel(), before);
        }
        if (then)
            then(dialog);
        UserInput::ClickMiddle(dialog.GetDlgItem(IDOK));
    };
    const CString server = LoadResString(15863);
    const struct {
        CString target;
        std::function<void(CWnd&)> then;
    } rounds[] = {
        {server, [](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDC_REP_MODE2)); }},
        {u"SCORM 1.2", nullptr},
        {server,
         [](CWnd& dialog) {
             EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_REP_MODE2), BST_CHECKED) << "graded on the server";
             EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_REP_MODE1), BST_UNCHECKED);
         }},
    };
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.target.ToUtf8());
        ModalScript script;
        script.Expect(IDD_REPORTING).Do([&](CWnd& dialog) { choose(dialog, round.target, round.then); });
        ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Tests", u"&Reporting..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(doc.p_testInfo, nullptr);
    EXPECT_EQ(doc.p_testInfo->iServer, 2);
    EXPECT_EQ(doc.p_testInfo->iReportKind, 0);
}

} // namespace
