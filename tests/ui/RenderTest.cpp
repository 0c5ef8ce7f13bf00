// Renders dialogs into PNG files for a person to look at. Runs only when
// LXR_RENDER_DIR names the folder for the pictures:
//
//   LXR_RENDER_DIR=/tmp/dialogs test_ui --gtest_filter='Render*'
//
// gives messagebox.png, shared-controls.png and ftp-small-top.png and
// ftp-small-bottom.png (the FTP dialog in a window lower than its template,
// at the top and scrolled to the bottom); LXR_RENDER_TEMPLATES=25839,100
// adds template-<id>.png for each template of the resource module, shown in
// the program's look.

#include "UiTestSupport.h"

#include "platform/window/ImageList.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/ftp.h"
#include "resources/dialogs/ui.h"
#include "support/TestFolder.h"
#include "ui/BDlg.h"
#include "ui/BitmapStatic.h"
#include "ui/ColorTabCtrl.h"
#include "ui/DlgToolBar.h"
#include "ui/FtpDlg.h"
#include "ui/GroupBox.h"
#include "ui/MsgBoxDlg.h"
#include "ui/TextButton.h"
#include "ui/VertTabCtrl.h"

#include <cstdlib>
#include <sstream>

namespace {

// The member folder is the target for pictures and a plain string. The FTP tests declare a local
// TestFolder of the same name for their input files; Save still writes to the member.
class RenderTest : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("LXR_RENDER_DIR");
        // An empty value counts as unset. A skip in SetUp also keeps the test body from running.
        if (!dir || !*dir)
            GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
        folder = dir;
    }
    // A failed assertion returns from Save alone, so the script that called it can still close the
    // dialog.
    void Save(CWnd& wnd, const std::string& name)
    {
        CBitmap picture;
        ASSERT_TRUE(wnd.RenderToBitmap(picture));
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(picture.SaveAsPng(CString(path)));
        std::printf("rendered %s\n", path.c_str());
    }
    std::string folder;
};

TEST_F(RenderTest, MessageBox)
{
    MsgBoxDlg box;
    box.SetMessage(u"The course has changed since it was last saved.\n\nSave the changes before closing?",
                   MB_YESNOCANCEL | MB_ICONQUESTION, 0);
    ModalScript script;
    // The box has a Cancel button, so Escape can end it without choosing Yes or No.
    script.Expect(IDD_MSGBOX).Do([this](CWnd& w) { Save(w, "messagebox.png"); }).Key(VK_ESCAPE);
    box.DoModal();
}

// Mixes two kinds of controls: those the template creates, which are attached by number, and the
// tool bar and both tab controls, which are created in OnInitDialog.
class Showcase : public BDlg {
public:
    Showcase() : BDlg(0) {}
    TextButton ok, cancel, wrapped;
    GroupBox left, right;
    BitmapStatic picture;
    VertTabCtrl form;
    ColorTabCtrl pages;
    DlgToolBar toolBar;
    CImageList images;

    BOOL OnInitDialog() override
    {
        BDlg::OnInitDialog();
        // The first pair is written out in full because the compiler takes the element type of the
        // list from it; the others are then converted to it.
        for (auto [button, id] : {std::pair<TextButton*, int>{&ok, IDOK}, {&cancel, IDCANCEL}, {&wrapped, 10}})
            button->Bind(static_cast<UINT>(id), this);
        left.SubclassDlgItem(11, this);
        right.SubclassDlgItem(12, this);
        picture.SubclassDlgItem(13, this);
        picture.iBitmapId = IDB_TOOLBAR_BACKGROUND;

        toolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, WS_CHILD | WS_VISIBLE | CBRS_TOP);
        images.Create(16, 15, ILC_COLOR32, 4, 4);
        // The order of adding gives the image numbers: information 0, warning 1, hand 2, question
        // 3.
        for (int icon : {IDI_INFORMATION, IDI_WARNING, IDI_HAND, IDI_QUESTION})
            images.Add(LoadStandardIcon(icon));
        toolBar.SetImageList(&images);
        // The 0 stands for a separator and takes a place of its own, so the count passed below is
        // 5 for four buttons.
        const UINT buttons[] = {24421, 24419, 0, 24425, 24426};
        toolBar.SetButtons(buttons, 5);
        // Index 4 is button 24426, since the separator holds index 2. It gets image 3, the
        // question mark, and is drawn pressed in.
        toolBar.SetButtonInfo(4, 24426, TBBS_BUTTON | TBBS_CHECKED, 3);
        CRect client;
        GetClientRect(&client);
        // The bar fills the top 30 pixels across the window; the tab controls start at 40 and stay
        // clear of it.
        toolBar.MoveWindow(0, 0, client.Width(), 30);

        // TCS_RIGHT places the tabs on the right when combined with TCS_VERTICAL, which in turn
        // needs TCS_MULTILINE. The strip is 34 pixels wide and follows the right edge of the
        // client area.
        form.Create(WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE | TCS_BUTTONS | TCS_OWNERDRAWFIXED,
                    CRect(client.right - 40, 40, client.right - 6, 280), this, 14);
        // Controls created in code do not take over the dialog's font as those of the template do,
        // so it is handed to them.
        form.SetFont(GetFont());
        form.InsertItem(0, u"Rich Text");
        form.InsertItem(1, u"HTML");
        form.InsertItem(2, u"Revert");
        form.SetCurSel(1);

