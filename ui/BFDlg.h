#pragma once
// The file dialog in the program's look: its own extra panels and the
// file-dialog colouring of its controls.

#include "platform/window/FileDialog.h"

class BFDlg : public CFileDialog {
public:
    BFDlg(BOOL openFileDialog, const char16_t* defaultExt = nullptr, const char16_t* fileName = nullptr,
          DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char16_t* filter = nullptr, CWnd* parent = nullptr);

    // Labels sit transparently on the dialog colour, static texts in black;
    // disabled edits on the dialog brush; writable edits and lists keep the
    // default colours.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

protected:
    DECLARE_MESSAGE_MAP()
};
