/*
 * Builds the launcher slot on first call, whatever the start-up order.
 */
#include "document/MediaRun.h"

MediaLauncher& MediaDialogSlot()
{
    static MediaLauncher slot;
    return slot;
}
