/*
 * Holds the process's one current windows object and the do-nothing defaults behind it. Documents
 * reach it through the getter, so a replacement takes effect at their next call.
 */
#include "document/DocumentWindows.h"

namespace {

DocumentWindows g_builtInWindows;
DocumentWindows* g_currentWindows = &g_builtInWindows;

} // namespace

DocumentWindows::~DocumentWindows() = default;

void DocumentWindows::CreateEditors(CTovrin1Doc&) {}

void DocumentWindows::DeleteEditors(CTovrin1Doc&) {}

bool DocumentWindows::EditorsOpen(CTovrin1Doc&) { return false; }

void DocumentWindows::StoreEditors(CTovrin1Doc&) {}

void DocumentWindows::StoreEditorsForCopy(CTovrin1Doc&) {}

void DocumentWindows::CourseOpened(CTovrin1Doc&) {}

void DocumentWindows::ShowStoredInEditors(CTovrin1Doc&) {}

void DocumentWindows::RefreshViews(CTovrin1Doc&, CView*, LPARAM, CObject*) {}

DocumentWindows* SetDocumentWindows(DocumentWindows* windows)
{
    DocumentWindows* previous = g_currentWindows;
    // The pointer is never null, so callers need no check; the previous object handed back may be
    // the static built-in one.
    g_currentWindows = windows ? windows : &g_builtInWindows;
    return previous;
}

DocumentWindows& GetDocumentWindows()
{
    return *g_currentWindows;
}
