// The web-picture dialog: the size it starts from (goals, sizes of a
// metafile, the caller's), keeping the proportions, the stored background
// colour, the files it writes and names, its questions, and that it leaves
// its input alone and writes nothing else.

#include "UiTestSupport.h"

#include "imaging/JpegDecoder.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/window/MetafileWriter.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/pictures.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/WebImgDlg.h"
#include "ui/WebPictureLaunch.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

// A 40 x 30 bitmap: white with a red block in its left half.
CBitmap RedBlock()
{
    CBitmap bitmap;
    bitmap.CreateBitmap(40, 30, RGB(255, 255, 255));
    // Columns 0 to 19 are red and 20 to 39 stay white; the pixel checks of the tests rely on this
    // split, such as red at (5, 15) and white at (35, 15).
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            bitmap.SetPixel(x, y, kRed);
    return bitmap;
}

std::string HexBytes(const std::vector<BYTE>& bytes)
{
    std::string out;
    char buf[3];
    for (BYTE b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

CString Number(int value)
{
    CString text;
    text.Format(u"%d", value);
    return text;
}

std::set<std::string> Files(const CString& folder)
{
    std::set<std::string> names;
    CFileFind find;
    // FindNextFile has to run before GetFileName can be asked, and its result says whether another
    // entry follows, so the last name is still taken when more turns false. The folder must end
    // with a slash because the star is added straight to it.
    for (BOOL more = find.FindFile(folder + u"*"); more;) {
        more = find.FindNextFile();
        if (!find.IsDots())
            names.insert(find.GetFileName().ToUtf8());
    }
    return names;
}

// GoogleTest builds a new fixture for each test, so the graphics subfolder and the metafile in it
// are set up afresh. The bytes stay in wmf so that a test can compare the input file with them
// afterwards.
class WebImgDlgTest : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        // The registry key is set before a test creates a dialog, because WebImgDlg reads the
        // stored background colour as it is constructed.
        SetRegistryKey(u"Norvale");
        SetRegistryProfileName(u"LXR");
        CreateDirectory(folder(u"graphics"));
        wmf = WriteBitmapWmf(RedBlock(), CSize(40, 30));
        folder.WriteFile(u"graphics/temp1.wmf", std::string(wmf.begin(), wmf.end()));
    }
    CString Graphics() const { return folder(u"graphics"); }
    CString Field(CWnd& w, UINT id)
    {
        CString text;
        w.GetDlgItemText(static_cast<int>(id), text);
        return text;
    }
    static void LeaveField(CWnd& w, UINT id)
    {
        // The dialog takes a typed size on EN_KILLFOCUS, so the tests send that notice themselves
        // after setting the text.
        w.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_KILLFOCUS), 0);
    }
    TestFolder folder;
    std::vector<BYTE> wmf;
};

TEST_F(WebImgDlgTest, StartsFromTheGroupsOrTheCallersSize)
{
    // The expected sizes are pixels at 96 to the inch: 2880 twips are 2 inches and so 192 pixels,
    // and 5080 hundredths of a millimetre are also 2 inches and 192 pixels. A width and height of
    // -1 leave the size to the picture group.
    struct Case {
        const char* what;
        CString group;  // empty: file mode
        int width, height;
        const char16_t* shownWidth;
        const char16_t* shownHeight;
    } cases[] = {
        {"goals in twips", u"{\\pict\\pngblip\\picwgoal2880\\pichgoal1440 00}", -1, -1, u"192", u"96"},
        {"metafile size in 0.01 mm", u"{\\pict\\wmetafile8\\picw5080\\pich2540 00}", -1, -1, u"192", u"96"},
        {"caller's size", CString(), 60, 45, u"60", u"45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebImgDlg dialog;
        // iFileMode decides how szInput is read: as the path of a picture file when 1, as the text
        // of an RTF picture group when 0.
        dialog.iFileMode = c.group.IsEmpty() ? 1 : 0;
        dialog.szInput = c.group.IsEmpty() ? folder(u"graphics/temp1.wmf") : c.group;
        dialog.szOutFolder = Graphics();
        dialog.iWidth = c.width;
        dialog.iHeight = c.height;
        ModalScript script;
        script.Expect(IDD_WEBIMG).Do([&](CWnd& w) {
            EXPECT_EQ(Field(w, IDC_WEBIMG_WIDTH), c.shownWidth);
            EXPECT_EQ(Field(w, IDC_WEBIMG_HEIGHT), c.shownHeight);
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_WEBIMG_KEEPRATIO), 1u);
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_WEBIMG_PNG), 1u);
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_WEBIMG_TRANSPARENT), 1u);
            CRect preview = RectInParent(*w.GetDlgItem(IDC_WEBIMG_PREVIEW));
            EXPECT_EQ(Number(preview.Width()), c.shownWidth);
        }).Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(dialog.szResult.IsEmpty());
    }
}

TEST_F(WebImgDlgTest, KeepsTheProportionsWhenAskedTo)
{
    // Starting from 40 x 30, a height of 60 makes the width 80 when the proportions are kept, and
    // a width of 20 then makes the height 15. Without keeping, the untouched side stays as it was:
    // first 40, then 60.
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        WebImgDlg dialog;
        dialog.iFileMode = 1;
        dialog.szInput = folder(u"graphics/temp1.wmf");
        dialog.szOutFolder = Graphics();
        dialog.iWidth = 40;
        dialog.iHeight = 30;
        ModalScript script;
        script.Expect(IDD_WEBIMG)
            .Check(IDC_WEBIMG_KEEPRATIO, keep)
            .SetText(IDC_WEBIMG_HEIGHT, u"60")
            .Do([](CWnd& w) { LeaveField(w, IDC_WEBIMG_HEIGHT); })
            .Do([&](CWnd& w) {
                EXPECT_EQ(Field(w, IDC_WEBIMG_WIDTH), keep ? u"80" : u"40");
                EXPECT_EQ(RectInParent(*w.GetDlgItem(IDC_WEBIMG_PREVIEW)).Height(), 60);
            })
            .SetText(IDC_WEBIMG_WIDTH, u"20")
            .Do([](CWnd& w) { LeaveField(w, IDC_WEBIMG_WIDTH); })
            .Do([&](CWnd& w) { EXPECT_EQ(Field(w, IDC_WEBIMG_HEIGHT), keep ? u"15" : u"60"); })
            .Press(IDCANCEL);
        dialog.DoModal();
    }
}

TEST_F(WebImgDlgTest, BackgroundColourIsStoredAsHexadecimalText)
{
    // The value has to be in the registry before the dialog is declared; the first check looks at
    // clrBack without opening the dialog.
    HKEY key = GetAppRegistryKey();
    ASSERT_NE(key, nullptr);
    RegSetStringValue(key, u"defbgcol", u"0x00ff00");
    RegCloseKey(key);
    WebImgDlg dialog;
    EXPECT_EQ(dialog.clrBack, 0x00FF00u);

    dialog.iFileMode = 1;
    dialog.szInput = folder(u"graphics/temp1.wmf");
    dialog.szOutFolder = Graphics();
    ModalScript script;
    script.Expect(IDD_WEBIMG).Press(IDC_WEBIMG_COLOR).Do([&](CWnd&) {
        EXPECT_EQ(dialog.clrBack, 0x123456u);
        // The right half of the picture shows the new background.
        EXPECT_EQ(Hex(dialog.PreviewBitmap().GetPixel(dialog.PreviewBitmap().GetBitmapDimension().cx - 2, 2)),
                  Hex(COLORREF{0x123456}));
    }).Press(IDCANCEL);
    // This dialog opens while the first is still up: pressing the colour button starts it, and the
    // checks of the first script run after it has returned.
    script.Expect(ModalKind::ColorDialog).Color(0x123456).Return(IDOK);
    dialog.DoModal();
    // The picture dialog was cancelled, yet the chosen colour must be in the registry: it is a
    // setting kept at once, not part of the result that OK confirms.
    CString stored;
    key = GetAppRegistryKey();
    RegQueryStringValue(key, u"defbgcol", stored);
    RegCloseKey(key);
    EXPECT_EQ(stored, u"0x123456");
}

TEST_F(WebImgDlgTest, WritesThePictureUnderItsNameAndLeavesTheInput)
{
    // A stem is turned into a file name in lower case with its blank as an underscore, so Logo Big
    // becomes logo_big.png. An ending that matches the format is kept as it is, while chart.png
    // saved as JPEG becomes chart_png.jpg.
    struct Case {
        const char* what;
        const char16_t* stem;
        UINT format;
        int transparent;
        const char16_t* file;
        bool tRNS;
    } cases[] = {
        {"PNG with transparency", u"Logo Big", IDC_WEBIMG_PNG, 1, u"logo_big.png", true},
        {"PNG without", u"plain", IDC_WEBIMG_PNG, 0, u"plain.png", false},
        {"JPEG of a .png name", u"chart.png", IDC_WEBIMG_JPEG, 1, u"chart_png.jpg", false},
        {"PNG of a .png name", u"chart.png", IDC_WEBIMG_PNG, 0, u"chart.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebImgDlg dialog;
        dialog.iFileMode = 1;
        dialog.szInput = folder(u"graphics/temp1.wmf");
        dialog.szOutFolder = Graphics() + u"/";
        dialog.iWidth = 100;
        dialog.iHeight = 80;
        ModalScript script;
        // The transparency box is set before the format is pressed, because choosing JPEG disables
        // it.
        script.Expect(IDD_WEBIMG)
            .SetText(IDC_WEBIMG_NAME, c.stem)
            .Check(IDC_WEBIMG_TRANSPARENT, c.transparent)
            .Press(c.format)
            .Do([&](CWnd& w) {
                EXPECT_EQ(w.GetDlgItem(IDC_WEBIMG_TRANSPARENT)->IsWindowEnabled() != FALSE, c.format == IDC_WEBIMG_PNG);
            })
            .Press(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.szResult, c.file);
        const std::string bytes = folder.ReadFile(CString(u"graphics/") + c.file);
        ASSERT_FALSE(bytes.empty());
        // tRNS is the PNG chunk that carries transparency, so its name in the bytes shows whether
        // any was written.
        EXPECT_EQ(bytes.find("tRNS") != std::string::npos, c.tRNS);
        CBitmap written;
        ASSERT_TRUE(written.LoadFromFile(folder(CString(u"graphics/") + c.file)));
        const CSize size = written.GetBitmapDimension();
        if (c.format == IDC_WEBIMG_JPEG) {
            // From a request of 100 x 80 the JPEG is expected two pixels smaller in each
            // direction, while the PNG has the full size.
            EXPECT_EQ(size, CSize(98, 78));
        } else {
            EXPECT_EQ(size, CSize(100, 80));
            // The metafile has no window of its own: one unit a pixel.
            EXPECT_EQ(Hex(written.GetPixel(10, 10)), Hex(kRed));
            // Column 30 lies outside the red block: white when the picture is opaque, and read
            // back as black when the pixel is transparent.
            EXPECT_EQ(Hex(written.GetPixel(30, 10)), c.tRNS ? "#000000" : "#ffffff");
        }
        // The input is untouched.
        EXPECT_EQ(folder.ReadFile(u"graphics/temp1.wmf"), std::string(wmf.begin(), wmf.end()));
    }
    // No working copies were left beside the pictures.
    EXPECT_EQ(Files(folder(u"graphics/")),
              (std::set<std::string>{"temp1.wmf", "logo_big.png", "plain.png", "chart_png.jpg", "chart.png"}));
}

TEST_F(WebImgDlgTest, RichTextModeGivesAnImgTag)
{
    CBitmap picture = RedBlock();
    ASSERT_TRUE(picture.SaveAsPng(folder(u"red.png")));
    const std::string png = folder.ReadFile(u"red.png");
    const CString group = CString(u"{\\pict\\pngblip\\picw40\\pich30 ") +
                          CString(HexBytes(std::vector<BYTE>(png.begin(), png.end())).c_str()) + u"}";
    // With iRootPaths set the source path starts at graphics/, and without it at ../graphics/. The
    // alternative text is written as the title too.
    for (int root : {1, 0}) {
        WebImgDlg dialog;
        dialog.szInput = group;
        dialog.szOutFolder = Graphics();
        dialog.iRootPaths = root;
        ModalScript script;
        script.Expect(IDD_WEBIMG)
            .SetText(IDC_WEBIMG_NAME, root ? u"Logo Big" : u"logo small")
            .SetText(IDC_WEBIMG_ALT, u"The logo")
            .Press(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.szResult, root ? u"<img src=\"graphics/logo_big.png\" alt=\"The logo\" title=\"The logo\"/>"
                                        : u"<img src=\"../graphics/logo_small.png\" alt=\"The logo\" title=\"The logo\"/>");
    }
    CBitmap written;
    ASSERT_TRUE(written.LoadFromFile(folder(u"graphics/logo_big.png")));
    EXPECT_EQ(written.GetBitmapDimension(), CSize(40, 30));
    EXPECT_EQ(Hex(written.GetPixel(5, 5)), Hex(kRed));
}

TEST_F(WebImgDlgTest, MetafilesOfRichTextArePlayed)
{
    const CBitmap red = RedBlock();
    // Goals of 600 x 450 twips are 40 x 30 pixels at 96 to the inch, which is the size checked
    // below.
    struct Case {
        const char* what;
        CString group;
    } cases[] = {
        {"Windows metafile", CString(u"{\\pict\\wmetafile8\\picwgoal600\\pichgoal450 ") +
                                 CString(HexBytes(WriteBitmapWmf(red, CSize(40, 30))).c_str()) + u"}"},
        {"enhanced metafile", CString(u"{\\pict\\emfblip\\picwgoal600\\pichgoal450 ") +
                                  CString(HexBytes(WriteBitmapEmf(red, CSize(1024, 768), CSize(270, 203))).c_str()) +
                                  u"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebImgDlg dialog;
        dialog.szInput = c.group;
        dialog.szOutFolder = Graphics();
        ModalScript script;
        script.Expect(IDD_WEBIMG).SetText(IDC_WEBIMG_NAME, u"drawing").Check(IDC_WEBIMG_TRANSPARENT, 0).Press(IDOK);
        // Both rows write drawing.png, so the second run meets the first one's file and is asked
        // about replacing it; the recorder answers yes.
        MessageBoxRecorder boxes;
        boxes.Answer(IDYES);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        CBitmap written;
        ASSERT_TRUE(written.LoadFromFile(folder(u"graphics/drawing.png")));
        EXPECT_EQ(written.GetBitmapDimension(), CSize(40, 30));
        EXPECT_EQ(Hex(written.GetPixel(5, 15)), Hex(kRed));
        EXPECT_EQ(Hex(written.GetPixel(35, 15)), "#ffffff");
    }
}

TEST_F(WebImgDlgTest, AsksBeforeReplacingAndRefusesAnEmptyName)
{
    folder.WriteFile(u"graphics/old.png", "old");
    // The answers are given in the order the questions come up, so they have to match the three
    // presses of OK below.
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);   // replace old.png? no
    boxes.Answer(IDOK);   // no name
    boxes.Answer(IDYES);  // replace old.png? yes
    WebImgDlg dialog;
    dialog.iFileMode = 1;
    dialog.szInput = folder(u"graphics/temp1.wmf");
    dialog.szOutFolder = Graphics();
    ModalScript script;
    script.Expect(IDD_WEBIMG)
        .SetText(IDC_WEBIMG_NAME, u"old")
        .Press(IDOK)
        .Do([&](CWnd& w) {
            // After No the dialog must still be open and the old file untouched, so that another
            // name can be tried.
            EXPECT_TRUE(w.m_hWnd != nullptr);
            EXPECT_EQ(folder.ReadFile(u"graphics/old.png"), "old");
        })
        .SetText(IDC_WEBIMG_NAME, u"   ")
        .Press(IDOK)
        .SetText(IDC_WEBIMG_NAME, u"old")
        .Press(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_NE(boxes[0].text.Find(u"old"), -1);
    EXPECT_EQ(boxes[1].text, LoadResString(IDS_WEBIMG_NONAME));
    EXPECT_EQ(dialog.szResult, u"old.png");
    EXPECT_NE(folder.ReadFile(u"graphics/old.png"), "old");
}

TEST_F(WebImgDlgTest, LauncherCanBeAnsweredByATestDouble)
{
    struct Double : WebPictureLauncher {
        WebPictureRequest seen;
        WebPictureAnswer Run(const WebPictureRequest& request) override
        {
            seen = request;
            return {u"x.png", 10, 20};
        }
    } fake;
    // The double lives on this test's stack, so the previous launcher is put back before the test
    // ends; otherwise later calls would reach a dead object.
    WebPictureLauncher* previous = SetWebPictureLauncher(&fake);
    WebPictureRequest request;
    request.input = u"{\\pict}";
    const WebPictureAnswer answer = GetWebPictureLauncher().Run(request);
    SetWebPictureLauncher(previous);
    EXPECT_EQ(answer.result, u"x.png");
    EXPECT_EQ(fake.seen.input, u"{\\pict}");
    EXPECT_NE(&GetWebPictureLauncher(), &fake);
}

} // namespace
