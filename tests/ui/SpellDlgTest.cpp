// The spelling dialog through the modal script, against the real engine and
// the installed en_US dictionary, with its settings in the test's folder:
// each command at a stop, the three forms a text comes in, and positions in
// texts with line breaks and non-Latin letters.

#include "UiTestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WindowMessages.h"
#include "resources/dialogs/spelling.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/Cedit2.h"
#include "ui/LexEditDlg.h"
#include "ui/NewLexDlg.h"
#include "ui/SpellOptDlg.h"
#include "ui/SpellDlg.h"
#include "ui/SpellTables.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>


// Defined beside the rich-text control tests.
void PrintTo(const CString& text, std::ostream* os);

namespace {

CListBox* List(CWnd& w) { return static_cast<CListBox*>(w.GetDlgItem(IDC_SPELL_SUGGESTIONS)); }
CEdit* Context(CWnd& w) { return static_cast<CEdit*>(w.GetDlgItem(IDC_SPELL_CONTEXT)); }

CString Text(CWnd& w, UINT id)
{
    CString text;
    w.GetDlgItemText(id, text);
    return text;
}

std::vector<CString> Suggestions(CWnd& w)
{
    std::vector<CString> out;
    for (int i = 0; i < List(w)->GetCount(); ++i) {
        CString s;
        List(w)->GetText(i, s);
        out.push_back(s);
    }
    return out;
}

// The characters selected in the context box.
CString ContextSelection(CWnd& w)
{
    int start = 0;
    int end = 0;
    Context(w)->GetSel(start, end);
    return Context(w)->GetWindowText().Mid(start, end - start);
}

// Clicking into the context box: the text is edited by hand from now on.
void StartEditing(CWnd& w)
{
    Context(w)->SetFocus();
    w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPELL_CONTEXT, EN_SETFOCUS), 0);
}

// Picks a suggestion as a person would; the test fails when it is not
// listed.
std::function<void(CWnd&)> Choose(const CString& word)
{
    return [word](CWnd& w) {
        const int index = List(w)->FindStringExact(-1, word);
        ASSERT_GE(index, 0) << word.ToUtf8();
        List(w)->SetCurSel(index);
        w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPELL_SUGGESTIONS, LBN_SELCHANGE), 0);
    };
}

// The dialog stands at `word`, shown in the word box and selected in the
// context box.
std::function<void(CWnd&)> StopsAt(const CString& word)
{
    return [word](CWnd& w) {
        EXPECT_EQ(Text(w, IDC_SPELL_WORD), word);
        EXPECT_EQ(ContextSelection(w), word);
    };
}

class SpellDlgTest : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        ResetSpellEngine();
        SSCE_SetRegTreeName(u"Software\\Norvale\\LXR\\SSCE");
        ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    }
    void TearDown() override { ResetSpellEngine(); }

    // Runs one text in the text form; the script answers the run.
    INT_PTR Check(SpellDlg& dialog, const CString& text)
    {
        dialog.SetPassText(text);
        return dialog.DoModal();
    }

    TestFolder folder;
    MessageBoxRecorder boxes;
    CWnd host;
};

TEST_F(SpellDlgTest, TextWithoutProblemsEndsAtOnceAndKeepsItsLineEnds)
{
    const CString texts[] = {u"The cat sat on the mat.", u"<p>One line</p>\nand <b>another</b>\n",
                             u"Windows\r\nline ends", u""};
    SpellDlg dialog(&host);
    for (const CString& text : texts) {
        ModalScript script;   // answers nothing: the dialog must end by itself
        EXPECT_EQ(Check(dialog, text), IDOK);
        EXPECT_EQ(dialog.GetPassText(), text);
    }
}

// Every case: a text, what is done at its stops, the text afterwards.
struct ChangeCase {
    const char* name;
    const char16_t* text;
    std::function<void(ModalScript::Answer&)> actions;
    const char16_t* result;
};

