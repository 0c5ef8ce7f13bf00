/*
 * Starts the program, holds the state that lasts for its whole run, and ends it. InitInstance
 * plugs the dialogs, launchers and hooks into the other layers before it runs the command line,
 * because that step can already open a course that uses them. ExitInstance gives back the window
 * class and the resource module, and the destructor closes the courses and withdraws the hooks.
 * The start-up dialog takes two steps: AskForStartupDialog notes the active course and posts a
 * command, and OnStartupCommand checks that this course is still open before the dialog runs on
 * it.
 */
#include "app/CTovrin1App.h"

#include "app/AppCourseShell.h"
#include "app/AppDocumentWindows.h"
#include "app/ArrowCursor.h"
#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CTov1View.h"
#include "app/CourseEditorKeys.h"
#include "app/FoldersSection.h"
#include "app/MainFrm.h"
#include "app/StartDlg.h"
#include "appearance/AppearanceLaunchers.h"
#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "model/text/TextEncoding.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/UntakenKeys.h"
#include "platform/window/StdCommands.h"
#include "platform/window/SystemMessageBox.h"
#include "publish/InstallPackageWriters.h"
#include "settings/SettingsLaunchers.h"
#include "ui/BFDlg.h"
#include "ui/DialogBrush.h"
#include "ui/MsgBoxDlg.h"
#include "ui/SpellDlg.h"
#include "assessment/AssessmentLaunchers.h"
#include "editors/EditorLaunchers.h"
#include "ui/UiLaunchers.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr UINT kAppTitle = 57344;
constexpr UINT kCompany = 134;
constexpr UINT kAllFiles = 14813;
constexpr UINT kOpenTitle = 26910;
constexpr const char16_t* kLastOpenFolder = u"Last Open";
// A window class names a system colour as its background by the colour's index plus one.
constexpr int kWindowBackground = COLOR_WINDOW + 1;
const char16_t* const kWindowClass = u"NorvaleLXR";

// The one message that cannot come from the resource module: on standard
// error always, and in the system's box when a display can show one.
void ReportMissingResources(int error)
{
    CString message;
    message.Format(u"Unable to load Resource DLL - Contact Norvale\nError %ld", static_cast<long>(error));
    const std::string bytes = WideToMultiByte(CP_UTF8, message.str()) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
    if (SystemMessageBoxAvailable())
        SystemWarningBox(message, u"Norvale");
}

} // namespace

