// Windows metafiles played into a box: kinds told by their bytes, the
// mapping of the file's window onto the box, the records drawn as the same
// geometry drawn with the painter, files cut short or crafted, and the
// bitmap metafiles written for dropped and pasted pictures. Enhanced
// metafiles through the converter program: the same scene, drawings of
// another program in both kinds, bad files and a converter that crashes or
// does not end.

#include "LxrTestPaths.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/Metafile.h"
#include "platform/window/MetafileWriter.h"
#include "platform/window/WindowsMetafile.h"

#include "platform/core/FileSystem.h"
#include "support/TestFolder.h"

#include <QFile>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Writes Windows metafiles record by record; the header's sizes, the end
// record and, when asked, the placeable header are filled in by Bytes().
class WmfFixture {
public:
    // The bounds are only kept here, as left, top, right and bottom; Bytes() writes them in front
    // of the standard header with a checksum over them. A fixture that never calls this gives a
    // plain metafile, which starts with the standard header.
    WmfFixture& Placeable(int left, int top, int right, int bottom)
    {
        m_placeable = true;
        m_bounds[0] = left, m_bounds[1] = top, m_bounds[2] = right, m_bounds[3] = bottom;
        return *this;
    }
    // Sets the object count the header announces, 8 unless this is called. The player sizes its
    // table by it: with 0, a created brush finds no slot and selecting it changes nothing, which
    // one of the state tests relies on.
    WmfFixture& Objects(int count)
    {
        m_objects = count;
        return *this;
    }
    // A record of `function` with its parameter words (last argument first, as stored).
    WmfFixture& Rec(std::uint16_t function, std::vector<std::uint16_t> words)
    {
        // Only the parameter words are kept; Bytes() puts the size and function code in front.
        // Nothing checks the words against the function, so tests can store records that
        // contradict themselves.
        m_records.push_back({function, std::move(words)});
        return *this;
    }
    // Sets the origin and then the extent of the window in two records. The stored words run
    // backwards, y before x and height before width. A negative extent is allowed and turns the
    // axis over.
    WmfFixture& Window(int x, int y, int cx, int cy)
    {
        Rec(0x020B, W({y, x}));
        return Rec(0x020C, W({cy, cx}));
    }
    // Objects take slots from 0 in the order they are created, pens and brushes sharing one table.
    // Scene() creates a pen and then three brushes, so the pen is 0 and the brushes are 1, 2 and 3
    // for Select(). Five parameter words make this record 8 words long.
    WmfFixture& Pen(int style, int width, COLORREF c) { return Rec(0x02FA, W({style, width, 0, Lo(c), Hi(c)})); }
    // Four parameter words and the three of the record's start make 7 words, a length that the
    // tests with computed offsets count on.
    WmfFixture& Brush(int style, COLORREF c, int hatch = 0) { return Rec(0x02FC, W({style, Lo(c), Hi(c), hatch})); }
    // The index is the slot in the object table, not a handle chosen by the caller. With its one
    // parameter word the record is 4 words long.
    WmfFixture& Select(int index) { return Rec(0x012D, W({index})); }
    // Takes left, top, right, bottom as a reader expects and stores them in reverse, bottom first.
    // Tests that pass raw words for a clip or excluded rectangle must do that reversal themselves.
    WmfFixture& Rectangle(int l, int t, int r, int b) { return Rec(0x041B, W({b, r, t, l})); }
    WmfFixture& Ellipse(int l, int t, int r, int b) { return Rec(0x0418, W({b, r, t, l})); }
    WmfFixture& Polygon(std::initializer_list<int> xy)
    {
        // The first word counts points, not numbers, so six values give a count of 3. Unlike the
        // other shapes the points keep their natural order, x before y, from the first to the
        // last.
        std::vector<std::uint16_t> w{static_cast<std::uint16_t>(xy.size() / 2)};
        for (int v : xy)
            w.push_back(static_cast<std::uint16_t>(v));
        return Rec(0x0324, w);
    }
    WmfFixture& Text(int x, int y, const char* text)
    {
        const std::size_t n = std::strlen(text);
        std::vector<std::uint16_t> w{static_cast<std::uint16_t>(n)};
        // Two characters share a word, the first in the low byte. "Hello" has five, so it takes
        // three words, the last holding 'o' with a zero high byte; the length word still says 5.
        for (std::size_t i = 0; i < n; i += 2)
            w.push_back(static_cast<std::uint16_t>(static_cast<BYTE>(text[i]) | (i + 1 < n ? static_cast<BYTE>(text[i + 1]) << 8 : 0)));
        w.push_back(static_cast<std::uint16_t>(y));
        w.push_back(static_cast<std::uint16_t>(x));
        return Rec(0x0521, w);
    }

    // Builds the file from the stored calls without changing them, so a fixture can be turned into
    // bytes more than once. Values go out low byte first, whatever the machine's own order.
    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> out;
        auto put16 = [&](std::uint32_t v) {
            out.push_back(static_cast<BYTE>(v));
            out.push_back(static_cast<BYTE>(v >> 8));
        };
        auto put32 = [&](std::uint32_t v) {
            put16(v & 0xFFFF);
            put16(v >> 16);
        };
        // The placeable header is 22 bytes: 4 for the key, 2 zero, 8 for the bounds, 2 for the
        // 1440, 4 zero and 2 for the checksum. The kind test cuts the file right after them.
        if (m_placeable) {
            put32(0x9AC6CDD7);
            put16(0);
            // The checksum is the XOR of the ten words before it. The zero words change nothing
            // and are left out of the sum; the key enters as its two halves. A negative bound
            // counts as its 16-bit pattern, so -100 enters as 0xFF9C.
            std::uint16_t sum = 0xCDD7 ^ 0x9AC6;
            for (int b : m_bounds) {
                put16(static_cast<std::uint16_t>(b));
                sum ^= static_cast<std::uint16_t>(b);
            }
            put16(1440);
            put32(0);
            put16(sum ^ 1440);
        }
        // Sizes count 16-bit words, not bytes. The start values cover the 9-word header and the
        // 3-word end record, which is also the largest record of an empty file. A brush, a
        // selection and a rectangle give 12 + 7 + 4 + 7 = 30 words, or 60 bytes.
        std::uint32_t words = 9 + 3, largest = 3;
        for (const auto& r : m_records) {
            words += 3 + static_cast<std::uint32_t>(r.words.size());
            largest = std::max(largest, 3 + static_cast<std::uint32_t>(r.words.size()));
        }
        // These fields add up to 18 bytes, the length below which the player refuses a plain file.
        // The second word is the header's own size in words, the one the kind test spoils.
        put16(1);
        put16(9);
        put16(0x0300);
        put32(words);
        put16(static_cast<std::uint32_t>(m_objects));
        put32(largest);
        put16(0);
        for (const auto& r : m_records) {
            // The size covers the record's own 4-byte size and 2-byte function, hence the 3 words
            // added. The player steps from record to record by this number, so a wrong one would
            // shift everything after it.
            put32(3 + static_cast<std::uint32_t>(r.words.size()));
            put16(r.function);
            for (std::uint16_t v : r.words)
                put16(v);
        }
        // The end record is three words long with function 0 and no parameters, 6 bytes in all.
        put32(3);
        put16(0);
        return out;
    }

    // Narrows to 16 bits so that tests can write signed values: -1 becomes 0xFFFF, and 60000 stays
    // as it is although it is too large for a signed word.
    static std::vector<std::uint16_t> W(std::initializer_list<int> values)
    {
        std::vector<std::uint16_t> w;
        for (int v : values)
            w.push_back(static_cast<std::uint16_t>(v));
        return w;
    }
    // A colour holds red in its lowest byte, then green, then blue. The low word therefore carries
    // red and green, and the high word carries blue: kBlue splits into 0 and 0x00FF.
    static int Lo(COLORREF c) { return static_cast<int>(c & 0xFFFF); }
    static int Hi(COLORREF c) { return static_cast<int>(c >> 16); }

