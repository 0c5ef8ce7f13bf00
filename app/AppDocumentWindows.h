#pragma once
// The windows around a course document in the running program: its views
// are told of every change, and the course outline among them rebuilds its
// tree. Each course gets its modeless editors (page, FAQ, glossary tree,
// glossary, contacts) when it is made and loses them when it goes; a new
// course also names the spelling dialogs' help file in its program folder.
// A course's outline starts its autosave as soon as the course is read.

#include "document/DocumentWindows.h"

#include <vector>

class CWnd;

class AppDocumentWindows : public DocumentWindows {
public:
    void RefreshViews(CTovrin1Doc& doc, CView* view, LPARAM hint, CObject* object) override;
    void CreateEditors(CTovrin1Doc& doc) override;
    void DeleteEditors(CTovrin1Doc& doc) override;
    bool EditorsOpen(CTovrin1Doc& doc) override;
    void StoreEditors(CTovrin1Doc& doc) override;
    void StoreEditorsForCopy(CTovrin1Doc& doc) override;
    void ShowStoredInEditors(CTovrin1Doc& doc) override;
    void CourseOpened(CTovrin1Doc& doc) override;
};

// The windows of the course's modeless editors that exist now (page, FAQ,
// glossary tree, glossary, contacts, the running title-page editor).
std::vector<CWnd*> EditorWindows(CTovrin1Doc& doc);
