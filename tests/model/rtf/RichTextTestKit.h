#pragma once
// Stand-ins for the rich-text control in tests of the conversions: the font
// tag reader as the filter's own font tags need it, the plain text the
// control shows of an RTF text, and the HTML it takes from it.

#include "model/rtf/BalanceHtml.h"
#include "model/rtf/CleanHtml.h"
#include "platform/core/CodePage.h"
#include "platform/rtf/RtfReader.h"

#include <cstdlib>
#include <string>

// Reads face="...", size="+n" or "n" and color="#rrggbb" as the filter
// writes them.
inline FontTagValues ReadFilterFontTag(const CString& tag, COLORREF colour) {
  FontTagValues v;
  v.colour = colour;
  auto value = [&](const char16_t* name, CString& out) {
    const int at = tag.Find(name);
    if (at < 0) return false;
    const int start = at + CString(name).GetLength();
    out = tag.Mid(start, tag.Find(u'"', start) - start);
    return true;
  };
  CString text;
  if ((v.faceFound = value(u"face=\"", text))) v.face = text;
  if ((v.sizeFound = value(u"size=\"", text))) {
    v.sizeStep = std::strtol(text.ToUtf8().c_str(), nullptr, 10);
    v.sizeAbsolute = !text.IsEmpty() && text[0] != u'+' && text[0] != u'-';
  }
  if ((v.colourFound = value(u"color=\"#", text))) {
    const unsigned long rgb = std::strtoul(text.ToUtf8().c_str(), nullptr, 16);
    v.colour = RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
  }
  return v;
}

// The text of an RTF text as the control shows it: paragraphs ended by
// CR LF, hidden text included.
inline CString PlainTextOfRtf(const CString& rtf) {
  const RtfReadResult r = ReadRtf(WideToMultiByte(CP_ACP, rtf.str()));
  std::u16string text;
  for (std::size_t i = 0; i < r.document.paragraphs.size(); ++i) {
    if (i) text += u"\r\n";
    for (const RtfRun& run : r.document.paragraphs[i].runs) text += run.text;
  }
  return CString(text);
}

// The HTML the control takes from the RTF a switch to HTML gives it.
inline CString HtmlOfRtf(const CString& rtf) { return BalanceHtml(PlainTextOfRtf(rtf)); }
