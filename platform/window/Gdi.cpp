/*
 * Backs GDI-style pens, brushes, fonts, bitmaps and icons with Qt. Pens, brushes and fonts only
 * record values here, and ToQColor and ToQFont turn such values into Qt objects, while a bitmap
 * holds a real QImage. Pictures come in through the load functions or SetBitmapImage, are brought
 * to one 32-bit premultiplied format, and are reached by drawing code through BitmapImage. Stock
 * objects, system brushes, decoded resources and icons sit in function-level statics, built on
 * first use and shared by callers, with a mutex guarding each cache that grows.
 */
#include "platform/window/Gdi.h"
#include "platform/window/GdiImpl.h"

#include "platform/core/Resources.h"
#include "platform/window/QtText.h"
#include "platform/window/WindowIcon.h"
#include "platform/window/WndImpl.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <map>
#include <mutex>
#include <string>
#include <string_view>

// An index without a case yields 0, which is also black, so a caller cannot tell an unknown index
// from COLOR_WINDOWTEXT.
COLORREF GetSysColor(int index)
{
    // One fixed, light scheme: the program paints its own look over it and
    // must look the same on every desktop.
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    // The menus' selection band: the highlight made darker, for white text
    // to read on it (7:1).
    case COLOR_MENUHILIGHT: return RGB(0, 90, 161);
    default: return 0;
    }
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        // The toolkit has to be up before the screen is asked for; with no primary screen the size
        // falls back to 1280 x 1024.
        EnsureToolkit();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect r = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
        return index == SM_CXSCREEN ? r.width() : r.height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

// The result is fully opaque, since a COLORREF brings no alpha. FromQColor drops alpha on the way
// back, so a translucent colour does not survive the round trip.
QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

// Pens and brushes.

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    m_style = style;
    // Widths of zero or less become 1, so Width() is at least 1 for any pen.
    m_width = width < 1 ? 1 : width;
    m_color = color;
    m_valid = true;
    return TRUE;
}

// The pens are built once and handed out by address: callers share them and must not delete the
// pointer, and a change to one shows for all its users.
CPen* CPen::FromStock(int stockObject)
{
    static CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    static CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    static CPen null(PS_NULL, 1, 0);
    switch (stockObject) {
    case WHITE_PEN: return &white;
    case BLACK_PEN: return &black;
    case NULL_PEN: return &null;
    default: return nullptr;
    }
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_kind = Kind::Solid;
    m_color = color;
    m_valid = true;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    m_kind = Kind::Hatched;
    m_hatch = hatch;
    m_color = color;
    m_valid = true;
    return TRUE;
}

// Only the kind changes; a colour or hatch from an earlier create call stays stored, so readers
// must check GetKind() first.
BOOL CBrush::CreateNullBrush()
{
    m_kind = Kind::Null;
    m_valid = true;
    return TRUE;
}

CBrush* CBrush::FromStock(int stockObject)
{
    static CBrush white(RGB(255, 255, 255));
    static CBrush ltgray(RGB(192, 192, 192));
    static CBrush gray(RGB(128, 128, 128));
    static CBrush dkgray(RGB(64, 64, 64));
    static CBrush black(RGB(0, 0, 0));
    static CBrush null;
    // No constructor makes a null brush, so this static's initialiser turns the default one into
    // it, exactly once even when threads race here.
    static const bool made = null.CreateNullBrush();
    (void)made;
    switch (stockObject) {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &ltgray;
    case GRAY_BRUSH: return &gray;
    case DKGRAY_BRUSH: return &dkgray;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &null;
    default: return nullptr;
    }
}

// Brushes are made on demand and kept for the whole run. A map does not move its nodes when it
// grows, so pointers given out earlier stay valid. An index unknown to GetSysColor gets a black
// brush.
CBrush* CBrush::FromSysColor(int index)
{
    static std::map<int, CBrush> brushes;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    auto it = brushes.find(index);
    if (it == brushes.end())
        it = brushes.try_emplace(index, GetSysColor(index)).first;
    return &it->second;
}

HBRUSH GetStockBrush(int stockObject) { return CBrush::FromStock(stockObject); }
HBRUSH GetSysColorBrush(int index) { return CBrush::FromSysColor(index); }

// Fonts.

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    // The whole struct is copied, so the caller's may go away afterwards. The face name must be
    // zero-terminated within its array, because ToQFont reads it up to the terminator.
    m_log = *logFont;
    m_valid = true;
    return TRUE;
}

