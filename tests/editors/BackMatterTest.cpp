// The back-matter list as its four editors change it: the runs and the heads
// they create, the glossary's fixed order and the glossary editor's store,
// the FAQ and contact counts, deletes with their questions, and the copy
// blocks.

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/ContactCtl.h"
#include "editors/FaqCtl.h"
#include "editors/GlossCtl.h"
#include "editors/GlossTreeCtl.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the glossary editor's window would do: nothing but count.
class GlossScriptedUi : public GlossCtlUi {
public:
    // The tests use two results: 1 keeps the page head, 3 has the controller remove it.
    int PageHeading(cHead&) override { return headResult; }
    // Plays the media dialog: it writes into the run which parts the author kept and returns how
    // the dialog ended. The flags are written even when the result is IDCANCEL, so a cancelled
    // case also proves that the controller ignores them.
    int Media(MediaRun& run) override
    {
        ++mediaRuns;
        run.iHasFigure = keepFigure;
        run.iHasAudio = keepSound;
        return mediaResult;
    }
    // Called by the controller after it changes the glossary. The count lets a test demand exactly
    // one report for each store.
    void GlossaryChanged() override { ++changes; }

    int headResult = 1;
    int mediaResult = 0;
    int keepFigure = 1;
    int keepSound = 0;
    int mediaRuns = 0;
    int changes = 0;
};

// Gives each test a fresh document and a small word language for its back-matter list. Build turns
// words into elements and Layout turns the list back into words, so a test can state the list
// before and after an operation as two strings.
class BackMatterTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test starts without the
        // string resources.
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // The second list from words: "t:Name" a term (definition "d:Name"),
    // "h" a page head, "f" a glossary figure, "s" a glossary sound, "F" the
    // FAQ head, "q:Text" a question, "c:Text" a category, "C" the contacts
    // head, "k:Text" a contact.
    void Build(const std::string& words)
    {
        std::istringstream in(words);
        std::string word;
        // Words are split at white space, so a name given to Build cannot contain a space.
        while (in >> word) {
            // A word of one letter or with nothing after its colon gives an empty text: "t:" is a
            // term without a name, the placeholder.
            const std::string text = word.size() > 2 ? word.substr(2) : std::string();
            const CString wide = CString::FromUtf8(text);
            cElem* elem = nullptr;
            switch (word[0]) {
            case 't': {
                auto* term = new cGlossHead();
                term->szTerm = wide;
                // A nameless term gets no definition either, since a placeholder counts as bare
                // only while it holds nothing.
                term->szText = CString::FromUtf8(text.empty() ? "" : "d:" + text);
                elem = term;
                break;
            }
            case 'h': elem = new cHead(); break;
            // The glossary type is set by hand because the element's type, not its class, is what
            // tells a glossary figure from another figure.
            case 'f': elem = new cFigure(); elem->iType = GLOSSFIG; break;
            case 's': elem = new cAudio(); elem->iType = GLOSSAUDIO; break;
            case 'F': elem = new cFaqHead(); break;
            case 'q': {
                auto* q = new cFaqQuest();
                q->szQuestion = wide;
                elem = q;
                break;
            }
            case 'c': {
                auto* c = new cFaqCat();
                c->szName = wide;
                elem = c;
                break;
            }
            case 'C': elem = new cConHead(); break;
            case 'k': {
                auto* k = new cContact();
                k->szText = wide;
                elem = k;
                break;
            }
            }
            // Adds to the end of what is already there, so a second Build in one test extends the
            // list. A word must begin with one of the letters above, or a null element would be
            // appended.
            doc->lstElem2.AddTail(elem);
        }
    }

    // The second list in the words of Build.
    std::string Layout() const
    {
        // Definitions are left out of the result, so a test that cares about them has to read
        // szText itself. An empty list gives an empty string.
        std::string out;
        const CObList& list = doc->lstElem2;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const cElem* elem = static_cast<cElem*>(list.GetNext(pos));
            std::string word;
            switch (elem->GetType()) {
            case GLOSSHEAD: word = "t:" + static_cast<const cGlossHead*>(elem)->szTerm.ToUtf8(); break;
            case HEAD: word = "h"; break;
            case GLOSSFIG: word = "f"; break;
            case GLOSSAUDIO: word = "s"; break;
            case FAQHEAD: word = "F"; break;
            case FAQQUEST: word = "q:" + static_cast<const cFaqQuest*>(elem)->szQuestion.ToUtf8(); break;
            case FAQCAT: word = "c:" + static_cast<const cFaqCat*>(elem)->szName.ToUtf8(); break;
            case CONHEAD: word = "C"; break;
            case CONTACT: word = "k:" + static_cast<const cContact*>(elem)->szText.ToUtf8(); break;
            default: word = "?"; break;
            }
            out += (out.empty() ? "" : " ") + word;
        }
        return out;
    }

    // Compares the exact text, unlike the editor's lookup, which ignores case and tags. An empty
    // name finds the placeholder, and null means that no term has that text.
    POSITION TermNamed(const char* name) const
    {
        for (POSITION pos : BackMatter::Terms(doc->lstElem2))
            if (static_cast<cGlossHead*>(doc->lstElem2.GetAt(pos))->szTerm == CString::FromUtf8(name))
                return pos;
        return nullptr;
    }

    // Tables replace this document for each row. The controllers take a reference to it, so they
    // must be created after the replacement and not used past the next one.
    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

