#pragma once
// The application object: one per process, made before start-up runs. It
// owns the document templates, the main window, the recent-file list and
// the command line, runs the message loop with idle-time command updates,
// and takes the commands nobody else took (File New, File Open, the recent
// files, Exit). While it lives, every message box of the program goes
// through its DoMessageBox.

#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"
#include "platform/window/CmdTarget.h"

#include <memory>
#include <optional>
#include <vector>

class CDocTemplate;
class CDocument;
class CMenu;
class CWnd;

// The window classes registered by name. Frames and views made with a
// class name that is neither registered nor the layer's own fail to be made.
struct WNDCLASS {
    UINT style = 0;
    UINT hIcon = 0;      // icon resource id
    UINT hCursor = 0;    // cursor id
    int hbrBackground = 0;
    CString lpszClassName;
};
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
BOOL AfxRegisterClass(const WNDCLASS& wndClass);
BOOL UnregisterClass(const CString& className);
// The registration of a class, or null.
const WNDCLASS* FindWindowClass(const CString& className);

// The most recently opened files, kept in the registry section `section`
// as values `entryFormat` (with %d from 1), at most `size` entries, the
// newest first; a path already in the list moves to the front.
class CRecentFileList {
public:
    CRecentFileList(UINT startId, const CString& section, const CString& entryFormat, int size);
    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const CString& operator[](int index) const { return m_files[static_cast<std::size_t>(index)]; }
    void Add(const CString& path);
    void Remove(int index);
    void ReadList();
    void WriteList() const;
    // Replaces the menu's recent-file items (the command range from the
    // start id) by the current entries, "&1 path" and so on; an empty list
    // leaves one grayed item.
    void UpdateMenu(CMenu& popup) const;

private:
    UINT m_startId;
    CString m_section;
    CString m_entryFormat;
    int m_size;
    std::vector<CString> m_files;
    // The list as last read from or written to the registry: an unchanged
    // list is not written again (every course opened adds its path).
    mutable std::optional<std::vector<CString>> m_stored;
};

// The command line: no argument asks for a new document, a path to open it.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FileNothing };
    virtual ~CCommandLineInfo() = default;
    // One argument at a time; a flag starts with '-' (given without it).
    virtual void ParseParam(const CString& param, BOOL flag, BOOL last);
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char16_t* appName = nullptr);
    ~CWinApp() override;

    // The program's arguments (without the program name) before start-up.
    void SetCommandLine(const std::vector<CString>& arguments);

    virtual BOOL InitInstance();
    // Runs the loop until the main window goes or a quit is posted; the
    // result of ExitInstance.
    virtual int Run();
    virtual int ExitInstance();
    // Idle-time work: `count` 0 updates the command states of the main
    // frame's bars and its descendants. TRUE when more idle work is wanted.
    virtual BOOL OnIdle(LONG count);
    virtual int DoMessageBox(const CString& prompt, UINT type, UINT helpId);

    // The registry key of the application's values: Software\<company>.
    void SetRegistryKey(const CString& company);
    void SetRegistryKey(UINT stringId);
    // Reads the recent-file list with `maxFiles` entries (0: none).
    void LoadStdProfileSettings(UINT maxFiles = 4);

    // Takes ownership of the template.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    // Opens a project, or brings its open document forward; null on failure.
    virtual CDocument* OpenDocumentFile(const CString& path);
    virtual void AddToRecentFileList(const CString& path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    void ParseCommandLine(CCommandLineInfo& info);
    // New document, open the file, or nothing; FALSE when that failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);

    CString m_pszAppName;
    CString m_pszRegistryKey;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 1;

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    void OnOpenRecentFile(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_arguments;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;
};

// The application object, or null.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Gives the focus back to the main window, when it has one (an editor
// closing): to the active view of its active frame when there is one.
void FocusMainWindow();
