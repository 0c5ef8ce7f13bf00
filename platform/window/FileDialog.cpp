/*
 * Runs the open, save and folder-choosing dialog by driving a QFileDialog from a dialog object
 * whose own window serves as the extra panel. DoModal creates that panel, then hands
 * ModalDispatcher a callback that builds the widget, ties its signals to the virtual hooks and
 * puts the accepted paths in the run record. The *AsUser methods store a choice first and call the
 * hook after, so the getters already answer with it inside the hook. The getters prefer m_files,
 * the result, and fall back to the live selection or folder while it is empty. Backslashes in
 * stored paths become '/', which the name and extension getters rely on.
 */
#include "platform/window/FileDialog.h"
#include "platform/window/FileDialogDiskNames.h"
#include "platform/window/FileDialogPanel.h"
#include "platform/window/FolderMode.h"
#include "platform/window/FolderOfPath.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WndImpl.h"

#include "platform/core/MessageBox.h"
#include "platform/core/NativePath.h"
#include "platform/window/QtText.h"
#include "platform/window/ToolkitDialogOwner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

CString C(const QString& s) { return CString(s.toStdU16String()); }

// "Text files|*.txt;*.text|All|*.*||" becomes "Text files (*.txt *.text)".
QStringList NameFilters(const CString& filter)
{
    QStringList out;
    const QStringList parts = ToQString(filter).split(u'|');
    // Takes names and patterns in pairs, so a last name without patterns is dropped. The example
    // above splits into six parts, the last two empty: i = 0 and 2 give filters, and the empty
    // name at 4 ends the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // A name that shows its patterns already ("All Files (*.*)") shows
        // them once.
        const QString shown = QStringLiteral("(") + patterns + QStringLiteral(")");
        out << (parts[i].endsWith(shown) ? parts[i] : parts[i] + u' ' + shown);
    }
    return out;
}

// Asks the owner before it accepts, so that a refused OK keeps the
// dialog open. In folder mode the owner has the chosen folder, which need
// not exist yet: the widget's own check for one would refuse it.
class CheckedFileDialog : public QFileDialog {
public:
    explicit CheckedFileDialog(QWidget* below) : QFileDialog(below) {}
    std::function<bool()> acceptable;
    bool folderMode = false;
    // Borrowed from DoModal's callback, which sets it once the widget has its start folder; null
    // until then.
    FileDialogDiskNames* diskNames = nullptr;
    void accept() override
    {
        // A folder named is entered, not handed to the owner.
        if (diskNames && diskNames->EnterChosenFolder())
            return;
        if (acceptable && !acceptable())
            return;
        // QDialog::accept closes without the file widget's own checks. TakeOk returns true
        // whenever it has dealt with the choice, even if it refused it, so the widget's accept
        // must not run after it.
        if (folderMode)
            QDialog::accept();
        else if (!diskNames || !diskNames->TakeOk())
            QFileDialog::accept();
    }
};

} // namespace

