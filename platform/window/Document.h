#pragma once
// A document: the data behind one or more views. It has a path (empty until
// it is saved or opened) and a title, a modified flag, the views that show
// it, and takes the commands of its views when they have none (File Save,
// Save As, Close). Closing asks to save a changed document first.
//
// The life cycle belongs to the document template: it makes the document,
// its frame and view, and CloseDocument destroys the frames and deletes the
// document when m_bAutoDelete is set.
//
// The class itself needs no window: what touches frames, views, the template
// or dialogs goes through the window layer's DocumentWindowSide, and the
// view members are defined by the window layer, so that programs without
// windows (the command-line generator) link the document alone.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/window/CmdTarget.h"

#include <vector>

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CObject, public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const CString& title);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the path's file name); with addToRecent
    // the path joins the application's recent-file list.
    virtual void SetPathName(const CString& path, BOOL addToRecent = TRUE);

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }

    // The views, in the order they were added (the window layer's calls).
    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* view);
    void RemoveView(CView* view);
    // Tells every view but `sender` of a change.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // The steps of the life cycle; each returns FALSE when it failed (and
    // has told the user).
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const CString& path);
    virtual BOOL OnSaveDocument(const CString& path);
    // Empties the document's data before it is reused or closed.
    virtual void DeleteContents();
    // The document's own work before it closes; by default DeleteContents.
    virtual void OnCloseDocument();

    // A changed document asks "Save changes to <title>?": Yes saves (FALSE
    // when the save failed), No goes on, Cancel gives FALSE.
    virtual BOOL SaveModified();
    // Whether the frame may close: only the last frame of a document asks
    // to save.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Saves to its own path, or asks for one when it has none.
    BOOL DoFileSave();
    // Saves to `path`; an empty path asks for one (the window side's save
    // dialog; FALSE without a window side).
    BOOL DoSave(const CString& path, BOOL replace = TRUE);
    // OnCloseDocument, then the frames of the views are destroyed and the
    // document deleted when m_bAutoDelete is set. The object may be gone
    // on return.
    void CloseDocument();

    BOOL m_bAutoDelete = FALSE;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()

private:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
};
