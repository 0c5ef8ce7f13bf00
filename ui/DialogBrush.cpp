/*
 * Creates one static brush at first use; callers must not delete it.
 */
#include "ui/DialogBrush.h"

CBrush* GetDialogBrush()
{
    static CBrush brush(DIALOG_COLOR);
    return &brush;
}
