// The picture window: files dropped on it land in the picture folder under
// a web-safe name and may replace the old picture; crafted names, addresses
// and links reach nothing outside the course's folders; metafiles and
// bitmaps pasted or dropped become web pictures through the web-picture
// dialog; rectangles drawn with the mouse never overlap; the window and
// its dialog follow the picture's size.

#include "UiTestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ComboBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/MetafileWriter.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/OleDropTarget.h"
#include "platform/window/WindowsMetafile.h"
#include "resources/dialogs/pictures.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/CropFrame.h"
#include "ui/PictWnd.h"
#include "ui/PictureImport.h"

#include <unistd.h>

#include <memory>
#include <string>

namespace {

// The dialog that owns the picture window under test. The picture is created as a child while the
// dialog initialises, so it exists once CreateIndirect has returned. It reports the current name
// through pOwnerName into ownerName, where the tests read what the owner was told.
class PictureHost : public CDialog {
public:
    PictWnd picture;
    CString ownerName;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // This makes the picture 200 by 150 pixels at (10, 10). FitTest uses the same rectangle as
        // its minimum, so the two must change together.
        picture.Create(CRect(10, 10, 210, 160), this, 200);
        picture.pOwnerName = &ownerName;
        return TRUE;
    }
};

std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

void SetFileDrop(COleDataObject& data, const CString& path)
{
    // A list of addresses with one entry, closed by CR LF. The path goes in as it stands, without
    // percent encoding, so the blank in "My Photo!.PNG" arrives as a blank.
    data.SetMediaData("text/uri-list", Bytes("file://" + path.ToUtf8() + "\r\n"));
}

void WritePng(const CString& path, int width, int height, COLORREF colour)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, colour);
    ASSERT_TRUE(bitmap.SaveAsPng(path));
}

// Each test gets a new folder tree: "work" is the course, "work/graphics" its picture folder, and
// "outside" holds the files to drop. Pictures arrive by drop or paste, part of the work is done
// later from the message queue, and the tests then look at the picture's szName and szPath, at
// ownerName and at the files on disk.
class PictWndTest : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        // Parents come first, because CreateDirectory makes just the last folder of a path.
        CreateDirectory(folder(u"work"));
        CreateDirectory(folder(u"work/graphics"));
        CreateDirectory(folder(u"outside"));
        DialogTemplate t = TemplateOfSize(300, 200);
        // Two controls for FitTest, one under the picture and one to its right. They show that
        // growth in height moves the first and growth in width the second.
        t.items = {TemplateItem(u"STATIC", u"below", 300, SS_LEFT, 8, 120, 60, 10),
                   TemplateItem(u"STATIC", u"beside", 301, SS_LEFT, 150, 8, 60, 10)};
        ASSERT_TRUE(host.CreateIndirect(t));
        host.picture.szFolder = folder(u"work/graphics/");
        host.picture.szWorkFolder = folder(u"work/");
        host.picture.iAcceptNew = 1;
        // sharedName is read when the question comes, not now, so a test can set it at any time
        // before a drop. Case is ignored, so "OLD.png" also stands for "old.png".
        host.picture.namedElsewhere = [this](const CString& name) { return name.CompareNoCase(sharedName) == 0; };
    }
    // The window goes before any destructor runs. The picture holds pointers to frames, edits and
    // a list that are members of the derived fixtures, and those are destroyed before host.
    void TearDown() override { host.DestroyWindow(); }

    void Drop(const CString& path)
    {
        COleDataObject data;
        SetFileDrop(data, path);
        // True means that the window took the drop, not that it accepted the picture: files
        // refused with a message also pass here. The messages are pumped afterwards so that work
        // the drop posted is finished before the test looks.
        EXPECT_TRUE(SimulateDrop(&host.picture, data, CPoint(20, 20)));
        PumpMessages();
    }
    TestFolder folder;
    PictureHost host;
    // The picture another place of the course names.
    CString sharedName;
};

