/*
 * Turns GDI-style drawing calls into QPainter calls. A context borrows the painter of a window
 * being painted, owns one opened on the bitmap selected into a memory context, or has none and
 * then only measures. Selected pens, brushes and fonts are kept as plain pointers in the shared
 * Impl and converted to Qt objects when a drawing call needs them, so selecting one never touches
 * the painter. Painter state changed for a single blit or text call is wrapped in save and
 * restore, and the destructor undoes the save made on attaching. Text is first split into lines by
 * LayoutLines, then measured or drawn from the same result.
 */
#include "platform/window/DC.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One level of the SaveDC stack. The object pointers are not owned, so a pen, brush or font
// selected at SaveDC must still exist when RestoreDC selects it again.
struct SavedState {
    CPen* pen;
    CBrush* brush;
    CFont* font;
    COLORREF text;
    COLORREF bk;
    int bkMode;
    int stretch;
    CPoint pos;
};

} // namespace

// Everything a context remembers. A null painter is a normal state: drawing calls then do nothing,
// while text can still be measured.
struct CDC::Impl {
    // The painter in use: either `owned` or one lent by a window, which this class must not end or
    // delete.
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> owned;   // a memory context's painter on its bitmap
    bool attached = false;             // painter->save() was called on attach
    CPoint viewportOrg;                // the translation SetViewportOrg added
    bool memory = false;
    CWnd* wnd = nullptr;
    CPen* pen = CPen::FromStock(BLACK_PEN);
    CBrush* brush = CBrush::FromStock(WHITE_BRUSH);
    // Starting with a real font lets a context measure text before anything is selected into it.
    CFont* font = GetDialogFont();
    CBitmap* bitmap = nullptr;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int stretch = BLACKONWHITE;
    CPoint pos;
    // Grows with SaveDC and shrinks with RestoreDC, in step with the painter's own stack.
    std::vector<SavedState> saved;
    // The toolkit font of the selected font, remade when the font changes.
    const CFont* fontOf = nullptr;
    // A copy of the description `qfont` was made from. Comparing it as well as the pointer catches
    // a font object that was changed in place, or a new one at the same address.
    LOGFONT fontLog;
    QFont qfont;

    const QFont& Font()
    {
        // A null font has no description to compare, so it is converted anew on every call.
        if (fontOf != font || !font || std::memcmp(&fontLog, &font->Log(), sizeof(LOGFONT)) != 0) {
            fontOf = font;
            if (font)
                fontLog = font->Log();
            qfont = ToQFont(font);
        }
        return qfont;
    }
    QPen Pen() const
    {
        // Without a usable pen the result is NoPen, which Rectangle tests for to choose its
        // fill-only path.
        if (!pen || pen->Style() == PS_NULL)
            return QPen(Qt::NoPen);
        QPen p(ToQColor(pen->Color()));
        p.setWidth(pen->Width());
        switch (pen->Style()) {
        case PS_DASH: p.setStyle(Qt::DashLine); break;
        case PS_DOT: p.setStyle(Qt::DotLine); break;
        case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
        // A style not listed keeps the solid line that QPen starts with.
        default: break;
        }
        return p;
    }
};

