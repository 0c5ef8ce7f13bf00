#pragma once
// Reading a picture group of rich text, as the rich-text control hands over
// a picture the author pasted: its size on the screen, its data, and the
// picture drawn at a chosen size for writing as a web picture.

#include "imaging/PictureSurface.h"

#include "platform/core/CString.h"

#include <vector>

enum class RtfPictureFormat { None, Png, Jpeg, Wmf, Emf };

struct RtfPictureData {
    RtfPictureFormat kind = RtfPictureFormat::None;
    std::vector<BYTE> data;
};

// The group's size in pixels: from \picwgoal and \pichgoal (twips), else
// from \picw and \pich (pixels for PNG and JPEG data, 0.01 mm for a
// metafile); a side the group does not give keeps the value passed in.
void ReadRtfPictureSize(const CString& group, int logPixelsX, int logPixelsY, int& width, int& height);

// The kind (\pngblip, \jpegblip, \wmetafile8 or \emfblip) and the bytes of the
// hexadecimal data: the hexadecimal digits of the group's own text, line
// breaks and blanks ignored, nested groups and control words skipped.
RtfPictureData ReadRtfPicture(const CString& group);

// Draws a PNG or JPEG picture stretched to width x height onto the
// background colour, which also shows through a PNG's transparent parts.
// False for a metafile (played by the window layer), unreadable data or an
// empty size.
bool RenderRtfPicture(const RtfPictureData& picture, int width, int height, COLORREF background, PictureSurface& out);
