// The spelling options and the user-dictionary dialogs through the modal
// script, against the real engine with its settings in the test's folder.

#include "UiTestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WindowMessages.h"
#include "resources/dialogs/spelling.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/LexEditDlg.h"
#include "ui/NewLexDlg.h"
#include "ui/SpellOptDlg.h"
#include "ui/SpellTables.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test gets a new fixture object, so the engine reset, the settings name and the folder are
// set up again for each one. The tests share the helpers below, which read a dialog only while a
// script step has it open.
class SpellDialogs : public ResourceModuleTest {
protected:
    // The reset runs first, so the settings name and the lexicon folder are applied to an engine
    // that holds nothing from an earlier test.
    void SetUp() override
    {
        ResetSpellEngine();
        SSCE_SetRegTreeName(u"Software\\Norvale\\LXR\\SSCE");
        FindLexiconFolder();
    }
    void TearDown() override { ResetSpellEngine(); }

    // Returns the texts in list order, so an index here is also the combo box's own index. The id
    // must belong to a combo box of the open dialog, because neither the lookup nor the cast is
    // checked.
    static std::vector<CString> ComboItems(CWnd& dialog, UINT id)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        std::vector<CString> items;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }
    static CString Text(CWnd& dialog, UINT id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    // Sends the notification a control would send its parent, with the id in the low word and the
    // code in the high word. SendMessage returns after the handler has run, so the caller can read
    // the result on the next line.
    static void Notify(CWnd& dialog, UINT id, UINT code)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    // The entries of a lexicon as "word TAB letter other" texts.
    static std::vector<std::u16string> Entries(const CString& name)
    {
        std::vector<SpellLexEntry> entries;
        SSCE_GetLex(SSCE_GetSid(), SSCE_GetLexId(&name), entries);
        // No separator stands between the letter and the other text: "teh" with action A and other
        // "the" becomes "teh\tAthe", and an entry without other text ends at its letter, as in
        // "alt\ti".
        std::vector<std::u16string> out;
        for (const SpellLexEntry& e : entries)
            out.push_back(e.word.str() + u"\t" + e.action + e.other.str());
        return out;
    }

    TestFolder folder;
};