// --- The runs and their heads ---

TEST_F(BackMatterTest, MissingHeadsGoAfterTheRunsBeforeThem)
{
    // Each row runs both calls in turn. In the third row the contacts are already there, so the
    // FAQ head has to go in front of C and not at the end of the list. A newly made contacts head
    // comes with one empty contact, while an existing one keeps its contacts as they are.
    const struct {
        const char* list;
        const char* afterFaq;
        const char* afterContacts;
    } cases[] = {
        {"", "F", "F C k:"},
        {"t:a h f s", "t:a h f s F", "t:a h f s F C k:"},
        {"t:a t:b f s C k:x", "t:a t:b f s F C k:x", "t:a t:b f s F C k:x"},
        {"F q:1 c:2", "F q:1 c:2", "F q:1 c:2 C k:"},
        {"C k:x", "F C k:x", "F C k:x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        doc = std::make_unique<CTovrin1Doc>();
        Build(c.list);
        bool created = false;
        BackMatter::EnsureFaqHead(doc->lstElem2, &created);
        EXPECT_EQ(Layout(), c.afterFaq);
        // The second call finds the head in place. It must also set the flag back to false, which
        // the first call may have left true.
        BackMatter::EnsureFaqHead(doc->lstElem2, &created);
        EXPECT_FALSE(created);
        BackMatter::EnsureConHead(doc->lstElem2, &created);
        EXPECT_EQ(Layout(), c.afterContacts);
    }
}

TEST_F(BackMatterTest, RunsStopWhereTheNextRunBegins)
{
    Build("t:a h f t:b s F h q:1 c:2 C h k:x");
    const CObList& list = doc->lstElem2;
    // The run ends before F and holds t:a, h, f, t:b and s, which makes five elements, two of them
    // terms.
    EXPECT_EQ(BackMatter::GlossaryRun(list).size(), 5u);
    EXPECT_EQ(BackMatter::Terms(list).size(), 2u);
    const BackMatter::TermParts a = BackMatter::PartsOf(list, TermNamed("a"));
    EXPECT_NE(a.head, nullptr);
    EXPECT_NE(a.figure, nullptr);
    // The sound comes after t:b, so it belongs to b. The parts of a term end at the next term.
    EXPECT_EQ(a.sound, nullptr);
    const POSITION faq = BackMatter::FindFaqHead(list);
    // F, h, q:1 and c:2 make four. The page head after C is counted in the contacts run, which has
    // three elements.
    EXPECT_EQ(BackMatter::FaqRun(list, faq).size(), 4u);
    EXPECT_NE(BackMatter::PageHeadAfter(list, faq), nullptr);
    EXPECT_EQ(BackMatter::ContactRun(list, BackMatter::FindConHead(list)).size(), 3u);
}

// --- The glossary's order ---

TEST_F(BackMatterTest, TermsSortByOneFixedCollationInEveryLocale)
{
    // Capitals, tags, accents and digits, in the expected order.
    const char* sorted[] = {"10 rules", "2nd aid", "Äpfel", "Apple", "<b>apple pie</b>", "cote", "côte", "Côté",
                            "Zebra", "zèbre"};
    for (const char* locale : {"C", "de_DE.UTF-8", "sv_SE.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(locale);
        const char* saved = std::setlocale(LC_ALL, nullptr);
        // Copied at once, because a later setlocale call may overwrite the string that the
        // returned pointer refers to.
        const std::string restore = saved ? saved : "C";
        std::setlocale(LC_ALL, locale);
        doc = std::make_unique<CTovrin1Doc>();
        GlossScriptedUi ui;
        GlossCtl ctl(*doc, ui);
        // Stored from last to first, so each term has to be moved in front of those already there.
        // Merely appending them would give the reverse order.
        for (int i = static_cast<int>(std::size(sorted)) - 1; i >= 0; --i) {
            // Asks for an empty placeholder, which the store below fills. A new one is needed each
            // time round, or the next text would be stored against the term just shown.
            ctl.ShowTerm(nullptr);
            ctl.szTerm = CString::FromUtf8(sorted[i]);
            ctl.StoreTerm();
        }
        std::setlocale(LC_ALL, restore.c_str());
        std::vector<std::string> order;
        for (POSITION pos : BackMatter::Terms(doc->lstElem2))
            order.push_back(static_cast<cGlossHead*>(doc->lstElem2.GetAt(pos))->szTerm.ToUtf8());
        // Accents and case matter only after the letters: Äpfel comes before Apple because f sorts
        // before p. Tags are ignored and digits are compared one by one, so 10 precedes 2nd. All
        // ten remain, so cote, côte and Côté count as different keys.
        EXPECT_EQ(order, std::vector<std::string>(std::begin(sorted), std::end(sorted)));
        GlossTreeCtl tree(*doc);
        std::vector<std::string> shown;
        // Items also holds the definitions, so only the rows with the term image are compared with
        // the document's order.
        for (const GlossTreeCtl::Item& item : tree.Items())
            if (item.image == GlossTreeCtl::kTerm)
                shown.push_back(item.label.ToUtf8());
        EXPECT_EQ(shown, order);
    }
}

// --- Storing a term ---

TEST_F(BackMatterTest, StoringATermInsertsUpdatesOrFillsThePlaceholder)
{
    const struct {
        const char* list;
        const char* shown;  // the term shown before the store; "" the placeholder
        const char* typed;
        const char* after;
    } cases[] = {
        // A new key goes to its sorted place, keeping other terms' parts.
        {"t:b h f s t:d", "b", "c", "t:b h f s t:c t:d"},
        {"t:b h f s t:d", "b", "a", "t:a t:b h f s t:d"},
        // An equal key (case, tags) updates that term with the typed text.
        {"t:Cache t:disk", "disk", "cache", "t:cache t:disk"},
        {"t:Cache t:disk", "disk", "<i>CACHE</i>", "t:<i>CACHE</i> t:disk"},
        // The placeholder takes the text and moves to its place.
        {"t: t:b t:d", "", "c", "t:b t:c t:d"},
        {"t: f t:b", "", "z", "t:b t:z f"},
        // The placeholder typed with an existing key updates that term.
        {"t: t:b", "", "B", "t: t:B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.typed);
        doc = std::make_unique<CTovrin1Doc>();
        Build(c.list);
        GlossScriptedUi ui;
        GlossCtl ctl(*doc, ui);
        // An empty name finds the placeholder that Build made from "t:", so those rows start from
        // a term that has no key yet.
        ctl.ShowTerm(TermNamed(c.shown));
        ctl.szTerm = CString::FromUtf8(c.typed);
        // The typed key decides what happens, not the term on show. With disk shown and "cache"
        // typed, disk stays as it is and Cache takes the new spelling.
        ctl.StoreTerm();
        EXPECT_EQ(Layout(), c.after);
        // After the store the editor shows the term that received the text, even when that is not
        // the one shown before.
        EXPECT_EQ(ctl.ShownTerm()->szTerm, CString::FromUtf8(c.typed));
        // The combo box selection must be the index of the shown term in the sorted entries, or
        // the list and the fields would disagree.
        EXPECT_EQ(ctl.iSel, static_cast<int>(std::find(ctl.entries.begin(), ctl.entries.end(), ctl.posTerm) -
                                             ctl.entries.begin()));
        // One report for each store, also where the placeholder is both filled and moved.
        EXPECT_EQ(ui.changes, 1);
    }
}

TEST_F(BackMatterTest, AnEmptyGlossaryStartsWithOnePlaceholderThatGoesWhenLeftBare)
{
    GlossScriptedUi ui;
    GlossCtl ctl(*doc, ui);
    // Filling the list of an empty glossary creates the placeholder, so the editor has a term to
    // show.
    ctl.FillTermList();
    EXPECT_EQ(Layout(), "t:");
    // Asking for a new term reuses the existing placeholder and does not add a second one.
    ctl.ShowTerm(nullptr);
    EXPECT_EQ(Layout(), "t:");
    ctl.DropBarePlaceholders();
    EXPECT_EQ(Layout(), "");
    // A placeholder with a page head stays.
    Build("t: h t:a");
    // The placeholder has no name or definition, but its page head would be lost with it, so it
    // does not count as bare.
    ctl.DropBarePlaceholders();
    EXPECT_EQ(Layout(), "t: h t:a");
}

TEST_F(BackMatterTest, ShowingATermByTextFindsItByItsKey)
{
    Build("t:Alpha t:beta");
    GlossScriptedUi ui;
    GlossCtl ctl(*doc, ui);
    // The lookup key leaves out tags and case, so <b>BETA</b> finds beta and loads its definition
    // instead of starting a new term.
    ctl.ShowTermText(u"<b>BETA</b>");
    EXPECT_EQ(ctl.posTerm, TermNamed("beta"));
    EXPECT_EQ(ctl.szDef, CString(u"d:beta"));
    ctl.ShowTermText(u"gamma");
    // An unknown text puts a placeholder in front, but gamma itself is only in the editor's field.
    // It reaches the list when the term is stored.
    EXPECT_EQ(Layout(), "t: t:Alpha t:beta");
    EXPECT_EQ(ctl.szTerm, CString(u"gamma"));
}

TEST_F(BackMatterTest, DeletingATermAsksUnlessItIsBlank)
{
    const struct {
        const char* list;
        const char* shown;
        int answer;
        const char* after;
        int boxes;
    } cases[] = {
        {"t:a h f s t:b F", "a", IDOK, "t:b F", 1},
        {"t:a h f s t:b F", "a", IDCANCEL, "t:a h f s t:b F", 1},
        {"t: f t:b", "", IDOK, "t:b", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        doc = std::make_unique<CTovrin1Doc>();
        Build(c.list);
        // A recorder for this row alone, so that the count of questions starts at zero each time.
        MessageBoxRecorder asked;
        asked.Answer(c.answer);
        GlossScriptedUi ui;
        GlossCtl ctl(*doc, ui);
        ctl.ShowTerm(TermNamed(c.shown));
        ctl.Delete();
        // A term is deleted together with its page head, figure and sound, up to the next term. A
        // nameless term goes without a question, even if it has a figure.
        EXPECT_EQ(Layout(), c.after);
        EXPECT_EQ(asked.Count(), c.boxes);
    }
}

TEST_F(BackMatterTest, TheMediaCommandKeepsWhatTheDialogKept)
{
    const struct {
        const char* list;
        const char* shown;
        int result;
        int keepFigure;
        int keepSound;
        const char* after;
    } cases[] = {
        {"t:a t:b", "a", 0, 1, 1, "t:a f s t:b"},
        {"t:a h t:b", "a", 0, 1, 0, "t:a h f t:b"},
        {"t:a t:b", "a", IDCANCEL, 1, 1, "t:a t:b"},
        {"t:a f s t:b", "a", 0, 0, 1, "t:a s t:b"},
        {"t: t:b", "", 0, 1, 1, "t: t:b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        doc = std::make_unique<CTovrin1Doc>();
        Build(c.list);
        GlossScriptedUi ui;
        ui.mediaResult = c.result;
        ui.keepFigure = c.keepFigure;
        ui.keepSound = c.keepSound;
        GlossCtl ctl(*doc, ui);
        ctl.ShowTerm(TermNamed(c.shown));
        // New parts go behind the page head and before the next term, figure first. In the fourth
        // row the existing figure is removed because the dialog did not keep it. The placeholder
        // takes no media at all, whatever the dialog returned.
        ctl.OnMedia();
        EXPECT_EQ(Layout(), c.after);
    }
}

TEST_F(BackMatterTest, APageHeadGoesRightAfterItsTermUnlessTheDialogRemovesIt)
{
    Build("t:a f t:b");
    GlossScriptedUi ui;
    GlossCtl ctl(*doc, ui);
    ctl.ShowTerm(TermNamed("a"));
    ctl.OnPageHead();
    // The head goes between the term and its figure, not behind the figure.
    EXPECT_EQ(Layout(), "t:a h f t:b");
    ui.headResult = 3;
    // The second call works on the head made by the first one. Result 3 takes it out again and
    // leaves the figure with its term.
    ctl.OnPageHead();
    EXPECT_EQ(Layout(), "t:a f t:b");
}

TEST_F(BackMatterTest, RenamingATermInTheTreeMovesItWithItsParts)
{
    Build("t:a h f t:m t:z F");
    GlossTreeCtl tree(*doc);
    // The tree changes the term itself, where the editor's store would add a new one for a new
    // key. Renamed to y, the term moves between m and z and takes its head and figure along.
    EXPECT_TRUE(tree.EndLabelEdit(GlossTreeCtl::kTerm, TermNamed("a"), u"y"));
    EXPECT_EQ(Layout(), "t:m t:y h f t:z F");
    EXPECT_FALSE(tree.EndLabelEdit(GlossTreeCtl::kFigure, TermNamed("m"), u"picture"));
    // False does not mean that nothing was stored: the definition is changed, as the next check
    // shows. For a figure's label, false is the whole result.
    EXPECT_FALSE(tree.EndLabelEdit(GlossTreeCtl::kDefinition, TermNamed("m"), u"new"));
    EXPECT_EQ(static_cast<cGlossHead*>(doc->lstElem2.GetAt(TermNamed("m")))->szText, CString(u"new"));
}

TEST_F(BackMatterTest, TheTreeExpandsNewTermsAndTogglesWithoutTouchingThem)
{
    Build("t:a f s t:b");
    const POSITION a = TermNamed("a");
    const POSITION b = TermNamed("b");
    // Set before the tree is created, because a term's starting state follows its iNew flag. Term
    // a keeps the value 1 it was built with and so starts expanded.
    static_cast<cElem*>(doc->lstElem2.GetAt(b))->iNew = 0;
    GlossTreeCtl tree(*doc);
    const std::vector<GlossTreeCtl::Item> items = tree.Items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[2].image, GlossTreeCtl::kFigure);
    EXPECT_EQ(items[3].image, GlossTreeCtl::kSound);
    // The parent is the index of the owning term among the items: the sound at 3 belongs to the
    // term at 0.
    EXPECT_EQ(items[3].parent, 0);
    EXPECT_TRUE(tree.Expanded(a));
    EXPECT_FALSE(tree.Expanded(b));
    tree.ToggleExpanded(a);
    EXPECT_FALSE(tree.Expanded(a));
    // Expansion is kept by the tree and not in the element, so opening and closing a term does not
    // alter the document.
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem2.GetAt(a))->iNew, 1);
}

TEST_F(BackMatterTest, TheTreeShowsEachDefinitionOnOneLine)
{
    const struct {
        const char16_t* text;
        const char16_t* label;
    } cases[] = {
        {u"one line", u"one line"},
        {u"two\r\nlines", u"two lines"},
        {u"bare\nfeed and\rreturn", u"bare feed andreturn"},
        {u"\r\n\r\n", u"  "},
        {u"", u""},
    };
    Build("t:a");
    auto* head = static_cast<cGlossHead*>(doc->lstElem2.GetAt(TermNamed("a")));
    GlossTreeCtl tree(*doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        head->szText = c.text;
        // Items reads the document anew on each call, so one tree serves every row. A line feed
        // becomes a space and a carriage return is dropped, which is why "and\rreturn" closes up
        // to "andreturn" and two line breaks give two spaces. An empty definition still has its
        // own item.
        const std::vector<GlossTreeCtl::Item> items = tree.Items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].label, CString(c.label));
    }
}