TEST_F(SpellDlgTest, CommandsAtAStopChangeExactlyTheReportedWord)
{
    const ChangeCase cases[] = {
        {"longer word inside tags", u"<p>We <i>acomodate</i> guests.</p>",
         [](ModalScript::Answer& a) { a.Do(StopsAt(u"acomodate")).Do(Choose(u"accommodate")).Press(IDC_SPELL_CHANGE); },
         u"<p>We <i>accommodate</i> guests.</p>"},
        {"shorter word inside tags", u"<b>thhe</b><br>end",
         [](ModalScript::Answer& a) { a.Do(StopsAt(u"thhe")).Do(Choose(u"the")).Press(IDC_SPELL_CHANGE); },
         u"<b>the</b><br>end"},
        {"a double click changes", u"a wrogn turn",
         [](ModalScript::Answer& a) {
             a.Do(Choose(u"wrong")).Do([](CWnd& w) {
                 w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPELL_SUGGESTIONS, LBN_DBLCLK), 0);
             });
         },
         u"a wrong turn"},
        {"doubled word: no suggestions, Change removes it and the blank before it", u"<p>over the the hill</p>",
         [](ModalScript::Answer& a) {
             a.Do(StopsAt(u"the")).Do([](CWnd& w) {
                  EXPECT_TRUE(Suggestions(w).empty());
                  int start = 0, end = 0;
                  Context(w)->GetSel(start, end);
                  EXPECT_EQ(start, 12) << "the second one";
              }).Press(IDC_SPELL_CHANGE);
         },
         u"<p>over the hill</p>"},
        {"no suggestion: Change deletes the word", u"one xqzvkjw two",
         [](ModalScript::Answer& a) {
             a.Do(StopsAt(u"xqzvkjw")).Do([](CWnd& w) { EXPECT_TRUE(Suggestions(w).empty()); }).Press(IDC_SPELL_CHANGE);
         },
         u"one two"},
        {"Ignore passes this occurrence only", u"Zorblax met Zorblax.",
         [](ModalScript::Answer& a) {
             a.Do(StopsAt(u"Zorblax")).Press(IDC_SPELL_IGNORE).Do([](CWnd& w) {
                  int start = 0, end = 0;
                  Context(w)->GetSel(start, end);
                  EXPECT_EQ(start, 12);
              }).Press(IDC_SPELL_IGNORE);
         },
         u"Zorblax met Zorblax."},
        {"Ignore All passes the later occurrences", u"Zorblax met Zorblax.",
         [](ModalScript::Answer& a) { a.Press(IDC_SPELL_IGNORE_ALL); }, u"Zorblax met Zorblax."},
        {"Change All changes the later occurrences without stopping", u"<p>wrogn</p> and wrogn, <i>wrogn</i>",
         [](ModalScript::Answer& a) { a.Do(Choose(u"wrong")).Press(IDC_SPELL_CHANGE_ALL); },
         u"<p>wrong</p> and wrong, <i>wrong</i>"},
        {"a change after Greek and Cyrillic text", u"Ελληνικά και русский текст: wrogn τέλος",
         [](ModalScript::Answer& a) {
             a.Do(StopsAt(u"Ελληνικά")).Press(IDC_SPELL_IGNORE_ALL).Do(StopsAt(u"και")).Press(IDC_SPELL_IGNORE_ALL)
                 .Do(StopsAt(u"русский")).Press(IDC_SPELL_IGNORE_ALL).Do(StopsAt(u"текст")).Press(IDC_SPELL_IGNORE_ALL)
                 .Do(StopsAt(u"wrogn")).Do(Choose(u"wrong")).Press(IDC_SPELL_CHANGE)
                 .Do(StopsAt(u"τέλος")).Press(IDC_SPELL_IGNORE_ALL);
         },
         u"Ελληνικά και русский текст: wrong τέλος"},
        {"line breaks before the word", u"first line\nsecond line\n\nthhe end",
         [](ModalScript::Answer& a) { a.Do(StopsAt(u"thhe")).Do(Choose(u"the")).Press(IDC_SPELL_CHANGE); },
         u"first line\nsecond line\n\nthe end"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSpellEngine();
        SSCE_SetRegTreeName(u"Software\\Norvale\\LXR\\SSCE");
        SpellDlg dialog(&host);
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_SPELL_CHECK);
        c.actions(answer);
        EXPECT_EQ(Check(dialog, c.text), IDOK);
        EXPECT_EQ(dialog.GetPassText(), CString(c.result));
        EXPECT_EQ(script.Pending(), 0u);
    }
}

