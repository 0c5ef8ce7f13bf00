/*
 * Loads a picture file into a box-sized bitmap and copies it into a window's device context.
 * DrawPictureFile leads the way: the loader fills a surface, the surface or a replayed metafile
 * becomes a CBitmap, and one BitBlt puts it at the origin from the options. The surface keeps
 * three bytes a pixel and the bitmap one DWORD a pixel, so the two converters have to agree on the
 * byte order.
 */
#include "ui/PictureDrawing.h"

#include "document/FileCloser.h"
#include "platform/core/FileSystem.h"
#include "platform/window/WaitCursor.h"
#include "platform/window/Metafile.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Clip art and pasted drawings are a few hundred kilobytes; a file beyond
// this is not read into memory.
constexpr std::int64_t kMaxMetafileBytes = 64 * 1024 * 1024;

// Reads the file a second time, because the records are needed here and not the loader's pixels.
// False when the file gives no bytes or the bitmap cannot be made; the caller then falls back on
// the surface.
bool PlaySurfaceMetafile(const CString& path, const PictureLoadOptions& options, CBitmap& bitmap)
{
    const std::vector<BYTE> bytes = ReadMetafileBytes(path);
    if (bytes.empty() || !bitmap.CreateBitmap(options.boxWidth, options.boxHeight, options.background)) {
        return false;
    }
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    CBrush hatch(HS_DIAGCROSS, RGB(0, 0, 0));
    CBrush* oldBrush = memory.SelectObject(&hatch);
    memory.SetBkMode(TRANSPARENT);
    const RECT box{0, 0, options.boxWidth, options.boxHeight};
    PlayMetafileBytes(memory, bytes, box);
    // Both old objects go back before the brush and the context are destroyed. The bitmap must
    // also be free of this context, since DrawPictureFile selects it into another one next.
    memory.SelectObject(oldBrush);
    memory.SelectObject(oldBitmap);
    return true;
}

} // namespace

std::vector<BYTE> ReadMetafileBytes(const CString& path)
{
    std::vector<BYTE> bytes;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
    if (!file) {
        return bytes;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        return bytes;
    }
    const long length = std::ftell(file.get());
    // A failed ftell gives -1 and is caught together with the empty file. The limit is tested
    // before the resize, so no more than 64 MiB is ever allocated.
    if (length <= 0 || length > kMaxMetafileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return bytes;
    }
    bytes.resize(static_cast<std::size_t>(length));
    // A short read counts as no read: callers test only for empty and would otherwise play a
    // truncated metafile.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        bytes.clear();
    }
    return bytes;
}

bool PlayMetafileBytes(CDC& dc, const std::vector<BYTE>& bytes, const RECT& box)
{
    return !bytes.empty() && PlayMetafile(dc, bytes.data(), bytes.size(), box);
}

void SurfaceToBitmap(const PictureSurface& surface, CBitmap& bitmap)
{
    bitmap.CreateBitmap(surface.Width(), surface.Height(), 0);
    std::vector<DWORD> pixels;
    pixels.reserve(static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height()));
    for (int y = 0; y < surface.Height(); ++y) {
        const BYTE* row = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x, row += 3) {
            // Each byte is widened before the shift. The bytes 0x12, 0x34, 0x56 become 0x00123456,
            // which BitmapToSurface takes apart in the same order.
            pixels.push_back((DWORD{row[0]} << 16) | (DWORD{row[1]} << 8) | DWORD{row[2]});
        }
    }
    bitmap.SetBits(pixels);
}

void BitmapToSurface(const CBitmap& bitmap, PictureSurface& surface)
{
    const CSize size = bitmap.GetBitmapDimension();
    if (!surface.Create(size.cx, size.cy, 0)) {
        return;
    }
    const std::vector<DWORD> pixels = bitmap.GetBits();
    // The loop below indexes one DWORD for each of cx * cy pixels, so a shorter vector must stop
    // here.
    if (pixels.size() < static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy)) {
        return;
    }
    std::size_t i = 0;
    for (int y = 0; y < size.cy; ++y) {
        BYTE* row = surface.Row(y);
        for (int x = 0; x < size.cx; ++x, row += 3, ++i) {
            row[0] = static_cast<BYTE>(pixels[i] >> 16);
            row[1] = static_cast<BYTE>(pixels[i] >> 8);
            row[2] = static_cast<BYTE>(pixels[i]);
        }
    }
}

bool DrawPictureFile(CDC& target, const CString& path, const PictureLoadOptions& options, int* errorShown)
{
    try {
        PictureSurface surface;
        PictureLoad load;
        {
            // The inner block ends the wait cursor as soon as loading is over, before the drawing.
            CWaitCursor wait;
            load = LoadPicture(path, options, surface, errorShown);
        }
        CBitmap bitmap;
        switch (load.result) {
        case PictureLoadResult::Nothing:
            return false;
        case PictureLoadResult::Metafile:
            if (!PlaySurfaceMetafile(path, options, bitmap)) {
                SurfaceToBitmap(surface, bitmap);
            }
            break;
        default:
            SurfaceToBitmap(surface, bitmap);
            break;
        }
        CDC memory;
        memory.CreateCompatibleDC(&target);
        CBitmap* old = memory.SelectObject(&bitmap);
        target.BitBlt(options.origin.x, options.origin.y, options.boxWidth, options.boxHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
