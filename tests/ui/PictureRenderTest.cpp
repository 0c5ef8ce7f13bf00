// Renders the picture controls into PNG files for a person to look at, when
// LXR_RENDER_DIR names the folder: picture-buttons.png (every mode),
// picture-window.png (a picture with three rectangles),
// picture-file-dialog.png (the preview panel showing a picture) and
// web-picture.png (the web-picture dialog showing a metafile).

#include "LxrTestPaths.h"
#include "UiTestSupport.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/FileSystem.h"
#include "platform/window/MetafileWriter.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/pictures.h"
#include "support/TestFolder.h"
#include "ui/CropFrame.h"
#include "ui/PictWnd.h"
#include "ui/PictureBtn.h"
#include "ui/WebImgDlg.h"
#include "ui/grphvw.h"

#include <cstdlib>

namespace {

// A small scene: sky, sun and a green hill.
CBitmap Scene(int width, int height)
{
    // Both shapes scale with the size: at 160 by 120 the sun is centred on (120, 30) with a radius
    // of 15, which the strict comparison leaves just short of.
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, RGB(150, 200, 250));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - width * 3 / 4, dy = y - height / 4;
            if (dx * dx + dy * dy < (height / 8) * (height / 8))
                bitmap.SetPixel(x, y, RGB(250, 210, 40));
            // A parabola lifts the hill's edge in the middle: at 160 by 120 green starts below row
            // 80 at x = 0 and below row 70 at x = 80. The products come before the division, so
            // the integer arithmetic keeps the curve. Tested after the sun, the hill would cover
            // it where they met.
            if (y > height * 2 / 3 - (x * (width - x)) * height / (width * width * 3))
                bitmap.SetPixel(x, y, RGB(60, 150, 60));
        }
    return bitmap;
}

class RenderPictures : public ResourceModuleTest {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can count
    // on both scenes. The copy in work/ serves the buttons and the file dialog, the one in
    // work/graphics/ the picture window.
    void SetUp() override
    {
        const char* dir = std::getenv("LXR_RENDER_DIR");
        // A variable that is set but empty counts as unset, so no picture lands in the root folder
        // through a path such as "/picture-window.png".
        if (!dir || !*dir)
            GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
        out = dir;
        CreateDirectory(folder(u"work"));
        CreateDirectory(folder(u"work/graphics"));
        ASSERT_TRUE(Scene(160, 120).SaveAsPng(folder(u"work/scene.png")));
        ASSERT_TRUE(Scene(160, 120).SaveAsPng(folder(u"work/graphics/scene.png")));
    }
    // Called from inside a modal script. A failed assertion leaves just this function, so the
    // script still goes on to its closing answer and DoModal returns.
    void Save(CWnd& wnd, const std::string& name)
    {
        CBitmap picture;
        ASSERT_TRUE(wnd.RenderToBitmap(picture));
        const std::string path = out + "/" + name;
        ASSERT_TRUE(picture.SaveAsPng(CString(path)));
        std::printf("rendered %s\n", path.c_str());
    }
    std::string out;
    TestFolder folder;
};

// Built without a template number; the template comes from InitModalIndirect. The caller sets doc
// before DoModal, because OnInitDialog hands it to the buttons.
class ButtonShowcase : public BDlg {
public:
    ButtonShowcase() : BDlg(0) {}
    PictureBtn buttons[7];
    CTovrin1Doc* doc = nullptr;
    cFigure figure;
    BOOL OnInitDialog() override
    {
        BDlg::OnInitDialog();
        figure.szFile = u"scene.png";
        // The index serves as mode and as offset of the control number, so the template must hold
        // buttons 100 to 106.
        for (int i = 0; i < 7; ++i) {
            PictureBtn& b = buttons[i];
            b.SubclassDlgItem(static_cast<UINT>(100 + i), this);
            b.pDoc = doc;
            b.iMode = i;
        }
        // SetFigure comes after the loop, when the button already has its document and mode. The
        // figure is a member of the dialog, so the pointer holds while the dialog runs.
        buttons[0].SetFigure(&figure);
        buttons[0].iHasAudio = 1;
        buttons[1].SetFigure(&figure);
        // Slot 3 gets no name of its own in the graphics set, so the button falls back to the
        // stock name, nextbtn1.png.
        buttons[2].iSlot = 3;
        buttons[2].SetWindowText(u"Next button, pressed");
        buttons[3].iColorSet = 1;
        buttons[3].brFill.CreateSolidBrush(RGB(200, 60, 60));
        buttons[3].szCaption = u"Page colour";
        buttons[4].iSlot = 2;
        buttons[4].iHasPicture = 1;
        buttons[4].szFile = u"nextbtn0.png";
        buttons[4].szCaption = u"Next";
        buttons[5].szFile = u"scene.png";
        // The caption is longer than the button's width on purpose, to bring out the wrapping.
        buttons[5].szCaption = u"A figure with a caption long enough to wrap";
        buttons[6].SetWindowText(u"Test chapters");
        return TRUE;
    }
};

