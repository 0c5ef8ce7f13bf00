// Windows metafiles played into a box: kinds told by their bytes, the
// mapping of the file's window onto the box, the records drawn as the same
// geometry drawn with the painter, files cut short or crafted, and the
// bitmap metafiles written for dropped and pasted pictures.

#include "platform/window/GdiImpl.h"
#include "platform/window/MetafileWriter.h"
#include "platform/window/WindowsMetafile.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Writes Windows metafiles record by record; the header's sizes, the end
// record and, when asked, the placeable header are filled in by Bytes().
class WmfFixture {
public:
    WmfFixture& Placeable(int left, int top, int right, int bottom)
    {
        m_placeable = true;
        m_bounds[0] = left, m_bounds[1] = top, m_bounds[2] = right, m_bounds[3] = bottom;
        return *this;
    }
    WmfFixture& Objects(int count)
    {
        m_objects = count;
        return *this;
    }
    // A record of `function` with its parameter words (last argument first, as stored).
    WmfFixture& Rec(std::uint16_t function, std::vector<std::uint16_t> words)
    {
        m_records.push_back({function, std::move(words)});
        return *this;
    }
    WmfFixture& Window(int x, int y, int cx, int cy)
    {
        Rec(0x020B, W({y, x}));
        return Rec(0x020C, W({cy, cx}));
    }
    WmfFixture& Pen(int style, int width, COLORREF c) { return Rec(0x02FA, W({style, width, 0, Lo(c), Hi(c)})); }
    WmfFixture& Brush(int style, COLORREF c, int hatch = 0) { return Rec(0x02FC, W({style, Lo(c), Hi(c), hatch})); }
    WmfFixture& Select(int index) { return Rec(0x012D, W({index})); }
    WmfFixture& Rectangle(int l, int t, int r, int b) { return Rec(0x041B, W({b, r, t, l})); }
    WmfFixture& Ellipse(int l, int t, int r, int b) { return Rec(0x0418, W({b, r, t, l})); }
    WmfFixture& Polygon(std::initializer_list<int> xy)
    {
        std::vector<std::uint16_t> w{static_cast<std::uint16_t>(xy.size() / 2)};
        for (int v : xy)
            w.push_back(static_cast<std::uint16_t>(v));
        return Rec(0x0324, w);
    }
    WmfFixture& Text(int x, int y, const char* text)
    {
        const std::size_t n = std::strlen(text);
        std::vector<std::uint16_t> w{static_cast<std::uint16_t>(n)};
        for (std::size_t i = 0; i < n; i += 2)
            w.push_back(static_cast<std::uint16_t>(static_cast<BYTE>(text[i]) | (i + 1 < n ? static_cast<BYTE>(text[i + 1]) << 8 : 0)));
        w.push_back(static_cast<std::uint16_t>(y));
        w.push_back(static_cast<std::uint16_t>(x));
        return Rec(0x0521, w);
    }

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
        if (m_placeable) {
            put32(0x9AC6CDD7);
            put16(0);
            std::uint16_t sum = 0xCDD7 ^ 0x9AC6;
            for (int b : m_bounds) {
                put16(static_cast<std::uint16_t>(b));
                sum ^= static_cast<std::uint16_t>(b);
            }
            put16(1440);
            put32(0);
            put16(sum ^ 1440);
        }
        std::uint32_t words = 9 + 3, largest = 3;
        for (const auto& r : m_records) {
            words += 3 + static_cast<std::uint32_t>(r.words.size());
            largest = std::max(largest, 3 + static_cast<std::uint32_t>(r.words.size()));
        }
        put16(1);
        put16(9);
        put16(0x0300);
        put32(words);
        put16(static_cast<std::uint32_t>(m_objects));
        put32(largest);
        put16(0);
        for (const auto& r : m_records) {
            put32(3 + static_cast<std::uint32_t>(r.words.size()));
            put16(r.function);
            for (std::uint16_t v : r.words)
                put16(v);
        }
        put32(3);
        put16(0);
        return out;
    }

    static std::vector<std::uint16_t> W(std::initializer_list<int> values)
    {
        std::vector<std::uint16_t> w;
        for (int v : values)
            w.push_back(static_cast<std::uint16_t>(v));
        return w;
    }
    static int Lo(COLORREF c) { return static_cast<int>(c & 0xFFFF); }
    static int Hi(COLORREF c) { return static_cast<int>(c >> 16); }

private:
    struct Record {
        std::uint16_t function;
        std::vector<std::uint16_t> words;
    };
    bool m_placeable = false;
    int m_bounds[4] = {};
    int m_objects = 8;
    std::vector<Record> m_records;
};

