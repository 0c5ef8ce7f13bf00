#pragma once
// Pieces the page writers inside a chapter folder (chapter title pages and
// content pages) write alike.

#include "platform/core/CString.h"

class CTovrin1Doc;
class cHead;

// The body attributes of a page one folder below the root: colours and
// background of plain pages, the LMS profile's attributes, then the page
// heading's own (each later list wins).
CString ChapterBodyAttrs(CTovrin1Doc& doc, const cHead* heading);

// The lines of css/test3.js that lead to the certificate page `certPage`
// (as the page reaches it), with the certificate's alert (indented by
// `alertIndent`) and `next` as the page after it; false, after a warning,
// when the template is missing.
bool CertScriptLines(const CTovrin1Doc& doc, const CString& certPage, const CString& next,
                     const char16_t* alertIndent, CString& script);

// The script that leads to the certificate from css/test3.js, with the
// certificate's alert (indented by `alertIndent`) and `next` as the page
// after it; empty, after a warning, when the template is missing.
CString ChapterCertScript(const CTovrin1Doc& doc, const CString& next, const char16_t* alertIndent);