namespace {

// A missing, invalid or null-kind brush becomes NoBrush, so shapes drawn with it keep their inside
// untouched.
QBrush ToQBrush(const CBrush* brush)
{
    if (!brush || !brush->IsValid() || brush->GetKind() == CBrush::Kind::Null)
        return QBrush(Qt::NoBrush);
    if (brush->GetKind() == CBrush::Kind::Hatched) {
        // Horizontal lines serve as the default, so a hatch value without a case below still gives
        // a pattern.
        Qt::BrushStyle style = Qt::HorPattern;
        switch (brush->Hatch()) {
        case HS_VERTICAL: style = Qt::VerPattern; break;
        case HS_FDIAGONAL: style = Qt::FDiagPattern; break;
        case HS_BDIAGONAL: style = Qt::BDiagPattern; break;
        case HS_CROSS: style = Qt::CrossPattern; break;
        case HS_DIAGCROSS: style = Qt::DiagCrossPattern; break;
        default: break;
        }
        return QBrush(ToQColor(brush->Color()), style);
    }
    return QBrush(ToQColor(brush->Color()));
}

// Right and bottom are excluded: edges 10 and 30 give a width of 20, covering pixels 10 to 29.
QRect ToQRect(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Covers only the codes that combine a source image with the destination. On false, `mode` is left
// unset, so callers must test the result before using it.
bool RopMode(DWORD rop, QPainter::CompositionMode& mode)
{
    switch (rop) {
    // Source replaces the destination pixels, alpha included, where the painter's default mode
    // would blend them.
    case SRCCOPY: mode = QPainter::CompositionMode_Source; return true;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
    }
}

// Text with '&' prefixes: the shown text and where the underlined
// character sits (-1 for none). "&&" shows one ampersand.
QString StripPrefix(const QString& text, int* underline)
{
    QString out;
    out.reserve(text.size());
    *underline = -1;
    // The underline index counts characters already written to `out`, so it refers to the shown
    // text. "Save && E&xit" becomes "Save & Exit" with the underline at 8, the x. Only the first
    // marked character counts.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && *underline < 0)
                *underline = static_cast<int>(out.size());
        } else if (text[i] == u'&') {
            // A single ampersand at the very end marks nothing and is dropped.
            continue;
        }
        out += text[i];
    }
    return out;
}

// One line as shown. `underline` is an index into this line's text, not into the whole string; -1
// means none.
struct TextLine {
    QString text;
    int underline = -1;
};

// Breaks text into the lines DrawText shows: at line feeds, and with
// DT_WORDBREAK also between words so that each line fits `width`. A word
// wider than the line stands alone on its line.
std::vector<TextLine> LayoutLines(const QString& shown, int underline, const QFontMetrics& fm, int width, UINT format)
{
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        QString t = shown;
        // Each line break becomes exactly one space, so the length stays the same and the
        // underline index still points at its character.
        t.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.push_back({t, underline});
        return lines;
    }
    int start = 0;
    const int n = static_cast<int>(shown.size());
    // Running up to and including `n` makes empty text yield one empty line, and text ending in a
    // line feed a last empty one: "a\n" gives "a" and "".
    while (start <= n) {
        int end = static_cast<int>(shown.indexOf(u'\n', start));
        if (end < 0)
            end = n;
        QString para = shown.mid(start, end - start);
        // Dropping the carriage return at the end shifts no earlier character, so underline
        // positions stay right.
        if (para.endsWith(u'\r'))
            para.chop(1);
        const int paraStart = start;
        if (!(format & DT_WORDBREAK) || fm.horizontalAdvance(para) <= width) {
            // The underline position counts from the start of the whole text; it is kept only if
            // it falls in this line, then made relative to it.
            const int u = (underline >= paraStart && underline < paraStart + para.size()) ? underline - paraStart : -1;
            lines.push_back({para, u});
        } else {
            int pos = 0;
            const int len = static_cast<int>(para.size());
            // Greedy wrapping: each pass takes as many words as fit. With one unit per character
            // and a width of 8, "one two three" tries "one" (3), "one two" (7) and the whole (13),
            // so it breaks at 7 and leaves "three" for the next pass.
            while (pos < len) {
                int lineEnd = pos;
                int lastFit = -1;
                while (lineEnd <= len) {
                    int next = static_cast<int>(para.indexOf(u' ', lineEnd));
                    if (next < 0)
                        next = len;
                    // The break needs an earlier fit, so the first word is accepted even when too
                    // wide. That way each pass moves forward and the loop ends.
                    if (fm.horizontalAdvance(para.mid(pos, next - pos)) > width && lastFit >= 0)
                        break;
                    lastFit = next;
                    if (next >= len)
                        break;
                    lineEnd = next + 1;
                }
                const QString piece = para.mid(pos, lastFit - pos);
                const int abs = paraStart + pos;
                const int u = (underline >= abs && underline < abs + piece.size()) ? underline - abs : -1;
                lines.push_back({piece, u});
                pos = lastFit + 1;
                // Further spaces at the break are skipped so that the next line begins with a
                // word.
                while (pos < len && para[pos] == u' ')
                    ++pos;
            }
            // Empty text measures 0, so an empty paragraph comes here only when the width is
            // negative; the loop above then adds nothing, and this keeps its line.
            if (len == 0)
                lines.push_back({QString(), -1});
        }
        // Steps over the line feed. When `end` is `n` there was none, and the text is finished.
        start = end + 1;
        if (end == n)
            break;
    }
    return lines;
}

} // namespace

