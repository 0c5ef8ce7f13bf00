#pragma once
// The windows around a course document in the running program: its views
// are told of every change, and the course outline among them rebuilds its
// tree. The modeless editors are made by the editors' own code once it is
// part of the program; until then a course has none.

#include "document/DocumentWindows.h"

#include <vector>

class CWnd;

class AppDocumentWindows : public DocumentWindows {
public:
    void RefreshViews(CTovrin1Doc& doc, CView* view, LPARAM hint, CObject* object) override;
};

// The windows of the course's modeless editors that exist now (page, FAQ,
// glossary tree, glossary, contacts, the running title-page editor).
std::vector<CWnd*> EditorWindows(CTovrin1Doc& doc);
