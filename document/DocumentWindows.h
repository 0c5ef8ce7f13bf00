#pragma once
// What a course document asks of the windows around it: its modeless editors
// and its views. The document never builds a window itself; it calls the
// one DocumentWindows object of the process, which the application replaces
// with the real one at start-up. The built-in object does nothing, so that
// documents live without any window (the engine, the tests).

#include "platform/core/WinTypes.h"

class CObject;
class CTovrin1Doc;
class CView;

class DocumentWindows {
public:
    virtual ~DocumentWindows();

    // Called at the end of the document's construction: creates its modeless
    // editors (page, FAQ, glossary tree, glossary, contacts; their windows
    // come on first use) and stores them in the document's editor pointers.
    virtual void CreateEditors(CTovrin1Doc& doc);

    // Called first thing in the document's destruction: destroys the windows
    // of its editors, page editor first, deletes the editors and clears the
    // pointers.
    virtual void DeleteEditors(CTovrin1Doc& doc);

    // Whether an editor is open on the course now: shown, or hidden while
    // another course is in front.
    virtual bool EditorsOpen(CTovrin1Doc& doc);
    // Before the course is saved or closed: every open editor of the
    // course, shown or hidden, stores what it shows into the course, oldest
    // first, and stays open; each of its fields keeps its caret and
    // selection.
    virtual void StoreEditors(CTovrin1Doc& doc);
    // The same for a copy of the course that is put back as it was after:
    // each editor keeps what it counts as stored, and no view is told.
    virtual void StoreEditorsForCopy(CTovrin1Doc& doc);
    // After a pass over the course changed its texts: every shown editor of
    // the course shows what the course holds now.
    virtual void ShowStoredInEditors(CTovrin1Doc& doc);

    // Once a course was read, before the title page that comes with it: the
    // windows start what runs while a course is open (its outline's
    // autosave), whatever editor or dialog is up from then on.
    virtual void CourseOpened(CTovrin1Doc& doc);

    // After a change of the course: when `view` is the course outline view,
    // its tree is repainted at once; then the document's views are told of
    // the change (hint and object as the changer gives them).
    virtual void RefreshViews(CTovrin1Doc& doc, CView* view, LPARAM hint, CObject* object);
};

// The object every document calls. Installing null brings back the
// built-in one; the previous object is returned, never deleted.
DocumentWindows* SetDocumentWindows(DocumentWindows* windows);
DocumentWindows& GetDocumentWindows();
