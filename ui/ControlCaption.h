#pragma once
// The text of a label, radio button or check box: the string with the
// control's id, or "Missing   ***" when the string table has none, so a
// forgotten string shows in the dialog instead of an empty control.

#include "platform/core/Resources.h"

inline CString ControlCaption(UINT id)
{
    const CString text = LoadResString(id);
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}
