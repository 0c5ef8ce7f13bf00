#pragma once
// The error handling the PNG decoder and encoder give libpng, which must not
// return from its error callback: jump back to the decode or the write, which
// gives the picture up. Warnings are ignored.

#include <png.h>

[[noreturn]] inline void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

inline void OnPngWarning(png_structp, png_const_charp) {}
