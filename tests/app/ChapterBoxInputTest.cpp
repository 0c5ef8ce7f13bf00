// The tool bar's chapter box as an author meets it after reopening a course:
// it shows a chapter, never "+" (the entry that adds one), and the tool
// button that edits the chosen chapter opens the chapter the box shows.

#include "MainWindowInput.h"
#include "LxrTestPaths.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "editors/PageDlg.h"
#include "platform/window/ComboBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"

#include <filesystem>

namespace {

using ChapterBoxInput = MainWindowInput;

TEST_F(ChapterBoxInput, AReopenedCourseShowsAChapterThatTheToolButtonOpens)
{
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
    for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
        fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
    const CString project = folder(u"SafeLifting.lxt");
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE)); });
        PumpMessages();
    }

    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();

    // Opened, closed and opened again: each opening shows chapter 1.
    for (const char* round : {"opened", "reopened"}) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Outline(), nullptr);
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_NE(Outline(), nullptr);
        CTovrin1Doc& doc = *Outline()->GetDocument();
        const int chapters = doc.iChapCnt;
        ASSERT_GT(chapters, 1);

        CComboBox& box = Main().m_wndChapBox;
        ASSERT_EQ(box.GetCount(), chapters + 1);
        CString shown;
        if (box.GetCurSel() >= 0)
            box.GetLBText(box.GetCurSel(), shown);
        EXPECT_EQ(shown, CString(u"1"));

        // The tool bar's "edit the chosen chapter" button.
        CToolBar& bar = Main().m_wndToolBar;
        const int button = bar.CommandToIndex(CMainFrame::kCurrentChapterCommand);
        ASSERT_GE(button, 0);
        CRect place;
        bar.GetItemRect(button, &place);
        UserInput::Click(&bar, place.CenterPoint());
        PumpMessages();
        EXPECT_EQ(doc.iChapCnt, chapters) << "no chapter added";
        ASSERT_NE(doc.p_pageDlg, nullptr);
        EXPECT_TRUE(doc.p_pageDlg->IsWindowVisible());
        EXPECT_EQ(doc.p_pageDlg->ctl.iChap, 0);
        UserInput::CloseBox(doc.p_pageDlg);
        ModalScript closing;
        if (doc.IsModified())
            closing.Expect(25839).Press(IDNO);
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
    }
}

} // namespace
