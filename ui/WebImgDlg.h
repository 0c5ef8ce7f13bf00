#pragma once
// Turns a picture the web cannot show (a metafile dropped or pasted on a
// picture window, or a picture pasted into rich text) into a web picture:
// shown at a chosen size on a chosen background colour, written as an
// 8-bit palette PNG or a JPEG into the course's picture folder. The
// result is the written file's name (file mode) or an img tag (rich-text
// mode); empty when cancelled.
//
// The input is read into memory when the dialog starts: the dialog makes no
// working copies and never deletes its input, which may well be the file a
// picture window still shows.

#include "imaging/RtfPictureReader.h"
#include "imaging/WebPictureName.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include "platform/window/Static.h"

#include <vector>

class WebImgDlg : public BDlg {
public:
    explicit WebImgDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Renders the picture at the preview's size into the preview; with
    // write set also writes it to target in the chosen format. FALSE when
    // there is no picture, or it could not be written.
    BOOL WriteImage(BOOL write, const CString& target);
    // Settles the target file from the name field and writes it: 0, or -1
    // to keep the dialog open (no name, an existing file not to be
    // replaced, or a file that could not be written).
    int MakeFileName();

    // Set by the caller.
    CString szInput;
    int iFileMode = 0;
    CString szOutFolder;
    int iRootPaths = 1;
    int iWidth = -1;
    int iHeight = -1;
    CString szHeightText;
    CString szWidthText;

    // The result.
    CString szResult;

    int iFormat = -1;
    CString szStem;
    CString szAlt;
    int iKeepRatio = 0;
    COLORREF clrBack = 0xFFFFFF;

    // The rendered picture the preview shows.
    const CBitmap& PreviewBitmap() const { return m_previewBitmap; }

protected:
    void OnHeightKillFocus();
    void OnWidthKillFocus();
    void OnColor();
    void OnPng();
    void OnJpeg();
    void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    class Swatch : public CButton {
    public:
        explicit Swatch(WebImgDlg& dlg) : m_dlg(dlg) {}
        void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    private:
        WebImgDlg& m_dlg;
    };

    void ReadFields();
    void WriteFields();
    void ResizeToPicture();
    bool HasPicture() const;
    bool RenderSurface(int width, int height, PictureSurface& surface) const;
    CString UnusedStem() const;

    TextButton m_ok;
    TextButton m_cancel;
    GroupBox m_group;
    Swatch m_swatch{*this};
    CStatic* m_preview = nullptr;
    CBitmap m_previewBitmap;
    CRect m_firstWindow;
    CRect m_firstPreview;
    int m_logPixelsX = 96;
    int m_logPixelsY = 96;
    bool m_initDone = false;
    // The picture: a metafile's bytes, or PNG or JPEG data of rich text.
    std::vector<BYTE> m_metafile;
    RtfPictureData m_picture;
};
