// The master-course dialog: its list of masters, saving a course as a
// master and applying it to another course, and Cancel changing nothing.

#include "appearance/MasterChoices.h"
#include "appearance/MasterDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TinyPicture.h"
#include "support/TestResources.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests the master list by itself, then the whole dialog around it. The list tests fill the
// program's plan folder and the user's one under DataHome, build a MasterList and compare its
// entries, default index and paths. The dialog tests make small courses in memory, queue their
// answers in a ModalScript before DoModal, and afterwards look at the document, the message boxes
// and the disk. A course needs its folders and its basic elements before the dialog opens, and its
// list is emptied with Clear at the end.
class MasterListTest : public WithTestFolder {
protected:
    CString UserPlan() { return folder.DataHome() + u"/norvale/prog/plan/"; }
};

TEST_F(MasterListTest, ListsBothFoldersSortedAndTheDefaultFromElsewhere)
{
    // Five files must give three entries: notes.txt has the wrong extension, and alpha.lxf and
    // ALPHA.lxf differ only in letter case, so they count as one name.
    for (const char* name : {"prog/plan/Zeta.lxf", "prog/plan/alpha.lxf", "prog/plan/notes.txt",
                             "data/norvale/prog/plan/Mine.lxf", "data/norvale/prog/plan/ALPHA.lxf"})
        folder.WriteFile(CString::FromUtf8(name), "x");
    // No file is written here, yet the list must show this path as its first entry. A bare name
    // that is not found, such as gone.lxf below, adds nothing. The path is also long enough for
    // Display to shorten it.
    const CString outside = folder(u"somewhere/a/rather/long/folder/name/outside.lxf");
    const struct {
        const char* what;
        CString stored;
        std::vector<std::string> entries;
        // The index DefaultIndex must give, 0 also when the default is absent. The match is by
        // name without regard to case: zeta.lxf finds Zeta.lxf at 2, and a path in the program's
        // folder finds Mine.lxf at 1 although that file lies in the user's folder.
        int selected;
    } cases[] = {
        {"no default", CString(), {"ALPHA.lxf", "Mine.lxf", "Zeta.lxf"}, 0},
        {"a default by name", u"zeta.lxf", {"ALPHA.lxf", "Mine.lxf", "Zeta.lxf"}, 2},
        {"a default inside plan/ by its path", folder(u"prog/plan/Mine.lxf"), {"ALPHA.lxf", "Mine.lxf", "Zeta.lxf"}, 1},
        {"a default outside", outside, {outside.ToUtf8(), "ALPHA.lxf", "Mine.lxf", "Zeta.lxf"}, 0},
        {"a default gone", u"gone.lxf", {"ALPHA.lxf", "Mine.lxf", "Zeta.lxf"}, 0},
    };
    for (const auto& c : cases) {
        // A new list for each case, so that the outside entry of one case cannot reach the next.
        MasterList list(folder(u"prog/"));
        list.Build(c.stored);
        std::vector<std::string> entries;
        for (const CString& entry : list.Entries())
            entries.push_back(entry.ToUtf8());
        EXPECT_EQ(c.entries, entries) << c.what;
        EXPECT_EQ(c.selected, list.DefaultIndex(c.stored)) << c.what;
    }
    MasterList list(folder(u"prog/"));
    list.Build(CString());
    EXPECT_EQ(UserPlan() + u"Mine.lxf", list.PathOf(1));
    EXPECT_EQ(folder(u"prog/plan/Zeta.lxf"), list.PathOf(2));
    // The user's copy of a name hides the program's.
    EXPECT_EQ(UserPlan() + u"ALPHA.lxf", list.PathOf(0));
    // The new name goes in at index 0 and moves ALPHA.lxf down to 1. Adding alpha.lxf then gives
    // 1, the place of the entry that already has this name, not of a second one.
    EXPECT_EQ(0, list.Add(folder(u"elsewhere/z.lxf")));
    EXPECT_EQ(1, list.Add(folder(u"prog/plan/alpha.lxf")));

    const CString shortened = MasterList::Display(outside);
    // The first 7 characters, three dots and the last 30 make 40, so the file name at the end
    // stays readable. A short name comes back as it is.
    EXPECT_EQ(40, shortened.GetLength());
    EXPECT_EQ(outside.Left(7) + u"..." + outside.Right(30), shortened);
    EXPECT_EQ(CString(u"alpha.lxf"), MasterList::Display(u"alpha.lxf"));
}

class MasterDlgTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        SetRegistryKey(u"Norvale");
        SetRegistryProfileName(u"LXR");
        // The parent comes first, since CreateDirectory makes one level at a time.
        CreateDirectory(folder(u"prog"));
        CreateDirectory(folder(u"prog/plan"));
    }
    std::unique_ptr<CTovrin1Doc> Course(const CString& name)
    {
        auto doc = std::make_unique<CTovrin1Doc>();
        doc->szTempDir = folder(name + u"/");
        doc->szProgDir = folder(u"prog/");
        // The empty name makes the course folder itself, which must exist before its subfolders.
        for (const char16_t* sub : {u"", u"images", u"css", u"cert"})
            CreateDirectory(folder(name + u"/" + sub));
        auto* head = static_cast<cClassHead*>(CreateElem(CLASSHEAD));
        // The class head has to be first: the tests get it with GetHead and cast it without a
        // check.
        doc->lstElem.AddTail(head);
        // A course read from its file has its points and test colours.
        for (int type : {TSTPTS, TSTCOLORS}) {
            cElem* elem = CreateElem(type);
            doc->lstElem.AddTail(elem);
            FindElemCreator(type)->store(*doc, elem);
        }
        doc->lstElem.AddTail(CreateElem(CHAPHEAD));
        return doc;
    }
    static void Clear(CTovrin1Doc& doc) { CTovrin1Doc::EmptyList(doc.lstElem); }
    CString UserPlan() { return folder.DataHome() + u"/norvale/prog/plan/"; }
    MessageBoxRecorder boxes;
};

TEST_F(MasterDlgTest, ASavedMasterIsListedLoadedAndApplied)
{
    auto source = Course(u"source");
    auto* head = static_cast<cClassHead*>(source->lstElem.GetHead());
    // This colour and the set's clrBack below differ on purpose: on the target course, 0x111111
    // shows that the colours arrived and 0x222222 that the graphics did.
    head->clrSide = 0x111111;
    auto* set = static_cast<cGraphSet*>(CreateElem(GRAPHSET));
    set->Reset();
    set->clrBack = 0x222222;
    source->lstElem.InsertAfter(source->lstElem.GetHeadPosition(), set);
    source->p_graphSet = set;
    {
        // The block ends this script before the second one, for the target, is set up.
        ModalScript script;
        script.Expect(IDD_MASTER)
            .Do([](CWnd& w) {
                EXPECT_EQ(BST_CHECKED, w.IsDlgButtonChecked(IDC_MASTER_COLORS));
                EXPECT_EQ(BST_CHECKED, w.IsDlgButtonChecked(IDC_MASTER_GRAPHICS));
                EXPECT_EQ(BST_UNCHECKED, w.IsDlgButtonChecked(IDC_MASTER_FONTS));
                EXPECT_FALSE(w.GetDlgItem(IDC_MASTER_LIST)->IsWindowVisible());
            })
            .SetText(IDC_MASTER_DESCRIPTION, u"Blue look")
            .Press(IDOK);
        // The file dialog opens while the master dialog handles IDOK, so its answer is queued
        // second. The name is given without an extension, and the saved file must still end in
        // .lxf.
        script.Expect(ModalKind::FileDialog).File(UserPlan() + u"blue").Return(IDOK);
        MasterDlg dialog;
        // Mode 1 saves the course as a master and hides the list. Left at its initial value, as
        // for the target below, the dialog applies a master instead.
        dialog.iMode = 1;
        dialog.pDoc = source.get();
        EXPECT_EQ(IDOK, dialog.DoModal());
    }
    EXPECT_TRUE(PathExists(UserPlan() + u"blue.lxf"));
    ASSERT_NE(nullptr, source->p_master);
    // Saving also leaves a master element on the source course, named after the file without its
    // extension.
    EXPECT_EQ(CString(u"blue"), source->p_master->szMasterName);
    EXPECT_EQ(CString(u"Blue look"), source->p_master->szDescription);
    EXPECT_EQ(folder(u"source/"), source->szTempDir);

    auto target = Course(u"target");
    boxes.Answer(IDYES);
    {
        ModalScript script;
        // The script picks nothing from the list: blue.lxf is the one master in the two plan
        // folders, so it is loaded as the dialog opens.
        script.Expect(IDD_MASTER)
            .Do([](CWnd& w) {
                CString description;
                w.GetDlgItemText(IDC_MASTER_DESCRIPTION, description);
                EXPECT_EQ("Blue look", description.TrimRight().ToUtf8());
                EXPECT_EQ(BST_CHECKED, w.IsDlgButtonChecked(IDC_MASTER_COLORS));
                EXPECT_EQ(BST_CHECKED, w.IsDlgButtonChecked(IDC_MASTER_GRAPHICS));
                EXPECT_EQ(BST_UNCHECKED, w.IsDlgButtonChecked(IDC_MASTER_CERTIF));
            })
            .Press(IDOK);
        MasterDlg dialog;
        dialog.pDoc = target.get();
        EXPECT_EQ(IDOK, dialog.DoModal());
    }
    // The target course was made without a graphics set, so the pointer itself shows that applying
    // the master created one.
    ASSERT_NE(nullptr, target->p_graphSet);
    EXPECT_EQ(0x222222u, target->p_graphSet->clrBack);
    EXPECT_EQ(0x111111u, static_cast<cClassHead*>(target->lstElem.GetHead())->clrSide);
    EXPECT_TRUE(target->IsModified());
    EXPECT_EQ(folder(u"target/"), target->szTempDir);
    Clear(*source);
    Clear(*target);
}