BEGIN_MESSAGE_MAP(CTovrin1App, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(kStartupCommand, OnStartupCommand)
END_MESSAGE_MAP()

CTovrin1App* GetTovrin1App() { return dynamic_cast<CTovrin1App*>(AfxGetApp()); }

CTovrin1App::CTovrin1App() = default;

CTovrin1App::~CTovrin1App()
{
    // The courses close while the application's windows hook is installed,
    // so that their editors go with them.
    CloseAllDocuments(TRUE);
    // The hooks are withdrawn only after the courses have closed, so that closing a course still
    // finds them.
    SetUntakenKeyHandler({});
    SetDocumentWindows(nullptr);
    SetCourseShell(nullptr);
}

CMainFrame* CTovrin1App::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

bool CTovrin1App::StartupDialogDue() const
{
    return cmdInfo.m_nShellCommand != CCommandLineInfo::FileOpen && iStartShown == 0;
}

void CTovrin1App::AskForStartupDialog()
{
    // The flag lets the dialog be asked for once. It is set only after the main window was found,
    // so a call that comes too early can be repeated.
    if (m_startupAsked || !StartupDialogDue())
        return;
    CMainFrame* main = GetMainFrame();
    if (!main || !main->GetSafeHwnd())
        return;
    CMDIChildWnd* child = main->MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    m_startupAsked = true;
    // Without an active child window, or with a view on some other document, the dialog runs with
    // no course.
    m_startupDoc = view ? dynamic_cast<CTovrin1Doc*>(view->GetDocument()) : nullptr;
    main->PostMessage(WM_COMMAND, kStartupCommand);
}

void CTovrin1App::OnStartupCommand()
{
    CTovrin1Doc* doc = m_startupDoc;
    m_startupDoc = nullptr;
    // The course may have been closed before the loop turned.
    bool open = false;
    // The stored pointer may be stale, so it is only compared with the open documents and not
    // followed. InitInstance adds a single template, so the first one holds the courses.
    if (CDocTemplate* docTemplate = GetFirstDocTemplate())
        for (CDocument* d : docTemplate->GetDocuments())
            open = open || d == doc;
    RunStartupDialog(open ? doc : nullptr);
}

void CTovrin1App::RunStartupDialog(CTovrin1Doc* doc)
{
    // Also set on a direct call, so that AskForStartupDialog does not bring the dialog a second
    // time.
    m_startupAsked = true;
    StartDlg dialog(m_pMainWnd);
    dialog.p_doc = doc;
    dialog.DoModal();
}

BOOL CTovrin1App::InitInstance()
{
    iInEncoding = ENC_UTF8;
    iOutEncoding = ENC_UTF8;
    iDefInEncoding = ENC_UTF8;
    iDefOutEncoding = ENC_UTF8;

    ResourceModule& resources = ResourceModule::Current();
    // A module that is already loaded is used as it is. The texts and windows below come from it,
    // so a failed load ends the start at once with exit code -1.
    if (!resources.IsLoaded()) {
        const int error = resources.LoadDefault();
        if (error != 0) {
            ReportMissingResources(error);
            m_exitCode = -1;
            return FALSE;
        }
    }
    // A set pointer is also the sign for ExitInstance that there is a module to free.
    hResDll = &resources;
    iRichForm = 0;
    // Nothing to start for embedded objects or the rich-text control: both
    // are part of the window layer.
    iRichLevel = 2;

    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hIcon = kMainFrameId;
    wc.hCursor = kArrowCursor;
    wc.hbrBackground = kWindowBackground;
    wc.lpszClassName = kWindowClass;
    if (!FindWindowClass(kWindowClass)) {
        if (!AfxRegisterClass(wc))
            return FALSE;
        // Remembers that the class was registered here; ExitInstance leaves a class that already
        // existed alone.
        m_classRegistered = true;
    }

    m_pszAppName = LoadResString(kAppTitle);
    // The name and the key decide where the profile lives, so both must be set before the
    // recent-file list is read from it.
    SetRegistryKey(kCompany);
    GetDialogBrush();
    LoadStdProfileSettings(kRecentFiles);

    InstallPackageWriters();
    RegisterUiLaunchers(GetDocLaunchers());
    RegisterSettingsLaunchers(GetDocLaunchers());
    RegisterEditorLaunchers(GetDocLaunchers());
    RegisterAssessmentLaunchers(GetDocLaunchers());
    RegisterAppearanceLaunchers(GetDocLaunchers());
    // CTov1View has no default maker for this dialog. Until one is set, its spelling command is
    // grayed and does nothing.
    CTov1View::spellDlgMaker = [](CWnd* parent) -> std::unique_ptr<TextPassDlg> {
        return std::make_unique<SpellDlg>(parent);
    };
    // Both are static because only their addresses are handed over, and those must stay valid
    // after this method returns.
    static AppCourseShell shell;
    static AppDocumentWindows windows;
    SetCourseShell(&shell);
    SetDocumentWindows(&windows);
    SetUntakenKeyHandler(CourseKeyInEditor);

    // The application owns the template from here on. Its three functions make the document, the
    // frame and the view of each course window, in that order.
    AddDocTemplate(new CMultiDocTemplate(
        kDocTemplateId, [] { return new CTovrin1Doc; }, [] { return new CChildFrame; },
        [](CDocument* doc) {
            auto* view = new CTov1View;
            view->SetDocument(dynamic_cast<CTovrin1Doc*>(doc));
            return static_cast<CView*>(view);
        }));

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(kMainFrameId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // The frame does not delete itself yet, so a failed load must delete it here.
        delete frame;
        return FALSE;
    }
    // From now on the frame deletes itself when its window is destroyed, and nothing else may
    // delete it.
    frame->m_bAutoDelete = TRUE;
    m_pMainWnd = frame;

    // Needs m_pMainWnd, because it also sets the main window's title.
    ConfigureSpelling();
    frame->DragAcceptFiles(TRUE);

    ParseCommandLine(cmdInfo);
    // This opens or creates the first course, so the template, the main window and the launchers
    // must be in place. A failure ends the program.
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    frame->InitMenus();
    frame->ShowWindow(m_nCmdShow == 1 ? SW_SHOW : m_nCmdShow);
    frame->UpdateWindow();
    // Comes after the command line has run, since it looks for the course in the active child
    // window and cmdInfo tells whether a file was opened.
    AskForStartupDialog();
    return TRUE;
}

void CTovrin1App::ConfigureSpelling()
{
    const std::int16_t session = SSCE_GetSid();
    // The options below follow the choice of the subtree, so that they override the values stored
    // there.
    SSCE_SetRegTreeName(u"Software\\" + LoadResString(kCompany) + u"\\" + LoadResString(kAppTitle) + u"\\SSCE");
    if (CMainFrame* frame = GetMainFrame())
        frame->SetWindowText(LoadResString(kAppTitle));
    // Element texts are HTML with addresses and codes in them: these are
    // never reported, whatever the author chose last time.
    SSCE_SetOption(session, SpellOption::SkipMarkup, 1);
    SSCE_SetOption(session, SpellOption::IgnoreAddresses, 1);
    SSCE_SetOption(session, SpellOption::IgnoreDigits, 1);
}

int CTovrin1App::ExitInstance()
{
    // Each step tests what InitInstance got done, so this also works after a start that stopped
    // half-way.
    if (m_classRegistered) {
        UnregisterClass(kWindowClass);
        m_classRegistered = false;
    }
    // The base class finishes while the resource module is still loaded; the module is freed last.
    const int result = CWinApp::ExitInstance();
    if (hResDll) {
        static_cast<ResourceModule*>(hResDll)->Free();
        hResDll = nullptr;
    }
    return result;
}

int CTovrin1App::DoMessageBox(const CString& prompt, UINT type, UINT helpId)
{
    return ShowMessageBoxDialog(prompt, type, helpId);
}

void CTovrin1App::OnFileNew()
{
    // Set before the base class creates the document, so that the request is visible while the
    // course is being made.
    iNewCourse = 1;
    CWinApp::OnFileNew();
}

void CTovrin1App::OnFileOpen()
{
    iNewCourse = 0;
    // The filter is made of pairs of text and pattern parted by bars, and a double bar ends it.
    const CString filter = LoadResString(kCompany) + u"|*.lxt|" + LoadResString(kAllFiles) + u"|*.*||";
    BFDlg dialog(TRUE, nullptr, u"", OFN_EXPLORER | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT, filter.GetString());
    // The dialog names its action and starts where a course was last
    // opened, else in the active course's folder.
    const CString title = LoadResString(kOpenTitle);
    // The dialog keeps only the pointer, so title must live until DoModal returns. The same holds
    // for start below.
    dialog.m_ofn.lpstrTitle = title.GetString();
    CString start = GetProfileString(kFoldersSection, kLastOpenFolder);
    // The remembered folder may have been deleted or moved since. A course that was never saved
    // has no path either, and then the dialog chooses its own folder.
    if (start.IsEmpty() || !IsFolder(start)) {
        CMainFrame* main = GetMainFrame();
        CTovrin1Doc* course = main ? main->GetActiveCourse() : nullptr;
        start = course && !course->GetPathName().IsEmpty() ? FolderOfFile(course->GetPathName()) : CString();
    }
    if (!start.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = start.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    // Stored before the project is opened, so the folder is remembered even if opening fails.
    WriteProfileString(kFoldersSection, kLastOpenFolder, FolderOfFile(dialog.GetPathName()));
    OpenProject(dialog.GetPathName());
}

CDocument* CTovrin1App::OpenProject(const CString& path)
{
    CString forward = path;
    forward.Replace(u'\\', u'/');
    return OpenDocumentFile(forward);
}

void CTovrin1App::OpenRecentProject(int index)
{
    // The menu commands of the list are consecutive and index counts from 0: index 2 gives
    // ID_FILE_MRU_FILE1 + 2, the third entry.
    OnOpenRecentFile(ID_FILE_MRU_FILE1 + static_cast<UINT>(index));
}

void CTovrin1App::OpenFromStart()
{
    iNewCourse = 0;
    OnFileOpen();
}

void CTovrin1App::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