TEST_F(PictWndTest, DroppedFileGetsAWebSafeNameAndMayReplaceTheOldOne)
{
    WritePng(folder(u"outside/My Photo!.PNG"), 20, 10, kRed);
    WritePng(folder(u"outside/second.png"), 20, 10, kRed);
    WritePng(folder(u"outside/third.png"), 20, 10, kRed);
    MessageBoxRecorder boxes;

    // There is no current picture yet, so nothing is asked. The blank and the '!' each turn into
    // '_' and the capitals become small: "My Photo!.PNG" gives "my_photo_.png".
    Drop(folder(u"outside/My Photo!.PNG"));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(host.ownerName, u"my_photo_.png");
    EXPECT_EQ(host.picture.szName, u"my_photo_.png");
    EXPECT_TRUE(PathExists(folder(u"work/graphics/my_photo_.png")));

    // The answer is queued before the drop, since the box opens during it. No keeps the old file,
    // yet the new picture still becomes the current one.
    boxes.Answer(IDNO);
    Drop(folder(u"outside/second.png"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_NE(boxes[0].text.Find(u"second.png"), -1);
    EXPECT_NE(boxes[0].text.Find(u"my_photo_.png"), -1);
    EXPECT_TRUE(PathExists(folder(u"work/graphics/my_photo_.png")));
    EXPECT_EQ(host.ownerName, u"second.png");

    boxes.Answer(IDYES);
    Drop(folder(u"outside/third.png"));
    ASSERT_EQ(boxes.Count(), 2);
    // Yes deletes the picture that was current, second.png, and just its copy in the picture
    // folder. The earlier my_photo_.png stays, and so does the original in "outside".
    EXPECT_FALSE(PathExists(folder(u"work/graphics/second.png")));
    EXPECT_TRUE(PathExists(folder(u"work/graphics/my_photo_.png")));
    EXPECT_TRUE(PathExists(folder(u"work/graphics/third.png")));
    EXPECT_TRUE(PathExists(folder(u"outside/second.png")));

    // The same picture again: nothing to ask.
    Drop(folder(u"outside/third.png"));
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(PictWndTest, AReplacedPictureGoesOnlyWhenTheOwnerSaysNothingElseNamesIt)
{
    WritePng(folder(u"outside/new.png"), 20, 10, kRed);
    // The user answers Yes in each row; whether the file goes then depends on what the owner says.
    struct Case {
        const char* what;
        bool shared;
        bool asked; // whether the owner gives the question at all
        bool deleted;
    } cases[] = {
        {"named by no other place", false, true, true},
        {"named by another place", true, true, false},
        {"an owner that cannot tell", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row deletes this file, so each round writes it again and makes it the current
        // picture.
        folder.WriteFile(u"work/graphics/old.png", "old");
        host.picture.szName = u"old.png";
        host.picture.szPath = folder(u"work/graphics/old.png");
        sharedName = c.shared ? u"OLD.png" : u"";
        // The callback is not put back afterwards, so this row has to stay the last.
        if (!c.asked)
            host.picture.namedElsewhere = nullptr;
        MessageBoxRecorder boxes;
        boxes.Answer(IDYES);
        Drop(folder(u"outside/new.png"));
        // The question comes up in each case, even where Yes will not delete. From the second
        // round on, new.png is already in the picture folder, and that brings no further question.
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(host.picture.szName, u"new.png");
        EXPECT_EQ(PathExists(folder(u"work/graphics/old.png")), !c.deleted);
    }
}

TEST_F(PictWndTest, ADroppedFileThatIsNoPictureIsRefusedWithAWord)
{
    // A text named .png, an empty file and a file with another extension: the first two have a
    // picture's name, so the refusal has to come from the contents.
    folder.WriteFile(u"outside/notes.png", "a text, not a picture\n");
    folder.WriteFile(u"outside/zero.png", "");
    folder.WriteFile(u"outside/readme.txt", "read me\n");
    folder.WriteFile(u"work/graphics/old.png", "old");
    for (const char16_t* name : {u"notes.png", u"zero.png", u"readme.txt"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        host.picture.szName = u"old.png";
        MessageBoxRecorder boxes;
        Drop(folder(u"outside/") + name);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_NE(boxes[0].text.Find(u"cannot be read as a picture"), -1) << boxes[0].text.ToUtf8();
        // A refusal changes nothing: the old name and file stay, and no file appears under the new
        // name.
        EXPECT_EQ(host.picture.szName, u"old.png");
        EXPECT_FALSE(PathExists(folder(u"work/graphics/") + name));
        EXPECT_TRUE(PathExists(folder(u"work/graphics/old.png")));
    }
}

TEST_F(PictWndTest, CraftedNamesAndLinksTouchNothingOutside)
{
    folder.WriteFile(u"victim.png", "victim");
    folder.WriteFile(u"outside/victim.png", "outside victim");
    WritePng(folder(u"outside/new.png"), 4, 4, kRed);
    // The link in the picture folder points at victim.png two levels up. A later drop of another
    // file called link.png makes the two names meet.
    ASSERT_EQ(symlink(NativePath(folder(u"victim.png")).c_str(), NativePath(folder(u"work/graphics/link.png")).c_str()), 0);
    WritePng(folder(u"outside/link.png"), 4, 4, kRed);
    MessageBoxRecorder boxes;

    // A folder's ".." as the dropped name: refused.
    host.picture.szName = u"keep.png";
    Drop(folder(u"outside/.."));
    EXPECT_EQ(host.picture.szName, u"keep.png");
    // An address that is no local file is never fetched.
    {
        COleDataObject web;
        web.SetMediaData("text/uri-list", Bytes("http://127.0.0.1:9/x.png\r\n"));
        SimulateDrop(&host.picture, web, CPoint(20, 20));
        PumpMessages();
        EXPECT_EQ(host.picture.szName, u"keep.png");
    }
    // A current name that climbs out: only its last component, inside the
    // picture folder, may go.
    boxes.Answer(IDYES);
    // Joined to the picture folder, this name would reach the victim: up from graphics, up from
    // work, then victim.png. Cut to its last component it means work/graphics/victim.png, which
    // does not exist, so Yes deletes nothing.
    host.picture.szName = u"../../victim.png";
    Drop(folder(u"outside/new.png"));
    EXPECT_EQ(folder.ReadFile(u"victim.png"), "victim");
    EXPECT_EQ(folder.ReadFile(u"outside/victim.png"), "outside victim");
    EXPECT_TRUE(PathExists(folder(u"work/graphics/new.png")));
    // A dropped name that is a link in the picture folder: the copy does
    // not write through it.
    host.picture.szName = u"new.png";
    boxes.Answer(IDNO);
    Drop(folder(u"outside/link.png"));
    EXPECT_EQ(folder.ReadFile(u"victim.png"), "victim");
    // The old picture a link: the link goes, its target stays.
    boxes.Answer(IDYES);
    host.picture.szName = u"link.png";
    Drop(folder(u"outside/new.png"));
    EXPECT_FALSE(PathExists(folder(u"work/graphics/link.png")));
    EXPECT_EQ(folder.ReadFile(u"victim.png"), "victim");
    // Pasted text becomes the name only when it is a plain name.
    const CString before = host.picture.szName;
    // Two texts with a separator and a bare "..": none may become the name.
    for (const char* text : {"../x.png", "a/b.png", ".."}) {
        COleDataObject data;
        data.SetMediaData("text/plain", Bytes(text));
        host.picture.TakeData(data, true);
        EXPECT_EQ(host.picture.szName, before) << text;
    }
    COleDataObject plain;
    plain.SetMediaData("text/plain", Bytes("chart.png"));
    host.picture.TakeData(plain, true);
    EXPECT_EQ(host.picture.szName, u"chart.png");
    // No file called chart.png exists here; the name is taken all the same, and the path is left
    // empty.
    EXPECT_TRUE(host.picture.szPath.IsEmpty());
}

TEST_F(PictWndTest, OldPictureIsDeletedOnlyInsideTheWorkingFolder)
{
    folder.WriteFile(u"work/graphics/old.png", "x");
    folder.WriteFile(u"elsewhere/old.png", "x");
    // The folder climbing out begins with the working folder's own text but leads elsewhere, so
    // comparing the beginnings of the paths would not be enough. In the last row the backslash
    // counts as a separator: "sub\old.png" is cut to "old.png", which is deleted in the picture
    // folder itself.
    struct Case {
        const char* what;
        CString pictureFolder;
        CString name;
        BOOL deleted;
    } cases[] = {
        {"outside the working folder", folder(u"elsewhere/"), u"old.png", FALSE},
        {"dot", folder(u"work/graphics/"), u".", FALSE},
        {"dot dot", folder(u"work/graphics/"), u"..", FALSE},
        {"empty", folder(u"work/graphics/"), u"", FALSE},
        {"folder climbing out", folder(u"work/../elsewhere/"), u"old.png", FALSE},
        {"inside", folder(u"work/graphics/"), u"sub\\old.png", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeleteOldPicture(folder(u"work/"), c.pictureFolder, c.name), c.deleted);
    }
    EXPECT_TRUE(PathExists(folder(u"elsewhere/old.png")));
    EXPECT_FALSE(PathExists(folder(u"work/graphics/old.png")));
    // The blank and '(' give two underscores and ')' one, while the digit stays. A name of ".."
    // leaves nothing usable, so the result is empty.
    EXPECT_EQ(CleanPictureName(u"C:\\My Pictures\\Big (1).JPG"), u"big__1_.jpg");
    EXPECT_EQ(CleanPictureName(u"/a/b/.."), u"");
}

TEST_F(PictWndTest, PastedBitmapBecomesAWebPictureThroughTheDialog)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(30, 20, kRed);
    // The clipboard must be open to be emptied and filled, and closed again before the paste can
    // open it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardBitmap(bitmap);
    CloseClipboard();

    ModalScript script;
    // The dialog starts with the bitmap's own width of 30. The name typed here comes out in small
    // letters with the extension added, "pasted.png".
    script.Expect(IDD_WEBIMG).Do([&](CWnd& w) {
        CString width;
        w.GetDlgItemText(IDC_WEBIMG_WIDTH, width);
        EXPECT_EQ(width, u"30");
    }).SetText(IDC_WEBIMG_NAME, u"Pasted").Press(IDOK);
    host.picture.OnPaste();
    // Pasting first stores the bitmap as temp1.wmf, which holds an enhanced metafile in spite of
    // its extension. The owner has that name until the messages are pumped; then the dialog runs
    // and the web picture takes over.
    const std::string written = folder.ReadFile(u"work/graphics/temp1.wmf");
    EXPECT_EQ(MetafileKindOf(written.data(), written.size()), MetafileKind::Emf);
    EXPECT_EQ(host.ownerName, u"temp1.wmf");
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(PathExists(folder(u"work/graphics/pasted.png")));
    EXPECT_EQ(host.picture.szName, u"pasted.png");
    EXPECT_EQ(host.picture.szPath, folder(u"work/graphics/pasted.png"));
    EXPECT_EQ(host.ownerName, u"pasted.png");
    // The conversion leaves its source behind.
    EXPECT_TRUE(PathExists(folder(u"work/graphics/temp1.wmf")));
    // The enhanced metafile was played: the web picture shows the bitmap.
    CBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(folder(u"work/graphics/pasted.png")));
    EXPECT_EQ(picture.GetBitmapDimension(), CSize(30, 20));
    EXPECT_EQ(Hex(picture.GetPixel(15, 10)), Hex(kRed));
}

TEST_F(PictWndTest, PastedMetafileIsShownAfterConversion)
{
    CBitmap red;
    red.CreateBitmap(40, 30, kRed);
    const std::vector<BYTE> wmf = WriteBitmapWmf(red, CSize(40, 30));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, wmf);
    CloseClipboard();

    ModalScript script;
    // Transparency is switched off so that the red area stays opaque and its colour can be checked
    // below.
    script.Expect(IDD_WEBIMG).SetText(IDC_WEBIMG_NAME, u"clip").Check(IDC_WEBIMG_TRANSPARENT, 0).Press(IDOK);
    host.picture.OnPaste();
    // The metafile from the clipboard is stored byte for byte, before the dialog has run.
    EXPECT_EQ(folder.ReadFile(u"work/graphics/temp1.wmf"), std::string(wmf.begin(), wmf.end()));
    PumpMessages();
    EXPECT_EQ(host.picture.szName, u"clip.png");
    CBitmap shown = Render(host.picture);
    EXPECT_EQ(Hex(shown.GetPixel(10, 10)), Hex(kRed));
}

TEST_F(PictWndTest, CancelledConversionKeepsTheMetafile)
{
    CBitmap red;
    red.CreateBitmap(10, 10, kRed);
    COleDataObject data;
    const std::vector<BYTE> wmf = WriteBitmapWmf(red, CSize(10, 10));
    // This metafile comes by drop instead of paste; both ways lead to temp1.wmf and the same
    // dialog.
    data.SetMediaData("image/x-wmf", wmf);
    ModalScript script;
    script.Expect(IDD_WEBIMG).Press(IDCANCEL);
    EXPECT_TRUE(SimulateDrop(&host.picture, data, CPoint(5, 5)));
    PumpMessages();
    // Cancel does not undo the drop: the metafile itself stays the current picture, in name and in
    // path.
    EXPECT_EQ(host.ownerName, u"temp1.wmf");
    EXPECT_EQ(host.picture.szPath, folder(u"work/graphics/temp1.wmf"));
    EXPECT_TRUE(PathExists(folder(u"work/graphics/temp1.wmf")));
}

TEST_F(PictWndTest, ADroppedMetafileThatDoesNotFitTheDiskLeavesTheLastOne)
{
    folder.WriteFile(u"work/graphics/temp1.wmf", "the last metafile");
    CBitmap red;
    // Uncompressed, 200 by 200 pixels take 5000 bytes even at one bit each, so the metafile cannot
    // fit within the 4096 allowed below.
    red.CreateBitmap(200, 200, kRed);
    COleDataObject data;
    data.SetMediaData("image/x-wmf", WriteBitmapWmf(red, CSize(200, 200)));
    {
        // The limit covers just the drop, in which the metafile is written. It is lifted before
        // the messages are pumped and the results are read.
        const FileSizeLimit limit(4096);
        EXPECT_TRUE(SimulateDrop(&host.picture, data, CPoint(5, 5)));
    }
    PumpMessages();
    // The failed write leaves the earlier temp1.wmf whole and no partial file beside it. The drop
    // still counts as taken.
    EXPECT_EQ(folder.ReadFile(u"work/graphics/temp1.wmf"), "the last metafile");
    EXPECT_FALSE(PathExists(folder(u"work/graphics/temp1.wmf.lxr-part~")));
}

TEST_F(PictWndTest, DragOverAndPasteCommandState)
{
    COleDataObject data;
    // The file does not exist; during a drag its address is enough. With Ctrl held, or while new
    // pictures are not taken, the same data is turned down.
    SetFileDrop(data, folder(u"outside/x.png"));
    EXPECT_EQ(SimulateDragOver(&host.picture, data, CPoint(5, 5)), DROPEFFECT_MOVE);
    EXPECT_EQ(SimulateDragOver(&host.picture, data, CPoint(5, 5), MK_LBUTTON | MK_CONTROL), DROPEFFECT_NONE);
    host.picture.iAcceptNew = 0;
    EXPECT_EQ(SimulateDragOver(&host.picture, data, CPoint(5, 5)), DROPEFFECT_NONE);

    struct Probe : CCmdUI {
        // Neither TRUE nor FALSE, so the comparison also fails when OnUpdatePaste does not call
        // Enable at all.
        BOOL enabled = -1;
        void Enable(BOOL on) override { enabled = on; }
    };
    CBitmap bitmap;
    bitmap.CreateBitmap(4, 4, kRed);
    struct Case {
        const char* what;
        int acceptNew;
        bool bitmap;
        BOOL enabled;
    } cases[] = {
        {"a bitmap on the clipboard", 1, true, TRUE},
        {"text only", 1, false, FALSE},
        {"new pictures not taken", 0, true, FALSE},
    };
    host.picture.SetFocus();
    // The table below is checked with the focus in the picture. Without it the test is reported as
    // skipped, though the drag checks above have already run.
    if (CWnd::GetFocus() != &host.picture)
        GTEST_SKIP() << "the window system gives no focus here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenClipboard(nullptr);
        EmptyClipboard();
        // Text alone leaves the command disabled, although a plain name in text can be pasted, as
        // ContextMenuPastes shows.
        if (c.bitmap)
            SetClipboardBitmap(bitmap);
        else
            SetClipboardText(u"words");
        CloseClipboard();
        host.picture.iAcceptNew = c.acceptNew;
        Probe probe;
        host.picture.OnUpdatePaste(&probe);
        EXPECT_EQ(probe.enabled, c.enabled);
    }
}

TEST_F(PictWndTest, ContextMenuPastes)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(u"chart.png");
    CloseClipboard();
    // Not offered while the window takes no new pictures.
    host.picture.iAcceptNew = 0;
    host.picture.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    EXPECT_TRUE(host.picture.szName.IsEmpty());

    host.picture.iAcceptNew = 1;
    ModalScript script;
    // The menu runs inside SendMessage, so the script has to be there first. The name is set by
    // the time the message returns, without pumping.
    script.Expect(ModalKind::PopupMenu).Command(ID_PICTWND_PASTE);
    host.picture.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(host.picture.szName, u"chart.png");
}

