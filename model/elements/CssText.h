#pragma once
// Two rewrites of style-sheet text, applied in memory.
//
// UpgradeCssSelectors brings the selectors of style sheets made by earlier
// versions of the program up to date: element ids that became classes, and
// selectors that gained the element name or the enclosing page class. It is
// applied to every style sheet restored from a course and to every style
// part that goes into a generated sheet.
//
// MirrorCssRtl turns a left-to-right style sheet into a right-to-left one
// and back by swapping the words "left" and "right", marking the result with
// the comment line "/* css_rtl */".

#include "platform/core/CString.h"

// The comment that marks a mirrored (right-to-left) style sheet.
inline constexpr const char16_t* CSS_RTL_MARKER = u"/* css_rtl */";

// Rewrites `text` in place with every replacement of the upgrade table, in
// order; returns the number of replacements tried (all of them, whether they
// matched or not).
int UpgradeCssSelectors(CString* text);

// The mirrored copy of `text`: rtl non-zero makes it right-to-left (the
// marker line is put first, also when there is one already), zero makes it
// left-to-right (every marker line is removed). The words "left" and "right"
// are swapped wherever they stand, also inside longer words, except in the
// class names txtleft, txtright, graphicleft, graphicright, quizright,
// copyright and rightans. Mirroring twice with opposite flags gives the text
// back.
CString MirrorCssRtl(CString text, int rtl);
