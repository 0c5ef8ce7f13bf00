#pragma once
// Ends a program a test started: its courses closed without asking, its main
// window destroyed, the application object gone. Nothing when none runs.

#include "app/CTovrin1App.h"
#include "platform/window/Wnd.h"

#include <memory>

inline void StopApp(std::unique_ptr<CTovrin1App>& app)
{
    if (!app)
        return;
    app->CloseAllDocuments(FALSE);
    if (CWnd* main = app->m_pMainWnd)
        main->DestroyWindow();
    app.reset();
}
