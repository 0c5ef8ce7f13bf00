#pragma once
// The picture loader shared by the picture button, the picture window, the
// file dialog's preview and the rich-text picture builder: the decoder is
// picked by the extension, the picture is decoded into a surface of the
// owner's box, shrunk by integer sampling when it is larger, and the owner
// copies the surface into its window. Only the owner's settings differ.

#include "imaging/PictureError.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMessages.h"
#include "imaging/PictureSurface.h"

#include "platform/core/CString.h"

struct PictureLoadOptions {
    PictureOwner owner = PictureOwner::Preview;
    // The box the picture is drawn into, and where the window receives it.
    int boxWidth = 0;
    int boxHeight = 0;
    POINT origin;
    // The rich-text builder draws every pixel at the picture's own size.
    bool ownSize = false;
    COLORREF background = 0xFFFFFF;
    // Under the transparent parts of a PNG that names no background itself.
    COLORREF pngBackground = RGB(192, 192, 192);
    // What a GIF's transparent index shows.
    COLORREF gifTransparent = RGB(192, 192, 192);
    // How far a picture may exceed the box before it is shrunk; the picture
    // window lets it by 2 pixels, and then takes its JPEG and GIF ratios
    // against the box widened by as much.
    int tolerance = 0;
    // How the messages name the picture: as the author knows it (the
    // course's own name for a copy in its working folder); empty, by the
    // path it is loaded from.
    CString shownName;
};

// The settings of each owner, from its client rectangle.
// Button modes 2 and 5 show a 25-pixel swatch on the dialog colour; the
// box is inset by 3 pixels on every side.
PictureLoadOptions PictureButtonOptions(const RECT& client, int mode, COLORREF dialogColour);
// Window mode 2 is the 25-pixel swatch on the button face.
PictureLoadOptions PictureWindowOptions(const RECT& client, int mode, COLORREF buttonFace);
PictureLoadOptions PicturePreviewOptions(const RECT& client, COLORREF buttonFace);
PictureLoadOptions RichTextPictureOptions(COLORREF background, COLORREF buttonFace);

enum class PictureLoadResult {
    Nothing,     // nothing to copy: an empty path, a failure, or (rich text) no picture format
    Drawn,       // the surface holds the picture
    Background,  // an unknown extension: the surface holds the background only
    Metafile,    // a metafile: the surface holds the background, the window layer plays it
};

struct PictureLoad {
    PictureLoadResult result = PictureLoadResult::Nothing;
    PictureFormat format = PictureFormat::Unknown;
    PictureError error;
    // The picture's own size once it was read, else -1.
    int width = -1;
    int height = -1;
};

// Loads the picture at path into the surface as the owner's settings say,
// showing the owner's message for a failure (once in the owner's life when
// errorShown is given). On failure the surface is released.
PictureLoad LoadPicture(const CString& path, const PictureLoadOptions& options, PictureSurface& surface,
                        int* errorShown = nullptr);

// Whether the file at `path` is a picture the loader draws, as the file
// dialog's preview would: a JPEG, PNG, GIF or BMP by its extension whose
// data decode, or a metafile (which the window layer plays or converts)
// that is not empty. Shows no message.
bool ReadsAsPicture(const CString& path);
