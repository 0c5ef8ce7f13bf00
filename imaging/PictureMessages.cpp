/*
 * Chooses the words for a failed picture and shows them. ShowPictureFailure asks
 * PictureFailureMessage, which hands the failure to the function for the owner's wording; three
 * owners share the preview's. An empty PictureMessage has shown false and means silence, which is
 * how Unreadable and DibNoPalette end for every owner. The caller's errorShown flag, when given,
 * is the only state kept between calls.
 */
#include "imaging/PictureMessages.h"

#include "platform/core/MessageBox.h"

namespace {

// Resource strings: the picture cannot be opened, a top-down bitmap, a GIF
// that cannot be read.
constexpr UINT kIdsCannotOpen = 24402;
constexpr UINT kIdsBitmapSize = 24409;
constexpr UINT kIdsImageError = 24410;

CString Resource(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The resource text followed by a blank and the path.
CString ResourceWithPath(UINT id, const CString& path)
{
    // The resource text becomes part of the format string, so a percent sign in it would be read
    // as a conversion.
    CString text;
    text.Format((Resource(id) + u" %s").GetString(), path);
    return text;
}

// Lists the failures of GIF decoding itself. OpenFailed is left out although a GIF can report it
// too, so callers handle it before or apart from this test.
bool IsGifFailure(PictureFailure f)
{
    switch (f) {
    case PictureFailure::GifMemory:
    case PictureFailure::GifRowMemory:
    case PictureFailure::GifRecordType:
    case PictureFailure::GifImageDesc:
    case PictureFailure::GifNotConfined:
    case PictureFailure::GifLine:
    case PictureFailure::GifExtension:
    case PictureFailure::GifExtensionNext:
    case PictureFailure::GifClose:
        return true;
    default:
        return false;
    }
}

// The path follows the resource text directly, with no blank added, unlike in ResourceWithPath.
// All GIF failures share one text here.
PictureMessage ButtonMessage(const PictureError& error, const CString& path)
{
    if (error.failure == PictureFailure::OpenFailed) {
        return {true, Resource(kIdsCannotOpen) + path, MB_OK};
    }
    if (error.failure == PictureFailure::DibNegativeSize) {
        return {true, Resource(kIdsBitmapSize), MB_OK | MB_ICONINFORMATION};
    }
    if (IsGifFailure(error.failure)) {
        return {true, Resource(kIdsImageError), MB_OK};
    }
    return {};
}

// Only the open failure depends on the format: JPEG and BMP have their own wording, and the
// remaining formats share the default.
PictureMessage WindowMessage(PictureFormat format, const PictureError& error, const CString& path)
{
    switch (error.failure) {
    case PictureFailure::OpenFailed:
        switch (format) {
        case PictureFormat::Jpeg:
            return {true, CString(u"Unable to open file ") + path, MB_OK};
        case PictureFormat::Bmp:
            return {true, CString(u"File open error: ") + path, MB_OK};
        default:
            return {true, CString(u"file open error ") + path, MB_OK};
        }
    case PictureFailure::DibNegativeSize:
        return {true, CString(u"Unable to open bitmap - error 1"), MB_OK | MB_ICONINFORMATION};
    case PictureFailure::GifMemory:
    case PictureFailure::GifRowMemory:
    case PictureFailure::GifRecordType:
        return {true, CString(u"image error"), MB_OK};
    default:
        // The three GIF failures above have their own text; the other six share this one, and
        // whatever is left is silent.
        if (IsGifFailure(error.failure)) {
            return {true, CString(u"IDC_IMGERROR"), MB_OK};
        }
        return {};
    }
}

// The most detailed wording, with a separate text for each GIF failure. The format matters only
// for a bitmap that cannot be opened, which gets a fixed text instead of the resource.
PictureMessage PreviewMessage(PictureFormat format, const PictureError& error, const CString& path)
{
    CString text;
    switch (error.failure) {
    case PictureFailure::OpenFailed:
        if (format == PictureFormat::Bmp) {
            text.Format(u"Could not open file %s", path);
            return {true, text, MB_OK};
        }
        return {true, ResourceWithPath(kIdsCannotOpen, path), MB_OK};
    case PictureFailure::DibNegativeSize:
        return {true, CString(u" DIB too big "), MB_OK | MB_ICONINFORMATION};
    case PictureFailure::GifMemory:
        return {true, CString(u"Failed to allocate GIF memory required, aborted."), MB_OK};
    case PictureFailure::GifRowMemory:
        return {true, CString(u"Failed to allocate GIF memory required 3, aborted."), MB_OK};
    case PictureFailure::GifRecordType:
        return {true, CString(u"Error with GIF GetRecordType"), MB_OK};
    case PictureFailure::GifImageDesc:
        return {true, CString(u"Error with GIF GetImageDesc"), MB_OK};
    case PictureFailure::GifNotConfined:
        return {true, CString(u"GIF Image is not confined to screen dimension, aborted"), MB_OK};
    case PictureFailure::GifLine:
        // Only the interlaced text carries the position, so row, column and count need to be
        // filled in for that case alone.
        if (error.interlaced) {
            text.Format(u"Error at DGifGetLine j2=%ld, Col=%ld, count=%ld", error.row, error.column, error.count);
            return {true, text, MB_OK};
        }
        return {true, CString(u"Error at DGifGetLine"), MB_OK};
    case PictureFailure::GifExtension:
        return {true, CString(u"Error at DGifGetExtension"), MB_OK};
    case PictureFailure::GifExtensionNext:
        return {true, CString(u"Error at DGifGetExtensionNext"), MB_OK};
    case PictureFailure::GifClose:
        return {true, CString(u"Error at DGifCloseFile"), MB_OK};
    default:
        return {};
    }
}

// Speaks up for just two failures, opening the file and closing a GIF. A top-down bitmap or a
// damaged GIF line, which the preview reports, stays silent here.
PictureMessage SizeProbeMessage(const PictureError& error, const CString& path)
{
    if (error.failure == PictureFailure::OpenFailed) {
        return {true, Resource(kIdsCannotOpen) + path, MB_OK};
    }
    if (error.failure == PictureFailure::GifClose) {
        return {true, CString(u"IDC_IMGERROR"), MB_OK};
    }
    return {};
}

} // namespace

PictureMessage PictureFailureMessage(PictureOwner owner, PictureFormat format, const PictureError& error,
                                     const CString& path)
{
    // Has no default, so a compiler that warns about unhandled enumerators can point out a new
    // owner; a value outside the enum falls through to the silent message.
    switch (owner) {
    case PictureOwner::Button:
        return ButtonMessage(error, path);
    case PictureOwner::Window:
        return WindowMessage(format, error, path);
    case PictureOwner::SizeProbe:
        return SizeProbeMessage(error, path);
    case PictureOwner::Preview:
    case PictureOwner::RichText:
    case PictureOwner::SizeProbeHW:
        return PreviewMessage(format, error, path);
    }
    return {};
}

// The caller owns the flag and decides how long it lives; a null errorShown means the message is
// shown on each failure.
void ShowPictureFailure(PictureOwner owner, PictureFormat format, const PictureError& error, const CString& path,
                        int* errorShown)
{
    const PictureMessage message = PictureFailureMessage(owner, format, error, path);
    // Returns before the flag is touched, so a silent failure does not use up the one message, and
    // a later failure with a text is still shown.
    if (!message.shown) {
        return;
    }
    // This case neither reads nor sets the flag: it is shown even after another message, and it
    // does not silence the next one.
    const bool everyTime = owner == PictureOwner::Window && error.failure == PictureFailure::GifClose;
    if (errorShown != nullptr && !everyTime) {
        if (*errorShown != 0) {
            return;
        }
        *errorShown = 1;
    }
    // The flag is set before the box opens, so a load that fails with the same flag while the box
    // is up stays silent, the GIF close case aside.
    AfxMessageBox(message.text, message.type);
}
