/*
 * Runs the spelling engine through its session calls, and then the lexicon class on its own. The
 * engine tests share a fixture that resets the engine and names its registry tree before each
 * test, because options and open lexicons are state that the calls share and no test owns. Text
 * goes through one helper, which runs a single check and returns where and why it stopped. A
 * restart is played by a reset followed by naming the tree again, so what survives it must have
 * been stored outside the engine. The lexicon tests load, add, find and save directly, and bring
 * about saves that fail.
 */
#include "platform/spell/SpellEngine.h"

#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"

#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// A test that resets the engine midway has to name this same tree again to get back the settings
// it stored.
const CString kTree = u"Software\\Norvale\\LXR\\SSCE";

class SpellEngine : public WithTestFolder {
protected:
    void SetUp() override
    {
        // The reset comes first so that nothing an earlier test loaded is carried in. The tree is
        // named after it and before any call that reads a setting or a lexicon.
        ResetSpellEngine();
        SSCE_SetRegTreeName(kTree);
    }
    void TearDown() override { ResetSpellEngine(); }

    // What one check reported: the result code, the position, the word as it stands in the text
    // and the replacement, if there is one. "in teh end" with a change-all entry for "teh" gives
    // AutoChange, 3 and "the" as the other word.
    struct Stop {
        std::int16_t result;
        int cursor;
        std::u16string word;
        std::u16string other;
    };
    // The cursor goes in as the start position and comes back as the place of the reported word,
    // or as the length of the text when nothing is left to report: 14 for "All good here.".
    static Stop Check(const CString& text, int from = 0)
    {
        CString word, other;
        int cursor = from;
        const std::int16_t result = SSCE_CheckString(SSCE_GetSid(), text, cursor, word, other);
        return {result, cursor, word.str(), other.str()};
    }
    static CString LexDir() { return GetAppDataFolder() + u"/norvale/lex/"; }
};

