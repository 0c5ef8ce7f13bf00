#include "app/AppDocumentWindows.h"

#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"

void AppDocumentWindows::RefreshViews(CTovrin1Doc& doc, CView* view, LPARAM hint, CObject* object)
{
    const std::vector<CView*> views = doc.GetViews();
    for (CView* each : views) {
        if (auto* outline = dynamic_cast<CTov1View*>(each)) {
            outline->RefreshOutline(view, hint, object);
            if (each == view && outline->tree.GetSafeHwnd())
                outline->tree.UpdateWindow();
        } else if (each != view) {
            each->OnUpdate(view, hint, object);
        }
    }
}

std::vector<CWnd*> EditorWindows(CTovrin1Doc&)
{
    // No modeless editor class is part of the program yet.
    return {};
}
