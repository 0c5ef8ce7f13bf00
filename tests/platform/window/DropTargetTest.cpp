// Drops and the clipboard seen through the formats the program reads: which
// of them another program's offer gives, the effect a window's target
// answers at a point with the keys held, and what a drop hands over.

#include "platform/window/Clipboard.h"
#include "platform/window/MetafileWriter.h"
#include "platform/window/OleDropTarget.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndImpl.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <string>

namespace {

// Checks how data offered under MIME types turns into clipboard formats, both for drag and drop
// and for the clipboard. Offers are built as raw bytes, put into a data object, and read back as
// file lists, metafiles, packed bitmaps or text. The drop tests pass such an object to simulated
// drags over a window, where a recording target first answers with an effect and is handed the
// data if that effect allows a drop. The clipboard test goes through the shared system clipboard,
// so its steps depend on their order, and it clears the clipboard at the end.
std::vector<BYTE> DropBytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// PNG is lossless, so pixel colours read back later can be compared exactly. The buffer has to be
// open for writing before the image is saved into it.
std::vector<BYTE> PngOf(const QImage& img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// The two pixels differ in colour, so the sample picture is not uniform.
CBitmap TwoByOne()
{
    CBitmap bmp;
    bmp.CreateBitmap(2, 1, RGB(255, 0, 0));
    bmp.SetPixel(1, 0, RGB(0, 0, 255));
    return bmp;
}

// The tests call Emf and Wmf again to get the expected bytes, so the writers must give identical
// output for the same input on each call.
std::vector<BYTE> Emf() { return WriteBitmapEmf(TwoByOne(), CSize(1000, 800), CSize(300, 240)); }
std::vector<BYTE> Wmf() { return WriteBitmapWmf(TwoByOne(), CSize(2, 1)); }

TEST(DataObject, FormatsComeFromWhatIsOfferedAndMetafilesByTheirBytes)
{
    // Office programs add a format name as a parameter to the type, so the type cannot be
    // recognised by comparing it whole with a plain "image/..." name.
    const std::string officeEmf = "application/x-openoffice-emf;windows_formatname=\"Image EMF\"";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<BYTE>>> offer;
        std::vector<UINT> available;
    };
    // For metafiles the bytes decide and not the type: a Windows metafile offered as "image/x-emf"
    // counts as CF_METAFILEPICT, and unreadable bytes count as nothing. A picture likewise has to
    // decode. In address lists, web addresses and files on another host do not count as files.
    const std::vector<Case> cases = {
        {"enhanced metafile", {{"image/x-emf", Emf()}}, {CF_ENHMETAFILE}},
        {"enhanced under the plain type", {{"image/emf", Emf()}}, {CF_ENHMETAFILE}},
        {"office programs' type", {{officeEmf, Emf()}}, {CF_ENHMETAFILE}},
        {"Windows metafile", {{"image/x-wmf", Wmf()}}, {CF_METAFILEPICT}},
        {"Windows metafile under the enhanced type", {{"image/x-emf", Wmf()}}, {CF_METAFILEPICT}},
        {"garbage under a metafile type", {{"image/x-emf", DropBytes("not a metafile at all, not at all")}}, {}},
        {"picture", {{"image/png", PngOf(QImage(4, 3, QImage::Format_RGB32))}}, {CF_DIB}},
        {"undecodable picture", {{"image/png", DropBytes("PNG?")}}, {}},
        {"text", {{"text/plain", DropBytes("photo.png")}}, {CF_UNICODETEXT, CF_TEXT}},
        {"local file", {{"text/uri-list", DropBytes("file:///tmp/a%20b.png\r\n")}}, {CF_HDROP}},
        {"remote addresses only", {{"text/uri-list", DropBytes("https://example.com/a.png\r\nfile://host/share/b.png\r\n")}}, {}},
        {"unknown type", {{"application/x-something", DropBytes("x")}}, {}},
    };
    // Each row is tested against this whole list, so a format missing from a row's `available`
    // must be absent. A format that rows are to mention has to be listed here too, or it goes
    // unchecked.
    const std::vector<UINT> all = {CF_HDROP, CF_ENHMETAFILE, CF_METAFILEPICT, CF_DIB, CF_UNICODETEXT, CF_TEXT};
    for (const Case& c : cases) {
        COleDataObject data;
        for (const auto& [type, bytes] : c.offer)
            data.SetMediaData(type, bytes);
        for (UINT format : all) {
            const bool expected = std::find(c.available.begin(), c.available.end(), format) != c.available.end();
            // IsDataAvailable returns a BOOL, an integer; comparing it with FALSE turns it into a
            // bool that can be set against `expected`.
            EXPECT_EQ(data.IsDataAvailable(format) != FALSE, expected) << c.name << ", format " << format;
        }
    }
}

TEST(DataObject, GivesTheBytesFilesPicturesAndText)
{
    COleDataObject data;
    // Mixes one web address between two local files. The result keeps the order of the local ones,
    // treats "localhost" as this machine, decodes %21 to "!" and leaves the capital letters of the
    // extension alone.
    data.SetMediaData("text/uri-list", DropBytes("file:///tmp/one.png\r\nhttps://example.com/x.png\r\nfile://localhost/tmp/two%21.PNG\r\n"));
    data.SetMediaData("image/x-emf", Emf());
    data.SetMediaData("image/x-wmf", Wmf());
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // One pixel in the lower left corner differs from the rest, so a picture stored upside down or
    // with swapped colour channels is noticed.
    picture.setPixel(0, 1, qRgb(200, 100, 50));
    data.SetMediaData("image/png", PngOf(picture));
    // The last letter is the two UTF-8 bytes C3 A9; read as text it must become the single
    // character U+00E9.
    data.SetMediaData("text/plain", DropBytes("caf\xc3\xa9"));

    EXPECT_EQ(data.GetFileList(), (std::vector<CString>{u"/tmp/one.png", u"/tmp/two!.PNG"}));
    std::vector<BYTE> bytes;
    EXPECT_FALSE(data.GetData(CF_HDROP, bytes)) << "the list is read with GetFileList";
    ASSERT_TRUE(data.GetData(CF_ENHMETAFILE, bytes));
    EXPECT_EQ(bytes, Emf());
    ASSERT_TRUE(data.GetData(CF_METAFILEPICT, bytes));
    EXPECT_EQ(bytes, Wmf());

    // The packed bitmap: header, then 32-bit rows from the bottom.
    ASSERT_TRUE(data.GetData(CF_DIB, bytes));
    // 40 bytes of header plus 2 x 2 pixels of 4 bytes make 56. The ASSERT guards the fixed offsets
    // read below.
    ASSERT_EQ(bytes.size(), 40u + 2 * 2 * 4);
    // Copying with memcpy avoids reading an integer through a pointer that may not be aligned for
    // it.
    auto le32 = [&](std::size_t at) { std::uint32_t v = 0; std::memcpy(&v, bytes.data() + at, 4); return v; };
    EXPECT_EQ(le32(0), 40u);
    EXPECT_EQ(le32(4), 2u);
    EXPECT_EQ(le32(8), 2u);
    // Offset 14 holds the low byte of the bits per pixel. The height at offset 8 is positive,
    // which in this format means rows stored from the bottom up.
    EXPECT_EQ(bytes[14], 32);
    // The first stored pixel is therefore (0, 1), colour (200, 100, 50), written as 50, 100, 200.
    // The fourth byte of the pixel is left out of the comparison.
    EXPECT_EQ((std::vector<BYTE>(bytes.begin() + 40, bytes.begin() + 43)), (std::vector<BYTE>{50, 100, 200})) << "bottom row first, blue green red";
    CBitmap bitmap;
    ASSERT_TRUE(data.GetBitmap(bitmap));
    EXPECT_EQ(bitmap.GetPixel(0, 1), RGB(200, 100, 50));

    CString text;
    ASSERT_TRUE(data.GetText(text));
    EXPECT_EQ(text, CString(u"caf\u00e9"));
    ASSERT_TRUE(data.GetData(CF_UNICODETEXT, bytes));
    // Four characters give eight bytes, low byte first, with no terminating zero behind them.
    EXPECT_EQ(bytes, (std::vector<BYTE>{'c', 0, 'a', 0, 'f', 0, 0xE9, 0}));
}

// A target that takes anything at non-negative points unless Ctrl is held,
// and notes what it was asked.
class RecordingTarget : public COleDropTarget {
public:
    // Records the request before answering, so refused drags leave their traces too. The
    // conditions joined by && are evaluated together before the ?: picks an effect. There is no
    // upper limit on the point.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        lastKeys = keyState;
        lastPoint = point;
        sawFiles = data->IsDataAvailable(CF_HDROP) != FALSE;
        return point.x >= 0 && point.y >= 0 && !(keyState & MK_CONTROL) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { ++leaves; }
    // Copies the file list out during the call, so the test can look at it after the drop is over.
    // The return value tells the caller whether the drop was taken, and a test can switch it
    // through `accept`.
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        dropWnd = wnd;
        dropEffect = effect;
        dropPoint = point;
        files = data->GetFileList();
        return accept;
    }
    DWORD lastKeys = 0;
    CPoint lastPoint;
    bool sawFiles = false;
    int leaves = 0;
    CWnd* dropWnd = nullptr;
    DROPEFFECT dropEffect = DROPEFFECT_NONE;
    CPoint dropPoint;
    std::vector<CString> files;
    BOOL accept = TRUE;
};

class DropTargetTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on both
    // windows existing. The child sits at (20, 30) in the host, which makes a mix-up of child and
    // host coordinates visible.
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(child.Create(u"Pict", u"", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 180), &host, 5));
        files.SetMediaData("text/uri-list", DropBytes("file:///tmp/My%20Photo!.PNG\r\n"));
    }
    CWnd host;
    // Declared after the host and so destroyed before it. A target local to a test body is
    // destroyed earlier still, while both windows objects exist.
    CWnd child;
    COleDataObject files;
};

TEST_F(DropTargetTest, DragOverAsksTheTargetWithPointAndKeys)
{
    EXPECT_EQ(SimulateDragOver(&child, files, CPoint(5, 5)), DROPEFFECT_NONE) << "no target yet";
    RecordingTarget target;
    ASSERT_TRUE(target.Register(&child));
    EXPECT_EQ(target.GetWindow(), &child);
    struct Case {
        CPoint point;
        DWORD keys;
        DROPEFFECT effect;
    };
    // Covers the corner (0, 0), which is still accepted, Shift, which changes nothing, and the two
    // reasons for refusing: Ctrl held and a negative coordinate.
    const Case cases[] = {
        {CPoint(10, 12), MK_LBUTTON, DROPEFFECT_MOVE},
        {CPoint(0, 0), MK_LBUTTON | MK_SHIFT, DROPEFFECT_MOVE},
        {CPoint(10, 12), MK_LBUTTON | MK_CONTROL, DROPEFFECT_NONE},
        {CPoint(-1, 12), MK_LBUTTON, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimulateDragOver(&child, files, c.point, c.keys), c.effect) << c.point.x << "," << c.point.y << " keys " << c.keys;
        EXPECT_EQ(target.lastKeys, c.keys);
        EXPECT_EQ(target.lastPoint, c.point) << "in the window's client coordinates";
        EXPECT_TRUE(target.sawFiles);
    }
    // Four rows give four leaves, the refused ones included. The drag before Register does not
    // count, as no target was there to be told.
    EXPECT_EQ(target.leaves, 4) << "each drag that went elsewhere left";
    EXPECT_EQ(target.dropWnd, nullptr) << "dragging over never drops";
}