TEST_F(SpellDlgTest, ATextLongerThanTheContextBoxComesBackWhole)
{
    std::u16string comment;
    for (int line = 0; line < 50000; ++line)
        comment += u"xxxxxxxxxx\r\n";
    const CString text = u"<!--" + CString(comment) + u"--> a wrogn end";
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK).Do(Choose(u"wrong")).Press(IDC_SPELL_CHANGE);
    EXPECT_EQ(Check(dialog, text), IDOK);
    const CString result = dialog.GetPassText();
    EXPECT_EQ(result.GetLength(), text.GetLength());
    EXPECT_EQ(result.Right(11), u"a wrong end");

    // Edited by hand and resumed: nothing of the tail is lost either.
    ModalScript edited;
    edited.Expect(IDD_SPELL_CHECK)
        .Do([](CWnd& w) {
            StartEditing(w);
            Context(w)->SetSel(0, 0);
            Context(w)->ReplaceSel(u"Fine. ", TRUE);
        })
        .Press(IDC_SPELL_CHANGE)
        .Do(Choose(u"wrong"))
        .Press(IDC_SPELL_CHANGE);
    EXPECT_EQ(Check(dialog, text), IDOK);
    EXPECT_EQ(dialog.GetPassText(), u"Fine. " + result);
}

TEST_F(SpellDlgTest, AddPutsTheWordIntoTheSelectedLexiconAndItsFile)
{
    SpellDlg dialog(&host);
    const CString lexicon = SSCE_GetSelUserLexFile();
    ASSERT_EQ(lexicon, u"user.tlx");
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do([](CWnd& w) {
            auto* combo = static_cast<CComboBox*>(w.GetDlgItem(IDC_SPELL_LEXICONS));
            ASSERT_EQ(combo->GetCount(), 1);
            EXPECT_EQ(combo->GetCurSel(), 0);
        })
        .Do(StopsAt(u"Quorvath"))
        .Press(IDC_SPELL_ADD);
    EXPECT_EQ(Check(dialog, u"Quorvath and Quorvath"), IDOK) << "the second one passes";
    std::vector<SpellLexEntry> entries;
    SSCE_GetLex(SSCE_GetSid(), SSCE_GetLexId(&lexicon), entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].word, u"Quorvath");
    EXPECT_NE(folder.ReadFile(u"data/norvale/lex/user.tlx").find("Quorvath\ti"), std::string::npos);
}

TEST_F(SpellDlgTest, WithoutUserLexiconsAddAddsNothing)
{
    SSCE_SetUserLexFiles(u"");
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do([](CWnd& w) { EXPECT_EQ(static_cast<CComboBox*>(w.GetDlgItem(IDC_SPELL_LEXICONS))->GetCount(), 0); })
        .Press(IDC_SPELL_ADD)
        .Do(StopsAt(u"Quorvath"))
        .Press(IDCANCEL);
    EXPECT_EQ(Check(dialog, u"Quorvath and Quorvath"), IDCANCEL);
}

TEST_F(SpellDlgTest, TheLexiconListFollowsTheUserDictionariesAndTheChoiceGoesToTheEngine)
{
    const CString elsewhere = folder(u"elsewhere/Other.tlx");
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Press(IDC_SPELL_DICTIONARIES)
        .Do([](CWnd& w) {
            auto* combo = static_cast<CComboBox*>(w.GetDlgItem(IDC_SPELL_LEXICONS));
            ASSERT_EQ(combo->GetCount(), 3) << "filled again after the user dictionaries";
            CString shown;
            combo->GetLBText(2, shown);
            EXPECT_EQ(shown, u"Other.tlx");
            EXPECT_EQ(combo->GetCurSel(), 1) << "the engine's selection, found without regard to case";
        })
        .Select(IDC_SPELL_LEXICONS, 2)
        .Do([&](CWnd&) { EXPECT_EQ(SSCE_GetSelUserLexFile(), elsewhere) << "outside the folder: the full path"; })
        .Select(IDC_SPELL_LEXICONS, 0)
        .Do([](CWnd&) { EXPECT_EQ(SSCE_GetSelUserLexFile(), u"user.tlx") << "in the folder: the bare name"; })
        .Press(IDCANCEL);
    script.Expect(IDD_LEXICON_EDITOR)
        .Do([&](CWnd&) {
            SSCE_SetUserLexFiles(u"user.tlx, " + szLexDir + u"second.tlx ," + elsewhere);
            SSCE_SetSelUserLexFile(szLexDir + u"SECOND.tlx");
        })
        .Press(IDOK);
    EXPECT_EQ(Check(dialog, u"wrogn"), IDCANCEL);
}

