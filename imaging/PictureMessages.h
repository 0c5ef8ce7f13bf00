#pragma once
// The messages the picture loader's owners and the size probes show for a
// failed picture. Each owner words them its own way; some failures are
// silent for every owner (a file that is no picture of its format, a bitmap
// without a colour table).

#include "imaging/PictureError.h"
#include "imaging/PictureFile.h"

#include "platform/core/CString.h"

enum class PictureOwner {
    Button,       // the editors' picture button
    Window,       // the picture window of the media and test editors
    Preview,      // the picture file dialog's preview
    RichText,     // the rich-text picture builder
    SizeProbe,    // GetImageSize
    SizeProbeHW,  // GetImageSizeHW
};

struct PictureMessage {
    bool shown = false; // false: the failure is silent for this owner
    CString text;
    UINT type = 0;      // message-box flags (button set and icon)
};

// The message of a failure of a picture of that format, named by `path`:
// the name the author knows it by (the course's own for a copy in its
// working folder).
PictureMessage PictureFailureMessage(PictureOwner owner, PictureFormat format, const PictureError& error,
                                     const CString& path);

// Shows the message, if there is one, through the program's message box.
// With errorShown given, it is shown only while *errorShown is 0 and sets it
// to 1 (the picture window's GIF close failure is shown every time).
void ShowPictureFailure(PictureOwner owner, PictureFormat format, const PictureError& error, const CString& path,
                        int* errorShown = nullptr);
