#pragma once
// A text of the course's site texts, found by its tag ("*netlink"), without
// its line end; the resource string when the course has no site texts.

#include "platform/core/CString.h"

class cTxtList;

CString SiteTagText(const cTxtList* texts, const char16_t* tag, UINT fallback);
