/*
 * Shows one picture file and replaces it with what a drop, a paste or a pending import brings.
 * TakeData notes or writes the incoming data and posts a message; OnTakeIn later imports the file
 * or converts the metafile. The owner supplies the folders, the flags and the pointers to its
 * name, frame count and current frame, and pOwnerName is updated as the picture changes. In crop
 * mode the mouse handlers drag a corner of the current frame, and ClampCrop holds it off the other
 * frames.
 */
#include "ui/PictWnd.h"

#include "imaging/ImageSize.h"
#include "imaging/PictureLoader.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WholeFileBeneath.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Menu.h"
#include "platform/window/MetafileWriter.h"
#include "resources/dialogs/pictures.h"
#include "ui/CropFrame.h"
#include "ui/DialogBrush.h"
#include "ui/PictureDrawing.h"
#include "ui/PictureImport.h"
#include "ui/WebPictureLaunch.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Takes in what was dropped or pasted, outside the drop and the paint.
constexpr UINT WM_PICTWND_TAKEIN = WM_USER + 0x320;
constexpr COLORREF kEmptyColour = 0xFFBBBB;
constexpr int kMinDialogHeight = 300;

// Shared by every picture window: one web-picture dialog at a time.
bool g_converting = false;

// Keeps g_converting true for one conversion and clears it on every way out, early returns and
// exceptions included. It does not nest, for an inner scope would clear the flag of the outer one;
// OnTakeIn therefore tests the flag before it calls Convert.
class ConvertingScope {
public:
    ConvertingScope() { g_converting = true; }
    ~ConvertingScope() { g_converting = false; }
    ConvertingScope(const ConvertingScope&) = delete;
    ConvertingScope& operator=(const ConvertingScope&) = delete;
};

// Goes by the extension alone, in any letter case: "a/b.WMF" is a metafile. Cutting at the last
// slash first keeps a dot in a folder name from counting, so "x.emf/pic" is none. Backslashes must
// have been replaced before.
bool IsMetafileName(const CString& path)
{
    const CString name = path.Mid(path.ReverseFind(u'/') + 1);
    const int dot = name.ReverseFind(u'.');
    if (dot < 0) {
        return false;
    }
    CString ext = name.Mid(dot + 1);
    ext.MakeLower();
    return ext == u"wmf" || ext == u"emf";
}

} // namespace

BEGIN_MESSAGE_MAP(PictWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_PICTWND_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_PICTWND_PASTE, OnUpdatePaste)
    ON_MESSAGE(WM_PICTWND_TAKEIN, OnTakeIn)
END_MESSAGE_MAP()

PictWnd::PictWnd() = default;

PictWnd::~PictWnd()
{
    if (iMode == 3) {
        brOwned1.DeleteObject();
        brOwned2.DeleteObject();
    }
    // The drop target holds a reference to this window, so drops have to end before the members
    // go.
    dropTarget.Revoke();
    delete brDialog;
}

BOOL PictWnd::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"PictWnd", u"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int PictWnd::OnCreate()
{
    if (CWnd::OnCreate() == -1) {
        return -1;
    }
    brDialog = new CBrush(DIALOG_COLOR);
    // A failed registration does not fail the creation: the window lives on and pasting still
    // works.
    if (!dropTarget.Register(this)) {
        AfxMessageBox(u"Ole Register Drop Target Failed");
    }
    return 0;
}

int PictWnd::FrameCount() const
{
    // The count indexes the fixed pFrames array, so it is held in range: 25 gives 20, and -1 or no
    // counter gives 0.
    return pFrameCount ? std::clamp(*pFrameCount, 0, kMaxFrames) : 0;
}

void PictWnd::SetOwnerName(const CString& name)
{
    if (pOwnerName) {
        *pOwnerName = name;
    }
}

// Keeps at most one message under way: the flag stays set until OnTakeIn clears it, so repeated
// paints do not pile up imports. Before the window exists nothing is posted.
void PictWnd::PostTakeIn()
{
    if (!m_takeInPosted && m_hWnd) {
        m_takeInPosted = true;
        PostMessage(WM_PICTWND_TAKEIN);
    }
}