// Converts tenths of a point to pixels, where adding 360, half of 720, rounds to nearest: 80 (8
// pt) gives (7680 + 360) / 720 = 11, stored as -11 to mean character height. A null face leaves
// the name empty, which ToQFont replaces with the dialog face.
BOOL CFont::CreatePointFont(int pointSizeTenths, const char16_t* face)
{
    LOGFONT lf;
    // 96 pixels per inch: pixels = points * 96 / 72.
    lf.lfHeight = -((pointSizeTenths * 96 + 360) / 720);
    // Stopping at LF_FACESIZE - 1 cuts a long name to 31 characters and keeps the last element
    // zero as the terminator.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirect(&lf);
}

// Returns the struct's size on success and 0 for a null target or an invalid font, leaving the
// target untouched.
int CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!logFont || !m_valid)
        return 0;
    *logFont = m_log;
    return static_cast<int>(sizeof(LOGFONT));
}

// The one dialog font: a face every Linux desktop has, at the pixel size
// that matches the 6 x 13 dialog base units.
static const char16_t kDialogFace[] = u"DejaVu Sans";
constexpr LONG kDialogFontHeight = -11;

CFont* GetDialogFont()
{
    static CFont font;
    // Runs once, on the first call. The copy loop has no bound of its own, so kDialogFace must
    // stay shorter than LF_FACESIZE; the zeroed array supplies the terminator.
    static const bool made = [] {
        LOGFONT lf;
        lf.lfHeight = kDialogFontHeight;
        for (int i = 0; kDialogFace[i]; ++i)
            lf.lfFaceName[i] = kDialogFace[i];
        return font.CreateFontIndirect(&lf) != FALSE;
    }();
    (void)made;
    return &font;
}

CFont* CFont::FromStock(int stockObject)
{
    switch (stockObject) {
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return GetDialogFont();
    default: return nullptr;
    }
}

// A null or deleted font falls back to the dialog font, so the result is usable either way. Width,
// escapement, orientation and character set are not carried into the QFont, so code that needs
// them must read the LOGFONT.
QFont ToQFont(const CFont* font)
{
    const LOGFONT& lf = (font && font->IsValid()) ? font->Log() : GetDialogFont()->Log();
    QFont f;
    const std::u16string face(lf.lfFaceName);
    f.setFamily(face.empty() ? ToQString(kDialogFace) : ToQString(face));
    // A negative height is the character height, a positive one the cell;
    // the toolkit's pixel size is the character height.
    LONG h = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight * 4 + 2) / 5;
    if (h == 0)
        h = -kDialogFontHeight;
    f.setPixelSize(static_cast<int>(h));
    // Weights shrink to two steps: 600 and up is bold, everything below is normal.
    f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Bitmaps.

struct CBitmap::Impl {
    QImage image;
};

CBitmap::CBitmap() : m_impl(std::make_unique<Impl>()) {}
// Defined here and not in the header because destroying the unique_ptr needs the complete Impl.
CBitmap::~CBitmap() = default;
// Moving takes the Impl away and leaves the source with a null m_impl, which the other methods
// dereference; a moved-from bitmap may only be destroyed or assigned to.
CBitmap::CBitmap(CBitmap&&) noexcept = default;
CBitmap& CBitmap::operator=(CBitmap&&) noexcept = default;

static QImage Normalised(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Looks the picture up by its bytes, not by its id, so two ids with equal content share one
// decoded image. If the resource is missing or does not decode, the bitmap keeps what it held, and
// the failure is not cached.
BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    const std::span<const BYTE> bytes = ResourceModule::Current().GetBitmap(resourceId);
    if (bytes.empty())
        return FALSE;
    // Every outline, tool bar and button loads the same few pictures again;
    // each is decoded once per content (a picture shares its pixels until
    // one side draws into them).
    static std::mutex lock;
    // The transparent comparator std::less<> lets find() take the string_view, so a cache hit does
    // not copy the bytes into a string.
    static std::map<std::string, QImage, std::less<>> decoded;
    const std::string_view key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (const auto it = decoded.find(key); it != decoded.end()) {
            m_impl->image = it->second;
            return TRUE;
        }
    }
    // Decoding runs without the lock, so a slow picture does not hold up other threads. Two
    // threads may then decode the same bytes; emplace keeps the first entry and both bitmaps are
    // still correct.
    if (!LoadFromMemory(bytes.data(), bytes.size()))
        return FALSE;
    const std::lock_guard<std::mutex> hold(lock);
    decoded.emplace(std::string(key), m_impl->image);
    return TRUE;
}