TEST_F(RenderPictures, PictureButtonInEachMode)
{
    CTovrin1Doc doc;
    doc.szTempDir = folder(u"work/");
    // The closing slash belongs to the value: folder and file name are joined as plain text, as
    // with szTempDir above.
    doc.szProgDir = CString(LXR_BIN_DIR) + u"/";
    // The stock pictures lie in the program folder's images/.
    cGraphSet set;
    set.szSetName = u"images";
    doc.p_graphSet = &set;
    DialogTemplate t = TemplateOfSize(300, 230);
    t.caption = u"Picture buttons, modes 0 to 6";
    // Two columns, 146 units apart, and rows 52 apart: button 5 lands at (154, 112) and button 6
    // alone at (8, 164), which ends at 208 and so fits the 230 units of height.
    for (int i = 0; i < 7; ++i)
        t.items.push_back(TemplateItem(u"BUTTON", u"", 100 + i, BS_OWNERDRAW, 8 + (i % 2) * 146, 8 + (i / 2) * 52,
                                       140, 44));
    ButtonShowcase dlg;
    dlg.doc = &doc;
    dlg.InitModalIndirect(t);
    ModalScript script;
    // Expect(0) matches the number ButtonShowcase passes to its base class. The picture is taken
    // while the dialog is still open, before Return ends it.
    script.Expect(0).Do([this](CWnd& w) { Save(w, "picture-buttons.png"); }).Return(IDCANCEL);
    dlg.DoModal();
    // The set is declared after the document and so is destroyed first; clearing the pointer keeps
    // the document's destructor from meeting a set that is gone.
    doc.p_graphSet = nullptr;
}

// Owns what the picture window works on: the window gets pointers to the frames, their count and
// the current one, so these members have to stay in place while the dialog runs.
class WindowShowcase : public BDlg {
public:
    WindowShowcase() : BDlg(0) {}
    PictWnd picture;
    CropFrame frames[3];
    CropFrame* current = &frames[2];
    int count = 3;
    CString path;
    BOOL OnInitDialog() override
    {
        BDlg::OnInitDialog();
        // 164 by 124 pixels, enough for the 160 by 120 scene at its full size.
        picture.Create(CRect(12, 12, 176, 136), this, 200);
        picture.szName = u"scene.png";
        picture.szPath = path;
        picture.iCropMode = 1;
        // Left, top, right, bottom, not sizes: the first rectangle is 40 by 30 pixels. All three
        // lie within the scene.
        const CRect rects[3] = {CRect(10, 10, 50, 40), CRect(70, 20, 110, 70), CRect(30, 80, 140, 110)};
        for (int i = 0; i < 3; ++i) {
            frames[i].left = rects[i].left;
            frames[i].top = rects[i].top;
            frames[i].right = rects[i].right;
            frames[i].bottom = rects[i].bottom;
            frames[i].pDialog = this;
            picture.pFrames[static_cast<std::size_t>(i)] = &frames[i];
        }
        // The selected frame must be the one that current points to, here the third.
        frames[2].SetSelected(1);
        // Count and current frame go over by address, so the window reads the dialog's own values.
        // The count has to match the pFrames entries filled above.
        picture.pFrameCount = &count;
        picture.ppCurFrame = &current;
        return TRUE;
    }
};

TEST_F(RenderPictures, PictureWindowWithThreeRectangles)
{
    DialogTemplate t = TemplateOfSize(130, 100);
    t.caption = u"Picture window";
    WindowShowcase dlg;
    dlg.path = folder(u"work/graphics/scene.png");
    dlg.InitModalIndirect(t);
    ModalScript script;
    script.Expect(0).Do([this](CWnd& w) { Save(w, "picture-window.png"); }).Return(IDCANCEL);
    dlg.DoModal();
}

TEST_F(RenderPictures, FileDialogWithAPreview)
{
    // This state belongs to the class, not to one dialog, so it is cleared before the dialog is
    // built; otherwise an earlier test in the same process could show in the picture.
    grphvw::ResetShared();
    grphvw dialog(TRUE);
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_GRPHVW_PANEL)
        .Do([&](CWnd& panel) {
            // The file is chosen before the panel is rendered, so that the preview has something
            // to show.
            dialog.SelectFileAsUser(folder(u"work/scene.png"));
            Save(panel, "picture-file-dialog.png");
        })
        .Return(IDCANCEL);
    dialog.DoModal();
}

TEST_F(RenderPictures, WebPictureDialogShowingAMetafile)
{
    const std::vector<BYTE> wmf = WriteBitmapWmf(Scene(160, 120), CSize(160, 120));
    // The string is built from a range, not from a C string, so the zero bytes of the metafile
    // survive.
    folder.WriteFile(u"work/graphics/temp1.wmf", std::string(wmf.begin(), wmf.end()));
    WebImgDlg dialog;
    dialog.iFileMode = 1;
    dialog.szInput = folder(u"work/graphics/temp1.wmf");
    dialog.szOutFolder = folder(u"work/graphics");
    // Width and height repeat the size of the scene inside the metafile, so its proportions are
    // kept.
    dialog.iWidth = 160;
    dialog.iHeight = 120;
    ModalScript script;
    script.Expect(IDD_WEBIMG).Do([this](CWnd& w) { Save(w, "web-picture.png"); }).Press(IDCANCEL);
    dialog.DoModal();
}

} // namespace
