/*
 * Two passes over the frames: the first collects the courses with at least one visible frame, the
 * second brings each course's editors in line. The flag kept on each editor carries the state from
 * one call to the next, so an editor that was already invisible for another reason is not brought
 * back.
 */
#include "app/CourseEditorsShown.h"

#include "app/AppDocumentWindows.h"
#include "document/CTovrin1Doc.h"
#include "platform/window/FrameWnd.h"
#include "ui/CourseEditor.h"

#include <algorithm>

void CourseEditorsShown::Follow(const std::vector<CMDIChildWnd*>& frames)
{
    // Hidden first, so that a course shown in two frames, one of them
    // hidden, keeps its editors.
    std::vector<CTovrin1Doc*> shownCourses;
    for (CMDIChildWnd* frame : frames)
        if (frame && frame->m_hWnd && frame->IsWindowVisible())
            if (auto* course = dynamic_cast<CTovrin1Doc*>(frame->GetActiveDocument()))
                shownCourses.push_back(course);
    for (CMDIChildWnd* frame : frames) {
        auto* course = frame && frame->m_hWnd ? dynamic_cast<CTovrin1Doc*>(frame->GetActiveDocument()) : nullptr;
        if (!course)
            continue;
        const bool shown = std::find(shownCourses.begin(), shownCourses.end(), course) != shownCourses.end();
        for (CWnd* window : EditorWindows(*course)) {
            auto* editor = dynamic_cast<CourseEditor*>(window);
            if (!editor || !window->m_hWnd)
                continue;
            if (shown) {
                if (editor->HiddenWithCourse()) {
                    editor->SetHiddenWithCourse(false);
                    // SW_SHOWNA shows the editor without activating it, so the focus stays where
                    // it is.
                    window->ShowWindow(SW_SHOWNA);
                }
            } else if (window->IsWindowVisible()) {
                // Only a visible editor is hidden and flagged; a repeated call finds it invisible
                // and leaves the flag set.
                window->ShowWindow(SW_HIDE);
                editor->SetHiddenWithCourse(true);
            }
        }
    }
}