private:
    struct Record {
        std::uint16_t function;
        std::vector<std::uint16_t> words;
    };
    bool m_placeable = false;
    int m_bounds[4] = {};
    // Room for more objects than the fixtures here create, so that a test has to ask for a table
    // that is too small.
    int m_objects = 8;
    std::vector<Record> m_records;
};

// A 24-bit bottom-up bitmap with its 40-byte header, as record words;
// `pixels` row by row from the top.
std::vector<std::uint16_t> DibWords(int w, int h, const std::vector<COLORREF>& pixels)
{
    // The result is meant to be appended to the fixed words of a bitmap record. The bitmap is
    // first built as bytes and then paired into words, because its pixels are three bytes wide and
    // do not fall on word borders.
    std::vector<BYTE> b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    // Rows are padded to a multiple of four bytes. Two pixels take 6 bytes and become 8; four
    // pixels take 12 and need no padding.
    const int stride = (w * 3 + 3) / 4 * 4;
    put32(40);
    put32(static_cast<std::uint32_t>(w));
    put32(static_cast<std::uint32_t>(h));
    // Two 16-bit fields written as one number: one plane in the low half, 24 bits a pixel in the
    // high half.
    put32(1 | (24 << 16));
    put32(0);
    put32(static_cast<std::uint32_t>(stride * h));
    put32(0), put32(0), put32(0), put32(0);
    // The last row goes first because a positive height means the rows run from the bottom up.
    // Callers still list their pixels from the top.
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixels[static_cast<std::size_t>(row * w + x)];
            // Blue comes first within a pixel, the reverse of the byte order in a COLORREF.
            b.push_back(GetBValue(c)), b.push_back(GetGValue(c)), b.push_back(GetRValue(c));
        }
        b.resize(b.size() + static_cast<std::size_t>(stride - w * 3), 0);
    }
    std::vector<std::uint16_t> words;
    // The byte count is even, 40 plus rows that are multiples of four, so b[i + 1] exists for
    // every i reached.
    for (std::size_t i = 0; i < b.size(); i += 2)
        words.push_back(static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)));
    return words;
}

// Plays into `box` of a white canvas; the canvas afterwards.
using Player = bool (*)(CDC&, const void*, std::size_t, const RECT&);

// Plays the bytes on a fresh white canvas and returns what is on it even when the player fails, so
// that tests can check that a refused file drew nothing. The player's answer is kept only if
// `played` is given. The default player takes Windows metafiles only; RenderAny() passes the one
// for both kinds.
QImage Render(const std::vector<BYTE>& wmf, int width, int height, const RECT& box, CBrush* startBrush = nullptr,
              bool* played = nullptr, Player play = PlayWindowsMetafile)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, RGB(255, 255, 255));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    CBrush white(RGB(255, 255, 255));
    // The brush is selected before playing because a metafile that selects none draws with the one
    // it finds. White on white hides such drawing unless the test passes its own brush.
    dc.SelectObject(startBrush ? startBrush : &white);
    const bool ok = play(dc, wmf.data(), wmf.size(), box);
    if (played)
        *played = ok;
    // The DC has to let go here: `white` was declared after it and would otherwise be destroyed
    // while still selected. The bitmap outlives both and is read next.
    dc.DeleteDC();
    // The same format as WhiteCanvas(), without a meaningful alpha channel, so that images from
    // either source compare by colour alone.
    return BitmapImage(bitmap)->convertToFormat(QImage::Format_RGB32);
}

// The starting point of the painter's references, and the expected result where nothing may be
// drawn.
QImage WhiteCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Converts to COLORREF so that a pixel can be compared with the k constants. Tests that hold
// colours as 0xRRGGBB numbers read image.pixel() instead, because red and blue sit the other way
// round there.
COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// Pixels of `a` and `b` that differ by more than `channel` in any colour.
int Differing(const QImage& a, const QImage& b, int channel)
{
    // Only the area of `a` is walked, so `b` must be at least as large. A pixel counts once
    // however many channels differ, and a `channel` of 0 asks for equality.
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > channel || std::abs(qGreen(p) - qGreen(q)) > channel ||
                std::abs(qBlue(p) - qBlue(q)) > channel)
                ++n;
        }
    }
    return n;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The scene of the geometry tests, in a window from (-100, -50) 200 x 100
// units, played into a box 100 x 50 pixels at (10, 20): one unit is half a
// pixel. Device x = 10 + (x + 100) / 2, y = 20 + (y + 50) / 2.
std::vector<BYTE> Scene(bool placeable)
{
    // Without a window record the placeable file leaves the mapping to its bounds, which name the
    // same area. Both variants must therefore give the same picture.
    WmfFixture f;
    if (placeable)
        f.Placeable(-100, -50, 100, 50);
    else
        f.Window(-100, -50, 200, 100);
    // The pen takes slot 0 and the blue, red and green brushes slots 1 to 3. The null pen is
    // selected first so that the figures have no outline.
    f.Pen(PS_NULL, 0, kBlack).Brush(0, kBlue).Brush(0, kRed).Brush(0, kGreen);
    f.Select(0).Select(1).Rectangle(-80, -40, 0, 0);                 // (20, 25) - (60, 45)
    f.Select(2).Ellipse(20, -40, 80, 20);                            // (70, 25) - (100, 55)
    f.Select(3).Polygon({-80, 40, 0, 10, 0, 40});                    // (20, 65) (60, 50) (60, 65)
    return f.Bytes();
}

// The same geometry drawn with the painter.
QImage SceneReference()
{
    QImage image = WhiteCanvas(120, 90);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    // 39 x 19 instead of 40 x 20: a figure drawn without a pen leaves out its right and bottom
    // edges, so the rectangle from (20, 25) to (60, 45) ends one pixel earlier each way. The
    // ellipse's 29 x 29 follows from its 30 x 30 box in the same way.
    p.fillRect(QRect(20, 25, 39, 19), ToQColor(kBlue));
    p.setBrush(ToQColor(kRed));
    p.drawEllipse(QRect(70, 25, 29, 29));
    p.setBrush(ToQColor(kGreen));
    p.drawPolygon(QPolygon({QPoint(20, 65), QPoint(60, 50), QPoint(60, 65)}));
    return image;
}

// Right and bottom are exclusive, which makes the box 100 x 50. On the 120 x 90 canvas it leaves a
// margin on all four sides, where drawing outside the box would show.
const RECT kSceneBox{10, 20, 110, 70};

// Differing pixels allowed against the painter's drawing: outlines of the
// figures may move by one pixel where a coordinate rounds the other way.
constexpr int kChannelTolerance = 8;
constexpr int kPixelTolerance = 60;   // of the 5000 in the box: 1.2 %

} // namespace

TEST(MetafileKind, IsToldByContentNotByName)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(3, 2, kRed);
    const std::vector<BYTE> emf = WriteBitmapEmf(bitmap, CSize(1920, 1080), CSize(508, 286));
    const std::vector<BYTE> placeable = WmfFixture().Placeable(0, 0, 10, 10).Bytes();
    const std::vector<BYTE> plain = WmfFixture().Bytes();
    // The placeable header alone, 22 bytes. Its key is right, but the standard header that must
    // follow is not there.
    std::vector<BYTE> keyOnly(placeable.begin(), placeable.begin() + 22);
    std::vector<BYTE> badHeader = plain;
    // Byte 2 is the low byte of the header's size in words, which has to be 9.
    badHeader[2] = 8;
    // 22 bytes, longer than a plain header, so it has to be refused for its content and not for
    // being short.
    const std::vector<BYTE> text{'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 't', 'a', 'f', 'i', 'l', 'e',
                                 ' ', 'a', 't', ' ', 'a', 'l', 'l', '!'};
    const struct {
        const char* name;
        const std::vector<BYTE>* bytes;
        MetafileKind kind;
    } cases[] = {
        {"enhanced", &emf, MetafileKind::Emf},
        {"placeable", &placeable, MetafileKind::PlaceableWmf},
        {"plain", &plain, MetafileKind::Wmf},
        {"placeable key without a header", &keyOnly, MetafileKind::None},
        {"header of the wrong size", &badHeader, MetafileKind::None},
        {"text", &text, MetafileKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MetafileKindOf(c.bytes->data(), c.bytes->size()), c.kind) << c.name;
    EXPECT_EQ(MetafileKindOf(nullptr, 0), MetafileKind::None);
    // The signature fills bytes 40 to 43, so 43 bytes hold only three of its four.
    EXPECT_EQ(MetafileKindOf(emf.data(), 43), MetafileKind::None) << "cut before the signature";
}

TEST(WindowsMetafile, SceneMatchesThePainterWithinTolerance)
{
    // Drawn once, since both kinds of file are held against the same reference.
    const QImage reference = SceneReference();
    for (bool placeable : {false, true}) {
        SCOPED_TRACE(placeable ? "placeable" : "plain");
        const QImage image = Render(Scene(placeable), 120, 90, kSceneBox);
        // Points the geometry fixes.
        EXPECT_EQ(At(image, 40, 35), kBlue) << "inside the rectangle";
        EXPECT_EQ(At(image, 85, 40), kRed) << "centre of the ellipse";
        // The ellipse is centred on (85, 40) with a radius of 15. This point is 13 away in both
        // directions, about 18 in a straight line, so it is white only if the shape is round.
        EXPECT_EQ(At(image, 72, 27), kWhite) << "box corner outside the ellipse";
        EXPECT_EQ(At(image, 55, 62), kGreen) << "inside the triangle";
        // The slope runs from (20, 65) to (60, 50) and is at about y = 63 where x is 25. The point
        // at y = 52 lies above it, and below the blue rectangle that ends at 45.
        EXPECT_EQ(At(image, 25, 52), kWhite) << "above the triangle's slope";
        EXPECT_EQ(At(image, 5, 5), kWhite) << "outside the box";
        EXPECT_LE(Differing(image, reference, kChannelTolerance), kPixelTolerance);
    }
}

TEST(WindowsMetafile, WindowMapping)
{
    // Without a window one unit is one pixel from the box's corner; a window
    // turned over (negative extent) mirrors; an isotropic window keeps its
    // proportions; the drawing never leaves the box.
    const struct {
        const char* name;
        WmfFixture fixture;
        // A pixel of the canvas, not a unit of the window, that must be blue. For the window
        // turned over, y maps to 20 + (100 - y) / 2, so the rectangle from 0 to 50 lands on rows
        // 45 to 70 and holds (30, 60).
        POINT inside;
        // A pixel that a wrong mapping would paint. In the isotropic case the square window
        // becomes 50 x 50 pixels in the 100 x 50 box and leaves (90, 60) white; stretched to the
        // box it would cover it.
        POINT outside;
    } cases[] = {
        {"no window: pixels", WmfFixture().Brush(0, kBlue).Select(0).Rectangle(0, 0, 10, 10), {15, 25}, {25, 25}},
        {"window turned over in y",
         WmfFixture().Window(0, 100, 100, -100).Brush(0, kBlue).Select(0).Rectangle(0, 0, 50, 50), {30, 60}, {30, 30}},
        {"isotropic",
         WmfFixture().Rec(0x0103, WmfFixture::W({7})).Window(0, 0, 100, 100).Brush(0, kBlue).Select(0).Rectangle(0, 0, 100, 100),
         {50, 60}, {90, 60}},
        {"clipped to the box",
         WmfFixture().Brush(0, kBlue).Select(0).Rectangle(-50, -50, 500, 500), {100, 60}, {5, 5}},
    };
    for (const auto& c : cases) {
        const QImage image = Render(c.fixture.Bytes(), 120, 90, kSceneBox);
        EXPECT_EQ(At(image, c.inside.x, c.inside.y), kBlue) << c.name;
        EXPECT_EQ(At(image, c.outside.x, c.outside.y), kWhite) << c.name;
    }
}

TEST(WindowsMetafile, StartsWithTheOwnersBrushAndKeepsStateAndObjects)
{
    // No brush selected: the owner's black diagonal-cross hatch over the
    // background colour.
    CBrush hatch(HS_DIAGCROSS, kBlack);
    // With no window a unit is a pixel, so the rectangle lies from (10, 20) to (50, 60). The count
    // below keeps 5 pixels away from its edges, where an outline could add black.
    const QImage hatched =
        Render(WmfFixture().Rectangle(0, 0, 40, 40).Bytes(), 120, 90, kSceneBox, &hatch);
    int black = 0;
    for (int y = 25; y < 55; ++y)
        for (int x = 15; x < 45; ++x)
            black += At(hatched, x, y) == kBlack;
    // The square counted has 30 x 30 = 900 pixels. More than 90 black ones show that the hatch was
    // drawn, and fewer than 450 that it is no solid fill; the exact pattern is left open.
    EXPECT_GT(black, 900 / 10);
    EXPECT_LT(black, 900 / 2);

    // The point checked is unit (10, 10), since no case sets a window. Slots explain several rows:
    // deleting slot 0 makes the next brush take it, and a palette in slot 0 pushes the brush to 1.
    // In the clip rows the words are bottom, right, top, left: one clips to 50..100, away from the
    // point, the other cuts out 0..20 around it.
    const struct {
        const char* name;
        WmfFixture fixture;
        COLORREF expected;   // at (20, 30), inside the rectangle the last record draws
    } cases[] = {
        {"restore brings back the saved brush",
         WmfFixture().Brush(0, kRed).Brush(0, kGreen).Select(0).Rec(0x001E, {}).Select(1).Rec(0x0127, WmfFixture::W({-1})).Rectangle(0, 0, 30, 30),
         kRed},
        {"a deleted slot is reused by the next object",
         WmfFixture().Brush(0, kRed).Brush(0, kGreen).Rec(0x01F0, WmfFixture::W({0})).Brush(0, kBlue).Select(0).Rectangle(0, 0, 30, 30),
         kBlue},
        {"a palette takes a slot",
         WmfFixture().Rec(0x00F7, WmfFixture::W({0x300, 0})).Brush(0, kRed).Select(1).Rectangle(0, 0, 30, 30), kRed},
        {"a selection outside the table is ignored",
         WmfFixture().Brush(0, kRed).Select(0).Select(60000).Rectangle(0, 0, 30, 30), kRed},
        {"a table of no objects keeps the owner's brush",
         WmfFixture().Objects(0).Brush(0, kRed).Select(0).Rectangle(0, 0, 30, 30), kWhite},
        {"the pen mix XOR twice gives the background back",
         WmfFixture().Rec(0x0104, WmfFixture::W({7})).Brush(0, kRed).Select(0).Rectangle(0, 0, 30, 30).Rectangle(0, 0, 30, 30),
         kWhite},
        {"a clip rectangle keeps what lies outside it",
         WmfFixture().Rec(0x0416, WmfFixture::W({100, 100, 50, 50})).Brush(0, kRed).Select(0).Rectangle(0, 0, 90, 90),
         kWhite},
        {"an excluded rectangle is not drawn",
         WmfFixture().Rec(0x0415, WmfFixture::W({20, 20, 0, 0})).Brush(0, kRed).Select(0).Rectangle(0, 0, 90, 90),
         kWhite},
        {"pattern copy fills with the brush",
         WmfFixture().Brush(0, kGreen).Select(0).Rec(0x061D, WmfFixture::W({0x0021, 0x00F0, 30, 30, 0, 0})), kGreen},
        {"destination invert",
         WmfFixture().Rec(0x061D, WmfFixture::W({0x0009, 0x0055, 30, 30, 0, 0})), kBlack},
    };
    for (const auto& c : cases) {
        const QImage image = Render(c.fixture.Bytes(), 120, 90, kSceneBox);
        EXPECT_EQ(At(image, 20, 30), c.expected) << c.name;
    }
}

TEST(WindowsMetafile, BitmapRecordsWithTheirRasterOperations)
{
    // From the top: red and green, then blue and black. Four different colours show a swapped row
    // or column at once.
    const std::vector<COLORREF> pixels{kRed, kGreen, kBlue, kBlack};
    // Builds the words of a stretch record: the raster operation low half first, a zero, the
    // source's height, width, y and x, the target's height, width, y and x, and then the bitmap
    // itself. A negative `dw` goes through W() as its 16-bit pattern.
    auto stretch = [&](DWORD rop, int dx, int dy, int dw, int dh) {
        std::vector<std::uint16_t> w = WmfFixture::W({static_cast<int>(rop & 0xFFFF), static_cast<int>(rop >> 16), 0,
                                                       2, 2, 0, 0, dh, dw, dy, dx});
        const std::vector<std::uint16_t> dib = DibWords(2, 2, pixels);
        w.insert(w.end(), dib.begin(), dib.end());
        return w;
    };
    // Each pixel of the 2 x 2 picture stretched to 10 x 10 pixels from (10, 20).
    const QImage copied = Render(WmfFixture().Rec(0x0F43, stretch(SRCCOPY, 0, 0, 20, 20)).Bytes(), 120, 90, kSceneBox);
    EXPECT_EQ(At(copied, 14, 24), kRed);
    EXPECT_EQ(At(copied, 24, 24), kGreen);
    EXPECT_EQ(At(copied, 14, 34), kBlue);
    EXPECT_EQ(At(copied, 24, 34), kBlack);
    // The target is 20 units wide and ends at x = 30, so this pixel lies just past it and shows
    // that the picture is not stretched to the box.
    EXPECT_EQ(At(copied, 34, 24), kWhite);

    // Inverting twice gives the white back; a picture turned over by a
    // negative width shows mirrored.
    const QImage twice = Render(
        WmfFixture().Rec(0x0F43, stretch(SRCINVERT, 0, 0, 20, 20)).Rec(0x0F43, stretch(SRCINVERT, 0, 0, 20, 20)).Bytes(), 120,
        90, kSceneBox);
    EXPECT_EQ(At(twice, 14, 24), kWhite);
    // The inverse of red is full green and full blue, so this tells an inverted copy from a plain
    // one and from an XOR that was left out.
    const QImage inverted = Render(WmfFixture().Rec(0x0F43, stretch(NOTSRCCOPY, 0, 0, 20, 20)).Bytes(), 120, 90, kSceneBox);
    EXPECT_EQ(At(inverted, 14, 24), RGB(0, 255, 255));
    // The target starts at unit 20 and runs 20 to the left, so it covers the same pixels as the
    // plain copy with the columns exchanged: green is now on the left.
    const QImage mirrored = Render(WmfFixture().Rec(0x0F43, stretch(SRCCOPY, 20, 0, -20, 20)).Bytes(), 120, 90, kSceneBox);
    EXPECT_EQ(At(mirrored, 14, 24), kGreen);
    EXPECT_EQ(At(mirrored, 24, 24), kRed);
}

TEST(WindowsMetafile, TextStaysNearItsPoint)
{
    WmfFixture f;
    // The text colour takes two words like a brush's. The font, the only object created, gets slot
    // 0; beyond its height of -16 and weight of 400 its words are zero and name no typeface. The
    // test therefore counts pixels instead of comparing letter shapes.
    f.Rec(0x0209, WmfFixture::W({WmfFixture::Lo(kBlue), WmfFixture::Hi(kBlue)}))
        .Rec(0x0102, WmfFixture::W({TRANSPARENT}))
        .Rec(0x02FB, WmfFixture::W({-16, 0, 0, 0, 400, 0, 0, 0, 0}))
        .Select(0)
        .Text(10, 10, "Hello");
    const QImage image = Render(f.Bytes(), 120, 90, kSceneBox);
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (At(image, x, y) == kWhite)
                continue;
            // Unit (10, 10) is pixel (20, 30). The area from there, 70 pixels wide and 20 high,
            // leaves room for five letters of a 16-pixel font; any coloured pixel elsewhere means
            // the text was placed wrongly.
            const bool near = x >= 20 && x < 90 && y >= 30 && y < 50;
            (near ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 20) << "the text is drawn from (20, 30) down and right";
    EXPECT_EQ(outside, 0);
}

TEST(WindowsMetafile, CutShortDrawsWhatCameBefore)
{
    // The rectangle is complete in every cut that reaches past its record;
    // the ellipse after it is then cut or missing. Nothing crashes.
    const std::vector<BYTE> whole = WmfFixture()
                                        .Brush(0, kBlue)
                                        .Select(0)
                                        .Rectangle(0, 0, 30, 30)
                                        .Brush(0, kRed)
                                        .Select(1)
                                        .Ellipse(40, 0, 70, 30)
                                        .Bytes();
    // The 18-byte header, then a brush of 7 words, a selection of 4 and a rectangle of 7: 18 + 36
    // = 54 bytes. Adding a record before the rectangle or changing one changes this sum.
    const std::size_t afterRect = 18 + 2 * (7 + 4 + 7);
    // Goes through every length from nothing to one byte short of the whole 96, so each field is
    // cut at each of its bytes.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        bool played = false;
        const QImage image = Render(cut, 120, 90, kSceneBox, nullptr, &played);
        // The header alone decides whether a file plays. Its size field still names the whole file
        // here, so the player must not insist that the data is as long as the header says.
        EXPECT_EQ(played, n >= 18) << n;
        EXPECT_EQ(At(image, 20, 30), n >= afterRect ? kBlue : kWhite) << n;
        // The last 6 bytes are the end record. Up to 89 bytes the ellipse is incomplete and its
        // centre must be white; from 90 on it is complete and only the end is missing, so nothing
        // is demanded of it.
        if (n < whole.size() - 6) {
            EXPECT_EQ(At(image, 65, 35), kWhite) << n;
        }
    }
}

TEST(WindowsMetafile, CraftedRecordsEndThePlayingWithoutHarm)
{
    // Each file draws a blue rectangle and then a crafted record followed by
    // a red one: the blue stays, the red never comes, nothing reads outside
    // the data (the sanitizers watch).
    std::vector<std::uint16_t> hugeDib = DibWords(2, 2, {kRed, kRed, kRed, kRed});
    // Words 2 and 3 are bytes 4 to 7 of the bitmap header, its width. A row size computed from it
    // in 32 bits would overflow.
    hugeDib[2] = 0xFFFF, hugeDib[3] = 0x7FFF;   // width 2^31 - 1
    // A copy onto units 0 to 20, which include the blue pixel checked at unit (10, 10). Were any
    // part of the bad bitmap drawn there, the blue would turn red.
    std::vector<std::uint16_t> stretchHuge = WmfFixture::W({0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 0, 0});
    stretchHuge.insert(stretchHuge.end(), hugeDib.begin(), hugeDib.end());
    std::vector<std::uint16_t> shortBits = DibWords(4, 4, std::vector<COLORREF>(16, kRed));
    // Drops four words, so the last stored row has 4 of its 12 bytes. The rows before it are
    // whole, yet the picture is to be skipped entirely.
    shortBits.resize(shortBits.size() - 4);
    std::vector<std::uint16_t> stretchShort = WmfFixture::W({0x0020, 0x00CC, 0, 4, 4, 0, 0, 20, 20, 0, 0});
    stretchShort.insert(stretchShort.end(), shortBits.begin(), shortBits.end());

    const struct {
        const char* name;
        std::uint16_t function;
        std::vector<std::uint16_t> words;
        // Tells two answers apart. A record whose counts do not fit its own length ends the
        // playing. One that is well formed as a record but holds an unusable bitmap, saved level
        // or function is passed over, and the next one is played.
        bool ends;   // the red rectangle after it is not drawn
    } cases[] = {
        {"polygon counting more points than it holds", 0x0324, WmfFixture::W({500, 0, 0, 10, 10}), true},
        {"poly-polygon counts beyond the record", 0x0538, WmfFixture::W({2, 3, 60000, 0, 0, 1, 1, 2, 2}), true},
        {"poly-polygon with more polygons than words", 0x0538, WmfFixture::W({65535}), true},
        {"text longer than its record", 0x0521, WmfFixture::W({400, 0x4141}), true},
        {"extended text with a cut rectangle", 0x0A32, WmfFixture::W({0, 0, 3, 6, 1}), true},
        {"rectangle with two words", 0x041B, WmfFixture::W({1, 2}), true},
        {"font record cut short", 0x02FB, WmfFixture::W({-12, 0}), true},
        {"bitmap of 2^31 columns", 0x0F43, stretchHuge, false},
        {"bitmap with rows missing", 0x0F43, stretchShort, false},
        {"restore to a level never saved", 0x0127, WmfFixture::W({-40}), false},
        {"unknown record", 0x0999, WmfFixture::W({1, 2, 3}), false},
    };
    for (const auto& c : cases) {
        // Slot 0 is blue and slot 1 is red. The crafted record sits between the two rectangles, so
        // the first shows that earlier drawing is kept and the second whether the playing went on.
        const std::vector<BYTE> wmf = WmfFixture()
                                          .Brush(0, kBlue)
                                          .Brush(0, kRed)
                                          .Select(0)
                                          .Rectangle(0, 0, 30, 30)
                                          .Rec(c.function, c.words)
                                          .Select(1)
                                          .Rectangle(40, 0, 70, 30)
                                          .Bytes();
        const QImage image = Render(wmf, 120, 90, kSceneBox);
        EXPECT_EQ(At(image, 20, 30), kBlue) << c.name;
        EXPECT_EQ(At(image, 65, 35), c.ends ? kWhite : kRed) << c.name;
    }

    // A record claiming more words than the file holds, or fewer than its
    // own header, ends the playing too.
    for (std::uint32_t size : {0u, 2u, 0x7FFFFFFFu}) {
        std::vector<BYTE> wmf = WmfFixture().Brush(0, kBlue).Select(0).Rectangle(0, 0, 30, 30).Rectangle(40, 0, 70, 30).Bytes();
        // Byte 54, where the second rectangle's record begins with its 4-byte size. Both
        // rectangles are blue here, so a missing second one shows as white.
        const std::size_t last = 18 + 2 * (7 + 4 + 7);
        std::memcpy(&wmf[last], &size, 4);
        const QImage image = Render(wmf, 120, 90, kSceneBox);
        EXPECT_EQ(At(image, 20, 30), kBlue) << size;
        EXPECT_EQ(At(image, 65, 35), kWhite) << size;
    }
}

TEST(MetafileWriter, BitmapWindowsMetafileRoundTripsThroughThePlayer)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(5, 3);
    std::vector<DWORD> bits;
    // Fifteen different colours whose channels differ from one another, so an exchanged row,
    // column or channel cannot pass. Five pixels also need a padding byte in each stored row,
    // which a wrong stride would bring to light.
    for (int i = 0; i < 15; ++i)
        bits.push_back(static_cast<DWORD>(0x102030 * (i + 1)) & 0xFFFFFF);
    bitmap.SetBits(bits);

    const std::vector<BYTE> same = WriteBitmapWmf(bitmap, CSize(5, 3));
    ASSERT_EQ(MetafileKindOf(same.data(), same.size()), MetafileKind::Wmf);
    // The box is 5 x 3 like the picture, so the pixels must come back exactly. It starts at (2,
    // 3), away from the corner, to show that the box's origin is respected.
    const QImage image = Render(same, 20, 10, RECT{2, 3, 7, 6});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x + 2, y + 3) & 0xFFFFFF, bits[static_cast<std::size_t>(y * 5 + x)]) << x << "," << y;
    // The first column past the box's exclusive right edge.
    EXPECT_EQ(At(image, 7, 3), kWhite);

    // Stretched to the window's size: each pixel becomes 2 x 3.
    const std::vector<BYTE> doubled = WriteBitmapWmf(bitmap, CSize(10, 9));
    const QImage big = Render(doubled, 20, 10, RECT{0, 0, 20, 10});
    // Pixel (9, 8) is column 9 / 2 = 4 and row 8 / 3 = 2, index 2 * 5 + 4 = 14, the picture's
    // last. The box is 20 x 10, so this also shows that the picture keeps its own 10 x 9 size in a
    // larger box.
    EXPECT_EQ(big.pixel(9, 8) & 0xFFFFFF, bits[14]);
    EXPECT_EQ(big.pixel(2, 3) & 0xFFFFFF, bits[6]);

    // A bitmap never created and a size without width both give an empty result and no file, so
    // callers must check for one before using the bytes.
    CBitmap empty;
    EXPECT_TRUE(WriteBitmapWmf(empty, CSize(5, 3)).empty());
    EXPECT_TRUE(WriteBitmapWmf(bitmap, CSize(0, 3)).empty());
}

TEST(MetafileWriter, BitmapEnhancedMetafileHoldsHeaderPictureAndEnd)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(3, 2);
    const std::vector<DWORD> bits{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x000000};
    bitmap.SetBits(bits);
    // A screen of 1000 x 500 pixels measuring 250 x 125 mm: 25 hundredths of a mm a pixel.
    const std::vector<BYTE> emf = WriteBitmapEmf(bitmap, CSize(1000, 500), CSize(250, 125));
    ASSERT_EQ(MetafileKindOf(emf.data(), emf.size()), MetafileKind::Emf);
    // Reads a 32-bit field at a byte offset. The offsets below are those of the enhanced header,
    // or of a record when its start is added. Copying the bytes avoids reading them through a
    // pointer of another type.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &emf[at], 4);
        return v;
    };
    EXPECT_EQ(u32(24), 0u);
    // Three columns at 25 hundredths each; the bottom below is two rows, 50.
    EXPECT_EQ(u32(32), 75u) << "frame right";
    EXPECT_EQ(u32(36), 50u) << "frame bottom";
    EXPECT_EQ(u32(48), emf.size());
    EXPECT_EQ(u32(52), 3u) << "records";
    // The header gives the description's length in 16-bit characters, not bytes, and its offset
    // from the start of the file. The two closing zeros belong to that length.
    const std::u16string description(reinterpret_cast<const char16_t*>(&emf[u32(64)]), u32(60));
    EXPECT_EQ(description, std::u16string(u"A file created by Norvale") + u'\0' + u'\0');

    // The records follow each other to the end.
    std::size_t at = u32(4);
    ASSERT_EQ(u32(at), 81u) << "stretch record";
    const std::size_t stretch = at;
    at += u32(at + 4);
    ASSERT_EQ(u32(at), 14u) << "end record";
    // The end record has to stop exactly at the last byte; a gap or a wrong size would show here.
    EXPECT_EQ(at + u32(at + 4), emf.size());
    EXPECT_EQ(u32(stretch + 72), 3u);
    EXPECT_EQ(u32(stretch + 76), 2u);

    // Its picture is the bitmap, rows from the bottom.
    const std::size_t pixelsAt = stretch + u32(stretch + 56);
    // Three pixels take 9 bytes, padded to 12.
    const std::size_t stride = 12;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Row 0 of the bitmap is the second row stored. Its first pixel, 0xFF0000, lies 12
            // bytes in as the bytes 00 00 FF, blue first.
            const BYTE* p = &emf[pixelsAt + static_cast<std::size_t>(1 - y) * stride + static_cast<std::size_t>(x) * 3];
            EXPECT_EQ(static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)), bits[static_cast<std::size_t>(y * 3 + x)]);
        }
    }
    // A screen without width gives no size for a pixel, so there is no frame to write and the
    // result is empty.
    EXPECT_TRUE(WriteBitmapEmf(bitmap, CSize(0, 500), CSize(250, 125)).empty());
}

namespace {

// Writes enhanced metafiles record by record; the header (bounds in
// pixels, its counts and sizes) and the end record are filled in by Bytes().
class EmfFixture {
public:
    EmfFixture& Bounds(int left, int top, int right, int bottom)
    {
        m_bounds = {left, top, right, bottom};
        return *this;
    }
    // Parameters are 32-bit here and stand in the order the format stores them, x before y, unlike
    // the words of WmfFixture.
    EmfFixture& Rec(std::uint32_t type, std::vector<std::int32_t> params)
    {
        m_records.push_back({type, std::move(params)});
        return *this;
    }
    // The mode goes first because extents take effect only in a mode that allows them.
    EmfFixture& Window(int x, int y, int cx, int cy)
    {
        Rec(17, {8});   // MM_ANISOTROPIC
        Rec(10, {x, y});
        return Rec(9, {cx, cy});
    }
    // The area in pixels that the window is mapped onto. Window() must be called too, since it
    // sets the mapping mode that both depend on.
    EmfFixture& Viewport(int x, int y, int cx, int cy)
    {
        Rec(12, {x, y});
        return Rec(11, {cx, cy});
    }
    // The caller chooses the handle, which Select() then names. This differs from WmfFixture,
    // where a brush gets the first free slot.
    EmfFixture& Brush(int handle, COLORREF c) { return Rec(39, {handle, 0, static_cast<std::int32_t>(c), 0}); }
    // Takes an unsigned value because stock objects have the top bit set, as kStockNullPen does;
    // the cast keeps the bits.
    EmfFixture& Select(std::uint32_t object) { return Rec(37, {static_cast<std::int32_t>(object)}); }
    EmfFixture& Rectangle(int l, int t, int r, int b) { return Rec(43, {l, t, r, b}); }
    EmfFixture& Ellipse(int l, int t, int r, int b) { return Rec(42, {l, t, r, b}); }
    EmfFixture& Polygon(std::initializer_list<int> xy)
    {
        // Four zeros stand for the bounds, then comes the number of points. The list must hold
        // whole pairs, because the loop below moves on by two.
        std::vector<std::int32_t> p{0, 0, 0, 0, static_cast<std::int32_t>(xy.size() / 2)};
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            p.push_back(static_cast<std::int32_t>((static_cast<std::uint32_t>(it[0]) & 0xFFFF) | (static_cast<std::uint32_t>(it[1]) << 16)));
        return Rec(86, p);   // 16-bit points
    }

    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> out;
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<BYTE>(v >> (8 * i)));
        };
        // Counts bytes, unlike the Windows metafile's words: 88 for the header, 20 for the end
        // record, and for the others 8 bytes plus 4 for each parameter.
        std::uint32_t size = 88 + 20;
        for (const auto& r : m_records)
            size += 8 + 4 * static_cast<std::uint32_t>(r.params.size());
        put32(1);
        put32(88);
        for (int b : m_bounds)
            put32(static_cast<std::uint32_t>(b));
        // The frame is in hundredths of a millimetre. It agrees with the screen written further
        // down, 1000 pixels on 250 mm, which makes 0.25 mm a pixel.
        for (int b : m_bounds)   // frame: a pixel is a quarter millimetre
            put32(static_cast<std::uint32_t>(b * 25));
        put32(0x464D4520);
        put32(0x10000);
        put32(size);
        // The two added are the header, which counts as a record, and the end record.
        put32(static_cast<std::uint32_t>(m_records.size() + 2));
        put32(8);   // handles, and the reserved half
        put32(0), put32(0), put32(0);
        put32(1000), put32(800), put32(250), put32(200);
        for (const auto& r : m_records) {
            put32(r.type);
            put32(8 + 4 * static_cast<std::uint32_t>(r.params.size()));
            for (std::int32_t v : r.params)
                put32(static_cast<std::uint32_t>(v));
        }
        // The end record repeats its size in its last field, so that a reader can find it from the
        // end of the file.
        put32(14), put32(20), put32(0), put32(16), put32(20);
        return out;
    }

private:
    struct Record {
        std::uint32_t type;
        std::vector<std::int32_t> params;
    };
    // 200 x 100 pixels, since the last column and row belong to the bounds.
    std::array<int, 4> m_bounds{0, 0, 199, 99};   // edges included
    std::vector<Record> m_records;
};

constexpr std::uint32_t kStockNullPen = 0x80000008;

// The geometry scene as an enhanced metafile: 200 x 100 pixels whose
// window runs from (-100, -50) over 200 x 100 units.
std::vector<BYTE> EnhancedScene()
{
    EmfFixture f;
    // Window and viewport have the same size, so a unit is a pixel in the file. Only playing it
    // into the 100 x 50 box halves it, which puts the figures where Scene() has them.
    f.Window(-100, -50, 200, 100).Viewport(0, 0, 200, 100);   // bounds 0..199, 0..99
    f.Select(kStockNullPen).Brush(1, kBlue).Brush(2, kRed).Brush(3, kGreen);
    f.Select(1).Rectangle(-80, -40, 0, 0);
    f.Select(2).Ellipse(20, -40, 80, 20);
    f.Select(3).Polygon({-80, 40, 0, 10, 0, 40});
    return f.Bytes();
}

