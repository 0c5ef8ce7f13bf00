/*
 * Turns a picture path and an owner's settings into a filled surface and a record of how the load
 * went. LoadPicture picks the format, makes the box's surface and opens the file. DecodePicture
 * then sends bitmaps to DrawBitmap, which stretches them itself, and JPEG, PNG and GIF files
 * through a PictureSampler that their decoders feed row by row. With ownSize the surface is made
 * only once the picture's size is known. Failures come back as a PictureError; LoadPicture
 * releases the surface and shows the message, so ReadsAsPicture calls DecodePicture directly to
 * stay silent.
 */
#include "imaging/PictureLoader.h"

#include "imaging/Dib.h"
#include "imaging/DibPixels.h"
#include "imaging/GifDecoder.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureSampling.h"
#include "imaging/PngDecoder.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kSwatchWidth = 25;

// unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A rectangle turned inside out by the insets counts as empty: a button 4 pixels wide gives left 3
// and right 1, and the width -2 becomes 0.
PictureLoadOptions BoxOptions(PictureOwner owner, const RECT& box)
{
    PictureLoadOptions o;
    o.owner = owner;
    o.boxWidth = std::max<LONG>(box.right - box.left, 0);
    o.boxHeight = std::max<LONG>(box.bottom - box.top, 0);
    return o;
}

// The same test as in SamplingStep, so bitmaps and sampled pictures start shrinking at the same
// size. With a box of 100 and a tolerance of 2, a width of 102 is kept and 103 shrinks.
bool Shrinks(const PictureLoadOptions& o, int width, int height)
{
    return o.boxWidth + o.tolerance < width || o.boxHeight + o.tolerance < height;
}

