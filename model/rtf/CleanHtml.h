#pragma once
// The tidying of the RTF filter's HTML-mode output (RTF whose text holds
// HTML tags) before it becomes an element's HTML: repeated effect tags
// dropped, font tags written only where face, colour or size leave the
// course's defaults (one open font element at a time), paragraphs closed,
// line ends between tags and font elements without text removed.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>

// What a font tag gives; a value counts only with its flag.
struct FontTagValues {
  CString face;  // as written, a list of faces whole
  long sizeStep = 0;  // with sizeAbsolute the size itself (1 to 7)
  bool sizeAbsolute = false;
  COLORREF colour = 0;
  bool faceFound = false;
  bool sizeFound = false;
  bool colourFound = false;
};

// Reads one font tag ("<font ...>"); a colour it does not know leaves
// `colour` as it was: the current one.
using FontTagReader = std::function<FontTagValues(const CString& tag, COLORREF colour)>;

struct CleanHtmlDefaults {
  // The face the page shows text of no font in (the course text font's),
  // never written; empty when the course names none.
  CString face;
  COLORREF colour = 0;
  // The course text font's markup sets them: its tags are never repeated.
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

CString CleanHtmlText(const CString& text, const CleanHtmlDefaults& defaults, const FontTagReader& readFont);
