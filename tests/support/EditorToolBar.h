#pragma once
// The Close button of an editor's tool bar, found among the editor's
// descendants and clicked as a person clicks it. It takes no focus, so a
// field keeps the focus it had.

#include "platform/window/Wnd.h"
#include "resources/dialogs/editorbase.h"
#include "support/platform/InputEvents.h"

#include <gtest/gtest.h>

#include <vector>

inline CWnd* EditorCloseButton(CWnd& editor)
{
    std::vector<CWnd*> pending(editor.Children().begin(), editor.Children().end());
    while (!pending.empty()) {
        CWnd* c = pending.back();
        pending.pop_back();
        if (c->GetDlgCtrlID() == ID_EDITOR_CLOSE && c->GetClassName().CompareNoCase(u"BUTTON") == 0)
            return c;
        pending.insert(pending.end(), c->Children().begin(), c->Children().end());
    }
    return nullptr;
}

inline void ClickEditorClose(CWnd& editor)
{
    CWnd* close = EditorCloseButton(editor);
    ASSERT_NE(close, nullptr);
    InputEvents::Click(*close);
}
