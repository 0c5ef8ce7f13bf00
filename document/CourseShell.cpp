#include "document/CourseShell.h"

#include "document/GenProgress.h"

namespace {
CourseShell g_builtIn;
CourseShell* g_current = &g_builtIn;
} // namespace

CourseShell::~CourseShell() = default;

void CourseShell::RunTitlePage(CTovrin1Doc&) {}
bool CourseShell::HasTitlePage() const
{
    return false;
}

void CourseShell::RunApplyMaster(CTovrin1Doc&) {}
void CourseShell::OpenChapter(CTovrin1Doc&, int) {}
void CourseShell::ChapterCountChanged(CTovrin1Doc&, int) {}
void CourseShell::ChapterRemoved(CTovrin1Doc&, int) {}

bool CourseShell::NewCourseRequested() const
{
    return false;
}

void CourseShell::ClearNewCourseRequest() {}

bool CourseShell::StartupDialogShown() const
{
    return false;
}

std::unique_ptr<GenProgress> CourseShell::MakeProgress()
{
    return nullptr;
}

GenProgress::~GenProgress() = default;

CourseShell* SetCourseShell(CourseShell* shell)
{
    CourseShell* previous = g_current == &g_builtIn ? nullptr : g_current;
    g_current = shell ? shell : &g_builtIn;
    return previous;
}

CourseShell& GetCourseShell()
{
    return *g_current;
}
