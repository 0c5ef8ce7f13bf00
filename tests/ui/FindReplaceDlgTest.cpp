// The find-and-replace dialog through the modal script: where a search
// stops, what replace, skip and replace all do to the text, hand editing
// and undo, a replace-all decision carried into the next text, the first
// run that only takes the find text, and the waiting window and end-of-pass
// message that frame a pass.

#include "UiTestSupport.h"

#include "platform/window/Edit.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/findreplace.h"
#include "resources/dialogs/progress.h"
#include "support/MessageBoxRecorder.h"
#include "ui/FindReplaceDlg.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the modal dialog against a script of expected steps. A test sets the search, hands over a
// text with SetPassText, queues its steps on a ModalScript, calls RunPass and compares the result
// code and GetPassText. One dialog object can serve several texts, keeping its search and its
// replace-all decision between runs. Steps given to Do look at the live window while RunPass is
// still inside it, so they can check fields and controls between two presses.
class FindReplace : public ResourceModuleTest {
protected:
    // A dialog past its first run, searching for `find`.
    static void Searching(FindReplaceDlg& dlg, const CString& find, const CString& replace = CString(),
                          int ignoreCase = 0)
    {
        // Without this, RunPass would open the dialog to ask for the search instead of looking for
        // a hit.
        dlg.bFirstRun = 0;
        dlg.szFind = find;
        dlg.szReplace = replace;
        dlg.bIgnoreCase = ignoreCase;
    }
    // For the dialog's own window only: the result of GetDlgItem is used without a check for null.
    static CEdit& Box(CWnd& w) { return *static_cast<CEdit*>(w.GetDlgItem(IDC_FIND_TEXT)); }
    // Offsets into the box's text, with the end one past the last selected character.
    static std::pair<int, int> Selection(CWnd& w)
    {
        int start = 0;
        int end = 0;
        Box(w).GetSel(start, end);
        return {start, end};
    }
    static CString Text(CWnd& w, int id)
    {
        CString text;
        w.GetDlgItemText(id, text);
        return text;
    }
    static bool Enabled(CWnd& w, int id) { return w.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Catches the message a dialog shows when it is destroyed. As a fixture member it outlives the
    // dialogs local to a test.
    MessageBoxRecorder boxes;
};

TEST_F(FindReplace, IgnoreCaseFindsCapitalsWhereAnExactSearchFindsNothing)
{
    {
        FindReplaceDlg dlg;
        Searching(dlg, u"abc", u"", 1);
        dlg.SetPassText(u"xABC abd");
        ModalScript script;
        script.Expect(IDD_FIND_REPLACE)
            .Do([&](CWnd& w) {
                // In "xABC abd" the hit starts at 1 and covers three characters, so the selection
                // runs from 1 to 4.
                EXPECT_EQ(Selection(w), std::make_pair(1, 4));
                EXPECT_EQ(dlg.iHit, 1);
                EXPECT_EQ(dlg.iPos, 1);
                EXPECT_EQ(w.IsDlgButtonChecked(IDC_FIND_IGNORE_CASE), static_cast<UINT>(BST_CHECKED));
            })
            .Press(IDC_FIND_SKIP);
        // After the skip, "abd" is no match, so the pass ends without a second stop.
        EXPECT_EQ(dlg.RunPass(), TEXTPASS_DONE);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(dlg.GetPassText(), CString(u"xABC abd"));
    }
    FindReplaceDlg exact;
    Searching(exact, u"abc");
    exact.SetPassText(u"xABC abd");
    // An empty script, there only to record that no dialog was opened.
    ModalScript none;
    EXPECT_EQ(exact.RunPass(), TEXTPASS_DONE) << "no hit: the run ends at once, unseen";
    EXPECT_TRUE(none.Runs().empty());
    EXPECT_EQ(exact.iHit, -1);
}

TEST_F(FindReplace, ReplacementsGoOnAfterWhatTheyInserted)
{
    // A replacement holding the find text, one by one and all at once, in
    // a text of LF lines, of CR LF lines and past the author's typing limit.
    CString big = u"cat ";
    // 4 characters and 50001 lines of 10 make 500014.
    for (int line = 0; line < 50001; ++line)
        big += u"123456789\n";
    // After the first "cat" becomes "concat" the search must go on at offset 6. Starting at 1 it
    // would find the "cat" at 3 inside the new word, and replace all would never finish. The
    // results also keep the line ends of the text given, LF or CR LF.
    struct Case {
        const char* what;
        CString text;
        std::vector<UINT> presses;
        CString expected;
    } const cases[] = {
        {"replace, replace", u"cat\ncat", {IDC_FIND_REPLACE, IDC_FIND_REPLACE}, u"concat\nconcat"},
        {"replace all", u"cat\ncat", {IDC_FIND_REPLACE_ALL}, u"concat\nconcat"},
        {"replace, skip", u"cat\r\ncat", {IDC_FIND_REPLACE, IDC_FIND_SKIP}, u"concat\r\ncat"},
        {"skip, replace all", u"a cat\r\nb cat\r\nc cat", {IDC_FIND_SKIP, IDC_FIND_REPLACE_ALL},
         u"a cat\r\nb concat\r\nc concat"},
        {"a text longer than the typing limit keeps its end", big, {IDC_FIND_REPLACE},
         CString(u"concat ") + big.Mid(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FindReplaceDlg dlg;
        Searching(dlg, u"cat", u"concat");
        dlg.SetPassText(c.text);
        ModalScript script;
        // Held by reference, so that the presses are added to the queued expectation and not to a
        // copy.
        auto& run = script.Expect(IDD_FIND_REPLACE);
        for (UINT command : c.presses)
            run.Press(command);
        EXPECT_EQ(dlg.RunPass(), TEXTPASS_DONE);
        EXPECT_EQ(script.Pending(), 0u);
        // A plain truth check with the first 80 characters, so that a failure does not print half
        // a million of them.
        EXPECT_TRUE(dlg.GetPassText() == c.expected) << dlg.GetPassText().Left(80).ToUtf8();
    }
}

TEST_F(FindReplace, ReplaceAllStaysForTheRestOfThePass)
{
    FindReplaceDlg dlg;
    Searching(dlg, u"Colour", u"Color", 1);
    dlg.SetPassText(u"colour and COLOUR");
    ModalScript script;
    script.Expect(IDD_FIND_REPLACE).Press(IDC_FIND_REPLACE_ALL);
    EXPECT_EQ(dlg.RunPass(), TEXTPASS_DONE);
    EXPECT_EQ(dlg.GetPassText(), CString(u"Color and Color"));
    // The later texts cover no hit, a hit in the middle and a hit with letters after it: "colours"
    // becomes "Colors".
    for (const char16_t* text : {u"no hit", u"the colour", u"colours"}) {
        dlg.SetPassText(text);
        EXPECT_EQ(dlg.RunPass(), TEXTPASS_DONE) << "without the dialog stopping";
        CString expected = text;
        // An exact replacement is enough for the expected text, as these samples hold the word in
        // lower case only.
        expected.Replace(u"colour", u"Color");
        EXPECT_EQ(dlg.GetPassText(), expected);
    }
    // Still the one dialog of the first text; the three later runs opened none.
    EXPECT_EQ(script.Runs().size(), 1u);
}

TEST_F(FindReplace, HandEditingHoldsTheSearchUntilResumedFromTheStart)
{
    FindReplaceDlg dlg;
    Searching(dlg, u"cat", u"dog");
    dlg.SetPassText(u"one cat\ntwo cat");
    ModalScript script;
    script.Expect(IDD_FIND_REPLACE)
        .Press(IDC_FIND_REPLACE)
        .Do([&](CWnd& w) {
            EXPECT_FALSE(Enabled(w, IDC_FIND_UNDO)) << "the dialog's own replacement cannot be undone";
            // The box holds CR LF, so the second hit is at 7 for "one dog", 2 for the line end and
            // 4 for "two ", together 13.
            EXPECT_EQ(dlg.iPos, 13);
            // Moving the focus into the text is what switches to hand editing.
            Box(w).SetFocus();
            EXPECT_EQ(dlg.bEditMode, 1);
            // While the text may be changing, the commands that depend on the current hit are off,
            // and so is Cancel.
            for (int id : {IDC_FIND_SKIP, IDC_FIND_REPLACE_ALL, IDCANCEL, IDC_FIND_IGNORE_CASE})
                EXPECT_FALSE(Enabled(w, id)) << id;
            // The replace button takes over the role of resuming, which its new label shows.
            EXPECT_EQ(Text(w, IDC_FIND_REPLACE), LoadResString(IDS_FIND_RESUME));
            // The author types a new first line.
            Box(w).SetSel(0, 0);
            // TRUE makes the insertion undoable, as typing would be.
            Box(w).ReplaceSel(u"cat\r\n", TRUE);
            EXPECT_TRUE(Enabled(w, IDC_FIND_UNDO));
        })
        .Press(IDC_FIND_UNDO)
        .Do([&](CWnd& w) {
            // Undo removes only the typed line; the earlier replacement by "dog" stays.
            EXPECT_EQ(Box(w).GetWindowText(), CString(u"one dog\r\ntwo cat"));
            EXPECT_FALSE(Enabled(w, IDC_FIND_UNDO));
            EXPECT_EQ(CWnd::GetFocus(), &Box(w));
            Box(w).SetSel(0, 0);
            // Leaves a new hit at the very start, before the place where the search had stopped.
            Box(w).ReplaceSel(u"cat ", TRUE);
        })
        .Press(IDC_FIND_REPLACE)
        .Do([&](CWnd& w) {
            // In edit mode the replace button only resumed: the inserted "cat" is selected, not
            // replaced.
            EXPECT_EQ(dlg.bEditMode, 0);
            EXPECT_EQ(Selection(w), std::make_pair(0, 3)) << "the search starts again at the beginning";
            for (int id : {IDC_FIND_SKIP, IDC_FIND_REPLACE_ALL, IDCANCEL, IDC_FIND_IGNORE_CASE})
                EXPECT_TRUE(Enabled(w, id)) << id;
            // The normal label is a string resource stored under the button's own id.
            EXPECT_EQ(Text(w, IDC_FIND_REPLACE), LoadResString(IDC_FIND_REPLACE));
        })
        .Press(IDC_FIND_SKIP)
        .Press(IDC_FIND_SKIP);
    EXPECT_EQ(dlg.RunPass(), TEXTPASS_DONE);
    EXPECT_EQ(script.Pending(), 0u);
    // The line end is LF again, as in the text given, although the box worked with CR LF.
    EXPECT_EQ(dlg.GetPassText(), CString(u"cat one dog\ntwo cat"));
}

TEST_F(FindReplace, TheFirstRunTakesTheSearchAndLaterRunsEndOnCancelOrNothingToFind)
{
    FindReplaceDlg dlg;
    dlg.SetPassCaption(u"2.1. Bullet");
    // Even an empty text opens the dialog on the first run, since it is there to take the search.
    dlg.SetPassText(u"");
    ModalScript script;
    script.Expect(IDD_FIND_REPLACE)
        .Do([&](CWnd& w) {
            CString caption = LoadResString(IDS_FIND_CAPTION);
            // The caption in the resources contains a mnemonic mark that the window title does not
            // show.
            caption.Remove(u'&');
            EXPECT_EQ(w.GetWindowText(), caption);
            EXPECT_EQ(Text(w, IDC_FIND_WHERE), CString(u"2.1. Bullet"));
            EXPECT_FALSE(Enabled(w, IDC_FIND_UNDO));
            EXPECT_EQ(dlg.bEditMode, 0) << "the text box is not the first to get the focus";
            EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(IDC_FIND_WHAT)) << "typed text goes to the find text";
        })
        .SetText(IDC_FIND_WHAT, u"cat")
        .SetText(IDC_FIND_REPLACEMENT, u"dog")
        .Check(IDC_FIND_IGNORE_CASE)
        .Press(IDC_FIND_SKIP);
    // The skip button only closes this first run; the entries remain in the dialog object for the
    // next texts.
    EXPECT_EQ(dlg.RunPass(), TEXTPASS_DONE);
    EXPECT_EQ(dlg.szFind, CString(u"cat"));
    EXPECT_EQ(dlg.szReplace, CString(u"dog"));
    EXPECT_EQ(dlg.bIgnoreCase, 1);
    EXPECT_EQ(dlg.bReplaceAll, 0);

    // Found only because the ignore-case choice made in the first run still holds.
    dlg.SetPassText(u"a CAT");
    script.Expect(IDD_FIND_REPLACE)
        .Do([&](CWnd& w) { EXPECT_EQ(Text(w, IDC_FIND_WHAT), CString(u"cat")); })
        .Press(IDCANCEL);
    EXPECT_EQ(dlg.RunPass(), TEXTPASS_CANCELLED);
    EXPECT_EQ(dlg.GetPassText(), CString(u"a CAT"));

    dlg.SetPassText(u"a CAT");
    // The skip button is pressed here, yet the result is the same as for Cancel.
    script.Expect(IDD_FIND_REPLACE).SetText(IDC_FIND_WHAT, u"").Press(IDC_FIND_SKIP);
    EXPECT_EQ(dlg.RunPass(), TEXTPASS_CANCELLED) << "an empty find text ends the pass";
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(FindReplace, AWaitingWindowShowsWhileThePassLastsAndItsEndIsAnnounced)
{
    {
        // The constructor alone opens the waiting window; no pass is run in this test.
        FindReplaceDlg dlg;
        ASSERT_TRUE(dlg.dlgProgress.GetSafeHwnd());
        EXPECT_TRUE(dlg.dlgProgress.IsWindowVisible());
        EXPECT_FALSE(dlg.dlgProgress.GetDlgItem(IDCANCEL)->IsWindowVisible());
        EXPECT_EQ(dlg.dlgProgress.GetParent(), nullptr);
        // Nothing is announced until the closing brace destroys the dialog.
        EXPECT_EQ(boxes.Count(), 0);
    }
    // Has to stop the test on failure, as the next lines read the first recorded box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(IDS_FIND_DONE));
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);

    // Opened from a window, it stands over that window's top-level window.
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, DIALOG_CLASS, u"", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, DIALOG_CLASS, u"", WS_CHILD, CRect(0, 0, 100, 100), &top, 1));
    // Given a child window, the dialog must look up its top-level window, because a child cannot
    // own another window.
    FindReplaceDlg owned(&inner);
    EXPECT_EQ(owned.dlgProgress.GetOwner(), &top);
}