// The frames and the picture are tied together in both directions. Each frame knows the dialog,
// the picture and the four edits they all share; the picture knows the frames, their count, the
// list and, through ppCurFrame, the fixture's own current pointer, which a click can change.
class CropTest : public PictWndTest {
protected:
    void SetUp() override
    {
        // The base comes first: the list and the edits are children of the host window, which it
        // creates.
        PictWndTest::SetUp();
        list.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(220, 100, 300, 200), &host, 400);
        for (int i = 0; i < 3; ++i) {
            frames[i].pDialog = &host;
            frames[i].pPictWnd = &host.picture;
            // The order of the edits is x, y, height, width, with height before width. Edit(2) and
            // Edit(3) in the tests depend on it.
            frames[i].pEditX = &edits[0];
            frames[i].pEditY = &edits[1];
            frames[i].pEditHeight = &edits[2];
            frames[i].pEditWidth = &edits[3];
            host.picture.pFrames[static_cast<std::size_t>(i)] = &frames[i];
            // One list entry for each frame, so a frame's index is also its place in the list.
            list.AddString(u"area");
        }
        for (int i = 0; i < 4; ++i)
            edits[i].Create(u"EDIT", u"", WS_CHILD, CRect(0, 0, 10, 10), &host, static_cast<UINT>(500 + i));
        host.picture.pFrameCount = &count;
        host.picture.ppCurFrame = &current;
        host.picture.pFrameList = &list;
        host.picture.iCropMode = 1;
    }
    void Set(CropFrame& f, int l, int t, int r, int b)
    {
        f.left = l;
        f.top = t;
        f.right = r;
        f.bottom = b;
    }
    void Mouse(UINT message, int x, int y)
    {
        // On release the button is no longer down, so the message carries no MK_LBUTTON.
        // SendMessage returns after the picture has handled it, so results can be checked at once.
        host.picture.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    CString Edit(int i)
    {
        CString text;
        edits[i].GetWindowText(text);
        return text;
    }
    CropFrame frames[3];
    CWnd edits[4];
    CComboBox list;
    CropFrame* current = nullptr;
    // Two of the three frames are in play; the third is wired up but lies beyond the count.
    int count = 2;
};