TEST_F(SpellDlgTest, MoreSuggestionsShowsTwoMore)
{
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do([](CWnd& w) {
            EXPECT_EQ(Suggestions(w).size(), 10u) << "depth 50";
            EXPECT_EQ(Suggestions(w).front(), u"the");
        })
        .Press(IDC_SPELL_MORE)
        .Do([](CWnd& w) { EXPECT_EQ(Suggestions(w).size(), 12u); })
        .Press(IDCANCEL);
    EXPECT_EQ(Check(dialog, u"teh"), IDCANCEL);
}

TEST_F(SpellDlgTest, EngineReplacementsAreInsertedWithTheirEntitiesDecoded)
{
    // An automatic change and a suggested change from a user lexicon, both
    // written with the entity of a small e with acute accent.
    const CString lexicon = SSCE_GetSelUserLexFile();
    const std::int16_t sid = SSCE_GetSid();
    ASSERT_EQ(SSCE_AddToLex(sid, SSCE_GetLexId(&lexicon), u"resume", SpellAction::SuggestChange, u"r&eacute;sum&eacute;"), 0);
    ASSERT_EQ(SSCE_AddToLex(sid, SSCE_GetLexId(nullptr), u"cafe", SpellAction::AutoChange, u"caf&eacute;"), 0);
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do(StopsAt(u"resume"))
        .Do([](CWnd& w) {
            ASSERT_EQ(Suggestions(w), std::vector<CString>{u"résumé"});
            EXPECT_EQ(List(w)->GetCurSel(), 0);
        })
        .Press(IDC_SPELL_CHANGE)
        .Do(StopsAt(u"résumé"))   // the new word is checked too, and the dictionary lacks it
        .Press(IDC_SPELL_IGNORE);
    EXPECT_EQ(Check(dialog, u"<p>cafe</p> resume"), IDOK);
    EXPECT_EQ(dialog.GetPassText(), u"<p>café</p> résumé");
}

TEST_F(SpellDlgTest, EditingTheContextThenResumeChecksTheEditedTextFromItsStart)
{
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do(StopsAt(u"wrogn"))
        .Do([](CWnd& w) {
            StartEditing(w);
            EXPECT_EQ(Text(w, IDC_SPELL_CHANGE), LoadResString(IDS_SPELL_RESUME));
            for (UINT id : {IDC_SPELL_IGNORE, IDC_SPELL_IGNORE_ALL, IDC_SPELL_ADD, IDC_SPELL_CHANGE_ALL, IDC_SPELL_MORE})
                EXPECT_FALSE(w.GetDlgItem(id)->IsWindowEnabled()) << id;
            EXPECT_TRUE(w.GetDlgItem(IDC_SPELL_CHANGE)->IsWindowEnabled());
            EXPECT_FALSE(w.GetDlgItem(IDC_SPELL_UNDO)->IsWindowEnabled());
            Context(w)->SetSel(0, -1);
            Context(w)->ReplaceSel(u"Tpyo first,\r\nthen fine", TRUE);
            EXPECT_TRUE(w.GetDlgItem(IDC_SPELL_UNDO)->IsWindowEnabled()) << "the edit can be undone";
        })
        .Press(IDC_SPELL_CHANGE)
        .Do(StopsAt(u"Tpyo"))
        .Do([](CWnd& w) {
            EXPECT_EQ(Text(w, IDC_SPELL_CHANGE), LoadResString(IDC_SPELL_CHANGE));
            EXPECT_TRUE(w.GetDlgItem(IDC_SPELL_IGNORE)->IsWindowEnabled());
        })
        .Press(IDC_SPELL_IGNORE);
    EXPECT_EQ(Check(dialog, u"a wrogn text"), IDOK);
    EXPECT_EQ(dialog.GetPassText(), u"Tpyo first,\r\nthen fine");
}

TEST_F(SpellDlgTest, UndoTakesBackTheLastEditOfTheContext)
{
    SpellDlg dialog(&host);
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do([](CWnd& w) {
            StartEditing(w);
            Context(w)->SetSel(0, 0);
            Context(w)->ReplaceSel(u"Extra ", TRUE);
        })
        .Press(IDC_SPELL_UNDO)
        .Do([](CWnd& w) {
            EXPECT_EQ(Context(w)->GetWindowText(), u"a wrogn text");
            EXPECT_FALSE(w.GetDlgItem(IDC_SPELL_UNDO)->IsWindowEnabled());
        })
        .Press(IDCANCEL);
    EXPECT_EQ(Check(dialog, u"a wrogn text"), IDCANCEL);
}

