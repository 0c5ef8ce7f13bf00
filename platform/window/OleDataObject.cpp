/*
 * Answers requests for clipboard formats out of a toolkit QMimeData, converting on demand.
 * COleDataObject keeps a QMimeData of its own, filled by AttachClipboard, SetDataObjectMime or
 * SetMediaData, and its queries hand that to the helpers here. The Find helpers scan the offered
 * types in order and take the first that fits. MimeFormatData serves two calls: with a null buffer
 * it only tells whether a format is there, with a buffer it also fills it, except for CF_HDROP.
 */
#include "platform/window/OleDataObject.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/OleDataObjectImpl.h"
#include "platform/window/WindowsMetafile.h"
#include "platform/window/WndImpl.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <array>
#include <cstring>

namespace {

// Media types other programs offer metafiles under; the part before any
// ';' counts (the office programs add a Windows format name).
constexpr std::array<const char*, 6> kMetafileTypes = {
    "image/emf", "image/x-emf", "application/x-openoffice-emf",
    "image/wmf", "image/x-wmf", "application/x-openoffice-wmf",
};

bool IsMetafileType(const QString& type)
{
    // " Image/X-EMF; name=a" is compared as "image/x-emf".
    const QString base = type.section(u';', 0, 0).trimmed().toLower();
    for (const char* t : kMetafileTypes)
        if (base == QLatin1String(t))
            return true;
    return false;
}

// The first metafile offered whose bytes are of the wanted kind.
bool FindMetafile(const QMimeData& mime, bool enhanced, std::vector<BYTE>* data)
{
    for (const QString& type : mime.formats()) {
        if (!IsMetafileType(type))
            continue;
        const QByteArray bytes = mime.data(type);
        const MetafileKind kind = MetafileKindOf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The bytes decide, not the type: a Windows metafile offered as "image/emf" is passed over
        // when an enhanced one is wanted, and the search goes on to the next type.
        const bool match = enhanced ? kind == MetafileKind::Emf : (kind == MetafileKind::Wmf || kind == MetafileKind::PlaceableWmf);
        if (!match)
            continue;
        if (data)
            data->assign(bytes.begin(), bytes.end());
        return true;
    }
    return false;
}

// Whether a picture is offered that the toolkit reads, by its header only:
// the paste command asks this whenever the program is idle.
bool OffersPicture(const QMimeData& mime)
{
    if (mime.hasImage())
        return true;
    for (const QString& type : mime.formats()) {
        // Metafiles are left to FindMetafile, so one offered only under its own type does not also
        // count as a bitmap. FindPicture has the same test, and the two must agree.
        if (!type.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) || IsMetafileType(type))
            continue;
        QByteArray bytes = mime.data(type);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Only the header is checked, so a picture with a damaged body can be reported here and
        // still be refused by FindPicture, which decodes it.
        if (QImageReader(&buffer).canRead())
            return true;
    }
    return false;
}

// The first picture offered that the toolkit decodes.
QImage FindPicture(const QMimeData& mime)
{
    if (mime.hasImage()) {
        const QImage img = qvariant_cast<QImage>(mime.imageData());
        // An image that comes out null is not the end: the encoded types below still get their
        // turn.
        if (!img.isNull())
            return img;
    }
    for (const QString& type : mime.formats()) {
        if (!type.startsWith(QLatin1String("image/"), Qt::CaseInsensitive) || IsMetafileType(type))
            continue;
        const QByteArray bytes = mime.data(type);
        QImage img;
        if (!bytes.isEmpty() && img.loadFromData(bytes))
            return img;
    }
    return QImage();
}

// Writes the low `bytes` bytes of the value, lowest first: 0x1234 with two bytes becomes 0x34,
// 0x12. The buffer is not grown, so the caller sizes it beforehand.
void PutLe(std::vector<BYTE>& out, std::size_t at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

// A packed bitmap: 40-byte header, 32-bit rows from the bottom, no colour
// table.
std::vector<BYTE> PackedDib(const QImage& picture)
{
    // Four bytes a pixel make each row a multiple of four bytes long, so the rows need no padding
    // and w * 4 is the whole row.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const auto w = static_cast<std::size_t>(img.width());
    const auto h = static_cast<std::size_t>(img.height());
    // The vector starts zeroed, and the header fields not written below rely on that. A picture of
    // 3 by 2 takes 40 + 3 * 2 * 4 = 64 bytes.
    std::vector<BYTE> out(40 + w * h * 4);
    PutLe(out, 0, 40, 4);
    PutLe(out, 4, static_cast<std::uint32_t>(w), 4);
    PutLe(out, 8, static_cast<std::uint32_t>(h), 4);
    PutLe(out, 12, 1, 2);
    PutLe(out, 14, 32, 2);
    PutLe(out, 20, static_cast<std::uint32_t>(w * h * 4), 4);
    // A positive height in the header means the bottom row comes first. For 3 by 2, the picture's
    // row 0 goes to offset 40 + 1 * 12 = 52 and row 1 to offset 40.
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(out.data() + 40 + (h - 1 - y) * w * 4, img.constScanLine(static_cast<int>(y)), w * 4);
    return out;
}

// Plain text offered as such: the toolkit counts an address list as text
// too, but a list of files is not a name.
bool HasPlainText(const QMimeData& mime)
{
    for (const QString& type : mime.formats())
        if (type.section(u';', 0, 0).trimmed().compare(QLatin1String("text/plain"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::vector<CString> MimeLocalFiles(const QMimeData& mime)
{
    std::vector<CString> files;
    if (!mime.hasUrls())
        return files;
    for (const QUrl& url : mime.urls()) {
        // A file address naming another host is a network share, not a
        // local file.
        const QString host = url.host();
        if (!url.isLocalFile() || !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
            continue;
        // Percent escapes are decoded, so "%20" in the address is a space in the path.
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.isEmpty())
            files.emplace_back(path.toStdU16String());
    }
    return files;
}

BOOL MimeFormatData(const QMimeData& mime, UINT format, std::vector<BYTE>* data)
{
    // Cleared before the format is looked at, so a refusal leaves the buffer empty and not with an
    // earlier call's bytes.
    if (data)
        data->clear();
    switch (format) {
    case CF_HDROP: return MimeLocalFiles(mime).empty() ? FALSE : TRUE;
    case CF_ENHMETAFILE: return FindMetafile(mime, true, data) ? TRUE : FALSE;
    case CF_METAFILEPICT: return FindMetafile(mime, false, data) ? TRUE : FALSE;
    case CF_DIB:
    case CF_BITMAP: {
        // Without a buffer the picture is not decoded, which keeps the frequent availability
        // question cheap.
        if (!data)
            return OffersPicture(mime) ? TRUE : FALSE;
        const QImage img = FindPicture(mime);
        if (img.isNull())
            return FALSE;
        *data = PackedDib(img);
        return TRUE;
    }
    case CF_UNICODETEXT:
    case CF_TEXT: {
        if (!HasPlainText(mime))
            return FALSE;
        if (data) {
            const QString text = mime.text();
            if (format == CF_TEXT) {
                const QByteArray utf8 = text.toUtf8();
                data->assign(utf8.begin(), utf8.end());
            } else {
                // Two bytes for each UTF-16 unit, low byte first: "Hi" becomes 48 00 69 00. A
                // character outside the basic plane is two units and takes four bytes.
                data->resize(static_cast<std::size_t>(text.size()) * 2);
                for (qsizetype i = 0; i < text.size(); ++i)
                    PutLe(*data, static_cast<std::size_t>(i) * 2, text.at(i).unicode(), 2);
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

struct COleDataObject::Impl {
    QMimeData mime;
};

COleDataObject::COleDataObject() : m_impl(std::make_unique<Impl>()) {}
COleDataObject::~COleDataObject() = default;

// The object is cleared before the source is read, so `mime` must not be the object's own data: it
// would be empty by the time it is copied.
void SetDataObjectMime(COleDataObject& object, const QMimeData& mime)
{
    object.Clear();
    QMimeData& own = object.GetImpl()->mime;
    for (const QString& type : mime.formats())
        own.setData(type, mime.data(type));
    // A decoded image is held as a variant and not as bytes, so it is carried over separately from
    // the types copied in the loop.
    if (mime.hasImage())
        own.setImageData(mime.imageData());
}

QMimeData* DataObjectMimeCopy(const COleDataObject& object)
{
    auto* copy = new QMimeData;
    const QMimeData& own = object.GetImpl()->mime;
    for (const QString& type : own.formats())
        copy->setData(type, own.data(type));
    if (own.hasImage())
        copy->setImageData(own.imageData());
    return copy;
}

BOOL COleDataObject::AttachClipboard()
{
    // The clipboard belongs to the application object, so the toolkit has to be up before it is
    // asked for.
    EnsureToolkit();
    Clear();
    if (const QMimeData* now = QGuiApplication::clipboard()->mimeData())
        SetDataObjectMime(*this, *now);
    return IsEmpty() ? FALSE : TRUE;
}

void COleDataObject::SetMediaData(const std::string& mediaType, const std::vector<BYTE>& bytes)
{
    m_impl->mime.setData(QString::fromStdString(mediaType),
                         QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

void COleDataObject::Clear() { m_impl->mime.clear(); }

bool COleDataObject::IsEmpty() const { return m_impl->mime.formats().isEmpty(); }

BOOL COleDataObject::IsDataAvailable(UINT format) const { return MimeFormatData(m_impl->mime, format, nullptr); }

BOOL COleDataObject::GetData(UINT format, std::vector<BYTE>& data) const
{
    // MimeFormatData would answer TRUE here with an empty buffer, since for a file list it only
    // tells presence. The paths come from GetFileList.
    if (format == CF_HDROP) {
        data.clear();
        return FALSE;
    }
    return MimeFormatData(m_impl->mime, format, &data);
}

std::vector<CString> COleDataObject::GetFileList() const { return MimeLocalFiles(m_impl->mime); }

BOOL COleDataObject::GetBitmap(CBitmap& bitmap) const
{
    const QImage img = FindPicture(m_impl->mime);
    // Without a picture the caller's bitmap is left as it was, unlike GetText, which empties its
    // argument first.
    if (img.isNull())
        return FALSE;
    SetBitmapImage(bitmap, img);
    return TRUE;
}

BOOL COleDataObject::GetText(CString& text) const
{
    text.Empty();
    if (!HasPlainText(m_impl->mime))
        return FALSE;
    text = CString(m_impl->mime.text().toStdU16String());
    return TRUE;
}
