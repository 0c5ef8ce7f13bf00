#pragma once
// Blank lines inside script elements.
//
// Element texts turn every blank line ("\n\n") into a paragraph break before
// they are written into a page. Inside a script element that would break the
// code, so the writers first shrink every run of line feeds there to one.

#include "platform/core/CString.h"

// Shrinks each run of line feeds inside a script element (after a "<script"
// that no "</script" has closed yet, tags found in any letter case) to a
// single line feed. Blank lines outside scripts are left alone, and only line
// feeds count: CR LF CR LF is not a blank line here.
void CollapseScriptBlankLines(CString& text);