// With LXR_RENDER_DIR set (make render), the dialog stopped at a hit,
// find-replace.png, and while the text is edited by hand,
// find-replace-editing.png.
TEST_F(FindReplace, RenderForReview)
{
    // An unset or empty variable skips the test, so ordinary runs write no pictures.
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    const std::string path = std::string(dir) + "/find-replace.png";
    FindReplaceDlg dlg;
    Searching(dlg, u"colour", u"color", 1);
    dlg.SetPassCaption(u"2.3.Q.1 Question");
    dlg.SetPassText(u"Which <b>colour</b> does the sky have on a clear day?\n\nPick the colour you see most often.");
    ModalScript script;
    // Returns nothing, as ASSERT_TRUE requires; a failed assertion leaves only this helper.
    auto save = [](CWnd& w, const std::string& file) {
        CBitmap picture;
        ASSERT_TRUE(w.RenderToBitmap(picture));
        ASSERT_TRUE(picture.SaveAsPng(CString(file)));
        std::printf("rendered %s\n", file.c_str());
    };
    script.Expect(IDD_FIND_REPLACE)
        .Do([&](CWnd& w) { save(w, path); })
        .Do([&](CWnd& w) {
            // Hand editing: the commands that would move on are disabled.
            Box(w).SetFocus();
            Box(w).ReplaceSel(u"blue", TRUE);
            save(w, std::string(dir) + "/find-replace-editing.png");
        })
        .Press(IDC_FIND_REPLACE)
        .Press(IDCANCEL);
    // Cancel is disabled during hand editing, so the script resumes first. The "colour" in the
    // last line then keeps the dialog open at a hit until Cancel closes it.
    dlg.RunPass();
}

} // namespace
