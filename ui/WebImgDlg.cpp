/*
 * Previews a picture as it will look on the web and writes it as a PNG or JPEG when the author
 * accepts. The picture is loaded once at the start and kept in memory. A new size resizes the
 * preview first, because WriteImage renders to the preview's client area; a new colour only
 * renders again. OnOK cleans the name and lets MakeFileName call the same WriteImage with a
 * target, and szResult is emptied when no file comes of it.
 */
#include "ui/WebImgDlg.h"

#include "imaging/WebPictureWriter.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/Static.h"
#include "resources/dialogs/pictures.h"
#include "ui/ControlCaption.h"
#include "ui/DialogBrush.h"
#include "ui/PictureDrawing.h"

#include <algorithm>
#include <exception>

namespace {

constexpr const char16_t* kBackgroundValue = u"defbgcol";
constexpr int kMinPreviewHeight = 50;
constexpr int kSideMargin = 30;

CString ReadStoredBackground()
{
    CString text;
    if (HKEY key = GetAppRegistryKey()) {
        RegQueryStringValue(key, kBackgroundValue, text);
        RegCloseKey(key);
    }
    return text;
}

void StoreBackground(COLORREF colour)
{
    if (HKEY key = GetAppRegistryKey()) {
        RegSetStringValue(key, kBackgroundValue, FormatWebPictureBackground(colour));
        RegCloseKey(key);
    }
}

int ReadNumber(const CString& text)
{
    // Text without a number leaves 0, which the callers raise to 1. The clamp bounds large
    // entries, so 5000000 becomes 100000.
    long value = 0;
    ScanFormat(text.GetString(), u"%ld", &value);
    return static_cast<int>(std::clamp<long>(value, -100000, 100000));
}

CString Number(int value)
{
    CString text;
    text.Format(u"%ld", static_cast<long>(value));
    return text;
}

// The part of a path between its last '/' and its last '.'.
CString StemOf(const CString& path)
{
    CString name = path;
    name.Replace(u'\\', u'/');
    // Without a slash ReverseFind gives -1, so Mid(0) keeps the whole name; a/b.c.wmf ends up as
    // b.c.
    name = name.Mid(name.ReverseFind(u'/') + 1);
    const int dot = name.ReverseFind(u'.');
    return dot >= 0 ? name.Left(dot) : name;
}

} // namespace

BEGIN_MESSAGE_MAP(WebImgDlg, BDlg)
    ON_EN_KILLFOCUS(IDC_WEBIMG_HEIGHT, OnHeightKillFocus)
    ON_EN_KILLFOCUS(IDC_WEBIMG_WIDTH, OnWidthKillFocus)
    ON_BN_CLICKED(IDC_WEBIMG_COLOR, OnColor)
    ON_BN_CLICKED(IDC_WEBIMG_PNG, OnPng)
    ON_BN_CLICKED(IDC_WEBIMG_JPEG, OnJpeg)
    ON_WM_MOVE()
END_MESSAGE_MAP()

WebImgDlg::WebImgDlg(CWnd* parent) : BDlg(IDD_WEBIMG, parent)
{
    // White goes along as the fallback colour for the stored text, which is empty when the
    // registry key cannot be opened.
    clrBack = ParseWebPictureBackground(ReadStoredBackground(), 0xFFFFFF);
}

