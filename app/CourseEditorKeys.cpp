#include "app/CourseEditorKeys.h"

#include "app/CTovrin1App.h"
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
    if (!course)
        return false;
    const UINT command = AcceleratorCommandOf(CTovrin1App::kDocTemplateId, virtualKey);
    if (!command || IsTextCommand(command) || (modal && command != ID_FILE_SAVE))
        return false;
    // The course's commands go through its window (its outline first),
    // or to the course itself while that window is not ready (the title
    // page a course shows while it opens); the program's (a new or opened
    // course, the next window) through the main window.
    CFrameWnd* frame = course->GetViews().empty() ? nullptr : course->GetViews().front()->GetParentFrame();
    CCmdTarget* route = nullptr;
    if (frame && frame->OnCmdMsg(command, CN_COMMAND, nullptr, true))
        route = frame;
    else if (course->OnCmdMsg(command, CN_COMMAND, nullptr, true))
        route = course;
    else if (frame)
        route = GetParentFrameOf(frame->GetParent());
    // As in the course window, a grayed command swallows its key.
    if (route && IsCommandEnabled(route, command))
        route->OnCmdMsg(command, CN_COMMAND, nullptr);
    return true;
}