CDC::CDC() : m_impl(std::make_unique<Impl>()) {}

// An owned painter is ended while its bitmap is still in use here; a borrowed one only gets back
// the state it had before AttachDC.
CDC::~CDC()
{
    if (m_impl->owned)
        m_impl->owned->end();
    else if (m_impl->attached && m_impl->painter)
        m_impl->painter->restore();
}

// Binds a context to a borrowed painter, which must outlive it because the destructor restores it.
// With a null painter only the window and its font are taken over.
void AttachDC(CDC& dc, QPainter* painter, CWnd* wnd)
{
    CDC::Impl* d = dc.GetImpl();
    d->painter = painter;
    d->wnd = wnd;
    // A window without a font of its own leaves the dialog font set in Impl.
    if (wnd && wnd->GetFont())
        d->font = wnd->GetFont();
    if (painter) {
        painter->save();
        // Antialiasing is turned off so that one-pixel lines and edges fall on whole pixels.
        painter->setRenderHint(QPainter::Antialiasing, false);
        d->attached = true;
    }
}

// Null when the context only measures, so callers have to check.
QPainter* PainterOf(const CDC& dc) { return dc.GetImpl()->painter; }

// Only marks the context as a memory one; the argument is not used. There is nothing to draw on
// until a bitmap is selected.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_impl->memory = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // `painter` points into `owned` and has to be cleared with it. The memory flag stays, so
    // another bitmap can be selected later.
    if (m_impl->owned) {
        m_impl->owned->end();
        m_impl->owned.reset();
        m_impl->painter = nullptr;
    }
    m_impl->bitmap = nullptr;
    return TRUE;
}

// The context does not take ownership: the pen must live as long as it is selected, and the caller
// normally selects the returned one again when done. The brush and font versions work the same
// way.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = m_impl->pen;
    m_impl->pen = pen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_impl->brush;
    m_impl->brush = brush;
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_impl->font;
    m_impl->font = font;
    return old;
}

// Selecting a bitmap opens a painter on its image, and selecting null closes it. The first call
// returns null, which can be passed back later to release the bitmap.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_impl->bitmap;
    // A window's context keeps its painter; bitmaps go only into memory contexts.
    if (!m_impl->memory)
        return nullptr;
    // The old painter has to end first, since Qt allows one active painter per image and the same
    // bitmap may be selected again.
    if (m_impl->owned) {
        m_impl->owned->end();
        m_impl->owned.reset();
        m_impl->painter = nullptr;
    }
    m_impl->bitmap = bitmap;
    if (bitmap) {
        if (QImage* img = BitmapImage(*bitmap)) {
            m_impl->owned = std::make_unique<QPainter>(img);
            m_impl->painter = m_impl->owned.get();
        }
    }
    return old;
}

// Tries the stock number as a brush, a pen and then a font, relying on FromStock giving null for a
// number of another kind. The result is the previous object of the same kind, so a caller that
// knows the kind can cast it back.
CGdiObject* CDC::SelectStockObject(int stockObject)
{
    if (CBrush* b = CBrush::FromStock(stockObject))
        return SelectObject(b);
    if (CPen* p = CPen::FromStock(stockObject))
        return SelectObject(p);
    if (CFont* f = CFont::FromStock(stockObject))
        return SelectObject(f);
    return nullptr;
}

