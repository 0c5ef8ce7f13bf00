// The style part editor through the modal script: what Save writes where,
// the one-target rule, names refused, a failed write keeping the editor
// open, the question before a program-folder part is replaced, and Esc's
// question when the rules changed.

#include "AppearanceTest.h"
#include "appearance/CssPartDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/stylesheets.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Opens the part editor by itself, its fields filled by Prepare, and plays a script against it. A
// save is judged by three things: what DoModal returns, how many message boxes came up and which
// bytes stand in the part files. Those are named nv, the category letter, an underscore and the
// variant, in course/css for the course and in data/norvale/prog/css for a save meant for the
// program folder. Loops over cases share one test folder, so files left by one pass are there in
// the next unless they are removed.
const std::string kBom = "\xEF\xBB\xBF";

class CssPartDlgTest : public AppearanceTest {
protected:
    void SetUp() override
    {
        // The base makes course and prog, which have to exist before the css folders inside them.
        AppearanceTest::SetUp();
        CreateDirectory(folder(u"course/css"));
        CreateDirectory(folder(u"prog/css"));
    }
    // An editor as the style-sheet dialog prepares it.
    void Prepare(CssPartDlg& dialog, char16_t letter, const CString& name)
    {
        dialog.pDoc = &doc;
        dialog.chCategory = letter;
        dialog.szName = name;
        dialog.szTitle = u"Part";
        // Only the course is ticked at first; tests that save for the program tick that box
        // themselves. The dialog changes these fields, so they can be read again after DoModal.
        dialog.bSaveCourse = 1;
        dialog.bSaveProgram = 0;
    }
    // Names come in the finder's order, unsorted. An empty folder gives an empty list.
    std::vector<std::string> CourseFiles() const
    {
        std::vector<std::string> names;
        CFileFind finder;
        for (BOOL more = finder.FindFile(folder(u"course/css/*")); more;) {
            more = finder.FindNextFile();
            if (!finder.IsDots())
                names.push_back(finder.GetFileName().ToUtf8());
        }
        return names;
    }
};

TEST_F(CssPartDlgTest, SavingIntoTheCourseLeavesOnlyTheNewVariantOfItsCategory)
{
    // An older variant of d, which the save has to remove, and a part of another category, which
    // it has to leave alone.
    folder.WriteFile(u"course/css/nvd_old.cs1", "old");
    folder.WriteFile(u"course/css/nvc_keep.cs1", "keep");
    CssPartDlg dialog;
    Prepare(dialog, u'd', u"old");
    // A description in another language, which has to survive when the English one is rewritten.
    dialog.szHeader = u"*de: Alt\r\n";
    ModalScript script;
    script.Expect(IDD_CSS_PART)
        .Do([](CWnd& w) {
            // The arrangement buttons belong to category b, so they are hidden for d.
            EXPECT_FALSE(w.GetDlgItem(IDC_CSS_PART_VERTICAL)->IsWindowVisible());
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_CSS_PART_SAVE_COURSE), BST_CHECKED);
        })
        .SetText(IDC_CSS_PART_NAME, u"  fresh ")
        .SetText(IDC_CSS_PART_DESCRIPTION, u"New look\r\n\r\n")
        .SetText(IDC_CSS_PART_BODY, u"p {margin:0}")
        .Press(IDC_CSS_PART_SAVE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.szName.ToUtf8(), "fresh");
    EXPECT_EQ(dialog.bSaveCourse, 1);
    EXPECT_EQ(CourseFiles(), (std::vector<std::string>{"nvc_keep.cs1", "nvd_fresh.cs1"}));
    // The name lost its outer blanks and the description its trailing empty lines. Line ends are
    // written as a bare newline, an empty line parts the comment from the rules, and the rules
    // gain a final newline.
    EXPECT_EQ(folder.ReadFile(u"course/css/nvd_fresh.cs1"), kBom + "/* *de: Alt\n*en:New look\n */\n\np {margin:0}\n");
}

