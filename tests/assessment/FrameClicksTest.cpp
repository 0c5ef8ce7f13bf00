// Every control inside a group frame of the test editors takes a click at
// its centre, as the author gives it: the frame drawn around the controls
// lets the pointer through to them. Swept over the question editor with a
// question of each kind and over the test editor.

#include "TestGroupKit.h"
#include "assessment/TstDlg.h"
#include "assessment/TstQuestDlg.h"
#include "platform/window/Button.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "support/EditorToolBar.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestResources.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

CRect RectIn(CWnd& dialog, CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
}

bool IsFrame(const CWnd* w)
{
    return w->GetClassName().CompareNoCase(u"BUTTON") == 0 && (w->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX;
}

bool Shown(CWnd& w)
{
    return w.IsWindowVisible() && w.IsWindowEnabled();
}

// The shown controls that lie inside a shown group frame of `dialog`,
// with the frame's id.
std::vector<std::pair<CWnd*, int>> FramedControls(CWnd& dialog)
{
    std::vector<std::pair<CWnd*, int>> framed;
    for (CWnd* frame : dialog.Children()) {
        if (!IsFrame(frame) || !frame->IsWindowVisible())
            continue;
        const CRect around = RectIn(dialog, *frame);
        for (CWnd* control : dialog.Children()) {
            if (control == frame || !Shown(*control) || IsFrame(control))
                continue;
            const CString kind = control->GetClassName();
            const bool button = kind.CompareNoCase(u"BUTTON") == 0;
            const bool field = kind.CompareNoCase(u"EDIT") == 0 || kind.Find(u"RichEdit") >= 0;
            if (!button && !field)
                continue;
            if (around.PtInRect(RectIn(dialog, *control).CenterPoint()))
                framed.emplace_back(control, frame->GetDlgCtrlID());
        }
    }
    return framed;
}

// Clicks each framed control at its centre: a button's click reaches the
// dialog as its command, a field takes the keyboard.
void ClickEach(CWnd& dialog, const std::string& where)
{
    // The author first clicks the editor's background: the text field that
    // has the keyboard as the editor opens grows over the controls below
    // it and keeps every click aimed at it until then.
    CRect client;
    dialog.GetClientRect(&client);
    bool clicked = false;
    for (LONG y = client.bottom - 4; y > client.top && !clicked; y -= 8)
        for (LONG x = client.left + 4; x < client.right && !clicked; x += 8)
            if (InputEvents::WindowAt(dialog, CPoint(x, y)) == &dialog) {
                UserInput::Click(&dialog, CPoint(x, y));
                clicked = true;
            }
    const auto framed = FramedControls(dialog);
    for (auto [control, frame] : framed) {
        const int id = control->GetDlgCtrlID();
        SCOPED_TRACE(where + ", control " + std::to_string(id) + " in frame " + std::to_string(frame));
        const bool button = control->GetClassName().CompareNoCase(u"BUTTON") == 0;
        InputEvents::CommandTap tap;
        UserInput::ClickShown(dialog, *control);
        if (button) {
            bool arrived = false;
            for (const auto& a : tap.arrivals)
                arrived = arrived || (static_cast<int>(a.id) == id && a.code == BN_CLICKED);
            EXPECT_TRUE(arrived) << "no click arrived";
        } else {
            CWnd* focus = CWnd::GetFocus();
            EXPECT_TRUE(focus == control || (focus && control->IsChild(focus))) << "the field has no keyboard";
        }
    }
}

TEST(FrameClicks, EveryControlInAQuestionEditorFrameTakesAClick)
{
    ASSERT_TRUE(LoadResources());
    MessageBoxRecorder boxes;
    for (int kind = TSTQ_CHOICE; kind < TSTQ_APPLET; ++kind) {
        const std::string name = "kind " + std::to_string(kind);
        SCOPED_TRACE(name);
        CTovrin1Doc doc;
        const char hex = "0123456789abcdef"[kind];
        const bool paired = kind == TSTQ_MATCHING || kind == TSTQ_DRAG || kind == TSTQ_LINES;
        const POSITION head = BuildGroup(doc, std::string("PTq") + hex + (paired ? "aaaAAA" : "aaa") + "R");
        int n = 0;
        for (POSITION pos = head; pos;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->GetType() != TSTANS)
                continue;
            auto* answer = static_cast<cTstAns*>(elem);
            answer->szText.Format(u"Answer %d", ++n);
            if (answer->iList == 0) {
                answer->iLeft = 10 + 70 * (n - 1);
                answer->iTop = 20;
                answer->iWidth = 60;
                answer->iHeight = 40;
            }
        }
        TstQuestDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.posHead = head;
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([&](CWnd& w) {
            if (kind == TSTQ_PICCLICK || kind == TSTQ_RANKING)
                EXPECT_FALSE(FramedControls(w).empty()) << "the right answers lie in a frame";
            ClickEach(w, name);
            ClickEditorClose(w);
        });
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
    }
}

TEST(FrameClicks, EveryControlInATestEditorFrameTakesAClick)
{
    ASSERT_TRUE(LoadResources());
    MessageBoxRecorder boxes;
    CTovrin1Doc doc;
    const POSITION head = BuildGroup(doc, "PTq0aaRq1R");
    TstDlg dialog(nullptr);
    dialog.p_doc = &doc;
    dialog.posHead = head;
    ModalScript script;
    script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& w) {
        EXPECT_FALSE(FramedControls(w).empty());
        ClickEach(w, "test editor");
        ClickEditorClose(w);
    });
    dialog.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace
