// The course layout options: how the course head's numbers are shown and
// stored (sign, glossary width, frame borders, boxes without a number), the
// layout pictures and captions of the frameless choices, Cancel, and the
// command that marks the look changed.

#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "model/elements/cClassHead.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/classopts.h"
#include "settings/ClassLayout.h"
#include "settings/ClassOptDlg.h"
#include "settings/SettingsLaunchers.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Each case goes from the course head to the form with Read, takes what is typed, and goes back
// with Store into the same head. That head still holds the old numbers, which is what lets a box
// without a number keep its value.
TEST(ClassLayoutTest, ShownAndStoredValues)
{
    // A width of -150 is shown as 150 with the minus sign chosen and stored as -150 again, but -1
    // is shown as a plain 1 and comes back as 1. A glossary width of -1 shows the side width, 128,
    // and is stored as -1; typing -128 beside a side width of 128 gives -1 too. The option 123456
    // is cut to 12345.
    struct Case {
        const char* name;
        int sideWidth, glossWidth;
        // What the form shows.
        const char16_t* width;
        int negative;
        const char16_t* gloss;
        // Typed before OK (null: as shown).
        const char16_t* typedGloss;
        const char16_t* typedOption;
        // Stored.
        int storedSide, storedGloss, storedOption;
    } cases[] = {
        {"negative side width", -150, 100, u"150", 1, u"100", nullptr, nullptr, -150, 100, 0},
        {"-1 is not the other placement", -1, 100, u"1", 0, u"100", nullptr, nullptr, 1, 100, 0},
        {"glossary as wide as the side bar", 128, -1, u"128", 0, u"128", nullptr, nullptr, 128, -1, 0},
        {"a typed glossary of the side width", 128, 90, u"128", 0, u"90", u"-128", nullptr, 128, -1, 0},
        {"only five characters of a frame option", 128, 90, u"128", 0, u"90", nullptr, u"123456", 128, 90, 12345},
        {"no number keeps the values", 128, 90, u"128", 0, u"90", u"wide", u"yes", 128, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cClassHead head;
        head.iSideWidth = c.sideWidth;
        head.iGlossWidth = c.glossWidth;
        head.iIndexBorder = 0;
        ClassLayoutForm form = ClassLayoutForm::Read(head);
        EXPECT_EQ(form.width, CString(c.width));
        EXPECT_EQ(form.negative, c.negative);
        EXPECT_EQ(form.glossWidth, CString(c.gloss));
        if (c.typedGloss)
            form.glossWidth = c.typedGloss;
        if (c.typedOption)
            form.options[0] = c.typedOption;
        form.Store(head);
        EXPECT_EQ(head.iSideWidth, c.storedSide);
        EXPECT_EQ(head.iGlossWidth, c.storedGloss);
        EXPECT_EQ(head.iIndexBorder, c.storedOption);
    }
}

// With frames on, Read reports both choices as 0 although the head holds 1 for each. The picture
// offset follows the same rule: 0 with frames, otherwise 11 for the first choice plus 22 for the
// second, so both together give 33.
TEST(ClassLayoutTest, FramelessChoicesCountOnlyWithoutFrames)
{
    cClassHead head;
    head.iFrameless = 0;
    head.iFramelessMode = 1;
    head.iFramelessMode2 = 1;
    ClassLayoutForm form = ClassLayoutForm::Read(head);
    EXPECT_EQ(form.choiceA, 0);
    EXPECT_EQ(form.choiceB, 0);
    struct Case {
        int frameless, a, b, offset;
    } cases[] = {{0, 1, 1, 0}, {1, 0, 0, 0}, {1, 1, 0, 11}, {1, 0, 1, 22}, {1, 1, 1, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(LayoutPictureOffset(c.frameless, c.a, c.b), c.offset);
}

class ClassOptDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resources are loaded before a course is made or a dialog opened; ASSERT ends SetUp
        // at the first failure.
        ASSERT_TRUE(LoadResources());
        ASSERT_TRUE(doc.NewCourse());
        // Cleared last, so that the modified flag the tests look at comes from the dialog and not
        // from making the course.
        doc.SetModifiedFlag(FALSE);
    }
    CTovrin1Doc doc;
};

// One dialog is switched back and forth, and the open window is checked after each switch:
// pictures, captions, and which controls are shown or enabled. The head is looked at once OK has
// closed it.
TEST_F(ClassOptDlgTest, FramelessTurnsPicturesCaptionsAndHidesTheFrameOptions)
{
    cClassHead& head = *doc.CourseHead();
    head.iFrameless = 0;
    // The negative width makes the dialog open with the minus sign chosen; pressing plus later is
    // then enough to store 150 without typing a width.
    head.iSideWidth = -150;
    ClassOptDlg dialog;
    dialog.pDoc = &doc;
    ModalScript script;
    script.Expect(IDD_CLASS_OPTIONS)
        .Do([&](CWnd& w) {
            EXPECT_EQ(dialog.PictureId(0), 1216);
            EXPECT_EQ(dialog.PictureId(10), 1226);
            EXPECT_TRUE(w.GetDlgItem(IDC_LAYOUT_OPTION1)->IsWindowVisible());
            EXPECT_FALSE(w.GetDlgItem(IDC_LAYOUT_A1)->IsWindowEnabled());
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_LAYOUT_SIGN_MINUS), static_cast<UINT>(BST_CHECKED));
        })
        .Press(IDC_LAYOUT_FRAMELESS)
        .Press(IDC_LAYOUT_A1)
        .Do([&](CWnd& w) {
            // The first choice moves the pictures by 11, from 1216 to 1227 and from 1226 to 1237,
            // the offset LayoutPictureOffset gives for frameless with that choice alone.
            EXPECT_EQ(dialog.PictureId(0), 1227);
            EXPECT_EQ(dialog.PictureId(10), 1237);
            EXPECT_FALSE(w.GetDlgItem(IDC_LAYOUT_OPTION1)->IsWindowVisible());
            // The side bar across the top is measured down, the service
            // bar still across.
            CString side;
            CString service;
            w.GetDlgItemText(IDC_LAYOUT_SIDE_LABEL, side);
            w.GetDlgItemText(IDC_LAYOUT_SERV_LABEL, service);
            EXPECT_EQ(side, u"Side bar Height (pixels)");
            EXPECT_EQ(service, u"Service bar Height (pixels)");
        })
        .Press(IDC_LAYOUT_B1)
        .Do([](CWnd& w) {
            CString service;
            w.GetDlgItemText(IDC_LAYOUT_SERV_LABEL, service);
            EXPECT_EQ(service, u"Service bar Width (pixels)");
        })
        .Press(IDC_LAYOUT_FRAMELESS)
        .Do([&](CWnd&) { EXPECT_EQ(dialog.PictureId(0), 1216); })
        .Press(IDC_LAYOUT_SIGN_PLUS)
        .Press(IDC_LAYOUT_FRAME_FIRST + 2)
        .Do([](CWnd& w) { EXPECT_EQ(w.IsDlgButtonChecked(IDC_LAYOUT_FRAME_FIRST), static_cast<UINT>(BST_UNCHECKED)); })
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(head.iSideWidth, 150);
    // The stored frame number is the distance of the pressed button from IDC_LAYOUT_FRAME_FIRST,
    // here 2.
    EXPECT_EQ(head.iFrame, 2);
    EXPECT_EQ(head.iFrameless, 0);
    // The choice is stored even with frames.
    EXPECT_EQ(head.iFramelessMode, 1);
    EXPECT_TRUE(doc.IsModified());
}

// The command sets iStyleChanged even when the dialog is cancelled, while the head and the
// modified flag stay as they were.
TEST_F(ClassOptDlgTest, CancelChangesNothingButTheCommandMarksTheLookChanged)
{
    cClassHead& head = *doc.CourseHead();
    const int side = head.iSideWidth;
    DocLaunchers launchers;
    RegisterSettingsLaunchers(launchers);
    DocLaunchersScope scope(launchers);
    for (const bool escape : {false, true}) {
        // Reset in each round, or the 1 left by the Cancel round would hide a missing mark in the
        // Escape round.
        doc.iStyleChanged = 0;
        ModalScript script;
        auto& answer = script.Expect(IDD_CLASS_OPTIONS).SetText(IDC_LAYOUT_SIDE_WIDTH, u"300").Press(IDC_LAYOUT_FRAMELESS);
        if (escape)
            answer.Key(VK_ESCAPE);
        else
            answer.Press(IDCANCEL);
        ASSERT_TRUE(RunDocCommand(doc, 16050));
        EXPECT_EQ(head.iSideWidth, side);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.iStyleChanged, 1);
    }
}

// With LXR_RENDER_DIR set (make render): the frameless layout.
TEST_F(ClassOptDlgTest, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    const std::string path = std::string(dir) + "/course-layout.png";
    ClassOptDlg dialog;
    dialog.pDoc = &doc;
    ModalScript script;
    script.Expect(IDD_CLASS_OPTIONS).Press(IDC_LAYOUT_FRAMELESS).Press(IDC_LAYOUT_B1).Do([&](CWnd& w) {
        EXPECT_EQ(w.IsDlgButtonChecked(IDC_LAYOUT_B0), static_cast<UINT>(BST_UNCHECKED));
        CBitmap picture;
        // ASSERT inside the lambda leaves the lambda and not the test, so the Escape step still
        // runs and closes the modal window after a failed picture.
        ASSERT_TRUE(w.RenderToBitmap(picture));
        ASSERT_TRUE(picture.SaveAsPng(CString::FromUtf8(path)));
        std::printf("rendered %s\n", path.c_str());
    }).Key(VK_ESCAPE);
    dialog.DoModal();
}

} // namespace
