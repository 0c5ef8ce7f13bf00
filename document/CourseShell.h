#pragma once
// What the course document's life-cycle, chapter and master operations ask
// of the application around them: the title-page editor, the master-course
// dialog, the page editor on a new chapter, the main frame's chapter list,
// and the application's new-course request and start-up flag. The document
// calls the one CourseShell of the process; the application installs the
// real one. The built-in one opens nothing and reports no request, so that
// courses are created, opened and saved without any window.

#include <memory>

class CTovrin1Doc;
class GenProgress;

class CourseShell {
public:
    virtual ~CourseShell();

    // Runs the title-page editor on the document, modally.
    virtual void RunTitlePage(CTovrin1Doc& doc);
    // Whether there is a title-page editor to run; without one its
    // commands are grayed.
    virtual bool HasTitlePage() const;
    // Runs the master-course dialog in apply mode, modally.
    virtual void RunApplyMaster(CTovrin1Doc& doc);
    // Opens the page editor on a chapter (0-based) and gives it the focus.
    virtual void OpenChapter(CTovrin1Doc& doc, int chapter);
    // The course now has `count` chapters: the main frame rebuilds its list.
    virtual void ChapterCountChanged(CTovrin1Doc& doc, int count);
    // A chapter is being deleted from a course of `count` chapters: the
    // main frame drops its last chapter entry.
    virtual void ChapterRemoved(CTovrin1Doc& doc, int count);

    // File New asked for this document; NewCourse clears the request.
    virtual bool NewCourseRequested() const;
    virtual void ClearNewCourseRequest();
    // The start-up dialog has been shown in this run of the program.
    virtual bool StartupDialogShown() const;

    // The progress window of a document's generation runs, made once per
    // document; the built-in shell has none, so runs go without.
    virtual std::unique_ptr<GenProgress> MakeProgress();
};

// The object every document calls. Installing null brings back the built-in
// one; the previous object is returned, never deleted.
CourseShell* SetCourseShell(CourseShell* shell);
CourseShell& GetCourseShell();