TEST_F(CropTest, ClampCropKeepsRectanglesApart)
{
    // The request moves the bottom right corner of cur while its top left stays. In the second row
    // (60, 20) would span x 10 to 60 and run into the other rectangle at 50, so x goes back to 30
    // and y 20 is taken. In the last row the two already overlap, and neither the old x nor the
    // old y helps, so the corner stays at (50, 50).
    struct Case {
        const char* what;
        CRect other;
        CRect cur;
        CPoint request;
        CPoint result;
    } cases[] = {
        {"no overlap", CRect(50, 10, 80, 40), CRect(10, 10, 30, 30), CPoint(35, 35), CPoint(35, 35)},
        {"into a rectangle on the right keeps the old x", CRect(50, 10, 80, 40), CRect(10, 10, 30, 30), CPoint(60, 20),
         CPoint(30, 20)},
        {"into a rectangle below keeps the old y", CRect(10, 50, 40, 70), CRect(10, 10, 30, 30), CPoint(20, 60),
         CPoint(20, 30)},
        {"nowhere to go: the corner stays", CRect(40, 40, 60, 60), CRect(10, 10, 50, 50), CPoint(55, 55),
         CPoint(50, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(frames[0], c.other.left, c.other.top, c.other.right, c.other.bottom);
        Set(frames[1], c.cur.left, c.cur.top, c.cur.right, c.cur.bottom);
        current = &frames[1];
        EXPECT_EQ(host.picture.ClampCrop(c.request.x, c.request.y), c.result);
    }
}

TEST_F(CropTest, MouseDrawsSelectsAndOrdersRectangles)
{
    Set(frames[0], 50, 10, 80, 40);
    current = &frames[1];
    frames[1].SetSelected(1);

    // Drawn backwards, from bottom right to top left, and into frame 0 on
    // the way: the corner keeps its old y to stay clear of it.
    Mouse(WM_LBUTTONDOWN, 40, 45);
    EXPECT_EQ(Edit(0), u"40");
    EXPECT_EQ(Edit(1), u"45");
    // From (40, 45) to (60, 20) the rectangle would cover x 40 to 60 and y 20 to 45, which
    // overlaps frame 0. The new x of 60 is taken and y stays at 45.
    Mouse(WM_MOUSEMOVE, 60, 20);
    EXPECT_EQ(frames[1].right, 60);
    EXPECT_EQ(frames[1].bottom, 45);
    Mouse(WM_LBUTTONUP, 5, 8);
    // The release puts the edges in order: (5, 8) becomes the top left and the starting point (40,
    // 45) the bottom right. The width is 40 - 5 = 35 and the height 45 - 8 = 37.
    EXPECT_EQ(CRect(frames[1].left, frames[1].top, frames[1].right, frames[1].bottom), CRect(5, 8, 40, 45));
    EXPECT_EQ(Edit(0), u"5");
    EXPECT_EQ(Edit(1), u"8");
    EXPECT_EQ(Edit(2), u"37");
    EXPECT_EQ(Edit(3), u"35");
    EXPECT_EQ(host.picture.iDragging, 0);

    // A click inside frame 0 makes it current and selected in the list.
    Mouse(WM_LBUTTONDOWN, 60, 20);
    EXPECT_EQ(current, &frames[0]);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(frames[0].iSelected, 1);
    EXPECT_EQ(frames[1].iSelected, 0);
    Mouse(WM_LBUTTONUP, 70, 30);

    // The numbered outlines are drawn on the picture.
    CBitmap shown = Render(host.picture);
    // A COLORREF holds blue in its high byte and red in its low one, so 0xFFBBBB is a light blue
    // and 0x0000FF pure red. The first point lies outside both frames, the second inside frame 0.
    EXPECT_EQ(Hex(shown.GetPixel(120, 100)), Hex(COLORREF{0xFFBBBB}));
    EXPECT_EQ(Hex(shown.GetPixel(65, 20)), Hex(COLORREF{0x0000FF}));
    int dashes = 0;
    // This runs down the right edge of frame 1, x = 40, over its 38 rows. The outline is dashed,
    // so the test asks for more than five hits and not for a full line or an exact pattern.
    for (int y = 8; y <= 45; ++y)
        dashes += shown.GetPixel(40, y) == COLORREF{0xC08080} ? 1 : 0;
    EXPECT_GT(dashes, 5);
}

// One frame linked to the dialog and a minimum rectangle are the setup for FitToImage here. The
// minimum is the picture's starting place, so the dialog has to grow for what goes beyond 200 by
// 150.
class FitTest : public PictWndTest {
protected:
    void SetUp() override
    {
        PictWndTest::SetUp();
        host.picture.pFrames[0] = &frame;
        frame.pDialog = &host;
        host.picture.rcMin = CRect(10, 10, 210, 160);
    }
    CropFrame frame;
};

TEST_F(FitTest, WindowAndDialogFollowThePicture)
{
    struct Case {
        const char* what;
        int width, height;
    } cases[] = {{"small picture", 50, 40}, {"large picture", 800, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the same picture window, and the dialog and its two controls are
        // measured before the fit, as the expected places are shifts from there.
        host.picture.MoveWindow(10, 10, 200, 150);
        CRect dialogBefore;
        host.GetWindowRect(&dialogBefore);
        const CRect below = RectInParent(*host.GetDlgItem(300));
        const CRect beside = RectInParent(*host.GetDlgItem(301));
        WritePng(folder(u"work/graphics/pic.png"), c.width, c.height, kRed);
        host.picture.szPath = folder(u"work/graphics/pic.png");
        host.picture.FitToImage(0, 0);

        // The picture window takes the exact size of the picture, even when that is smaller than
        // the minimum.
        EXPECT_EQ(RectInParent(host.picture), CRect(10, 10, 10 + c.width, 10 + c.height));
        // The dialog grows by what exceeds the minimum: 0 and 0 for 50 by 40, and 600 and 450 for
        // 800 by 600.
        const int growX = std::max(c.width, 200) - 200;
        const int growY = std::max(c.height, 150) - 150;
        CRect dialogAfter;
        host.GetWindowRect(&dialogAfter);
        EXPECT_EQ(dialogAfter.Width(),
                  std::min<int>(dialogBefore.right + growX, GetSystemMetrics(SM_CXSCREEN)) - dialogBefore.left);
        // The bottom stops at the screen's edge, but not less than 300 pixels below the dialog's
        // top. The lower bound is applied last, so it wins on a low screen.
        EXPECT_EQ(dialogAfter.bottom, std::max<int>(std::min<int>(dialogBefore.bottom + growY, GetSystemMetrics(SM_CYSCREEN)),
                                                     dialogBefore.top + 300));
        EXPECT_EQ(RectInParent(*host.GetDlgItem(300)), CRect(below.left, below.top + growY, below.right, below.bottom + growY));
        EXPECT_EQ(RectInParent(*host.GetDlgItem(301)), CRect(beside.left + growX, beside.top, beside.right + growX, beside.bottom));
        // The controls and the dialog are put back by hand; otherwise the next round would measure
        // from places that this one had shifted.
        host.GetDlgItem(300)->MoveWindow(below);
        host.GetDlgItem(301)->MoveWindow(beside);
        host.MoveWindow(dialogBefore);
    }
}

} // namespace
