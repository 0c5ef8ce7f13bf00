// The two conversions of the rich-text control: an element's HTML shown as
// rich text (through the RTF filter's tag reader, local pictures embedded)
// and the rich text back to HTML (pictures as img tags, new ones through
// the web-picture dialog, formats as tags through the filter, then tidied
// and made well formed).

#include "ui/Cedit2.h"

#include "document/CTovrin1Doc.h"
#include "imaging/RtfPictureGroup.h"
#include "model/elements/cFont.h"
#include "model/html/TagAttribute.h"
#include "model/rtf/BalanceHtml.h"
#include "model/rtf/RichTextConversion.h"
#include "platform/core/CodePage.h"
#include "platform/core/RoundHalfUp.h"
#include "platform/window/WaitCursor.h"
#include "ui/WebPictureLaunch.h"

#include <cmath>

namespace {

constexpr UINT IDS_RIGHT_TO_LEFT = 16028;
// The base size when the dialog has no font: 10 points.
constexpr int kFallbackBaseSize = 20;

int RightToLeft() {
  CString flag;
  return flag.LoadString(IDS_RIGHT_TO_LEFT) && flag == u"1" ? 1 : 0;
}

const LOGFONT* DialogFont(const Cedit2& control) {
  CWnd* dialog = control.GetParent();
  CFont* font = dialog ? dialog->GetFont() : nullptr;
  return font ? &font->Log() : nullptr;
}

// The course text font's markup, when the course has one.
struct CourseFont {
  bool present = false;
  CString face;
  long sizeStep = 0;
  CString otherTags;
  COLORREF colour = 0;
  int colourFound = 0, faceFound = 0, sizeFound = 0;
};

CourseFont ReadCourseFont(const CTovrin1Doc* doc) {
  CourseFont f;
  if (!doc || !doc->p_font) return f;
  f.present = true;
  // The font's text colour unless its markup names another.
  f.colour = doc->p_font->clrText;
  Cedit2::ParseFontTags(doc->p_font->szOpen, f.face, f.sizeStep, f.otherTags, f.colour, f.colourFound,
                        f.faceFound, f.sizeFound);
  return f;
}

RtfFilterSettings FilterSettings(int mode, int baseSize, COLORREF defaultColour) {
  RtfFilterSettings s;
  s.mode = mode;
  s.baseSize = baseSize;
  s.rightToLeft = RightToLeft();
  s.defaultColour = defaultColour;
  return s;
}

CleanHtmlDefaults CleanDefaults(const Cedit2& control) {
  CleanHtmlDefaults defaults;
  const CourseFont course = ReadCourseFont(control.p_ownerDoc);
  if (course.present) {
    if (course.faceFound) defaults.face = course.face;
    defaults.colour = course.colour;
    CString other = course.otherTags;
    other.MakeLower();
    defaults.bold = other.Find(u"<b>") >= 0;
    defaults.italic = other.Find(u"<i>") >= 0;
    defaults.underline = other.Find(u"<u>") >= 0;
  }
  return defaults;
}

}  // namespace

FontTagValues Cedit2::ReadFontTag(const CString& tag, COLORREF colour) {
  FontTagValues v;
  v.colour = colour;
  CString other;
  int colourFound = 0, faceFound = 0, sizeFound = 0;
  ParseFontTags(tag, v.face, v.sizeStep, other, v.colour, colourFound, faceFound, sizeFound);
  v.colourFound = colourFound != 0;
  v.faceFound = faceFound != 0;
  v.sizeFound = sizeFound != 0;
  // The face as the author wrote it, a list of faces whole; a size with no
  // sign is absolute.
  auto written = [&tag](const char16_t* name) {
    const TagAttributeValue at = FindTagAttribute(tag, name, UnclosedQuote::RunsToTagEnd);
    return at.start < 0 ? CString() : tag.Mid(at.start, at.length).Trim();
  };
  if (v.faceFound) v.face = written(u"face");
  const CString size = written(u"size");
  v.sizeAbsolute = v.sizeFound && !size.IsEmpty() && size[0] != u'+' && size[0] != u'-';
  return v;
}

