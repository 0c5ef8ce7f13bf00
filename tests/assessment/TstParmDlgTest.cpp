// The scoring and branching dialog over small course lists: the elements it
// makes and removes, the test id, the pairs, the time limit, what Esc keeps
// and the shared branching applied to every test.

#include "TestGroupKit.h"
#include "assessment/TstParmDlg.h"
#include "model/elements/cTestInfo.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/testeditor.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

void Notify(CWnd& dialog, UINT id, UINT code)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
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

TEST_F(TstParmDlgTest, TheSpinShowsAtMostNineteenPairs)
{
    WithServer(1);
    const POSITION head = BuildGroup(*doc, "PTq0aRP");
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_COUNT, u"20").Do([](CWnd& w) {
            EXPECT_TRUE(w.GetDlgItem(IDC_PARM_NAME + 18)->IsWindowVisible());
            EXPECT_FALSE(w.GetDlgItem(IDC_PARM_NAME + 19)->IsWindowVisible());
        });
        Done(a);
    });
    EXPECT_EQ(parm->iPairCount, 19);
}

TEST_F(TstParmDlgTest, TheTimeLimitIsReadInMinutes)
{
    const POSITION head = BuildGroup(*doc, "PTq0aRP");
    Run(head, [](ModalScript::Answer& a) {
        a.Check(IDC_PARM_TIMED).Do([](CWnd& w) { Notify(w, IDC_PARM_TIMED, BN_CLICKED); });
        a.SetText(IDC_PARM_MINUTES, u"7x").Do([](CWnd& w) {
            Notify(w, IDC_PARM_MINUTES, EN_KILLFOCUS);
            EXPECT_EQ(w.GetDlgItem(IDC_PARM_MINUTES)->GetWindowText(), u"7");
        });
        a.SetText(IDC_PARM_MINUTES, u"12.5");
        Done(a);
    });
    EXPECT_EQ(jump->iTimeLimit, 1);
    EXPECT_FLOAT_EQ(jump->fMinutes, 12.5f);
    Run(head, [](ModalScript::Answer& a) {
        a.SetText(IDC_PARM_MINUTES, u"0.0005");
        Done(a);
    });
    EXPECT_FLOAT_EQ(jump->fMinutes, 5.0f);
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
