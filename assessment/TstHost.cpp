/*
 * Keeps the editor slot in a function-local static, built on first call.
 */
#include "assessment/TstHost.h"

std::function<int(TstQuestRun&)>& TstQuestEditorSlot()
{
    static std::function<int(TstQuestRun&)> slot;
    return slot;
}
