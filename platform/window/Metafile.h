#pragma once
// Playing a metafile of either kind into a box of a device context; the kind
// is told by the bytes, never by a file's name.
//
// Enhanced metafiles are converted to SVG by the converter program in the
// program folder (lxr_emfsvg), in a process of its own with a time limit:
// the conversion library does not check its input, so a malformed file ends
// the converter, never the editor, and gives no picture.

#include "platform/core/CString.h"
#include "platform/window/DC.h"

#include <cstddef>

// Plays the metafile into `box`: a Windows metafile (placeable or plain) as
// PlayWindowsMetafile does, an enhanced one scaled from its bounds (edges
// included) onto the box and clipped to it. False, with nothing drawn, when the bytes are no
// metafile, `dc` draws nowhere, or the converter gives no drawing (it
// failed, crashed or ran out of time).
bool PlayMetafile(CDC& dc, const void* data, std::size_t size, const RECT& box);
// Only enhanced metafiles; false for anything else.
bool PlayEnhancedMetafile(CDC& dc, const void* data, std::size_t size, const RECT& box);

// The converter's time limit in milliseconds (5000 unless set); returns the
// one it replaces.
int SetMetafileConverterTimeLimit(int milliseconds);
// Tests run another converter (same arguments: input, output); an empty path
// restores the program folder's. Returns the one it replaces. Converted
// drawings are remembered by their bytes, so setting either forgets them.
CString SetMetafileConverter(const CString& path);
