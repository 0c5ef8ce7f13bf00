// What screen readers and test tools read of the program's own controls,
// through the toolkit's accessibility interfaces, over the program's dialog
// templates: each control's name (its caption, or for a field the label
// before it), its role by class and style, and its checked, default and
// enabled states; the items of a tool bar and a tab strip as children.

#include "platform/window/Dialog.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/StdCommands.h"
#include "platform/window/ToolBar.h"
#include "platform/window/WndImpl.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/progress.h"
#include "resources/dialogs/smalldlgs.h"
#include "resources/menus/commands.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace {

constexpr UINT kMainFrameResources = 95;   // the main window's tool bar

QAccessibleInterface* Describe(CWnd* wnd) { return QAccessible::queryAccessibleInterface(wnd->GetImpl()->backend->Widget()); }

std::string Name(QAccessibleInterface* a) { return a->text(QAccessible::Name).toStdString(); }

struct ExpectedDescription {
    const char* name;
    QAccessible::Role role;
    bool checked = false;
    bool disabled = false;
    bool isDefault = false;
};

void ExpectDescribed(QAccessibleInterface* a, const ExpectedDescription& e)
{
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Name(a), e.name);
    EXPECT_EQ(a->role(), e.role);
    const QAccessible::State s = a->state();
    EXPECT_EQ(bool(s.checked), e.checked);
    EXPECT_EQ(bool(s.disabled), e.disabled);
    EXPECT_EQ(bool(s.defaultButton), e.isDefault);
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadResources()); }
};

// The dialogs are opened as they stand in the resource module; a few
// controls are then ticked or disabled as the program would, and must read
// so.
TEST_F(Accessibility, DialogControlsReadAsTheirCaptionRoleAndState)
{
    struct Row {
        UINT dialog;
        UINT control;
        ExpectedDescription expected;
    };
    const Row rows[] = {
        {IDD_MOVE_ROW, IDC_MOVE_ROW_PICTURE_FRAME, {"Picture", QAccessible::Grouping}},
        // A frame that draws itself (its owner-draw bits over the frame's)
        // and is disabled, as the dialogs' own frames are, is a frame still.
        {IDD_MOVE_ROW, IDC_MOVE_ROW_SOUND_FRAME, {"Sound", QAccessible::Grouping, false, true}},
        {IDD_MOVE_ROW, IDC_MOVE_ROW_PICTURE1, {"Delete it", QAccessible::RadioButton}},
        {IDD_MOVE_ROW, IDC_MOVE_ROW_PICTURE2, {"Attach it to the row above", QAccessible::RadioButton, true}},
        {IDD_MOVE_ROW, IDC_MOVE_ROW_SOUND3, {"Attach it to the row below", QAccessible::RadioButton, false, true}},
        {IDD_MOVE_ROW, IDOK, {"OK", QAccessible::PushButton, false, false, true}},
        {IDD_MOVE_ROW, IDCANCEL, {"Cancel", QAccessible::PushButton}},
        {IDD_CHOICE_LIST, IDC_CHOICE_LIST_ON, {"Offer a list of choices", QAccessible::CheckBox, true}},
        {IDD_CHOICE_LIST, IDC_CHOICE_LIST_LABEL, {"Choices, one per line:", QAccessible::StaticText}},
        // A field is named by the label before it.
        {IDD_CHOICE_LIST, IDC_CHOICE_LIST_TEXT, {"Choices, one per line:", QAccessible::EditableText}},
        // The access key's "&" is not read; a bar is named by its label too.
        {IDD_PROGRESS, ID_PROGRESS_STOP, {"Stop", QAccessible::PushButton}},
        {IDD_PROGRESS, IDC_PROGRESS_BAR, {"Please wait.", QAccessible::ProgressBar}},
        {IDD_PROGRESS, IDC_PROGRESS_LABEL, {"Please wait.", QAccessible::StaticText}},
        // A list is named by its label; a picture button without a caption
        // or a tip by the label above it.
        {IDD_TITLE_PAGE, IDC_TITLE_SETTINGS, {"Course settings", QAccessible::ComboBox}},
        {IDD_TITLE_PAGE, IDC_TITLE_LOGO1, {"Pictures and sounds", QAccessible::PushButton}},
    };
    for (const UINT id : {IDD_MOVE_ROW, IDD_CHOICE_LIST, IDD_PROGRESS, IDD_TITLE_PAGE}) {
        CDialog dialog;
        ASSERT_TRUE(dialog.Create(id));
        dialog.ShowWindow(SW_SHOW);
        if (id == IDD_MOVE_ROW) {
            dialog.CheckDlgButton(IDC_MOVE_ROW_PICTURE2, BST_CHECKED);
            dialog.GetDlgItem(IDC_MOVE_ROW_SOUND3)->EnableWindow(FALSE);
            CWnd* frame = dialog.GetDlgItem(IDC_MOVE_ROW_SOUND_FRAME);
            frame->EnableWindow(FALSE);
            frame->ModifyStyle(0, BS_OWNERDRAW);
        }
        if (id == IDD_CHOICE_LIST)
            dialog.CheckDlgButton(IDC_CHOICE_LIST_ON, BST_CHECKED);
        QAccessibleInterface* window = Describe(&dialog);
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        EXPECT_FALSE(window->text(QAccessible::Name).isEmpty());
        for (const Row& row : rows) {
            if (row.dialog != id)
                continue;
            SCOPED_TRACE("dialog " + std::to_string(id) + ", control " + std::to_string(row.control));
            ExpectDescribed(Describe(dialog.GetDlgItem(static_cast<int>(row.control))), row.expected);
        }
    }
}

