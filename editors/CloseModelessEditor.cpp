/*
 * Ends an editor, keeping the UnchangedMark alive only around the store, so that its scope closes
 * before the window goes.
 */
#include "editors/CloseModelessEditor.h"

#include "document/DocEditors.h"
#include "document/UnchangedMark.h"
#include "platform/window/WinApp.h"

void CloseModelessEditor(ModelessEditor& editor, CTovrin1Doc& doc, bool store, const std::function<void()>& storePage)
{
    if (store) {
        const UnchangedMark mark(doc);
        storePage();
    }
    editor.HideEditor();
    editor.DestroyEditor();
    FocusMainWindow();
}
