#pragma once
// How tall the pictures of an HTML fragment are, for test pages that reserve
// room for questions and answers whose texts hold pictures.

#include "platform/core/CString.h"

// The total height in pixels of the pictures in `html`: each picture's height
// attribute when it is at least 1, else the height of its file when the
// source lies in the site's graphics folder ("graphics/..." or
// "../graphics/...", read from `tempDir`, the course's working folder ending
// with '/'); -1 for such a file that cannot be read, 0 for any other source.
// A height attribute belongs to the picture of the last source before it.
int GetHtmlImgHeight(CString html, const CString& tempDir);
