// The question editor lays itself out by the question's kind: for every
// kind, with five answers, each caption shows whole, every control lies
// inside the dialog, no label lies under another control, and a control
// that reaches into a frame lies wholly inside it.

#include "TestGroupKit.h"
#include "assessment/AssessmentLaunchers.h"
#include "assessment/TstQuestDlg.h"
#include "document/DocLaunchers.h"
#include "editors/SampleOutline.h"
#include "model/elements/cTstQuest.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SpinButtonCtrl.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "support/CaptionFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class QuestionLayoutTest : public SampleOutlineWithTests {};

bool IsKind(CWnd& control, const char16_t* kind) { return control.GetClassName().CompareNoCase(kind) == 0; }

// Where a control shows: a closed drop-down list takes one line of its
// rectangle, the rest is its list's room.
CRect Place(CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    control.GetParent()->ScreenToClient(&r);
    if (IsKind(control, u"COMBOBOX"))
        r.bottom = r.top + std::min<int>(r.Height(), 30);
    return r;
}
bool IsFrame(CWnd& control) { return IsKind(control, u"BUTTON") && (control.GetStyle() & BS_TYPEMASK) == BS_GROUPBOX; }

// What is wrong with the shown controls' places, one line each.
std::vector<std::string> Misplaced(CWnd& dialog)
{
    std::vector<std::string> wrong;
    CRect client;
    dialog.GetClientRect(&client);
    std::vector<CWnd*> shown;
    for (CWnd* c : dialog.Children())
        if (c->IsWindowVisible() && Place(*c).Width() > 0 && Place(*c).Height() > 0)
            shown.push_back(c);
    const auto name = [](CWnd& c) { return std::to_string(c.GetDlgCtrlID()) + " \"" + c.GetWindowText().ToUtf8() + "\""; };
    for (CWnd* c : shown) {
        const CRect r = Place(*c);
        if (r.right > client.right)
            wrong.push_back(name(*c) + " passes the dialog's right edge");
        const bool label = IsKind(*c, u"STATIC") && !c->GetWindowText().IsEmpty();
        for (CWnd* other : shown) {
            if (other == c)
                continue;
            CRect both;
            const CRect o = Place(*other);
            if (!both.IntersectRect(r, o))
                continue;
            if (label && !IsFrame(*other) && !IsKind(*other, u"STATIC") && !IsKind(*other, u"SysTabControl32"))
                wrong.push_back(name(*other) + " lies over the label " + name(*c));
            CRect inside;
            if (IsFrame(*other) && !IsFrame(*c) && inside.IntersectRect(r, o) && inside != r)
                wrong.push_back(name(*c) + " reaches out of the frame " + name(*other));
        }
    }
    return wrong;
}

TEST_F(QuestionLayoutTest, EveryKindShowsItsCaptionsWholeAndItsControlsInPlace)
{
    int kinds = 0;
    ModalScript script;
    script.Expect(IDD_TEST_QUESTION).Do([&kinds](CWnd& dialog) {
        auto& kind = static_cast<CComboBox&>(*dialog.GetDlgItem(IDC_TSQ_KIND));
        for (int k = TSTQ_CHOICE; k <= TSTQ_LISTONE; ++k) {
            if (kind.SetCurSel(k) != k)
                continue;
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TSQ_KIND, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kind.m_hWnd));
            // Five answers, by the count's arrows.
            auto* arrows = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_TSQ_COUNT_SPIN));
            const TstQuestCtl& question = *static_cast<TstQuestDlg&>(dialog).Controller();
            for (int step = 0; arrows && arrows->IsWindowVisible() && question.iAns != 5 && step < 40; ++step)
                arrows->ClickArrow(question.iAns < 5 ? 1 : -1);
            // No field grown under the keyboard: each at its own place.
            dialog.SetFocus();
            ++kinds;
            CString shownKind;
            kind.GetLBText(k, shownKind);
            SCOPED_TRACE(shownKind.ToUtf8());
            for (const std::string& cut : CutCaptions(dialog))
                ADD_FAILURE() << cut;
            for (const std::string& wrong : Misplaced(dialog))
                ADD_FAILURE() << wrong;
        }
        dialog.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    });
    script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); });
    const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), "2. Twisting your waist while lifting is safe if the load is light.");
    ASSERT_NE(node, nullptr);
    view.tree.ClickItem(node);
    view.tree.DoubleClickItem(node);
    EXPECT_EQ(kinds, TSTQ_LISTONE + 1);
    if (doc->p_pageDlg)
        doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace
