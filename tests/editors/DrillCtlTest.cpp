// A drill-down through its controller: the link options and the controls
// they enable, the head's picture, what a store writes into the head, and
// the roll-over picture with real files in the course's working folder.

#include "ActivityKit.h"
#include "editors/DrillCtl.h"
#include "platform/core/FileSystem.h"
#include "support/TinyPicture.h"

#include <filesystem>

namespace {

using namespace activitykit;

// Builds a course from a string of letters, opens a controller on its drill-down and checks what
// it leaves in its own options, in the elements of the document's list and in the files on disk.
// Open must come before Head, which finds the head through the controller's run. Dialog answers
// wait in ui and message box answers in boxes, so a test queues them before the call that asks.
// Steps of one test share the document, and later ones build on what earlier ones left.
class DrillCtlTest : public ActivityTest {
protected:
    // Replaces the controller held in ctl, so a reference from an earlier call must not be used
    // after the next one.
    DrillCtl& Open(const std::string& letters)
    {
        ctl = std::make_unique<DrillCtl>(*doc, Build(letters, DDHEAD), ui);
        ctl->Open();
        return *ctl;
    }
    cDDHead& Head() { return *static_cast<cDDHead*>(doc->lstElem.GetAt(ctl->run.posHead)); }
    bool Exists(const CString& path) const { return std::filesystem::exists(path.ToUtf8()); }
    std::unique_ptr<DrillCtl> ctl;
};

TEST_F(DrillCtlTest, LinkOptionsEnableTheirControls)
{
    // Remove needs both a picture link and a name: kind 1 with a.png enables it, kind 0 with the
    // same name does not. An outside link switches the rows off, and of its new window and parent
    // frame options the one that is set disables the other.
    const struct {
        int linkKind, linkBox, outside, newWindow, parentFrame;
        const char* rollOver;
        // picture, remove, box, address, parent frame, new window, rows
        std::array<bool, 7> states;
    } cases[] = {
        {0, 0, 0, 0, 0, "", {false, false, false, false, false, true, true}},
        {1, 0, 0, 0, 0, "", {true, false, false, false, false, true, true}},
        {1, 0, 0, 0, 0, "a.png", {true, true, false, false, false, true, true}},
        {0, 0, 0, 0, 0, "a.png", {false, false, false, false, false, true, true}},
        {0, 1, 0, 0, 0, "", {false, false, true, false, false, true, true}},
        {0, 0, 1, 0, 0, "", {false, false, false, true, true, true, false}},
        {0, 0, 1, 1, 0, "", {false, false, false, true, false, true, false}},
        {0, 0, 1, 0, 1, "", {false, false, false, true, true, false, false}},
    };
    DrillCtl& dd = Open("PDi");
    for (const auto& c : cases) {
        dd.options.linkKind = c.linkKind;
        dd.options.linkBox = c.linkBox;
        dd.options.outside = c.outside;
        dd.options.newWindow = c.newWindow;
        dd.options.parentFrame = c.parentFrame;
        dd.options.rollOver = CString::FromUtf8(c.rollOver);
        const DrillCtl::States s = dd.LinkStates();
        const std::array<bool, 7> got = {s.picture, s.removeRollOver, s.box,     s.address,
                                         s.parentFrame, s.newWindow,  s.rows};
        EXPECT_EQ(got, c.states) << c.linkKind << c.linkBox << c.outside << c.newWindow << c.parentFrame;
    }
    // The plain assignments above let any mix stand; the handler keeps the two options apart, so
    // choosing the parent frame clears the new window.
    dd.options.newWindow = 1;
    dd.OnParentFrame(1);
    EXPECT_EQ(dd.options.newWindow, 0);
}

TEST_F(DrillCtlTest, OpeningReadsTheHeadAndStoreWritesItBack)
{
    Build("P", PAGEHEAD);
    auto* head = new cDDHead();
    head->szTitle = u"top";
    head->szText = u"description";
    head->szLabel = u"caption";
    head->clrLink = RGB(1, 2, 3);
    head->iValue1 = 1;
    // iValue2, iOption1 and iOption2 start at 1, so the zeros found at the end must come from the
    // handlers and the store, not from defaults.
    head->iValue2 = 1;
    head->iOption1 = 1;
    head->iOption2 = 1;
    // Opening trims the blanks after the address and on both sides of the picture name. A store
    // does not trim: "typed  " reaches szUrl with both of its trailing blanks.
    head->szUrl = u"https://example.org   ";
    head->szUrl2 = u" over.png ";
    const POSITION at = doc->lstElem.AddTail(head);
    doc->lstElem.AddTail(new cDDTxt());
    DrillCtl dd(*doc, at, ui);
    dd.Open();
    EXPECT_EQ(dd.head[0], CString(u"top"));
    EXPECT_EQ(dd.head[1], CString(u"description"));
    EXPECT_EQ(dd.head[2], CString(u"caption"));
    EXPECT_EQ(dd.options.color, RGB(1, 2, 3));
    EXPECT_EQ(dd.options.url, CString(u"https://example.org"));
    EXPECT_EQ(dd.options.rollOver, CString(u"over.png"));
    EXPECT_FALSE(dd.LinkStates().rows);
    dd.head[2] = u"new caption";
    dd.OnUrlLink(0);
    dd.OnLinkKind(0);
    dd.OnParentFrame(1);
    dd.options.url = u"typed  ";
    dd.StoreTexts();
    EXPECT_EQ(head->szLabel, CString(u"new caption"));
    EXPECT_EQ(head->iOption1, 0);
    EXPECT_EQ(head->iValue2, 0);
    EXPECT_EQ(head->iOption2, 0);
    EXPECT_EQ(head->iOption3, 1);
    EXPECT_EQ(head->szUrl, CString(u"typed  "));
}

TEST_F(DrillCtlTest, TheHeadFigureSitsRightAfterTheHeadAndTheHeadingAfterIt)
{
    DrillCtl& dd = Open("PDiTf");
    // The second number asks for a picture and the third for a sound. A run that finds no answer
    // queued counts as cancelled, which the second OnHeadFigure below relies on.
    ui.answers.push_back({0, 1, 0});
    dd.OnHeadFigure();
    EXPECT_EQ(Layout(), "PDfiTf");
    EXPECT_EQ(ui.runs[0].iMode, 0);
    EXPECT_EQ(ui.runs[0].p_audio, nullptr);
    dd.OnPageHead();
    EXPECT_EQ(Layout(), "PDfhiTf");
    dd.OnHeadFigure();  // cancelled: the figure stays
    EXPECT_EQ(Layout(), "PDfhiTf");
    ui.answers.push_back({0, 0, 0});
    dd.OnHeadFigure();
    EXPECT_EQ(Layout(), "PDhiTf");
    // The controller's pointer has to be cleared with the element, or it would still name a figure
    // that has left the list.
    EXPECT_EQ(dd.headMedia.fig, nullptr);
}

TEST_F(DrillCtlTest, TheRollOverPictureIsCopiedUnderItsCleanName)
{
    ASSERT_FALSE(doc->szTempDir.IsEmpty());
    folder.WriteFile(u"pictures/My Roll (1).PNG", kTinyPng);
    folder.WriteFile(u"pictures/second.png", kTinyPng);
    DrillCtl& dd = Open("PDi");
    ASSERT_TRUE(dd.SetRollOver(folder(u"pictures/My Roll (1).PNG")));
    // The name is put in lower case, and the blank and both brackets become underscores, which
    // gives two in a row before the 1.
    EXPECT_EQ(dd.options.rollOver, CString(u"my_roll__1_.png"));
    EXPECT_EQ(Head().szUrl2, CString(u"my_roll__1_.png"));
    EXPECT_TRUE(Exists(doc->szTempDir + u"my_roll__1_.png"));
    EXPECT_EQ(doc->szPictDir, folder(u"pictures/"));
    EXPECT_EQ(boxes.Count(), 0);

    // The working folder now holds an old picture, so replacing it raises a yes/no question. Yes
    // deletes that copy and leaves the author's own file in pictures alone.
    boxes.Answer(IDYES);
    ASSERT_TRUE(dd.SetRollOver(folder(u"pictures/second.png")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_FALSE(Exists(doc->szTempDir + u"my_roll__1_.png"));
    EXPECT_TRUE(Exists(doc->szTempDir + u"second.png"));
    EXPECT_TRUE(Exists(folder(u"pictures/My Roll (1).PNG")));
}

TEST_F(DrillCtlTest, AFailedCopyIsReportedAndKeepsTheOldName)
{
    folder.WriteFile(u"pictures/old.png", kTinyPng);
    DrillCtl& dd = Open("PDi");
    ASSERT_TRUE(dd.SetRollOver(folder(u"pictures/old.png")));
    EXPECT_FALSE(dd.SetRollOver(folder(u"pictures/missing.png")));
    // The one box is the report about missing.png, so no question about deleting old.png was
    // raised.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"missing.png"), -1);
    EXPECT_EQ(dd.options.rollOver, CString(u"old.png"));
    EXPECT_EQ(Head().szUrl2, CString(u"old.png"));
    EXPECT_TRUE(Exists(doc->szTempDir + u"old.png"));
}

TEST_F(DrillCtlTest, AChosenFileThatIsNoPictureIsRefusedWithAWord)
{
    folder.WriteFile(u"pictures/old.png", kTinyPng);
    // The name ends in .png like the accepted ones, so the refusal has to come from the content.
    folder.WriteFile(u"pictures/notes.png", "a text, not a picture\n");
    DrillCtl& dd = Open("PDi");
    ASSERT_TRUE(dd.SetRollOver(folder(u"pictures/old.png")));
    EXPECT_FALSE(dd.SetRollOver(folder(u"pictures/notes.png")));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"cannot be read as a picture"), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(Head().szUrl2, CString(u"old.png"));
    EXPECT_FALSE(Exists(doc->szTempDir + u"notes.png"));
}

TEST_F(DrillCtlTest, CraftedOrSharedOldNamesDeleteNothingOutsideOrInUse)
{
    folder.WriteFile(u"outside.png", "outside");
    folder.WriteFile(u"pictures/new.png", kTinyPng);
    folder.WriteFile(u"pictures/other.png", kTinyPng);
    // A crafted name reaching out of the working folder: only its last
    // component inside the folder could ever go.
    DrillCtl& dd = Open("PDi");
    Head().szUrl2 = u"../../../outside.png";
    dd.Open();
    // Yes is the answer to a deletion question here, so outside.png stays because of the
    // controller's own rule and not because of the answer.
    boxes.Answer(IDYES);
    ASSERT_TRUE(dd.SetRollOver(folder(u"pictures/new.png")));
    EXPECT_TRUE(Exists(folder(u"outside.png")));
    EXPECT_EQ(Head().szUrl2, CString(u"new.png"));

    // A second drill-down naming the same picture keeps it.
    Build("Di", PAGEHEAD);
    // Build appends, so the list reads PDiDi: five elements, and index 5 - 2 = 3 is the second D.
    static_cast<cDDHead*>(doc->lstElem.GetAt(doc->lstElem.FindIndex(doc->lstElem.GetCount() - 2)))->szUrl2 =
        u"new.png";
    boxes.Answer(IDYES);
    ASSERT_TRUE(dd.SetRollOver(folder(u"pictures/other.png")));
    EXPECT_TRUE(Exists(doc->szTempDir + u"new.png"));

    // Answering no keeps the file, but the head still loses the name.
    boxes.Answer(IDNO);
    dd.RemoveRollOver();
    EXPECT_TRUE(Exists(doc->szTempDir + u"other.png"));
    EXPECT_TRUE(Head().szUrl2.IsEmpty());
    EXPECT_FALSE(dd.LinkStates().removeRollOver);
}

} // namespace