// Null texts become empty strings, which DoModal reads as not given. The folder and title pointers
// in m_ofn are read only when DoModal starts, so they must still be valid then.
CFileDialog::CFileDialog(BOOL openFileDialog, const char16_t* defaultExt, const char16_t* fileName, DWORD flags,
                         const char16_t* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_defaultExt(defaultExt ? defaultExt : u""), m_fileName(fileName ? fileName : u""),
      m_filter(filter ? filter : u"")
{
    m_pParentWnd = parent;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

// Returns IDOK with m_files filled, IDCANCEL when nothing was taken, or -1 when the panel's window
// could not be created.
INT_PTR CFileDialog::DoModal()
{
    m_files.clear();
    m_initialDir = m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString();
    // The toolkit reads only '/' as a separator.
    m_initialDir.Replace(u'\\', u'/');
    m_title = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString();
    m_folder = m_initialDir;
    m_current.Empty();

    // The dialog's own window is the extra panel (an empty one without a template).
    DialogTemplate panel;
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.nTemplateId) {
        if (std::optional<DialogTemplate> t = ResourceModule::Current().GetDialog(m_ofn.nTemplateId))
            panel = *t;
    }
    // The panel starts hidden and without a caption, whatever its template says, so it does not
    // appear as a window of its own before the widget takes it in.
    panel.style = (panel.style & ~(WS_CHILD | WS_VISIBLE | WS_CAPTION)) | WS_POPUP;
    m_nIDTemplate = m_ofn.nTemplateId;
    InitModalIndirect(panel, m_pParentWnd);
    if (!CreateIndirect(panel, m_pParentWnd))
        return -1;
    const WindowDestroyer destroyer(this);

    ModalRun run;
    run.kind = ModalKind::FileDialog;
    run.id = m_ofn.nTemplateId;
    run.window = this;
    run.caption = m_title;
    // A script acts on the panel's controls as a person would, so they are
    // shown while it answers; a person sees the panel inside the file widget.
    if (ModalDispatcher::Scripted())
        ShowWindow(SW_SHOW);
    OnInitDone();
    // Set only after OnInitDone, so an idle message during set-up cannot bring OnShown early.
    m_shownDue = true;
    // Records whether the owner was already asked from inside the widget; if not, DoModal asks
    // once the run has ended.
    bool okAsked = false;
    const INT_PTR result = ModalDispatcher::Run(run, [this, &okAsked](ModalRun& r) -> INT_PTR {
        const ToolkitDialogOver over(m_pParentWnd);
        CheckedFileDialog qd(over.Widget());
        // The code below finds the widget's parts by object name and replaces its model, which a
        // native dialog would not offer.
        qd.setOption(QFileDialog::DontUseNativeDialog, true);
        qd.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        qd.setFileMode(!m_bOpenFileDialog ? QFileDialog::AnyFile
                       : (m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                              : QFileDialog::ExistingFile);
        qd.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
        if (m_bFolderMode) {
            SetUpFolderMode(qd);
            qd.folderMode = true;
        }
        // What OK takes, as the widget (or in folder mode the name box) says.
        std::unique_ptr<FileDialogDiskNames> diskNames;
        // Holds diskNames by reference because it is filled further down. It is declared after qd
        // and so destroyed before it, which its destructor needs: it still writes the history and
        // folder to the widget.
        const auto chosen = [this, &qd, &diskNames] {
            return m_bFolderMode ? QStringList{ChosenFolder(qd)} : diskNames->Chosen();
        };
        // m_files holds the choice only while OnFileNameOK runs, so GetPathName and the file walk
        // give what OK would take. Emptying it again lets the getters follow the live selection if
        // the owner refuses and the dialog stays open.
        qd.acceptable = [this, &okAsked, chosen] {
            m_files.clear();
            for (const QString& f : chosen())
                m_files.push_back(C(f));
            okAsked = true;
            const bool accepted = OnFileNameOK() == 0;
            m_files.clear();
            return accepted;
        };
        const QStringList filters = NameFilters(m_filter);
        if (!filters.isEmpty()) {
            qd.setNameFilters(filters);
            // The index is 1-based: 2 selects filters[1], while 0 or a number past the end leaves
            // the widget's own choice.
            const int index = static_cast<int>(m_ofn.nFilterIndex) - 1;
            if (index >= 0 && index < filters.size())
                qd.selectNameFilter(filters[index]);
        }
        const QString start = m_initialDir.IsEmpty() ? qd.directory().absolutePath() : ToQString(m_initialDir);
        if (m_bFolderMode || !m_initialDir.IsEmpty())
            qd.setDirectory(start);
        if (!m_fileName.IsEmpty() && !m_bFolderMode)
            qd.selectFile(ToQString(m_fileName));
        if (!m_defaultExt.IsEmpty())
            qd.setDefaultSuffix(ToQString(m_defaultExt));
        if (!m_title.IsEmpty())
            qd.setWindowTitle(ToQString(m_title));
        // Made after the start folder is set, because it takes the folder shown at that moment as
        // the first step for Back. Made earlier, it would let Back lead to the widget's default
        // folder.
        diskNames = std::make_unique<FileDialogDiskNames>(qd);
        qd.diskNames = diskNames.get();
        // A folder whose name the widget cannot read (a course's, for its
        // Save As) is shown through the listing.
        if (m_bFolderMode)
            ShowFolder(qd, start);
        else if (PathForDisplay(m_initialDir) != m_initialDir)
            diskNames->ShowFolder(start);
        // The list's columns fit their contents; the names take the rest.
        if (auto* list = qd.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = list->header();
            // Otherwise the last column would stretch too and share the spare width with the
            // names.
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        // The dialog's colours, as its colour handler gives them.
        {
            CClientDC dc(this);
            HBRUSH back = AskCtlColor(this, CTLCOLOR_DLG, dc);
            CClientDC label(this);
            // Sent for the text colour the handler sets in this second context; the returned brush
            // is not used.
            SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&label), reinterpret_cast<LPARAM>(this));
            QPalette pal = qd.palette();
            // Only a solid brush has a single colour to give the palette.
            if (back && back->GetKind() == CBrush::Kind::Solid)
                pal.setColor(QPalette::Window, ToQColor(back->Color()));
            pal.setColor(QPalette::WindowText, ToQColor(label.GetTextColor()));
            qd.setPalette(pal);
        }
        HostFileDialogPanel(*this, qd);
        // This and the next function refer to the widget on the callback's stack, so both are
        // reset as soon as exec returns. An empty caption leaves the widget's own.
        m_applyOkCaption = [this, &qd] {
            if (!m_okCaption.IsEmpty())
                qd.setLabelText(QFileDialog::Accept, ToQString(m_okCaption));
        };
        m_clearNameField = [&qd] {
            if (auto* name = qd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->clear();
        };
        m_applyOkCaption();
        // The hooks hear each path as the disk names it.
        const auto carried = [&diskNames](const QString& path) {
            return C(diskNames ? diskNames->Carried(path) : path);
        };
        // Connected after the start folder, file and type are set, so the hooks do not hear the
        // set-up as the person's doing.
        QObject::connect(&qd, &QFileDialog::currentChanged, &qd,
                         [this, carried](const QString& path) { SelectFileAsUser(carried(path)); });
        QObject::connect(&qd, &QFileDialog::directoryEntered, &qd,
                         [this, carried](const QString& dir) { EnterFolderAsUser(carried(dir)); });
        QObject::connect(&qd, &QFileDialog::filterSelected, &qd, [this, &qd](const QString& f) {
            // Back to the 1-based index: the second filter gives 2, and one not found gives 0.
            m_ofn.nFilterIndex = static_cast<DWORD>(qd.nameFilters().indexOf(f) + 1);
            OnTypeChange();
        });
        // Posted before the widget is shown, run once it is up.
        QTimer::singleShot(0, &qd, [this] { ShownOnce(); });
        const int accepted = qd.exec();
        m_applyOkCaption = nullptr;
        m_clearNameField = nullptr;
        // Done before the result is looked at, so that a cancelled dialog releases the panel as
        // well, while the widget still exists.
        ReleaseFileDialogPanel(*this, qd);
        if (accepted != QDialog::Accepted)
            return IDCANCEL;
        for (const QString& f : chosen())
            r.files.push_back(C(f));
        return IDOK;
    });
    m_shownDue = false;
    // A run's -1 becomes IDCANCEL, since callers of DoModal get -1 only for a panel that could not
    // be created.
    if (result != IDOK)
        return result == -1 ? IDCANCEL : result;
    // The dot is looked for after the last slash only, so one in a folder's name does not count:
    // with "txt", "/data.d/notes" becomes "/data.d/notes.txt".
    for (CString f : run.files) {
        f.Replace(u'\\', u'/');
        // A saved name without an extension gets the default one.
        if (!m_bOpenFileDialog && !m_bFolderMode && !m_defaultExt.IsEmpty() && f.Mid(f.ReverseFind(u'/') + 1).Find(u'.') < 0)
            f += u"." + m_defaultExt;
        m_files.push_back(f);
    }
    if (m_files.empty())
        return IDCANCEL;
    // Here the owner sees the final paths, with the default extension added. A refusal can only
    // cancel, and it empties the result.
    if (!okAsked && OnFileNameOK() != 0) {
        m_files.clear();
        return IDCANCEL;
    }
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    if (!m_files.empty())
        return m_files.front();
    return m_current;
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind(u'/') + 1);
}

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz", and GetFileTitle gives
// "a.tar".
CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    if (!m_files.empty())
        return FolderOfPath(m_files.front());
    return m_folder;
}