BOOL WebImgDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(ControlCaption(IDD_WEBIMG));
    m_ok.Bind(IDOK, this);
    m_cancel.Bind(IDCANCEL, this);
    m_ok.SetWindowText(ControlCaption(IDS_WEBIMG_OK));
    m_cancel.SetWindowText(ControlCaption(IDS_WEBIMG_CANCEL));
    for (UINT id : {IDC_WEBIMG_NAME_LABEL, IDC_WEBIMG_FORMAT_LABEL, IDC_WEBIMG_PNG, IDC_WEBIMG_JPEG,
                    IDC_WEBIMG_GROUP, IDC_WEBIMG_HEIGHT_LABEL, IDC_WEBIMG_WIDTH_LABEL, IDC_WEBIMG_PIXELS,
                    IDC_WEBIMG_KEEPRATIO, IDC_WEBIMG_ALT_LABEL, IDC_WEBIMG_COLOR_LABEL, IDC_WEBIMG_TRANSPARENT}) {
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    }
    m_group.SubclassDlgItem(IDC_WEBIMG_GROUP, this);
    m_swatch.SubclassDlgItem(IDC_WEBIMG_COLOR, this);
    m_preview = static_cast<CStatic*>(GetDlgItem(IDC_WEBIMG_PREVIEW));

    GetWindowRect(&m_firstWindow);
    if (m_preview) {
        m_preview->GetWindowRect(&m_firstPreview);
        ScreenToClient(&m_firstPreview);
    }
    // From here on m_firstWindow is the dialog without its preview, so that ResizeToPicture can
    // add any picture's height: a window 400 high with a preview of 150 keeps 250.
    m_firstWindow.bottom -= m_firstPreview.Height();
    szOutFolder = NormalizeWebPictureFolder(szOutFolder);

    if (iFileMode == 1) {
        // One missing dimension discards the other as well, and the preview's own size is used for
        // both.
        if (iWidth < 0 || iHeight < 0) {
            iWidth = m_firstPreview.Width();
            iHeight = m_firstPreview.Height();
        }
        szStem = StemOf(szInput);
        m_metafile = ReadMetafileBytes(szInput);
    } else {
        // The caller's size is not used for rich text; the preview's size stands in before the
        // picture's own size is asked for.
        iWidth = m_firstPreview.Width();
        iHeight = m_firstPreview.Height();
        ReadRtfPictureSize(szInput, m_logPixelsX, m_logPixelsY, iWidth, iHeight);
        m_picture = ReadRtfPicture(szInput);
        // A metafile inside rich text moves to m_metafile, so that RenderSurface plays it like one
        // read from a file; emptying m_picture keeps at most one of the two filled.
        if (m_picture.kind == RtfPictureFormat::Wmf || m_picture.kind == RtfPictureFormat::Emf) {
            m_metafile = std::move(m_picture.data);
            m_picture = RtfPictureData();
        }
        szStem = UnusedStem();
    }
    iWidth = std::max(iWidth, 1);
    iHeight = std::max(iHeight, 1);
    szHeightText = Number(iHeight);
    szWidthText = Number(iWidth);
    iKeepRatio = 1;
    iFormat = 0;
    ResizeToPicture();
    // This box has no member behind it; WriteImage asks the control itself when it writes a PNG.
    CheckDlgButton(IDC_WEBIMG_TRANSPARENT, 1);
    WriteFields();
    WriteImage(FALSE, CString());
    m_initDone = true;
    return TRUE;
}

// Both extensions must be free, so that the name still fits when the author changes the format.
// With obj1.png and obj2.jpg present the answer is obj3. After 9999 taken names it falls back to
// obj, and MakeFileName asks before replacing a file.
CString WebImgDlg::UnusedStem() const
{
    for (int i = 1; i < 10000; ++i) {
        CString stem;
        stem.Format(u"obj%d", i);
        if (!PathExists(szOutFolder + u"/" + stem + u".png") && !PathExists(szOutFolder + u"/" + stem + u".jpg")) {
            return stem;
        }
    }
    return CString(u"obj");
}

bool WebImgDlg::HasPicture() const { return !m_metafile.empty() || !m_picture.data.empty(); }

// The size fields arrive as text only; iWidth and iHeight keep their old values until the caller
// parses szWidthText and szHeightText.
void WebImgDlg::ReadFields()
{
    GetDlgItemText(IDC_WEBIMG_NAME, szStem);
    GetDlgItemText(IDC_WEBIMG_ALT, szAlt);
    GetDlgItemText(IDC_WEBIMG_HEIGHT, szHeightText);
    GetDlgItemText(IDC_WEBIMG_WIDTH, szWidthText);
    iKeepRatio = IsDlgButtonChecked(IDC_WEBIMG_KEEPRATIO) ? 1 : 0;
    iFormat = IsDlgButtonChecked(IDC_WEBIMG_JPEG) ? 1 : 0;
}

void WebImgDlg::WriteFields()
{
    SetDlgItemText(IDC_WEBIMG_NAME, szStem);
    SetDlgItemText(IDC_WEBIMG_ALT, szAlt);
    SetDlgItemText(IDC_WEBIMG_HEIGHT, szHeightText);
    SetDlgItemText(IDC_WEBIMG_WIDTH, szWidthText);
    CheckDlgButton(IDC_WEBIMG_KEEPRATIO, static_cast<UINT>(iKeepRatio));
    CheckRadioButton(IDC_WEBIMG_PNG, IDC_WEBIMG_JPEG, iFormat == 1 ? IDC_WEBIMG_JPEG : IDC_WEBIMG_PNG);
    // JPEG has no transparency, so the box is grayed for it.
    if (CWnd* transparent = GetDlgItem(IDC_WEBIMG_TRANSPARENT)) {
        transparent->EnableWindow(iFormat == 1 ? FALSE : TRUE);
    }
}