        // The brushes and the layout are in place before Create, so the control has them from its
        // first drawing on.
        pages.brFace.CreateSysColorBrush(COLOR_BTNFACE);
        pages.brMarked.CreateSolidBrush(MARKED_TAB_COLOR);
        pages.iLayout = 1;
        pages.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(12, 40, 360, 66), this, 15);
        pages.SetFont(GetFont());
        pages.InsertItem(0, u"Page 1");
        // The marked caption comes from the resource module. Page 1 is the selected tab, so the
        // marked one is seen unselected.
        pages.InsertItem(1, ResourceModule::Current().GetString(IDS_MARKED_TAB));
        pages.InsertItem(2, u"Page 3");
        pages.SetCurSel(0);
        return TRUE;
    }
};

TEST_F(RenderTest, SharedControls)
{
    DialogTemplate t = TemplateOfSize(300, 200);
    t.caption = u"Shared controls";
    // Numbers 10 to 13, OK and Cancel must match those that OnInitDialog attaches. 14 and 15 are
    // absent because the tab controls are created there. The label and 16 to 18 get no class of
    // their own and show how BDlg draws plain controls.
    t.items = {
        TemplateItem(u"BUTTON", u"Frame on the left", 11, BS_GROUPBOX, 8, 50, 120, 60),
        TemplateItem(u"BUTTON", u"Right-aligned frame", 12, BS_GROUPBOX | 0x200, 136, 50, 120, 60),
        TemplateItem(u"STATIC", u"A label over the picture", -1, SS_LEFT, 16, 64, 100, 10),
        TemplateItem(u"BUTTON", u"Check box", 16, BS_AUTOCHECKBOX, 144, 64, 100, 10),
        TemplateItem(u"EDIT", u"Writable", 17, WS_BORDER, 16, 80, 100, 14),
        TemplateItem(u"EDIT", u"Read-only", 18, WS_BORDER | ES_READONLY, 144, 80, 100, 14),
        TemplateItem(u"STATIC", u"", 13, SS_LEFT, 8, 118, 160, 24),
        TemplateItem(u"BUTTON", u"A caption too long for one line", 10, BS_PUSHBUTTON, 8, 150, 70, 28),
        TemplateItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON, 150, 176, 50, 16),
        TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON, 206, 176, 50, 16),
    };
    Showcase dlg;
    dlg.InitModalIndirect(t);
    ModalScript script;
    script.Expect(0).Do([this](CWnd& w) { Save(w, "shared-controls.png"); }).Press(IDCANCEL);
    dlg.DoModal();
}

// The FTP dialog at its template size; under QT_SCALE_FACTOR the picture
// is named after the scale.
TEST_F(RenderTest, FtpDialogAtItsSize)
{
    const TestFolder folder;
    // Gives the local side of the dialog one empty file to list.
    folder.WriteFile(u"site/index.htm", "");
    FtpDlg dialog;
    dialog.szLocalRoot = folder(u"site/");
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    // A scale of 2 gives ftp-2x.png, so pictures taken at several scales can lie side by side;
    // unset or empty gives ftp.png.
    const std::string name = scale && *scale ? std::string("ftp-") + scale + "x.png" : std::string("ftp.png");
    ModalScript script;
    script.Expect(IDD_FTP).Do([this, name](CWnd& w) { Save(w, name); }).Press(IDC_FTP_CLOSE);
    dialog.DoModal();
}

TEST_F(RenderTest, FtpDialogLowerThanItsTemplate)
{
    const TestFolder folder;   // the dialog's site history goes there
    folder.WriteFile(u"site/index.htm", "");
    FtpDlg dialog;
    dialog.szLocalRoot = folder(u"site/");
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do([this](CWnd& w) {
            CRect r;
            w.GetWindowRect(&r);
            // Multiplying first matters in whole numbers: a height of 450 becomes 300, whereas 2 /
            // 3 on its own would be 0. The width and the top left corner stay.
            w.MoveWindow(r.left, r.top, r.Width(), r.Height() * 2 / 3);
            Save(w, "ftp-small-top.png");
            // The position travels in the high word. 0x7FFF is the largest positive 16-bit value,
            // far past the end, so the dialog limits it to the bottom of its range. SendMessage
            // returns after the scrolling is done, so the next picture shows it.
            w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0x7FFF));
            Save(w, "ftp-small-bottom.png");
        })
        .Press(IDC_FTP_CLOSE);
    dialog.DoModal();
}

TEST_F(RenderTest, TemplatesOfTheResourceModule)
{
    const char* list = std::getenv("LXR_RENDER_TEMPLATES");
    // A second condition on top of the one in SetUp: without a list this test alone is skipped.
    if (!list || !*list)
        GTEST_SKIP() << "LXR_RENDER_TEMPLATES names no template";
    std::stringstream ids(list);
    std::string id;
    // Splits at the commas, so "25839,100" gives two rounds, each with its own dialog and script.
    while (std::getline(ids, id, ',')) {
        // stoul throws on a part without a number, which ends the test as failed.
        const UINT templateId = static_cast<UINT>(std::stoul(id));
        BDlg dlg(templateId);
        ModalScript script;
        // Capturing id by reference works because the script runs inside DoModal, before the loop
        // reads the next number.
        script.Expect(templateId).Do([&](CWnd& w) { Save(w, "template-" + id + ".png"); }).Return(IDCANCEL);
        // IDCANCEL is what the script returns, so another result means the dialog did not run.
        // EXPECT lets the remaining templates be rendered all the same.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "no template " << id;
    }
}

} // namespace
