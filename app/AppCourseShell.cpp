/*
 * Carries a course document's requests out to dialogs, the main window and the application object.
 * The object keeps no state of its own: the new-course request and the start-up flag live in the
 * application object, and the title page pointer lives in the document. That pointer is lent for
 * the length of one modal run and taken back before the dialog is gone.
 */
#include "app/AppCourseShell.h"

#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "document/DocLaunchers.h"
#include "document/CTovrin1Doc.h"
#include "editors/PageDlg.h"
#include "editors/TitlePageDlg.h"
#include "ui/PrgDlg.h"

namespace {
// Command id of chapter index 0, the same number as COutlineTree::kFirstChapterCommand. Index 2
// becomes command 24026.
constexpr UINT kFirstChapterCommand = 24024;
} // namespace

std::unique_ptr<GenProgress> AppCourseShell::MakeProgress()
{
    return std::make_unique<PrgDlg>(nullptr);
}

void AppCourseShell::RunTitlePage(CTovrin1Doc& doc)
{
    TitlePageDlg dialog(doc);
    doc.p_titlePageDlg = &dialog;
    // Clears the document's pointer on the way out, also when an exception leaves the function.
    // Declared after the dialog, it is destroyed before it, so the document is not left pointing
    // to a dead dialog.
    struct Release {
        CTovrin1Doc& doc;
        ~Release() { doc.p_titlePageDlg = nullptr; }
    } release{doc};
    dialog.DoModal();
    dialog.KeepUnchanged();
}

bool AppCourseShell::HasTitlePage() const
{
    return true;
}

void AppCourseShell::ChapterCountChanged(CTovrin1Doc& doc, int)
{
    // The outlines rebuild their trees, and the one of the active course
    // brings the chapter box and the Chapter submenu along.
    doc.RefreshViews(nullptr, 0, nullptr);
}

void AppCourseShell::OpenChapter(CTovrin1Doc& doc, int chapter)
{
    doc.OnChapter(kFirstChapterCommand + static_cast<UINT>(chapter));
    if (doc.p_pageDlg && doc.p_pageDlg->WindowCreated())
        doc.p_pageDlg->Redisplay();
}

void AppCourseShell::ChapterRemoved(CTovrin1Doc&, int count)
{
    // Without a main window, or before its handle exists, the notice is dropped.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->SendMessage(WM_COMMAND, CMainFrame::kChapterRemoved, count);
}

bool AppCourseShell::NewCourseRequested() const
{
    const CTovrin1App* app = GetTovrin1App();
    // Without an application object the answer is that nothing was requested.
    return app && app->iNewCourse != 0;
}

void AppCourseShell::ClearNewCourseRequest()
{
    if (CTovrin1App* app = GetTovrin1App())
        app->iNewCourse = 0;
}

bool AppCourseShell::StartupDialogShown() const
{
    const CTovrin1App* app = GetTovrin1App();
    return app && app->iStartShown != 0;
}

void AppCourseShell::RunApplyMaster(CTovrin1Doc& doc)
{
    if (const auto& slot = GetDocLaunchers().masterCourse)
        slot(doc, 0);
}