// A file that cannot be opened gives an empty vector, which MetafileKindOf() calls None, so a test
// that asserts the kind first stops there.
std::vector<BYTE> FixtureBytes(const char* name)
{
    QFile file(QStringLiteral(LXR_FIXTURES_DIR "/metafiles/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Render() with the player that accepts both kinds, starting with a white brush.
QImage RenderAny(const std::vector<BYTE>& bytes, int width, int height, const RECT& box, bool* played = nullptr)
{
    return Render(bytes, width, height, box, nullptr, played, PlayMetafile);
}

// Pixels of either image that are no colour of the other's pixels around
// them (the 3 x 3 neighbourhood), nor a blend of those, within `channel`:
// outlines may move by a pixel, and a renderer that smooths them draws
// blends of the colours either side.
int Disagreeing(const QImage& a, const QImage& b, int channel)
{
    // Counts the pixels of `x` that the neighbourhood in `y` cannot explain. Beside a black and
    // white edge any grey passes, while a grey pixel inside plain white counts. The range is kept
    // per channel, so between red and blue a magenta passes as well.
    auto oneWay = [channel](const QImage& x, const QImage& y) {
        int n = 0;
        for (int py = 0; py < x.height(); ++py) {
            for (int px = 0; px < x.width(); ++px) {
                int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        // Neighbours beyond the edge are left out, so a corner pixel is compared
                        // with four pixels instead of nine.
                        if (qx < 0 || qy < 0 || qx >= y.width() || qy >= y.height())
                            continue;
                        const QRgb q = y.pixel(qx, qy);
                        const int c[3] = {qRed(q), qGreen(q), qBlue(q)};
                        for (int i = 0; i < 3; ++i)
                            lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
                    }
                }
                const QRgb p = x.pixel(px, py);
                const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
                for (int i = 0; i < 3; ++i) {
                    if (c[i] < lo[i] - channel || c[i] > hi[i] + channel) {
                        ++n;
                        // One channel out of range is enough; without leaving here a pixel could
                        // count up to three times.
                        break;
                    }
                }
            }
        }
        return n;
    };
    // One direction is not enough. A thin line missing from `a` leaves white pixels there that the
    // white around the line in `b` explains; only the way back finds the line's colour absent from
    // `a`.
    return std::max(oneWay(a, b), oneWay(b, a));
}

// Whether every pixel outside `box` is still white.
bool WhiteOutside(const QImage& image, const RECT& box)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x < box.left || x >= box.right || y < box.top || y >= box.bottom) && At(image, x, y) != kWhite)
                return false;
    return true;
}

} // namespace

TEST(EnhancedMetafile, SceneMatchesThePainterAndTheWindowsMetafile)
{
    bool played = false;
    const QImage image = RenderAny(EnhancedScene(), 120, 90, kSceneBox, &played);
    // Stops the test here, since the checks below mean nothing if the converter gave no picture.
    ASSERT_TRUE(played);
    EXPECT_EQ(At(image, 40, 35), kBlue) << "inside the rectangle";
    EXPECT_EQ(At(image, 85, 40), kRed) << "centre of the ellipse";
    EXPECT_EQ(At(image, 72, 27), kWhite) << "box corner outside the ellipse";
    EXPECT_EQ(At(image, 55, 62), kGreen) << "inside the triangle";
    EXPECT_EQ(At(image, 25, 52), kWhite) << "above the triangle's slope";
    EXPECT_TRUE(WhiteOutside(image, kSceneBox));
    // The SVG renderer smooths outlines, the Windows metafile player does
    // not: compared allowing blends at the outlines. The converter also
    // draws figures up to their right and bottom edges, which a figure
    // without a pen leaves out: 2.5 % of the 5000 pixels of the box.
    constexpr int kConvertedTolerance = 125;
    EXPECT_LE(Disagreeing(image, SceneReference(), kChannelTolerance), kConvertedTolerance);
    // The placeable variant goes through the same entry point, so this also checks that
    // PlayMetafile() picks the player by content.
    const QImage wmf = RenderAny(Scene(true), 120, 90, kSceneBox);
    EXPECT_LE(Disagreeing(image, wmf, kChannelTolerance), kConvertedTolerance) << "the same drawing as a Windows metafile";
}

TEST(EnhancedMetafile, AnotherProgramsDrawingAgreesInBothKinds)
{
    // shapes.svg (200 x 100: yellow ground, red square 20..80, blue circle
    // at 150, 50 of radius 30) exported by the office suite's drawing
    // program; both files frame it 5.63 units inside each edge, so the box
    // of 188 x 88 pixels shows one unit a pixel, shifted by that margin.
    const std::vector<BYTE> emf = FixtureBytes("shapes.emf");
    const std::vector<BYTE> wmf = FixtureBytes("shapes.wmf");
    ASSERT_EQ(MetafileKindOf(emf.data(), emf.size()), MetafileKind::Emf);
    ASSERT_EQ(MetafileKindOf(wmf.data(), wmf.size()), MetafileKind::PlaceableWmf);
    // 6 pixels in from each side of the 200 x 100 canvas, 188 x 88 in size.
    const RECT box{6, 6, 194, 94};
    bool played = false;
    const QImage fromEmf = RenderAny(emf, 200, 100, box, &played);
    ASSERT_TRUE(played);
    const QImage fromWmf = RenderAny(wmf, 200, 100, box);

    QImage reference = WhiteCanvas(200, 100);
    {
        QPainter p(&reference);
        p.setClipRect(QRect(6, 6, 188, 88));
        p.setPen(Qt::NoPen);
        // The files begin at unit 5.63 and the box at pixel 6, so a unit lies 6 - 5.63 = 0.37
        // pixels further right and down than its number.
        p.translate(0.37, 0.37);
        p.fillRect(QRectF(0, 0, 200, 100), QColor(255, 255, 0));
        p.fillRect(QRectF(20, 20, 60, 60), QColor(255, 0, 0));
        p.setBrush(QColor(0, 0, 255));
        p.drawEllipse(QPointF(150, 50), 30, 30);
    }
    const struct {
        int x, y;
        COLORREF colour;
        const char* what;
    } points[] = {
        {50, 50, kRed, "centre of the square"},   {150, 50, kBlue, "centre of the circle"},
        {100, 50, RGB(255, 255, 0), "between"},   {150, 15, RGB(255, 255, 0), "above the circle"},
        {10, 10, RGB(255, 255, 0), "ground"},     {25, 75, kRed, "inside the square's corner"},
        {3, 3, kWhite, "outside the box"},        {197, 97, kWhite, "outside the box"},
    };
    // Of the 16544 pixels of the box, 1 %; outlines may move by a pixel or
    // be blends (the enhanced one is smoothed).
    constexpr int kShapesTolerance = 165;
    for (const auto& [name, image] : {std::pair{"enhanced", &fromEmf}, std::pair{"Windows", &fromWmf}}) {
        SCOPED_TRACE(name);
        for (const auto& pt : points)
            EXPECT_EQ(At(*image, pt.x, pt.y), pt.colour) << pt.what << " at " << pt.x << "," << pt.y;
        EXPECT_LE(Disagreeing(*image, reference, kChannelTolerance), kShapesTolerance);
    }
    // The two are also compared with each other, because both could stay within the tolerance of
    // the reference while erring in opposite ways.
    EXPECT_LE(Disagreeing(fromEmf, fromWmf, kChannelTolerance), kShapesTolerance);
}

