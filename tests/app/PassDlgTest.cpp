// The range, export and encoding dialogs of the whole-course passes: which
// controls each choice enables, what OK hands back, and (with
// LXR_RENDER_DIR set) each dialog as the author sees it.

#include "DlgItemEnabled.h"
#include "app/CourseRangeDlg.h"
#include "app/EncodingDlg.h"
#include "app/ItemRangeDlg.h"
#include "app/TextExportDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/passes.h"
#include "support/RenderForReview.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test builds a dialog object, queues its answers in a ModalScript and then calls DoModal,
// which runs those steps while the dialog is open. The script therefore has to be filled before
// DoModal. Checks inside Do steps look at live controls; checks after DoModal read the members
// that the closed dialog left behind.
class PassDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
    }
};

TEST_F(PassDlg, EachCourseRangeChoiceEnablesItsOwnGroups)
{
    CourseRangeDlg dlg;
    ModalScript script;
    script.Expect(IDD_COURSE_RANGE)
        .Do([](CWnd& w) {
            // No choice has been pressed yet, and controls of both groups are off.
            EXPECT_FALSE(Enabled(w, IDC_RANGE_LOGOS));
            EXPECT_FALSE(Enabled(w, IDC_RANGE_FAQ));
            EXPECT_FALSE(Enabled(w, IDC_RANGE_ALL_SETTINGS));
        })
        .Press(IDC_RANGE_CONTENT)
        .Do([](CWnd& w) {
            EXPECT_FALSE(Enabled(w, IDC_RANGE_CSS));
            EXPECT_TRUE(Enabled(w, IDC_RANGE_CONTACTS));
        })
        .Check(IDC_RANGE_GLOSS)
        .Press(IDC_RANGE_SETTINGS)
        .Do([](CWnd& w) {
            // Changing the choice swaps the groups: the glossary box goes grey although the step
            // before ticked it.
            EXPECT_TRUE(Enabled(w, IDC_RANGE_USERS));
            EXPECT_FALSE(Enabled(w, IDC_RANGE_GLOSS));
        })
        .Press(IDC_RANGE_ALL_SETTINGS)
        .Press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.iRangeMode, 1);
    // The script ticks none of these six itself; the one press of IDC_RANGE_ALL_SETTINGS sets
    // them.
    for (int value : {dlg.bRangeLogos, dlg.bRangeLayout, dlg.bRangeCourse, dlg.bRangeTests, dlg.bRangeCss,
                      dlg.bRangeUsers})
        EXPECT_EQ(value, 1);
    // Greying a box does not clear it, so a set bRangeGloss alone does not tell that the content
    // choice was in force; iRangeMode does.
    EXPECT_EQ(dlg.bRangeGloss, 1) << "checked earlier, kept";
    EXPECT_EQ(dlg.bRangeFaq, 0);
}

TEST_F(PassDlg, TheItemRangeSpeaksOfPagesOrChapters)
{
    for (int page : {0, 1}) {
        ItemRangeDlg dlg;
        // Set before DoModal, because the first step already reads the label that depends on it.
        dlg.bPage = page;
        ModalScript script;
        script.Expect(IDD_ITEM_RANGE)
            .Do([page](CWnd& w) {
                CString text;
                w.GetDlgItemText(IDC_ITEM_ON, text);
                // With bPage 0 the expected text is the string whose id equals the control's own
                // id; with 1 it is string 14826.
                EXPECT_EQ(text, LoadResString(page ? 14826 : IDC_ITEM_ON));
            })
            .Press(IDC_ITEM_ON)
            .Press(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.iChoice, 1);
    }
}

TEST_F(PassDlg, TheExportPartsAreChosenOnlyWithTheThirdChoice)
{
    TextExportDlg dlg;
    ModalScript script;
    script.Expect(IDD_TEXT_EXPORT)
        .Do([](CWnd& w) { EXPECT_FALSE(Enabled(w, IDC_EXPORT_FAQ)); })
        .Press(IDC_EXPORT_CHOSEN)
        .Do([](CWnd& w) { EXPECT_TRUE(Enabled(w, IDC_EXPORT_FAQ)); })
        .Check(IDC_EXPORT_CONTACTS)
        .Press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Choices count from 0, so the third comes back as 2.
    EXPECT_EQ(dlg.iChoice, 2);
    EXPECT_EQ(dlg.bContacts, 1);
    EXPECT_EQ(dlg.bFaq, 0);
}

TEST_F(PassDlg, TheEncodingDialogStartsAtTheCurrentEncoding)
{
    EncodingDlg dlg;
    // iChoice works both ways: 2 going in checks the Unicode button, and pressing UTF-8 brings 1
    // out.
    dlg.iChoice = 2;
    ModalScript script;
    script.Expect(IDD_ENCODING)
        .Do([](CWnd& w) { EXPECT_EQ(w.IsDlgButtonChecked(IDC_ENCODING_UNICODE), static_cast<UINT>(BST_CHECKED)); })
        .Press(IDC_ENCODING_UTF8)
        .Press(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.iChoice, 1);
}

// With LXR_RENDER_DIR set (make render): the four dialogs as shown.
TEST_F(PassDlg, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    ModalScript script;
    CourseRangeDlg course;
    // Settings is pressed first so that the picture shows that group enabled. Escape ends the run,
    // and no result is read.
    script.Expect(IDD_COURSE_RANGE).Press(IDC_RANGE_SETTINGS).Do(RenderStep("course-range.png")).Key(VK_ESCAPE);
    course.DoModal();
    ItemRangeDlg item;
    item.bPage = 1;
    script.Expect(IDD_ITEM_RANGE).Do(RenderStep("item-range.png")).Key(VK_ESCAPE);
    item.DoModal();
    TextExportDlg text;
    script.Expect(IDD_TEXT_EXPORT).Do(RenderStep("text-export.png")).Key(VK_ESCAPE);
    text.DoModal();
    EncodingDlg encoding;
    script.Expect(IDD_ENCODING).Do(RenderStep("encoding.png")).Key(VK_ESCAPE);
    encoding.DoModal();
}

} // namespace
