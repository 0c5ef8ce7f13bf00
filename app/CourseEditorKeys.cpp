#include "app/CourseEditorKeys.h"

#include "document/CTovrin1Doc.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/View.h"
#include "resources/menus/commands.h"
#include "ui/CourseEditor.h"

namespace {

bool IsTextCommand(UINT command)
{
    switch (command) {
    case ID_EDIT_UNDO:
    case ID_EDIT_SELECT_ALL:
    case ID_EDIT_COPY:
    case ID_EDIT_PASTE:
    case ID_EDIT_CLEAR:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CourseKeyInEditor(CWnd& window, UINT virtualKey, bool modal)
{
    auto* editor = dynamic_cast<CourseEditor*>(&window);
    CTovrin1Doc* course = editor ? editor->EditedCourse() : nullptr;
    if (!course || course->GetViews().empty())
        return false;
    CFrameWnd* frame = course->GetViews().front()->GetParentFrame();
    if (!frame)
        return false;
    const UINT command = frame->AcceleratorCommand(virtualKey);
    if (!command || IsTextCommand(command) || (modal && command != ID_FILE_SAVE))
        return false;
    // The course's own commands go through its window; the program's (a
    // new or opened course, the next window) through the main window.
    CFrameWnd* route = frame;
    if (!frame->OnCmdMsg(command, CN_COMMAND, nullptr, true))
        if (CFrameWnd* outer = GetParentFrameOf(frame->GetParent()))
            route = outer;
    // As in the course window, a grayed command swallows its key.
    if (IsCommandEnabled(route, command))
        route->SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return true;
}
