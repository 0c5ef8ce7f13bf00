// The outline view's text-editing commands act on the rich-text control that
// has the focus: which are enabled for the tree and for the control in each
// state, clear then undo, and paste special listing only the clipboard's
// formats.

#include "OutlineCommandTest.h"

#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/editorbase.h"
#include "resources/menus/commands.h"
#include "ui/PasteSpecialDlg.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Puts a text alone on the clipboard.
bool Clip(const char16_t* text)
{
    if (!OpenClipboard(nullptr))
        return false;
    // Emptying drops whatever formats an earlier program or test left, so the text set next is the
    // clipboard's sole content.
    EmptyClipboard();
    // The result is kept rather than returned at once, because the clipboard must be closed even
    // when setting the text fails.
    const bool set = SetClipboardText(text) != FALSE;
    CloseClipboard();
    return set;
}

// States() asks about exactly these commands. The expected maps below are compared whole, so a
// command added here must be added to them too.
const UINT kEditCommands[] = {ID_EDIT_UNDO,          ID_RICH_CUT,    ID_RICH_COPY,      ID_RICH_PASTE,
                              ID_RICH_PASTE_SPECIAL, ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL};

// Puts a rich-text control in a window of its own beside the outline view. The commands still go
// through the view, so a test steers them by moving the focus between view.tree and edit.
class OutlineEditCommands : public OutlineCommandTest {
protected:
    void SetUp() override
    {
        OutlineCommandTest::SetUp();
        ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(edit.CreateEx(0, u"RICHEDIT", u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 110), &host, 21));
    }
    std::map<UINT, bool> States()
    {
        std::map<UINT, bool> states;
        for (UINT id : kEditCommands)
            states[id] = Enabled(id);
        return states;
    }
    CString Text() const { return edit.GetTextRange(0, -1); }

    // Declared before edit, so that the child control is destroyed before its parent.
    CWnd host;
    CRichEditCtrl edit;
};

TEST_F(OutlineEditCommands, EachCommandIsEnabledOnlyByTheFocusedControlsState)
{
    // The clipboard is filled first, so that paste being disabled for the tree cannot be put down
    // to an empty clipboard.
    ASSERT_TRUE(Clip(u"clipped"));
    view.tree.SetFocus();
    for (const auto& [id, on] : States())
        EXPECT_FALSE(on) << "with the tree focused, command " << id;

    edit.SetWindowText(u"Some text");
    edit.SetSel(0, 0);
    edit.SetFocus();
    ASSERT_TRUE(CTov1View::IsRichEditWnd(CWnd::GetFocus()));
    const std::map<UINT, bool> empty = {{ID_EDIT_UNDO, false},         {ID_RICH_CUT, false},
                                        {ID_RICH_COPY, false},         {ID_RICH_PASTE, true},
                                        {ID_RICH_PASTE_SPECIAL, true}, {ID_EDIT_CLEAR, false},
                                        {ID_EDIT_SELECT_ALL, true}};
    EXPECT_EQ(States(), empty) << "nothing selected, nothing to undo";

    Run(ID_EDIT_SELECT_ALL);
    const std::map<UINT, bool> selected = {{ID_EDIT_UNDO, false},         {ID_RICH_CUT, true},
                                           {ID_RICH_COPY, true},          {ID_RICH_PASTE, true},
                                           {ID_RICH_PASTE_SPECIAL, true}, {ID_EDIT_CLEAR, true},
                                           {ID_EDIT_SELECT_ALL, true}};
    EXPECT_EQ(States(), selected) << "the whole text selected";

    // The text stays selected and focused here, so the clipboard is the one thing that changes for
    // the two paste commands.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(Enabled(ID_RICH_PASTE)) << "an empty clipboard";
    EXPECT_FALSE(Enabled(ID_RICH_PASTE_SPECIAL)) << "an empty clipboard";
}

TEST_F(OutlineEditCommands, ClearEmptiesTheTextAndUndoBringsItBack)
{
    edit.SetWindowText(u"Keep this");
    // Just "ep" is selected, yet the whole text is expected to go: the command clears the control
    // and not its selection.
    edit.SetSel(2, 4);
    edit.SetFocus();
    Run(ID_EDIT_CLEAR);
    EXPECT_EQ(Text(), CString());
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), CString(u"Keep this"));
}

TEST_F(OutlineEditCommands, CopyAndPasteGoThroughTheFocusedControl)
{
    edit.SetWindowText(u"abc");
    edit.SetFocus();
    Run(ID_EDIT_SELECT_ALL);
    Run(ID_RICH_COPY);
    CString clipped;
    ASSERT_TRUE(GetClipboardText(clipped));
    EXPECT_EQ(clipped, CString(u"abc"));
    // The caret goes behind the text because "abc" is still selected from the copy, and a paste
    // would replace it. From position 3 the result is "abcabc".
    edit.SetSel(3, 3);
    Run(ID_RICH_PASTE);
    EXPECT_EQ(Text(), CString(u"abcabc"));
}

TEST_F(OutlineEditCommands, PasteSpecialListsOnlyTheFormatsTheClipboardHolds)
{
    ASSERT_TRUE(Clip(u"plain"));
    edit.SetFocus();
    std::vector<UINT> listed;
    // The script must be ready before Run, which returns after the modal dialog has closed. The
    // format ids are copied out while the dialog is still open.
    ModalScript script;
    script.Expect(IDD_PASTE_SPECIAL)
        .Do([&](CWnd& dialog) {
            for (const PasteSpecialDlg::Entry& e : static_cast<PasteSpecialDlg&>(dialog).shown)
                listed.push_back(e.format);
        })
        .Press(IDOK);
    Run(ID_RICH_PASTE_SPECIAL);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(listed, std::vector<UINT>{CF_TEXT});
    EXPECT_EQ(Text(), CString(u"plain"));
    EXPECT_EQ(CWnd::GetFocus(), &edit) << "the control has the focus back";
}

} // namespace