CFont* CDC::GetCurrentFont() const { return m_impl->font; }
CBrush* CDC::GetCurrentBrush() const { return m_impl->brush; }
CPen* CDC::GetCurrentPen() const { return m_impl->pen; }

// After the swap the parameter holds the old value, which is what gets returned; the other setters
// here do the same.
COLORREF CDC::SetTextColor(COLORREF color) { std::swap(m_impl->text, color); return color; }
COLORREF CDC::GetTextColor() const { return m_impl->text; }
COLORREF CDC::SetBkColor(COLORREF color) { std::swap(m_impl->bk, color); return color; }
COLORREF CDC::GetBkColor() const { return m_impl->bk; }
int CDC::SetBkMode(int mode) { std::swap(m_impl->bkMode, mode); return mode; }
int CDC::GetBkMode() const { return m_impl->bkMode; }
int CDC::SetStretchBltMode(int mode) { std::swap(m_impl->stretch, mode); return mode; }

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    QPainter* p = m_impl->painter;
    if (!p || !rect || !brush || brush->GetKind() == CBrush::Kind::Null)
        return;
    const QRect r = ToQRect(rect->left, rect->top, rect->right, rect->bottom);
    // A hatch brush paints only its lines, so in opaque mode the background colour goes down first
    // to fill the gaps.
    if (brush->GetKind() == CBrush::Kind::Hatched && m_impl->bkMode == OPAQUE)
        p->fillRect(r, ToQColor(m_impl->bk));
    p->fillRect(r, ToQBrush(brush));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    if (m_impl->painter && rect)
        m_impl->painter->fillRect(ToQRect(rect->left, rect->top, rect->right, rect->bottom), ToQColor(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Normalizing lets a negative width or height through as an area on the other side of the
    // starting point.
    if (m_impl->painter)
        m_impl->painter->fillRect(QRect(x, y, cx, cy).normalized(), ToQColor(color));
}

// Paints four strips one pixel thick inside the rectangle with the brush; the pen plays no part.
// For 0, 0, 10, 10 the bottom strip is row 9 and the right strip column 9.
void CDC::FrameRect(const RECT* rect, CBrush* brush)
{
    if (!rect || !brush)
        return;
    const CRect r(*rect);
    CRect edge(r.left, r.top, r.right, r.top + 1);
    FillRect(&edge, brush);
    edge.SetRect(r.left, r.bottom - 1, r.right, r.bottom);
    FillRect(&edge, brush);
    edge.SetRect(r.left, r.top, r.left + 1, r.bottom);
    FillRect(&edge, brush);
    edge.SetRect(r.right - 1, r.top, r.right, r.bottom);
    FillRect(&edge, brush);
}

void CDC::DrawFocusRect(const RECT* rect)
{
    if (!rect)
        return;
    CPen dots(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = SelectObject(&dots);
    // The null brush leaves what is inside the rectangle visible.
    CBrush* oldBrush = static_cast<CBrush*>(SelectStockObject(NULL_BRUSH));
    Rectangle(rect);
    // `dots` ends with this function, so the old pen must be selected again or the context would
    // keep a pointer to a destroyed pen.
    SelectObject(oldPen);
    SelectObject(oldBrush);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (!rect)
        return;
    const int x = rect->left, y = rect->top, cx = rect->right - rect->left, cy = rect->bottom - rect->top;
    // The top and left strips stop one pixel short, which gives the top right and bottom left
    // corners to the `bottomRight` colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    QPainter* p = m_impl->painter;
    if (!p)
        return TRUE;
    // An empty or reversed rectangle draws nothing but still counts as success.
    if (right - left < 1 || bottom - top < 1)
        return TRUE;
    const QPen pen = m_impl->Pen();
    if (pen.style() == Qt::NoPen) {
        const QBrush b = ToQBrush(m_impl->brush);
        // With no outline the filled area is one pixel smaller each way, as in GDI: 0, 0, 10, 10
        // fills pixels 0 to 8.
        if (b.style() != Qt::NoBrush)
            p->fillRect(QRect(left, top, right - left - 1, bottom - top - 1), b);
        return TRUE;
    }
    p->setPen(pen);
    p->setBrush(ToQBrush(m_impl->brush));
    // QPainter's outline reaches one pixel past the given width and height, hence the minus one:
    // 0, 0, 10, 10 passes a size of 9 and covers pixels 0 to 9.
    p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    QPainter* p = m_impl->painter;
    if (!p)
        return TRUE;
    p->setPen(m_impl->Pen());
    p->setBrush(ToQBrush(m_impl->brush));
    // Reduced by one for the same reason as in Rectangle, to keep the outline inside right and
    // bottom.
    p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

// The position lives in the context, not the painter, so it is tracked even when nothing can be
// drawn.
CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_impl->pos;
    m_impl->pos = CPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    const CPoint from = m_impl->pos;
    // Moved before the checks below, so the next LineTo starts here whether or not this one drew
    // anything.
    m_impl->pos = CPoint(x, y);
    QPainter* p = m_impl->painter;
    if (!p || (from.x == x && from.y == y))
        return TRUE;
    // The end point is left out: step one pixel back along the line.
    int ex = x, ey = y;
    // From (0, 5) to (10, 5) the drawn end is 9, so pixels 0 to 9 are set; from 10 back to 0 it is
    // 1.
    if (from.y == y)
        ex += x > from.x ? -1 : 1;
    else if (from.x == x)
        ey += y > from.y ? -1 : 1;
    p->setPen(m_impl->Pen());
    p->drawLine(QPoint(from.x, from.y), QPoint(ex, ey));
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const { return m_impl->pos; }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD rop)
{
    return StretchBlt(x, y, width, height, source, srcX, srcY, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, int srcWidth,
                     int srcHeight, DWORD rop)
{
    QPainter* p = m_impl->painter;
    if (!p)
        return FALSE;
    const QRect dest = QRect(x, y, width, height).normalized();
    // These codes need no source, so they are handled before `source` is looked at, and it may be
    // null for them.
    switch (rop) {
    case BLACKNESS: p->fillRect(dest, Qt::black); return TRUE;
    case WHITENESS: p->fillRect(dest, Qt::white); return TRUE;
    case PATCOPY: p->fillRect(dest, ToQBrush(m_impl->brush)); return TRUE;
    case PATINVERT:
    case DSTINVERT: {
        p->save();
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // XOR with white flips every colour bit, which inverts the destination; PATINVERT does the
        // same with the selected brush's colour.
        p->fillRect(dest, rop == DSTINVERT ? QBrush(Qt::white) : ToQBrush(m_impl->brush));
        p->restore();
        return TRUE;
    }
    default: break;
    }
    QPainter::CompositionMode mode;
    // RopMode comes first because it sets `mode`; an unknown code, or a source with no bitmap,
    // fails before the painter is changed.
    if (!RopMode(rop, mode) || !source || !source->m_impl->bitmap)
        return FALSE;
    const QImage* img = BitmapImage(*source->m_impl->bitmap);
    if (!img)
        return FALSE;
    const QRect src(srcX, srcY, srcWidth, srcHeight);
    p->save();
    p->setCompositionMode(mode);
    // Pixels are smoothed when scaled only in HALFTONE mode; the other stretch modes take the
    // nearest pixel.
    p->setRenderHint(QPainter::SmoothPixmapTransform, m_impl->stretch == HALFTONE);
    // A blit within one bitmap reads the pixels as they were, from a copy.
    if (p->device() == img)
        p->drawImage(dest, img->copy(src));
    else
        p->drawImage(dest, *img, src);
    p->restore();
    return TRUE;
}

void CDC::DrawBitmap(const CBitmap& bitmap, const RECT& dest)
{
    const QImage* img = BitmapImage(bitmap);
    if (!m_impl->painter || !img)
        return;
    // Save and restore keep the smoothing choice from affecting later drawing.
    m_impl->painter->save();
    m_impl->painter->setRenderHint(QPainter::SmoothPixmapTransform, m_impl->stretch == HALFTONE);
    m_impl->painter->drawImage(ToQRect(dest.left, dest.top, dest.right, dest.bottom), *img);
    m_impl->painter->restore();
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    // A bitmap is selected but no painter could be opened on it, so the pixel is written straight
    // into the bitmap.
    if (m_impl->bitmap && !m_impl->owned) {
        m_impl->bitmap->SetPixel(x, y, color);
        return color;
    }
    if (!m_impl->painter)
        return CLR_INVALID;
    // Filling one pixel through the painter honours its translation and clip.
    m_impl->painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
    return color;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Reads from the selected bitmap, so there is nothing to read before one is selected or after
    // DeleteDC.
    if (!m_impl->bitmap)
        return CLR_INVALID;
    return m_impl->bitmap->GetPixel(x, y);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    if (!rect)
        return 0;
    const QFont& font = m_impl->Font();
    const QFontMetrics fm(font);
    QString source = ToQString(text);
    // Tabs are replaced before StripPrefix runs, so the underline index already counts the added
    // spaces. Each tab is eight spaces wherever it stands, not a jump to a tab stop.
    if (format & DT_EXPANDTABS)
        source.replace(u'\t', QStringLiteral("        "));
    int underline = -1;
    const QString shown = (format & DT_NOPREFIX) ? source : StripPrefix(source, &underline);
    const int width = rect->right - rect->left;
    const std::vector<TextLine> lines = LayoutLines(shown, underline, fm, width, format);
    const int lineHeight = fm.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const TextLine& l : lines)
        widest = std::max(widest, static_cast<int>(fm.horizontalAdvance(l.text)));

    // Returns before a painter is needed, so a client context can measure. Left and top stay, and
    // the incoming width has already set the line breaks. `widest` comes from the full lines,
    // before any ellipsis.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    QPainter* p = m_impl->painter;
    int y = rect->top;
    // Vertical alignment applies to single-line text only. With a rectangle from 0 to 30 and a
    // line height of 16, centring starts at 7.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    if (!p)
        return height;
    p->save();
    // Intersecting keeps a clip that is already set on the painter, instead of widening it to this
    // rectangle.
    if (!(format & DT_NOCLIP))
        p->setClipRect(ToQRect(rect->left, rect->top, rect->right, rect->bottom), Qt::IntersectClip);
    p->setFont(font);
    p->setPen(ToQColor(m_impl->text));
    for (const TextLine& l : lines) {
        QString t = l.text;
        if (format & DT_END_ELLIPSIS)
            t = fm.elidedText(t, Qt::ElideRight, width);
        // Measured after shortening, so that centring and right alignment use the text really
        // drawn. Text wider than the rectangle gives a centred `x` left of it, and the clip cuts
        // both ends.
        const int w = fm.horizontalAdvance(t);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        // Only the area behind the text gets the background colour, not the rest of the rectangle.
        if (m_impl->bkMode == OPAQUE)
            p->fillRect(QRect(x, y, w, lineHeight), ToQColor(m_impl->bk));
        // QPainter places text by its baseline, so the ascent is added to the line's top.
        p->drawText(QPoint(x, y + fm.ascent()), t);
        // The ellipsis may have shortened the line, so the index is checked against the text as
        // drawn.
        if (l.underline >= 0 && l.underline < t.size()) {
            const int ux = x + fm.horizontalAdvance(t.left(l.underline));
            const int uw = fm.horizontalAdvance(t.mid(l.underline, 1));
            p->fillRect(QRect(ux, y + fm.ascent() + 1, uw, 1), ToQColor(m_impl->text));
        }
        y += lineHeight;
    }
    p->restore();
    return height;
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    QPainter* p = m_impl->painter;
    if (!p)
        return TRUE;
    const QFont& font = m_impl->Font();
    const QFontMetrics fm(font);
    const QString t = ToQString(text);
    p->save();
    p->setFont(font);
    // Moving the origin to (x, y) before rotating makes the text turn about its own starting
    // corner.
    p->translate(x, y);
    const LONG esc = m_impl->font ? m_impl->font->Log().lfEscapement : 0;
    // lfEscapement is in tenths of a degree counterclockwise, while Qt turns clockwise for
    // positive angles: 900 becomes -90 and the text runs upwards.
    if (esc != 0)
        p->rotate(-esc / 10.0);
    if (m_impl->bkMode == OPAQUE)
        p->fillRect(QRect(0, 0, fm.horizontalAdvance(t), fm.height()), ToQColor(m_impl->bk));
    p->setPen(ToQColor(m_impl->text));
    p->drawText(QPoint(0, fm.ascent()), t);
    p->restore();
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    // Font() may refresh the cached font even from this const method, since the cache sits behind
    // the Impl pointer.
    const QFont& font = m_impl->Font();
    const QString shown = ToQString(text);
    const QFontMetrics fm(font);
    int width = fm.horizontalAdvance(shown);
    // On a scaled desktop the text is drawn with the font at the screen's
    // pixel ratio, whose glyphs may be wider than the ratio times their
    // width here: the width is the wider of the two, so that a control
    // sized from it shows its caption whole at any scale.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // A font sized in points reports no pixel size and skips this. Example: at ratio 1.5 a 13
    // pixel font is measured at 20; a drawn width of 61 gives 40.67, rounded up to 41, which wins
    // over an unscaled 40.
    if (ratio > 1.0 && font.pixelSize() > 0) {
        QFont scaled(font);
        scaled.setPixelSize(static_cast<int>(std::ceil(font.pixelSize() * ratio)));
        const QFontMetricsF drawn(scaled);
        width = std::max(width, static_cast<int>(std::ceil(drawn.horizontalAdvance(shown) / ratio)));
    }
    return CSize(width, fm.height());
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags)
{
    if (!rect)
        return FALSE;
    CRect r(*rect);
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF hilite = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // Draws one ring a pixel thick on the sides asked for, then shrinks `r` so that the next ring
    // lies inside it. Bottom and right come last and take the corners they share.
    auto band = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_FLAT)
            tl = br = shadow;
        if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width(), 1, tl);
        if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height(), tl);
        if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        // Shrinks on all four sides, even those whose flag is not set.
        r.DeflateRect(1, 1);
    };
    // At most one outer and one inner ring are drawn, raised winning if both bits are set.
    // EDGE_RAISED on 0, 0, 20, 20 leaves 2, 2, 18, 18 for the middle and for BF_ADJUST.
    if (edge & BDR_RAISEDOUTER)
        band(light, dark);
    else if (edge & BDR_SUNKENOUTER)
        band(shadow, hilite);
    if (edge & BDR_RAISEDINNER)
        band(hilite, shadow);
    else if (edge & BDR_SUNKENINNER)
        band(dark, light);
    if (flags & BF_MIDDLE)
        FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state)
{
    if (!rect || type != DFC_BUTTON)
        return FALSE;
    CRect r(*rect);
    if (state & DFCS_BUTTONPUSH) {
        FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
        // A pressed button has two plain frames, one inside the other, in place of the raised
        // edge.
        if (state & DFCS_PUSHED) {
            FrameRect(&r, CBrush::FromSysColor(COLOR_3DDKSHADOW));
            r.DeflateRect(1, 1);
            FrameRect(&r, CBrush::FromSysColor(COLOR_BTNSHADOW));
        } else {
            DrawEdge(&r, EDGE_RAISED, BF_RECT | (state & DFCS_FLAT ? BF_FLAT : 0));
        }
        return TRUE;
    }
    // Check box or radio button: a white box with a mark.
    const int size = std::min(r.Width(), r.Height());
    // The box is a square on the shorter side, placed at the top left: a 20 by 13 area gives a 13
    // by 13 box.
    CRect box(r.left, r.top, r.left + size, r.top + size);
    FillSolidRect(&box, (state & DFCS_INACTIVE) ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    if (QPainter* p = m_impl->painter) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        if (state & DFCS_BUTTONRADIO) {
            p->fillRect(QRect(box.left, box.top, size, size), Qt::transparent);
            p->setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
            p->setBrush(Qt::white);
            // The half-pixel offset puts the one-pixel outline on pixel centres, so antialiasing
            // does not blur straight edges, and size - 1 keeps it within the box.
            p->drawEllipse(QRectF(box.left + 0.5, box.top + 0.5, size - 1, size - 1));
            if (state & DFCS_CHECKED) {
                p->setBrush(Qt::black);
                p->setPen(Qt::NoPen);
                // The dot spans 0.3 to 0.7 of the box, so it stays centred at any size.
                p->drawEllipse(QRectF(box.left + size * 0.3, box.top + size * 0.3, size * 0.4, size * 0.4));
            }
        } else {
            p->setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(box.left + 0.5, box.top + 0.5, size - 1, size - 1));
            if (state & DFCS_CHECKED) {
                p->setPen(QPen(Qt::black, 1.6));
                // The tick is two strokes meeting at (0.42, 0.72) of the box, given as fractions
                // so that it scales with it.
                p->drawLine(QPointF(box.left + size * 0.22, box.top + size * 0.5),
                            QPointF(box.left + size * 0.42, box.top + size * 0.72));
                p->drawLine(QPointF(box.left + size * 0.42, box.top + size * 0.72),
                            QPointF(box.left + size * 0.8, box.top + size * 0.28));
            }
        }
        p->restore();
    }
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    const CBitmap* bmp = IconBitmap(icon);
    const QImage* img = bmp ? BitmapImage(*bmp) : nullptr;
    // The result tells whether the icon has an image, not whether it was drawn: without a painter
    // the answer is still TRUE.
    if (!img)
        return FALSE;
    if (m_impl->painter)
        m_impl->painter->drawImage(QPoint(x, y), *img);
    return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    Impl& d = *m_impl;
    const CPoint old = d.viewportOrg;
    // Translations add up in the painter, so only the difference is applied: going from (10, 10)
    // to (30, 5) moves it by (20, -5).
    if (d.painter)
        d.painter->translate(x - old.x, y - old.y);
    d.viewportOrg = CPoint(x, y);
    return old;
}