TEST_F(BackMatterTest, DeletingTheGlossaryKeepsTheFaqAndContacts)
{
    Build("t:a h f s t:b F q:1 C k:x");
    boxes.Answer(IDNO);
    GlossTreeCtl tree(*doc);
    // No leaves the whole list alone. The result tells the caller whether the glossary is gone.
    EXPECT_FALSE(tree.DeleteGlossary());
    EXPECT_EQ(Layout(), "t:a h f s t:b F q:1 C k:x");
    boxes.Answer(IDYES);
    EXPECT_TRUE(tree.DeleteGlossary());
    // Only the glossary run is removed, and the list then begins with the FAQ head.
    EXPECT_EQ(Layout(), "F q:1 C k:x");
}

// --- FAQ and contact counts ---

TEST_F(BackMatterTest, TheQuestionCountAddsAtTheEndAndDropsEmptyQuestionsFirst)
{
    const struct {
        const char* list;
        int count;
        int answer;
        const char* after;
        int boxes;
    } cases[] = {
        {"", 5, IDOK, "F q: q: q: q: q:", 0},
        {"F q: q: q: q: q:", 2, IDOK, "F q: q:", 0},
        {"F q:a q: c:x q:b", 1, IDOK, "F q:a c:x", 1},
        {"F q:a q:b", 1, IDCANCEL, "F q:a q:b", 1},
        {"F q:a C k:x", 3, IDOK, "F q:a q: q: C k:x", 0},
        {"F", 50, IDOK, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        doc = std::make_unique<CTovrin1Doc>();
        Build(c.list);
        MessageBoxRecorder asked;
        asked.Answer(c.answer);
        FaqCtl ctl(*doc);
        // Open comes first because it prepares the rows that the count works on. For a document
        // without an FAQ, the head is there afterwards as well.
        ctl.Open();
        // To get from three questions to one in the third row, the empty one goes silently and
        // then b, the last, after one question to the author. The category is not counted and
        // stays. Added questions go at the end of the FAQ, in front of the contacts head.
        ctl.SetQuestionCount(c.count);
        // The row that asks for 50 has no expected layout. It checks only that the number of
        // questions stops at the limit.
        if (c.after)
            EXPECT_EQ(Layout(), c.after);
        else
            EXPECT_EQ(ctl.questions.size(), static_cast<std::size_t>(FaqCtl::kMaxQuestions));
        EXPECT_EQ(asked.Count(), c.boxes);
    }
}

TEST_F(BackMatterTest, FaqRowsFollowTheListAndKeepTheQuestionsBeyondTheLimit)
{
    std::string words = "F c:top";
    for (int i = 0; i < 45; ++i)
        words += " q:" + std::to_string(i);
    Build(words);
    FaqCtl ctl(*doc);
    ctl.Open();
    ASSERT_EQ(ctl.questions.size(), 40u);
    // The rows hold the category and the 40 editable questions in list order, so 41 in all. Five
    // questions remain in the document without a row.
    ASSERT_EQ(ctl.rows.size(), 41u);
    EXPECT_TRUE(ctl.rows[0].category);
    for (auto& q : ctl.questions)
        q.question = u"x\r\ny";
    ctl.Store();
    // Questions are stored on one line, and the line break between x and y turns into two spaces.
    EXPECT_EQ(static_cast<cFaqQuest*>(doc->lstElem2.GetAt(ctl.questions[0].pos))->szQuestion, CString(u"x  y"));
    const std::string layout = Layout();
    // Storing must leave the five questions without a row untouched, in both text and place.
    EXPECT_NE(layout.find("q:40 q:41 q:42 q:43 q:44"), std::string::npos);
    // At the limit no question is added; a category still is.
    ctl.AddQuestion(0);
    ctl.AddCategory(1);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the layout. The new empty category stands after the first question, with no empty
    // question added.
    EXPECT_EQ(Layout().rfind("F c:top q:x  y c: q:x  y q:x  y", 0), 0u);
}

TEST_F(BackMatterTest, DeletingQuestionsCategoriesAndTheFaqAsks)
{
    Build("t:a F h c:cat q:one c: q:two C k:x");
    FaqCtl ctl(*doc);
    ctl.Open();
    // Category 1 has no name, so it goes without a box. Its question stays and falls under the
    // category before it.
    EXPECT_TRUE(ctl.DeleteCategory(1));
    EXPECT_EQ(Layout(), "t:a F h c:cat q:one q:two C k:x");
    EXPECT_EQ(boxes.Count(), 0);
    boxes.Answer(IDCANCEL);
    // A category with a name asks first, and Cancel keeps it, as the next layout shows.
    EXPECT_FALSE(ctl.DeleteCategory(0));
    boxes.Answer(IDOK);
    EXPECT_TRUE(ctl.DeleteQuestion(0));
    EXPECT_EQ(Layout(), "t:a F h c:cat q:two C k:x");
    ctl.AddQuestion(0);
    // The new question follows the last one left and stays inside the FAQ, in front of the
    // contacts head.
    EXPECT_EQ(Layout(), "t:a F h c:cat q:two q: C k:x");
    boxes.Answer(IDYES);
    // The whole FAQ is confirmed with Yes, where a single question takes OK. Its page head,
    // category and questions go with it, while the glossary and contacts stay.
    EXPECT_TRUE(ctl.Delete());
    EXPECT_EQ(Layout(), "t:a C k:x");
    // One box each for the named category, the question and the whole FAQ.
    EXPECT_EQ(boxes.Count(), 3);
}

TEST_F(BackMatterTest, TheContactCountDropsEmptyContactsSilentlyThenAsks)
{
    const struct {
        const char* list;
        int count;
        int answer;
        const char* after;
        int boxes;
    } cases[] = {
        {"", 1, IDOK, "C k:", 0},
        {"C k:a k:b k:", 1, IDOK, "C k:a", 1},
        {"C k:a k: k:b", 2, IDOK, "C k:a k:b", 0},
        {"C k:a k:b", 1, IDCANCEL, "C k:a k:b", 1},
        {"C k:a", 12, IDOK, "C k:a k: k: k: k: k: k: k: k: k:", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        doc = std::make_unique<CTovrin1Doc>();
        Build(c.list);
        MessageBoxRecorder asked;
        asked.Answer(c.answer);
        ContactCtl ctl(*doc);
        ctl.Open();
        // In the second row the empty contact goes first without a word, then b is removed after
        // one question. In the third, dropping the empty one already reaches the count, so nothing
        // is asked. A count of 12 stops at ten contacts: a and nine empty ones.
        ctl.SetContactCount(c.count);
        EXPECT_EQ(Layout(), c.after);
        EXPECT_EQ(asked.Count(), c.boxes);
    }
}

TEST_F(BackMatterTest, ContactsKeepTheirKindsAndTheContactsBeyondTen)
{
    std::string words = "C";
    for (int i = 0; i < 12; ++i)
        words += " k:" + std::to_string(i);
    Build(words);
    ContactCtl ctl(*doc);
    ctl.Open();
    // Twelve contacts are in the list but only ten get a place in the editor.
    ASSERT_EQ(ctl.contacts.size(), 10u);
    ctl.contacts[3].kind = 2;
    ctl.contacts[3].link = u"ftp.example.org\r\n";
    ctl.Store();
    // Index 3 is the contact built as k:3. It is reached through the position that the editor
    // keeps for each contact.
    const auto* third = static_cast<cContact*>(doc->lstElem2.GetAt(ctl.contacts[3].pos));
    EXPECT_EQ(third->iHasLink, 2);
    // The line break at the end of the address is cut off when it is stored.
    EXPECT_EQ(third->szLink, CString(u"ftp.example.org"));
    // The last two contacts were never shown, and storing the others must not drop them.
    EXPECT_NE(Layout().find("k:10 k:11"), std::string::npos);
}

// --- Counts typed into the boxes ---

TEST_F(BackMatterTest, CountsAreWholeNumbersOnly)
{
    const struct {
        const char16_t* typed;
        int expected;  // -1: refused
    } cases[] = {{u"5", 5}, {u" 50 ", 50}, {u"0", 0}, {u"-1", -1}, {u"x", -1}, {u"", -1}, {u"1e3", -1},
                 {u"9999999999", -1}};
    for (const auto& c : cases) {
        // Spaces around the number are accepted, but the rest must be a whole number: 1e3 is
        // refused rather than read as 1, and 9999999999, too large for a 32-bit int, is refused
        // rather than wrapped. Limits such as 40 questions are applied elsewhere, so 50 and 0 pass
        // here.
        const std::optional<int> count = BackMatter::ParseCount(c.typed);
        EXPECT_EQ(count.value_or(-1), c.expected) << CString(c.typed).ToUtf8();
    }
}

// --- Copy blocks ---

TEST_F(BackMatterTest, CopyBlocksTakeTheirRunsAndTheFirstElementsType)
{
    // Must come before the table, because the blocks are taken from the document while the table
    // is being set up.
    Build("t:a h f s t:b F h q:1 c:2 C k:x k:y");
    const struct {
        BackMatter::CopyBlock block;
        int type;
        std::size_t count;
    } cases[] = {
        {BackMatter::CopyGlossary(*doc, nullptr), GLOSSHEAD, 5},
        {BackMatter::CopyGlossary(*doc, TermNamed("a")), GLOSSHEAD, 4},
        {BackMatter::CopyGlossary(*doc, TermNamed("b")), GLOSSHEAD, 1},
        {BackMatter::CopyFaq(*doc), FAQHEAD, 4},
        {BackMatter::CopyContacts(*doc), CONHEAD, 3},
    };
    for (const auto& c : cases) {
        // The block's type is that of its first element, the head of the run. A null position
        // copies the whole glossary, five elements, while term a alone brings its head, figure and
        // sound, which makes four.
        EXPECT_EQ(c.block.copyType, c.type);
        EXPECT_EQ(c.block.elems.size(), c.count);
        CString text;
        for (cElem* elem : c.block.elems) {
            CString part;
            elem->GetPlainText(0, &part, doc.get());
            text += part;
        }
        // The block's text is the plain text of its elements joined in list order with nothing in
        // between.
        EXPECT_EQ(c.block.text, text);
    }
    // The loop above had to finish first, since it reads the copied elements together with the old
    // document.
    doc = std::make_unique<CTovrin1Doc>();
    Build("t:a");
    // Without an FAQ or contacts head there is no run to copy, and the result is an empty block.
    EXPECT_TRUE(BackMatter::CopyFaq(*doc).elems.empty());
    EXPECT_TRUE(BackMatter::CopyContacts(*doc).elems.empty());
}

} // namespace
