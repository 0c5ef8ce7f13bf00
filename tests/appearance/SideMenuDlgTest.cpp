// The side-menu script dialog through the modal script: what it shows and
// what its three commands leave in the course's, the user's and the
// program's folders.

#include "AppearanceTest.h"
#include "appearance/SideMenuDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Checks which copy of the side-menu script the dialog shows and which copies its save,
// save-as-default and delete commands write or remove. The program's copy is made in SetUp, and
// tests add a course copy where they need one. Run opens the dialog once, notes the text and lets
// the caller add the closing steps, so a second Run shows what the first left on disk.
class SideMenuDlgTest : public AppearanceTest {
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        folder.WriteFile(u"prog/css/sidens4.js", "var menu = 1;\r\nopen()");
    }
    // Runs the dialog, noting the text it shows, then does `last`.
    std::string Run(const std::function<void(ModalScript::Answer&)>& last)
    {
        std::string shown;
        ModalScript script;
        // Noted as the first step, before the caller's steps can change the text.
        auto& answer = script.Expect(IDD_SIDEMENU).Do([&shown](CWnd& w) {
            CString text;
            w.GetDlgItemText(IDC_SIDEMENU_TEXT, text);
            shown = text.ToUtf8();
        });
        last(answer);
        SideMenuDlg dialog;
        dialog.pDoc = &doc;
        dialog.DoModal();
        return shown;
    }
    CString UserDefault() { return folder.DataHome() + u"/norvale/prog/css/sidens4.js"; }
    MessageBoxRecorder boxes;
};

TEST_F(SideMenuDlgTest, SaveWritesTheCoursesCopyFromTheDefault)
{
    const std::string shown = Run([](ModalScript::Answer& a) {
        a.SetText(IDC_SIDEMENU_TEXT, u"var menu = 2;\r\n").Press(IDC_SIDEMENU_SAVE);
    });
    EXPECT_EQ("var menu = 1;\r\nopen()", shown);
    // Line ends are stored as a bare line feed and turned back into CR LF for the edit field, as
    // the second run below shows.
    EXPECT_EQ("var menu = 2;\n", folder.ReadFile(u"course/css/sidens4.js"));
    EXPECT_EQ("var menu = 1;\r\nopen()", folder.ReadFile(u"prog/css/sidens4.js"));
    EXPECT_EQ("var menu = 2;\r\n", Run([](ModalScript::Answer& a) { a.Press(IDCANCEL); }));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(SideMenuDlgTest, SaveAsDefaultGoesToTheUsersFolderAndDropsTheCourseCopy)
{
    folder.WriteFile(u"course/css/sidens4.js", "own\n");
    // The program's copy is read-only here, so saving a default has to work without writing to it.
    SetFileAttributes(folder(u"prog/css/sidens4.js"), FILE_ATTRIBUTE_READONLY);
    Run([](ModalScript::Answer& a) {
        a.SetText(IDC_SIDEMENU_TEXT, u"// \u0107\r\nnew();").Press(IDC_SIDEMENU_SAVE_DEFAULT);
    });
    EXPECT_FALSE(PathExists(folder(u"course/css/sidens4.js")));
    EXPECT_EQ("var menu = 1;\r\nopen()", folder.ReadFile(u"prog/css/sidens4.js"));
    // Compared as raw bytes: the file starts with the UTF-8 byte order mark, and U+0107 becomes C4
    // 87.
    EXPECT_EQ("\xEF\xBB\xBF// \xC4\x87\nnew();", ReadBytes(UserDefault()));
    // With the course copy gone, the user's default is shown ahead of the program's.
    EXPECT_EQ("// \xC4\x87\r\nnew();", Run([](ModalScript::Answer& a) { a.Press(IDCANCEL); }));
}

TEST_F(SideMenuDlgTest, DeleteAsksFirst)
{
    folder.WriteFile(u"course/css/sidens4.js", "own\n");
    // The answers are used in order: No for the first press, Yes for the second.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    Run([](ModalScript::Answer& a) { a.Press(IDC_SIDEMENU_DELETE).Press(IDC_SIDEMENU_DELETE); });
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ(MB_YESNO, boxes[0].type & MB_TYPEMASK);
    EXPECT_FALSE(PathExists(folder(u"course/css/sidens4.js")));
    EXPECT_TRUE(PathExists(folder(u"prog/css/sidens4.js")));
}

TEST_F(SideMenuDlgTest, NeitherCopyReadableStartsEmpty)
{
    DeleteFile(folder(u"prog/css/sidens4.js"));
    EXPECT_EQ("", Run([](ModalScript::Answer& a) { a.Press(IDCANCEL); }));
    ASSERT_EQ(1, boxes.Count());
    // The one message names the program's copy, the last place looked in.
    EXPECT_NE(-1, boxes[0].text.Find(folder(u"prog/css/sidens4.js")));
}

} // namespace