void PictWnd::DrawPicture(CDC* dc, const CString& path)
{
    CRect client;
    GetClientRect(&client);
    PictureLoadOptions options = PictureWindowOptions(client, iMode, GetSysColor(COLOR_BTNFACE));
    options.shownName = ShownName(path);
    DrawPictureFile(*dc, path, options, &iErrShown);
}

CString PictWnd::ShownName(const CString& path) const
{
    const int inside = szWorkFolder.GetLength();
    // With the working folder "/c/" the path "/c/images/a.png" is shown as "images/a.png". A path
    // equal to the folder is returned whole, as cutting it would leave an empty name.
    if (inside > 0 && path.GetLength() > inside && path.Left(inside) == szWorkFolder)
        return path.Mid(inside);
    return path;
}

void PictWnd::DrawFrames(CDC& dc)
{
    for (int i = 0; i < FrameCount(); ++i) {
        if (pFrames[static_cast<std::size_t>(i)]) {
            pFrames[static_cast<std::size_t>(i)]->Draw(&dc, i);
        }
    }
}

void PictWnd::OnPaint()
{
    CPaintDC dc(this);
    // iPending and szSource are open to the owner as well, so a paint also looks for a waiting
    // import; it only posts the message.
    if (iPending == 1) {
        PostTakeIn();
    }
    CFont* oldFont = nullptr;
    if (pFrames[0] && pFrames[0]->pDialog && pFrames[0]->pDialog->GetFont()) {
        oldFont = dc.SelectObject(pFrames[0]->pDialog->GetFont());
    }
    CRect area;
    GetClientRect(&area);
    area.left += 2;
    area.top += 2;
    area.right -= 1;
    area.bottom -= 1;
    bool drawn = false;
    if (szName.IsEmpty()) {
        dc.FillSolidRect(&area, kEmptyColour);
    } else {
        // The searches for a file name further on know only the forward slash, so the member
        // itself is changed.
        szPath.Replace(u'\\', u'/');
        if (PathExists(szPath)) {
            if (IsMetafileName(szPath)) {
                // A repaint while the web-picture dialog is up must not ask for a second
                // conversion.
                if (!g_converting) {
                    PostTakeIn();
                }
            } else if (pOwnerName) {
                // The owner gets the bare file name: "/w/images/a.png" gives "a.png". A path
                // without a slash, or with its only slash in front, goes over whole.
                const int slash = szPath.ReverseFind(u'/');
                SetOwnerName(slash <= 0 ? szPath : szPath.Mid(slash + 1));
            }
            // A picture that fails to load must not break off the paint. The frames are drawn even
            // then, since drawn is set after the catch.
            try {
                DrawPicture(&dc, szPath);
            } catch (const std::exception&) {
            }
            drawn = true;
        }
    }
    // Crop mode shows the frames even with no picture to lie on; otherwise they need a file that
    // exists.
    if (pFrames[0] && (drawn || iCropMode == 1)) {
        DrawFrames(dc);
    }
    if (oldFont) {
        dc.SelectObject(oldFont);
    }
}

LRESULT PictWnd::OnTakeIn(WPARAM, LPARAM)
{
    // Cleared before the work, so that a paint or drop during it can post again.
    m_takeInPosted = false;
    if (iPending == 1) {
        // Reset before the import, because ImportPicture repaints at once and OnPaint would post
        // the same import again if it still found 1 here.
        iPending = 0;
        ImportPicture(szSource, szName);
        if (iFit == 1) {
            FitToImage(0, 0);
        }
    }
    // Tested after the import, since the file just copied in may itself be a metafile; it is then
    // converted in the same turn.
    if (!szName.IsEmpty() && !g_converting && IsMetafileName(szPath) && PathExists(szPath)) {
        Convert();
    }
    return 0;
}

// A metafile in the picture folder becomes a web picture; cancelled, the
// metafile stays the picture.
void PictWnd::Convert()
{
    ConvertingScope converting;
    // A side still at -1 after the measuring falls back to cxDefault or cyDefault, each on its
    // own. A bitmap taken in earlier has set these to its own size.
    int width = -1;
    int height = -1;
    if (iUseWndSize == 1) {
        CRect client;
        GetClientRect(&client);
        width = client.Width();
        height = client.Height();
    } else {
        GetImageSize(szPath, width, height, ShownName(szPath));
    }
    WebPictureRequest request;
    request.input = szPath;
    request.fileMode = true;
    request.outFolder = szFolder;
    request.width = width == -1 ? cxDefault : width;
    request.height = height == -1 ? cyDefault : height;
    request.parent = this;
    const WebPictureAnswer answer = GetWebPictureLauncher().Run(request);
    if (answer.result.IsEmpty()) {
        return;
    }
    // Folder and name are joined as they stand, here and in ImportPicture and WriteTemporary, so
    // szFolder must end in a slash.
    szPath = szFolder + answer.result;
    SetOwnerName(answer.result);
    szName = answer.result;
    FitToImage(answer.width, answer.height);
    Invalidate();
}