// The preview takes the picture's size at its first top-left corner; the
// dialog grows with it, never narrower than it started.
void WebImgDlg::ResizeToPicture()
{
    if (m_preview) {
        m_preview->MoveWindow(m_firstPreview.left, m_firstPreview.top, iWidth, iHeight);
    }
    // Say the dialog started 420 wide and is 250 high without its preview: a picture of 500 by 30
    // makes it 530 wide, and 300 high because the preview's room is at least 50.
    const int width = std::max<int>(iWidth + kSideMargin, m_firstWindow.Width());
    const int height = m_firstWindow.bottom + std::max(iHeight, kMinPreviewHeight) - m_firstWindow.top;
    CRect now;
    GetWindowRect(&now);
    MoveWindow(now.left, now.top, width, height);
}

void WebImgDlg::OnHeightKillFocus()
{
    // The ratio comes from the last accepted size, before the typed numbers replace it. From 300
    // by 200 it is 1.5, so a height of 101 gives 151.5, cut to a width of 151.
    const float ratio = iHeight > 0 ? static_cast<float>(iWidth) / static_cast<float>(iHeight) : 1.0f;
    ReadFields();
    iHeight = std::max(ReadNumber(szHeightText), 1);
    iWidth = std::max(ReadNumber(szWidthText), 1);
    if (iKeepRatio == 1) {
        iWidth = std::max(static_cast<int>(static_cast<float>(iHeight) * ratio), 1);
    }
    szHeightText = Number(iHeight);
    szWidthText = Number(iWidth);
    WriteFields();
    ResizeToPicture();
    WriteImage(FALSE, CString());
}

void WebImgDlg::OnWidthKillFocus()
{
    const float ratio = iHeight >= 1 ? static_cast<float>(iWidth) / static_cast<float>(iHeight) : 1.0f;
    ReadFields();
    iHeight = std::max(ReadNumber(szHeightText), 1);
    iWidth = std::max(ReadNumber(szWidthText), 1);
    if (iKeepRatio == 1 && ratio > 0.0f) {
        // The height rule turned round: from 300 by 200, a width of 100 is divided by 1.5 and cut
        // to a height of 66.
        iHeight = std::max(static_cast<int>(static_cast<float>(iWidth) / ratio), 1);
    }
    szHeightText = Number(iHeight);
    szWidthText = Number(iWidth);
    WriteFields();
    ResizeToPicture();
    WriteImage(FALSE, CString());
}

void WebImgDlg::OnColor()
{
    CColorDialog dialog(clrBack, 0, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    clrBack = dialog.GetColor();
    // The colour is stored at once, even if this dialog is cancelled later.
    StoreBackground(clrBack);
    m_swatch.Invalidate();
    WriteImage(FALSE, CString());
}

// The preview is left as it is, because the format matters only when a file is written.
void WebImgDlg::OnPng()
{
    iFormat = 0;
    if (CWnd* transparent = GetDlgItem(IDC_WEBIMG_TRANSPARENT)) {
        transparent->EnableWindow(TRUE);
    }
}

void WebImgDlg::OnJpeg()
{
    iFormat = 1;
    if (CWnd* transparent = GetDlgItem(IDC_WEBIMG_TRANSPARENT)) {
        transparent->EnableWindow(FALSE);
    }
}

void WebImgDlg::OnMove(int x, int y)
{
    BDlg::OnMove(x, y);
    // Only the position follows the window. The size must stay that of the starting dialog without
    // its preview, as ResizeToPicture adds to it, and it is not settled before OnInitDialog ends.
    if (m_initDone) {
        const int width = m_firstWindow.Width();
        const int height = m_firstWindow.Height();
        CRect now;
        GetWindowRect(&now);
        m_firstWindow = CRect(now.left, now.top, now.left + width, now.top + height);
    }
}

void WebImgDlg::Swatch::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CRect item = drawItem->rcItem;
    dc->DrawEdge(&item, EDGE_SUNKEN, BF_RECT);
    CRect swatch = item;
    swatch.left += 2;
    swatch.top += 2;
    swatch.right -= 1;
    swatch.bottom -= 1;
    // Read from the dialog at each drawing, so a new colour needs only an Invalidate.
    dc->FillSolidRect(&swatch, m_dlg.clrBack);
}