TEST_F(CssPartDlgTest, CategoryBWritesTheArrangement)
{
    CssPartDlg dialog;
    Prepare(dialog, u'b', u"tall");
    dialog.szHeader = u"*vertical=0 *en: Old\r\n";
    dialog.iVertical = 0;
    ModalScript script;
    script.Expect(IDD_CSS_PART)
        .Do([](CWnd& w) { EXPECT_EQ(w.IsDlgButtonChecked(IDC_CSS_PART_HORIZONTAL), BST_CHECKED); })
        .Press(IDC_CSS_PART_VERTICAL)
        .Press(IDC_CSS_PART_SAVE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(folder.ReadFile(u"course/css/nvb_tall.cs1").substr(0, 17), kBom + "/* *vertical=1");
}

// Clearing the one ticked box ticks it again. With both ticked the course box can be cleared;
// clearing the program box after that brings the course box back.
TEST_F(CssPartDlgTest, OneTargetStaysTicked)
{
    CssPartDlg dialog;
    Prepare(dialog, u'a', u"x");
    ModalScript script;
    script.Expect(IDD_CSS_PART)
        .Press(IDC_CSS_PART_SAVE_COURSE)
        .Do([](CWnd& w) { EXPECT_EQ(w.IsDlgButtonChecked(IDC_CSS_PART_SAVE_COURSE), BST_CHECKED); })
        .Press(IDC_CSS_PART_SAVE_PROGRAM)
        .Press(IDC_CSS_PART_SAVE_COURSE)
        .Do([](CWnd& w) { EXPECT_EQ(w.IsDlgButtonChecked(IDC_CSS_PART_SAVE_COURSE), BST_UNCHECKED); })
        .Press(IDC_CSS_PART_SAVE_PROGRAM)
        .Do([](CWnd& w) { EXPECT_EQ(w.IsDlgButtonChecked(IDC_CSS_PART_SAVE_COURSE), BST_CHECKED); })
        .Press(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(CourseFiles().empty());
}

TEST_F(CssPartDlgTest, RefusedNamesAndFailedWritesKeepTheEditorOpen)
{
    const struct {
        const char* what;
        const char16_t* name;
    } cases[] = {{"a path", u"../escape"}, {"empty", u""}, {"blocked write", u"blocked"}};
    // A folder in the place of the file the save writes first makes the write fail. The part
    // already there must keep its old content.
    CreateDirectory(folder(u"course/css/nve_blocked.cs1.lxr-part~"));
    folder.WriteFile(u"course/css/nve_blocked.cs1", "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CssPartDlg dialog;
        Prepare(dialog, u'e', c.name);
        MessageBoxRecorder boxes;
        ModalScript script;
        // Cancel can be pressed only if Save left the editor open, so the IDCANCEL below proves
        // the refusal.
        script.Expect(IDD_CSS_PART).Press(IDC_CSS_PART_SAVE).Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(folder.ReadFile(u"course/css/nve_blocked.cs1"), "old");
    }
    EXPECT_FALSE(PathExists(folder(u"escape.cs1")));
}

TEST_F(CssPartDlgTest, ProgramFolderSavesGoToTheUsersFolderAfterAQuestion)
{
    folder.WriteFile(u"prog/css/nvf_shared.cs1", "stock");
    // No comes first because a Yes leaves the user's copy behind, and that would spoil the empty
    // result expected after No. The answer concerns that copy alone: in both cases the editor
    // closes with OK and the course's part is written.
    const struct {
        int answer;
        std::string user;  // the user's copy afterwards
    } cases[] = {{IDNO, ""}, {IDYES, kBom + "/* *en:d */\n\nx {}\n"}};
    for (const auto& c : cases) {
        CssPartDlg dialog;
        Prepare(dialog, u'f', u"shared");
        MessageBoxRecorder boxes;
        boxes.Answer(c.answer);
        ModalScript script;
        script.Expect(IDD_CSS_PART)
            .Check(IDC_CSS_PART_SAVE_PROGRAM)
            .SetText(IDC_CSS_PART_DESCRIPTION, u"d")
            .SetText(IDC_CSS_PART_BODY, u"x {}")
            .Press(IDC_CSS_PART_SAVE);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(folder.ReadFile(u"data/norvale/prog/css/nvf_shared.cs1"), c.user);
        EXPECT_EQ(folder.ReadFile(u"prog/css/nvf_shared.cs1"), "stock");
        EXPECT_EQ(folder.ReadFile(u"course/css/nvf_shared.cs1"), kBom + "/* *en:d */\n\nx {}\n");
    }
}

// Esc is a cancel that asks first when the rules were changed: Yes saves
// them as Save does, No drops them, Cancel stays in the editor, whose
// Cancel button then drops them without a word. Unchanged, Esc asks
// nothing.
TEST_F(CssPartDlgTest, EscAsksBeforeChangedRulesAreDropped)
{
    const struct {
        const char* what;
        const char16_t* rules;  // typed into the rules box; null: nothing typed
        int answer;             // to the question; 0: none asked
        int result;
        std::string written;    // the course's part afterwards
    } cases[] = {
        {"unchanged", nullptr, 0, IDCANCEL, ""},
        {"keep", u"h1 {color:red}", IDYES, IDOK, kBom + "/* *en: */\n\nh1 {color:red}\n"},
        {"discard", u"h1 {color:red}", IDNO, IDCANCEL, ""},
        {"stay", u"h1 {color:red}", IDCANCEL, IDCANCEL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The "keep" case writes the part, and "discard" after it expects none, so each pass
        // starts from an empty folder.
        std::filesystem::remove_all(folder(u"course/css").ToUtf8());
        CreateDirectory(folder(u"course/css"));
        CssPartDlg dialog;
        Prepare(dialog, u'g', u"esc");
        MessageBoxRecorder boxes;
        // An answer is queued only where a question is expected; the count below shows whether one
        // came.
        if (c.answer)
            boxes.Answer(c.answer);
        ModalScript script;
        ModalScript::Answer& editor = script.Expect(IDD_CSS_PART);
        if (c.rules)
            editor.SetText(IDC_CSS_PART_BODY, c.rules);
        // The rules box gets the focus first, so that Esc is pressed where a user would have been
        // typing.
        editor.Do([](CWnd& w) { w.GetDlgItem(IDC_CSS_PART_BODY)->SetFocus(); }).Key(VK_ESCAPE);
        // Here the editor stays open after the question, so the script needs another way out. The
        // count of 1 below shows that the Cancel button asks nothing more.
        if (c.answer == IDCANCEL)
            editor.Do([](CWnd& w) { EXPECT_TRUE(w.IsWindowVisible()) << "Esc went back to the editor"; })
                .Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(boxes.Count(), c.answer ? 1 : 0);
        EXPECT_EQ(folder.ReadFile(u"course/css/nvg_esc.cs1"), c.written);
    }
}

} // namespace
