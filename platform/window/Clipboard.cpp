/*
 * Carries registered formats, text, pictures and file lists between the program and Qt's
 * clipboard. Writing runs as a session: open, empty if the old contents should go, set the
 * formats, close. The setters gather everything in one pending QMimeData, and closing hands it
 * over in a single step, so readers see nothing new before then. Reading goes straight to the live
 * clipboard and needs no open session.
 */
#include "platform/window/Clipboard.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/OleDataObjectImpl.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <map>
#include <memory>

namespace {

constexpr UINT kFirstRegistered = 0xC000;

struct ClipboardState {
    // The two maps grow together and lose nothing, so the size of byName gives the next free
    // number.
    std::map<CString, UINT> byName;
    std::map<UINT, CString> byNumber;
    bool open = false;
    // Null until the writer sets or empties something; closing then leaves the clipboard as it
    // was.
    std::unique_ptr<QMimeData> pending;   // what the writer has set since opening
};

ClipboardState& TheClipboardState()
{
    static ClipboardState state;
    return state;
}

// The clipboard's type for a format: the two public rich formats under
// their usual types, the program's own under a private one.
QString MimeOf(UINT format)
{
    const CString name = GetClipboardFormatName(format);
    if (name.CompareNoCase(u"Rich Text Format") == 0)
        return QStringLiteral("text/rtf");
    if (name.CompareNoCase(u"HTML Format") == 0)
        return QStringLiteral("text/html");
    // Percent encoding keeps the type within ASCII: the name "My Format" ends as My%20Format.
    return QStringLiteral("application/x-norvale-") + QString::fromLatin1(QUrl::toPercentEncoding(ToQString(name)));
}

// The type under which the clipboard holds a format for reading: word
// processors offer rich text under any of three types.
QString ReadMimeOf(const QMimeData& data, UINT format)
{
    const QString mime = MimeOf(format);
    if (mime == QStringLiteral("text/rtf") && !data.hasFormat(mime))
        for (const QString& other : {QStringLiteral("application/rtf"), QStringLiteral("text/richtext")})
            if (data.hasFormat(other))
                return other;
    // Returned even when nothing matched, so that the caller's own hasFormat test fails in the
    // ordinary way.
    return mime;
}

QMimeData& Pending()
{
    ClipboardState& s = TheClipboardState();
    // A writer that sets a format without emptying first adds to what is there. The current
    // contents are copied in, because setMimeData replaces everything at once.
    if (!s.pending) {
        s.pending = std::make_unique<QMimeData>();
        if (const QMimeData* now = QGuiApplication::clipboard()->mimeData())
            for (const QString& f : now->formats())
                s.pending->setData(f, now->data(f));
    }
    return *s.pending;
}

const QMimeData* Current() { return QGuiApplication::clipboard()->mimeData(); }

} // namespace

UINT RegisterClipboardFormat(const char16_t* name)
{
    if (!name || !*name)
        return 0;
    ClipboardState& s = TheClipboardState();
    const CString key(name);
    auto it = s.byName.find(key);
    if (it != s.byName.end())
        return it->second;
    // The first name gets 0xC000, the second 0xC001. The standard formats have low numbers and do
    // not enter the maps.
    const UINT number = kFirstRegistered + static_cast<UINT>(s.byName.size());
    s.byName.emplace(key, number);
    s.byNumber.emplace(number, key);
    return number;
}

CString GetClipboardFormatName(UINT format)
{
    const auto& names = TheClipboardState().byNumber;
    auto it = names.find(format);
    return it == names.end() ? CString() : it->second;
}

