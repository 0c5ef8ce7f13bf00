// The scoring and branching dialog over small course lists: the elements it
// makes and removes, the test id, the pairs, the time limit, what Esc keeps
// and the shared branching applied to every test.

#include "TestGroupKit.h"
#include "assessment/TstParmDlg.h"
#include "model/elements/cTestInfo.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/testeditor.h"
#include "support/EditorToolBar.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

void Notify(CWnd& dialog, UINT id, UINT code)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// How the author leaves a field after typing into it.
enum class Leave { Tab, Close, Esc };

// Clicks into the field, selects what it holds, types `text` over it and
// leaves it by `how`, all as key presses and clicks.
void TypeAndLeave(CWnd& w, UINT field, const CString& text, Leave how)
{
    CWnd* box = w.GetDlgItem(static_cast<int>(field));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsWindowEnabled());
    UserInput::ClickShown(w, *box);
    UserInput::Key('A', FCONTROL);
    if (text.IsEmpty())
        UserInput::Key(VK_DELETE);
    UserInput::Type(text);
    switch (how) {
    case Leave::Tab: InputEvents::Key(w, VK_TAB); break;
    case Leave::Close: ClickEditorClose(w); break;
    case Leave::Esc: InputEvents::Key(w, VK_ESCAPE); break;
    }
}

class TstParmDlgTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    void WithServer(int server, int reportKind = 0)
    {
        auto* info = new cTestInfo();
        info->iServer = server;
        info->iReportKind = reportKind;
        doc->lstElem.AddHead(info);
        doc->p_testInfo = info;
    }

    std::string Layout() const
    {
        std::string layout = GroupLayout(*doc);
        return doc->p_testInfo ? layout.substr(1) : layout;
    }

    // Runs the dialog on the test head `head` with the script's answer.
    INT_PTR Run(POSITION head, const std::function<void(ModalScript::Answer&)>& answer)
    {
        ModalScript script;
        answer(script.Expect(IDD_TEST_SCORING));
        TstParmDlg dialog(nullptr);
        dialog.p_doc = doc.get();
        dialog.p_tstHead = static_cast<cTstHead*>(doc->lstElem.GetAt(head));
        dialog.posHead = head;
        const INT_PTR result = dialog.DoModal();
        parm = dialog.p_tstParm;
        jump = dialog.p_tstJump;
        return result;
    }

    // The tool bar's close: the dialog's own Done button is hidden.
    static void Done(ModalScript::Answer& a)
    {
        a.Do([](CWnd& w) { w.SendMessage(WM_COMMAND, 24443, 0); });
    }

    cTstParm* NthParm(int n) const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTPARM && n-- == 0)
                return static_cast<cTstParm*>(elem);
        }
        return nullptr;
    }

    // On a fresh course whose test head and branching `setUp` prepares, the
    // dialog with `typed` typed into `field` and left by `leave`. Refused,
    // the one message is `message`, the field keeps what was typed (and the
    // focus, from Close) and the dialog stays open until Esc.
    cTstHead* TypeIntoField(const std::function<void(cTstHead&, cTstJump&)>& setUp, UINT field, const CString& typed,
                            Leave leave, bool refused, UINT message)
    {
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        const POSITION head = BuildGroup(*doc, "PTjq0aRP");
        auto* testHead = static_cast<cTstHead*>(doc->lstElem.GetAt(head));
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            if (auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos)); elem->GetType() == TSTJUMP)
                setUp(*testHead, *static_cast<cTstJump*>(elem));
        Run(head, [&](ModalScript::Answer& a) {
            a.Do([&](CWnd& w) {
                TypeAndLeave(w, field, typed, leave);
                if (refused) {
                    ASSERT_EQ(boxes.Count(), 1);
                    EXPECT_EQ(boxes[0].text, LoadResString(message));
                    EXPECT_TRUE(w.IsWindowVisible());
                    if (leave == Leave::Close)
                        EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(static_cast<int>(field)));
                    EXPECT_EQ(w.GetDlgItem(static_cast<int>(field))->GetWindowText(), typed);
                    InputEvents::Key(w, VK_ESCAPE);
                } else {
                    EXPECT_EQ(boxes.Count(), 0);
                    if (leave == Leave::Tab)
                        ClickEditorClose(w);
                }
            });
        });
        return testHead;
    }

    // The course saved and read back: the first element of `type` in it.
    template <class T>
    std::unique_ptr<CTovrin1Doc> SavedAndRead(int type, T*& found)
    {
        const CString path = folder(u"course.lxt");
        EXPECT_TRUE(doc->OnSaveDocument(path));
        auto read = std::make_unique<CTovrin1Doc>();
        EXPECT_TRUE(read->OnOpenDocument(path));
        found = nullptr;
        for (POSITION pos = read->lstElem.GetHeadPosition(); pos && !found;) {
            auto* elem = static_cast<cElem*>(read->lstElem.GetNext(pos));
            if (elem->GetType() == type)
                found = static_cast<T*>(elem);
        }
        return read;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    cTstParm* parm = nullptr;
    cTstJump* jump = nullptr;
    MessageBoxRecorder boxes;
};

