#include "document/DocumentWindows.h"

namespace {

DocumentWindows g_builtIn;
DocumentWindows* g_current = &g_builtIn;

} // namespace

DocumentWindows::~DocumentWindows() = default;

void DocumentWindows::CreateEditors(CTovrin1Doc&) {}

void DocumentWindows::DeleteEditors(CTovrin1Doc&) {}

bool DocumentWindows::EditorsShown(CTovrin1Doc&) { return false; }

void DocumentWindows::StoreEditors(CTovrin1Doc&) {}

void DocumentWindows::RefreshViews(CTovrin1Doc&, CView*, LPARAM, CObject*) {}

DocumentWindows* SetDocumentWindows(DocumentWindows* windows)
{
    DocumentWindows* previous = g_current;
    g_current = windows ? windows : &g_builtIn;
    return previous;
}

DocumentWindows& GetDocumentWindows()
{
    return *g_current;
}