TEST_F(MasterDlgTest, CancelChangesNothingAndRemovesTheScratchFolder)
{
    // A byte order mark and a single line are enough for a master that the dialog can list.
    folder.WriteFile(u"prog/plan/plain.lxf", "\xEF\xBB\xBF*ELE 10\n");
    auto doc = Course(u"course");
    // The order in which Course adds its elements; a change there needs the same change here.
    const std::vector<int> before = {CLASSHEAD, TSTPTS, TSTCOLORS, CHAPHEAD};
    ModalScript script;
    script.Expect(IDD_MASTER).Press(IDCANCEL);
    {
        // The dialog is destroyed at the end of the block, before the checks look for its scratch
        // folder.
        MasterDlg dialog;
        dialog.pDoc = doc.get();
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
    }
    std::vector<int> after;
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
        after.push_back(static_cast<cElem*>(doc->lstElem.GetNext(pos))->iType);
    EXPECT_EQ(before, after);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(folder(u"course/"), doc->szTempDir);
    // The document's own working folder is the first; the dialog's scratch
    // folder came after it and is gone.
    EXPECT_TRUE(IsFolder(folder.DataHome() + u"/norvale/tmp0001"));
    EXPECT_FALSE(IsFolder(folder.DataHome() + u"/norvale/tmp0002"));
    Clear(*doc);
}

// The master's two pictures may be one file: replacing or removing one of
// them, Yes to deleting it, keeps the file while the other names it.
TEST_F(MasterDlgTest, APictureBothPlacesNameStaysWhenOneLetsItGo)
{
    folder.WriteFile(u"pick/new.png", kTinyPng);
    // It has a picture's extension but holds text, so a refusal can come only from reading the
    // content.
    folder.WriteFile(u"pick/notes.png", "a text, not a picture\n");
    struct Case {
        const char* what;
        UINT button;
        bool shared;
        // Whether images/logo.png is still in the scratch folder after the click.
        bool kept;
        const char16_t* chosen = u"new.png";
    } cases[] = {
        {"replaced, the other picture the same", IDC_MASTER_CHOOSE1, true, true},
        {"replaced, the other picture none", IDC_MASTER_CHOOSE1, false, false},
        {"removed, the other picture the same", IDC_MASTER_REMOVE1, true, true},
        {"removed, the other picture none", IDC_MASTER_REMOVE1, false, false},
        // A text chosen is refused, with its reason: the picture stays.
        {"a text chosen", IDC_MASTER_CHOOSE1, false, true, u"notes.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = Course(u"source");
        folder.WriteFile(u"source/images/logo.png", "logo");
        auto* master = static_cast<cMaster*>(CreateElem(MASTER));
        master->szPicture1 = u"logo.png";
        master->szPicture2 = c.shared ? u"logo.png" : u"";
        source->lstElem.AddTail(master);
        source->p_master = master;
        boxes.Answer(IDYES);
        // Starts as the opposite of the expected value, so the case fails if the step that sets it
        // never runs.
        bool kept = !c.kept;
        ModalScript script;
        script.Expect(IDD_MASTER)
            .Do([&](CWnd& w) {
                UserInput::ClickShown(w, *w.GetDlgItem(static_cast<int>(c.button)));
                // Looked up while the dialog is open, because Cancel removes the scratch folder.
                kept = PathExists(static_cast<MasterDlg&>(w).szScratchDir + u"images/logo.png");
            })
            .Press(IDCANCEL);
        // Only the choose button opens a file dialog. Expected for a remove case, it would stay
        // pending and fail the check below.
        if (c.button == IDC_MASTER_CHOOSE1)
            script.Expect(ModalKind::FileDialog).File(folder(u"pick/") + c.chosen).Return(IDOK);
        MasterDlg dialog;
        dialog.iMode = 1;
        dialog.pDoc = source.get();
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(kept, c.kept);
        ASSERT_EQ(boxes.Count(), 1) << "the one question whether the old picture goes, or the refusal";
        EXPECT_EQ(boxes[0].text.Find(u"cannot be read as a picture") != -1, CString(c.chosen) == u"notes.png");
        // Let go before Clear empties the list, so that the document does not keep a pointer to an
        // element no longer in it.
        source->p_master = nullptr;
        Clear(*source);
        // The count of boxes must start from none for the next case.
        boxes.Clear();
    }
}

} // namespace