// Each row stops at its first problem. The cursor counts raw text, mark-up included: the opening
// tag takes 16 units and "Good " five more, so "tekst" is reported at 21. A doubled word is
// reported at its second occurrence, which is 8 in "See the the cat".
TEST_F(SpellEngine, StopsAtEachKindOfProblemAndAtTheEnd)
{
    struct Case {
        const char* name;
        std::u16string text;
        Stop stop;
    };
    const Case cases[] = {
        {"clean text", u"All good here.", {SpellResult::EndOfText, 14, u"", u""}},
        {"word not found", u"This is mispeled.", {SpellResult::NotFound, 8, u"mispeled", u""}},
        {"mark-up is stepped over", u"<p class=\"zzqx\">Good tekst</p>", {SpellResult::NotFound, 21, u"tekst", u""}},
        {"the span keeps its entities", u"A caf&eacute; here", {SpellResult::NotFound, 2, u"caf&eacute;", u""}},
        {"entities are decoded for checking", u"It won&rsquo;t.", {SpellResult::EndOfText, 15, u"", u""}},
        {"doubled word", u"See the the cat", {SpellResult::DoubledWord, 8, u"the", u""}},
        {"doubled across lines, any case", u"The\r\nthe end", {SpellResult::DoubledWord, 5, u"the", u""}},
        {"other scripts", u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 tekst",
         {SpellResult::NotFound, 0, u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", u""}},
    };
    for (const Case& c : cases) {
        const Stop stop = Check(c.text);
        EXPECT_EQ(stop.result, c.stop.result) << c.name;
        EXPECT_EQ(stop.cursor, c.stop.cursor) << c.name;
        EXPECT_EQ(stop.word, c.stop.word) << c.name;
    }
    // The second "the" runs from 8 to 11, so a check from 11 has only " cat" left and finds
    // nothing to report.
    EXPECT_EQ(Check(u"See the the cat", 11).result, SpellResult::EndOfText) << "checking on after the doubled word";
    // The Greek word takes 8 units and a space follows, so the next word stands at 9. In UTF-8 the
    // same word is 16 bytes long, and a count of bytes would give 17.
    EXPECT_EQ(Check(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 tekst", 8).cursor, 9)
        << "positions count UTF-16 units";

    // The engine lexicon holds the decoded word; the text its entity.
    SSCE_AddToLex(SSCE_GetSid(), SSCE_GetLexId(nullptr), u"caf\u00e9", SpellAction::Correct, CString());
    EXPECT_EQ(Check(u"A caf&eacute; here").result, SpellResult::EndOfText);
}

TEST_F(SpellEngine, OptionsChangeWhatIsReported)
{
    const std::int16_t sid = SSCE_GetSid();
    EXPECT_EQ(Check(u"in paris").result, SpellResult::NotFound);
    SSCE_SetOption(sid, SpellOption::CaseMustMatch, 0);
    EXPECT_EQ(Check(u"in paris").result, SpellResult::EndOfText) << "Paris is known";

    SSCE_SetOption(sid, SpellOption::ReportDoubled, 0);
    EXPECT_EQ(Check(u"the the").result, SpellResult::EndOfText);

    std::vector<CString> suggestions;
    // Both calls use the same depth, so the option alone accounts for "a lot". It is off until
    // set, which is why the first list may hold no suggestion with a space in it.
    SSCE_Suggest(sid, u"alot", 100, suggestions);
    EXPECT_TRUE(std::none_of(suggestions.begin(), suggestions.end(), [](const CString& s) { return s.Find(u' ') >= 0; }));
    SSCE_SetOption(sid, SpellOption::OfferSplitWords, 1);
    SSCE_Suggest(sid, u"alot", 100, suggestions);
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), CString(u"a lot")), suggestions.end());
}

// The depth decides how many suggestions come back, and the return value counts them: for "teh" 5
// at a depth of 25, 7 at 35 and more at 100. The best guess stands first, and an empty word gets
// none.
TEST_F(SpellEngine, SuggestsToTheDepth)
{
    const std::int16_t sid = SSCE_GetSid();
    std::vector<CString> suggestions;
    EXPECT_EQ(SSCE_Suggest(sid, u"teh", 25, suggestions), 5);
    EXPECT_EQ(suggestions.front(), u"the");
    EXPECT_EQ(SSCE_Suggest(sid, u"teh", 35, suggestions), 7) << "more suggestions show two more";
    EXPECT_GT(SSCE_Suggest(sid, u"teh", 100, suggestions), 7);
    EXPECT_EQ(SSCE_Suggest(sid, u"mispeled", 50, suggestions), 4);
    EXPECT_EQ(suggestions.front(), u"misspelled");
    EXPECT_EQ(SSCE_Suggest(sid, u"", 50, suggestions), 0);
}

TEST_F(SpellEngine, EditsTheWordAtAPositionOnly)
{
    const std::int16_t sid = SSCE_GetSid();
    CString text = u"<b>tekst</b> and <i>tekst</i>";
    // The word starts at 3, behind the opening tag. "texts" is as long as "tekst", so the second
    // word keeps its place at 20 for the next edit.
    EXPECT_EQ(SSCE_ReplaceStringWord(sid, text, 0, 3, u"texts"), 0);
    EXPECT_EQ(text, u"<b>texts</b> and <i>tekst</i>");
    EXPECT_EQ(SSCE_ReplaceStringWord(sid, text, 0, 20, u"tx"), 0);
    EXPECT_EQ(text, u"<b>texts</b> and <i>tx</i>");
    // The text is now 26 units long and the limit 28. "longer" in place of "tx" would make it 30,
    // so the call fails with a negative code. The edits that pass 0 here are not held to a limit.
    EXPECT_LT(SSCE_ReplaceStringWord(sid, text, text.GetLength() + 2, 20, u"longer"), 0) << "no room";

    CString greek = u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 tekst.";
    EXPECT_EQ(SSCE_ReplaceStringWord(sid, greek, 0, 9, u"text"), 0);
    EXPECT_EQ(greek, u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 text.");

    CString doubled = u"See the the cat";
    CString deleted;
    // The space before the word goes with it, so no double gap is left. The return value 7 is
    // where the cut began, one before the word at 8.
    EXPECT_EQ(SSCE_DelStringWord(sid, doubled, 8, deleted), 7);
    EXPECT_EQ(deleted, u" the");
    EXPECT_EQ(doubled, u"See the cat");
    CString first = u"Tekst here";
    // Nothing stands before the first word, so the space after it goes instead; otherwise the text
    // would begin with a blank.
    EXPECT_EQ(SSCE_DelStringWord(sid, first, 0, deleted), 0);
    EXPECT_EQ(first, u"here");

    CString word;
    // Position 9 lies inside the entity. The whole word is found all the same, and the return
    // value 4 is its start.
    EXPECT_EQ(SSCE_GetStringWord(sid, u"one caf&eacute; two", 9, word), 4);
    EXPECT_EQ(word, u"caf&eacute;");
}

TEST_F(SpellEngine, EngineLexiconServesIgnoreAllAndChangeAll)
{
    const std::int16_t sid = SSCE_GetSid();
    // A null name asks for the engine's own lexicon, whose id may be 0; the user lexicon's id is
    // expected above 0.
    const std::int16_t own = SSCE_GetLexId(nullptr);
    ASSERT_GE(own, 0);
    EXPECT_EQ(SSCE_AddToLex(sid, own, u"tekst", SpellAction::Correct, CString()), 0);
    EXPECT_EQ(Check(u"one tekst").result, SpellResult::EndOfText);
    EXPECT_EQ(SSCE_AddToLex(sid, own, u"teh", SpellAction::AutoChange, u"the"), 0);
    SSCE_SetAutoCorrect(0);
    const Stop stop = Check(u"in teh end");
    EXPECT_EQ(stop.result, SpellResult::AutoChange) << "a change-all entry changes whatever the setting";
    EXPECT_EQ(stop.other, u"the");
    EXPECT_EQ(stop.cursor, 3);
    // Neither an empty word nor one of 81 letters is taken as an entry; both calls answer with a
    // negative code.
    EXPECT_LT(SSCE_AddToLex(sid, own, u"", SpellAction::Correct, CString()), 0);
    EXPECT_LT(SSCE_AddToLex(sid, own, CString(std::u16string(81, u'x')), SpellAction::Correct, CString()), 0);
}

TEST_F(SpellEngine, FirstStartMakesAndSelectsAnEmptyUserLexicon)
{
    EXPECT_EQ(SSCE_GetUserLexFiles(), u"user.tlx");
    EXPECT_EQ(SSCE_GetSelUserLexFile(), u"user.tlx");
    EXPECT_TRUE(PathExists(LexDir() + u"user.tlx"));

    const std::int16_t sid = SSCE_GetSid();
    const CString selected = SSCE_GetSelUserLexFile();
    const std::int16_t id = SSCE_GetLexId(&selected);
    ASSERT_GT(id, 0);
    EXPECT_EQ(SSCE_AddToLex(sid, id, u"Norvale", SpellAction::Correct, CString()), 0);
    EXPECT_EQ(Check(u"Norvale ships").result, SpellResult::EndOfText);

    // The next run reads the same list; an emptied list stays empty.
    ResetSpellEngine();
    SSCE_SetRegTreeName(kTree);
    EXPECT_EQ(Check(u"Norvale ships").result, SpellResult::EndOfText);
    // A list stored as empty is not the same as a list never stored: only the second brings
    // user.tlx back. Without that difference, a user who removed every lexicon would find one
    // again at the next start.
    SSCE_SetUserLexFiles(CString());
    ResetSpellEngine();
    SSCE_SetRegTreeName(kTree);
    EXPECT_EQ(SSCE_GetUserLexFiles(), u"");
    EXPECT_EQ(Check(u"Norvale ships").result, SpellResult::NotFound);
}

TEST_F(SpellEngine, UserLexiconEntriesGiveTheirResults)
{
    const std::int16_t sid = SSCE_GetSid();
    const CString name = u"user.tlx";
    const std::int16_t id = SSCE_GetLexId(&name);
    ASSERT_GT(id, 0);
    SSCE_AddToLex(sid, id, u"recieve", SpellAction::AutoChange, u"receive");
    SSCE_AddToLex(sid, id, u"irregardless", SpellAction::SuggestChange, u"regardless");
    SSCE_AddToLex(sid, id, u"house", SpellAction::AlwaysReport, CString());

    // In a user lexicon the setting decides what an AutoChange entry reports: AutoChange while it
    // is on, ConditionalChange while it is off. The replacement comes back in the second case too,
    // so it can still be offered.
    SSCE_SetAutoCorrect(1);
    EXPECT_EQ(Check(u"I recieve").result, SpellResult::AutoChange);
    SSCE_SetAutoCorrect(0);
    const Stop off = Check(u"I recieve");
    EXPECT_EQ(off.result, SpellResult::ConditionalChange);
    EXPECT_EQ(off.other, u"receive");
    EXPECT_EQ(Check(u"irregardless").result, SpellResult::ConditionalChange);
    // An AlwaysReport entry gives the same code as an unknown word, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(Check(u"a house").result, SpellResult::NotFound);
}

TEST_F(SpellEngine, SettingsLiveInTheRegistrySubtree)
{
    const std::int16_t sid = SSCE_GetSid();
    // The defaults are read first, so that the two options flipped below cannot pass after the
    // restart by falling back to them.
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::CaseMustMatch), 1);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::ReportDoubled), 1);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::IgnoreCapitals), 0);
    SSCE_SetOption(sid, SpellOption::IgnoreCapitals, 1);
    SSCE_SetOption(sid, SpellOption::CaseMustMatch, 0);
    SSCE_SetMinSuggestDepth(100);
    SSCE_SetAutoCorrect(0);
    SSCE_SetMainLexFiles(u"ssceen.tlx,ssceen2.clx");

    ResetSpellEngine();
    SSCE_SetRegTreeName(kTree);
    // The session id was taken before the reset; the test counts on it still being good
    // afterwards.
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::IgnoreCapitals), 1);
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::CaseMustMatch), 0);
    EXPECT_EQ(SSCE_GetMinSuggestDepth(), 100);
    EXPECT_EQ(SSCE_GetAutoCorrect(), 0);
    EXPECT_EQ(SSCE_GetMainLexFiles(), u"ssceen.tlx,ssceen2.clx");
    const std::vector<CString> languages = SpellMainLanguages();
    EXPECT_NE(std::find(languages.begin(), languages.end(), CString(u"en")), languages.end());
}

