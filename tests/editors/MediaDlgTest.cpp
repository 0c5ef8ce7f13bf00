// The media dialog as the author meets it: opened from a row of a page the
// outline opened, a file chosen through the file dialog, the values typed,
// closed with Done or Cancel, and the course saved. Then its list of
// accompanying files on its own.

#include "LxrTestPaths.h"
#include "PageRowIds.h"
#include "SampleOutline.h"
#include "document/MediaRun.h"
#include "editors/AudioListDlg.h"
#include "editors/MediaDlg.h"
#include "model/elements/cFigure.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/mediadialog.h"
#include "support/RenderForReview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs the real dialogs from a script: a ModalScript is filled beforehand with the steps for each
// dialog that will open, then one call opens the first and returns only when it has closed.
// Results are then checked in the row's figure, the files on disk or the bytes of the saved
// course. The picture copied in by SetUp has a blank and capitals in its name, so that a stored
// lift_box.png proves the cleaning.
class MediaDlgTest : public SampleOutlineTest {
protected:
    void SetUp() override
    {
        SampleOutlineTest::SetUp();
        ASSERT_TRUE(CreateDirectory(folder(u"pictures")));
        std::filesystem::copy_file(std::filesystem::path(LXR_FIXTURES_DIR) / "content/picture600x300.png",
                                   std::filesystem::path(folder(u"pictures/Lift Box.PNG").ToUtf8()));
    }
};

TEST_F(MediaDlgTest, ARowsPictureChosenThroughTheFileDialogIsCopiedAndStoredByDone)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    ASSERT_GT(dlg.ctl.iRowCnt, 0);
    // The row starts without a figure, so the one found after Done was made by this run of the
    // dialog.
    ASSERT_EQ(dlg.ctl.p_rowFig[0], nullptr);
    {
        ModalScript script;
        script.Expect(IDD_MEDIA)
            .Press(IDC_MEDIA_FILE_BUTTON)
            .SetText(IDC_MEDIA_TEXT, u"Lifting a box")
            .SetText(IDC_MEDIA_WIDTH, u"300")
            .Press(IDC_MEDIA_DONE);
        // The file dialog opens while the media dialog is still up, during the press of its file
        // button; it is listed after it because it opens second.
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Lift Box.PNG")).Return(IDOK);
        dlg.SendMessage(WM_COMMAND, kFirstRowMedia, 0);
        EXPECT_EQ(script.Pending(), 0u);
        // The file dialog inside ends first.
        ASSERT_EQ(script.Runs().size(), 2u);
        EXPECT_EQ(script.Runs()[1].id, static_cast<UINT>(IDD_MEDIA));
        EXPECT_EQ(script.Runs()[1].result, 0);
    }
    ASSERT_NE(dlg.ctl.p_rowFig[0], nullptr);
    EXPECT_EQ(dlg.ctl.p_rowFig[0]->szFile, CString(u"lift_box.png"));
    EXPECT_TRUE(PathExists(doc->szTempDir + u"lift_box.png"));
    // The folder the file was picked from is remembered in the document, with its closing slash.
    EXPECT_EQ(doc->szPictDir, folder(u"pictures/"));
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    const std::string after = SaveAfter();
    EXPECT_NE(after.find("lift_box.png"), std::string::npos);
    EXPECT_NE(after.find("Lifting a box"), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MediaDlgTest, CancelAndEnterLeaveTheSavedCourseByteIdentical)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    // Enter sends IDOK, which this dialog treats like Cancel: neither stores anything. The second
    // pass also needs the first to have left the row empty.
    for (UINT exit : {static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDOK)}) {
        ModalScript script;
        script.Expect(IDD_MEDIA)
            .Press(IDC_MEDIA_FILE_BUTTON)
            .SetText(IDC_MEDIA_TEXT, u"typed and dropped")
            .Select(IDC_MEDIA_KIND, FIG_APPLET)
            .Do([exit](CWnd& w) { w.SendMessage(WM_COMMAND, exit, 0); });
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Lift Box.PNG")).Return(IDOK);
        dlg.SendMessage(WM_COMMAND, kFirstRowMedia, 0);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(dlg.ctl.p_rowFig[0], nullptr) << "the new figure went again";
    }
    EXPECT_FALSE(PathExists(doc->szTempDir + u"lift_box.png"));
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(SaveAfter(), Before());
}