TEST_F(TstParmDlgTest, OpeningMakesParametersAndBranchingThatDoneKeepsOnlyWhenUsed)
{
    const POSITION head = BuildGroup(*doc, "PTq0aRP");
    Run(head, [](ModalScript::Answer& a) {
        a.Do([](CWnd&) {});
        Done(a);
    });
    EXPECT_EQ(Layout(), "PTjq0aRP") << "nothing in the parameters: they go, the branching stays";
    EXPECT_EQ(parm, nullptr);
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_COUNT, u"1").SetText(IDC_PARM_NAME, u"level").SetText(IDC_PARM_VALUE, u"2");
        Done(a);
    });
    EXPECT_EQ(Layout(), "PTpjq0aRP");
    ASSERT_NE(parm, nullptr);
    EXPECT_EQ(parm->iPairCount, 1);
    EXPECT_EQ(parm->szNames[0], u"level");
}

TEST_F(TstParmDlgTest, ANewParameterElementGoesAfterThePageHeading)
{
    const POSITION head = BuildGroup(*doc, "PThq0aRP");
    Run(head, [](ModalScript::Answer& a) { a.Key(VK_ESCAPE); });
    EXPECT_EQ(Layout(), "PThpjq0aRP");
}

TEST_F(TstParmDlgTest, TheTestIdIsStoredOnLeavingItsEditAndEscPutsItBack)
{
    WithServer(1);
    const POSITION head = BuildGroup(*doc, "PTpq0aRPTpP");
    NthParm(0)->SetTestName(u"before");
    NthParm(1)->SetTestName(u"tst00007");
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_ID, u"My.Test 1").Do([](CWnd& w) {
            Notify(w, IDC_PARM_ID, EN_KILLFOCUS);
            EXPECT_EQ(w.GetDlgItem(IDC_PARM_ID)->GetWindowText(), u"my_test_1");
        });
        a.Key(VK_ESCAPE);
    });
    EXPECT_EQ(parm->GetTestName(), u"before") << "Esc puts back the id";
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_ID, u"").Do([](CWnd& w) { Notify(w, IDC_PARM_ID, EN_KILLFOCUS); });
        Done(a);
    });
    EXPECT_EQ(parm->GetTestName(), u"tst00008");
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_ID, u"TST00007");
        Done(a);
    });
    EXPECT_EQ(parm->GetTestName(), u"tst00008") << "another test's id is not stored";
    EXPECT_EQ(boxes.Count(), 1);
}

