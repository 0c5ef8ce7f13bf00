#pragma once
// Text for the package files' XML: what may stand in element content, in a
// double-quoted attribute, in a comment and in a CDATA section, and the
// manifest's identifier. Letters are classified by fixed tables, never by
// the process locale.

#include "platform/core/CString.h"

// Characters XML 1.0 allows in a document.
bool IsXmlChar(char32_t c);

// Letters as the package writers count them: ASCII letters and the
// characters beyond ASCII that XML allows at the start of a name
// (outside the Basic Multilingual Plane none).
bool IsXmlLetter(char32_t c);

// The code point at `index` (a surrogate pair read as one); `index` moves
// past it. A lone surrogate comes back as itself.
char32_t NextCodePoint(const CString& text, int& index);

// Makes a text well-formed for element content and double-quoted
// attributes, keeping what is already escaped: numeric references to
// allowed characters and the five XML entities stay; other HTML named
// references become their characters; an unknown "&name;" and a bare "&"
// become "&amp;..."; '<', '>' and '"' become references; characters XML
// does not allow are dropped. Applying it twice changes nothing more.
CString XmlText(const CString& text);

// The inside of a comment: no "--", no '-' at the end, only allowed
// characters.
CString XmlCommentText(const CString& text);

// A whole CDATA section holding `text`; "]]>" inside is split over two
// sections, characters XML does not allow are dropped.
CString XmlCData(const CString& text);

// Whether the text is a name without colon (the form of xs:ID values).
bool IsXmlNcName(const CString& text);

// The manifest's identifier: the course title when it is such a name and
// cannot be taken for one of the manifests' own identifiers (TOC1,
// graphics, extras, S followed by three digits, anything starting with
// "R_"), otherwise "_" followed by the title's identifier text.
CString ManifestIdentifier(const CString& title);
