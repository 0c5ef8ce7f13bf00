/*
 * Cuts bitmap strips into pictures of one size, paints them with QPainter, and lets one picture
 * follow the mouse during a drag. Create sets the cell size that Add, Replace and SetImageCount
 * rely on, so it has to come first. The drag half keeps its state outside the lists, in one record
 * shared by the whole program: BeginDrag copies a picture into it, DragEnter puts that picture in
 * a floating label, DragMove places the label and EndDrag drops it. So one drag runs at a time,
 * whichever list began it.
 */
#include "platform/window/ImageList.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/Wnd.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <vector>

struct CImageList::Impl {
    int cx = 0;
    int cy = 0;
    bool valid = false;
    std::vector<QImage> images;
};

namespace {

// The image is held by value, so the drag picture stays intact if its list is changed or emptied
// meanwhile. The label lives from the first DragEnter to EndDrag.
struct DragState {
    QImage image;
    CPoint hotSpot;
    CWnd* lock = nullptr;
    QLabel* label = nullptr;
    bool dragging = false;
};

DragState& Drag()
{
    static DragState state;
    return state;
}

// Works on a 32-bit premultiplied copy, where the value 0 is a fully transparent pixel. Alpha is
// left out of the comparison: for the mask RGB(255, 0, 255) the key is 0x00FF00FF, so an opaque
// 0xFFFF00FF matches and becomes 0.
QImage Masked(const QImage& source, COLORREF mask, bool useMask)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!useMask)
        return img;
    const QRgb key = ToQColor(mask).rgb() & 0x00FFFFFFu;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == key)
                row[x] = 0;
    }
    return img;
}

} // namespace

CImageList::CImageList() : m_impl(std::make_unique<Impl>()) {}
CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int initial, int)
{
    // Add divides by the width, so a zero size must never be stored.
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_impl->cx = cx;
    m_impl->cy = cy;
    m_impl->images.clear();
    // A negative count would turn into a huge unsigned size here.
    m_impl->images.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    m_impl->valid = true;
    return TRUE;
}

int CImageList::Add(const CBitmap* bitmap, COLORREF mask)
{
    const QImage* img = bitmap ? BitmapImage(*bitmap) : nullptr;
    if (!m_impl->valid || !img)
        return -1;
    const int first = static_cast<int>(m_impl->images.size());
    // Whole cells only: a strip 50 wide with cells of 16 gives 3 pictures and its last 2 columns
    // are dropped. A strip narrower than one cell adds nothing and yields -1.
    const int count = img->width() / m_impl->cx;
    for (int i = 0; i < count; ++i)
        m_impl->images.push_back(Masked(img->copy(i * m_impl->cx, 0, m_impl->cx, m_impl->cy), mask, mask != CLR_INVALID));
    return count > 0 ? first : -1;
}

int CImageList::Add(HICON icon)
{
    const CBitmap* bmp = IconBitmap(icon);
    const QImage* img = bmp ? BitmapImage(*bmp) : nullptr;
    if (!m_impl->valid || !img)
        return -1;
    m_impl->images.push_back(img->scaled(m_impl->cx, m_impl->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return static_cast<int>(m_impl->images.size()) - 1;
}

BOOL CImageList::Replace(int index, const CBitmap* bitmap, COLORREF mask)
{
    const QImage* img = bitmap ? BitmapImage(*bitmap) : nullptr;
    if (!img || index < 0 || index >= GetImageCount())
        return FALSE;
    m_impl->images[static_cast<std::size_t>(index)] = Masked(img->copy(0, 0, m_impl->cx, m_impl->cy), mask, mask != CLR_INVALID);
    return TRUE;
}

BOOL CImageList::Remove(int index)
{
    // A negative index empties the list but leaves it valid, so Add still works with the same cell
    // size.
    if (index < 0) {
        m_impl->images.clear();
        return TRUE;
    }
    if (index >= GetImageCount())
        return FALSE;
    m_impl->images.erase(m_impl->images.begin() + index);
    return TRUE;
}

int CImageList::GetImageCount() const { return static_cast<int>(m_impl->images.size()); }

int CImageList::SetImageCount(int count)
{
    if (count < 0)
        return FALSE;
    QImage blank(m_impl->cx, m_impl->cy, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // Growing appends transparent pictures, shrinking drops them from the end. The result is a
    // success flag, not the count.
    m_impl->images.resize(static_cast<std::size_t>(count), blank);
    return TRUE;
}

CSize CImageList::GetImageSize() const { return CSize(m_impl->cx, m_impl->cy); }

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT) const
{
    if (!dc || index < 0 || index >= GetImageCount())
        return FALSE;
    if (QPainter* p = PainterOf(*dc))
        p->drawImage(QPoint(pt.x, pt.y), m_impl->images[static_cast<std::size_t>(index)]);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    m_impl->images.clear();
    m_impl->valid = false;
    return TRUE;
}

bool CImageList::IsValid() const { return m_impl->valid; }

BOOL CImageList::GetImage(int index, CBitmap& bitmap) const
{
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    SetBitmapImage(bitmap, m_impl->images[static_cast<std::size_t>(index)]);
    return TRUE;
}

BOOL CImageList::BeginDrag(int index, CPoint hotSpot)
{
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    DragState& d = Drag();
    d.image = m_impl->images[static_cast<std::size_t>(index)];
    d.hotSpot = hotSpot;
    d.dragging = true;
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* lockWindow, CPoint point)
{
    DragState& d = Drag();
    if (!d.dragging)
        return FALSE;
    d.lock = lockWindow;
    if (!d.label) {
        d.label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        d.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    d.label->setPixmap(QPixmap::fromImage(d.image));
    d.label->resize(d.image.size());
    // The label is placed before it is shown, so it does not flash up at its former position;
    // DragMove needs both the lock window and the label set by now.
    DragMove(point);
    d.label->show();
    return TRUE;
}

BOOL CImageList::DragMove(CPoint point)
{
    DragState& d = Drag();
    if (!d.dragging || !d.label)
        return FALSE;
    CPoint screen = point;
    // With a lock window the point counts from its top left corner. Window at (100, 50), point
    // (30, 20), hot spot (8, 8): the screen point is (130, 70) and the label goes to (122, 62).
    if (d.lock && d.lock->m_hWnd) {
        CRect r;
        d.lock->GetWindowRect(&r);
        screen.Offset(r.left, r.top);
    }
    d.label->move(screen.x - d.hotSpot.x, screen.y - d.hotSpot.y);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    DragState& d = Drag();
    if (d.label)
        d.label->hide();
    return TRUE;
}

void CImageList::EndDrag()
{
    DragState& d = Drag();
    if (d.label) {
        d.label->hide();
        // The event loop deletes the label later; clearing the pointer now makes the next
        // DragEnter build a new one.
        d.label->deleteLater();
        d.label = nullptr;
    }
    d.dragging = false;
    d.lock = nullptr;
}

BOOL CImageList::DragShowNolock(BOOL show)
{
    DragState& d = Drag();
    if (d.label)
        d.label->setVisible(show != FALSE);
    return TRUE;
}

bool CImageList::Dragging() { return Drag().dragging; }