TEST_F(SpellDialogs, OptionsShowAndStoreTheEngineSettings)
{
    // The radio button is the one chosen for a stored depth, and OK writes back that button's own
    // value, even if nobody touched it. 35 is the last depth tested for FEW and 36 the first for
    // SOME, so 36 comes back as 50 and 76 as 100.
    struct Case {
        int depth;
        UINT radio;
        int stored;
    } cases[] = {{35, IDC_SPELL_OPT_DEPTH_FEW, 25}, {36, IDC_SPELL_OPT_DEPTH_SOME, 50},
                 {40, IDC_SPELL_OPT_DEPTH_SOME, 50}, {76, IDC_SPELL_OPT_DEPTH_MANY, 100}};
    for (const Case& c : cases) {
        SSCE_SetMinSuggestDepth(c.depth);
        SpellOptDlg dialog;
        ModalScript script;
        // The steps are only recorded here and run inside DoModal, once a dialog with this
        // template id is open. The script must therefore be complete before DoModal is called.
        script.Expect(IDD_SPELL_OPTIONS).Do([&](CWnd& w) {
            EXPECT_EQ(w.IsDlgButtonChecked(c.radio), static_cast<UINT>(BST_CHECKED)) << c.depth;
            EXPECT_FALSE(w.GetDlgItem(IDC_SPELL_HELP)->IsWindowVisible());
        }).Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(SSCE_GetMinSuggestDepth(), c.stored) << c.depth;
    }

    const std::int16_t sid = SSCE_GetSid();
    SpellOptDlg dialog;
    ModalScript script;
    script.Expect(IDD_SPELL_OPTIONS)
        .Do([&](CWnd& w) {
            // These are the values the engine has after a reset; the four dialogs closed with OK
            // above stored these boxes without changing them.
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_SPELL_OPT_ADDRESSES), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_SPELL_OPT_CASE), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_SPELL_OPT_CAPITALS), static_cast<UINT>(BST_UNCHECKED));
            const std::vector<CString> languages = ComboItems(w, IDC_SPELL_OPT_LANGUAGE);
            // A failed ASSERT leaves only this step, not the whole test, but that is enough to
            // keep front() from being called on an empty list.
            ASSERT_FALSE(languages.empty());
            EXPECT_EQ(languages.front(), u"English");
            EXPECT_EQ(static_cast<CComboBox*>(w.GetDlgItem(IDC_SPELL_OPT_LANGUAGE))->GetCurSel(), 0);
        })
        .Check(IDC_SPELL_OPT_ADDRESSES, BST_UNCHECKED)
        .Check(IDC_SPELL_OPT_CAPITALS)
        .Check(IDC_SPELL_OPT_SOUND)
        .Press(IDOK);
    // Only the first file goes in. OK with English selected writes the language's full list, so
    // the check below expects ssceen2.clx as well.
    SSCE_SetMainLexFiles(u"ssceen.tlx");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::IgnoreAddresses), 0);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::IgnoreCapitals), 1);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::SuggestBySound), 1) << "stored, though it changes nothing";
    EXPECT_EQ(SSCE_GetMainLexFiles(), u"ssceen.tlx,ssceen2.clx");

    SpellOptDlg cancelled;
    ModalScript again;
    // The option is 1 from the dialog before, so clearing the box and cancelling would show up as
    // 0 if Cancel stored anything.
    again.Expect(IDD_SPELL_OPTIONS).Check(IDC_SPELL_OPT_CAPITALS, BST_UNCHECKED).Press(IDCANCEL);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::IgnoreCapitals), 1) << "Cancel stores nothing";
}

