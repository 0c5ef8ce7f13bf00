// The set dialog through the modal script: name cleaning, a new set, an
// existing one replaced after the question, the standard name refused, a
// failed save keeping the dialog open, and Enter not ending it.

#include "AppearanceTest.h"
#include "appearance/GraphSetDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/GraphicsSetList.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives GraphSetDlg through its real modal loop against a temporary folder that holds one program
// set, "sea", and a course with one picture of its own in slot 38. A test queues its ModalScript
// steps and box answers first, because DoModal returns only when the dialog has ended. The results
// are then read from three places: the dialog's fields, the recorded message boxes and the files
// under the user's data folder.
class GraphSetDlgTest : public AppearanceTest {
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        folder.WriteFile(u"prog/images/backbtn0.png", "std");
        folder.WriteFile(u"prog/images/sea/graphics.lst", "Sea\n0 0\n.gif\n");
        folder.WriteFile(u"course/images/mine.png", "mine");
        set.Reset();
        set.iFrom[38] = cGraphSet::FROM_AUTHOR;
        set.szFile[38] = u"mine.png";
        doc.p_graphSet = &set;
        dialog.pDoc = &doc;
        dialog.szSets = {u"(Standard)", u"sea"};
        // The count is kept apart from the szSets array, so a change to one needs the other: two
        // names, nSets 2.
        dialog.nSets = 2;
    }
    // The set is a member of this class and is destroyed before the inherited doc, so the pointer
    // is cleared while both still exist.
    void TearDown() override { doc.p_graphSet = nullptr; }
    // Saved sets land under the data home and not in prog/; the trailing slash lets a file name be
    // appended directly.
    CString UserSet(const CString& name) { return folder.DataHome() + u"/norvale/prog/images/" + name + u"/"; }
    cGraphSet set;
    GraphSetDlg dialog;
    MessageBoxRecorder boxes;
};

TEST_F(GraphSetDlgTest, ANewNameIsCleanedAndSaved)
{
    std::string shown;
    ModalScript script;
    script.Expect(IDD_GRAPHSET)
        .Do([](CWnd& w) { EXPECT_FALSE(w.GetDlgItem(IDC_GRAPHSET_SAVE)->IsWindowEnabled()); })
        .SetText(IDC_GRAPHSET_NAME, u" my set/one")
        .Do([&shown](CWnd& w) {
            CString text;
            w.GetDlgItemText(IDC_GRAPHSET_NAME, text);
            // Kept outside the lambda, so the cleaned name can still be compared after the dialog
            // has closed.
            shown = text.ToUtf8();
            EXPECT_TRUE(w.GetDlgItem(IDC_GRAPHSET_SAVE)->IsWindowEnabled());
            EXPECT_FALSE(w.GetDlgItem(IDC_GRAPHSET_REPLACE)->IsWindowEnabled());
        })
        .Key(VK_RETURN)
        .Check(IDC_GRAPHSET_KEEP_OWN)
        .Press(IDC_GRAPHSET_SAVE);
    // Enter is pressed before the check box and Save, so iKeepOwn being 1 and the saved file show
    // that the dialog outlived it.
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("my_set_one", shown);
    EXPECT_EQ(3, dialog.nSets);
    EXPECT_EQ(CString(u"my_set_one"), dialog.szSets.back());
    EXPECT_EQ(1, dialog.iKeepOwn);
    EXPECT_EQ("mine", ReadBytes(UserSet(u"my_set_one") + u"mine.png"));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"my_set_one"));
}

TEST_F(GraphSetDlgTest, AnExistingSetIsReplacedAfterTheQuestion)
{
    // Answers are used in order: No leaves the dialog open with nothing written, then Yes lets the
    // second press of Save through.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    ModalScript script;
    script.Expect(IDD_GRAPHSET)
        .SetText(IDC_GRAPHSET_NAME, u"SEA")
        .Do([](CWnd& w) { EXPECT_TRUE(w.GetDlgItem(IDC_GRAPHSET_REPLACE)->IsWindowEnabled()); })
        .Press(IDC_GRAPHSET_SAVE)
        .Do([this](CWnd&) { EXPECT_FALSE(PathExists(UserSet(u"sea") + u"graphics.lst")); })
        .Press(IDC_GRAPHSET_SAVE);
    EXPECT_EQ(IDOK, dialog.DoModal());
    // Typing "SEA" matched "sea" despite the case, so no name was added: nSets ends at 1, the
    // position of "sea" in szSets, where a new name gives 3.
    EXPECT_EQ(1, dialog.nSets);
    EXPECT_EQ(3, boxes.Count());
    GraphicsSetList list;
    ASSERT_TRUE(ReadGraphicsSetList(UserSet(u"sea") + u"graphics.lst", list));
    EXPECT_EQ(CString(u"mine.png"), list.names[38]);
}

TEST_F(GraphSetDlgTest, TheStandardNameAndAFailedSaveKeepTheDialogOpen)
{
    // A plain file already has the name the set's folder needs, so the folder can't be made and
    // the save fails.
    folder.WriteFile(u"data/norvale/prog/images/blocked", "a file where the folder goes");
    ModalScript script;
    script.Expect(IDD_GRAPHSET)
        .SetText(IDC_GRAPHSET_NAME, u"(standard)")
        .Press(IDC_GRAPHSET_SAVE)
        .SetText(IDC_GRAPHSET_NAME, u"blocked")
        .Press(IDC_GRAPHSET_SAVE)
        .Press(IDC_GRAPHSET_CLOSE);
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // One box for each refused Save, in script order; the first shows that "(standard)" is matched
    // to "(Standard)" whatever its case.
    ASSERT_EQ(2, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"(standard)"));
    EXPECT_NE(-1, boxes[1].text.Find(UserSet(u"blocked")));
    EXPECT_EQ(2, dialog.nSets);
}

} // namespace
