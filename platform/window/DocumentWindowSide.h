#pragma once
// What a document asks of the windows around it: its template, the frames of
// its views, the application's recent-file list and the save dialog. The
// document's own data and life cycle need no window, so that the engine and
// the command-line generator run without the window layer. The window layer
// installs its side at start-up, in every program it is linked into; without
// it a document has no views, no template and no application to tell.

class CDocument;
class CFrameWnd;
class CString;

class DocumentWindowSide {
public:
    virtual ~DocumentWindowSide() = default;

    // The document is going: its template forgets it and its views lose it.
    virtual void Forget(CDocument& doc) = 0;
    // Its title changed: the frames of its views show the new one.
    virtual void ShowTitle(CDocument& doc) = 0;
    // The document took `path`: it joins the application's recent files.
    virtual void AddToRecentFiles(const CString& path) = 0;
    // The Save As dialog; false when the user cancelled, else the path chosen.
    virtual bool AskSavePath(CDocument& doc, CString& path) = 0;
    // Whether a frame other than `frame` still shows the document.
    virtual bool ShownElsewhere(const CDocument& doc, const CFrameWnd* frame) = 0;
    // Destroys the frames of the document's views; the views leave it.
    virtual void CloseFrames(CDocument& doc) = 0;
};

// The side every document calls; null until the window layer installs one.
void SetDocumentWindowSide(DocumentWindowSide* side);
