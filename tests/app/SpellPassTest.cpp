// The course-wide spelling pass of the started program over the sample
// course, with the real spelling dialog and the en_US dictionary: the
// engine settings made at start-up, a clean course that stops nowhere, and
// planted misspellings that stop once each, under the text's number, with
// the dictionary's suggestions, where Change fixes the element's text and
// Cancel ends the pass.

#include "LxrTestPaths.h"
#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/ListBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/passes.h"
#include "resources/dialogs/spelling.h"
#include "resources/menus/commands.h"
#include "support/AppRun.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Starts the program object inside the test process and sends its view the spelling command, with
// each dialog answered by a ModalScript. StartOnSample has to come first: it sets app, view and
// doc and prepares the lexicon. RunWholeCourse then queues the answers and runs the pass to its
// end, after which the tests compare element texts and the list of dialog runs. The engine is
// reached through free functions, not through app, so its state is reset around each test.
constexpr UINT kCompany = 134;
constexpr UINT kAppTitle = 57344;
// The dialog id under which the script meets the end message.
constexpr UINT kMessageBox = 25839;

// Words of the sample the en_US dictionary lacks: a company name and two
// British spellings.
const char16_t* const kSampleWords[] = {u"Harbourside", u"centimetre", u"Practise"};

class SpellPass : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        ResetSpellEngine();
    }

    void TearDown() override
    {
        // The program is stopped before the engine it uses is reset.
        Stop();
        // A static member of the view class, so a value left here would reach later tests.
        CTov1View::spellDlgMaker = nullptr;
        ResetSpellEngine();
    }

    // Also called before the first start, when app is still null.
    void Stop() { StopApp(app); }

    // The start-up test stores options under this path before the program runs, so it must be the
    // path the program itself reads.
    static CString EngineSubtree()
    {
        return u"Software\\" + LoadResString(kCompany) + u"\\" + LoadResString(kAppTitle) + u"\\SSCE";
    }

    // Starts the program on a copy of the sample and gives the sample's
    // own words a user lexicon.
    void StartOnSample()
    {
        namespace fs = std::filesystem;
        // A test may start the program twice; the earlier one has to be gone before its files are
        // overwritten.
        Stop();
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        // Overwriting gives a second start in the same folder the untouched sample again.
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name, fs::copy_options::overwrite_existing);
        app = std::make_unique<CTovrin1App>();
        // The course is passed as a command-line argument, so it opens within InitInstance.
        app->SetCommandLine({folder(u"SafeLifting.lxt")});
        {
            // The title page editor shows as the course opens.
            ModalScript titlePage;
            // The title page runs modally inside InitInstance, so its answer is queued beforehand.
            // The block ends this script before a test makes its own.
            titlePage.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
            ASSERT_TRUE(app->InitInstance());
        }
        CMDIChildWnd* child = app->GetMainFrame()->MDIGetActive();
        view = child ? dynamic_cast<CTov1View*>(child->GetActiveView()) : nullptr;
        ASSERT_TRUE(view);
        doc = view->GetDocument();

        // Asked for after InitInstance, so that the words go to the session the started program
        // uses.
        const std::int16_t sid = SSCE_GetSid();
        const CString path = folder(u"sample.tlx");
        // A second start in one test can find the lexicon file of the first and then opens it. A
        // negative result means failure.
        const std::int16_t lexicon = PathExists(path) ? SSCE_OpenLex(sid, path, 0) : SSCE_CreateLex(sid, path, SpellLanguageId(u"en"));
        ASSERT_GE(lexicon, 0);
        // Entered as correct words, so that the pass stops only at what a test plants.
        for (const char16_t* word : kSampleWords)
            ASSERT_EQ(SSCE_AddToLex(sid, lexicon, word, SpellAction::Correct, CString()), 0);
        // The engine's list of lexicon files is separated by commas; the path is added only when
        // absent, so a restart does not list it twice.
        if (SSCE_GetUserLexFiles().Find(path) < 0)
            SSCE_SetUserLexFiles(SSCE_GetUserLexFiles() + u"," + path);
    }

    std::vector<CString> Texts() const
    {
        std::vector<CString> texts;
        // GetNext returns the element and moves pos on, which is why the loop has no step of its
        // own.
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            texts.push_back(static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetText());
        return texts;
    }

    // The bullet whose text starts with `text`.
    cBullet* Bullet(const CString& text)
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            // The type is checked before the cast to cBullet, and Find giving 0 means the text
            // begins with the wanted words. The first match wins.
            if (elem->GetType() == BULLET && static_cast<cBullet*>(elem)->szText.Find(text) == 0)
                return static_cast<cBullet*>(elem);
        }
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer.
        ADD_FAILURE() << "no bullet " << text.ToUtf8();
        return nullptr;
    }

    // The whole course from the outline's root; `stops` answers the
    // spelling dialog's runs.
    void RunWholeCourse(ModalScript& script, const std::function<void(ModalScript&)>& stops = {})
    {
        view->tree.SelectItem(view->tree.GetRootItem());
        view->hSelItem = view->tree.GetRootItem();
        // Answers are queued in the order the dialogs appear: the range, any spelling stops, the
        // end message. All must be in place before the command is sent, as the whole pass runs
        // inside that call.
        script.Expect(IDD_COURSE_RANGE).Check(IDC_RANGE_ALL).Press(IDOK);
        if (stops)
            stops(script);
        script.Expect(kMessageBox).Press(IDOK);   // the end message, after Cancel too
        view->OnCmdMsg(ID_VIEW_SPELLING, CN_COMMAND, nullptr);
    }

    // Owns the program. The two pointers below lead into it and hold only until the next Stop;
    // each start sets them anew.
    std::unique_ptr<CTovrin1App> app;
    CTov1View* view = nullptr;
    CTovrin1Doc* doc = nullptr;
};

