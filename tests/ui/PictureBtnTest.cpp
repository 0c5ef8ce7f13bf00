// The picture button: for each mode, which picture it finds (the figure's
// in the working folder, a graphics-set slot through its three candidates),
// which badge it lays over it, and how its caption shows, checked on the
// pixels of the rendered button.

#include "UiTestSupport.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/FileSystem.h"
#include "platform/core/NativePath.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/pictures.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/PictureBtn.h"

#include <functional>
#include <string>

namespace {

constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kFill = RGB(200, 30, 160);
// Where the button sits in its dialog, in pixels.
constexpr int kLeft = 12;
constexpr int kTop = 13;

void WritePicture(const CString& path, COLORREF colour)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(60, 60, colour);
    ASSERT_TRUE(bitmap.SaveAsPng(path));
}

bool Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) < 12 && std::abs(GetGValue(a) - GetGValue(b)) < 12 &&
           std::abs(GetBValue(a) - GetBValue(b)) < 12;
}

// The darkest pixel of the caption's area.
int Darkest(const CBitmap& picture, const CRect& r)
{
    int darkest = 255;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            darkest = std::min<int>(darkest, GetRValue(picture.GetPixel(x, y)));
    return darkest;
}

class ButtonHost : public CDialog {
public:
    PictureBtn button;
    std::function<void(PictureBtn&)> setUp;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        button.SubclassDlgItem(100, this);
        setUp(button);
        return TRUE;
    }
};

class PictureBtnTest : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szTempDir = folder(u"work/");
        doc->szProgDir = folder(u"prog/");
        CreateDirectory(folder(u"work"));
        CreateDirectory(folder(u"prog"));
        CreateDirectory(folder(u"work/images"));
        CreateDirectory(folder(u"prog/images"));
        CreateDirectory(folder(u"prog/images/set1"));
        WritePicture(folder(u"work/fig.png"), kBlue);
        WritePicture(folder(u"prog/images/set1/nextbtn1.png"), kGreen);
        set.szSetName = u"set1";
        doc->p_graphSet = &set;
        fill.CreateSolidBrush(kFill);
    }
    void TearDown() override { doc->p_graphSet = nullptr; }

    // Renders the 150 x 40 pixel button (100 x 24 dialog units) set up by
    // the function, and hands over the dialog's picture.
    CBitmap RenderButton(const std::function<void(PictureBtn&)>& setUp)
    {
        DialogTemplate t = TemplateOfSize(140, 60);
        t.items = {TemplateItem(u"BUTTON", u"", 100, BS_OWNERDRAW, 8, 8, 100, 24)};
        ButtonHost host;
        host.setUp = setUp;
        host.InitModalIndirect(t);
        CBitmap picture;
        ModalScript script;
        script.Expect(0).Do([&](CWnd& w) { picture = Render(w); }).Return(IDCANCEL);
        host.DoModal();
        lastOverlay = host.button.iOverlay;
        lastShown = host.button.szShown;
        lastHasPicture = host.button.iHasPicture;
        return picture;
    }

    TestFolder folder;
    std::unique_ptr<CTovrin1Doc> doc;
    cGraphSet set;
    int lastOverlay = 0;
    int lastHasPicture = 0;
    CString lastShown;
    CBrush fill;
};

TEST_F(PictureBtnTest, ModesFindTheirPictureBadgeAndCaption)
{
    cFigure figure;
    figure.szFile = u"fig.png";
    cFigure inFolder;
    inFolder.szFile = u"sub/fig.png";
    enum Caption { None, Grey, Black };
    struct Case {
        const char* what;
        std::function<void(PictureBtn&)> setUp;
        int overlay;
        bool picture;     // the picture's colour inside the box
        COLORREF colour;
        Caption caption;
    } cases[] = {
        {"mode 0, nothing attached", [](PictureBtn& b) { b.iMode = 0; }, IDB_PICTBTN_NONE, false, 0, None},
        {"mode 0, sound only", [](PictureBtn& b) { b.iMode = 0; b.iHasAudio = 1; }, IDB_PICTBTN_AUDIO, false, 0, None},
        {"mode 0, picture and sound",
         [&](PictureBtn& b) { b.iMode = 0; b.SetFigure(&figure); b.iHasAudio = 1; }, IDB_PICTBTN_OVER_AUDIO, true,
         kBlue, None},
        {"mode 0, picture with a folder part", [&](PictureBtn& b) { b.iMode = 0; b.SetFigure(&inFolder); },
         IDB_PICTBTN_PICTURE, false, 0, None},
        {"mode 1, picture", [&](PictureBtn& b) { b.iMode = 1; b.SetFigure(&figure); }, IDB_PICTBTN_OVER_MODE1, true,
         kBlue, None},
        {"mode 1, none", [](PictureBtn& b) { b.iMode = 1; }, IDB_PICTBTN_EMPTY1, false, 0, None},
        {"mode 2, stock picture of slot 3",
         [&](PictureBtn& b) { b.iMode = 2; b.iSlot = 3; b.pDoc = doc.get(); b.SetWindowText(u"Next"); }, 0, true,
         kGreen, Grey},
        {"mode 3, colour set", [&](PictureBtn& b) {
             b.iMode = 3; b.iColorSet = 1; b.szCaption = u"Colour"; b.brFill.CreateSolidBrush(kFill); },
         0, true, kFill, Black},
        {"mode 5, picture with wrapped caption",
         [&](PictureBtn& b) { b.iMode = 5; b.szFile = u"fig.png"; b.szCaption = u"Figure"; b.pDoc = doc.get(); }, 0,
         true, kBlue, Black},
        {"mode 6, caption", [](PictureBtn& b) { b.iMode = 6; b.SetWindowText(u"Chapters"); }, 0, false, 0, Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CBitmap picture = RenderButton([&](PictureBtn& b) {
            if (!b.pDoc)
                b.pDoc = doc.get();
            c.setUp(b);
        });
        EXPECT_EQ(lastOverlay, c.overlay);
        // The 60-pixel picture is shrunk into the box from (2, 2): 30 px
        // high in the 34-pixel box, 15 px in a 19-pixel swatch; the badges
        // keep to the top 12 rows.
        const COLORREF inside = picture.GetPixel(kLeft + 10, kTop + 15);
        if (c.picture) {
            EXPECT_TRUE(Near(inside, c.colour)) << Hex(inside);
        } else {
            EXPECT_FALSE(Near(inside, kBlue) || Near(inside, kGreen)) << Hex(inside);
        }
        const CRect caption(kLeft + 36, kTop + 4, kLeft + 146, kTop + 36);
        const int darkest = Darkest(picture, caption);
        if (c.caption == Black) {
            EXPECT_LT(darkest, 60);
        } else if (c.caption == Grey) {
            EXPECT_TRUE(darkest >= 80 && darkest < 150) << darkest;
        }
    }
}

// A figure whose picture is missing from the working folder is named in
// the button's message as the course names it, never by the working
// folder's path; a name that is no UTF-8 reads with a replacement
// character.
TEST_F(PictureBtnTest, AMissingPictureIsNamedAsTheCourseNamesIt)
{
    const struct {
        const char* what;
        CString file;
        std::u16string named;
    } cases[] = {
        {"a plain name", u"gone.png", u"gone.png"},
        {"a name that is no UTF-8", PathFromNative("caf\xe9.png"), u"caf\uFFFD.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cFigure figure;
        figure.szFile = c.file;
        MessageBoxRecorder boxes;
        RenderButton([&](PictureBtn& b) {
            b.pDoc = doc.get();
            b.iMode = 0;
            b.SetFigure(&figure);
        });
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text.str(), u"Unable to open the picture file " + c.named);
    }
}

TEST_F(PictureBtnTest, SlotNamesFollowTheGraphicsSet)
{
    struct Case {
        const char* what;
        int slot;
        const char16_t* name;  // the slot's own name
        int pairNumber;        // the graphics set's number at the pair's slot
        const char16_t* shown;
        int hasPicture;
    } cases[] = {
        {"stock name of an empty slot", 3, u"", 0, u"nextbtn1.png", 1},
        {"the course's own picture, not chosen yet", 3, u"", 1, u"", 0},
        {"side-bar background left out", 28, u"SideBkg.JPG", 0, u"", 0},
        {"own name", 17, u"dot.png", 0, u"dot.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.szFile.fill(CString());
        set.iFrom.fill(0);
        set.szFile[static_cast<std::size_t>(c.slot)] = c.name;
        set.iFrom[static_cast<std::size_t>(PictureBtn::SlotPairIndex(c.slot))] = c.pairNumber;
        RenderButton([&](PictureBtn& b) {
            b.iMode = 2;
            b.iSlot = c.slot;
            b.pDoc = doc.get();
        });
        EXPECT_EQ(lastShown, c.shown);
        EXPECT_EQ(lastHasPicture, c.hasPicture);
    }
    EXPECT_EQ(PictureBtn::SlotDefaultName(58), u"flowchart.png");
    EXPECT_EQ(PictureBtn::SlotDefaultName(29), u"");
    EXPECT_EQ(PictureBtn::SlotDefaultName(59), u"");
    EXPECT_EQ(PictureBtn::SlotPairIndex(41), 40);
    EXPECT_EQ(PictureBtn::SlotPairIndex(17), 17);
}

TEST_F(PictureBtnTest, SlotPictureSearchTakesTheFirstCandidateThatExists)
{
    set.szFile.fill(CString());
    set.iFrom.fill(0);
    set.iFrom[2] = 1;
    set.szFile[3] = u"mine.png";
    PictureBtn button;
    button.iMode = 2;
    button.iSlot = 3;
    button.pDoc = doc.get();
    // Own picture: the working images/ first, then the set's folder, then
    // the program's images/; the last one when none exists.
    EXPECT_EQ(button.ResolvePicture().path, folder(u"prog/images/mine.png"));
    WritePicture(folder(u"prog/images/set1/mine.png"), kGreen);
    EXPECT_EQ(button.ResolvePicture().path, folder(u"prog/images/set1/mine.png"));
    WritePicture(folder(u"work/images/mine.png"), kBlue);
    EXPECT_EQ(button.ResolvePicture().path, folder(u"work/images/mine.png"));
    set.iFrom[2] = 0;
    EXPECT_EQ(button.ResolvePicture().path, folder(u"prog/images/set1/mine.png"));
}

} // namespace
