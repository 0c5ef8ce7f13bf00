#pragma once
// GIF pictures through giflib. Every image of the file is drawn in file order
// into one canvas of the logical screen, which starts out in the screen's
// background colour index; the colours then come from the last image's own
// colour map, else the global one.

#include "imaging/PictureError.h"
#include "imaging/PictureRowSink.h"

#include <cstdio>

// Decodes from the current position of the file into the sink (red, green,
// blue rows of the logical screen). Pixels of the transparent index show the
// transparent colour. The failure says which step failed: OpenFailed when
// the file is no GIF, the Gif... failures of the record loop, Unreadable when
// the file has no colour map or the sink gave up.
PictureError DecodeGif(std::FILE* file, COLORREF transparent, PictureRowSink& sink);

// Reads the logical screen's size. OpenFailed leaves width and height alone;
// GifClose comes with the size read.
PictureError ReadGifSize(std::FILE* file, int& width, int& height);
