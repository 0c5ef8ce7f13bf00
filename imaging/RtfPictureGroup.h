#pragma once
// A picture file as a picture group of rich text, for element texts shown in
// the rich-text control: the picture is drawn pixel for pixel at its own
// size and carried as PNG data in hexadecimal, with the size it is to be
// shown at in twips:
//   {\pict\pngblip\picwgoal<W>\pichgoal<H> <hex>}
// followed by one blank.

#include "platform/core/CString.h"

struct RtfPictureSettings {
    // The control's background: under the picture and under the
    // transparent parts of a PNG.
    COLORREF background = 0xFFFFFF;
    // What a GIF's transparent index shows.
    COLORREF buttonFace = RGB(192, 192, 192);
    // The control's logical pixels per inch, for the sizes in twips.
    int logPixelsX = 96;
    int logPixelsY = 96;
};

// Builds the group of the JPEG, PNG, GIF or BMP file at path; empty for an
// empty path, any other extension, or a picture that cannot be drawn (its
// message is shown). width and height receive the picture's size. The wanted
// size is read and written back: -1 means not given; with one side given the
// other follows the picture's proportions, with none the picture's own size
// is taken; both come back as absolute values.
CString MakeRtfPictureGroup(const CString& path, const RtfPictureSettings& settings, int& width, int& height,
                            int& wantedWidth, int& wantedHeight);
