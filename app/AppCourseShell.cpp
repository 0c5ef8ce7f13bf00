#include "app/AppCourseShell.h"

#include "ui/PrgDlg.h"

std::unique_ptr<GenProgress> AppCourseShell::MakeProgress()
{
    return std::make_unique<PrgDlg>(nullptr);
}