// A 24-bit bottom-up bitmap with its 40-byte header, as record words;
// `pixels` row by row from the top.
std::vector<std::uint16_t> DibWords(int w, int h, const std::vector<COLORREF>& pixels)
{
    std::vector<BYTE> b;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    const int stride = (w * 3 + 3) / 4 * 4;
    put32(40);
    put32(static_cast<std::uint32_t>(w));
    put32(static_cast<std::uint32_t>(h));
    put32(1 | (24 << 16));
    put32(0);
    put32(static_cast<std::uint32_t>(stride * h));
    put32(0), put32(0), put32(0), put32(0);
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixels[static_cast<std::size_t>(row * w + x)];
            b.push_back(GetBValue(c)), b.push_back(GetGValue(c)), b.push_back(GetRValue(c));
        }
        b.resize(b.size() + static_cast<std::size_t>(stride - w * 3), 0);
    }
    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; i < b.size(); i += 2)
        words.push_back(static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)));
    return words;
}

// Plays into `box` of a white canvas; the canvas afterwards.
QImage Render(const std::vector<BYTE>& wmf, int width, int height, const RECT& box, CBrush* startBrush = nullptr,
              bool* played = nullptr)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, RGB(255, 255, 255));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    CBrush white(RGB(255, 255, 255));
    dc.SelectObject(startBrush ? startBrush : &white);
    const bool ok = PlayWindowsMetafile(dc, wmf.data(), wmf.size(), box);
    if (played)
        *played = ok;
    dc.DeleteDC();
    return BitmapImage(bitmap)->convertToFormat(QImage::Format_RGB32);
}

QImage WhiteCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// Pixels of `a` and `b` that differ by more than `channel` in any colour.
int Differing(const QImage& a, const QImage& b, int channel)
{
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
    WmfFixture f;
    if (placeable)
        f.Placeable(-100, -50, 100, 50);
    else
        f.Window(-100, -50, 200, 100);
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
    p.fillRect(QRect(20, 25, 39, 19), ToQColor(kBlue));
    p.setBrush(ToQColor(kRed));
    p.drawEllipse(QRect(70, 25, 29, 29));
    p.setBrush(ToQColor(kGreen));
    p.drawPolygon(QPolygon({QPoint(20, 65), QPoint(60, 50), QPoint(60, 65)}));
    return image;
}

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
    std::vector<BYTE> keyOnly(placeable.begin(), placeable.begin() + 22);
    std::vector<BYTE> badHeader = plain;
    badHeader[2] = 8;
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
    EXPECT_EQ(MetafileKindOf(emf.data(), 43), MetafileKind::None) << "cut before the signature";
}

