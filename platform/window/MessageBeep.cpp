/*
 * Rings QApplication's beep, with EnsureToolkit run first, and reports TRUE.
 */
#include "platform/window/MessageBeep.h"
#include "platform/window/WndImpl.h"

#include <QApplication>

BOOL MessageBeep(UINT)
{
    EnsureToolkit();
    QApplication::beep();
    return TRUE;
}
