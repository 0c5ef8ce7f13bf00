/*
 * Draws metafiles into a device context. A Windows metafile is passed on to PlayWindowsMetafile;
 * an enhanced one is written to a temporary file, turned into SVG by a separate converter program
 * and rendered from that. Finished conversions are kept in one shared state, together with the
 * converter's path and time limit, and changing either setting empties them.
 */
#include "platform/window/Metafile.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WindowsMetafile.h"
#include "platform/window/WndImpl.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/core/UserFolders.h"
#include "platform/window/QtText.h"

#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <string_view>
#include <utility>

namespace {

// Bounds the SVG that is read back, not the metafile.
constexpr qint64 kMaxMetafile = 64LL * 1024 * 1024;
constexpr std::size_t kRemembered = 8;
// Counts the metafile's bytes: with 8 entries the keys take at most 32 MiB, the drawings not
// included.
constexpr std::size_t kLargestRemembered = 4 * 1024 * 1024;

struct ConverterState {
    int timeLimitMs = 5000;
    CString program;   // empty: the program folder's
    // The last drawings converted, newest last: painting the same picture
    // again starts no process.
    std::deque<std::pair<std::string, QByteArray>> remembered;
};

ConverterState& TheConverterState()
{
    static ConverterState state;
    return state;
}

// A new empty file in the temporary folder, removed when this goes away.
class TempFile {
public:
    TempFile()
    {
        std::string pattern = NativePath(GetTempFolder()) + "lxr-emf-XXXXXX";
        // mkstemp creates the file and writes the real name over the X's in `pattern`.
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            // Set only on success, so the destructor removes nothing but a file made here.
            m_path = pattern;
        }
    }
    ~TempFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool Ok() const { return !m_path.empty(); }
    QString Path() const { return QString::fromStdString(m_path); }
    CString Name() const { return CString(Path().toStdU16String()); }

private:
    std::string m_path;
};

// The SVG drawing of an enhanced metafile, empty when there is none.
QByteArray Convert(const void* data, std::size_t size)
{
    ConverterState& s = TheConverterState();
    // The whole content is the key, so two different pictures can never be taken for each other.
    const std::string key(static_cast<const char*>(data), size);
    for (const auto& [bytes, svg] : s.remembered)
        if (bytes == key)
            return svg;

    TempFile input;
    TempFile output;
    if (!input.Ok() || !output.Ok())
        return QByteArray();
    QFile in(input.Path());
    // The flush is checked too, so that a full disk is noticed before the converter starts.
    if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || in.write(static_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size) || !in.flush())
        return QByteArray();
    in.close();

    ProcessLaunch launch;
    launch.arguments = {s.program.IsEmpty() ? GetProgramFolder() + u"lxr_emfsvg" : s.program,
                        NotAnOption(input.Name()), NotAnOption(output.Name())};
    launch.wait = true;
    launch.timeLimitMs = s.timeLimitMs;
    launch.quiet = true;
    int exitCode = -1;
    QByteArray svg;
    // A failed start or a nonzero exit code leaves `svg` empty, which callers read as "no
    // drawing".
    if (StartProcess(launch, &exitCode) && exitCode == 0) {
        QFile out(output.Path());
        if (out.open(QIODevice::ReadOnly) && out.size() <= kMaxMetafile)
            svg = out.readAll();
    }
    // A file the converter cannot read is remembered too: it is not tried
    // again at every paint.
    if (size > kLargestRemembered)
        return svg;
    s.remembered.emplace_back(key, svg);
    // The ninth entry pushes out the first. A hit does not move its entry, so age counts from the
    // conversion.
    if (s.remembered.size() > kRemembered)
        s.remembered.pop_front();
    return svg;
}

} // namespace

int SetMetafileConverterTimeLimit(int milliseconds)
{
    // Failures are remembered as well; one caused by the former limit must not outlive it.
    TheConverterState().remembered.clear();
    return std::exchange(TheConverterState().timeLimitMs, milliseconds);
}

CString SetMetafileConverter(const CString& path)
{
    TheConverterState().remembered.clear();
    return std::exchange(TheConverterState().program, path);
}

bool PlayEnhancedMetafile(CDC& dc, const void* data, std::size_t size, const RECT& box)
{
    QPainter* painter = PainterOf(dc);
    if (!painter || MetafileKindOf(data, size) != MetafileKind::Emf)
        return false;
    // An empty box counts as drawn, and no process is started for it.
    if (box.right <= box.left || box.bottom <= box.top)
        return true;
    EnsureToolkit();
    const QByteArray svg = Convert(data, size);
    if (svg.isEmpty())
        return false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    // The drawing's size is the header's bounds, whose right and bottom
    // edges belong to the picture: the converter leaves those out.
    const QRectF view = renderer.viewBoxF();
    // Bounds from 0 to 99 give a width of 99; with 1 added, all 100 columns fit.
    renderer.setViewBox(QRectF(view.x(), view.y(), view.width() + 1, view.height() + 1));
    const QRectF target(box.left, box.top, box.right - box.left, box.bottom - box.top);
    painter->save();
    // Intersecting keeps the caller's clip in force, and restore brings it back unchanged.
    painter->setClipRect(target, Qt::IntersectClip);
    renderer.render(painter, target);
    painter->restore();
    return true;
}

bool PlayMetafile(CDC& dc, const void* data, std::size_t size, const RECT& box)
{
    // The bytes decide the format, not a file name; an unknown kind draws nothing and returns
    // false.
    switch (MetafileKindOf(data, size)) {
    case MetafileKind::Emf: return PlayEnhancedMetafile(dc, data, size, box);
    case MetafileKind::Wmf:
    case MetafileKind::PlaceableWmf: return PlayWindowsMetafile(dc, data, size, box);
    default: return false;
    }
}
