#pragma once
// The drawing side of the picture loader for the picture button, the
// picture window and the file dialog's preview: the picture is decoded into
// a surface of the owner's box (the wait cursor shows meanwhile), a metafile
// is played into that box with the owner's brush selected, and the surface
// is copied into the owner's window at the owner's origin. A failure or an
// exception on the way draws nothing; the loader has already said why.

#include "imaging/PictureLoader.h"

#include "platform/window/DC.h"

#include <cstddef>
#include <vector>

// The bytes of a metafile file, read whole into memory; empty when the file
// cannot be read or is larger than a metafile from a clipboard or clip-art
// collection plausibly is.
std::vector<BYTE> ReadMetafileBytes(const CString& path);

// Plays a Windows or enhanced metafile, told apart by its bytes, into `box`
// of `dc` with the brush, pen and colours selected into `dc`. False when the
// bytes are no metafile of a kind the window layer can play.
bool PlayMetafileBytes(CDC& dc, const std::vector<BYTE>& bytes, const RECT& box);

// The surface as a bitmap of its size.
void SurfaceToBitmap(const PictureSurface& surface, CBitmap& bitmap);
// A bitmap's pixels as a surface of its size.
void BitmapToSurface(const CBitmap& bitmap, PictureSurface& surface);

// Draws the picture at `path` into `target` as `options` say. The metafile
// is played into the box at (0, 0) of the surface with a black diagonal
// cross-hatch brush selected, for records that fill without a brush of
// their own. True when anything was copied into the target.
bool DrawPictureFile(CDC& target, const CString& path, const PictureLoadOptions& options, int* errorShown);
