#pragma once
// The picture window of the media, drill-down, glossary and test question
// editors: shows one course picture, takes a new one dropped on it or
// pasted (a file is copied into the picture folder under a web-safe name,
// a metafile or bitmap becomes a web picture through the web-picture
// dialog), follows the picture's size when asked, and in crop mode lets
// the author draw numbered rectangles that never overlap.
//
// What arrives is taken in after the drop or paste has returned: the next
// turn of the message loop imports a file and converts a metafile, so no
// question or dialog runs while the window paints.

#include "platform/window/OleDropTarget.h"
#include "platform/window/Wnd.h"

#include <array>
#include <functional>

class CComboBox;
class CropFrame;
class PictWnd;

class PictDropTarget : public COleDropTarget {
public:
    explicit PictDropTarget(PictWnd& wnd) : m_wnd(wnd) {}
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    PictWnd& m_wnd;
};

class PictWnd : public CWnd {
public:
    static constexpr int kMaxFrames = 20;

    PictWnd();
    ~PictWnd() override;

    // Makes the window as a child of the dialog.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    void OnPaint();
    void DrawPicture(CDC* dc, const CString& path);
    // How a message names the picture at `path`: within the course's
    // working folder, by the course's own name for it.
    CString ShownName(const CString& path) const;
    void FitToImage(int width, int height);
    CPoint ClampCrop(int x, int y) const;
    // Copies the file into the picture folder under its web-safe name,
    // asking first whether to delete the picture it replaces; that one goes
    // only when namedElsewhere says nothing else names it.
    void ImportPicture(const CString& source, const CString& currentName);
    // Takes what a drop or the clipboard carries; paste marks the bitmap
    // path of the clipboard (an enhanced metafile) apart from a drop's.
    BOOL TakeData(const COleDataObject& data, bool paste);
    void OnPaste();
    void OnUpdatePaste(CCmdUI* cmdUI);

    std::array<CropFrame*, kMaxFrames> pFrames{};
    CropFrame** ppCurFrame = nullptr;
    CBrush* brDialog = nullptr;
    int* pFrameCount = nullptr;
    CComboBox* pFrameList = nullptr;
    CRect rcMin;
    CString szName;
    CString szPath;
    CString szFolder;
    // The course's working folder: an old picture is deleted only from a
    // picture folder inside it.
    CString szWorkFolder;
    CString* pOwnerName = nullptr;
    // Whether the course names the picture (by its name in the picture
    // folder) in a place other than this window's owner. The window knows
    // no course: without this it deletes no picture it replaces.
    std::function<bool(const CString& name)> namedElsewhere;
    int iPending = 0;
    int iCropMode = 0;
    int iAcceptNew = 0;
    int iFit = 0;
    int iUseWndSize = 0;
    CString szSource;
    int cxDefault = 200;
    int cyDefault = 150;
    int iDragging = 0;
    int iMode = 0;
    CBrush brOwned1;
    CBrush brOwned2;
    int iErrShown = 0;
    PictDropTarget dropTarget{*this};

protected:
    int OnCreate();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnTakeIn(WPARAM wp, LPARAM lp);
    DECLARE_MESSAGE_MAP()

private:
    int FrameCount() const;
    void SetOwnerName(const CString& name);
    void WriteTemporary(const char16_t* name, const std::vector<BYTE>& bytes);
    void Convert();
    void DrawFrames(CDC& dc);
    void PostTakeIn();

    bool m_takeInPosted = false;
};
