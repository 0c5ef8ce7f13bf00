/*
 * Extends the file dialog with a preview and, when iFolderCaption is 1, an OK caption that follows
 * the chosen folder. A selection change stores the path in szSelected, and DrawPreview renders
 * that file into the bitmap m_preview and invalidates the box, whose own paint handler then copies
 * the bitmap to the screen. Two file-level strings outlive each dialog: one avoids drawing the
 * same name twice in a row, the other avoids repeating the unreadable-file message.
 */
#include "ui/grphvw.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/pictures.h"
#include "ui/ControlCaption.h"
#include "ui/PictureDrawing.h"

#include <cstdio>
#include <exception>

namespace {

// Selections are counted no further than this, since the code only tells apart none, one, two and
// more.
constexpr int kMaxCounted = 5;

// Shared by every picture file dialog of the run.
CString g_lastPreviewedName;
CString g_lastPaintedPath;

// Without a slash ReverseFind gives -1, so Mid(0) returns the whole string; "pics/a.png" gives
// "a.png".
CString NameOf(const CString& path) { return path.Mid(path.ReverseFind(u'/') + 1); }

bool CanRead(const CString& path)
{
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(grphvw, BFDlg)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_GRPHVW_CHECK, OnPreviewCheck)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(grphvw::PreviewBox, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

grphvw::grphvw(BOOL openFileDialog, const char16_t* defaultExt, const char16_t* fileName, DWORD flags,
               const char16_t* filter, CWnd* parent)
    : BFDlg(openFileDialog, defaultExt, fileName, flags, filter, parent)
{
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.nTemplateId = IDD_GRPHVW_PANEL;
}

void grphvw::ResetShared()
{
    g_lastPreviewedName.Empty();
    g_lastPaintedPath.Empty();
}

BOOL grphvw::OnInitDialog()
{
    BFDlg::OnInitDialog();
    // Forward slashes and no trailing one: "C:\Course\" becomes "C:/Course". OnFileNameChange
    // relies on this form when it appends its own separator.
    szExpectFolder.Replace(u'\\', u'/');
    if (szExpectFolder.Right(1) == u"/") {
        szExpectFolder = szExpectFolder.Left(szExpectFolder.GetLength() - 1);
    }
    CheckDlgButton(IDC_GRPHVW_CHECK, 1);
    iPreview = 1;
    SetDlgItemText(IDC_GRPHVW_CHECK, ControlCaption(IDC_GRPHVW_CHECK));
    m_box.SubclassDlgItem(IDC_GRPHVW_PREVIEW, this);
    return TRUE;
}

void grphvw::OnInitDone()
{
    BFDlg::OnInitDone();
    if (iFolderCaption == 1) {
        SetOkCaption(LoadResString(IDS_GRPHVW_INSIDE));
    }
}

void grphvw::DrawPreview()
{
    CRect client;
    m_box.GetClientRect(&client);
    if (client.IsRectEmpty() || !m_preview.CreateBitmap(client.Width(), client.Height(), GetSysColor(COLOR_BTNFACE))) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap* old = memory.SelectObject(&m_preview);
    DrawPictureFile(memory, szSelected, PicturePreviewOptions(client, GetSysColor(COLOR_BTNFACE)), nullptr);
    // The bitmap must leave this DC before the box paints, because GDI lets a bitmap be selected
    // into only one DC at a time.
    memory.SelectObject(old);
    m_box.Invalidate();
}

void grphvw::DrawPreviewSafely()
{
    // Counted before drawing, so an attempt that throws counts too.
    ++m_previewCount;
    try {
        DrawPreview();
    } catch (const std::exception&) {
    }
}

void grphvw::OnFileNameChange()
{
    szSelected.Empty();
    int count = 0;
    CString first;
    for (POSITION pos = GetStartPosition(); pos && count < kMaxCounted; ++count) {
        const CString path = GetNextPathName(pos);
        if (count == 0) {
            first = path;
        }
    }
    szSelected = count > 1 ? first : GetPathName();
    const CString name = NameOf(szSelected);
    if (iPreview == 1 && (count == 1 || count == 2) && name != g_lastPreviewedName) {
        DrawPreviewSafely();
    }
    g_lastPreviewedName = name;
    if (iFolderCaption == 1) {
        CString path = GetPathName();
        if (path.GetLength() < szExpectFolder.GetLength() && !path.IsEmpty()) {
            path += u"/";
        }
        path.Replace(u'\\', u'/');
        const CString folder = path.Left(path.ReverseFind(u'/') + 1);
        if (!folder.IsEmpty()) {
            // Compared up to a separator: a sibling folder whose name merely
            // begins with the course folder's is outside it.
            const CString expect = szExpectFolder + u"/";
            // With "C:/Course" expected, "C:/Course/img/a.png" gives the folder "C:/Course/img/",
            // whose first 10 characters match "C:/Course/". An empty expected folder is ruled out
            // first, as its lone "/" would match any path starting with a slash.
            const bool inside = !szExpectFolder.IsEmpty() && folder.Left(expect.GetLength()) == expect;
            SetOkCaption(LoadResString(inside ? IDS_GRPHVW_INSIDE : IDS_GRPHVW_OUTSIDE));
        }
    }
}

void grphvw::OnFolderChange()
{
    szSelected.Empty();
    ClearFileName();
    BFDlg::OnFolderChange();
}

void grphvw::OnPreviewCheck()
{
    iPreview = IsDlgButtonChecked(IDC_GRPHVW_CHECK) ? 1 : 0;
    if (iPreview == 1) {
        DrawPreviewSafely();
    }
}

void grphvw::OnPaint()
{
    BFDlg::OnPaint();
    const CString previous = g_lastPaintedPath;
    // Stored before the message box opens, so a repaint arriving while it is up finds the same
    // path and stays silent.
    g_lastPaintedPath = szSelected;
    if (!szSelected.IsEmpty()) {
        if (CanRead(szSelected)) {
            try {
                DrawPreview();
            } catch (const std::exception&) {
            }
        } else if (szSelected != previous) {
            AfxMessageBox(LoadResString(24402) + u" " + szSelected);
        }
    }
    SetDlgItemText(IDC_GRPHVW_CHECK, ControlCaption(IDC_GRPHVW_CHECK));
}

void grphvw::PreviewBox::OnPaint()
{
    // Constructed even when there is nothing to show: CPaintDC validates the update region,
    // without which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_dlg.m_preview.IsValid()) {
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_dlg.m_preview);
    const CSize size = m_dlg.m_preview.GetBitmapDimension();
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
