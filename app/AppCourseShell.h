#pragma once
// What the application gives the course documents: the progress window of
// their generation runs, the main window's chapter list, and the
// application's new-course request and start-up-dialog flag, the title
// page editor and the master dialog.

#include "document/CourseShell.h"

class AppCourseShell : public CourseShell {
public:
    std::unique_ptr<GenProgress> MakeProgress() override;
    // The title page editor, modal; the document points to it meanwhile.
    void RunTitlePage(CTovrin1Doc& doc) override;
    bool HasTitlePage() const override;
    // The course's outlines show the new chapter; the main window's
    // chapter list follows when it is the active course.
    void ChapterCountChanged(CTovrin1Doc& doc, int count) override;
    void ChapterRemoved(CTovrin1Doc& doc, int count) override;
    // A new chapter opens in the page editor.
    void OpenChapter(CTovrin1Doc& doc, int chapter) override;
    bool NewCourseRequested() const override;
    void ClearNewCourseRequest() override;
    bool StartupDialogShown() const override;
    // A course made after the start-up dialog is offered a master.
    void RunApplyMaster(CTovrin1Doc& doc) override;
};