// Decodes into a local image first, so a failure returns FALSE with the current picture intact.
// LoadFromFile works the same way.
BOOL CBitmap::LoadFromMemory(const void* data, std::size_t size)
{
    QImage image;
    if (!image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size)))
        return FALSE;
    m_impl->image = Normalised(image);
    return TRUE;
}

BOOL CBitmap::LoadFromFile(const CString& path)
{
    QImage image;
    if (!image.load(ToQString(path)))
        return FALSE;
    m_impl->image = Normalised(image);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, COLORREF fill)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    m_impl->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    m_impl->image.fill(ToQColor(fill));
    return TRUE;
}

// Returns TRUE only if there was a picture to drop. The Impl stays, so the object can be loaded or
// created again.
BOOL CBitmap::DeleteObject()
{
    const bool had = !m_impl->image.isNull();
    m_impl->image = QImage();
    return had ? TRUE : FALSE;
}

bool CBitmap::IsValid() const { return !m_impl->image.isNull(); }

int CBitmap::GetBitmap(BITMAP* info) const
{
    if (!info || m_impl->image.isNull())
        return 0;
    info->bmType = 0;
    info->bmWidth = m_impl->image.width();
    info->bmHeight = m_impl->image.height();
    // Four bytes a pixel with no padding, so a width of 10 gives 40. bmBits stays null; pixels are
    // read through GetBits().
    info->bmWidthBytes = m_impl->image.width() * 4;
    info->bmPlanes = 1;
    info->bmBitsPixel = 32;
    info->bmBits = nullptr;
    return static_cast<int>(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const
{
    return CSize(m_impl->image.width(), m_impl->image.height());
}

COLORREF CBitmap::GetPixel(int x, int y) const
{
    const QImage& img = m_impl->image;
    // A null image is 0 x 0, so this check also covers an empty bitmap, which gives CLR_INVALID
    // for any position.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return CLR_INVALID;
    return FromQColor(QColor(img.pixel(x, y)));
}

void CBitmap::SetPixel(int x, int y, COLORREF color)
{
    QImage& img = m_impl->image;
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    // The colour is written fully opaque, where plain and premultiplied values are equal. Qt first
    // detaches an image shared with the LoadBitmap cache, so the cached copy keeps its pixels.
    img.setPixel(x, y, ToQColor(color).rgb());
}

std::vector<DWORD> CBitmap::GetBits() const
{
    const QImage img = m_impl->image.convertToFormat(QImage::Format_RGB32);
    std::vector<DWORD> bits;
    bits.reserve(static_cast<std::size_t>(img.width()) * static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The mask clears the top byte, so pure red reads as 0x00FF0000 and values can be compared
        // without regard to alpha.
        for (int x = 0; x < img.width(); ++x)
            bits.push_back(static_cast<DWORD>(row[x] & 0x00FFFFFFu));
    }
    return bits;
}

// Takes pixels in the order GetBits() returns them; in a bitmap 4 wide, x = 2 in row 1 is element
// 6. A short vector ends the writing early and leaves the remaining pixels as they were, and extra
// elements are ignored.
void CBitmap::SetBits(const std::vector<DWORD>& pixels)
{
    QImage& img = m_impl->image;
    const std::size_t w = static_cast<std::size_t>(img.width());
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            if (i >= pixels.size())
                return;
            // The top byte of the input is ignored and alpha is forced to 255, so the bitmap loses
            // any transparency in the pixels written.
            row[x] = 0xFF000000u | (pixels[i] & 0x00FFFFFFu);
        }
    }
}

BOOL CBitmap::SaveAsPng(const CString& path) const
{
    if (m_impl->image.isNull())
        return FALSE;
    return m_impl->image.save(ToQString(path), "PNG") ? TRUE : FALSE;
}

// Gives a writable pointer even for a const bitmap, so painting through it changes the bitmap
// itself. The image belongs to the bitmap's Impl and must not be used after that is gone.
QImage* BitmapImage(const CBitmap& bitmap)
{
    QImage& img = bitmap.GetImpl()->image;
    return img.isNull() ? nullptr : &img;
}

void SetBitmapImage(CBitmap& bitmap, const QImage& image)
{
    bitmap.GetImpl()->image = Normalised(image);
}

// Icons.

struct HICON__ {
    CBitmap bitmap;
};

