// Every dialog template's option buttons, clicked one by one on a dialog of
// its own: a click takes the mark only from the buttons of its own set,
// never from a button in a group box apart from its own, nor across the
// edge of a box.

#include "UiTestSupport.h"

#include "platform/window/Button.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/InputEvents.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TemplateRadioGroupsTest = ResourceModuleTest;

bool AutoRadio(CWnd& control)
{
    return control.GetClassName().CompareNoCase(u"BUTTON") == 0 && (control.GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// The group boxes that hold a control's middle (a template may lay boxes
// over each other where its dialog shows one or the other).
std::vector<CWnd*> BoxesOf(CWnd& dialog, CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    std::vector<CWnd*> boxes;
    for (CWnd* c : dialog.Children()) {
        if (c->GetClassName().CompareNoCase(u"BUTTON") != 0 || (c->GetStyle() & BS_TYPEMASK) != BS_GROUPBOX)
            continue;
        CRect b;
        c->GetWindowRect(&b);
        if (b.PtInRect(r.CenterPoint()))
            boxes.push_back(c);
    }
    return boxes;
}

bool ShareABox(const std::vector<CWnd*>& a, const std::vector<CWnd*>& b)
{
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    return std::find_first_of(a.begin(), a.end(), b.begin(), b.end()) != a.end();
}

TEST_F(TemplateRadioGroupsTest, AClickTakesTheMarkOnlyFromItsOwnSet)
{
    int radios = 0;
    for (UINT id = 1; id < 0x10000; ++id) {
        if (!ResourceModule::Current().GetDialog(id))
            continue;
        CDialog dialog(id, nullptr);
        ModalScript script;
        script.Expect(id).Do([&](CWnd& w) {
            // The clicks reach no handler of the dialog's class.
            const InputEvents::CommandTap tap;
            std::vector<CButton*> buttons;
            for (CWnd* c : w.Children())
                if (AutoRadio(*c))
                    buttons.push_back(static_cast<CButton*>(c));
            for (CButton* clicked : buttons) {
                ++radios;
                for (CButton* b : buttons)
                    b->SetCheck(BST_CHECKED);
                clicked->EnableWindow(TRUE);
                clicked->Click();
                EXPECT_EQ(clicked->GetCheck(), BST_CHECKED);
                const std::vector<CWnd*> boxes = BoxesOf(w, *clicked);
                for (CButton* b : buttons)
                    if (b != clicked && b->GetCheck() != BST_CHECKED && !ShareABox(BoxesOf(w, *b), boxes))
                        ADD_FAILURE() << "template " << id << ": button " << clicked->GetDlgCtrlID()
                                      << " takes the mark from button " << b->GetDlgCtrlID() << " of another box";
            }
        }).Return(IDCANCEL);
        dialog.DoModal();
    }
    EXPECT_GT(radios, 100);
}

} // namespace