TEST_F(SpellEngine, LexiconFilesKeepTheirEntriesAndStayInsideTheirFolders)
{
    const std::int16_t sid = SSCE_GetSid();
    const CString path = folder(u"words.tlx");
    const std::int16_t id = SSCE_CreateLex(sid, path, SpellLanguageId(u"de"));
    ASSERT_GT(id, 0);
    // Creating over an existing file is refused with a code of its own, so making a lexicon twice
    // does not empty it. Opening a file that is open already gives back the id it has.
    EXPECT_EQ(SSCE_CreateLex(sid, path, 0), SpellResult::FileExists);
    EXPECT_EQ(SSCE_OpenLex(sid, path, 0), id);
    SSCE_AddToLex(sid, id, u"\u043c\u0438\u0440", SpellAction::Correct, CString());
    SSCE_AddToLex(sid, id, u"colour", SpellAction::SuggestChange, u"color");
    SSCE_AddToLex(sid, id, u"odd", u'z', CString());
    SSCE_AddToLex(sid, id, u"gone", SpellAction::Correct, CString());
    EXPECT_EQ(SSCE_DelFromLex(sid, id, u"gone"), 0);
    EXPECT_LT(SSCE_DelFromLex(sid, id, u"never"), 0);

    // A second lexicon reads the file while the first is still open, so the adds and the delete
    // must have reached the disk by now. "gone" was added and taken out again, which leaves three
    // entries in the order they were added.
    SpellLexicon reread;
    ASSERT_TRUE(reread.Load(path));
    ASSERT_EQ(reread.Entries().size(), 3u);
    EXPECT_EQ(reread.Entries()[0].word, u"\u043c\u0438\u0440");
    EXPECT_EQ(reread.Entries()[1].action, u'C');
    EXPECT_EQ(reread.Entries()[1].other, u"color");
    EXPECT_EQ(reread.Entries()[2].action, u'z');
    EXPECT_EQ(reread.Language(), SpellLanguageId(u"de"));
    int size = 0, format = 0, language = 0;
    EXPECT_EQ(SSCE_GetLexInfo(sid, id, size, format, language), 0);
    // An entry counts its word, its replacement and 3 more: 6 for the Cyrillic word, 14 for
    // "colour" with "color" and 6 for "odd", 26 in all. Lengths are in UTF-16 units; in UTF-8 the
    // three Cyrillic letters alone would take 6.
    EXPECT_EQ(size, 3 + 3 + (6 + 5 + 3) + (3 + 3));

    for (const char16_t* bad : {u"../user.tlx", u"a\\b.tlx", u"", u"sub/x.tlx", u"/tmp//x.tlx", u"/tmp/../x.tlx"}) {
        const CString name = bad;
        EXPECT_LT(SSCE_GetLexId(&name), 0) << name.str().size();
        EXPECT_LT(SSCE_CreateLex(sid, name, 0), 0);
    }
}