void PictWnd::ImportPicture(const CString& source, const CString& current)
{
    // A copy: the caller's name is often szName itself, which changes below.
    const CString currentName = current;
    const CString name = CleanPictureName(source);
    if (name.IsEmpty()) {
        return;
    }
    // A file that is no picture would stand in the course as a broken one.
    if (!source.IsEmpty() && !TakesPictureFile(source)) {
        return;
    }
    const bool deleteOld = AskDeleteOldPicture(name, currentName);
    // The old picture goes only once the new one is in place.
    if (!source.IsEmpty()) {
        if (!CopyPictureInto(source, szFolder, name)) {
            return;
        }
        szName = name;
    }
    // The old file goes only if the answer was to delete it, a callback is set and the callback
    // finds no other use. szName already holds the new name by now, which is why currentName is
    // asked about.
    if (deleteOld && namedElsewhere && !namedElsewhere(currentName)) {
        DeleteOldPicture(szWorkFolder, szFolder, currentName);
    }
    szPath = szFolder + name;
    SetOwnerName(name);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Gives this window the picture's size, then resizes the dialog and shifts its other children to
// suit. A width of 0 means that the file is to be measured; with a height given or iUseWndSize at
// 1, that call does nothing. The dialog is reached through the first frame, so without one nothing
// is resized.
void PictWnd::FitToImage(int width, int height)
{
    CWnd* dialog = pFrames[0] ? pFrames[0]->pDialog : nullptr;
    if (!dialog || !dialog->m_hWnd) {
        return;
    }
    CRect old;
    GetWindowRect(&old);
    dialog->ScreenToClient(&old);
    if (width == 0) {
        if (height != 0 || iUseWndSize == 1) {
            return;
        }
        GetImageSize(szPath, width, height, ShownName(szPath));
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    const CRect fitted(old.left, old.top, old.left + width, old.top + height);
    // The dialog makes room for the picture or for rcMin, whichever is larger. With an old width
    // of 200, an rcMin of 250 and a picture 100 wide, the dialog grows by 50 while this window
    // shrinks to 100. Negative values make the dialog smaller.
    const int growX = std::max<int>(width, rcMin.Width()) - old.Width();
    const int growY = std::max<int>(height, rcMin.Height()) - old.Height();

    CRect frame;
    dialog->GetWindowRect(&frame);
    frame.right = std::min<LONG>(frame.right + growX, GetSystemMetrics(SM_CXSCREEN));
    frame.bottom = std::min<LONG>(frame.bottom + growY, GetSystemMetrics(SM_CYSCREEN));
    // Applied after the screen limit, so the minimum height wins where the two disagree.
    frame.bottom = std::max<LONG>(frame.bottom, frame.top + kMinDialogHeight);
    dialog->MoveWindow(frame.left, frame.top, frame.Width(), frame.Height());

    for (CWnd* child : std::vector<CWnd*>(dialog->Children())) {
        if (child == this) {
            continue;
        }
        CRect r;
        child->GetWindowRect(&r);
        dialog->ScreenToClient(&r);
        // Children are sorted by the window's old rectangle, so this window itself moves last. If
        // it was 10,10 to 210,160, a label ending at y 8 stays, a button with its top at 170 moves
        // by growY, and one at left 220, top 20 moves by growX.
        if (r.bottom <= old.top || r.right <= old.left) {
            continue;
        }
        if (r.top >= old.bottom) {
            r.OffsetRect(0, growY);
        } else {
            r.OffsetRect(growX, 0);
        }
        child->MoveWindow(r.left, r.top, r.Width(), r.Height());
    }
    MoveWindow(fitted.left, fitted.top, fitted.Width(), fitted.Height());
}

// Gives the corner the current frame may take when the mouse is at x, y. The frame's left and top
// are the fixed start of the drag. Where the new rectangle would meet another frame, one
// coordinate falls back to its old value, or both do. Without a current frame the point comes back
// unchanged.
CPoint PictWnd::ClampCrop(int x, int y) const
{
    const CropFrame* c = ppCurFrame ? *ppCurFrame : nullptr;
    CPoint result(x, y);
    if (!c) {
        return result;
    }
    // A rectangle just started has no free corner yet: its old corner is
    // its start, so that a clamped corner never becomes unset.
    const int oldRight = c->right >= 0 ? c->right : c->left;
    const int oldBottom = c->bottom >= 0 ? c->bottom : c->top;
    for (int i = 0; i < FrameCount(); ++i) {
        const CropFrame* q = pFrames[static_cast<std::size_t>(i)];
        if (!q || q == c) {
            continue;
        }
        // The drag may run up or left of the start, hence the minima and maxima. Touching edges
        // count as overlap here, while the clear test below accepts them.
        const bool overlaps = q->right >= std::min(x, c->left) && q->left <= std::max(x, c->left) &&
                              q->top <= std::max(y, c->top) && q->bottom >= std::min(y, c->top);
        if (!overlaps) {
            continue;
        }
        const auto clear = [c, q](int xc, int yc) {
            return std::min(yc, c->top) >= q->bottom || q->top >= std::max(yc, c->top) ||
                   std::min(xc, c->left) >= q->right || q->left >= std::max(xc, c->left);
        };
        // The new x is tried first, then the new y, then the old corner. With the start at 10,10,
        // the old corner at 40,40, the mouse at 60,50 and another frame from 50,10 to 90,90, the
        // new x still overlaps but the new y is free, which gives 40,50. The result is carried on
        // to the next frame.
        if (clear(result.x, oldBottom)) {
            result = CPoint(result.x, oldBottom);
        } else if (clear(oldRight, result.y)) {
            result = CPoint(oldRight, result.y);
        } else {
            result = CPoint(oldRight, oldBottom);
        }
    }
    return result;
}

void PictWnd::OnLButtonDown(UINT, CPoint point)
{
    if (iCropMode != 1 || !pFrames[0] || !ppCurFrame) {
        return;
    }
    iDragging = 1;
    // A press inside another frame makes that one current, in the list as well; a press elsewhere
    // keeps the current one. In both cases the point becomes the frame's start.
    for (int i = 0; i < FrameCount(); ++i) {
        CropFrame* frame = pFrames[static_cast<std::size_t>(i)];
        if (frame && frame != *ppCurFrame && frame->Contains(point.x, point.y)) {
            if (pFrameList) {
                pFrameList->SetCurSel(i);
            }
            if (*ppCurFrame) {
                (*ppCurFrame)->SetSelected(0);
            }
            frame->SetSelected(1);
            *ppCurFrame = frame;
            break;
        }
    }
    // Capture brings the moves and the release here even when the mouse leaves the window;
    // OnLButtonUp gives it back.
    SetCapture();
    if (*ppCurFrame) {
        (*ppCurFrame)->SetStart(point.x, point.y);
    }
}

void PictWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (iDragging != 1 || !(flags & MK_LBUTTON) || !ppCurFrame || !*ppCurFrame) {
        return;
    }
    const CPoint corner = ClampCrop(point.x, point.y);
    (*ppCurFrame)->SetCorner(corner.x, corner.y);
}

void PictWnd::OnLButtonUp(UINT, CPoint point)
{
    if (iDragging != 1) {
        return;
    }
    if (ppCurFrame && *ppCurFrame) {
        // The release point is clamped like any move. Order waits until the drag is over, because
        // ClampCrop reads left and top as the start of the drag.
        const CPoint corner = ClampCrop(point.x, point.y);
        (*ppCurFrame)->SetCorner(corner.x, corner.y);
        (*ppCurFrame)->Order();
    }
    ReleaseCapture();
    Invalidate();
    iDragging = 0;
}

void PictWnd::OnRButtonDown(UINT, CPoint point)
{
    if (iAcceptNew != 1) {
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_PICTWND_MENU)) {
        return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) {
        return;
    }
    popup->EnableMenuItem(0, MF_BYPOSITION | MF_ENABLED);
    ClientToScreen(&point);
    // TPM_RETURNCMD returns the choice instead of sending a command, so the paste is called from
    // here; 0 means that nothing was chosen.
    if (popup->TrackPopupMenuEx(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this) != 0) {
        OnPaste();
    }
}