int CDC::SaveDC()
{
    Impl& d = *m_impl;
    d.saved.push_back({d.pen, d.brush, d.font, d.text, d.bk, d.bkMode, d.stretch, d.pos});
    if (d.painter)
        d.painter->save();
    // The new depth, 1 for the first save, is the number RestoreDC takes to return to this state.
    return static_cast<int>(d.saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    Impl& d = *m_impl;
    // Negative values count back from the latest save: with three saved, -1 gives 3 and undoes
    // only the last. 0 falls below 1 and fails.
    const int depth = saved < 0 ? static_cast<int>(d.saved.size()) + saved + 1 : saved;
    if (depth < 1 || depth > static_cast<int>(d.saved.size()))
        return FALSE;
    // Pops the requested level as well as those above it, with one painter restore for each, so
    // the two stacks stay the same height.
    while (static_cast<int>(d.saved.size()) >= depth) {
        const SavedState s = d.saved.back();
        d.saved.pop_back();
        d.pen = s.pen; d.brush = s.brush; d.font = s.font; d.text = s.text; d.bk = s.bk;
        d.bkMode = s.bkMode; d.stretch = s.stretch; d.pos = s.pos;
        if (d.painter)
            d.painter->restore();
    }
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd)
{
    // A window that is not painting has a null painter here, so the context then only measures.
    AttachDC(*this, wnd && wnd->GetImpl() ? wnd->GetImpl()->painter : nullptr, wnd);
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd)
{
    // Passing no painter drops drawing by design; only the window's font is taken, for measuring.
    AttachDC(*this, nullptr, wnd);
}
