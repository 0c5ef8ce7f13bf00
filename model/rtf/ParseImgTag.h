#pragma once
// The attributes of an img tag kept as hidden text in rich text, as the way
// from HTML to rich text reads them to embed the picture.

#include "platform/core/CString.h"

struct ImgTagParts {
  // After "graphics/" in a src starting with "graphics/" or "../graphics/",
  // case kept; empty unless it is a plain file name (no folder, no "." or
  // "..", no control character), so that no path from pasted HTML leaves
  // the picture folder.
  CString fileName;
  CString heightText;
  CString widthText;
  // The other attributes, each written as name="value" and a blank (a bare
  // name and a blank, or just a blank for an empty name).
  CString other;
};

// Reads the tag text (from "img" on; "<" may precede it) up to its ">".
// Quotes protect blanks; the RTF escapes of the control's text are decoded
// (\'hh in Windows-1252, \uN and its fallback character, \\, \{, \}) and
// never count as quotes or delimiters. Returns 0 when the src holds
// "http://" (a picture on a web server), else 1.
int ParseImgTag(const CString& tag, ImgTagParts& parts);
