/*
 * Runs a modal folder chooser that speaks the shell's callback protocol over a Qt file dialog.
 * SHBrowseForFolder creates a CFolderBrowser window for the callback to address, then shows the
 * dialog inside a modal run. Moves in the dialog go through SelectFolder to the callback; messages
 * the callback sends back arrive in WindowProc, which updates the dialog through m_view. That
 * pointer is set only while the dialog lives, so outside that time messages change just the stored
 * selection and status text.
 */
#include "platform/window/FolderBrowser.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/window/FileDialogDiskNames.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"
#include "platform/window/ToolkitDialogOwner.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

// Borrowed pointers to objects local to the modal run; status stays null unless BIF_STATUSTEXT was
// asked for.
struct CFolderBrowser::View {
    QFileDialog* dialog = nullptr;
    QLabel* status = nullptr;
    FileDialogDiskNames* names = nullptr;
};

namespace {

// OK asks the listing first: a folder only it lists is taken there.
class BrowserDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    const FileDialogDiskNames* names = nullptr;
    void accept() override
    {
        // When TakeOk returns true it has dealt with the choice, even if the dialog stays open, so
        // the widget's own accept must not run as well.
        if (!names || !names->TakeOk())
            QFileDialog::accept();
    }
};

} // namespace

void CFolderBrowser::SelectFolder(const CString& path)
{
    // Both dialog signals may report the same folder; the callback hears of it once.
    if (path.IsEmpty() || path == m_selection)
        return;
    m_selection = path;
    if (m_info.lpfn)
        m_info.lpfn(m_hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(m_selection.GetString()), m_info.lParam);
}

LRESULT CFolderBrowser::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case BFFM_SETSELECTION: {
        // Only paths (the shell's item lists do not exist here), and only
        // existing folders: anything else leaves the selection as it is.
        // The toolkit reads only '/' as a separator.
        if (!wp || !lp)
            return 0;
        CString path = reinterpret_cast<const char16_t*>(lp);
        path.Replace(u'\\', u'/');
        if (!IsFolder(path))
            return 0;
        // Stored before the dialog moves: if the dialog then reports this same folder,
        // SelectFolder finds it unchanged and the callback is not told of its own request.
        m_selection = path;
        if (m_view)
            m_view->names->ShowFolder(ToQString(m_selection));
        return 0;
    }
    case BFFM_SETSTATUSTEXT:
        m_status = lp ? CString(reinterpret_cast<const char16_t*>(lp)) : CString();
        if (m_view && m_view->status)
            m_view->status->setText(ToQString(m_status));
        return 0;
    default:
        return CWnd::WindowProc(message, wp, lp);
    }
}

BOOL SHBrowseForFolder(const BROWSEINFO& info, CString& folder)
{
    CFolderBrowser browser(info);
    if (!browser.CreateEx(0, u"FolderBrowser", info.lpszTitle, WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
        return FALSE;
    ModalRun run;
    run.kind = ModalKind::FolderDialog;
    run.caption = info.lpszTitle;
    run.window = &browser;
    // A script answers a browser that is already open.
    if (ModalDispatcher::Scripted() && info.lpfn)
        info.lpfn(browser.m_hWnd, BFFM_INITIALIZED, 0, info.lParam);
    const INT_PTR result = ModalDispatcher::Run(run, [&](ModalRun& r) -> INT_PTR {
        const ToolkitDialogOver over(info.hwndOwner);
        BrowserDialog qd(over.Widget(), ToQString(info.lpszTitle));
        qd.setFileMode(QFileDialog::Directory);
        qd.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        // Declared after the dialog, so it is destroyed first, while the widget it works on still
        // exists.
        FileDialogDiskNames names(qd);
        qd.names = &names;
        CFolderBrowser::View view{&qd, nullptr, &names};
        if (info.ulFlags & BIF_STATUSTEXT) {
            view.status = new QLabel(&qd);
            if (auto* grid = qobject_cast<QGridLayout*>(qd.layout()))
                grid->addWidget(view.status, grid->rowCount(), 0, 1, grid->columnCount());
        }
        browser.m_view = &view;
        // The path is turned into the disk's own name before the test, and a file made current is
        // passed over.
        const auto moved = [&browser, &names](const QString& path) {
            const CString folder(names.Carried(path).toStdU16String());
            if (!path.isEmpty() && IsFolder(folder))
                browser.SelectFolder(folder);
        };
        QObject::connect(&qd, &QFileDialog::currentChanged, &qd, moved);
        QObject::connect(&qd, &QFileDialog::directoryEntered, &qd, moved);
        // Sent once m_view and the signals are in place, so a selection or status text set from
        // this call already shows in the dialog.
        if (info.lpfn)
            info.lpfn(browser.m_hWnd, BFFM_INITIALIZED, 0, info.lParam);
        const bool accepted = qd.exec() == QDialog::Accepted && !names.Chosen().isEmpty();
        // The view ends with this scope; a later message must not reach it.
        browser.m_view = nullptr;
        if (!accepted)
            return IDCANCEL;
        r.files.assign(1, CString(names.Chosen().front().toStdU16String()));
        return IDOK;
    });
    if (result != IDOK)
        return FALSE;
    // An answer that names no folder takes the last selection; if that is empty too, the caller's
    // folder stays untouched.
    const CString chosen = run.files.empty() ? browser.GetSelection() : run.files.front();
    if (chosen.IsEmpty())
        return FALSE;
    folder = chosen;
    return TRUE;
}
