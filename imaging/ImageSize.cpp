/*
 * Finds a picture's pixel size by choosing a header reader for its format. Both public functions
 * go through Probe and differ in the order of their outputs and in the owner passed on for
 * messages.
 */
#include "imaging/ImageSize.h"

#include "imaging/Dib.h"
#include "imaging/GifDecoder.h"
#include "imaging/JpegDecoder.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMessages.h"
#include "imaging/PngDecoder.h"

namespace {

void Probe(const CString& path, PictureOwner owner, int& width, int& height, const CString& shown)
{
    const CString& named = shown.IsEmpty() ? path : shown;
    // Set before the first return, so a path or format that is turned away leaves -1 in both
    // outputs.
    width = -1;
    height = -1;
    if (path.IsEmpty()) {
        return;
    }
    const PictureFormat format = PictureFormatOf(path);
    if (format != PictureFormat::Jpeg && format != PictureFormat::Png && format != PictureFormat::Gif &&
        format != PictureFormat::Bmp) {
        return;
    }
    std::FILE* file = OpenPictureFile(path);
    if (file == nullptr) {
        ShowPictureFailure(owner, format, PictureFailure::OpenFailed, named);
        return;
    }
    switch (format) {
    case PictureFormat::Jpeg:
        ReadJpegSize(file, width, height);
        break;
    case PictureFormat::Png:
        ReadPngSize(file, width, height);
        break;
    case PictureFormat::Gif: {
        const PictureError error = ReadGifSize(file, width, height);
        // A failure to close still comes with a valid size, so width and height are kept here.
        ShowPictureFailure(owner, format, error, named);
        break;
    }
    default: {
        const DibBlock dib = DibReadHeader(file);
        if (!dib.empty()) {
            width = static_cast<int>(DibWidth(dib));
            height = static_cast<int>(DibHeight(dib));
        }
        break;
    }
    }
    // The one place the file is closed, so no case above may return early.
    std::fclose(file);
}

} // namespace

void GetImageSize(const CString& path, int& width, int& height, const CString& shown)
{
    Probe(path, PictureOwner::SizeProbe, width, height, shown);
}

void GetImageSizeHW(const CString& path, int& height, int& width, const CString& shown)
{
    // Probe takes width first; the arguments are matched by meaning, not by this function's
    // parameter order.
    Probe(path, PictureOwner::SizeProbeHW, width, height, shown);
}
