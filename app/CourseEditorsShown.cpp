#include "app/CourseEditorsShown.h"

#include "app/AppDocumentWindows.h"
#include "document/CTovrin1Doc.h"
#include "platform/window/FrameWnd.h"

#include <algorithm>

void CourseEditorsShown::Follow(const std::vector<CMDIChildWnd*>& frames)
{
    std::vector<const CWnd*> hidden;
    const auto wasHidden = [this](const CWnd* editor) {
        return std::find(m_hidden.begin(), m_hidden.end(), editor) != m_hidden.end();
    };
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
        for (CWnd* editor : EditorWindows(*course)) {
            if (!editor->m_hWnd)
                continue;
            if (shown) {
                if (wasHidden(editor))
                    editor->ShowWindow(SW_SHOWNA);
            } else if (editor->IsWindowVisible()) {
                editor->ShowWindow(SW_HIDE);
                hidden.push_back(editor);
            } else if (wasHidden(editor)) {
                hidden.push_back(editor);
            }
        }
    }
    m_hidden = std::move(hidden);
}