// A metafile is played over the background with a cross-hatch brush in the
// button-face colour for records that fill without a brush of their own;
// rich-text PNG and JPEG data is drawn stretched.
bool WebImgDlg::RenderSurface(int width, int height, PictureSurface& surface) const
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (!m_metafile.empty()) {
        CBitmap bitmap;
        if (!bitmap.CreateBitmap(width, height, clrBack)) {
            return false;
        }
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap* oldBitmap = memory.SelectObject(&bitmap);
        CBrush hatch(HS_DIAGCROSS, GetSysColor(COLOR_BTNFACE));
        CBrush* oldBrush = memory.SelectObject(&hatch);
        memory.SetBkMode(TRANSPARENT);
        PlayMetafileBytes(memory, m_metafile, RECT{0, 0, width, height});
        // Both objects leave the device context before they are destroyed: hatch goes out of scope
        // before memory does, and a GDI object must not be deleted while it is selected.
        memory.SelectObject(oldBrush);
        memory.SelectObject(oldBitmap);
        BitmapToSurface(bitmap, surface);
        return !surface.IsEmpty();
    }
    return RenderRtfPicture(m_picture, width, height, clrBack, surface);
}

BOOL WebImgDlg::WriteImage(BOOL write, const CString& target)
{
    if (!HasPicture() || !m_preview) {
        return FALSE;
    }
    CRect client;
    m_preview->GetClientRect(&client);
    PictureSurface surface;
    if (!RenderSurface(client.Width(), client.Height(), surface)) {
        return FALSE;
    }
    SurfaceToBitmap(surface, m_previewBitmap);
    m_preview->SetBitmap(&m_previewBitmap);
    m_preview->Invalidate();
    if (!write) {
        return TRUE;
    }
    const WebPictureWrite written = iFormat == 1
                                        ? WriteWebJpeg(surface, target)
                                        : WriteWebPng(surface, target, clrBack,
                                                      IsDlgButtonChecked(IDC_WEBIMG_TRANSPARENT) != 0);
    return written == WebPictureWrite::Written ? TRUE : FALSE;
}

int WebImgDlg::MakeFileName()
{
    if (szStem.IsEmpty()) {
        AfxMessageBox(IDS_WEBIMG_NONAME);
        GotoDlgCtrl(GetDlgItem(IDC_WEBIMG_NAME));
        return -1;
    }
    const WebPictureFormat format = iFormat == 1 ? WebPictureFormat::Jpeg : WebPictureFormat::Png;
    const CString target = WebPictureTarget(szOutFolder, szStem, format);
    if (PathExists(target)) {
        CString question;
        question.Format(LoadResString(IDS_WEBIMG_EXISTS).GetString(), szStem.GetString());
        if (AfxMessageBox(question, MB_YESNO) == IDNO) {
            GotoDlgCtrl(GetDlgItem(IDC_WEBIMG_NAME));
            return -1;
        }
    }
    BOOL written = FALSE;
    // An exception counts as a failed write: written stays FALSE and the author gets the same
    // message.
    try {
        written = WriteImage(TRUE, target);
    } catch (const std::exception&) {
    }
    // A picture that could not be written is said so, and the dialog stays
    // open: its result would name a file that is not there.
    if (!written) {
        AfxMessageBox(LoadResString(24402) + target);
        return -1;
    }
    szResult = target.Mid(target.ReverseFind(u'/') + 1);
    return 0;
}

void WebImgDlg::OnOK()
{
    ReadFields();
    iHeight = std::max(ReadNumber(szHeightText), 1);
    iWidth = std::max(ReadNumber(szWidthText), 1);
    // Cleaned before MakeFileName, whose empty-name check and target path must see the final name.
    szStem = CleanWebPictureStem(szStem);
    if (MakeFileName() == -1) {
        szResult.Empty();
        return;
    }
    if (iFileMode != 1) {
        // In rich-text mode szResult goes in as the bare file name and comes out as the tag.
        szResult = WebPictureTag(szResult, szAlt, iRootPaths == 1);
    }
    EndDialog(IDOK);
}

void WebImgDlg::OnCancel()
{
    szResult.Empty();
    EndDialog(IDCANCEL);
}
