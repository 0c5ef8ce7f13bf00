/*
 * Keeps the program-wide state behind the application object: the registered window classes, the
 * one current application and its recent files. Arguments are parsed into a shell command, which
 * ends in a new document or in OpenDocumentFile, the same path the Open dialog and the recent-file
 * menu take. The constructor puts the object in charge of message boxes and the destructor undoes
 * that. Run ties command updates to the event loop and ends in ExitInstance, which stores the
 * recent list once more.
 */
#include "platform/window/WinApp.h"

#include "platform/core/NativePath.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/Document.h"
#include "platform/window/FileDialog.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/Menu.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/StdCommands.h"
#include "platform/window/View.h"
#include "platform/window/WndImpl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

CWinApp* g_app = nullptr;

std::map<CString, WNDCLASS>& WindowClasses()
{
    // Made at first use, so a class can be registered even from another file's static initialiser.
    static std::map<CString, WNDCLASS> classes;
    return classes;
}

} // namespace

BOOL AfxRegisterClass(const WNDCLASS& wndClass)
{
    // A name already taken is refused and its first registration stands; UnregisterClass must free
    // it before it can be registered anew.
    if (wndClass.lpszClassName.IsEmpty() || WindowClasses().count(wndClass.lpszClassName))
        return FALSE;
    WindowClasses()[wndClass.lpszClassName] = wndClass;
    return TRUE;
}

BOOL UnregisterClass(const CString& className) { return WindowClasses().erase(className) != 0; }

const WNDCLASS* FindWindowClass(const CString& className)
{
    auto it = WindowClasses().find(className);
    // The pointer leads into the map, whose nodes stay put when others are added; it holds until
    // this class is unregistered.
    return it == WindowClasses().end() ? nullptr : &it->second;
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void FocusMainWindow()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd)
        return;
    // The window that went may have left no window active (with no window
    // manager to choose one, or one that chose another): the main window
    // becomes the active one again.
    if (main->GetImpl() && main->GetImpl()->backend && main->GetImpl()->backend->Widget())
        main->GetImpl()->backend->Widget()->window()->activateWindow();
    // As the system passes a frame's focus on: the active view of its
    // active frame takes it, so that the course's own keys (Ctrl+S, the
    // outline's arrows) work at once, not the frame's alone.
    if (auto* frame = dynamic_cast<CFrameWnd*>(main)) {
        CView* view = frame->GetActiveFrame()->GetActiveView();
        // A view that is hidden or has no window can't take the keys, so the main window gets the
        // focus instead.
        if (view && view->m_hWnd && view->IsWindowVisible()) {
            view->SetFocus();
            return;
        }
    }
    main->SetFocus();
}

// The recent-file list.

CRecentFileList::CRecentFileList(UINT startId, const CString& section, const CString& entryFormat, int size)
    : m_startId(startId), m_section(section), m_entryFormat(entryFormat), m_size(std::clamp(size, 0, 16))
{
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty() || m_size == 0)
        return;
    // The old place goes before the new one is made, so a path is never listed twice. With size 3,
    // adding c to a, b, c gives c, a, b; adding d then gives d, c, a and drops b.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_size)
        m_files.resize(static_cast<std::size_t>(m_size));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList()
{
    m_files.clear();
    for (int i = 1; i <= m_size; ++i) {
        CString entry;
        entry.Format(m_entryFormat.GetString(), i);
        const CString path = GetProfileString(m_section, entry);
        // Empty slots close up: values for 1 and 3 alone read back as a list of two.
        if (!path.IsEmpty())
            m_files.push_back(path);
    }
    m_stored = m_files;
}

