#pragma once
// The picture size probes: the pixel size of a JPEG, PNG, GIF or BMP file
// from its header, without drawing it. Both outputs are -1 when the size
// cannot be read (an empty path, a metafile or any other extension, a file
// that is not of its format, a damaged header); a file that cannot be opened
// also shows a message, which names the file `shown` (as the author knows
// it: the course's own name for a copy in its working folder), or its path
// when that is empty. A bitmap stored top-down reports its negative height.

#include "platform/core/CString.h"

// The outputs in the order width, height.
void GetImageSize(const CString& path, int& width, int& height, const CString& shown = CString());

// The outputs in the order height, width, for the writers of img tags; its
// messages are worded as the file dialog's.
void GetImageSizeHW(const CString& path, int& height, int& width, const CString& shown = CString());
