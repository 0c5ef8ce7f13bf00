#pragma once
// The folder browser. Its callback is told BFFM_INITIALIZED once the browser
// is open, and BFFM_SELCHANGED with the newly selected folder's path (a
// const char16_t*, as the parameter) whenever the selection moves; it may
// send the browser window BFFM_SETSELECTION (wParam TRUE, lParam the path of
// an existing folder; anything else leaves the selection) and
// BFFM_SETSTATUSTEXT (lParam the text) from either. OK gives the selected
// folder. Under a modal script the run's window is the browser (a
// CFolderBrowser); an answer without a folder of its own takes the
// selection.

#include "platform/core/CString.h"
#include "platform/window/Wnd.h"

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
constexpr UINT BFFM_SETSELECTION = WM_USER + 103;
constexpr UINT BFFM_SETSTATUSTEXT = WM_USER + 104;

using BFFCALLBACK = int (*)(HWND browser, UINT message, LPARAM parameter, LPARAM data);

struct BROWSEINFO {
    CWnd* hwndOwner = nullptr;
    CString lpszTitle;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;      // the callback's data
};

// TRUE with the chosen folder, FALSE when cancelled (folder unchanged).
BOOL SHBrowseForFolder(const BROWSEINFO& info, CString& folder);

// The browser's window while it is open.
class CFolderBrowser : public CWnd {
public:
    explicit CFolderBrowser(const BROWSEINFO& info) : m_info(info) {}
    CString GetSelection() const { return m_selection; }
    CString GetStatusText() const { return m_status; }
    // The selection moved to `path` (a person clicked a folder): the
    // callback is told.
    void SelectFolder(const CString& path);

    struct View;
    View* m_view = nullptr;   // the toolkit's dialog while a person answers

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

private:
    BROWSEINFO m_info;
    CString m_selection;
    CString m_status;
};
