#pragma once
// A control of a dialog template built in code, shown and a child of the
// dialog, at its place in dialog units.

#include "platform/core/Resources.h"
#include "platform/core/WindowStyles.h"

inline DialogItemTemplate TemplateItem(const char16_t* cls, const char16_t* text, int id, DWORD style, int x, int y, int cx, int cy)
{
    DialogItemTemplate i;
    i.className = cls;
    i.text = text;
    i.id = id;
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    return i;
}