CString Cedit2::PictToRtf(CString path, int& width, int& height, int& wantedWidth, int& wantedHeight) {
  RtfPictureSettings settings;
  settings.background = crBack;
  settings.logPixelsX = GetLogPixelsX();
  settings.logPixelsY = GetLogPixelsY();
  return MakeRtfPictureGroup(path, settings, width, height, wantedWidth, wantedHeight);
}

void Cedit2::HtmlToRtf() {
  CWaitCursor wait;
  const LOGFONT* font = DialogFont(*this);
  const int logPixels = GetLogPixelsY() > 0 ? GetLogPixelsY() : 96;
  const int height = font ? std::abs(static_cast<int>(font->lfHeight)) : 0;
  iBaseSize = height > 0 ? 2 * ((height * 72 + logPixels / 2) / logPixels) : kFallbackBaseSize;
  const CourseFont course = ReadCourseFont(p_ownerDoc);

  SetSel(0, 0);
  ApplyDefaultFormat(TRUE);
  // The filter takes the source text's size for 12 points and scales every
  // size to the base size from there: the source goes out at 12 points,
  // whatever the dialog's font, so the rich text shows at the course's size.
  CHARFORMAT twelvePoints;
  twelvePoints.dwMask = CFM_SIZE;
  twelvePoints.yHeight = 240;
  SetSel(0, -1);
  SetSelectionCharFormat(twelvePoints);
  SetSel(0, 0);
  const std::string rtf = StreamOutBytes(SF_RTF);
  ApplyDefaultFormat(FALSE);
  iBaseSize = RoundHalfUp(iBaseSize * std::pow(1.1, course.present ? course.sizeStep : 0));

  // The filter's default colour is the course text colour the default
  // format has just taken.
  SetSel(0, -1);
  const CString folder = p_ownerDoc ? p_ownerDoc->szTempDir : CString();
  if (!HtmlTextToRtf(rtf, FilterSettings(kHtmlToRtf, iBaseSize, crText), folder,
                     [this](const CString& path, int& w, int& h, int& ww, int& wh) {
                       return PictToRtf(path, w, h, ww, wh);
                     },
                     lstPict, szWork)) {
    // The element's HTML stays, as source: no text of an earlier run.
    ShowSource();
    return;
  }

  if (Cedit2Host* host = GetHost()) host->p_edit = this;
  szWork += u"\r\n";
  StreamInBytes(SF_RTF, WideToMultiByte(CP_ACP, szWork.str()));
  // A field with no words yet has no size of its own in the stream: what
  // the author types there takes the size the filter gives every text, so
  // that it comes back without size markup.
  CString shown = GetTextRange(0, -1);
  shown.Trim();
  if (shown.IsEmpty()) {
    CHARFORMAT baseSize;
    baseSize.dwMask = CFM_SIZE;
    baseSize.yHeight = iBaseSize * 10;
    SetSel(0, -1);
    SetSelectionCharFormat(baseSize);
    SetSel(0, 0);
  }
  iSilent = 1;
  RtfToHtml();
  iSilent = 0;

  SetBackgroundColor(FALSE, crBack);
  RequestResize();
}

void Cedit2::RtfToHtml() {
  SetSel(0, 0);
  const std::string rtf = StreamOutBytes(SF_RTF);
  szWork = MultiByteToWide(CP_ACP, rtf);
  CWaitCursor wait;
  iDpiX = GetLogPixelsX();
  iDpiY = GetLogPixelsY();
  if (iSilent) {
    RefreshPictureKeys(szWork, lstPict);
    return;
  }

  PictureTagSettings pictures;
  pictures.dpiX = iDpiX;
  pictures.dpiY = iDpiY;
  pictures.rootPaths = iRootPaths;
  pictures.newPicture = [this](const CString& group) {
    WebPictureRequest request;
    request.input = group;
    request.outFolder = p_ownerDoc ? p_ownerDoc->szTempDir : CString();
    request.rootPaths = iRootPaths != 0;
    request.parent = GetParent();
    WaitCursorPause pause;
    return GetWebPictureLauncher().Run(request).result;
  };
  szWork = RtfToHtmlText(rtf, lstPict, pictures,
                         FilterSettings(kRtfToHtml, iBaseSize, crText), CleanDefaults(*this), ReadFontTag);
  StreamInBytes(SF_RTF, WideToMultiByte(CP_ACP, szWork.str()));
  GetSourceText();
  szHtml = BalanceHtml(szHtml);
}