// A layout made at run time with all the labels first and the fields after
// them: each field is named by the label on its row or above it, not by
// the last label made; a field with no label near it has no name.
TEST_F(Accessibility, FieldsMadeAfterTheirLabelsAreNamedByTheLabelWhereTheyStand)
{
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, DIALOG_CLASS, u"Title Page", WS_POPUP | WS_CAPTION, CRect(0, 0, 700, 400), nullptr, 0));
    const struct {
        const char16_t* text;
        CRect place;
    } labels[] = {{u"Course Title", CRect(5, 5, 260, 38)},
                  {u"Copyright Owner", CRect(5, 40, 260, 65)},
                  {u"Introduction", CRect(5, 105, 600, 125)}};
    for (const auto& l : labels) {
        auto* label = new CWnd;
        label->GetImpl()->placeholder = true;
        ASSERT_TRUE(label->CreateEx(0, u"STATIC", l.text, WS_CHILD | WS_VISIBLE, l.place, &page, 0));
    }
    const struct {
        CRect place;
        const char* name;
    } fields[] = {{CRect(265, 10, 690, 35), "Course Title"},
                  {CRect(265, 40, 690, 65), "Copyright Owner"},
                  {CRect(10, 130, 600, 300), "Introduction"},
                  {CRect(10, 360, 200, 385), ""}};
    std::vector<CWnd*> made;
    for (const auto& f : fields) {
        auto* field = new CWnd;
        field->GetImpl()->placeholder = true;
        ASSERT_TRUE(field->CreateEx(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, f.place, &page, 0));
        made.push_back(field);
    }
    page.ShowWindow(SW_SHOW);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(Name(Describe(made[i])), fields[i].name);
    }
    // Laid out again, the first two fields change rows: once the layout is
    // done each reads as the label of the row it stands in now.
    made[0]->MoveWindow(fields[1].place);
    made[1]->MoveWindow(fields[0].place);
    QApplication::processEvents();
    EXPECT_EQ(Name(Describe(made[0])), "Copyright Owner");
    EXPECT_EQ(Name(Describe(made[1])), "Course Title");
}