TEST_F(DropTargetTest, DropHandsOverTheDataOnlyWhereTheEffectAllows)
{
    RecordingTarget target;
    ASSERT_TRUE(target.Register(&child));
    RecordingTarget second;
    EXPECT_FALSE(second.Register(&child)) << "one target a window";
    CWnd never;
    EXPECT_FALSE(second.Register(&never)) << "a window not created";

    // With Ctrl held the target answers DROPEFFECT_NONE, so OnDrop must not be called at all; the
    // null dropWnd shows that.
    EXPECT_FALSE(SimulateDrop(&child, files, CPoint(10, 10), MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(target.dropWnd, nullptr);

    EXPECT_TRUE(SimulateDrop(&child, files, CPoint(40, 50)));
    EXPECT_EQ(target.dropWnd, &child);
    // The effect passed to OnDrop is the one OnDragOver answered for the same point and keys.
    EXPECT_EQ(target.dropEffect, DROPEFFECT_MOVE);
    EXPECT_EQ(target.dropPoint, CPoint(40, 50));
    EXPECT_EQ(target.files, std::vector<CString>{u"/tmp/My Photo!.PNG"});

    target.accept = FALSE;
    // The effect allows this drop, so OnDrop does run; the failure comes from its return value.
    EXPECT_FALSE(SimulateDrop(&child, files, CPoint(40, 50))) << "a target that takes nothing";

    target.Revoke();
    EXPECT_EQ(target.GetWindow(), nullptr);
    // Earlier drops left the child's address here. Without the reset the check below could not
    // tell whether the revoked target was called again.
    target.dropWnd = nullptr;
    EXPECT_FALSE(SimulateDrop(&child, files, CPoint(40, 50)));
    EXPECT_EQ(target.dropWnd, nullptr);
    EXPECT_TRUE(second.Register(&child)) << "free again after revoking";
}

TEST_F(DropTargetTest, ATargetOutlivesItsWindow)
{
    RecordingTarget target;
    ASSERT_TRUE(target.Register(&child));
    // The target is still registered when its window goes. It has to forget the window, so that
    // GetWindow does not return a stale pointer.
    child.DestroyWindow();
    EXPECT_EQ(target.GetWindow(), nullptr);
    EXPECT_FALSE(SimulateDrop(&child, files, CPoint(1, 1)));
}

TEST(ClipboardFormats, OffersTheDropFormats)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_TRUE(SetClipboardData(CF_ENHMETAFILE, Emf()));
    // Set in the same session as the metafile and must be added to it, not replace it; both are
    // read back after closing.
    EXPECT_TRUE(SetClipboardFiles({u"/tmp/a b.png", u"/tmp/c.gif"}));
    ASSERT_TRUE(CloseClipboard());
    std::vector<BYTE> bytes;
    ASSERT_TRUE(GetClipboardData(CF_ENHMETAFILE, bytes));
    EXPECT_EQ(bytes, Emf());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(GetClipboardFiles(), (std::vector<CString>{u"/tmp/a b.png", u"/tmp/c.gif"}));

    // Another program's offer: a Windows metafile under the office type and
    // a picture; the data object of the clipboard reads the same.
    auto* other = new QMimeData;
    const std::vector<BYTE> wmf = Wmf();
    // The bytes are copied into the QByteArray, so the offer does not depend on the local vector.
    other->setData(QStringLiteral("application/x-openoffice-wmf;windows_formatname=\"Image WMF\""),
                   QByteArray(reinterpret_cast<const char*>(wmf.data()), static_cast<qsizetype>(wmf.size())));
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    other->setImageData(picture);
    // The clipboard takes ownership of the object, so it must not be deleted here. The new offer
    // replaces the previous one, which is why the enhanced metafile and the files are gone below.
    QGuiApplication::clipboard()->setMimeData(other);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    ASSERT_TRUE(GetClipboardData(CF_METAFILEPICT, bytes));
    EXPECT_EQ(bytes, wmf);
    ASSERT_TRUE(GetClipboardData(CF_DIB, bytes));
    // 40 bytes of header plus 3 x 2 pixels of 4 bytes make 64. The picture was offered as an
    // image, not as encoded bytes.
    EXPECT_EQ(bytes.size(), 40u + 3 * 2 * 4);
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(CF_METAFILEPICT));
    CBitmap bitmap;
    ASSERT_TRUE(data.GetBitmap(bitmap));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(3, 2));
    EXPECT_EQ(bitmap.GetPixel(2, 1), RGB(1, 2, 3));

    // The same data object is attached again after clearing; it must report failure although it
    // held the earlier offer.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(data.AttachClipboard()) << "an empty clipboard";
}

} // namespace
