/*
 * Plays 16-bit Windows metafiles (WMF) through a QPainter, scaled to fill a target box.
 * PlayWindowsMetafile checks the kind of the data, saves the painter and runs a Player, whose Play
 * reads the headers and passes one record after another to Record until the end record or a
 * malformed one. Record changes the drawing state in m_s, fills or frees slots of the object
 * table, or draws through Shape, Text, Blt and PatBlt. Coordinates arrive in file units and become
 * pixels in Map. Each drawing step leaves the painter in SourceOver mode, which the next one
 * relies on.
 */
#include "platform/window/WindowsMetafile.h"

#include "platform/core/LittleEndian.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/MetafileRecords.h"
#include "platform/window/WndImpl.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
// The signature lies behind the bounds and frame of the first EMF record, so 44 bytes are needed
// before it can be read.
constexpr std::size_t kEmfSignatureOffset = 40;

// Bounds on what a file from outside may ask for.
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSaved = 256;
// 1048576 pixels either way: far outside any screen, yet small enough that rounding to int and
// adding widths cannot overflow.
constexpr double kCoordLimit = 1 << 20;
constexpr int kMaxPenWidth = 1000;
constexpr int kMaxFontPixels = 2000;
constexpr int kMaxDibSide = 16384;
// The side limit alone would allow 16384 x 16384. This one holds the decoded image to 16777216
// pixels, or 64 MiB at four bytes each; 16384 x 1024 just passes.
constexpr std::int64_t kMaxDibPixels = 16 * 1024 * 1024;

// Record functions.
enum : std::uint16_t {
    kEof = 0x0000,
    kSaveDC = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kRestoreDC = 0x0127,
    kSelectClipRegion = 0x012C,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kOffsetWindowOrg = 0x020F,
    kOffsetViewportOrg = 0x0211,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kOffsetClipRgn = 0x0220,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kScaleViewportExt = 0x0412,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    // Objects that take a slot in the table but are not drawn with.
    kCreatePalette = 0x00F7,
    kCreatePatternBrush = 0x01F9,
    kCreateRegion = 0x06FF,
};

constexpr int kBsSolid = 0;
constexpr int kBsNull = 1;
constexpr int kBsHatched = 2;
constexpr int kBsPattern = 3;
constexpr int kMmIsotropic = 7;
constexpr int kAlternate = 1;
constexpr UINT kTaUpdateCp = 0x0001;
constexpr UINT kTaRight = 0x0002;
// Contains the kTaRight bit, so Text must compare the whole mask and do it before it tests
// kTaRight.
constexpr UINT kTaCenter = 0x0006;
constexpr UINT kTaBottom = 0x0008;
// Contains the kTaBottom bit; as with kTaCenter, the full mask is compared first.
constexpr UINT kTaBaseline = 0x0018;
constexpr UINT kEtoOpaque = 0x0002;
constexpr UINT kEtoClipped = 0x0004;

// These readers check no bounds: the caller must know that the two or four bytes are there.
std::uint16_t U16(const BYTE* p) { return static_cast<std::uint16_t>(LittleEndian(p, 2)); }
// Goes through the unsigned value, so the bytes FF FF become 65535 and then -1.
std::int16_t I16(const BYTE* p) { return static_cast<std::int16_t>(U16(p)); }
std::uint32_t U32(const BYTE* p) { return static_cast<std::uint32_t>(LittleEndian(p, 4)); }
std::int32_t I32(const BYTE* p) { return static_cast<std::int32_t>(U32(p)); }

bool IsWmfHeader(const BYTE* p, std::size_t size)
{
    if (size < kHeaderSize)
        return false;
    const std::uint16_t type = U16(p);
    // The second word is the header's own length in words: 9 words are the 18 bytes of
    // kHeaderSize.
    return (type == 1 || type == 2) && U16(p + 2) == 9;
}

// A colour of a record; palette indexes (palettes are not kept) draw black.
COLORREF RecordColor(std::uint32_t value)
{
    // A high byte of 1 marks a palette index. With any other high byte the low three bytes are
    // taken as the colour itself.
    if ((value >> 24) == 1)
        return RGB(0, 0, 0);
    return value & 0x00FFFFFF;
}

// The parameter words of one record, every read checked against them.
class Params {
public:
    // Keeps a pointer into the caller's data without copying, so it must not outlive the metafile
    // bytes.
    Params(const BYTE* data, std::size_t words) : m_data(data), m_words(words) {}
    std::size_t Words() const { return m_words; }
    bool Has(std::size_t words) const { return words <= m_words; }
    // The indexed reads do no check of their own. Has must have covered the word first; for the
    // fixed part of a record, Record does this through MinWords.
    std::int16_t I(std::size_t word) const { return I16(m_data + 2 * word); }
    std::uint16_t U(std::size_t word) const { return U16(m_data + 2 * word); }
    std::uint32_t U32At(std::size_t word) const { return U32(m_data + 2 * word); }
    const BYTE* Bytes(std::size_t word) const { return m_data + 2 * word; }
    // Gives 0 for a word at or past the end, so a record without a tail yields an empty range
    // rather than a wrapped length.
    std::size_t BytesFrom(std::size_t word) const { return word <= m_words ? 2 * (m_words - word) : 0; }

private:
    const BYTE* m_data;
    std::size_t m_words;
};

