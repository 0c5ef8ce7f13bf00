#pragma once
// The application object. Start-up runs in a fixed order: text encodings,
// the resource module, the window class "NorvaleLXR", the application's
// title and registry key, the dialog colour, the recent-file list (15
// entries), the course document's template (frame 129: CChildFrame with
// outline views), the main window from resource 95, the spelling engine's
// settings, files dropped on the main window, the command line (no file:
// a new course; a path: that project) and the completed menus. Every
// message box of the program is shown in the program's own box.

#include "platform/window/WinApp.h"

class CMainFrame;
class CToolTipCtrl;
class CTovrin1Doc;

class CTovrin1App : public CWinApp {
public:
    static constexpr UINT kDocTemplateId = 129;
    static constexpr UINT kMainFrameId = 95;
    static constexpr int kRecentFiles = 15;

    CTovrin1App();
    ~CTovrin1App() override;

    // FALSE ends the program before its loop; GetExitCode tells how.
    BOOL InitInstance() override;
    int ExitInstance() override;
    int DoMessageBox(const CString& prompt, UINT type, UINT helpId) override;
    // -1 when the resource module could not be loaded, otherwise 0.
    int GetExitCode() const { return m_exitCode; }

    // The start-up dialog's Open button: no new-course request, then File
    // Open.
    void OpenFromStart();
    // Opens `path` with every backslash made a forward slash.
    CDocument* OpenProject(const CString& path);

    // Opens entry `index` of the recent-file list as its File menu item
    // does; an entry that fails to open leaves the list.
    void OpenRecentProject(int index);

    CMainFrame* GetMainFrame() const;
    // Whether the start-up dialog is still due: the command line opened no
    // file and the dialog has not been shown in this run.
    bool StartupDialogDue() const;
    // Runs the start-up dialog modally on `doc` now.
    void RunStartupDialog(CTovrin1Doc* doc);
    // The private command that brings the start-up dialog on the loop's
    // first turn.
    static constexpr UINT kStartupCommand = 24368;
    // The command line as parsed at start-up; the outline reads whether a
    // file was opened from it.
    CCommandLineInfo cmdInfo;

    void* hResDll = nullptr;
    void* hTipWnd = nullptr;
    CToolTipCtrl* p_tipCtrl = nullptr;
    int iNewCourse = 0;
    int iStartShown = 0;
    int iRichForm = 0;
    int iRichLevel = 0;

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();
    // When the dialog is due, asks for it on the new course's outline: it
    // runs on the loop's first turn, once the main window and the outline
    // have been painted (kStartupCommand through the main window).
    void AskForStartupDialog();
    void OnStartupCommand();

    // The spelling engine's registry subtree and options; the main frame's
    // title becomes the application title here.
    virtual void ConfigureSpelling();

    DECLARE_MESSAGE_MAP()

private:
    bool m_classRegistered = false;
    bool m_startupAsked = false;
    CTovrin1Doc* m_startupDoc = nullptr;
    int m_exitCode = 0;
};

CTovrin1App* GetTovrin1App();
