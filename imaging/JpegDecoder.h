#pragma once
// JPEG pictures through libjpeg: whole decodes into a row sink and header
// reads for the size. A file the library rejects, or whose pixel data is
// damaged or cut short, is unreadable: these never end the process.

#include "imaging/PictureRowSink.h"

#include <cstddef>
#include <cstdio>

// Decodes from the current position of the file (or from the bytes). The
// sink gets the library's default output: red, green and blue, or one grey
// byte for grey pictures. False when the picture is unreadable or the sink
// gave up.
bool DecodeJpeg(std::FILE* file, PictureRowSink& sink);
bool DecodeJpeg(const BYTE* data, std::size_t size, PictureRowSink& sink);

// Reads only the header; false leaves width and height alone.
bool ReadJpegSize(std::FILE* file, int& width, int& height);
