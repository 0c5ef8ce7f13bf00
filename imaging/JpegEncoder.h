#pragma once
// Writing JPEG pictures through libjpeg.

#include "imaging/PictureSurface.h"

#include <cstdio>

// Writes the top-left width x height part of the surface as an RGB JPEG at
// the quality (baseline tables). False on any failure of the library or of a
// write; a part beyond the surface or an empty one fails too.
bool WriteJpeg(std::FILE* file, const PictureSurface& surface, int width, int height, int quality);
