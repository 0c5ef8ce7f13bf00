#pragma once
// One script block of a page as the page writers put it out.

#include "platform/core/CString.h"

#include <cstdio>

class PageSkeleton;

// Writes the block's opening, the program-folder template `templ` (none
// when null), `text`, and the block's closing into `page`; the block is
// written even where the run moves page scripts to files of their own.
void WriteScriptBlock(const PageSkeleton& sk, FILE* page, const CString& progDir, const CString& text,
                      const char16_t* templ);