BOOL OpenClipboard(CWnd*)
{
    EnsureToolkit();
    ClipboardState& s = TheClipboardState();
    // Sessions do not nest: a second open is refused until the first is closed.
    if (s.open)
        return FALSE;
    s.open = true;
    s.pending.reset();
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = TheClipboardState();
    if (!s.open)
        return FALSE;
    // An empty object, unlike null, makes closing clear the clipboard.
    s.pending = std::make_unique<QMimeData>();
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = TheClipboardState();
    if (!s.open)
        return FALSE;
    s.open = false;
    // The clipboard takes ownership of the data, so the pointer is released and left null.
    if (s.pending)
        QGuiApplication::clipboard()->setMimeData(s.pending.release());
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    EnsureToolkit();
    const QMimeData* data = Current();
    if (!data)
        return FALSE;
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return data->hasText() ? TRUE : FALSE;
    case CF_DIB:
    case CF_BITMAP: return data->hasImage() || MimeFormatData(*data, format, nullptr) ? TRUE : FALSE;
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
    case CF_HDROP: return MimeFormatData(*data, format, nullptr);
    // A number without a registered name is refused before a type is built from its empty name.
    default: return GetClipboardFormatName(format).IsEmpty() || !data->hasFormat(ReadMimeOf(*data, format)) ? FALSE : TRUE;
    }
}

BOOL SetClipboardData(UINT format, const std::vector<BYTE>& data)
{
    // Metafiles go first: they have no registered name, so the check below would refuse them, as
    // it does the other standard formats, which have setters of their own.
    if (TheClipboardState().open && (format == CF_ENHMETAFILE || format == CF_METAFILEPICT)) {
        Pending().setData(format == CF_ENHMETAFILE ? QStringLiteral("image/x-emf") : QStringLiteral("image/x-wmf"),
                          QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
        return TRUE;
    }
    if (!TheClipboardState().open || GetClipboardFormatName(format).IsEmpty())
        return FALSE;
    // The bytes are copied with their length, so zeros inside them survive.
    Pending().setData(MimeOf(format), QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    return TRUE;
}

BOOL GetClipboardData(UINT format, std::vector<BYTE>& data)
{
    // Cleared first, so a refusal leaves none of the caller's old bytes.
    data.clear();
    if (!IsClipboardFormatAvailable(format))
        return FALSE;
    if (format == CF_DIB || format == CF_METAFILEPICT || format == CF_ENHMETAFILE)
        return MimeFormatData(*Current(), format, &data);
    const QByteArray bytes = Current()->data(ReadMimeOf(*Current(), format));
    data.assign(bytes.begin(), bytes.end());
    return TRUE;
}

BOOL SetClipboardText(const CString& text)
{
    if (!TheClipboardState().open)
        return FALSE;
    Pending().setText(ToQString(text));
    return TRUE;
}

BOOL GetClipboardText(CString& text)
{
    text.Empty();
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return FALSE;
    text = CString(Current()->text().toStdU16String());
    return TRUE;
}

BOOL SetClipboardBitmap(const CBitmap& bitmap)
{
    const QImage* img = BitmapImage(bitmap);
    if (!TheClipboardState().open || !img)
        return FALSE;
    Pending().setImageData(*img);
    return TRUE;
}

BOOL GetClipboardBitmap(CBitmap& bitmap)
{
    if (!IsClipboardFormatAvailable(CF_DIB))
        return FALSE;
    // The availability test also accepts data that offers no ready image, so the image can still
    // be null here; the bitmap is then left as it was.
    const QImage img = qvariant_cast<QImage>(Current()->imageData());
    if (img.isNull())
        return FALSE;
    SetBitmapImage(bitmap, img);
    return TRUE;
}

BOOL SetClipboardFiles(const std::vector<CString>& paths)
{
    if (!TheClipboardState().open || paths.empty())
        return FALSE;
    QList<QUrl> urls;
    for (const CString& path : paths)
        urls.append(QUrl::fromLocalFile(ToQString(path)));
    Pending().setUrls(urls);
    return TRUE;
}

std::vector<CString> GetClipboardFiles()
{
    EnsureToolkit();
    const QMimeData* data = Current();
    return data ? MimeLocalFiles(*data) : std::vector<CString>();
}
