#pragma once
// The clipboard formats the rich-text control names, registered on first
// use (a name gives the same number for the whole run).

#include "platform/core/WinTypes.h"

struct RichClipboardFormats {
  UINT native, ownerLink, objectLink, embeddedObject, embedSource, linkSource, objectDescriptor,
      linkSourceDescriptor, fileName, fileNameW, rtf, richEditObjects, html;
};

const RichClipboardFormats& GetRichClipboardFormats();