void PictWnd::OnPaste()
{
    COleDataObject data;
    if (data.AttachClipboard()) {
        TakeData(data, true);
    } else {
        Invalidate();
    }
}

void PictWnd::OnUpdatePaste(CCmdUI* cmdUI)
{
    BOOL enable = FALSE;
    COleDataObject data;
    if (GetFocus() == this && iAcceptNew == 1 && data.AttachClipboard()) {
        enable = data.IsDataAvailable(CF_HDROP) || data.IsDataAvailable(CF_ENHMETAFILE) ||
                 data.IsDataAvailable(CF_METAFILEPICT) || data.IsDataAvailable(CF_DIB);
    }
    cmdUI->Enable(enable);
}

void PictWnd::WriteTemporary(const char16_t* name, const std::vector<BYTE>& bytes)
{
    if (bytes.empty()) {
        return;
    }
    // The picture a drop or paste brings takes the place of the last one
    // whole: a full disk leaves the picture that was there.
    AtomicFile file;
    // Opening, writing every byte and the commit must all succeed before the names change.
    if (!OpenWholeBeneath(file, szFolder, name) ||
        std::fwrite(bytes.data(), 1, bytes.size(), file.GetStream()) != bytes.size() || !file.Commit()) {
        return;
    }
    // szName takes the folder along here, unlike after an import or a conversion; the owner still
    // gets the bare name.
    szName = szFolder + name;
    szPath = szName;
    SetOwnerName(name);
}

