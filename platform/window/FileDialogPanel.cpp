#include "platform/window/FileDialogPanel.h"
#include "platform/window/WndImpl.h"

#include <QFileDialog>
#include <QGridLayout>

bool HostFileDialogPanel(CWnd& panel, QFileDialog& dialog)
{
    QWidget* widget = panel.GetImpl()->backend->Widget();
    CRect rect;
    panel.GetClientRect(&rect);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (rect.Height() <= 0 || !grid)
        return false;
    widget->setParent(&dialog);
    widget->setMinimumSize(rect.Width(), rect.Height());
    // The panel's height would come out of the folder list's otherwise: the
    // list keeps a dozen rows.
    if (auto* views = dialog.findChild<QWidget*>(QStringLiteral("stackedWidget")))
        views->setMinimumHeight(12 * dialog.fontMetrics().height());
    grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
    // Shown as the layer shows a window, not by the toolkit alone: a panel
    // the layer takes for hidden has hidden controls, and the arrow keys
    // find no other radio of a group to move to.
    panel.ShowWindow(SW_SHOW);
    return true;
}

void ReleaseFileDialogPanel(CWnd& panel, QFileDialog& dialog)
{
    QWidget* widget = panel.GetImpl()->backend->Widget();
    if (widget->parent() != &dialog)
        return;
    panel.ShowWindow(SW_HIDE);
    widget->setParent(nullptr);
}