// Bitmaps are not sampled but stretched: a bitmap larger than the box fills
// the whole box, as the system's stretch of a bitmap does.
PictureError DrawBitmap(std::FILE* file, const PictureLoadOptions& o, PictureSurface& surface, PictureLoad& load)
{
    const DibBlock dib = DibReadFile(file);
    if (dib.empty()) {
        return PictureFailure::Unreadable;
    }
    const LONG width = DibWidth(dib);
    const LONG height = DibHeight(dib);
    if (width < 0 || height < 0) {
        return PictureFailure::DibNegativeSize;
    }
    // Built only to learn whether the bitmap has its colours; the pixels below are read through
    // DibPixels.
    std::vector<COLORREF> palette;
    if (!DibCreatePalette(dib, palette)) {
        return PictureFailure::DibNoPalette;
    }
    DibPixels pixels;
    if (!pixels.Open(dib)) {
        return PictureFailure::Unreadable;
    }
    load.width = pixels.Width();
    load.height = pixels.Height();
    if (o.ownSize && !surface.Create(load.width, load.height, o.background)) {
        return PictureFailure::Unreadable;
    }
    int targetWidth = load.width;
    int targetHeight = load.height;
    // One side too large is enough to set both targets, so proportions are not kept: a 200 x 50
    // bitmap in a 100 x 100 box is drawn 100 x 100.
    if (!o.ownSize && Shrinks(o, load.width, load.height)) {
        targetWidth = o.boxWidth;
        targetHeight = o.boxHeight;
    }
    std::vector<BYTE> row;
    // The width comes from the file, so a row too large to allocate is reported as a failure
    // instead of throwing out of the loader.
    try {
        row.resize(static_cast<std::size_t>(load.width) * 3);
    } catch (const std::bad_alloc&) {
        return PictureFailure::Unreadable;
    }
    // A bitmap kept at its own size within the tolerance can still be larger than the surface, and
    // is then clipped. An empty box gives no rows or no columns, so the divisions by the targets
    // below never meet a zero.
    const int rows = std::min(targetHeight, surface.Height());
    const int columns = std::min(targetWidth, surface.Width());
    int readRow = -1;
    for (int y = 0; y < rows; ++y) {
        // Multiplied as long long, since row times height can exceed an int. With 300 rows shown
        // in 100, row 3 is taken from source row 9.
        const int source = static_cast<int>(static_cast<long long>(y) * load.height / targetHeight);
        // When 50 rows are stretched to 100, each source row serves two target rows and is read
        // once.
        if (source != readRow) {
            pixels.ReadRow(source, row.data());
            readRow = source;
        }
        BYTE* out = surface.Row(y);
        for (int x = 0; x < columns; ++x, out += 3) {
            const BYTE* in = row.data() + static_cast<std::size_t>(static_cast<long long>(x) * load.width / targetWidth) * 3;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return {};
}

PictureError DecodePicture(PictureFormat format, std::FILE* file, const PictureLoadOptions& o, PictureSurface& surface,
                           PictureLoad& load)
{
    if (format == PictureFormat::Bmp) {
        return DrawBitmap(file, o, surface, load);
    }
    PictureSampler::Box box;
    box.width = o.boxWidth;
    box.height = o.boxHeight;
    box.tolerance = o.tolerance;
    box.divisorPad = format == PictureFormat::Png ? 0 : o.tolerance;
    PictureSampler boxSampler(surface, box);
    // Both samplers are built, but a constructor only stores its settings; the surface is touched
    // by the chosen one alone, once the decoder calls Begin.
    PictureSampler ownSampler(surface, o.background);
    PictureSampler& sampler = o.ownSize ? ownSampler : boxSampler;
    PictureError error;
    switch (format) {
    case PictureFormat::Jpeg:
        error = DecodeJpeg(file, sampler) ? PictureError() : PictureError(PictureFailure::Unreadable);
        break;
    case PictureFormat::Png:
        error = DecodePng(file, o.pngBackground, sampler) ? PictureError() : PictureError(PictureFailure::Unreadable);
        break;
    case PictureFormat::Gif:
        error = DecodeGif(file, o.gifTransparent, sampler);
        break;
    default:
        error = PictureFailure::Unreadable;
        break;
    }
    // Begin stores the size before any row arrives, so a picture that fails later still reports
    // it; without Begin the -1 defaults stay.
    if (sampler.PictureWidth() > 0 || sampler.PictureHeight() > 0) {
        load.width = sampler.PictureWidth();
        load.height = sampler.PictureHeight();
    }
    return error;
}

} // namespace

PictureLoadOptions PictureButtonOptions(const RECT& client, int mode, COLORREF dialogColour)
{
    RECT box = client;
    const bool swatch = mode == 2 || mode == 5;
    // The swatch width is set before the insets, so the box ends up 25 - 6 = 19 pixels wide.
    if (swatch) {
        box.right = box.left + kSwatchWidth;
    }
    box.left += 3;
    box.top += 3;
    box.right -= 3;
    box.bottom -= 3;
    PictureLoadOptions o = BoxOptions(PictureOwner::Button, box);
    o.origin = POINT{2, 2};
    o.background = swatch ? dialogColour : 0xFFFFFF;
    return o;
}

PictureLoadOptions PictureWindowOptions(const RECT& client, int mode, COLORREF buttonFace)
{
    RECT box = client;
    if (mode == 2) {
        box.right = box.left + kSwatchWidth;
    }
    PictureLoadOptions o = BoxOptions(PictureOwner::Window, box);
    o.origin = POINT{2, 2};
    o.background = mode == 2 ? buttonFace : 0xFFFFFF;
    o.tolerance = 2;
    return o;
}

PictureLoadOptions PicturePreviewOptions(const RECT& client, COLORREF buttonFace)
{
    PictureLoadOptions o = BoxOptions(PictureOwner::Preview, client);
    o.background = buttonFace;
    return o;
}

// The box stays 0 x 0, because with ownSize the surface takes its size from the picture.
PictureLoadOptions RichTextPictureOptions(COLORREF background, COLORREF buttonFace)
{
    PictureLoadOptions o;
    o.owner = PictureOwner::RichText;
    o.ownSize = true;
    o.background = background;
    o.pngBackground = background;
    o.gifTransparent = buttonFace;
    return o;
}

PictureLoad LoadPicture(const CString& path, const PictureLoadOptions& options, PictureSurface& surface,
                        int* errorShown)
{
    PictureLoad load;
    surface.Release();
    if (path.IsEmpty()) {
        return load;
    }
    load.format = PictureFormatOf(path);
    const bool decodable = load.format == PictureFormat::Jpeg || load.format == PictureFormat::Png ||
                           load.format == PictureFormat::Gif || load.format == PictureFormat::Bmp;
    // An owner with a box gets its background surface before the file is opened, so unknown
    // formats and metafiles still have something to copy. With ownSize there is no size to make
    // one from, and the result stays Nothing.
    if (options.ownSize) {
        if (!decodable) {
            return load;
        }
    } else {
        if (!surface.Create(options.boxWidth, options.boxHeight, options.background)) {
            return load;
        }
        if (!decodable) {
            load.result = load.format == PictureFormat::Unknown ? PictureLoadResult::Background : PictureLoadResult::Metafile;
            return load;
        }
    }
    FileHandle file(OpenPictureFile(path));
    if (!file) {
        load.error = PictureFailure::OpenFailed;
    } else {
        load.error = DecodePicture(load.format, file.get(), options, surface, load);
    }
    if (load.error.Failed()) {
        // Drops a picture that may be only partly drawn. The result stays Nothing, while the
        // format, the error and any size read remain in load for the caller.
        surface.Release();
        ShowPictureFailure(options.owner, load.format, load.error,
                           options.shownName.IsEmpty() ? path : options.shownName, errorShown);
        return load;
    }
    load.result = PictureLoadResult::Drawn;
    return load;
}

bool ReadsAsPicture(const CString& path)
{
    const PictureFormat format = PictureFormatOf(path);
    if (path.IsEmpty() || format == PictureFormat::Unknown)
        return false;
    FileHandle file(OpenPictureFile(path));
    if (!file)
        return false;
    // Metafiles are not decoded here; one readable byte is enough to count as not empty.
    if (format == PictureFormat::Emf || format == PictureFormat::Wmf)
        return std::fgetc(file.get()) != EOF;
    // The decoders read the whole picture, sampled down into a small box.
    PictureLoadOptions options;
    options.boxWidth = 16;
    options.boxHeight = 16;
    PictureSurface surface;
    if (!surface.Create(options.boxWidth, options.boxHeight, options.background))
        return false;
    PictureLoad load;
    return !DecodePicture(format, file.get(), options, surface, load).Failed();
}