// The three forms a text comes in, each corrected in place or handed back
// (the rich-text control showing source or rich text),
// on a text whose lines end in CR LF and that holds Greek letters before
// the word.
TEST_F(SpellDlgTest, EveryFormGetsTheChangeAtTheReportedPosition)
{
    const CString text = u"<p>Ελληνικά</p>\r\n<p>second line</p>\r\n\r\nthird wrogn line";
    const CString fixed = u"<p>Ελληνικά</p>\r\n<p>second line</p>\r\n\r\nthird wrong line";
    SSCE_AddToLex(SSCE_GetSid(), SSCE_GetLexId(nullptr), u"Ελληνικά", SpellAction::Correct, CString());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, CRect(10, 10, 300, 120),
                            &host, 40));
    Cedit2 rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 130, 300, 240), &host, 41));

    // RichShown: the control shows the text as rich text; the dialog
    // switches it to its source, whose positions the engine reports.
    enum Form { Plain, EditWindow, RichText, RichShown };
    for (Form form : {Plain, EditWindow, RichText, RichShown}) {
        SCOPED_TRACE(form);
        SpellDlg dialog(&host);
        dialog.SetPassText(text);
        if (form == EditWindow) {
            edit.SetWindowText(text);
            dialog.pTargetWnd = &edit;
        } else if (form == RichText || form == RichShown) {
            rich.SetHTML(text);
            if (form == RichShown) {
                rich.HtmlToRtf();
                rich.iForm = 0;
            }
            dialog.pTargetEdit = &rich;
        }
        ModalScript script;
        script.Expect(IDD_SPELL_CHECK)
            .Do(StopsAt(u"wrogn"))
            .Do([&](CWnd&) {
                int start = 0;
                int end = 0;
                if (form == EditWindow) {
                    edit.GetSel(start, end);
                    EXPECT_EQ(edit.GetWindowText().Mid(start, end - start), u"wrogn");
                } else if (form != Plain) {
                    EXPECT_EQ(rich.iForm, 1) << "the source is shown";
                    long s = 0;
                    long e = 0;
                    rich.GetSel(s, e);
                    EXPECT_EQ(rich.GetTextRange(s, e), u"wrogn");
                }
            })
            .Do(Choose(u"wrong"))
            .Press(IDC_SPELL_CHANGE);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        if (form == Plain)
            EXPECT_EQ(dialog.GetPassText(), fixed);
        else if (form == EditWindow)
            EXPECT_EQ(edit.GetWindowText(), fixed);
        else if (form == RichText)
            EXPECT_EQ(rich.GetHTML(), fixed);
        else
            EXPECT_TRUE(rich.GetHTML().Find(u"third wrong line") >= 0 && rich.GetHTML().Find(u"wrogn") < 0)
                << rich.GetHTML().ToUtf8();
    }
}

TEST_F(SpellDlgTest, CancelEndsThePassAndTheEndMessageComesEveryTime)
{
    auto dialog = std::make_unique<SpellDlg>(&host);
    const CString texts[] = {u"fine text", u"a wrogn text", u"third text"};
    int result = TEXTPASS_DONE;
    int runs = 0;
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK).Do(StopsAt(u"wrogn")).Press(IDCANCEL);
    for (const CString& text : texts) {
        if (result == TEXTPASS_CANCELLED)
            break;
        dialog->SetPassCaption(u"1.2 Title: ");
        dialog->SetPassText(text);
        result = dialog->RunPass();
        ++runs;
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(result, TEXTPASS_CANCELLED);
    EXPECT_EQ(dialog->GetPassText(), u"a wrogn text") << "a cancelled text is not taken back";
    EXPECT_EQ(boxes.Count(), 0);
    dialog.reset();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(IDS_SPELL_STOPPED)) << "a cancelled pass says it was stopped";
}

