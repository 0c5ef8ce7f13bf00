#pragma once
// The font families installed for the screen, for every writing system, in
// the order the font database gives them.

#include "platform/core/CString.h"

#include <vector>

std::vector<CString> EnumFontFamilies();
