#pragma once
// The colour, font and folder dialogs of the window system, run through the
// modal dispatcher (a script answers them with Color, Font or Folder).

#include "platform/core/CString.h"
#include "platform/window/Gdi.h"
#include "platform/window/WindowMessages.h"

class CWnd;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLOR {
    DWORD Flags = 0;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;   // 16 colours, read and written back
};

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }
    CHOOSECOLOR m_cc;
};

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

struct CHOOSEFONT {
    DWORD Flags = 0;
    LOGFONT* lpLogFont = nullptr;
    int iPointSize = 0;               // tenths of a point
    COLORREF rgbColors = 0;
};

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_SCREENFONTS | CF_EFFECTS, class CDC* printer = nullptr,
                         CWnd* parent = nullptr);
    INT_PTR DoModal();
    void GetCurrentFont(LOGFONT* font) const;
    CString GetFaceName() const;
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD; }
    CHOOSEFONT m_cf;

private:
    LOGFONT m_lf;
};

// Asks for a folder, starting in `initial`; TRUE with the chosen folder,
// FALSE when cancelled.
BOOL BrowseForFolder(CWnd* owner, const CString& title, const CString& initial, CString& folder);