// The pair count is stepped by the arrows alone (its box takes no typing)
// and stops at the nineteen rows the dialog shows: the box never shows a
// count other than the one stored.
TEST_F(TstParmDlgTest, ThePairCountStopsAtTheRowsShown)
{
    WithServer(1);
    const POSITION head = BuildGroup(*doc, "PTpq0aRP");
    NthParm(0)->iPairCount = 18;
    Run(head, [&](ModalScript::Answer& a) {
        a.Do([&](CWnd& w) {
            CWnd* box = w.GetDlgItem(IDC_PARM_COUNT);
            UserInput::ClickShown(w, *box);
            InputEvents::Key(w, VK_UP);
            InputEvents::Key(w, VK_UP);
            EXPECT_EQ(box->GetWindowText().ToUtf8(), "19");
            EXPECT_TRUE(w.GetDlgItem(IDC_PARM_NAME + 18)->IsWindowVisible());
            EXPECT_FALSE(w.GetDlgItem(IDC_PARM_NAME + 19)->IsWindowVisible());
            ClickEditorClose(w);
        });
    });
    EXPECT_EQ(parm->iPairCount, 19);
    EXPECT_EQ(boxes.Count(), 0);
}

// The time limit as typed into its field and left by Tab, the tool bar's
// Close or Esc, on a test timed at 10 minutes: a limit a page can time is
// kept as typed; anything else is refused with the message that names the
// most, the field keeping what was typed (and the focus, from Close), the
// dialog open and the test still timed at 10; nothing or nought is no
// limit.
TEST_F(TstParmDlgTest, TheTimeLimitIsKeptAsTypedOrRefused)
{
    const CString digits300(u'7', 300);
    const struct {
        const char* what;
        CString typed;
        Leave leave;
        bool refused;
        int timed;      // after the dialog
        float minutes;  // after the dialog
    } cases[] = {
        {"the most a page can time", u"35791", Leave::Close, false, 1, 35791.0f},
        {"a fraction", u"12.5", Leave::Tab, false, 1, 12.5f},
        {"a decimal comma", u"2,5", Leave::Close, false, 1, 2.5f},
        {"eleven nines, by Tab", u"99999999999", Leave::Tab, true, 1, 10.0f},
        {"eleven nines, by Close", u"99999999999", Leave::Close, true, 1, 10.0f},
        {"a one and 39 noughts", u"1000000000000000000000000000000000000000", Leave::Close, true, 1, 10.0f},
        {"one above the most", u"35792", Leave::Close, true, 1, 10.0f},
        {"an exponent", u"1e9", Leave::Tab, true, 1, 10.0f},
        {"a sign", u"-1", Leave::Tab, true, 1, 10.0f},
        {"letters", u"abc", Leave::Close, true, 1, 10.0f},
        {"a letter after the digits", u"7x", Leave::Tab, true, 1, 10.0f},
        {"300 digits", digits300, Leave::Close, true, 1, 10.0f},
        {"below the least", u"0.0001", Leave::Close, true, 1, 10.0f},
        {"nothing: no limit", u"", Leave::Close, false, 0, 10.0f},
        {"nought: no limit", u"0", Leave::Tab, false, 0, 10.0f},
        {"Esc keeps nothing", u"99999999999", Leave::Esc, false, 1, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeIntoField(
            [](cTstHead&, cTstJump& j) {
                j.iTimeLimit = 1;
                j.fMinutes = 10.0f;
            },
            IDC_PARM_MINUTES, c.typed, c.leave, c.refused, IDS_PARM_MINUTES_RANGE);
        EXPECT_EQ(jump->iTimeLimit, c.timed);
        EXPECT_FLOAT_EQ(jump->fMinutes, c.minutes);
    }
}

// Ticking Time limit on a test without one proposes five minutes; a limit
// saved before it was refused opens as it is, and Close refuses it too.
TEST_F(TstParmDlgTest, TheTimeLimitProposedAndALimitFromTheFileRefused)
{
    const POSITION head = BuildGroup(*doc, "PTjq0aRP");
    Run(head, [](ModalScript::Answer& a) {
        a.Do([](CWnd& w) {
            UserInput::ClickShown(w, *w.GetDlgItem(IDC_PARM_TIMED));
            EXPECT_EQ(w.GetDlgItem(IDC_PARM_MINUTES)->GetWindowText(), u"5");
            ClickEditorClose(w);
        });
    });
    EXPECT_EQ(jump->iTimeLimit, 1);
    EXPECT_FLOAT_EQ(jump->fMinutes, 5.0f);
    jump->fMinutes = 99999997952.0f;
    Run(head, [](ModalScript::Answer& a) {
        a.Do([](CWnd& w) {
            ClickEditorClose(w);
            EXPECT_TRUE(w.IsWindowVisible());
            InputEvents::Key(w, VK_ESCAPE);
        });
    });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(IDS_PARM_MINUTES_RANGE));
}