BOOL PictWnd::TakeData(const COleDataObject& data, bool paste)
{
    std::vector<BYTE> bytes;
    CBitmap bitmap;
    CString text;
    // The first format found wins, so the order is a preference: files, enhanced metafile, older
    // metafile, bitmap, then text.
    const std::vector<CString> files = data.GetFileList();
    if (!files.empty()) {
        // Of several files the last one is taken: a.png and b.png leave b.png in szSource.
        for (const CString& file : files) {
            szSource = file;
        }
        iPending = 1;
    } else if (data.GetData(CF_ENHMETAFILE, bytes)) {
        WriteTemporary(u"temp1.emf", bytes);
    } else if (data.GetData(CF_METAFILEPICT, bytes)) {
        WriteTemporary(u"temp1.wmf", bytes);
    } else if (data.GetBitmap(bitmap)) {
        const CSize size = bitmap.GetBitmapDimension();
        cxDefault = size.cx;
        cyDefault = size.cy;
        if (paste) {
            // The screen's size in millimetres at 96 pixels an inch.
            const CSize pixels(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            // Multiplied before dividing, so that whole numbers lose less than a millimetre: 1920
            // by 1080 pixels give 508 by 285.
            const CSize millimetres(pixels.cx * 254 / 960, pixels.cy * 254 / 960);
            WriteTemporary(u"temp1.wmf", WriteBitmapEmf(bitmap, pixels, millimetres));
        } else {
            CSize dest = size;
            if (iUseWndSize == 1) {
                CRect client;
                GetClientRect(&client);
                dest = CSize(client.Width(), client.Height());
            }
            WriteTemporary(u"temp1.wmf", WriteBitmapWmf(bitmap, dest));
            if (iFit == 1) {
                FitToImage(size.cx, size.cy);
            }
        }
    } else if (data.GetText(text)) {
        if (IsPlainPictureName(text)) {
            szName = text;
            // Emptied so that the old file is not shown under the new name.
            szPath.Empty();
        }
    }
    Invalidate();
    if (iPending == 1 || IsMetafileName(szPath)) {
        PostTakeIn();
    }
    return TRUE;
}

DROPEFFECT PictDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, CPoint point)
{
    if (keyState & MK_CONTROL) {
        return DROPEFFECT_NONE;
    }
    return point.x >= 0 && point.y >= 0 && m_wnd.iAcceptNew == 1 ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

BOOL PictDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint)
{
    // False marks a drop: a bitmap is then written by WriteBitmapWmf, at the window's size if
    // iUseWndSize is 1.
    return data ? m_wnd.TakeData(*data, false) : FALSE;
}
