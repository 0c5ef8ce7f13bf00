#pragma once
// Which decoder a picture file goes to, and opening it for reading.

#include "platform/core/CString.h"

#include <cstdio>

enum class PictureFormat { Unknown, Jpeg, Emf, Wmf, Bmp, Png, Gif };

// Decided by the extension alone, in any case: the text after the path's last
// '.' (the whole path when it has none) is "jpg" or "jpeg", "emf", "wmf",
// "bmp", "png" or "gif".
PictureFormat PictureFormatOf(const CString& path);

// Opens the picture for binary reading; paths handed over with backslashes
// as separators are taken with slashes. Null when it cannot be opened.
std::FILE* OpenPictureFile(const CString& path);
