#pragma once
// The dialog colour and the dialog brush: every dialog background, control
// colour handler and menu background of the program uses them. The brush
// is made once and lives for the whole run.

#include "platform/window/Gdi.h"

// Red 0xEC, green 0xF0, blue 0xFA.
constexpr COLORREF DIALOG_COLOR = 0xFAF0EC;

CBrush* GetDialogBrush();