TEST(WindowsMetafile, SceneMatchesThePainterWithinTolerance)
{
    const QImage reference = SceneReference();
    for (bool placeable : {false, true}) {
        SCOPED_TRACE(placeable ? "placeable" : "plain");
        const QImage image = Render(Scene(placeable), 120, 90, kSceneBox);
        // Points the geometry fixes.
        EXPECT_EQ(At(image, 40, 35), kBlue) << "inside the rectangle";
        EXPECT_EQ(At(image, 85, 40), kRed) << "centre of the ellipse";
        EXPECT_EQ(At(image, 72, 27), kWhite) << "box corner outside the ellipse";
        EXPECT_EQ(At(image, 55, 62), kGreen) << "inside the triangle";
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
        POINT inside;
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
    const QImage hatched =
        Render(WmfFixture().Rectangle(0, 0, 40, 40).Bytes(), 120, 90, kSceneBox, &hatch);
    int black = 0;
    for (int y = 25; y < 55; ++y)
        for (int x = 15; x < 45; ++x)
            black += At(hatched, x, y) == kBlack;
    EXPECT_GT(black, 900 / 10);
    EXPECT_LT(black, 900 / 2);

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
    const std::vector<COLORREF> pixels{kRed, kGreen, kBlue, kBlack};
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
    EXPECT_EQ(At(copied, 34, 24), kWhite);

    // Inverting twice gives the white back; a picture turned over by a
    // negative width shows mirrored.
    const QImage twice = Render(
        WmfFixture().Rec(0x0F43, stretch(SRCINVERT, 0, 0, 20, 20)).Rec(0x0F43, stretch(SRCINVERT, 0, 0, 20, 20)).Bytes(), 120,
        90, kSceneBox);
    EXPECT_EQ(At(twice, 14, 24), kWhite);
    const QImage inverted = Render(WmfFixture().Rec(0x0F43, stretch(NOTSRCCOPY, 0, 0, 20, 20)).Bytes(), 120, 90, kSceneBox);
    EXPECT_EQ(At(inverted, 14, 24), RGB(0, 255, 255));
    const QImage mirrored = Render(WmfFixture().Rec(0x0F43, stretch(SRCCOPY, 20, 0, -20, 20)).Bytes(), 120, 90, kSceneBox);
    EXPECT_EQ(At(mirrored, 14, 24), kGreen);
    EXPECT_EQ(At(mirrored, 24, 24), kRed);
}

TEST(WindowsMetafile, TextStaysNearItsPoint)
{
    WmfFixture f;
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
    const std::size_t afterRect = 18 + 2 * (7 + 4 + 7);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        bool played = false;
        const QImage image = Render(cut, 120, 90, kSceneBox, nullptr, &played);
        EXPECT_EQ(played, n >= 18) << n;
        EXPECT_EQ(At(image, 20, 30), n >= afterRect ? kBlue : kWhite) << n;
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
    hugeDib[2] = 0xFFFF, hugeDib[3] = 0x7FFF;   // width 2^31 - 1
    std::vector<std::uint16_t> stretchHuge = WmfFixture::W({0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 0, 0});
    stretchHuge.insert(stretchHuge.end(), hugeDib.begin(), hugeDib.end());
    std::vector<std::uint16_t> shortBits = DibWords(4, 4, std::vector<COLORREF>(16, kRed));
    shortBits.resize(shortBits.size() - 4);
    std::vector<std::uint16_t> stretchShort = WmfFixture::W({0x0020, 0x00CC, 0, 4, 4, 0, 0, 20, 20, 0, 0});
    stretchShort.insert(stretchShort.end(), shortBits.begin(), shortBits.end());

    const struct {
        const char* name;
        std::uint16_t function;
        std::vector<std::uint16_t> words;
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
    for (int i = 0; i < 15; ++i)
        bits.push_back(static_cast<DWORD>(0x102030 * (i + 1)) & 0xFFFFFF);
    bitmap.SetBits(bits);

    const std::vector<BYTE> same = WriteBitmapWmf(bitmap, CSize(5, 3));
    ASSERT_EQ(MetafileKindOf(same.data(), same.size()), MetafileKind::Wmf);
    const QImage image = Render(same, 20, 10, RECT{2, 3, 7, 6});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x + 2, y + 3) & 0xFFFFFF, bits[static_cast<std::size_t>(y * 5 + x)]) << x << "," << y;
    EXPECT_EQ(At(image, 7, 3), kWhite);

    // Stretched to the window's size: each pixel becomes 2 x 3.
    const std::vector<BYTE> doubled = WriteBitmapWmf(bitmap, CSize(10, 9));
    const QImage big = Render(doubled, 20, 10, RECT{0, 0, 20, 10});
    EXPECT_EQ(big.pixel(9, 8) & 0xFFFFFF, bits[14]);
    EXPECT_EQ(big.pixel(2, 3) & 0xFFFFFF, bits[6]);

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
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &emf[at], 4);
        return v;
    };
    EXPECT_EQ(u32(24), 0u);
    EXPECT_EQ(u32(32), 75u) << "frame right";
    EXPECT_EQ(u32(36), 50u) << "frame bottom";
    EXPECT_EQ(u32(48), emf.size());
    EXPECT_EQ(u32(52), 3u) << "records";
    const std::u16string description(reinterpret_cast<const char16_t*>(&emf[u32(64)]), u32(60));
    EXPECT_EQ(description, std::u16string(u"A file created by Norvale") + u'\0' + u'\0');

    // The records follow each other to the end.
    std::size_t at = u32(4);
    ASSERT_EQ(u32(at), 81u) << "stretch record";
    const std::size_t stretch = at;
    at += u32(at + 4);
    ASSERT_EQ(u32(at), 14u) << "end record";
    EXPECT_EQ(at + u32(at + 4), emf.size());
    EXPECT_EQ(u32(stretch + 72), 3u);
    EXPECT_EQ(u32(stretch + 76), 2u);

    // Its picture is the bitmap, rows from the bottom.
    const std::size_t pixelsAt = stretch + u32(stretch + 56);
    const std::size_t stride = 12;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const BYTE* p = &emf[pixelsAt + static_cast<std::size_t>(1 - y) * stride + static_cast<std::size_t>(x) * 3];
            EXPECT_EQ(static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)), bits[static_cast<std::size_t>(y * 3 + x)]);
        }
    }
    EXPECT_TRUE(WriteBitmapEmf(bitmap, CSize(0, 500), CSize(250, 125)).empty());
}
