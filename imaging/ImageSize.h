#pragma once
// The picture size probes: the pixel size of a JPEG, PNG, GIF or BMP file
// from its header, without drawing it. Both outputs are -1 when the size
// cannot be read (an empty path, a metafile or any other extension, a file
// that is not of its format, a damaged header); a file that cannot be opened
// also shows a message. A bitmap stored top-down reports its negative height.

#include "platform/core/CString.h"

// The outputs in the order width, height.
void GetImageSize(const CString& path, int& width, int& height);

// The outputs in the order height, width, for the writers of img tags; its
// messages are worded as the file dialog's.
void GetImageSizeHW(const CString& path, int& height, int& width);
