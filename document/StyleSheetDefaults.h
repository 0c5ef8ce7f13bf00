#pragma once
// The style-sheet choices of a course that has made none: the program's
// sheet name (a translation may give its own) and "base" for the parts a
// to h. Generation starts from them, and so does a course's first
// style-sheet element.

class cCSS;

void SetStyleSheetDefaults(cCSS& css);
