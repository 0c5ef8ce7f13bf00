#pragma once
// Texts of the pass dialogs: a control's own string, or the marker of a
// missing one, and a caption without its "&".

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;

CString PassControlText(UINT id);
CString WithoutAmpersands(CString text);
// Sets each control's text from the string of its own id.
void SetPassControlTexts(CWnd* dialog, const UINT* ids, int count);
