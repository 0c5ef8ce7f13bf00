// Feeds arbitrary bytes to the HTML side of the rich-text conversions: the
// clipboard's text/html as a paste reads it, an img tag as the way to rich
// text reads it, the hidden tags and picture groups of a text, font markup
// as the control reads it, the filter's HTML-mode output as the clean-up
// reads it and as the balancing makes it well formed, and an HTML text in
// the control's RTF as the filter's tag reader reads it. Nothing may crash,
// touch memory it does not own, or take long; HTML alone passes the tag
// reader; a balanced text balanced again stays as it is.

#include "model/rtf/BalanceHtml.h"
#include "model/rtf/CleanHtml.h"
#include "model/rtf/HtmlFragment.h"
#include "model/rtf/ParseImgTag.h"
#include "model/rtf/RichTextPictures.h"
#include "model/rtf/RunRtfFilter.h"
#include "model/rtf/cPict.h"
#include "platform/core/CObList.h"
#include "platform/core/CodePage.h"
#include "ui/Cedit2.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Pictures(const CString& text) {
  CObList pictures;
  CString work = text;
  EmbedPictures(work, pictures, u"/nonexistent/", [](const CString& path, int& w, int& h, int& ww, int& wh) {
    w = 40;
    h = 20;
    if (ww < 0) ww = w;
    if (wh < 0) wh = h;
    return path.GetLength() % 2 ? CString(u"{\\pict\\pngblip\\picwgoal600\\pichgoal300 89504e47} ") : CString();
  });
  RefreshPictureKeys(work, pictures);
  PictureTagSettings settings;
  settings.newPicture = [](const CString& group) { return group.Left(12); };
  PicturesToTags(work, pictures, settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CString text = MultiByteToWide(CP_ACP, bytes);

  HtmlFormatToSource(bytes);
  Utf8ToEntities(bytes);

  ImgTagParts parts;
  ParseImgTag(text, parts);
  RtfPictureKey(text);
  Pictures(text);

  // The course text font's markup as the control reads it.
  CString face, other;
  long step = 0;
  COLORREF colour = 0;
  int colourFound = 0, faceFound = 0, sizeFound = 0;
  Cedit2::ParseFontTags(text, face, step, other, colour, colourFound, faceFound, sizeFound);

  CleanHtmlDefaults defaults;
  defaults.face = u"arial";
  defaults.bold = size % 2;
  CleanHtmlText(text, defaults, Cedit2::ReadFontTag);

  const CString balanced = BalanceHtml(text);
  if (BalanceHtml(balanced) != balanced) std::abort();

  // The text as the control holds HTML: its RTF through the tag reader.
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\pard\\f0\\fs20 ";
  rtf.append(bytes);
  rtf += "}";
  RtfFilterSettings settings;
  settings.mode = kHtmlToRtf;
  settings.baseSize = 20;
  settings.rightToLeft = size % 3 == 0;
  const RtfFilterOutcome outcome = RunRtfFilter(rtf, settings);
  // Text without RTF's own characters is HTML alone: whatever its tags
  // (blocks, lists, paragraphs), the filter gets through it.
  if (bytes.find_first_of("\\{}") == std::string_view::npos && bytes.find('\0') == std::string_view::npos &&
      !outcome.Succeeded())
    std::abort();
  return 0;
}
