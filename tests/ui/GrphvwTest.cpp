// The picture file dialog: the preview follows the selection by name (one
// or two files, not more), the check box turns it off and on, the OK
// button tells whether the file lies in the course's folder, and an
// unreadable selection is reported once.

#include "UiTestSupport.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/pictures.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/UiLaunchers.h"
#include "ui/grphvw.h"

namespace {

class GrphvwTest : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        grphvw::ResetShared();
        CreateDirectory(folder(u"course"));
        CreateDirectory(folder(u"other"));
        CreateDirectory(folder(u"course-copy"));
        Write(folder(u"course-copy/x.png"), kRed);
        Write(folder(u"course/red.png"), kRed);
        Write(folder(u"course/blue.png"), kBlue);
        Write(folder(u"other/red.png"), kBlue);
        Write(folder(u"course/third.png"), kBlue);
    }
    static void Write(const CString& path, COLORREF colour)
    {
        CBitmap bitmap;
        bitmap.CreateBitmap(40, 30, colour);
        ASSERT_TRUE(bitmap.SaveAsPng(path));
    }
    // Runs the dialog with the actions done while it is open.
    void Run(grphvw& dialog, const std::function<void(CWnd&)>& actions)
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_GRPHVW_PANEL).Do(actions).Return(IDCANCEL);
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
    }
    TestFolder folder;
};

TEST_F(GrphvwTest, PreviewFollowsTheSelectionByName)
{
    grphvw dialog(TRUE);
    Run(dialog, [&](CWnd& panel) {
        EXPECT_EQ(panel.IsDlgButtonChecked(IDC_GRPHVW_CHECK), 1u);
        dialog.SelectFileAsUser(folder(u"course/red.png"));
        EXPECT_EQ(dialog.PreviewCount(), 1);
        EXPECT_EQ(Hex(dialog.PreviewBitmap().GetPixel(5, 5)), Hex(kRed));
        // The same name in another folder is not drawn again.
        dialog.SelectFileAsUser(folder(u"other/red.png"));
        EXPECT_EQ(dialog.PreviewCount(), 1);
        // Two selected: the first is shown; three: none.
        dialog.SelectFilesAsUser({folder(u"course/blue.png"), folder(u"course/red.png")});
        EXPECT_EQ(dialog.PreviewCount(), 2);
        EXPECT_EQ(Hex(dialog.PreviewBitmap().GetPixel(5, 5)), Hex(kBlue));
        EXPECT_EQ(dialog.szSelected, folder(u"course/blue.png"));
        dialog.SelectFilesAsUser({folder(u"course/third.png"), folder(u"course/red.png"), folder(u"course/blue.png")});
        EXPECT_EQ(dialog.PreviewCount(), 2);
        // The check box stops the previews until it is checked again.
        panel.CheckDlgButton(IDC_GRPHVW_CHECK, 0);
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRPHVW_CHECK, BN_CLICKED), 0);
        EXPECT_EQ(dialog.iPreview, 0);
        dialog.SelectFileAsUser(folder(u"course/red.png"));
        EXPECT_EQ(dialog.PreviewCount(), 2);
        panel.CheckDlgButton(IDC_GRPHVW_CHECK, 1);
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRPHVW_CHECK, BN_CLICKED), 0);
        EXPECT_EQ(dialog.PreviewCount(), 3);
        EXPECT_EQ(Hex(dialog.PreviewBitmap().GetPixel(5, 5)), Hex(kRed));
        // A new folder empties the selection.
        dialog.EnterFolderAsUser(folder(u"other"));
        EXPECT_TRUE(dialog.szSelected.IsEmpty());
        EXPECT_TRUE(dialog.GetPathName().IsEmpty());
    });
}

TEST_F(GrphvwTest, OkCaptionTellsWhetherTheFileIsInTheCourse)
{
    grphvw dialog(TRUE);
    dialog.iFolderCaption = 1;
    dialog.szExpectFolder = folder(u"course/");
    Run(dialog, [&](CWnd&) {
        EXPECT_EQ(dialog.GetOkCaption(), LoadResString(IDS_GRPHVW_INSIDE));
        struct Case {
            CString path;
            UINT caption;
        } cases[] = {
            {folder(u"other/red.png"), IDS_GRPHVW_OUTSIDE},
            {folder(u"course/blue.png"), IDS_GRPHVW_INSIDE},
            {folder(u"course-copy/x.png"), IDS_GRPHVW_OUTSIDE},
        };
        for (const Case& c : cases) {
            dialog.SelectFileAsUser(c.path);
            EXPECT_EQ(dialog.GetOkCaption(), LoadResString(c.caption)) << c.path.ToUtf8();
        }
    });
}

TEST_F(GrphvwTest, UnreadableSelectionIsReportedOncePerPath)
{
    MessageBoxRecorder boxes;
    grphvw dialog(TRUE);
    const CString report = LoadResString(24402) + u" " + folder(u"course/missing.png");
    Run(dialog, [&](CWnd& panel) {
        // The preview's own message, every time it is drawn.
        dialog.SelectFileAsUser(folder(u"course/missing.png"));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, report);
        // The paint handler's, once for the path however often it paints.
        Render(panel);
        Render(panel);
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes[1].text, report);
        CString check;
        panel.GetDlgItemText(IDC_GRPHVW_CHECK, check);
        EXPECT_EQ(check, LoadResString(IDC_GRPHVW_CHECK));
    });
}

// The document's picture browser runs this dialog: several files chosen
// come back with their full paths, under the browser's title; Cancel
// gives nothing.
TEST_F(GrphvwTest, PictureBrowserSlotGivesTheChosenFiles)
{
    DocLaunchers launchers;
    RegisterUiLaunchers(launchers);
    ASSERT_TRUE(launchers.pictureFiles);
    const auto choose = [&](INT_PTR answer, PictureChoice& choice) {
        choice.filter = CString(u"Pictures") + u'\0' + u"*.png" + u'\0' + u'\0';
        choice.initialFolder = folder(u"course");
        choice.initialFolder.Replace(u'/', u'\\');
        choice.titleId = 16816;
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_GRPHVW_PANEL)
            .Do([&](CWnd& panel) {
                auto& dialog = dynamic_cast<CFileDialog&>(panel);
                EXPECT_EQ(dialog.GetFolderPath(), folder(u"course"));
            })
            .File(folder(u"course/red.png"))
            .File(folder(u"course/blue.png"))
            .Return(answer);
        CTovrin1Doc doc;
        const bool chosen = launchers.pictureFiles(doc, choice);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.Runs().size(), 1u);
        if (!script.Runs().empty())
            EXPECT_EQ(script.Runs()[0].caption, LoadResString(16816));
        return chosen;
    };
    PictureChoice chosen;
    ASSERT_TRUE(choose(IDOK, chosen));
    ASSERT_EQ(chosen.files.GetSize(), 2);
    EXPECT_EQ(chosen.files[0], folder(u"course/red.png"));
    EXPECT_EQ(chosen.files[1], folder(u"course/blue.png"));
    PictureChoice cancelled;
    EXPECT_FALSE(choose(IDCANCEL, cancelled));
    EXPECT_EQ(cancelled.files.GetSize(), 0);
}

} // namespace