void CRecentFileList::WriteList() const
{
    // Before any read or write m_stored holds no list at all and differs even from an empty one,
    // so the first write goes through.
    if (m_stored == m_files)
        return;
    // Every slot is written: entries past the list's end are removed, so a
    // shorter list never leaves old names behind.
    HKEY app = GetAppRegistryKey();
    if (!app)
        return;
    // One save for the whole list: a new course at the top moves every entry.
    RegistryBatch batch;
    HKEY key = nullptr;
    if (RegCreateKeyEx(app, m_section, &key) == ERROR_SUCCESS) {
        for (int i = 1; i <= m_size; ++i) {
            CString entry;
            entry.Format(m_entryFormat.GetString(), i);
            // Slot i holds entry i - 1. With size 4 and two files, slots 1 and 2 are set and 3 and
            // 4 are deleted.
            if (i <= GetCount())
                RegSetStringValue(key, entry, m_files[static_cast<std::size_t>(i - 1)]);
            else
                RegDeleteValue(key, entry);
        }
        RegCloseKey(key);
        // The list counts as stored once the commit succeeds; after a failure the next WriteList
        // tries again.
        if (batch.Commit() == ERROR_SUCCESS)
            m_stored = m_files;
    }
    RegCloseKey(app);
}

void CRecentFileList::UpdateMenu(CMenu& popup) const
{
    int at = -1;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        const UINT id = popup.GetMenuItemID(i);
        // The 16 ids from the start id match the most entries the constructor lets a list have. A
        // menu with no item in that range is left alone.
        if (id >= m_startId && id < m_startId + 16) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return;
    CString placeholder;
    popup.GetMenuString(static_cast<UINT>(at), placeholder, MF_BYPOSITION);
    // Removing an item moves the next one up to the same position, so `at` stays fixed. The first
    // id outside the range ends the loop, which keeps the items below the list.
    while (at < popup.GetMenuItemCount()) {
        const UINT id = popup.GetMenuItemID(at);
        if (id < m_startId || id >= m_startId + 16)
            break;
        popup.RemoveMenu(static_cast<UINT>(at), MF_BYPOSITION);
    }
    if (m_files.empty()) {
        // The first entry stays as a grayed placeholder with its text.
        popup.InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING | MF_GRAYED, m_startId,
                         placeholder.GetString());
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CString text;
        text.Format(u"&%d ", i + 1);
        CString path = PathForDisplay(m_files[static_cast<std::size_t>(i)]);
        // A single & in a menu text marks the key to press, so those of the path are doubled:
        // "R&D" becomes "R&&D". This is done before the path joins the text, or the & before the
        // number would be doubled too.
        path.Replace(u"&", u"&&");
        text += path;
        // The id carries the entry's index, which OnOpenRecentFile gets back by subtracting the
        // first id.
        popup.InsertMenu(static_cast<UINT>(at + i), MF_BYPOSITION | MF_STRING, m_startId + static_cast<UINT>(i),
                         text.GetString());
    }
}

// The command line.

// A file named on the command line is known by its full path from then on:
// the recent list keeps a name that opens it from any folder, and the same
// file opened later by its full path is the same entry.
void CCommandLineInfo::ParseParam(const CString& param, BOOL flag, BOOL)
{
    if (flag)
        return;
    // The first path wins; later ones are ignored.
    if (m_strFileName.IsEmpty()) {
        std::error_code error;
        // Resolved against the current folder and tidied by text alone: in /work, "a/../b" becomes
        // "/work/b". The file need not exist. If the folder can't be resolved, the name stays as
        // it was typed.
        const std::filesystem::path full = std::filesystem::absolute(NativePath(param), error).lexically_normal();
        m_strFileName = error ? param : PathFromNative(full.native());
        m_nShellCommand = FileOpen;
    }
}

// The application.

struct CWinApp::Hooks {
    MessageBoxHandler previousBoxes;
};

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char16_t* appName) : m_hooks(std::make_unique<Hooks>())
{
    if (appName)
        m_pszAppName = appName;
    g_app = this;
    // The handler captures this object, so it must not outlive it; the one it replaces is kept for
    // DoMessageBox to call and for the destructor to put back.
    m_hooks->previousBoxes = SetMessageBoxHandler(
        [this](const CString& text, UINT type, UINT helpId) { return DoMessageBox(text, type, helpId); });
}