// Pressing a check box through its accessible action ticks it as a click
// does; a disabled one stays as it is.
TEST_F(Accessibility, TheActionOfACheckBoxTicksItUnlessItIsDisabled)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_CHOICE_LIST));
    QAccessibleInterface* box = Describe(dialog.GetDlgItem(IDC_CHOICE_LIST_ON));
    QAccessibleActionInterface* actions = box->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHOICE_LIST_ON), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(box->state().checked);
    dialog.GetDlgItem(IDC_CHOICE_LIST_ON)->EnableWindow(FALSE);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHOICE_LIST_ON), static_cast<UINT>(BST_CHECKED));
}

// A tool bar's buttons are drawn, not windows: each is a child named by its
// tip, with its enabled and checked states, and a separator is one; a child
// window of the bar follows its buttons.
TEST_F(Accessibility, ToolBarButtonsAreChildrenNamedByTheirTips)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, DIALOG_CLASS, u"Editor", WS_POPUP | WS_CAPTION, CRect(0, 0, 600, 200), nullptr, 0));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(bar.LoadToolBar(kMainFrameResources));
    CWnd close;
    ASSERT_TRUE(close.CreateEx(0, u"BUTTON", u"Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(500, 0, 560, 20), &bar, 1));
    bar.EnableButton(ID_DOC_GENERATE, FALSE);
    bar.SetButtonStyle(bar.CommandToIndex(ID_DOC_TITLE_PAGE), TBBS_CHECKBOX);
    bar.CheckButton(ID_DOC_TITLE_PAGE, TRUE);

    QAccessibleInterface* strip = Describe(&bar);
    EXPECT_EQ(strip->role(), QAccessible::ToolBar);
    ASSERT_EQ(strip->childCount(), bar.GetCount() + 1);
    const struct {
        int index;
        ExpectedDescription expected;
    } items[] = {
        {bar.CommandToIndex(ID_DOC_TITLE_PAGE), {"Title page", QAccessible::PushButton, true}},
        {bar.CommandToIndex(ID_FILE_NEW), {"New course", QAccessible::PushButton}},
        {bar.CommandToIndex(ID_FILE_SAVE), {"Save", QAccessible::PushButton}},
        {bar.CommandToIndex(ID_APP_ABOUT), {"About", QAccessible::PushButton}},
        {bar.CommandToIndex(ID_DOC_GENERATE), {"Generate the site", QAccessible::PushButton, false, true}},
        {bar.CommandToIndex(ID_DOC_TITLE_PAGE) - 1, {"", QAccessible::Separator}},
        {bar.GetCount(), {"Close", QAccessible::PushButton}},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.index);
        QAccessibleInterface* child = strip->child(item.index);
        ExpectDescribed(child, item.expected);
        EXPECT_EQ(strip->indexOfChild(child), item.index);
        EXPECT_EQ(child->parent(), strip);
    }
}

// The side tabs of a rich-text field: a tab list whose tabs carry their
// captions and which one is chosen.
TEST_F(Accessibility, TabsAreChildrenNamedByTheirCaptionsWithTheChosenOneSelected)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, DIALOG_CLASS, u"Editor", WS_POPUP | WS_CAPTION, CRect(0, 0, 300, 200), nullptr, 0));
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_RIGHT | TCS_BUTTONS, CRect(200, 0, 240, 200), &owner, 7));
    tabs.InsertItem(0, u"Rich Text");
    tabs.InsertItem(1, u"HTML");
    tabs.InsertItem(2, u"&Close");
    tabs.SetCurSel(1);
    QAccessibleInterface* strip = Describe(&tabs);
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    ASSERT_EQ(strip->childCount(), 3);
    const char* names[] = {"Rich Text", "HTML", "Close"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* tab = strip->child(i);
        EXPECT_EQ(Name(tab), names[i]);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(bool(tab->state().selected), i == 1);
    }
}

} // namespace