TEST(SpellLexiconFile, ReadsWhatItCanAndBoundsTheRest)
{
    TestFolder folder;
    // After the header come a bare word, a word with action and replacement, a blank line, a word
    // of 200 letters, an entry without a word and a last line with no line end. The blank,
    // overlong and wordless lines are dropped and reading goes on past them, so three entries
    // remain.
    folder.WriteFile(u"old.tlx", "NORVALE-LEXICON\t1\t25966\r\nplain\r\nword\tAother\n\n" + std::string(200, 'x') +
                                     "\ti\n\tiempty word\nlast\tC");
    SpellLexicon lexicon;
    ASSERT_TRUE(lexicon.Load(folder(u"old.tlx")));
    ASSERT_EQ(lexicon.Entries().size(), 3u);
    EXPECT_EQ(lexicon.Entries()[0].word, u"plain");
    EXPECT_EQ(lexicon.Entries()[0].action, u'i');
    // The first character after the tab is the action and the rest is the replacement, so "Aother"
    // splits into 'A' and "other". A line with no tab, like "plain", gets the action 'i'.
    EXPECT_EQ(lexicon.Entries()[1].other, u"other");
    EXPECT_EQ(lexicon.Entries()[2].word, u"last");
    EXPECT_EQ(lexicon.Entries()[2].action, u'C');
    EXPECT_NE(lexicon.Find(u"PLAIN", false), nullptr);
    EXPECT_EQ(lexicon.Find(u"PLAIN", true), nullptr);
    EXPECT_FALSE(lexicon.Load(folder(u"missing.tlx")));
}

