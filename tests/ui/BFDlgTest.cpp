// The file dialog base: its panel template, the file-dialog colouring and
// what a run gives back.

#include "UiTestSupport.h"

#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/ui.h"
#include "ui/BFDlg.h"
#include "ui/DialogBrush.h"

namespace {

using BFDlgTest = ResourceModuleTest;

// Creates controls on the panel while the dialog runs, asks the panel for their colours and
// compares brush, background mode and text colour. The label gets black text on the dialog colour
// only when it asks as a static, not when it asks as a button.
TEST_F(BFDlgTest, LabelsAreTransparentOnTheDialogColourStaticTextsBlack)
{
    BFDlg dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, u"Projects|*.lxt||");
    // The constructor alone has to name the panel's template; this is read before the dialog runs.
    EXPECT_EQ(dlg.m_ofn.nTemplateId, static_cast<UINT>(IDD_FILE_EXPLORER));
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_FILE_EXPLORER).Do([](CWnd& w) {
        // The controls live only as long as this step, so every check on them has to be made
        // inside it.
        CEdit edit, disabled;
        CComboBox combo;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &w, 50));
        ASSERT_TRUE(disabled.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 50, 20), &w, 51));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 50, 80), &w, 52));
        CWnd* label = w.GetDlgItem(IDC_FILE_PANEL_NOTE);
        ASSERT_NE(label, nullptr);
        struct Case {
            const char* what;
            CWnd* control;
            UINT type;
            bool dialogBrush;
            bool transparent;
            bool blackOnDialog;
        } cases[] = {
            {"label", label, CTLCOLOR_STATIC, true, true, true},
            {"label asking as a button", label, CTLCOLOR_BTN, true, true, false},
            {"edit", &edit, CTLCOLOR_EDIT, false, false, false},
            {"disabled edit", &disabled, CTLCOLOR_STATIC, true, false, false},
            {"combo box", &combo, CTLCOLOR_STATIC, false, false, false},
            {"the panel itself", &w, CTLCOLOR_DLG, true, true, false},
        };
        for (const Case& c : cases) {
            CClientDC dc(c.control);
            // A colour no handler would choose. A fresh device context already has black text, so
            // without this the black check could pass although the panel set nothing.
            dc.SetTextColor(RGB(1, 2, 3));
            const auto brush = reinterpret_cast<HBRUSH>(
                w.SendMessage(WM_CTLCOLORMSGBOX + c.type, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(c.control)));
            EXPECT_EQ(brush == GetDialogBrush(), c.dialogBrush) << c.what;
            EXPECT_EQ(dc.GetBkMode() == TRANSPARENT, c.transparent) << c.what;
            EXPECT_EQ(dc.GetTextColor() == RGB(0, 0, 0) && dc.GetBkColor() == DIALOG_COLOR, c.blackOnDialog) << c.what;
        }
    }).Return(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Records both hooks in one list, so that a test sees their order as well as their arguments. Each
// entry holds the path the dialog reports at the moment of the call.
class WatchingFileDlg : public BFDlg {
public:
    WatchingFileDlg() : BFDlg(FALSE, u"lxt", u"course", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"Projects|*.lxt||") {}
    std::vector<CString> seen;

protected:
    void OnFileNameChange() override { seen.push_back(u"file " + GetPathName()); }
    void OnFolderChange() override { seen.push_back(u"folder " + GetFolderPath()); }
};

TEST_F(BFDlgTest, HooksSeeTheSelectionAndTheResultGetsTheDefaultExtension)
{
    WatchingFileDlg dlg;
    ModalScript script;
    // The person's steps run while the dialog is open and fire the hooks; File then sets the
    // result, a name other than the one selected and without an extension. It gets "lxt" from the
    // constructor's second argument, so "new" comes back as "new.lxt".
    script.Expect(ModalKind::FileDialog)
        .Do([](CWnd& w) {
            auto& fd = static_cast<CFileDialog&>(w);
            fd.EnterFolderAsUser(u"/home/a/courses");
            fd.SelectFileAsUser(u"/home/a/courses/intro.lxt");
        })
        .File(u"/home/a/courses/new")
        .Return(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Exactly two entries: setting the result through File calls neither hook.
    EXPECT_EQ(dlg.seen, (std::vector<CString>{u"folder /home/a/courses", u"file /home/a/courses/intro.lxt"}));
    EXPECT_EQ(dlg.GetPathName(), CString(u"/home/a/courses/new.lxt"));
    EXPECT_EQ(dlg.GetFileName(), CString(u"new.lxt"));
    EXPECT_EQ(dlg.GetFileTitle(), CString(u"new"));
    EXPECT_EQ(dlg.GetFileExt(), CString(u"lxt"));
    EXPECT_EQ(dlg.GetFolderPath(), CString(u"/home/a/courses"));
}

TEST_F(BFDlgTest, SeveralChosenFilesAreWalkedInOrder)
{
    BFDlg dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    ModalScript script;
    script.Expect(ModalKind::FileDialog).File(u"/p/a.png").File(u"/p/b.png").Return(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<CString> files;
    // GetNextPathName moves pos on and sets it to null after the last file, which ends the loop;
    // with no file chosen the start position would already be null.
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        files.push_back(dlg.GetNextPathName(pos));
    EXPECT_EQ(files, (std::vector<CString>{u"/p/a.png", u"/p/b.png"}));
}

} // namespace