CWinApp::~CWinApp()
{
    SetMessageBoxHandler(std::move(m_hooks->previousBoxes));
    // The templates go while g_app is still set, so AfxGetApp answers during their destruction.
    m_templates.clear();
    // An application object made later may have taken the place; it keeps it.
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetCommandLine(const std::vector<CString>& arguments) { m_arguments = arguments; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::DoMessageBox(const CString& prompt, UINT type, UINT helpId)
{
    if (m_hooks->previousBoxes)
        return m_hooks->previousBoxes(prompt, type, helpId);
    return DefaultMessageBoxResult(type);
}

void CWinApp::SetRegistryKey(const CString& company)
{
    // The application name is handed on as it stands now, so it has to be set before this call.
    m_pszRegistryKey = company;
    ::SetRegistryKey(company);
    ::SetRegistryProfileName(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT stringId) { SetRegistryKey(LoadResString(stringId)); }

void CWinApp::LoadStdProfileSettings(UINT maxFiles)
{
    // With no list, GetRecentFileList gives null and adding a path does nothing.
    if (maxFiles == 0) {
        m_pRecentFileList.reset();
        return;
    }
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, u"Recent File List", u"File%d",
                                                          static_cast<int>(maxFiles));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    m_templates.emplace_back(docTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

CDocument* CWinApp::OpenDocumentFile(const CString& path)
{
    CDocTemplate* docTemplate = GetFirstDocTemplate();
    if (!docTemplate)
        return nullptr;
    // A path already open gives back its existing document. The first view that sits in an MDI
    // child frame has that frame activated.
    if (CDocument* open = docTemplate->FindDocument(path)) {
        for (CView* view : open->GetViews())
            if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrameOf(view))) {
                child->MDIActivate();
                break;
            }
        return open;
    }
    return docTemplate->OpenDocumentFile(path);
}

void CWinApp::AddToRecentFileList(const CString& path)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(path);
    m_pRecentFileList->WriteList();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        const CString& arg = m_arguments[i];
        // A lone "-" is too short for a flag and is passed on as a path; "-x" arrives as the flag
        // "x".
        const bool flag = arg.GetLength() > 1 && arg[0] == u'-';
        info.ParseParam(flag ? arg.Mid(1) : arg, flag, i + 1 == m_arguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Sent as a command, so a derived class's own handler for it runs. The command's result
        // tells just that it was handled; success is judged by the first template having a
        // document.
        return OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr) && GetFirstDocTemplate() &&
               !GetFirstDocTemplate()->GetDocuments().empty();
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
        return TRUE;
    }
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count != 0 || !m_pMainWnd || !m_pMainWnd->m_hWnd)
        return FALSE;
    m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // Checked again, because handling the first message may have closed the main window.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    return FALSE;
}

int CWinApp::Run()
{
    // The event dispatcher belongs to the toolkit, so the toolkit must be up before the dispatcher
    // is asked for.
    EnsureToolkit();
    // The idle work runs each time the loop is about to wait for input.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection idle;
    if (dispatcher)
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { OnIdle(0); });
    // Without a main window there is nothing to wait for, and the run goes straight to
    // ExitInstance.
    if (m_pMainWnd)
        RunMessageLoop();
    // The connection captures this object and has no receiver whose end would cut it, so it is cut
    // here by hand.
    QObject::disconnect(idle);
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    return 0;
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first template that fails or refuses; those before it have already been through
    // their saving.
    for (const auto& docTemplate : m_templates)
        if (!docTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL)
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* docTemplate = GetFirstDocTemplate())
        docTemplate->OpenDocumentFile(CString());
}

void CWinApp::OnFileOpen()
{
    CFileDialog dialog(TRUE);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnAppExit()
{
    // Asks the window to close rather than destroying it, so its WM_CLOSE handling decides.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return;
    // The command range can be longer than the list: with three entries, the fourth id gives index
    // 3 and is ignored.
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return;
    // A copy, as opening a file may reorder the list and a reference would then name another
    // entry.
    const CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path)) {
        // An entry that doesn't open is dropped and the shorter list saved at once.
        m_pRecentFileList->Remove(index);
        m_pRecentFileList->WriteList();
    }
}
