/*
 * Keeps one process-wide pointer to the shell in use, which starts at the built-in object and is
 * never null, so GetCourseShell can dereference it unchecked.
 */
#include "document/CourseShell.h"

#include "document/GenProgress.h"

namespace {
CourseShell g_builtInShell;
CourseShell* g_currentShell = &g_builtInShell;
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
    // The built-in shell is reported as null, so handing the returned value back to SetCourseShell
    // restores whichever shell was in place, the built-in one included.
    CourseShell* previous = g_currentShell == &g_builtInShell ? nullptr : g_currentShell;
    g_currentShell = shell ? shell : &g_builtInShell;
    return previous;
}

CourseShell& GetCourseShell()
{
    return *g_currentShell;
}