TEST_F(SpellDialogs, NewLexiconNamesEndInTlx)
{
    struct Case {
        std::u16string typed;
        std::u16string shown;
        std::u16string folder;   // empty: the lexicon folder
        std::u16string name;
    };
    const std::u16string elsewhere = folder.Path().str() + u"other";
    const std::u16string lexDir = szLexDir.str();
    // A missing or different extension is replaced, while .TLX in capitals counts as right and
    // stays. A path into the lexicon folder is cut to the bare name; one elsewhere stays whole,
    // with its backslash turned into a slash.
    const Case cases[] = {
        {u"mine", u"mine.tlx", u"", u"mine.tlx"},
        {u"mine.txt", u"mine.tlx", u"", u"mine.tlx"},
        {u"MINE.TLX", u"MINE.TLX", u"", u"MINE.TLX"},
        {lexDir + u"words", u"words.tlx", u"", u"words.tlx"},
        {elsewhere + u"\\sub.dic", elsewhere + u"/sub.tlx", elsewhere, u"sub.tlx"},
    };
    for (const Case& c : cases) {
        NewLexDlg dialog;
        ModalScript script;
        script.Expect(IDD_NEW_LEXICON)
            .Do([&](CWnd& w) { EXPECT_FALSE(w.GetDlgItem(IDOK)->IsWindowEnabled()); })
            .SetText(IDC_NEW_LEX_NAME, c.typed)
            .Do([&](CWnd& w) {
                // The name is completed when the field loses focus, so the script sends that
                // notification itself before it reads the text.
                Notify(w, IDC_NEW_LEX_NAME, EN_KILLFOCUS);
                EXPECT_EQ(Text(w, IDC_NEW_LEX_NAME).str(), c.shown);
            })
            .Press(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        // szLexDir ends with a separator and szNewFolder does not, so the last character is cut
        // before comparing.
        const CString expectedFolder = c.folder.empty() ? szLexDir.Left(szLexDir.GetLength() - 1) : CString(c.folder);
        EXPECT_EQ(dialog.szNewFolder, expectedFolder);
        EXPECT_EQ(dialog.szNewName.str(), c.name);
        EXPECT_EQ(dialog.iNewLang, SpellLanguageId(u"en")) << "the main lexicon's language";
    }
}

TEST_F(SpellDialogs, LexiconEditorAddsDeletesAndKeepsTheEnginesList)
{
    LexEditDlg dialog;
    ModalScript script;
    script.Expect(IDD_LEXICON_EDITOR)
        .Do([&](CWnd& w) {
            // With no list set by the test, the editor opens on user.tlx alone.
            EXPECT_EQ(ComboItems(w, IDC_LEX_LEXICONS), std::vector<CString>{u"user.tlx"});
            EXPECT_EQ(Text(w, IDC_LEX_LANGUAGE), u"English");
            EXPECT_EQ(ComboItems(w, IDC_LEX_KINDS).size(), 4u);
        })
        .SetText(IDC_LEX_WORDS, u"Norvale")
        .Do([&](CWnd& w) { Notify(w, IDC_LEX_WORDS, CBN_EDITCHANGE); })
        .Select(IDC_LEX_KINDS, 0)
        .Press(IDC_LEX_ADD)
        .SetText(IDC_LEX_WORDS, u"teh")
        .Select(IDC_LEX_KINDS, 1)
        .SetText(IDC_LEX_OTHER, u"the")
        .Do([&](CWnd& w) {
            // Kind 1 takes a replacement word, so its field is enabled. Kind 0 has none, which is
            // why the field is disabled again once "Norvale" is the current word.
            EXPECT_TRUE(w.GetDlgItem(IDC_LEX_OTHER)->IsWindowEnabled());
            Notify(w, IDC_LEX_OTHER, EN_CHANGE);
        })
        .Press(IDC_LEX_ADD)
        .Do([&](CWnd& w) {
            // The extra parentheses keep the commas of the braced list from being read as further
            // macro arguments.
            EXPECT_EQ(ComboItems(w, IDC_LEX_WORDS), (std::vector<CString>{u"Norvale", u"teh"}));
            EXPECT_FALSE(w.GetDlgItem(IDC_LEX_OTHER)->IsWindowEnabled()) << "the first word is a correct word";
        })
        .SetText(IDC_LEX_WORDS, u"Norvale")
        .Press(IDC_LEX_DELETE)
        .Press(IDOK);
    dialog.DoModal();
    // "Norvale" was deleted by its typed text, which leaves the one entry added with kind 1.
    EXPECT_EQ(Entries(u"user.tlx"), std::vector<std::u16string>{u"teh\tAthe"});

    // A new lexicon elsewhere is listed by its full path, one in the lexicon
    // folder by its name, an added file by its path; removing them all
    // leaves the engine an empty list.
    const CString other = folder(u"other");
    folder.WriteFile(u"other/old.tlx", "NORVALE-LEXICON\t1\t25701\nalt\ti\n");
    // The engine's list is one comma-separated string in the order the lexicons were added. The
    // combo box shows bare file names for the same four.
    const CString listed = u"user.tlx," + other + u"/far.tlx,near.tlx," + other + u"/old.tlx";
    LexEditDlg editor;
    ModalScript more;
    // Both New buttons and the Open button start a modal of their own while this one is still
    // running. The expectations added to the same script further down answer them in that order:
    // far, near, then the file dialog.
    more.Expect(IDD_LEXICON_EDITOR)
        .Press(IDC_LEX_NEW)
        .Press(IDC_LEX_NEW)
        .Press(IDC_LEX_OPEN)
        .Do([&](CWnd& w) {
            EXPECT_EQ(ComboItems(w, IDC_LEX_LEXICONS),
                      (std::vector<CString>{u"user.tlx", u"far.tlx", u"near.tlx", u"old.tlx"}));
            // The lexicon added last is the selected one, so the language and the words shown
            // belong to old.tlx.
            EXPECT_EQ(static_cast<CComboBox*>(w.GetDlgItem(IDC_LEX_LEXICONS))->GetCurSel(), 3);
            EXPECT_EQ(Text(w, IDC_LEX_LANGUAGE), u"German");
            EXPECT_EQ(ComboItems(w, IDC_LEX_WORDS), std::vector<CString>{u"alt"});
            EXPECT_EQ(SSCE_GetUserLexFiles(), listed);
            EXPECT_EQ(SSCE_GetSelUserLexFile(), other + u"/old.tlx");
        })
        .Press(IDC_LEX_REMOVE)
        .Press(IDC_LEX_REMOVE)
        .Press(IDC_LEX_REMOVE)
        .Press(IDC_LEX_REMOVE)
        .Do([&](CWnd& w) {
            // Four presses with no selection in between empty the list, so each removal must leave
            // another lexicon selected until none is left.
            EXPECT_TRUE(ComboItems(w, IDC_LEX_LEXICONS).empty());
            EXPECT_TRUE(ComboItems(w, IDC_LEX_WORDS).empty());
        })
        .Press(IDOK);
    more.Expect(IDD_NEW_LEXICON)
        .SetText(IDC_NEW_LEX_NAME, other + u"/far")
        .Do([&](CWnd& w) { Notify(w, IDC_NEW_LEX_NAME, EN_KILLFOCUS); })
        .Press(IDOK);
    more.Expect(IDD_NEW_LEXICON)
        .SetText(IDC_NEW_LEX_NAME, u"near")
        .Do([&](CWnd& w) { Notify(w, IDC_NEW_LEX_NAME, EN_KILLFOCUS); })
        .Press(IDOK);
    // A file dialog has no template of the program, so it is matched by kind instead of by id.
    more.Expect(ModalKind::FileDialog).File(other + u"/old.tlx").Return(IDOK);
    editor.DoModal();
    EXPECT_TRUE(PathExists(other + u"/far.tlx"));
    EXPECT_TRUE(PathExists(szLexDir + u"near.tlx"));
    EXPECT_EQ(SSCE_GetUserLexFiles(), u"");
    EXPECT_TRUE(PathExists(szLexDir + u"user.tlx")) << "removing keeps the file";
}

TEST_F(SpellDialogs, WordListsImportInBothFormsAndExportRoundTrips)
{
    // The first line has two TABs, so the whole file is plain words.
    folder.WriteFile(u"plain.txt", "alpha\tbeta\tgamma\ndelta  epsilon\r\nlast");
    // Tab form; an unknown letter; a last line without its end.
    folder.WriteFile(u"tabs.txt", "recieve\tAreceive\r\nfoo\ti\nbar\tz\nirregardless \t C regardless ");
    const CString user = u"user.tlx";
    // Added before the imports, so this entry comes first in the lexicon and in the export. Its
    // Cyrillic letters also test the encoding.
    SSCE_AddToLex(SSCE_GetSid(), SSCE_GetLexId(&user), u"\u043c\u0438\u0440", SpellAction::Correct, CString());

    LexEditDlg dialog;
    ModalScript script;
    script.Expect(IDD_LEXICON_EDITOR)
        .Do([&](CWnd&) {
            // ImportWords and ExportWords are called directly, but inside a step, because the
            // dialog's window exists only while DoModal runs.
            EXPECT_TRUE(dialog.ImportWords(folder(u"plain.txt")));
            EXPECT_TRUE(dialog.ImportWords(folder(u"tabs.txt")));
            EXPECT_FALSE(dialog.ImportWords(folder(u"missing.txt")));
        })
        .Do([&](CWnd& w) {
            // The unknown letter is shown as the first kind.
            const std::vector<CString> words = ComboItems(w, IDC_LEX_WORDS);
            // aKinds runs parallel to the combo box, so the word's position in the list is also
            // the index of its kind.
            const auto bar = std::find(words.begin(), words.end(), CString(u"bar"));
            ASSERT_NE(bar, words.end());
            EXPECT_EQ(dialog.aKinds[static_cast<std::size_t>(bar - words.begin())], 0);
            EXPECT_TRUE(dialog.ExportWords(folder(u"out.txt")));
        })
        .Press(IDOK);
    dialog.DoModal();
    // The order is the existing entry, the six plain words, then the four tab lines. The lexicon
    // keeps the letter z although the dialog shows the first kind, and the blanks around "C
    // regardless" are dropped.
    const std::vector<std::u16string> imported = {
        u"\u043c\u0438\u0440\ti", u"alpha\ti", u"beta\ti", u"gamma\ti", u"delta\ti", u"epsilon\ti", u"last\ti",
        u"recieve\tAreceive", u"foo\ti", u"bar\tz", u"irregardless\tCregardless",
    };
    EXPECT_EQ(Entries(user), imported);
    const std::string exported = folder.ReadFile(u"out.txt");
    // The export starts with the UTF-8 byte order mark.
    EXPECT_EQ(exported.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(exported.find("bar\ti\n"), std::string::npos) << "exported with the first kind";
    EXPECT_NE(exported.find("\xD0\xBC\xD0\xB8\xD1\x80\ti\n"), std::string::npos);

    // Into an empty lexicon: the same entries (the unknown kind now the
    // first one).
    const CString copy = folder(u"copy.tlx");
    ASSERT_GT(SSCE_CreateLex(SSCE_GetSid(), copy, 0), 0);
    // The list and the selection are both set before the editor is built, so the import goes into
    // the copy and not into user.tlx.
    SSCE_SetUserLexFiles(copy);
    SSCE_SetSelUserLexFile(copy);
    LexEditDlg second;
    ModalScript again;
    // Each exported line has one TAB, so the file is read in tab form. The import must also skip
    // the byte order mark, or the first word would no longer match.
    again.Expect(IDD_LEXICON_EDITOR)
        .Do([&](CWnd&) { EXPECT_TRUE(second.ImportWords(folder(u"out.txt"))); })
        .Press(IDOK);
    second.DoModal();
    std::vector<std::u16string> expected = imported;
    // Index 9 is "bar": its z was written to the file as i, so the import can only bring back i.
    expected[9] = u"bar\ti";
    EXPECT_EQ(Entries(copy), expected);

    // The recorder stays in place to the end of the test, so its count runs on: one box for the
    // missing folder, two after the full disk.
    MessageBoxRecorder boxes;
    LexEditDlg third;
    ModalScript failing;
    failing.Expect(IDD_LEXICON_EDITOR)
        .Do([&](CWnd&) { EXPECT_FALSE(third.ExportWords(folder(u"no/such/folder.txt"))); })
        .Press(IDOK);
    third.DoModal();
    // The ASSERT stops the test here if there is no box, since boxes[0] is read next.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"no/such/folder.txt"), -1);

    // An export that meets a full disk leaves the old list whole.
    const std::string old = "kept\tAold\n";
    folder.WriteFile(u"kept.txt", old);
    LexEditDlg fourth;
    ModalScript full;
    full.Expect(IDD_LEXICON_EDITOR)
        .Do([&](CWnd&) {
            ASSERT_TRUE(fourth.ImportWords(folder(u"out.txt")));
            // The limit is set after the import and lasts until the end of this step. The mark and
            // the first two entries already take 3 + 9 + 8 = 20 bytes, so the export fails partway
            // through.
            FileSizeLimit disk(16);
            EXPECT_FALSE(fourth.ExportWords(folder(u"kept.txt")));
        })
        .Press(IDOK);
    fourth.DoModal();
    EXPECT_EQ(boxes.Count(), 2);
    // The old text must be unchanged to the byte, so an export may not empty its target before the
    // new list has been written completely.
    EXPECT_EQ(folder.ReadFile(u"kept.txt"), old);
}

}  // namespace
