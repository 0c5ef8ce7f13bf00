/*
 * Registers the clipboard formats by name once and hands out the same set on each call.
 */
#include "ui/RichClipboardFormats.h"

#include "platform/window/Clipboard.h"

const RichClipboardFormats& GetRichClipboardFormats() {
  // The values fill the struct by position. All its members are UINT, so a swapped pair would
  // still compile; keep this order equal to the declaration.
  static const RichClipboardFormats formats{
      RegisterClipboardFormat(u"Native"),
      RegisterClipboardFormat(u"OwnerLink"),
      RegisterClipboardFormat(u"ObjectLink"),
      RegisterClipboardFormat(u"Embedded Object"),
      RegisterClipboardFormat(u"Embed Source"),
      RegisterClipboardFormat(u"Link Source"),
      RegisterClipboardFormat(u"Object Descriptor"),
      RegisterClipboardFormat(u"Link Source Descriptor"),
      RegisterClipboardFormat(u"FileName"),
      RegisterClipboardFormat(u"FileNameW"),
      RegisterClipboardFormat(u"Rich Text Format"),
      RegisterClipboardFormat(u"RichEdit Text and Objects"),
      RegisterClipboardFormat(u"HTML Format"),
  };
  return formats;
}
