#pragma once
// What the application gives the course documents: so far the progress
// window of their generation runs. The title-page editor, the master dialog
// and the chapter list come with the main window.

#include "document/CourseShell.h"

class AppCourseShell : public CourseShell {
public:
    std::unique_ptr<GenProgress> MakeProgress() override;
};
