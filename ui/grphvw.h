#pragma once
// The open-file dialog through which authors pick pictures and other
// course files: the file widget with a panel below it holding a preview box
// and a check box that turns the preview on and off. With iFolderCaption
// set, the OK button tells whether the chosen file already lies in the
// course's folder.

#include "ui/BFDlg.h"
#include "ui/GroupBox.h"

class grphvw : public BFDlg {
public:
    grphvw(BOOL openFileDialog, const char16_t* defaultExt = nullptr, const char16_t* fileName = nullptr,
           DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char16_t* filter = nullptr,
           CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint();
    // Draws the selected picture into the preview box.
    void DrawPreview();
    // The picture the preview box shows, and how many times a selection or
    // the check box drew it (painting draws it again besides).
    const CBitmap& PreviewBitmap() const { return m_preview; }
    int PreviewCount() const { return m_previewCount; }

    // Forgets the name last previewed and the path last painted, which all
    // the program's picture file dialogs share.
    static void ResetShared();

    CString szExpectFolder;
    CString szSelected;
    int iFolderCaption = 0;
    int iPreview = 0;

protected:
    void OnInitDone() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    void OnPreviewCheck();
    DECLARE_MESSAGE_MAP()

private:
    class PreviewBox : public CWnd {
    public:
        explicit PreviewBox(grphvw& dlg) : m_dlg(dlg) {}
        void OnPaint();

    protected:
        DECLARE_MESSAGE_MAP()

    private:
        grphvw& m_dlg;
    };

    void DrawPreviewSafely();

    PreviewBox m_box{*this};
    CBitmap m_preview;
    int m_previewCount = 0;
};
