// What a paste or a drop brings into the rich-text control: rich text and
// text as the control takes them, the HTML of web pages and plain text as
// HTML source, pictures and picture files as pictures of the rich text.

#include "ui/Cedit2.h"

#include "model/rtf/HtmlFragment.h"
#include "platform/core/CodePage.h"
#include "platform/window/Clipboard.h"
#include "platform/window/WaitCursor.h"
#include "ui/RichClipboardFormats.h"

#include <string_view>

namespace {

bool Offered(const COleDataObject* data, UINT format) {
  return data ? data->IsDataAvailable(format) != FALSE : IsClipboardFormatAvailable(format) != FALSE;
}

bool IsRichEditFormat(UINT format) {
  const RichClipboardFormats& f = GetRichClipboardFormats();
  return format == f.rtf || format == f.richEditObjects || format == CF_TEXT || format == CF_UNICODETEXT;
}

// A bitmap and nothing the control would rather take as a picture: the
// control embeds it itself.
bool OnlyBitmap(const COleDataObject* data, UINT asked) {
  if (asked != 0 && asked != CF_DIB && asked != CF_BITMAP) return false;
  if (!Offered(data, CF_DIB) && !Offered(data, CF_BITMAP)) return false;
  return !(data && !data->GetFileList().empty()) && !Offered(data, CF_ENHMETAFILE) && !Offered(data, CF_METAFILEPICT);
}

// Pasted source: what is pasted without its trailing white space, as
// plain text in place of the selection.
void ReplaceWithSource(Cedit2& edit, CString source) {
  source.TrimRight();
  edit.szHtml = source;
  edit.ReplaceSel(edit.szHtml, TRUE);
}

}  // namespace

std::string Cedit2::Utf8ToEntities(const BYTE* bytes, std::size_t length) {
  return ::Utf8ToEntities(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

HRESULT Cedit2::QueryAcceptData(COleDataObject* data, UINT* format, BOOL reallyPaste) {
  if (!reallyPaste) return S_OK;
  iFixSource = 0;
  const RichClipboardFormats& f = GetRichClipboardFormats();
  const UINT asked = format ? *format : 0;
  if (asked != 0) {
    if (IsRichEditFormat(asked) || (IsRichMode() && OnlyBitmap(data, asked))) return S_OK;
    DoPaste(data, asked);
    return S_FALSE;
  }
  if (IsClipboardFormatAvailable(f.rtf)) {
    if (format) *format = f.rtf;
    return S_OK;
  }
  if (IsClipboardFormatAvailable(f.richEditObjects)) {
    if (format) *format = f.richEditObjects;
    return S_OK;
  }
  if (Offered(data, CF_UNICODETEXT) || Offered(data, CF_TEXT)) {
    if (format) *format = CF_TEXT;
    // The text offered: the clipboard's on a paste, the dropped one on a
    // drop.
    CString text;
    if (data && data->GetText(text))
      ReplaceWithSource(*this, text);
    else
      PasteHtmlFragment(CF_TEXT);
    return S_FALSE;
  }
  if (IsClipboardFormatAvailable(f.html)) {
    if (format) *format = f.html;
    PasteHtmlFragment(f.html);
    return S_FALSE;
  }
  if (IsRichMode() && OnlyBitmap(data, 0)) {
    if (format) *format = CF_DIB;
    return S_OK;
  }
  DoPaste(data, 0);
  return S_FALSE;
}

void Cedit2::DoPaste(COleDataObject* data, UINT format) {
  CWaitCursor wait;
  if (!IsRichMode()) {
    PasteHtmlFragment(format);
    return;
  }
  COleDataObject clipboard;
  if (!data) {
    clipboard.AttachClipboard();
    data = &clipboard;
  }
  auto wants = [&](UINT f) { return (format == 0 || format == f) && data->IsDataAvailable(f); };
  std::vector<BYTE> bytes;
  const std::vector<CString> files = format == 0 || format == CF_HDROP ? data->GetFileList() : std::vector<CString>();
  if (!files.empty()) {
    // Picture files: each one drawn as a picture at its own size.
    std::string groups;
    for (const CString& path : files) {
      int width = -1, height = -1, wantedWidth = -1, wantedHeight = -1;
      groups += WideToMultiByte(CP_ACP, PictToRtf(path, width, height, wantedWidth, wantedHeight).str());
    }
    if (!groups.empty()) StreamInBytes(SF_RTF | SFF_SELECTION, "{\\rtf1 " + groups + "}");
  } else if (wants(CF_ENHMETAFILE) && data->GetData(CF_ENHMETAFILE, bytes)) {
    RtfPicture p;
    p.kind = RtfPictureKind::Emf;
    p.data.assign(bytes.begin(), bytes.end());
    InsertPicture(p);
  } else if (wants(CF_METAFILEPICT) && data->GetData(CF_METAFILEPICT, bytes)) {
    RtfPicture p;
    p.kind = RtfPictureKind::Metafile;
    p.data.assign(bytes.begin(), bytes.end());
    InsertPicture(p);
  }
  Invalidate();
}

BOOL Cedit2::CanPaste(int plainTextOnly) {
  const RichClipboardFormats& f = GetRichClipboardFormats();
  const bool text = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
  const bool html = IsClipboardFormatAvailable(f.html) != FALSE;
  const bool rtf = IsClipboardFormatAvailable(f.rtf) != FALSE;
  const Cedit2Host* host = GetHost();
  if (host ? host->iFormatOn == 0 : !IsRichMode()) return text || html ? TRUE : FALSE;
  if (plainTextOnly) return text || html || rtf ? TRUE : FALSE;
  for (UINT other : {f.embedSource, f.embeddedObject, f.fileName, f.fileNameW, CF_METAFILEPICT, CF_ENHMETAFILE,
                     CF_DIB, CF_BITMAP, CF_HDROP})
    if (IsClipboardFormatAvailable(other)) return TRUE;
  return text || html || rtf ? TRUE : FALSE;
}

void Cedit2::PasteHtmlFragment(UINT format) {
  const RichClipboardFormats& f = GetRichClipboardFormats();
  if (format != f.html && format != CF_TEXT && format != CF_UNICODETEXT) return;
  CWaitCursor wait;
  CString source;
  if (format == f.html) {
    std::vector<BYTE> bytes;
    if (!GetClipboardData(f.html, bytes)) return;
    source = HtmlFormatToSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } else {
    if (!GetClipboardText(source)) return;
  }
  ReplaceWithSource(*this, source);
}