TEST(SpellLexiconEntries, AWordListOfThousandsGoesInQuicklyAndEveryWordIsFound)
{
    // Each word, then every other one again with a change. A lexicon that
    // indexed all its words anew for each word took minutes for this.
    constexpr int kWords = 10000;
    const auto name = [](int i) { return CString(u"Word") + CString::FromUtf8(std::to_string(i)); };
    // This lexicon is neither created nor loaded, so it has no file to save to, and the time
    // measured is that of the entries and their index.
    SpellLexicon lexicon;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWords; ++i)
        ASSERT_TRUE(lexicon.Add(name(i), SpellAction::Correct, CString()));
    // Adding a known word again changes its entry in place: the 5000 even numbers get a new
    // action, and the count below stays at 10000.
    for (int i = 0; i < kWords; i += 2)
        ASSERT_TRUE(lexicon.Add(name(i), SpellAction::SuggestChange, u"other"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    ASSERT_EQ(lexicon.Entries().size(), static_cast<std::size_t>(kWords));
    const SpellLexEntry* changed = lexicon.Find(u"word9998", false);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->word, name(9998));
    EXPECT_EQ(changed->action, SpellAction::SuggestChange);
    EXPECT_EQ(changed->other, u"other");
    EXPECT_EQ(lexicon.Find(u"word9999", true), nullptr);
    ASSERT_NE(lexicon.Find(name(9999), true), nullptr);
    EXPECT_EQ(lexicon.Find(name(9999), true)->action, SpellAction::Correct);

    // Of two spellings that differ in case only, the first added answers.
    ASSERT_TRUE(lexicon.Add(u"Colour", SpellAction::Correct, CString()));
    ASSERT_TRUE(lexicon.Add(u"colour", SpellAction::AlwaysReport, CString()));
    EXPECT_EQ(lexicon.Find(u"COLOUR", false)->word, u"Colour");
}

