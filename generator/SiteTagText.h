#pragma once
// A text of the course's site texts, found by its tag ("*netlink"), without
// its line end; the resource string when the course has no site texts.

#include "platform/core/CString.h"

class cTxtList;

CString SiteTagText(const cTxtList* texts, const char16_t* tag, UINT fallback);

// The site text of a tag without its line end; the resource string when the
// course has no site texts or they hold no such tag.
CString SiteTagTextOrString(const cTxtList* texts, const char16_t* tag, UINT fallback);

// A site text of the course (its trailing line ends cut), else the
// resource string when the course has no site texts.
CString SiteFieldText(const cTxtList* texts, CString cTxtList::*text, UINT fallback);

// A site or settings text without the line end its record keeps.
CString OneText(CString text);

// The same as a contents list shows it: plain text, without tags or a
// line end.
CString SiteTitle(const cTxtList* texts, const char16_t* tag, UINT fallback);

// The contents title of an activity head of `type` (quiz, tell-me-more,
// step-by-step, try-this or test) whose own title is empty: its kind's site
// text, or the resource string. Empty for any other type.
CString ActivityKindTitle(const cTxtList* texts, int type);

// An activity's label on a chapter menu or in the side bar's tree: its own
// title on one line, else its kind's site text on one line, else the
// resource string.
CString ActivityLabel(const cTxtList* texts, const CString& own, int type);
