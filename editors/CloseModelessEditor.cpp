#include "editors/CloseModelessEditor.h"

#include "document/DocEditors.h"
#include "platform/window/WinApp.h"

void CloseModelessEditor(ModelessEditor& editor, bool store, const std::function<void()>& storePage)
{
    if (store)
        storePage();
    editor.HideEditor();
    editor.DestroyEditor();
    FocusMainWindow();
}