TEST_F(SpellDlgTest, TheDialogShowsItsCaptionsAndHidesHelp)
{
    SpellDlg dialog(&host);
    EXPECT_TRUE(dialog.dlgProgress.GetSafeHwnd() != nullptr) << "the waiting window shows while the object lives";
    dialog.SetPassCaption(u"2.3.Q.1 Question: ");
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do([](CWnd& w) {
            CString caption = LoadResString(16085);
            caption.Remove(u'&');
            EXPECT_EQ(w.GetWindowText(), caption);
            EXPECT_EQ(Text(w, IDC_SPELL_TEXT_LABEL), u"2.3.Q.1 Question: ");
            EXPECT_FALSE(w.GetDlgItem(IDC_SPELL_CHECK_HELP)->IsWindowVisible());
            EXPECT_FALSE(w.GetDlgItem(IDC_SPELL_UNDO)->IsWindowEnabled());
            for (UINT id : {IDC_SPELL_IGNORE, IDC_SPELL_IGNORE_ALL, IDC_SPELL_CHANGE, IDC_SPELL_CHANGE_ALL, IDC_SPELL_ADD,
                            IDC_SPELL_MORE, IDC_SPELL_UNDO, IDC_SPELL_DICTIONARIES, IDC_SPELL_OPTIONS, IDC_SPELL_WORD_LABEL,
                            IDC_SPELL_SUGGEST_LABEL, IDC_SPELL_LEX_LABEL})
                EXPECT_EQ(Text(w, id), LoadResString(id)) << id;
            EXPECT_EQ(Text(w, IDCANCEL), LoadResString(IDCANCEL));
        })
        .Press(IDCANCEL);
    EXPECT_EQ(Check(dialog, u"wrogn"), IDCANCEL);
}

// With LXR_RENDER_DIR set (make render), the four spelling dialogs as the
// author sees them: spelling.png stopped at a word, spelling-editing.png
// while the text is edited by hand, spell-options.png, lexicon-editor.png
// and new-lexicon.png.
TEST(SpellDlgPlacement, MovesOffAnOverlappedTargetAboveElseBelowElseStays)
{
    // A 300 x 200 dialog on a screen 1000 high.
    const struct {
        CRect target;
        CRect expected;
    } cases[] = {
        {CRect(0, 400, 500, 600), CRect(50, 200, 350, 400)},   // room above
        {CRect(0, 150, 500, 350), CRect(50, 350, 350, 550)},   // near the top: below
        {CRect(0, 100, 500, 850), CRect(50, 300, 350, 500)},   // near both edges: stays
        {CRect(0, 200, 500, 320), CRect(50, 320, 350, 520)},   // a new top of exactly 0 is not above
        {CRect(400, 300, 900, 500), CRect(50, 300, 350, 500)}, // no overlap: stays
    };
    const CRect own(50, 300, 350, 500);
    for (const auto& c : cases) {
        const CRect placed = SpellDlg::PlacedBeside(own, c.target, 1000);
        EXPECT_EQ(placed, c.expected) << c.target.top << "-" << c.target.bottom;
    }
}

TEST_F(SpellDlgTest, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    const auto save = [dir](const char* name) {
        return [path = std::string(dir) + "/" + name](CWnd& w) {
            CBitmap picture;
            ASSERT_TRUE(w.RenderToBitmap(picture));
            ASSERT_TRUE(picture.SaveAsPng(CString(path)));
            std::printf("rendered %s\n", path.c_str());
        };
    };
    SpellDlg dialog(&host);
    dialog.SetPassCaption(u"2.3.Q.1 Question: ");
    ModalScript script;
    script.Expect(IDD_SPELL_CHECK)
        .Do(save("spelling.png"))
        .Do(StartEditing)
        .Do(save("spelling-editing.png"))
        .Press(IDCANCEL);
    Check(dialog, u"<p>Which movement harms your back most when you lift a <b>havy</b> box?</p>\r\n"
                  u"<p>Pick the one answer that fits best.</p>\r\n<p>Look at the chapter again if you are not sure.</p>");

    const std::pair<UINT, const char*> others[] = {
        {IDD_SPELL_OPTIONS, "spell-options.png"}, {IDD_LEXICON_EDITOR, "lexicon-editor.png"}, {IDD_NEW_LEXICON, "new-lexicon.png"}};
    for (const auto& [id, name] : others) {
        ModalScript run;
        run.Expect(id).Do(save(name)).Press(IDCANCEL);
        if (id == IDD_SPELL_OPTIONS) {
            SpellOptDlg options(&host);
            options.DoModal();
        } else if (id == IDD_LEXICON_EDITOR) {
            LexEditDlg editor(&host);
            editor.DoModal();
        } else {
            NewLexDlg newLexicon(&host);
            newLexicon.DoModal();
        }
    }
}

}  // namespace