// Draws in fixed coordinates for a 32 x 32 image. The painter ends when the function returns,
// before the caller copies the image. An id without its own case gets the plain window shape.
static void DrawStandardIcon(QImage& img, int id)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(ToQString(kDialogFace));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    switch (id) {
    case IDI_EXCLAMATION: {
        QPainterPath tri;
        tri.moveTo(16, 2);
        tri.lineTo(30.5, 29);
        tri.lineTo(1.5, 29);
        tri.closeSubpath();
        p.setPen(QPen(QColor(176, 120, 0), 1.5));
        p.setBrush(QColor(255, 200, 40));
        p.drawPath(tri);
        p.setPen(QColor(40, 30, 0));
        p.drawText(QRect(0, 8, 32, 22), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("!"));
        break;
    }
    case IDI_ASTERISK:
    case IDI_QUESTION: {
        p.setPen(QPen(QColor(20, 80, 160), 1.5));
        p.setBrush(QColor(60, 130, 220));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(Qt::white);
        f.setFamily(QStringLiteral("DejaVu Serif"));
        // The painter holds its own copy of the font, so the new family takes effect only when it
        // is set again.
        p.setFont(f);
        p.drawText(QRect(0, 1, 32, 30), Qt::AlignCenter, id == IDI_QUESTION ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case IDI_HAND: {
        p.setPen(QPen(QColor(150, 20, 20), 1.5));
        p.setBrush(QColor(220, 50, 50));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
    default: {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 5.5, 25, 21));
        p.fillRect(QRectF(4, 6, 24, 5), QColor(60, 130, 220));
        break;
    }
    }
}

HICON LoadStandardIcon(int standardId)
{
    static std::map<int, std::unique_ptr<HICON__>> icons;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    // Creates an empty slot for a new id, filled just below. The map owns the icon through a
    // pointer, so the handle stays the same for the whole run.
    auto& slot = icons[standardId];
    if (!slot) {
        // Drawing text needs Qt's application object, so the toolkit is started before any
        // painting.
        EnsureToolkit();
        slot = std::make_unique<HICON__>();
        QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so the area around the shape must be cleared first.
        img.fill(Qt::transparent);
        DrawStandardIcon(img, standardId);
        SetBitmapImage(slot->bitmap, img);
    }
    return slot.get();
}

// Caches by id and asks the resource module only on a miss, so an id keeps its first picture for
// the whole run. Failures are not stored, so a later call tries again. The lock covers decoding
// too, which gives each id a single handle.
HICON LoadIconResource(UINT resourceId)
{
    static std::map<UINT, std::unique_ptr<HICON__>> icons;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    auto it = icons.find(resourceId);
    if (it != icons.end())
        return it->second.get();
    const std::span<const BYTE> bytes = ResourceModule::Current().GetIcon(resourceId);
    if (bytes.empty())
        return nullptr;
    auto icon = std::make_unique<HICON__>();
    if (!icon->bitmap.LoadFromMemory(bytes.data(), bytes.size()))
        return nullptr;
    return icons.emplace(resourceId, std::move(icon)).first->second.get();
}

const CBitmap* IconBitmap(HICON icon) { return icon ? &icon->bitmap : nullptr; }

// Window icons: the icon's picture on the top-level widget, the icon itself
// remembered beside it.

namespace {
constexpr const char* kIconProperty = "lxrWindowIcon";

// Climbs from the window's widget to its top-level one, so a child window reaches its frame. Null
// when there is no handle, Impl or backend; both callers below check for that.
QWidget* TopWidgetOf(const CWnd& window)
{
    CWnd::Impl* impl = window.m_hWnd ? window.GetImpl() : nullptr;
    return impl && impl->backend ? impl->backend->Widget()->window() : nullptr;
}
} // namespace

// A null icon, or one without a picture, clears both the widget's icon and the stored handle,
// keeping the two in step. The handle is stored as a plain integer and is not owned, so the icon
// must outlive its use here.
void SetWindowIcon(CWnd& window, HICON icon)
{
    QWidget* top = TopWidgetOf(window);
    if (!top)
        return;
    const QImage* image = icon ? BitmapImage(icon->bitmap) : nullptr;
    top->setWindowIcon(image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
    top->setProperty(kIconProperty, QVariant::fromValue(reinterpret_cast<quintptr>(image ? icon : nullptr)));
}

HICON GetWindowIcon(const CWnd& window)
{
    const QWidget* top = TopWidgetOf(window);
    // A widget whose property was never set yields an invalid QVariant, which reads as 0 and so as
    // a null handle.
    return top ? reinterpret_cast<HICON>(top->property(kIconProperty).value<quintptr>()) : nullptr;
}
