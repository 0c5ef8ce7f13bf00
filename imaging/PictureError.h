#pragma once
// Why a picture could not be drawn or measured. The decoders report the
// failure; each owner turns it into its own message text, or into none.

enum class PictureFailure {
    None,
    OpenFailed,        // the file cannot be opened (a GIF: nor read as one)
    Unreadable,        // not of its format, corrupt or truncated: no message
    DibNegativeSize,   // a bitmap stored top-down
    DibNoPalette,      // a bitmap without a colour table: not drawn, no message
    GifMemory,         // the canvas's row table cannot be had
    GifRowMemory,      // a further canvas row cannot be had
    GifRecordType,
    GifImageDesc,
    GifNotConfined,    // an image reaches beyond the logical screen
    GifLine,
    GifExtension,
    GifExtensionNext,
    GifClose,
};

struct PictureError {
    PictureFailure failure = PictureFailure::None;
    // GifLine only: whether the image is interlaced, the canvas row being
    // read, the image's left column and the rows read so far.
    bool interlaced = false;
    long row = 0;
    long column = 0;
    long count = 0;

    PictureError() = default;
    PictureError(PictureFailure f) : failure(f) {}
    bool Failed() const { return failure != PictureFailure::None; }
};