TEST_F(MediaDlgTest, TheRowSpinShowsOneRowAStepAndMovesTheSoundSection)
{
    cFigure figure;
    figure.iKind = FIG_APPLET;
    MediaRun run;
    run.iMode = 4;
    run.p_figure = &figure;
    run.iHasFigure = 1;
    run.szWorkDir = folder(u"");
    int offsets[4] = {};
    {
        ModalScript script;
        script.Expect(IDD_MEDIA).Do([&](CWnd& w) {
            auto& dialog = static_cast<MediaDlg&>(w);
            auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_MEDIA_ROWS_SPIN));
            ASSERT_NE(spin, nullptr);
            // Four steps up show rows 0 to 3. The first two rows leave the sound section at 20,
            // and the third and fourth push it 25 further each, to 45 and 70.
            for (int& offset : offsets) {
                spin->ClickArrow(1);
                offset = dialog.SoundOffset();
            }
            EXPECT_TRUE(dialog.GetDlgItem(IDC_MEDIA_ROW_NAME + 3)->IsWindowVisible());
            EXPECT_FALSE(dialog.GetDlgItem(IDC_MEDIA_ROW_NAME + 4)->IsWindowVisible());
            // Typed into the fourth row just before the step back hides it; Done must store the
            // text although the count is then 3.
            dialog.GetDlgItem(IDC_MEDIA_ROW_VALUE + 3)->SetWindowText(u"kept");
            spin->ClickArrow(-1);
            EXPECT_FALSE(dialog.GetDlgItem(IDC_MEDIA_ROW_NAME + 3)->IsWindowVisible());
        }).Press(IDC_MEDIA_DONE);
        EXPECT_EQ(MediaDialogSlot()(run), 0);
    }
    EXPECT_EQ(offsets[0], 20);
    EXPECT_EQ(offsets[1], 20);
    EXPECT_EQ(offsets[2], 45);
    EXPECT_EQ(offsets[3], 70);
    EXPECT_EQ(figure.iRows, 3);
    EXPECT_EQ(figure.RowValue(3), CString(u"kept")) << "hidden rows are stored too";
}

TEST_F(MediaDlgTest, TheListOfAccompanyingFilesSortsCopiesAndJoins)
{
    folder.WriteFile(u"outside/Zeta.class", "z");
    ASSERT_TRUE(CreateDirectory(folder(u"work")));
    AudioListDlg list(nullptr);
    // Splitting at the bars, trimming and dropping the empty entry leaves three names, sorted to
    // a.GIF, b.gif and c.gif.
    list.szList = u" b.gif |a.GIF||c.gif";
    list.szFolder = folder(u"work/");
    ModalScript script;
    // The first Remove comes before this script has selected anything. Index 1 is then b.gif, so
    // only that name goes, and with Zeta.class added the result is a.GIF, c.gif and Zeta.class.
    script.Expect(IDD_MEDIA_FILES)
        .Do([](CWnd& w) {
            auto& dialog = static_cast<AudioListDlg&>(w);
            ASSERT_EQ(dialog.szNames.GetSize(), 3);
            EXPECT_EQ(dialog.szNames[0], CString(u"a.GIF"));
        })
        .Press(IDC_MEDIA_FILES_ADD)
        .Press(IDC_MEDIA_FILES_REMOVE)
        .Select(IDC_MEDIA_FILES_LIST, 1)
        .Press(IDC_MEDIA_FILES_REMOVE)
        .Press(IDOK);
    // One file dialog returns two files. Only Zeta.class exists outside, so it is copied while
    // b.gif brings the single message box.
    script.Expect(ModalKind::FileDialog).File(folder(u"outside/Zeta.class")).File(folder(u"outside/b.gif")).Return(IDOK);
    EXPECT_EQ(list.DoModal(), IDOK);
    EXPECT_EQ(list.szList, CString(u"a.GIF|c.gif|Zeta.class"));
    EXPECT_EQ(folder.ReadFile(u"work/Zeta.class"), "z");
    EXPECT_TRUE(PathExists(folder(u"outside/Zeta.class")));
    ASSERT_EQ(boxes.Count(), 1) << "the missing b.gif could not be copied";
}

// With LXR_RENDER_DIR set (make render), the media dialog of a page row
// for a picture, an applet and HTML code (media-dialog-0.png, -2, -5) and
// the list of accompanying files (media-files.png).
TEST_F(MediaDlgTest, RenderForReview)
{
    // Without a folder to draw into there is nothing to produce, so an ordinary run skips this
    // test.
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    ModalScript script;
    script.Expect(IDD_MEDIA)
        .Press(IDC_MEDIA_FILE_BUTTON)
        .SetText(IDC_MEDIA_TEXT, u"Lifting a box")
        .Do(RenderStep("media-dialog-0.png"))
        .Select(IDC_MEDIA_KIND, FIG_APPLET)
        .Do([](CWnd& w) {
            auto* spin = static_cast<CSpinButtonCtrl*>(w.GetDlgItem(IDC_MEDIA_ROWS_SPIN));
            for (int i = 0; i < 3; ++i)
                spin->ClickArrow(1);
        })
        .Do(RenderStep("media-dialog-2.png"))
        .Press(IDC_MEDIA_OTHER_FILES)
        .Select(IDC_MEDIA_KIND, FIG_HTML)
        .Do(RenderStep("media-dialog-5.png"))
        .Press(IDCANCEL);
    // Listed in the order they open: the file dialog from the picture button, then the list of
    // accompanying files, whose button is pressed while the kind is still applet.
    script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Lift Box.PNG")).Return(IDOK);
    script.Expect(IDD_MEDIA_FILES).Do(RenderStep("media-files.png")).Press(IDCANCEL);
    dlg.SendMessage(WM_COMMAND, kFirstRowMedia, 0);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace
