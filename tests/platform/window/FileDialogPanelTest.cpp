// The extra panel of a file dialog as a person meets it: inside the
// toolkit's file widget, a click on a radio and the arrow keys move the
// choice within the radio's own group, as in a dialog of its own.

#include "platform/window/Button.h"
#include "platform/window/Dialog.h"
#include "platform/window/FileDialogPanel.h"
#include "platform/window/WndImpl.h"
#include "support/platform/UserInput.h"

#include <QFileDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFirstRadio = 1200;

DialogItemTemplate Radio(int id, DWORD style, int y)
{
    DialogItemTemplate i;
    i.className = u"BUTTON";
    i.text = CString(u"Choice ") + CString(std::u16string(1, static_cast<char16_t>(u'A' + id - kFirstRadio)).c_str());
    i.id = static_cast<UINT>(id);
    i.style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | style;
    i.x = 10;
    i.y = y;
    i.cx = 120;
    i.cy = 10;
    return i;
}

// The panel as the file dialog makes it: a popup from the template, put
// into the widget rather than shown on its own.
class Panel : public CDialog {
public:
    explicit Panel(const DialogTemplate& t) { CreateIndirect(t, nullptr); }
};

TEST(FileDialogPanelTest, TheArrowKeysMoveWithinARadioGroupOfThePanelInsideTheFileWidget)
{
    DialogTemplate t;
    t.id = 9102;
    t.cx = 200;
    t.cy = 90;
    t.style = WS_POPUP | DS_CONTROL;
    // Two groups: A B C, then D E.
    t.items = {Radio(kFirstRadio, WS_GROUP | WS_TABSTOP, 4), Radio(kFirstRadio + 1, 0, 16), Radio(kFirstRadio + 2, 0, 28),
               Radio(kFirstRadio + 3, WS_GROUP | WS_TABSTOP, 44), Radio(kFirstRadio + 4, 0, 56)};
    EnsureToolkit();
    Panel panel(t);
    ASSERT_TRUE(panel.m_hWnd);
    QFileDialog widget;
    widget.setOption(QFileDialog::DontUseNativeDialog, true);
    ASSERT_TRUE(HostFileDialogPanel(panel, widget));
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(UserInput::WaitFor([&] { return widget.isActiveWindow(); }));

    auto checked = [&](int id) { return panel.IsDlgButtonChecked(id) == BST_CHECKED; };
    struct Step {
        UINT key;
        int chosen;
    };
    struct Group {
        int clicked;
        std::vector<Step> steps;
        std::vector<int> members;
    } groups[] = {
        {kFirstRadio + 1, {{VK_DOWN, kFirstRadio + 2}, {VK_RIGHT, kFirstRadio}, {VK_UP, kFirstRadio + 2}, {VK_LEFT, kFirstRadio + 1}},
         {kFirstRadio, kFirstRadio + 1, kFirstRadio + 2}},
        {kFirstRadio + 3, {{VK_DOWN, kFirstRadio + 4}, {VK_DOWN, kFirstRadio + 3}}, {kFirstRadio + 3, kFirstRadio + 4}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(g.clicked);
        UserInput::ClickMiddle(panel.GetDlgItem(g.clicked));
        ASSERT_TRUE(checked(g.clicked));
        for (const Step& s : g.steps) {
            UserInput::Key(s.key);
            for (const int id : g.members)
                EXPECT_EQ(checked(id), id == s.chosen) << id << " after key " << s.key;
        }
    }
    // The first group kept its choice while the second moved.
    EXPECT_TRUE(checked(kFirstRadio + 1));
    ReleaseFileDialogPanel(panel, widget);
    panel.DestroyWindow();
}

} // namespace
