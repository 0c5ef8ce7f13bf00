#pragma once
// Writing a rendered picture as a web picture: an 8-bit palette PNG,
// optionally with its background colour transparent, or a JPEG at quality
// 100.

#include "imaging/PictureSurface.h"

#include "platform/core/CString.h"

enum class WebPictureWrite {
    Written,
    NotCreated,  // the file cannot be created: nothing was written
    Failed,      // the library or a write failed: the file at the path, if
                 // any, stays as it was and nothing else is left behind
};

// The palette: a picture of at most 256 colours keeps them exactly (its own
// palette, in the order the colours are first met, rows from the top, left
// to right); one of up to 512 keeps its 256 most frequent colours and maps
// the others to the nearest; one of more colours is mapped to a fixed
// palette of evenly spread colours and greys. With transparent set, the
// palette entry of the background colour (its nearest entry with the fixed
// palette) becomes index 0 and is written fully transparent.
WebPictureWrite WriteWebPng(const PictureSurface& surface, const CString& path, COLORREF background, bool transparent);

// The surface without its rightmost two columns and bottom two rows, as a
// baseline JPEG of quality 100.
WebPictureWrite WriteWebJpeg(const PictureSurface& surface, const CString& path);
