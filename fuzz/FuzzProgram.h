#pragma once
// The program as a fuzz run needs it: headless, with its resources (the
// texts of its messages) loaded, and every message box answered by OK, as
// an author who clicks every warning away would answer it.

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <stdlib.h>

inline void UseProgramHeadless()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ResourceModule::Current().LoadDefault();
    SetMessageBoxHandler([](const CString&, UINT, UINT) { return IDOK; });
}
