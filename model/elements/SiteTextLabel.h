#pragma once
// Labels that the course's site texts may reword. When the document holds a
// site-texts element, its text for a tag (such as "*faq") is the label;
// otherwise the label is the resource string. The elements only know the
// document by pointer, so every document installs the lookup as it is made
// (document/CTovrin1Doc.cpp); the lookup reads only the document it is
// handed.

#include "platform/core/CString.h"

class CTovrin1Doc;

// Sets `text` to the document's site text for `tag` and returns true, or
// returns false when the document has no site-texts element.
using SiteTextLookup = bool (*)(CTovrin1Doc* doc, const CString& tag, CString& text);

// Installs the lookup; null removes it (every label then comes from the
// resource module).
void SetSiteTextLookup(SiteTextLookup lookup);

CString SiteTextLabel(CTovrin1Doc* doc, const char16_t* tag, UINT fallbackId);