// A device-independent bitmap as 32-bit pixels; null when its header, colour
// table or bits do not fit `size` or ask for what is not supported
// (compressed bits).
QImage DecodeDib(const BYTE* p, std::size_t size, bool* bottomUp)
{
    // Twelve bytes are the shortest header known here; anything less could not even give its size
    // and dimensions.
    if (size < 12)
        return {};
    const std::uint32_t headerSize = U32(p);
    std::int64_t width = 0, height = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::size_t entrySize = 4;
    // The old core header has 16-bit dimensions and three-byte colour entries; the longer headers
    // have 32-bit dimensions and four-byte entries.
    if (headerSize == 12) {
        width = U16(p + 4);
        height = I16(p + 6);
        bitCount = U16(p + 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        width = I32(p + 4);
        height = I32(p + 8);
        bitCount = U16(p + 14);
        compression = U32(p + 16);
        colorsUsed = U32(p + 32);
    } else {
        return {};
    }
    *bottomUp = height > 0;
    // Height is held in 64 bits, so even the lowest 32-bit value can be negated.
    height = std::llabs(height);
    // Sides are limited before they are multiplied, which also keeps the stride and size sums
    // below from overflowing.
    if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide || width * height > kMaxDibPixels)
        return {};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    std::size_t offset = headerSize;
    // Default layouts when the bitmap gives no masks: eight bits per channel for 32-bit pixels,
    // 5-5-5 for 16-bit ones.
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bitCount == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (compression == 3 && (bitCount == 16 || bitCount == 32)) {
        // The three masks start at byte 40 in both cases: behind a 40-byte header, or inside one
        // of at least 52 bytes. Header sizes between these have no full set of masks and are
        // refused.
        const std::size_t at = headerSize == 40 ? 40 : (headerSize >= 52 ? 40 : 0);
        if (at == 0 || at + 12 > size)
            return {};
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(p + at + 4 * i);
        // Only behind a 40-byte header do the masks take room of their own, so the colour table
        // then starts at 52; in longer headers they are already counted.
        if (headerSize == 40)
            offset += 12;
    } else if (compression != 0) {
        return {};
    }
    const std::size_t maxColors = bitCount <= 8 ? (std::size_t{1} << bitCount) : 0;
    if (colorsUsed > 256 || (bitCount <= 8 && colorsUsed > maxColors))
        return {};
    // A count of 0 means a full table: 256 entries for 8 bits, none above 8 bits.
    const std::size_t colors = colorsUsed != 0 ? colorsUsed : maxColors;
    // Offset is compared first, so the subtraction cannot wrap. The same form guards the pixel
    // rows below.
    if (offset > size || colors * entrySize > size - offset)
        return {};
    // Always as long as the pixel depth can index, with black behind the stored colours. A pixel
    // may therefore name an entry the file left out without reading past the table.
    std::vector<QRgb> table(maxColors, qRgb(0, 0, 0));
    for (std::size_t i = 0; i < colors && i < maxColors; ++i) {
        const BYTE* e = p + offset + i * entrySize;
        // Entries store blue first, then green and red.
        table[i] = qRgb(e[2], e[1], e[0]);
    }
    offset += colors * entrySize;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units,
    // so 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    if (stride * static_cast<std::size_t>(height) > size - offset)
        return {};

    int shifts[3], bits[3];
    // Splits each mask into its shift and its run of set bits: 0x7C00 gives a shift of 10 and 5
    // bits.
    for (int i = 0; i < 3; ++i) {
        std::uint32_t m = masks[i];
        shifts[i] = 0;
        while (m != 0 && (m & 1) == 0)
            m >>= 1, ++shifts[i];
        bits[i] = 0;
        while (m & 1)
            m >>= 1, ++bits[i];
    }
    // Stretches a channel to 0..255 by its own maximum, so five bits of 31 give 255 and 16 gives
    // 131. An empty mask gives 0, which also avoids dividing by zero.
    auto channel = [&](std::uint32_t value, int i) -> int {
        if (bits[i] == 0)
            return 0;
        const std::uint32_t v = (value >> shifts[i]) & ((std::uint64_t{1} << bits[i]) - 1);
        const std::uint32_t max = static_cast<std::uint32_t>((std::uint64_t{1} << bits[i]) - 1);
        return static_cast<int>(v * 255 / max);
    };

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (std::int64_t row = 0; row < height; ++row) {
        const BYTE* src = p + offset + stride * static_cast<std::size_t>(row);
        // A bottom-up bitmap stores its last row first. The rows are turned here, so the image is
        // top-down for all callers.
        const int y = static_cast<int>(*bottomUp ? height - 1 - row : row);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::int64_t x = 0; x < width; ++x) {
            QRgb c = 0;
            switch (bitCount) {
            // The leftmost pixel sits in the highest bit, and for 4-bit pixels in the high half of
            // the byte.
            case 1: c = table[(src[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: c = table[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F]; break;
            case 8: c = table[src[x]]; break;
            case 16: {
                const std::uint32_t v = U16(src + 2 * x);
                c = qRgb(channel(v, 0), channel(v, 1), channel(v, 2));
                break;
            }
            case 24: c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            default: {
                const std::uint32_t v = U32(src + 4 * x);
                c = qRgb(channel(v, 0), channel(v, 1), channel(v, 2));
                break;
            }
            }
            out[x] = c;
        }
    }
    return image;
}

// Width is in file units and is scaled only in MakePen; a width of 0 comes out as one pixel.
struct Pen {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = RGB(0, 0, 0);
};

struct Brush {
    int style = kBsSolid;
    COLORREF color = RGB(255, 255, 255);
    int hatch = 0;
    QImage pattern;
};

// One slot of the object table. Kind says which of the members counts; Other takes up a slot
// without being selectable.
struct Object {
    enum class Kind { Empty, Pen, Brush, Font, Other } kind = Kind::Empty;
    Pen pen;
    Brush brush;
    LOGFONT font;
};

// What a SaveDC record stores and RestoreDC brings back, copied as a whole. A new piece of state
// that should follow save and restore belongs here and not in Player.
struct PlayState {
    Pen pen;
    Brush brush;
    std::optional<LOGFONT> font;   // none: the context's own font, unscaled
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = 13;
    int polyFill = kAlternate;
    UINT textAlign = 0;
    int mapMode = 1;
    QPointF winOrg;
    QPointF winExt{1, 1};
    QPointF vpOrg;
    // Neither this extent nor winExt may hold a zero, since the scales divide by them; the records
    // that would set one are ignored.
    QPointF vpExt{1, 1};
    bool vpExtSet = false;
    // Current position in pixels, already mapped, so a later change of window or viewport does not
    // move it.
    QPointF pos;
    QRegion clip;
};

class Player {
public:
    // Turns the edges into origin and size. The box must not be empty; PlayWindowsMetafile returns
    // before this otherwise.
    Player(CDC& dc, QPainter& painter, const RECT& box) : m_dc(dc), m_p(painter), m_box(box.left, box.top, box.right - box.left, box.bottom - box.top) {}

    void Play(const BYTE* data, std::size_t size);

private:
    bool Record(std::uint16_t function, const Params& r);

    QPointF Map(double x, double y) const;
    QPoint MapI(double x, double y) const;
    // The pixels a rectangle of the file covers, its right and bottom excluded.
    QRect MapArea(double left, double top, double right, double bottom) const;
    // The same as the painter's outline rectangle (one less wide and high).
    QRect MapRect(double left, double top, double right, double bottom) const;
    double ScaleX() const;
    double ScaleY() const;

    QPen MakePen() const;
    QBrush MakeBrush(const Brush& brush) const;
    // Sets the raster operation of the pen mix; false when nothing is drawn (R2_NOP).
    bool MixMode(QColor* forced);
    template <class Draw> void Shape(bool filled, Draw draw);
    void ArcShape(const Params& r, std::uint16_t function);
    bool Poly(const Params& r, bool closed);
    bool PolyPolygon(const Params& r);
    void Text(double x, double y, const QByteArray& bytes, const Params* r, std::size_t dxWord, UINT options,
              const QRect* etoRect);
    bool Blt(const Params& r, std::uint16_t function);
    void PatBlt(const QRect& dest, DWORD rop);
    void DrawDib(const QRect& dest, const QImage& image, const QRect& src, bool mirrorX, bool mirrorY, DWORD rop);
    void CreateObject(Object object);
    void Select(std::size_t index);
    void SetClip(const QRegion& clip);
    void Restore(int which);
    void StartingState();

    CDC& m_dc;
    QPainter& m_p;
    QRect m_box;
    PlayState m_s;
    std::vector<PlayState> m_saved;
    std::vector<Object> m_objects;
    // The first viewport the file set. Later viewports are measured against it; it lies outside
    // PlayState, so RestoreDC does not change it.
    QPointF m_vpOrg0;
    QPointF m_vpExt0{1, 1};
};

void Player::StartingState()
{
    if (const CPen* pen = m_dc.GetCurrentPen()) {
        m_s.pen.style = pen->IsValid() ? pen->Style() : PS_SOLID;
        m_s.pen.width = pen->Width();
        m_s.pen.color = pen->Color();
    }
    // Stays null when the context has no valid brush, so shapes are then only outlined.
    m_s.brush.style = kBsNull;
    if (const CBrush* brush = m_dc.GetCurrentBrush(); brush && brush->IsValid()) {
        switch (brush->GetKind()) {
        case CBrush::Kind::Solid: m_s.brush.style = kBsSolid; break;
        case CBrush::Kind::Hatched: m_s.brush.style = kBsHatched; break;
        case CBrush::Kind::Null: m_s.brush.style = kBsNull; break;
        }
        m_s.brush.color = brush->Color();
        m_s.brush.hatch = brush->Hatch();
    }
    m_s.text = m_dc.GetTextColor();
    m_s.bk = m_dc.GetBkColor();
    m_s.bkMode = m_dc.GetBkMode();
    // m_s.font is left empty on purpose: until a font record is selected, Text uses the context's
    // own font at its own size.
    m_s.clip = QRegion(m_box);
}

double Player::ScaleX() const
{
    // The window extent fills the box: a box 200 wide and an extent of 1000 give 0.2 pixels per
    // unit. If the viewport later shrinks to half the first one, the result is 0.1. A negative
    // extent gives a negative scale and mirrors the picture.
    double s = m_box.width() / m_s.winExt.x();
    if (m_s.vpExtSet)
        s = s * m_s.vpExt.x() / m_vpExt0.x();
    // Equal units on both axes: the smaller size wins and each axis keeps its own sign. A 200 x
    // 100 box with a 1000 x 1000 window gives 0.1 both ways.
    if (m_s.mapMode == kMmIsotropic)
        s = std::copysign(std::min(std::abs(s), std::abs(m_box.height() / m_s.winExt.y())), s);
    return s;
}

double Player::ScaleY() const
{
    double s = m_box.height() / m_s.winExt.y();
    if (m_s.vpExtSet)
        s = s * m_s.vpExt.y() / m_vpExt0.y();
    if (m_s.mapMode == kMmIsotropic)
        s = std::copysign(std::min(std::abs(s), std::abs(m_box.width() / m_s.winExt.x())), s);
    return s;
}

QPointF Player::Map(double x, double y) const
{
    double dx = (x - m_s.winOrg.x()) * ScaleX();
    double dy = (y - m_s.winOrg.y()) * ScaleY();
    // Only the move away from the first viewport counts, as a share of its extent; the first
    // origin itself maps to the corner of the box.
    if (m_s.vpExtSet) {
        dx += (m_s.vpOrg.x() - m_vpOrg0.x()) * m_box.width() / m_vpExt0.x();
        dy += (m_s.vpOrg.y() - m_vpOrg0.y()) * m_box.height() / m_vpExt0.y();
    }
    // The limit is applied to the final pixel position, so extreme scales cannot push a coordinate
    // out of the range of int.
    return QPointF(std::clamp(m_box.left() + dx, -kCoordLimit, kCoordLimit),
                   std::clamp(m_box.top() + dy, -kCoordLimit, kCoordLimit));
}

QPoint Player::MapI(double x, double y) const { return Map(x, y).toPoint(); }

QRect Player::MapArea(double left, double top, double right, double bottom) const
{
    // Corners may come in any order or be turned over by a negative scale, hence the minimum and
    // the absolute differences. Edges at 10 and 30 give x 10 and width 20, pixels 10 to 29.
    const QPoint a = MapI(left, top), b = MapI(right, bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

QRect Player::MapRect(double left, double top, double right, double bottom) const
{
    const QRect area = MapArea(left, top, right, bottom);
    // QPainter's outline with a one-pixel pen covers one pixel more than the rectangle's width. A
    // width of 19 therefore draws the 20 pixels of the area.
    return QRect(area.topLeft(), area.size() - QSize(1, 1));
}

QPen Player::MakePen() const
{
    // The low four bits hold the line style; the cap and join flags above them are dropped.
    const int style = m_s.pen.style & 0x0F;
    if (style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(m_s.pen.color));
    const int width = static_cast<int>(std::lround(std::min<double>(std::abs(m_s.pen.width * ScaleX()), kMaxPenWidth)));
    // Dash patterns apply to one-pixel pens only. Wider pens are drawn solid with round ends and
    // corners.
    if (width > 1) {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setWidth(1);
        switch (style) {
        case PS_DASH: pen.setStyle(Qt::DashLine); break;
        case PS_DOT: pen.setStyle(Qt::DotLine); break;
        case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    return pen;
}

QBrush Player::MakeBrush(const Brush& brush) const
{
    switch (brush.style) {
    case kBsSolid: return QBrush(ToQColor(brush.color));
    case kBsHatched: {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                      Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // A hatch number outside 0 to 5 falls back to the horizontal pattern, so the table is
        // never read out of range.
        const int h = brush.hatch >= 0 && brush.hatch < 6 ? brush.hatch : 0;
        return QBrush(ToQColor(brush.color), kHatches[h]);
    }
    case kBsPattern:
        if (!brush.pattern.isNull())
            return QBrush(brush.pattern);
        return QBrush(Qt::NoBrush);
    default: return QBrush(Qt::NoBrush);
    }
}

// Leaves the painter in the chosen mode, and the caller must set SourceOver again after drawing.
// For R2_BLACK and R2_WHITE it sets a colour that replaces pen and brush colours; otherwise
// `forced` stays invalid.
bool Player::MixMode(QColor* forced)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (m_s.rop2) {
    case 1: *forced = Qt::black; break;                                                 // R2_BLACK
    case 16: *forced = Qt::white; break;                                                // R2_WHITE
    case 11: return false;                                                              // R2_NOP
    case 4: mode = QPainter::RasterOp_NotSource; break;                                 // R2_NOTCOPYPEN
    case 6: mode = QPainter::RasterOp_NotDestination; break;                            // R2_NOT
    case 7: mode = QPainter::RasterOp_SourceXorDestination; break;                      // R2_XORPEN
    case 9: mode = QPainter::RasterOp_SourceAndDestination; break;                      // R2_MASKPEN
    case 15: mode = QPainter::RasterOp_SourceOrDestination; break;                      // R2_MERGEPEN
    default: break;
    }
    m_p.setCompositionMode(mode);
    return true;
}

// Fills with the brush (a hatch over the background colour when opaque) and
// outlines with the pen, both through the pen mix.
template <class Draw>
void Player::Shape(bool filled, Draw draw)
{
    // `draw` may run up to three times: background, brush, outline. It must issue the same shape
    // each time and leave pen, brush and mode alone.
    QColor forced;
    if (!MixMode(&forced))
        return;
    QPen pen = MakePen();
    if (forced.isValid() && pen.style() != Qt::NoPen)
        pen.setColor(forced);
    if (filled) {
        QBrush brush = MakeBrush(m_s.brush);
        if (brush.style() != Qt::NoBrush) {
            if (forced.isValid())
                brush = QBrush(forced);
            // Filling runs without a pen, so the outline is mixed in once only; with an XOR mode a
            // second pass would undo it.
            m_p.setPen(Qt::NoPen);
            // Hatches leave gaps, so an opaque background is laid under them first. Solid and
            // bitmap brushes cover the area themselves and skip this pass.
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::TexturePattern && m_s.bkMode == OPAQUE) {
                m_p.setBrush(ToQColor(m_s.bk));
                draw();
            }
            m_p.setBrush(brush);
            draw();
        }
    }
    if (pen.style() != Qt::NoPen) {
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
        draw();
    }
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Player::ArcShape(const Params& r, std::uint16_t function)
{
    // Parameters come last argument first: end point, start point, box.
    const QRect box = MapRect(r.I(7), r.I(6), r.I(5), r.I(4));
    const QPointF c = QRectF(box).center();
    const QPointF a = Map(r.I(3), r.I(2));
    const QPointF b = Map(r.I(1), r.I(0));
    // Screen y grows downwards while angles run counterclockwise, so the vertical difference is
    // negated.
    const double start = std::atan2(-(a.y() - c.y()), a.x() - c.x()) * 180 / M_PI;
    const double end = std::atan2(-(b.y() - c.y()), b.x() - c.x()) * 180 / M_PI;
    double span = end - start;
    // The arc runs counterclockwise from start to end. From 90 to 0 degrees the difference is -90,
    // which becomes 270; equal angles give a full turn.
    while (span <= 0)
        span += 360;
    // QPainter counts angles in sixteenths of a degree: 90 degrees are 1440.
    const int a16 = static_cast<int>(std::lround(start * 16));
    const int s16 = static_cast<int>(std::lround(span * 16));
    if (function == kArc)
        Shape(false, [&] { m_p.drawArc(box, a16, s16); });
    else if (function == kPie)
        Shape(true, [&] { m_p.drawPie(box, a16, s16); });
    else
        Shape(true, [&] { m_p.drawChord(box, a16, s16); });
}

bool Player::Poly(const Params& r, bool closed)
{
    const std::size_t count = r.U(0);
    // The count comes from the file, so the point words are checked before any is read; 3 points
    // need 7 words. A false result ends the playing.
    if (!r.Has(1 + 2 * count))
        return false;
    if (count == 0)
        return true;
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        poly << MapI(r.I(1 + 2 * i), r.I(2 + 2 * i));
    if (closed) {
        const Qt::FillRule rule = m_s.polyFill == kAlternate ? Qt::OddEvenFill : Qt::WindingFill;
        Shape(true, [&] { m_p.drawPolygon(poly, rule); });
    } else {
        Shape(false, [&] { m_p.drawPolyline(poly); });
    }
    return true;
}

bool Player::PolyPolygon(const Params& r)
{
    const std::size_t polys = r.U(0);
    if (!r.Has(1 + polys))
        return false;
    // The checks go in two steps: the list of counts must be present before it can be summed, and
    // only the sum tells how many point words follow.
    std::size_t total = 0;
    for (std::size_t i = 0; i < polys; ++i)
        total += r.U(1 + i);
    if (!r.Has(1 + polys + 2 * total))
        return false;
    // All polygons go into one path, so the fill rule works across them and an inner polygon can
    // cut a hole.
    QPainterPath path;
    path.setFillRule(m_s.polyFill == kAlternate ? Qt::OddEvenFill : Qt::WindingFill);
    std::size_t at = 1 + polys;
    for (std::size_t i = 0; i < polys; ++i) {
        QPolygonF poly;
        for (std::size_t k = 0, n = r.U(1 + i); k < n; ++k, at += 2)
            poly << QPointF(MapI(r.I(at), r.I(at + 1)));
        if (!poly.isEmpty()) {
            // Repeats the first point because addPolygon does not close the figure. The test for
            // empty comes first, as there would be no first point to read.
            poly << poly.first();
            path.addPolygon(poly);
        }
    }
    Shape(true, [&] { m_p.drawPath(path); });
    return true;
}

void Player::Text(double x, double y, const QByteArray& bytes, const Params* r, std::size_t dxWord, UINT options,
                  const QRect* etoRect)
{
    QFont font = ToQFont(m_dc.GetCurrentFont());
    double escapement = 0;
    if (m_s.font) {
        LOGFONT lf = *m_s.font;
        const double scaled = std::min<double>(std::abs(lf.lfHeight * ScaleY()), kMaxFontPixels);
        // Keeps the sign, which tells character height from cell height, and never lets a scaled
        // height drop to 0, which would mean the default size. A height of -12 at scale 2 becomes
        // -24.
        lf.lfHeight = lf.lfHeight == 0 ? 0 : std::max<LONG>(1, std::lround(scaled)) * (lf.lfHeight < 0 ? -1 : 1);
        CFont made;
        made.CreateFontIndirect(&lf);
        font = ToQFont(&made);
        // Escapement is in tenths of a degree, so 900 is 90 degrees. When exactly one axis is
        // mirrored the direction of turning reverses too.
        escapement = lf.lfEscapement / 10.0;
        if (ScaleY() * ScaleX() < 0)
            escapement = -escapement;
    }
    // Latin-1 gives at most one character per byte, so a character's index is also valid in the
    // list of advances.
    const QString text = QString::fromLatin1(bytes);
    const QFontMetricsF fm(font);
    std::vector<double> advances;
    // The spacing list at the end of an ExtTextOut record is optional. If it is not there in full,
    // the font's own widths are used.
    if (r && r->Has(dxWord + static_cast<std::size_t>(bytes.size()))) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            advances.push_back(r->I(dxWord + static_cast<std::size_t>(i)) * std::abs(ScaleX()));
    }
    double width = 0;
    if (!advances.empty()) {
        for (double a : advances)
            width += a;
    } else {
        width = fm.horizontalAdvance(text);
    }

    QPointF at = (m_s.textAlign & kTaUpdateCp) ? m_s.pos : Map(x, y);
    double left = 0;
    if ((m_s.textAlign & kTaCenter) == kTaCenter)
        left = -width / 2;
    else if (m_s.textAlign & kTaRight)
        left = -width;
    // Offset from the reference point down to the baseline. By default the point is the top of the
    // text, so the ascent is added; for bottom alignment the descent is taken off.
    double baseline = fm.ascent();
    if ((m_s.textAlign & kTaBaseline) == kTaBaseline)
        baseline = 0;
    else if (m_s.textAlign & kTaBottom)
        baseline = -fm.descent();
    // Moved on before the mix mode is tested, so the position advances even when R2_NOP draws
    // nothing.
    if (m_s.textAlign & kTaUpdateCp)
        m_s.pos = at + QPointF(width, 0);

    QColor forced;
    if (!MixMode(&forced))
        return;
    m_p.save();
    // The record's rectangle is filled and clipped before the translation and rotation, since it
    // is in plain painter coordinates and does not turn with the text.
    if (etoRect && (options & kEtoOpaque))
        m_p.fillRect(*etoRect, ToQColor(m_s.bk));
    if (etoRect && (options & kEtoClipped))
        m_p.setClipRect(*etoRect, Qt::IntersectClip);
    m_p.translate(at);
    m_p.rotate(-escapement);
    if (m_s.bkMode == OPAQUE)
        m_p.fillRect(QRectF(left, baseline - fm.ascent(), width, fm.ascent() + fm.descent()), ToQColor(m_s.bk));
    m_p.setFont(font);
    m_p.setPen(forced.isValid() ? forced : ToQColor(m_s.text));
    if (advances.empty()) {
        m_p.drawText(QPointF(left, baseline), text);
    } else {
        double pen = left;
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_p.drawText(QPointF(pen, baseline), QString(text[i]));
            pen += advances[static_cast<std::size_t>(i)];
        }
    }
    // Undoes the rotation, the clip rectangle and the pen, but brings back the mix mode that was
    // set before the save; the next line resets that.
    m_p.restore();
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The raster operations of blocks: with a source, those a composition mode
// gives; without one, the pattern, the destination and plain colours.
bool SourceRop(DWORD rop, QPainter::CompositionMode* mode)
{
    switch (rop) {
    case SRCCOPY: *mode = QPainter::CompositionMode_Source; return true;
    case SRCAND: *mode = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCPAINT: *mode = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCINVERT: *mode = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: *mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: *mode = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: *mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: *mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
    }
}

// Operations not listed paint nothing. DrawDib also ends up here for codes that use no source.
void Player::PatBlt(const QRect& dest, DWORD rop)
{
    switch (rop) {
    case PATCOPY:
        m_p.fillRect(dest, MakeBrush(m_s.brush));
        break;
    case PATINVERT:
        m_p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_p.fillRect(dest, MakeBrush(m_s.brush));
        break;
    case DSTINVERT:
        m_p.setCompositionMode(QPainter::RasterOp_NotDestination);
        // The colour has no effect: this mode inverts what is already on the destination.
        m_p.fillRect(dest, Qt::black);
        break;
    case BLACKNESS: m_p.fillRect(dest, Qt::black); break;
    case WHITENESS: m_p.fillRect(dest, Qt::white); break;
    default: break;
    }
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Player::DrawDib(const QRect& dest, const QImage& image, const QRect& src, bool mirrorX, bool mirrorY,
                     DWORD rop)
{
    QPainter::CompositionMode mode;
    // A code without a matching source mode is tried as a pattern operation, and the bitmap is
    // then not used.
    if (!SourceRop(rop, &mode))
        return PatBlt(dest, rop);
    // The source block may reach past the bitmap; only the pixels that exist are copied, and
    // without any overlap nothing is drawn.
    const QRect part = src.intersected(image.rect());
    if (part.isEmpty() || dest.isEmpty())
        return;
    QImage piece = image.copy(part);
    if (mirrorX || mirrorY)
        piece = piece.mirrored(mirrorX, mirrorY);
    m_p.setCompositionMode(mode);
    m_p.drawImage(QRectF(dest), piece);
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool Player::Blt(const Params& r, std::uint16_t function)
{
    // Parameters come last argument first; the two blocks without a bitmap
    // (as many parameter words as the function's high byte) paint a pattern.
    const bool noDib = r.Words() == static_cast<std::size_t>(function >> 8);
    DWORD rop = SRCCOPY;
    std::size_t dib = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
    bool fromBottom = false;
    switch (function) {
    case kDibStretchBlt:
        if (!r.Has(noDib ? 11 : 10))
            return false;
        rop = r.U32At(0);
        if (noDib) {
            dh = r.I(7), dw = r.I(8), dy = r.I(9), dx = r.I(10);
        } else {
            sh = r.I(2), sw = r.I(3), sy = r.I(4), sx = r.I(5);
            dh = r.I(6), dw = r.I(7), dy = r.I(8), dx = r.I(9);
            dib = 10;
        }
        break;
    case kDibBitBlt:
        if (!r.Has(noDib ? 9 : 8))
            return false;
        rop = r.U32At(0);
        if (noDib) {
            dh = r.I(5), dw = r.I(6), dy = r.I(7), dx = r.I(8);
        } else {
            sy = r.I(2), sx = r.I(3);
            // These calls do not stretch, so one pair of words serves as the size of both source
            // and destination.
            dh = sh = r.I(4), dw = sw = r.I(5), dy = r.I(6), dx = r.I(7);
            dib = 8;
        }
        break;
    case kStretchDib:
        if (!r.Has(11))
            return false;
        rop = r.U32At(0);
        sh = r.I(3), sw = r.I(4), sy = r.I(5), sx = r.I(6);
        dh = r.I(7), dw = r.I(8), dy = r.I(9), dx = r.I(10);
        dib = 11;
        fromBottom = true;
        break;
    case kSetDibToDev:
        if (!r.Has(9))
            return false;
        // The record carries no raster operation; SRCCOPY from above stays in force. The first
        // three words are not used.
        sy = r.I(3), sx = r.I(4);
        dh = sh = r.I(5), dw = sw = r.I(6), dy = r.I(7), dx = r.I(8);
        dib = 9;
        fromBottom = true;
        break;
    default:
        return true;
    }
    // Maps both corners and not a size, so a negative extent or scale shows up as corners in
    // reversed order.
    const QPointF a = Map(dx, dy), b = Map(static_cast<double>(dx) + dw, static_cast<double>(dy) + dh);
    // A destination or source turned over mirrors the picture.
    const bool mirrorX = (b.x() < a.x()) != (sw < 0);
    const bool mirrorY = (b.y() < a.y()) != (sh < 0);
    const QRect dest = QRectF(a, b).normalized().toAlignedRect();
    if (dib == 0) {
        PatBlt(dest, rop);
        return true;
    }
    bool bottomUp = false;
    const QImage image = DecodeDib(r.Bytes(dib), r.BytesFrom(dib), &bottomUp);
    // A bitmap that cannot be decoded is skipped; the result stays true so that the following
    // records still play.
    if (image.isNull())
        return true;
    QRect src = QRect(sx, sy, sw, sh).normalized();
    // Device-independent calls count source rows from the bottom of a
    // bottom-up picture.
    if (fromBottom && bottomUp)
        src.moveTop(image.height() - src.top() - src.height());
    DrawDib(dest, image, src, mirrorX, mirrorY, rop);
    return true;
}

void Player::CreateObject(Object object)
{
    // The file refers to objects by slot number, and a new one takes the lowest free slot. This
    // order must not change, or later select records would find the wrong objects. With the table
    // full the object is dropped.
    for (Object& slot : m_objects) {
        if (slot.kind == Object::Kind::Empty) {
            slot = std::move(object);
            return;
        }
    }
}

void Player::Select(std::size_t index)
{
    if (index >= m_objects.size())
        return;
    const Object& o = m_objects[index];
    // Copies the object into the state, so deleting it or reusing its slot afterwards does not
    // change what is selected. Empty and Other slots leave the state as it is.
    switch (o.kind) {
    case Object::Kind::Pen: m_s.pen = o.pen; break;
    case Object::Kind::Brush: m_s.brush = o.brush; break;
    case Object::Kind::Font: m_s.font = o.font; break;
    default: break;
    }
}

void Player::SetClip(const QRegion& clip)
{
    // Every clip is cut to the box again, so no clip record can let the picture draw outside it.
    m_s.clip = clip.intersected(m_box);
    m_p.setClipRegion(m_s.clip);
}

void Player::Restore(int which)
{
    const int size = static_cast<int>(m_saved.size());
    // Negative numbers count back from the newest saved state, positive ones from the oldest. With
    // three saved, -1 gives index 2 and 1 gives index 0; 0 lands on index -1 and is ignored.
    const int target = which < 0 ? size + which : which - 1;
    if (target < 0 || target >= size)
        return;
    m_s = m_saved[static_cast<std::size_t>(target)];
    // The restored state and those saved after it are gone. The copy above must come first.
    m_saved.resize(static_cast<std::size_t>(target));
    // The painter keeps its own clip, which assigning m_s does not touch.
    m_p.setClipRegion(m_s.clip);
}

// The parameter words a record needs at least; 0 for records not played.
std::size_t MinWords(std::uint16_t function)
{
    // Covers the fixed part only. Records with a variable tail, such as polygons, texts and
    // bitmaps, check the rest themselves. When a case in Record reads a further fixed word, its
    // number here must grow too.
    switch (function) {
    case kSaveDC:
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion: return 0;
    case kSetBkMode:
    case kSetMapMode:
    case kSetRop2:
    case kSetPolyFillMode:
    case kSetStretchBltMode:
    case kSetTextAlign:
    case kRestoreDC:
    case kSelectClipRegion:
    case kSelectObject:
    case kDeleteObject:
    case kPolygon:
    case kPolyline:
    case kPolyPolygon:
    case kTextOut: return 1;
    case kSetBkColor:
    case kSetTextColor:
    case kSetWindowOrg:
    case kSetWindowExt:
    case kSetViewportOrg:
    case kSetViewportExt:
    case kOffsetWindowOrg:
    case kOffsetViewportOrg:
    case kOffsetClipRgn:
    case kMoveTo:
    case kLineTo:
    case kDibCreatePatternBrush: return 2;
    case kScaleWindowExt:
    case kScaleViewportExt:
    case kExcludeClipRect:
    case kIntersectClipRect:
    case kEllipse:
    case kRectangle:
    case kSetPixel:
    case kExtTextOut:
    case kCreateBrushIndirect: return 4;
    case kCreatePenIndirect: return 5;
    case kRoundRect:
    case kPatBlt: return 6;
    case kArc:
    case kPie:
    case kChord: return 8;
    case kCreateFontIndirect:
    case kSetDibToDev: return 9;
    case kDibBitBlt: return 8;
    case kDibStretchBlt: return 10;
    case kStretchDib: return 11;
    default: return 0;
    }
}

bool Player::Record(std::uint16_t function, const Params& r)
{
    // Lets the cases below read their fixed words without further tests. False means the record is
    // cut short, and Play stops there.
    if (!r.Has(MinWords(function)))
        return false;
    switch (function) {
    case kSaveDC:
        if (m_saved.size() < kMaxSaved)
            m_saved.push_back(m_s);
        return true;
    case kPolygon:
    case kPolyline: return Poly(r, function == kPolygon);
    case kPolyPolygon: return PolyPolygon(r);
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib:
    case kSetDibToDev: return Blt(r, function);
    case kCreatePalette:
    case kCreatePatternBrush:
    case kCreateRegion: {
        Object o;
        // These objects are not drawn with, but must still take a slot to keep the numbering of
        // the file.
        o.kind = Object::Kind::Other;
        CreateObject(std::move(o));
        return true;
    }
    default: break;
    }

    switch (function) {
    case kSetBkColor: m_s.bk = RecordColor(r.U32At(0)); break;
    case kSetTextColor: m_s.text = RecordColor(r.U32At(0)); break;
    case kSetBkMode: m_s.bkMode = r.U(0) == TRANSPARENT ? TRANSPARENT : OPAQUE; break;
    case kSetMapMode: m_s.mapMode = r.I(0); break;
    case kSetRop2: m_s.rop2 = r.I(0); break;
    case kSetPolyFillMode: m_s.polyFill = r.I(0); break;
    case kSetTextAlign: m_s.textAlign = r.U(0); break;
    case kSetStretchBltMode: break;
    // Parameters are stored last argument first, so y is in word 0 and x in word 1; most records
    // below follow this order.
    case kSetWindowOrg: m_s.winOrg = QPointF(r.I(1), r.I(0)); break;
    case kSetWindowExt:
        // A zero extent is ignored because ScaleX and ScaleY divide by it.
        if (r.I(0) != 0 && r.I(1) != 0)
            m_s.winExt = QPointF(r.I(1), r.I(0));
        break;
    case kSetViewportOrg: m_s.vpOrg = QPointF(r.I(1), r.I(0)); break;
    case kSetViewportExt:
        if (r.I(0) != 0 && r.I(1) != 0) {
            m_s.vpExt = QPointF(r.I(1), r.I(0));
            if (!m_s.vpExtSet) {
                // The first viewport is the frame the box shows.
                m_s.vpExtSet = true;
                // Extent and origin are taken together: an origin set before the first extent
                // becomes part of the frame and causes no shift.
                m_vpExt0 = m_s.vpExt;
                m_vpOrg0 = m_s.vpOrg;
            }
        }
        break;
    case kOffsetWindowOrg: m_s.winOrg += QPointF(r.I(1), r.I(0)); break;
    case kOffsetViewportOrg: m_s.vpOrg += QPointF(r.I(1), r.I(0)); break;
    case kScaleWindowExt:
    case kScaleViewportExt: {
        // y denominator, y numerator, x denominator, x numerator
        if (r.I(0) == 0 || r.I(2) == 0)
            break;
        QPointF& ext = function == kScaleWindowExt ? m_s.winExt : m_s.vpExt;
        // The numerator multiplies first: an extent of 100 with 1 over 2 becomes 50. Both
        // denominators were tested above, and a result with a zero is thrown away.
        const QPointF scaled(ext.x() * r.I(3) / r.I(2), ext.y() * r.I(1) / r.I(0));
        if (scaled.x() != 0 && scaled.y() != 0)
            ext = scaled;
        break;
    }
    case kMoveTo: m_s.pos = Map(r.I(1), r.I(0)); break;
    case kLineTo: {
        const QPointF to = Map(r.I(1), r.I(0));
        const QPoint from = m_s.pos.toPoint();
        Shape(false, [&] { m_p.drawLine(from, to.toPoint()); });
        m_s.pos = to;
        break;
    }
    case kRectangle: {
        const QRect rect = MapRect(r.I(3), r.I(2), r.I(1), r.I(0));
        Shape(true, [&] { m_p.drawRect(rect); });
        break;
    }
    case kRoundRect: {
        const QRect rect = MapRect(r.I(5), r.I(4), r.I(3), r.I(2));
        // The record gives the full width and height of the corner ellipse, while Qt wants radii:
        // 20 units at a scale of 0.5 are 10 pixels, so a radius of 5.
        const double w = std::abs(r.I(1) * ScaleX()) / 2, h = std::abs(r.I(0) * ScaleY()) / 2;
        Shape(true, [&] { m_p.drawRoundedRect(rect, w, h); });
        break;
    }
    case kEllipse: {
        const QRect rect = MapRect(r.I(3), r.I(2), r.I(1), r.I(0));
        Shape(true, [&] { m_p.drawEllipse(rect); });
        break;
    }
    case kArc:
    case kPie:
    case kChord: ArcShape(r, function); break;
    case kSetPixel: {
        const QPoint at = MapI(r.I(3), r.I(2));
        m_p.fillRect(QRect(at, QSize(1, 1)), ToQColor(RecordColor(r.U32At(0))));
        break;
    }
    case kPatBlt: {
        const QPointF a = Map(r.I(5), r.I(4)), b = Map(r.I(5) + r.I(3), r.I(4) + r.I(2));
        PatBlt(QRectF(a, b).normalized().toAlignedRect(), r.U32At(0));
        break;
    }
    case kTextOut: {
        const std::size_t count = r.U(0);
        // The string is padded to whole words and the position follows it. Five bytes take 3
        // words, so y is word 4, x is word 5 and the record needs 6 words.
        const std::size_t words = (count + 1) / 2;
        if (!r.Has(1 + words + 2))
            return false;
        const QByteArray bytes(reinterpret_cast<const char*>(r.Bytes(1)), static_cast<qsizetype>(count));
        Text(r.I(1 + words + 1), r.I(1 + words), bytes, nullptr, 0, 0, nullptr);
        break;
    }
    case kExtTextOut: {
        const std::size_t count = r.U(2);
        const UINT options = r.U(3);
        std::size_t at = 4;
        std::optional<QRect> rect;
        // The rectangle is present only with one of these options; without it the string starts
        // four words earlier.
        if (options & (kEtoOpaque | kEtoClipped)) {
            if (!r.Has(at + 4))
                return false;
            // Unlike most parameters the rectangle is stored left, top, right, bottom.
            rect = MapArea(r.I(at), r.I(at + 1), r.I(at + 2), r.I(at + 3));
            at += 4;
        }
        const std::size_t words = (count + 1) / 2;
        if (!r.Has(at + words))
            return false;
        const QByteArray bytes(reinterpret_cast<const char*>(r.Bytes(at)), static_cast<qsizetype>(count));
        Text(r.I(1), r.I(0), bytes, &r, at + words, options, rect ? &*rect : nullptr);
        break;
    }
    case kIntersectClipRect:
        SetClip(m_s.clip.intersected(MapArea(r.I(3), r.I(2), r.I(1), r.I(0))));
        break;
    case kExcludeClipRect:
        SetClip(m_s.clip.subtracted(MapArea(r.I(3), r.I(2), r.I(1), r.I(0))));
        break;
    case kSelectClipRegion:
        // Only handle 0, which lifts the clip, can be followed: region records are kept as slots
        // without their shape.
        if (r.U(0) == 0)
            SetClip(QRegion(m_box));
        break;
    case kOffsetClipRgn:
        SetClip(m_s.clip.translated(static_cast<int>(std::lround(r.I(1) * ScaleX())),
                                    static_cast<int>(std::lround(r.I(0) * ScaleY()))));
        break;
    case kRestoreDC: Restore(r.I(0)); break;
    case kSelectObject: Select(r.U(0)); break;
    case kDeleteObject:
        // Frees the slot for the next create record. The old contents stay until then but can no
        // longer be selected.
        if (r.U(0) < m_objects.size())
            m_objects[r.U(0)].kind = Object::Kind::Empty;
        break;
    case kCreatePenIndirect: {
        Object o;
        o.kind = Object::Kind::Pen;
        o.pen.style = r.U(0);
        o.pen.width = r.I(1);
        // Word 2, the y part of the width, is not used; the colour starts at word 3.
        o.pen.color = RecordColor(r.U32At(3));
        CreateObject(std::move(o));
        break;
    }
    case kCreateBrushIndirect: {
        Object o;
        o.kind = Object::Kind::Brush;
        // Any style other than null or hatched is treated as solid.
        o.brush.style = r.U(0) == kBsNull || r.U(0) == kBsHatched ? r.U(0) : kBsSolid;
        o.brush.color = RecordColor(r.U32At(1));
        o.brush.hatch = r.U(3);
        CreateObject(std::move(o));
        break;
    }
    case kDibCreatePatternBrush: {
        Object o;
        o.kind = Object::Kind::Brush;
        bool bottomUp = false;
        // The bitmap starts behind two leading words. If it does not decode, the brush becomes a
        // null brush but still takes its slot.
        o.brush.pattern = DecodeDib(r.Bytes(2), r.BytesFrom(2), &bottomUp);
        o.brush.style = o.brush.pattern.isNull() ? kBsNull : kBsPattern;
        CreateObject(std::move(o));
        break;
    }
    case kCreateFontIndirect: {
        Object o;
        o.kind = Object::Kind::Font;
        LOGFONT& lf = o.font;
        lf.lfHeight = r.I(0);
        lf.lfWidth = r.I(1);
        lf.lfEscapement = r.I(2);
        lf.lfOrientation = r.I(3);
        lf.lfWeight = r.I(4);
        // Words 5 to 8 hold eight single-byte settings, of which four are used; the face name
        // follows at word 9.
        const BYTE* b = r.Bytes(5);
        lf.lfItalic = b[0];
        lf.lfUnderline = b[1];
        lf.lfStrikeOut = b[2];
        lf.lfCharSet = b[3];
        // Limited by both the record and the name field, whose last element is left untouched.
        // With no name in the record the length is 0 and nothing is read.
        const std::size_t faceBytes = std::min<std::size_t>(r.BytesFrom(9), LF_FACESIZE - 1);
        const BYTE* face = r.Bytes(9);
        for (std::size_t i = 0; i < faceBytes && face[i] != 0; ++i)
            lf.lfFaceName[i] = face[i];
        CreateObject(std::move(o));
        break;
    }
    default: break;
    }
    return true;
}

void Player::Play(const BYTE* data, std::size_t size)
{
    std::size_t at = 0;
    std::optional<QRectF> bounds;
    if (size >= 4 && U32(data) == kPlaceableKey) {
        if (size < kPlaceableSize)
            return;
        const double l = I16(data + 6), t = I16(data + 8), r = I16(data + 10), b = I16(data + 12);
        // A box without width or height would give a zero extent, so it is ignored and the file's
        // own window records decide.
        if (r != l && b != t)
            bounds = QRectF(QPointF(l, t), QPointF(r, b));
        at = kPlaceableSize;
    }
    if (!IsWmfHeader(data + at, size - at))
        return;
    const std::size_t headerWords = U16(data + at + 2);
    // The header announces how many slots are needed. The table gets its size once here and does
    // not grow.
    m_objects.resize(std::min<std::size_t>(U16(data + at + 10), kMaxObjects));
    at += headerWords * 2;

    StartingState();
    if (bounds) {
        m_s.winOrg = bounds->topLeft();
        m_s.winExt = QPointF(bounds->width(), bounds->height());
    } else {
        // Without a placeable box one unit is one pixel until the file sets its own window extent.
        m_s.winExt = QPointF(std::max(1, m_box.width()), std::max(1, m_box.height()));
    }
    m_p.setClipRegion(m_s.clip);

    // A record starts with its length in words (4 bytes) and its function (2 bytes). Since the
    // length is checked below, `at` never passes `size` and the subtraction cannot wrap.
    while (size - at >= 6) {
        const std::uint32_t words = U32(data + at);
        const std::uint16_t function = U16(data + at + 4);
        if (function == kEof)
            return;
        // The length counts those first three words too. Anything smaller would wrap the parameter
        // count or, at 0, never move on; a length of 5 leaves 2 parameter words.
        if (words < 3 || words > (size - at) / 2)
            return;
        if (!Record(function, Params(data + at + 6, words - 3)))
            return;
        at += std::size_t{words} * 2;
    }
}

} // namespace

MetafileKind MetafileKindOf(const void* data, std::size_t size)
{
    const auto* p = static_cast<const BYTE*>(data);
    if (!p)
        return MetafileKind::None;
    // The two formats cannot be confused: an EMF starts with the 32-bit value 1, so its second
    // word is 0, where a WMF header has 9.
    if (size >= kEmfSignatureOffset + 4 && U32(p) == 1 && U32(p + kEmfSignatureOffset) == kEmfSignature)
        return MetafileKind::Emf;
    // The key alone is not enough; a proper WMF header must follow the 22 bytes.
    if (size >= kPlaceableSize && U32(p) == kPlaceableKey)
        return IsWmfHeader(p + kPlaceableSize, size - kPlaceableSize) ? MetafileKind::PlaceableWmf : MetafileKind::None;
    return IsWmfHeader(p, size) ? MetafileKind::Wmf : MetafileKind::None;
}

bool PlayWindowsMetafile(CDC& dc, const void* data, std::size_t size, const RECT& box)
{
    const MetafileKind kind = MetafileKindOf(data, size);
    QPainter* painter = PainterOf(dc);
    // False means that nothing was drawn because there is no painter or the data is not a WMF; an
    // EMF is refused here too. True does not promise that every record was played.
    if (!painter || (kind != MetafileKind::Wmf && kind != MetafileKind::PlaceableWmf))
        return false;
    // An empty box shows nothing and counts as done. It must not reach Player, where it would make
    // the scales zero.
    if (box.right <= box.left || box.bottom <= box.top)
        return true;
    // Fonts of text records need the toolkit.
    EnsureToolkit();
    // Paired with the restore below, so the clip, pen, brush and hints the records set do not leak
    // into the caller's drawing.
    painter->save();
    // Shapes are placed on whole pixels, and the raster modes need hard edges without blended
    // pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
    Player player(dc, *painter, box);
    player.Play(static_cast<const BYTE*>(data), size);
    painter->restore();
    return true;
}