// A position is the index plus one, so that null can mean the end. It counts in whichever list is
// in force, so it must not be kept from the selection to the result.
POSITION CFileDialog::GetStartPosition() const
{
    const std::vector<CString>& files = m_files.empty() ? m_selection : m_files;
    return files.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const std::vector<CString>& files = m_files.empty() ? m_selection : m_files;
    const std::size_t i = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
    // A null position wraps to a huge index above, and is caught here before it is used. With
    // three files, position 3 returns files[2] and sets null.
    if (!pos || i >= files.size()) {
        pos = nullptr;
        return CString();
    }
    pos = i + 1 < files.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 2)) : nullptr;
    return files[i];
}

void CFileDialog::SelectFileAsUser(const CString& path)
{
    SelectFilesAsUser({path});
}

// An empty list clears the selection and still calls the hook.
void CFileDialog::SelectFilesAsUser(const std::vector<CString>& paths)
{
    m_selection = paths;
    for (CString& p : m_selection)
        p.Replace(u'\\', u'/');
    m_current = m_selection.empty() ? CString() : m_selection.front();
    OnFileNameChange();
}

// Takes effect at once while the widget is up; before that, it is kept and applied when DoModal
// builds the widget.
void CFileDialog::SetOkCaption(const CString& caption)
{
    m_okCaption = caption;
    if (m_applyOkCaption)
        m_applyOkCaption();
}

// Does not call OnFileNameChange itself.
void CFileDialog::ClearFileName()
{
    m_current.Empty();
    m_selection.clear();
    if (m_clearNameField)
        m_clearNameField();
}

void CFileDialog::EnterFolderAsUser(const CString& folder)
{
    m_folder = folder;
    m_folder.Replace(u'\\', u'/');
    OnFolderChange();
}

LRESULT CFileDialog::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // A scripted run idles the dialog once it is up, before its answer
    // acts as the person would.
    if (message == WM_KICKIDLE)
        ShownOnce();
    return CDialog::WindowProc(message, wp, lp);
}

void CFileDialog::ShownOnce()
{
    // Reached from both the posted timer and the idle message; the first to come wins.
    if (!m_shownDue || !m_hWnd)
        return;
    // Cleared before the call, because a box raised in OnShown can run its own message loop and
    // lead back here.
    m_shownDue = false;
    OnShown();
}

void CFileDialog::OnInitDone() {}
void CFileDialog::OnShown() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}
BOOL CFileDialog::OnFileNameOK() { return 0; }