TEST(EnhancedMetafile, CutShortOrCraftedGivesNothingOrAPartOfThePicture)
{
    const std::vector<BYTE> scene = EnhancedScene();
    // Takes the bytes by value and returns a changed copy, so calls can be nested and `scene`
    // stays whole for the next case. A position that does not fit leaves the copy as it was.
    auto put32 = [](std::vector<BYTE> bytes, std::size_t at, std::uint32_t v) {
        if (at + 4 <= bytes.size())
            std::memcpy(&bytes[at], &v, 4);
        return bytes;
    };
    const std::size_t firstRecord = 88;
    // The fields are hit by offset: 4 is the header's size, 8 to 20 the bounds, 48 the file size,
    // 52 the record count, 60 and 64 the description's length and place. The cut at 150 falls two
    // bytes into the record that starts at 148.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"header only", std::vector<BYTE>(scene.begin(), scene.begin() + 88)},
        {"cut in a record", std::vector<BYTE>(scene.begin(), scene.begin() + 150)},
        {"cut before the end record", std::vector<BYTE>(scene.begin(), scene.end() - 20)},
        {"file size in the header far beyond the file", put32(scene, 48, 0x7FFFFFF0)},
        {"record count beyond the file", put32(scene, 52, 0xFFFFFFFF)},
        {"description beyond the file", put32(put32(scene, 60, 0x10000000), 64, 0xFFFFFF00)},
        {"header size beyond the file", put32(scene, 4, 0xFFFFFFF0)},
        {"bounds of 2^31 pixels", put32(put32(scene, 16, 0x7FFFFFFF), 20, 0x7FFFFFFF)},
        {"bounds turned over", put32(put32(scene, 8, 500), 12, 400)},
        {"record of size 0", put32(scene, firstRecord + 4, 0)},
        {"record larger than the file", put32(scene, firstRecord + 4, 0xFFFFFFF0)},
        {"odd record size", put32(scene, firstRecord + 4, 13)},
        // The polygon is the last record before the end: 40 bytes, its count 24 in.
        {"polygon with 2^31 points", put32(scene, scene.size() - 20 - 40 + 24, 0x7FFFFFFF)},
        {"the other program's file cut", [] {
             std::vector<BYTE> bytes = FixtureBytes("shapes.emf");
             // The minimum matters because resize() would pad a shorter file with zeros instead of
             // cutting it.
             bytes.resize(std::min<std::size_t>(bytes.size(), 700));
             return bytes;
         }()},
    };
    for (const auto& c : cases) {
        bool played = true;
        const QImage image = RenderAny(c.bytes, 120, 90, kSceneBox, &played);
        // A damaged file may give a part of the picture or none, so the player's answer is not
        // fixed here. Two rules hold either way: nothing outside the box, and an untouched canvas
        // when the player reports failure.
        EXPECT_TRUE(WhiteOutside(image, kSceneBox)) << c.name;
        if (!played) {
            EXPECT_EQ(Differing(image, WhiteCanvas(120, 90), 0), 0) << c.name << ": nothing drawn";
        }
    }
}

TEST(EnhancedMetafile, AConverterThatCrashesOrRunsOnGivesNoPicture)
{
    TestFolder folder;
    // Writes a shell script that takes the converter's place and marks it executable, without
    // which it could not be started at all.
    const auto script = [&](const char16_t* name, const char* body) {
        const CString path = folder(name);
        folder.WriteFile(name, std::string("#!/bin/sh\n") + body + "\n");
        QFile::setPermissions(QString::fromStdU16String(path.str()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    // Short, so that the script that sleeps for 60 seconds is given up soon. The call returns the
    // limit in force before, which is put back after the loop.
    const int oldLimit = SetMetafileConverterTimeLimit(300);
    // `$$` is the script's own process, so the program started is the one that dies. `exec` puts
    // sleep in the script's place, so ending that process leaves no sleep behind. `$2` is where
    // the output is expected. The last converter is a path at which no file was written.
    const struct {
        const char* name;
        CString converter;
    } cases[] = {
        {"crashes", script(u"crash.sh", "kill -SEGV $$")},
        {"runs on", script(u"hang.sh", "exec sleep 60")},
        {"writes no drawing", script(u"empty.sh", "exit 0")},
        {"writes no SVG", script(u"junk.sh", "echo 'not a drawing' > \"$2\"")},
        {"is missing", folder(u"none.sh")},
    };
    for (const auto& c : cases) {
        const CString old = SetMetafileConverter(c.converter);
        const auto start = std::chrono::steady_clock::now();
        bool played = true;
        const QImage image = RenderAny(EnhancedScene(), 120, 90, kSceneBox, &played);
        const auto took = std::chrono::steady_clock::now() - start;
        // Put back before the checks, so that each case starts from the real converter and the
        // last one leaves it in place for what follows.
        SetMetafileConverter(old);
        EXPECT_FALSE(played) << c.name;
        EXPECT_EQ(Differing(image, WhiteCanvas(120, 90), 0), 0) << c.name;
        // Far below the 60 seconds of the sleeping script, yet wide enough for a slow machine.
        EXPECT_LT(took, std::chrono::seconds(10)) << c.name << ": the time limit ends it";
    }
    SetMetafileConverterTimeLimit(oldLimit);
    bool played = false;
    // The same bytes that failed five times must play now, so a failure must not be remembered for
    // a file.
    RenderAny(EnhancedScene(), 120, 90, kSceneBox, &played);
    EXPECT_TRUE(played) << "the program folder's converter again";
}

TEST(EnhancedMetafile, PastedBitmapFillsTheBox)
{
    // The enhanced metafile a pasted bitmap becomes, played into a box ten
    // times its size: each pixel a 10 x 10 block, the last row and column
    // included. The SVG renderer scales pictures smoothly, so a block's
    // centre is within 24 of its colour in each channel.
    CBitmap bitmap;
    bitmap.CreateBitmap(4, 2);
    const std::vector<DWORD> bits{0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
    bitmap.SetBits(bits);
    const std::vector<BYTE> emf = WriteBitmapEmf(bitmap, CSize(1000, 500), CSize(250, 125));
    const RECT box{10, 5, 50, 25};
    bool played = false;
    const QImage image = RenderAny(emf, 60, 30, box, &played);
    ASSERT_TRUE(played);
    // The expected value is 0xRRGGBB, as in `bits`, so red is taken from the top byte and not from
    // the bottom one as in a COLORREF.
    const auto near = [&](int x, int y, DWORD expected) {
        const QRgb p = image.pixel(x, y);
        return std::abs(qRed(p) - static_cast<int>((expected >> 16) & 0xFF)) <= 24
            && std::abs(qGreen(p) - static_cast<int>((expected >> 8) & 0xFF)) <= 24
            && std::abs(qBlue(p) - static_cast<int>(expected & 0xFF)) <= 24;
    };
    // The middle of each 10 x 10 block: bit 6, at column 2 and row 1, is checked at (10 + 25, 5 +
    // 15) = (35, 20).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(near(10 + x * 10 + 5, 5 + y * 10 + 5, bits[static_cast<std::size_t>(y * 4 + x)])) << x << "," << y;
    // The box ends before 50 and 25, so this is its last pixel. It would be white if the picture
    // were scaled one pixel short.
    EXPECT_TRUE(near(49, 24, bits[7])) << "the last pixel reaches the box's corner";
    EXPECT_TRUE(WhiteOutside(image, box));
}