// Attempts allowed as typed: a whole number from 1 up to the most a test
// head holds is kept, through the saved course too; nothing is no limit;
// anything else is refused where it is left, never stored as another
// number.
TEST_F(TstParmDlgTest, AttemptsAllowedAreKeptAsTypedOrRefused)
{
    const struct {
        const char* what;
        CString typed;
        Leave leave;
        bool refused;
        int stored;  // -1: no limit; 3: the attempts the test had
    } cases[] = {
        {"a few", u"12", Leave::Close, false, 12},
        {"nothing", u"", Leave::Close, false, -1},
        {"one past the most", u"2147483648", Leave::Close, true, 3},
        {"eleven nines", u"99999999999", Leave::Tab, true, 3},
        {"an exponent", u"1e9", Leave::Close, true, 3},
        {"a fraction", u"2.5", Leave::Tab, true, 3},
        {"nought", u"0", Leave::Close, true, 3},
        {"minus one", u"-1", Leave::Tab, true, 3},
        {"letters", u"abc", Leave::Close, true, 3},
        {"300 digits", CString(u'9', 300), Leave::Close, true, 3},
        {"Esc keeps nothing", u"7", Leave::Esc, false, 3},
        {"the most", u"2147483647", Leave::Tab, false, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cTstHead* testHead = TypeIntoField([](cTstHead& h, cTstJump&) { h.iAttemptLim = 3; }, IDC_PARM_ATTEMPTS,
                                                 c.typed, c.leave, c.refused, IDS_PARM_ATTEMPTS_RANGE);
        EXPECT_EQ(testHead->iAttemptLim, c.stored);
    }
    cTstHead* read = nullptr;
    const auto course = SavedAndRead(TSTHEAD, read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->iAttemptLim, 2147483647) << "the last case's test, read back from its file";
}

// A refused number left by Tab is said once: the keyboard back in the field
// (as the window system gives it back when the word's box closes) and
// leaving it again brings no second word about the same text; a new
// refused text is said again.
TEST_F(TstParmDlgTest, ARefusedNumberLeftByTabIsSaidOnce)
{
    const struct {
        const char* what;
        UINT field;
        const char16_t* typed;
        UINT message;
    } cases[] = {
        {"a time limit past the most", IDC_PARM_MINUTES, u"99999999999", IDS_PARM_MINUTES_RANGE},
        {"a time limit of letters", IDC_PARM_MINUTES, u"abc", IDS_PARM_MINUTES_RANGE},
        {"attempts with an exponent", IDC_PARM_ATTEMPTS, u"1e9", IDS_PARM_ATTEMPTS_RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        const POSITION head = BuildGroup(*doc, "PTjq0aRP");
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            if (auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos)); elem->GetType() == TSTJUMP) {
                static_cast<cTstJump*>(elem)->iTimeLimit = 1;
                static_cast<cTstJump*>(elem)->fMinutes = 10.0f;
            }
        Run(head, [&](ModalScript::Answer& a) {
            a.Do([&](CWnd& w) {
                CWnd* field = w.GetDlgItem(static_cast<int>(c.field));
                ASSERT_NE(field, nullptr);
                TypeAndLeave(w, c.field, c.typed, Leave::Tab);
                EXPECT_EQ(boxes.Count(), 1);
                // Back in the field, as after the box, and on again.
                UserInput::ClickShown(w, *field);
                ASSERT_EQ(CWnd::GetFocus(), field);
                InputEvents::Key(w, VK_TAB);
                EXPECT_NE(CWnd::GetFocus(), field);
                EXPECT_EQ(boxes.Count(), 1) << "the same text said again";
                TypeAndLeave(w, c.field, u"x", Leave::Tab);
                EXPECT_EQ(boxes.Count(), 2) << "another text refused";
                InputEvents::Key(w, VK_ESCAPE);
            });
        });
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(c.message));
    }
}

