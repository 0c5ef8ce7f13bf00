#pragma once
// The open and save file dialog: the window system's own (non-native) file
// widget, with the extra panel of a dialog template below it when the
// flags ask for one. The panel is this dialog's window: its controls, its
// colour handler and its message map work as in any dialog. The hooks tell
// of a new selection, a new folder and a new file type.

#include "platform/window/Dialog.h"

#include <functional>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAME {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;                  // 1-based
    const char16_t* lpstrInitialDir = nullptr;
    const char16_t* lpstrTitle = nullptr;
    UINT nTemplateId = 0;                    // the extra panel's template, with OFN_ENABLETEMPLATE
};

class CFileDialog : public CDialog {
public:
    // The filter is "Name|pattern;pattern|Name|pattern||".
    explicit CFileDialog(BOOL openFileDialog, const char16_t* defaultExt = nullptr, const char16_t* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char16_t* filter = nullptr,
                         CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    // Several chosen files (OFN_ALLOWMULTISELECT).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }

    // What the person does, for the hooks (also usable by test scripts).
    void SelectFileAsUser(const CString& path);
    // Several files at once: while the dialog runs GetStartPosition and
    // GetNextPathName walk this selection.
    void SelectFilesAsUser(const std::vector<CString>& paths);
    void EnterFolderAsUser(const CString& folder);

    // The caption of the button that ends the dialog with IDOK.
    void SetOkCaption(const CString& caption);
    CString GetOkCaption() const { return m_okCaption; }
    // Empties the file-name field.
    void ClearFileName();

    // Folder mode: the dialog lists folders only, hides its type box, and
    // OK takes the folder its name box shows (a folder picked or made in the
    // list shows there; a typed one need not exist yet), else the one shown;
    // GetPathName gives that folder. Set before DoModal.
    void SetFolderMode(bool on) { m_bFolderMode = on; }
    bool IsFolderMode() const { return m_bFolderMode; }

    OPENFILENAME m_ofn;

protected:
    virtual void OnInitDone();
    // The file widget is on screen and the person is about to act on it
    // (once per run). A box about the dialog raised here comes up over the
    // dialog the person sees; raised before it, it would take the keys
    // meant for the dialog.
    virtual void OnShown();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();
    // The person pressed OK; GetPathName and the panel's controls hold what
    // was chosen. 0 accepts; anything else keeps the dialog open (a scripted
    // run, which cannot go on, ends with IDCANCEL).
    virtual BOOL OnFileNameOK();

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

private:
    void ShownOnce();

    BOOL m_bOpenFileDialog;
    CString m_defaultExt;
    CString m_fileName;
    CString m_filter;
    CString m_initialDir;
    CString m_title;
    CString m_current;                  // the selection while the dialog runs
    CString m_folder;
    std::vector<CString> m_files;       // the result
    std::vector<CString> m_selection;   // the selection while the dialog runs
    CString m_okCaption;
    // Reach the file widget while it is shown.
    std::function<void()> m_applyOkCaption;
    std::function<void()> m_clearNameField;
    bool m_bFolderMode = false;
    bool m_shownDue = false;
};
