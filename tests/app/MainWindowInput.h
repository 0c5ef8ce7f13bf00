#pragma once
// The program started in the test process with its main window shown, for
// tests that act on it through input events only (tests/support/platform/UserInput):
// finding controls by id, nodes by place, and typing over a field.

#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "platform/window/FileDialog.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/UserInput.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/MessageBoxRecorder.h"
#include "support/SampleCoursePath.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A window's descendant by its id, at any depth (tool-bar buttons live
// inside the tool bar).
inline CWnd* Descendant(CWnd* window, UINT id)
{
    for (CWnd* child : window->Children()) {
        if (static_cast<UINT>(child->GetDlgCtrlID()) == id)
            return child;
        if (CWnd* below = Descendant(child, id))
            return below;
    }
    return nullptr;
}

class MainWindowInput : public WithTestFolder {
protected:
    // Started without a project: a new course, and the welcome box posted.
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        app.SetCommandLine({});
        ASSERT_TRUE(app.InitInstance());
        Main().ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        app.CloseAllDocuments(FALSE);
        if (CWnd* main = app.m_pMainWnd)
            main->DestroyWindow();
    }

    CMainFrame& Main() { return *app.GetMainFrame(); }

    // The welcome box's New Course, its title page closed at once, saved by
    // Ctrl+S: a course on disk with no unsaved change. Its path.
    CString NewCourseSavedByKey()
    {
        {
            ModalScript script;
            script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
                UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_NEW));
            });
            script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) { UserInput::CloseBox(&dialog); });
            PumpMessages();
            EXPECT_EQ(script.Pending(), 0u);
        }
        if (!Outline())
            return CString();
        UserInput::Key('S', FCONTROL);
        CTovrin1Doc& course = *Outline()->GetDocument();
        EXPECT_FALSE(course.IsModified());
        return course.GetPathName();
    }

    // The sample course copied into the test folder as `name`, with its
    // file list beside it. The copy's path.
    CString CopySample(const CString& name)
    {
        const CString project = folder(name);
        const std::string list = kSample.substr(0, kSample.size() - 1) + "g";
        CopyFile(CString::FromUtf8(kSample), project, FALSE);
        CopyFile(CString::FromUtf8(list), project.Left(project.GetLength() - 1) + u"g", FALSE);
        return project;
    }

    // The sample course copied into the test folder as `name`, opened from
    // the welcome box's Open, its title page closed by Esc. The copy's path.
    CString OpenSampleCopy(const CString& name)
    {
        const CString project = CopySample(name);
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_OPEN));
        });
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_NE(Outline(), nullptr);
        return project;
    }

    CTov1View* Outline()
    {
        CMDIChildWnd* child = Main().MDIGetActive();
        return child ? dynamic_cast<CTov1View*>(child->GetActiveView()) : nullptr;
    }

    // Clicks into a control of `dialog`, selects all it holds and types
    // over it.
    static void TypeInto(CWnd& dialog, UINT id, const CString& text)
    {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        UserInput::ClickShown(dialog, *control);
        UserInput::Key('A', FCONTROL);
        UserInput::Type(text);
    }

    // A box's text is read, then the button clicked (0: Return, the box's
    // default).
    static std::function<void(CWnd&)> ReadAndAnswer(std::vector<CString>& texts, int button)
    {
        return [&texts, button](CWnd& box) {
            CString text;
            box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
            texts.push_back(text);
            if (button)
                UserInput::ClickMiddle(box.GetDlgItem(button));
            else
                UserInput::Key(VK_RETURN);
        };
    }

    // Boxes' texts, for a failure's message.
    static std::string BoxTexts(const std::vector<CString>& texts)
    {
        std::string all;
        for (const CString& text : texts)
            all += text.ToUtf8() + "\n--\n";
        return all;
    }

    // File Open on the project: `boxes` boxes before the title page read
    // and closed by OK; then, when `titlePage`, the title page closed by
    // Esc, or given `typed` as its owner and closed by its close box. The
    // boxes' texts.
    std::vector<CString> OpenByMenu(const CString& path, int boxes, const CString& typed = CString(),
                                    bool titlePage = true)
    {
        std::vector<CString> texts;
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(path).Return(IDOK);
        for (int box = 0; box < boxes; ++box)
            script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(texts, IDOK));
        if (titlePage)
            script.Expect(IDD_TITLE_PAGE).Do([&typed](CWnd& page) {
                if (typed.IsEmpty()) {
                    UserInput::Key(VK_ESCAPE);
                    return;
                }
                TypeInto(page, IDC_TITLE_OWNER, typed);
                UserInput::CloseBox(&page);
            });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(texts);
        return texts;
    }

    // Ctrl+S in the outline, each box it shows answered in turn (0:
    // Return); the boxes' texts.
    std::vector<CString> SaveByKey(std::initializer_list<int> answers = {})
    {
        std::vector<CString> texts;
        ModalScript script;
        for (const int button : answers)
            script.Expect(IDD_MSGBOX).Do(ReadAndAnswer(texts, button));
        UserInput::Click(&Outline()->tree, CPoint(5, 5));
        UserInput::Key('S', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << BoxTexts(texts);
        return texts;
    }

    // Course > Title Page, `typed` as its owner, closed by its close box.
    void TypeOwner(const CString& typed)
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([&typed](CWnd& page) {
            TypeInto(page, IDC_TITLE_OWNER, typed);
            UserInput::CloseBox(&page);
        });
        ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"&Title Page..."}));
        EXPECT_EQ(script.Pending(), 0u);
    }

    // The next box asks to save the course ("Save changes to …?") and is
    // answered Yes by a click.
    static void ExpectSaveQuestionYes(ModalScript& script)
    {
        script.Expect(IDD_MSGBOX).Do([](CWnd& box) {
            bool asksToSave = false;
            for (CWnd* child : box.Children())
                asksToSave = asksToSave || child->GetWindowText().Find(u"Save changes") >= 0;
            EXPECT_TRUE(asksToSave);
            UserInput::ClickMiddle(box.GetDlgItem(IDYES));
        });
    }

    // The editor tool bar's Close, clicked; whether the dialog went.
    static bool ToolBarClose(CWnd& dialog)
    {
        CWnd* close = Descendant(&dialog, ID_EDITOR_CLOSE);
        if (!close)
            close = Descendant(&dialog, ID_EDITOR_CLOSE_ALT);
        EXPECT_NE(close, nullptr);
        if (close)
            UserInput::ClickMiddle(close);
        return !dialog.IsWindowVisible();
    }

    // F9 in the main window; the folder the output-folder dialog starts
    // in, the dialog cancelled.
    CString OutputDialogStart()
    {
        CString start;
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
            .Do([&start](CWnd& dialog) {
                auto* files = dynamic_cast<CFileDialog*>(&dialog);
                ASSERT_NE(files, nullptr);
                start = files->GetFolderPath();
            })
            .Return(IDCANCEL);
        UserInput::Click(&Outline()->tree, CPoint(5, 5));
        UserInput::Key(VK_F9);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        if (!start.IsEmpty() && start[start.GetLength() - 1] != u'/')
            start += u"/";
        return start;
    }

    CPoint NodeMiddle(HTREEITEM item)
    {
        CRect r;
        EXPECT_TRUE(Outline()->tree.GetItemRect(item, &r, TRUE));
        return r.CenterPoint();
    }

    MessageBoxRecorder boxes;
    CTovrin1App app;
};
