#pragma once
// Naming a web picture: the file name from the author's name field, the
// file it settles on in the picture folder, and the img tag that shows it.

#include "platform/core/CString.h"

enum class WebPictureFormat { Png = 0, Jpeg = 1 };

// The folder as pictures are written into it: slashes, no trailing one.
CString NormalizeWebPictureFolder(const CString& folder);

// The name field made a file name: trimmed, lower case, and every white
// space or punctuation character other than '.' and '-' turned into '_'.
CString CleanWebPictureStem(const CString& text);

// The file the stem names in the folder: blanks become '_'; the format's
// extension is added unless the stem already ends in it (in any case), and
// every other '.' of the stem becomes '_'. Empty for an empty stem.
CString WebPictureTarget(const CString& folder, const CString& stem, WebPictureFormat format);

// <img src="graphics/NAME" alt="ALT" title="ALT"/>, "../graphics/" for pages
// one folder down; the alt text is escaped for an attribute, and then every
// two blanks of the tag become one.
CString WebPictureTag(const CString& fileName, const CString& alt, bool rootPaths);

// The stored background colour: a hexadecimal number after an optional "0x";
// fallback when the text holds none.
COLORREF ParseWebPictureBackground(const CString& text, COLORREF fallback);
// The colour as it is stored: "0x%06x".
CString FormatWebPictureBackground(COLORREF colour);
