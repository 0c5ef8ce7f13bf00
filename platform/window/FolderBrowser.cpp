#include "platform/window/FolderBrowser.h"
#include "platform/core/MessageBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"
#include "platform/window/ToolkitDialogOwner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

struct CFolderBrowser::View {
    QFileDialog* dialog = nullptr;
    QLabel* status = nullptr;
};

void CFolderBrowser::SelectFolder(const CString& path)
{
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
        if (!QFileInfo(ToQString(path)).isDir())
            return 0;
        m_selection = path;
        if (m_view)
            m_view->dialog->setDirectory(ToQString(m_selection));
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
        QFileDialog qd(ToolkitDialogOwner(info.hwndOwner), ToQString(info.lpszTitle));
        qd.setFileMode(QFileDialog::Directory);
        qd.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        CFolderBrowser::View view{&qd, nullptr};
        if (info.ulFlags & BIF_STATUSTEXT) {
            view.status = new QLabel(&qd);
            if (auto* grid = qobject_cast<QGridLayout*>(qd.layout()))
                grid->addWidget(view.status, grid->rowCount(), 0, 1, grid->columnCount());
        }
        browser.m_view = &view;
        const auto moved = [&browser](const QString& path) {
            if (!path.isEmpty() && QFileInfo(path).isDir())
                browser.SelectFolder(CString(path.toStdU16String()));
        };
        QObject::connect(&qd, &QFileDialog::currentChanged, &qd, moved);
        QObject::connect(&qd, &QFileDialog::directoryEntered, &qd, moved);
        if (info.lpfn)
            info.lpfn(browser.m_hWnd, BFFM_INITIALIZED, 0, info.lParam);
        const bool accepted = qd.exec() == QDialog::Accepted && !qd.selectedFiles().isEmpty();
        browser.m_view = nullptr;
        if (!accepted)
            return IDCANCEL;
        r.files.assign(1, CString(qd.selectedFiles().front().toStdU16String()));
        return IDOK;
    });
    if (result != IDOK)
        return FALSE;
    const CString chosen = run.files.empty() ? browser.GetSelection() : run.files.front();
    if (chosen.IsEmpty())
        return FALSE;
    folder = chosen;
    return TRUE;
}