TEST(SpellLexiconEntries, AChangeThatCannotBeSavedIsNotKept)
{
    TestFolder folder;
    const CString path = folder(u"sub/user.tlx");
    ASSERT_TRUE(CreateDirectory(folder(u"sub")));
    SpellLexicon lexicon;
    ASSERT_TRUE(lexicon.Create(path, 0));
    ASSERT_TRUE(lexicon.Add(u"kept", SpellAction::Correct, CString()));
    // With its folder gone the lexicon cannot write its file, so both adds below fail at the save.
    ASSERT_TRUE(DeleteTree(folder(u"sub")));

    EXPECT_FALSE(lexicon.Add(u"Lost", SpellAction::Correct, CString()));
    // A failed change to an existing entry has to be undone in full, action and replacement alike.
    // A failed new word has to leave the index as well as the list, hence the lookup of "lost"
    // below.
    EXPECT_FALSE(lexicon.Add(u"kept", SpellAction::SuggestChange, u"other"));
    ASSERT_EQ(lexicon.Entries().size(), 1u);
    EXPECT_EQ(lexicon.Find(u"lost", false), nullptr);
    EXPECT_EQ(lexicon.Find(u"kept", true)->action, SpellAction::Correct);
    EXPECT_TRUE(lexicon.Find(u"kept", true)->other.IsEmpty());
}

TEST(SpellLexiconEntries, AFullDiskKeepsTheFileAsItWas)
{
    TestFolder folder;
    const CString path = folder(u"user.tlx");
    SpellLexicon lexicon;
    ASSERT_TRUE(lexicon.Create(path, 0));
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(lexicon.Add(CString(u"Word") + CString::FromUtf8(std::to_string(i)), SpellAction::Correct,
                                CString()));
    const std::string saved = folder.ReadFile(u"user.tlx");

    const bool added = [&] {
        // A file may grow to the present size of the lexicon and no further, so a save with one
        // more word cannot be completed. The limit ends with the lambda, before the checks below
        // run.
        const FileSizeLimit limit(saved.size());
        return lexicon.Add(u"OneMore", SpellAction::Correct, CString());
    }();

    EXPECT_FALSE(added);
    // The old contents must still be there byte for byte, which a save that wrote straight over
    // the file could not promise.
    EXPECT_EQ(saved, folder.ReadFile(u"user.tlx"));
    EXPECT_EQ(lexicon.Find(u"onemore", false), nullptr);
    EXPECT_FALSE(PathExists(path + u".lxr-part~"));
}

}  // namespace