// A course without test-server settings keeps the id typed into the
// dialog: shown cleaned on leaving it, there on reopening, and in the
// saved course.
TEST_F(TstParmDlgTest, TheTestIdIsKeptWithoutTestServerSettings)
{
    const POSITION head = BuildGroup(*doc, "PTq0aRP");
    Run(head, [](ModalScript::Answer& a) {
        a.Do([](CWnd& w) {
            TypeAndLeave(w, IDC_PARM_ID, u"<a href=\"x\">", Leave::Tab);
            EXPECT_EQ(w.GetDlgItem(IDC_PARM_ID)->GetWindowText(), u"_a_href__x__");
            TypeAndLeave(w, IDC_PARM_ID, u"Lifting 1", Leave::Close);
        });
    });
    ASSERT_NE(parm, nullptr);
    EXPECT_EQ(parm->GetTestName(), u"lifting_1");
    Run(head, [](ModalScript::Answer& a) {
        a.Do([](CWnd& w) {
            EXPECT_EQ(w.GetDlgItem(IDC_PARM_ID)->GetWindowText(), u"lifting_1");
            ClickEditorClose(w);
        });
    });
    cTstParm* read = nullptr;
    const auto course = SavedAndRead(TSTPARM, read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTestName(), u"lifting_1");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TstParmDlgTest, BranchingChoicesAndTheSharedSettingForEveryTest)
{
    const POSITION head = BuildGroup(*doc, "PTq0aRPTpq0aRPTjP");
    Run(head, [](ModalScript::Answer& a) {
        a.Check(IDC_PARM_BRANCH).Do([](CWnd& w) { Notify(w, IDC_PARM_BRANCH, BN_CLICKED); });
        a.Check(IDC_PARM_PASS, 0).Check(IDC_PARM_PASS + 5).Do([](CWnd& w) {
            Notify(w, IDC_PARM_PASS + 5, BN_CLICKED);
            EXPECT_TRUE(w.GetDlgItem(IDC_PARM_PASS_URL)->IsWindowEnabled());
            EXPECT_FALSE(w.GetDlgItem(IDC_PARM_FAIL_URL)->IsWindowEnabled());
        });
        a.SetText(IDC_PARM_PASS_URL, u"https://example.org/next");
        a.Check(IDC_PARM_SHARED).Do([](CWnd& w) {
            Notify(w, IDC_PARM_SHARED, BN_CLICKED);
            Notify(w, IDC_PARM_APPLY_ALL, BN_CLICKED);
        });
        Done(a);
    });
    EXPECT_EQ(Layout(), "PTjq0aRPTpjq0aRPTjP");
    EXPECT_EQ(jump->iBranch, 1);
    EXPECT_EQ(jump->iPassTarget, 5);
    EXPECT_EQ(jump->szPassTarget, u"https://example.org/next");
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == TSTJUMP)
            EXPECT_EQ(static_cast<const cTstJump*>(elem)->iJump3, 2);
    }
}

TEST_F(TstParmDlgTest, ReportingKindTwoEditsTheSixteenDigitId)
{
    WithServer(0, 2);
    const POSITION head = BuildGroup(*doc, "PTpq0aRP");
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_ID, u"123456789012345").Do([](CWnd& w) { Notify(w, IDC_PARM_ID, EN_KILLFOCUS); });
        a.SetText(IDC_PARM_ID, u"1234567890123456");
        Done(a);
    });
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(parm->GetTestName2(), u"1234567890123456");
    EXPECT_TRUE(parm->GetTestName().IsEmpty());
}

} // namespace
