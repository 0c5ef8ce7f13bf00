#pragma once
// The document template: how one kind of document is made and shown. It
// holds the frame's resource id and three makers (document, frame, view),
// keeps the open documents, and opens a document as: a new document object,
// its new or read contents, a child frame loaded from the resource id with
// the view inside, and the view's initial update.

#include "platform/core/CString.h"
#include "platform/window/CmdTarget.h"

#include <functional>
#include <vector>

class CDocument;
class CFrameWnd;
class CView;
class CDocTemplate;

// What a frame needs to make its views: the document they show and how to
// make one.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    std::function<CView*(CDocument*)> m_newView;
    CView* m_pLastView = nullptr;
};

class CDocTemplate : public CCmdTarget {
public:
    using DocumentMaker = std::function<CDocument*()>;
    using FrameMaker = std::function<CFrameWnd*()>;
    using ViewMaker = std::function<CView*(CDocument*)>;

    CDocTemplate(UINT resourceId, DocumentMaker document, FrameMaker frame, ViewMaker view);
    ~CDocTemplate() override;

    // The fields of the template's document string (the string of its
    // resource id, fields separated by line feeds): the window title, the
    // document's name, the name of a new one, the file filter's name and
    // the file extension with its dot.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt };
    // FALSE when the string has no such field or it is empty.
    BOOL GetDocString(CString& field, DocStringIndex index) const;
    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }

    // Opens the project at `path`, or makes a new document for an empty
    // path; the document in its new frame, or null when a step failed (the
    // half-made document and frame are gone again).
    virtual CDocument* OpenDocumentFile(const CString& path, BOOL makeVisible = TRUE);
    // The document that already has `path` open, or null.
    CDocument* FindDocument(const CString& path) const;
    // Asks every changed document to save; FALSE when the user cancelled.
    BOOL SaveAllModified();
    void CloseAllDocuments();

    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);

private:
    UINT m_nIDResource;
    DocumentMaker m_makeDocument;
    FrameMaker m_makeFrame;
    ViewMaker m_makeView;
    std::vector<CDocument*> m_docs;
    int m_untitledCount = 0;
};

// The template with the multi-document frame's child frames.
using CMultiDocTemplate = CDocTemplate;