TEST_F(SpellPass, StartUpSwitchesTheMarkUpAddressAndDigitOptionsOnAgain)
{
    const std::int16_t sid = SSCE_GetSid();
    // Comes before the options are set, so that they are stored where the program will look.
    SSCE_SetRegTreeName(EngineSubtree());
    for (std::uint32_t bit : {SpellOption::SkipMarkup, SpellOption::IgnoreAddresses, SpellOption::IgnoreDigits})
        SSCE_SetOption(sid, bit, 0);
    SSCE_SetOption(sid, SpellOption::IgnoreCapitals, 1);
    // Drops the engine's state in memory, so what the program finds at start-up has to come from
    // the stored settings.
    ResetSpellEngine();

    StartOnSample();
    for (std::uint32_t bit : {SpellOption::SkipMarkup, SpellOption::IgnoreAddresses, SpellOption::IgnoreDigits})
        EXPECT_EQ(SSCE_GetOption(sid, bit), 1) << bit;
    EXPECT_EQ(SSCE_GetOption(sid, SpellOption::IgnoreCapitals), 1) << "the author's own choices stay";
    // The name is 8 characters long, so the folder in front of it does not matter.
    EXPECT_TRUE(SSCE_GetHelpFile().Right(8) == u"ssce.hlp");
}

TEST_F(SpellPass, TheCleanSampleStopsNowhere)
{
    StartOnSample();
    // Taken before the pass, to compare element by element in list order.
    const std::vector<CString> before = Texts();
    ModalScript script;   // a stop would be a dialog run nobody answers
    RunWholeCourse(script);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(Texts() == before) << "every text comes back as it was, line ends included";
    EXPECT_FALSE(doc->IsModified());
    // The two runs are the range dialog and the end message; a spelling stop would make a third.
    ASSERT_EQ(script.Runs().size(), 2u);
    EXPECT_EQ(script.Runs().back().text, LoadResString(IDS_SPELL_DONE));
}

TEST_F(SpellPass, EachPlantedMisspellingStopsOnceUnderItsNumber)
{
    struct Case {
        const char* name;
        UINT command;                 // at the first stop
        const char16_t* firstAfter;   // the first planted bullet afterwards
        const char16_t* secondAfter;  // the second
        int stops;
    } cases[] = {
        {"Change fixes the text and the pass goes on", IDC_SPELL_CHANGE, u"Lifting when tired or cold.",
         u"Lift and move together.", 2},
        {"Cancel ends the pass", IDCANCEL, u"Lifting when tierd or cold.", u"Lift and move togehter.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnSample();
        // Both bullets are looked up by their correct spelling, so this has to happen before the
        // words are changed. The pointers serve again for the checks after the pass.
        cBullet* first = Bullet(u"Lifting when tired or cold.");
        cBullet* second = Bullet(u"Lift and move together.");
        ASSERT_TRUE(first && second);
        first->szText.Replace(u"tired", u"tierd");
        second->szText.Replace(u"together", u"togehter");

        ModalScript script;
        RunWholeCourse(script, [&](ModalScript& sc) {
            sc.Expect(IDD_SPELL_CHECK)
                .Do([](CWnd& w) {
                    CString label;
                    w.GetDlgItemText(IDC_SPELL_TEXT_LABEL, label);
                    EXPECT_EQ(label, u"1.2. Bullet Text");
                    CString word;
                    w.GetDlgItemText(IDC_SPELL_WORD, word);
                    EXPECT_EQ(word, u"tierd");
                    auto* list = static_cast<CListBox*>(w.GetDlgItem(IDC_SPELL_SUGGESTIONS));
                    CString best;
                    // Entry 0 must be the best guess, as Change is pressed without the script
                    // picking a suggestion. The other word may stand anywhere in the list.
                    list->GetText(0, best);
                    EXPECT_EQ(best, u"tired") << "the dictionary's first suggestion";
                    EXPECT_GE(list->FindStringExact(-1, u"tiered"), 0);
                })
                .Press(c.command);
            // After Cancel no second answer is queued, so a pass that went on would meet a dialog
            // the script does not expect.
            if (c.stops == 2)
                sc.Expect(IDD_SPELL_CHECK)
                    .Do([](CWnd& w) {
                        CString label;
                        w.GetDlgItemText(IDC_SPELL_TEXT_LABEL, label);
                        EXPECT_EQ(label, u"2.2. Bullet Text");
                    })
                    .Press(IDC_SPELL_CHANGE);
        });
        EXPECT_EQ(script.Pending(), 0u);
        // The range dialog and the end message add two to the stops: 4 runs with Change, 3 with
        // Cancel.
        EXPECT_EQ(script.Runs().size(), static_cast<std::size_t>(2 + c.stops));
        // Change turns "tierd" back into "tired"; after Cancel both bullets must still hold their
        // planted words.
        EXPECT_EQ(first->szText.Find(c.firstAfter), 0) << first->szText.ToUtf8();
        EXPECT_EQ(second->szText.Find(c.secondAfter), 0) << second->szText.ToUtf8();
        EXPECT_EQ(script.Runs().back().text, LoadResString(c.command == IDCANCEL ? IDS_SPELL_STOPPED : IDS_SPELL_DONE));
    }
}

}  // namespace
