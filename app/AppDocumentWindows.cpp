#include "app/AppDocumentWindows.h"

#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "editors/PageDlg.h"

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

void AppDocumentWindows::CreateEditors(CTovrin1Doc& doc)
{
    doc.p_pageDlg = new PageDlg(doc);
}

void AppDocumentWindows::DeleteEditors(CTovrin1Doc& doc)
{
    delete doc.p_pageDlg;
    doc.p_pageDlg = nullptr;
}

std::vector<CWnd*> EditorWindows(CTovrin1Doc& doc)
{
    std::vector<CWnd*> windows;
    if (doc.p_pageDlg && doc.p_pageDlg->WindowCreated())
        windows.push_back(doc.p_pageDlg);
    return windows;
}
